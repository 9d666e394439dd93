/*
 * Connects the tool names of the property search to the code that opens each window, so a caller
 * needs only a name and a PedidoAbreFerramentaImoveis. One function registers a handler per name;
 * nothing opens until a handler is called. A handler takes its owner window and, as the tool
 * needs, a key, caption, mode or tree from the request, then either runs a local window or hands
 * over to a helper function. The returned bool is false except where the sketch window was
 * accepted.
 */
#include "properties/search_tools_registration.h"

#include "core/forms/base_forms.h"
#include "core/forms/record_dialog.h"
#include "properties/documents/documents.h"
#include "properties/groups/condominium_window.h"
#include "properties/histories/keys_history.h"
#include "properties/histories/property_history.h"
#include "properties/histories/suspension_windows.h"
#include "properties/occurrences/occurrence_windows.h"
#include "properties/photomail/photo_mail.h"
#include "properties/photos/sketch.h"
#include "properties/reports/iptu_options.h"
#include "properties/reports/report_chooser.h"
#include "properties/search/launchers.h"
#include "properties/tools/property_tools.h"

#include <QLabel>

void fgRegistraFerramentasConsultaImoveis()
{
    // The handlers capture nothing and read everything from the request, so they remain valid
    // after this function returns.
    const auto registra = [](const char *janela, AbreFerramentaImoveisFn abre) {
        fgRegistraFerramentaImoveis(QString::fromLatin1(janela), std::move(abre));
    };
    // The window lives on the stack and is destroyed when the handler returns; its fields must be
    // set before exec(), which blocks until it closes.
    registra(ferramentasConsulta::HistoricoImovel, [](const PedidoAbreFerramentaImoveis &p) {
        TfrmHistoricoImovel janela(p.dono);
        janela.IsnImovel = p.chave;
        janela.DescricaoImovel = p.legenda;
        janela.exec();
        return false;
    });
    registra(ferramentasConsulta::HistoricoChaves, [](const PedidoAbreFerramentaImoveis &p) {
        TFrmHistoricodeChavesImovel janela(p.dono);
        janela.IsnImovel = p.chave;
        janela.DescricaoImovel = p.legenda;
        janela.exec();
        return false;
    });
    registra(ferramentasConsulta::HistoricoSuspensao, [](const PedidoAbreFerramentaImoveis &p) {
        TfrmHistoricoSuspensaoImovel janela(p.dono);
        janela.IsnImovel = p.chave;
        janela.stxImovel->setText(p.legenda);
        janela.exec();
        return false;
    });
    registra(ferramentasConsulta::Croqui, [](const PedidoAbreFerramentaImoveis &p) {
        TfrmCroquideImovel janela(p.dono);
        janela.IsnImovel = p.chave;
        janela.TextoImovel = p.legenda;
        janela.Modo = p.modo;
        // Closing with Accepted gives true; cancelling gives false.
        return janela.exec() == QDialog::Accepted;
    });
    registra(ferramentasConsulta::Documentos, [](const PedidoAbreFerramentaImoveis &p) {
        TfrmControleDocumentos janela(p.dono);
        janela.IsnVinculo = p.chave;
        janela.DefineDescricao(p.legenda);
        // The document window takes a generic link key, so this type must accompany it to mark the
        // key as a property's.
        janela.TipoVinculo = kVinculoImovel;
        janela.exec();
        return false;
    });
    registra(ferramentasConsulta::Ocorrencias, [](const PedidoAbreFerramentaImoveis &p) {
        fgAbreControleOcorrenciasImovel(p.dono, p.chave, p.legenda);
        return false;
    });
    registra(ferramentasConsulta::ConsultaVirtual, [](const PedidoAbreFerramentaImoveis &p) {
        fgAbreConsultaVirtualImovel(p.chave, p.dono);
        return false;
    });
    // The chooser reads the search's filters and adjustment period from the search window.
    registra(ferramentasConsulta::OpcaoImpressao, [](const PedidoAbreFerramentaImoveis &p) {
        // The cast gives null when the owner is absent or is another kind of window, and the
        // chooser then receives a null query. Otherwise it gets the search window's own QR_LOC,
        // not a copy.
        auto *busca = dynamic_cast<TFR_LOC *>(p.dono);
        fgImprimeConsultaImoveis(p.dono, busca ? &busca->QR_LOC : nullptr, p.arvore);
        return false;
    });
    registra(ferramentasConsulta::OpcaoRelIPTU, [](const PedidoAbreFerramentaImoveis &p) {
        fgImprimeRelatorioIPTU(p.dono, p.arvore);
        return false;
    });
    registra(ferramentasConsulta::Condominio, [](const PedidoAbreFerramentaImoveis &p) {
        TfrmCadastroCondominios janela(p.dono);
        // Here the request's key identifies a condominium, not a property, and is set before
        // IniciaOperacao receives the mode.
        janela.IsnCondominio = p.chave;
        janela.IniciaOperacao(p.modo);
        janela.exec();
        return false;
    });
}
