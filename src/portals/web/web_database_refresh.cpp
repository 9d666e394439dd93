/*
 * Refreshes the web database file from the client's database. The button runs two passes, each
 * opening the file, working in one transaction and closing it: the owners first, then the
 * catalogues and the properties, which start only if the owners succeeded. Queries without a
 * connection name read the client's data, while those on kConexaoBancoWeb work on the file. Rows
 * travel as lists of column and value, from which small helpers build the INSERT and UPDATE
 * statements. A failure in one property undoes the whole second pass.
 */
#include "portals/web/web_database_refresh.h"
#include "portals/web/web_property_source.h"

#include "core/contracts/contract_parameters.h"
#include "core/dates/dates.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/property_ad.h"
#include "core/lookups/property_lookups.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/node_operations.h"
#include "core/portals/web_database.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "people/files/web_people.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/money/currency.h"
#include "portals/progress/update_panel.h"
#include "properties/tree/result_tree.h"
#include "properties/web/web_refresh.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

// A failure already shown to the user: the run is rolled back without a further message.
struct FalhaInformadaWeb
{
};

using ValorWeb = std::variant<std::nullptr_t, int, QString, Currency, QDateTime>;
using LinhaWeb = std::vector<std::pair<QString, ValorWeb>>;

// std::visit hands over the stored alternative with its own C++ type, so the parameter is assigned
// an int, a text, an amount or a date, and nullptr stands for NULL. A type added to ValorWeb must
// be one that Param accepts, or this stops compiling.
void ligaValorWeb(Query &q, const QString &parametro, const ValorWeb &valor)
{
    Param &p = q.param(parametro);
    std::visit(
        [&p](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                p = nullptr;
            else
                p = v;
        },
        valor);
}

// INSERT of the row into the web table; every value bound.
void insereLinhaWeb(const QString &tabela, const LinhaWeb &linha)
{
    // Parameters are numbered by position, so both loops must walk the row in the same order. A
    // row of SEC_ISN and SEC_DES gives "INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES (:p0, :p1)".
    // Table and column names go into the text itself and therefore must come from the code, not
    // from data.
    QStringList nomes, parametros;
    for (std::size_t i = 0; i < linha.size(); ++i) {
        nomes << linha[i].first;
        parametros << QStringLiteral(":p%1").arg(i);
    }
    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(tabela, nomes.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
    for (std::size_t i = 0; i < linha.size(); ++i)
        ligaValorWeb(q, QStringLiteral("p%1").arg(i), linha[i].second);
    q.execSql();
}

// UPDATE of the row of that key in the web table.
void alteraLinhaWeb(const QString &tabela, const QString &chave, int valorChave, const LinhaWeb &linha)
{
    // The row needs at least one column, since an empty SET list is not valid SQL. The key has a
    // parameter name of its own, which cannot clash with p0, p1 and so on. When no row has that
    // key, the UPDATE changes nothing and raises no error.
    QStringList partes;
    for (std::size_t i = 0; i < linha.size(); ++i)
        partes << linha[i].first + QStringLiteral(" = :p%1").arg(i);
    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :pChave").arg(tabela, partes.join(QStringLiteral(", ")), chave));
    for (std::size_t i = 0; i < linha.size(); ++i)
        ligaValorWeb(q, QStringLiteral("p%1").arg(i), linha[i].second);
    q.param(QStringLiteral("pChave")) = valorChave;
    q.execSql();
}

// Only the presence of a row matters here; none of its columns is read.
bool existeLinhaWeb(const QString &tabela, const QString &chave, int valorChave)
{
    Query q(kConexaoBancoWeb);
    q.sql(QStringLiteral("Select * From %1 Where %2 = :pIsn").arg(tabela, chave));
    q.param(QStringLiteral("pIsn")) = valorChave;
    q.open();
    return !q.eof();
}

// Inserts the row under its key, or overwrites the other columns of the row of that key.
// Answers whether the row was new.
bool gravaOuAlteraLinhaWeb(const QString &tabela, const QString &chave, int valorChave, LinhaWeb linha)
{
    // The key is not part of the row passed in: an UPDATE needs it just in the WHERE, so it is put
    // in front of the columns for the INSERT alone. The row is taken by value for that reason, and
    // the caller's list stays unchanged.
    if (existeLinhaWeb(tabela, chave, valorChave)) {
        alteraLinhaWeb(tabela, chave, valorChave, linha);
        return false;
    }
    linha.insert(linha.begin(), {chave, valorChave});
    insereLinhaWeb(tabela, linha);
    return true;
}

// One of the statements "Delete From TAB_x Where IMO_ISN = :pImoIsn".
void apagaDoImovelWeb(const QString &sql, int imoIsn)
{
    Query q(kConexaoBancoWeb);
    q.sql(sql);
    q.param(QStringLiteral("pImoIsn")) = imoIsn;
    q.execSql();
}

// The statement must name its count TOTAL. No test for an empty result is needed, because a
// count(*) without grouping returns one row even for an empty table.
int contaLinhasCliente(const QString &sql)
{
    Query q;
    q.sql(sql);
    q.open();
    return q.field(QStringLiteral("TOTAL")).asInteger();
}

// Pads with zeros to nine digits, so 42 becomes "000000042". A longer number keeps all its digits.
QString nove(int n)
{
    return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
}

// A missing person and a blank address both come back as an empty text, so the caller has one case
// to test.
QString emailPessoaCliente(int pesIsn)
{
    Query q;
    q.sql(QStringLiteral("Select PES_DES_MAIL From TAB_PES Where PES_ISN = :pPesIsn"));
    q.param(QStringLiteral("pPesIsn")) = pesIsn;
    q.open();
    return q.eof() ? QString() : q.field(0).asString().trimmed();
}

// An optional column of a later layout: a file without it tells the user to fetch the
// current file, and the run fails.
void gravaColunaNovaWeb(const QString &tabela, const QString &chave, int valorChave, const QString &coluna,
                        const ValorWeb &valor, const QString &mensagem)
{
    // The column is written by an UPDATE of its own, after the row exists, so that a file without
    // it fails here, with a message naming the field, and not in the main statement. The
    // database's own error text goes to the log only.
    try {
        alteraLinhaWeb(tabela, chave, valorChave, {{coluna, valor}});
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(mensagem + QStringLiteral("\nVerifique se seu arquivo velmaroweb.mdb é o mais atual."),
                         QStringLiteral("Erro !!"), 4);
        throw FalhaInformadaWeb{};
    }
}

} // namespace

