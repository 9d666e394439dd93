// A lawsuit of a collection process: loading, saving with its defendants, and the rent
// guarantees the tenant loses when it is filed.

#include "core/legal/legal_process.h"
#include "core/legal/legal_rows.h"

#include "core/accounts/account.h"
#include "core/accounts/receivable_queries.h"
#include "core/contracts/lookups_contracts.h"
#include "core/contracts/person_relations.h"
#include "core/lookups/lookup_frame.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"

using juridico::mensagem;

namespace {

// An unknown code gives an empty text, which CarregaRegistro takes as a sign to leave the
// situation out of the description.
QString descricaoSituacao(int situacao)
{
    switch (situacao) {
    case situacao_causa::Ativo: return QStringLiteral("Ativo");
    case situacao_causa::Desistido: return QStringLiteral("Desistido");
    case situacao_causa::Arquivado: return QStringLiteral("Arquivado");
    case situacao_causa::Suspenso: return QStringLiteral("Suspenso");
    case situacao_causa::TribunalJustica: return QStringLiteral("Tribunal de Justiça");
    default: return QString();
    }
}

// An amount in the agency's currency format.
QString formataMoeda(Currency valor)
{
    return QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,##0.00"), valor);
}

} // namespace

// Finds the row by key and leaves the filling to CarregaRegistro. False stands for a missing row
// as well as for an error, but only the error is logged.
bool clCausaJur::CarregaCausa(int cauIsn)
{
    try {
        PoolQuery q;
        openLookup(*q,
                   juridico::sqlCausas() + QStringLiteral("WHERE CAU.CAU_ISN = :pCauIsn"),
                   {{QStringLiteral("pCauIsn"), cauIsn}});
        // A key without a row loads nothing: the object is not taken for a lawsuit.
        return !q->eof() && CarregaRegistro(*q);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem(e));
        return false;
    }
}

// Fills the object from a row that must carry the columns of juridico::sqlCausas(), then runs
// further queries for the descriptions, the bailiff and the defendants. An error halfway returns
// false and leaves the members already read with their new values, so the object must not be used
// after a false.
bool clCausaJur::CarregaRegistro(const Query &linha)
{
    try {
        Isn = linha.field(QStringLiteral("CAU_ISN")).asInteger();
        Processo = linha.field(QStringLiteral("PAJ_ISN")).asInteger();
        // The contract comes from the global gContratoProcesso and not from the row, so the global
        // has to be set for this process before loading. Zero turns off the tenant and guarantor
        // check below.
        Contrato = gContratoProcesso;
        Data = linha.field(QStringLiteral("CAU_DAT")).asDateTime();
        Local = linha.field(QStringLiteral("LPC_ISN")).asInteger();
        DescricaoLocal = linha.field(QStringLiteral("LPC_DES")).asString();
        NumeroProcesso = linha.field(QStringLiteral("CAU_NUM_PRO")).asString();
        NumeroTombo = linha.field(QStringLiteral("CAU_NUM_TOM")).asString();
        ValorCausa = linha.field(QStringLiteral("CAU_VAL_CAU")).asCurrency();
        NomeAdvogadoReus = linha.field(QStringLiteral("CAU_NOM_ADV_REUS")).asString();
        NomePromotor = linha.field(QStringLiteral("CAU_NOM_PROM")).asString();
        NomePerito = linha.field(QStringLiteral("CAU_NOM_PER")).asString();
        Observacao = linha.field(QStringLiteral("CAU_OBS")).asString();
        TipoAcao = linha.field(QStringLiteral("TPA_ISN")).asInteger();
        TipoProcedimento = linha.field(QStringLiteral("TIE_ISN")).asInteger();
        Situacao = linha.field(QStringLiteral("CAU_STA")).asInteger();
        DescricaoSituacao = descricaoSituacao(Situacao);
        const int oficial = linha.field(QStringLiteral("OFJ_ISN")).asInteger();

        DescricaoTipoAcao = lookupText(QStringLiteral("SELECT TPA_DES FROM TAB_TPA WHERE TPA_ISN = :pTpaIsn"),
                                       {{QStringLiteral("pTpaIsn"), TipoAcao}}, QStringLiteral("TPA_DES"));
        DescricaoTipoProcedimento = lookupText(QStringLiteral("SELECT TIE_DES FROM TAB_TIE WHERE TIE_ISN = :pTieIsn"),
                                               {{QStringLiteral("pTieIsn"), TipoProcedimento}}, QStringLiteral("TIE_DES"));

        // Dropped first so that loading another lawsuit into the same object cannot keep the
        // earlier bailiff. When no bailiff is found the pointer stays null, and GravaCausa then
        // leaves the column out.
        OficialJustica.reset();
        {
            // The inner block ends this query before the defendants are loaded.
            PoolQuery q;
            openLookup(*q, QStringLiteral("SELECT OFJ_ISN, OFJ_NOM, OFJ_NUM_TEL FROM TAB_OFJ WHERE OFJ_ISN = :pOfjIsn"),
                       {{QStringLiteral("pOfjIsn"), oficial}});
            if (!q->eof()) {
                OficialJustica = std::make_unique<clOficialJustica>();
                OficialJustica->Isn = q->field(QStringLiteral("OFJ_ISN")).asInteger();
                OficialJustica->Nome = q->field(QStringLiteral("OFJ_NOM")).asString();
                OficialJustica->Telefone = q->field(QStringLiteral("OFJ_NUM_TEL")).asString();
            }
        }

        // Reads the RCA link rows of this lawsuit. The callback completes each defendant with the
        // key of its link and of the lawsuit, so Isn must already hold the new key at this point.
        Reus = juridico::carregaVinculados<clReuCausa>(
            QStringLiteral("RCA"), QStringLiteral("CAU_ISN"), Isn, [this](clReuCausa &reu, int vinculo) {
                reu.IsnReuCausa = vinculo;
                reu.Causa = Isn;
                if (Contrato != 0)
                    fgVerificaInquilinoFiador(reu.Isn, Contrato, reu.Inquilino, reu.Fiador);
            });

        // Gives a text such as "Nº do Processo : 123 / Valor : (amount) - (place) / (action
        // type)", with " - Ativo" added when the situation has a name. It is built last because it
        // uses the descriptions looked up above.
        Descricao = QStringLiteral("Nº do Processo : ") + NumeroProcesso + QStringLiteral(" / Valor : ")
                    + formataMoeda(ValorCausa) + QStringLiteral(" - ") + DescricaoLocal + QStringLiteral(" / ")
                    + DescricaoTipoAcao;
        if (!DescricaoSituacao.isEmpty())
            Descricao += QStringLiteral(" - ") + DescricaoSituacao;
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem(e));
        return false;
    }
}

