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
// "zorvan --help" and "zorvan --version" answer before anything else starts: no display,
// no settings file. Any other option is refused with exit code 2.
//
// Exit codes (the table of textoAjuda below, which --help prints).

#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/shared_services.h"
#include "platform/format/formats.h"
#include "platform/net/service_invoice.h"
#include "platform/settings/private_settings.h"
#include "platform/settings/settings_catalogue.h"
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
#include "platform/text/control_chars.h"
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
#include <cstdio>
#include <cstring>
#include <string>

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

// What the command line asks for.
enum class Pedido { Janelas, Atualizar, Ajuda, Versao, Recusado };

// The options, read before Qt sees them: Qt's own (-platform, -style...) are not options of
// this program. Help and version win over the rest; the first option not known refuses the
// line. `recusada` gets the refused argument.
Pedido lePedido(int argc, char **argv, std::string &recusada)
{
    Pedido pedido = Pedido::Janelas;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            return Pedido::Ajuda;
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0)
            return Pedido::Versao;
        if (std::strcmp(a, "--atualizar") == 0)
            pedido = Pedido::Atualizar;
        else if (recusada.empty())
            recusada = a;
    }
    return recusada.empty() ? pedido : Pedido::Recusado;
}

QByteArray textoAjuda()
{
    QByteArray t =
        "Uso: zorvan [--atualizar]\n"
        "\n"
        "Sincronizador Zorvan: lê o banco de dados da imobiliária, gera os extratos de BI (pessoas,\n"
        "imóveis, contas a receber, contas a pagar e movimentos de centros de resultado) na pasta de\n"
        "trabalho e os envia por FTP ao serviço Zorvan BI. Sem opções, abre a janela principal.\n"
        "\n"
        "Opções:\n"
        "  --atualizar    faz a atualização sem janelas e sem tela, para execuções agendadas: o log\n"
        "                 da execução vai para a saída padrão, as mensagens para a saída de erros\n"
        "  -h, --help     mostra esta ajuda e termina\n"
        "  -v, --version  mostra a versão e termina\n"
        "\n"
        "Códigos de saída:\n"
        "  0    com --atualizar, todo módulo ligado em TAB_ZRV foi gerado e enviado; sem ela, a\n"
        "       janela principal foi fechada; --help e --version\n"
        "  1    a atualização não gerou e enviou todo módulo ligado (cada falha está no log da\n"
        "       execução e no log diário do sistema) ou não começou: vrvelmaro.ini não encontrado,\n"
        "       outra atualização em andamento, CPF/CNPJ da administradora ausente, dois módulos\n"
        "       no mesmo arquivo; ou configurações privadas que não podem ser usadas\n"
        "  2    opção desconhecida na linha de comando\n"
        "  200  o banco de dados não pode ser aberto (arquivo SQLite não encontrado, servidor fora\n"
        "       do ar) ou sua data não pode ser lida\n"
        "  201  as consultas auxiliares se esgotaram\n"
        "  128+n  o programa foi encerrado pelo sinal n (143: SIGTERM; 130: Ctrl+C)\n"
        "\n"
        "Arquivos de configuração:\n"
        "  vrvelmaro.ini   ao lado do programa, ou o arquivo indicado por VELMARO_INI: o servidor\n"
        "                  ([nomes] servidor) e o banco ([banco de dados] database name)\n"
        "  ~/.config/zorvan/private.ini, ou o arquivo indicado por ZORVAN_SETTINGS: as\n"
        "                  configurações privadas (senhas, conta FTP, pasta de trabalho); criado\n"
        "                  com modo 0600 na primeira execução, com cada configuração comentada e\n"
        "                  seu valor padrão\n"
        "\n"
        "Variáveis (cada uma vale mais que a chave do arquivo privado ao lado):\n"
        "  VELMARO_INI, ZORVAN_SETTINGS  os arquivos acima\n"
        "  ZORVAN_HEADLESS=1             mensagens na saída de erros em vez de caixas de diálogo\n";
    for (const PrivateSetting &s : privateSettingsCatalogue())
        t += "  " + QByteArray(s.variable).leftJustified(31, ' ') + s.key + '\n';
    return t;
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
    std::string recusada;
    const Pedido pedido = lePedido(argc, argv, recusada);
    if (pedido == Pedido::Ajuda) {
        const QByteArray t = textoAjuda();
        std::fwrite(t.constData(), 1, std::size_t(t.size()), stdout);
        return 0;
    }
    if (pedido == Pedido::Versao) {
        std::printf("Sincronizador Zorvan %s\n", ZORVAN_VERSION);
        return 0;
    }
    if (pedido == Pedido::Recusado) {
        std::fprintf(stderr, "zorvan: opção desconhecida: %s (zorvan --help mostra as opções)\n",
                     semControles(QString::fromLocal8Bit(recusada.c_str())).toUtf8().constData());
        return 2;
    }

    // A write to a pipe or a connection whose other end went away (a matrix printer's named
    // pipe whose reader ended, a server that closed) fails with its own error, which the
    // writer reports; the signal would end the program and every open window with it.
    std::signal(SIGPIPE, SIG_IGN);

    // The headless run needs no display: the offscreen platform is chosen before the
    // application object looks for one.
    const bool atualizar = pedido == Pedido::Atualizar;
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
