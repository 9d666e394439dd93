// Writing a collection process back part by part, its phases, its closing and the one-row
// deletes of the editors.

#include "core/legal/legal_process.h"
#include "core/legal/legal_rows.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

#include <functional>
#include <optional>

using juridico::mensagem;

namespace {

// Maximum length of each of the two history columns of an occurrence.
constexpr int kTamanhoHistorico = 255;

// The failure of one part of a save: the part's text with the error's message. The log line
// is written by the save's handler, once the transaction is rolled back.
struct FalhaParte
{
    QString texto;
    QString mensagem;
};

// Runs a part's statements; an error becomes the part's failure.
void guardaParte(const QString &texto, const std::function<void()> &passo, std::optional<FalhaParte> &falha)
{
    // Catching the error here ties it to the text of the part that raised it. The exception thrown
    // in its place carries no detail, so falha must outlive the caller's try block for its handler
    // to read the message.
    try {
        passo();
    } catch (const std::exception &e) {
        falha = FalhaParte{texto, mensagem(e)};
        throw juridico::OperacaoAbortada();
    }
}

// Makes one pooled query ready for another statement. Clearing the parameters matters in
// gravaOcorrencias, where the text changes from one row to the next and pLocalAnterior exists in
// only some of the statements.
void prepara(Query &q, const QString &sql)
{
    q.close();
    q.clearParams();
    q.sql(sql);
}

// Runs one statement with the key under its parameter.
void executaPorChave(const QString &sql, const QString &parametro, int chave)
{
    // Opens no transaction of its own: the statement takes part in whatever the caller has open,
    // and an error goes straight to the caller. A key that matches no row changes nothing and
    // raises no error.
    PoolQuery q;
    q->sql(sql);
    q->param(parametro) = chave;
    q->execSql();
}

} // namespace

// --- saving ----------------------------------------------------------------------------------

