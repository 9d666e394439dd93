#pragma once
// The DealerNet gateway client: the clients document of the "Atualização DealerNet"
// window (core/portals/dealernet.h) sent with the agency's authentication document
// "xmlDeAutenticacao.xml", kept beside it, to the gateway's operation CadastrarCliente.
// The gateway's namespace, address and description address are private settings
// (dealernet/namespace, dealernet/url, dealernet/wsdl).
//
//   fgRegistraTransmissaoDealerNetGateway();   // once at start, with the portals module

#include "platform/net/soap_client.h"

#include <QString>

// The gateway's client. With `usaDescricao` the address is that of the service
// description (the configured one when `endereco` is empty), read to find the service
// address; without it the address is the service's own (the configured one when empty).
// Throws SoapError when the gateway is not configured or no address can be found.
SoapClient fgPegaServicoDealerNet(bool usaDescricao, const QString &endereco = QString());

// Whether the gateway's namespace and one of its addresses are configured.
bool fgDealerNetConfigurado();

// Sends the clients document: shows the gateway's answer, decoded of its HTML entities,
// under "Mensagem de Retorno !!", or the call's failure under "Erro !!" (logged too). A
// missing authentication document or gateway configuration is told and nothing is sent.
void TransmiteXmlClientes(const QString &arquivoClientes);

// Hands TransmiteXmlClientes to the window's "Transmitir".
void fgRegistraTransmissaoDealerNetGateway();
