// The hand-over of a property's keys: history line, key record and the rental CRM offer
// when a visitor brings them back.

#include "core/nodes/node_classes.h"

#include "core/lookups/lookups_properties.h"
#include "core/neighbours/crm.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/transaction.h"

namespace {

using namespace situacao_chave;

// Classifies a movement from its two ends. Keys that were with an internal holder give Saida
// whatever the new situation is; from an external holder they give Retorno when they come back
// inside and Repasse when they go on to another external one.
int tipoMovimento(int atual, int nova)
{
    if (interna(atual))
        return movimento_chave::Saida;
    return interna(nova) ? movimento_chave::Retorno : movimento_chave::Repasse;
}

// The holder columns of a situation: the holder goes to exactly one of them (none for "on
// site"); an unknown situation writes none of the three.
struct Detentores
{
    // When false, the update leaves the three stored holder columns as they are.
    bool escreve = false;
    // A 0 means that the holder is not of this kind; at most one of the three is set.
    int pes = 0, usu = 0, clp = 0;
};

// Sorts the single holder key by the kind of person the situation implies: a visitor with key 57
// gives clp 57 and leaves pes and usu at 0. The on-site situation has no case but lies in the
// range 1 to 8, so escreve is true with three empty keys, and an update overwrites the former
// holder with them.
Detentores detentores(int situacao, int detentor)
{
    Detentores d;
    d.escreve = situacao >= 1 && situacao <= 8;
    switch (situacao) {
    case Administradora: case Funcionario: case Filial: d.usu = detentor; break;
    case Visitante: d.clp = detentor; break;
    case Proprietario: case InquilinoComprador: case Outros: d.pes = detentor; break;
    default: break;
    }
    return d;
}

// Binds all three parameters, so the statement must contain all three. Both inserts do; the update
// has them only when escreve is true and must call this under the same condition.
void bindDetentores(Query &q, const Detentores &d)
{
    fgAtribuiChaveOuNulo(q, QStringLiteral("pPesIsn"), d.pes);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pUsuIsn"), d.usu);
    fgAtribuiChaveOuNulo(q, QStringLiteral("pClpIsn"), d.clp);
}

// The rental process for the visitor who brought the keys back, when the user wants one and
// the visitor has no open one yet. A refused step throws.
void ofereceProcessoLocacao(int visitante, int imovel)
{
    const QString pergunta =
        QStringLiteral("Deseja criar processo CRM de Locação? Clique em SIM se inquilino for locar o imóvel visitado");
    // Declining is no failure: the movement goes on and is committed without a process.
    if (!fgMostraPergunta(pergunta, QStringLiteral("Atenção !!"), 2, 0))
        return;
    try {
        if (fgLocalizaProcessoCrm(crm::Locacao, 0, QString::number(visitante), 0) > 0)
            return;
        const std::unique_ptr<clCRM> processo = fgCriaObjetoCrm();
        processo->CLP_ISN = visitante;
        processo->IMO_ISN = imovel;
        processo->PES_ISN = gPesIsnUsuario;
        processo->PES_ISN_RESP = gPesIsnUsuario;
        processo->CRM_TIP = crm::Locacao;
        processo->CRM_DAT = fgDataHoraServidor();
        // The chain stops at the first step that answers false, so the order counts: the process
        // must exist before its phase changes, 8 comes before 9, and the occurrence is written
        // only after both. A false answer is turned into an exception because the writes made so
        // far must not be committed.
        if (!processo->CriaProcesso() || !processo->MudaFase(8, QStringLiteral("FASE DE VISITA"))
            || !processo->MudaFase(9, QStringLiteral("FASE DE CADASTRO/PROPOSTA"))
            || !processo->GeraOcorrencia(21, QStringLiteral("Analisar cadastro/proposta"), crm::Compromisso,
                                         processo->CRM_DAT))
            throw OperacaoAbortada();
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgMostraMensagem(QStringLiteral("Erro tratando processo CRM de locação no rec. de chaves ..") + mensagem,
                         QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro tratando processo CRM de locação no rec. de chaves .. ") + mensagem);
        // Thrown on after logging so that RegistraMovimentacao never reaches its commit: a process
        // that fails halfway also gives up the history line and the key record written before it.
        throw OperacaoAbortada();
    }
}

} // namespace

// Records one movement as a unit: reads the present state, derives the kind of movement from the
// old and new situation, adds a history line, inserts or updates the key record, and last makes
// the CRM offer. The commit comes after all of these, so a database error in any step leads to the
// handler, which logs it, shows it and answers false.
bool clChave::RegistraMovimentacao(int imovel, int situacao, int detentor, const QDateTime &dataMovimento,
                                   int quantidade, const QString &observacao, const QDateTime &previsaoDevolucao)
{
    try {
        OwnedTransaction tx(DM_GER->DB);

        // Where the keys are now, and who holds them.
        int atual = 0;
        int visitanteAtual = 0;
        bool temRegistro = false;
        {
            // Read before anything is written: the update below may replace both columns, while
            // the movement kind needs the old situation and the CRM offer needs the visitor who
            // had the keys. The block hands the query back to the pool before the writes begin.
            PoolQuery q;
            q->sql(QStringLiteral("SELECT STC_ISN, CLP_ISN FROM TAB_CHV WHERE IMO_ISN = :pImoIsn"));
            q->param(QStringLiteral("pImoIsn")) = imovel;
            q->open();
            // No row means that the property has no key record yet, which decides between insert
            // and update below.
            temRegistro = !q->eof();
            atual = q->field(QStringLiteral("STC_ISN")).asInteger();
            visitanteAtual = q->field(QStringLiteral("CLP_ISN")).asInteger();
        }
        const int filial = fgPegaFilialImovel(imovel);
        const int tipo = tipoMovimento(atual, situacao);
        const bool retornoDeVisitante = tipo == movimento_chave::Retorno && atual == situacao_chave::Visitante;
        const Detentores d = detentores(situacao, detentor);
        // Only the day of dataMovimento counts; the time comes from fgHoraLocal. A movement given
        // for yesterday at 00:00 and recorded at 14:25 is stored as yesterday 14:25.
        const QDateTime agora(dataMovimento.date(), fgHoraLocal());
        // An invalid date and the zero date both count as no expected return.
        const bool temPrevisao = previsaoDevolucao.isValid() && previsaoDevolucao > zeroDateTime();

        // The history line.
        fgInsereComNovoIsn(QStringLiteral("HCH"), [&](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral("INSERT INTO TAB_HCH (HCH_ISN, IMO_ISN, FIL_ISN, PES_ISN, USU_ISN, CLP_ISN, STC_ISN, "
                                  "HCH_QTD, HCH_DAT, HCH_TIP_MOV, HCH_OBS, PES_ISN_OPE) VALUES (:pHchIsn, :pImoIsn, "
                                  ":pFilIsn, :pPesIsn, :pUsuIsn, :pClpIsn, :pStcIsn, :pQtd, :pData, :pTipo, :pObs, :pOpe)"));
            q->param(QStringLiteral("pHchIsn")) = isn;
            q->param(QStringLiteral("pImoIsn")) = imovel;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pFilIsn"), filial);
            // The holder columns come from the new situation, so the history line names who
            // receives the keys, not who gave them up.
            bindDetentores(*q, d);
            q->param(QStringLiteral("pStcIsn")) = situacao;
            q->param(QStringLiteral("pQtd")) = quantidade;
            q->param(QStringLiteral("pData")) = agora;
            q->param(QStringLiteral("pTipo")) = tipo;
            q->param(QStringLiteral("pObs")) = observacao;
            q->param(QStringLiteral("pOpe")) = gPesIsnUsuario;
            q->execSql();
        });

        // The key record.
        const bool sai = tipo == movimento_chave::Saida || tipo == movimento_chave::Repasse;
        if (!temRegistro) {
            fgInsereComNovoIsn(QStringLiteral("CHV"), [&](int isn) {
                PoolQuery q;
                q->sql(QStringLiteral("INSERT INTO TAB_CHV (CHV_ISN, IMO_ISN, STC_ISN, CHV_QTD, CHV_OBS, PES_ISN_OPE, "
                                      "CHV_DAT_PRV_DEV, FIL_ISN, CHV_DAT_SES, CHV_DAT_DEV, PES_ISN, USU_ISN, CLP_ISN) "
                                      "VALUES (:pChvIsn, :pImoIsn, :pStcIsn, :pQtd, :pObs, :pOpe, :pPrevisao, :pFilIsn, "
                                      ":pSaida, :pDevolucao, :pPesIsn, :pUsuIsn, :pClpIsn)"));
                q->param(QStringLiteral("pChvIsn")) = isn;
                q->param(QStringLiteral("pImoIsn")) = imovel;
                q->param(QStringLiteral("pStcIsn")) = situacao;
                q->param(QStringLiteral("pQtd")) = quantidade;
                q->param(QStringLiteral("pObs")) = observacao;
                q->param(QStringLiteral("pOpe")) = gPesIsnUsuario;
                if (temPrevisao)
                    q->param(QStringLiteral("pPrevisao")) = previsaoDevolucao;
                else
                    q->param(QStringLiteral("pPrevisao")) = nullptr;
                fgAtribuiChaveOuNulo(*q, QStringLiteral("pFilIsn"), filial);
                if (sai)
                    q->param(QStringLiteral("pSaida")) = agora;
                else
                    q->param(QStringLiteral("pSaida")) = nullptr;
                // A first record has no earlier outing to close, so the return date starts empty
                // even for a Retorno.
                q->param(QStringLiteral("pDevolucao")) = nullptr;
                bindDetentores(*q, d);
                q->execSql();
            });
        } else {
            // The text is put together from the parts that apply, and the same conditions are
            // tested again where the parameters are bound. The two sets must stay in step:
            // otherwise a value is bound that the text does not have, or a parameter in the text
            // is left without one.
            QString sql = QStringLiteral("UPDATE TAB_CHV SET STC_ISN = :pStcIsn, CHV_QTD = :pQtd, CHV_OBS = :pObs, "
                                         "PES_ISN_OPE = :pOpe, FIL_ISN = :pFilIsn");
            // Without an expected return the stored date is left as it was, whereas the insert
            // writes NULL.
            if (temPrevisao)
                sql += QStringLiteral(", CHV_DAT_PRV_DEV = :pPrevisao");
            sql += sai ? QStringLiteral(", CHV_DAT_SES = :pSaida, CHV_DAT_DEV = NULL")
                       : QStringLiteral(", CHV_DAT_DEV = :pDevolucao");
            if (d.escreve)
                sql += QStringLiteral(", PES_ISN = :pPesIsn, USU_ISN = :pUsuIsn, CLP_ISN = :pClpIsn");
            sql += QStringLiteral(" WHERE IMO_ISN = :pImoIsn");
            PoolQuery q;
            q->sql(sql);
            q->param(QStringLiteral("pStcIsn")) = situacao;
            q->param(QStringLiteral("pQtd")) = quantidade;
            q->param(QStringLiteral("pObs")) = observacao;
            q->param(QStringLiteral("pOpe")) = gPesIsnUsuario;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pFilIsn"), filial);
            if (temPrevisao)
                q->param(QStringLiteral("pPrevisao")) = previsaoDevolucao;
            // A departure gets the movement's day, a return the present moment from
            // fgDataHoraServidor; for a return entered with an earlier day, only the history line
            // carries that day.
            if (sai)
                q->param(QStringLiteral("pSaida")) = agora;
            else
                q->param(QStringLiteral("pDevolucao")) = fgDataHoraServidor();
            if (d.escreve)
                bindDetentores(*q, d);
            q->param(QStringLiteral("pImoIsn")) = imovel;
            q->execSql();
        }

        // The visitor who brought the keys back may want to rent: the process is his, not
        // the receiving user's.
        if (retornoDeVisitante && OfereceProcessoVisitante)
            ofereceProcessoLocacao(visitanteAtual, imovel);

        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Leaving the try block has already destroyed tx without a commit, so a transaction of our
        // own is not held open while the message waits for the user.
        const QString mensagem = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro atualizando histórico de chaves ... ") + mensagem);
        fgMostraMensagem(QStringLiteral("Erro atualizando histórico de chaves ... ") + mensagem, QStringLiteral("Erro !!"), 3);
        return false;
    }
}
