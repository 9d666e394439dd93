/*
 * Copies the available properties and their catalogue from the agency's database into the site's
 * MySQL database, then sends their photos by FTP. A click runs the data step first and the photo
 * step second, each only if its radio group says so. The data step works in one transaction, from
 * the emptying of the catalogue to the last property, and publishes the list of replicated
 * property numbers only after the commit. The photo step takes that shared list as its work.
 * Helpers that write to MySQL report failure by throwing; the window's methods catch, log, roll
 * back and answer false. Events are processed during both steps, so a running flag keeps a second
 * click out.
 */
#include "portals/web/web_mysql_replication.h"

#include "core/contracts/contract_parameters.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/node_operations.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/format/number_format.h"
#include "platform/net/photo_sync.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/radio_group.h"
#include "portals/web/web_database_refresh.h"
#include "portals/web/web_property_source.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

using LinhaMysqlWeb = QList<QPair<QString, QVariant>>;

// A failure already told: the replication stops and is rolled back without more.
struct FalhaReplicacaoMysql
{
};

// The driver's text of an error, without the password should a server repeat it.
QString textoErroMysql(const QSqlError &erro)
{
    QString texto = erro.text();
    // Replacing an empty text would put the asterisks between all the characters of the message,
    // so an empty password is left alone.
    if (!gSenhaMysqlWeb.isEmpty())
        texto.replace(gSenhaMysqlWeb, QStringLiteral("****"));
    return texto;
}

// Carries the server's error number beside the text, so that a caller can tell a duplicate key
// from other failures. The text is kept as UTF-8, which is why the handlers read what() with
// fromUtf8.
class ErroMysqlWeb : public std::runtime_error
{
public:
    ErroMysqlWeb(const QString &texto, QString codigo)
        : std::runtime_error(texto.toStdString()), Codigo(std::move(codigo))
    {
    }
    QString Codigo;   // the server's error number
};

// Prepares, binds and runs one statement on the given connection, inside whatever transaction is
// open there. Both a refused prepare and a failed execution throw, so a caller that goes on knows
// the statement was carried out.
void executaMysqlWeb(const QSqlDatabase &db, const QString &sql, const LinhaMysqlWeb &valores = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw ErroMysqlWeb(textoErroMysql(q.lastError()), q.lastError().nativeErrorCode());
    // The names come without the colon: "imo" is bound to the :imo of the statement.
    for (const auto &[nome, valor] : valores)
        q.bindValue(u':' + nome, valor);
    if (!q.exec())
        throw ErroMysqlWeb(textoErroMysql(q.lastError()), q.lastError().nativeErrorCode());
}

// INSERT of the row; every value bound.
void insereMysqlWeb(const QSqlDatabase &db, const QString &tabela, const LinhaMysqlWeb &linha)
{
    // One list gives both the columns and the placeholders, so they cannot get out of step:
    // SEC_ISN and SEC_DES become "(SEC_ISN, SEC_DES) VALUES (:SEC_ISN, :SEC_DES)". Table and
    // column names go into the text as they are and must be constants of the program; a name given
    // twice makes an invalid INSERT.
    QStringList nomes, parametros;
    for (const auto &[nome, valor] : linha) {
        nomes << nome;
        parametros << u':' + nome;
    }
    executaMysqlWeb(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, nomes.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))),
                    linha);
}

int maximoMysqlWeb(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErroMysqlWeb(textoErroMysql(q.lastError()), q.lastError().nativeErrorCode());
    // MAX over an empty table still gives one row, holding null, which toInt turns into 0; the
    // first number handed out is then 1.
    return q.next() ? q.value(0).toInt() : 0;
}

// Inserts under the next number of the table's key column, from the server's maximum; a
// number another writer has just taken is given up for the next one (a few tries, each
// under a savepoint so the transaction goes on).
int insereComNovoIsnMysqlWeb(const QSqlDatabase &db, const QString &tabela, const QString &chave, int &ultimo,
                             LinhaMysqlWeb linha)
{
    // The loop has no condition of its own: it ends by returning the number used or by throwing.
    for (int tentativa = 1;; ++tentativa) {
        // The caller's counter moves with each attempt, so the next row of the same batch goes on
        // from here without asking the server for the maximum again.
        const int isn = ++ultimo;
        linha.prepend({chave, isn});
        executaMysqlWeb(db, QStringLiteral("SAVEPOINT novo_isn"));
        try {
            insereMysqlWeb(db, tabela, linha);
            executaMysqlWeb(db, QStringLiteral("RELEASE SAVEPOINT novo_isn"));
            return isn;
        } catch (const ErroMysqlWeb &e) {
            // Undoes the failed insert alone; the rows written earlier in the transaction stay.
            executaMysqlWeb(db, QStringLiteral("ROLLBACK TO SAVEPOINT novo_isn"));
            // The key put in front for this attempt is taken out, otherwise the next one would
            // name the key column twice.
            linha.removeFirst();
            // 1062 is MySQL's duplicate entry error. Other errors go straight to the caller, and
            // so does a duplicate once the tries are used up, for instance when the clash is on
            // another unique column that a new number cannot cure.
            if (e.Codigo != u"1062" || tentativa >= kTentativasNovoIsn)
                throw;
            // The larger of the two keeps the counter from going back. If 41 was refused and the
            // maximum seen inside this transaction is still 40, the counter stays at 41 and 42 is
            // tried; if the maximum is now 45, 46 is tried.
            ultimo = std::max(ultimo, maximoMysqlWeb(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)));
        }
    }
}