// Stores the lawsuit, its registration occurrence when it is new, and its defendants in one
// transaction. Every failure inside the try is raised as an exception, so tx.commit() is reached
// only when all steps have worked.
bool clCausaJur::GravaCausa()
{
    // The keys in memory go back to what they were when the save fails.
    const int isnAnterior = Isn;
    // Taken before the try block, so the catch can still read the old link keys after some have
    // been replaced.
    std::vector<int> reusAnteriores;
    for (const auto &reu : Reus)
        reusAnteriores.push_back(reu->IsnReuCausa);

    try {
        OwnedTransaction tx(DM_GER->DB);
        // The table decides between insertion and update, not the value of Isn: a key that is set
        // but has no row leads to an insertion under a new key.
        const bool existe = lookupExists(QStringLiteral("SELECT CAU_ISN FROM TAB_CAU WHERE CAU_ISN = :pCauIsn"),
                                         {{QStringLiteral("pCauIsn"), Isn}});
        // The bailiff's column is written only when the lawsuit has a bailiff object.
        const QString colunaOficial = OficialJustica ? QStringLiteral("OFJ_ISN, ") : QString();
        // The three pieces follow the same test as the binding of pOfjIsn below. If they
        // disagreed, a statement would name a parameter without a value, or a value would have no
        // parameter.
        const QString valorOficial = OficialJustica ? QStringLiteral(":pOfjIsn, ") : QString();
        const QString atribuiOficial = OficialJustica ? QStringLiteral("OFJ_ISN = :pOfjIsn, ") : QString();
        // Shared by the INSERT and the UPDATE, which therefore have to use the same parameter
        // names. Only pCauIsn is set outside, as it is the new key in one case and the existing
        // one in the other.
        auto atribuiDados = [&](Query &q) {
            q.param(QStringLiteral("pPajIsn")) = Processo;
            if (OficialJustica)
                fgAtribuiChaveOuNulo(q, QStringLiteral("pOfjIsn"), OficialJustica->Isn);
            // An optional reference goes through fgAtribuiChaveOuNulo, while Processo above is
            // bound directly as it stands.
            fgAtribuiChaveOuNulo(q, QStringLiteral("pLpcIsn"), Local);
            q.param(QStringLiteral("pData")) = Data;
            q.param(QStringLiteral("pNumeroProcesso")) = NumeroProcesso;
            q.param(QStringLiteral("pNumeroTombo")) = NumeroTombo;
            q.param(QStringLiteral("pValor")) = ValorCausa;
            q.param(QStringLiteral("pAdvogadoReus")) = NomeAdvogadoReus;
            q.param(QStringLiteral("pPromotor")) = NomePromotor;
            q.param(QStringLiteral("pPerito")) = NomePerito;
            q.param(QStringLiteral("pObservacao")) = Observacao;
            q.param(QStringLiteral("pSituacao")) = Situacao;
            fgAtribuiChaveOuNulo(q, QStringLiteral("pTpaIsn"), TipoAcao);
            fgAtribuiChaveOuNulo(q, QStringLiteral("pTieIsn"), TipoProcedimento);
        };

        if (!existe) {
            // The query is built and bound inside the callback, so each call works with the key it
            // receives. Isn takes the key that was finally used, and the steps below rely on it.
            Isn = fgInsereComNovoIsn(QStringLiteral("CAU"), [&](int isn) {
                PoolQuery q;
                q->sql(QStringLiteral("INSERT INTO TAB_CAU (CAU_ISN, PAJ_ISN, ") + colunaOficial
                       + QStringLiteral("LPC_ISN, CAU_DAT, CAU_NUM_PRO, CAU_NUM_TOM, CAU_VAL_CAU, CAU_NOM_ADV_REUS, "
                                        "CAU_NOM_PROM, CAU_NOM_PER, CAU_OBS, CAU_STA, TPA_ISN, TIE_ISN) "
                                        "VALUES (:pCauIsn, :pPajIsn, ")
                       + valorOficial
                       + QStringLiteral(":pLpcIsn, :pData, :pNumeroProcesso, :pNumeroTombo, :pValor, :pAdvogadoReus, "
                                        ":pPromotor, :pPerito, :pObservacao, :pSituacao, :pTpaIsn, :pTieIsn)"));
                q->param(QStringLiteral("pCauIsn")) = isn;
                atribuiDados(*q);
                q->execSql();
            });
            // The conditions run from left to right: without the parameter nothing is asked, and
            // after a "no" the save simply goes on. Only a failed withdrawal throws, which gives
            // up the new lawsuit too.
            if (gPr4TipRetInqInad
                && fgMostraPergunta(QStringLiteral("Deseja retirar garantias de contas futuras do inquilino do processo ?"),
                                    QStringLiteral("Atenção !!"), 2, 1)
                && !RetiraGarantiasCausa())
                throw juridico::OperacaoAbortada();
            // Records the filing as an occurrence of the process. It comes after the lawsuit's
            // insertion because CAU_ISN needs the new key, and an update writes no such row.
            fgInsereComNovoIsn(QStringLiteral("OPR"), [&](int isn) {
                PoolQuery q;
                q->sql(QStringLiteral("INSERT INTO TAB_OPR (OPR_ISN, PAJ_ISN, CAU_ISN, TIO_ISN, PES_ISN, OPR_DAT, OPR_DES_HIS) "
                                      "VALUES (:pOprIsn, :pPajIsn, :pCauIsn, :pTioIsn, :pPesIsn, :pData, :pHistorico)"));
                q->param(QStringLiteral("pOprIsn")) = isn;
                q->param(QStringLiteral("pPajIsn")) = Processo;
                q->param(QStringLiteral("pCauIsn")) = Isn;
                q->param(QStringLiteral("pTioIsn")) = tipo_ocorrencia::RegistroCausa;
                juridico::atribuiUsuario(*q, QStringLiteral("pPesIsn"));
                // The occurrence takes the day of the lawsuit, not the day of the save, and
                // comHoraAtual supplies the time.
                q->param(QStringLiteral("pData")) = juridico::comHoraAtual(Data);
                q->param(QStringLiteral("pHistorico")) = QStringLiteral("Registro de Processo Jurídico Nº ") + NumeroProcesso;
                q->execSql();
            });
        } else {
            PoolQuery q;
            // Without a bailiff object OFJ_ISN is missing from the Set list, so the stored bailiff
            // stays. Setting OficialJustica to null therefore does not clear the column.
            q->sql(QStringLiteral("UPDATE TAB_CAU SET PAJ_ISN = :pPajIsn, ") + atribuiOficial
                   + QStringLiteral("LPC_ISN = :pLpcIsn, CAU_DAT = :pData, CAU_NUM_PRO = :pNumeroProcesso, "
                                    "CAU_NUM_TOM = :pNumeroTombo, CAU_VAL_CAU = :pValor, CAU_NOM_ADV_REUS = :pAdvogadoReus, "
                                    "CAU_NOM_PROM = :pPromotor, CAU_NOM_PER = :pPerito, CAU_OBS = :pObservacao, "
                                    "CAU_STA = :pSituacao, TPA_ISN = :pTpaIsn, TIE_ISN = :pTieIsn "
                                    "WHERE CAU_ISN = :pCauIsn"));
            q->param(QStringLiteral("pCauIsn")) = Isn;
            atribuiDados(*q);
            q->execSql();
        }

        // The defendants are written again from memory, in this transaction, so that a
        // failure keeps the rows stored before.
        std::vector<std::pair<int, int>> pessoas;
        // One pair per defendant: the person's key, then the lawsuit's. Defendants 12 and 15 of
        // lawsuit 7 give (12, 7) and (15, 7).
        for (const auto &reu : Reus)
            pessoas.emplace_back(reu->Isn, Isn);
        const std::vector<int> chaves = juridico::regravaVinculos(QStringLiteral("RCA"), QStringLiteral("CAU_ISN"), Isn, pessoas);
        // The returned keys are matched to the defendants by position, so pessoas has to keep the
        // order of Reus, with nobody skipped.
        for (std::size_t i = 0; i < chaves.size(); ++i) {
            Reus[i]->IsnReuCausa = chaves[i];
            Reus[i]->Causa = Isn;
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // With the old key back, a second attempt after a failed insertion looks up the same Isn
        // as the first and takes the same branch again.
        Isn = isnAnterior;
        // Both sizes are checked, so the loop stays inside the two vectors whatever their lengths.
        for (std::size_t i = 0; i < Reus.size() && i < reusAnteriores.size(); ++i)
            Reus[i]->IsnReuCausa = reusAnteriores[i];
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela Juridico linha 5873 .. ") + mensagem(e));
        ui::showPlain(mensagem(e));
        return false;
    }
}

// Withdraws the guarantee from the open accounts of the tenant's contract. GravaCausa calls it for
// a new lawsuit, with Processo and Data already filled in. It stops at the first account that
// fails, and the false it returns makes the caller give up the whole save.
bool clCausaJur::RetiraGarantiasCausa()
{
    try {
        // Asked from the process again, so the result does not depend on the Contrato member,
        // which is filled when a row is loaded.
        const int contrato = fgPegaContratoProcesso(Processo);
        const QDate hoje = fgPegaDataServidor();
        for (const auto &reu : Reus) {
            // Only tenants of the contract count here; a defendant who is just a guarantor is
            // passed over.
            if (!fgVerificaInquilinoContrato(reu->Isn, contrato))
                continue;
            const int pai = fgPegaContratoPai(contrato);
            // The search starts from the parent when there is one, so the whole family is covered.
            // Contract 40 with parent 12 searches for 12, which finds contract 12 and those whose
            // CON_ISN_PAI is 12. A contract without a parent searches for itself and its children.
            const int busca = pai > 0 ? pai : contrato;
            // The keys are collected first and the query's block ends before any account is
            // changed, so the changes cannot disturb the reading.
            std::vector<int> contas;
            {
                PoolQuery q;
                // Accounts due from the start of the lawsuit's day are taken. For a lawsuit dated
                // the 10th at 15:30, an account due on the 10th at midnight is included and one
                // due on the 9th is not. The key order makes the accounts run in a fixed sequence.
                openLookup(*q,
                           QStringLiteral("SELECT CCO.CCO_ISN FROM TAB_CCO CCO INNER JOIN TAB_CON CON ON (CON.CON_ISN = CCO.CON_ISN) "
                                          "WHERE (CON.CON_ISN = :pConIsn OR CON.CON_ISN_PAI = :pConIsn) "
                                          "AND CCO.CCO_DAT_REN IS NULL AND CCO.CCO_TIP_GAR = 1 "
                                          "AND CCO.CCO_DAT_VEN >= :pData AND CCO.CCO_TIP_QTD = 0 ORDER BY CCO.CCO_ISN"),
                           {{QStringLiteral("pConIsn"), busca}, {QStringLiteral("pData"), Data.date().startOfDay()}});
                for (; !q->eof(); q->next())
                    contas.push_back(q->field(QStringLiteral("CCO_ISN")).asInteger());
            }
            for (int chave : contas) {
                clRegConta conta;
                // An account that was listed but cannot be loaded stops the whole operation
                // instead of being skipped.
                if (!conta.CarregaConta(chave, false, hoje))
                    throw juridico::OperacaoAbortada();
                // An account that may not be altered keeps its guarantee and is no error. Only a
                // refused withdrawal on one that may be altered aborts.
                if (fgPodeAlterarConta(chave) && !conta.RetiraGarantia())
                    throw juridico::OperacaoAbortada();
            }
        }
        // Also true when no defendant is a tenant or no account matches: having nothing to
        // withdraw does not stop the save.
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem(e));
        return false;
    }
}
