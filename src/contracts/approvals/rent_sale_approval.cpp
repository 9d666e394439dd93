/*
 * Approves a rent or sale contract in a single transaction and computes the pro rata share of a
 * property's first charge. Questions to the user come first; then the contract is read once into a
 * snapshot that the later steps share, accounts are created, and only afterwards are the
 * properties, keys, reservations and the contract itself changed. Pending launches, referral
 * points and the CRM process follow, and the success event is written last, just before the
 * commit. Helpers that answer false are turned into exceptions, so each failure ends in the one
 * catch block, which reports it and returns false.
 */
#include "contracts/approvals/rent_sale_approval.h"

#include "contracts/approvals/admin_contract_operations.h"
#include "contracts/approvals/approval_support.h"
#include "contracts/crm/crm_processes.h"
#include "contracts/participations/participations.h"
#include "contracts/participations/pending_launches.h"
#include "contracts/settlement/contract_kinds.h"
#include "core/accounts/contract_accounts.h"
#include "core/accounts/entry_recorder.h"
#include "core/accounts/new_account.h"
#include "core/contracts/lookups_contracts.h"
#include "core/contracts/person_relations.h"
#include "core/dates/dates.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/property_lookups.h"
#include "core/neighbours/referral_points.h"
#include "core/nodes/node_classes.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"

using aprovacoes::Interrompida;
using contrato::kEntidadeContrato;
using contrato::kTipoVenda;
using contrato::kTipoLocacao;

namespace {

// CCN_TIP 1 marks the commission rows that become receivables; the payables come from kinds 2 to
// 4, which the approval walks in a loop.
constexpr int kComissaoReceber = 1;
constexpr int kTplComissaoReceber = 18;
constexpr int kTplComissaoPagar = 19;
constexpr int kFiancaCaucao = 4;
constexpr int kImovelAlugado = 5;
constexpr int kImovelVendido = 6;

// The contract as it stood before the approval changed it. `intermediacao` decides which accounts
// are created, and `proposta` is the start of the pro rata period.
struct DadosContrato
{
    QString codigo;
    int tipo = 0;
    bool intermediacao = false;
    int indicador = 0;
    QDate proposta;
    QDate aprovacao;
};

DadosContrato leContrato(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CON_NOM, TCN_ISN, CON_TIP_INT, PES_ISN_IND, CON_DAT_PRO, CON_DAT_APR FROM TAB_CON "
                          "WHERE CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    DadosContrato c;
    c.codigo = q->field(QStringLiteral("CON_NOM")).asString();
    c.tipo = q->field(QStringLiteral("TCN_ISN")).asInteger();
    c.intermediacao = q->field(QStringLiteral("CON_TIP_INT")).asInteger() != 0;
    c.indicador = q->field(QStringLiteral("PES_ISN_IND")).asInteger();
    c.proposta = q->field(QStringLiteral("CON_DAT_PRO")).asDate();
    // Read before the approval overwrites CON_DAT_APR with the server date, so the account
    // generation receives the date stored earlier.
    c.aprovacao = q->field(QStringLiteral("CON_DAT_APR")).asDate();
    return c;
}

// Carries its own parentheses and is appended directly after IN. A statement that uses it must
// bind pUnidades to the contract key, besides any pConIsn of its own.
const QString kUnidades = QStringLiteral("(SELECT UNC.IMO_ISN FROM TAB_UNC UNC WHERE UNC.CON_ISN = :pUnidades)");

// DISTINCT gives each property once even when TAB_UNC repeats it, so its keys are moved once. The
// order by key also decides which property the deposit account is tied to.
QVector<int> unidades(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY IMO_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    return aprovacoes::chaves(*q);
}

// A commission account of the contract (receivable: kind 2, payable: kind 1).
int contaComissao(int tipoLancamento, int tpl, const QString &sigla, int numero, const Query &linha, int conIsn,
                  const QString &codigo)
{
    int criada = 0;
    TRegNovaConta r;
    // fgNovaConta hands the new key back through this pointer to a local variable, so `r` must not
    // be kept beyond this call.
    r.IsnContaCriada = &criada;
    r.QtdParcelas = 1;
    r.TipoValor = 1;
    r.DataInicioCorrecao = QDate(1900, 1, 1);
    r.Sigla = sigla;
    r.Numero = numero;
    r.IsnContrato = conIsn;
    r.Situacao = kSituacaoContaAberta;
    r.DataLancamento = linha.field(QStringLiteral("CCN_DAT")).asDate();
    // A commission falls due on its own CCN_DAT, the same day it is launched.
    r.DataVencimento = r.DataLancamento;
    r.ValorOriginal = linha.field(QStringLiteral("CCN_VAL")).asCurrency();
    r.Historico = QStringLiteral("CONTRATO No. ") + codigo;
    if (!fgNovaConta(tipoLancamento, tpl, linha.field(QStringLiteral("PES_ISN")).asInteger(), r))
        throw Interrompida("Erro gerando conta de comissão");
    return criada;
}

// The commission rows of a kind, in their order.
void percorreComissoes(int conIsn, int tipo, const std::function<void(const Query &, int numero)> &f)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CCN_ISN, PES_ISN, CCN_VAL, CCN_DAT FROM TAB_CCN WHERE CON_ISN = :pConIsn "
                          "AND CCN_TIP = :pTipo ORDER BY CCN_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->param(QStringLiteral("pTipo")) = tipo;
    q->open();
    // `numero` counts from 1 within one call, so each kind has its own sequence. The cursor stays
    // open while `f` runs; `f` must therefore use another query for its own statements.
    for (int numero = 1; !q->eof(); q->next(), ++numero)
        f(*q, numero);
}

