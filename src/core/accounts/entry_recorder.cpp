/*
 * Turns one launch of charges or payments into accounts and owners' entries, or into list rows for
 * a preview. fgLancaConta packs its arguments into a Lancamento, opens a transaction when writing
 * and calls lancaAlvo, or for a condominium lancaCondominio, which calls lancaAlvo with a changed
 * copy per unit. lancaAlvo reads the target's Contexto once, then handles for each instalment the
 * person's account, its owners' entries and the counter-account with its own, in that order,
 * because owners' entries store the key of their account. Helpers fail by throwing, and
 * fgLancaConta turns that into a rollback and false.
 */
#include "core/accounts/entry_recorder.h"

#include "core/accounts/account_values.h"
#include "core/accounts/contract_accounts.h"
#include "core/accounts/new_account.h"
#include "core/accounts/owner_statements.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dates/dates.h"
#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"

#include <QTreeWidget>
#include <optional>

namespace {

namespace tpl = codes::tipo_lancamento_fixo;

// The event written after each unit of a condominium launch.
inline constexpr int kEventoLancamentoCondominio = 6020;
// Handed to fgNovaConta as DataInicioCorrecao for person's accounts and counter-accounts alike,
// whatever their due dates.
const QDate kInicioCorrecao(1900, 1, 1);

// The process link of an account could not be written: reported by its own log line only.
struct VinculoProcessoFalhou : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The call's arguments, passed on whole to each unit of a condominium.
struct Lancamento
{
    // More than a flag: the number itself is stored as the kind of the counter-account's owners'
    // entries, and of the owners' entries of an administration-contract launch.
    int tipo = 0;
    int tplIsn = 0;
    int pajIsn = 0;
    int qtdParcelasConta = 0;
    // Null means write. Any other value turns the whole run into a preview; lancaAlvo,
    // lancaProprietarios and lancaCondominio each test it for themselves.
    QTreeWidget *lista = nullptr;
    // Points at the caller's date. The copies made for condominium units share it, so the first
    // person's account over all units fills it.
    QDate *primeiroVencimento = nullptr;
    int numeroInicial = 0;
    bool reparcelamento = false;
    int crsIsn = 0;
    int chaveOrigem = 0;
    int origem = 0;
    bool registra = false;
    int pesIsnSegunda = 0;
    bool segundaConta = false;
    bool garantida = false;
    bool prestaContas = false;
    QString historico;
    Currency valor;
    int periodicidade = 0;
    int parcelas = 0;
    QString sigla;
    int imoIsn = 0;
    int chave = 0;
    int modo = 0;
    QDate primeiraData;
    // Invalid means no lower limit. It is compared with the instalment's own date, not with a due
    // date moved to the next rent.
    QDate dataInicial;

