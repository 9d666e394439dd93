/*
 * Copies people and rent information for the properties of a result tree to a web database, which
 * is either the web file or a MySQL database behind the one BancoWeb interface.
 * fgAtualizaInformacoesWebImoveis picks the target and runs the people pass, then the information
 * pass if the first succeeded. Both passes run inside rodaExportacao, which commits at the end and
 * rolls back on a cancel or an exception. Rows travel as Valores, ordered column and value pairs
 * from which the column names, the :pN placeholders and the bound values are all derived, so the
 * order of the list matters.
 */
#include "properties/web/web_refresh.h"

#include "core/accounts/receivable_queries.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/portals/web_database.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "core/text/text_helpers.h"
#include "people/files/web_people.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "properties/tree/result_tree.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Mask for the rent, the discount and the index value, which go to the web table as formatted
// text, not as numbers.
const QString kDinheiro = QStringLiteral("#,##0.00");

// Thrown by a pass when the progress bar reports a cancel. It does not derive from std::exception,
// so rodaExportacao can roll back without logging or showing an error.
struct Cancelado
{
};

using Valores = std::vector<std::pair<QString, QVariant>>;

// The web database of a run: the web file or the site's MySQL database.
class BancoWeb
{
public:
    // Does not roll back by itself: a virtual call from here would no longer reach the derived
    // class, so each implementation calls desfaz in its own destructor.
    virtual ~BancoWeb() = default;
    // Starts a transaction when none is open (and then owns it).
    virtual void inicia() = 0;
    // Commits only a transaction that inicia started on this object; otherwise it does nothing.
    virtual void confirma() = 0;
    // Called from destructors and catch blocks, hence noexcept. After a successful confirma it has
    // no effect, because ownership is already cleared.
    virtual void desfaz() noexcept = 0;
    virtual bool existePessoa(int pesIsn) = 0;
    // One statement with every value bound, the key included.
    virtual void executa(const QString &sql, const Valores &valores) = 0;
    // The two targets spell the table names in different case, and on MySQL table names can be
    // case-sensitive depending on the server, so statements take the name from here.
    virtual QString tabelaPessoas() const = 0;
    virtual QString tabelaInformacoes() const = 0;
    // Empties the rent information table.
    virtual void apagaInformacoes() = 0;
    // Whether the rent information table has the column (read from an empty result).
    virtual bool temColunaInformacoes(const QString &coluna) = 0;
};