// The pending launches of the contract's properties, the first month pro rata when the
// agency charges it so and the instalments start within the plan.
void lancamentosPendentes(int conIsn, const DadosContrato &c, const QDate &inicioParcelas)
{
    LancamentosPendentes pedido;
    pedido.alcance = AlcancePendentes::UnidadesDoContrato;
    pedido.isn = conIsn;
    pedido.referencia = c.proposta;
    const QDate vencimento = fgPegaVencimentoPlanoContrato(conIsn).date();
    // Without the setting, or when the instalments start after the plan's due date, proRata stays
    // unset and no proportional value is supplied. The lambda holds `c` and `vencimento` by
    // reference, so the request must be used up before this function returns.
    if (gPrmTipLancProp && inicioParcelas <= vencimento)
        pedido.proRata = ProRataPendentes{c.proposta, vencimento, [&](Currency valor, const QDate &data) {
                                              return fgValorProporcionalLancamento(valor, c.proposta, data, vencimento);
                                          }};
    if (!fgLancaPendentes(pedido))
        throw Interrompida("Erro lançando pendência do imóvel");
}

} // namespace

// Takes the share of `valor` that falls to the days from the proposal on, working on the raw
// integer of Currency so that no floating point enters. `data` only selects the branch: its month
// is compared with that of the plan's due date.
Currency fgValorProporcionalLancamento(Currency valor, const QDate &proposta, const QDate &data,
                                       const QDate &vencimentoPlano)
{
    // Months are compared with their years, so a charge of December before a plan due in
    // January takes the rest of December.
    const bool mesAnterior = data.year() * 12 + data.month() < vencimentoPlano.year() * 12 + vencimentoPlano.month();
    qint64 dias = 0;
    qint64 diasMes = 0;
    if (mesAnterior) {
        // From the proposal day to the end of its month, both included: a proposal on 10 March
        // gives 31 - 10 + 1 = 22 days of 31.
        diasMes = fgCalculaDiasMes(proposta.month(), proposta.year());
        dias = diasMes - proposta.day() + 1;
    } else {
        // From the proposal to the due date, both included, over the length of the due month: 10
        // April to 25 April gives 15 + 1 = 16 days of 30.
        diasMes = fgCalculaDiasMes(vencimentoPlano.month(), vencimentoPlano.year());
        dias = proposta.daysTo(vencimentoPlano) + 1;
    }
    // Guards the division below; a month without a length yields zero.
    if (diasMes <= 0)
        return Currency();
    const qint64 produto = valor.raw() * dias;
    const qint64 metade = diasMes / 2;
    // Rounds to the nearest unit by adding half the divisor. Integer division truncates towards
    // zero, so a negative product is rounded as a positive one and negated. Raw 100 for 22 of 31
    // days: (2200 + 15) / 31 = 71, and raw -100 gives -71.
    const qint64 raw = produto >= 0 ? (produto + metade) / diasMes : -((-produto + metade) / diasMes);
    return Currency::fromRaw(raw);
}

