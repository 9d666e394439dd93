/*
 * Carries an administration contract through approval, renegotiation, rescission and termination,
 * and handles adding or removing its properties, their keys, their owner entries and their
 * advertising debits. Two tables tie a property to a contract and must move together: TAB_IMN
 * keeps the dated links as history, and TAB_IMO.CTA_ISN holds the present contract. The larger
 * operations ask their questions and make their refusals first, then write inside an
 * OwnedTransaction. Helper steps report failure as false, which the caller turns into an
 * Interrompida so that control leaves before the commit. Order matters in many places, because a
 * later query often selects on a column that an earlier statement changes.
 */
#include "contracts/approvals/admin_contract_operations.h"

#include "contracts/approvals/approval_support.h"
#include "contracts/crm/crm_processes.h"
#include "contracts/dialogs/operation_dialogs.h"
#include "core/accounts/debt_renegotiation.h"
#include "core/accounts/entry_recorder.h"
#include "core/accounts/guarantees.h"
#include "core/accounts/owner_statements.h"
#include "core/accounts/statement_checks.h"
#include "core/contracts/lookups_contracts.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/neighbours/referral_points.h"
#include "core/nodes/node_classes.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/transaction.h"

#include <algorithm>

using aprovacoes::Interrompida;

namespace {

// The entity number stored beside a CTA_ISN in events and failure records. The key only has
// meaning together with it: fgCobraAnunciosCon records a CON_ISN and passes 3 instead.
constexpr int kEntidadeContratoAdm = 4;
constexpr int kTipoLancamentoIrrf = 15;
constexpr int kTipoLancamentoAnuncio = 10;
constexpr int kPessoaJuridica = 1;
constexpr int kImovelNaoContratado = 1;
// State 2 or 4 is what a property receives when it enters a contract: 2 when the inspection is
// still to be done, 4 when dispensaVistoria waives it.
constexpr int kImovelAVistoriar = 2;
constexpr int kImovelDisponivel = 4;
constexpr int kEventoErroContratoAdm = 4006;
constexpr int kEventoLancamentosEnviados = 6026;
// A launch due on its own date (not moved to the property's next rent).
constexpr int kOrigemDireta = 2;

const QString kAtencao = QStringLiteral("Atenção");
const QString kAtencaoExc = QStringLiteral("Atenção !!");

QString numero(int isn)
{
    return QString::number(isn);
}

void executa(Query &q)
{
    q.execSql();
}

// The keys of a property list bound under `prefixo`.
QString em(const QVector<int> &lista, const QString &prefixo = QStringLiteral("pK"))
{
    // The text brings its own operator, so callers append it directly to a column name, as in
    // "WHERE IMO_ISN" + em(imoveis). The values are bound afterwards by lista_chaves::atribui,
    // which is called here without a prefix; a statement built with a prefix other than pK would
    // therefore need its binding changed as well.
    return lista_chaves::em(lista, prefixo);
}

// The properties of the contract's links (every link, ended or not).
QVector<int> imoveisDoContrato(int ctaIsn)
{
    // Reads the link history, so the answer stays the same after a contract has ended and its
    // properties have been released. imoveisVinculados reads TAB_IMO instead and finds nothing
    // from then on. DISTINCT is needed because a property taken out and added again has two link
    // rows under one contract.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_IMN WHERE CTA_ISN = :pCtaIsn ORDER BY IMO_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    return aprovacoes::chaves(*q);
}

QVector<int> proprietariosDoContrato(int ctaIsn)
{
    QVector<int> donos;
    for (const clRegProp &p : CarregaProprietarios(ctaIsn))
        donos << p.IsnPessoa;
    return donos;
}

// Owners of the contract without an owner record get one.
void criaRegistrosProprietarios(int ctaIsn)
{
    // Checks each owner separately and inserts only where the count is 0, so running it again for
    // the same contract adds no second record. Both approvals call it inside their transaction,
    // and a failed insert undoes the approval with it.
    for (const clRegProp &p : CarregaProprietarios(ctaIsn)) {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_PRO WHERE PES_ISN = :pPesIsn"));
        q->param(QStringLiteral("pPesIsn")) = p.IsnPessoa;
        q->open();
        if (q->field(0).asInteger() > 0)
            continue;
        // The callback receives the new key and has to run the insert itself; the key and the row
        // belong to the same step.
        fgInsereComNovoIsn(QStringLiteral("PRO"), [&](int isn) {
            PoolQuery i;
            i->sql(QStringLiteral("INSERT INTO TAB_PRO (PRO_ISN, PES_ISN, TRE_ISN, PRO_TIP_LEAO) "
                                  "VALUES (:pProIsn, :pPesIsn, 1, 0)"));
            i->param(QStringLiteral("pProIsn")) = isn;
            i->param(QStringLiteral("pPesIsn")) = p.IsnPessoa;
            i->execSql();
        });
    }
}

// The key movement of one link row of a query with IMO_ISN, IMN_TIP_LOC_CHV and IMN_QTD_CHV.
void movimentaChavesVinculo(const Query &q, int proprietario, const QDate &data, const QString &observacao)
{
    // A movement that could not be recorded becomes an exception here, so the approval that is
    // looping over the links stops before its commit instead of going on with part of the keys
    // registered.
    if (!fgMovimentaChavesContratoAdm(q.field(QStringLiteral("IMO_ISN")).asInteger(),
                                      q.field(QStringLiteral("IMN_TIP_LOC_CHV")).asInteger(), proprietario, data,
                                      q.field(QStringLiteral("IMN_QTD_CHV")).asInteger(), observacao))
        throw Interrompida("Erro registrando a movimentação das chaves");
}

// The smallest origin due date of the property's owner entries whose origin accounts the
// administration deletes; invalid when there is none.
QDate menorVencimentoContasAdministradora(int imoIsn, const QDate &data)
{
    // The filter has to stay the same as the one fgExcluiContasPagasAdministradora deletes by. If
    // that one became wider, accounts could be deleted that this date, and the check for sent
    // statements built on it, had not covered.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT MIN(CCO.CCO_DAT_VEN) FROM TAB_PTC PTC INNER JOIN TAB_CCO CCO ON CCO.CCO_ISN = PTC.CCO_ISN_ORI "
                          "WHERE PTC.IMO_ISN = :pImoIsn AND CCO.CON_ISN IS NULL AND CCO.CCO_DAT_VEN >= :pData "
                          "AND CCO.CCO_TIP_QTD = 0"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pData")) = data;
    q->open();
    // MIN without matching rows still returns one row holding null, so the null test is what
    // detects "nothing found"; eof alone would not.
    if (q->eof() || q->field(0).isNull())
        return {};
    return q->field(0).asDate();
}

// Whether the property's administration accounts may be deleted: false after event 6026
// (entries on statements already sent) or a failed check.
bool contasAdministradoraLivres(int imoIsn, const QDate &data)
{
    // With no such account there is nothing to delete, and the answer is true without asking about
    // statements. Otherwise the earliest due date becomes the start of the check: with accounts
    // due on 5 March and 5 April and data on 1 March, statements are examined from 5 March.
    const QDate menor = menorVencimentoContasAdministradora(imoIsn, data);
    if (!menor.isValid())
        return true;
    bool achou = false;
    // A check that failed and a check that found sent entries both answer false, but only the
    // second writes the event. Callers that need to tell them apart cannot do so from the result.
    if (!fgHaLancamentosEnviados({imoIsn}, achou, menor))
        return false;
    if (achou) {
        fgGravaEvento(kEventoLancamentosEnviados, QStringLiteral("Código Imovel: ") + numero(imoIsn), gPesIsnUsuario, 0,
                      0, 0);
        return false;
    }
    return true;
}

// The smallest date of the properties' not-paid owner entries from `data` on; invalid when none.
QDate menorLancamentoAberto(const QVector<int> &imoveis, const QDate &data)
{
    // Looks at the entries' own date and at no account, so entries without an origin account count
    // too. The callers use the result twice: an invalid date lets them skip the statement checks,
    // a valid one is where those checks start.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT MIN(PTC_DAT) FROM TAB_PTC WHERE PTC_TIP_QTD = 0 AND PTC_DAT >= :pData AND IMO_ISN")
           + em(imoveis));
    q->param(QStringLiteral("pData")) = data;
    lista_chaves::atribui(*q, imoveis);
    q->open();
    if (q->eof() || q->field(0).isNull())
        return {};
    return q->field(0).asDate();
}

