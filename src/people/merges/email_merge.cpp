/*
 * Sends one HTML message to each person in a search's result tree over a single SMTP session.
 * Logging on builds that session from the mail settings and enables sending; the run then reads
 * the chosen model, fills its placeholders person by person and sends the result. A cancel press
 * only sets a flag, which the run reads between people, and closing is refused while the run is
 * on. The count of people without e-mail is held outside the dialog, so it can be read after the
 * window is gone.
 */
#include "people/merges/email_merge.h"

#include "core/forms/combo_helpers.h"
#include "core/lookups/lookups_accounts.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/handover/people_tools.h"
#include "people/files/web_people.h"
#include "platform/files/path_map.h"
#include "platform/net/smtp_client.h"
#include "platform/settings/private_settings.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The people without e-mail of the last run, kept while the program runs.
int g_semEmail = 0;

// The standard mail submission port, used with required STARTTLS; 25 below is the classic SMTP
// port, the fallback when no port is configured.
constexpr int kPortaTls = 587;
constexpr int kPortaSmtp = 25;
constexpr int kEsperaConexaoTls = 20;

QString textoErro(const std::exception &e)
{
    // The exception text is taken as UTF-8; bytes that are not valid UTF-8 show as replacement
    // characters.
    return QString::fromUtf8(e.what());
}

// The model file inside the output folder. The name as stored may use Windows separators;
// a name that leaves the folder (absolute, or through "..") gives no file, and an output
// folder without a local path gives the reason in *erro.
QString caminhoModelo(const QString &nomeArquivo, QString *erro)
{
    // The reason is copied out even when it is empty, so the caller can tell a folder that cannot
    // be used (reason set) from a file name that was refused (empty path, no reason).
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
    *erro = pasta.error;
    return files::fileInFolder(pasta.path, nomeArquivo);
}

// The lines of a model (Windows-1252, CR LF or LF); false with the reason when unreadable.
bool leModelo(const QString &caminho, QStringList &linhas, QString &erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
        return false;
    }
    const QByteArray dados = f.readAll();
    // readAll() returns whatever it got without reporting a failure, so the state of the file is
    // checked afterwards; otherwise a half-read model would pass for a short one and be mailed.
    if (f.error() != QFileDevice::NoError) {
        erro = f.errorString();
        return false;
    }
    QString texto = fromCp1252(dados);
    // Line ends are made uniform before the split: "a", CR LF, "b", CR LF splits into "a", "b" and
    // an empty piece, and the last is dropped, leaving two lines. Only one trailing empty piece
    // goes, so blank lines the model ends with are otherwise kept. An empty file gives no lines
    // and still counts as read.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linhas = texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return true;
}

} // namespace

QVector<SubstituicaoEmail> fgMontaSubstituicoesEmail(const clPessoa &pessoa)
{
    // Escaping keeps an ampersand or angle bracket in a name from being read as HTML. The password
    // is worked out for each person even when the model has no placeholder for it.
    return {{QStringLiteral("%VAR_NOME"), pessoa.Nome.toHtmlEscaped()},
            {QStringLiteral("%VAR_SENHAWEB"), fgSenhaWebPessoa(pessoa.Isn, pessoa.Nome, pessoa.CpfCnpj).toHtmlEscaped()}};
}

// The line is taken by value: the caller's model stays untouched and serves again for the next
// person.
QString fgSubstituiLinhaEmail(QString linha, const QVector<SubstituicaoEmail> &substituicoes)
{
    for (const SubstituicaoEmail &s : substituicoes)
        if (linha.contains(s.chave, Qt::CaseSensitive))
            fgSubstituiTexto(linha, s.chave, s.valor);
    return linha;
}

SmtpSettings fgConfiguracaoSmtpMalaDireta()
{
    SmtpSettings s;
    s.host = gServidorMailEnvio;
    s.user = gContaMailEnvio;
    // The private setting wins; an agency whose password is kept in the parameters needs none.
    s.password = privateSettings().mailPassword.isEmpty() ? gSenhaMailEnvio : privateSettings().mailPassword;
    s.caFile = privateSettings().mailCaFile;
    s.allowPlainLogin = privateSettings().mailAllowPlainLogin;
    // In this branch the configured port and the configured connect time-out are both ignored in
    // favour of the constants above.
    if (gUsaMailGapps) {
        s.port = kPortaTls;
        s.startTls = true;
        s.connectTimeoutSeconds = kEsperaConexaoTls;
    } else {
        // STARTTLS whenever the server offers it (SmtpSession's rule when it is not required).
        s.port = gPortaProxy > 0 ? gPortaProxy : kPortaSmtp;
        s.startTls = false;
        s.connectTimeoutSeconds = privateSettings().mailConnectTimeoutSeconds;
    }
    return s;
}

