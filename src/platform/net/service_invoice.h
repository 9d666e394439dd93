#pragma once
// The client of a municipal electronic service-invoice (NFS-e) web service of the GINFES
// kind, declared and registered at start so that it is there for the module that will
// issue invoices; nothing calls it yet. Every parameter and result is an XML document as
// text; "Cabecalho" carries the message header the service requires. The service's
// namespace and address are settings (the test environment unless configured). A call
// that fails throws SoapError.

#include "platform/net/soap_client.h"

#include <QString>

class ServiceGinfesImpl
{
public:
    explicit ServiceGinfesImpl(SoapEndpoint endpoint);

    QString CancelarNfse(const QString &CancelarNfseEnvio) const;
    QString ConsultarLoteRpsV3(const QString &Cabecalho, const QString &ConsultarLoteRpsEnvio) const;
    QString ConsultarNfsePorRpsV3(const QString &Cabecalho, const QString &ConsultarNfseRpsEnvio) const;
    QString ConsultarNfseV3(const QString &Cabecalho, const QString &ConsultarNfseEnvio) const;
    QString ConsultarSituacaoLoteRpsV3(const QString &Cabecalho, const QString &ConsultarSituacaoLoteRpsEnvio) const;
    QString RecepcionarLoteRpsV3(const QString &Cabecalho, const QString &EnviarLoteRpsEnvio) const;

    const SoapEndpoint &endpoint() const { return m_client.endpoint(); }

private:
    SoapClient m_client;
};

// Registers the interface, with the configured namespace, as "ServiceGinfesImplService"
// and its port "ServiceGinfesImplPort". Called once when the program starts.
void fgRegistraServiceGinfesImpl();

// A client on the configured namespace and address.
ServiceGinfesImpl GetServiceGinfesImpl();
