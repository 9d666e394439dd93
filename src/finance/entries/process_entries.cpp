/*
 * Carries a launch of instalments from the typed fields to the written entries, for one target or
 * a list of them. Validation and value parsing work on the form's text, target building turns a
 * process into a list, and index selection reduces that list to the positions to launch. The
 * confirmation and the writing step both take those positions, so the list must not be reordered
 * or changed between them. No state is kept here between calls; everything travels in the
 * parameters and the list. The writing step serves both preview and real launch, and which one it
 * is depends on whether a list widget is passed.
 */
#include "finance/entries/process_entries.h"

#include "core/accounts/account_guarantee.h"
#include "core/accounts/entry_recorder.h"
#include "core/accounts/receivable_queries.h"
#include "core/contracts/contract_parameters.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "properties/entries/batch_entries.h"

#include <exception>

namespace {

const QString kAtencaoLancamentosProcesso = QStringLiteral("Atenção !!");

// PER_NUM of the period: the months from one instalment to the next.
int mesesPeriodoProcesso(int perIsn)
{
    Query q;
    q.sql(QStringLiteral("SELECT PER_NUM FROM TAB_PER WHERE PER_ISN = :pPerIsn"));
    q.param(QStringLiteral("pPerIsn")) = perIsn;
    q.open();
    // A period key with no row gives 0 months instead of an error.
    return q.eof() ? 0 : q.field(0).asInteger();
}

// True when TAB_RPE has a row for this contract, entry type and responsible party, meaning the
// charge does not fall on that party. The caller passes 2 for the owner and 1 for the tenant.
bool naoResponsavelProcesso(int conIsn, int tipoResponsavel, int tplIsn)
{
    // Without a contract there is nothing to look up, so the target raises no question.
    if (conIsn <= 0)
        return false;
    Query q;
    q.sql(QStringLiteral("SELECT RPE_ISN FROM TAB_RPE WHERE CON_ISN = :pConIsn AND RPE_TIP_RES = :pTipRes "
                         "AND TPL_ISN = :pTplIsn"));
    q.param(QStringLiteral("pConIsn")) = conIsn;
    q.param(QStringLiteral("pTipRes")) = tipoResponsavel;
    q.param(QStringLiteral("pTplIsn")) = tplIsn;
    q.open();
    return !q.eof();
}

// Any answer other than Yes counts as a refusal, and No is the preselected button, so going on
// takes a deliberate choice.
bool perguntaProcesso(const QString &texto)
{
    return ui::ask(texto, kAtencaoLancamentosProcesso, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
           == ui::Answer::Yes;
}

QString textoEventoProcesso(const ParametrosLancamentosProcesso &p, int imoIsn)
{
    return fgTextoEventoLancamentoImovel(p.destino == kDestinoProprietario, imoIsn, p.descricaoTipo, p.valorTexto);
}

} // namespace

// Returns the message for the first field that fails, or an empty string when all pass. The order
// of the tests decides which message is given when several fields are missing.
QString fgValidaCamposLancamento(const CamposLancamento &c)
{
    // The message depends on the destination because the missing target is a property for owner or
    // tenant and a condominium for a group. The last text also covers a destination not chosen
    // yet.
    if (c.alvos == 0) {
        if (c.destino == kDestinoProprietario || c.destino == kDestinoInquilino)
            return QStringLiteral("Escolha pelo menos um imóvel para lançamento !!");
        if (c.destino == kDestinoGrupoImoveis)
            return QStringLiteral("Escolha pelo menos um Condomínio para lançamento !!");
        return QStringLiteral("Preencha os campos \"Lançar em\" e \"Descrição\" !!");
    }
    if (c.sigla.trimmed().isEmpty())
        return QStringLiteral("preencha o campo referente ao título do lançamento !!");
    if (!c.tipoEscolhido)
        return QStringLiteral("Informe o tipo do lançamento !!");
    if (c.parcelas <= 0)
        return QStringLiteral("preencha o campo referente a quantidade de parcelas !!");
    if (c.numeroInicial <= 0)
        return QStringLiteral("preencha o campo referente ao número sequencial inicial !!");
    if (c.vencimentoVazio)
        return QStringLiteral("Preencha corretamente o campo referente a Vencimento Inicial !!");
    if (c.valor.trimmed().isEmpty())
        return QStringLiteral("Informe o valor para a(s) parcela(s) do lançamento");
    if (!c.naturezaEscolhida)
        return QStringLiteral("Informe a natureza das contas do lançamento !!");
    if (c.destino == 0)
        return QStringLiteral("Informe o destino dos lançamentos !!");
    // The beneficiary is required only when the administration makes the payment.
    if (c.pagamentoAdministradora && c.beneficiado <= 0)
        return QStringLiteral("Informe o nome do beneficiado para o pagamento !!");
    if (!c.periodoEscolhido)
        return QStringLiteral("Informe a periodicidade dos lançamentos !!");
    // The result centre is mandatory only while this parameter is on; otherwise it may stay empty.
    if (gPr4TipObrCrsFin && !c.centroEscolhido)
        return QStringLiteral("Informe um centro de resultado ");
    return {};
}

// Dots are dropped as thousands separators before parsing, so "1.234,56" reaches the parser as
// "1234,56". Text that cannot be parsed gives a zero value, not an error.
Currency fgValorTextoLancamento(const QString &texto)
{
    QString limpo = texto.trimmed();
    limpo.remove(u'.');
    return Currency::parse(limpo).value_or(Currency());
}

QString fgFormataValorLancamento(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

QList<AlvoLancamento> fgImoveisProcessoLancamento(int pajIsn)
{
    QList<AlvoLancamento> alvos;
    Query q;
    q.sql(QStringLiteral("Select IMO.*, TIM.TIM_DES, TIM.TIM_DES_ABR, LOG.LOG_DES_TIP  From TAB_IMO IMO "
                         "Left Join TAB_LOG LOG On LOG.LOG_ISN = IMO.LOG_ISN "
                         "Left Join TAB_TIM TIM On TIM.TIM_ISN = IMO.TIM_ISN "
                         "Where IMO.IMO_ISN In (Select Distinct CCO.IMO_ISN From TAB_CCO CCO Where CCO.PAJ_ISN = :pPajIsn) "
                         "Order by IMO.IMO_ISN "));
    q.param(QStringLiteral("pPajIsn")) = pajIsn;
    q.open();
    for (; !q.eof(); q.next()) {
        if (alvos.isEmpty())
            alvos.append(AlvoLancamento{QStringLiteral("< Todos >")});
        AlvoLancamento a;
        a.registro = true;
        a.imoIsn = q.field(QStringLiteral("IMO_ISN")).asInteger();
        a.ctaIsn = q.field(QStringLiteral("CTA_ISN")).asInteger();
        a.conIsn = q.field(QStringLiteral("CON_ISN")).asInteger();
        // Builds text such as "AP  R.Flores, 12", with " - " and the complement added only when it
        // is not blank.
        a.texto = q.field(QStringLiteral("TIM_DES_ABR")).asString() + QStringLiteral("  ")
                  + q.field(QStringLiteral("LOG_DES_TIP")).asString() + u'.'
                  + q.field(QStringLiteral("IMO_DES_LOG")).asString() + QStringLiteral(", ")
                  + q.field(QStringLiteral("IMO_NUM_END")).asString();
        const QString complemento = q.field(QStringLiteral("IMO_DES_COM")).asString();
        if (!complemento.trimmed().isEmpty())
            a.texto += QStringLiteral(" - ") + complemento;
        alvos.append(a);
    }
    return alvos;
}

// Gives a suffix such as " | AG | ENG" for rent guaranteed and charges not.
// fgConfirmaAlvosLancamento later searches the target's text for "| EG" and "| ENG", so changing
// these marks or their spacing would silence its guarantee questions.
QString fgMarcasGarantiaImovel(int imoIsn, bool naData, const QDate &primeiroVencimento)
{
    bool aluguel = false;
    bool encargos = false;
    if (naData) {
        aluguel = fgVerificaAluguelGarantidoData(imoIsn, primeiroVencimento) == 1;
        encargos = fgVerificaEncargosGarantidosData(imoIsn, primeiroVencimento);
    } else {
        aluguel = fgVerificaAluguelGarantido(imoIsn) == 1;
        encargos = fgVerificaEncargosGarantidos(imoIsn) == 1;
    }
    return QStringLiteral(" | ") + (aluguel ? QStringLiteral("AG") : QStringLiteral("ANG")) + QStringLiteral(" | ")
           + (encargos ? QStringLiteral("EG") : QStringLiteral("ENG"));
}

QList<int> fgIndicesLancamento(const QList<AlvoLancamento> &alvos, int escolhido)
{
    QList<int> indices;
    if (escolhido > 0 && escolhido < alvos.size()) {
        if (alvos.at(escolhido).registro)
            indices.append(escolhido);
        return indices;
    }
    for (int i = 0; i < alvos.size(); ++i)
        if (alvos.at(i).registro)
            indices.append(i);
    return indices;
}

// Asks about each doubtful target in turn and stops at the first refusal, which cancels the whole
// launch and not just that target. Group destinations raise no questions.
bool fgConfirmaAlvosLancamento(const ParametrosLancamentosProcesso &p, const QList<AlvoLancamento> &alvos,
                               const QList<int> &indices)
{
    const QString abertura = QStringLiteral("O Lançamento a ser feito em ");
    // Depends only on the entry type and destination, so it is worked out once before the loop.
    const bool encargo = p.destino == kDestinoInquilino && fgVerificaTipoLancamentoEncargo(p.tplIsn);
    for (const int i : indices) {
        const AlvoLancamento &a = alvos.at(i);
        if (p.destino == kDestinoProprietario) {
            if (naoResponsavelProcesso(a.conIsn, 2, p.tplIsn)
                && !perguntaProcesso(abertura + a.texto + u'\r'
                                     + QStringLiteral("Não é de responsabilidade do proprietário .. deseja continuar ?")))
                return false;
        } else if (p.destino == kDestinoInquilino) {
            if (naoResponsavelProcesso(a.conIsn, 1, p.tplIsn)
                && !perguntaProcesso(abertura + a.texto + u'\r'
                                     + QStringLiteral("Não é de responsabilidade do inquilino/Comprador .. deseja continuar ?")))
                return false;
            if (encargo) {
                // "| EG" does not occur inside "| ENG", so the two searches cannot both match one
                // mark. A text with neither mark raises no guarantee question.
                const bool semGarantia = a.texto.contains(QStringLiteral("| ENG"));
                const bool comGarantia = a.texto.contains(QStringLiteral("| EG"));
                if (p.garantido && semGarantia
                    && !perguntaProcesso(abertura + a.texto + u'\r'
                                         + QStringLiteral("é garantido e este imovel não possui garantia de encargo .. deseja continuar ?")))
                    return false;
                if (!p.garantido && comGarantia
                    && !perguntaProcesso(abertura + a.texto + u'\r'
                                         + QStringLiteral("é não garantido e este imovel possui garantia de encargo .. deseja continuar ?")))
                    return false;
            }
        }
    }
    return true;
}

// Launches every chosen target, or fills the preview when lista is not null. Returns false as soon
// as one target fails.
bool fgGravaLancamentosProcesso(const ParametrosLancamentosProcesso &p, const QList<AlvoLancamento> &alvos,
                                const QList<int> &indices, QTreeWidget *lista, const QString &linhaErro)
{
    const bool visualiza = lista != nullptr;
    try {
        const int periodicidade = mesesPeriodoProcesso(p.periodo);
        const Currency valor = fgValorTextoLancamento(p.valorTexto);
        // Only these three types pass the process key as the account's process. With process 15
        // and type 9, this is 0 while chaveOrigem is still 15 and the origin is still Processo.
        const int processoConta = (p.tplIsn == 7 || p.tplIsn == 22 || p.tplIsn == 27) ? p.processo : 0;
        const bool comBeneficiado = p.pagamentoAdministradora && p.beneficiado > 0;
        // A payment to a beneficiary on an owner's entry turns this on even when the user left it
        // off.
        const bool prestaContas = p.prestaContas || (comBeneficiado && p.destino == kDestinoProprietario);
        const int origem = p.processo > 0 ? origem_lancamento::Processo : origem_lancamento::Imovel;
        const int chaveOrigem = p.processo > 0 ? p.processo : -1;
        // The preview writes nothing and takes no lock.
        std::unique_ptr<OwnedTransaction> transacao;
        // One transaction spans all targets, and the commit comes only after the last one, so an
        // early return or an exception leaves without committing.
        if (!visualiza)
            transacao = std::make_unique<OwnedTransaction>(DM_GER->DB);
        QDate primeiroVencimento;
        for (const int i : indices) {
            const AlvoLancamento &a = alvos.at(i);
            int chave = 0;
            int imoIsn = 0;
            // The key's meaning follows the destination: the owner's account, the tenant's
            // property, or the group. For a group imoIsn stays 0.
            if (p.destino == kDestinoProprietario) {
                chave = a.ctaIsn;
                imoIsn = a.imoIsn;
            } else if (p.destino == kDestinoInquilino) {
                chave = a.imoIsn;
                imoIsn = a.imoIsn;
            } else {
                chave = a.grupo;
            }
            if (!fgLancaConta(p.natureza, p.tplIsn, processoConta, p.parcelas, lista, primeiroVencimento,
                              p.numeroInicial, false, visualiza ? 0 : p.crsIsn, chaveOrigem, origem, p.processo <= 0,
                              comBeneficiado ? p.beneficiado : 0, comBeneficiado, p.garantido, prestaContas,
                              p.historico, valor, periodicidade, p.parcelas, p.sigla, imoIsn, chave, p.destino,
                              p.primeiroVencimento, p.primeiroVencimento))
                return false;
            // The event is recorded per property, so previews and group launches leave none.
            if (!visualiza && p.destino != kDestinoGrupoImoveis)
                fgGravaEvento(p.destino == kDestinoProprietario ? 6018 : 6019, textoEventoProcesso(p, a.imoIsn),
                              gPesIsnUsuario, 0, 1, a.imoIsn);
        }
        if (transacao)
            transacao->commit();
        return true;
    } catch (const std::exception &e) {
        // Exceptions end here as a log line, prefixed with the caller's linhaErro, and a false
        // result. A false from fgLancaConta returns without passing through this log.
        fgGravaLog(fgCarimbo() + linhaErro + QString::fromUtf8(e.what()));
        return false;
    }
}
