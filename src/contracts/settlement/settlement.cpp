/*
 * Ends or renegotiates a contract in two stages. The preview reads the contract and fills two
 * lists, an amount per property and the open accounts of the period; the execution takes such
 * lists and posts the fine, the deposit refund and the amounts, returns the properties and closes
 * the contract in a single transaction. Failures inside the steps travel as exceptions to that
 * transaction's catch, and their event is written after the rollback, which would otherwise erase
 * it. Two further loaders fill the same list types from stored rows instead of computing them.
 */
#include "contracts/settlement/settlement.h"

#include "contracts/crm/crm_processes.h"
#include "contracts/dialogs/operation_dialogs.h"
#include "contracts/settlement/contract_kinds.h"
#include "contracts/settlement/key_list.h"
#include "contracts/settlement/reported_failure.h"
#include "contracts/settlement/rescission_fine.h"
#include "core/accounts/account_values.h"
#include "core/accounts/contract_accounts.h"
#include "core/accounts/debt_renegotiation.h"
#include "core/accounts/entry_recorder.h"
#include "core/accounts/new_account.h"
#include "core/accounts/statement_checks.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/index_correction.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dates/dates.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/property_lookups.h"
#include "core/neighbours/crm.h"
#include "core/nodes/node_classes.h"
#include "core/services/bound_key_lists.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "core/text/question_box.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QLocale>
#include <stdexcept>

using contrato::kEntidadeContrato;
using contrato::kTipoVenda;
using contrato::kTipoLocacao;
using contrato::kTipoTemporada;

namespace {

// A property launch due on the operation date itself (not moved to the next rent).
constexpr int kOrigemLancamentoDireto = 2;
// The fine's history; its sign (CCO_SIG) is the same text cut to the column's ten characters,
// which the database would refuse whole.
const QString kHistoricoMulta = QStringLiteral("MULTA RESCISÓRIA");
// Cut to this length the sign reads "MULTA RESC".
constexpr int kTamanhoSigla = 10;

// What both stages need to know of a contract, read once by leContrato and then passed around
// unchanged.
struct DadosContrato
{
    int isn = 0;
    QString codigo;
    int tipo = 0;
    QDate proposta;
    // When true, the preview still lists every property but computes no credit and no rent
    // difference for it.
    bool semDiferenca = false;          // CON_TIP_INT set
    QDate inicioCorrecao;
    int indice = 0;
    int periodicidade = 0;
};

DadosContrato leContrato(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CON.CON_ISN, CON.CON_NOM, CON.TCN_ISN, CON.CON_DAT_PRO, CON.CON_TIP_INT, "
                          "CON.CON_DAT_INI_COR, CON.IND_ISN, PER.PER_NUM FROM TAB_CON CON "
                          "LEFT JOIN TAB_PER PER ON PER.PER_ISN = CON.PER_ISN WHERE CON.CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    DadosContrato c;
    // An unknown key is no error here: the caller gets the defaults, with `isn` and `tipo` at 0.
    if (q->eof())
        return c;
    c.isn = conIsn;
    c.codigo = q->field(QStringLiteral("CON_NOM")).asString();
    c.tipo = q->field(QStringLiteral("TCN_ISN")).asInteger();
    c.proposta = q->field(QStringLiteral("CON_DAT_PRO")).asDate();
    c.semDiferenca = q->field(QStringLiteral("CON_TIP_INT")).asInteger() != 0;
    c.inicioCorrecao = q->field(QStringLiteral("CON_DAT_INI_COR")).asDate();
    c.indice = q->field(QStringLiteral("IND_ISN")).asInteger();
    c.periodicidade = q->field(QStringLiteral("PER_NUM")).asInteger();
    return c;
}

QString textoChave(int isn)
{
    return QString::number(isn);
}

// The address of a listed property: type, street type, street, number and the complement
// after `separador`.
QString enderecoItem(const Query &q, const QString &separador)
{
    // With two blanks as separator this gives, for example, "CASA RUA. DAS FLORES, 120  FUNDOS"; a
    // complement made only of blanks is left out together with its separator.
    QString t = q.field(QStringLiteral("TIM_DES")).asString() + u' ' + q.field(QStringLiteral("LOG_DES_TIP")).asString()
                + QStringLiteral(". ") + q.field(QStringLiteral("IMO_DES_LOG")).asString() + QStringLiteral(", ")
                + q.field(QStringLiteral("IMO_NUM_END")).asString();
    const QString complemento = q.field(QStringLiteral("IMO_DES_COM")).asString();
    if (!complemento.trimmed().isEmpty())
        t += separador + complemento;
    return t;
}

// Has no trailing comma, so it must close the select list. The aliases TIM and LGR come from
// kJuncoesEndereco; IMO has to be joined by the statement itself.
const QString kColunasEndereco = QStringLiteral(
    "TIM.TIM_DES, LGR.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM ");
// Goes after the join or FROM that introduces IMO. The joins are LEFT so that a property without a
// type or street type still appears.
const QString kJuncoesEndereco = QStringLiteral(
    " LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN LEFT JOIN TAB_LOG LGR ON LGR.LOG_ISN = IMO.LOG_ISN ");

void semImoveis(const DadosContrato &c, const QString &notificacao)
{
    // Never returns normally: the event and the notice come first, then the throw, so callers may
    // treat their list as non-empty after the call.
    fgGravaEvento(50001, QStringLiteral("Não existem imóveis para o contrato em questão "), gPesIsnUsuario, 0,
                  kEntidadeContrato, c.isn);
    fgNotificaEvento(notificacao);
    throw FalhaRegistrada("Imóveis não encontrados");
}

// Runs one part of the preview under its own failure text.
template <typename F>
bool parte(const LogOnceGuard &eventos, const QString &texto, int conIsn, F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        // `texto` must hold exactly one %d and plain ASCII characters, because it serves as a
        // printf format and asprintf reads its bytes as UTF-8.
        const QString t = QString::asprintf(texto.toLatin1().constData(), conIsn);
        // The same text goes to the log, padded with blanks, and to the event. The exception stops
        // here, and the caller sees only false.
        eventos.falha(u' ' + t + u' ', t, e, kEntidadeContrato, conIsn);
        return false;
    }
}

