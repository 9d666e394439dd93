/*
 * Builds and sends the e-mail of one occurrence by one of two routes. `fgEnviaEmailOcorrencia`
 * picks the route from `gUsaMailGapps`: an SMTP session with an HTML message, or a plain text
 * handed to `TAFQuickMail`. The SMTP route logs on before the message is built, so a failed logon
 * ends it early.
 */
#include "properties/occurrences/occurrence_mail.h"

#include "core/contracts/person_relations.h"
#include "core/lookups/lookups_addresses.h"
#include "core/mail/quick_mail.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/merges/email_merge.h"
#include "platform/net/smtp_client.h"
#include "platform/ui/messages.h"
#include "properties/occurrences/occurrences.h"

namespace {

// A typed text as HTML: markup characters escaped, each line break kept as a break.
QString textoOcorrenciaHtml(const QString &texto)
{
    // Escaping comes first; done after the replacements it would turn the added `<br>` into
    // visible text.
    QString html = texto.toHtmlEscaped();
    // Folds "\r\n" into "\n" so that a Windows line end gives one break: "a\r\nb" becomes
    // "a<br>\r\nb".
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>\r\n"));
    return html;
}

} // namespace

SmtpMessage fgMontaMensagemOcorrencia(const TOcorrenciaImovel &o)
{
    SmtpMessage m;
    m.fromAddress = gMailEmpresa;
    m.fromName = fgRemoveAcentos(gNomeAdministradora);
    m.date = fgDataHoraServidor();
    // The person's e-mail field may hold several addresses, so it is split into a list of
    // recipients.
    m.to = fgSeparaEnderecosEmail(fgPegaEmailPessoa(o.Responsavel).toLower());
    m.subject = QStringLiteral(" Compromisso de imóvel ");
    m.htmlBody = textoOcorrenciaHtml(o.Descricao()) + QStringLiteral("<br>\r\n")
                 + textoOcorrenciaHtml(QStringLiteral(" relativo ao imóvel ") + fgPegaEnderecoImovel(o.Imovel, false));
    return m;
}

bool EnviaEmailResponsavel(const TOcorrenciaImovel &o)
{
    return EnviaEmailResponsavel(o, fgConfiguracaoSmtpMalaDireta());
}

bool EnviaEmailResponsavel(const TOcorrenciaImovel &o, const SmtpSettings &configuracao)
{
    SmtpSession sessao(configuracao);
    const SmtpResult conexao = sessao.logon();
    if (!conexao.ok) {
        ui::showPlain(QStringLiteral("Erro na conexão !! ") + conexao.message());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro na conexão .. ") + conexao.message());
        return false;
    }
    const SmtpResult envio = sessao.send(fgMontaMensagemOcorrencia(o));
    if (!envio.ok)
        ui::showPlain(QStringLiteral("Erro enviando mensagem !! ") + envio.message());
    // Runs after a failed send as well.
    sessao.logoff();
    if (envio.ok)
        fgMostraMensagem(QStringLiteral("Email enviado com sucesso !!"), QStringLiteral("Envio OK !"), 1);
    else
        fgMostraMensagem(QStringLiteral("Email não enviado !!"), QStringLiteral("Erro !!"), 3);
    // Reports the send alone; the result of logging off is not looked at.
    return envio.ok;
}

bool EnviaEmailMapi(const TOcorrenciaImovel &o)
{
    TAFQuickMail mail;
    mail.ToEmail << fgPegaEmailPessoa(o.Responsavel);
    mail.Subject = QStringLiteral(" Compromisso de Imóvel ");
    mail.TextToSend << QStringLiteral(" IMÓVEL -> ") + fgPegaEnderecoImovel(o.Imovel, false) << o.Descricao();
    return mail.EnviaEmail();
}

bool fgEnviaEmailOcorrencia(const TOcorrenciaImovel &o)
{
    return gUsaMailGapps ? EnviaEmailResponsavel(o) : EnviaEmailMapi(o);
}
