// The synchroniser's program. Start-up runs in the order the system always had: the shared
// services (formats, query pool, server-date cache), the main window (created, not shown),
// the data module that reads "vrvelmaro.ini" and opens the customer database, then the
// message loop, which shows the main window; its first activation loads the parameters.
// At the end the data module commits an open transaction and closes the connection, then
// the shared services are finished.

#include "core/data_module.h"
#include "core/shared_services.h"
#include "platform/ui/messages.h"
#include "sync/main_window.h"

#include <QApplication>
#include <QByteArray>

namespace {

// Where no one can answer a dialog (the offscreen platform of tests and scripts, or
// ZORVAN_HEADLESS=1), every message goes to standard error with its caption and a question
// takes its default answer; a modal box there would wait for ever.
bool semTela()
{
    if (qgetenv("ZORVAN_HEADLESS") == "1")
        return true;
    const QString plataforma = QGuiApplication::platformName();
    return plataforma == u"offscreen" || plataforma == u"minimal";
}

// The tool windows of the main window register here as their units arrive.
void registraJanelas()
{
}

// The interactive program: main window, data module, message loop.
int executaJanelas(QApplication &app)
{
    registraJanelas();

    TfrmPrincipal janela;

    TDM_GER dataModule;
    DM_GER = &dataModule;
    dataModule.DM_GERCreate();      // a server that cannot be reached ends the program here

    janela.show();
    const int codigo = app.exec();

    dataModule.DataModuleDestroy();
    DM_GER = nullptr;
    return codigo;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sincronizador Zorvan"));

    ui::ConsoleSink console;
    ui::WidgetSink dialogs;
    ui::setSink(semTela() ? static_cast<ui::Sink *>(&console) : &dialogs);

    fgIniciaServicosCompartilhados();
    const int codigo = executaJanelas(app);
    fgFinalizaServicosCompartilhados();

    ui::setSink(nullptr);
    return codigo;
}