// ---- zones ----------------------------------------------------------------------------

void TRegiao::CarregaBairros()
{
    // The left join keeps a link whose district no longer exists. The list is created with the
    // first row, so Bairros stays null for a zone without districts and callers must test it.
    // Nothing clears the list, so a second call on the same object would append the districts
    // again.
    try {
        Query q;
        q.sql(QStringLiteral("Select BSC.BSC_ISN, BSC.BAI_ISN, BAI.LOC_ISN, BAI.BAI_NOM_ABR, BAI.BAI_NOM_EXT "
                             "From TAB_BSC BSC Left Join TAB_BAI BAI On BAI.BAI_ISN = BSC.BAI_ISN "
                             "Where BSC.SEC_ISN = :pSecIsn Order By BSC.BSC_ISN"));
        q.param(QStringLiteral("pSecIsn")) = Isn;
        q.open();
        for (; !q.eof(); q.next()) {
            if (!Bairros)
                Bairros = std::make_unique<QList<TBairroZona>>();
            Bairros->append(TBairroZona{q.field(QStringLiteral("BSC_ISN")).asInteger(),
                                        q.field(QStringLiteral("BAI_ISN")).asInteger(),
                                        q.field(QStringLiteral("LOC_ISN")).asInteger(),
                                        q.field(QStringLiteral("BAI_NOM_EXT")).asString(),
                                        q.field(QStringLiteral("BAI_NOM_ABR")).asString()});
        }
    } catch (const std::exception &e) {
        // A failed read is logged and goes no further: the zone keeps what was read so far and the
        // refresh continues.
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
}

// ---- the window -----------------------------------------------------------------------

TfrmAtuBDWebImoveis::TfrmAtuBDWebImoveis(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAtuBDWebImoveis"));
    setWindowTitle(QStringLiteral("Atualização de dados para a Internet"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    imgFigura = fgFiguraAtualizacao(this, topo, QStyle::SP_DriveNetIcon);
    auto *grade = new QGridLayout;
    lbInclusoes = new QLabel(QStringLiteral("Inclusões ........................:"), this);
    lbInclusoes->setObjectName(QStringLiteral("lbInclusoes"));
    lbAtualizacoes = new QLabel(QStringLiteral("Atualizações ....................:"), this);
    lbAtualizacoes->setObjectName(QStringLiteral("lbAtualizacoes"));
    stxQtdInc = fgContadorAtualizacao(this, QStringLiteral("stxQtdInc"), nove(0));
    stxQtdAtu = fgContadorAtualizacao(this, QStringLiteral("stxQtdAtu"), nove(0));
    grade->addWidget(lbInclusoes, 0, 0);
    grade->addWidget(stxQtdInc, 0, 1);
    grade->addWidget(lbAtualizacoes, 1, 0);
    grade->addWidget(stxQtdAtu, 1, 1);
    grade->setColumnStretch(2, 1);
    topo->addLayout(grade, 1);
    v->addLayout(topo);
    // Fills in the pointers passed in the braces, so it has to run before the progress bar is set
    // and the buttons are connected below.
    fgMontaPainelAtualizacao(this, v, QStringLiteral("&Fechar"), QStringLiteral("bbtFechar"),
                             {gagProgresso, lbMsg, bbtAtualizar, bbtCancelar, bbtFechar});
    gagProgresso->setValue(0);
    connect(bbtAtualizar, &QPushButton::clicked, this, &TfrmAtuBDWebImoveis::bbtAtualizarClick);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::close);
    setMinimumWidth(420);
}

void TfrmAtuBDWebImoveis::mostraContadores()
{
    stxQtdInc->setText(nove(m_inclusoes));
    stxQtdAtu->setText(nove(m_atualizacoes));
}

// The refresh runs on the window's own thread, so the text would not be painted until the end
// without processing events here. That also lets clicks through in the middle of a run, which is
// why bbtAtualizarClick checks m_rodando.
void TfrmAtuBDWebImoveis::mostraMensagem(const QString &texto)
{
    lbMsg->setText(texto);
    lbMsg->show();
    QCoreApplication::processEvents();
}

void TfrmAtuBDWebImoveis::avanca()
{
    // Stops at the maximum, since the number of steps may exceed it: the owners' pass sets one
    // less than the number of top nodes but advances once per property.
    if (gagProgresso->value() < gagProgresso->maximum())
        gagProgresso->setValue(gagProgresso->value() + 1);
    QCoreApplication::processEvents();
}

void TfrmAtuBDWebImoveis::bbtAtualizarClick()
{
    // Events are processed during the run, so this could be entered again before the first call
    // ends.
    if (m_rodando)
        return;
    // Without the installation's web-password secret no owner row could carry a password.
    if (!fgPodeGerarSenhaWeb())
        return;
    m_rodando = true;
    bbtAtualizar->setEnabled(false);
    // The properties are refreshed only after the owners were committed and the file was closed;
    // the second pass opens it again by itself.
    if (AtualizaProprietariosWeb()) {
        if (AtualizaImoveisWeb())
            fgMostraMensagem(QStringLiteral("Processamento executado com sucesso !!"),
                             QStringLiteral("Final de processamento !"), 1);
        else
            fgMostraMensagem(QStringLiteral("Processamento não executado !!"), QStringLiteral("Atenção !!"), 4);
    }
    bbtAtualizar->setEnabled(true);
    m_rodando = false;
}

// Writes the owners of the administration contracts of the tree's properties to TAB_PES of the web
// file. All of it is one transaction, and the answer is true only after the commit.
bool TfrmAtuBDWebImoveis::AtualizaProprietariosWeb()
{
    gagProgresso->setValue(0);
    gagProgresso->show();
    mostraMensagem(QStringLiteral("Atualizando pessoas - proprietários dos imóveis .."));
    // The refresh never creates the file: a missing one is a connection failure.
    try {
        if (!fgBancoWebExiste())
            throw DbError(QStringLiteral("O arquivo %1 não existe.").arg(fgArquivoBancoWeb()));
        fgAbreBancoWeb();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro conectando com base de dados !! ") + fgMotivoBancoWeb(e));
        fgMostraMensagem(QStringLiteral("Erro conectando com base de dados !!"), QStringLiteral("Erro !!"), 4);
        return false;
    }
    // Looked up after the file was opened, because the transaction below works on that connection.
    Database *db = Database::find(kConexaoBancoWeb);
    try {
        // Rolled back, when it was started here, as the run fails.
        OwnedTransaction transacao(*db);
        const int nos = ArvoreImoveis ? ArvoreImoveis->topLevelItemCount() : 0;
        // Kept at 1 or more: a QProgressBar whose minimum and maximum are both 0 shows a busy
        // indicator instead of progress. With no tree, or with a single node, the maximum is
        // therefore 1.
        gagProgresso->setMaximum(std::max(nos - 1, 1));
        for (clImovel *imovel : fgImoveisArvore(ArvoreImoveis)) {
            // Wider than the second pass, which writes properties of status 4 alone, so people may
            // be sent whose property is not.
            if (imovel->Status >= 2 && imovel->Status <= 4) {
                // A person who owns several properties comes up once for each. The first time may
                // insert the row, and the later ones overwrite it with the same data.
                for (int pesIsn : proprietariosContratoWeb(imovel->ContratoAdm)) {
                    const PessoaWeb p = fgPessoaWeb(pesIsn, true);
                    LinhaWeb linha{{QStringLiteral("PES_NOM"), p.nome}};
                    // Without a document the column is left out of the statement, so a row already
                    // in the file keeps the number it has.
                    if (p.temDocumento)
                        linha.emplace_back(QStringLiteral("PES_NUM_CPF_CGC"), p.cpfCnpj);
                    linha.emplace_back(QStringLiteral("PES_DES_SEN"), p.senha);
                    linha.emplace_back(QStringLiteral("PES_DES_END"), p.endereco);
                    linha.emplace_back(QStringLiteral("PES_DES_CID"), p.cidade);
                    linha.emplace_back(QStringLiteral("PES_DES_UF"), p.uf);
                    linha.emplace_back(QStringLiteral("PES_NUM_CEP"), p.cep);
                    // A false answer means the row already existed. The e-mail step below is then
                    // skipped, so an address already in the web file is not replaced; only new
                    // rows receive the client's.
                    if (gravaOuAlteraLinhaWeb(QStringLiteral("TAB_PES"), QStringLiteral("PES_ISN"), pesIsn, linha))
                        continue;
                    const QString email = emailPessoaCliente(pesIsn);
                    if (email.isEmpty())
                        continue;
                    // Written apart from the other columns so that a file lacking PES_DES_MAIL can
                    // be told from other failures.
                    try {
                        alteraLinhaWeb(QStringLiteral("TAB_PES"), QStringLiteral("PES_ISN"), pesIsn,
                                       {{QStringLiteral("PES_DES_MAIL"), email.toLower()}});
                    } catch (const std::exception &e) {
                        // clang-format off
                        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando campo PES_DES_MAIL .. Provavelmente esse campo não existe na tabela mdb .. ")
                                   + QString::fromUtf8(e.what()));
                        // clang-format on
                        fgMostraMensagem(QStringLiteral("Erro gravando campo PES_DES_MAIL !! \n"
                                                        "Provavelmente esse campo não existe na tabela mdb. \n"
                                                        "Favor atualizar o arquivo velmaroweb.mdb disponivel no site !!"),
                                         QStringLiteral("Erro !!"), 4);
                        // FalhaInformadaWeb does not derive from std::exception, so it reaches its
                        // own handler below and the failure is not logged a second time.
                        throw FalhaInformadaWeb{};
                    }
                }
            }
            avanca();
        }
        transacao.commit();
        fgFechaBancoWeb();
        return true;
    } catch (const FalhaInformadaWeb &) {
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando inquilinos dos recibos .. ")
                   + QString::fromUtf8(e.what()));
    }
    // Leaving the try block has already destroyed the transaction object, so the rollback comes
    // before the connection is closed.
    fgFechaBancoWeb();
    return false;
}