// An amount as the site shows it: "1.250,00".
QString valorTextoMysqlWeb(const Currency &valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

// Keeps a null as null: an invalid QVariant is bound as SQL NULL, where asInteger alone would send
// the site a number that the source does not have.
QVariant inteiroOuNuloMysqlWeb(const Query &q, const char *coluna)
{
    const Field f = q.field(QString::fromLatin1(coluna));
    return f.isNull() ? QVariant() : QVariant(f.asInteger());
}

QString linhaDeMysqlWeb(QChar c, int n)
{
    return QString(n, c);
}

} // namespace

// The property numbers of the last committed refresh, joined by commas and shared by the whole
// program. The list starts with a "0" that stands for no property, so "0" alone means there is
// nothing to send photos for.
QString &gImoveisReplicadosWeb()
{
    static QString lista = QStringLiteral("0");
    return lista;
}

// The request to stop the photo upload: raised by the cancel button, lowered when an upload begins
// and read by the upload's Parar callback. The data refresh does not look at it.
bool &gParaEnvioFotosWeb()
{
    static bool parar = false;
    return parar;
}

// Builds the window in code and names its widgets. The connection to MySQL is not made here but
// when a step first needs it.
TfrmFTPProvedorMysql::TfrmFTPProvedorMysql(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmFTPProvedorMysql"));
    setWindowTitle(QStringLiteral("FTP da base de dados web"));
    // Qt keeps connections by name for the whole program; the random part gives each window its
    // own, so closing one does not touch another's.
    m_conexao = QStringLiteral("MYSQL_SITE_") + QUuid::createUuid().toString(QUuid::Id128);
    // The status bar runs along the window's bottom edge, below the framed contents.
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto *v = new QVBoxLayout;
    v->setContentsMargins(9, 9, 9, 9);
    v->setSpacing(6);
    raiz->addLayout(v, 1);
    auto *grupos = new QHBoxLayout;
    grupos->setSpacing(6);
    rdgEnviarFotos = new RadioGroup(QStringLiteral("Enviar fotos"), this);
    rdgEnviarFotos->setObjectName(QStringLiteral("rdgEnviarFotos"));
    rdgAtualizarDados = new RadioGroup(QStringLiteral("Atualizar dados"), this);
    rdgAtualizarDados->setObjectName(QStringLiteral("rdgAtualizarDados"));
    for (RadioGroup *g : {rdgEnviarFotos, rdgAtualizarDados}) {
        g->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        // Index 0 is "Sim" in both groups, so both steps are on at first; bbtFTPClick tests for
        // this index, and the order of the items must not change without it.
        g->setItemIndex(0);
        grupos->addWidget(g);
    }
    v->addLayout(grupos);
    memMsg = new QPlainTextEdit(this);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    memMsg->setReadOnly(true);
    memMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    memMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memMsg->setMinimumHeight(220);
    v->addWidget(memMsg, 1);
    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(6);
    botoes->addStretch(1);
    bbtFTP = new QPushButton(QStringLiteral("&Atualizar Site"), this);
    bbtFTP->setObjectName(QStringLiteral("bbtFTP"));
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    // Off until the FTP server has answered, as there is no upload to stop before that.
    bbtCancelar->setEnabled(false);
    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    bbtGravarMsg = new QPushButton(QStringLiteral("&Gravar msg"), this);
    bbtGravarMsg->setObjectName(QStringLiteral("bbtGravarMsg"));
    bbtGravarMsg->setEnabled(false);
    for (QPushButton *b : {bbtFTP, bbtCancelar, bbtFechar, bbtGravarMsg})
        botoes->addWidget(b);
    v->addLayout(botoes);
    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    stBar->setMinimumHeight(fontMetrics().height() + 8);
    stPainel0 = new QLabel(stBar);
    stPainel0->setObjectName(QStringLiteral("stPainel0"));
    stPainel0->setMinimumWidth(200);
    stPainel1 = new QLabel(stBar);
    stPainel1->setObjectName(QStringLiteral("stPainel1"));
    stPainel1->setMinimumWidth(150);
    stBar->addWidget(stPainel0);
    stBar->addWidget(stPainel1, 1);
    raiz->addWidget(stBar);
    connect(bbtFTP, &QPushButton::clicked, this, &TfrmFTPProvedorMysql::bbtFTPClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &TfrmFTPProvedorMysql::bbtCancelarClick);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(620, 420);
}

TfrmFTPProvedorMysql::~TfrmFTPProvedorMysql()
{
    // Closed before it is removed from Qt's register. No QSqlDatabase copy may be alive at that
    // moment, which holds because the methods keep theirs only as local variables.
    fechaConexao();
    QSqlDatabase::removeDatabase(m_conexao);
}

// Shows the line at once by letting events run in the middle of a step. This also lets clicks
// through, so code that calls it must expect the buttons' handlers to run before it returns.
void TfrmFTPProvedorMysql::escreve(const QString &linha)
{
    memMsg->appendPlainText(linha);
    QCoreApplication::processEvents();
}

void TfrmFTPProvedorMysql::fase(const QString &titulo)
{
    escreve(linhaDeMysqlWeb(u'=', 47));
    escreve(titulo);
    escreve(linhaDeMysqlWeb(u'=', 47));
}

