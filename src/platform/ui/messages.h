#pragma once
// Every message box, question and program end goes through here. The program installs the
// sink that shows real dialogs; headless runs write to standard error and take the default
// answer; tests install a recorder with scripted answers.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ui {

enum class Icon { None, Information, Question, Error, Warning };

enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
enum class Answer { Ok, Cancel, Yes, No };

class Sink
{
public:
    virtual ~Sink() = default;
    // A modal box with one OK button.
    virtual void message(const QString &text, const QString &caption, Icon icon) = 0;
    // A modal question; returns the button pressed. `defaultAnswer` is the focused button.
    virtual Answer ask(const QString &text, const QString &caption, Icon icon, Buttons buttons,
                       Answer defaultAnswer) = 0;
    // A save-file prompt: the chosen path, or "" when the user gives up. `fileName` is the
    // name proposed, `filter` the file types ("Texto (*.txt)"). Without a window there is
    // nobody to choose, so the default gives up.
    virtual QString saveFileName(const QString &caption, const QString &fileName, const QString &filter);
    // An open-file prompt for an existing file: its path, or "" when the user gives up.
    // Without a window the default gives up.
    virtual QString openFileName(const QString &caption, const QString &filter);
};

// Writes each message with its caption to standard error; answers with the default.
class ConsoleSink : public Sink
{
public:
    void message(const QString &text, const QString &caption, Icon icon) override;
    Answer ask(const QString &text, const QString &caption, Icon icon, Buttons buttons,
               Answer defaultAnswer) override;
};

// Real dialogs (QMessageBox), owned by the active window.
class WidgetSink : public Sink
{
public:
    void message(const QString &text, const QString &caption, Icon icon) override;
    Answer ask(const QString &text, const QString &caption, Icon icon, Buttons buttons,
               Answer defaultAnswer) override;
    QString saveFileName(const QString &caption, const QString &fileName, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &filter) override;
};

// The sink in use (a ConsoleSink until one is installed). The caller keeps ownership.
Sink &sink();
void setSink(Sink *sink);

void showMessage(const QString &text, const QString &caption, Icon icon);
Answer ask(const QString &text, const QString &caption, Icon icon, Buttons buttons, Answer defaultAnswer);
QString askSaveFileName(const QString &caption, const QString &fileName, const QString &filter = QString());
QString askOpenFileName(const QString &caption, const QString &filter = QString());

// A plain box without icon, captioned with the program's title.
void showPlain(const QString &text);

// Lets the window system handle pending events during a long loop.
void pump();

// Ends the program at once with an exit code. Tests install a hook that throws instead.
[[noreturn]] void terminate(int exitCode);
void setTerminateHook(std::function<void(int)> hook);

// Thrown by the hook that tests install, so a test can see that the program would end.
struct ProgramEnded
{
    int exitCode;
};

} // namespace ui
