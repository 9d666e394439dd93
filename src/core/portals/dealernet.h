#pragma once
// The DealerNet export of the people search: the window "Atualização DealerNet", which
// writes the listed people who are tenants or guarantors of an active contract into the
// clients document "ClientesDealerNet.xml" of the output folder, built on the agency's
// model "xmlModeloClientes.xml" there, and hands that document to the gateway client.
//
//   TfrmAtualizacaoDealerNet janela(busca);        // the people search owns it
//   janela.trvPessoas = busca->trvPessoas;
//   janela.ObjetoNo = fgObjetoNo;                   // the person object of a result node
//   janela.Modo = 1;                                // people
//   janela.NumRegistros = quantidade;
//   janela.exec();                                  // nothing is read back
//
// The gateway client (the SOAP service) registers the sending with
// fgRegistraTransmissaoDealerNet; until it does, "Transmitir" says it is not available.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clPai;

// Sends the clients document (its path) to the gateway; shows the gateway's answer.
using TransmiteClientesDealerNetFn = std::function<void(const QString &arquivoClientes)>;
void fgRegistraTransmissaoDealerNet(TransmiteClientesDealerNetFn transmite);

class TfrmAtualizacaoDealerNet : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ModoPessoas = 1;   // the clients document (mode 2 is another caller's)

    explicit TfrmAtualizacaoDealerNet(QWidget *owner);

    const QTreeWidget *trvPessoas = nullptr;
    std::function<clPai *(const QTreeWidgetItem *)> ObjetoNo;
    int Modo = ModoPessoas;
    int NumRegistros = 0;

    // Appends a "Cliente" element per listed tenant or guarantor of an active contract to
    // the clients document (started anew from the model when asked or missing) and saves
    // it. False when the model is missing or a person's data cannot be read (the user has
    // been told, the log has the line); what was appended until then is saved.
    bool GeraXmlClientes();

    // Paths of the documents in the output folder.
    static QString ArquivoModelo();
    static QString ArquivoClientes();

private:
    void AtualizarClick();
    void TransmitirClick();

    QLabel *lblInclusoes = nullptr;
    QLabel *stxQtdInc = nullptr;
    QProgressBar *ggeProgresso = nullptr;
    QLabel *lblMensagem = nullptr;
    QCheckBox *chkLimparArquivo = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnTransmitir = nullptr;
};
