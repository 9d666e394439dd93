/*
 * Gives other modules their way into the property windows through registered callbacks. Each
 * window callback builds its window on the stack, copies the request into it and runs it modally;
 * the pickers then turn the records taken from the window into the caller's result, with an empty
 * result for a cancelled choice. fgIniciaModuloImoveis sets up the module's shared objects and the
 * type editor's hook, and fgFinalizaModuloImoveis takes them down in the reverse order.
 */
#include "properties/properties_registration.h"

#include "core/neighbours/suspension_reason.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/property_search.h"
#include "people/handover/people_tools.h"
#include "people/handover/property_group_picker.h"
#include "people/reservations/reservation_pickers.h"
#include "platform/ui/mask_edit.h"
#include "properties/assistant/assistant_data_module.h"
#include "properties/assistant/registration_assistant.h"
#include "properties/documents/documents.h"
#include "properties/groupsearch/group_search.h"
#include "properties/histories/suspension_windows.h"
#include "properties/images/shared_images.h"
#include "properties/search/property_search_window.h"
#include "properties/tree/sent_property.h"
#include "properties/typeeditor/type_editor.h"

#include <QCheckBox>
#include <QGroupBox>

#include <utility>

namespace {

// Not suspended and in no unit of a contract still open. Units without a property are left
// out of the list, so that they never empty it.
const QString kRestricaoSemContratoAberto =
    QStringLiteral(" IMO.IMO_TIP_SUS = 0 AND  IMO.IMO_ISN not in (Select distinct IMO_ISN From TAB_UNC WHERE UNC_DAT_FIM IS NULL"
                   " AND IMO_ISN IS NOT NULL) ");

} // namespace


