#pragma once
// The event log: business events and processing errors of the domain routines, one row of
// TAB_EVE each, and the memory of the last event written in the run, which lets a routine
// know whether a deeper routine has already logged a failure.
//
// Log once: a domain routine clears the memory when it starts and, when it fails, writes
// its own processing-error event (50003) only when nothing deeper has written an event
// since, so the most specific event stays the last one. LogOnceGuard does both:
//
//   bool fgFazAlgo()
//   {
//       LogOnceGuard eventos;                      // clears the last-event memory
//       try {
//           ...
//           return true;
//       } catch (const std::exception &e) {
//           eventos.falha(QStringLiteral("Erro Fazendo Algo "), QStringLiteral("Erro Fazendo Algo"), e);
//           return false;
//       }
//   }

#include <QString>
#include <exception>

// Appends one event. Arguments in this order: event type (a TAB_TVE key), history text,
// operator (person key; callers pass gPesIsnUsuario), supervisor (person key, 0 for none:
// stored as NULL), entity kind (codes::entidade_evento: 1 property, 2 inspection,
// 3 contract, 4 administration contract; 0 or any other value stores no entity) and the
// entity's key. EVE_DAT is the server date with the local time of day, to whole seconds.
// Starts no transaction: inside the caller's transaction the row is committed or rolled
// back with it. Database errors reach the caller and leave the last-event memory as it was.
void fgGravaEvento(int tipoEvento, const QString &historico, int operador, int supervisor, int tipoEntidade,
                   int chaveEntidade);

// The type of the last event written since the memory was last cleared; 0 when none.
int fgPegaUltimoTipoEvento();
// TVE_DES of the last event's type; empty when the type has no row. Errors reach the caller.
QString fgPegaDescricaoUltimoEvento();
// The history text of the last event written.
QString fgPegaHistoricoUltimoEvento();
// Forgets the last event.
void fgLimpaUltimoEvento();

// Shows the event notification dialog modally: the message, the last event's type and
// description and its history. Without a widget application (a console run) the same
// texts go to the message sink instead, so nothing waits for a window no one can see.
// Never needs the database: when the description cannot be read (the connection is what
// failed) the type's number shows without it.
void fgNotificaEvento(const QString &mensagem);

// A window's operation that an error escaped (a lost connection, a time-out): the log line
// (message and reason) and the notification as fgNotificaEvento shows it, with the reason
// in place of the history when no event was written since the memory was cleared. Neither
// needs the database, so a click handler that catches with it lets nothing reach the event
// loop and the window stays usable.
void fgNotificaFalhaOperacao(const QString &mensagem, const std::exception &e);

// A failure reported under a guard made by the caller (a routine that runs inside another's
// log-once scope): the log line (the stamp, textoLog and the message, joined as they are)
// and, when no event was written since the memory was last cleared, event 50003 with
// textoEvento. Never throws.
void fgRegistraFalha(const QString &textoLog, const QString &textoEvento, const QString &mensagem,
                     int tipoEntidade = 0, int chaveEntidade = 0);

// The log-once convention of the domain routines in one object: constructing it clears
// the last-event memory; falha() writes the routine's log line and, when no event was
// written since, its processing-error event.
class LogOnceGuard
{
public:
    LogOnceGuard();
    LogOnceGuard(const LogOnceGuard &) = delete;
    LogOnceGuard &operator=(const LogOnceGuard &) = delete;

    // The log line: the stamp, textoLog and the error's message, joined as they are. Then,
    // when no event was written since the guard was made, event 50003 with textoEvento,
    // the logged-in user as operator and the entity given. Never throws: a failure to
    // write the event is logged too, since it happens while a failure is being reported.
    void falha(const QString &textoLog, const QString &textoEvento, const std::exception &e,
               int tipoEntidade = 0, int chaveEntidade = 0) const;
    // The same for a failure that has no exception behind it (a check that did not pass).
    void falha(const QString &textoLog, const QString &textoEvento, const QString &mensagem,
               int tipoEntidade = 0, int chaveEntidade = 0) const;
};

// The name the older routines use for the same guard.
using ClearLastEvent = LogOnceGuard;
