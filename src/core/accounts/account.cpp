/*
 * Loads one account into a clRegConta and derives its balance, discounts, interest, fine and
 * amount due at a reference date. CarregaConta takes the row from an active batch or from its own
 * query, CarregaRegistro takes a row the caller already has, and both end in carregaProtegido,
 * which turns exceptions from carrega into a false answer. carrega works in a fixed order, since
 * each step uses fields that earlier ones set: columns, related data, payments, current value,
 * grace, charges, punctuality discount. The charge date is kept in the global
 * gDataReferenciaConta, so each load replaces the date that CalculaMultaJuros will use.
 * RetiraGarantia works on an account already loaded.
 */
#include "core/accounts/account.h"

#include "core/accounts/account_batch.h"
#include "core/accounts/account_row.h"
#include "core/accounts/account_values.h"
#include "core/accounts/receivable_queries.h"
#include "core/accounts/statement_checks.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"

namespace {

namespace tpl = codes::tipo_lancamento_fixo;

// The trailing space separates this text from the error message in the log line; the event text
// below carries no message and so has no space.
const QString kErroInicializando = QStringLiteral("Erro Inicializando Conta ");
const QString kEventoInicializando = QStringLiteral("Erro Inicializando Conta");

// What the load reads besides the row, one look-up after the other, each only when the
// account needs it.
DadosRelacionadosConta leDadosRelacionados(const RegistroConta &r)
{
    // A look-up that finds no row leaves its fields as constructed and raises no error, so a
    // missing person or centre does not stop the load.
    DadosRelacionadosConta d;
    {
        // The person and the result centre on one pool query.
        PoolQuery q;
        q->sql(QStringLiteral("Select PES_NOM From TAB_PES Where PES_ISN = :pPesIsn "));
        q->param(QStringLiteral("pPesIsn")) = r.PES_ISN;
        q->open();
        if (!q->eof())
            d.nomePessoa = q->field(QStringLiteral("PES_NOM")).asString();
        // The same query object runs a second statement, so the first is closed and its pPesIsn
        // parameter dropped before the new text is set.
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("Select CRS_DES From TAB_CRS Where CRS_ISN = :pCrsIsn "));
        q->param(QStringLiteral("pCrsIsn")) = r.CRS_ISN;
        q->open();
        if (!q->eof())
            d.descricaoCentro = q->field(QStringLiteral("CRS_DES")).asString();
    }
    {
        PoolQuery q;
        q->sql(QStringLiteral("Select TPL_DES, TPL_TIP From TAB_TPL Where TPL_ISN = :TipoLanc"));
        q->param(QStringLiteral("TipoLanc")) = r.TPL_ISN;
        q->open();
        if (!q->eof()) {
            d.descricaoTipo = q->field(QStringLiteral("TPL_DES")).asString();
            d.tipoParcela = q->field(QStringLiteral("TPL_TIP")).asInteger();
        }
    }
    // Looked up only with the parameter on; carrega tests the parameter again before it adds the
    // reference to the description.
    if (gPr2TipRefAnt)
        d.referenciaAntecipada = fgVerificaReferenciaAntecipada(r.CON_ISN, r.TPL_ISN);
    if (r.CON_ISN != 0) {
        {
            PoolQuery q;
            q->sql(QStringLiteral("Select CON_VAL_JUR, CON_VAL_MUL, CON_NOM, CON_NUM_DIA_CAR, CON_QTD_DIA_CAR, "
                                  "TCN_ISN From TAB_CON Where CON_ISN = :Contrato"));
            q->param(QStringLiteral("Contrato")) = r.CON_ISN;
            q->open();
            if (!q->eof()) {
                // Tells a contract row that was found from a key without a row. In the second case
                // carrega leaves the rates, name and grace at their zero or empty values, which
                // zero rates alone could not show.
                d.temContrato = true;
                d.contratoJuros = q->field(QStringLiteral("CON_VAL_JUR")).asCurrency();
                d.contratoMulta = q->field(QStringLiteral("CON_VAL_MUL")).asCurrency();
                d.nomeContrato = q->field(QStringLiteral("CON_NOM")).asString();
                d.diaCarencia = q->field(QStringLiteral("CON_NUM_DIA_CAR")).asInteger();
                d.diasCarencia = q->field(QStringLiteral("CON_QTD_DIA_CAR")).asInteger();
                d.tipoContrato = q->field(QStringLiteral("TCN_ISN")).asInteger();
            }
        }
        if (r.TPL_ISN == tpl::Aluguel) {
            // The contract's unit of this property; of several, the latest.
            PoolQuery q;
            // The left join keeps the contract's row even when no unit matches the property, so
            // eof() here means that the contract itself was not found. Only the first row is read,
            // hence the descending order.
            q->sql(QStringLiteral("Select UNC.UNC_VAL_DES_PON From TAB_CON CON "
                                  "Left Join TAB_UNC UNC On UNC.CON_ISN = CON.CON_ISN And UNC.IMO_ISN = :pImoIsn "
                                  "Where CON.CON_ISN = :Contrato Order By UNC.UNC_ISN Desc"));
            q->param(QStringLiteral("pImoIsn")) = r.IMO_ISN;
            q->param(QStringLiteral("Contrato")) = r.CON_ISN;
            q->open();
            if (!q->eof())
                d.descontoUnidade = q->field(QStringLiteral("UNC_VAL_DES_PON")).asCurrency();
        } else if (r.TPL_ISN == gPr2CodCond) {
            // The condominium's discount is found through the property, not the contract, yet it
            // is read only for an account that has a contract, as step 7 of carrega uses it under
            // the same condition.
            d.descontoCondominio = fgPegaDescontoPontualidadeCondominio(fgPegaCondominioImovel(r.IMO_ISN));
        }
    }
    if (r.CTA_ISN != 0) {
        PoolQuery q;
        q->sql(QStringLiteral("Select CTA_DES, CTA_NUM_DIA From TAB_CTA Where CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = r.CTA_ISN;
        q->open();
        if (!q->eof()) {
            d.descricaoContratoAdm = q->field(QStringLiteral("CTA_DES")).asString();
            d.diaContratoAdm = q->field(QStringLiteral("CTA_NUM_DIA")).asInteger();
        }
    }
    return d;
}

// The live payment parts of the account, in key order.
std::vector<clRegParcelaPagamento> lePagamentos(int ccoIsn)
{
    // An account without valid parts gives an empty list, not an error. carrega calls this only
    // when no batch list was handed in and the account is not open.
    std::vector<clRegParcelaPagamento> partes;
    PoolQuery q;
    q->sql(QStringLiteral("Select PPG_ISN, PAG_ISN, PPG_VAL_ORI, PPG_VAL_COR, PPG_VAL_JUR, PPG_VAL_MUL, "
                          "PPG_VAL_COR_MON, PPG_VAL_DES, PPG_NUM_REC, PPG_PCT, PPG_DAT_PAG From TAB_PPG "
                          "Where CCO_ISN = :Conta And PPG_TIP_EST = :pValida Order By PPG_ISN"));
    q->param(QStringLiteral("Conta")) = ccoIsn;
    q->param(QStringLiteral("pValida")) = codes::parcela_pagamento_sta::Valida;
    q->open();
    for (; !q->eof(); q->next())
        partes.push_back(fgLeParcelaPagamento(*q));
    return partes;
}

} // namespace

clRegParcelaPagamento fgLeParcelaPagamento(const Query &q)
{
    // The columns are read by name, so a query passed in must select all of them; a column added
    // here must also go into the Select of lePagamentos.
    clRegParcelaPagamento p;
    p.IsnParcelaPagamento = q.field(QStringLiteral("PPG_ISN")).asInteger();
    p.IsnPagamento = q.field(QStringLiteral("PAG_ISN")).asInteger();
    p.ValorOriginal = q.field(QStringLiteral("PPG_VAL_ORI")).asCurrency();
    p.ValorCorrecao = q.field(QStringLiteral("PPG_VAL_COR")).asCurrency();
    p.ValorJuros = q.field(QStringLiteral("PPG_VAL_JUR")).asCurrency();
    p.ValorMulta = q.field(QStringLiteral("PPG_VAL_MUL")).asCurrency();
    p.ValorCorrecaoMonetaria = q.field(QStringLiteral("PPG_VAL_COR_MON")).asCurrency();
    p.ValorDesconto = q.field(QStringLiteral("PPG_VAL_DES")).asCurrency();
    p.NumeroRecibo = q.field(QStringLiteral("PPG_NUM_REC")).asInteger();
    p.Percentual = q.field(QStringLiteral("PPG_PCT")).asFloat();
    p.DataPagamento = q.field(QStringLiteral("PPG_DAT_PAG")).asDate();
    return p;
}

// Drops only the key, the error text and the two lists. After a failed load the other fields may
// hold values of the new row or of an earlier load, so callers must go by the returned false or by
// Isn being 0.
void clRegConta::limpa()
{
    Isn = 0;
    ErroCarga.clear();
    Pagamentos.clear();
    LancamentosPC.reset();
}

bool clRegConta::CarregaConta(int conta, bool lancamentosPC, const QDate &referencia)
{
    // Declared outside the try so that the handler can reach it. Errors inside carregaProtegido
    // are caught and reported there, so the handler below deals only with finding and reading the
    // row.
    LogOnceGuard eventos;
    try {
        // An account that the active batch does not hold falls through to the query below, so a
        // batch never limits which accounts can be loaded.
        if (LoteContas *lote = LoteContas::ativo()) {
            if (const LoteContas::ContaLida *lida = lote->conta(conta)) {
                // A copy: a load may load other accounts, and the batch may then read another block.
                const LoteContas::ContaLida copia = *lida;
                // The pointers refer to the local copy, which lives until the call returns.
                // Passing them spares carrega the related look-ups and the payment query.
                return carregaProtegido(copia.registro, &copia.dados, &copia.pagamentos, lancamentosPC, referencia,
                                        true, QDate());
            }
        }
        RegistroConta registro;
        {
            // The inner block ends this query object's life before the load starts queries of its
            // own; registro is declared outside it to survive.
            PoolQuery q;
            q->sql(QStringLiteral("Select CCO.*, TPL.TPL_DES, TPL.TPL_TIP From TAB_CCO CCO "
                                  "Left Join TAB_TPL TPL On TPL.TPL_ISN = CCO.TPL_ISN "
                                  "Where CCO.CCO_ISN = :Conta"));
            q->param(QStringLiteral("Conta")) = conta;
            q->open();
            // The specific event is written before the throw, so by the engine's convention the
            // handler adds its log line but no general event. For key 57 the text reads "Conta
            // (ISN 57) Inexistente".
            if (q->recordCount() != 1) {
                fgGravaEvento(codes::tipo_evento::ContaInexistente,
                              QStringLiteral("Conta (ISN %d) Inexistente").replace(QStringLiteral("%d"),
                                                                                    QString::number(conta)),
                              gPesIsnUsuario, 0, codes::entidade_evento::Nenhuma, 0);
                throw ContaAbortada();
            }
            registro = fgLeRegistroConta(*q);
        }
        return carregaProtegido(registro, nullptr, nullptr, lancamentosPC, referencia, true, QDate());
    } catch (const std::exception &e) {
        eventos.falha(kErroInicializando, kEventoInicializando, e);
        // limpa also empties ErroCarga, so the message has to be stored after it.
        limpa();
        ErroCarga = QString::fromUtf8(e.what());
        return false;
    }
}

bool clRegConta::CarregaRegistro(const Query &linha, bool lancamentosPC, const QDate &referencia,
                                 bool permiteDescontoPontualidade, const QDate &dataPrestacaoContas)
{
    RegistroConta registro;
    try {
        // Turning the row into a RegistroConta can itself throw, and that happens before
        // carregaProtegido is entered, so it needs its own handler with the same outcome.
        registro = fgLeRegistroConta(linha);
    } catch (const std::exception &e) {
        LogOnceGuard eventos;
        eventos.falha(kErroInicializando, kEventoInicializando, e);
        limpa();
        ErroCarga = QString::fromUtf8(e.what());
        return false;
    }
    return CarregaRegistro(registro, lancamentosPC, referencia, permiteDescontoPontualidade, dataPrestacaoContas);
}

bool clRegConta::CarregaRegistro(const RegistroConta &linha, bool lancamentosPC, const QDate &referencia,
                                 bool permiteDescontoPontualidade, const QDate &dataPrestacaoContas)
{
    // The two null pointers make carrega read the related data and the payment parts from the
    // database, even while a batch is active.
    return carregaProtegido(linha, nullptr, nullptr, lancamentosPC, referencia, permiteDescontoPontualidade,
                            dataPrestacaoContas);
}

// The one place where errors of carrega become a log line, a cleared key and false. Both pointers
// may be null independently; carrega then reads that part itself.
bool clRegConta::carregaProtegido(const RegistroConta &linha, const DadosRelacionadosConta *lidos,
                                  const std::vector<clRegParcelaPagamento> *pagamentosLidos, bool lancamentosPC,
                                  const QDate &referencia, bool permiteDescontoPontualidade,
                                  const QDate &dataPrestacaoContas)
{
    LogOnceGuard eventos;
    try {
        carrega(linha, lidos, pagamentosLidos, lancamentosPC, referencia, permiteDescontoPontualidade,
                dataPrestacaoContas);
        return true;
    } catch (const std::exception &e) {
        eventos.falha(kErroInicializando, kEventoInicializando, e);
        limpa();
        ErroCarga = QString::fromUtf8(e.what());
        return false;
    }
}

// Throws on failure and leaves the object half filled, so it must be called through
// carregaProtegido. The object can be reused, which is why every derived field is reset before the
// steps that may skip it.
void clRegConta::carrega(const RegistroConta &r, const DadosRelacionadosConta *lidos,
                         const std::vector<clRegParcelaPagamento> *pagamentosLidos, bool lancamentosPC,
                         const QDate &referencia, bool permiteDescontoPontualidade, const QDate &dataPrestacaoContas)
{
    ErroCarga.clear();
    namespace quitacao = codes::quitacao;

    // 1. The reference of the charges: a statement loaded for a statement date counts from
    // its own due date.
    if (fgDataPreenchida(dataPrestacaoContas) && r.TPL_ISN == tpl::PrestacaoContas) {
        // The row's due date replaces the reference for the charges, while DataPrestacaoContas
        // keeps the reference itself. A statement due on 10 March and loaded for 31 March has
        // charges counted to 10 March and 31 March in DataPrestacaoContas.
        gDataReferenciaConta = r.CCO_DAT_VEN;
        DataPrestacaoContas = referencia;
    } else {
        gDataReferenciaConta = referencia;
        DataPrestacaoContas = QDate();
    }

    // 2. The row's columns; every sum and derived value starts at zero.
    Isn = r.CCO_ISN;
    IsnSistema = r.CCO_ISN_SIS;
    TipoLancamento = r.CCO_TIP_LAN;
    TipoLancamento3 = r.CCO_TIP_LAN == codes::tipo_lancamento::PrestacaoContas;
    IsnTipoLancamento = r.TPL_ISN;
    TipoParcela = 0;
    Descricao.clear();
    Sigla = r.CCO_SIG;
    Historico = r.CCO_DES_HIS;
    ValorFixo = r.CCO_TIP_FIX == codes::tipo_valor_conta::Fixo;
    Quitacao = r.CCO_TIP_QTD;
    Numero = r.CCO_NUM;
    QtdParcelas = r.CCO_QTD_PARC;
    DataLancamento = r.CCO_DAT_LAN;
    DataVencimento = r.CCO_DAT_VEN;
    DataAviso1 = r.CCO_DAT_AVS1;
    IsnRepasse = r.REP_ISN;
    IsnContratoAdm = r.CTA_ISN;
    DescricaoContratoAdm.clear();
    IsnContrato = r.CON_ISN;
    NomeContrato.clear();
    IsnTipoContrato = 0;
    IsnPessoa = r.PES_ISN;
    NomePessoa.clear();
    IsnProcesso = r.PAJ_ISN;
    IsnImovel = r.IMO_ISN;
    DiaCarencia = 0;
    QtdDiasCarencia = 0;
    TipoAprovacao = r.CCO_TIP_APR;
    DataAprovacao = r.CCO_DAT_APR;
    IsnCentroResultado = r.CRS_ISN;
    DescricaoCentroResultado.clear();
    IsnFilial = r.FIL_ISN;
    NumeroNF = r.CCO_NUM_NF;
    ReferenciaNF = r.CCO_DES_REF_NF;
    ValorOriginal = r.CCO_VAL_ORI;
    ValorDesconto = r.CCO_VAL_DES;
    Reparcelamento = r.CCO_TIP_REPAR;
    PreContratada = r.CCO_TIP_PRE_CON == codes::chave_liga::Ligado;
    Garantida = r.CCO_TIP_GAR == codes::chave_liga::Ligado;
    DataCobranca = r.CCO_DAT_COB;
    DataAviso1Copia = r.CCO_DAT_AVS1;
    DataAviso2 = r.CCO_DAT_AVS2;
    DataAviso3 = r.CCO_DAT_AVS3;
    DataInicioCorrecao = r.CCO_DAT_INI_COR;
    IsnIndice = r.IND_ISN;
    PeriodicidadeCorrecao = r.CCO_NUM_PER;
    PercentualComissao = r.CCO_PCT_COM;
    TaxaJuros = TaxaMulta = Currency();
    DescontoPontualidade = PagoOriginal = SaldoOriginal = PagoCorrecao = PagoJuros = PagoMulta = Currency();
    PagoCorrecaoMonetaria = PagoDesconto = ValorCorrigido = DescontoAtual = Correcao = ValorAtual = Currency();
    JurosDia = Juros = Multa = Encargos = ValorDevido = TotalAPagar = Currency();
    PercentualPago = 0.0;
    // A factor of one means no correction, so this reset differs from the zeros around it.
    FatorCorrecao = 1.0;
    QtdPagamentos = 0;
    DiasTolerancia = 0;
    DiaCobrancaContratoAdm = 0;
    // Step 5 is skipped for an open account, so without this clear a reused object would keep the
    // parts of the account loaded before.
    Pagamentos.clear();
    LancamentosPC.reset();

    // 3, 4, 6, 7, 8. What the load reads besides the row.
    const DadosRelacionadosConta d = lidos ? *lidos : leDadosRelacionados(r);
    NomePessoa = d.nomePessoa;
    DescricaoCentroResultado = d.descricaoCentro;
    Descricao = d.descricaoTipo;
    TipoParcela = d.tipoParcela;
    if (Reparcelamento == codes::chave_liga::Ligado)
        Descricao += QStringLiteral(" (PARCELAMENTO)");
    // The reference is the month after the due date: due 10 December 2024 gives " REF. 01/2025".
    // Qt's addMonths falls back to the last day of a shorter month, so 31 January gives February.
    // This suffix follows " (PARCELAMENTO)" when both apply.
    if (gPr2TipRefAnt && d.referenciaAntecipada)
        Descricao += QStringLiteral(" REF. ") + DataVencimento.addMonths(1).toString(QStringLiteral("MM/yyyy"));

    // 5. The live payment parts, only for an account with something paid.
    if (Quitacao != quitacao::Aberta) {
        // The parts are copied even when the batch supplies them, since the loop below writes the
        // property into each one.
        Pagamentos = pagamentosLidos ? *pagamentosLidos : lePagamentos(Isn);
        for (clRegParcelaPagamento &p : Pagamentos) {
            ++QtdPagamentos;
            PagoOriginal += p.ValorOriginal;
            PagoCorrecao += p.ValorCorrecao;
            PagoDesconto += p.ValorDesconto;
            PagoJuros += p.ValorJuros;
            PagoMulta += p.ValorMulta;
            PagoCorrecaoMonetaria += p.ValorCorrecaoMonetaria;
            PercentualPago += p.Percentual;
            p.IsnImovel = IsnImovel;
        }
    }

    if (IsnContrato != 0) {
        // 6. The contract's rates, name and grace.
        if (d.temContrato) {
            // With the contract parameter on, a rate above zero on the account wins over the
            // contract's: 2.00 on the account and 1.00 on the contract give 2.00, while 0 on the
            // account gives 1.00. With it off, the general rate applies. The fine follows the same
            // rule with its own parameter.
            TaxaJuros = gJurosContrato ? (r.CCO_VAL_TAX_JUR > Currency() ? r.CCO_VAL_TAX_JUR : d.contratoJuros)
                                       : gTaxaJuros;
            TaxaMulta = gMultaContrato ? (r.CCO_VAL_TAX_MUL > Currency() ? r.CCO_VAL_TAX_MUL : d.contratoMulta)
                                       : gTaxaMulta;
            NomeContrato = d.nomeContrato;
            DiaCarencia = d.diaCarencia;
            QtdDiasCarencia = d.diasCarencia;
            IsnTipoContrato = d.tipoContrato;
        }
        // 7. The punctuality discount of a rent (never above the rent) or of a condominium fee.
        if (IsnTipoLancamento == tpl::Aluguel)
            DescontoPontualidade = d.descontoUnidade > ValorOriginal ? Currency() : d.descontoUnidade;
        else if (IsnTipoLancamento == gPr2CodCond)
            DescontoPontualidade = d.descontoCondominio;
    }

    // 8. The administration contract.
    if (IsnContratoAdm != 0) {
        DescricaoContratoAdm = d.descricaoContratoAdm;
        DiaCobrancaContratoAdm = d.diaContratoAdm;
    }

    // 9. The statement's entries, when asked for, are filled by the statement's value.
    if (lancamentosPC)
        LancamentosPC.emplace();

    // 10. The current value.
    if (!fgCalculaValorAtualConta(r, this, IsnTipoContrato, PercentualPago, TipoLancamento, FatorCorrecao,
                                  DescontoAtual, ValorCorrigido))
        throw ContaAbortada();
    // For an owner statement or IRRF the balance is the corrected value, not a sum from the row.
    // For others, an original of 1000 with a discount of 50 and 300 paid leaves 650.
    // CalculaMultaJuros later measures Correcao against this balance.
    if (IsnTipoLancamento == tpl::PrestacaoContas || IsnTipoLancamento == tpl::Irrf)
        SaldoOriginal = ValorCorrigido;
    else
        SaldoOriginal = ValorOriginal - ValorDesconto - PagoOriginal;
    // Must be set before step 12, because the charges are computed on it and ValorDevido starts
    // from it.
    ValorAtual = ValorCorrigido - DescontoAtual;

    // 11. Grace: up to a day of the month, or a number of days.
    if (DiaCarencia != 0)
        DiasTolerancia = int(DataVencimento.daysTo(fgCalculaProximaDataDia(DiaCarencia, DataVencimento)));
    else
        DiasTolerancia = QtdDiasCarencia;

    // 12. Charges; a paid account only when the parameter asks for them.
    if (Quitacao != quitacao::Quitada || gPr2TipRepDesPagCar)
        CalculaMultaJuros();

    // 13. The punctuality discount lowers an open rent or condominium fee paid in time.
    if (Quitacao == quitacao::Aberta) {
        bool aplica = false;
        // Only a caller that allows the discount, a discount other than zero and one of the two
        // entry types get as far as the date test.
        if (permiteDescontoPontualidade && !DescontoPontualidade.isZero()
            && (IsnTipoLancamento == tpl::Aluguel || IsnTipoLancamento == gPr2CodCond)) {
            // Due on 10 May with 5 days of grace, the deadline starts from 15 May when the
            // parameter counts grace and from 10 May otherwise. DiasTolerancia is as step 12 left
            // it, so it is zero when the charges ran from DataAviso2. The test uses the caller's
            // reference, not gDataReferenciaConta.
            QDate prazo = DataVencimento;
            if (gPr4TipCarDesPon)
                prazo = prazo.addDays(DiasTolerancia);
            aplica = referencia <= conta_cache::proximoDiaUtil(prazo);
        }
        if (aplica) {
            // Both amounts fall together, after the charges were computed on the undiscounted
            // value. With 1000 current, 1000 due and a discount of 100, both become 900, while
            // Juros, Multa and Correcao stay as they were.
            ValorDevido -= DescontoPontualidade;
            ValorAtual -= DescontoPontualidade;
        } else {
            // For an open account a value left in this field therefore means that it was deducted.
            // An account with another Quitacao does not reach this branch and keeps what step 7
            // found, without any deduction.
            DescontoPontualidade = Currency();
        }
    }

    // 14.
    TotalAPagar = ValorDevido;
}

// Reads only loaded fields and parameters, so it needs a loaded account. gPrmTipEnfLan opens the
// charges to entry types of other kinds, but a fixed payable of the Normal kind stays exempt even
// then, as does any account without a contract.
bool clRegConta::IncideMultaJuros() const
{
    return IsnTipoLancamento != tpl::Irrf
           && (TipoParcela == codes::categoria_lancamento::Parcela || gPrmTipEnfLan) && IsnContrato != 0
           && !(TipoLancamento == codes::tipo_lancamento::Pagar && TipoParcela == codes::categoria_lancamento::Normal
                && ValorFixo);
}

// Needs ValorAtual, SaldoOriginal, DiasTolerancia and the global charge date already set. When
// carrega skips it for a paid account, the charges, Correcao and ValorDevido stay at zero, and so
// does the total.
void clRegConta::CalculaMultaJuros()
{
    if (!IncideMultaJuros()) {
        JurosDia = Juros = Multa = Currency();
        ValorDevido = ValorAtual;
    } else {
        // With a contract parameter off, the general rate is taken directly, not from the field,
        // because carrega leaves TaxaJuros and TaxaMulta at zero when the contract row was not
        // found.
        const Currency taxaJuros = gJurosContrato ? TaxaJuros : gTaxaJuros;
        const Currency taxaMulta = gMultaContrato ? TaxaMulta : gTaxaMulta;
        QDate base = DataVencimento;
        // Clearing the grace changes the member, not a local copy, so the zero remains after the
        // call and also shortens the deadline of the punctuality discount in carrega.
        if (fgDataPreenchida(DataAviso2)) {
            base = DataAviso2;
            DiasTolerancia = 0;
        }
        ValorDevido = fgCalculaMultaJuros(DiasTolerancia, ValorAtual, base, gDataReferenciaConta, taxaJuros, taxaMulta,
                                          JurosDia, Juros, Multa);
    }
    // With 1050 current, a balance of 1000, interest of 10 and a fine of 20, Correcao is 50,
    // Encargos 30 and TotalAPagar 1080. During a load, the last step of carrega replaces this
    // total with ValorDevido, which may have the punctuality discount taken off.
    Correcao = ValorAtual - SaldoOriginal;
    Encargos = Juros + Multa;
    TotalAPagar = ValorAtual + Encargos;
}

// Isn and DataVencimento must come from a successful load, since they select the entries checked
// and the rows updated.
bool clRegConta::RetiraGarantia()
{
    try {
        bool achou = false;
        if (fgHaLancamentosEnviadosConta(Isn, achou, DataVencimento) && achou) {
            // This event gives the reason for the refusal; the handler below then shows the same
            // box as for any other error. The refusal comes before the transaction opens, so
            // nothing has been changed.
            fgGravaEvento(codes::tipo_evento::GarantiaEmPcEnviada, QStringLiteral("Imovel: ") + QString::number(IsnImovel),
                          gPesIsnUsuario, 0, codes::entidade_evento::Nenhuma, 0);
            throw ContaAbortada();
        }
        // Both updates go into one transaction, so the owner entries and the account lose the
        // guarantee together. An exception between them skips the commit.
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("Update TAB_PTC Set PTC_TIP_EFE = :pNaoEfetivado Where CCO_ISN_ORI = :pCcoIsnOri"));
        q->param(QStringLiteral("pNaoEfetivado")) = codes::chave_liga::Desligado;
        q->param(QStringLiteral("pCcoIsnOri")) = Isn;
        q->execSql();
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("Update TAB_CCO Set CCO_TIP_GAR = :pNaoGarantida Where CCO_ISN = :pCcoIsn"));
        q->param(QStringLiteral("pNaoGarantida")) = codes::chave_liga::Desligado;
        q->param(QStringLiteral("pCcoIsn")) = Isn;
        q->execSql();
        fgGravaEvento(codes::tipo_evento::GarantiaRetirada, QStringLiteral("Conta: ") + QString::number(Isn),
                      gPesIsnUsuario, 0, codes::entidade_evento::Nenhuma, 0);
        tx.commit();
        // Set only after the commit, so that a failed update leaves the object still showing the
        // guarantee.
        Garantida = false;
        return true;
    } catch (const std::exception &e) {
        // The error's message goes to the log only; the box shows the fixed text. The object is
        // not cleared here, so the account stays loaded after a failure.
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro retirando garantinda de conta !! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro retirando garantinda de conta !!"), QStringLiteral("Atenção !!"), 3);
        return false;
    }
}