// Works on the connection registered as kConexaoBancoWeb. The constructor dereferences the lookup
// result, so the web file must be opened first, and the object must be gone before the file is
// closed.
class BancoWebArquivo : public BancoWeb
{
public:
    BancoWebArquivo() : m_db(*Database::find(kConexaoBancoWeb)) {}
    ~BancoWebArquivo() override { desfaz(); }
    void inicia() override
    {
        // Joins a transaction that is already open without owning it; m_dono then stays false, and
        // neither confirma nor desfaz ends it.
        if (!m_db.inTransaction()) {
            m_db.startTransaction();
            m_dono = true;
        }
    }
    void confirma() override
    {
        if (m_dono)
            m_db.commit();
        // Reached only when the commit did not throw; after a failed commit the flag is still set,
        // so desfaz can attempt the rollback.
        m_dono = false;
    }
    void desfaz() noexcept override
    {
        // An exception leaving a noexcept function would terminate the program, so a failing
        // rollback is swallowed and the flag is cleared anyway.
        try {
            if (m_dono && m_db.inTransaction())
                m_db.rollback();
        } catch (...) {
        }
        m_dono = false;
    }
    bool existePessoa(int pesIsn) override
    {
        Query q(kConexaoBancoWeb);
        q.sql(QStringLiteral("Select * From TAB_PES Where PES_ISN = :pPesIsn "));
        q.param(QStringLiteral("pPesIsn")) = pesIsn;
        q.open();
        return !q.eof();
    }
    void executa(const QString &sql, const Valores &valores) override
    {
        Query q(kConexaoBancoWeb);
        q.sql(sql);
        // Parameter names follow the position in the list: the first value is p0, the second p1,
        // matching the :pN names in the SQL.
        for (std::size_t i = 0; i < valores.size(); ++i) {
            const QVariant &v = valores[i].second;
            // Integers stay numbers and every other type is bound as its text, so a new kind of
            // value added to Valores would arrive here as a string.
            if (v.typeId() == QMetaType::Int)
                q.param(QStringLiteral("p%1").arg(i)) = v.toInt();
            else
                q.param(QStringLiteral("p%1").arg(i)) = v.toString();
        }
        q.execSql();
    }
    QString tabelaPessoas() const override { return QStringLiteral("TAB_PES"); }
    QString tabelaInformacoes() const override { return QStringLiteral("TAB_INF"); }
    void apagaInformacoes() override { executa(QStringLiteral("Delete From TAB_INF "), {}); }
    bool temColunaInformacoes(const QString &coluna) override
    {
        Query q(kConexaoBancoWeb);
        q.sql(QStringLiteral("Select INF.* From TAB_INF INF Where 1=0 "));
        q.open();
        for (int i = 0; i < q.fieldCount(); ++i)
            if (q.field(i).name().compare(coluna, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

private:
    Database &m_db;
    bool m_dono = false;
};

// Holds a handle to a named Qt connection that is configured elsewhere. The calls go abre, then
// the pass, then fecha.
class BancoWebMysql : public BancoWeb
{
public:
    // The false argument fetches the handle without opening it, which leaves the opening and its
    // error text to abre.
    explicit BancoWebMysql(const QString &conexao) : m_db(QSqlDatabase::database(conexao, false)) {}
    ~BancoWebMysql() override { desfaz(); }
    // Opens the connection; the error text is the server's, which never carries the password.
    void abre()
    {
        if (!m_db.isValid())
            throw std::runtime_error("Conexão com o banco de dados mysql não configurada");
        if (!m_db.isOpen() && !m_db.open())
            throw std::runtime_error(m_db.lastError().text().toStdString());
    }
    // Qt connection handles share one underlying connection, so this closes it for any other
    // handle of the same name; the next pass opens it again through abre.
    void fecha() { m_db.close(); }
    void inicia() override
    {
        // Relies on its own flag alone, so a second inicia before confirma or desfaz is a no-op.
        if (!m_dono) {
            if (!m_db.transaction())
                throw std::runtime_error(m_db.lastError().text().toStdString());
            m_dono = true;
        }
    }
    void confirma() override
    {
        // A failed commit throws before the flag is cleared, so the handler in rodaExportacao
        // still rolls back.
        if (m_dono && !m_db.commit())
            throw std::runtime_error(m_db.lastError().text().toStdString());
        m_dono = false;
    }
    void desfaz() noexcept override
    {
        if (m_dono)
            m_db.rollback();
        m_dono = false;
    }
    bool existePessoa(int pesIsn) override
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral(" Select * from tab_pes where pes_isn = :pPesIsn "));
        q.bindValue(QStringLiteral(":pPesIsn"), pesIsn);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
        return q.next();
    }
    void executa(const QString &sql, const Valores &valores) override
    {
        // The statements are written with :pN names; MySQL takes them in order.
        QString posicional = sql;
        // Goes from the highest number down: replacing :p1 first would also hit the start of :p12
        // and leave "?2". Testing before the decrement lets the unsigned index reach 0 and stop,
        // and an empty list skips the loop.
        for (std::size_t i = valores.size(); i-- > 0;)
            posicional.replace(QStringLiteral(":p%1").arg(i), QStringLiteral("?"));
        QSqlQuery q(m_db);
        if (!q.prepare(posicional))
            throw std::runtime_error(q.lastError().text().toStdString());
        // Binds purely by order, so each statement must use its placeholders from left to right in
        // list order; this is why the UPDATE keeps its key at the end of both the SQL and the
        // list.
        for (const auto &[nome, valor] : valores)
            q.addBindValue(valor);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    QString tabelaPessoas() const override { return QStringLiteral("tab_pes"); }
    QString tabelaInformacoes() const override { return QStringLiteral("tab_inf"); }
    void apagaInformacoes() override { executa(QStringLiteral("Delete From tab_inf "), {}); }
    bool temColunaInformacoes(const QString &coluna) override
    {
        // Run after the table was emptied in this transaction: no row comes back.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("Select * from tab_inf ")))
            throw std::runtime_error(q.lastError().text().toStdString());
        // The record describes the columns of the result even when no row came back.
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i).compare(coluna, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

private:
    QSqlDatabase m_db;
    bool m_dono = false;
};

// Gives dd/MM/yyyy text, or a single space for an invalid date or one up to 30/12/1899, which
// stands for no date here. 5 March 2024 becomes "05/03/2024".
QString dataOuBranco(const QDateTime &d)
{
    if (!d.isValid() || d.date() <= QDate(1899, 12, 30))
        return QStringLiteral(" ");
    return d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Updates the person if the key is already in the web table and inserts it otherwise, building
// both statements from the same list of values.
void gravaPessoa(BancoWeb &banco, int pesIsn, bool semAcentos)
{
    const PessoaWeb p = fgPessoaWeb(pesIsn, semAcentos);
    Valores v;
    v.emplace_back(QStringLiteral("PES_NOM"), p.nome);
    // Without a document the column is left out of the statement, so an update keeps the number
    // already stored instead of blanking it.
    if (p.temDocumento)
        v.emplace_back(QStringLiteral("PES_NUM_CPF_CGC"), p.cpfCnpj);
    v.emplace_back(QStringLiteral("PES_DES_SEN"), p.senha);
    v.emplace_back(QStringLiteral("PES_DES_END"), p.endereco);
    v.emplace_back(QStringLiteral("PES_DES_CID"), p.cidade);
    v.emplace_back(QStringLiteral("PES_DES_UF"), p.uf);
    v.emplace_back(QStringLiteral("PES_NUM_CEP"), p.cep);
    QStringList partes;
    // The check runs on the connection being written, so it sees rows added earlier in the pass.
    // An owner of three properties is inserted once and then updated twice.
    if (banco.existePessoa(pesIsn)) {
        for (std::size_t i = 0; i < v.size(); ++i)
            partes << v[i].first + QStringLiteral(" = :p%1").arg(i);
        // Added after the SET parts are numbered, so the key appears only in the WHERE. With a
        // document there are seven columns, p0 to p6, and the key is p7, which is v.size() - 1.
        v.emplace_back(QStringLiteral("PES_ISN"), pesIsn);
        banco.executa(QStringLiteral("UPDATE %1 SET %2 WHERE PES_ISN = :p%3")
                          .arg(banco.tabelaPessoas(), partes.join(QStringLiteral(", ")))
                          .arg(v.size() - 1),
                      v);
    } else {
        // Here the key goes in before the numbering, so it is an ordinary column with placeholder
        // :p0 and the others move up by one.
        v.insert(v.begin(), {QStringLiteral("PES_ISN"), pesIsn});
        QStringList nomes;
        for (std::size_t i = 0; i < v.size(); ++i) {
            nomes << v[i].first;
            partes << QStringLiteral(":p%1").arg(i);
        }
        banco.executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(banco.tabelaPessoas(), nomes.join(QStringLiteral(", ")), partes.join(QStringLiteral(", "))),
                      v);
    }
}

// Builds one row of the rent information table, with posicao as its key INF_ISN. Dates and amounts
// are already formatted as text, so whoever reads the table gets them ready to display.
Valores valoresInformacao(const clImovel &imovel, int posicao, bool comEmpresa)
{
    const int isn = imovel.Isn;
    const QDate reajuste = imovel.ProximoReajuste.isValid() ? imovel.ProximoReajuste.date() : QDate(1899, 12, 30);
    // Looked up once so that the index name and its latest value in the row belong to the same
    // index.
    const int indice = fgPegaIndiceContrato(imovel.Contrato);
    Valores v{
        {QStringLiteral("INF_ISN"), posicao},
        {QStringLiteral("IMO_DES"), fgFormataEnderecoTipoImovel(imovel.TipoImovelAbreviado, imovel.TipoLogradouro,
                                                                imovel.Logradouro, imovel.Bairro, imovel.Complemento,
                                                                imovel.Numero)},
        {QStringLiteral("PES_ISN_INQ"), fgPegaInquilinoImovel(isn)},
        {QStringLiteral("PES_ISN_PROP"), fgPegaProprietarioImovel(isn)},
        {QStringLiteral("INF_DES_CON"), fgDescreveContratoImovel(isn, true)},
        {QStringLiteral("INF_DAT_INI"), dataOuBranco(fgPegaDataProrrogacaoImovel(isn))},
        {QStringLiteral("INF_DAT_REAJ"), dataOuBranco(imovel.ProximoReajuste)},
        {QStringLiteral("INF_DAT_FIM"), dataOuBranco(fgPegaDataFimContratoImovel(isn))},
        {QStringLiteral("INF_VAL_ALU"), formatCurr(kDinheiro, fgCalculaAluguelAtual(isn, false, fgPegaDataServidor()))},
        {QStringLiteral("INF_VAL_DESC"), formatCurr(kDinheiro, fgCalculaDescontoContrato(imovel.Contrato, false, true, reajuste))},
        {QStringLiteral("INF_DES_IND"), fgPegaSiglaIndice(indice)},
        {QStringLiteral("INF_VAL_COT"), formatCurr(kDinheiro, fgPegaUltimoValorIndice(indice))},
        {QStringLiteral("INF_DES_GAR"), fgVerificaAluguelGarantido(isn) == 1 ? QStringLiteral("Sim") : QStringLiteral("Não")},
    };
    // When the company column is not wanted it is absent from the statement altogether, so the
    // INSERT also works on a table that lacks it.
    if (comEmpresa)
        v.emplace_back(QStringLiteral("INF_COD_EMP"), gCodigoEmpresaExportacao);
    return v;
}

// Inserts without looking for an existing row, which relies on exportaInformacoes having emptied
// the table earlier in the same transaction.
void insereInformacao(BancoWeb &banco, const Valores &v)
{
    QStringList nomes, partes;
    for (std::size_t i = 0; i < v.size(); ++i) {
        nomes << v[i].first;
        partes << QStringLiteral(":p%1").arg(i);
    }
    banco.executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(banco.tabelaInformacoes(), nomes.join(QStringLiteral(", ")), partes.join(QStringLiteral(", "))),
                  v);
}

// Logs the error with the property key and shows it without the key. A key of 0 means the failure
// came before the first node or on a node without a property.
void avisaErro(int imoIsn, const QString &erro)
{
    fgGravaLog(fgCarimbo() + QStringLiteral(" Erro no processamento ( Imovel: ") + QString::number(imoIsn)
               + QStringLiteral(" ) ") + erro);
    fgMostraMensagem(QStringLiteral("Erro no processamento ") + erro, QStringLiteral("Erro !!"), 4);
}

// Runs one export pass and commits it. The pass keeps `atual` on the property
// it is on; a cancel or a failure rolls the pass back, and a failure names it.
template <typename Passo>
bool rodaExportacao(BancoWeb &banco, Passo &&passo)
{
    int atual = 0;
    try {
        passo(atual);
        // Ends the single transaction of a whole-pass run. When each property was committed on its
        // own nothing is owned any more and this does nothing. A commit that throws lands in the
        // std::exception handler below.
        banco.confirma();
        fgFechaBarraProgresso();
        return true;
    } catch (const Cancelado &) {
        banco.desfaz();
        fgFechaBarraProgresso();
        return false;
    } catch (const std::exception &e) {
        // The rollback comes before the message, so the transaction is not left open while the
        // error is on screen.
        banco.desfaz();
        fgFechaBarraProgresso();
        avisaErro(atual, QString::fromUtf8(e.what()));
        return false;
    }
}

// The people run. `porImovel`: a transaction per property node (MySQL).
bool exportaPessoas(BancoWeb &banco, const QTreeWidget *arvore, int quantidade, bool porImovel, bool semAcentos)
{
    // A null tree counts as empty, and an empty tree makes this pass return false, which also
    // stops the full refresh before the information table is touched.
    const int nos = arvore ? arvore->topLevelItemCount() : 0;
    if (nos == 0)
        return false;
    return rodaExportacao(banco, [&](int &atual) {
        // quantidade only sets the scale of the progress bar; the loop runs over the actual
        // top-level nodes.
        fgIniciaBarraProgresso(quantidade, 0, 0,
                               QStringLiteral("Atualizando dados da web para as pessoas dos imóveis .. aguarde !!"));
        if (!porImovel)
            banco.inicia();
        for (int i = 0; i < nos; ++i) {
            const clImovel *imovel = fgImovelNo(arvore->topLevelItem(i));
            atual = imovel ? imovel->Isn : 0;
            if (porImovel)
                banco.inicia();
            // The information pass uses the same status test, so the tenant and owner keys in its
            // rows refer to people handled here.
            if (imovel && imovel->Status == 5) {
                // A person the lookups do not find (key 0) gets no row.
                for (const int pesIsn : {fgPegaInquilinoImovel(imovel->Isn), fgPegaProprietarioImovel(imovel->Isn)})
                    if (pesIsn > 0)
                        gravaPessoa(banco, pesIsn, semAcentos);
            }
            // Commits before the cancel check below, so in this mode a cancel after the third node
            // keeps the people of all three, and a failure undoes only the property in progress.
            if (porImovel)
                banco.confirma();
            if (!fgAtualizaBarraProgresso(i + 1, QStringLiteral("Atualizando dados de pessoas para a web .. aguarde !!")))
                throw Cancelado();
        }
    });
}

// Replaces the whole table in one transaction, so a cancel or a failure brings the previous rows
// back. Called directly with an empty tree it still empties the table and returns true.
bool exportaInformacoes(BancoWeb &banco, const QTreeWidget *arvore)
{
    const int nos = arvore ? arvore->topLevelItemCount() : 0;
    return rodaExportacao(banco, [&](int &atual) {
        banco.inicia();
        if (nos > 0)
            fgIniciaBarraProgresso(nos, 0, 0, QStringLiteral("Atualizando dados para web .. aguarde !!"));
        // Must come before the column check, since the MySQL version of that check selects from
        // the table with no filter.
        banco.apagaInformacoes();
        // A database made before the company column: the rows go without it.
        const bool comEmpresa = !gCodigoEmpresaExportacao.isEmpty()
                                && banco.temColunaInformacoes(QStringLiteral("INF_COD_EMP"));
        for (int i = 0; i < nos; ++i) {
            const clImovel *imovel = fgImovelNo(arvore->topLevelItem(i));
            atual = imovel ? imovel->Isn : 0;
            // The row number is the position in the tree, so skipped nodes leave gaps: if the
            // first and third nodes have status 5, INF_ISN is 1 and 3.
            if (imovel && imovel->Status == 5)
                insereInformacao(banco, valoresInformacao(*imovel, i + 1, comEmpresa));
            if (!fgAtualizaBarraProgresso(i + 1, QString()))
                throw Cancelado();
        }
    });
}

// Opens the web file; a failure is logged and shown.
bool abreArquivo()
{
    // The log gets the raw exception text, while the user sees the reason that fgMotivoBancoWeb
    // derives from it.
    try {
        fgAbreBancoWeb();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro conectando com base de dados da web!! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro conectando com base de dados da web!!\n") + fgMotivoBancoWeb(e),
                         QStringLiteral("Erro !!"), 4);
        return false;
    }
}

// Opens the MySQL connection. The server's error text goes to the log only; the message on screen
// just says that the connection failed.
bool abreMysql(BancoWebMysql &banco)
{
    try {
        banco.abre();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro conectando com base de dados mysql !! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro conectando com base de dados mysql !!"), QStringLiteral("Erro !!"), 4);
        return false;
    }
}

} // namespace

