/*
 * Keeps CRM processes (TAB_CRM) and their occurrences (TAB_ORM): it creates a process, moves it
 * through phases, closes it, and decides with the user what follows when an occurrence is
 * attended. Operations nest, as in CriaProcesso calling MudaFase, which calls GeraOcorrencia; an
 * inner one reports failure by returning false, and the outer one turns that into OperacaoAbortada
 * so that its transaction is not committed. Questions are asked before the transaction, and the
 * chosen responsibles wait in a queue inside clCRMContratos. GeraOcorrencia takes them out by
 * position, so commitments must be gathered in the order in which they are written.
 */
#include "contracts/crm/crm_processes.h"

#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/neighbours/prompts.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "people/reservations/reservation_pickers.h"
#include "people/search/person_choice.h"
#include "platform/db/transaction.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

const QString kAtencao = QStringLiteral("Atenção !!");

// The stamped log line and the error box of an operation: its text, then the error's.
void reportaErro(const QString &texto, const std::exception &e, const QString &titulo = QStringLiteral("Erro !!"))
{
    // The callers use this in their catch blocks, where a transaction object declared in the try
    // is already destroyed, so the box does not wait on the user with that transaction open.
    const QString mensagem = QString::fromUtf8(e.what());
    fgMostraMensagem(texto + mensagem, titulo, 3);
    // Some of the texts already start with a space. The test keeps exactly one between the stamp
    // and the text in both cases.
    fgGravaLog(fgCarimbo() + (texto.startsWith(u' ') ? QString() : QStringLiteral(" ")) + texto + mensagem);
}

bool pergunta(const QString &texto, bool padraoSim = true)
{
    return fgMostraPergunta(texto, kAtencao, 2, padraoSim ? 1 : 0);
}

void atribuiTextoOuNulo(Query &q, const QString &parametro, const QString &texto)
{
    // Empty text is stored as NULL, so the table does not mix two forms of "no text".
    if (texto.isEmpty())
        q.param(parametro) = nullptr;
    else
        q.param(parametro) = texto;
}

void atribuiDataOuNulo(Query &q, const QString &parametro, const QDateTime &data)
{
    // An invalid date, or one not later than zeroDateTime(), counts as no date and is stored as
    // NULL. This is the counterpart of dataOuNula, which reads NULL as an invalid QDateTime, so an
    // empty date survives a load and a save.
    if (data.isValid() && data > zeroDateTime())
        q.param(parametro) = data;
    else
        q.param(parametro) = nullptr;
}

QDateTime dataOuNula(const Query &q, const QString &campo)
{
    const Field f = q.field(campo);
    return f.isNull() ? QDateTime() : f.asDateTime();
}

QString descricaoTipoProcesso(int tipo)
{
    switch (tipo) {
    case crm::Captacao: return QStringLiteral("Captação");
    case crm::Locacao: return QStringLiteral("Locação");
    case crm::Rescisao: return QStringLiteral("Rescisão");
    case crm::Busca: return QStringLiteral("Busca");
    default: return QString();
    }
}

QString descricaoStatusProcesso(int status)
{
    switch (status) {
    case crm::Aberto: return QStringLiteral("Aberto");
    case crm::Pendente: return QStringLiteral("Pendente");
    case crm::Encerrado: return QStringLiteral("Encerrado");
    case crm::Cancelado: return QStringLiteral("Cancelado");
    default: return QString();
    }
}

QString codigoContrato(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CON_NOM FROM TAB_CON WHERE CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    return q->field(QStringLiteral("CON_NOM")).asString();
}

// Opens `sql` with its one key bound to `parametro` and hands the row, when there is one,
// to `carrega`. False after an error (shown and logged with `erro`).
template <typename Carrega>
bool carregaPorChave(const QString &sql, const QString &parametro, int chave, const QString &erro, Carrega carrega)
{
    // A key without a row also returns true: `carrega` is not called and the object keeps the
    // values it had. A caller that needs to know whether the row exists must look at the object,
    // not at the result.
    try {
        PoolQuery q;
        q->sql(sql);
        q->param(parametro) = chave;
        q->open();
        if (!q->eof())
            carrega(*q);
        return true;
    } catch (const std::exception &e) {
        reportaErro(erro, e);
        return false;
    }
}

// The columns a process's insert and update share, bound from the object (status open).
void atribuiColunasProcesso(Query &q, const clCRMContratos &p)
{
    fgAtribuiChaveOuNulo(q, QStringLiteral("pPes"), p.PES_ISN);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pResp"), p.PES_ISN_RESP);
    q.param(QStringLiteral("pTipo")) = p.CRM_TIP;
    // The status written is open whatever `p.CRM_STA` holds. Saving a closed process through
    // AlteraProcesso would therefore reopen it, and a closing has to come after any such save.
    q.param(QStringLiteral("pSta")) = crm::Aberto;
    fgAtribuiChaveOuNulo(q, QStringLiteral("pClp"), p.CLP_ISN);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pCli"), p.PES_ISN_CLI);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pCon"), p.CON_ISN);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pImo"), p.IMO_ISN);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pCta"), p.CTA_ISN);
}

// Whether the process has an open commitment other than occurrence `excetoOrmIsn` (0: any).
bool temCompromissoAberto(int crmIsn, int excetoOrmIsn)
{
    // The kind has to be tested along with the status, because GeraOcorrencia stores plain records
    // as open too. Without it the creation record alone would make a process look as if something
    // were pending.
    PoolQuery q;
    q->sql(QStringLiteral(" Select * from tab_orm  where crm_isn = :pCrmIsn and        orm_sta = :pAberta and        orm_tip = :pcompromisso ")
           + QStringLiteral(" and orm_isn <> :pOrmIsn "));
    q->param(QStringLiteral("pCrmIsn")) = crmIsn;
    q->param(QStringLiteral("pAberta")) = crm::OcorrenciaAberta;
    q->param(QStringLiteral("pcompromisso")) = crm::Compromisso;
    q->param(QStringLiteral("pOrmIsn")) = excetoOrmIsn;
    q->open();
    return !q->eof();
}