// Empties the catalogues and the property table of the web file and fills them again from the
// client, all in one transaction. A failure at any property therefore brings back the former
// contents, and not a half-filled file.
bool TfrmAtuBDWebImoveis::AtualizaImoveisWeb()
{
    gagProgresso->setValue(0);
    gagProgresso->show();
    lbMsg->show();
    // Reset here and shown at once, so a second run in the same window does not add to the figures
    // of the first.
    m_inclusoes = m_atualizacoes = 0;
    mostraContadores();
    const QString arquivo = fgArquivoBancoWeb();
    // Run on each way out, after a failure as well. The connection is closed first, and the
    // finishing step is skipped when there is no file to work on.
    const auto termina = [&arquivo] {
        fgFechaBancoWeb();
        if (QFileInfo::exists(arquivo))
            fgFinalizaBancoWeb(arquivo);
    };
    try {
        if (!fgBancoWebExiste())
            throw DbError(QStringLiteral("O arquivo %1 não existe.").arg(arquivo));
        fgAbreBancoWeb();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro conectando com base de dados Access !! ") + fgMotivoBancoWeb(e));
        fgMostraMensagem(QStringLiteral("Erro conectando com base de dados Access !!"), QStringLiteral("Erro !!"), 4);
        termina();
        return false;
    }
    Database *db = Database::find(kConexaoBancoWeb);
    try {
        // Rolled back, when it was started here, as the run fails.
        OwnedTransaction transacao(*db);
        mostraMensagem(QStringLiteral("Apagando registros do velmaroweb !!"));
        // TAB_PES is not in the list, because the first pass has just written it. The tables of
        // characteristic values, photos, key movements and owners per property are not here
        // either: GravaImovelWeb clears them one property at a time.
        for (const QString &apaga : {QStringLiteral("Delete From TAB_IMO"), QStringLiteral("Delete From TAB_DCA"),
                                     QStringLiteral("Delete From TAB_CAR"), QStringLiteral("Delete From TAB_TIM"),
                                     QStringLiteral("Delete From TAB_SEC"), QStringLiteral("Delete From TAB_BSC"),
                                     QStringLiteral("Delete From TAB_DTE")}) {
            Query q(kConexaoBancoWeb);
            q.sql(apaga);
            q.execSql();
        }

        mostraMensagem(QStringLiteral("Atualizando Regiões/Zonas !!"));
        gagProgresso->setValue(0);
        // With an empty table the former maximum stays, which avoids a range of 0 to 0.
        if (const int total = contaLinhasCliente(QStringLiteral("Select count(*) AS TOTAL From TAB_SEC")); total > 0)
            gagProgresso->setMaximum(total);
        {
            Query q;
            q.sql(QStringLiteral("Select * From TAB_SEC Order By SEC_ISN"));
            q.open();
            for (; !q.eof(); q.next()) {
                TRegiao regiao(q.field(QStringLiteral("SEC_ISN")).asInteger(),
                               q.field(QStringLiteral("SEC_DES")).asString());
                // A plain INSERT is enough for zones and their districts, since both tables were
                // emptied above in this transaction.
                insereLinhaWeb(QStringLiteral("TAB_SEC"),
                               {{QStringLiteral("SEC_ISN"), regiao.Isn}, {QStringLiteral("SEC_DES"), regiao.Descricao}});
                regiao.CarregaBairros();
                // Null when the zone has no districts.
                if (regiao.Bairros)
                    for (const TBairroZona &b : *regiao.Bairros)
                        insereLinhaWeb(QStringLiteral("TAB_BSC"), {{QStringLiteral("SEC_ISN"), regiao.Isn},
                                                                   {QStringLiteral("BSC_ISN"), b.BscIsn},
                                                                   {QStringLiteral("BAI_ISN"), b.BaiIsn},
                                                                   {QStringLiteral("BAI_NOM_ABR"), b.NomeAbreviado}});
                avanca();
            }
        }

        // Types and highlight kinds: inserted or overwritten by key.
        const auto catalogo = [this](const QString &mensagem, const QString &tabela, const QString &chave,
                                     const QStringList &colunas, const QString &conta, const QString &le) {
            // One routine serves both tables: it counts for the progress bar, reads the client's
            // rows and writes the listed columns under the key. The key column must not be in
            // colunas, because it is added on insertion.
            mostraMensagem(mensagem);
            gagProgresso->setValue(0);
            if (const int total = contaLinhasCliente(conta); total > 0)
                gagProgresso->setMaximum(total);
            Query q;
            q.sql(le);
            q.open();
            for (; !q.eof(); q.next()) {
                LinhaWeb linha;
                for (const QString &c : colunas) {
                    const Field f = q.field(c);
                    // A null stays null instead of becoming 0 or an empty text. The type is chosen
                    // by the column's name: those starting with "DTE_TIP" are bound as integers,
                    // and the rest as text. A numeric column with another prefix needs a case of
                    // its own here.
                    if (f.isNull())
                        linha.emplace_back(c, nullptr);
                    else if (c.startsWith(u"DTE_TIP"))
                        linha.emplace_back(c, f.asInteger());
                    else
                        linha.emplace_back(c, f.asString());
                }
                gravaOuAlteraLinhaWeb(tabela, chave, q.field(chave).asInteger(), linha);
                avanca();
            }
        };
        catalogo(QStringLiteral("Atualizando tipos de imóveis !!"), QStringLiteral("TAB_TIM"), QStringLiteral("TIM_ISN"),
                 {QStringLiteral("TIM_DES"), QStringLiteral("TIM_DES_ABR")},
                 QStringLiteral("Select count(*) AS TOTAL From TAB_TIM"),
                 QStringLiteral("Select * From TAB_TIM Order By TIM_ISN"));
        catalogo(QStringLiteral("Atualizando Destaques Especiais !!"), QStringLiteral("TAB_DTE"),
                 QStringLiteral("DTE_ISN"), {QStringLiteral("DTE_DES"), QStringLiteral("DTE_TIP_EXIB_PRIM_PAG")},
                 QStringLiteral("Select count(*) AS TOTAL From TAB_DTE"),
                 QStringLiteral("Select * From TAB_DTE Order By DTE_ISN"));

        gagProgresso->setValue(0);
        mostraMensagem(QStringLiteral("Atualizando características de imóveis !!"));
        {
            Query q;
            abreCaracteristicasSiteWeb(q);
            gagProgresso->setMaximum(std::max(q.recordCount(), 1));
            // Keeps a null apart from a real 0, which asInteger alone would not show. It reads the
            // current row of q, so it follows the loop below.
            const auto inteiro = [&q](const char *c) -> ValorWeb {
                const Field f = q.field(QString::fromLatin1(c));
                return f.isNull() ? ValorWeb(nullptr) : ValorWeb(f.asInteger());
            };
            for (; !q.eof(); q.next()) {
                // The description comes from DSC_DES of the source query, although the web table
                // stores it as CAR_DES.
                gravaOuAlteraLinhaWeb(QStringLiteral("TAB_CAR"), QStringLiteral("CAR_ISN"),
                                      q.field(QStringLiteral("CAR_ISN")).asInteger(),
                                      {{QStringLiteral("TIM_ISN"), inteiro("TIM_ISN")},
                                       {QStringLiteral("CAR_DES"), q.field(QStringLiteral("DSC_DES")).asString()},
                                       {QStringLiteral("CAR_ISN_PAI"), inteiro("CAR_ISN_PAI")},
                                       {QStringLiteral("CAR_TIP"), inteiro("CAR_TIP")},
                                       {QStringLiteral("CAR_DES_UNI"), q.field(QStringLiteral("CAR_DES_UNI")).asString()},
                                       {QStringLiteral("CAR_TIP_NET_PESQ"), inteiro("CAR_TIP_NET_PESQ")},
                                       {QStringLiteral("CAR_TIP_NET_BAS"), inteiro("CAR_TIP_NET_BAS")},
                                       {QStringLiteral("CAR_TIP_NET_DET"), inteiro("CAR_TIP_NET_DET")}});
                avanca();
            }
        }

        gagProgresso->setValue(0);
        mostraMensagem(QStringLiteral("Atualizando valores de características !!"));
        {
            Query q;
            // The condition on DCA_ISN removes the rows that the left join yields for
            // characteristics without values, so each row read has a key to be written under. The
            // filter on CAR_TIP_NET limits the values to characteristics marked with 1.
            q.sql(QStringLiteral("Select DCA.DCA_ISN, DCA.CAR_ISN, DCA.DCA_DES From TAB_CAR CAR Left Join TAB_DCA DCA "
                                 "On DCA.CAR_ISN = CAR.CAR_ISN Where CAR.CAR_TIP_NET = :pSim And DCA.DCA_ISN Is Not "
                                 "Null Order By DCA.DCA_ISN"));
            q.param(QStringLiteral("pSim")) = 1;
            q.open();
            gagProgresso->setMaximum(std::max(q.recordCount(), 1));
            for (; !q.eof(); q.next()) {
                gravaOuAlteraLinhaWeb(QStringLiteral("TAB_DCA"), QStringLiteral("DCA_ISN"),
                                      q.field(QStringLiteral("DCA_ISN")).asInteger(),
                                      {{QStringLiteral("CAR_ISN"), q.field(QStringLiteral("CAR_ISN")).asInteger()},
                                       {QStringLiteral("DCA_DES"), q.field(QStringLiteral("DCA_DES")).asString()}});
                avanca();
            }
        }

        gagProgresso->setValue(0);
        gagProgresso->setMaximum(std::max(QuantidadeImoveis, 1));
        mostraMensagem(QStringLiteral("Atualizando a BD de imóveis !!"));
        for (clImovel *imovel : fgImoveisArvore(ArvoreImoveis)) {
            // A negative answer leaves the property out of the web file; zero or more is also the
            // value stored in IMO_TIP_OPE.
            const int tipo = fgPegaTipoDisponibilidadeImovel(imovel->Isn);
            // The tests run from left to right, so the property is written only if the first two
            // hold. A false answer from GravaImovelWeb ends the loop and undoes the properties
            // already written as well.
            if (tipo >= 0 && imovel->Status == 4 && !GravaImovelWeb(imovel->Isn, tipo))
                throw FalhaInformadaWeb{};
            // Properties left out advance the bar too, since the maximum comes from the quantity
            // of all of them.
            avanca();
        }
        // The commit has to come before termina, which closes the connection.
        transacao.commit();
        termina();
        return true;
    } catch (const FalhaInformadaWeb &) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando BD de imóveis para web .. "));
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando BD de imóveis para web .. ")
                   + QString::fromUtf8(e.what()));
    }
    termina();
    return false;
}