void fgRegistraFerramentasImoveis()
{
    fgRegistraConsultaImoveis([](const PedidoConsultaImoveis &p) {
        TFR_LOCIMO janela(p.dono);
        janela.RestricaoConsulta = p.restricao;
        janela.DefineTitulo(p.titulo);
        janela.ckbSuspenso->setEnabled(p.suspensoHabilitado);
        // A limit missing from the request leaves the window's own text in place.
        if (p.areaInicial)
            janela.medAreaInicial->setText(*p.areaInicial);
        if (p.areaFinal)
            janela.medAreaFinal->setText(*p.areaFinal);
        if (p.aluguelInicial)
            janela.medAluguelInicial->setText(*p.aluguelInicial);
        if (p.aluguelFinal)
            janela.medAluguelFinal->setText(*p.aluguelFinal);
        // The request can only tick this box: false leaves it as the window set it.
        if (p.disponivelAluguel)
            janela.ckbDisponivelAluguel->setChecked(true);
        janela.ShowModal();
    });
    // An empty list comes back both when the user cancels and when no property record was sent, so
    // the caller cannot tell the two apart.
    fgRegistraEscolhaImoveis([](const PedidoEscolhaImoveis &p) -> std::vector<std::shared_ptr<clImovel>> {
        TFR_LOCIMO picker(p.dono);
        picker.ModoSelecao = true;
        picker.MostraPainelSelecao(true);
        if (p.somenteDisponiveis) {
            for (QCheckBox *c : {picker.ckbAlugado, picker.ckbVistoriaInicial, picker.ckbAvulso, picker.ckbDevolvido,
                                 picker.ckbSuspenso})
                c->setChecked(false);
            picker.ckbDisponivelAluguel->setChecked(true);
            picker.grbSituacao->setEnabled(false);
            picker.ckbSuspenso->setEnabled(false);
        }
        if (!p.titulo.isEmpty())
            picker.DefineTitulo(p.titulo);
        // A unit is open while its UNC_DAT_FIM is null: a property with closed units alone stays
        // in the choice, one with a closed and an open unit does not.
        if (p.semContratoAberto)
            picker.RestricaoConsulta = kRestricaoSemContratoAberto;
        // Runs after somenteDisponiveis and so prevails when both are set: the situation group is
        // enabled again, but of these boxes only ckbDisponivelAluguel can still be changed. The
        // group comes first because Qt keeps a child disabled while its parent is.
        if (p.situacaoTravada) {
            for (QCheckBox *c : {picker.ckbAlugado, picker.ckbVistoriaInicial, picker.ckbAvulso, picker.ckbDevolvido,
                                 picker.ckbSuspenso, picker.ckbParticipacao}) {
                c->setChecked(false);
                c->setEnabled(false);
            }
            picker.grbSituacao->setEnabled(true);
            picker.ckbDisponivelAluguel->setChecked(true);
            picker.ckbDisponivelAluguel->setEnabled(true);
        }
        if (picker.ShowModal() != mrOk)
            return {};
        std::vector<std::shared_ptr<clImovel>> imoveis;
        // Records of another class are skipped, so the list can be shorter than the selection.
        for (const auto &registro : picker.TomaResultado())
            if (const auto *imovel = dynamic_cast<const TRegImo *>(registro.get()))
                imoveis.push_back(fgImovelDoRegistro(*imovel));
        return imoveis;
    });
    fgRegistraEscolhaGrupoImovel([](QWidget *dono) -> std::optional<GrupoImovelEscolhido> {
        // The callers have checked the right "TfrmConsultaCondominio".
        TfrmConsultaCondominio picker(dono);
        picker.MostraPainelSelecao(true);
        picker.ModoSelecao = 1;
        if (picker.ShowModal() != mrOk)
            return std::nullopt;
        // Kept in a local because grupo below points to a record that this list holds.
        auto enviados = picker.TomaResultado();
        if (enviados.empty())
            return std::nullopt;
        // When several records were sent, the last one counts. A record of another class gives
        // nullopt, the same answer as a cancel.
        const auto *grupo = dynamic_cast<const TRegCondominioEnviado *>(enviados.back().get());
        if (!grupo)
            return std::nullopt;
        return GrupoImovelEscolhido{grupo->Isn, grupo->Descricao};
    });
    // The property node's edit items and the property search open the assistant at a page.
    fgRegistraCadastro(QStringLiteral("TfrmAssCadImo"), [](const PedidoCadastro &p) {
        // The window gets no owner, unlike the other windows opened here. Key and page are set
        // before IniciaAssistente receives the mode.
        TfrmAssCadImo janela;
        janela.IsnImovel = p.chave;
        janela.AtivaPagina(p.pagina);
        janela.IniciaAssistente(p.modo);
        janela.ShowModal();
    });
    // The suspension prompt's button for a new reason.
    fgRegistraCadastroMotivoSuspensao(&fgAbreCadastroMotivoSuspensao);
    // The people search's "Documentos Arquivados": the documents of the selected person.
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmControleDocumentos"), [](const PedidoFerramentaPessoas &p) {
        // The key alone does not tell what it belongs to; kVinculoPessoa marks it as a person's.
        TfrmControleDocumentos janela(p.dono);
        janela.IsnVinculo = p.chave;
        janela.DefineDescricao(p.nome);
        janela.TipoVinculo = kVinculoPessoa;
        janela.exec();
    });
}

void fgIniciaModuloImoveis()
{
    fgIniciaImagensImoveis();
    // The assistant's record and the general characteristics tree's builder live for the
    // whole run, so they exist before the assistant and the reports; the tree itself is
    // built at its first use (fgArvoreCaracteristicas).
    fgIniciaCadastroImoveis();
    // The hook captures nothing, so it can stay set for the whole run; the editor itself lives
    // only while it is open.
    gAbreEditorTiposCaracs = [](QWidget *dono) {
        TfrmTipoCaracImoveis editor(dono);
        editor.ShowModal();
    };
}

void fgFinalizaModuloImoveis()
{
    // Cleared first, so that the hook no longer leads to the type editor while the shared objects
    // are being freed.
    gAbreEditorTiposCaracs = nullptr;
    fgFinalizaCadastroImoveis();
    fgFinalizaImagensImoveis();
}
