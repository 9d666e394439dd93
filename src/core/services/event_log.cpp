/*
 * Appends events to TAB_EVE and remembers the type and text of the last one in two variables that
 * the functions below share. A failing routine reports through fgRegistraFalha, which logs first
 * and then writes an event only if that memory is still empty; LogOnceGuard empties it when the
 * routine starts. The notification functions read the same memory, so they must run before the
 * next clear, or the box shows type 0.
 */
#include "core/services/event_log.h"

#include "core/services/codes.h"
#include "core/services/event_dialog.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/ui/messages.h"

#include <QApplication>

namespace {

// EVE_DES_HIS holds 200 characters; a longer history is cut, as the field always did.
constexpr int kTamanhoHistorico = 200;

// 0 means no event. This and the history change together, after a successful insert or on a clear.
int g_ultimoTipo = 0;
// The full text, even when the stored row holds only its first 200 characters.
QString g_ultimoHistorico;

// Type 50003 with the description "Erro" gives "(50003) Erro"; an empty description leaves the
// number and a trailing space.
QString textoTipoEvento(int tipo, const QString &descricao)
{
    return QStringLiteral("(") + QString::number(tipo) + QStringLiteral(") ") + descricao;
}

} // namespace

void fgGravaEvento(int tipoEvento, const QString &historico, int operador, int supervisor, int tipoEntidade,
                   int chaveEntidade)
{
    namespace ent = codes::entidade_evento;

    // The stamp goes to whole seconds: the column has always held it that way, and two
    // events of the same second carry the same date.
    const QDateTime agora = fgDataHoraServidor();
    // Rebuilding the time without milliseconds turns 10:15:30.789 into 10:15:30.
    const QDateTime data(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));

    fgInsereComNovoIsn(QStringLiteral("EVE"), [&](int isn) {
        PoolQuery q;
        q->sql(QStringLiteral(
            "INSERT INTO TAB_EVE (EVE_ISN, TVE_ISN, EVE_DES_HIS, EVE_DAT, PES_ISN_OPE, PES_ISN_SUP, "
            "IMO_ISN, VIS_ISN, CON_ISN, CTA_ISN) "
            "VALUES (:pEveIsn, :pTveIsn, :pHistorico, :pData, :pOperador, :pSupervisor, "
            ":pImoIsn, :pVisIsn, :pConIsn, :pCtaIsn)"));
        q->param(QStringLiteral("pEveIsn")) = isn;
        q->param(QStringLiteral("pTveIsn")) = tipoEvento;
        q->param(QStringLiteral("pHistorico")) = historico.left(kTamanhoHistorico);
        q->param(QStringLiteral("pData")) = data;
        q->param(QStringLiteral("pOperador")) = operador;
        if (supervisor != 0)
            q->param(QStringLiteral("pSupervisor")) = supervisor;
        else
            q->param(QStringLiteral("pSupervisor")) = nullptr;
        // At most one of the four columns gets the key: kind 3 with key 77 binds 77 to pConIsn and
        // NULL to the others, and kind 0 binds NULL to all four. Every placeholder is bound either
        // way.
        const std::pair<int, const char *> colunas[] = {
            {ent::Imovel, "pImoIsn"}, {ent::Vistoria, "pVisIsn"},
            {ent::Contrato, "pConIsn"}, {ent::ContratoAdm, "pCtaIsn"},
        };
        for (const auto &[tipo, parametro] : colunas) {
            if (tipo == tipoEntidade)
                q->param(QString::fromLatin1(parametro)) = chaveEntidade;
            else
                q->param(QString::fromLatin1(parametro)) = nullptr;
        }
        q->execSql();
    });

    // Reached only if the insert did not throw, so a failed event does not stop an outer routine
    // from writing its own.
    g_ultimoTipo = tipoEvento;
    g_ultimoHistorico = historico;
}

int fgPegaUltimoTipoEvento()
{
    return g_ultimoTipo;
}