bool clProcesso::GravaProcesso(int parte)
{
    // The keys in memory go back to what they were when the save fails.
    const int isnAnterior = Isn;
    // Tipo is kept as well because inserting a new process registers its start occurrence, which
    // sets Tipo before the commit.
    const int tipoAnterior = Tipo;
    std::vector<int> reusAnteriores, autoresAnteriores;
    for (const auto &reu : Reus)
        reusAnteriores.push_back(reu->IsnReu);
    for (const auto &autor : Autores)
        autoresAnteriores.push_back(autor->IsnAutor);

    std::optional<FalhaParte> falha;
    try {
        // Declared inside the try so that leaving it by an exception destroys the transaction, and
        // so rolls it back, before the handler below runs. The key snapshots and falha are
        // declared outside for the same reason: the handler still needs them.
        OwnedTransaction tx(DM_GER->DB);
        switch (parte) {
        case parte_processo::DadosGerais:
            guardaParte(QStringLiteral("Erro gravando dados gerais .. "), [this] { gravaDadosGerais(); }, falha);
            break;
        case parte_processo::ReusAutores:
            // Both lists are written again from memory: the old rows go and every object
            // gets a row with a new key, all in this transaction, so that a failure keeps
            // the rows stored before.
            guardaParte(QStringLiteral("Erro gravando reús/autores do procedimento .. contate o suporte "),
                        [this] { gravaReus(); }, falha);
            // When this step fails, gravaReus has already put new keys into Reus, so the handler
            // has to restore both lists and not only Autores.
            guardaParte(QStringLiteral("Erro gravando réus/autores do procedimento .. "), [this] { gravaAutores(); }, falha);
            break;
        case parte_processo::Causas:
            guardaParte(QStringLiteral("Erro gravando processos do procedimento .. "), [this] { gravaCausas(); }, falha);
            break;
        case parte_processo::Ocorrencias:
            guardaParte(QStringLiteral("Erro gravando ocorrências do procedimento .. "), [this] { gravaOcorrencias(); },
                        falha);
            break;
        // An unknown part writes nothing, commits an empty transaction and returns true.
        default:
            break;
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction of our own is rolled back by now.
        Isn = isnAnterior;
        Tipo = tipoAnterior;
        // Keys are put back by position, which works because the save replaces the keys inside the
        // objects and does not reorder the lists.
        for (std::size_t i = 0; i < Reus.size() && i < reusAnteriores.size(); ++i)
            Reus[i]->IsnReu = reusAnteriores[i];
        for (std::size_t i = 0; i < Autores.size() && i < autoresAnteriores.size(); ++i)
            Autores[i]->IsnAutor = autoresAnteriores[i];
        QString textoMostrado;
        // falha is set only for an error raised inside guardaParte. An error from opening or
        // committing the transaction leaves it empty, and then just the general log line below is
        // written.
        if (falha) {
            textoMostrado = falha->texto + falha->mensagem;
            fgGravaLog(fgCarimbo() + falha->texto + QStringLiteral(" ") + falha->mensagem);
        }
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro Juridico linha 4693 .. ") + mensagem(e));
        fgMostraMensagem(textoMostrado, QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// Inserts or updates the process's main row, deciding by whether a row with Isn exists and not by
// the value of Isn. Both paths write NULL to TPA_ISN and TIE_ISN. Runs inside the transaction of
// GravaProcesso, which also restores Isn and Tipo on failure.
void clProcesso::gravaDadosGerais()
{
    const bool existe = lookupExists(QStringLiteral("SELECT PAJ_ISN FROM TAB_PAJ WHERE PAJ_ISN = :pPajIsn"),
                                     {{QStringLiteral("pPajIsn"), Isn}});
    PoolQuery q;
    // Binds the values that the insert and the update share. The pessoas flag has to agree with
    // the statement text: true only when the text names pAdvogado and pCobrador.
    auto atribuiDados = [&](Query &query, bool pessoas) {
        if (pessoas) {
            fgAtribuiChaveOuNulo(query, QStringLiteral("pAdvogado"), Advogado);
            fgAtribuiChaveOuNulo(query, QStringLiteral("pCobrador"), Cobrador);
        }
        query.param(QStringLiteral("pDataInicioAdm")) = DataInicioAdm;
        query.param(QStringLiteral("pSituacao")) = Situacao;
        query.param(QStringLiteral("pBloqueado")) = Bloqueado ? 1 : 0;
    };
    if (!existe) {
        // Isn must hold the new key before the start occurrence is registered, since
        // RegistraOcorrenciaInicio binds Isn as the occurrence's process and builds the history
        // text from it.
        Isn = fgInsereComNovoIsn(QStringLiteral("PAJ"), [&](int isn) {
            prepara(*q, QStringLiteral("INSERT INTO TAB_PAJ (PAJ_ISN, TPA_ISN, TIE_ISN, PES_ISN_ADV, PES_ISN_COB, "
                                       "PAJ_DAT_INI_ADM, PAJ_STA, PAJ_TIP_BLQ) "
                                       "VALUES (:pPajIsn, NULL, NULL, :pAdvogado, :pCobrador, :pDataInicioAdm, :pSituacao, "
                                       ":pBloqueado)"));
            q->param(QStringLiteral("pPajIsn")) = isn;
            // The insert names both people whatever gPrmTipCobAdv says, hence the fixed true; just
            // the update depends on that setting.
            atribuiDados(*q, true);
            q->execSql();
        });
        // Reached only for a new process, so saving an existing one again adds no second start
        // occurrence. Being in the same transaction, the row and its first occurrence are stored
        // together or not at all.
        RegistraOcorrenciaInicio(juridico::comHoraAtual(DataInicioAdm));
        return;
    }
    // The lawyer and the collector are the process's only when the agency keeps both.
    prepara(*q, gPrmTipCobAdv
                    ? QStringLiteral("UPDATE TAB_PAJ SET TPA_ISN = NULL, TIE_ISN = NULL, PES_ISN_ADV = :pAdvogado, "
                                     "PES_ISN_COB = :pCobrador, PAJ_DAT_INI_ADM = :pDataInicioAdm, PAJ_STA = :pSituacao, "
                                     "PAJ_TIP_BLQ = :pBloqueado WHERE PAJ_ISN = :pPajIsn")
                    : QStringLiteral("UPDATE TAB_PAJ SET TPA_ISN = NULL, TIE_ISN = NULL, "
                                     "PAJ_DAT_INI_ADM = :pDataInicioAdm, PAJ_STA = :pSituacao, "
                                     "PAJ_TIP_BLQ = :pBloqueado WHERE PAJ_ISN = :pPajIsn"));
    q->param(QStringLiteral("pPajIsn")) = Isn;
    atribuiDados(*q, gPrmTipCobAdv);
    q->execSql();
}

// Replaces the process's defendant rows in TAB_RPR with the ones in memory. In each object Isn is
// the person's key, while IsnReu is the key of the link row and changes with every save.
void clProcesso::gravaReus()
{
    std::vector<std::pair<int, int>> pessoas;
    for (const auto &reu : Reus)
        pessoas.emplace_back(reu->Isn, reu->Processo);
    const std::vector<int> chaves = juridico::regravaVinculos(QStringLiteral("RPR"), QStringLiteral("PAJ_ISN"), Isn, pessoas);
    // Relies on the keys coming back in the order of the pairs passed in: the key at position 0
    // belongs to Reus[0], and so on. Building pessoas in another order, or skipping an entry,
    // would give objects the wrong row keys.
    for (std::size_t i = 0; i < chaves.size(); ++i)
        Reus[i]->IsnReu = chaves[i];
}

// The same rewrite for the plaintiffs, in TAB_APR, with the new row keys kept in IsnAutor.
// GravaProcesso calls it after gravaReus in one transaction, so a failure here also undoes the
// defendants' rewrite.
void clProcesso::gravaAutores()
{
    std::vector<std::pair<int, int>> pessoas;
    for (const auto &autor : Autores)
        pessoas.emplace_back(autor->Isn, autor->Processo);
    const std::vector<int> chaves = juridico::regravaVinculos(QStringLiteral("APR"), QStringLiteral("PAJ_ISN"), Isn, pessoas);
    for (std::size_t i = 0; i < chaves.size(); ++i)
        Autores[i]->IsnAutor = chaves[i];
}

void clProcesso::gravaCausas()
{
    for (const auto &causa : Causas) {
        // GravaCausa reports failure by its return value. Turning that into an exception stops the
        // loop and keeps GravaProcesso from reaching its commit.
        if (!causa->GravaCausa())
            throw juridico::OperacaoAbortada();
    }
}

void clProcesso::gravaOcorrencias()
{
    // Only occurrences that already have their row are written here; the editor inserts
    // new ones itself.
    PoolQuery q;
    for (const auto &ocorrencia : Ocorrencias) {
        // Without a positive LocalAnterior the column is left out of the UPDATE altogether, so the
        // value already stored in LPC_ISN_ANT stays instead of being overwritten with null.
        const bool localAnterior = ocorrencia->LocalAnterior > 0;
        prepara(*q, QStringLiteral("UPDATE TAB_OPR SET PAJ_ISN = :pPajIsn, CAU_ISN = :pCauIsn, TIO_ISN = :pTioIsn, "
                                   "PES_ISN = :pPesIsn, ")
                        + (localAnterior ? QStringLiteral("LPC_ISN_ANT = :pLocalAnterior, ") : QString())
                        + QStringLiteral("OPR_DAT = :pData, OPR_DES_HIS = :pHistorico, OPR_DES_HIS_2 = :pHistorico2 "
                                         "WHERE PAJ_ISN = :pProcesso AND OPR_ISN = :pOprIsn"));
        q->param(QStringLiteral("pPajIsn")) = Isn;
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pCauIsn"), ocorrencia->Causa);
        q->param(QStringLiteral("pTioIsn")) = ocorrencia->TipoOcorrencia;
        q->param(QStringLiteral("pPesIsn")) = ocorrencia->Pessoa;
        if (localAnterior)
            q->param(QStringLiteral("pLocalAnterior")) = ocorrencia->LocalAnterior;
        q->param(QStringLiteral("pData")) = ocorrencia->Data;
        // The text is split by position over two columns: with 300 characters, the first 255 go to
        // OPR_DES_HIS and the other 45 to OPR_DES_HIS_2.
        const QString primeira = ocorrencia->Historico.left(kTamanhoHistorico);
        const QString segunda = ocorrencia->Historico.mid(kTamanhoHistorico, kTamanhoHistorico);
        q->param(QStringLiteral("pHistorico")) = primeira;
        // The second column is written every time, as null when there is no remainder. Shortening
        // a text from 300 to 200 characters therefore clears the old tail, which would otherwise
        // still follow the new text.
        if (segunda.isEmpty())
            q->param(QStringLiteral("pHistorico2")) = nullptr;
        else
            q->param(QStringLiteral("pHistorico2")) = segunda;
        // The row is found by the process held in the occurrence itself, while pPajIsn writes the
        // Isn of this object. The two parameters need separate names because they may differ.
        q->param(QStringLiteral("pProcesso")) = ocorrencia->Processo;
        q->param(QStringLiteral("pOprIsn")) = ocorrencia->Isn;
        q->execSql();
    }
}

// --- phases ----------------------------------------------------------------------------------

void clProcesso::RegistraOcorrenciaInicio(const QDateTime &data)
{
    // Opens no transaction, so the occurrence belongs to the caller's. Tipo changes only after the
    // insert has succeeded; an exception leaves it as it was.
    fgInsereComNovoIsn(QStringLiteral("OPR"), [&](int isn) {
        PoolQuery q;
        q->sql(QStringLiteral("INSERT INTO TAB_OPR (OPR_ISN, PAJ_ISN, TIO_ISN, PES_ISN, LPC_ISN_ANT, OPR_DAT, OPR_DES_HIS) "
                              "VALUES (:pOprIsn, :pPajIsn, :pTioIsn, :pPesIsn, NULL, :pData, :pHistorico)"));
        q->param(QStringLiteral("pOprIsn")) = isn;
        q->param(QStringLiteral("pPajIsn")) = Isn;
        q->param(QStringLiteral("pTioIsn")) = tipo_ocorrencia::InicioProcesso;
        juridico::atribuiUsuario(*q, QStringLiteral("pPesIsn"));
        q->param(QStringLiteral("pData")) = data;
        q->param(QStringLiteral("pHistorico")) =
            QStringLiteral("Início de Processo Administrativo Nº ") + juridico::numeroProcesso(Isn);
        q->execSql();
    });
    Tipo = tipo_processo::Administrativo;
}

// Sets the judicial start date and makes the process active. The fields change only after execSql
// returns, so an error reaches the caller with the object still matching its row.
void clProcesso::IniciaFaseJudicial(const QDateTime &data)
{
    PoolQuery q;
    q->sql(QStringLiteral("UPDATE TAB_PAJ SET PAJ_DAT_INI_JUR = :pData, PAJ_STA = :pSituacao WHERE PAJ_ISN = :pPajIsn"));
    q->param(QStringLiteral("pData")) = data;
    q->param(QStringLiteral("pSituacao")) = situacao_processo::Ativo;
    q->param(QStringLiteral("pPajIsn")) = Isn;
    q->execSql();
    Tipo = tipo_processo::Juridico;
    // The object follows the row, so that a later save of the general data keeps the state.
    DataInicioJud = data;
    Situacao = situacao_processo::Ativo;
}

// Stores the new status, the closing occurrence and the removal of the defendants' negative
// entries as one unit. It returns nothing and lets no standard exception out; after a failure
// Situacao simply keeps its earlier value.
void clProcesso::EncerraProcesso(int situacao)
{
    bool avisado = false;   // the failing step has told the user already
    try {
        OwnedTransaction tx(DM_GER->DB);
        {
            PoolQuery q;
            q->sql(QStringLiteral("UPDATE TAB_PAJ SET PAJ_STA = :pSituacao WHERE PAJ_ISN = :pPajIsn"));
            q->param(QStringLiteral("pSituacao")) = situacao;
            q->param(QStringLiteral("pPajIsn")) = Isn;
            q->execSql();
        }
        // Only the status Encerrado records a closing occurrence. The loop over the defendants
        // below runs for whatever status was passed.
        if (situacao == situacao_processo::Encerrado) {
            fgInsereComNovoIsn(QStringLiteral("OPR"), [&](int isn) {
                PoolQuery q;
                q->sql(QStringLiteral("INSERT INTO TAB_OPR (OPR_ISN, PAJ_ISN, TIO_ISN, PES_ISN, LPC_ISN_ANT, OPR_DAT, "
                                      "OPR_DES_HIS) VALUES (:pOprIsn, :pPajIsn, :pTioIsn, :pPesIsn, NULL, :pData, :pHistorico)"));
                q->param(QStringLiteral("pOprIsn")) = isn;
                q->param(QStringLiteral("pPajIsn")) = Isn;
                q->param(QStringLiteral("pTioIsn")) = tipo_ocorrencia::EncerramentoProcesso;
                juridico::atribuiUsuario(*q, QStringLiteral("pPesIsn"));
                q->param(QStringLiteral("pData")) = fgRelogioLocal();
                q->param(QStringLiteral("pHistorico")) =
                    QStringLiteral("Encerramento de processo Nº ") + juridico::numeroProcesso(Isn);
                q->execSql();
            });
        }
        for (const auto &reu : Reus) {
            // RetiraNegativacoesReu has already logged and shown its error when it returns false,
            // so avisado keeps the handler from showing a second message. The throw is still
            // needed to skip the commit and undo the status and the occurrence.
            if (!RetiraNegativacoesReu(*reu)) {
                avisado = true;
                throw juridico::OperacaoAbortada();
            }
        }
        tx.commit();
        // Assigned after the commit, so that the object never shows a status that was rolled back.
        Situacao = situacao;
    } catch (const std::exception &e) {
        // Rolled back by now. A failure that nobody has reported yet is logged and shown,
        // so a process is never taken for closed when it is not.
        if (!avisado) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem(e));
            fgMostraMensagem(mensagem(e), QStringLiteral("Erro !!"), 3);
        }
    }
}

// Clears the judicial start date, but only while the process has no row in TAB_CAU. With even one
// cause it returns without a change and without telling the caller.
void clProcesso::RetornaFaseAdministrativa()
{
    if (lookupExists(QStringLiteral("SELECT CAU_ISN FROM TAB_CAU WHERE PAJ_ISN = :pPajIsn"),
                     {{QStringLiteral("pPajIsn"), Isn}}))
        return;
    executaPorChave(QStringLiteral(" Update TAB_PAJ Set PAJ_DAT_INI_JUR = Null Where PAJ_ISN = :pPajIsn "),
                    QStringLiteral("pPajIsn"), Isn);
}

// Works by the person's key (Isn), not by the link row's key (IsnReu), so it covers the person's
// TAB_NEG rows and flags whatever process they came from. The two statements are atomic only
// inside a transaction opened by the caller, as EncerraProcesso does.
bool RetiraNegativacoesReu(const clReuProcesso &reu)
{
    try {
        executaPorChave(QStringLiteral("Delete from TAB_NEG WHERE PES_ISN = :pPesIsn "), QStringLiteral("pPesIsn"), reu.Isn);
        executaPorChave(QStringLiteral("Update tab_pes set pes_tip_neg_srs = 0, pes_tip_neg_spc = 0 where PES_ISN = :pPesIsn "),
                        QStringLiteral("pPesIsn"), reu.Isn);
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro retirando negativações do réu .. ") + mensagem(e));
        ui::showPlain(QStringLiteral("Erro retirando negativações do réu .. ") + mensagem(e));
        return false;
    }
}

// --- one-row deletes -------------------------------------------------------------------------

void fgExcluiCausa(const clCausaJur &causa)
{
    // Like the deletes below, this removes the stored row only. The object stays in its list in
    // memory, and a database error reaches the caller.
    executaPorChave(QStringLiteral("Delete from TAB_CAU Where CAU_ISN = :pCauIsn "), QStringLiteral("pCauIsn"), causa.Isn);
}

// Deletes by the link row's key, so the person's own record is untouched. Since gravaReus gives
// the rows new keys, IsnReu must come from the latest save or load; an older key matches nothing.
void fgExcluiReuProcesso(const clReuProcesso &reu)
{
    executaPorChave(QStringLiteral("Delete from TAB_RPR Where RPR_ISN = :pRprIsn "), QStringLiteral("pRprIsn"), reu.IsnReu);
}

// As with defendants, the key is that of the TAB_APR row, which gravaAutores renews at each save,
// and not the person's Isn.
void fgExcluiAutorProcesso(const clAutProcesso &autor)
{
    executaPorChave(QStringLiteral("Delete from TAB_APR Where APR_ISN = :pAprIsn "), QStringLiteral("pAprIsn"),
                    autor.IsnAutor);
}

void fgExcluiOcorrenciaProcesso(const clOcorPro &ocorrencia)
{
    executaPorChave(QStringLiteral("Delete from TAB_OPR Where OPR_ISN = :pOprIsn "), QStringLiteral("pOprIsn"),
                    ocorrencia.Isn);
}

// Removes a defendant from a cause through the TAB_RCA row's key; the same person's link to the
// process, in TAB_RPR, remains.
void fgExcluiReuCausa(const clReuCausa &reu)
{
    executaPorChave(QStringLiteral("Delete from TAB_RCA Where RCA_ISN = :pRcaIsn "), QStringLiteral("pRcaIsn"),
                    reu.IsnReuCausa);
}