    bool cobranca() const { return tipo == 1; }
};

// What the target gives the launch: the property, its contracts, the holder and the owners.
struct Contexto
{
    int imovel = 0;
    // Zero when there is no rent or sale contract; lancaAlvo then makes no person's account.
    int contrato = 0;
    // Zero leaves proprietarios and partes empty, so no owners' entries come out of the launch.
    int contratoAdm = 0;
    int tipoContrato = 0;           // TCN_ISN
    int titular = 0;                // main holder of the contract
    // Day of the month of the owners' statements, checked by dataPrestacao at the moment of
    // writing.
    int diaPrestacao = 0;           // CTA_NUM_DIA
    double percentualComissao = 0.0;
    bool contaPessoa = true;        // the contract's liability for the entry type lets the person pay
    std::vector<clRegProp> proprietarios;
    // Runs parallel to proprietarios: partes[i] belongs to proprietarios[i], so neither may be
    // sorted or filtered alone. With owner weights 60 and 40, a value of 500.00 gives 300.00 and
    // 200.00.
    QVector<Currency> partes;       // the value split over the owners
};

// ---------------------------------------------------------------------------------------
// The target's context
// ---------------------------------------------------------------------------------------

// The contract's liability for the entry type allows the person's account: no row, or 2.
bool responsabilidadePermite(int conIsn, int tplIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT RPE_TIP_RES FROM TAB_RPE WHERE CON_ISN = :pConIsn AND TPL_ISN = :CodLancamento "
                          "ORDER BY RPE_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->param(QStringLiteral("CodLancamento")) = tplIsn;
    q->open();
    return q->eof() || q->field(QStringLiteral("RPE_TIP_RES")).asInteger() == 2;
}

// Fills the context of a property launch from a row with IMO_ISN, CON_ISN, CTA_ISN, TCN_ISN,
// CTA_NUM_DIA, CTA_VAL_COM_VEN and CTA_VAL_COM_ALU.
void contextoImovel(const Query &linha, int tplIsn, Contexto &c)
{
    c.imovel = linha.field(QStringLiteral("IMO_ISN")).asInteger();
    c.contrato = linha.field(QStringLiteral("CON_ISN")).asInteger();
    c.contratoAdm = linha.field(QStringLiteral("CTA_ISN")).asInteger();
    c.tipoContrato = linha.field(QStringLiteral("TCN_ISN")).asInteger();
    c.diaPrestacao = linha.field(QStringLiteral("CTA_NUM_DIA")).asInteger();
    // Contract type 2 takes the sale commission; any other type, and a property without a
    // contract, takes the rent commission.
    c.percentualComissao = linha.field(c.tipoContrato == 2 ? QStringLiteral("CTA_VAL_COM_VEN")
                                                            : QStringLiteral("CTA_VAL_COM_ALU")).asFloat();
    // Without a contract contaPessoa keeps its default of true. That alone makes no account,
    // because lancaAlvo also tests contrato.
    if (c.contrato != 0) {
        c.titular = fgPegaTitularContrato(c.contrato);
        c.contaPessoa = responsabilidadePermite(c.contrato, tplIsn);
    }
}

// The trailing space separates the columns from the FROM that each of the three property queries
// appends.
const QString kColunasImovel = QStringLiteral(
    "CON.TCN_ISN, CTA.CTA_NUM_DIA, CTA.CTA_VAL_COM_VEN, CTA.CTA_VAL_COM_ALU ");

// What a launch can write follows from what is filled here. Contrato leaves contratoAdm at 0, so
// it has no owners' entries; ContratoAdm leaves contrato at 0, so it has no person's account; the
// default reads a property row chosen by origem and can have both.
Contexto leContexto(const Lancamento &l)
{
    Contexto c;
    PoolQuery q;
    switch (l.modo) {
    case modo_lancamento::Contrato:
        c.imovel = l.imoIsn;
        c.contrato = l.chave;
        c.titular = fgPegaTitularContrato(l.chave);
        break;
    case modo_lancamento::ContratoAdm:
        c.imovel = l.imoIsn;
        c.contratoAdm = l.chave;
        c.percentualComissao = 1.0;   // keeps the commission rows of the statements
        q->sql(QStringLiteral("SELECT CTA_NUM_DIA FROM TAB_CTA WHERE CTA_ISN = :ContratoADM"));
        q->param(QStringLiteral("ContratoADM")) = l.chave;
        q->open();
        c.diaPrestacao = q->field(QStringLiteral("CTA_NUM_DIA")).asInteger();
        break;
    // Condominium units arrive here too, since lancaCondominio changes their modo and origem to
    // Imovel.
    default:
        if (l.origem == origem_lancamento::Visita) {
            q->sql(QStringLiteral("SELECT IMO.IMO_ISN, IMO.CON_ISN, IMO.CTA_ISN, ") + kColunasImovel
                   + QStringLiteral("FROM TAB_VIS VIS INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = VIS.IMO_ISN "
                                    "LEFT JOIN TAB_CON CON ON CON.CON_ISN = IMO.CON_ISN "
                                    "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN WHERE VIS.VIS_ISN = :pVisIsn"));
            q->param(QStringLiteral("pVisIsn")) = l.chaveOrigem;
        } else if (l.origem == origem_lancamento::Processo) {
            // The process's accounts give the property and the contract they were charged under.
            q->sql(QStringLiteral("SELECT CCO.IMO_ISN, CCO.CON_ISN, IMO.CTA_ISN, ") + kColunasImovel
                   + QStringLiteral("FROM TAB_CCO CCO INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = CCO.IMO_ISN "
                                    "LEFT JOIN TAB_CON CON ON CON.CON_ISN = CCO.CON_ISN "
                                    "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN "
                                    "WHERE CCO.PAJ_ISN = :pPajIsn AND CCO.CON_ISN IS NOT NULL")
                   + (l.imoIsn != 0 ? QStringLiteral(" AND CCO.IMO_ISN = :pImoIsn") : QString())
                   + QStringLiteral(" ORDER BY CCO.CCO_ISN"));
            q->param(QStringLiteral("pPajIsn")) = l.chaveOrigem;
            // The placeholder is in the text just when imoIsn is not 0, so the binding must keep
            // the same condition.
            if (l.imoIsn != 0)
                q->param(QStringLiteral("pImoIsn")) = l.imoIsn;
        } else {
            q->sql(QStringLiteral("SELECT IMO.IMO_ISN, IMO.CON_ISN, IMO.CTA_ISN, ") + kColunasImovel
                   + QStringLiteral("FROM TAB_IMO IMO LEFT JOIN TAB_CON CON ON CON.CON_ISN = IMO.CON_ISN "
                                    "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN WHERE IMO.IMO_ISN = :pImoIsn"));
            q->param(QStringLiteral("pImoIsn")) = l.chave != 0 ? l.chave : l.imoIsn;
        }
        q->open();
        // A visit or a process has to lead to a property, so an empty result aborts the launch.
        // For other origins it goes on with contrato and contratoAdm at 0: no person's account and
        // no owners' entries, though a counter-account can still be written.
        if (q->eof()) {
            if (l.origem == origem_lancamento::Visita || l.origem == origem_lancamento::Processo)
                throw ContaAbortada();
            c.imovel = l.chave != 0 ? l.chave : l.imoIsn;   // a property without a row: nothing of its own
            break;
        }
        // Reads the current row and nothing after it: when a process has several accounts, the one
        // with the lowest CCO_ISN decides the property and the contract.
        contextoImovel(*q, l.tplIsn, c);
        break;
    }
    // The value is split once, with the owners' percentages as weights, because all instalments
    // carry the same l.valor and can share the parts.
    if (c.contratoAdm != 0) {
        c.proprietarios = CarregaProprietarios(c.contratoAdm);
        QVector<double> pesos;
        for (const clRegProp &p : c.proprietarios)
            pesos << p.Percentual;
        c.partes = fgRateiaValor(pesos, l.valor);
    }
    return c;
}

// The earliest due date on or after `data` of the property's rent or sale instalments that
// were not renegotiated; invalid when none.
QDate proximoVencimentoAluguel(int imoIsn, const QDate &data)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CCO_DAT_VEN FROM TAB_CCO WHERE IMO_ISN = :pImoIsn AND TPL_ISN IN (:pVenda, :pAluguel) "
                          "AND CCO_DAT_VEN >= :pData AND CCO_DAT_REN IS NULL ORDER BY CCO_DAT_VEN"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pVenda")) = tpl::ParcelaVenda;
    q->param(QStringLiteral("pAluguel")) = tpl::Aluguel;
    q->param(QStringLiteral("pData")) = data;
    q->open();
    // The comparison includes the day itself: with rents due on 10/03 and 10/04, data 10/03 gives
    // 10/03 and data 11/03 gives 10/04.
    return q->eof() ? QDate() : q->field(QStringLiteral("CCO_DAT_VEN")).asDate();
}