QString fgPegaDescricaoUltimoEvento()
{
    PoolQuery q;
    q->sql(QStringLiteral("Select TVE_DES From TAB_TVE Where TVE_ISN = :Codigo"));
    q->param(QStringLiteral("Codigo")) = g_ultimoTipo;
    q->open();
    return q->eof() ? QString() : q->field(QStringLiteral("TVE_DES")).asString();
}

QString fgPegaHistoricoUltimoEvento()
{
    return g_ultimoHistorico;
}

void fgLimpaUltimoEvento()
{
    g_ultimoTipo = 0;
    g_ultimoHistorico.clear();
}

namespace {

// The notification of a failure path: it never needs the database, which may be what
// failed. The last event's description is read when it can be; without it the type's
// number still shows.
void notificaEvento(const QString &mensagem, const QString &historico)
{
    const int tipo = fgPegaUltimoTipoEvento();
    QString descricao;
    if (tipo != 0) {
        try {
            descricao = fgPegaDescricaoUltimoEvento();
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimboCache() + QStringLiteral(" Erro lendo a descrição do evento .. ") + errorText(e));
        }
    }

    // The cast is null for a plain QCoreApplication, where creating a widget would abort the
    // program, so this test must come before the dialog is built.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        ui::showMessage(mensagem + QStringLiteral("\n") + textoTipoEvento(tipo, descricao) + QStringLiteral("\n")
                            + historico,
                        QStringLiteral("Notificação de Evento"), ui::Icon::Error);
        return;
    }
    TfrmEvento dialogo;
    dialogo.mostraEvento(mensagem, textoTipoEvento(tipo, descricao), historico);
    dialogo.exec();
}

} // namespace

void fgNotificaEvento(const QString &mensagem)
{
    notificaEvento(mensagem, fgPegaHistoricoUltimoEvento());
}

void fgNotificaFalhaOperacao(const QString &mensagem, const std::exception &e)
{
    const QString motivo = errorText(e);
    // Logged before the modal box opens, so the line exists while the user is still reading.
    fgGravaLog(fgCarimboCache() + u' ' + mensagem + QStringLiteral(" .. ") + motivo);
    // The event of the failure may never have been written (the database is what failed):
    // the reason then stands where its history would.
    notificaEvento(mensagem, fgPegaUltimoTipoEvento() != 0 ? fgPegaHistoricoUltimoEvento() : motivo);
}

// --- LogOnceGuard -----------------------------------------------------------------------

LogOnceGuard::LogOnceGuard()
{
    // A nested guard clears the memory as well, so events from before the inner routine are
    // forgotten.
    fgLimpaUltimoEvento();
}

void LogOnceGuard::falha(const QString &textoLog, const QString &textoEvento, const std::exception &e,
                         int tipoEntidade, int chaveEntidade) const
{
    falha(textoLog, textoEvento, QString::fromUtf8(e.what()), tipoEntidade, chaveEntidade);
}

void LogOnceGuard::falha(const QString &textoLog, const QString &textoEvento, const QString &mensagem,
                         int tipoEntidade, int chaveEntidade) const
{
    fgRegistraFalha(textoLog, textoEvento, mensagem, tipoEntidade, chaveEntidade);
}

void fgRegistraFalha(const QString &textoLog, const QString &textoEvento, const QString &mensagem,
                     int tipoEntidade, int chaveEntidade)
{
    // Written even when the event below is skipped, so each level of nested routines that reports
    // a failure leaves its own line.
    fgGravaLog(fgCarimbo() + textoLog + mensagem);
    if (fgPegaUltimoTipoEvento() != 0)
        return;
    try {
        // Supervisor 0 is stored as NULL. A success sets the memory, so outer routines that report
        // the same failure add only a log line.
        fgGravaEvento(codes::tipo_evento::ErroProcessamento, textoEvento, gPesIsnUsuario, 0, tipoEntidade,
                      chaveEntidade);
    } catch (const std::exception &e) {
        // Not passed on, because the caller is already handling a failure; the memory stays empty,
        // so an outer routine still tries to write its event.
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
}
