/*
 * Checks whether an approved administration contract may go back to proposal, and undoes the
 * approval in the database. PodeReverterAprovacao just reads and answers, ReverteAprovacao does
 * the writing inside one transaction, and fgConcluiReversaoAprovacaoCta adds the event text and
 * the success box. ReverteAprovacao does not repeat the check, so a caller has to run
 * PodeReverterAprovacao first. Exceptions raised while the database is read or written are caught,
 * logged and turned into false.
 */
#include "admincontracts/search/admin_reversal.h"

#include "contracts/settlement/key_list.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/session.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

#include <stdexcept>

namespace {

const QString kAtencaoReversaoCta = QStringLiteral("Atenção !!");

// A refusal of the reversal check: its text is shown and logged.
struct RecusaReversaoCta : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// DISTINCT matters to ReverteAprovacao: a property linked twice would pass through its inspection
// loop twice and lose two inspections instead of one.
QVector<int> imoveisReversaoCta(int ctaIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT DISTINCT IMO_ISN FROM TAB_IMN WHERE CTA_ISN = :pCtaIsn ORDER BY IMO_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    return lista_chaves::chaves(*q);
}

} // namespace

bool contratoadm::PodeReverterAprovacao(int ctaIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CTA_ISN_NEG FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->open();
        // A filled CTA_ISN_NEG marks this contract as the copy; the next query looks the other
        // way, for contracts that name this one. A contract that is not found is not refused here,
        // but ReverteAprovacao throws on it.
        if (!q->eof() && !q->field(QStringLiteral("CTA_ISN_NEG")).isNull())
            throw RecusaReversaoCta("Contrato não pode ser revertido, pois se trata de uma renegociação !!");
        q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA WHERE CTA_ISN_NEG = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->open();
        if (q->field(0).asInteger() > 0)
            throw RecusaReversaoCta("Contrato não pode ser revertido, pois se está renegociado total ou parcialmente !!");
        // Counts the linked properties that stand in the way, so one is enough to refuse: statuses
        // 2, 4 and 1 give a count of 1. IS NULL is tested apart because NULL NOT IN (2, 4) is not
        // true in SQL.
        q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_IMN IMN INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = IMN.IMO_ISN "
                              "WHERE IMN.CTA_ISN = :pCtaIsn AND (IMO.IMO_STA NOT IN (2, 4) OR IMO.IMO_STA IS NULL "
                              "OR IMO.IMO_TIP_SUS = 1)"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->open();
        if (q->field(0).asInteger() > 0)
            throw RecusaReversaoCta("Um dos imóveis desse contrato faz parte de outra transação do sistema ou \n"
                                    "está suspenso .. verifique !!");
        return true;
    } catch (const RecusaReversaoCta &e) {
        // This handler must stay ahead of the std::exception one, from which RecusaReversaoCta
        // derives; the other way round, a refusal would be logged without its box.
        const QString texto = QString::fromUtf8(e.what());
        ui::showMessage(texto, kAtencaoReversaoCta, ui::Icon::Error);
        fgGravaLog(fgCarimbo() + u' ' + texto);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
    return false;
}

bool contratoadm::ReverteAprovacao(int ctaIsn, const QString &historicoEvento)
{
    // Shown before the transaction starts: nothing stays locked while the box waits.
    ui::showMessage(QStringLiteral("Caso haja débitos de anúncios realizados anteriormente, \n"
                                   "estes não serão revertidos ... \n"
                                   "Se necessário, terão que ser revertidos manualmente !!"),
                    kAtencaoReversaoCta, ui::Icon::Warning);
    try {
        // An exception destroys tx before the handler below runs, so the error box does not wait
        // with this transaction object still alive.
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CTA_DAT, CTA_DES FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->open();
        if (q->eof())
            throw std::runtime_error("Contrato de administração não encontrado");
        const QDateTime data = q->field(QStringLiteral("CTA_DAT")).asDateTime();
        const QString descricao = q->field(QStringLiteral("CTA_DES")).asString();
        const QVector<int> imoveis = imoveisReversaoCta(ctaIsn);

        // MAX returns one row even without inspections, with NULL in it, so isNull is what skips
        // such a property. With inspections 7 and 12, number 12 is deleted and 7 stays.
        for (int imo : imoveis) {
            q->sql(QStringLiteral("SELECT MAX(VIS_ISN) FROM TAB_VIS WHERE IMO_ISN = :pImoIsn"));
            q->param(QStringLiteral("pImoIsn")) = imo;
            q->open();
            if (q->eof() || q->field(0).isNull())
                continue;
            const int vis = q->field(0).asInteger();
            q->sql(QStringLiteral("DELETE FROM TAB_VIS WHERE VIS_ISN = :pVisIsn"));
            q->param(QStringLiteral("pVisIsn")) = vis;
            q->execSql();
        }
        // Runs before the update that clears CTA_ISN, so owner and key count are read while the
        // properties still point to the contract. A false result becomes an exception and abandons
        // the whole reversal.
        for (int imo : imoveis) {
            clChave chave;
            if (!chave.RegistraMovimentacao(imo, situacao_chave::Proprietario, fgPegaProprietarioImovel(imo), data,
                                            fgPegaQtdChavesImovel(imo),
                                            QStringLiteral("Reversão de aprovação de Contrato de Adm. Nº ") + descricao,
                                            QDateTime()))
                throw std::runtime_error("Erro registrando a movimentação das chaves");
        }
        if (!imoveis.isEmpty()) {
            q->sql(QStringLiteral("UPDATE TAB_IMO SET IMO_STA = 1, CTA_ISN = NULL WHERE IMO_ISN")
                   + lista_chaves::em(imoveis));
            lista_chaves::atribui(*q, imoveis);
            q->execSql();
        }
        q->sql(QStringLiteral("UPDATE TAB_CTA SET CTA_STA = 1 WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->execSql();
        // Rows with exactly one point, or with no value there, do not match and stay.
        q->sql(QStringLiteral("DELETE FROM TAB_IDS WHERE CTA_ISN = :pCtaIsn AND IDS_QTD_PTO > 1"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->execSql();
        if (!historicoEvento.isEmpty())
            fgGravaEvento(4022, historicoEvento, gPesIsnUsuario, 0, 4, ctaIsn);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        ui::showMessage(QStringLiteral("Erro revertendo aprovação de contrato de administração !!"),
                        QStringLiteral("Erro !!"), ui::Icon::Error);
    }
    return false;
}

// No message is needed on failure, since ReverteAprovacao has already shown one; the result tells
// the caller whether to refresh.
bool fgConcluiReversaoAprovacaoCta(int ctaIsn, const QString &textoNo)
{
    if (!contratoadm::ReverteAprovacao(ctaIsn, QStringLiteral("Reversão de aprovação do Contrato de administração Nº ") + textoNo))
        return false;
    ui::showMessage(QStringLiteral("Aprovação de contrato de administração revertida com sucesso !!"), kAtencaoReversaoCta,
                    ui::Icon::Information);
    return true;
}