// Builds the window with only "Logon" and "Fechar" usable. The result tree and the record count
// are not passed here; the caller sets those public members before a run.
TfrmMalaDiretaEmail::TfrmMalaDiretaEmail(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMalaDiretaEmail"));
    setWindowTitle(QStringLiteral("Emissão de mala-direta via e-mail"));
    setModal(true);

    auto *lblModelo = new QLabel(QStringLiteral("Escolha o modelo de e-mail:"), this);
    lblModelo->setObjectName(QStringLiteral("lblModeloEmail"));
    cbbModeloEmail = new QComboBox(this);
    cbbModeloEmail->setObjectName(QStringLiteral("cbbModeloEmail"));
    cbbModeloEmail->setItemDelegate(new KeyedComboDelegate(cbbModeloEmail));
    cbbModeloEmail->setMinimumWidth(320);
    lblModelo->setBuddy(cbbModeloEmail);

    auto *grpHistorico = new QGroupBox(QStringLiteral("Histórico do processamento"), this);
    grpHistorico->setObjectName(QStringLiteral("grpHistorico"));
    memHistorico = new QPlainTextEdit(grpHistorico);
    memHistorico->setObjectName(QStringLiteral("memHistorico"));
    memHistorico->setReadOnly(true);
    auto *historico = new QVBoxLayout(grpHistorico);
    historico->addWidget(memHistorico);

    pnmsg = new QLabel(QStringLiteral("Clique em \"Logon\" para conectar-se ao provedor .."), this);
    pnmsg->setObjectName(QStringLiteral("pnmsg"));
    pnmsg->setFrameShape(QFrame::Panel);
    pnmsg->setFrameShadow(QFrame::Sunken);
    pnmsg->setMargin(3);
    pnmsg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // a long line never widens the window

    bbtConectar = new QPushButton(QStringLiteral("&Logon"), this);
    bbtConectar->setObjectName(QStringLiteral("bbtConectar"));
    bbtEnviar = new QPushButton(QStringLiteral("&Enviar"), this);
    bbtEnviar->setObjectName(QStringLiteral("bbtEnviar"));
    bbtEnviar->setEnabled(false);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setEnabled(false);
    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the combo
    // could start a logon or a run.
    for (QPushButton *b : {bbtConectar, bbtEnviar, bbtCancelar, bbtFechar})
        b->setAutoDefault(false);

    auto *modelo = new QHBoxLayout;
    modelo->addWidget(lblModelo);
    modelo->addWidget(cbbModeloEmail, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {bbtConectar, bbtEnviar, bbtCancelar, bbtFechar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(modelo);
    layout->addWidget(grpHistorico, 1);
    layout->addWidget(pnmsg);
    layout->addLayout(botoes);
    resize(560, 400);

    setTabOrder(cbbModeloEmail, bbtConectar);
    setTabOrder(bbtConectar, bbtEnviar);
    setTabOrder(bbtEnviar, bbtCancelar);
    setTabOrder(bbtCancelar, bbtFechar);
    setTabOrder(bbtFechar, memHistorico);

    connect(bbtConectar, &QPushButton::clicked, this, &TfrmMalaDiretaEmail::bbtConectarClick);
    connect(bbtEnviar, &QPushButton::clicked, this, &TfrmMalaDiretaEmail::bbtEnviarClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &TfrmMalaDiretaEmail::bbtCancelarClick);
    // Goes through close(), so the button meets the same check and logoff as the title bar's close
    // box.
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::close);

    CarregaModelos();
}

// Defaulted here and not in the header, because the unique_ptr needs the full SmtpSession type to
// delete it and the header only declares it.
TfrmMalaDiretaEmail::~TfrmMalaDiretaEmail() = default;

int TfrmMalaDiretaEmail::PessoasSemEmail()
{
    return g_semEmail;
}

// The memo line, also shown in the status panel as where the work stands.
void TfrmMalaDiretaEmail::Historico(const QString &linha)
{
    memHistorico->appendPlainText(linha);
    pnmsg->setText(linha);
}

// Fills the combo with the models' keys and names, sorted by name. A database error is only
// logged, so the window still opens.
void TfrmMalaDiretaEmail::CarregaModelos()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select MDE_ISN,MDE_NOM_MOD From TAB_MDE Order by MDE_NOM_MOD"));
        fgCarregaCombo(*q, cbbModeloEmail, 2, -1);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando modelos .. ") + textoErro(e));
    }
}