QStringList textosDosCompromissos(const std::vector<OcorrenciaDaFase> &ocorrencias)
{
    // The texts keep the order of the list, which is the order in which MudaFase writes the
    // occurrences and takes the answers.
    QStringList textos;
    for (const OcorrenciaDaFase &o : ocorrencias)
        if (o.modo == crm::Compromisso)
            textos << o.texto;
    return textos;
}

// The answers an operation gathered before its transaction, dropped when it ends.
class Antecipacao
{
public:
    // AntecipaResponsaveis returns true just to the call that did the gathering, and that object
    // alone empties the queue. When CriaProcesso calls MudaFase, the inner object gets false, asks
    // nothing, and leaves the remaining answers for the outer operation.
    Antecipacao(clCRMContratos &processo, const QStringList &compromissos)
        : m_processo(processo), m_dono(processo.AntecipaResponsaveis(compromissos))
    {
    }
    ~Antecipacao()
    {
        if (m_dono)
            m_processo.DescartaResponsaveis();
    }
    // A copy would carry the same ownership flag and drop the answers a second time, perhaps while
    // they are still needed.
    Antecipacao(const Antecipacao &) = delete;
    Antecipacao &operator=(const Antecipacao &) = delete;

private:
    // This is a reference, so the process must be declared before this object and outlive it.
    clCRMContratos &m_processo;
    bool m_dono;
};

} // namespace

// --- lookups ---------------------------------------------------------------------------

QString fgPegaDescricaoFaseCrm(int fase)
{
    // The text does not identify the phase: 3, 12 and 16 share one. Codes without a case, such as
    // 7, 8 and 14, give an empty text.
    switch (fase) {
    case 1: return QStringLiteral("Fase de Avaliação");
    case 2: return QStringLiteral("Fase de contrato");
    case 3: return QStringLiteral("Realizar vistoria");
    case 4: return QStringLiteral("Vistoria realizada");
    case 5: return QStringLiteral("Vistoria Aprovada");
    case 6: return QStringLiteral("Colocação de placa");
    case 9: return QStringLiteral("Cadastro/Proposta");
    case 10: return QStringLiteral("Cadastro aprovado");
    case 11: return QStringLiteral("Elab. de contrato");
    case 12: return QStringLiteral("Realizar vistoria");
    case 13: return QStringLiteral("Vistoria aprovada");
    case 15: return QStringLiteral("Verificação de Encargos");
    case 16: return QStringLiteral("Realizar vistoria");
    case 17: return QStringLiteral("Reagendar vistoria");
    case 18: return QStringLiteral("Agenda devolucao");
    case 19: return QStringLiteral("Criar conta de Manut.");
    case 20: return QStringLiteral("Pendência juridica");
    case 21: return QStringLiteral("Liberação para locação");
    case 22: return QStringLiteral("Liberação de chaves");
    default: return QString();
    }
}

int fgPegaTipoProcessoCrm(int crmIsn)
{
    // Zero stands for a missing process and for a failed read alike. TrataOcorrencia has no branch
    // for it, so it would then close the occurrence without any follow-up on the process.
    try {
        PoolQuery q;
        q->sql(QStringLiteral(" Select crm_tip from tab_crm where crm_isn = :pCrmIsn "));
        q->param(QStringLiteral("pCrmIsn")) = crmIsn;
        q->open();
        return q->eof() ? 0 : q->field(QStringLiteral("crm_tip")).asInteger();
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgMostraMensagem(QStringLiteral("Erro capturando tipo do processo CRM .. ") + mensagem, QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro capturando tipo de processo CRM .. ") + mensagem);
        return 0;
    }
}

int fgLocalizaOcorrenciaCrm(int crmIsn, int tipoOcorrencia, int &status)
{
    // Cleared first, so that a missing occurrence or an error does not leave the caller's old
    // status in place. The key returned tells whether anything was found.
    status = 0;
    try {
        PoolQuery q;
        q->sql(QStringLiteral(" select *  from tab_orm  where crm_isn = :pCrmIsn and        toc_isn = :pTocIsn "
                              " order by orm_isn "));
        q->param(QStringLiteral("pCrmIsn")) = crmIsn;
        q->param(QStringLiteral("pTocIsn")) = tipoOcorrencia;
        q->open();
        if (q->eof())
            return 0;
        // The rows come ordered by key, so with several occurrences of the type this is the one
        // with the lowest key.
        status = q->field(QStringLiteral("ORM_STA")).asInteger();
        return q->field(QStringLiteral("ORM_ISN")).asInteger();
    } catch (const std::exception &e) {
        fgMostraMensagem(QStringLiteral("Erro verificando ocorrência de processo CRM .. ") + QString::fromUtf8(e.what()),
                         QStringLiteral("Erro !!"), 3);
        return 0;
    }
}

// --- clCRMContratos --------------------------------------------------------------------

bool clCRMContratos::AntecipaResponsaveis(const QStringList &compromissos)
{
    // Answers gathered by an outer operation are kept, and false tells the caller that they are
    // not its to discard. A caller that gets true must call DescartaResponsaveis when it ends, or
    // later operations on this object would find the gathering still marked as done.
    if (m_antecipado)
        return false;
    m_antecipado = true;
    m_responsaveis.clear();
    for (const QString &texto : compromissos)
        m_responsaveis.push_back(PerguntaResponsavel(texto));
    return true;
}

void clCRMContratos::DescartaResponsaveis()
{
    m_antecipado = false;
    m_responsaveis.clear();
}

int clCRMContratos::PerguntaResponsavel(const QString &texto)
{
    // A No, a missing right and a picker left without a choice all lead to the logged-in user, so
    // a responsible is found without cancelling the operation.
    if (!pergunta(QStringLiteral("Deseja informar um usuário responsável para o compromisso ") + u'\n' + texto + u'?'))
        return gPesIsnUsuario;
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), false)) {
        fgMostraMensagem(QStringLiteral("O usuário responsável será o usuário conectado ao sistema"), kAtencao, 1);
        return gPesIsnUsuario;
    }
    // The picker is a modal window over its owner; without a window to own it, a hidden one.
    QWidget *dono = Dono ? Dono : QApplication::activeWindow();
    QWidget substituto;
    const std::unique_ptr<TRegPes> pessoa = fgEscolhePessoa(dono ? dono : &substituto);
    // The user may give up choosing: the logged-in user answers then, as when he said No.
    return pessoa && pessoa->PesIsn > 0 ? pessoa->PesIsn : gPesIsnUsuario;
}

