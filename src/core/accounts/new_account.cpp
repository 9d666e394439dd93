/*
 * Writes a new account and, when it is born paid, the rows that settle it, then keeps the running
 * balance of cash places. fgNovaConta runs the steps in a fixed order inside one transaction: the
 * account, the payment with its part, the result-centre movement, and last the cash movement,
 * since the later rows carry keys made by the earlier ones. The helpers report failure by
 * exception, which skips the commit. clRegMovimentacao::Grava can also be called by itself; it
 * works out its own sequence and balance before it inserts.
 */
#include "core/accounts/new_account.h"

#include "core/accounts/account_values.h"
#include "core/accounts/result_centre_balances.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "platform/db/transaction.h"

namespace {

// Binds an optional date: an invalid QDate, such as the default of
// TRegNovaConta::DataInicioCorrecao, goes in as null.
void data(Query &q, const QString &parametro, const QDate &valor)
{
    if (valor.isValid())
        q.param(parametro) = valor;
    else
        q.param(parametro) = nullptr;
}

int liga(bool v)
{
    return v ? codes::chave_liga::Ligado : codes::chave_liga::Desligado;
}

// Answers the key of the new TAB_CCO row, which the payment and the centre movement then refer to.
// `quitacao` comes from the caller because the record itself holds Situacao, whose codes are
// different.
int insereConta(int tipoLancamento, int tplIsn, int pesIsn, const TRegNovaConta &r, int quitacao)
{
    // A due date of 17 March gives 1 March. An invalid due date gives an invalid date here too, so
    // data() writes null for both.
    const QDate inicioMes(r.DataVencimento.year(), r.DataVencimento.month(), 1);
    const QDate aviso = fgPegaDataServidor();
    PoolQuery q;
    return fgInsereComNovoIsn(QStringLiteral("CCO"), [&](int ccoIsn) {
        q->close();
        q->clearParams();
        q->sql(QStringLiteral(
            "INSERT INTO TAB_CCO (CCO_ISN, CCO_TIP_LAN, PES_ISN, TPL_ISN, FIL_ISN, CCO_QTD_PARC, CRS_ISN, REP_ISN, "
            "CCO_ISN_IRRF, CCO_PCT_COM, CCO_TIP_PRE_CON, CCO_TIP_GAR, CCO_NUM_PER, IND_ISN, CCO_DAT_INI_COR, "
            "CCO_TIP_FIX, CCO_SIG, CCO_NUM, CON_ISN, CTA_ISN, CCO_DAT_LAN, CCO_DAT_VEN, CCO_VAL_DES, CCO_VAL_ORI, "
            "CCO_DES_HIS, IMO_ISN, CCO_TIP_VIS, CCO_DAT_INI_MES, CCO_DAT_AVS1, CCO_TIP_QTD) VALUES ("
            ":pCcoIsn, :pTipLan, :pPesIsn, :pTplIsn, :pFilIsn, :pQtdParc, :pCrsIsn, :pRepIsn, "
            ":pIsnIrrf, :pPctCom, :pPreCon, :pGar, :pNumPer, :pIndIsn, :pDatIniCor, "
            ":pTipFix, :pSig, :pNum, :pConIsn, :pCtaIsn, :pDatLan, :pDatVen, :pValDes, :pValOri, "
            ":pHis, :pImoIsn, 0, :pDatIniMes, :pDatAvs1, :pTipQtd)"));
        q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
        q->param(QStringLiteral("pTipLan")) = tipoLancamento;
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pPesIsn"), pesIsn);
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pTplIsn"), tplIsn);
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pFilIsn"), r.IsnFilial);
        q->param(QStringLiteral("pQtdParc")) = r.QtdParcelas;
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pCrsIsn"), r.IsnCentroResultado);
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pRepIsn"), r.IsnRepasse);
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pIsnIrrf"), r.IsnContaIRRF);
        q->param(QStringLiteral("pPctCom")) = r.PercentualComissao;
        q->param(QStringLiteral("pPreCon")) = liga(r.PreContratada);
        q->param(QStringLiteral("pGar")) = liga(r.Garantida);
        q->param(QStringLiteral("pNumPer")) = r.PeriodicidadeCorrecao;
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pIndIsn"), r.IsnIndice);
        data(*q, QStringLiteral("pDatIniCor"), r.DataInicioCorrecao);
        q->param(QStringLiteral("pTipFix")) = r.TipoValor;
        q->param(QStringLiteral("pSig")) = r.Sigla;
        q->param(QStringLiteral("pNum")) = r.Numero;
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pConIsn"), r.IsnContrato);
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pCtaIsn"), r.IsnContratoAdm);
        data(*q, QStringLiteral("pDatLan"), r.DataLancamento);
        data(*q, QStringLiteral("pDatVen"), r.DataVencimento);
        q->param(QStringLiteral("pValDes")) = r.ValorDesconto;
        q->param(QStringLiteral("pValOri")) = r.ValorOriginal;
        q->param(QStringLiteral("pHis")) = r.Historico;
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pImoIsn"), r.IsnImovel);
        data(*q, QStringLiteral("pDatIniMes"), inicioMes);
        q->param(QStringLiteral("pDatAvs1")) = aviso;
        q->param(QStringLiteral("pTipQtd")) = quitacao;
        q->execSql();
    });
}

// The payment of an account born paid, with its one payment part; answers the payment's key.
int inserePagamento(int tipoLancamento, int ccoIsn, const TRegNovaConta &r)
{
    // One query serves both inserts, so each body closes it and clears its parameters before
    // setting its own statement. The payment goes first because its part stores PAG_ISN.
    PoolQuery q;
    const int pagIsn = fgInsereComNovoIsn(QStringLiteral("PAG"), [&](int isn) {
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("INSERT INTO TAB_PAG (PAG_ISN, PAG_DAT, PAG_VAL_DIN, PAG_VAL_DES, PAG_VAL_TAX, PAG_TIP, "
                              "PAG_TIP_EST, PES_ISN, PAG_TIP_PAG_REC) VALUES (:pPagIsn, :pData, :pValor, :pDesconto, "
                              "0, 0, 0, :pPesIsn, :pTipLan)"));
        q->param(QStringLiteral("pPagIsn")) = isn;
        data(*q, QStringLiteral("pData"), r.DataVencimento);
        // The payment keeps the gross value and the discount apart, while the part below holds the
        // net: 1000.00 with a discount of 50.00 gives 1000.00 and 50.00 here and 950.00 in
        // PPG_VAL_ORI.
        q->param(QStringLiteral("pValor")) = r.ValorOriginal;
        q->param(QStringLiteral("pDesconto")) = r.ValorDesconto;
        // The person of the payment is the logged-in user, not the person of the account.
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pPesIsn"), gPesIsnUsuario);
        q->param(QStringLiteral("pTipLan")) = tipoLancamento;
        q->execSql();
    });
    fgInsereComNovoIsn(QStringLiteral("PPG"), [&](int isn) {
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("INSERT INTO TAB_PPG (PPG_ISN, CCO_ISN, PAG_ISN, PPG_VAL_ORI, PPG_NUM_REC, PPG_PCT, "
                              "PPG_DAT_PAG, PPG_VAL_COR, PPG_VAL_JUR, PPG_VAL_MUL, PPG_VAL_COR_MON, PPG_TIP_EST, "
                              "PPG_TIP_PAG_REC) VALUES (:pPpgIsn, :pCcoIsn, :pPagIsn, :pValor, 0, 100, :pData, "
                              "0, 0, 0, 0, :pValida, :pTipLan)"));
        q->param(QStringLiteral("pPpgIsn")) = isn;
        q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
        q->param(QStringLiteral("pPagIsn")) = pagIsn;
        q->param(QStringLiteral("pValor")) = r.ValorOriginal - r.ValorDesconto;
        data(*q, QStringLiteral("pData"), r.DataVencimento);
        q->param(QStringLiteral("pValida")) = codes::parcela_pagamento_sta::Valida;
        q->param(QStringLiteral("pTipLan")) = tipoLancamento;
        q->execSql();
    });
    return pagIsn;
}

