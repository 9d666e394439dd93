#pragma once
// The e-mail mail merge of the people search: one HTML message to every person the
// search listed, its body an HTML model file (TAB_MDE) in the output folder whose
// placeholders %VAR_NOME and %VAR_SENHAWEB take the person's name and web password.
//
// The dialog logs on to the agency's SMTP server once (with STARTTLS on port 587 when the
// parameters ask for the hosted-mail switch (PR3_TIP_MAIL_GAPPS), which is then required; otherwise whenever the
// server offers it) and sends every message of its one run over that session. A model
// that carries the web password sends nothing on a workstation that cannot make one. The memo tells, person by person, what was sent, who has
// no e-mail and what failed, and ends the run with a summary.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class SmtpSession;
class clPessoa;
struct SmtpSettings;

// One placeholder of a person: the key as a model carries it ("%VAR_NOME") and the text
// that replaces it.
struct SubstituicaoEmail
{
    QString chave;
    QString valor;
};

// The placeholders of a person, in their order: the name and the web password (the one the
// people search shows), both HTML-escaped for the body they go into.
QVector<SubstituicaoEmail> fgMontaSubstituicoesEmail(const clPessoa &pessoa);

// A model line with the placeholders replaced: a key found in the line as written (upper
// case) has every occurrence replaced, in any letter case.
QString fgSubstituiLinhaEmail(QString linha, const QVector<SubstituicaoEmail> &substituicoes);

// The SMTP settings from the mail parameters and the private settings: port 587 with
// STARTTLS required when the hosted-mail switch (PR3_TIP_MAIL_GAPPS) is on (20 s to connect), else the proxy port
// (25 when it is 0), STARTTLS whenever the server offers it and the configured connect
// time-out. The password is the private setting's, or PRM_DES_SEN_MAIL when that is empty;
// it goes in clear to a server without STARTTLS only when mail/allow_plain_login is on.
SmtpSettings fgConfiguracaoSmtpMalaDireta();

class TfrmMalaDiretaEmail : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMalaDiretaEmail(QWidget *owner = nullptr);
    ~TfrmMalaDiretaEmail() override;

    const QTreeWidget *trvPessoasConsulta = nullptr;   // the search's result tree
    int QtdRegistros = 0;                              // the search's record count

    // People without e-mail in the last run (kept from one run to the next).
    static int PessoasSemEmail();

    void bbtConectarClick();
    void bbtEnviarClick();
    void bbtCancelarClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void CarregaModelos();
    // File name, subject and kind of the model; " ", " ", 0 when there is none.
    void PegaModeloEmail(int mdeIsn, QString &arquivo, QString &assunto, int &tipo);
    void EnviaEmailsPessoas();
    void Historico(const QString &linha);

    QComboBox *cbbModeloEmail = nullptr;
    QPlainTextEdit *memHistorico = nullptr;
    QLabel *pnmsg = nullptr;
    QPushButton *bbtConectar = nullptr;
    QPushButton *bbtEnviar = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtFechar = nullptr;

    std::unique_ptr<SmtpSession> IdSMTP;
    bool m_enviando = false;
    bool m_cancelar = false;
};
