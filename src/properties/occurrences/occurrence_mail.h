#pragma once
// The e-mail of an occurrence to its responsible person. With the hosted-mail switch (PR3_TIP_MAIL_GAPPS) on
// (PR3_TIP_MAIL_GAPPS) the program sends it itself over SMTP: port 587, TLS required and
// the server's certificate checked (a server that cannot start TLS fails the logon and
// nothing is sent), an HTML body whose description is escaped. Otherwise the message is
// handed to the user's mail client.
//
//   fgEnviaEmailOcorrencia(ocorrencia);   // chooses the path, tells the user how it went

#include <QString>

struct SmtpMessage;
struct SmtpSettings;
class TOcorrenciaImovel;

// The message of the SMTP path: the agency's account and name (accents folded), the
// responsible person's e-mail in lower case, " Compromisso de imóvel ", the server date, the
// escaped description and " relativo ao imóvel " with the property's compact address.
SmtpMessage fgMontaMensagemOcorrencia(const TOcorrenciaImovel &ocorrencia);

// ConectaServidorEmail and MontaEnviaMensagem: logs on, sends, logs off; then
// "Email enviado com sucesso !!" or "Email não enviado !!". True when the message went.
// The settings are the agency's mail settings with the hosted-mail switch (PR3_TIP_MAIL_GAPPS) (port 587, TLS required,
// 20 seconds to connect); the second form takes them from the caller.
bool EnviaEmailResponsavel(const TOcorrenciaImovel &ocorrencia);
bool EnviaEmailResponsavel(const TOcorrenciaImovel &ocorrencia, const SmtpSettings &configuracao);

// The message to the user's mail client: the responsible person's e-mail, subject
// " Compromisso de Imóvel ", " IMÓVEL -> " with the compact address, then the description.
bool EnviaEmailMapi(const TOcorrenciaImovel &ocorrencia);

// The path the parameters choose.
bool fgEnviaEmailOcorrencia(const TOcorrenciaImovel &ocorrencia);
