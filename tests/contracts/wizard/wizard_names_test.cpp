// The wizard's names as its callers use them: each one is a single symbol of the contract
// module or of the core, so a caller written against one name reaches the one routine.

#include "contracts/approvals/admin_contract_operations.h"
#include "contracts/approvals/rent_sale_approval.h"
#include "contracts/copies/renegotiation_copies.h"
#include "contracts/crm/crm_processes.h"
#include "contracts/data/contract_data_module.h"
#include "contracts/data/wizard_state.h"
#include "contracts/dialogs/operation_dialogs.h"
#include "contracts/document/document_parameters.h"
#include "contracts/renegotiation/renegotiation_renewal.h"
#include "contracts/settlement/rescission_fine.h"
#include "contracts/settlement/settlement.h"
#include "contracts/wizard/contract_wizard.h"
#include "contracts/wizarddialogs/activity_search.h"
#include "contracts/wizarddialogs/receipt_messages.h"
#include "contracts/wizarddialogs/wizard_dialogs.h"
#include "core/neighbours/crm.h"
#include "core/neighbours/referral_points.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Compiling and linking this test is most of its work: it takes the address of wizard members,
// globals and contract operations, and checks a few types with static_assert. None of the routines
// is called, and no window is opened. A name that is renamed, removed, made private or given a
// second overload stops the build, because auto cannot deduce a pointer from an overload set. The
// EXPECT_NE lines refer to the globals themselves, so each of those also needs a definition for
// the linker to find.
TEST(WizardNames, EveryNameTheCallersUseIsOneSymbol)
{
    // The wizard window, its state and its page routines.
    EXPECT_NE(&FRASSCONLV, nullptr);
    // A pointer to member is formed without an object, so the class must be complete and the
    // member public here, but no wizard is constructed. The maybe_unused mark keeps the unread
    // locals from raising warnings.
    [[maybe_unused]] auto ativa = &TFRASSCONLV::AtivaPagina;
    [[maybe_unused]] auto inicia = &TFRASSCONLV::IniciaAssistente;
    [[maybe_unused]] auto grava = &TFRASSCONLV::GravaPagina;
    [[maybe_unused]] auto navega = &TFRASSCONLV::NavegaPagina;
    [[maybe_unused]] auto carrega = &TFRASSCONLV::CarregaPagina;
    [[maybe_unused]] auto botoes = &TFRASSCONLV::AtualizaBotoes;
    [[maybe_unused]] auto total = &TFRASSCONLV::CalculaValorTotalImoveis;       // AtualizaTotalImoveis
    [[maybe_unused]] auto garantia = &TFRASSCONLV::VerificaGarantiaImovel;      // fgVerificaGarantiaImovel
    [[maybe_unused]] auto fiadores = &TFRASSCONLV::ExcluiFiadores;
    [[maybe_unused]] auto habilita = &TFRASSCONLV::HabilitaEdicaoParametro;
    [[maybe_unused]] auto valor = &TFRASSCONLV::CarregaValorParametro;
    [[maybe_unused]] auto gravaValor = &TFRASSCONLV::GravaValorParametro;
    [[maybe_unused]] auto fianca = &TFRASSCONLV::dbrgrTipoFiancaClick;
    [[maybe_unused]] auto reajuste = &TFRASSCONLV::dbrdgTemReajusteClick;
    [[maybe_unused]] auto imoveis = &TFRASSCONLV::btPesImoveisClick;
    [[maybe_unused]] auto mensagem = &TFRASSCONLV::btIncluiMensagemClick;
    [[maybe_unused]] auto atividade = &TFRASSCONLV::spbAtividadeComercialClick;
    [[maybe_unused]] auto criaContrato = &TFRASSCONLV::sbtCriaContratoClick;
    // ModoAssistente, ModoDocumento and the key.
    static_assert(std::is_same_v<decltype(TFRASSCONLV::ModoOperacao), int>);
    // is_same_v wants the exact type: turning this flag into an int, or the key below into a
    // 64-bit integer, fails here even where a caller would still compile through an implicit
    // conversion.
    static_assert(std::is_same_v<decltype(TFRASSCONLV::EmissaoDocumento), bool>);
    static_assert(std::is_same_v<decltype(TFRASSCONLV::IsnContrato), int>);
    // gNaturezaContrato, gModoCodigoContrato, gContratoRenegociado, gNumeracaoConsumida,
    // gSuspendeRecargaImoveis and the wizard's key.
    EXPECT_NE(&gTipoValorImovel, nullptr);
    // The address of a global object is never null, so this comparison cannot fail at run time;
    // its use is that it refers to the variable and so needs its one definition.
    EXPECT_NE(&gModoCodigo, nullptr);
    EXPECT_NE(&gTemContratoPai, nullptr);
    EXPECT_NE(&gNumeracaoIncrementada, nullptr);
    EXPECT_NE(&gSelecionandoAtividade, nullptr);
    EXPECT_NE(&gContratoAtual, nullptr);
    EXPECT_NE(&gParametroAtual, nullptr);
    EXPECT_NE(&gTipoParametroAtual, nullptr);

    // The records the pickers return and the dialogs the wizard opens.
    static_assert(std::is_class_v<TRegPesEx> && std::is_class_v<TRegEnc> && std::is_class_v<TRegImoEx>);
    // is_class_v holds for a struct or class, even one that is only declared, so these lines pin
    // the name and its kind, not the members. An alias to an enum or a pointer would fail.
    static_assert(std::is_class_v<TclMensagem> && std::is_class_v<TAtv>);
    static_assert(std::is_class_v<TDM_CONLV> && std::is_class_v<TDMRenegCon> && std::is_class_v<TDmRenegCTA>);
    static_assert(std::is_class_v<TfrmEditDesconto> && std::is_class_v<TfrmAlteraValorImovel>);
    static_assert(std::is_class_v<TfrmReservasDoImovel> && std::is_class_v<TfrmReversaoAprovacao>);
    static_assert(std::is_class_v<TFrmConsultaMensagensRecibos> && std::is_class_v<TFR_LOCATC>);
    static_assert(std::is_class_v<clCRM>);
    // Unlike the class checks above, these need the member itself with a single signature; adding
    // an overload would make the deduction ambiguous.
    [[maybe_unused]] auto desconto = &TfrmEditDesconto::DefineValorDesconto;    // DefineDesconto
    [[maybe_unused]] auto base = &TfrmEditDesconto::DefineValorImovel;          // DefineValorBase
    [[maybe_unused]] auto modelo = &TDM_CONLV::PegaNomeDocumentoModelo;         // PegaDocumentoModelo
    [[maybe_unused]] auto excluiValores = &TDM_CONLV::ExcluiValoresParametro;

    // The contract operations.
    [[maybe_unused]] auto novoValor = &fgAlteraValorCancelamento;               // fgSolicitaNovoValor
    // Parameters and return types are not pinned by auto: a changed signature still passes here
    // and shows only at the callers.
    [[maybe_unused]] auto processo = &fgLocalizaProcessoCrm;
    [[maybe_unused]] auto pontos = &fgGeraPontosIndicacao;
    [[maybe_unused]] auto aprovaAdm = &fgAprovaContratoAdm;
    [[maybe_unused]] auto aprovaLV = &fgAprovaContratoLV;
    [[maybe_unused]] auto aprovaRenegCta = &fgAprovaRenegociacaoCta;
    [[maybe_unused]] auto aprovaRenegLV = &fgAprovaRenegociacaoLV;
    [[maybe_unused]] auto multa = &fgCalculaMultaRescisoria;
    [[maybe_unused]] auto cancela = &fgCancelaContratoAdm;
    [[maybe_unused]] auto diferencas = &fgCarregaDiferencasNegociacao;
    [[maybe_unused]] auto excluidos = &fgCarregaImoveisExcluidos;
    [[maybe_unused]] auto encerra = &fgEncerraContratoAdm;
    [[maybe_unused]] auto incluiImoveis = &fgIncluiImoveisContratoAdm;
    [[maybe_unused]] auto libera = &fgLiberaImoveisCta;
    [[maybe_unused]] auto listas = &fgLiberaListasCancelamento;
    [[maybe_unused]] auto renova = &fgRenovaContratoLV;
    // The key-list text form the callers pass (a key vector form sits beside it).
    [[maybe_unused]] bool (*excluiImoveis)(const QString &, int) = &fgExcluiImoveisContratoAdm;
    [[maybe_unused]] auto taxa = &fgAlteraTaxaAdmImovel;
}

} // namespace
