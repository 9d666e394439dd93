/*
 * Keeps a list of opened document paths and a set of named variables, and runs macros by name as
 * C++ functions that take their arguments from both. Callers open documents and add variables
 * first, then call run(), because the values are looked up at that moment. createApplication()
 * returns this class unless a factory has been installed to supply another.
 */
#include "platform/word/word_application.h"

#include "platform/word/document_macros.h"
#include "platform/word/word_error.h"

#include <QFileInfo>

namespace word {

namespace {

// A function-local static is built on first use, so a factory can be installed even during static
// initialization. It starts empty, which selects the default Application.
std::function<std::unique_ptr<Application>()> &factory()
{
    static std::function<std::unique_ptr<Application>()> f;
    return f;
}

} // namespace

void Application::open(const QString &path)
{
    // The macro template is recognized by file name alone, ignoring folder and case, and need not
    // exist on disk, since its macros are compiled in.
    if (QFileInfo(path).fileName().compare(kMacroTemplate, Qt::CaseInsensitive) != 0 && !QFileInfo::exists(path))
        throw WordError(QStringLiteral("Documento não encontrado: ") + path);
    m_documents << path;
}

void Application::addVariable(const QString &name, const QString &value)
{
    m_variables.insert(name, value);
}

void Application::run(const QString &macroName)
{
    if (macroName == QLatin1String("ResetaVariaveis")) {
        // Only the variables go; the opened documents stay for the next macro.
        m_variables.clear();
    } else if (macroName == QLatin1String("ProcessaModeloDoc")) {
        processaModeloDoc(variable(QStringLiteral("Modelo")), variable(QStringLiteral("Resultado")),
                          variable(QStringLiteral("Senha")));
    } else if (macroName == QLatin1String("GeraArqOrigemDados")) {
        // The main document is the first document opened that is not the macro template.
        QString main;
        for (const QString &d : m_documents)
            if (QFileInfo(d).fileName().compare(kMacroTemplate, Qt::CaseInsensitive) != 0) {
                main = d;
                break;
            }
        if (main.isEmpty())
            throw WordError(QStringLiteral("Nenhum documento principal aberto para a mala direta."));
        geraArqOrigemDados(main, variable(QStringLiteral("Resultado")));
    } else if (macroName == QLatin1String("ImprimeResultado")) {
        // Cleared first, so that a print that throws does not leave the previous print's true
        // behind.
        m_impresso = false;
        m_impresso = imprimeResultado(variable(QStringLiteral("Resultado")));
    } else {
        throw WordError(QStringLiteral("Macro não encontrada: ") + macroName);
    }
}

void Application::quit()
{
    m_documents.clear();
    m_variables.clear();
}

std::unique_ptr<Application> createApplication()
{
    if (factory())
        return factory()();
    return std::make_unique<Application>();
}

void setApplicationFactory(std::function<std::unique_ptr<Application>()> f)
{
    factory() = std::move(f);
}

} // namespace word
