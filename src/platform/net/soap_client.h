#pragma once
// A small SOAP 1.1 client over HTTP POST: the operation's element in the service's
// namespace holds one element per parameter, each carrying its value as text (an XML
// document given as a parameter travels escaped); the answer is the text of the first
// element inside the response element. Envelopes are written and read with Qt's XML
// stream classes.

#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

// The service answered with a SOAP fault, with an HTTP error, with something that is not
// an envelope, or could not be reached; what() says which.
class SoapError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct SoapEndpoint
{
    QString url;         // where the requests are posted
    QString nameSpace;   // namespace of the operations' elements
    int connectTimeoutSeconds = 30;
    int timeoutSeconds = 120;
};

using SoapParams = QList<QPair<QString, QString>>;   // element name, value

class SoapClient
{
public:
    explicit SoapClient(SoapEndpoint endpoint);

    const SoapEndpoint &endpoint() const { return m_endpoint; }

    // Calls the operation and returns its result text; throws SoapError.
    QString call(const QString &operation, const SoapParams &params) const;

    // The request envelope of a call, and the result read from a response envelope
    // (throws SoapError for a fault or a text that is not a response).
    QByteArray envelope(const QString &operation, const SoapParams &params) const;
    static QString readResult(const QByteArray &response);

private:
    SoapEndpoint m_endpoint;
};

// The interfaces the program declares to the SOAP run time, registered at start.
struct SoapInterface
{
    QString name;        // "ServiceGinfesImpl"
    QString nameSpace;
    QString service;     // the published service and port names
    QString port;
};

void registerSoapInterface(const SoapInterface &soapInterface);
// The registered interfaces, in registration order; a second registration of a name
// replaces the first.
QList<SoapInterface> registeredSoapInterfaces();