int clCRMContratos::ResponsavelDoCompromisso(const QString &texto)
{
    // The answers are matched by position and not by text. If the queue is empty, because a
    // commitment was left out of the gathering, the question is asked now, which may be in the
    // middle of a transaction.
    if (m_antecipado && !m_responsaveis.empty()) {
        const int responsavel = m_responsaveis.front();
        m_responsaveis.pop_front();
        return responsavel;
    }
    return PerguntaResponsavel(texto);
}

std::vector<OcorrenciaDaFase> clCRMContratos::OcorrenciasDaFase(int fase, const QString &texto,
                                                                const QString &observacao) const
{
    using crm::Compromisso;
    using crm::Registro;
    // Phase and process type must both match, so CRM_TIP has to be set or loaded before the call.
    // The result depends just on the arguments and CRM_TIP: callers use it once to gather the
    // questions and MudaFase uses it again to write, and both lists have to agree.
    if (fase == 11 && CRM_TIP == crm::Locacao)
        return {{2, QStringLiteral("ELABORACAO DE CTR."), Registro},
                {9, QStringLiteral("REALIZAR CTR LOCACAO"), Compromisso},
                {10, QStringLiteral(" REALIZAR VISTORIA DE IMÓVEL "), Compromisso}};
    if (fase == 16 && CRM_TIP == crm::Rescisao)
        return {{2, QStringLiteral("VISTORIA SAÍDA"), Registro},
                {11, QStringLiteral("AGENDAMENTO DE VISTORIA "), Compromisso}};
    if (fase == 19 && CRM_TIP == crm::Rescisao)
        return {{2, QStringLiteral("MUDANÇA DE FASE P/GERAR CTA MANUT."), Registro},
                {12, QStringLiteral("GERAR CONTA DE MANUTENÇÃO "), Compromisso}};
    // Here the caller's text, when given, replaces the default one, and the observation is joined
    // to it without a separator.
    if (fase == 21 && CRM_TIP == crm::Rescisao)
        return {{2, (texto.isEmpty() ? QStringLiteral("MUDANÇA DE FASE PARA LIBERAÇÃO P/LOCACAO") : texto) + observacao,
                 Registro},
                {31, QStringLiteral("Liberar imovel p/locacao"), Compromisso}};
    if (fase == 2 && CRM_TIP == crm::Captacao)
        return {{2, QStringLiteral("FASE DE CTR DE ADM"), Registro}};
    // Any other pair gets one plain record. Phase 20 with the observation "abc" becomes "FASE
    // PENDENCIA JURÍDICA..abc", and without an observation the two dots remain at the end.
    return {{2, texto + QStringLiteral("..") + observacao, Registro}};
}

// For a termination, a Yes to the question stores 0 in DevolucaoEspontanea and a No stores 1. The
// process, its creation record and, for a termination, phase 16 with its commitments are written
// together or not at all.
bool clCRMContratos::CriaProcesso()
{
    // The termination's question and the responsibles of its commitments come first.
    if (CRM_TIP == crm::Rescisao)
        DevolucaoEspontanea =
            pergunta(QStringLiteral("O inquilino está devolvendo o imóvel por espontânea vontade?")) ? 0 : 1;
    QStringList compromissos;
    // A termination writes two commitments: first the one of phase 16, "AGENDAMENTO DE VISTORIA ",
    // then the one generated below with its own text. The list repeats that order, so the first
    // answer goes to the first and the second to the other.
    if (CRM_TIP == crm::Rescisao)
        compromissos = textosDosCompromissos(OcorrenciasDaFase(16, QStringLiteral("FASE DE VISTORIA"), QString()))
                       << QStringLiteral("Agendamento de vistoria");
    Antecipacao respostas(*this, compromissos);

    try {
        OwnedTransaction tx(DM_GER->DB);
        // The lambda binds the columns shared with the update. The parameters :pCrmIsn and :pData
        // are not among them and belong to insereProcesso.
        insereProcesso(QStringLiteral("INSERT INTO TAB_CRM (CRM_ISN, CRM_DAT, PES_ISN, PES_ISN_RESP, CRM_TIP, CRM_STA, "
                                      "CLP_ISN, PES_ISN_CLI, CON_ISN, IMO_ISN, CTA_ISN) VALUES (:pCrmIsn, :pData, :pPes, "
                                      ":pResp, :pTipo, :pSta, :pClp, :pCli, :pCon, :pImo, :pCta)"),
                       [this](Query &q) { atribuiColunasProcesso(q, *this); });
        DescricaoTipo = descricaoTipoProcesso(CRM_TIP);
        DescricaoStatus = descricaoStatusProcesso(CRM_STA);
        if (!GeraOcorrencia(1, QStringLiteral("CRIAÇÃO DE PROCESSO"), crm::Registro, fgPegaDataServidor().startOfDay()))
            throw OperacaoAbortada();
        // Phase 16 comes before the extra commitment because the answers were queued that way.
        // This commitment is dated with the process's own date, whereas those of MudaFase take the
        // server's date.
        if (CRM_TIP == crm::Rescisao
            && (!MudaFase(16, QStringLiteral("FASE DE VISTORIA"))
                || !GeraOcorrencia(11, QStringLiteral("Agendamento de vistoria"), crm::Compromisso, CRM_DAT)))
            throw OperacaoAbortada();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        CRM_ISN = 0;   // the row is gone with the rollback
        reportaErro(QStringLiteral(" Erro incluindo registro de processo de CRM .. "), e);
        return false;
    }
}

// False means an error. An unknown key gives true and leaves the object as it was.
bool clCRMContratos::CarregaProcesso(int crmIsn)
{
    return carregaPorChave(QStringLiteral(" Select * from tab_crm where crm_isn  = :pCrm "), QStringLiteral("pCrm"),
                           crmIsn, QStringLiteral("Erro inicializando processo CRM com ISN .."),
                           [this](Query &q) { CarregaProcessoQuery(q); });
}