// Opens the window's connection, or answers true at once if it is already open. On failure the
// user has been told and the log written, so callers only need to give up.
bool TfrmFTPProvedorMysql::abreConexao()
{
    // A known name is fetched again, with false so that Qt does not try to open it by itself with
    // the old settings; adding the same name twice would replace the connection.
    QSqlDatabase db = QSqlDatabase::contains(m_conexao) ? QSqlDatabase::database(m_conexao, false)
                                                        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_conexao);
    if (db.isOpen())
        return true;
    const PrivateSettings &s = privateSettings();
    // The server and the login come from the program's shared values, the database name and port
    // from the private settings. They are set on each opening, so a change takes effect at the
    // next one.
    db.setHostName(gHostMysqlWeb);
    db.setUserName(gLoginMysqlWeb);
    db.setPassword(gSenhaMysqlWeb);
    db.setDatabaseName(s.webMysqlDatabase);
    db.setPort(s.webMysqlPort);
    // Every wait is bounded by web/http_timeout: the connection, each read and write of the
    // client, and on the server the wait for a table or a row another session holds (whose
    // default is a year for a table).
    // The client waits a few seconds more than the server, so that the server's own answer
    // (a lock waited for too long) is what the user reads.
    const int limite = std::max(1, s.webHttpTimeoutSeconds);
    // With a limit of 30 the connection may take 30 seconds and each read or write 35, while the
    // server gives up on a lock after 30. A setting below 1 counts as 1. Connect options work only
    // if set before the opening.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                             .arg(limite)
                             .arg(limite + 5));
    if (db.open()) {
        QSqlQuery sessao(db);
        sessao.exec(QStringLiteral("SET NAMES utf8mb4"));
        // A session that does not accept the limits is closed and counts as a failed connection,
        // so that no later statement can wait without a bound.
        if (!sessao.exec(QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1").arg(limite))) {
            const QString erro = textoErroMysql(sessao.lastError());
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro conectando com base de dados Mysql !! ") + erro);
            fgMostraMensagem(QStringLiteral("Erro conectando com base de dados Mysql !!"), QStringLiteral("Erro !!"), 4);
            db.close();
            return false;
        }
        return true;
    }
    const QString erro = textoErroMysql(db.lastError());
    fgGravaLog(fgCarimbo() + QStringLiteral(" Erro conectando com base de dados Mysql !! ") + erro);
    // A server that only takes the password hashes of before 4.1 is one today's client
    // cannot log in to: said plainly, with the server's name.
    const QString codigo = db.lastError().nativeErrorCode();
    // 2049 is the client's refusal of the old login and 1251 the server's complaint about the
    // client's. The text is searched as well, for a server that words the same refusal under
    // another number.
    if (codigo == u"2049" || codigo == u"1251" || erro.contains(QStringLiteral("old_password"), Qt::CaseInsensitive)
        || erro.contains(QStringLiteral("pre-4.1"), Qt::CaseInsensitive))
        fgMostraMensagem(QStringLiteral("O servidor MySQL %1 só aceita senhas no formato anterior à versão 4.1, que este "
                                        "programa não usa. Nada foi gravado.")
                             .arg(gHostMysqlWeb),
                         QStringLiteral("Erro !!"), 4);
    else
        fgMostraMensagem(QStringLiteral("Erro conectando com base de dados Mysql !!"), QStringLiteral("Erro !!"), 4);
    return false;
}

// Closes the connection but leaves it registered, so abreConexao can open it again under the same
// name. Calling it with nothing open does no harm.
void TfrmFTPProvedorMysql::fechaConexao()
{
    if (QSqlDatabase::contains(m_conexao))
        QSqlDatabase::database(m_conexao, false).close();
}

// Runs the chosen steps in order. The data must come first because it fills the list that the
// photos are taken from; with the data step off, the photos go for the list left by the last
// refresh in this run of the program.
void TfrmFTPProvedorMysql::bbtFTPClick()
{
    // The steps process events, so a second click can arrive while the first is still at work; it
    // is ignored.
    if (m_rodando)
        return;
    m_rodando = true;
    // A failed refresh ends the whole click: no photo is sent for data that was rolled back.
    if (rdgAtualizarDados->itemIndex() == 0 && !AtualizaBaseRemota()) {
        m_rodando = false;
        fgMostraMensagem(QStringLiteral("Processamento não executado !!"), QStringLiteral("Atenção !!"), 4);
        return;
    }
    if (rdgEnviarFotos->itemIndex() == 0) {
        // Only the leading "0" in the list means that no property was replicated, and the FTP
        // server is not even contacted.
        if (gImoveisReplicadosWeb() != u"0")
            EnviaFotosFtp();
        bbtFTP->setEnabled(false);
    }
    m_rodando = false;
    bbtCancelar->setEnabled(true);
}

void TfrmFTPProvedorMysql::bbtCancelarClick()
{
    // Only raises the flag; the upload ends when it next asks through Parar, not at the click
    // itself.
    gParaEnvioFotosWeb() = true;
}