// Step 4: what a buyer paid for each property is credited back.
void listaCredito(const DadosContrato &c, int operacao, const QDate &data, ListaImoveisCancelamento &imoveis)
{
    PoolQuery q;
    const bool renegociacao = operacao == operacao_cancelamento::Renegociacao;
    // A renegotiation credits the properties listed in TAB_IMX for this contract; the other
    // operations credit the contract's own units in TAB_UNC.
    q->sql(QStringLiteral("SELECT X.IMO_ISN FROM ") + (renegociacao ? QStringLiteral("TAB_IMX X") : QStringLiteral("TAB_UNC X"))
           + QStringLiteral(" WHERE X.CON_ISN = :pConIsn ORDER BY ")
           + (renegociacao ? QStringLiteral("X.IMX_ISN") : QStringLiteral("X.UNC_ISN")));
    q->param(QStringLiteral("pConIsn")) = c.isn;
    // The keys are read to the end before the loop, because the loop runs other statements on the
    // same query.
    QVector<int> chaves = lista_chaves::chaves(*q);
    q->close();
    if (chaves.isEmpty())
        semImoveis(c, QStringLiteral("Imóveis não encontrados !!"));
    for (int imo : chaves) {
        ItemParcela item;
        item.Parcela.Data = data;
        item.Parcela.IsnImovel = imo;
        if (!c.semDiferenca) {
            q->sql(QStringLiteral("SELECT COUNT(PPG.PPG_ISN) AS QTD, SUM(PPG.PPG_VAL_ORI) AS ORI, SUM(PPG.PPG_VAL_COR) AS COR "
                                  "FROM TAB_CCO CCO INNER JOIN TAB_PPG PPG ON PPG.CCO_ISN = CCO.CCO_ISN "
                                  "WHERE CCO.IMO_ISN = :pImoIsn AND CCO.CCO_DAT_REN IS NULL AND CCO.TPL_ISN = 1 "
                                  "AND CCO.CCO_TIP_QTD IN (1, 2) AND COALESCE(PPG.PPG_TIP_EST, 0) = 0"));
            q->param(QStringLiteral("pImoIsn")) = imo;
            q->open();
            // The aggregate returns one row even without payments, so the count decides, not eof.
            // Payments of 1000.00 and 1000.00 with corrections of 50.00 and 30.00 give a credit of
            // 2080.00.
            if (q->field(QStringLiteral("QTD")).asInteger() > 0) {
                item.Parcela.Sigla = QStringLiteral("CREDITOS");
                item.Parcela.ValorFixo = true;
                item.Parcela.Valor = q->field(QStringLiteral("ORI")).asCurrency() + q->field(QStringLiteral("COR")).asCurrency();
            }
            q->close();
        }
        // The entry is added even without a credit: the execution returns the properties of this
        // list, so one left out would not be returned.
        item.Texto = fgPegaEnderecoImovel(imo, true);
        imoveis.push_back(std::move(item));
    }
}

// Step 5: the rent of the days since the last rent due date.
void listaDebito(const DadosContrato &c, int operacao, const QDate &data, ListaImoveisCancelamento &imoveis)
{
    PoolQuery q;
    // At a renegotiation the rent, the correction data and the proposal come from the contract the
    // property still points to (ANT), not from the one being processed. Those joins are LEFT, so a
    // property without such a contract stays in the list with a zero rent.
    if (operacao == operacao_cancelamento::Renegociacao)
        q->sql(QStringLiteral("SELECT IMO.IMO_ISN, UNC.UNC_VAL, UNC.UNC_VAL_DES, ANT.CON_DAT_INI_COR, ANT.IND_ISN, "
                              "PER.PER_NUM, ANT.CON_DAT_PRO, ") + kColunasEndereco
               + QStringLiteral("FROM TAB_IMX X INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = X.IMO_ISN ")
               + kJuncoesEndereco
               + QStringLiteral("LEFT JOIN TAB_CON ANT ON ANT.CON_ISN = IMO.CON_ISN "
                                "LEFT JOIN TAB_UNC UNC ON UNC.CON_ISN = ANT.CON_ISN AND UNC.IMO_ISN = IMO.IMO_ISN "
                                "LEFT JOIN TAB_PER PER ON PER.PER_ISN = ANT.PER_ISN "
                                "WHERE X.CON_ISN = :pConIsn ORDER BY X.IMX_ISN"));
    else
        q->sql(QStringLiteral("SELECT IMO.IMO_ISN, UNC.UNC_VAL, UNC.UNC_VAL_DES, CON.CON_DAT_INI_COR, CON.IND_ISN, "
                              "PER.PER_NUM, CON.CON_DAT_PRO, ") + kColunasEndereco
               + QStringLiteral("FROM TAB_UNC UNC INNER JOIN TAB_CON CON ON CON.CON_ISN = UNC.CON_ISN "
                                "INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN ")
               + kJuncoesEndereco
               + QStringLiteral("LEFT JOIN TAB_PER PER ON PER.PER_ISN = CON.PER_ISN "
                                "WHERE UNC.CON_ISN = :pConIsn ORDER BY UNC.UNC_ISN"));
    q->param(QStringLiteral("pConIsn")) = c.isn;
    q->open();
    struct Linha
    {
        int imo;
        Currency valor, desconto;
        QDate inicioCorrecao, proposta;
        int indice, periodicidade;
        QString texto;
    };
    // The rows are copied out first because the same query serves the chain and each property's
    // last rent below.
    std::vector<Linha> linhas;
    for (; !q->eof(); q->next())
        linhas.push_back({q->field(QStringLiteral("IMO_ISN")).asInteger(), q->field(QStringLiteral("UNC_VAL")).asCurrency(),
                          q->field(QStringLiteral("UNC_VAL_DES")).asCurrency(),
                          q->field(QStringLiteral("CON_DAT_INI_COR")).asDate(), q->field(QStringLiteral("CON_DAT_PRO")).asDate(),
                          q->field(QStringLiteral("IND_ISN")).asInteger(), q->field(QStringLiteral("PER_NUM")).asInteger(),
                          enderecoItem(*q, QStringLiteral("  "))});
    q->close();
    if (linhas.empty())
        semImoveis(c, QStringLiteral("Imóveis não econtrados !!"));

    // The chain: the root and its children that hold the first property.
    const int pai = fgPegaContratoPai(c.isn);
    const int raiz = pai > 0 ? pai : c.isn;
    q->sql(QStringLiteral("SELECT DISTINCT CON.CON_ISN FROM TAB_UNC UNC INNER JOIN TAB_CON CON ON CON.CON_ISN = UNC.CON_ISN "
                          "WHERE UNC.IMO_ISN = :pImoIsn AND (CON.CON_ISN = :pRaiz OR CON.CON_ISN_PAI = :pRaiz) "
                          "ORDER BY CON.CON_ISN"));
    q->param(QStringLiteral("pImoIsn")) = linhas.front().imo;
    q->param(QStringLiteral("pRaiz")) = raiz;
    q->open();
    // The 0 in front means the list is never empty; a size below 2 therefore says that no contract
    // was found.
    QVector<int> cadeia{0};
    for (; !q->eof(); q->next())
        cadeia << q->field(0).asInteger();
    q->close();
    if (cadeia.size() < 2)
        throw std::runtime_error("Cadeia de contratos vazia");

    // The divisor is taken from the month of the operation date and is the same for all the
    // properties, whatever month their last rent fell in.
    const int diasMes = fgCalculaDiasMes(fgPegaMes(data), fgPegaAno(data));
    for (const Linha &l : linhas) {
        ItemParcela item;
        item.Texto = l.texto;
        item.Parcela.Data = data;
        item.Parcela.Sigla = QStringLiteral("DIF_ALUGUEL");
        item.Parcela.ValorFixo = true;
        item.Parcela.IsnImovel = l.imo;
        Currency valor;
        // Skipped for a contract without differences: `valor` stays zero, yet the entry is still
        // added below.
        if (!c.semDiferenca) {
            q->sql(QStringLiteral("SELECT MAX(CCO_DAT_VEN) AS ULTIMA FROM TAB_CCO WHERE IMO_ISN = :pImoIsn AND TPL_ISN = 2 "
                                  "AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN <= :pData AND CON_ISN") + lista_chaves::em(cadeia));
            q->param(QStringLiteral("pImoIsn")) = l.imo;
            q->param(QStringLiteral("pData")) = data;
            lista_chaves::atribui(*q, cadeia);
            q->open();
            // The MAX row exists even when no rent matched, and is null then.
            const QDate ultima = q->field(0).isNull() ? QDate() : q->field(0).asDate();
            q->close();
            // Without a rent already due, the days count from a proposal date: that of the
            // property's previous contract at a renegotiation, that of this contract otherwise.
            const QDate desde = ultima.isValid() ? ultima
                                : operacao == operacao_cancelamento::Renegociacao ? l.proposta : c.proposta;
            // A rent of 1500.00 without discount, last due on 05/06 with the operation on 20/06,
            // gives 15 days of 30, or 750.00. A rent due on the operation date itself gives 0 days
            // and owes nothing.
            const qint64 dias = desde.isValid() ? desde.daysTo(data) : 0;
            if (dias > 0)
                valor = conta_dinheiro::proporcao(l.valor - l.desconto, dias, diasMes);
        }
        // The factor is computed even for a zero amount, so a failure in the index data stops the
        // preview whatever the property owes.
        double fator = 1.0;
        if (!fgCalculaFatorCorrecao(l.indice, l.periodicidade, l.inicioCorrecao, data, c.isn, fator))
            throw std::runtime_error("Erro calculando o fator de correção");
        // The corrected amount is cut, not rounded: 750.00 at a factor of 1.01237 is 759.2775 and
        // becomes 759.27.
        item.Parcela.Valor = conta_dinheiro::multiplica(valor, fator).truncatedToCents();
        imoveis.push_back(std::move(item));
    }
}

