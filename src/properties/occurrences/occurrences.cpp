/*
 * Keeps property occurrences in TAB_OIM, moving each one between a table row and a
 * TOcorrenciaImovel object. Reads share one joined SELECT and one row-to-members routine, whether
 * a single record or a property's whole list is wanted. Inserts and updates share one parameter
 * routine, and the update statement also serves cancelling and closing, which add an event before
 * the commit. An update writes the members as they stand, so an existing occurrence has to be
 * loaded before it is altered or finished. The object's own load, write and delete methods turn
 * exceptions into a logged false, while the list function lets a failed query reach its caller.
 */
#include "properties/occurrences/occurrences.h"

#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace {

// The columns the list and the record read: the occurrence, its type and both people.
const QString kSelecaoOcorrencias = QStringLiteral(
    "SELECT OIM.*, TOI.TOI_DES, RESP.PES_NOM AS NOM_RESP, CAD.PES_NOM AS NOM_CAD "
    "FROM TAB_OIM OIM "
    "LEFT JOIN TAB_TOI TOI ON TOI.TOI_ISN = OIM.TOI_ISN "
    "LEFT JOIN TAB_PES RESP ON RESP.PES_ISN = OIM.PES_ISN_RESP "
    "LEFT JOIN TAB_PES CAD ON CAD.PES_ISN = OIM.PES_ISN ");

// Prefers the database engine's text and falls back to the exception's own message, read as UTF-8,
// so errors thrown here, such as the one for a missing record, also get a readable text.
QString textoErroOcorrencia(const std::exception &e)
{
    const QString bde = fgPegaTextoErroBDE(e);
    return bde.isEmpty() ? QString::fromUtf8(e.what()) : bde;
}

// The columns an insert and an update write alike.
void atribuiColunasOcorrencia(Query &q, const TOcorrenciaImovel &o)
{
    // Both statements must contain every parameter set here, so a new shared column means changing
    // the INSERT, the UPDATE and this function together. The record key, the property and the
    // cancellation date are left to the callers because the two statements treat them differently.
    q.param(QStringLiteral("pOimDat")) = o.Data;
    fgAtribuiChaveOuNulo(q, QStringLiteral("pPesIsn"), o.Cadastrante);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pPesIsnResp"), o.Responsavel);
    q.param(QStringLiteral("pDes001")) = o.Descricao1.left(kTamanhoColunaOcorrencia);
    // The second part can be longer than its column, since the split puts no limit on it; the cut
    // here means text beyond two column lengths is not stored.
    q.param(QStringLiteral("pDes002")) = o.Descricao2.left(kTamanhoColunaOcorrencia);
    q.param(QStringLiteral("pSta")) = o.Situacao;
    q.param(QStringLiteral("pTip")) = o.Natureza;
    q.param(QStringLiteral("pPar001")) = o.Parecer1.left(kTamanhoColunaOcorrencia);
    q.param(QStringLiteral("pPar002")) = o.Parecer2.left(kTamanhoColunaOcorrencia);
    q.param(QStringLiteral("pTipCnf")) = o.TipoConfirmacao;
    fgAtribuiChaveOuNulo(q, QStringLiteral("pToiIsn"), o.TipoOcorrencia);
}

} // namespace

void TOcorrenciaImovel::DefineDescricao(const QString &texto)
{
    // Both parts are always reassigned, so a shorter text also clears an old tail. With a column
    // of 10, a text of 13 characters would split into 10 and 3, and one of 8 would leave the
    // second part empty.
    Descricao1 = texto.left(kTamanhoColunaOcorrencia);
    Descricao2 = texto.mid(kTamanhoColunaOcorrencia);
}

void TOcorrenciaImovel::DefineParecer(const QString &texto)
{
    Parecer1 = texto.left(kTamanhoColunaOcorrencia);
    Parecer2 = texto.mid(kTamanhoColunaOcorrencia);
}

QString TOcorrenciaImovel::DescreveSituacao(int situacao)
{
    switch (situacao) {
    case situacao_ocorrencia::Pendente:
        return QStringLiteral("PENDENTE");
    case situacao_ocorrencia::Cancelada:
        return QStringLiteral("CANCELADA");
    case situacao_ocorrencia::Encerrada:
        return QStringLiteral("ENCERRADA");
    case situacao_ocorrencia::Registrada:
        return QStringLiteral("REGISTRADA");
    // An unknown code gives an empty string rather than an error, so a row with an unexpected
    // status can still be shown.
    default:
        return {};
    }
}