// Empties and rewrites the catalogue and then the properties in a single transaction. It answers
// true only after the commit; on each failure path the transaction is rolled back if it had begun,
// and the connection closed.
bool TfrmFTPProvedorMysql::AtualizaBaseRemota()
{
    // Cleared before anything can fail, so a refresh that does not finish leaves no earlier list
    // for the photos.
    gImoveisReplicadosWeb() = QStringLiteral("0");
    if (!abreConexao())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    m_inseridos = 0;
    // Properties 12 and 15 give "0,12,15" at the end; with none the list is still the "0" that the
    // photo step tests for.
    QStringList replicados{QStringLiteral("0")};
    // Tells the handlers whether there is something to roll back: true only between a successful
    // start and the commit.
    bool emTransacao = false;
    try {
        // Tables of an engine without transactions cannot be put back after a failure.
        {
            // This check only warns. If the query itself fails the refresh goes on without the
            // notice. The block ends the query before the transaction starts.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t JOIN information_schema.ENGINES e "
                                     "ON e.ENGINE = t.ENGINE WHERE t.TABLE_SCHEMA = DATABASE() AND e.TRANSACTIONS <> :sim "
                                     "ORDER BY t.TABLE_NAME"));
            q.bindValue(QStringLiteral(":sim"), QStringLiteral("YES"));
            QStringList semTransacao;
            if (q.exec())
                while (q.next())
                    semTransacao << q.value(0).toString();
            if (!semTransacao.isEmpty())
                escreve(QStringLiteral("Atenção: as tabelas %1 da base remota não aceitam transações; "
                                       "uma falha pode deixá-las incompletas.")
                            .arg(semTransacao.join(QStringLiteral(", "))));
        }
        if (!db.transaction())
            throw ErroMysqlWeb(textoErroMysql(db.lastError()), db.lastError().nativeErrorCode());
        emTransacao = true;

        fase(QStringLiteral("Apagando registros da base remota !!"));
        // DELETE is used because TRUNCATE commits by itself in MySQL and could not be rolled back.
        // The tables of characteristic values, photos, key movements and owners of each property
        // are not here: GravaImovelRemoto clears them property by property.
        for (const char *tabela : {"tab_imo", "tab_dca", "tab_car", "tab_tim", "tab_sec", "tab_bsc", "tab_dte"})
            executaMysqlWeb(db, QStringLiteral("Delete From ") + QLatin1String(tabela));

        fase(QStringLiteral("Atualizando Regiões/Zonas !!"));
        // The zones are kept in a list so that the query over them is finished before the
        // districts of each one are read.
        QList<QPair<int, QString>> zonas;
        {
            Query q;
            q.sql(QStringLiteral("Select * From TAB_SEC order by sec_isn"));
            q.open();
            for (; !q.eof(); q.next()) {
                zonas.append({q.field(QStringLiteral("SEC_ISN")).asInteger(), q.field(QStringLiteral("SEC_DES")).asString()});
                insereMysqlWeb(db, QStringLiteral("tab_sec"),
                               {{QStringLiteral("SEC_ISN"), zonas.last().first}, {QStringLiteral("SEC_DES"), zonas.last().second}});
                escreve(zonas.last().second + QStringLiteral(" - incluído.. "));
            }
        }
        for (const auto &[secIsn, secDes] : std::as_const(zonas)) {
            // Lives for one turn of the loop, and its districts go with it.
            TRegiao regiao(secIsn, secDes);
            regiao.CarregaBairros();
            // The list does not exist for a zone without districts, so it must be tested before it
            // is followed.
            if (regiao.Bairros)
                for (const TBairroZona &b : *regiao.Bairros) {
                    insereMysqlWeb(db, QStringLiteral("tab_bsc"),
                                   {{QStringLiteral("BSC_ISN"), b.BscIsn}, {QStringLiteral("SEC_ISN"), regiao.Isn},
                                    {QStringLiteral("BAI_ISN"), b.BaiIsn}, {QStringLiteral("BAI_NOM_ABR"), b.NomeAbreviado}});
                    escreve(b.NomeAbreviado + QStringLiteral(" - incluído.. "));
                }
        }

        fase(QStringLiteral("Atualizando tipos de imóveis !!"));
        {
            Query q;
            q.sql(QStringLiteral("Select TIM_ISN, TIM_DES, TIM_DES_ABR From TAB_TIM Order By TIM_ISN"));
            q.open();
            for (; !q.eof(); q.next()) {
                // The fields are read by position, in the order of the Select above; a column
                // added in the middle there shifts these numbers.
                insereMysqlWeb(db, QStringLiteral("tab_tim"),
                               {{QStringLiteral("TIM_ISN"), q.field(0).asInteger()},
                                {QStringLiteral("TIM_DES"), q.field(1).asString()},
                                {QStringLiteral("TIM_DES_ABR"), q.field(2).asString()}});
                escreve(q.field(2).asString() + QStringLiteral(" - incluído .."));
            }
        }

        fase(QStringLiteral("Atualizando Destaques Especiais !!"));
        {
            Query q;
            q.sql(QStringLiteral("Select DTE_ISN, DTE_DES, DTE_TIP_EXIB_PRIM_PAG From TAB_DTE Order By DTE_ISN"));
            q.open();
            for (; !q.eof(); q.next()) {
                insereMysqlWeb(db, QStringLiteral("tab_dte"),
                               {{QStringLiteral("DTE_ISN"), q.field(0).asInteger()},
                                {QStringLiteral("DTE_DES"), q.field(1).asString()},
                                {QStringLiteral("DTE_TIP_EXIB_PRIM_PAG"), inteiroOuNuloMysqlWeb(q, "DTE_TIP_EXIB_PRIM_PAG")}});
                escreve(q.field(1).asString() + QStringLiteral(" - incluído .."));
            }
        }

        fase(QStringLiteral("Atualizando características de imóveis !!"));
        {
            Query q;
            abreCaracteristicasSiteWeb(q);
            for (; !q.eof(); q.next()) {
                // The description is read from DSC_DES but stored as CAR_DES. The columns that may
                // be null in the source go through inteiroOuNuloMysqlWeb so that they stay null on
                // the site.
                insereMysqlWeb(db, QStringLiteral("tab_car"),
                               {{QStringLiteral("CAR_ISN"), q.field(QStringLiteral("CAR_ISN")).asInteger()},
                                {QStringLiteral("TIM_ISN"), inteiroOuNuloMysqlWeb(q, "TIM_ISN")},
                                {QStringLiteral("CAR_DES"), q.field(QStringLiteral("DSC_DES")).asString()},
                                {QStringLiteral("CAR_ISN_PAI"), inteiroOuNuloMysqlWeb(q, "CAR_ISN_PAI")},
                                {QStringLiteral("CAR_TIP"), inteiroOuNuloMysqlWeb(q, "CAR_TIP")},
                                {QStringLiteral("CAR_DES_UNI"), q.field(QStringLiteral("CAR_DES_UNI")).asString()},
                                {QStringLiteral("CAR_TIP_NET_PESQ"), inteiroOuNuloMysqlWeb(q, "CAR_TIP_NET_PESQ")},
                                {QStringLiteral("CAR_TIP_NET_BAS"), inteiroOuNuloMysqlWeb(q, "CAR_TIP_NET_BAS")},
                                {QStringLiteral("CAR_TIP_NET_DET"), inteiroOuNuloMysqlWeb(q, "CAR_TIP_NET_DET")}});
                escreve(q.field(QStringLiteral("DSC_DES")).asString() + QStringLiteral(" - incluído .."));
            }
        }

        fase(QStringLiteral("Atualizando valores de características !!"));
        {
            Query q;
            // The join leaves out the values of characteristics whose CAR_TIP_NET is not 1.
            q.sql(QStringLiteral("Select DCA.DCA_ISN, DCA.CAR_ISN, DCA.DCA_DES From TAB_CAR CAR Inner Join TAB_DCA DCA "
                                 "On DCA.CAR_ISN = CAR.CAR_ISN Where CAR.CAR_TIP_NET = :pSim Order By DCA.DCA_ISN"));
            q.param(QStringLiteral("pSim")) = 1;
            q.open();
            for (; !q.eof(); q.next()) {
                insereMysqlWeb(db, QStringLiteral("tab_dca"),
                               {{QStringLiteral("DCA_ISN"), q.field(0).asInteger()},
                                {QStringLiteral("CAR_ISN"), q.field(1).asInteger()},
                                {QStringLiteral("DCA_DES"), q.field(2).asString()}});
                escreve(q.field(2).asString() + QStringLiteral(" - incluído .."));
            }
        }

        fase(QStringLiteral("Atualizando a BD de imóveis !!"));
        for (clImovel *imovel : fgImoveisArvore(ArvoreImoveis)) {
            // Both tests must pass: an availability type that is not negative and status 4. The
            // others in the tree are passed over without a message and do not enter the list.
            if (fgPegaTipoDisponibilidadeImovel(imovel->Isn) >= 0 && imovel->Status == 4) {
                // One property that fails gives up the whole refresh. Its reason is already in the
                // log, so the exception carries none.
                if (!GravaImovelRemoto(imovel->Isn))
                    throw FalhaReplicacaoMysql{};
                replicados << QString::number(imovel->Isn);
            }
        }
        if (!db.commit())
            throw ErroMysqlWeb(textoErroMysql(db.lastError()), db.lastError().nativeErrorCode());
        emTransacao = false;
        // Published only after the commit, so the photo step cannot work from properties that were
        // rolled back.
        gImoveisReplicadosWeb() = replicados.join(u',');
        fechaConexao();
        return true;
    } catch (const FalhaReplicacaoMysql &) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando BD de imóveis para web .. "));
    } catch (const std::exception &e) {
        // Said with its reason (a table another session holds past the bound says so), once
        // the remote database is back as it was.
        const QString motivo = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando BD de imóveis para web .. ") + motivo);
        // Rolled back and closed before the message is shown, so that the server's locks do not
        // wait for the user to read it.
        if (emTransacao)
            db.rollback();
        fechaConexao();
        fgMostraMensagem(QStringLiteral("Erro atualizando BD de imóveis para web .. ") + motivo, QStringLiteral("Erro !!"), 4);
        return false;
    }
    // Reached only after FalhaReplicacaoMysql, since the try block and the other handler both
    // return. No message is shown here: bbtFTPClick tells the user that the processing was not
    // done.
    if (emTransacao)
        db.rollback();
    fechaConexao();
    return false;
}