// Step 6: the open accounts of the current period.
void listaContas(const DadosContrato &c, const QDate &data, ListaContasCancelamento &contas)
{
    PoolQuery q;
    // The entry types whose due dates bound the period: type 2 alone for a season contract, types
    // 1 and 2 for the other kinds. The text goes into the statement as it stands, so it must
    // remain a fixed literal.
    const QString tipos = c.tipo == kTipoTemporada ? QStringLiteral("(2)") : QStringLiteral("(1, 2)");
    q->sql(QStringLiteral("SELECT MAX(CCO_DAT_VEN) FROM TAB_CCO WHERE CON_ISN = :pConIsn AND CCO_DAT_REN IS NULL "
                          "AND CCO_DAT_VEN <= :pData AND TPL_ISN IN ") + tipos);
    q->param(QStringLiteral("pConIsn")) = c.isn;
    q->param(QStringLiteral("pData")) = data;
    q->open();
    // The period opens at the last such due date up to the operation date, or at the proposal when
    // there is none yet.
    const QDate inicio = q->field(0).isNull() ? c.proposta : q->field(0).asDate();
    q->sql(QStringLiteral("SELECT MIN(CCO_DAT_VEN) FROM TAB_CCO WHERE CON_ISN = :pConIsn AND CCO_DAT_REN IS NULL "
                          "AND CCO_DAT_VEN >= :pData AND TPL_ISN IN ") + tipos);
    q->param(QStringLiteral("pConIsn")) = c.isn;
    q->param(QStringLiteral("pData")) = data;
    q->open();
    // The period closes at the next due date from the operation date on. With none, it equals the
    // start and the range below is empty, so no account is listed.
    const QDate fim = q->field(0).isNull() ? inicio : q->field(0).asDate();
    // The start is excluded and the end included. With dues on 05/06 and 05/07 and the operation
    // on 20/06, accounts due from 06/06 to 05/07 are listed; with the operation on 05/06 itself
    // both limits are 05/06 and nothing is.
    q->sql(QStringLiteral("SELECT CCO.CCO_ISN FROM TAB_CCO CCO "
                          "INNER JOIN TAB_CLC CLC ON CLC.CON_ISN = CCO.CON_ISN AND CLC.PES_ISN = CCO.PES_ISN AND CLC.CLC_TIP_TIT = 1 "
                          "WHERE CCO.CON_ISN = :pConIsn AND COALESCE(CCO.CCO_TIP_QTD, 0) <> 2 AND CCO.TPL_ISN NOT IN (1, 2, 15) "
                          "AND CCO.CCO_DAT_REN IS NULL AND CCO.CCO_DAT_VEN > :pInicio AND CCO.CCO_DAT_VEN <= :pFim "
                          "ORDER BY CCO.CCO_DAT_VEN, CCO.CCO_ISN"));
    q->param(QStringLiteral("pConIsn")) = c.isn;
    q->param(QStringLiteral("pInicio")) = inicio;
    q->param(QStringLiteral("pFim")) = fim;
    QVector<int> chaves = lista_chaves::chaves(*q);
    q->close();
    for (int isn : chaves) {
        auto conta = std::make_unique<clRegConta>();
        // One account that can't be loaded fails the whole part rather than being dropped from the
        // list without notice.
        if (!conta->CarregaConta(isn, false, data))
            throw FalhaRegistrada("Erro Inicializando Conta");
        const QString texto = conta->TipoLancamento == 1 ? QStringLiteral("Pagar") : QStringLiteral("Receber");
        contas.push_back({texto, std::move(conta)});
    }
}

bool preview(const DadosContrato &c, int operacao, QString &cabecalho, const QDate &data,
             ListaImoveisCancelamento &imoveis, ListaContasCancelamento &contas)
{
    LogOnceGuard eventos;
    // Cleared before anything can fail, so entries of an earlier preview never mix with these.
    // After a false answer the lists may be partly filled, and only a true answer makes them
    // usable.
    fgLiberaListasCancelamento(imoveis, contas);
    try {
        // The range test relies on the numeric order of the operation constants: a new one placed
        // between these two would also be credited.
        if (c.tipo == kTipoVenda && operacao >= operacao_cancelamento::Renegociacao
            && operacao <= operacao_cancelamento::Encerramento) {
            if (!parte(eventos, QStringLiteral("Erro Carregando Parcelas de Venda Contrato (ISN=%d)"), c.isn,
                       [&] { listaCredito(c, operacao, data, imoveis); }))
                return false;
            // The heading is set only after its part succeeded. For kinds handled by neither
            // branch the caller's text stays as it was and only the accounts are listed.
            cabecalho = QStringLiteral("A Creditar(R$)");
        } else if (c.tipo == kTipoLocacao || c.tipo == kTipoTemporada) {
            if (!parte(eventos, QStringLiteral("Erro Carregando Parcelas de Aluguel Contrato (ISN=%d)"), c.isn,
                       [&] { listaDebito(c, operacao, data, imoveis); }))
                return false;
            cabecalho = QStringLiteral("A Debitar(R$)");
        }
        // Runs for every contract kind, and its answer is the answer of the whole preview.
        return parte(eventos, QStringLiteral("Erro Carregando Contas do Contrato LV (ISN %d)"), c.isn,
                     [&] { listaContas(c, data, contas); });
    } catch (const std::exception &e) {
        // Reached only by what escapes the parts, since each part catches its own standard
        // exceptions.
        const QString t = QString::asprintf("Erro Cancelando / Encerrando / Renovando Contrato (ISN=%d)", c.isn);
        eventos.falha(u' ' + t + u' ', t, e, kEntidadeContrato, c.isn);
        return false;
    }
}