// The person's name of a preview row; anything but exactly one person aborts the launch.
QString nomePessoa(int pesIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("Select PES_NOM From TAB_PES Where PES_ISN = :IsnPes"));
    q->param(QStringLiteral("IsnPes")) = pesIsn;
    q->open();
    if (q->recordCount() != 1)
        throw ContaAbortada();
    return q->field(QStringLiteral("PES_NOM")).asString();
}

// ---------------------------------------------------------------------------------------
// The preview rows
// ---------------------------------------------------------------------------------------

// An account fills the first four columns of a row; its first owner entry the last three
// of the same row, and each further owner entry a row of its own with only the date.
class Previa
{
public:
    explicit Previa(QTreeWidget *lista) : m_lista(lista) {}

    // The tree given to the constructor owns the new row. Setting m_contaLivre leaves its last
    // three columns to the next proprietario call.
    void conta(const QString &letra, const QDate &data, const QString &nome, Currency valor)
    {
        m_linha = new QTreeWidgetItem(m_lista);
        m_linha->setText(0, letra);
        m_linha->setText(1, texto(data));
        m_linha->setText(2, nome);
        m_linha->setText(3, formatCurr(QStringLiteral("###,###,##0.00"), valor));
        m_contaLivre = true;
    }
    // For an account with two owners, the first call finds m_contaLivre true and fills columns 4
    // to 6 of the account's row; the second finds it false and makes a new row with the date in
    // column 1.
    void proprietario(const QString &letra, const QDate &data, const QString &nome, Currency valor)
    {
        if (!m_contaLivre) {
            m_linha = new QTreeWidgetItem(m_lista);
            m_linha->setText(1, texto(data));
        }
        m_contaLivre = false;
        m_linha->setText(4, letra);
        m_linha->setText(5, nome);
        m_linha->setText(6, formatCurr(QStringLiteral("###,###,##0.00"), valor));
    }
    // The owner entries that follow belong to no account row.
    void semConta() { m_contaLivre = false; }

private:
    // Qt reads MM as the month and mm as the minutes, so the capitals matter.
    static QString texto(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

    // Null in a writing run. lancaAlvo then calls just semConta, which does not touch it.
    QTreeWidget *m_lista;
    QTreeWidgetItem *m_linha = nullptr;
    bool m_contaLivre = false;
};

// ---------------------------------------------------------------------------------------
// The writers
// ---------------------------------------------------------------------------------------

int gravaConta(const Lancamento &l, int tipoConta, int pesIsn, bool preContratada, bool garantida, int conIsn,
               int ctaIsn, const QString &sigla, int numero, const QDate &lancamento, const QDate &vencimento,
               int imoIsn)
{
    // fgNovaConta puts the new key here through r.IsnContaCriada, so the variable has to live
    // until that call returns. Callers pass the key on as the origin of the owners' entries.
    int ccoIsn = 0;
    // What the person's account and the counter-account have in common is read from l; what
    // differs between them comes in as arguments.
    TRegNovaConta r;
    r.QtdParcelas = l.qtdParcelasConta;
    r.IsnContaCriada = &ccoIsn;
    r.IsnCentroResultado = l.crsIsn;
    r.PreContratada = preContratada;
    r.Garantida = garantida;
    r.DataInicioCorrecao = kInicioCorrecao;
    r.TipoValor = codes::tipo_valor_conta::Fixo;
    r.Sigla = sigla;
    r.Numero = numero;
    r.IsnContrato = conIsn;
    r.IsnContratoAdm = ctaIsn;
    r.Situacao = kSituacaoContaAberta;
    r.DataLancamento = lancamento;
    r.DataVencimento = vencimento;
    r.ValorOriginal = l.valor;
    r.Historico = l.historico;
    r.IsnImovel = imoIsn;
    // A refusal becomes an exception, so no caller goes on to write owners' entries with a key of
    // 0.
    if (!fgNovaConta(tipoConta, l.tplIsn, pesIsn, r))
        throw ContaAbortada();
    // Needs the new key, so it follows the creation. Counter-accounts are marked as well, since
    // they are written through this function too.
    if (l.reparcelamento)
        fgMarcaContaReparcelada(ccoIsn);
    return ccoIsn;
}

// Any failure is rethrown as VinculoProcessoFalhou, so that fgLancaConta can tell it from other
// errors and report it by its own log line. lancaAlvo links the person's account and leaves the
// counter-account unlinked.
void vinculaProcesso(int ccoIsn, int pajIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Update TAB_CCO Set PAJ_ISN = :pPajIsn  Where CCO_ISN = :pCcoIsn "));
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pPajIsn"), pajIsn);
        q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
        q->execSql();
    } catch (const std::exception &e) {
        throw VinculoProcessoFalhou(e.what());
    }
}