// Writes one property and its dependent rows inside the transaction opened by AtualizaBaseRemota.
// It neither commits nor rolls back: an exception is caught and logged here, and the false answer
// tells the caller to undo everything.
bool TfrmFTPProvedorMysql::GravaImovelRemoto(int imoIsn)
{
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    try {
        Query imo;
        abreImovelOrigemWeb(imo, imoIsn);
        // A property the source query does not find is not a failure: nothing is written and the
        // refresh goes on with the next.
        if (imo.eof())
            return true;
        // Reads from the row where imo stands, so imo must stay open and unmoved while it is used.
        const auto texto = [&imo](const char *c) { return imo.field(QString::fromLatin1(c)).asString(); };
        LinhaMysqlWeb linha{
            {QStringLiteral("IMO_ISN"), imoIsn},
            {QStringLiteral("TIM_ISN"), imo.field(QStringLiteral("TIM_ISN")).asInteger()},
            {QStringLiteral("IMO_DES_END"),
             fgFormataEnderecoTraco(texto("LOG_DES_TIP"), texto("IMO_DES_LOG"), texto("IMO_NUM_END"), texto("IMO_DES_COM"))},
            {QStringLiteral("IMO_DES_BAI"), fgPegaBairroImovel(imoIsn)},
            {QStringLiteral("IMO_DES_LOC"), fgPegaCidadeImovel(imoIsn)},
            {QStringLiteral("IMO_EST_SIG"), fgPegaUfImovel(imoIsn)},
            {QStringLiteral("IMO_DES_CEP"), fgPegaCepImovel(imoIsn)},
            {QStringLiteral("IMO_VAL_ARE"), valorTextoMysqlWeb(imo.field(QStringLiteral("IMO_VAL_ARE")).asCurrency())},
            {QStringLiteral("IMO_VAL_ALU"), valorTextoMysqlWeb(imo.field(QStringLiteral("IMO_VAL_ALU")).asCurrency())},
            // The property node carries no observation.
            {QStringLiteral("IMO_OBS"), QString()},
        };
        // These fields join the same INSERT, so none of them may repeat a column already in the
        // line.
        linha.append(camposDestaqueImovelWeb(imo, imoIsn));
        // The site gets two values only: FIN_ISN 1 stays 1 and every other number becomes 2.
        linha.append({QStringLiteral("IMO_FINALIDADE"), imo.field(QStringLiteral("FIN_ISN")).asInteger() == 1 ? 1 : 2});
        // Without a highlight the column is left out of the INSERT, so the table's own default
        // applies instead of a 0; the branch name below is treated the same way.
        if (const int dte = imo.field(QStringLiteral("DTE_ISN")).asInteger(); dte > 0)
            linha.append({QStringLiteral("DTE_ISN"), dte});
        if (const QString filial = texto("FIL_NOM"); !filial.isEmpty())
            linha.append({QStringLiteral("IMO_DES_FIL_CHAVES"), filial});
        insereMysqlWeb(db, QStringLiteral("tab_imo"), linha);
        ++m_inseridos;
        stPainel0->setText(QStringLiteral("Inseridos %1 imóveis ..").arg(m_inseridos));
        escreve(linhaDeMysqlWeb(u'-', 58));
        escreve(QStringLiteral("Imóvel %1 - incluído ..").arg(imoIsn));

        escreve(QStringLiteral("Atualizando caracteristicas do imovel !!"));
        // The general emptying does not cover this table, so the rows of an earlier refresh are
        // removed here; otherwise they would remain beside the new ones.
        executaMysqlWeb(db, QStringLiteral("Delete From tab_imc where IMO_ISN = :imo"), {{QStringLiteral("imo"), imoIsn}});
        {
            Query q;
            abreCaracteristicasImovelWeb(q, imoIsn);
            for (; !q.eof(); q.next()) {
                const Currency valor = q.field(QStringLiteral("IMC_VAL")).asCurrency();
                // The amount goes as text: 12.5 becomes "12,50", while zero or a negative amount
                // becomes a plain "0". The row keeps its IMC_ISN from the source, unlike the key
                // movements and owners below, which are numbered on the server.
                insereMysqlWeb(db, QStringLiteral("tab_imc"),
                               {{QStringLiteral("IMC_ISN"), q.field(QStringLiteral("IMC_ISN")).asInteger()},
                                {QStringLiteral("IMO_ISN"), imoIsn},
                                {QStringLiteral("CAR_ISN"), inteiroOuNuloMysqlWeb(q, "CAR_ISN")},
                                {QStringLiteral("DCA_ISN"), inteiroOuNuloMysqlWeb(q, "DCA_ISN")},
                                {QStringLiteral("IMC_TIP_CON"), inteiroOuNuloMysqlWeb(q, "IMC_TIP_CON")},
                                {QStringLiteral("IMC_QTD"), inteiroOuNuloMysqlWeb(q, "IMC_QTD")},
                                {QStringLiteral("IMC_VAL"), valor > Currency() ? valorTextoMysqlWeb(valor) : QStringLiteral("0")},
                                {QStringLiteral("IMC_DES"), q.field(QStringLiteral("IMC_DES")).asString()},
                                {QStringLiteral("IMC_NUM_SEQ"), inteiroOuNuloMysqlWeb(q, "IMC_NUM_SEQ")}});
            }
        }

        escreve(QStringLiteral("Atualizando imagens do imovel !!"));
        executaMysqlWeb(db, QStringLiteral("Delete From tab_imi where IMO_ISN = :imo"), {{QStringLiteral("imo"), imoIsn}});
        {
            Query q;
            abreFotosImovelWeb(q, imoIsn);
            for (; !q.eof(); q.next()) {
                const Field data = q.field(QStringLiteral("IMI_DAT"));
                // A photo without a date is sent with a null one, not with an empty date made up
                // by the conversion.
                insereMysqlWeb(db, QStringLiteral("tab_imi"),
                               {{QStringLiteral("IMI_ISN"), q.field(QStringLiteral("IMI_ISN")).asInteger()},
                                {QStringLiteral("IMO_ISN"), imoIsn},
                                {QStringLiteral("IMI_DES"), q.field(QStringLiteral("IMI_DES")).asString()},
                                {QStringLiteral("IMI_NUM"), q.field(QStringLiteral("IMI_NUM")).asInteger()},
                                {QStringLiteral("IMI_DAT"), data.isNull() ? QVariant() : QVariant(data.asDateTime())},
                                {QStringLiteral("IMI_NOM"), q.field(QStringLiteral("IMI_NOM")).asString()},
                                {QStringLiteral("IMI_TIP_DEST"), q.field(QStringLiteral("IMI_TIP_DEST")).asInteger()}});
            }
        }

        escreve(QStringLiteral("atualizando historico de chaves do imóvel !!"));
        executaMysqlWeb(db, QStringLiteral("Delete From tab_hch where IMO_ISN = :imo"), {{QStringLiteral("imo"), imoIsn}});
        {
            Query q;
            abreChavesRecentesImovelWeb(q, imoIsn);
            // Read after the delete, so numbers just freed at the end of the table can be used
            // again: if this property held 41 and 42 and nothing is higher, the maximum is now 40
            // and the next row gets 41.
            int ultimo = maximoMysqlWeb(db, QStringLiteral("SELECT MAX(HCH_ISN) FROM tab_hch"));
            for (; !q.eof(); q.next())
                insereComNovoIsnMysqlWeb(db, QStringLiteral("tab_hch"), QStringLiteral("HCH_ISN"), ultimo,
                                         {{QStringLiteral("IMO_ISN"), imoIsn},
                                          {QStringLiteral("HCH_DAT"), q.field(QStringLiteral("HCH_DAT")).asDateTime()}});
        }

        escreve(QStringLiteral("Atualizando proprietários do imóvel !!"));
        executaMysqlWeb(db, QStringLiteral("Delete From tab_pim where IMO_ISN = :imo"), {{QStringLiteral("imo"), imoIsn}});
        {
            // One counter serves all the owners of the property; the server is asked again only if
            // a number turns out to be taken.
            int ultimo = maximoMysqlWeb(db, QStringLiteral("Select MAX( PIM_ISN ) as ultimo from tab_pim"));
            // The owners are found through the contract, whose number is still read from the
            // property's row opened at the start.
            for (int pesIsn : proprietariosContratoWeb(imo.field(QStringLiteral("CTA_ISN")).asInteger()))
                insereComNovoIsnMysqlWeb(db, QStringLiteral("tab_pim"), QStringLiteral("PIM_ISN"), ultimo,
                                         {{QStringLiteral("PES_ISN"), pesIsn}, {QStringLiteral("IMO_ISN"), imoIsn}});
        }
        return true;
    } catch (const std::exception &e) {
        // The number is padded to six digits, so property 1234 appears in the log as 001234.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando dados do imovel ")
                   + QStringLiteral("%1").arg(imoIsn, 6, 10, QLatin1Char('0')) + u'\r' + QString::fromUtf8(e.what()));
        return false;
    }
}