// An account of a stored list (TAB_CAL) at the date.
std::unique_ptr<clRegConta> contaArmazenada(const Query &q, const QDate &data)
{
    // Builds the account from the current row without moving the query; the loops that call it do
    // the stepping.
    auto conta = std::make_unique<clRegConta>();
    conta->TipoLancamento = q.field(QStringLiteral("CAL_TIP")).asInteger();
    conta->IsnTipoLancamento = q.field(QStringLiteral("TPL_ISN")).asInteger();
    conta->Descricao = q.field(QStringLiteral("TPL_DES")).asString();
    conta->IsnImovel = q.field(QStringLiteral("IMO_ISN")).asInteger();
    conta->Sigla = q.field(QStringLiteral("CAL_DES_TIT")).asString();
    conta->ValorOriginal = q.field(QStringLiteral("CAL_VAL")).asCurrency();
    // A stored account carries one amount, so the amount owed starts equal to the original.
    conta->ValorDevido = conta->ValorOriginal;
    conta->Historico = q.field(QStringLiteral("CAL_DES_HIS")).asString();
    conta->PreContratada = q.field(QStringLiteral("CAL_TIP_PRE")).asInteger() == 1;
    conta->Garantida = q.field(QStringLiteral("CAL_TIP_GAR")).asInteger() == 1;
    // The stored row supplies no date here; launch and due date both become the date the caller
    // passes.
    conta->DataLancamento = data;
    conta->DataVencimento = data;
    return conta;
}

// Ends inside an open WHERE with a blank, so a user appends "AND ..." and an ORDER BY. The two
// loaders split the rows by TPL_ISN, one taking 21 and the other the rest, so a row never shows in
// both.
const QString kSelecaoCal = QStringLiteral(
    "SELECT CAL.CAL_TIP, CAL.TPL_ISN, TPL.TPL_DES, CAL.IMO_ISN, CAL.CAL_DES_TIT, CAL.CAL_VAL, CAL.CAL_DES_HIS, "
    "CAL.CAL_TIP_PRE, CAL.CAL_TIP_GAR, LGR.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM "
    "FROM TAB_CAL CAL LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = CAL.TPL_ISN "
    "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = CAL.IMO_ISN LEFT JOIN TAB_LOG LGR ON LGR.LOG_ISN = IMO.LOG_ISN "
    "WHERE CAL.CON_ISN = :pConIsn ");

// ---------------------------------------------------------------------------------------
// Execution
// ---------------------------------------------------------------------------------------

bool parametroLigado(const QString &tabela, const QString &coluna)
{
    PoolQuery q;
    // Table and column names can't be bound as parameters and are joined into the text, so only
    // fixed literals of the program may be passed.
    q->sql(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela);
    q->open();
    // An empty table, or a value other than 1, counts as switched off.
    return !q->eof() && q->field(0).asInteger() == 1;
}

// How many properties of administration contracts the person owns.
int contaImoveisProprietario(int pesIsn)
{
    PoolQuery q;
    // DISTINCT matters because the join repeats a property when the person has more than one row
    // for the same administration contract.
    q->sql(QStringLiteral("SELECT COUNT(DISTINCT IMO.IMO_ISN) FROM TAB_IMO IMO INNER JOIN TAB_PCT PCT ON PCT.CTA_ISN = IMO.CTA_ISN "
                          "WHERE PCT.PES_ISN = :pPesIsn"));
    q->param(QStringLiteral("pPesIsn")) = pesIsn;
    q->open();
    return q->field(0).asInteger();
}

void executa(Query &q)
{
    q.execSql();
}

// A step begins: its text names it in the failure event, and only an event written from
// here on is the step's own.
void iniciaPasso(QString &passo, const QString &texto)
{
    passo = texto;
    fgLimpaUltimoEvento();
}

// The event a failing step wrote before the rollback took it away.
struct EventoPasso
{
    int tipo = 0;
    QString historico;
};

EventoPasso eventoDoPasso()
{
    EventoPasso e;
    e.tipo = fgPegaUltimoTipoEvento();
    // Type 0 means that nothing was written since iniciaPasso cleared the record, so there is no
    // text to fetch.
    if (e.tipo != 0)
        e.historico = fgPegaHistoricoUltimoEvento();
    return e;
}