// A day outside 1 to 31 becomes an invalid date without a call to fgCalculaProximaDataDia, and an
// invalid date throws. No owners' entry is therefore written without a statement date, and a
// contract whose day reads as 0 stops the launch here.
QDate dataPrestacao(int dia, const QDate &data)
{
    const QDate d = dia >= 1 && dia <= 31 ? fgCalculaProximaDataDia(dia, data) : QDate();
    if (!d.isValid())
        throw std::runtime_error("dia de prestação de contas inválido no contrato de administração");
    return d;
}

// The owners' entries of one account (or of none, ccoIsn 0), listed or written.
void lancaProprietarios(const Lancamento &l, const Contexto &c, Previa &previa, int tipoProprietario,
                        const QString &letra, bool efetivado, int ccoIsn, const QDate &data)
{
    // Stands before the statement day is looked at, so a target without owners does not fail for
    // lack of a day.
    if (c.proprietarios.empty())
        return;
    if (l.lista) {
        for (std::size_t i = 0; i < c.proprietarios.size(); ++i)
            previa.proprietario(letra, data, nomePessoa(c.proprietarios[i].IsnPessoa), c.partes[qsizetype(i)]);
        return;
    }
    // All owners of one account share a statement date, counted from the entry's own date and not
    // from today.
    const QDate prestacao = dataPrestacao(c.diaPrestacao, data);
    for (std::size_t i = 0; i < c.proprietarios.size(); ++i) {
        TRegLancamentoProprietario p;
        p.TipoLancamento = tipoProprietario;
        p.IsnProprietario = c.proprietarios[i].IsnPessoa;
        p.IsnTipoLancamento = l.tplIsn;
        p.IsnContratoAdm = c.contratoAdm;
        p.IsnCentroResultado = l.crsIsn;
        p.PercentualComissao = c.percentualComissao;
        p.Quitacao = codes::quitacao::Aberta;
        p.Efetivado = efetivado;
        p.IsnImovel = c.imovel;
        // Stays 0 in an administration-contract launch without a counter-account, where the
        // entries belong to no account.
        p.IsnContaOrigem = ccoIsn;
        p.DataPrestacao = prestacao;
        p.Data = data;
        p.Historico = l.historico;
        p.Valor = c.partes[qsizetype(i)];
        if (!fgGravaLancamentoProprietario(p))
            throw ContaAbortada();
    }
}

