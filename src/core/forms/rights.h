#pragma once
// User rights. A right is a row of TAB_FUN named by a key (a window's class name or a
// function key); a user holds it through a row of TAB_USF; directors and supervisors hold
// every right. The logged-in user is the person gPesIsnUsuario.
//
//   if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
//       return;                                      // denied: the user has been told which right
//   auto *picker = new TFR_LOCPES(this);
//
// Database errors of the test reach the caller.

#include <QString>

// True when the logged-in user may use the right. With `mostraMensagem` a denial shows
// "Você não tem autorização para acessar "<DESCRIPTION>"" (the right's description in
// upper case; the key itself when the right has no description), caption "Erro !!".
bool fgVerificaPermissao(const QString &chave, bool mostraMensagem);

// FUN_OBS of the right named by the key; "" when there is none (a database error is logged).
QString fgPegaDescricaoFuncao(const QString &chave);

// Whether the logged-in user holds "xDigitarCodigoContratos" (no director shortcut, no message).
bool fgPermiteDigitarCodigoContrato();

// The test of the registry windows: they are open to every user.
bool fgVerificaPermissaoCadastro(const QString &chave, bool mostraMensagem);

// The function keys the modules test before guarded operations.
namespace direitos {
inline constexpr const char *VisualizacaoPessoas = "XPERMISSAOVISUALIZACAOPESSOAS";
inline constexpr const char *EditarPessoasCtrAtivos = "XPERMISSAOPARAEDITARPESSOASCTRATIVOS";
inline constexpr const char *CpfCnpjDuplicado = "XPermissaoCPFCNPJDuplicado";
inline constexpr const char *DigitalizarDocsPessoas = "XPERMISSAODIGITALIZARDOCSPESSOAS";
inline constexpr const char *ExportarDadosDiversos = "XPERMISSAOPARAEXPORTARDADOSDIVERSOS";
inline constexpr const char *CapturarFotoVisitante = "XCapturarFotoVisitante";
inline constexpr const char *IncluirFotoVisitante = "XPermissaoIncluirFotoVisitante";
inline constexpr const char *SuspenderImovel = "XPERMISSAOPARASUSPENDERIMOVEL";
inline constexpr const char *MotivoSuspensaoImovel = "XPermissaoparaSuspenderImovel";
inline constexpr const char *DigitalizarDocsImoveis = "XPERMISSAODIGITALIZARDOCSIMOVEIS";
inline constexpr const char *AlterarValorImovel = "XPERMISSAOPARAALTERARVALORDEIMOVEL";
inline constexpr const char *InclusaoFotosImovel = "xInclusaoFotosImovel";
inline constexpr const char *ExclusaoFotosImovel = "xExclusaoFotosImovel";
inline constexpr const char *VerOcorImoveis = "XPERMISSAOPARAVEROCORIMOVEIS";
inline constexpr const char *EditarOcorImoveis = "XPERMISSAOEDITAROCORIMOVEIS";
inline constexpr const char *ExcluirOcorImoveis = "XPERMISSAOEXCLUIROCORIMOVEIS";
inline constexpr const char *DirecionarOcorImovel = "XPERMISSAODIRECIONAROCORIMOVEL";
inline constexpr const char *CadastroDocsDigitalizados = "XPERMISSAOCADASTRODOCSDIGITALIZADOS";
inline constexpr const char *ExcluirDocsDigitalizados = "XPERMISSAOEXCLUIRDOCSDIGITALIZADOS";
inline constexpr const char *AlterarInquilino = "XPERMISSAOPARAALTERARINQUILINO";
inline constexpr const char *AlterarObsCtr = "XPERMISSAOPARAALTERAROBSCTR";
inline constexpr const char *AlterarTipoFiancaContrato = "XPERMISSAOPARAALTERARTIPOFIANCACONTRATO";
inline constexpr const char *DigitalizarDocsCtrCon = "XPERMISSAODIGITALIZARDOCSCTRCON";
inline constexpr const char *RescindirCtrDataPassada = "XPERMISSAOPARARESCINDIRCTRDTPASSADA";
inline constexpr const char *ModificarMultaResc = "XPERMISSAOMODIFICARMULTARESC";
inline constexpr const char *GeraParcelaIndividual = "xGeraParcelaIndividual";
inline constexpr const char *IncluirImoveisNoContrato = "XPERMISSAOPARAINCLUIRIMOVEISNOCONTRATO";
inline constexpr const char *ExcluirImoveisDoContrato = "XPERMISSAOPARAEXCLUIRIMOVEISDOCONTRATO";
inline constexpr const char *DigitalizarDocsCtrAdm = "XPERMISSAODIGITALIZARDOCSCTRADM";
inline constexpr const char *AlteracaoDadosCompProp = "XPERMISSAOALTERACAODADOSCOMPPROP";
inline constexpr const char *VisualizarDadosCompProp = "XPERMISSAOVISUALIZARDADOSCOMPPROP";
inline constexpr const char *DigitarCodigoContratos = "xDigitarCodigoContratos";
} // namespace direitos
