#pragma once
// A small SOAP 1.1 client over HTTP POST: the operation's element in the service's
// namespace holds one element per parameter, each carrying its value as text (an XML
// document given as a parameter travels escaped); the answer is the text of the first
// element inside the response element. Envelopes are written and read with Qt's XML
// stream classes.
//
// A service of the "encoded" style (typed = true) gets its values typed: the envelope
// declares the XML Schema and SOAP encoding namespaces, and the parameters are written by
// the caller (see the call with a writer below), its answer read as a tree of elements.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QXmlStreamWriter;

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
    // The character encoding of the requests; a character it cannot hold travels as a
    // character reference, so no text is lost.
    QString encoding = QStringLiteral("UTF-8");
    // The SOAPAction header; "%operationName%" stands for the operation called.
    QString soapAction;
    // Typed ("encoded") envelopes: the namespaces of types and the encoding style declared.
    bool typed = false;
    // The largest answer read (the private setting web/max_answer_mb); a longer one is an
    // error that says so.
    qint64 maxAnswerBytes = 16LL * 1024 * 1024;
};

// One element of an answer: its local name, its own text, whether it was sent as nil, and
// its child elements in order.
struct SoapElement
{
    QString name;
    QString text;
    bool nil = false;
    QList<SoapElement> children;

    // The first child of that name, or nullptr.
    const SoapElement *child(QStringView childName) const;
};

// Writes the parameters inside the operation's element.
using SoapParamWriter = std::function<void(QXmlStreamWriter &)>;

// Namespaces a typed envelope declares, for the writers' type attributes.
inline const QString kSoapSchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString kSoapSchemaInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString kSoapEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");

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

    // The same with parameters of any shape: the envelope, and a call whose answer is the
    // first element inside the response element, as a tree (throws SoapError).
    QByteArray envelope(const QString &operation, const SoapParamWriter &writeParams) const;
    SoapElement callForElement(const QString &operation, const SoapParamWriter &writeParams) const;
    static SoapElement readResultElement(const QByteArray &response);

private:
    QByteArray post(const QString &operation, const QByteArray &body) const;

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

// How an interface is bound: the encoding of its messages, its SOAPAction pattern, each
// operation's external name and the types registered with it.
struct SoapBinding
{
    QString encoding;
    QString soapAction;
    QList<QPair<QString, QString>> operations;   // operation, external name, in registration order
    QStringList types;
};

void registerSoapInterface(const SoapInterface &soapInterface);
void registerSoapInterface(const SoapInterface &soapInterface, const SoapBinding &binding);
// The binding registered with an interface (empty when none or not registered).
SoapBinding registeredSoapBinding(const QString &name);
// The registered interfaces, in registration order; a second registration of a name
// replaces the first.
QList<SoapInterface> registeredSoapInterfaces();
