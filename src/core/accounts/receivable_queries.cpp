/*
 * Answers single questions about accounts, contracts, receipts and banks by running short bound
 * queries, and builds a few amounts on top of them. Errors take one of three paths: lookups
 * wrapped in lookupOrLog log and answer a fallback, a few functions catch and log by themselves,
 * and the rest let the error reach the caller. After a wrapped lookup, a zero, false or empty
 * answer can therefore mean a logged failure as well as a missing row. The two contract discount
 * functions ask descontoContratoPorContas whether to read the unit rows or the payable instalment
 * accounts. Data is changed only when a receipt gets its bank document number and when a bank's
 * numbering starts over.
 */
#include "core/accounts/receivable_queries.h"

#include "core/accounts/account.h"
#include "core/accounts/account_values.h"
#include "core/accounts/statement_checks.h"
#include "core/contracts/contract_parameters.h"
#include "core/dates/dates.h"
#include "core/lookups/lookup_frame.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"

#include <QPair>
#include <QVector>
#include <stdexcept>

namespace {

// A refusal of fgPodeAlterarConta: its reason goes to the log before the abort message.
class Recusa : public std::runtime_error
{
public:
    // The base class gets a fixed word that is never logged; the reason stays a QString so that
    // its accented text needs no conversion on the way to the handler.
    explicit Recusa(const QString &motivo) : std::runtime_error("recusa"), m_motivo(motivo) {}
    const QString &motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

// The first instant after the day, for "on or before the day" whatever the time stored.
QDateTime diaSeguinte(const QDate &data)
{
    // Meant for a strict "<" comparison. For 31/01/2024 it answers 01/02/2024 00:00, so an account
    // due 31/01 at 18:30 still counts and one due on 01/02 does not.
    return data.addDays(1).startOfDay();
}

// Both contract discount functions take the choice from here, so they switch source together: unit
// discounts when the parameter is off, payable instalment accounts when it is on.
bool descontoContratoPorContas()
{
    return gPrmTipDescCtr == codes::chave_liga::Ligado;
}

} // namespace

int fgPegaTipoLancamentoConta(int ccoIsn)
{
    // Not wrapped in lookupOrLog: a database error reaches the caller, so it cannot be mistaken
    // for an account without an entry type.
    return lookupInteger(QStringLiteral("SELECT TPL_ISN FROM TAB_CCO WHERE CCO_ISN = :pCcoIsn"),
                         {{QStringLiteral("pCcoIsn"), ccoIsn}}, QStringLiteral("TPL_ISN"));
}

bool fgVerificaTipoLancamentoEncargo(int tplIsn)
{
    return lookupOrLog(QStringLiteral(" Erro verificando se o tipo de lançamento é encargo .. "), false, [&] {
        return lookupInteger(QStringLiteral("SELECT TPL_TIP FROM TAB_TPL WHERE TPL_ISN = :pTplIsn"),
                             {{QStringLiteral("pTplIsn"), tplIsn}}, QStringLiteral("TPL_TIP"))
               == codes::categoria_lancamento::Encargo;
    });
}

QString fgPegaGrupoTipoLancamento(int tplIsn, int natureza)
{
    return lookupOrLog(QStringLiteral(" Erro capturando grupo do tipo de lancamento .. "), QString(), [&] {
        // An entry type may be linked to several groups of the same nature; the order makes the
        // link with the lowest TGR_ISN decide, so the answer does not vary between runs.
        return lookupText(QStringLiteral("SELECT GRC.GRC_DES FROM TAB_TGR TGR "
                                         "INNER JOIN TAB_GRC GRC ON GRC.GRC_ISN = TGR.GRC_ISN "
                                         "WHERE TGR.TPL_ISN = :pTplIsn AND GRC.GRC_TIP_NAT = :pNatureza "
                                         "ORDER BY TGR.TGR_ISN"),
                          {{QStringLiteral("pTplIsn"), tplIsn}, {QStringLiteral("pNatureza"), natureza}},
                          QStringLiteral("GRC_DES"));
    });
}

bool fgVerificaReferenciaAntecipada(int conIsn, int tplIsn)
{
    return lookupExists(QStringLiteral("SELECT RPE_ISN FROM TAB_RPE "
                                       "WHERE CON_ISN = :pConIsn AND TPL_ISN = :pTplIsn AND RPE_TIP_ANT = :pAntecipada"),
                        {{QStringLiteral("pConIsn"), conIsn},
                         {QStringLiteral("pTplIsn"), tplIsn},
                         {QStringLiteral("pAntecipada"), codes::referencia_antecipada::Antecipada}});
}

bool fgVerificaIsencaoTipoLancamento(int ctaIsn, int tplIsn)
{
    return lookupOrLog(
        QStringLiteral(" Erro verificando isenção para tipo de lançamento do ctr. de administração"), false, [&] {
            // The subquery goes one step only: an exemption held by a contract whose CTA_ISN_NEG
            // is this one counts, but one held two renegotiations away does not. The parameter
            // appears twice in the text and is bound once by name.
            return lookupExists(QStringLiteral("SELECT LIT.LIT_ISN FROM TAB_LIT LIT WHERE LIT.TPL_ISN = :pTplIsn "
                                               "AND (LIT.CTA_ISN = :pCtaIsn OR LIT.CTA_ISN IN "
                                               "(SELECT CTA.CTA_ISN FROM TAB_CTA CTA WHERE CTA.CTA_ISN_NEG = :pCtaIsn))"),
                                {{QStringLiteral("pTplIsn"), tplIsn}, {QStringLiteral("pCtaIsn"), ctaIsn}});
        });
}

Currency fgSomaDescontoPagamentos(int ccoIsn)
{
    return lookupOrLog(QStringLiteral(" "), Currency(), [&] {
        const Currency soma =
            lookupMoney(QStringLiteral("SELECT SUM(PPG_VAL_DES) AS TOTAL FROM TAB_PPG "
                                       "WHERE CCO_ISN = :pCcoIsn AND PPG_TIP_EST = :pValida"),
                        {{QStringLiteral("pCcoIsn"), ccoIsn},
                         {QStringLiteral("pValida"), codes::parcela_pagamento_sta::Valida}},
                        QStringLiteral("TOTAL"));
        // Only a positive sum passes. Valid parts of 10.00 and -15.00 add up to -5.00 and answer
        // 0, so callers never get a negative discount.
        return soma > Currency() ? soma : Currency();
    });
}

Currency fgPegaDescontoPontualidade(int imoIsn, int conIsn)
{
    return lookupOrLog(
        QStringLiteral(" Erro carregando valor do desconto por pontualidade para o imóvel do recibo .. "), Currency(),
        [&] {
            // The same property can have more than one unit row in a contract; the descending key
            // puts the newest one first, and its discount is the one used.
            return lookupMoney(QStringLiteral("SELECT UNC_VAL_DES_PON FROM TAB_UNC "
                                              "WHERE CON_ISN = :pConIsn AND IMO_ISN = :pImoIsn ORDER BY UNC_ISN DESC"),
                               {{QStringLiteral("pConIsn"), conIsn}, {QStringLiteral("pImoIsn"), imoIsn}},
                               QStringLiteral("UNC_VAL_DES_PON"));
        });
}

int fgPegaCondominioImovel(int imoIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando condominio do imovel .. "), 0, [&] {
        // The key answered here is what fgPegaDescontoPontualidadeCondominio takes to find the
        // condominium's own punctuality discount.
        return lookupInteger(QStringLiteral("SELECT CDM_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"),
                             {{QStringLiteral("pImoIsn"), imoIsn}}, QStringLiteral("CDM_ISN"));
    });
}