// The result-centre movement of the payment and the centre's balances from its day on.
void insereMovimentoCentro(int tipoLancamento, int tplIsn, int ccoIsn, const TRegNovaConta &r)
{
    // The movement row stores this amount unsigned with its direction in MRS_TIP, while the
    // balance below takes it signed. A payable of 1000.00 with a discount of 50.00 writes 950.00
    // as a debit and moves the balance by -950.00.
    const Currency valor = r.ValorOriginal - r.ValorDesconto;
    const bool credito = tipoLancamento == codes::tipo_lancamento::Receber;
    {
        // The block ends the life of the pooled query before the balance routines run.
        PoolQuery q;
        fgInsereComNovoIsn(QStringLiteral("MRS"), [&](int isn) {
            q->close();
            q->clearParams();
            q->sql(QStringLiteral("INSERT INTO TAB_MRS (MRS_ISN, CRS_ISN, TPL_ISN, CCO_ISN, MRS_DAT, MRS_VAL, MRS_TIP) "
                                  "VALUES (:pMrsIsn, :pCrsIsn, :pTplIsn, :pCcoIsn, :pData, :pValor, :pTipo)"));
            q->param(QStringLiteral("pMrsIsn")) = isn;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pCrsIsn"), r.IsnCentroResultado);
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pTplIsn"), tplIsn);
            q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
            data(*q, QStringLiteral("pData"), r.DataVencimento);
            q->param(QStringLiteral("pValor")) = valor;
            q->param(QStringLiteral("pTipo")) =
                credito ? codes::movimento_centro::Credito : codes::movimento_centro::Debito;
            q->execSql();
        });
    }
    // A movement of no centre has no balance to keep.
    if (r.IsnCentroResultado <= 0)
        return;
    // The day's own change goes in first; the second call then brings the balances from that day
    // on up to date.
    fgAtualizaSaldoCentroResultado(r.IsnCentroResultado, credito ? valor : -valor, r.DataVencimento);
    // A false answer becomes an exception so that the caller cannot go on to commit an account
    // whose centre balances were not updated.
    if (!fgAtualizaSaldosCentroResultado(r.IsnCentroResultado, r.DataVencimento.startOfDay()))
        throw ContaAbortada();
}

} // namespace

