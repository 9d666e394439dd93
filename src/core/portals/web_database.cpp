/*
 * Keeps a SQLite file with the tables of the web site and the one connection to it.
 * fgLayoutBancoWeb describes the tables, fgCriacaoTabelaBancoWeb turns a description into SQL, and
 * fgAbreBancoWeb runs that SQL when it has to make the file. The helpers reach the database by the
 * connection name kConexaoBancoWeb, so they work only after fgAbreBancoWeb has opened it.
 * fgMotivoBancoWeb turns an exception from this work into a text for the user, and fgFechaBancoWeb
 * ends the connection.
 */
#include "core/portals/web_database.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/private_settings.h"

#include <QFile>
#include <QFileInfo>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Owns the connection shared by the functions here. Null means that none is held: before the first
// opening, after a failed one and after fgFechaBancoWeb.
std::unique_ptr<Database> &conexao()
{
    static std::unique_ptr<Database> db;
    return db;
}

// Needs the connection open. The statement has IF NOT EXISTS, so a table already in the file is
// left as it is.
void criaTabelaWeb(const TabelaBancoWeb &tabela)
{
    Query q(kConexaoBancoWeb);
    q.sql(fgCriacaoTabelaBancoWeb(tabela));
    q.execSql();
}

// Picks the table out of the layout instead of spelling its SQL again, so a new file and an older
// one that lacks the table get the same columns.
void criaTabelaInformacoes()
{
    for (const TabelaBancoWeb &t : fgLayoutBancoWeb())
        if (t.nome == u"TAB_INF")
            criaTabelaWeb(t);
}

// The tables the refresh empties and writes again property by property, indexed by the
// property: otherwise each property's delete reads the whole table.
void criaIndicesImovelWeb()
{
    // The names are built from the part after TAB_: TAB_IMC gives IX_IMC_IMO_ISN. There is no IF
    // NOT EXISTS here, so a second run on the same file would fail; fgAbreBancoWeb calls this only
    // for a file it has just created. A table added to this list must have an IMO_ISN column in
    // the layout.
    for (const char *tabela : {"TAB_IMC", "TAB_IMI", "TAB_HCH", "TAB_PIM"}) {
        Query q(kConexaoBancoWeb);
        q.sql(QStringLiteral("CREATE INDEX IX_%1_IMO_ISN ON %2 (IMO_ISN)")
                  .arg(QLatin1String(tabela).mid(4), QLatin1String(tabela)));
        q.execSql();
    }
}

bool temTabelaInformacoes()
{
    Query q(kConexaoBancoWeb);
    // SQLite keeps a table's name in the case it was created with but matches names without regard
    // to case, hence the UPPER. COUNT returns one row even when nothing matches, so the field can
    // be read without a test for an empty result.
    q.sql(QStringLiteral("SELECT COUNT(*) AS N FROM sqlite_master WHERE type = 'table' AND UPPER(name) = :pNome"));
    q.param(QStringLiteral("pNome")) = QStringLiteral("TAB_INF");
    q.open();
    return q.field(0).asInteger() > 0;
}

} // namespace

const QStringList &fgColunasInformacoesWeb()
{
    // The layout builds TAB_INF from this list, so the order here is the order of the table's
    // columns. A new name becomes a text column unless the rule in fgLayoutBancoWeb makes it an
    // integer, and it reaches new tables only, since an existing TAB_INF is not altered.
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
    // Source of the columns of TAB_PES in the same way; here only PES_ISN becomes an integer.
    static const QStringList colunas = {
        QStringLiteral("PES_ISN"),       QStringLiteral("PES_NOM"),       QStringLiteral("PES_NUM_CPF_CGC"),
        QStringLiteral("PES_DES_SEN"),   QStringLiteral("PES_DES_END"),   QStringLiteral("PES_DES_CID"),
        QStringLiteral("PES_DES_UF"),    QStringLiteral("PES_NUM_CEP"),   QStringLiteral("PES_COD_EMP"),
        QStringLiteral("PES_DES_MAIL"),  QStringLiteral("PES_NUM_FON_1"), QStringLiteral("PES_NUM_FON_2"),
        QStringLiteral("PES_NUM_FON_3"), QStringLiteral("PES_NUM_CEL_1"), QStringLiteral("PES_NUM_CEL_2"),
    };
    return colunas;
}