void clCRMContratos::CarregaProcessoQuery(Query &q)
{
    // `q` must stand on a row that has the columns of TAB_CRM. An error midway leaves the fields
    // partly loaded, so the object should not be used after one.
    try {
        CRM_ISN = q.field(QStringLiteral("CRM_ISN")).asInteger();
        PES_ISN = q.field(QStringLiteral("PES_ISN")).asInteger();
        PES_ISN_RESP = q.field(QStringLiteral("PES_ISN_RESP")).asInteger();
        CLP_ISN = q.field(QStringLiteral("CLP_ISN")).asInteger();
        PES_ISN_CLI = q.field(QStringLiteral("PES_ISN_CLI")).asInteger();
        CON_ISN = q.field(QStringLiteral("CON_ISN")).asInteger();
        IMO_ISN = q.field(QStringLiteral("IMO_ISN")).asInteger();
        CTA_ISN = q.field(QStringLiteral("CTA_ISN")).asInteger();
        CRM_TIP = q.field(QStringLiteral("CRM_TIP")).asInteger();
        DescricaoTipo = descricaoTipoProcesso(CRM_TIP);
        CRM_DAT = dataOuNula(q, QStringLiteral("CRM_DAT"));
        CRM_DAT_ENC = dataOuNula(q, QStringLiteral("CRM_DAT_ENC"));
        CRM_STA = q.field(QStringLiteral("CRM_STA")).asInteger();
        DescricaoStatus = descricaoStatusProcesso(CRM_STA);
        CRM_TIP_FASE = q.field(QStringLiteral("CRM_TIP_FASE")).asInteger();
        DescricaoFase = fgPegaDescricaoFaseCrm(CRM_TIP_FASE);
        // Cleared because not every case below sets it: a rental in phase 12, for example, ends
        // with an empty description, and an object loaded twice would otherwise show the previous
        // one.
        Descricao.clear();
        // In these phases a rental is described by its visitor and in phase 2 by its contract
        // code. A rental in phase 9 shows the visitor's name; a termination shows the contract
        // code in any phase.
        const bool fasesDoVisitante = (CRM_TIP_FASE >= 8 && CRM_TIP_FASE <= 11) || CRM_TIP_FASE == 15;
        if (CRM_TIP == crm::Captacao || (CRM_TIP == crm::Locacao && fasesDoVisitante))
            Descricao = fgPegaNomeVisitante(CLP_ISN);
        else if ((CRM_TIP == crm::Locacao && CRM_TIP_FASE == 2) || CRM_TIP == crm::Rescisao)
            Descricao = codigoContrato(CON_ISN);
        else if (CRM_TIP == crm::Busca)
            Descricao = QStringLiteral(" ");
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral("Erro inicializando processo CRM com Query .."), e);
        // Thrown again so that carregaPorChave returns false instead of treating the half-read
        // object as loaded.
        throw;
    }
}

// Writes the shared columns from the object, so the process must be loaded or completely filled
// first; a key left at its default replaces the stored one. The dates and the phase are not
// touched.
bool clCRMContratos::AlteraProcesso()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_CRM SET PES_ISN = :pPes, PES_ISN_RESP = :pResp, CRM_TIP = :pTipo, "
                              "CRM_STA = :pSta, CLP_ISN = :pClp, PES_ISN_CLI = :pCli, CON_ISN = :pCon, "
                              "IMO_ISN = :pImo, CTA_ISN = :pCta WHERE CRM_ISN = :pCrmIsn"));
        atribuiColunasProcesso(*q, *this);
        q->param(QStringLiteral("pCrmIsn")) = CRM_ISN;
        q->execSql();
        // The row was written as open, so the object is brought in line with it, once the update
        // has succeeded.
        CRM_STA = crm::Aberto;
        DescricaoStatus = descricaoStatusProcesso(CRM_STA);
        return true;
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral(" Erro alterando registro de processo de CRM .. "), e);
        return false;
    }
}

bool clCRMContratos::MudaFase(int fase, const QString &texto, const QString &observacao)
{
    // The list is built once, before the transaction, and serves both the questions and the
    // writing below.
    const std::vector<OcorrenciaDaFase> ocorrencias = OcorrenciasDaFase(fase, texto, observacao);
    Antecipacao respostas(*this, textosDosCompromissos(ocorrencias));
    // Kept because the object takes the new phase before the occurrences are written. If one of
    // them fails, the rollback restores the row and the catch restores the object.
    const int faseAnterior = CRM_TIP_FASE;
    try {
        OwnedTransaction tx(DM_GER->DB);
        {
            PoolQuery q;
            q->sql(QStringLiteral(" Update tab_crm set crm_tip_fase = :pFase where crm_isn = :pCrmIsn "));
            q->param(QStringLiteral("pFase")) = fase;
            q->param(QStringLiteral("pCrmIsn")) = CRM_ISN;
            q->execSql();
        }
        CRM_TIP_FASE = fase;
        DescricaoFase = fgPegaDescricaoFaseCrm(fase);
        const QDateTime hoje = fgPegaDataServidor().startOfDay();
        // Registers and commitments are written in list order. The first failure stops the loop
        // and undoes the phase as well, so a process does not enter a phase without its
        // commitments.
        for (const OcorrenciaDaFase &o : ocorrencias)
            if (!GeraOcorrencia(o.tipo, o.texto, o.modo, hoje))
                throw OperacaoAbortada();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        CRM_TIP_FASE = faseAnterior;
        DescricaoFase = fgPegaDescricaoFaseCrm(faseAnterior);
        reportaErro(QStringLiteral("Erro efetuando mudança de fase de processo CRM .. "), e);
        return false;
    }
}