// The not-paid owner entries from `data` on of the property's open accounts that enter the
// owner statements.
void excluiLancamentosFuturos(int imoIsn, const QDate &data)
{
    // Only entries go; the accounts stay. An account in state 1 is included along with state 0,
    // but the condition on PTC_TIP_QTD leaves its entries in other states in place. Both date
    // parameters receive the same day, one for the entry's date and one for the account's due
    // date.
    PoolQuery q;
    q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE PTC_TIP_QTD = 0 AND PTC_DAT >= :pData AND CCO_ISN_ORI IN "
                          "(SELECT CCO_ISN FROM TAB_CCO WHERE IMO_ISN = :pImoIsn AND CCO_TIP_PRE_CON = 1 "
                          "AND CCO_TIP_QTD IN (0, 1) AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN >= :pVenc)"));
    q->param(QStringLiteral("pData")) = data;
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pVenc")) = data;
    executa(*q);
}

// The pending advertising of the property: `cobra` charges it (state 2), otherwise amnesty.
bool liquidaAnuncio(int imoIsn, int tipoAnuncio, bool cobra)
{
    return cobra ? fgCobraAnunciosImo(imoIsn, situacao_anuncio::Cobrado, tipoAnuncio)
                 : fgAnistiaAnunciosImovel(imoIsn, tipoAnuncio);
}

// The settlement of the advertising of the properties a query lists (IMO_ISN,
// IMO_TIP_DEB_ANL, IMO_TIP_DEB_ANV): `cobranca` is the setting that charges.
void liquidaAnuncios(Query &q, int cobranca)
{
    // The rows are copied out before anything is settled, so the query has been read to its end by
    // the time charges and amnesties start writing.
    q.open();
    struct Linha { int imo; bool temLoc, temVen; int loc, ven; };
    std::vector<Linha> linhas;
    while (!q.eof()) {
        // A null setting is kept apart from the number, because it means neither charge nor
        // amnesty. With cobranca equal to the rent setting and the sale setting null, the rent
        // advertising is charged and the sale advertising stays pending; a sale setting with some
        // other number would give it amnesty.
        linhas.push_back({q.field(QStringLiteral("IMO_ISN")).asInteger(), !q.field(QStringLiteral("IMO_TIP_DEB_ANL")).isNull(),
                          !q.field(QStringLiteral("IMO_TIP_DEB_ANV")).isNull(),
                          q.field(QStringLiteral("IMO_TIP_DEB_ANL")).asInteger(),
                          q.field(QStringLiteral("IMO_TIP_DEB_ANV")).asInteger()});
        q.next();
    }
    for (const Linha &l : linhas) {
        if (l.temLoc && !liquidaAnuncio(l.imo, tipo_anuncio::Locacao, l.loc == cobranca))
            throw Interrompida("Erro liquidando anúncio de locação");
        if (l.temVen && !liquidaAnuncio(l.imo, tipo_anuncio::Venda, l.ven == cobranca))
            throw Interrompida("Erro liquidando anúncio de venda");
    }
}

// Whether a property with an open link of the contract is in a rent or sale contract
// (`todos` false: leaving out the properties in state 3 or 7).
bool temContratoLocacao(int ctaIsn, bool todos)
{
    PoolQuery q;
    // IMO.CON_ISN is the property's present rent or sale contract. COALESCE turns a missing state
    // into 0, since a null compared by NOT IN is neither true nor false and the property would
    // drop out of the count, letting the termination go ahead.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM TAB_IMN IMN INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = IMN.IMO_ISN "
                                 "WHERE IMN.CTA_ISN = :pCtaIsn AND IMN.IMN_DAT_FIM IS NULL AND IMO.CON_ISN IS NOT NULL");
    if (!todos)
        sql += QStringLiteral(" AND COALESCE(IMO.IMO_STA, 0) NOT IN (3, 7)");
    q->sql(sql);
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    return q->field(0).asInteger() > 0;
}

// The properties whose administration contract is `ctaIsn`.
QVector<int> imoveisVinculados(int ctaIsn)
{
    // Follows the present contract in TAB_IMO, so it must be read before the release sets CTA_ISN
    // to null. Use imoveisDoContrato where the properties are needed after that point.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO WHERE CTA_ISN = :pCtaIsn ORDER BY IMO_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    return aprovacoes::chaves(*q);
}

const QString kRecusaLocacao = QStringLiteral(
    "Um ou mais imóveis do contrato participam de contrato de locação/venda. O contrato não pode ser cancelado.");

} // namespace

// ---------------------------------------------------------------------------------------
// Keys

bool fgMovimentaChavesContratoAdm(int imovel, int situacao, int proprietario, const QDate &data, int quantidade,
                                  const QString &observacao)
{
    namespace sc = codes::situacao_chave;
    // The holder follows from where the keys are: the logged-in user's own record when they are in
    // the office or with an employee, the owner passed in when they are with the owner, and 0 when
    // they stay at the property.
    int detentor = 0;
    switch (situacao) {
    case sc::NaAdministradora:
    case sc::ComFuncionario:
        detentor = fgPegaUsuarioPessoa(gPesIsnUsuario);
        break;
    case sc::ComProprietario:
        detentor = proprietario;
        break;
    case sc::NoLocal:
        detentor = 0;
        break;
    default:
        // Any other situation records nothing and still counts as success, so a link whose key
        // location is not one of the four does not stop an approval.
        return true;
    }
    clChave chave;
    chave.OfereceProcessoVisitante = false;
    return chave.RegistraMovimentacao(imovel, situacao, detentor, data.startOfDay(), quantidade, observacao, QDateTime());
}

RespostasRetornoChaves fgPerguntaRetornoChaves()
{
    // The note is asked for only after a yes to the first question; otherwise Observacao stays
    // empty. These are modal questions, which is why terminaContratoAdm collects the answers
    // before it opens its transaction.
    RespostasRetornoChaves r;
    r.Registra = fgMostraPergunta(QStringLiteral("Deseja registrar retorno de chaves ao proprietário ?"), kAtencaoExc, 2, 1);
    if (r.Registra
        && fgMostraPergunta(
            QStringLiteral("Deseja incluir alguma observação ref. ao destino das chaves \rdo(s) imóvei(s) do contrato ?"),
            kAtencaoExc, 2, 1))
        r.Observacao = fgRequisitaObsChaves();
    return r;
}

// ---------------------------------------------------------------------------------------
// Approval of a new contract

