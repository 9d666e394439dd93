#pragma once
// The Word automation the system drives, kept as its protocol: open documents, run a macro
// of the macro template by name, add document variables to the active document, quit. The
// macro template's macros are the system's own (document_macros.h); the template is known
// by its name and need not exist on disk. Tests install a factory to watch the calls.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace word {

inline const QString kMacroTemplate = QStringLiteral("MacrosVelmaro.Dot");

class Application
{
public:
    virtual ~Application() = default;

    // Documents.Open: the macro template by its name, or a .docx document (a missing one
    // throws WordError). The last one opened is the active document.
    virtual void open(const QString &path);
    // ActiveDocument.Variables.Add.
    virtual void addVariable(const QString &name, const QString &value);
    // Run(MacroName): "ResetaVariaveis", "ProcessaModeloDoc", "GeraArqOrigemDados",
    // "ImprimeResultado"; any other name throws WordError.
    virtual void run(const QString &macroName);
    // Quit(SaveChanges = 0): forgets every open document; nothing is saved.
    virtual void quit();

    // Whether the last "ImprimeResultado" printed: false when printing was impossible (the
    // reason was shown) and before any print.
    bool impressaoFeita() const { return m_impresso; }

    const QStringList &documents() const { return m_documents; }
    QString variable(const QString &name) const { return m_variables.value(name); }

private:
    QStringList m_documents;
    QHash<QString, QString> m_variables;

protected:
    bool m_impresso = false;
};

// A new Word application (the one the factory gives, if a test installed one).
std::unique_ptr<Application> createApplication();
void setApplicationFactory(std::function<std::unique_ptr<Application>()> factory);

} // namespace word