namespace {

// Columns keep the order of the list. The key is given by name and must equal one of the column
// names to take effect, because fgCriacaoTabelaBancoWeb finds it by comparing them.
TabelaBancoWeb tabelaWeb(const QString &nome, const QString &chave,
                         std::initializer_list<std::pair<const char *, ColunaBancoWeb::Tipo>> colunas)
{
    TabelaBancoWeb t{nome, chave, {}};
    for (const auto &[coluna, tipo] : colunas)
        t.colunas.append(ColunaBancoWeb{QString::fromLatin1(coluna), tipo});
    return t;
}

} // namespace

const QList<TabelaBancoWeb> &fgLayoutBancoWeb()
{
    using C = ColunaBancoWeb;
    // Built once, on the first call, and constant from then on, so callers may keep the reference.
    // The functions above that create tables read it as well, which makes it the one place to
    // change a column.
    static const QList<TabelaBancoWeb> layout = [] {
        QList<TabelaBancoWeb> l;
        l << tabelaWeb(QStringLiteral("TAB_SEC"), QStringLiteral("SEC_ISN"),
                       {{"SEC_ISN", C::Inteiro}, {"SEC_DES", C::Texto}});
        // The key need not be the first column: here SEC_ISN comes first and BSC_ISN is the key.
        l << tabelaWeb(QStringLiteral("TAB_BSC"), QStringLiteral("BSC_ISN"),
                       {{"SEC_ISN", C::Inteiro}, {"BSC_ISN", C::Inteiro}, {"BAI_ISN", C::Inteiro},
                        {"BAI_NOM_ABR", C::Texto}});
        l << tabelaWeb(QStringLiteral("TAB_TIM"), QStringLiteral("TIM_ISN"),
                       {{"TIM_ISN", C::Inteiro}, {"TIM_DES", C::Texto}, {"TIM_DES_ABR", C::Texto}});
        l << tabelaWeb(QStringLiteral("TAB_DTE"), QStringLiteral("DTE_ISN"),
                       {{"DTE_ISN", C::Inteiro}, {"DTE_DES", C::Texto}, {"DTE_TIP_EXIB_PRIM_PAG", C::Inteiro}});
        l << tabelaWeb(QStringLiteral("TAB_CAR"), QStringLiteral("CAR_ISN"),
                       {{"CAR_ISN", C::Inteiro}, {"TIM_ISN", C::Inteiro}, {"CAR_DES", C::Texto},
                        {"CAR_ISN_PAI", C::Inteiro}, {"CAR_TIP", C::Inteiro}, {"CAR_DES_UNI", C::Texto},
                        {"CAR_TIP_NET_PESQ", C::Inteiro}, {"CAR_TIP_NET_BAS", C::Inteiro},
                        {"CAR_TIP_NET_DET", C::Inteiro}});
        l << tabelaWeb(QStringLiteral("TAB_DCA"), QStringLiteral("DCA_ISN"),
                       {{"DCA_ISN", C::Inteiro}, {"CAR_ISN", C::Inteiro}, {"DCA_DES", C::Texto}});
        l << tabelaWeb(QStringLiteral("TAB_IMO"), QStringLiteral("IMO_ISN"),
                       {{"IMO_ISN", C::Inteiro},
                        {"TIM_ISN", C::Inteiro},
                        {"IMO_TIP_OPE", C::Inteiro},
                        {"IMO_DES_END", C::Texto},
                        {"IMO_DES_BAI", C::Texto},
                        {"IMO_DES_LOC", C::Texto},
                        {"IMO_EST_SIG", C::Texto},
                        {"IMO_DES_CEP", C::Texto},
                        {"IMO_VAL_ARE", C::Dinheiro},
                        {"IMO_VAL_ALU", C::Dinheiro},
                        {"IMO_VAL_VEN", C::Dinheiro},
                        {"IMO_OBS", C::Texto},
                        {"IMO_DAT_EXP", C::DataHora},
                        {"IMO_STA", C::Inteiro},
                        {"IMO_TIP_RES", C::Inteiro},
                        {"IMO_TIP_DEST", C::Inteiro},
                        {"IMO_TIP_DEST_PRIM_PAG", C::Inteiro},
                        {"IMO_TIP_DEST_PRIM_PAG_BFA", C::Inteiro},
                        {"IMO_DES_TXT_DEST", C::Texto},
                        {"IMO_DES_TXT_DEST_2", C::Texto},
                        {"IMO_DES_LOG_DIR1", C::Texto},
                        {"IMO_DES_LOG_DIR2", C::Texto},
                        {"IMO_DES_LOG_ESQ1", C::Texto},
                        {"IMO_DES_LOG_ESQ2", C::Texto},
                        {"IMO_DES_LOG_TRAS", C::Texto},
                        {"IMO_DES_REF_1", C::Texto},
                        {"IMO_DES_REF_2", C::Texto},
                        {"BAI_ISN", C::Inteiro},
                        {"IMO_COD_ESP", C::Texto},
                        {"IMO_TIP_USAR_TXT_DET", C::Inteiro},
                        {"IMO_DES_TXT_DET", C::Texto},
                        {"IMO_DES_TXT_DET_2", C::Texto},
                        {"DTE_ISN", C::Inteiro},
                        {"IMO_FINALIDADE", C::Inteiro},
                        {"IMO_DES_FIL_CHAVES", C::Texto},
                        {"CDM_NOM", C::Texto}});
        // This table and the next three carry IMO_ISN and are the ones criaIndicesImovelWeb
        // indexes; a renamed table or column has to be changed there too.
        l << tabelaWeb(QStringLiteral("TAB_IMC"), QStringLiteral("IMC_ISN"),
                       {{"IMC_ISN", C::Inteiro}, {"IMO_ISN", C::Inteiro}, {"CAR_ISN", C::Inteiro},
                        {"DCA_ISN", C::Inteiro}, {"IMC_TIP_CON", C::Inteiro}, {"IMC_QTD", C::Inteiro},
                        {"IMC_VAL", C::Dinheiro}, {"IMC_DES", C::Texto}, {"IMC_NUM_SEQ", C::Inteiro}});
        l << tabelaWeb(QStringLiteral("TAB_IMI"), QStringLiteral("IMI_ISN"),
                       {{"IMI_ISN", C::Inteiro}, {"IMO_ISN", C::Inteiro}, {"IMI_DES", C::Texto},
                        {"IMI_NUM", C::Inteiro}, {"IMI_DAT", C::DataHora}, {"IMI_NOM", C::Texto},
                        {"IMI_TIP_DEST", C::Inteiro}});
        l << tabelaWeb(QStringLiteral("TAB_HCH"), QStringLiteral("HCH_ISN"),
                       {{"HCH_ISN", C::Inteiro}, {"IMO_ISN", C::Inteiro}, {"HCH_DAT", C::DataHora}});
        l << tabelaWeb(QStringLiteral("TAB_PIM"), QStringLiteral("PIM_ISN"),
                       {{"PIM_ISN", C::Inteiro}, {"PES_ISN", C::Inteiro}, {"IMO_ISN", C::Inteiro}});
        TabelaBancoWeb pessoas{QStringLiteral("TAB_PES"), QStringLiteral("PES_ISN"), {}};
        // Postal codes, phones and CPF numbers fall under text, which keeps their leading zeros.
        for (const QString &c : fgColunasPessoasWeb())
            pessoas.colunas.append(C{c, c == u"PES_ISN" ? C::Inteiro : C::Texto});
        l << pessoas;
        TabelaBancoWeb informacoes{QStringLiteral("TAB_INF"), QString(), {}};
        // The prefix test makes PES_ISN_INQ and PES_ISN_PROP integers along with INF_ISN. Dates
        // and amounts of this table are text, unlike those of TAB_IMO.
        for (const QString &c : fgColunasInformacoesWeb())
            informacoes.colunas.append(C{c, c == u"INF_ISN" || c.startsWith(u"PES_ISN") ? C::Inteiro : C::Texto});
        l << informacoes;
        return l;
    }();
    return layout;
}