bool fgAprovaContratoAdm(int ctaIsn, bool dispensaVistoria, const QString &observacaoChaves)
{
    // The course is: CRM answers, transaction, CRM steps, properties, contract state, advertising
    // data, owner records, keys, referral points, then log and event. processo and the two flags
    // stand outside the try because the catch needs them: respostas says whether collected answers
    // must be discarded, desfaz whether the transaction belongs to this call.
    LogOnceGuard eventos;
    clCRMContratos processo;
    bool respostas = false;
    bool desfaz = false;
    try {
        // The CRM process of the contract phase; the responsibles of its commitments are
        // asked now, before any lock.
        int crmIsn = 0;
        {
            PoolQuery q;
            // Takes the open process with the lowest key. Without one crmIsn stays 0, and the
            // approval goes through with both CRM steps left out.
            q->sql(QStringLiteral("SELECT CRM_ISN FROM TAB_CRM WHERE CRM_STA = 0 AND CTA_ISN = :pCtaIsn "
                                  "AND CRM_TIP_FASE = 2 ORDER BY CRM_ISN"));
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            q->open();
            crmIsn = q->eof() ? 0 : q->field(0).asInteger();
        }
        if (crmIsn > 0) {
            if (!processo.CarregaProcesso(crmIsn))
                throw Interrompida("Erro carregando o processo CRM");
            // The titles must match those given to GeraOcorrencia further down, for the same value
            // of dispensaVistoria. Changing a title in one place means changing it in the other,
            // or the answers are collected for a commitment that is not the one created.
            respostas = processo.AntecipaResponsaveis(
                dispensaVistoria ? QStringList{QStringLiteral("Colocar placas"), QStringLiteral("Anunciar Imovel")}
                                 : QStringList{QStringLiteral("Realizar Vistoria")});
        }

        OwnedTransaction tx(DM_GER->DB);
        // Stays false until the transaction exists, so a failure while loading the CRM process is
        // reported with nothing to roll back. It is also false when a caller already holds the
        // transaction, whose outcome is then left to that caller.
        desfaz = tx.owns();
        const QDate hoje = fgPegaDataServidor();
        QString descricao;
        int tipoContrato = 0;
        int indicador = 0;
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT CTA_DES, CTA_TIP_CON, PES_ISN_IND FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            q->open();
            descricao = q->field(QStringLiteral("CTA_DES")).asString();
            tipoContrato = q->field(QStringLiteral("CTA_TIP_CON")).asInteger();
            indicador = q->field(QStringLiteral("PES_ISN_IND")).asInteger();
        }
        const QString texto = QStringLiteral("Aprovação do Contrato de Administração ") + descricao;

        if (crmIsn > 0) {
            const QDateTime agora = hoje.startOfDay();
            // With the inspection waived the process keeps its phase and gets two commitments, for
            // the signs and the advertisement. Otherwise it moves to phase 3 and gets the
            // inspection commitment. The && stops at the first failure, and the exception then
            // abandons the whole approval.
            const bool ok = dispensaVistoria
                                ? processo.GeraOcorrencia(17, QStringLiteral("Colocar placas"), crm::Compromisso, agora)
                                      && processo.GeraOcorrencia(19, QStringLiteral("Anunciar Imovel"), crm::Compromisso, agora)
                                : processo.MudaFase(3, QStringLiteral("MUDANÇA PARA FASE DE VISTORIA"))
                                      && processo.GeraOcorrencia(10, QStringLiteral("Realizar Vistoria"), crm::Compromisso,
                                                                 agora);
            if (!ok)
                throw Interrompida("Erro tratando o processo CRM");
        }

        const QVector<int> imoveis = imoveisDoContrato(ctaIsn);
        PoolQuery q;
        // At least one placeholder is written even for an empty list, because an IN with empty
        // brackets is not valid SQL. Three properties give three placeholders, none gives one. The
        // state is set whatever it was before, unlike in the renegotiation, which only touches
        // properties in state 1.
        q->sql(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = :CTA_ISN, IMO_STA = :IMO_STA WHERE IMO_ISN IN (")
               + fgParametrosListaChaves(QStringLiteral("pK"), int(std::max<qsizetype>(imoveis.size(), 1))) + u')');
        q->param(QStringLiteral("CTA_ISN")) = ctaIsn;
        q->param(QStringLiteral("IMO_STA")) = dispensaVistoria ? kImovelDisponivel : kImovelAVistoriar;
        lista_chaves::atribui(*q, imoveis);
        executa(*q);

        // The same query object is reused from here on; each new text brings its own parameters,
        // so every one of them has to be bound again before it runs.
        q->sql(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 2, CTA_DAT_APR = :pData WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pData")) = hoje;
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        executa(*q);

        {
            PoolQuery c;
            c->sql(QStringLiteral("SELECT CTA_TIP_ANU_ALU, CTA_DAT_ANU_ALU, CTA_VAL_ANU_ALU, CTA_TIP_DEB_ANL, CTA_TIP_ANU_VEN, "
                                  "CTA_DAT_ANU_VEN, CTA_VAL_ANU_VEN, CTA_TIP_DEB_ANV FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
            c->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            c->open();
            QString sets;
            // Contract and property name these columns alike apart from the table prefix, so one
            // list drives both the SET clause and the binding. DAT_ANU_ALU, for example, becomes
            // IMO_DAT_ANU_ALU = :pDAT_ANU_ALU and is filled from CTA_DAT_ANU_ALU. A column added
            // here must exist under both prefixes.
            const QStringList colunas = {QStringLiteral("TIP_ANU_ALU"), QStringLiteral("DAT_ANU_ALU"),
                                         QStringLiteral("VAL_ANU_ALU"), QStringLiteral("TIP_DEB_ANL"),
                                         QStringLiteral("TIP_ANU_VEN"), QStringLiteral("DAT_ANU_VEN"),
                                         QStringLiteral("VAL_ANU_VEN"), QStringLiteral("TIP_DEB_ANV")};
            for (const QString &col : colunas)
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("IMO_") + col
                        + QStringLiteral(" = :p") + col;
            q->sql(QStringLiteral("UPDATE TAB_IMO SET ") + sets + QStringLiteral(" WHERE IMO_ISN") + em(imoveis));
            for (const QString &col : colunas) {
                const QString nome = QStringLiteral("CTA_") + col;
                const QString p = QStringLiteral("p") + col;
                // Null is passed on as null and not as 0: liquidaAnuncios later reads
                // IMO_TIP_DEB_ANL and IMO_TIP_DEB_ANV and leaves the advertising alone when they
                // are null, while a 0 would be taken as a setting.
                if (c->field(nome).isNull())
                    q->param(p) = nullptr;
                else if (col.startsWith(QStringLiteral("DAT")))
                    q->param(p) = c->field(nome).asDateTime();
                else if (col.startsWith(QStringLiteral("VAL")))
                    q->param(p) = c->field(nome).asCurrency();
                else
                    q->param(p) = c->field(nome).asInteger();
            }
            lista_chaves::atribui(*q, imoveis);
            executa(*q);
        }

        criaRegistrosProprietarios(ctaIsn);

        {
            // The main owner stands for all the properties here, while the renegotiation looks up
            // the owner of each one. The owner only becomes the holder for links whose keys are
            // with the owner.
            const int dono = fgPegaProprietarioPrincipalConta(ctaIsn);
            PoolQuery v;
            v->sql(QStringLiteral("SELECT IMO_ISN, IMN_TIP_LOC_CHV, IMN_QTD_CHV FROM TAB_IMN WHERE CTA_ISN = :pCtaIsn "
                                  "ORDER BY IMN_ISN"));
            v->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            v->open();
            for (; !v->eof(); v->next())
                movimentaChavesVinculo(*v, dono, hoje, observacaoChaves);
        }

        // Points are generated only when the contract names a person who referred it. They belong
        // to the approval: if they cannot be written, the contract is not approved.
        if (indicador > 0 && !fgGeraPontosIndicacao(indicador, ctaIsn, 1, tipoContrato, 2))
            throw Interrompida("Erro gerando pontos de indicação");

        fgGravaLog(fgCarimbo() + QStringLiteral(" Aprovação de contrato de administração .. ") + texto);
        fgGravaEvento(4010, texto, gPesIsnUsuario, 0, kEntidadeContratoAdm, ctaIsn);
        // An optional hook that runs as the last step before the commit. A standard exception
        // thrown from it lands in the catch below, and the approval is then not stored.
        if (gAntesConfirmacaoOperacao)
            gAntesConfirmacaoOperacao();
        tx.commit();
        if (respostas)
            processo.DescartaResponsaveis();
        return true;
    } catch (const std::exception &e) {
        // The answers collected for the CRM commitments are dropped on this path as well as after
        // the commit, so they cannot carry over into a later operation.
        if (respostas)
            processo.DescartaResponsaveis();
        aprovacoes::registraFalha(desfaz, QStringLiteral(" Erro aprovando contrato de administração .. ")
                                               + QString::fromUtf8(e.what()),
                                  50003, QStringLiteral("Erro Aprovando Contrato de Administração"), kEntidadeContratoAdm,
                                  ctaIsn, 4010);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Approval of a renegotiation

bool fgAprovaRenegociacaoCta(int ctaIsn, bool dispensaVistoria, const QString &observacaoChavesNovas,
                             const QString &observacaoChavesRetorno)
{
    // Two dates run through this method. The contract's own date is the cut-off for ending links,
    // deleting entries, moving accounts and dating keys, and only CTA_DAT_APR takes the server's
    // date. A renegotiation dated 1 March and approved on 10 March ends the old links on 1 March.
    LogOnceGuard eventos;
    const QString textoLog = QStringLiteral(" erro tela renegociacoes linha 1899.. ");
    const QString textoErro = QStringLiteral("Erro Renegociando Contrato de Administração");
    bool desfaz = false;
    try {
        QDate data;
        QString descricao;
        int primeiro = 0;
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT CTA_DAT, CTA_DES, CTA_ISN_NEG FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            q->open();
            data = q->field(QStringLiteral("CTA_DAT")).asDate();
            descricao = q->field(QStringLiteral("CTA_DES")).asString();
            // The contract the family started from. The other renegotiations of the family carry
            // the same key, which is how the superseded contracts are found further down.
            primeiro = q->field(QStringLiteral("CTA_ISN_NEG")).asInteger();
        }
        const QString texto = QStringLiteral("Aprovação de Renegociação de Contrato de Administração ") + descricao;
        const QVector<int> imoveis = imoveisDoContrato(ctaIsn);
        QVector<int> excluidos;
        {
            // The properties the renegotiation leaves out come from TAB_IMX; they have their own
            // list because they are not among this contract's links.
            PoolQuery q;
            q->sql(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_IMX WHERE CTA_ISN = :pCtaIsn ORDER BY IMO_ISN"));
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            excluidos = aprovacoes::chaves(*q);
        }

        // The checks that refuse and the question come before any lock: a refusal's event
        // stays, and the user decides with nothing held.
        const QDate menor = menorLancamentoAberto(imoveis, data);
        // Without a not-paid entry from the cut-off on there is nothing that a sent statement
        // could lose, and the check is skipped.
        if (menor.isValid()) {
            bool achou = false;
            if (!fgHaLancamentosEnviados(imoveis, achou, menor))
                throw Interrompida("Erro verificando lançamentos enviados");
            if (achou) {
                fgGravaEvento(kEventoLancamentosEnviados, QStringLiteral("Códigos Imóveis: ") + lista_chaves::texto(imoveis),
                              gPesIsnUsuario, 0, kEntidadeContratoAdm, ctaIsn);
                // Returns directly instead of throwing: the refusal has its own event, and no
                // failure record is added to it.
                return false;
            }
        }
        for (int imo : excluidos)
            if (!contasAdministradoraLivres(imo, data)) {
                fgGravaLog(fgCarimbo() + textoLog + QStringLiteral("Código Imovel: ") + numero(imo));
                return false;
            }
        // The question is skipped when no property was left out, and retornaChaves is then false.
        const bool retornaChaves =
            !excluidos.isEmpty()
            && fgMostraPergunta(QStringLiteral("Registra retorno de chaves, dos imóveis excluídos, ao proprietário ?"),
                                kAtencaoExc, 2, 1);

        OwnedTransaction tx(DM_GER->DB);
        desfaz = tx.owns();
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_CTA SET CTA_DAT_APR = :pData WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pData")) = fgPegaDataServidor();
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        executa(*q);

        // The open links of other contracts on the renegotiation's properties, and those
        // of the properties it leaves out.
        q->sql(QStringLiteral("UPDATE TAB_IMN SET IMN_DAT_FIM = :pData, IMN_TIP_OCOR = 4 WHERE IMN_DAT_FIM IS NULL "
                              "AND CTA_ISN <> :pCtaIsn AND IMO_ISN IN (SELECT IMO_ISN FROM TAB_IMN WHERE CTA_ISN = :pNova)"));
        q->param(QStringLiteral("pData")) = data;
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->param(QStringLiteral("pNova")) = ctaIsn;
        executa(*q);
        // There is no contract in the condition: every open link of a left-out property ends, with
        // reason 5, whichever contract holds it.
        q->sql(QStringLiteral("UPDATE TAB_IMN SET IMN_DAT_FIM = :pData, IMN_TIP_OCOR = 5 WHERE IMN_DAT_FIM IS NULL "
                              "AND IMO_ISN") + em(excluidos));
        q->param(QStringLiteral("pData")) = data;
        lista_chaves::atribui(*q, excluidos);
        executa(*q);

        q->sql(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = :pCtaIsn WHERE IMO_ISN") + em(imoveis));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        lista_chaves::atribui(*q, imoveis);
        executa(*q);
        // Only properties in state 1 get the entry state. One that is already in state 4, or in
        // another state, came from the earlier contract and keeps it.
        q->sql(QStringLiteral("UPDATE TAB_IMO SET IMO_STA = :pImoSta WHERE IMO_STA = 1 AND IMO_ISN") + em(imoveis));
        q->param(QStringLiteral("pImoSta")) = dispensaVistoria ? kImovelDisponivel : kImovelAVistoriar;
        lista_chaves::atribui(*q, imoveis);
        executa(*q);

        // The deletion checks for sent statements once more by itself, now inside the transaction,
        // so entries sent while the user was answering still stop the renegotiation.
        for (int imo : excluidos)
            if (!fgExcluiContasPagasAdministradora(imo, data))
                throw Interrompida("Erro excluindo contas pagas na administradora");
        q->sql(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = NULL, IMO_STA = 1 WHERE IMO_ISN") + em(excluidos));
        lista_chaves::atribui(*q, excluidos);
        executa(*q);
        if (retornaChaves) {
            // The owner is that of the new contract, and the number of keys is read for each
            // property at this moment. The movement carries the cut-off date, like the end of the
            // link.
            const int dono = fgPegaProprietarioPrincipalConta(ctaIsn);
            for (int imo : excluidos)
                if (!fgMovimentaChavesContratoAdm(imo, codes::situacao_chave::ComProprietario, dono, data,
                                                  fgPegaQtdChavesImovel(imo), observacaoChavesRetorno))
                    throw Interrompida("Erro registrando o retorno das chaves");
        }

        // Keys of the properties that are new in the family.
        {
            PoolQuery v;
            // New means that the contract the family started from has no link at all to the
            // property, ended or open. Keys of properties it already had are not moved again.
            v->sql(QStringLiteral("SELECT IMO_ISN, IMN_TIP_LOC_CHV, IMN_QTD_CHV FROM TAB_IMN N WHERE N.CTA_ISN = :pCtaIsn "
                                  "AND NOT EXISTS (SELECT 1 FROM TAB_IMN A WHERE A.CTA_ISN = :pPrimeiro "
                                  "AND A.IMO_ISN = N.IMO_ISN) ORDER BY N.IMN_ISN"));
            v->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            v->param(QStringLiteral("pPrimeiro")) = primeiro;
            v->open();
            for (; !v->eof(); v->next())
                movimentaChavesVinculo(*v, fgPegaProprietarioImovel(v->field(QStringLiteral("IMO_ISN")).asInteger()), data,
                                       observacaoChavesNovas);
        }

        criaRegistrosProprietarios(ctaIsn);

        // The accounts that move to the renegotiation.
        QVector<int> contas;
        {
            PoolQuery c;
            // The set is read once and then used for the deletion, the recalculation and the
            // change of contract, so the three steps work on the same accounts. DISTINCT is needed
            // because the join repeats an account when its property has several links to the
            // contract.
            c->sql(QStringLiteral("SELECT DISTINCT CCO.CCO_ISN FROM TAB_CCO CCO INNER JOIN TAB_IMN IMN ON IMN.IMO_ISN = CCO.IMO_ISN "
                                  "WHERE IMN.CTA_ISN = :pCtaIsn AND CCO.CCO_TIP_PRE_CON = 1 AND CCO.CCO_TIP_QTD IN (0, 1) "
                                  "AND CCO.CCO_DAT_REN IS NULL AND CCO.CCO_DAT_VEN >= :pData ORDER BY CCO.CCO_ISN"));
            c->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            c->param(QStringLiteral("pData")) = data;
            contas = aprovacoes::chaves(*c);
        }
        if (!contas.isEmpty()) {
            // The not-paid entries of these accounts leave before the recalculation further down
            // goes over the same accounts.
            q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE PTC_TIP_QTD = 0 AND PTC_DAT >= :pData AND CCO_ISN_ORI")
                   + em(contas));
            q->param(QStringLiteral("pData")) = data;
            lista_chaves::atribui(*q, contas);
            executa(*q);
        }

        // The other contracts of the family that keep no open link.
        QVector<int> familia;
        {
            PoolQuery f;
            // Suppose contract 10 was renegotiated as 20 and now as 30, both carrying 10 as their
            // origin. Approving 30 looks at 10 and 20. If 20 still has an open link to a property
            // that 30 neither takes nor lists as left out, it is not selected and keeps its state
            // and entries.
            f->sql(QStringLiteral("SELECT C.CTA_ISN FROM TAB_CTA C WHERE C.CTA_ISN <> :pCtaIsn AND (C.CTA_ISN = :pPrimeiro "
                                  "OR C.CTA_ISN_NEG = :pNeg) AND NOT EXISTS (SELECT 1 FROM TAB_IMN N WHERE "
                                  "N.CTA_ISN = C.CTA_ISN AND N.IMN_DAT_FIM IS NULL) ORDER BY C.CTA_ISN"));
            f->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            f->param(QStringLiteral("pPrimeiro")) = primeiro;
            f->param(QStringLiteral("pNeg")) = primeiro;
            familia = aprovacoes::chaves(*f);
        }
        // Entries without an origin account cannot follow an account to the new contract, so they
        // are moved here by contract. It must use the same list as the change to state 4 below,
        // otherwise a contract still running would lose its entries.
        q->sql(QStringLiteral("UPDATE TAB_PTC SET CTA_ISN = :pCtaIsn WHERE CCO_ISN_ORI IS NULL AND CTA_ISN") + em(familia));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        lista_chaves::atribui(*q, familia);
        executa(*q);
        q->sql(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 4 WHERE CTA_ISN") + em(familia));
        lista_chaves::atribui(*q, familia);
        executa(*q);

        if (!contas.isEmpty()) {
            PoolQuery c;
            // The extra columns from the type, contract and property tables are read along for
            // fgRecalculaPrestacoesContas. Contract and property are joined with LEFT JOIN so that
            // an account without a rent contract is still recalculated.
            c->sql(QStringLiteral("SELECT CCO.*, TPL.TPL_TIP, CON.TCN_ISN, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM "
                                  "FROM TAB_CCO CCO INNER JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                                  "LEFT JOIN TAB_CON CON ON CON.CON_ISN = CCO.CON_ISN "
                                  "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = CCO.IMO_ISN WHERE CCO.CCO_ISN")
                   + em(contas) + QStringLiteral("ORDER BY CCO.CCO_ISN"));
            lista_chaves::atribui(*c, contas);
            c->open();
            if (!fgRecalculaPrestacoesContas(ctaIsn, *c))
                throw Interrompida("Erro recalculando prestações de contas");
            q->sql(QStringLiteral("UPDATE TAB_CCO SET CTA_ISN = :pCtaIsn WHERE CCO_ISN") + em(contas));
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            lista_chaves::atribui(*q, contas);
            executa(*q);
        }

        // One owner of type kPessoaJuridica is enough for the IRRF accounts of all the contract's
        // properties to be deleted from the cut-off on, even if the other owners are of another
        // type.
        bool juridica = false;
        for (const clRegProp &p : CarregaProprietarios(ctaIsn))
            juridica = juridica || p.TipoPessoa == kPessoaJuridica;
        if (juridica)
            for (int imo : imoveis)
                if (!fgExcluiContasIrrfImovel(imo, data))
                    throw Interrompida("Erro excluindo contas de IRRF");

        // Comes after the deletions, the moves and the recalculation, since it is these that can
        // leave a statement without entries.
        if (!fgExcluiPrestacoesContasVazias(proprietariosDoContrato(ctaIsn)))
            throw Interrompida("Erro excluindo prestações de contas vazias");

        // The contract only reaches state 2 once every earlier step has succeeded. The event is
        // written in the same transaction.
        q->sql(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 2 WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        executa(*q);
        fgGravaEvento(4012, texto, gPesIsnUsuario, 0, kEntidadeContratoAdm, ctaIsn);
        if (gAntesConfirmacaoOperacao)
            gAntesConfirmacaoOperacao();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        aprovacoes::registraFalha(desfaz, textoLog + QString::fromUtf8(e.what()), 50003, textoErro, kEntidadeContratoAdm,
                                  ctaIsn, 4012);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Account deletions

bool fgExcluiContasIrrfImovel(int imoIsn, const QDate &data)
{
    // Opens its own OwnedTransaction although the renegotiation already holds one; owns() in the
    // callers reflects that such calls can nest. Failure is shown, logged and returned as false,
    // and the renegotiation answers that with an exception.
    try {
        OwnedTransaction tx(DM_GER->DB);
        const QString contas = QStringLiteral(
            "SELECT CCO_ISN FROM TAB_CCO WHERE IMO_ISN = :pImoIsn AND TPL_ISN = :pTpl AND CCO_DAT_REN IS NULL "
            "AND CCO_TIP_QTD = 0 AND CCO_DAT_VEN >= :pData");
        PoolQuery q;
        // The entries go first because both deletions find the accounts through the same subquery.
        // With the accounts deleted first it would return nothing, and their entries would remain
        // without an origin.
        q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE PTC_TIP_QTD = 0 AND CCO_ISN_ORI IN (") + contas + u')');
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pTpl")) = kTipoLancamentoIrrf;
        q->param(QStringLiteral("pData")) = data;
        executa(*q);
        q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE CCO_ISN IN (") + contas + u')');
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pTpl")) = kTipoLancamentoIrrf;
        q->param(QStringLiteral("pData")) = data;
        executa(*q);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgMostraMensagem(QStringLiteral("Erro excluindo conta de IRRF dos imoveis da renegociacao ..") + mensagem,
                         QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro excluindo conta de IRRF dos imoveis da renegociacao .. ") + mensagem);
        return false;
    }
}

bool fgExcluiContasPagasAdministradora(int imoIsn, const QDate &data)
{
    LogOnceGuard eventos;
    try {
        const QDate menor = menorVencimentoContasAdministradora(imoIsn, data);
        // Nothing to delete counts as success, and no transaction is opened for it.
        if (!menor.isValid())
            return true;
        // Some callers have already made this check before their transaction, but
        // fgExcluiImoveisContratoAdm has not, so it is repeated here for every way in.
        if (!contasAdministradoraLivres(imoIsn, data))
            throw Interrompida("Lançamentos em prestação de contas enviada");
        OwnedTransaction tx(DM_GER->DB);
        const QString contas = QStringLiteral(
            "SELECT CCO.CCO_ISN FROM TAB_PTC PTC INNER JOIN TAB_CCO CCO ON CCO.CCO_ISN = PTC.CCO_ISN_ORI "
            "WHERE PTC.IMO_ISN = :pImoIsn AND CCO.CON_ISN IS NULL AND CCO.CCO_DAT_VEN >= :pData AND CCO.CCO_TIP_QTD = 0");
        PoolQuery c;
        c->sql(contas);
        c->param(QStringLiteral("pImoIsn")) = imoIsn;
        c->param(QStringLiteral("pData")) = data;
        // The keys must be read before any deletion. The query reaches the accounts through their
        // entries, so after the entries are gone it would no longer find the accounts to delete.
        const QVector<int> origens = aprovacoes::chaves(*c);
        // The not-paid owner entries of a deleted account go with it: left behind they
        // would charge the owner for an account that no longer exists.
        PoolQuery q;
        // The condition is the origin account and not the property: if an account has not-paid
        // entries on other properties too, those are deleted with it.
        q->sql(QStringLiteral("DELETE FROM TAB_PTC WHERE PTC_TIP_QTD = 0 AND CCO_ISN_ORI") + em(origens));
        lista_chaves::atribui(*q, origens);
        executa(*q);
        // An account with several entries can come up more than once in the list; a repeated key
        // simply finds no row the second time.
        for (int cco : origens) {
            q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE CCO_ISN = :pCcoIsn"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            executa(*q);
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QStringLiteral("Erro Excluindo Contas Pagas na Administradora"), e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Rescission and termination

bool fgLiberaImoveisCta(int ctaIsn, int motivo, const QDate &data, const RespostasRetornoChaves &chaves)
{
    // motivo is stored twice, as the reason on the links and as the contract's new state, so a
    // value passed here has to be meaningful in both columns. The other steps are the same for
    // rescission and termination.
    LogOnceGuard eventos;
    try {
        OwnedTransaction tx(DM_GER->DB);
        // Only the open links end: those that ended before keep their dates and reasons.
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_IMN SET IMN_DAT_FIM = :pData, IMN_TIP_OCOR = :pMotivo WHERE CTA_ISN = :pCtaIsn "
                              "AND IMN_DAT_FIM IS NULL"));
        q->param(QStringLiteral("pData")) = data;
        q->param(QStringLiteral("pMotivo")) = motivo;
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        executa(*q);

        // Read before TAB_IMO.CTA_ISN is set to null further down. The key, account and TAB_PTA
        // steps and the release itself all work from this copy.
        const QVector<int> imoveis = imoveisVinculados(ctaIsn);
        // The owner is looked up only when a return of keys was confirmed; 0 is then not used, as
        // the movement below is skipped by the same flag.
        const int dono = chaves.Registra ? fgPegaProprietarioPrincipalConta(ctaIsn) : 0;
        for (int imo : imoveis) {
            if (chaves.Registra
                && !fgMovimentaChavesContratoAdm(imo, codes::situacao_chave::ComProprietario, dono, data,
                                                 fgPegaQtdChavesImovel(imo), chaves.Observacao))
                throw Interrompida("Erro registrando o retorno das chaves");
            if (!fgExcluiContasPagasAdministradora(imo, data))
                throw Interrompida("Erro excluindo contas pagas na administradora");
        }

        q->sql(QStringLiteral("DELETE FROM TAB_PTA WHERE IMO_ISN") + em(imoveis));
        lista_chaves::atribui(*q, imoveis);
        executa(*q);
        q->sql(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = NULL, IMO_STA = 1 WHERE IMO_ISN") + em(imoveis));
        lista_chaves::atribui(*q, imoveis);
        executa(*q);
        q->sql(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = :pMotivo WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pMotivo")) = motivo;
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        executa(*q);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Reports with false, so the decision about rolling back stays with terminaContratoAdm,
        // which turns the false result into its own failure.
        aprovacoes::registraFalha(false, u' ' + QString::fromUtf8(e.what()), kEventoErroContratoAdm,
                                  QString::asprintf("Erro no cancelamento do Contrato de Administração - fgLiberaImoveisCta (ISN %d)",
                                                    ctaIsn),
                                  kEntidadeContratoAdm, ctaIsn);
        return false;
    }
}

namespace {

// Rescission (5) and termination (6) share their course.
bool terminaContratoAdm(int ctaIsn, const QDate &data, int motivo)
{
    // The flag picks the texts, the events, the strictness of the first refusal and the treatment
    // of the advertising; everything else is common to both.
    const bool rescisao = motivo == situacao_contrato_adm::Cancelado;
    fgLimpaUltimoEvento();
    bool desfaz = false;
    try {
        // A rescission is refused if any linked property is in a rent or sale contract. A
        // termination disregards properties in state 3 or 7, so one whose only such property is in
        // state 7 may go on.
        if (temContratoLocacao(ctaIsn, rescisao)) {
            fgMostraMensagem(kRecusaLocacao, kAtencao, 3);
            // True here means that nothing failed, not that the contract ended. The same goes for
            // a no to the confirmation below, so a caller must read the contract's state to learn
            // whether it has changed.
            return true;
        }
        if (!fgMostraPergunta(rescisao ? QStringLiteral("Confirma rescisão do contrato ?")
                                       : QStringLiteral("Confirma Encerramento do Contrato ?"),
                              kAtencao, 2, 0))
            return true;
        // The owner-entry accounts of the properties must be free before anything is asked
        // or written: a refusal's event stays.
        for (int imo : imoveisVinculados(ctaIsn))
            if (!contasAdministradoraLivres(imo, data)) {
                fgGravaLog(fgCarimbo() + QStringLiteral(" Código Imovel: ") + numero(imo));
                return false;
            }
        const RespostasRetornoChaves chaves = fgPerguntaRetornoChaves();

        OwnedTransaction tx(DM_GER->DB);
        desfaz = tx.owns();
        // Taken before the release and used after it, when the statements emptied by the deletions
        // are removed for these owners.
        const QVector<int> donos = proprietariosDoContrato(ctaIsn);
        QString texto;
        if (rescisao) {
            // Has to precede the release: fgCobraAnunciosCta finds the properties by
            // TAB_IMO.CTA_ISN, which the release sets to null. Called afterwards, it would find
            // none and still answer true, and nothing would be charged.
            if (!fgCobraAnunciosCta(ctaIsn))
                throw Interrompida("Erro debitando anúncios");
            if (!fgLiberaImoveisCta(ctaIsn, motivo, data, chaves))
                throw Interrompida("Erro liberando imóveis");
        } else {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT CTA_DES FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            q->open();
            texto = QStringLiteral("Encerramento do Contrato de Administração ") + q->field(0).asString();
            if (!fgLiberaImoveisCta(ctaIsn, motivo, data, chaves))
                throw Interrompida("Erro liberando imóveis");
            // The amnesty can follow the release because it takes the properties from the links,
            // which remain. It covers properties whose link had ended earlier too, and leaves
            // advertising that was already charged as it is.
            for (int imo : imoveisDoContrato(ctaIsn))
                if (!fgAnistiaAnunciosImovel(imo, tipo_anuncio::Locacao) || !fgAnistiaAnunciosImovel(imo, tipo_anuncio::Venda))
                    throw Interrompida("Erro anistiando anúncios");
        }
        if (!fgExcluiPrestacoesContasVazias(donos))
            throw Interrompida("Erro excluindo prestações de contas vazias");
        if (rescisao)
            texto = QStringLiteral("Rescisão de Contrato de Administração ") + fgPegaCodigoContratoAdm(ctaIsn);
        // The operation's event is committed with it: the contract is never ended without it.
        fgGravaEvento(rescisao ? 4026 : 4014, texto, gPesIsnUsuario, 0, kEntidadeContratoAdm, ctaIsn);
        if (gAntesConfirmacaoOperacao)
            gAntesConfirmacaoOperacao();
        tx.commit();
        // Shown only after the commit, so the user is not told of a success that could still be
        // undone, and no transaction is held while the message is open.
        fgMostraMensagem(rescisao ? QStringLiteral("Cancelamento efetuado com sucesso !!")
                                  : QStringLiteral("Encerramento efetuado com sucesso !!"),
                         kAtencaoExc, 1);
        return true;
    } catch (const std::exception &e) {
        const QString log = rescisao ? QStringLiteral(" erro tela renegociacoes linha 2610 ..")
                                     : QStringLiteral(" erro tela renegociacoes linha 2840 .. ");
        const char *modelo = rescisao ? "Erro no cancelamento do Contrato de Administração (ISN %d)"
                                      : "Erro no Encerramento do Contrato de Administração (ISN %d)";
        aprovacoes::registraFalha(desfaz, log + QString::fromUtf8(e.what()), kEventoErroContratoAdm,
                                  QString::asprintf(modelo, ctaIsn), kEntidadeContratoAdm, ctaIsn, rescisao ? 4026 : 4014);
        return false;
    }
}

} // namespace

bool fgCancelaContratoAdm(int ctaIsn, const QDate &data)
{
    return terminaContratoAdm(ctaIsn, data, situacao_contrato_adm::Cancelado);
}

bool fgEncerraContratoAdm(int ctaIsn, const QDate &data)
{
    return terminaContratoAdm(ctaIsn, data, situacao_contrato_adm::Encerrado);
}

// ---------------------------------------------------------------------------------------
// Advertising debits

bool fgCobraAnunciosImo(int imoIsn, int situacao, int tipoAnuncio)
{
    // Kept outside the try so that a failure is recorded against the contract of the advertisement
    // being handled. It is 0 if reading the list already failed.
    int ctaErro = 0;
    try {
        OwnedTransaction tx(DM_GER->DB);
        struct Debito { int isn, cta; Currency valor; QString historico; };
        std::vector<Debito> debitos;
        {
            PoolQuery q;
            // The pending advertisements are read completely before the loop, because the loop
            // changes AND_STA, the very column this query selects on.
            q->sql(QStringLiteral("SELECT AND_ISN, CTA_ISN, AND_VAL, AND_DES_HIS FROM TAB_AND WHERE IMO_ISN = :pImoIsn "
                                  "AND AND_STA = 0 AND AND_TIP_ANU = :pTipo ORDER BY AND_ISN"));
            q->param(QStringLiteral("pImoIsn")) = imoIsn;
            q->param(QStringLiteral("pTipo")) = tipoAnuncio;
            q->open();
            for (; !q->eof(); q->next())
                debitos.push_back({q->field(QStringLiteral("AND_ISN")).asInteger(), q->field(QStringLiteral("CTA_ISN")).asInteger(),
                                   q->field(QStringLiteral("AND_VAL")).asCurrency(),
                                   q->field(QStringLiteral("AND_DES_HIS")).asString()});
        }
        const QDate hoje = fgPegaDataServidor();
        for (const Debito &d : debitos) {
            ctaErro = d.cta;
            // Only the charged state posts an account. With another situacao the method just
            // changes the state of the pending advertisements.
            if (situacao == situacao_anuncio::Cobrado) {
                QDate primeiro;
                // Amount, text and contract come from the advertisement itself, so one placed
                // under an earlier contract is charged to that contract. The type chooses between
                // gCrsIsnLoc and gCrsIsnVen, and the server's date is passed for both dates.
                if (!fgLancaConta(1, kTipoLancamentoAnuncio, 0, 1, nullptr, primeiro, 1, false,
                                  tipoAnuncio == tipo_anuncio::Locacao ? gCrsIsnLoc : gCrsIsnVen, 0,
                                  kOrigemDireta, false, 0, false, false, true, d.historico, d.valor, 1, 1,
                                  QStringLiteral("Anuncios"), imoIsn, d.cta, modo_lancamento::ContratoAdm, hoje, hoje))
                    throw Interrompida("Erro lançando débito de anúncio");
            }
            PoolQuery u;
            // The mark is in the same transaction as the posting. If a later advertisement fails,
            // earlier ones do not stay marked as charged without their entry, nor posted while
            // still pending, which would charge them again next time.
            u->sql(QStringLiteral("UPDATE TAB_AND SET AND_STA = :pSta WHERE AND_ISN = :pAndIsn"));
            u->param(QStringLiteral("pSta")) = situacao;
            u->param(QStringLiteral("pAndIsn")) = d.isn;
            executa(*u);
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        aprovacoes::registraFalha(
            false, u' ' + QString::fromUtf8(e.what()), kEventoErroContratoAdm,
            QString::asprintf("Erro no cancelamento do Contrato de Administração - fgCobraAnunciosImo (ISN %d)", imoIsn),
            kEntidadeContratoAdm, ctaErro);
        return false;
    }
}

bool fgAnistiaAnunciosImovel(int imoIsn, int tipoAnuncio)
{
    try {
        // A single statement limited to AND_STA = 0, so charged advertisements are not touched.
        // Having none pending is a success.
        PoolQuery q;
        q->sql(QStringLiteral("Update TAB_AND Set AND_STA = :pAnistiado Where IMO_ISN = :pImoIsn And AND_STA = 0 "
                              "And AND_TIP_ANU = :pTipo"));
        q->param(QStringLiteral("pAnistiado")) = situacao_anuncio::Anistiado;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pTipo")) = tipoAnuncio;
        executa(*q);
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    }
}

bool fgCobraAnunciosCta(int ctaIsn)
{
    try {
        PoolQuery q;
        // The link table only confirms that the property has a link; the contract is tested in
        // TAB_IMO, so properties that have moved to another contract are left out. DISTINCT
        // prevents a property with several links from being settled more than once.
        q->sql(QStringLiteral("SELECT DISTINCT IMO.IMO_ISN, IMO.IMO_TIP_DEB_ANL, IMO.IMO_TIP_DEB_ANV FROM TAB_IMN IMN "
                              "INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = IMN.IMO_ISN WHERE IMO.CTA_ISN = :pCtaIsn "
                              "ORDER BY IMO.IMO_ISN"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        // Each kind of advertising has one setting per property. One set to be charged on
        // rescission is charged here, while one set to AoAlugarVender gets amnesty;
        // fgCobraAnunciosCon treats the two the other way round.
        liquidaAnuncios(*q, debito_anuncio::EmCasoDeRescisao);
        return true;
    } catch (const std::exception &e) {
        aprovacoes::registraFalha(false, u' ' + QString::fromUtf8(e.what()), kEventoErroContratoAdm,
                                  QString::asprintf("Erro Debitando Anúncios - fgCobraAnunciosCta (ISN %d)", ctaIsn),
                                  kEntidadeContratoAdm, ctaIsn);
        return false;
    }
}

bool fgCobraAnunciosCon(int conIsn)
{
    try {
        PoolQuery q;
        // The same settlement for a rent or sale contract: the links come from TAB_UNC and the
        // present contract from IMO.CON_ISN, and the setting that charges is AoAlugarVender.
        q->sql(QStringLiteral("SELECT DISTINCT IMO.IMO_ISN, IMO.IMO_TIP_DEB_ANL, IMO.IMO_TIP_DEB_ANV FROM TAB_UNC UNC "
                              "INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN WHERE IMO.CON_ISN = :pConIsn "
                              "ORDER BY IMO.IMO_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        liquidaAnuncios(*q, debito_anuncio::AoAlugarVender);
        return true;
    } catch (const std::exception &e) {
        aprovacoes::registraFalha(false, u' ' + QString::fromUtf8(e.what()), kEventoErroContratoAdm,
                                  QString::asprintf("Erro Debitando Anúncios - fgCobraAnunciosCon (ISN %d)", conIsn), 3,
                                  conIsn);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Property changes

bool fgExcluiImoveisContratoAdm(const QVector<int> &listados, int ctaIsn)
{
    // The dialog's list starts with the placeholder 0: only real property keys are acted on.
    QVector<int> imoveis;
    // Repeated keys are dropped as well, as the later loops write one movement and one event per
    // element: 0, 12, 12, 15 becomes 12, 15. A list with nothing but the placeholder ends below as
    // a success without any change.
    for (int imo : listados)
        if (imo > 0 && !imoveis.contains(imo))
            imoveis << imo;
    if (imoveis.isEmpty())
        return true;
    const QString prefixo = QStringLiteral(" Erro excluindo imóvel ") + lista_chaves::texto(imoveis)
                            + QStringLiteral(" do contrato de administração com ISN ") + numero(ctaIsn)
                            + QStringLiteral(".. ");
    // Shows the reason and then leaves by exception, so the catch at the end also shows and logs
    // it with the list of properties in front. The text travels as UTF-8 because the catch decodes
    // it that way, which keeps the accents.
    const auto recusa = [&](const QString &mensagem) {
        fgMostraMensagem(mensagem, kAtencaoExc, 3);
        throw Interrompida(mensagem.toUtf8().constData());
    };
    try {
        // The refusals come first, with nothing held.
        const QDate hoje = fgPegaDataServidor();
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CON CON WHERE CON.CON_ISN IN (SELECT IMO.CON_ISN FROM TAB_IMO IMO "
                                  "WHERE IMO.IMO_ISN") + em(imoveis) + QStringLiteral(")"));
            lista_chaves::atribui(*q, imoveis);
            q->open();
            if (q->field(0).asInteger() > 0)
                recusa(QStringLiteral(
                    "Existem imóveis a serem excluídos do contrato \rque fazem parte de contratos de locação ativos ou em proposta. \rPor favor exclua, rescinda ou encerre os contratos de locação desses imóveis \rpara poder então excluí-los do contrato de administração"));
        }
        // Both statement checks start at the earliest not-paid entry from today on. Without such
        // an entry the removal deletes none that a statement could hold, and they are skipped.
        const QDate menor = menorLancamentoAberto(imoveis, hoje);
        if (menor.isValid()) {
            bool achou = false;
            if (!fgHaLancamentosEnviados(imoveis, achou, menor))
                throw Interrompida("Erro verificando lançamentos enviados");
            if (achou)
                recusa(QStringLiteral(" Existe PC enviada que será afetada pelo processo !!"));
            // achou is used again for the second check; it can only be false at this point, since
            // a true value has already led to the refusal.
            if (!fgHaLancamentosQuitados(imoveis, achou, menor))
                throw Interrompida("Erro verificando lançamentos quitados");
            if (achou)
                recusa(QStringLiteral(" Existe PC quitada que será afetada pelo processo !!"));
        }

        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        // Ends only this contract's link, unlike the renegotiation, which ends the open links of a
        // left-out property under every contract.
        q->sql(QStringLiteral("UPDATE TAB_IMN SET IMN_DAT_FIM = :pData, IMN_TIP_OCOR = 5 WHERE CTA_ISN = :pCtaIsn "
                              "AND IMN_DAT_FIM IS NULL AND IMO_ISN") + em(imoveis));
        q->param(QStringLiteral("pData")) = hoje;
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        lista_chaves::atribui(*q, imoveis);
        executa(*q);
        // Must run before excluiLancamentosFuturos. This deletion reaches the accounts through
        // their entries, and an account whose entries had already been removed there would no
        // longer be found and would stay.
        for (int imo : imoveis)
            if (!fgExcluiContasPagasAdministradora(imo, hoje))
                throw Interrompida("Erro excluindo contas pagas na administradora");
        for (int imo : imoveis)
            excluiLancamentosFuturos(imo, hoje);
        // From here on the properties have no contract. The steps that follow use the list in
        // memory and the contract key, so they do not depend on the column just cleared.
        q->sql(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = NULL, IMO_STA = 1 WHERE IMO_ISN") + em(imoveis));
        lista_chaves::atribui(*q, imoveis);
        executa(*q);
        const int dono = fgPegaProprietarioPrincipalConta(ctaIsn);
        for (int imo : imoveis)
            if (!fgMovimentaChavesContratoAdm(imo, codes::situacao_chave::ComProprietario, dono, hoje,
                                              fgPegaQtdChavesImovel(imo),
                                              QStringLiteral("Retorno de chaves por retirada de imóvel")))
                throw Interrompida("Erro registrando o retorno das chaves");
        // The code is read once and the event written once per property: removing 12 and 15 leaves
        // two events 1008, both under the contract's key.
        const QString codigo = fgPegaCodigoContratoAdm(ctaIsn);
        for (int imo : imoveis)
            fgGravaEvento(1008, QStringLiteral("Exclusão do imóvel ") + numero(imo)
                                    + QStringLiteral(" do contrato de administração ") + codigo,
                          gPesIsnUsuario, 0, kEntidadeContratoAdm, ctaIsn);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        const QString texto = prefixo + QString::fromUtf8(e.what());
        fgMostraMensagem(texto, QStringLiteral(" Erro !!"), 3);
        fgGravaLog(fgCarimbo() + texto);
        return false;
    }
}

bool fgExcluiImoveisContratoAdm(const QString &imoveis, int ctaIsn)
{
    // For callers that hold the keys as text. Placeholders and repetitions in the text are dropped
    // by the other overload.
    return fgExcluiImoveisContratoAdm(fgChavesDoTexto(imoveis), ctaIsn);
}

bool fgIncluiImoveisContratoAdm(const TRegImo_Int &item, int ctaIsn, bool dispensaVistoria)
{
    // The link, the property's present contract, the key movement and event 1007 are stored
    // together or not at all.
    try {
        OwnedTransaction tx(DM_GER->DB);
        fgInsereComNovoIsn(QStringLiteral("IMN"), [&](int isn) {
            PoolQuery q;
            // IMN_DAT_FIM is left out and so stays null, which is what marks the link as open for
            // the statements that end links and for temContratoLocacao.
            q->sql(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_INI, IMN_TIP_LOC_CHV, IMN_QTD_CHV, "
                                  "IMN_VAL_TAX_ADM) VALUES (:pImnIsn, :pCtaIsn, :pImoIsn, :pInicio, :pSituacao, :pQtd, :pTaxa)"));
            q->param(QStringLiteral("pImnIsn")) = isn;
            q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
            q->param(QStringLiteral("pImoIsn")) = item.IsnImovel;
            q->param(QStringLiteral("pInicio")) = item.DataInicio;
            q->param(QStringLiteral("pSituacao")) = item.SituacaoChave;
            q->param(QStringLiteral("pQtd")) = item.QtdChaves;
            q->param(QStringLiteral("pTaxa")) = item.TaxaAdm;
            q->execSql();
        });
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = :pCtaIsn, IMO_STA = :pSta WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->param(QStringLiteral("pSta")) = dispensaVistoria ? kImovelDisponivel : kImovelAVistoriar;
        q->param(QStringLiteral("pImoIsn")) = item.IsnImovel;
        executa(*q);
        // Uses the key location and quantity just stored on the link, without a note. A location
        // outside the four known ones records no movement and the inclusion still succeeds.
        if (!fgMovimentaChavesContratoAdm(item.IsnImovel, item.SituacaoChave, fgPegaProprietarioPrincipalConta(ctaIsn),
                                          fgPegaDataServidor(), item.QtdChaves, QString()))
            throw Interrompida("Erro registrando a movimentação das chaves");
        fgGravaEvento(1007, QStringLiteral("Inclusão do imóvel ") + numero(item.IsnImovel)
                                + QStringLiteral(" do contrato de administração ") + fgPegaCodigoContratoAdm(ctaIsn),
                      gPesIsnUsuario, 0, kEntidadeContratoAdm, ctaIsn);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro incluindo imóvel ") + numero(item.IsnImovel)
                   + QStringLiteral(" do contrato de administração com ISN ") + numero(ctaIsn) + QStringLiteral(".. ")
                   + QString::fromUtf8(e.what()));
        return false;
    }
}

bool fgAlteraTaxaAdmImovel(int imnIsn, int situacaoChave, int qtdChaves, Currency taxa)
{
    // Changes the link and adds a row to the rate history. The history receives the new rate, not
    // the replaced one, and gets a row on each call, even if only the keys were changed.
    try {
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_IMN SET IMN_VAL_TAX_ADM = :pTaxa, IMN_TIP_LOC_CHV = :pSituacao, "
                              "IMN_QTD_CHV = :pQtd WHERE IMN_ISN = :pImnIsn"));
        q->param(QStringLiteral("pTaxa")) = taxa;
        q->param(QStringLiteral("pSituacao")) = situacaoChave;
        q->param(QStringLiteral("pQtd")) = qtdChaves;
        q->param(QStringLiteral("pImnIsn")) = imnIsn;
        executa(*q);
        // Date and time, not just the day, so two changes on the same day can be put in order.
        const QDateTime agora = fgDataHoraServidor();
        fgInsereComNovoIsn(QStringLiteral("HAT"), [&](int isn) {
            PoolQuery i;
            i->sql(QStringLiteral("INSERT INTO TAB_HAT (HAT_ISN, HAT_DAT, IMN_ISN, HAT_VAL_TAX) "
                                  "VALUES (:pHatIsn, :pData, :pImnIsn, :pTaxa)"));
            i->param(QStringLiteral("pHatIsn")) = isn;
            i->param(QStringLiteral("pData")) = agora;
            i->param(QStringLiteral("pImnIsn")) = imnIsn;
            i->param(QStringLiteral("pTaxa")) = taxa;
            i->execSql();
        });
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro alterando dados gerais para o imovel do contrato de adm ")
                   + numero(imnIsn) + QString::fromUtf8(e.what()));
        return false;
    }
}