// The execution's failure, after the rollback: the log line, then the failing step's own
// event written again (the rollback took it away), or event 4006 with the step's text.
void falhaExecucao(const QString &passo, const QString &mensagem, int conIsn, const EventoPasso &evento = {})
{
    fgGravaLog(fgCarimbo() + QStringLiteral("Erro cancelando contrato  ") + mensagem);
    try {
        // Three cases: the step's own event is written again; with no event at all, 4006 is
        // written with the step's text; when an event exists but none was handed in, as before the
        // transaction, it still stands and nothing is added.
        if (evento.tipo != 0)
            fgGravaEvento(evento.tipo, evento.historico, gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
        else if (fgPegaUltimoTipoEvento() == 0)
            fgGravaEvento(4006, passo, gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
    } catch (const std::exception &e) {
        // Failing to write the event only adds a log line: an exception leaving here would hide
        // the failure being reported.
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro cancelando contrato  ") + QString::fromUtf8(e.what()));
    }
}

// The return of one property (step 8), under the step texts of the event.
void retornaImovel(const DadosContrato &c, const ParametrosCancelamento &p, int imo, bool excluiGrupos,
                   QString &passo)
{
    // Every statement here runs inside the transaction of execucao, and a failure throws, so a
    // property is never left half returned.
    PoolQuery q;
    iniciaPasso(passo, QStringLiteral("Erro ao tentar setar os imóveis como negociados .."));
    // Closes the unit of this contract. Where the property is no unit of it, as can happen at a
    // renegotiation, the statement matches no row and does nothing.
    q->sql(QStringLiteral("UPDATE TAB_UNC SET UNC_DAT_FIM = :pData, UNC_TIP_OCOR = :pOperacao "
                          "WHERE CON_ISN = :pConIsn AND IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pData")) = p.Data;
    q->param(QStringLiteral("pOperacao")) = p.Operacao;
    q->param(QStringLiteral("pConIsn")) = c.isn;
    q->param(QStringLiteral("pImoIsn")) = imo;
    executa(*q);

    // This text names all the steps from here to the key movement in a failure event.
    iniciaPasso(passo, QStringLiteral("Banco de Dados Inconsistente"));
    // The open accounts of the property due after the operation date. The text is used twice, for
    // the keys whose dependents are deleted and as the subquery of the update, so both uses need
    // pImoIsn and pData bound.
    const QString futuras = QStringLiteral(
        "SELECT CCO_ISN FROM TAB_CCO WHERE IMO_ISN = :pImoIsn AND COALESCE(CCO_TIP_QTD, 0) = 0 AND CCO_DAT_REN IS NULL "
        "AND CON_ISN IS NOT NULL AND CCO_DAT_VEN > :pData AND COALESCE(CCO_TIP_REPAR, 0) = 0 ");
    q->sql(futuras + QStringLiteral("AND TPL_ISN <> :pMulta ORDER BY REP_ISN, CCO_ISN"));
    q->param(QStringLiteral("pImoIsn")) = imo;
    q->param(QStringLiteral("pData")) = p.Data;
    q->param(QStringLiteral("pMulta")) = kTipoLancamentoMultaRescisoria;
    QVector<int> contas = lista_chaves::chaves(*q);
    q->close();
    // Only the dependents are deleted: the TAB_PTC rows and the type 23 accounts that point to the
    // account. The account itself stays, and the update below gives it a CCO_DAT_REN, which the
    // other statements here read as no longer open, and detaches it from its statement.
    for (int cco : contas) {
        q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE CCO_ISN_ORI = :pCcoIsn"));
        q->param(QStringLiteral("pCcoIsn")) = cco;
        executa(*q);
        q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN = 23 AND COALESCE(CCO_TIP_QTD, 0) = 0 AND CCO_ISN_IRRF = :pCcoIsn"));
        q->param(QStringLiteral("pCcoIsn")) = cco;
        executa(*q);
    }

    // The fine was posted on the operation date and is not among the future accounts.
    q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_DAT_REN = :pData, REP_ISN = NULL WHERE CCO_ISN IN (") + futuras
           + QStringLiteral(")"));
    q->param(QStringLiteral("pImoIsn")) = imo;
    q->param(QStringLiteral("pData")) = p.Data;
    executa(*q);

    // Statements due on the operation date or earlier, and those in other states, are left alone.
    q->sql(QStringLiteral("UPDATE TAB_REP SET REP_TIP_BLQ = 1, REP_STA = 4 WHERE IMO_ISN = :pImoIsn AND REP_STA IN (1, 2) "
                          "AND REP_DAT_VEN > :pData"));
    q->param(QStringLiteral("pImoIsn")) = imo;
    q->param(QStringLiteral("pData")) = p.Data;
    executa(*q);

    // Who holds the keys depends on the situation chosen: 1 the current user's person, 2 the
    // owner, 6 the contract's holder. In the other situations the movement is recorded with holder
    // 0.
    int detentor = 0;
    switch (p.SituacaoChave) {
    case 1: detentor = fgPegaUsuarioPessoa(gPesIsnUsuario); break;
    case 2: detentor = fgPegaProprietarioImovel(imo); break;
    case 6: detentor = fgPegaTitularContrato(c.isn); break;
    default: break;
    }
    clChave chave;
    // A refused movement is turned into an exception, because a plain false would let the
    // transaction commit without it.
    if (!chave.RegistraMovimentacao(imo, p.SituacaoChave, detentor, p.Data.startOfDay(), fgPegaQtdChavesImovel(imo),
                                    p.Observacao, QDateTime()))
        throw FalhaRegistrada("Erro registrando a movimentação das chaves");

    // A rescission leaves the property's TAB_AND rows as they are.
    if (p.Operacao != operacao_cancelamento::Rescisao) {
        iniciaPasso(passo, QStringLiteral("Problemas Anistiando Anuncios .."));
        q->sql(QStringLiteral("UPDATE TAB_AND SET AND_STA = 1 WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imo;
        executa(*q);
    }

    // With the inspection waived the property gets status 4 at a rescission or renegotiation of
    // any kind and at any operation on a rent contract. So the closing of a sale or season
    // contract gives 3 even with the waiver, and without the waiver the status is 3 in every case.
    const bool disponivel = p.DispensaVistoria
                            && (p.Operacao == operacao_cancelamento::Rescisao
                                || p.Operacao == operacao_cancelamento::Renegociacao || c.tipo == kTipoLocacao);
    iniciaPasso(passo, QStringLiteral("Erro atualizando o Status dos imóveis do Contrato .."));
    // Clears the property's link to its contract. contasProporcionaisPorContrato sorts by that
    // link, which is why the amounts are posted before any property returns.
    q->sql(QStringLiteral("UPDATE TAB_IMO SET IMO_STA = :pSta, IMO_DAT_ULT_PAR = NULL, CON_ISN = NULL WHERE IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pSta")) = disponivel ? 4 : 3;
    q->param(QStringLiteral("pImoIsn")) = imo;
    executa(*q);

    // The user's answer for this property, collected before the transaction began.
    if (excluiGrupos) {
        q->sql(QStringLiteral("DELETE FROM TAB_IDC WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imo;
        executa(*q);
    }

    if (parametroLigado(QStringLiteral("TAB_PR4"), QStringLiteral("PR4_TIP_RET_INQ_INAD"))) {
        const int dono = fgPegaProprietarioImovel(imo);
        // The charges are written only when the owner has exactly this one property under
        // administration; the tests run left to right, so with two or more the writing call isn't
        // even made.
        if (dono > 0 && contaImoveisProprietario(dono) == 1 && !fgGravaEncargosImovelDisponivel(imo, 1))
            throw FalhaRegistrada("Erro gravando encargos do imóvel disponível");
    }
}

// The contracts of the settled contract's family: its head and the head's children, and
// every contract up its chain of parents.
QVector<int> familiaContrato(int conIsn)
{
    QVector<int> familia = fgChavesDoTexto(fgListaContratosVinculados(conIsn));
    // Climbs parent by parent until a contract has none. The walk also stops at a contract already
    // in the list, which keeps parents that point at each other from looping forever.
    for (int pai = fgPegaContratoPai(conIsn); pai > 0 && !familia.contains(pai); pai = fgPegaContratoPai(pai))
        familia << pai;
    // The settled contract is taken out because the caller has already checked its own units.
    familia.removeAll(conIsn);
    return familia;
}

// The contract whose account each listed property's amount becomes, with the properties
// of each in list order. The settled contract's own units stay with it. A property that
// leaves at a renegotiation is no unit of the new contract: its amount is owed under the
// contract of the family that still holds its open unit, which the accounts generator
// accepts; a property held by none stays with the settled contract, which refuses it.
std::vector<std::pair<int, ListaImoveisCancelamento>>
contasProporcionaisPorContrato(const DadosContrato &c, int operacao, const ListaImoveisCancelamento &imoveis)
{
    std::vector<std::pair<int, ListaImoveisCancelamento>> grupos;
    // Finds the group of a contract or adds it at the end, so groups keep the order of first use.
    // The reference holds only until the next group is added, as the vector may move its elements;
    // use it at once.
    const auto grupo = [&](int contrato) -> ListaImoveisCancelamento & {
        for (auto &g : grupos)
            if (g.first == contrato)
                return g.second;
        grupos.emplace_back(contrato, ListaImoveisCancelamento());
        return grupos.back().second;
    };
    // Outside a renegotiation the whole list belongs to the settled contract, and no unit needs
    // looking up.
    if (operacao != operacao_cancelamento::Renegociacao) {
        grupo(c.isn) = imoveis;
        return grupos;
    }
    // Read at most once, and only when some property isn't a unit of the settled contract.
    QVector<int> familia;
    bool familiaLida = false;
    PoolQuery q;
    for (const ItemParcela &item : imoveis) {
        const int imo = item.Parcela.IsnImovel;
        q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_UNC WHERE CON_ISN = :pConIsn AND IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pConIsn")) = c.isn;
        q->param(QStringLiteral("pImoIsn")) = imo;
        q->open();
        const bool propria = q->field(0).asInteger() > 0;
        q->close();
        // The fallback, kept when the family is empty or none of its contracts has an open unit of
        // the property.
        int contrato = c.isn;
        if (!propria) {
            if (!familiaLida) {
                familia = familiaContrato(c.isn);
                familiaLida = true;
            }
            // If contracts 40 and 55 both have an open unit and the property points to 40, then 40
            // is taken; if it points to neither, 55 is, as the higher key.
            if (!familia.isEmpty()) {
                // The contract the property follows first, then the latest of the family.
                q->sql(QStringLiteral("SELECT UNC.CON_ISN FROM TAB_UNC UNC INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                                      "WHERE UNC.IMO_ISN = :pImoIsn AND UNC.UNC_DAT_FIM IS NULL AND UNC.CON_ISN")
                       + lista_chaves::em(familia)
                       + QStringLiteral("ORDER BY CASE WHEN UNC.CON_ISN = IMO.CON_ISN THEN 0 ELSE 1 END, UNC.CON_ISN DESC"));
                q->param(QStringLiteral("pImoIsn")) = imo;
                lista_chaves::atribui(*q, familia);
                q->open();
                if (!q->eof())
                    contrato = q->field(0).asInteger();
                q->close();
            }
        }
        grupo(contrato).push_back(item);
    }
    return grupos;
}

bool execucao(const DadosContrato &c, const ParametrosCancelamento &p, const ListaImoveisCancelamento &imoveis,
              const ListaContasCancelamento &contas)
{
    LogOnceGuard eventos;
    QString passo;
    QVector<int> chaves;
    // Keys stay in list order, duplicates included; the checks, the posting and the returns below
    // all go by this list and not by the contract's units.
    for (const ItemParcela &i : imoveis)
        chaves << i.Parcela.IsnImovel;

    // A rescission or closing without properties would end nothing: refused before any write.
    if (chaves.isEmpty() && p.Operacao != operacao_cancelamento::Renegociacao) {
        try {
            fgGravaEvento(50001, QStringLiteral("Não existem imóveis para o contrato em questão "), gPesIsnUsuario, 0,
                          kEntidadeContrato, c.isn);
        } catch (const std::exception &e) {
            // The refusal holds even if its event can't be written; the user is still notified and
            // the answer is still false.
            fgGravaLog(fgCarimbo() + QStringLiteral("Erro cancelando contrato  ") + QString::fromUtf8(e.what()));
        }
        fgNotificaEvento(QStringLiteral("Imóveis não encontrados !!"));
        return false;
    }

    // Answer per property. It is filled before the transaction so that no row stays locked while a
    // question waits for the user.
    QHash<int, bool> excluiGrupos;
    try {
        // 1. Owner statements already sent.
        if (!chaves.isEmpty()) {
            // The call's result says whether the check itself worked and `achou` what it found;
            // either a failed check or a statement already sent ends the operation before any
            // write.
            bool achou = false;
            if (!fgHaLancamentosRecibosEnviados(chaves, achou, p.Data))
                return false;
            if (achou) {
                // The event lists the keys, for instance "Código Imoveis: 12,15".
                fgGravaEvento(6026, QStringLiteral("Código Imoveis: ") + lista_chaves::texto(chaves), gPesIsnUsuario, 0,
                              kEntidadeContrato, c.isn);
                return false;
            }
        }
        // The property groups are asked about before any lock is taken.
        for (const ItemParcela &i : imoveis) {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_IDC WHERE IMO_ISN = :pImoIsn"));
            q->param(QStringLiteral("pImoIsn")) = i.Parcela.IsnImovel;
            q->open();
            // The `contains` test keeps a property listed twice from being asked about twice.
            if (q->field(0).asInteger() > 0 && !excluiGrupos.contains(i.Parcela.IsnImovel))
                excluiGrupos.insert(i.Parcela.IsnImovel,
                                    fgMostraPergunta(QStringLiteral("O Imóvel ") + fgPegaEnderecoImovel(i.Parcela.IsnImovel, true)
                                                         + QStringLiteral(" está inserido em grupos de imóveis. ") + u'\n'
                                                         + QStringLiteral("Deseja excluí-lo desse grupos de imóveis "),
                                                     QStringLiteral("Atenção !!"), 2, 0));
        }
    } catch (const std::exception &e) {
        falhaExecucao(passo, QString::fromUtf8(e.what()), c.isn);
        return false;
    }

    // These three are declared outside the inner block because they carry the failure past the end
    // of the transaction, to the report after it.
    bool falhou = false;
    QString mensagem;
    EventoPasso evento;
    {
        // The inner block sets the life of `tx`: leaving it without a commit undoes the writes
        // when the transaction is owned here, and only then is the failure recorded.
        OwnedTransaction tx(DM_GER->DB);
        try {
            // 3. Fine, apportioned over the properties by their own fines.
            if (p.CalculaMulta && parametroLigado(QStringLiteral("TAB_PR2"), QStringLiteral("PR2_TIP_COB_MUL_RES"))) {
                // Must precede step 8. The fine counts days up to the last open rent, and
                // returning a property gives future rents a CCO_DAT_REN, which would shorten that
                // count.
                iniciaPasso(passo, QStringLiteral(" Erro lançando multa rescisória .. "));
                PoolQuery q;
                // Weighs all the units of the contract, listed or not; DISTINCT keeps a property
                // with two units from counting twice.
                q->sql(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY IMO_ISN"));
                q->param(QStringLiteral("pConIsn")) = c.isn;
                QVector<int> unidades = lista_chaves::chaves(*q);
                q->close();
                QVector<double> pesos;
                Currency total;
                for (int imo : unidades) {
                    Currency multa = fgCalculaMultaRescisoriaImovel(c.isn, imo, p.MultiplicadorMulta, p.Data);
                    if (multa < Currency())
                        multa = Currency();     // a last rent already due owes nothing, and takes nothing from the others
                    // The weight and the total use the same floored fine. Fines of 300.00, -50.00
                    // and 100.00 become weights 300, 0 and 100 with a total of 400.00, not 350.00.
                    pesos << multa.toDouble();
                    total += multa;
                }
                const QVector<Currency> partes = fgRateiaValor(pesos, total);
                QHash<int, Currency> parteDe;
                for (int i = 0; i < unidades.size(); ++i)
                    parteDe[unidades[i]] = partes.value(i);
                for (int imo : chaves) {
                    // A listed property that is no unit of the contract has no share; the lookup
                    // then gives zero and it is skipped.
                    const Currency parte = parteDe.value(imo);
                    if (parte <= Currency())
                        continue;
                    QDate primeiro;
                    // Posted as due on the operation date itself. retornaImovel only touches
                    // accounts due after that date, so it leaves this one open.
                    if (!fgLancaConta(1, kTipoLancamentoMultaRescisoria, 0, 1, nullptr, primeiro, 1, false, gCrsIsnLoc, 0,
                                      kOrigemLancamentoDireto, false, 0, false, false, p.PrestaContas,
                                      kHistoricoMulta, parte, 1, 1, kHistoricoMulta.left(kTamanhoSigla),
                                      imo, imo, modo_lancamento::Imovel, p.Data, p.Data))
                        throw FalhaRegistrada("Erro lançando multa rescisória");
                }
            }

            // 4. Deposit refund.
            if (parametroLigado(QStringLiteral("TAB_PR4"), QStringLiteral("PR4_TIP_GER_CTA_CAU"))
                && fgPegaTipoFianca(c.isn) == 4) {
                // Runs even when no property is listed, since the deposit belongs to the contract
                // and not to a property.
                iniciaPasso(passo, QStringLiteral(" Erro lançando conta de caução .. "));
                PoolQuery q;
                q->sql(QStringLiteral("SELECT CON_VAL_CAU FROM TAB_CON WHERE CON_ISN = :pConIsn"));
                q->param(QStringLiteral("pConIsn")) = c.isn;
                q->open();
                if (!q->eof()) {
                    TRegNovaConta r;
                    r.IsnCentroResultado = gCrsIsnLoc;
                    r.IsnContrato = c.isn;
                    r.Numero = 1;
                    r.QtdParcelas = 1;
                    r.PeriodicidadeCorrecao = 1;
                    r.TipoValor = 1;
                    r.Sigla = QStringLiteral("CAUCAO");
                    r.Situacao = kSituacaoContaAberta;
                    r.DataLancamento = p.Data;
                    r.DataVencimento = p.Data;
                    // Read before the query is closed on the line below, which ends access to the
                    // row.
                    r.ValorOriginal = q->field(0).asCurrency();
                    r.Historico = QStringLiteral(" Caução contratual");
                    q->close();
                    // Posted against the contract's holder, launched and due on the operation
                    // date.
                    if (!fgNovaConta(1, gPr2CodCaucao, fgPegaTitularContrato(c.isn), r))
                        throw FalhaRegistrada("Erro lançando conta de caução");
                }
            }

            // The list can be empty here only at a renegotiation in which no property leaves;
            // steps 6 to 11 then have nothing to work on and are passed over.
            if (!chaves.isEmpty()) {
                // 6. The properties' amounts.
                iniciaPasso(passo, QStringLiteral("Erro gerando contas proporcionais .."));
                // One call per contract, since at a renegotiation the listed properties can belong
                // to different contracts of the family.
                for (const auto &[contrato, lista] : contasProporcionaisPorContrato(c, p.Operacao, imoveis))
                    if (!fgGeraContasContrato(contrato, lista, false, QStringLiteral("PROP."), p.Data))
                        throw FalhaRegistrada("Erro gerando contas proporcionais");

                // 7. The period's accounts again.
                iniciaPasso(passo, QStringLiteral("Erro relançando contas do período .."));
                for (const ItemContaCancelamento &item : contas) {
                    const clRegConta &a = *item.Conta;
                    QDate primeiro;
                    // Posts the amount owed again, due on the operation date. An account due 05/07
                    // with the operation on 20/06 gets a copy due 20/06; step 8 closes future
                    // accounts afterwards and doesn't reach the copy, which is no longer in the
                    // future.
                    if (!fgLancaConta(a.TipoLancamento == 2 ? 1 : 2, a.IsnTipoLancamento, 0, 1, nullptr, primeiro, 1, false,
                                      a.IsnCentroResultado, 0, kOrigemLancamentoDireto, false, 0, false, a.Garantida,
                                      a.PreContratada, a.Historico + QStringLiteral("(Relancamento)"), a.ValorDevido, 1, 1,
                                      a.Sigla, a.IsnImovel, a.IsnImovel, modo_lancamento::Imovel, p.Data, p.Data))
                        throw FalhaRegistrada("Erro relançando contas do período");
                }

                // 8. Each property returns.
                for (int i = 0; i < chaves.size(); ++i) {
                    retornaImovel(c, p, chaves[i], excluiGrupos.value(chaves[i], false), passo);
                    // An optional hook, called with the property's position in the list. It runs
                    // inside the transaction, so a standard exception thrown from it takes the
                    // path of any failing step.
                    if (gAposRetornoImovel)
                        gAposRetornoImovel(i);
                }

                // 9. The owners' empty statements, of every listed property.
                iniciaPasso(passo, QStringLiteral("Erro excluindo prestações de contas vazias .."));
                PoolQuery q;
                // Has to follow the whole loop of step 8: it is there that accounts are detached
                // from their statements, and a statement may only be empty after that.
                if (!fgExcluiPrestacoesContasVazias(fgProprietariosImoveis(chaves)))
                    throw FalhaRegistrada("Erro excluindo prestações de contas vazias");

                // 10. The contract's state.
                if (p.Operacao == operacao_cancelamento::Rescisao || p.Operacao == operacao_cancelamento::Encerramento) {
                    // The operation code itself is stored as the contract's status, in both
                    // columns, so the values of those constants are also database values. A
                    // renegotiation leaves the contract's status untouched.
                    iniciaPasso(passo, QStringLiteral("Erro atualizando o Status do Contrato .."));
                    q->sql(QStringLiteral("UPDATE TAB_CON SET SCN_ISN = :pOperacao, CON_STA = :pOperacao, CON_DAT_FIM = :pData "
                                          "WHERE CON_ISN = :pConIsn"));
                    q->param(QStringLiteral("pOperacao")) = p.Operacao;
                    q->param(QStringLiteral("pData")) = p.Data;
                    q->param(QStringLiteral("pConIsn")) = c.isn;
                    executa(*q);
                }

                // 11. The termination process learns of the rescission.
                if (p.Operacao == operacao_cancelamento::Rescisao) {
                    iniciaPasso(passo, QStringLiteral("Erro registrando ocorrência do processo CRM .."));
                    const int crm = fgLocalizaProcessoCrm(3, -1, textoChave(c.isn), 0);
                    // Finding no process is no failure; the rescission then goes on without an
                    // occurrence.
                    if (crm > 0) {
                        clCRMContratos processo;
                        if (!processo.CarregaProcesso(crm)
                            || !processo.GeraOcorrencia(36, QStringLiteral("Contrato Nº ") + c.codigo + QStringLiteral(" rescindido."),
                                                        crm::Registro, p.Data.startOfDay()))
                            throw FalhaRegistrada("Erro registrando ocorrência do processo CRM");
                    }
                }
            }
            // 12. The procedure's own event, committed with it.
            if (p.TipoEvento != 0) {
                // Comes last so that the event exists only if all the steps before it succeeded;
                // the commit follows directly.
                iniciaPasso(passo, QStringLiteral("Erro gravando evento de cancelamento .. "));
                fgGravaEvento(p.TipoEvento, p.HistoricoEvento, gPesIsnUsuario, 0, kEntidadeContrato, c.isn);
            }
            tx.commit();
        } catch (const std::exception &e) {
            falhou = true;
            mensagem = QString::fromUtf8(e.what());
            // Taken at once, before anything else can write or clear the last event.
            evento = eventoDoPasso();
            // The procedure's own event, gone with the rollback, is no failure's event.
            if (p.TipoEvento != 0 && evento.tipo == p.TipoEvento) {
                // Happens when the commit, or something after the event's writing, fails. The
                // record is cleared as well as the copy, because falhaExecucao writes event 4006
                // only when no last event remains.
                evento = {};
                fgLimpaUltimoEvento();
            }
            if (!tx.owns())
                throw;                  // the caller's transaction: the caller rolls back and reports
        }
    }
    if (falhou) {
        // Written after the rollback, so the event stays.
        falhaExecucao(passo, mensagem, c.isn, evento);
        // The step's failure is already logged and recorded, so the caller needs no report of its
        // own.
        return false;
    }
    return true;
}

} // namespace

QVector<int> fgProprietariosImoveis(const QVector<int> &imoveis)
{
    PoolQuery q;
    // An owner of several of the properties comes back once. The key list ends in a blank, so the
    // ORDER BY can follow it directly.
    q->sql(QStringLiteral("SELECT DISTINCT PCT.PES_ISN FROM TAB_PCT PCT INNER JOIN TAB_IMO IMO ON IMO.CTA_ISN = PCT.CTA_ISN "
                          "WHERE IMO.IMO_ISN") + lista_chaves::em(imoveis) + QStringLiteral("ORDER BY PCT.PES_ISN"));
    lista_chaves::atribui(*q, imoveis);
    return lista_chaves::chaves(*q);
}

void fgLiberaListasCancelamento(ListaImoveisCancelamento &imoveis, ListaContasCancelamento &contas)
{
    // Clearing destroys the entries, so no pointer or reference into either list may be kept
    // across this call.
    imoveis.clear();
    contas.clear();
}

bool fgProcessaCancelamentoContrato(const clContrato &contrato, int operacao, QString &cabecalho, const QDate &data,
                                    ListaImoveisCancelamento &imoveis, ListaContasCancelamento &contas)
{
    // Only the key of the object is used: the contract is read again from the database, and
    // changes not yet saved in the object have no effect.
    return fgProcessaCancelamentoContrato(contrato.Isn, operacao, cabecalho, data, imoveis, contas);
}

bool fgProcessaCancelamentoContrato(int conIsn, int operacao, QString &cabecalho, const QDate &data,
                                    ListaImoveisCancelamento &imoveis, ListaContasCancelamento &contas)
{
    DadosContrato c;
    try {
        c = leContrato(conIsn);
    } catch (const std::exception &e) {
        // The contract could not be read, so preview never runs; the lists are emptied here to
        // leave the caller the same state it would.
        LogOnceGuard eventos;
        fgLiberaListasCancelamento(imoveis, contas);
        const QString t = QString::asprintf("Erro Cancelando / Encerrando / Renovando Contrato (ISN=%d)", conIsn);
        eventos.falha(u' ' + t + u' ', t, e, kEntidadeContrato, conIsn);
        return false;
    }
    // leContrato leaves 0 for a contract it didn't find; the requested key is put back so that the
    // statements and failure texts carry it. With `tipo` still 0, only the accounts part runs for
    // such a contract.
    c.isn = conIsn;
    return preview(c, operacao, cabecalho, data, imoveis, contas);
}

bool fgCarregaImoveisExcluidos(int conIsn, int tcnIsn, ListaImoveisCancelamento &imoveis, const QDate &data,
                               ListaContasCancelamento &contas)
{
    // Unlike the preview, this computes nothing: amounts come as stored in IMX_VAL and CAL_VAL,
    // and only the date is the caller's.
    fgLiberaListasCancelamento(imoveis, contas);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT X.IMO_ISN, X.IMX_VAL, ") + kColunasEndereco
               + QStringLiteral("FROM TAB_IMX X INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = X.IMO_ISN ") + kJuncoesEndereco
               + QStringLiteral("WHERE X.CON_ISN = :pConIsn ORDER BY X.IMX_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        for (; !q->eof(); q->next()) {
            ItemParcela item;
            item.Texto = enderecoItem(*q, QStringLiteral(" "));
            item.Parcela.Data = data;
            item.Parcela.Valor = q->field(QStringLiteral("IMX_VAL")).asCurrency();
            // Kinds other than sale and rent, the season contract among them, get an empty sign.
            item.Parcela.Sigla = tcnIsn == kTipoVenda ? QStringLiteral("Venda")
                                 : tcnIsn == kTipoLocacao ? QStringLiteral("Aluguel") : QString();
            item.Parcela.ValorFixo = true;
            item.Parcela.IsnImovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
            imoveis.push_back(std::move(item));
        }
        q->close();
        // Leaves out type 21, which fgCarregaDiferencasNegociacao loads.
        q->sql(kSelecaoCal + QStringLiteral("AND CAL.TPL_ISN <> 21 ORDER BY CAL.CAL_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        for (; !q->eof(); q->next()) {
            auto conta = contaArmazenada(*q, data);
            // The caption is a sign here, minus for type 1 and plus otherwise, where the preview
            // writes "Pagar" and "Receber".
            const QString texto = conta->TipoLancamento == 1 ? QStringLiteral("( - )") : QStringLiteral("( + )");
            contas.push_back({texto, std::move(conta)});
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        // What was read before the failure stays in the lists, so they must not be used after
        // false.
        return false;
    }
}

bool fgCarregaDiferencasNegociacao(int conIsn, ListaContasCancelamento &contas, const QDate &data)
{
    contas.clear();
    try {
        PoolQuery q;
        q->sql(kSelecaoCal + QStringLiteral("AND CAL.TPL_ISN = 21 ORDER BY CAL.CAL_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        for (; !q->eof(); q->next()) {
            // These entries are told apart by the property's address and not by a sign; the text
            // is built from the same row as the account, before the query moves on.
            const QString texto = fgFormataEndereco(q->field(QStringLiteral("LOG_DES_TIP")).asString(),
                                                    q->field(QStringLiteral("IMO_DES_LOG")).asString(),
                                                    q->field(QStringLiteral("IMO_NUM_END")).asString(),
                                                    q->field(QStringLiteral("IMO_DES_COM")).asString());
            contas.push_back({texto, contaArmazenada(*q, data)});
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    }
}

Currency fgAlteraValorCancelamento(Currency atual)
{
    TfrmAlteraValorCancelamento dialogo;
    dialogo.DefineValorAtual(atual);
    // exec blocks until the user closes the dialog; its result and the present value both go to
    // ValorEscolhido, which settles the amount returned.
    return dialogo.ValorEscolhido(dialogo.exec(), atual);
}

bool fgAtualizaStatusContratoCancelado(const clContrato &contrato, const ParametrosCancelamento &parametros,
                                       const ListaImoveisCancelamento &imoveis, const ListaContasCancelamento &contas)
{
    // As in the preview, the object contributes only its key, and the status and kind are read
    // afresh.
    return fgAtualizaStatusContratoCancelado(contrato.Isn, parametros, imoveis, contas);
}

bool fgAtualizaStatusContratoCancelado(int conIsn, const ParametrosCancelamento &parametros,
                                       const ListaImoveisCancelamento &imoveis, const ListaContasCancelamento &contas)
{
    DadosContrato c;
    try {
        c = leContrato(conIsn);
        // Restores the requested key when the contract wasn't found, so the events of the
        // execution name it.
        c.isn = conIsn;
        return execucao(c, parametros, imoveis, contas);
    } catch (const std::exception &e) {
        // Inside a caller's transaction: the caller rolls back; the event waits for it.
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro cancelando contrato  ") + QString::fromUtf8(e.what()));
        // Within a caller's transaction false means that some writes may already have been made,
        // so the caller must roll back and not commit.
        return false;
    }
}
