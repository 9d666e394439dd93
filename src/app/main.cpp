// The synchroniser's program: shared services first, then the main window, then the data
// module that opens the customer database, then the message loop.

#include "core/data_module.h"
#include "core/shared_services.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sincronizador Zorvan"));

    fgIniciaServicosCompartilhados();

    ui::WidgetSink dialogs;
    ui::setSink(&dialogs);

    QMainWindow frmPrincipal;
    frmPrincipal.setWindowTitle(QStringLiteral("Sincronizador Zorvan"));
    frmPrincipal.setCentralWidget(new QMdiArea);

    TDM_GER dataModule;
    DM_GER = &dataModule;
    dataModule.DM_GERCreate();

    frmPrincipal.show();
    const int code = app.exec();

    dataModule.DataModuleDestroy();
    DM_GER = nullptr;
    fgFinalizaServicosCompartilhados();
    ui::setSink(nullptr);
    return code;
}