bool fgAprovaContratoLV(int conIsn, int titular, ListaParcelas &parcelas, const QDate &inicioParcelas,
                        const QString &observacaoChaves)
{
    // An instalment dated on inicioParcelas itself is not marked. The list belongs to the caller,
    // so the marks remain after a failure, and a later call with an earlier start does not clear
    // them.
    for (ItemParcela &item : parcelas)
        if (item.Parcela.Data < inicioParcelas)
            item.Parcela.Gerada = true;
    // Declared outside the try, like `desfaz`, `processo` and `respostas`, because the catch block
    // runs while they must still be alive.
    LogOnceGuard eventos;
    bool desfaz = false;
    clCRMContratos processo;
    bool respostas = false;
    const QString erro = QString::asprintf("Erro na Aprovacao do Contrato de Locacao / Venda (ISN %d)", conIsn);
    try {
        // The rental process and the responsibles of its commitments, before any lock.
        const int crmIsn = fgLocalizaProcessoCrm(crm::Locacao, 11, QString::number(conIsn), 1);
        if (crmIsn > 0) {
            if (!processo.CarregaProcesso(crmIsn))
                throw Interrompida("Erro carregando o processo CRM");
            // These texts are the ones given to the commitments 23, 24 and 25 created near the
            // end; change both places together.
            respostas = processo.AntecipaResponsaveis({QStringLiteral("Verificar Encargos de Ctr Loc"),
                                                       QStringLiteral("Retirar placa de imovel"),
                                                       QStringLiteral("Retirar anuncio de imovel")});
        }

        // Lives inside the try, so it is destroyed before the catch block runs and the failure
        // report is written after the transaction has ended. `desfaz` keeps the answer of owns()
        // for that report.
        OwnedTransaction tx(DM_GER->DB);
        desfaz = tx.owns();
        if (!fgCobraAnunciosCon(conIsn))
            throw Interrompida("Erro debitando anúncios");

        const DadosContrato c = leContrato(conIsn);
        QString texto;
        if (c.tipo == kTipoLocacao)
            texto = QStringLiteral("Aprovação do Contrato de Locação ") + c.codigo;
        else if (c.tipo == kTipoVenda)
            texto = QStringLiteral("Aprovação do Contrato de Venda ") + c.codigo;

        // An intermediated contract gets one receivable for each commission row of kind 1 and no
        // instalment accounts. For any other contract those rows create nothing.
        if (c.intermediacao) {
            percorreComissoes(conIsn, kComissaoReceber, [&](const Query &linha, int numero) {
                contaComissao(2, kTplComissaoReceber, QStringLiteral("REC-COM"), numero, linha, conIsn, c.codigo);
            });
        } else if (!fgGeraContasContrato(conIsn, parcelas, true, QString(), c.aprovacao)) {
            throw Interrompida("Erro gerando as contas do contrato");
        }

        // Payable commissions are created for both sorts of contract. Numbering restarts with each
        // kind, so kinds 2 and 3 with one row each both produce PAG-COM number 1.
        for (int tipo = 2; tipo <= 4; ++tipo)
            percorreComissoes(conIsn, tipo, [&](const Query &linha, int numero) {
                const int conta = contaComissao(1, kTplComissaoPagar, QStringLiteral("PAG-COM"), numero, linha, conIsn,
                                                c.codigo);
                // A query of its own, since `linha` is the current row of the cursor still being
                // walked. It links the commission row to its new account.
                PoolQuery u;
                u->sql(QStringLiteral("UPDATE TAB_CCN SET CCO_ISN = :pCcoIsn WHERE CCN_ISN = :pCcnIsn"));
                u->param(QStringLiteral("pCcoIsn")) = conta;
                u->param(QStringLiteral("pCcnIsn")) = linha.field(QStringLiteral("CCN_ISN")).asInteger();
                u->execSql();
                u->sql(QStringLiteral("Update TAB_CCO Set CCO_TIP_APR = 0  Where CCO_ISN = :Conta"));
                u->param(QStringLiteral("Conta")) = conta;
                u->execSql();
            });

        // Takes the last element and not the latest date, so the list must arrive in date order.
        // An empty list gives an invalid date, stored as NULL both in CON_DAT_FIM_CTR and in
        // IMO_DAT_ULT_PAR.
        const QDate ultima = parcelas.empty() ? QDate() : parcelas.back().Parcela.Data;
        PoolQuery q;
        if (gFimContratoPelasParcelas) {
            q->sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_FIM_CTR = :pData WHERE CON_ISN = :pConIsn"));
            if (ultima.isValid())
                q->param(QStringLiteral("pData")) = ultima;
            else
                q->param(QStringLiteral("pData")) = nullptr;
            q->param(QStringLiteral("pConIsn")) = conIsn;
            q->execSql();
        }

        {
            PoolQuery p;
            p->sql(QStringLiteral("SELECT * FROM TAB_PTA WHERE PTA_STA = 2 AND IMO_ISN IN ") + kUnidades
                   + QStringLiteral(" ORDER BY PTA_ISN"));
            p->param(QStringLiteral("pUnidades")) = conIsn;
            p->open();
            for (; !p->eof(); p->next()) {
                // A new object for each row, so nothing loaded from one participation reaches the
                // next.
                clParticipacao participacao;
                if (!participacao.CarregaParticipacao(*p) || !participacao.GeraContasParticipacao(conIsn, inicioParcelas))
                    throw Interrompida("Erro gerando contas de participação");
            }
        }

        const QVector<int> imoveis = unidades(conIsn);
        // One deposit account is created for the whole contract, however many properties it has,
        // and tied to the property with the lowest key, or to 0 when there is none.
        if (gPr4TipGerCtaCau && fgPegaTipoFianca(conIsn) == kFiancaCaucao && fgPegaTipoCaucao(conIsn) == 1) {
            const int primeiro = imoveis.isEmpty() ? 0 : imoveis.first();
            TRegNovaConta r;
            r.QtdParcelas = 1;
            r.PeriodicidadeCorrecao = 2;
            r.TipoValor = 1;
            r.Sigla = QStringLiteral("CAUCAO");
            r.Numero = 1;
            r.IsnContrato = conIsn;
            r.IsnContratoAdm = fgPegaContaImovel(primeiro);
            r.IsnImovel = primeiro;
            r.Situacao = kSituacaoContaAberta;
            r.DataLancamento = fgPegaDataServidor();
            r.DataVencimento = r.DataLancamento;
            r.ValorOriginal = fgPegaValorCaucao(conIsn);
            r.Historico = QStringLiteral("Fiança caução do contrato");
            // The account is made out to the holder looked up from the contract; the `titular`
            // argument serves only the key movements.
            if (!fgNovaConta(2, gPr2CodCaucao, fgPegaTitularContrato(conIsn), r))
                throw Interrompida("Erro gerando a conta de caução");
        }

        q->sql(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = :pConIsn, IMO_STA = :pSta, IMO_DAT_ULT_PAR = :pUltima "
                              "WHERE IMO_ISN IN ") + kUnidades);
        q->param(QStringLiteral("pConIsn")) = conIsn;
        // Only a sale marks the properties as sold; any other kind of contract gets state 5.
        q->param(QStringLiteral("pSta")) = c.tipo == kTipoVenda ? kImovelVendido : kImovelAlugado;
        if (ultima.isValid())
            q->param(QStringLiteral("pUltima")) = ultima;
        else
            q->param(QStringLiteral("pUltima")) = nullptr;
        q->param(QStringLiteral("pUnidades")) = conIsn;
        q->execSql();

        for (int imo : imoveis) {
            clChave chave;
            chave.OfereceProcessoVisitante = false;
            // Each property moves with its own number of keys, dated at the start of the
            // instalments and not at the day of approval.
            if (!chave.RegistraMovimentacao(imo, codes::situacao_chave::ComInquilinoComprador, titular,
                                            inicioParcelas.startOfDay(), fgPegaQtdChavesImovel(imo), observacaoChaves,
                                            QDateTime()))
                throw Interrompida("Erro registrando a movimentação das chaves");
        }

        if (gPr4TipRetInqInad)
            for (int imo : imoveis) {
                const int dono = fgPegaProprietarioImovel(imo);
                // The charges are written only when the owner's count is exactly 1. Another count
                // is no failure: the short circuit just goes on to the next property.
                if (fgContaImoveisProprietario(dono) == 1 && !fgGravaEncargosImovelDisponivel(imo, 0))
                    throw Interrompida("Erro gravando encargos do imóvel disponível");
            }

        // A reservation is changed as soon as one of its properties belongs to this contract, even
        // if it also holds others. The added parenthesis closes the outer IN, as kUnidades closes
        // only its own.
        q->sql(QStringLiteral("UPDATE TAB_RES SET RES_STA = 0 WHERE RES_ISN IN (SELECT IMR.RES_ISN FROM TAB_IMR IMR "
                              "WHERE IMR.IMO_ISN IN ") + kUnidades + u')');
        q->param(QStringLiteral("pUnidades")) = conIsn;
        q->execSql();

        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_STA = 2, CON_DAT_APR = :pData, CON_QTD_PAR_REN = :pQtd "
                              "WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pData")) = fgPegaDataServidor();
        q->param(QStringLiteral("pQtd")) = fgPegaQtdParcelasContrato(conIsn);
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->execSql();

        lancamentosPendentes(conIsn, c, inicioParcelas);

        if (c.indicador > 0 && !fgGeraPontosIndicacao(c.indicador, conIsn, c.tipo, 0, 2))
            throw Interrompida("Erro gerando pontos de indicação");

        if (crmIsn > 0) {
            const QDateTime hoje = fgPegaDataServidor().startOfDay();
            // The || chain keeps this order and stops at the first step that answers false, so no
            // commitment is created when the phase change fails.
            if (!processo.GeraOcorrencia(33, QStringLiteral("Contrato de locação aprovado"), crm::Registro, hoje)
                || !processo.MudaFase(15, QStringLiteral("Mudança de fase"))
                || !processo.GeraOcorrencia(23, QStringLiteral("Verificar Encargos de Ctr Loc"), crm::Compromisso, hoje)
                || !processo.GeraOcorrencia(24, QStringLiteral("Retirar placa de imovel"), crm::Compromisso, hoje)
                || !processo.GeraOcorrencia(25, QStringLiteral("Retirar anuncio de imovel"), crm::Compromisso, hoje))
                throw Interrompida("Erro tratando o processo CRM");
            for (int tipo : {9, 10}) {
                int status = 0;
                const int ormIsn = fgLocalizaOcorrenciaCrm(crmIsn, tipo, status);
                // A missing occurrence, or one no longer open, is skipped without failing the
                // approval.
                if (ormIsn <= 0 || status != crm::OcorrenciaAberta)
                    continue;
                clOcorCrm ocorrencia;
                if (!ocorrencia.CarregaOcorrencia(ormIsn) || !ocorrencia.TrataOcorrencia(false))
                    throw Interrompida("Erro encerrando ocorrência do processo CRM");
            }
        }

        fgGravaLog(fgCarimbo() + QStringLiteral("Aprovacao do Contrato de Locacao (ISN ") + QString::number(conIsn)
                   + QStringLiteral(")") + texto);
        // Written inside the transaction, so a failed commit takes it away. That is why the catch
        // block passes 4011 as the success type: with 4011 as the last event, 4005 is recorded in
        // its place.
        fgGravaEvento(4011, texto, gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
        if (gAntesConfirmacaoOperacao)
            gAntesConfirmacaoOperacao();
        tx.commit();
        if (respostas)
            processo.DescartaResponsaveis();
        // Shown after the commit, so no lock is held while the user reads it.
        fgMostraMensagem(QStringLiteral("Contrato aprovado."), QStringLiteral("Atenção"), 1);
        return true;
    } catch (const std::exception &e) {
        if (respostas)
            processo.DescartaResponsaveis();
        aprovacoes::registraFalha(desfaz, QStringLiteral(" .. ") + erro + QString::fromUtf8(e.what()), 4005, erro,
                                  kEntidadeContrato, conIsn, 4011);
        return false;
    }
}
