#pragma once
// The CasaAki portal's batch service: the listed properties offered for rent (IMO_STA 2
// to 4, rent above 0) sent in one call of InserirLoteImoveis, an "encoded" SOAP call in
// ISO-8859-1 to the address of the private setting casaaki/url (or the one the service
// description casaaki/wsdl names), and the portal's answer shown.
//
//   TfrmAtualizacaoCasaAki janela(busca);
//   janela.ArvoreImoveis = arvore;
//   janela.exec();

#include "platform/net/soap_client.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTreeWidget;

// One photo of a property: the file's content as six-bit text, its caption, 1 for the
// highlight photo.
struct FotoCasaAki
{
    QString arquivo_imagem;
    QString legenda;
    int principal = 0;
};

// One property of the batch, its fields in the order of the service's type. The fields
// the system does not fill stay zero or empty.
struct ImovelCasaAki
{
    QString cpf_funcionario, cpf_cnpj_anunciante, codigo_imovel, nome_imovel, imovel_natureza, corretor,
        corretor_email, corretor_fone, logradouro_endereco;
    int numero_endereco = 0;
    QString comp_endereco, cidade_cod_ibge, desc_bairro, latitude, longitude;
    int tipo_operacao = 0;
    QString data_imovel, data_venda_aluguel;
    QList<FotoCasaAki> fotos;
};

// The answer of the batch: its flag and text, and those of every property.
struct RetornoLoteCasaAki
{
    struct Item
    {
        int sucesso = 0;
        QString mensagem;
    };
    int sucesso = 0;
    QString mensagem;
    QList<Item> imoveis;
};

// The service's client for the configured address; throws SoapError when neither address
// is configured or the description names none.
SoapClient fgPegaServicoCasaAki();
bool fgCasaAkiConfigurado();

// The request envelope of a batch, and the answer read from a response envelope.
QByteArray fgEnvelopeLoteCasaAki(const SoapClient &servico, const QList<ImovelCasaAki> &lote);
RetornoLoteCasaAki fgLeRetornoLoteCasaAki(const SoapElement &retorno);

class TfrmAtualizacaoCasaAki : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAtualizacaoCasaAki(QWidget *parent = nullptr);

    // Set by the caller: the search's tree (read only) and the number of properties in it.
    const QTreeWidget *ArvoreImoveis = nullptr;
    int QuantidadeImoveis = 0;

    // "&Atualizar": sends the batch and tells how it ended.
    void bbtAtualizarClick();
    // Builds the batch and calls the service; true when the portal took the batch
    // (its sucesso is 1). The portal's answer goes to the answer box.
    bool EnviaImoveisCasaAki();
    // The batch of the tree's properties (read on the database).
    QList<ImovelCasaAki> MontaLoteCasaAki();

    QLabel *imgFigura = nullptr;
    QLabel *lbInclusoes = nullptr;
    QLabel *stxQtdInc = nullptr;
    QProgressBar *gagProgresso = nullptr;
    QLabel *lbMsg = nullptr;
    QTextEdit *redRetorno = nullptr;
    QPushButton *bbtAtualizar = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtSair = nullptr;

private:
    bool m_rodando = false;
};
