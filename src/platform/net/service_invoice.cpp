/*
 * Gives each operation of the invoice service a method that packs its XML texts as named
 * parameters, hands them to the SoapClient under the operation's name and returns the text that
 * comes back. GetServiceGinfesImpl builds such a client from the private settings, while
 * fgRegistraServiceGinfesImpl registers the interface. Both read the namespace from the same
 * setting, so the registered interface and the calls agree.
 */
#include "platform/net/service_invoice.h"

#include "platform/settings/private_settings.h"

#include <utility>

namespace {

// The parameter name must match what the service expects, so the V3 operations share this one
// constant.
const QString kCabecalho = QStringLiteral("Cabecalho");

} // namespace

ServiceGinfesImpl::ServiceGinfesImpl(SoapEndpoint endpoint) : m_client(std::move(endpoint))
{
}

QString ServiceGinfesImpl::CancelarNfse(const QString &CancelarNfseEnvio) const
{
    // The one operation here that sends no Cabecalho: its XML text is the only parameter.
    return m_client.call(QStringLiteral("CancelarNfse"), {{QStringLiteral("CancelarNfseEnvio"), CancelarNfseEnvio}});
}

QString ServiceGinfesImpl::ConsultarLoteRpsV3(const QString &Cabecalho, const QString &ConsultarLoteRpsEnvio) const
{
    return m_client.call(QStringLiteral("ConsultarLoteRpsV3"),
                         {{kCabecalho, Cabecalho}, {QStringLiteral("ConsultarLoteRpsEnvio"), ConsultarLoteRpsEnvio}});
}

QString ServiceGinfesImpl::ConsultarNfsePorRpsV3(const QString &Cabecalho, const QString &ConsultarNfseRpsEnvio) const
{
    return m_client.call(QStringLiteral("ConsultarNfsePorRpsV3"),
                         {{kCabecalho, Cabecalho}, {QStringLiteral("ConsultarNfseRpsEnvio"), ConsultarNfseRpsEnvio}});
}

QString ServiceGinfesImpl::ConsultarNfseV3(const QString &Cabecalho, const QString &ConsultarNfseEnvio) const
{
    return m_client.call(QStringLiteral("ConsultarNfseV3"),
                         {{kCabecalho, Cabecalho}, {QStringLiteral("ConsultarNfseEnvio"), ConsultarNfseEnvio}});
}

QString ServiceGinfesImpl::ConsultarSituacaoLoteRpsV3(const QString &Cabecalho,
                                                      const QString &ConsultarSituacaoLoteRpsEnvio) const
{
    return m_client.call(QStringLiteral("ConsultarSituacaoLoteRpsV3"),
                         {{kCabecalho, Cabecalho},
                          {QStringLiteral("ConsultarSituacaoLoteRpsEnvio"), ConsultarSituacaoLoteRpsEnvio}});
}

QString ServiceGinfesImpl::RecepcionarLoteRpsV3(const QString &Cabecalho, const QString &EnviarLoteRpsEnvio) const
{
    return m_client.call(QStringLiteral("RecepcionarLoteRpsV3"),
                         {{kCabecalho, Cabecalho}, {QStringLiteral("EnviarLoteRpsEnvio"), EnviarLoteRpsEnvio}});
}

void fgRegistraServiceGinfesImpl()
{
    registerSoapInterface({QStringLiteral("ServiceGinfesImpl"), privateSettings().nfseNamespace,
                           QStringLiteral("ServiceGinfesImplService"), QStringLiteral("ServiceGinfesImplPort")});
}

ServiceGinfesImpl GetServiceGinfesImpl()
{
    // Filled anew at each call, so a client already made keeps the endpoint it was given. Fields
    // not set here keep the defaults of SoapEndpoint.
    SoapEndpoint endpoint;
    endpoint.url = privateSettings().nfseUrl;
    endpoint.nameSpace = privateSettings().nfseNamespace;
    endpoint.maxAnswerBytes = privateSettings().webMaxAnswerBytes();
    return ServiceGinfesImpl(endpoint);
}