Currency fgPegaDescontoPontualidadeCondominio(int cdmIsn)
{
    return lookupOrLog(
        QStringLiteral(" Erro capturando valor de desconto por pontualidade do condominio do imovel .. "), Currency(),
        [&] {
            return lookupMoney(QStringLiteral("SELECT CDM_VAL_DES_PONT FROM TAB_CDM WHERE CDM_ISN = :pCdmIsn"),
                               {{QStringLiteral("pCdmIsn"), cdmIsn}}, QStringLiteral("CDM_VAL_DES_PONT"));
        });
}

Currency fgCalculaDescontoContrato(int conIsn, bool somenteMes, bool incluiEncargos, const QDate &data)
{
    // The family of linked contracts and the month limits serve the account branch only; the unit
    // branch looks at conIsn alone. For a date of 15/02/2024 the limits are 01/02 and 29/02.
    const QVector<int> familia = fgChavesDoTexto(fgListaContratosVinculados(conIsn));
    const QDate primeiroDia(data.year(), data.month(), 1);
    const QDate ultimoDia(data.year(), data.month(), fgCalculaDiasMes(data.month(), data.year()));

    Currency total;
    if (!descontoContratoPorContas()) {
        PoolQuery q;
        // DISTINCT works on the value, not on the unit: units with discounts of 50.00, 50.00 and
        // 30.00 give 80.00, not 130.00. Neither the date nor the two switches affect this branch.
        q->sql(QStringLiteral("SELECT DISTINCT UNC_VAL_DES FROM TAB_UNC WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        for (; !q->eof(); q->next())
            total += q->field(QStringLiteral("UNC_VAL_DES")).asCurrency();
        return total;
    }

    // Keys and due dates are gathered first and the accounts loaded afterwards, so the query's
    // block has ended before CarregaConta starts its own work for each account.
    QVector<QPair<int, QDate>> contas;
    {
        PoolQuery q;
        // Without the month switch every earlier due date counts too.
        q->sql(QStringLiteral("SELECT CCO.CCO_ISN, CCO.CCO_DAT_VEN FROM TAB_CCO CCO "
                              "INNER JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                              "WHERE CCO.CON_ISN IN (")
               + fgParametrosListaChaves(QStringLiteral("pCon"), int(familia.size()))
               + QStringLiteral(") AND TPL.TPL_TIP = :pParcela AND CCO.CCO_DAT_REN IS NULL "
                                "AND CCO.CCO_TIP_LAN = :pPagar AND CCO.CCO_DAT_VEN < :pFim ")
               + (somenteMes ? QStringLiteral("AND CCO.CCO_DAT_VEN >= :pInicio ") : QString())
               + QStringLiteral("ORDER BY CCO.CCO_DAT_VEN DESC"));
        // The prefix and the count must match those given to fgParametrosListaChaves in the
        // statement above; a change to one without the other leaves list parameters unbound or
        // unknown.
        fgAtribuiListaChaves(*q, QStringLiteral("pCon"), familia, int(familia.size()));
        q->param(QStringLiteral("pParcela")) = codes::categoria_lancamento::Parcela;
        q->param(QStringLiteral("pPagar")) = codes::tipo_lancamento::Pagar;
        q->param(QStringLiteral("pFim")) = diaSeguinte(ultimoDia);
        // Bound under the same condition that puts :pInicio into the statement, so the text and
        // its parameters stay in step.
        if (somenteMes)
            q->param(QStringLiteral("pInicio")) = primeiroDia.startOfDay();
        q->open();
        for (; !q->eof(); q->next())
            contas.append({q->field(QStringLiteral("CCO_ISN")).asInteger(),
                           q->field(QStringLiteral("CCO_DAT_VEN")).asDate()});
    }
    // Each account at its own due date; one that does not load adds nothing.
    for (const auto &[ccoIsn, vencimento] : contas) {
        // A fresh object for each account, so no amount from the one before can remain in it when
        // a load fails or fills only some fields.
        clRegConta conta;
        if (!conta.CarregaConta(ccoIsn, false, vencimento))
            continue;
        // A paid account with 100.00 of original value, 2.00 of interest and 10.00 of fine adds
        // 112.00 with charges included and 100.00 without. The switch has no effect on an open
        // account, which adds ValorDevido as loaded.
        if (conta.Quitacao == codes::quitacao::Quitada) {
            total += conta.PagoOriginal;
            if (incluiEncargos)
                total += conta.PagoJuros + conta.PagoMulta;
        } else {
            total += conta.ValorDevido;
        }
    }
    return total;
}

Currency fgPegaDescontoContrato(int conIsn, bool intervalo, const QDate &de, const QDate &ate)
{
    // The ascending order makes the smallest discount the first: units with 50.00 and 30.00 answer
    // 30.00 here, while fgCalculaDescontoContrato adds them to 80.00.
    if (!descontoContratoPorContas())
        return lookupMoney(QStringLiteral("SELECT DISTINCT UNC_VAL_DES FROM TAB_UNC WHERE CON_ISN = :pConIsn "
                                          "ORDER BY UNC_VAL_DES"),
                           {{QStringLiteral("pConIsn"), conIsn}}, QStringLiteral("UNC_VAL_DES"));
    // The latest instalment, cancelled ones included; from `de` on only with the range switch.
    PoolQuery q;
    // Unlike fgCalculaDescontoContrato, this reads the one contract and not its family, takes the
    // original value without loading the account, and does not filter on CCO_DAT_REN. When two
    // instalments share the latest due date, the higher CCO_ISN wins.
    q->sql(QStringLiteral("SELECT CCO.CCO_VAL_ORI FROM TAB_CCO CCO "
                          "INNER JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                          "WHERE CCO.CON_ISN = :pConIsn AND TPL.TPL_TIP = :pParcela "
                          "AND CCO.CCO_TIP_LAN = :pPagar AND CCO.CCO_DAT_VEN < :pAte ")
           + (intervalo ? QStringLiteral("AND CCO.CCO_DAT_VEN >= :pDe ") : QString())
           + QStringLiteral("ORDER BY CCO.CCO_DAT_VEN DESC, CCO.CCO_ISN DESC"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->param(QStringLiteral("pParcela")) = codes::categoria_lancamento::Parcela;
    q->param(QStringLiteral("pPagar")) = codes::tipo_lancamento::Pagar;
    // The upper limit holds with or without the range switch, and `ate` itself is included in
    // full. `de` is bound only when the switch has put its condition into the statement.
    q->param(QStringLiteral("pAte")) = diaSeguinte(ate);
    if (intervalo)
        q->param(QStringLiteral("pDe")) = de.startOfDay();
    q->open();
    // No matching instalment answers zero, the same as an instalment whose original value is zero.
    return q->eof() ? Currency() : q->field(QStringLiteral("CCO_VAL_ORI")).asCurrency();
}

Currency fgCalculaParteProprietarioUnidade(int conIsn, int imoIsn, int pesIsn)
{
    // Declared outside the try so that the handler can answer it. It is assigned only in the last
    // step, so an error at any earlier point answers zero.
    Currency valor;
    try {
        // The owner's share in the administration contract the property is under now.
        const double participacao = lookupRow(
            QStringLiteral("SELECT PCT.PCT_PCT FROM TAB_IMO IMO "
                           "INNER JOIN TAB_IMN IMN ON IMN.IMO_ISN = IMO.IMO_ISN AND IMN.CTA_ISN = IMO.CTA_ISN "
                           "INNER JOIN TAB_PCT PCT ON PCT.CTA_ISN = IMN.CTA_ISN "
                           "WHERE IMO.IMO_ISN = :pImoIsn AND PCT.PES_ISN = :pPesIsn"),
            {{QStringLiteral("pImoIsn"), imoIsn}, {QStringLiteral("pPesIsn"), pesIsn}}, 0.0,
            [](const Query &q) { return q.field(QStringLiteral("PCT_PCT")).asFloat(); });
        // The newest unit row decides, as in fgPegaDescontoPontualidade. A person without a share
        // in the current administration contract gets a share of 0.0, and so a part of zero.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT UNC_VAL, UNC_VAL_DES FROM TAB_UNC "
                              "WHERE CON_ISN = :pConIsn AND IMO_ISN = :pImoIsn ORDER BY UNC_ISN DESC"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();
        if (q->eof())
            return valor;
        const Currency unidade =
            q->field(QStringLiteral("UNC_VAL")).asCurrency() - q->field(QStringLiteral("UNC_VAL_DES")).asCurrency();
        // The percentage is applied to the value after the discount, and rounding happens once, at
        // the end. A unit of 1,000.05 with a discount of 100.00 leaves 900.05; a share of 50
        // percent is 450.025, which half-even rounding turns into 450.02.
        valor = conta_dinheiro::multiplica(unidade, (long double)(participacao) / 100.0L).roundedHalfEven();
        return valor;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return valor;
    }
}

Currency fgCalculaValorPagamentoConta(int ccoIsn, Currency valor1, Currency valor2, Currency valor3, Currency valor4,
                                      Currency desconto, Currency deduzir)
{
    // The unit's discount is looked up only when the caller passes none and there is an account to
    // start from; with a ccoIsn of 0 the discount stays zero.
    if (desconto.isZero() && ccoIsn > 0)
        desconto = lookupMoney(QStringLiteral("SELECT UNC.UNC_VAL_DES_PON FROM TAB_CCO CCO "
                                              "LEFT JOIN TAB_UNC UNC ON UNC.CON_ISN = CCO.CON_ISN "
                                              "AND UNC.IMO_ISN = CCO.IMO_ISN "
                                              "WHERE CCO.CCO_ISN = :pCcoIsn ORDER BY UNC.UNC_ISN DESC"),
                               {{QStringLiteral("pCcoIsn"), ccoIsn}}, QStringLiteral("UNC_VAL_DES_PON"));
    const Currency soma = valor1 + valor2 + valor3 + valor4;
    // The discount decides whether `deduzir` applies and is not itself subtracted. With amounts of
    // 100.00, 20.00, 5.00 and 0.00 and 10.00 to deduct, the answer is 115.00 without a punctuality
    // discount, and 125.00 with one of any size.
    return desconto.isZero() ? soma - deduzir : soma;
}

bool fgPodeAlterarConta(int ccoIsn)
{
    clRegConta conta;
    // The load comes before the try: a load that answers false ends here without a log line from
    // this function, and an exception from it goes to the caller. It also supplies the due date
    // that the next check needs.
    if (!conta.CarregaConta(ccoIsn, false, fgPegaDataServidor()))
        return false;
    try {
        bool achou = false;
        // The refusal needs both the call's true answer and the flag it sets in `achou`.
        if (fgHaLancamentosEnviadosConta(ccoIsn, achou, conta.DataVencimento) && achou)
            throw Recusa(QStringLiteral(
                "Operação não será possível devido haver PC enviada que será afetada por esse procedimento !! "));
        // One owner transfer entry born from this account is enough to refuse, whether fully or
        // partly paid.
        const bool repasseQuitado = lookupExists(
            QStringLiteral("SELECT PTC_ISN FROM TAB_PTC WHERE CCO_ISN_ORI = :pCcoIsn "
                           "AND (PTC_TIP_QTD = :pQuitado OR PTC_TIP_QTD = :pParcial)"),
            {{QStringLiteral("pCcoIsn"), ccoIsn},
             {QStringLiteral("pQuitado"), codes::quitacao_lancamento_proprietario::Quitado},
             {QStringLiteral("pParcial"), codes::quitacao_lancamento_proprietario::ParcialmenteQuitado}});
        if (repasseQuitado)
            throw Recusa(QStringLiteral("Operação não será possível devido ao Repasse ao Proprietário, ") + QChar(u'\r')
                         + QStringLiteral("correspondente a essa conta, já estar quitado ou parcialmente quitado"));
        return true;
    } catch (const Recusa &r) {
        // Recusa is itself a std::exception, so its handler must stand before the general one;
        // otherwise the log would show only the fixed word "recusa". The line joins the reason and
        // the ContaAbortada message.
        fgGravaLog(fgCarimbo() + r.motivo() + QString::fromUtf8(ContaAbortada().what()));
        return false;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
}

QString fgPegaMesReferencia(const QDate &data)
{
    QDate referencia = data;
    // The limit day itself still belongs to the month before. With a limit of 10, a due date of
    // 10/03/2024 gives 02/2024 and 11/03/2024 gives 03/2024, while 05/01/2024 goes back over the
    // year to 12/2023. A limit of zero or below turns the shift off.
    if (gPr2DiaMaxRefAnt > 0 && data.day() <= gPr2DiaMaxRefAnt)
        referencia = fgIncrementaData(udMeses, -1, data);
    return referencia.toString(QStringLiteral("MM/yyyy"));
}

int fgPegaTipoNumeracaoBanco(int bcoIsn)
{
    return lookupInteger(QStringLiteral("SELECT BCO_TIP_NUM FROM TAB_BCO WHERE BCO_ISN = :pBcoIsn"),
                         {{QStringLiteral("pBcoIsn"), bcoIsn}}, QStringLiteral("BCO_TIP_NUM"));
}

int fgPegaNumeroBancoRecibo(int repIsn)
{
    return lookupOrLog(QStringLiteral(" "), 0, [&] {
        // The inner join drops a receipt that has no bank, so it answers 0 just as an unknown
        // receipt does.
        return lookupInteger(QStringLiteral("SELECT BCO.BCO_NUM FROM TAB_REP REP "
                                            "INNER JOIN TAB_BCO BCO ON BCO.BCO_ISN = REP.BCO_ISN "
                                            "WHERE REP.REP_ISN = :pRepIsn"),
                             {{QStringLiteral("pRepIsn"), repIsn}}, QStringLiteral("BCO_NUM"));
    });
}

QString fgPegaNossoNumeroRecibo(int repIsn)
{
    return lookupOrLog(QStringLiteral(" "), QString(), [&] {
        return lookupText(QStringLiteral("SELECT REP_NUM_DOC_BCO FROM TAB_REP WHERE REP_ISN = :pRepIsn"),
                          {{QStringLiteral("pRepIsn"), repIsn}}, QStringLiteral("REP_NUM_DOC_BCO"));
    });
}

bool fgGravaNossoNumeroRecibo(int repIsn, const QString &numeroDocumento)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Update TAB_REP Set REP_NUM_DOC_BCO = :pNumDocBco Where REP_ISN = :pRepIsn"));
        q->param(QStringLiteral("pNumDocBco")) = numeroDocumento;
        q->param(QStringLiteral("pRepIsn")) = repIsn;
        // The number of rows changed is not looked at: true means that the statement ran without
        // error, also when no receipt has that key.
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro gravando nosso número do banco no recibo (")
                   + QString::number(repIsn) + QStringLiteral(") .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool fgReiniciaNumeracaoBanco(int bcoIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT BCO_NUM_ATU, BCO_NUM_FIM, BCO_NUM_INI FROM TAB_BCO WHERE BCO_ISN = :pBcoIsn"));
        q->param(QStringLiteral("pBcoIsn")) = bcoIsn;
        q->open();
        // An unknown bank has no numbering to restart, which counts as success.
        if (q->eof())
            return true;
        // All three are copied out while the row is open, because the same query is closed and
        // reused for the update below.
        const QString atual = q->field(QStringLiteral("BCO_NUM_ATU")).asString();
        const QString final_ = q->field(QStringLiteral("BCO_NUM_FIM")).asString();
        const QString inicial = q->field(QStringLiteral("BCO_NUM_INI")).asString();
        // Equality of text, not of number: "0999" and "999" differ and restart nothing. The
        // initial number is written back as the text that was read.
        if (atual == final_) {
            q->close();
            q->clearParams();
            q->sql(QStringLiteral("UPDATE TAB_BCO SET BCO_NUM_ATU = :pNumIni WHERE BCO_ISN = :pBcoIsn"));
            q->param(QStringLiteral("pNumIni")) = inicial;
            q->param(QStringLiteral("pBcoIsn")) = bcoIsn;
            q->execSql();
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro tratando numeração bancária .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}

int fgPegaNumeroRecibo(int repIsn)
{
    // A missing receipt and a logged error both answer 0.
    return lookupOrLog(QStringLiteral(" Erro carregando o número de Recibo/PC .. "), 0, [&] {
        return lookupInteger(QStringLiteral("SELECT REP_NUM FROM TAB_REP WHERE REP_ISN = :pRepIsn"),
                             {{QStringLiteral("pRepIsn"), repIsn}}, QStringLiteral("REP_NUM"));
    });
}