void TfrmMalaDiretaEmail::PegaModeloEmail(int mdeIsn, QString &arquivo, QString &assunto, int &tipo)
{
    // The defaults are set before the query so that a missing row or an exception leaves them in
    // place. A blank file name then ends the run at the check that the model file exists.
    arquivo = QStringLiteral(" ");
    assunto = QStringLiteral(" ");
    tipo = 0;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select * From TAB_MDE Where MDE_ISN = :pMdeIsn"));
        q->param(QStringLiteral("pMdeIsn")) = mdeIsn;
        q->open();
        if (!q->eof()) {
            arquivo = q->field(QStringLiteral("MDE_NOM_ARQ_MOD")).asString();
            assunto = q->field(QStringLiteral("MDE_DES_SUBJ")).asString();
            tipo = q->field(QStringLiteral("MDE_TIP_ARQ")).asInteger();
        }
        q->close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando nome do arquivo modelo de e-mail .. ") + textoErro(e));
    }
}

// Opens the session used by the whole run. The buttons change only after success, so a failed
// attempt leaves "Logon" enabled for another try.
void TfrmMalaDiretaEmail::bbtConectarClick()
{
    const SmtpSettings config = fgConfiguracaoSmtpMalaDireta();
    if (config.startTls)
        Historico(QString::number(g_semEmail) + QStringLiteral(" efetuando conexão com servidor smtp !!"));
    IdSMTP = std::make_unique<SmtpSession>(config);
    const SmtpResult r = IdSMTP->logon();
    // Without TLS a refused authentication still leaves the connection: the user is told
    // below, as the connection and the authentication are told apart there.
    const bool conectado = r.ok || (!config.startTls && r.loginRefused);
    if (!conectado) {
        // Dropping the failed session keeps the closing code from logging off a connection that
        // was never made.
        IdSMTP.reset();
        fgMostraMensagem(QStringLiteral("Erro na conexão .. ") + r.message(), QStringLiteral("Erro !!!!!"), 4);
        return;
    }
    Historico(QString::number(g_semEmail) + QStringLiteral(" conexão estabelecida !!"));
    bbtEnviar->setEnabled(true);
    bbtConectar->setEnabled(false);
    bbtCancelar->setEnabled(true);
    // With STARTTLS required a refused login has already returned above, so only the other mode
    // needs to say whether authentication took place.
    if (!config.startTls)
        ui::showPlain(IdSMTP->authenticated() ? QStringLiteral("Autenticação bem sucedida !!")
                                              : QStringLiteral("Autenticação não efetuada !!"));
}

// Runs the sending once per window: neither "Enviar" nor "Logon" is enabled again afterwards, so
// another run needs a new dialog.
void TfrmMalaDiretaEmail::bbtEnviarClick()
{
    bbtEnviar->setEnabled(false);
    bbtConectar->setEnabled(false);
    bbtCancelar->setEnabled(true);
    bbtFechar->setEnabled(false);
    // Set before the run because the loop handles window events between people; closeEvent and
    // reject read this flag to keep the dialog, its tree and its session alive until the loop
    // ends.
    m_enviando = true;
    // Cleared here, so a cancel pressed between the logon and the run does not count.
    m_cancelar = false;
    EnviaEmailsPessoas();
    m_enviando = false;
    bbtFechar->setEnabled(true);
}

void TfrmMalaDiretaEmail::bbtCancelarClick()
{
    // Nothing is interrupted here. The message being sent is finished, and the loop stops before
    // the next person.
    m_cancelar = true;
}

