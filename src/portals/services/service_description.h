#pragma once
// What the portals' SOAP clients share: the service address read from a service
// description (WSDL) when only that is configured, and the answers' HTML character
// entities decoded.

#include <QString>

// The location of the SOAP address of the port `porta` in the description at `descricao`
// (the first port's when none has that name). Throws SoapError when the description cannot
// be read or names no address.
QString fgEnderecoServicoDescricao(const QString &descricao, const QString &porta, int segundos);

// The text with "&amp;", "&lt;", "&gt;", "&quot;" and the numeric references ("&#231;",
// "&#xE7;") replaced by their characters; anything else is kept as it is.
QString fgDecodificaEntidadesHtml(const QString &texto);