bool fgNovaConta(int tipoLancamento, int tplIsn, int pesIsn, TRegNovaConta r)
{
    LogOnceGuard eventos;
    // Cleared before any work, and filled only after the commit, so a caller that reads it after a
    // failure finds 0.
    if (r.IsnContaCriada)
        *r.IsnContaCriada = 0;
    try {
        // Declared inside the try, so it is already destroyed when the handler runs: the log line
        // and the event are written after the rollback, not within it.
        OwnedTransaction tx(DM_GER->DB);
        // `r` is this routine's own copy, so the rounding does not reach the caller. It comes
        // before the first insert so that the account, the payment, the part and the movements all
        // start from the same figure: 10.125 becomes 10.12 and 10.135 becomes 10.14.
        r.ValorOriginal = r.ValorOriginal.roundedHalfEven();
        // A record whose Situacao was left at its default of 0 counts as paid; an open account has
        // to ask for kSituacaoContaAberta.
        const bool paga = r.Situacao != kSituacaoContaAberta;
        const int ccoIsn = insereConta(tipoLancamento, tplIsn, pesIsn, r,
                                       paga ? codes::quitacao::Quitada : codes::quitacao::Aberta);
        if (paga) {
            const int pagIsn = inserePagamento(tipoLancamento, ccoIsn, r);
            insereMovimentoCentro(tipoLancamento, tplIsn, ccoIsn, r);
            if (r.IsnLocalPagamento > 0) {
                const Currency valor = r.ValorOriginal - r.ValorDesconto;
                clRegMovimentacao m;
                m.Tipo = codes::movimento_local::PagamentoConta;
                m.IsnPagamento = pagIsn;
                m.IsnPessoa = pesIsn;
                // Valor is signed, unlike the movement of the result centre: a payable of 1000.00
                // with a discount of 50.00 takes -950.00 from the place.
                m.Valor = tipoLancamento == codes::tipo_lancamento::Pagar ? -valor : valor;
                m.IsnLocal = r.IsnLocalPagamento;
                m.Data = r.DataVencimento;
                // Grava catches its own errors and only answers false. It also joins the
                // transaction opened above, so the throw is what undoes the account and payment
                // already inserted.
                if (!m.Grava())
                    throw ContaAbortada();
            }
        }
        tx.commit();
        if (r.IsnContaCriada)
            *r.IsnContaCriada = ccoIsn;
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" erro linha financeiro linha 1918 .. "),
                      QStringLiteral("Erro Incluindo Nova Conta (fgNovaConta)"), e);
        return false;
    }
}

