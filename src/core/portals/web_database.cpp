#include "core/portals/web_database.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

std::unique_ptr<Database> &conexao()
{
    static std::unique_ptr<Database> db;
    return db;
}

void criaTabelaPessoas()
{
    QStringList colunas;
    for (const QString &c : fgColunasPessoasWeb())
        colunas << (c == u"PES_ISN" ? c + QStringLiteral(" INTEGER NOT NULL PRIMARY KEY") : c + QStringLiteral(" TEXT"));
    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("CREATE TABLE IF NOT EXISTS TAB_PES (%1)").arg(colunas.join(QStringLiteral(", "))));
    q.execSql();
}

// The rent information table: the keys as integers, every other column text.
void criaTabelaInformacoes()
{
    QStringList colunas;
    for (const QString &c : fgColunasInformacoesWeb())
        colunas << c + (c == u"INF_ISN" || c.startsWith(u"PES_ISN") ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("CREATE TABLE IF NOT EXISTS TAB_INF (%1)").arg(colunas.join(QStringLiteral(", "))));
    q.execSql();
}

bool temTabelaInformacoes()
{
    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("SELECT COUNT(*) AS N FROM sqlite_master WHERE type = 'table' AND UPPER(name) = :pNome"));
    q.param(QStringLiteral("pNome")) = QStringLiteral("TAB_INF");
    q.open();
    return q.field(0).asInteger() > 0;
}

} // namespace

const QStringList &fgColunasInformacoesWeb()
{
    static const QStringList colunas = {
        QStringLiteral("INF_ISN"),      QStringLiteral("IMO_DES"),      QStringLiteral("PES_ISN_INQ"),
        QStringLiteral("PES_ISN_PROP"), QStringLiteral("INF_DES_CON"),  QStringLiteral("INF_DAT_INI"),
        QStringLiteral("INF_DAT_REAJ"), QStringLiteral("INF_DAT_FIM"),  QStringLiteral("INF_VAL_ALU"),
        QStringLiteral("INF_VAL_DESC"), QStringLiteral("INF_DES_IND"),  QStringLiteral("INF_VAL_COT"),
        QStringLiteral("INF_DES_GAR"),  QStringLiteral("INF_COD_EMP"),
    };
    return colunas;
}

const QStringList &fgColunasPessoasWeb()
{
    static const QStringList colunas = {
        QStringLiteral("PES_ISN"),       QStringLiteral("PES_NOM"),       QStringLiteral("PES_NUM_CPF_CGC"),
        QStringLiteral("PES_DES_SEN"),   QStringLiteral("PES_DES_END"),   QStringLiteral("PES_DES_CID"),
        QStringLiteral("PES_DES_UF"),    QStringLiteral("PES_NUM_CEP"),   QStringLiteral("PES_COD_EMP"),
        QStringLiteral("PES_DES_MAIL"),  QStringLiteral("PES_NUM_FON_1"), QStringLiteral("PES_NUM_FON_2"),
        QStringLiteral("PES_NUM_FON_3"), QStringLiteral("PES_NUM_CEL_1"), QStringLiteral("PES_NUM_CEL_2"),
    };
    return colunas;
}

QString fgArquivoBancoWeb()
{
    return webDatabaseFile();
}

bool fgBancoWebExiste()
{
    return QFileInfo(fgArquivoBancoWeb()).isFile();
}

void fgAbreBancoWeb()
{
    auto &db = conexao();
    if (db && db->isOpen())
        return;
    const QString arquivo = fgArquivoBancoWeb();
    const bool novo = !QFileInfo::exists(arquivo);
    if (novo && !QFileInfo(QFileInfo(arquivo).absolutePath()).isDir())
        throw DbError(QStringLiteral("A pasta do banco de dados para a web não existe: %1")
                          .arg(QFileInfo(arquivo).absolutePath()));
    if (!novo && !QFileInfo(arquivo).isFile())
        throw DbError(QStringLiteral("O banco de dados para a web não é um arquivo: %1").arg(arquivo));
    if (novo) {
        QFile vazio(arquivo);
        if (!vazio.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DbError(QStringLiteral("Não foi possível criar o banco de dados para a web %1: %2")
                              .arg(arquivo, vazio.errorString()));
    }
    db = std::make_unique<Database>(kConexaoBancoWeb);
    ConnectionParams p;
    p.backend = Backend::Sqlite;
    p.database = arquivo;
    p.statementTimeoutSeconds = privateSettings().dbStatementTimeoutSeconds;
    db->setParams(p);
    try {
        db->open();
        if (novo) {
            criaTabelaPessoas();
            criaTabelaInformacoes();
        } else {
            // The engine reads nothing of the file until the first statement: a file that is
            // no database, or that another program holds, is found here. A file made before
            // the rent information table gets it; nothing else of it is altered.
            if (!temTabelaInformacoes())
                criaTabelaInformacoes();
        }
    } catch (...) {
        db.reset();
        if (novo)
            QFile::remove(arquivo);
        throw;
    }
}

QString fgMotivoBancoWeb(const std::exception &e)
{
    const QString arquivo = fgArquivoBancoWeb();
    if (const auto *db = dynamic_cast<const DbError *>(&e)) {
        for (const DbErrorItem &item : db->items()) {
            // The engine's result codes (the low byte; the rest says more of the same).
            switch (item.nativeCode & 0xff) {
            case 26:
                return QStringLiteral("O arquivo %1 não é um banco de dados SQLite.").arg(arquivo);
            case 5:
            case 6:
                return QStringLiteral("O arquivo %1 está em uso por outro programa; tente de novo quando ele for liberado.")
                    .arg(arquivo);
            case 14:
                return QStringLiteral("O arquivo %1 não pode ser aberto.").arg(arquivo);
            case 8:
                return QStringLiteral("O arquivo %1 não pode ser alterado (somente leitura).").arg(arquivo);
            case 11:
                return QStringLiteral("O arquivo %1 está danificado.").arg(arquivo);
            default:
                break;
            }
        }
        return db->message();
    }
    return QString::fromUtf8(e.what());
}

void fgFechaBancoWeb()
{
    auto &db = conexao();
    if (db)
        db->close();
    db.reset();
}