// Checks everything the run needs first (folder, model file, readable text, web password) and only
// then walks the people. Each way out writes the summary, so the memo closes with the totals even
// when nothing was sent.
void TfrmMalaDiretaEmail::EnviaEmailsPessoas()
{
    g_semEmail = 0;
    int enviados = 0;
    int falhas = 0;
    // Captures the counters by reference, so the line shows their values at the moment of the
    // call.
    const auto resumo = [&] {
        Historico(QStringLiteral("Fim do processamento: %1 e-mail(s) enviado(s), %2 pessoa(s) sem e-mail, %3 falha(s) no envio.")
                      .arg(enviados)
                      .arg(g_semEmail)
                      .arg(falhas));
    };

    QString arquivo;
    QString assunto;
    int tipo = 0;
    PegaModeloEmail(fgPegaChaveCombo(cbbModeloEmail), arquivo, assunto, tipo);
    QString erroPasta;
    const QString caminho = caminhoModelo(arquivo, &erroPasta);
    // Tested before the path: a folder failure has its own reason, which the message about a
    // missing file would hide.
    if (!erroPasta.isEmpty()) {
        fgGravaLog(fgCarimbo() + u' ' + erroPasta);
        Historico(erroPasta);
        resumo();
        return;
    }
    // An empty path means the name was refused, so the log shows the name as stored; otherwise it
    // shows the full path that was tried.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Arquivo modelo não existe no caminho especificado !!.. ")
                   + (caminho.isEmpty() ? arquivo.trimmed() : caminho));
        Historico(QStringLiteral("Arquivo modelo não existe no caminho especificado !!"));
        resumo();
        return;
    }
    QStringList modelo;
    QString erro;
    if (!leModelo(caminho, modelo, erro)) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. ") + erro);
        Historico(QStringLiteral(".. ") + erro);
        resumo();
        return;
    }
    // A model that carries the web password sends nothing when none can be made.
    if (modelo.join(u'\n').contains(QStringLiteral("%VAR_SENHAWEB")) && !fgPodeGerarSenhaWeb()) {
        Historico(QStringLiteral("O modelo leva a senha da Home Page, que não pode ser gerada nesta estação !!"));
        resumo();
        return;
    }

    // Without a tree the total is 0 and the run goes straight to a summary of zeros. Only
    // top-level nodes are visited.
    const int total = trvPessoasConsulta ? trvPessoasConsulta->topLevelItemCount() : 0;
    for (int i = 0; i < total; ++i) {
        // If cancel is pressed while the third of ten people is handled, that person is finished,
        // the loop breaks at the fourth and the summary covers the first three.
        if (m_cancelar) {
            Historico(QStringLiteral("Processamento cancelado pelo usuário !!"));
            break;
        }
        // A node that carries no person gives null here and is skipped without entering any of the
        // three counts.
        const auto *pessoa = dynamic_cast<const clPessoa *>(fgObjetoNo(trvPessoasConsulta->topLevelItem(i)));
        if (!pessoa)
            continue;
        const QVector<SubstituicaoEmail> substituicoes = fgMontaSubstituicoesEmail(*pessoa);
        QStringList corpo;
        corpo.reserve(modelo.size());
        for (const QString &linha : modelo)
            corpo << fgSubstituiLinhaEmail(linha, substituicoes);

        const QString email = pessoa->Email.trimmed();
        // The test asks only for an "@": a field holding just "nao tem" counts as no e-mail, while
        // a malformed address with an "@" goes to the server and may come back as a failure.
        if (!email.isEmpty() && email.contains(u'@')) {
            SmtpMessage m;
            m.date = fgDataHoraServidor();
            m.fromAddress = gMailEmpresa.trimmed();
            m.fromName = fgRemoveAcentos(gNomeAdministradora);
            // The field may hold several addresses. They share one message, which adds one to the
            // sent or failed count whatever their number.
            m.to = fgSeparaEnderecosEmail(email);
            // Placeholders are replaced in the body alone; the subject goes out as the model's
            // record has it.
            m.subject = assunto;
            m.htmlBody = corpo.join(u'\n');
            SmtpResult r;
            // Without a session the run still goes on, and each person with an address is counted
            // as a failure.
            if (IdSMTP)
                r = IdSMTP->send(m);
            else
                r.error = QStringLiteral("não há conexão com o servidor de e-mail");
            if (r.ok) {
                ++enviados;
                Historico(QStringLiteral("e-mail enviado para ") + email);
            } else {
                // A failure does not end the run: it is logged, shown in the memo, and the next
                // person follows.
                ++falhas;
                fgGravaLog(fgCarimbo() + QStringLiteral(" Erro enviando mensagem.. ") + r.message());
                Historico(QStringLiteral("Erro enviando mensagem para ") + email + QStringLiteral(" .. ") + r.message());
            }
        } else {
            ++g_semEmail;
            Historico(pessoa->Nome + QStringLiteral(" não possui e-mail cadastrado .."));
            Historico(QString::number(g_semEmail) + QStringLiteral(" e-mails não enviados !!"));
            // The counter reaches the search's record count only when that many people lacked an
            // address: with 5 records, the box appears at the fifth such person.
            if (g_semEmail == QtdRegistros)
                fgMostraMensagem(QStringLiteral("Final de processamento !!"), QStringLiteral("Processamento encerrado !!"), 1);
        }
        // Lets the window repaint and the cancel click arrive; without it the flag read at the top
        // of the loop could not change during the run.
        ui::pump();
    }
    resumo();
}

// Refuses to close during a run, since the loop is still using the dialog's members. Otherwise the
// session is logged off before the window goes.
void TfrmMalaDiretaEmail::closeEvent(QCloseEvent *event)
{
    if (m_enviando) {
        event->ignore();
        return;
    }
    if (IdSMTP)
        IdSMTP->logoff();
    QDialog::closeEvent(event);
}

// Escape reaches a QDialog through reject() and not through closeEvent, so the same refusal and
// logoff are needed here.
void TfrmMalaDiretaEmail::reject()
{
    if (m_enviando)
        return;
    if (IdSMTP)
        IdSMTP->logoff();
    QDialog::reject();
}
