// The synchroniser's program. Start-up runs in the order the system always had: the shared
// services (formats, query pool, server-date cache), the web-service interfaces
// registered, the main window (created, not shown),
// the data module that reads "vrvelmaro.ini" and opens the customer database, then the
// message loop, which shows the main window; its first activation loads the parameters.
// At the end the data module commits an open transaction and closes the connection, then
// the shared services are finished.
//
// "zorvan --atualizar" does the main job without windows, for scheduled runs: the same
// start minus the main window (shared services, data module, parameters), then the update
// run of the update window with its log on standard output.
//
// Exit codes: 0 the work is done (every module switched on built and sent); 1 the update
// did not build and send every module, or did not start (another run under way, private
// settings that cannot be used); 200 the database cannot be opened or its date read; 201
// the query pool is exhausted.

#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/shared_services.h"
#include "platform/format/formats.h"
#include "platform/net/service_invoice.h"
#include "platform/settings/private_settings.h"
#include "contracts/contracts_registration.h"
#include "admincontracts/admincontracts_registration.h"
#include "portals/portals_registration.h"
#include "finance/finance_registration.h"
#include "people/people_tools_registration.h"
#include "platform/ui/application_look.h"
#include "properties/inspection/inspection_service.h"
#include "properties/properties_registration.h"
#include "properties/property_tools_registration.h"
#include "properties/search_tools_registration.h"
#include "platform/ui/messages.h"
#include "sync/about_window.h"
#include "sync/extract_accounts.h"
#include "sync/extract_movements.h"
#include "sync/extract_people.h"
#include "sync/extract_properties.h"
#include "sync/history_window.h"
#include "sync/main_window.h"
#include "sync/settings_window.h"
#include "sync/update_run.h"
#include "sync/update_window.h"

#include <QApplication>
#include <QByteArray>

#include <csignal>
#include <cstring>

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

// The tool windows of the main window and the people tools of the people search register
// here as their units arrive.
void registraJanelas()
{
    fgRegistraJanelaConfiguracoes();
    fgRegistraJanelaAtualizacao();
    fgRegistraJanelaHistorico();
    fgRegistraJanelaSobre();
    fgRegistraFerramentasPessoas();
    fgRegistraFerramentasImoveis();
    fgRegistraFerramentasLoteImoveis();
    fgRegistraFerramentasConsultaImoveis();
    fgRegistraModuloContratos();
    fgRegistraModuloContratosAdm();
    fgRegistraModuloPortais();
    fgRegistraModuloFinanceiro();
}

// The extracts of the update register here (fgRegistraExtrato) as their units arrive; a
// module without one is reported as not available by every run.
void registraExtratos()
{
    fgRegistraExtratoPessoas();
    fgRegistraExtratoImoveis();
    fgRegistraExtratoContasReceber();
    fgRegistraExtratoContasPagar();
    fgRegistraExtratoCentroResultado();
}

bool pedeAtualizacao(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--atualizar") == 0)
            return true;
    return false;
}

// The update without windows: data module, parameters, the administrator's CPF/CNPJ, the run.
int executaAtualizacao()
{
    registraExtratos();

    TDM_GER dataModule;
    DM_GER = &dataModule;
    dataModule.DM_GERCreate();      // a server that cannot be reached ends the program here

    int codigo = 1;
    try {
        fgCarregaParametros();
        CarregaCnpjAdministradora();
        ConsoleUpdateReporter saida;
        UpdateRun execucao(saida);
        codigo = execucao.executa() ? 0 : 1;
    } catch (const std::exception &e) {
        fgMostraExcecao(e);
    }

    dataModule.DataModuleDestroy();
    DM_GER = nullptr;
    return codigo;
}

// The interactive program: main window, data module, message loop.
int executaJanelas(QApplication &app)
{
    registraJanelas();
    registraExtratos();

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
    // A write to a pipe or a connection whose other end went away (a matrix printer's named
    // pipe whose reader ended, a server that closed) fails with its own error, which the
    // writer reports; the signal would end the program and every open window with it.
    std::signal(SIGPIPE, SIG_IGN);
    // The headless run needs no display: the offscreen platform is chosen before the
    // application object looks for one.
    const bool atualizar = pedeAtualizacao(argc, argv);
    if (atualizar)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    fgFixaFusoHorario();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sincronizador Zorvan"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVAN_VERSION));
    // Qt's own dialogs speak the program's language; a missing translation leaves them in
    // English and changes nothing else.
    ui::loadQtTranslations(app);
    QApplication::setWindowIcon(ui::programIcon());

    ui::ConsoleSink console;
    ui::WidgetSink dialogs;
    ui::setSink(atualizar || semTela() ? static_cast<ui::Sink *>(&console) : &dialogs);

    // Settings that cannot be used (a file others may read, a port that is no number, a
    // line break in the FTP account) stop the program before it does anything.
    const QStringList problemas = privateSettings().problems;
    if (!problemas.isEmpty()) {
        ui::showMessage(problemas.join(u'\n'), QStringLiteral("Atenção !!"), ui::Icon::Warning);
        ui::setSink(nullptr);
        return 1;
    }

    fgIniciaServicosCompartilhados();
    fgIniciaModuloImoveis();
    fgRegistraServiceGinfesImpl();
    fgRegistraDormelanPortType();
    const int codigo = atualizar ? executaAtualizacao() : executaJanelas(app);
    fgFinalizaModuloImoveis();
    fgFinalizaServicosCompartilhados();

    ui::setSink(nullptr);
    return codigo;
}