// The names come in layout order.
QStringList fgTabelasBancoWeb()
{
    QStringList nomes;
    for (const TabelaBancoWeb &t : fgLayoutBancoWeb())
        nomes << t.nome;
    return nomes;
}

// For TAB_SEC the result is CREATE TABLE IF NOT EXISTS TAB_SEC (SEC_ISN INTEGER NOT NULL PRIMARY
// KEY, SEC_DES TEXT).
QString fgCriacaoTabelaBancoWeb(const TabelaBancoWeb &tabela)
{
    QStringList colunas;
    for (const ColunaBancoWeb &c : tabela.colunas) {
        // Each type text starts with a space because it is joined directly to the column name
        // below. The switch has no default, so a new kind of column needs its own case or it gets
        // no type.
        QString tipo;
        switch (c.tipo) {
        case ColunaBancoWeb::Inteiro:
            tipo = QStringLiteral(" INTEGER");
            break;
        case ColunaBancoWeb::Texto:
            tipo = QStringLiteral(" TEXT");
            break;
        case ColunaBancoWeb::Dinheiro:
            tipo = QStringLiteral(" NUMERIC(19,2)");
            break;
        case ColunaBancoWeb::DataHora:
            tipo = QStringLiteral(" DATETIME");
            break;
        }
        if (c.nome == tabela.chave)
            tipo += QStringLiteral(" NOT NULL PRIMARY KEY");
        colunas << c.nome + tipo;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(tabela.nome, colunas.join(QStringLiteral(", ")));
}

QString fgArquivoBancoWeb()
{
    return webDatabaseFile();
}

// False also when the path is a folder.
bool fgBancoWebExiste()
{
    return QFileInfo(fgArquivoBancoWeb()).isFile();
}

// Does nothing when the connection is already open. On failure it throws with no connection held,
// and a file created by this call is removed, so the next call starts afresh.
void fgAbreBancoWeb()
{
    auto &db = conexao();
    if (db && db->isOpen())
        return;
    const QString arquivo = fgArquivoBancoWeb();
    // Taken once, before anything is created, because it decides three later steps: creating the
    // file, filling it with tables and removing it after a failure.
    const bool novo = !QFileInfo::exists(arquivo);
    // A missing folder is reported and not created.
    if (novo && !QFileInfo(QFileInfo(arquivo).absolutePath()).isDir())
        throw DbError(QStringLiteral("A pasta do banco de dados para a web não existe: %1")
                          .arg(QFileInfo(arquivo).absolutePath()));
    if (!novo && !QFileInfo(arquivo).isFile())
        throw DbError(QStringLiteral("O banco de dados para a web não é um arquivo: %1").arg(arquivo));
    if (novo) {
        // NewOnly makes the open fail if another program has created the file since the test
        // above, so its content is not overwritten. The throw comes before the block that removes
        // the file, so that file is not deleted either.
        QFile vazio(arquivo);
        if (!vazio.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DbError(QStringLiteral("Não foi possível criar o banco de dados para a web %1: %2")
                              .arg(arquivo, vazio.errorString()));
    }
    // Assigned before the tables are made because their queries look the connection up by its
    // name.
    db = std::make_unique<Database>(kConexaoBancoWeb);
    ConnectionParams p;
    p.backend = Backend::Sqlite;
    p.database = arquivo;
    p.statementTimeoutSeconds = privateSettings().dbStatementTimeoutSeconds;
    db->setParams(p);
    try {
        db->open();
        if (novo) {
            // One transaction: a file is either created whole or removed below.
            db->startTransaction();
            try {
                for (const TabelaBancoWeb &t : fgLayoutBancoWeb())
                    criaTabelaWeb(t);
                criaIndicesImovelWeb();
                db->commit();
            } catch (...) {
                // An error in the rollback is swallowed here so that the throw below still passes
                // on the one that stopped the creation.
                try {
                    if (db->inTransaction())
                        db->rollback();
                } catch (...) {
                }
                throw;
            }
        } else {
            // The engine reads nothing of the file until the first statement: a file that is
            // no database, or that another program holds, is found here. A file made before
            // the rent information table gets it; nothing else of it is altered.
            if (!temTabelaInformacoes())
                criaTabelaInformacoes();
        }
    } catch (...) {
        // The connection goes first: on Windows a file that is still open cannot be removed. An
        // existing file is left in place.
        db.reset();
        if (novo)
            QFile::remove(arquivo);
        throw;
    }
}

// The first item with a known code decides the text. A DbError with none of them gives its own
// message, as with the missing folder reported by fgAbreBancoWeb; any other exception gives its
// what() text.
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

// May be called with no connection held or twice in a row; a later fgAbreBancoWeb builds a new
// one.
void fgFechaBancoWeb()
{
    auto &db = conexao();
    if (db)
        db->close();
    db.reset();
}
