/*
 * Routes messages, questions and file prompts to one replaceable sink, runs the event pump of long
 * loops and ends the process. showMessage(), ask() and the file prompts hold no dialog code: they
 * go through sink(), which falls back to a console sink when none is installed. The sink, the hook
 * and the pump's state are plain variables without a lock, so calls belong on one thread.
 * pumpWhenDue() asks pumpDue() first and then runs pump(), which notes the time before it lets
 * events in.
 */
#include "platform/ui/messages.h"
#include "platform/ui/console_lines.h"
#include "platform/ui/pump.h"
#include "platform/ui/tree_filling.h"

#include "platform/text/control_chars.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ui {

namespace {

// Null stands for the console sink. The pointer is not owned, so a sink must stay alive until
// another one, or null, replaces it.
Sink *g_sink = nullptr;
std::function<void(int)> g_terminateHook;

const char *iconWord(Icon icon)
{
    switch (icon) {
    case Icon::Information: return "informação";
    case Icon::Question: return "pergunta";
    case Icon::Error: return "erro";
    case Icon::Warning: return "aviso";
    case Icon::None: break;
    }
    return "mensagem";
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The program's texts break their lines as the system always did, with CR LF or a lone CR;
// a label breaks them only at LF, and would run the lines into one.
QString displayText(const QString &text)
{
    QString t = text;
    // The pair goes first; replacing the lone CR before it would turn one CR LF into two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

} // namespace

// The text is split before semControles() runs, because that would blank the line breaks too. With
// the head "[erro] X: ", the text "a\r\n\r\nb\n" splits into "a", "", "b" and "", loses the last
// one and gives "[erro] X: a\n\n  b\n".
QByteArray consoleLines(const QString &head, const QString &text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    QStringList lines = normal.split(u'\n');
    // One line is kept even for an empty text, so the head is still written.
    while (lines.size() > 1 && lines.back().trimmed().isEmpty())
        lines.removeLast();
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The head is cleaned together with the first line, as a caption may hold control
        // characters as well.
        const QString line = semControles(i == 0 ? head + lines[i] : lines[i]);
        if (i == 0)
            out += line.toUtf8();
        else if (!line.trimmed().isEmpty())
            out += "  " + line.toUtf8();
        out += '\n';
    }
    return out;
}

void ConsoleSink::message(const QString &text, const QString &caption, Icon icon)
{
    const QByteArray bytes = consoleLines(QStringLiteral("[") + QString::fromUtf8(iconWord(icon)) + QStringLiteral("] ") + caption
                                              + QStringLiteral(": "),
                                          text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Nobody is there to press a button, so the question is written out and the default answer
// returned whatever the button set is.
Answer ConsoleSink::ask(const QString &text, const QString &caption, Icon icon, Buttons, Answer defaultAnswer)
{
    message(text, caption, icon);
    return defaultAnswer;
}

QString Sink::saveFileName(const QString &, const QString &, const QString &)
{
    return {};
}

QString Sink::openFileName(const QString &, const QString &)
{
    return {};
}

void WidgetSink::message(const QString &text, const QString &caption, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption, displayText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

Answer WidgetSink::ask(const QString &text, const QString &caption, Icon icon, Buttons buttons, Answer defaultAnswer)
{
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    }
    QMessageBox box(boxIcon(icon), caption, displayText(text), set, QApplication::activeWindow());
    auto toButton = [](Answer a) {
        switch (a) {
        case Answer::Ok: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
        }
        return QMessageBox::Ok;
    };
    box.setDefaultButton(toButton(defaultAnswer));
    // The buttons get their Portuguese words here, without relying on a translation being loaded.
    // Ok needs none, and button() returns null for those the box does not have.
    const std::pair<QMessageBox::StandardButton, QString> textos[] = {
        {QMessageBox::Yes, QStringLiteral("&Sim")},
        {QMessageBox::No, QStringLiteral("&Não")},
        {QMessageBox::Cancel, QStringLiteral("Cancelar")},
    };
    for (const auto &[botao, texto] : textos)
        if (QAbstractButton *b = box.button(botao))
            b->setText(texto);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

QString WidgetSink::saveFileName(const QString &caption, const QString &fileName, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, fileName, filter);
}

QString WidgetSink::openFileName(const QString &caption, const QString &filter)
{
    // The dialog only offers files that exist.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), filter);
}

// The fallback is built on the first call and lives until the program ends, so the reference is
// valid even before setSink() has run.
Sink &sink()
{
    static ConsoleSink console;
    return g_sink ? *g_sink : console;
}

void setSink(Sink *s)
{
    g_sink = s;
}

void showMessage(const QString &text, const QString &caption, Icon icon)
{
    sink().message(text, caption, icon);
}

Answer ask(const QString &text, const QString &caption, Icon icon, Buttons buttons, Answer defaultAnswer)
{
    return sink().ask(text, caption, icon, buttons, defaultAnswer);
}

QString askSaveFileName(const QString &caption, const QString &fileName, const QString &filter)
{
    return sink().saveFileName(caption, fileName, filter);
}

QString askOpenFileName(const QString &caption, const QString &filter)
{
    return sink().openFileName(caption, filter);
}

void showPlain(const QString &text)
{
    sink().message(text, QCoreApplication::applicationName(), Icon::None);
}

namespace {

std::function<qint64()> g_pumpClock;
// Starts true, so the first pumpWhenDue() of the program runs without waiting for the interval.
bool g_pumpDue = true;
qint64 g_lastPump = 0;

// Counts milliseconds from its own first call on a steady clock, so a change of the system time
// does not disturb the interval.
qint64 pumpClock()
{
    if (g_pumpClock)
        return g_pumpClock();
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

void pump()
{
    // Time and flag are set before the events run. A handler that calls pumpDueNow() during this
    // turn thus still gets its next turn, and the interval counts from the start of the turn, not
    // its end.
    g_lastPump = pumpClock();
    g_pumpDue = false;
    if (!QCoreApplication::instance())
        return;
    // A tree being filled shows the rows it has so far at each turn.
    PreenchimentoArvore::NaVoltaDaBomba(true);
    QCoreApplication::processEvents();
    PreenchimentoArvore::NaVoltaDaBomba(false);
}

bool pumpDue()
{
    // With the last turn at 1000 ms, 1049 is not yet due and 1050 is.
    return g_pumpDue || pumpClock() - g_lastPump >= kPumpIntervalMs;
}

bool pumpWhenDue()
{
    if (!pumpDue())
        return false;
    pump();
    return true;
}

void pumpDueNow()
{
    g_pumpDue = true;
}

void setPumpClock(std::function<qint64()> clock)
{
    g_pumpClock = std::move(clock);
    // The time of the last turn was read from the old clock and cannot be compared with the new
    // one, so a turn is forced, which records a fresh time.
    g_pumpDue = true;
}

void setTerminateHook(std::function<void(int)> hook)
{
    g_terminateHook = std::move(hook);
}

void terminate(int exitCode)
{
    if (g_terminateHook)
        g_terminateHook(exitCode);      // a test hook throws ProgramEnded
    // _Exit runs no destructors or atexit handlers and need not flush the streams, so pending
    // output is written out by hand. A hook that returns instead of throwing ends up here too.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

} // namespace ui
