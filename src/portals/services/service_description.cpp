/*
 * Helps the SOAP clients with two independent jobs: finding a service's address in its WSDL
 * description, and turning HTML entities in an answer back into characters. The lookup downloads
 * the description on each call, keeps no copy, and reports its failures as SoapError, so callers
 * handle them together with those of the call. The decoder does not throw on malformed entities;
 * it leaves them as they are.
 */
#include "portals/services/service_description.h"

#include "platform/net/http_client.h"
#include "platform/net/soap_client.h"
#include "platform/settings/private_settings.h"

#include <QXmlStreamReader>

QString fgEnderecoServicoDescricao(const QString &descricao, const QString &porta, int segundos)
{
    HttpRequest pedido;
    pedido.url = descricao;
    pedido.connectTimeoutSeconds = segundos;
    pedido.timeoutSeconds = segundos;
    pedido.maxAnswerBytes = privateSettings().webMaxAnswerBytes();
    const HttpResponse resposta = httpGet(pedido);
    if (!resposta.ok)
        throw SoapError(QStringLiteral("Não foi possível ler a descrição do serviço %1: %2")
                            .arg(descricao, resposta.error)
                            .toStdString());
    // Only 200 will do: any other status, 204 included, is a failure.
    if (resposta.status != 200)
        throw SoapError(
            QStringLiteral("A descrição do serviço %1 respondeu HTTP %2").arg(descricao).arg(resposta.status).toStdString());
    QXmlStreamReader xml(resposta.body);
    QString primeiro, daPorta, portaAtual;
    // A parse error also makes atEnd() true, so an address read before the damaged part is still
    // used.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // name() leaves the prefix out, so "soap:address" and "soap12:address" both match below.
        // The port's name is remembered because its address is nested inside it.
        if (xml.name() == u"port")
            portaAtual = xml.attributes().value(QStringLiteral("name")).toString();
        else if (xml.name() == u"address") {
            const QString local = xml.attributes().value(QStringLiteral("location")).toString().trimmed();
            if (local.isEmpty())
                continue;
            if (primeiro.isEmpty())
                primeiro = local;
            // The first address of the wanted port wins over later ones for the same port.
            if (daPorta.isEmpty() && portaAtual == porta)
                daPorta = local;
        }
    }
    // With ports A and B, asking for B gives B's address, and asking for C gives A's, the first
    // one found.
    const QString endereco = daPorta.isEmpty() ? primeiro : daPorta;
    if (endereco.isEmpty())
        throw SoapError(QStringLiteral("A descrição do serviço %1 não indica o endereço do serviço").arg(descricao).toStdString());
    return endereco;
}

QString fgDecodificaEntidadesHtml(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    // One pass, and replaced text is not read again: "&amp;lt;" becomes "&lt;", not "<".
    for (qsizetype i = 0; i < texto.size();) {
        if (texto.at(i) == u'&') {
            const qsizetype fim = texto.indexOf(u';', i + 1);
            // Allows names of up to 11 characters, so a lone "&" with a semicolon far behind it
            // stays text. Without a semicolon `fim` is -1 and the test fails.
            if (fim > i && fim - i <= 12) {
                const QStringView nome = QStringView(texto).mid(i + 1, fim - i - 1);
                QString troca;
                if (nome == u"amp")
                    troca = QStringLiteral("&");
                else if (nome == u"lt")
                    troca = QStringLiteral("<");
                else if (nome == u"gt")
                    troca = QStringLiteral(">");
                else if (nome == u"quot")
                    troca = QStringLiteral("\"");
                else if (nome.size() > 1 && nome.front() == u'#') {
                    bool ok = false;
                    // "&#65;" and "&#x41;" both give "A".
                    const bool hexa = nome.size() > 2 && (nome.at(1) == u'x' || nome.at(1) == u'X');
                    const uint codigo = hexa ? nome.mid(2).toUInt(&ok, 16) : nome.mid(1).toUInt(&ok, 10);
                    // Zero and values above the last Unicode code point leave `troca` empty, so
                    // the entity stays as written.
                    if (ok && codigo > 0 && codigo <= 0x10FFFF) {
                        const char32_t c = codigo;
                        troca = QString::fromUcs4(&c, 1);
                    }
                }
                if (!troca.isEmpty()) {
                    saida += troca;
                    i = fim + 1;
                    continue;
                }
            }
        }
        // Ordinary characters come here, and so does the "&" of an unknown entity: "&nbsp;" is
        // copied unchanged, one character at a time.
        saida += texto.at(i);
        ++i;
    }
    return saida;
}
