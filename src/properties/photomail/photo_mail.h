#pragma once
// "Consulta virtual de imóveis": the photos of one property that are shown on the web, each
// with a check box, the picture of the selected one and its comment. The ticked photos go by
// e-mail to an address the user types: sent by the program itself over the agency's SMTP
// server (the property's ad as text, the photos attached in list order), or handed to the
// user's mail client (the property's description, the photos' files).
//
//     fgAbreConsultaVirtualImovel(imoIsn, this);
//
// SMTP goes through SmtpSession with the agency's mail settings on port 587: with the
// hosted-mail switch (PR3_TIP_MAIL_GAPPS) on, STARTTLS is required and the certificate checked; otherwise STARTTLS is
// used whenever the server offers it, and a server without it gets no password unless
// mail/allow_plain_login is on. The password never appears in a message or the log.

#include "platform/db/query.h"
#include "platform/net/smtp_client.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CaixaImagem;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QStatusBar;
class QTreeWidget;
class TImagemImovel;
class clImovel;

// The SMTP settings of the photo mail: the agency's mail settings (server, account, password,
// certificates, time-outs and STARTTLS rules, as the e-mail merge has them) on port 587.
SmtpSettings fgConfiguracaoSmtpFotos();

// Reads the property (IMO_TIP 0) with its type, street type and purpose texts. False when
// there is no such property; a database error is logged and gives false too.
bool fgLeImovelDescricao(int imoIsn, clImovel &imovel);

// Opens the window for the property and returns when the user closes it.
void fgAbreConsultaVirtualImovel(int imoIsn, QWidget *dono = nullptr);

class Tfrmconsultavirtual : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmconsultavirtual(QWidget *parent = nullptr);
    ~Tfrmconsultavirtual() override;

    // The property: its address is the label's text, its key the label's "Tag".
    QLabel *stxImovel = nullptr;
    void DefineImovel(int imoIsn, const QString &endereco);
    int IsnImovel() const;

    QTreeWidget *LsvListaImagens = nullptr;
    CaixaImagem *imgImovel = nullptr;
    QCheckBox *ckbExpandir = nullptr;
    QPushButton *btnTamanhoOriginal = nullptr;
    QPlainTextEdit *memComentario = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbStatus = nullptr;
    QMenu *pmnConsulta = nullptr;
    QAction *mniExpandir = nullptr;
    QAction *mniEnviarEmail = nullptr;
    QAction *mniEnviarOutlook = nullptr;

    Query qryImagens;
    QString DiretorioImagens;   // PRM_DES_DIR_IMG as the parameters give it

    // Asks for a text: nullopt when the prompt is cancelled. Tests replace it.
    std::function<std::optional<QString>(const QString &titulo, const QString &texto)> PerguntaTexto;
    // The SMTP settings of a send (fgConfiguracaoSmtpFotos). Tests replace it.
    std::function<SmtpSettings()> ConfiguracaoSmtp;
    // Shows a window modally (the full-size view). Tests replace it.
    std::function<void(QWidget &)> MostraJanela;

    // Reads the images folder and the photos, fills the list and shows the first photo.
    void FormActivate();
    // Shows the selected photo and its comment; false when its file cannot be read.
    bool MostraFoto();
    void MostraTamanhoOriginal();
    void AlternaExpandir(bool expandir);
    // The ticked photos, in list order.
    QList<TImagemImovel *> FotosMarcadas() const;

    // The two menu items.
    void mniEnviarEmailClick();
    void mniEnviarOutlookClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> pedeDestino();
    QString caminhoFoto(const TImagemImovel &foto) const;
    bool verificaArquivos(const QList<TImagemImovel *> &fotos);
    void enviaSmtp(const QString &destino);
    void enviaClienteEmail(const QString &destino);
};