// Checks both servers, gathers the photos that can be sent, and hands them to fgEnviaFotosFtp with
// callbacks that report progress and ask whether to stop. Answers the number sent, which is 0 when
// it gives up before the upload.
int TfrmFTPProvedorMysql::EnviaFotosFtp()
{
    // A request left from an earlier upload would stop this one at its first question.
    gParaEnvioFotosWeb() = false;
    FtpSettings conf;
    conf.host = gPrmDesHstFtp;
    conf.port = 21;
    // The port may follow the host: "servidor:2121" gives host "servidor" and port 2121, and
    // without a colon port 21 stays. The last colon is the one that splits, and one in the first
    // position is not taken as a separator.
    if (const int doisPontos = gPrmDesHstFtp.lastIndexOf(u':'); doisPontos > 0) {
        conf.host = gPrmDesHstFtp.left(doisPontos);
        conf.port = gPrmDesHstFtp.mid(doisPontos + 1).toInt();
    }
    conf.user = gPrmDesIdFtp;
    conf.password = gPrmDesSenFtp;
    const PrivateSettings &s = privateSettings();
    conf.connectTimeoutSeconds = s.ftpConnectTimeoutSeconds;
    conf.replyTimeoutSeconds = s.ftpReplyTimeoutSeconds;
    conf.stallTimeoutSeconds = s.ftpStallTimeoutSeconds;
    conf.maxListingBytes = s.ftpMaxListingBytes();
    const QString pastaRemota = gPrmDesDirImgFtp.trimmed();
    {
        // The folder is checked by listing it once; the listing itself is taken again by
        // the upload.
        const FtpListing teste = FtpClient(conf).listServingEvents(pastaRemota);
        if (!teste.result.ok) {
            fgMostraMensagem(QStringLiteral("Erro na conexão !! .. ") + teste.result.message(), QString(), 3);
            return 0;
        }
    }
    stPainel0->setText(QStringLiteral("Conexão OK .."));
    // Connected: the upload can be stopped from here on.
    bbtCancelar->setEnabled(true);
    // The site's database is opened only to see that it answers, and closed again; the upload
    // itself does not use it.
    if (!abreConexao())
        return 0;
    fechaConexao();

    // Turning the texts into numbers drops the leading "0", so only real property numbers remain;
    // the sort then makes the photos go in ascending order of property.
    QStringList chaves = gImoveisReplicadosWeb().split(u',', Qt::SkipEmptyParts);
    QList<FotoRemota> fotos;
    QList<int> chavesNumericas;
    for (const QString &c : chaves)
        if (const int k = c.toInt(); k > 0)
            chavesNumericas << k;
    std::sort(chavesNumericas.begin(), chavesNumericas.end());
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), fgPegaDiretorioImagens());
    // Counts every photo found in the database, also those skipped below. With 10 found and 2
    // missing from the folder, the panel ends at 8 of 10.
    int total = 0;
    // Sizes by file name, because the upload's message gives back only the name.
    QHash<QString, qint64> tamanhos;
    for (int imoIsn : std::as_const(chavesNumericas)) {
        Query q;
        q.sql(QStringLiteral("Select IMI_NOM From TAB_IMI Where IMO_ISN = :pImoIsn And IMI_TIP_EXIB = :pSim "
                             "Order By IMI_TIP_DEST Desc, IMI_NUM"));
        q.param(QStringLiteral("pImoIsn")) = imoIsn;
        q.param(QStringLiteral("pSim")) = 1;
        q.open();
        for (; !q.eof(); q.next()) {
            ++total;
            QString nome = q.field(0).asString();
            // FTP commands end at a line break, so one inside the name would cut the command
            // short.
            nome.remove(u'\r');
            nome.remove(u'\n');
            const QString caminho = pasta.ok() ? files::fileInFolder(pasta.path, nome) : QString();
            // The path is also empty when the photo folder could not be resolved; each photo is
            // then listed as not found and the loop goes on.
            if (caminho.isEmpty() || !QFileInfo::exists(caminho)) {
                escreve(QStringLiteral(" Arquivo ") + (caminho.isEmpty() ? nome : caminho)
                        + QStringLiteral(" Não existe na pasta configurada nos parametros do sistema "));
                continue;
            }
            const QFileInfo info(caminho);
            if (!info.isReadable()) {
                // The size of a file that cannot be read is unknown: the upload stops here.
                const QString passo = QStringLiteral("Erro calculando quantidade de bytes para transmissão de imagens ..");
                fgGravaLog(fgCarimbo() + u' ' + passo + QStringLiteral(".. ") + caminho);
                escreve(passo);
                stPainel0->setText(QStringLiteral("Conexão encerrada .."));
                return 0;
            }
            // Too large a file is reported and skipped, unlike an unreadable one, which ends the
            // upload. A file of exactly the limit still goes.
            if (info.size() > kTamanhoMaximoFotoWeb) {
                escreve(QStringLiteral("Arquivo ") + nome + QStringLiteral(" Não enviado por excesso de tamanho"));
                continue;
            }
            fotos.append({caminho, nome});
            tamanhos.insert(nome, info.size());
        }
    }
    stPainel0->setText(QStringLiteral("Enviando %1 imagens ..").arg(total));
    // With nothing left to send the step still ends as a success, even if photos were skipped; the
    // messages above say which.
    if (fotos.isEmpty()) {
        fgMostraMensagem(QStringLiteral("FTP executado com sucesso !!"), QStringLiteral("Processamento finalizado !!"), 1);
        return 0;
    }
    escreve(QStringLiteral("Enviando imagens dos imóveis .. "));
    bool interrompido = false;
    // The callbacks hold references to local variables of this method, so they must not be kept or
    // called after fgEnviaFotosFtp returns.
    EventosEnvioFotos ev;
    // Panel 1: the kilobytes of the file under way (whole files: the transfer reports no
    // progress of its own).
    qint64 tamanhoAtual = 0;
    // Whole kilobytes, rounded down: a file of 1535 bytes shows as 1 and one under 1024 as 0.
    const auto kbytes = [this](qint64 enviados, qint64 tamanho) {
        stPainel1->setText(QStringLiteral("Enviados %1 de %2 Kbytes").arg(enviados / 1024).arg(tamanho / 1024));
    };
    ev.Mensagem = [this, &tamanhos, &tamanhoAtual, kbytes](const QString &linha) {
        // The file name is what follows the fixed opening of the message. This text must match the
        // one fgEnviaFotosFtp sends, spaces included; with another wording the name is not found
        // and the size shows as 0.
        tamanhoAtual = tamanhos.value(linha.mid(QStringLiteral("Enviando arquivo ").size()));
        kbytes(0, tamanhoAtual);
        escreve(linha);
    };
    ev.Enviada = [this, total, &tamanhoAtual, kbytes](int enviadas) {
        kbytes(tamanhoAtual, tamanhoAtual);
        stPainel0->setText(QStringLiteral("Enviadas %1 de %2 imagens ..").arg(enviadas).arg(total));
        QCoreApplication::processEvents();
    };
    // A failed photo is logged and listed without raising the stop flag, so a failure is not taken
    // for an interruption at the end.
    ev.Falha = [this](const FotoRemota &foto, const QString &erro) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro enviando arquivo  ") + foto.localPath + QStringLiteral("...") + erro);
        escreve(QStringLiteral("Erro enviando arquivo  ") + foto.localPath);
    };
    ev.Presente = [this](const FotoRemota &foto) {
        escreve(QStringLiteral("Já existe arquivo ") + foto.localPath + QStringLiteral(" de mesmo tamanho na pasta remota "));
    };
    // Events are processed first so that a click on cancel already waiting is seen in this very
    // answer. The answer is also kept in interrompido, which decides the closing message.
    ev.Parar = [&interrompido] {
        QCoreApplication::processEvents();
        interrompido = gParaEnvioFotosWeb();
        return interrompido;
    };
    const int enviadas = fgEnviaFotosFtp(conf, pastaRemota, fotos, ev);
    stPainel0->setText(QStringLiteral("Conexão encerrada .."));
    // After a stop both buttons go off, and the number of photos sent until then is still
    // returned.
    if (interrompido) {
        fgMostraMensagem(QStringLiteral("FTP interrompido !!"), QStringLiteral("Processamento interrompido !!"), 3);
        bbtFTP->setEnabled(false);
        bbtCancelar->setEnabled(false);
        return enviadas;
    }
    fgMostraMensagem(QStringLiteral("FTP executado com sucesso !!"), QStringLiteral("Processamento finalizado !!"), 1);
    return enviadas;
}