// Stores the launch as a whole, with count, period and first number, rather than a row per
// instalment. For a condominium lancaAlvo runs once per unit, so each unit gets its own row when
// registra is set.
void registraLancamento(const Lancamento &l)
{
    const int usuIsn = fgPegaUsuarioPessoa(gPesIsnUsuario);
    PoolQuery q;
    // The callback closes and clears the query before filling it, so it can run again with another
    // key.
    fgInsereComNovoIsn(QStringLiteral("LIM"), [&](int limIsn) {
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("INSERT INTO TAB_LIM (LIM_ISN, LIM_TIP, LIM_DAT_INI, LIM_DES_TIT, LIM_QTD, LIM_NUM_INI, "
                              "LIM_NUM_PER, LIM_VAL, LIM_DES_HIS, LIM_TIP_PRE_CON, LIM_TIP_GAR, TPL_ISN, IMO_ISN, "
                              "CRS_ISN, USU_ISN) VALUES (:pLimIsn, :pTip, :pDatIni, :pTit, :pQtd, :pNumIni, :pNumPer, "
                              ":pVal, :pHis, :pPreCon, :pGar, :pTplIsn, :pImoIsn, :pCrsIsn, :pUsuIsn)"));
        q->param(QStringLiteral("pLimIsn")) = limIsn;
        q->param(QStringLiteral("pTip")) = l.tipo;
        q->param(QStringLiteral("pDatIni")) = l.primeiraData;
        q->param(QStringLiteral("pTit")) = l.sigla;
        q->param(QStringLiteral("pQtd")) = l.parcelas;
        q->param(QStringLiteral("pNumIni")) = l.numeroInicial;
        q->param(QStringLiteral("pNumPer")) = l.periodicidade;
        q->param(QStringLiteral("pVal")) = l.valor;
        q->param(QStringLiteral("pHis")) = l.historico;
        q->param(QStringLiteral("pPreCon")) = l.prestaContas ? 1 : 0;
        q->param(QStringLiteral("pGar")) = l.garantida ? 1 : 0;
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pTplIsn"), l.tplIsn);
        // In property mode chave holds the property and imoIsn stands in when it is 0, the same
        // choice leContexto makes.
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pImoIsn"), l.chave != 0 ? l.chave : l.imoIsn);
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pCrsIsn"), l.crsIsn);
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pUsuIsn"), usuIsn);
        q->execSql();
    });
}

// ---------------------------------------------------------------------------------------
// One target
// ---------------------------------------------------------------------------------------

// The due date of the person's account of instalment date `data`, or invalid when the
// instalment has none.
QDate vencimentoContaPessoa(const Lancamento &l, const Contexto &c, const QDate &data)
{
    // With data 05/03 and the next rent on 10/03, origin Imovel gives 10/03, or 05/03 for the
    // three parameter types. With no rent to come it gives an invalid date, and that holds for
    // those three types too.
    const QDate proximo = proximoVencimentoAluguel(c.imovel, data);
    if (l.origem == origem_lancamento::Imovel) {
        if (!proximo.isValid())
            return {};
        // A parameter of 0 counts as not set; without the tests against 0, an entry type of 0
        // would match it.
        const bool dataPropria = (gPr4CodTplArCond != 0 && l.tplIsn == gPr4CodTplArCond)
                                 || (gPr4CodTplPublicidade != 0 && l.tplIsn == gPr4CodTplPublicidade)
                                 || (gPr4CodTplAdesao != 0 && l.tplIsn == gPr4CodTplAdesao);
        return dataPropria ? data : proximo;
    }
    // Unlike Imovel, origin 3 falls back to the instalment's date when no rent or sale instalment
    // follows, so its person's account is still written.
    if (l.origem == 3 && proximo.isValid() && !gPr4TipLanCndVenReal)
        return proximo;
    return data;
}