QString TOcorrenciaImovel::DescreveNatureza(int natureza)
{
    switch (natureza) {
    case natureza_ocorrencia::RegistroSimples:
        return QStringLiteral("REG. SIMPLES");
    case natureza_ocorrencia::Solicitacao:
        return QStringLiteral("SOLICITACAO");
    case natureza_ocorrencia::Compromisso:
        return QStringLiteral("COMPROMISSO");
    case natureza_ocorrencia::VerificacaoCondominio:
        return QStringLiteral("VERIF. CONDOMINIO");
    default:
        return {};
    }
}

void TOcorrenciaImovel::PreencheAtributos(const Query &q)
{
    const auto inteiro = [&q](const char *campo) { return q.field(QLatin1String(campo)).asInteger(); };
    const auto texto = [&q](const char *campo) { return q.field(QLatin1String(campo)).asString(); };
    Isn = inteiro("OIM_ISN");
    Imovel = inteiro("IMO_ISN");
    Data = q.field(QStringLiteral("OIM_DAT")).asDateTime();
    Cadastrante = inteiro("PES_ISN");
    Responsavel = inteiro("PES_ISN_RESP");
    Descricao1 = texto("OIM_DES_001");
    Descricao2 = texto("OIM_DES_002");
    Situacao = inteiro("OIM_STA");
    Natureza = inteiro("OIM_TIP");
    Parecer1 = texto("OIM_DES_PAR_001");
    Parecer2 = texto("OIM_DES_PAR_002");
    TipoConfirmacao = inteiro("OIM_TIP_CNF");
    // A null date becomes an invalid QDateTime, which GravaAlteracao turns back into null, so
    // loading and saving an occurrence that was not cancelled keeps the column empty.
    const Field &cancelamento = q.field(QStringLiteral("OIM_DAT_CANC"));
    DataCancelamento = cancelamento.isNull() ? QDateTime() : cancelamento.asDateTime();
    TipoOcorrencia = inteiro("TOI_ISN");
    DescTipoOcorrencia = texto("TOI_DES");
    // The names are read only when the query brings these aliases; otherwise the members keep what
    // they held.
    if (q.hasField(QStringLiteral("NOM_RESP")))
        NomeResponsavel = texto("NOM_RESP");
    if (q.hasField(QStringLiteral("NOM_CAD")))
        NomeCadastrante = texto("NOM_CAD");
}

// A missing row is thrown into the method's own catch, so it ends like a database error: logged,
// with false returned and no message shown. In that case the members are untouched, because
// filling starts only after the row is found.
bool TOcorrenciaImovel::CarregaOcorrencia(int oimIsn)
{
    try {
        PoolQuery q;
        q->sql(kSelecaoOcorrencias + QStringLiteral("WHERE OIM.OIM_ISN = :pOimIsn "));
        q->param(QStringLiteral("pOimIsn")) = oimIsn;
        q->open();
        if (q->eof())
            throw std::runtime_error("ocorrência não encontrada");
        PreencheAtributos(*q);
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro inicializando atributos do objeto via ISN .. ")
                   + textoErroOcorrencia(e));
        return false;
    }
}