// Writes one property and its dependent rows inside the caller's transaction: it commits nothing
// itself and reports failure by answering false. The main row comes first, because the columns of
// later layouts are added to it by UPDATE. After it come characteristic values, photos, key
// movements and owners, each cleared and written again.
bool TfrmAtuBDWebImoveis::GravaImovelWeb(int imoIsn, int tipoOperacao)
{
    try {
        Query imo;
        abreImovelOrigemWeb(imo, imoIsn);
        // A property that the source query does not return is passed over; this is not a failure
        // and does not stop the run.
        if (imo.eof())
            return true;
        const auto texto = [&imo](const char *c) { return imo.field(QString::fromLatin1(c)).asString(); };
        // Holds the columns common to insertion and update. The key and the expiry date are added
        // further down, for a new row alone.
        LinhaWeb linha{
            {QStringLiteral("TIM_ISN"), imo.field(QStringLiteral("TIM_ISN")).asInteger()},
            {QStringLiteral("IMO_TIP_OPE"), tipoOperacao},
            {QStringLiteral("IMO_DES_END"),
             fgFormataEnderecoTraco(texto("LOG_DES_TIP"), texto("IMO_DES_LOG"), texto("IMO_NUM_END"), texto("IMO_DES_COM"))},
            {QStringLiteral("IMO_DES_BAI"), fgPegaBairroImovel(imoIsn)},
            {QStringLiteral("IMO_DES_LOC"), fgPegaCidadeImovel(imoIsn)},
            {QStringLiteral("IMO_EST_SIG"), fgPegaUfImovel(imoIsn)},
            {QStringLiteral("IMO_DES_CEP"), fgPegaCepImovel(imoIsn)},
            {QStringLiteral("IMO_VAL_ARE"), imo.field(QStringLiteral("IMO_VAL_ARE")).asCurrency()},
            {QStringLiteral("IMO_VAL_ALU"), imo.field(QStringLiteral("IMO_VAL_ALU")).asCurrency()},
            {QStringLiteral("IMO_VAL_VEN"), imo.field(QStringLiteral("IMO_VAL_VEN")).asCurrency()},
            // The property node carries no observation.
            {QStringLiteral("IMO_OBS"), QString()},
            {QStringLiteral("IMO_STA"), 4},
        };
        // These values arrive as variants. Those holding an int are bound as numbers, and any
        // other type is turned into text.
        for (const auto &[coluna, valor] : camposDestaqueImovelWeb(imo, imoIsn))
            linha.emplace_back(coluna, valor.typeId() == QMetaType::Int ? ValorWeb(valor.toInt()) : ValorWeb(valor.toString()));
        linha.emplace_back(QStringLiteral("IMO_DES_TXT_DET_2"), texto("IMO_DES_TXT_DET_2"));
        // Without a highlight kind the column is left out, so no 0 is stored as if it were a key.
        if (const int dte = imo.field(QStringLiteral("DTE_ISN")).asInteger(); dte > 0)
            linha.emplace_back(QStringLiteral("DTE_ISN"), dte);
        Query web(kConexaoBancoWeb);
        web.sql(QStringLiteral("Select * From TAB_IMO Where IMO_ISN = :pImoIsn"));
        web.param(QStringLiteral("pImoIsn")) = imoIsn;
        web.open();
        // Kept in a variable because the query is closed before the same table is written.
        const bool existe = !web.eof();
        web.close();
        if (existe) {
            // AtualizaImoveisWeb empties TAB_IMO beforehand, so within its run this branch is
            // taken only if the same property comes up more than once.
            alteraLinhaWeb(QStringLiteral("TAB_IMO"), QStringLiteral("IMO_ISN"), imoIsn, linha);
            ++m_atualizacoes;
        } else {
            linha.insert(linha.begin(), {QStringLiteral("IMO_ISN"), imoIsn});
            // One month after the server's date, at midnight: a run on 10 March stores 10 April
            // 00:00. An update leaves the stored date as it is.
            linha.emplace_back(QStringLiteral("IMO_DAT_EXP"),
                               fgIncrementaData(udMeses, 1, fgPegaDataServidor()).startOfDay());
            insereLinhaWeb(QStringLiteral("TAB_IMO"), linha);
            ++m_inclusoes;
        }
        mostraContadores();
        // The columns a later layout added: an older file lacks them.
        gravaColunaNovaWeb(QStringLiteral("TAB_IMO"), QStringLiteral("IMO_ISN"), imoIsn, QStringLiteral("IMO_FINALIDADE"),
                           imo.field(QStringLiteral("FIN_ISN")).asInteger() == 1 ? 1 : 2,
                           QStringLiteral("Erro gravando campo FINALIDADE DO IMOVEL !!"));
        // Nothing is sent when the branch has no name, so an older file without this column fails
        // only if there is something to store in it. The condominium below is treated the same
        // way.
        if (const QString filial = texto("FIL_NOM"); !filial.isEmpty())
            gravaColunaNovaWeb(QStringLiteral("TAB_IMO"), QStringLiteral("IMO_ISN"), imoIsn,
                               QStringLiteral("IMO_DES_FIL_CHAVES"), filial,
                               QStringLiteral("Erro gravando campo NOME DA FILIAL RESP. PELAS CHAVES !!"));
        if (const int cdm = imo.field(QStringLiteral("CDM_ISN")).asInteger(); cdm > 0) {
            QString condominio;
            fgPegaNomeCondominio(cdm, condominio);
            gravaColunaNovaWeb(QStringLiteral("TAB_IMO"), QStringLiteral("IMO_ISN"), imoIsn, QStringLiteral("CDM_NOM"),
                               condominio, QStringLiteral("Erro gravando campo NOME DO CONDOMINIO para o imovel !! "));
        }

        // Characteristic values the site shows.
        {
            Query q;
            // The source is opened before the old rows are deleted, here and in the blocks below,
            // so a read that cannot start fails before anything is removed.
            abreCaracteristicasImovelWeb(q, imoIsn);
            apagaDoImovelWeb(QStringLiteral("Delete From TAB_IMC Where IMO_ISN = :pImoIsn"), imoIsn);
            const auto inteiro = [&q](const char *c) -> ValorWeb {
                const Field f = q.field(QString::fromLatin1(c));
                return f.isNull() ? ValorWeb(nullptr) : ValorWeb(f.asInteger());
            };
            // IMC_ISN is the client's own key, carried over unchanged. The delete above must come
            // first, or the next refresh would insert the same rows again. IMC_VAL is rounded half
            // away from zero before it is bound.
            for (; !q.eof(); q.next())
                insereLinhaWeb(QStringLiteral("TAB_IMC"),
                               {{QStringLiteral("IMC_ISN"), q.field(QStringLiteral("IMC_ISN")).asInteger()},
                                {QStringLiteral("IMO_ISN"), imoIsn},
                                {QStringLiteral("CAR_ISN"), inteiro("CAR_ISN")},
                                {QStringLiteral("DCA_ISN"), inteiro("DCA_ISN")},
                                {QStringLiteral("IMC_TIP_CON"), inteiro("IMC_TIP_CON")},
                                {QStringLiteral("IMC_QTD"), inteiro("IMC_QTD")},
                                {QStringLiteral("IMC_VAL"), q.field(QStringLiteral("IMC_VAL")).asCurrency().roundedHalfAway()},
                                {QStringLiteral("IMC_DES"), q.field(QStringLiteral("IMC_DES")).asString()},
                                {QStringLiteral("IMC_NUM_SEQ"), inteiro("IMC_NUM_SEQ")}});
        }

        // Photos shown on the web, in their order.
        {
            Query q;
            abreFotosImovelWeb(q, imoIsn);
            apagaDoImovelWeb(QStringLiteral("Delete From TAB_IMI Where IMO_ISN = :pImoIsn"), imoIsn);
            for (; !q.eof(); q.next()) {
                // A photo without a date is stored with a null one; the other columns are copied
                // as they are read.
                const Field data = q.field(QStringLiteral("IMI_DAT"));
                insereLinhaWeb(QStringLiteral("TAB_IMI"),
                               {{QStringLiteral("IMI_ISN"), q.field(QStringLiteral("IMI_ISN")).asInteger()},
                                {QStringLiteral("IMO_ISN"), imoIsn},
                                {QStringLiteral("IMI_DES"), q.field(QStringLiteral("IMI_DES")).asString()},
                                {QStringLiteral("IMI_NUM"), q.field(QStringLiteral("IMI_NUM")).asInteger()},
                                {QStringLiteral("IMI_DAT"), data.isNull() ? ValorWeb(nullptr) : ValorWeb(data.asDateTime())},
                                {QStringLiteral("IMI_NOM"), q.field(QStringLiteral("IMI_NOM")).asString()},
                                {QStringLiteral("IMI_TIP_DEST"), q.field(QStringLiteral("IMI_TIP_DEST")).asInteger()}});
            }
        }

        // Key movements of state 4 over the last 45 days, the whole of today included.
        {
            Query q;
            abreChavesRecentesImovelWeb(q, imoIsn);
            apagaDoImovelWeb(QStringLiteral("Delete From TAB_HCH Where IMO_ISN = :pImoIsn"), imoIsn);
            for (; !q.eof(); q.next()) {
                const QDateTime data = q.field(QStringLiteral("HCH_DAT")).asDateTime();
                // Key movements get a number of the web file's own and not the client's HCH_ISN.
                // The callback receives that number and must use it as the key of the row it
                // inserts.
                fgInsereComNovoIsn(kConexaoBancoWeb, QStringLiteral("HCH"), [&](int isn) {
                    insereLinhaWeb(QStringLiteral("TAB_HCH"), {{QStringLiteral("HCH_ISN"), isn},
                                                               {QStringLiteral("IMO_ISN"), imoIsn},
                                                               {QStringLiteral("HCH_DAT"), data}});
                });
            }
        }

        // Owners of the property's administration contract.
        {
            // Uses the same function as the owners' pass. That pass covers status 4 too, so the
            // people linked here are normally already in TAB_PES.
            const QList<int> donos = proprietariosContratoWeb(imo.field(QStringLiteral("CTA_ISN")).asInteger());
            apagaDoImovelWeb(QStringLiteral("Delete From TAB_PIM Where IMO_ISN = :pImoIsn"), imoIsn);
            for (int pesIsn : donos)
                fgInsereComNovoIsn(kConexaoBancoWeb, QStringLiteral("PIM"), [&](int isn) {
                    insereLinhaWeb(QStringLiteral("TAB_PIM"), {{QStringLiteral("PIM_ISN"), isn},
                                                               {QStringLiteral("PES_ISN"), pesIsn},
                                                               {QStringLiteral("IMO_ISN"), imoIsn}});
                });
        }
        return true;
    } catch (const FalhaInformadaWeb &) {
        // The message was shown and logged where the exception was thrown, so only the result is
        // passed on.
        return false;
    } catch (const std::exception &e) {
        // The property number is padded to six digits, so 42 is logged as 000042. The exception
        // stops here and the caller learns of it through the false answer.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando dados do imovel ")
                   + QStringLiteral("%1").arg(imoIsn, 6, 10, QLatin1Char('0'))
                   + QStringLiteral("\r Tente atualizar o seu arquivo \"velmaroweb.mdb\"")
                   + QStringLiteral(" efetuando novo download em nosso site ..")
                   + QString::fromUtf8(e.what()));
        return false;
    }
}
