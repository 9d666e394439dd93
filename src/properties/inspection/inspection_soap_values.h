/*
 * Turns C++ values into typed SOAP elements and back again. The `writeValue` and `readValue`
 * overloads form two recursive sets: a struct hands each member to its `eachMember` callback,
 * which picks the overload for that member's type, and a list repeats this for its items. Numbers
 * and text end the recursion. The overloads keep no state of their own; what is written goes to
 * the caller's stream, and a refused value leaves as a `SoapError`.
 */
#pragma once
// How the inspection service's values travel: each value an element named as its member,
// typed with xsi:type (xsd:int, xsd:string, xsd:boolean, xsd:double, the service's type, or
// a SOAP-ENC array of "item" elements), and read back from the answer's element tree. A
// member the answer leaves out, or sends as nil, keeps its empty value; a number or a
// boolean that is not one is refused with the member's name.

#include "platform/net/soap_client.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QXmlStreamWriter>

#include <concepts>

namespace inspection_soap {

// Only the presence of `soapType` is tested; a type that has it must also supply `eachMember`, or
// the templates below fail when instantiated.
template <class T>
concept SoapStruct = requires { T::soapType; };

inline void writeTyped(QXmlStreamWriter &xml, const QString &name, const QString &type, const QString &text)
{
    // The writer resolves the namespace of the attribute's name, but a prefix inside its value,
    // such as `xsd:`, is plain text, so the enclosing document must bind it.
    xml.writeStartElement(name);
    xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), type);
    xml.writeCharacters(text);
    xml.writeEndElement();
}

inline void writeValue(QXmlStreamWriter &xml, const QString &name, int v)
{
    writeTyped(xml, name, QStringLiteral("xsd:int"), QString::number(v));
}

inline void writeValue(QXmlStreamWriter &xml, const QString &name, bool v)
{
    writeTyped(xml, name, QStringLiteral("xsd:boolean"), v ? QStringLiteral("true") : QStringLiteral("false"));
}

inline void writeValue(QXmlStreamWriter &xml, const QString &name, double v)
{
    // The shortest form that reads back to the same double: 0.1 goes out as "0.1".
    writeTyped(xml, name, QStringLiteral("xsd:double"), QString::number(v, 'g', QLocale::FloatingPointShortest));
}

inline void writeValue(QXmlStreamWriter &xml, const QString &name, const QString &v)
{
    writeTyped(xml, name, QStringLiteral("xsd:string"), v);
}

// Declared ahead so that the list overload finds it; the item types live outside this namespace,
// so lookup by argument would not.
template <SoapStruct T> void writeValue(QXmlStreamWriter &xml, const QString &name, const T &v);

template <SoapStruct T> void writeValue(QXmlStreamWriter &xml, const QString &name, const QList<T> &list)
{
    xml.writeStartElement(name);
    xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), QStringLiteral("SOAP-ENC:Array"));
    // Three `Usuario` values give "ns1:Usuario[3]"; an empty list gives "[0]" and no items.
    xml.writeAttribute(kSoapEncodingNs, QStringLiteral("arrayType"),
                       QStringLiteral("ns1:%1[%2]").arg(QLatin1String(T::soapType)).arg(list.size()));
    for (const T &item : list)
        writeValue(xml, QStringLiteral("item"), item);
    xml.writeEndElement();
}

template <SoapStruct T> void writeValue(QXmlStreamWriter &xml, const QString &name, const T &v)
{
    xml.writeStartElement(name);
    xml.writeAttribute(kSoapSchemaInstanceNs, QStringLiteral("type"), QStringLiteral("ns1:") + QLatin1String(T::soapType));
    T::eachMember(v, [&xml](const char *member, const auto &value) { writeValue(xml, QLatin1String(member), value); });
    xml.writeEndElement();
}

[[noreturn]] inline void refuseValue(const SoapElement &e, const char *what)
{
    // All three arguments are replaced in one pass, so a "%1" inside the service's text stays as
    // it is. The text is cut at 40 characters.
    throw SoapError(QStringLiteral("O serviço de vistorias respondeu um valor inválido em %1 (%2 esperado): \"%3\"")
                        .arg(e.name, QLatin1String(what), e.text.left(40))
                        .toStdString());
}

inline void readValue(const SoapElement &e, QString &v)
{
    v = e.nil ? QString() : e.text;
}

inline void readValue(const SoapElement &e, int &v)
{
    const QString t = e.text.trimmed();
    if (e.nil || t.isEmpty()) {
        v = 0;
        return;
    }
    bool ok = false;
    // " 12 " reads as 12, while "12.5" or a number beyond the range of int is refused.
    v = t.toInt(&ok);
    if (!ok)
        refuseValue(e, "número inteiro");
}

inline void readValue(const SoapElement &e, double &v)
{
    const QString t = e.text.trimmed();
    if (e.nil || t.isEmpty()) {
        v = 0;
        return;
    }
    bool ok = false;
    v = t.toDouble(&ok);
    if (!ok)
        refuseValue(e, "número");
}

inline void readValue(const SoapElement &e, bool &v)
{
    const QString t = e.text.trimmed();
    if (e.nil || t.isEmpty() || t == u"false" || t == u"0")
        v = false;
    else if (t == u"true" || t == u"1")
        v = true;
    else
        refuseValue(e, "verdadeiro ou falso");
}

template <SoapStruct T> void readValue(const SoapElement &e, T &v);

template <SoapStruct T> void readValue(const SoapElement &e, QList<T> &list)
{
    list.clear();
    if (e.nil)
        return;
    // Children are taken in order whatever their element name.
    for (const SoapElement &item : e.children) {
        T value;
        readValue(item, value);
        list.append(std::move(value));
    }
}

template <SoapStruct T> void readValue(const SoapElement &e, T &v)
{
    // Resetting first means that members the answer lacks end with their defaults, not with values
    // of an earlier read.
    v = T();
    if (e.nil)
        return;
    T::eachMember(v, [&e](const char *member, auto &value) {
        if (const SoapElement *c = e.child(QString::fromLatin1(member)))
            readValue(*c, value);
    });
}

} // namespace inspection_soap
