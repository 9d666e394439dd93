#pragma once
// The ZAP feed window "Atualização ZAP": generates the feed of the search's tree and sends
// it to the relay FTP server; after a stored upload the relay's confirmation page opens in
// "Envio de Arquivo XML para o ZAP".

#include "portals/feeds/feed_window.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

// The confirmation page's address: the page's host over https (also when the setting says
// http://, as the address carries the password), "/zap/envio.php" and the client code, the CNPJ digits and the password, each value
// URL-encoded. Holds a password: never logged or shown.
QString fgEnderecoConfirmacaoZap(const QString &pagina, const QString &codigo, const QString &cnpj,
                                 const QString &senha);

class TfrmEnviaXmlZap : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEnviaXmlZap(QWidget *parent = nullptr);

    // Asks the relay's page for the agency's client code, CNPJ and password and shows its
    // answer. Runs at every activation of the window.
    void AbrePaginaConfirmacao();

    QTextBrowser *WebBrowser1 = nullptr;
    QPushButton *bbtFechar = nullptr;

protected:
    bool event(QEvent *e) override;
};

class TfrmAtualizacaoZap : public TfrmFeedPortal
{
    Q_OBJECT
public:
    explicit TfrmAtualizacaoZap(QWidget *parent = nullptr);

    bool GeraArquivoXml() override;
    // The relay upload; a stored feed opens the confirmation page.
    void EnviaArquivoFtp() override;
};