// Preview and writing share the same conditions and part only where a row is listed or stored. A
// new condition belongs outside the previa branches, or the user would confirm something other
// than what is written.
void lancaAlvo(const Lancamento &l)
{
    const Contexto c = leContexto(l);
    const bool previa = l.lista != nullptr;
    Previa linhas(l.lista);

    // Comes before the loop, so the row is registered even when dataInicial skips all instalments.
    // A later failure takes it back with the transaction.
    if (!previa && l.registra && l.modo == modo_lancamento::Imovel && l.origem == origem_lancamento::Imovel)
        registraLancamento(l);

    // The counter-account carries owners' entries unless the launch says otherwise: origin
    // key 99, no owners' entries, or the property tax launched from the visit after its
    // first instalment.
    const bool prestaContasSegunda = l.prestaContas && l.chaveOrigem != kChaveOrigemSemPrestacao
                                     && !(gTplIsnIptu != 0 && l.tplIsn == gTplIsnIptu && l.chaveOrigem == 1
                                          && l.numeroInicial > 1);

    QDate data = l.primeiraData;
    // The number and the date advance in the loop header, so an instalment left by continue still
    // counts.
    for (int i = 0; i < l.parcelas; ++i, data = fgIncrementaData(udMeses, l.periodicidade, data)) {
        const int numero = l.numeroInicial + i;
        // With primeiraData 10/01/2024, one month between instalments, 3 instalments, first number
        // 1 and dataInicial 01/02/2024, number 1 is skipped, number 2 falls on 10/02 and number 3
        // on 10/03.
        if (l.dataInicial.isValid() && data < l.dataInicial)
            continue;
        // Uses the instalment's date and not the moved due date, so both accounts of an instalment
        // carry the same text: X for 10/02/2024 becomes X-02/24.
        const QString sigla = l.parcelas > 1 ? l.sigla + u'-' + data.toString(QStringLiteral("MM/yy")) : l.sigla;
        // Closes the account row of the previous instalment; otherwise owners' entries without an
        // account could end up in its free columns.
        linhas.semConta();

        // The person's account.
        int ccoPessoa = 0;
        bool contaPessoa = false;
        QDate vencimento = data;
        // contaPessoa ends up true when there is a contract, its liability lets the person pay and
        // a due date was found. The owners' entries further down depend on it.
        if (l.modo != modo_lancamento::ContratoAdm && c.contrato != 0 && c.contaPessoa) {
            vencimento = vencimentoContaPessoa(l, c, data);
            contaPessoa = vencimento.isValid();
        }
        if (contaPessoa) {
            // The first account wins, because later ones find the date valid. A preview fills it
            // too, so a writing run given the same variable keeps the previewed date.
            if (l.primeiroVencimento && !l.primeiroVencimento->isValid())
                *l.primeiroVencimento = vencimento;
            if (previa) {
                linhas.conta(l.cobranca() ? QStringLiteral("R") : QStringLiteral("P"), vencimento,
                             nomePessoa(c.titular), l.valor);
            } else {
                // The instalment's date is stored as the launch date, while the due date may have
                // moved to the next rent.
                ccoPessoa = gravaConta(l, l.cobranca() ? codes::tipo_lancamento::Receber : codes::tipo_lancamento::Pagar,
                                       c.titular, l.prestaContas, l.garantida, c.contrato, c.contratoAdm, sigla,
                                       numero, data, vencimento, c.imovel);
                if (l.origem == origem_lancamento::Processo)
                    vinculaProcesso(ccoPessoa, l.pajIsn);
            }
        } else {
            // Replaces an invalid answer of vencimentoContaPessoa, so that no invalid date goes
            // further.
            vencimento = data;
        }

        // Its owners' entries: a credit of a charge, a debit of a payment; in an
        // administration-contract launch, which has no person's account, the call's kind.
        const bool contratoAdm = l.modo == modo_lancamento::ContratoAdm;
        // An administration-contract launch with a counter-account waits for the block below, so
        // that its owners' entries can carry that account's key. Elsewhere the entries need a
        // person's account to have been made.
        if ((contratoAdm && !l.segundaConta)
            || (l.prestaContas && c.contratoAdm != 0 && c.contrato != 0 && contaPessoa)) {
            const int tipoProprietario = contratoAdm ? l.tipo
                                         : l.cobranca() ? codes::natureza_grupo::Credito
                                                        : codes::natureza_grupo::Debito;
            // Kind 1 is listed as D. The entries are effective at once in an
            // administration-contract launch or when the account is guaranteed, and they share the
            // person's due date.
            lancaProprietarios(l, c, linhas, tipoProprietario, tipoProprietario == 1 ? QStringLiteral("D") : QStringLiteral("C"),
                               contratoAdm || l.garantida, ccoPessoa, vencimento);
        }

        if (!l.segundaConta)
            continue;

        // The counter-account of the second person, due on the instalment's date.
        int ccoSegunda = 0;
        if (previa) {
            linhas.conta(l.cobranca() ? QStringLiteral("P") : QStringLiteral("R"), data, nomePessoa(l.pesIsnSegunda),
                         l.valor);
        } else {
            // Takes the opposite side of the person's account: a charge of the tenant pays the
            // second person. It is given no contract and no guarantee, but keeps the
            // administration contract.
            ccoSegunda = gravaConta(l, l.cobranca() ? codes::tipo_lancamento::Pagar : codes::tipo_lancamento::Receber,
                                    l.pesIsnSegunda, prestaContasSegunda, false, 0, c.contratoAdm, sigla, numero, data,
                                    data, c.imovel);
        }
        // In an administration-contract launch prestaContas is not asked: unless the origin key is
        // 99, the owners' entries follow the counter-account.
        if (prestaContasSegunda || (contratoAdm && l.chaveOrigem != kChaveOrigemSemPrestacao)) {
            // These entries start as effective just when the parameter is on, tipo is 1 and the
            // target is an administration contract.
            const bool efetivado = gPr2TipEfeDebPropCtasPag && l.tipo == 1 && contratoAdm;
            lancaProprietarios(l, c, linhas, l.tipo, l.cobranca() ? QStringLiteral("D") : QStringLiteral("C"), efetivado,
                               ccoSegunda, data);
        }
    }
}