QList<TOcorrenciaImovel> fgCarregaOcorrenciasImovel(int imoIsn)
{
    QList<TOcorrenciaImovel> lista;
    PoolQuery q;
    // The key breaks ties between equal dates, so the order is stable and the higher key comes
    // first.
    q->sql(kSelecaoOcorrencias + QStringLiteral("WHERE OIM.IMO_ISN = :pImoIsn ORDER BY OIM.OIM_DAT DESC, OIM.OIM_ISN DESC"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    while (!q->eof()) {
        // A fresh object per row keeps values of one occurrence from leaking into the next.
        TOcorrenciaImovel o;
        try {
            o.PreencheAtributos(*q);
            lista.append(o);
        } catch (const std::exception &e) {
            // A row that cannot be read is left out of the list.
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando ocorrencias do imovel .. ")
                       + textoErroOcorrencia(e));
        }
        // Advancing outside the inner try lets the loop move past a row that failed; inside it,
        // the same row would be read again without end.
        q->next();
    }
    return lista;
}

bool TOcorrenciaImovel::InsereOcorrencia()
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        // The helper supplies the new key to the lambda, which runs the INSERT with it, and the
        // key comes back as the result.
        const int novo = fgInsereComNovoIsn(QStringLiteral("OIM"), [this](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral(
                "INSERT INTO TAB_OIM (OIM_ISN, IMO_ISN, OIM_DAT, PES_ISN, PES_ISN_RESP, OIM_DES_001, OIM_DES_002, "
                "OIM_STA, OIM_TIP, OIM_DES_PAR_001, OIM_DES_PAR_002, OIM_TIP_CNF, TOI_ISN) VALUES "
                "(:pOimIsn, :pImoIsn, :pOimDat, :pPesIsn, :pPesIsnResp, :pDes001, :pDes002, "
                ":pSta, :pTip, :pPar001, :pPar002, :pTipCnf, :pToiIsn)"));
            q->param(QStringLiteral("pOimIsn")) = isn;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pImoIsn"), Imovel);
            atribuiColunasOcorrencia(*q, *this);
            q->execSql();
        });
        tx.commit();
        // The object takes its key only after the commit, so a failed insert leaves Isn as it was.
        Isn = novo;
        return true;
    } catch (const std::exception &e) {
        const QString erro = textoErroOcorrencia(e);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro inserido registro de ocorrência .. ") + erro);
        fgMostraMensagem(QStringLiteral("Erro inserindo registro de ocorrência .. ") + erro, QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// Opens no transaction and catches nothing: AlteraOcorrencia and Finaliza provide both. The
// property is not among the updated columns, so changing Imovel in memory does not move the
// occurrence.
void TOcorrenciaImovel::GravaAlteracao()
{
    PoolQuery q;
    q->sql(QStringLiteral(
        "UPDATE TAB_OIM SET OIM_DAT = :pOimDat, PES_ISN = :pPesIsn, PES_ISN_RESP = :pPesIsnResp, "
        "OIM_DES_001 = :pDes001, OIM_DES_002 = :pDes002, OIM_STA = :pSta, OIM_TIP = :pTip, "
        "OIM_DES_PAR_001 = :pPar001, OIM_DES_PAR_002 = :pPar002, OIM_TIP_CNF = :pTipCnf, "
        "OIM_DAT_CANC = :pDatCanc, TOI_ISN = :pToiIsn WHERE OIM_ISN = :pOimIsn "));
    atribuiColunasOcorrencia(*q, *this);
    if (DataCancelamento.isValid() && !isZeroDate(DataCancelamento))
        q->param(QStringLiteral("pDatCanc")) = DataCancelamento;
    else
        q->param(QStringLiteral("pDatCanc")) = nullptr;
    q->param(QStringLiteral("pOimIsn")) = Isn;
    q->execSql();
}

bool TOcorrenciaImovel::AlteraOcorrencia()
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        GravaAlteracao();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        const QString erro = textoErroOcorrencia(e);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro alterando dados de ocorrências .. ") + erro);
        fgMostraMensagem(erro, QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// Shared path for cancelling and closing: the status change and its event are written before a
// single commit, so an exception from either one prevents the commit.
bool TOcorrenciaImovel::Finaliza(int situacao, int evento, const QString &historico)
{
    const int anterior = Situacao;
    // Set before the write because GravaAlteracao takes the status from the member; the old value
    // is kept for the failure path.
    Situacao = situacao;
    try {
        OwnedTransaction tx(DM_GER->DB);
        GravaAlteracao();
        // The property code is padded to at least six digits: 42 is appended as 000042, while
        // 1234567 stays whole.
        fgGravaEvento(evento, historico + QStringLiteral("%1").arg(Imovel, 6, 10, QLatin1Char('0')), gPesIsnUsuario, 0,
                      1, Imovel);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Puts the earlier status back so the object does not show a cancellation or closing that
        // was not committed.
        Situacao = anterior;
        const QString erro = textoErroOcorrencia(e);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro alterando dados de ocorrências .. ") + erro);
        fgMostraMensagem(erro, QStringLiteral("Erro !!"), 3);
        return false;
    }
}

bool TOcorrenciaImovel::CancelaOcorrencia()
{
    // The text ends in a space because Finaliza appends the property code directly to it.
    return Finaliza(situacao_ocorrencia::Cancelada, kEventoCancelamentoOcorrencia,
                    QStringLiteral("Cancelamento de ocorrência do imóvel de código "));
}

bool TOcorrenciaImovel::EncerraOcorrencia()
{
    return Finaliza(situacao_ocorrencia::Encerrada, kEventoEncerramentoOcorrencia,
                    QStringLiteral("Encerramento de ocorrência do imóvel de código "));
}

// Only Isn matters here. A failure is logged without a message on screen, unlike in the insert and
// update, so the caller has to act on false. True means the statement ran, even if no row had that
// key.
bool TOcorrenciaImovel::ExcluiOcorrencia()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Delete from tab_oim where oim_isn = :pOimIsn "));
        q->param(QStringLiteral("pOimIsn")) = Isn;
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro excluindo ocorrência de imóvel .. ") + textoErroOcorrencia(e));
        return false;
    }
}