// Returns the result of the insert and throws nothing for a failed one. A caller inside a
// transaction must test it, or the rest would be committed without the occurrence.
bool clCRMContratos::GeraOcorrencia(int tipoOcorrencia, const QString &texto, int modo, const QDateTime &data)
{
    clOcorCrm ocorrencia;
    ocorrencia.CRM_ISN = CRM_ISN;
    ocorrencia.PES_ISN = gPesIsnUsuario;
    // A commitment takes the next gathered answer, or asks for one; a plain record belongs to the
    // logged-in user without a question.
    ocorrencia.PES_ISN_RESP = modo == crm::Compromisso ? ResponsavelDoCompromisso(texto) : gPesIsnUsuario;
    ocorrencia.TOC_ISN = tipoOcorrencia;
    ocorrencia.ORM_STA = crm::OcorrenciaAberta;
    ocorrencia.ORM_TIP = modo;
    // The day comes from the caller and the time from the local clock, so the start of day that
    // most callers pass does not end up as midnight in the row.
    ocorrencia.ORM_DAT = QDateTime(data.date(), fgHoraLocal());
    // The key is padded to eight digits: process 123 is written as "00000123".
    ocorrencia.ORM_DES = texto + QStringLiteral(" para o processo Nº ") + QStringLiteral("%1").arg(CRM_ISN, 8, 10, QChar(u'0'));
    return ocorrencia.IncluiOcorrencia();
}

bool clCRMContratos::EncerraProcesso()
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        // Read once and used for the column, the occurrence and the object, so the three agree
        // even if the day changes meanwhile.
        const QDate hoje = fgPegaDataServidor();
        {
            PoolQuery q;
            q->sql(QStringLiteral(" Update tab_crm set crm_dat_enc = :pDatEnc, crm_sta = :pCrmSta where crm_isn = :pCrmIsn "));
            q->param(QStringLiteral("pDatEnc")) = hoje;
            q->param(QStringLiteral("pCrmSta")) = crm::Encerrado;
            q->param(QStringLiteral("pCrmIsn")) = CRM_ISN;
            q->execSql();
        }
        if (!GeraOcorrencia(4, QStringLiteral("ENCERRAMENTO DE PROCESSO "), crm::Registro, hoje.startOfDay()))
            throw OperacaoAbortada();
        tx.commit();
        // The object is changed after the commit, so a failure has nothing to restore here, unlike
        // in MudaFase.
        CRM_STA = crm::Encerrado;
        DescricaoStatus = descricaoStatusProcesso(CRM_STA);
        CRM_DAT_ENC = hoje.startOfDay();
        return true;
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral("Erro encerrando processo CRM .. "), e);
        return false;
    }
}

// Updates this one column, so the status stays as it is; AlteraProcesso would set it back to open.
bool clCRMContratos::VinculaContratoAdm(int ctaIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral(" Update tab_crm set cta_isn = :pCtaIsn where crm_isn = :pCrmIsn "));
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pCtaIsn"), ctaIsn);
        q->param(QStringLiteral("pCrmIsn")) = CRM_ISN;
        q->execSql();
        // The object follows the row after the update has succeeded, so on failure it still shows
        // the previous link.
        CTA_ISN = ctaIsn;
        return true;
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral("Erro apontando contrato de adm para o processo .."), e);
        return false;
    }
}

// --- clOcorCrm -------------------------------------------------------------------------

bool clOcorCrm::CarregaOcorrencia(int ormIsn)
{
    return carregaPorChave(
        QStringLiteral(
            " Select orm.*, toc.toc_des  From tab_orm orm       left join tab_toc toc on toc.toc_isn = orm.toc_isn  Where orm.orm_isn = :pOrmIsn "),
        QStringLiteral("pOrmIsn"), ormIsn, QStringLiteral("Erro inicializando objeto clOcoCrm com Isn .."),
        [this](Query &q) { CarregaOcorrenciaQuery(q); });
}

void clOcorCrm::CarregaOcorrenciaQuery(Query &q)
{
    try {
        ORM_ISN = q.field(QStringLiteral("ORM_ISN")).asInteger();
        CRM_ISN = q.field(QStringLiteral("CRM_ISN")).asInteger();
        PES_ISN = q.field(QStringLiteral("PES_ISN")).asInteger();
        PES_ISN_RESP = q.field(QStringLiteral("PES_ISN_RESP")).asInteger();
        TOC_ISN = q.field(QStringLiteral("TOC_ISN")).asInteger();
        ORM_STA = q.field(QStringLiteral("ORM_STA")).asInteger();
        ORM_TIP = q.field(QStringLiteral("ORM_TIP")).asInteger();
        DescricaoTipo = ORM_TIP == crm::Registro      ? QStringLiteral("Registro Simples")
                        : ORM_TIP == crm::Compromisso ? QStringLiteral("Compromisso")
                                                      : QString();
        // A status text exists for commitments alone. A plain record is stored as open too, but
        // showing that would suggest there is something to attend.
        DescricaoStatus.clear();
        if (ORM_TIP == crm::Compromisso) {
            if (ORM_STA == crm::OcorrenciaAberta)
                DescricaoStatus = QStringLiteral("Aberto/Pendente");
            else if (ORM_STA == crm::OcorrenciaAtendida)
                DescricaoStatus = QStringLiteral("Atendida");
            else if (ORM_STA == crm::OcorrenciaCancelada)
                DescricaoStatus = QStringLiteral("Cancelada");
        }
        ORM_DAT = dataOuNula(q, QStringLiteral("ORM_DAT"));
        ORM_DAT_ENC = dataOuNula(q, QStringLiteral("ORM_DAT_ENC"));
        ORM_DAT_COMP = dataOuNula(q, QStringLiteral("ORM_DAT_COMP"));
        ORM_DES = q.field(QStringLiteral("ORM_DES")).asString();
        ORM_DES_EXT = q.field(QStringLiteral("ORM_DES_EXT")).asString();
        ORM_DES_EXT_2 = q.field(QStringLiteral("ORM_DES_EXT_2")).asString();
        ORM_DES_PAR = q.field(QStringLiteral("ORM_DES_PAR")).asString();
        ORM_DES_PAR_EXT = q.field(QStringLiteral("ORM_DES_PAR_EXT")).asString();
        ORM_DES_PAR_EXT_2 = q.field(QStringLiteral("ORM_DES_PAR_EXT_2")).asString();
        ORM_TIP_CONF = q.field(QStringLiteral("ORM_TIP_CONF")).asInteger();
        // The type's text, from its own table.
        PoolQuery toc;
        // Since the text is read here, `q` needs just the columns of TAB_ORM and may come from a
        // query without a join to TAB_TOC.
        toc->sql(QStringLiteral(" Select * from tab_toc where toc_isn = :pTocIsn "));
        toc->param(QStringLiteral("pTocIsn")) = TOC_ISN;
        toc->open();
        TOC_DES = toc->field(QStringLiteral("TOC_DES")).asString();
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral(" Erro inicializando ocorrencia de processo de CRM por query .. "), e);
        throw;
    }
}