// ---------------------------------------------------------------------------------------
// A condominium
// ---------------------------------------------------------------------------------------

QVector<int> unidadesCondominio(int cndIsn, int tplIsn)
{
    QVector<int> unidades;
    PoolQuery q;
    // The entry type is tested in the join and not in WHERE. There it would drop the units without
    // an exemption row, which are the ones to launch.
    q->sql(QStringLiteral("SELECT IDC.IMO_ISN FROM TAB_IDC IDC LEFT JOIN TAB_ISE ISE ON ISE.IDC_ISN = IDC.IDC_ISN "
                          "AND ISE.TPL_ISN = :CodLancamento WHERE IDC.CND_ISN = :Condominio AND ISE.ISE_ISN IS NULL "
                          "ORDER BY IDC.IDC_ISN"));
    q->param(QStringLiteral("CodLancamento")) = tplIsn;
    q->param(QStringLiteral("Condominio")) = cndIsn;
    q->open();
    for (; !q->eof(); q->next())
        unidades << q->field(QStringLiteral("IMO_ISN")).asInteger();
    return unidades;
}

// Called after the unit's rows were written and in the same transaction, so an event here is
// undone with them if a later unit fails.
void registraUnidade(const Lancamento &l, int imoIsn)
{
    const QString texto = QStringLiteral("Contrato: ") + fgDescreveContratoImovel(imoIsn, false) + QStringLiteral(" / ")
                          + QStringLiteral("Imóvel: ") + fgPegaEnderecoImovel(imoIsn, true) + QStringLiteral(" / ")
                          + QStringLiteral("Conta: ") + fgPegaDescricaoTipoLancamento(l.tplIsn) + QStringLiteral(" / ")
                          + QStringLiteral("Valor: ") + formatCurr(QStringLiteral("#,###,##0.00"), l.valor);
    fgGravaEvento(kEventoLancamentoCondominio, texto, gPesIsnUsuario, 0, codes::entidade_evento::Nenhuma, 0);
    // A unit's own record is no failure: a failure of a later unit still reports itself.
    fgLimpaUltimoEvento();
}

