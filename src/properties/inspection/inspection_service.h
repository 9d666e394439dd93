#pragma once
// The client of the property-inspection web service DormelanPortType: thirty operations,
// each posting one typed SOAP envelope in ISO-8859-1 to the service's address and reading
// the one result it answers. The address is the private setting inspection/url
// (ZORVAN_INSPECTION_URL), empty until an agency configures one; no window calls the
// service yet, the interface is declared for the inspection application's integration.

#include "platform/net/soap_client.h"
#include "properties/inspection/inspection_types.h"

#include <QString>
#include <QStringList>

inline const QString kDormelanNamespace = QStringLiteral("urn:server.Dormelan");
inline const QString kDormelanEncoding = QStringLiteral("ISO-8859-1");
inline const QString kDormelanSoapAction = QStringLiteral("urn:server.Dormelan#%operationName%");

class DormelanPortType
{
public:
    explicit DormelanPortType(SoapEndpoint endpoint);

    const SoapEndpoint &endpoint() const { return m_client.endpoint(); }

    // Each throws SoapError when the service is not configured, cannot be reached, answers
    // with a fault or with something that is not the operation's result.
    AutenticarUsuarioRetorno AutenticarUsuario(const QString &cli_cpf_cnpj, const QString &usu_des_login,
                                               const QString &usu_des_sen) const;
    Resultado InserirUsuario(const Usuario &usuario) const;
    Resultado InserirVistoria(const mVistoria &vistoria) const;
    Resultado AlterarStatusVistoria(const QString &cli_cpf_cnpj, int vis_isn, int vis_sta) const;
    Resultado InserirTipoImovel(const TipoImovel &tipo_imovel) const;
    Resultado InserirCaracteristica(const Caracteristica &caracteristica) const;
    Resultado InserirDescricaoValorCaracteristica(const DescricaoValorCaracteristica &dca) const;
    ResultadoInserirCaracteristica InserirCaracteristicaVistoria(const CaracteristicaVistoria &cav) const;
    Resultado InserirObservacaoCaracteristicaVistoria(const ObservacaoCaracteristicaVistoria &observacao) const;
    Resultado InserirParecerVistoria(const ParecerVistoria &parecer) const;
    Resultado InserirFotoVistoria(const FotoVistoria &fotos) const;
    Resultado ExcluirUsuario(const QString &cli_cpf_cnpj, int usu_isn) const;
    Resultado ExcluirVistoria(const QString &cli_cpf_cnpj, int vis_isn) const;
    Resultado ExcluirTipoImovel(const QString &cli_cpf_cnpj, int tim_isn) const;
    Resultado ExcluirCaracteristica(const QString &cli_cpf_cnpj, int car_isn) const;
    Resultado ExcluirDescricaoValorCaracteristica(const QString &cli_cpf_cnpj, int car_isn, int dca_isn) const;
    Resultado ExcluirCaracteristicaVistoria(const QString &cli_cpf_cnpj, int cav_isn) const;
    Resultado ExcluirParecerVistoria(const QString &cli_cpf_cnpj, int pav_isn) const;
    Resultado ExcluirFotoVistoria(const QString &cli_cpf_cnpj, int imv_isn) const;
    Resultado ExcluirObservacaoCaracteristicaVistoria(const QString &cli_cpf_cnpj, int ovv_isn) const;
    Resultado DesativarUsuario(const QString &cli_cpf_cnpj, int usu_isn) const;
    ConsultarUsuariosRetorno ConsultarUsuarios(const QString &cli_cpf_cnpj) const;
    ConsultarTiposImovelRetorno ConsultarTiposImovel(const QString &cli_cpf_cnpj) const;
    ConsultarCaracteristicasRetorno ConsultarCaracteristicas(const QString &cli_cpf_cnpj, int tim_isn,
                                                             int car_isn_pai) const;
    ConsultarVistoriasRetorno ConsultarVistorias(const QString &cli_cpf_cnpj, int imo_isn, int pes_isn,
                                                 int pes_isn_inq_pro, const QString &vis_dat_age_ini,
                                                 const QString &vis_dat_age_fim, int vis_sta, bool vis_tip_sinc,
                                                 const QString &vis_dat_sinc_ini,
                                                 const QString &vis_dat_sinc_fim) const;
    ConsultarCaracteristicasVistoriaRetorno ConsultarCaracteristicasVistoria(const QString &cli_cpf_cnpj, int vis_isn,
                                                                             int car_isn) const;
    ConsultarDescricaoValorCaracteristicasRetorno ConsultarDescricaoValorCaracteristicas(const QString &cli_cpf_cnpj,
                                                                                         int car_isn) const;
    ConsultarParecerVistoriaRetorno ConsultarParecerVistoria(const QString &cli_cpf_cnpj, int vis_isn) const;
    ConsultarFotoVistoriaRetorno ConsultarFotoVistoria(const QString &cli_cpf_cnpj, int vis_isn) const;
    ConsultarObservacaoCaracteristicaVistoriaRetorno
    ConsultarObservacaoCaracteristicaVistoria(const QString &cli_cpf_cnpj, int cav_isn) const;

    // The operations in registration order, and the thirty types (the eight array types
    // after the others).
    static QStringList operations();
    static QStringList types();

private:
    SoapClient m_client;
};

// Registers the interface with the SOAP run time: its namespace, encoding, SOAP action,
// each operation's external name ("Dormelan." and the operation) and its types. Called
// once when the program starts; a later call does nothing.
void fgRegistraDormelanPortType();

// The service at the configured address (inspection/url or ZORVAN_INSPECTION_URL).
DormelanPortType GetDormelanPortType();