namespace {

// Every column of an occurrence, bound from the object.
void atribuiColunas(Query &q, const clOcorCrm &o)
{
    // The key and :pConf are left to the callers: the insert takes a new key and a fixed 0, the
    // update takes both from the object.
    q.param(QStringLiteral("pCrmIsn")) = o.CRM_ISN;
    fgAtribuiChaveOuNulo(q, QStringLiteral("pToc"), o.TOC_ISN);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pPes"), o.PES_ISN);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pResp"), o.PES_ISN_RESP);
    q.param(QStringLiteral("pSta")) = o.ORM_STA;
    atribuiDataOuNulo(q, QStringLiteral("pData"), o.ORM_DAT);
    q.param(QStringLiteral("pTipo")) = o.ORM_TIP;
    atribuiDataOuNulo(q, QStringLiteral("pDatEnc"), o.ORM_DAT_ENC);
    atribuiDataOuNulo(q, QStringLiteral("pDatComp"), o.ORM_DAT_COMP);
    atribuiTextoOuNulo(q, QStringLiteral("pDes"), o.ORM_DES);
    atribuiTextoOuNulo(q, QStringLiteral("pDesExt"), o.ORM_DES_EXT);
    atribuiTextoOuNulo(q, QStringLiteral("pDesExt2"), o.ORM_DES_EXT_2);
    atribuiTextoOuNulo(q, QStringLiteral("pDesPar"), o.ORM_DES_PAR);
    atribuiTextoOuNulo(q, QStringLiteral("pDesParExt"), o.ORM_DES_PAR_EXT);
    atribuiTextoOuNulo(q, QStringLiteral("pDesParExt2"), o.ORM_DES_PAR_EXT_2);
}

} // namespace

// Opens no transaction of its own, so the row stands or falls with the one the caller has open.
bool clOcorCrm::IncluiOcorrencia()
{
    try {
        const int novo = fgInsereComNovoIsn(QStringLiteral("ORM"), [&](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral(
                "INSERT INTO TAB_ORM (ORM_ISN, CRM_ISN, TOC_ISN, PES_ISN, PES_ISN_RESP, ORM_STA, ORM_DAT, ORM_TIP, "
                "ORM_TIP_CONF, ORM_DAT_ENC, ORM_DAT_COMP, ORM_DES, ORM_DES_EXT, ORM_DES_EXT_2, ORM_DES_PAR, "
                "ORM_DES_PAR_EXT, ORM_DES_PAR_EXT_2) VALUES (:pOrmIsn, :pCrmIsn, :pToc, :pPes, :pResp, :pSta, :pData, "
                ":pTipo, :pConf, :pDatEnc, :pDatComp, :pDes, :pDesExt, :pDesExt2, :pDesPar, :pDesParExt, :pDesParExt2)"));
            q->param(QStringLiteral("pOrmIsn")) = isn;
            q->param(QStringLiteral("pConf")) = 0;
            atribuiColunas(*q, *this);
            q->execSql();
        });
        // The object takes the key after the insert has succeeded. On failure it keeps the one it
        // had, so the result must be tested before ORM_ISN is used.
        ORM_ISN = novo;
        ORM_TIP_CONF = 0;
        return true;
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral("Erro inserindo ocorrencias do processo de CRM .."), e, QStringLiteral("Erro!!"));
        return false;
    }
}

// Writes every column from the object, so the occurrence must be loaded before it is changed. An
// object with just ORM_ISN and ORM_STA filled would overwrite the stored texts and dates with
// NULL.
bool clOcorCrm::AlteraOcorrencia()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral(
            "UPDATE TAB_ORM SET CRM_ISN = :pCrmIsn, TOC_ISN = :pToc, PES_ISN = :pPes, PES_ISN_RESP = :pResp, "
            "ORM_STA = :pSta, ORM_DAT = :pData, ORM_TIP = :pTipo, ORM_TIP_CONF = :pConf, ORM_DAT_ENC = :pDatEnc, "
            "ORM_DAT_COMP = :pDatComp, ORM_DES = :pDes, ORM_DES_EXT = :pDesExt, ORM_DES_EXT_2 = :pDesExt2, "
            "ORM_DES_PAR = :pDesPar, ORM_DES_PAR_EXT = :pDesParExt, ORM_DES_PAR_EXT_2 = :pDesParExt2 "
            "WHERE ORM_ISN = :pOrmIsn"));
        atribuiColunas(*q, *this);
        q->param(QStringLiteral("pConf")) = ORM_TIP_CONF;
        q->param(QStringLiteral("pOrmIsn")) = ORM_ISN;
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral("Erro alterando ocorrencias do processo de CRM .."), e, QStringLiteral("Erro!!"));
        return false;
    }
}

namespace {

// What closing an occurrence does to its process, decided with the user before anything
// is written.
struct PlanoOcorrencia
{
    // The steps are applied in the order of the fields: phase, new occurrence, property, closing.
    // The order matters for the queue of answers and because saving the property sets the process
    // to open again.
    int fase = 0;                 // MudaFase to this phase (0: none)
    QString textoFase;
    QString observacaoFase;
    int tipoNova = 0;             // then an occurrence of this type (0: none)
    QString textoNova;
    int modoNova = crm::Registro;
    bool vinculaImovel = false;   // then the property chosen
    int imovel = 0;
    bool encerra = false;         // then the process is closed
    bool encerraSemCompromissos = false;   // closed when no commitment is left open
};

} // namespace