// Gathers the web record of one person from the lookups. semAcentos changes the name alone; the
// address and city are passed on as the lookups return them.
PessoaWeb fgPessoaWeb(int pesIsn, bool semAcentos)
{
    PessoaWeb p;
    const QString nome = fgPegaNomePessoa(pesIsn);
    const QString documento = fgPegaCpfCnpjPessoa(pesIsn);
    p.nome = semAcentos ? fgRemoveAcentos(nome) : nome;
    if (const std::optional<QString> d = fgDocumentoWeb(documento)) {
        p.cpfCnpj = *d;
        p.temDocumento = true;
    }
    // The stored name, never the folded one: every window gives the same password.
    p.senha = fgSenhaWebPessoa(pesIsn, nome, documento);
    p.endereco = fgPegaEnderecoPessoa(pesIsn, false, true);
    p.cidade = fgPegaCidadePessoa(pesIsn);
    p.uf = fgPegaUfPessoa(pesIsn);
    // Postal codes have eight digits, so one stored without its leading zero is filled on the
    // left: 1310100 becomes 01310100.
    p.cep = fgPreencheEsquerda(fgPegaCepPessoa(pesIsn), u'0', 8);
    return p;
}

// Checks the right to generate web passwords before opening the file, because this pass writes
// them. It runs as one transaction and stores names without accents.
bool ExportaPessoasWebAccess(const QTreeWidget *arvore, int quantidade)
{
    if (!fgPodeGerarSenhaWeb() || !abreArquivo())
        return false;
    bool feito = false;
    {
        // The inner block destroys this object before fgFechaBancoWeb runs, since it refers to the
        // open connection and its destructor may still roll back.
        BancoWebArquivo banco;
        feito = exportaPessoas(banco, arvore, quantidade, false, true);
    }
    fgFechaBancoWeb();
    return feito;
}