void lancaCondominio(const Lancamento &l)
{
    // The units are read in full before any is launched. That gives the progress bar its total and
    // closes the query before writing starts; with no unit, the launch succeeds with nothing
    // written.
    const QVector<int> unidades = unidadesCondominio(l.chave, l.tplIsn);
    const bool barra = l.lista == nullptr;
    // Closes the progress dialog on every way out, including an exception from a unit or a
    // cancelled launch.
    struct FechaBarra
    {
        bool aberta;
        ~FechaBarra()
        {
            if (aberta)
                fgFechaBarraProgresso();
        }
    } fecha{barra};
    if (barra)
        fgIniciaBarraProgresso(int(unidades.size()), 0, 0, QStringLiteral("Executando lançamentos .. aguarde !!"));

    int n = 0;
    for (const int imoIsn : unidades) {
        // Cancelling throws, so the units already done are rolled back with the rest by
        // fgLancaConta.
        if (barra && !fgAtualizaBarraProgresso(++n, QStringLiteral("Executando Lançamentos .. Aguarde !!")))
            throw ContaAbortada();
        // Works on a copy, because the launch is needed unchanged for the next unit. chave changes
        // its meaning here from the property group to the unit's property.
        Lancamento unidade = l;
        unidade.modo = modo_lancamento::Imovel;
        unidade.origem = origem_lancamento::Imovel;
        unidade.numeroInicial = 1;
        unidade.chave = imoIsn;
        unidade.imoIsn = imoIsn;
        lancaAlvo(unidade);
        if (barra)
            registraUnidade(l, imoIsn);
    }
}

} // namespace

bool fgLancaConta(int tipo, int tplIsn, int pajIsn, int qtdParcelasConta, QTreeWidget *lista,
                  QDate &primeiroVencimento, int numeroInicial, bool reparcelamento, int crsIsn, int chaveOrigem,
                  int origem, bool registraLancamento, int pesIsnSegunda, bool segundaConta, bool garantida,
                  bool prestaContas, const QString &historico, Currency valor, int periodicidade, int parcelas,
                  const QString &sigla, int imoIsn, int chave, int modo, const QDate &primeiraData,
                  const QDate &dataInicial)
{
    LogOnceGuard eventos;
    Lancamento l;
    l.tipo = tipo;
    l.tplIsn = tplIsn;
    l.pajIsn = pajIsn;
    l.qtdParcelasConta = qtdParcelasConta;
    l.lista = lista;
    l.primeiroVencimento = &primeiroVencimento;
    l.numeroInicial = numeroInicial;
    l.reparcelamento = reparcelamento;
    l.crsIsn = crsIsn;
    l.chaveOrigem = chaveOrigem;
    l.origem = origem;
    l.registra = registraLancamento;
    l.pesIsnSegunda = pesIsnSegunda;
    l.segundaConta = segundaConta;
    l.garantida = garantida;
    l.prestaContas = prestaContas;
    l.historico = historico;
    l.valor = valor;
    l.periodicidade = periodicidade;
    l.parcelas = parcelas;
    l.sigla = sigla;
    l.imoIsn = imoIsn;
    l.chave = chave;
    l.modo = modo;
    l.primeiraData = primeiraData;
    l.dataInicial = dataInicial;

    // A preview only reads: it takes no lock, so the user may look at it as long as he likes.
    std::optional<OwnedTransaction> tx;
    // tx is declared outside the try so that the handlers can still ask it who owns the
    // transaction, and drop it before they log.
    try {
        if (!lista)
            tx.emplace(DM_GER->DB);
        if (modo == modo_lancamento::Condominio)
            lancaCondominio(l);
        else
            lancaAlvo(l);
        // Reached when no helper threw. A preview has no transaction, so there is nothing to
        // commit.
        if (tx)
            tx->commit();
        return true;
    } catch (const VinculoProcessoFalhou &e) {
        // This handler must stay ahead of the general one, which would also accept the type. The
        // transaction goes first, so the log line is written after the rollback.
        tx.reset();
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception &e) {
        // Events written under a transaction of our own went with its rollback: ours stands.
        const bool desfeito = tx && tx->owns();
        // owns() has to be read before this, since reset destroys the object. In a preview or
        // under a caller's transaction the last event is kept, so that falha can let a deeper
        // routine's event stand.
        tx.reset();
        if (desfeito)
            fgLimpaUltimoEvento();
        eventos.falha(QStringLiteral(" erro financeiro linha 9045 .. "), QStringLiteral("Erro Gravando Lançamentos"),
                      e);
        return false;
    }
}
