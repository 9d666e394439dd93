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

} // namespace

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
    db->setParams(p);
    try {
        db->open();
        if (novo)
            criaTabelaPessoas();
    } catch (...) {
        db.reset();
        if (novo)
            QFile::remove(arquivo);
        throw;
    }
}

void fgFechaBancoWeb()
{
    auto &db = conexao();
    if (db)
        db->close();
    db.reset();
}