// Works in two halves: the questions fill a PlanoOcorrencia while nothing is written, then one
// transaction marks the occurrence as attended and carries out the plan. The occurrence must be
// loaded beforehand, since AlteraOcorrencia writes all of its columns.
bool clOcorCrm::TrataOcorrencia(bool solicitaParecer, QWidget *dono)
{
    if (solicitaParecer) {
        TfrmSolicitacaoparecer parecer(dono);
        parecer.stxDescOcorrencia->setText(TOC_DES);
        // Cancelling the dialog keeps the old text and does not stop the closing. Accepted text is
        // cut to its first 510 characters.
        if (parecer.exec() == QDialog::Accepted)
            ORM_DES_PAR = parecer.memParecer->toPlainText().left(510);
    }

    clCRMContratos processo;
    processo.Dono = dono;
    // The gathering happens at one of two places below, so this flag, and not a scoped
    // Antecipacao, tells both exits whether there are answers to drop.
    bool respostasAntecipadas = false;
    try {
        // The questions, the pickers and the responsibles of the commitments to be written.
        const int tipoProcesso = fgPegaTipoProcessoCrm(CRM_ISN);
        PlanoOcorrencia plano;
        QStringList compromissos;
        // Despite its name this changes no phase: it records the step in the plan and queues the
        // texts of the commitments that processo.MudaFase will write later.
        const auto mudaFase = [&](int fase, const QString &texto, const QString &observacao = QString()) {
            plano.fase = fase;
            plano.textoFase = texto;
            plano.observacaoFase = observacao;
            compromissos << textosDosCompromissos(processo.OcorrenciasDaFase(fase, texto, observacao));
        };
        // When both are planned, this must be called after `mudaFase`, because the phase's
        // commitments are written first and take the first answers.
        const auto novaOcorrencia = [&](int tipo, const QString &texto, int modo) {
            plano.tipoNova = tipo;
            plano.textoNova = texto;
            plano.modoNova = modo;
            if (modo == crm::Compromisso)
                compromissos << texto;
        };
        // The open-commitment question of the rental and the termination: asked only when
        // closing this occurrence leaves none, and nothing written here opens another.
        const auto ofereceEncerrar = [&] {
            // The occurrence being closed is still open in the table at this point, so its own key
            // is left out of the search. Otherwise it would count as pending and the question
            // would not appear.
            if (plano.fase == 0 && plano.tipoNova == 0 && !temCompromissoAberto(CRM_ISN, ORM_ISN))
                plano.encerraSemCompromissos = pergunta(QStringLiteral(
                    "Não existe mais nenhum compromisso em aberto para este processo! Deseja encerrá-lo?"));
        };
        // The follow-ups of a phase change depend on the process's kind: it is loaded first.
        if (tipoProcesso >= crm::Captacao && tipoProcesso <= crm::Rescisao && !processo.CarregaProcesso(CRM_ISN))
            throw OperacaoAbortada();
        // A process type without a branch here, including 0 for a process not found, plans
        // nothing: the occurrence is closed and the process stays as it is.
        if (tipoProcesso == crm::Captacao) {
            if (TOC_ISN == 18) {
                if (pergunta(QStringLiteral("Deseja mudar para FASE DE CONTRATO? Clique em NAO para encerrar o processo"))) {
                    mudaFase(2, QStringLiteral("FASE DE CONTRATO"));
                    // For a Captacao process phase 2 writes one plain record and no commitment, so
                    // this is the sole text in the list and one responsible is asked for.
                    novaOcorrencia(34, QStringLiteral("Realizar contrato de Adm."), crm::Compromisso);
                    // The responsible is asked where the user expects it: before the property.
                    respostasAntecipadas = processo.AntecipaResponsaveis(compromissos);
                    if (pergunta(QStringLiteral("Deseja vincular imovel ao processo?"))) {
                        const auto imoveis = fgEscolheImoveis(PedidoEscolhaImoveis{dono, false});
                        // An empty choice or a null last entry leaves the plan without a property,
                        // and the phase change still goes ahead. Of several entries the last one
                        // counts.
                        if (!imoveis.empty() && imoveis.back()) {
                            plano.vinculaImovel = true;
                            plano.imovel = imoveis.back()->Isn;
                        }
                    }
                } else {
                    plano.encerra = true;
                }
            } else if (TOC_ISN == 17 || TOC_ISN == 19) {
                if (pergunta(QStringLiteral("Deseja gerar ocorrência LIBERAÇÃO DE CHAVES?")))
                    novaOcorrencia(20, QStringLiteral("LIBERAR CHAVES"), crm::Compromisso);
            } else if (TOC_ISN == 20) {
                if (pergunta(QStringLiteral("Deseja encerrar o processo?"))) {
                    // Phase 22 has no commitments of its own, so it asks for no responsible and
                    // leaves one plain record before the process is closed.
                    mudaFase(22, QStringLiteral("LIBERAÇÃO CHAVES"));
                    plano.encerra = true;
                }
            }
        } else if (tipoProcesso == crm::Locacao) {
            bool reprovado = false;
            if (TOC_ISN == 21) {
                if (pergunta(QStringLiteral("O cadastro foi aprovado? Clique em \"NAO\" para encerrar o processo"))) {
                    // Phase 11 of a rental brings two commitments, "REALIZAR CTR LOCACAO" and "
                    // REALIZAR VISTORIA DE IMÓVEL ", so two responsibles are asked for. With a
                    // phase planned, ofereceEncerrar then asks nothing.
                    mudaFase(11, QStringLiteral("Fase de contrato de locação"));
                } else {
                    reprovado = true;
                    // The rejection is stored as a plain record, so it needs no responsible and
                    // does not leave the process with one more pending commitment when it closes.
                    novaOcorrencia(32, QStringLiteral("Cadastro reprovado"), crm::Registro);
                    plano.encerra = true;
                }
            }
            if (!reprovado)
                ofereceEncerrar();
        } else if (tipoProcesso == crm::Rescisao) {
            if (TOC_ISN == 30) {
                mudaFase(21, QStringLiteral("FASE LIBERAÇÃO LOCAÇÃO"));
                ofereceEncerrar();   // the phase's new commitment is open: nothing is asked
            } else if (TOC_ISN == 29) {
                if (pergunta(QStringLiteral("Existe alguma pendência juridica para o contrato?"), false)) {
                    TfrmRequisitaObsChaves obs(dono);
                    obs.setWindowTitle(QStringLiteral("Observação pendência jurídica"));
                    obs.DefineTamanhoMaximo(255);
                    // Cancelling the dialog means an empty observation; the phase change and the
                    // commitment below are planned all the same.
                    const QString observacao = obs.exec() == QDialog::Accepted ? obs.memObs->toPlainText() : QString();
                    mudaFase(20, QStringLiteral("FASE PENDENCIA JURÍDICA"), observacao);
                    novaOcorrencia(30, QStringLiteral("Resolver pendências juridicas"), crm::Compromisso);
                } else {
                    // Phase 21 adds the commitment "Liberar imovel p/locacao" by itself, so no
                    // further occurrence is planned here.
                    mudaFase(21, QStringLiteral("Fase Liberação locação"));
                }
            } else {
                ofereceEncerrar();
            }
        }
        // A second gathering would return false and overwrite the flag, and the answers already
        // queued would then not be discarded at the end.
        if (!respostasAntecipadas)
            respostasAntecipadas = processo.AntecipaResponsaveis(compromissos);

        // The writing, in one transaction.
        OwnedTransaction tx(DM_GER->DB);
        // Set before the save because AlteraOcorrencia writes the status from the object. The
        // catch sets it back to open if any later step fails.
        ORM_STA = crm::OcorrenciaAtendida;
        if (!AlteraOcorrencia())
            throw OperacaoAbortada();
        const QDateTime hoje = fgPegaDataServidor().startOfDay();
        // Phase first, then the new occurrence, as they were queued; exchanged, each commitment
        // could receive another one's responsible. Each call reports failure by false, which here
        // has to become an exception to undo the whole.
        if (plano.fase > 0 && !processo.MudaFase(plano.fase, plano.textoFase, plano.observacaoFase))
            throw OperacaoAbortada();
        if (plano.tipoNova > 0 && !processo.GeraOcorrencia(plano.tipoNova, plano.textoNova, plano.modoNova, hoje))
            throw OperacaoAbortada();
        if (plano.vinculaImovel) {
            // The process was loaded while planning, so the save changes the property and keeps
            // the other keys. It also writes the status as open, which is why the closing comes
            // after it.
            processo.IMO_ISN = plano.imovel;
            if (!processo.AlteraProcesso())
                throw OperacaoAbortada();
        }
        // Another user may have opened a commitment since the question: then the process stays.
        if (plano.encerraSemCompromissos && !temCompromissoAberto(CRM_ISN, 0))
            plano.encerra = true;
        if (plano.encerra && !processo.EncerraProcesso())
            throw OperacaoAbortada();
        tx.commit();
        if (respostasAntecipadas)
            processo.DescartaResponsaveis();
        return true;
    } catch (const std::exception &e) {
        if (respostasAntecipadas)
            processo.DescartaResponsaveis();
        ORM_STA = crm::OcorrenciaAberta;
        // Logged and shown: the user must know the occurrence did not close.
        const QString mensagem = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro encerrando ocorrência de processo CRM .. ") + mensagem);
        fgMostraMensagem(QStringLiteral("erro encerrando ocorrência de processo CRM .. ") + mensagem,
                         QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// --- the wizard's hook -----------------------------------------------------------------

bool TrataProcessoCRM(const QString &visitantes, int isnContrato)
{
    try {
        // Which process is linked: each visitor key of the clients in turn, looking for an
        // open rental process in phase 11; the first found is the contract's.
        int crmIsn = 0;
        // The list is separated by commas and may have gaps: "12, ,15" is searched as 12 and then
        // 15, since a part made of blanks is skipped after trimming.
        for (const QString &chave : visitantes.split(u',', Qt::SkipEmptyParts)) {
            if (chave.trimmed().isEmpty())
                continue;
            crmIsn = fgLocalizaProcessoCrm(crm::Locacao, 11, chave.trimmed(), 0);
            if (crmIsn > 0)
                break;
        }

        if (crmIsn > 0) {
            clCRMContratos processo;
            // Loading comes first because AlteraProcesso writes all the shared columns; setting
            // CON_ISN on an empty object would wipe the visitor and the other links.
            if (!processo.CarregaProcesso(crmIsn))
                throw OperacaoAbortada();
            processo.CON_ISN = isnContrato;
            if (!processo.AlteraProcesso())
                throw OperacaoAbortada();
            return true;
        }

        // A No is a valid answer and not a failure, so it returns true and the caller can go on.
        if (!pergunta(QStringLiteral("Deseja criar processo CRM para este contrato?")))
            return true;
        clCRMContratos processo;
        processo.CON_ISN = isnContrato;
        processo.PES_ISN = gPesIsnUsuario;
        processo.PES_ISN_RESP = gPesIsnUsuario;
        processo.CRM_TIP = crm::Locacao;
        processo.CRM_STA = crm::Aberto;
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT CON_DAT_PRO FROM TAB_CON WHERE CON_ISN = :pConIsn"));
            q->param(QStringLiteral("pConIsn")) = isnContrato;
            q->open();
            // Without a row or a proposal date, CRM_DAT stays as the new object was built.
            if (!q->eof() && !q->field(QStringLiteral("CON_DAT_PRO")).isNull())
                processo.CRM_DAT = q->field(QStringLiteral("CON_DAT_PRO")).asDateTime();
        }
        // The process and its phase are written together, the responsibles asked first.
        const QString textoFase = QStringLiteral("Fase de contrato de Locação");
        // Gathered here for both calls below. CriaProcesso finds the gathering done and, for a
        // rental, uses no answer; MudaFase then takes the two of phase 11. Without this, MudaFase
        // would ask its questions inside the open transaction.
        Antecipacao respostas(processo, textosDosCompromissos(processo.OcorrenciasDaFase(11, textoFase, QString())));
        OwnedTransaction tx(DM_GER->DB);
        // The phase is tried just when the creation succeeded, since its occurrences need the new
        // CRM_ISN. If the phase fails, the exception leaves the outer transaction uncommitted, and
        // the new process goes with it.
        if (!processo.CriaProcesso() || !processo.MudaFase(11, textoFase))
            throw OperacaoAbortada();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgMostraMensagem(QStringLiteral("Erro tratando processo CRM ..") + mensagem, QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro tratando processo CRM .. ") + mensagem);
        return false;
    }
}

void fgRegistraProcessosCrm()
{
    // Each call of the registered function builds a separate process object and hands its
    // ownership to the caller, so users of the factory share no gathered answers.
    fgRegistraFabricaCrm([] { return std::make_unique<clCRMContratos>(); });
}