// Writes no passwords, so unlike the people pass it does not ask fgPodeGerarSenhaWeb.
bool ExportaInformacoesWebAccess(const QTreeWidget *arvore)
{
    if (!abreArquivo())
        return false;
    bool feito = false;
    {
        BancoWebArquivo banco;
        feito = exportaInformacoes(banco, arvore);
    }
    fgFechaBancoWeb();
    return feito;
}

// Unlike the web file pass, it commits property by property and keeps the accents in names.
bool ExportaPessoasWebMysql(const QTreeWidget *arvore, int quantidade, const QString &conexao)
{
    if (!fgPodeGerarSenhaWeb())
        return false;
    BancoWebMysql banco(conexao);
    if (!abreMysql(banco))
        return false;
    const bool feito = exportaPessoas(banco, arvore, quantidade, true, false);
    banco.fecha();
    return feito;
}

// Opens the connection again by name, as the people pass closes it when it ends.
bool ExportaInformacoesWebMysql(const QTreeWidget *arvore, const QString &conexao)
{
    BancoWebMysql banco(conexao);
    if (!abreMysql(banco))
        return false;
    const bool feito = exportaInformacoes(banco, arvore);
    banco.fecha();
    return feito;
}

// Runs both passes against the configured target. They commit separately, so people already
// written stay when the information pass fails. If the people pass returns false, this returns at
// once without the closing message.
bool fgAtualizaInformacoesWebImoveis(const QTreeWidget *arvore, int quantidade, const QString &conexaoMysql)
{
    bool feito = false;
    if (gPr4TipBdMysql) {
        if (!ExportaPessoasWebMysql(arvore, quantidade, conexaoMysql))
            return false;
        feito = ExportaInformacoesWebMysql(arvore, conexaoMysql);
    } else {
        // Tested before opening, so that a missing file gets a message naming it instead of a
        // general connection error.
        if (!fgBancoWebExiste()) {
            fgMostraMensagem(QStringLiteral("O arquivo \"") + fgArquivoBancoWeb()
                                 + QStringLiteral("\" que contém o banco de dados para a web não existe no caminho "
                                                  "especificado !!"),
                             QStringLiteral("Erro !!"), 4);
            return false;
        }
        if (!ExportaPessoasWebAccess(arvore, quantidade))
            return false;
        feito = ExportaInformacoesWebAccess(arvore);
    }
    // Reached only after a completed people pass, so the result shown here depends on the
    // information pass alone.
    if (feito)
        fgMostraMensagem(QStringLiteral("Base de Dados da web foi atualiza com êxito !!"), QStringLiteral("Processamento OK !!"), 1);
    else
        fgMostraMensagem(QStringLiteral("Processamento não executado !!"), QStringLiteral("Atenção !!"), 4);
    return feito;
}