// The steps depend on their order: the previous balance and the day's highest sequence are read
// before the insert, because afterwards the new row would itself be the last one of the day.
bool clRegMovimentacao::Grava()
{
    LogOnceGuard eventos;
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        // The balance after the place's last movement on or before the day.
        q->sql(QStringLiteral("SELECT SLC_VAL_SAL FROM TAB_SLC WHERE LRP_ISN = :Local AND SLC_DAT = "
                              "(SELECT MAX(SLC_DAT) FROM TAB_SLC WHERE LRP_ISN = :Local AND SLC_DAT <= :DataMov) "
                              "ORDER BY SLC_NUM_SEQ DESC"));
        q->param(QStringLiteral("Local")) = IsnLocal;
        q->param(QStringLiteral("DataMov")) = Data;
        q->open();
        // The rows of the latest day come with the highest sequence first, so the first row holds
        // that day's closing balance. Movements already made on the same date are included.
        const Currency saldoAnterior = q->field(QStringLiteral("SLC_VAL_SAL")).asCurrency();

        q->close();
        q->clearParams();
        q->sql(QStringLiteral("SELECT MAX(SLC_NUM_SEQ) AS SEQ FROM TAB_SLC WHERE LRP_ISN = :Local AND SLC_DAT = :DataMov"));
        q->param(QStringLiteral("Local")) = IsnLocal;
        q->param(QStringLiteral("DataMov")) = Data;
        q->open();
        // MAX answers one row even for a day without movements; its null has to read as 0 for the
        // day to start at sequence 1.
        Sequencia = q->field(QStringLiteral("SEQ")).asInteger() + 1;
        // A balance of 200.00 and a movement of -50.00 give 150.00.
        Saldo = saldoAnterior + Valor;

        fgInsereComNovoIsn(QStringLiteral("SLC"), [&](int isn) {
            q->close();
            q->clearParams();
            q->sql(QStringLiteral("INSERT INTO TAB_SLC (SLC_ISN, PAG_ISN, LRP_ISN, PES_ISN, SLC_TIP, SLC_VAL_MOV, "
                                  "SLC_VAL_SAL, SLC_DAT, SLC_NUM_SEQ, SLC_DES_OBS) VALUES (:ChaveSLC, :pPagIsn, "
                                  ":Local, :pPesIsn, :pTipo, :Valor, :Saldo, :DataMov, :pSeq, :pObs)"));
            q->param(QStringLiteral("ChaveSLC")) = isn;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pPagIsn"), IsnPagamento);
            q->param(QStringLiteral("Local")) = IsnLocal;
            // A key of 0 is written as null, which is how kinds that do not record a person leave
            // PES_ISN empty.
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pPesIsn"), codes::movimento_local::registraPessoa(Tipo) ? IsnPessoa : 0);
            q->param(QStringLiteral("pTipo")) = Tipo;
            q->param(QStringLiteral("Valor")) = Valor;
            q->param(QStringLiteral("Saldo")) = Saldo;
            q->param(QStringLiteral("DataMov")) = Data;
            q->param(QStringLiteral("pSeq")) = Sequencia;
            if (Observacao.isEmpty())
                q->param(QStringLiteral("pObs")) = nullptr;
            else
                q->param(QStringLiteral("pObs")) = Observacao;
            // Anything but exactly one inserted row counts as a failure, so the later balances are
            // not moved for a movement that does not exist.
            if (q->execSql() != 1)
                throw std::runtime_error("Movimentação não gravada");
        });

        // The days after it now start from a balance that includes it.
        q->close();
        q->clearParams();
        // The comparison is strict because the rows of the same day precede the new one in
        // sequence and keep their balances. With closing balances of 200.00 on the 5th and 300.00
        // on the 6th, a movement of 50.00 on the 5th is stored with 250.00 and the 6th becomes
        // 350.00.
        q->sql(QStringLiteral("UPDATE TAB_SLC SET SLC_VAL_SAL = SLC_VAL_SAL + :Valor "
                              "WHERE LRP_ISN = :Local AND SLC_DAT > :DataMov"));
        q->param(QStringLiteral("Valor")) = Valor;
        q->param(QStringLiteral("Local")) = IsnLocal;
        q->param(QStringLiteral("DataMov")) = Data;
        q->execSql();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" erro financeiro linha 17803 .. "), QStringLiteral("Erro Inserindo Movimentação"),
                      e);
        return false;
    }
}
