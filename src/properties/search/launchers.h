#pragma once
// What the property search's tool bar and pop-up menu need beside the window itself: the
// map address of a property, the web database's choice dialog, and the openers of the
// tools whose windows are joined to this program by name (property_tools.h).
//
//   const QString endereco = fgUrlMapaImovel(privateSettings().mapUrl, rua, numero, cidade, uf);
//   if (!endereco.isEmpty())
//       QDesktopServices::openUrl(QUrl(endereco));

#include "properties/tools/property_tools.h"

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class RadioGroup;

// The map service's place page followed by the street, ",", the number, ",", the city, ",",
// and the state, each part percent-encoded; "" when there is no service address.
QString fgUrlMapaImovel(const QString &base, const QString &logradouro, const QString &numero,
                        const QString &cidade, const QString &uf);

// The window names of the tools the search opens through the hand-over, with the module a
// missing one is reported under.
namespace ferramentasConsulta {
inline constexpr const char *HistoricoImovel = "TfrmHistoricoImovel";
inline constexpr const char *HistoricoChaves = "TFrmHistoricodeChavesImovel";
inline constexpr const char *HistoricoSuspensao = "TfrmHistoricoSuspensaoImovel";
inline constexpr const char *Croqui = "TfrmCroquideImovel";
inline constexpr const char *Documentos = "TfrmControleDocumentos";
inline constexpr const char *Condominio = "TfrmCadastroCondominios";
inline constexpr const char *Lancamentos = "TfrmLancamentosImoveis";
inline constexpr const char *PreImpressos = "TfrmImpressaoPreImpressos";
inline constexpr const char *Implance = "TfrmGeracaoArqImplance";
inline constexpr const char *Ocorrencias = "TfrmControleOcorrenciasImovel";
inline constexpr const char *ConsultaVirtual = "Tfrmconsultavirtual";
inline constexpr const char *OpcaoImpressao = "TfrmOpcaoImpressao";
inline constexpr const char *OpcaoRelIPTU = "TfrmOpcaoRelIPTU";
// "Imóveis disponíveis" of the web database, by the site's kind.
inline constexpr const char *DadosImoveisExportacao = "TfrmGeracaoDadosImoveisExportacao";
inline constexpr const char *FTPProvedorMysql = "TfrmFTPProvedorMysql";
inline constexpr const char *AtuBDWebImoveis = "TfrmAtuBDWebImoveis";
// The portal feeds.
inline constexpr const char *Zap = "TfrmAtualizacaoZap";
inline constexpr const char *ClassificadosDiario = "TfrmDadosGeracaoArqXMLDN";
inline constexpr const char *CasaAki = "TfrmAtualizacaoCasaAki";
inline constexpr const char *Imovelweb = "TfrmAtualizacaoImovelweb";
inline constexpr const char *VivaReal = "TfrmAtualizacaoVivareal";
inline constexpr const char *Povo = "TfrmAtualizacaoPOVO";
inline constexpr const char *UmLine = "TfrmAtualizacao1line";
} // namespace ferramentasConsulta

// "Opção de Processamento": which web data the refresh writes.
class TfrmOpcoesGeracaoImoveisWeb : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmOpcoesGeracaoImoveisWeb(QWidget *parent = nullptr);

    // 0 "Imóveis disponíveis", 1 "Informações à Inquilinos e Proprietários".
    RadioGroup *rdgOpcao = nullptr;
    QDialogButtonBox *botoes = nullptr;
};
