/*
 * Builds an XML document of clients from the rows of a people tree and passes its path to a
 * registered sender. AtualizarClick runs GeraXmlClientes, which loads a document, appends an
 * element for a person found to be an active tenant or guarantor, and writes the file;
 * TransmitirClick hands that file to the function kept by transmissao(). The two steps share only
 * the file on disk, so a document from an earlier run can be sent as well. Both check the output
 * folder with pastaSaidaLocal before they build a path. The owner sets trvPessoas and ObjetoNo
 * before the window runs.
 */
#include "core/portals/dealernet.h"

#include "core/contracts/person_relations.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/node_classes.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/files/safe_writer.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Function-local, so it exists by the first registration whatever the order in which static
// objects are built. It stays empty until fgRegistraTransmissaoDealerNet fills it, and
// TransmitirClick tests for that.
TransmiteClientesDealerNetFn &transmissao()
{
    static TransmiteClientesDealerNetFn f;
    return f;
}

// The output folder on this machine; empty when it is not set or has no local path.
QString pastaSaida()
{
    // Drops the error text that localFolder gives; GeraXmlClientes and TransmitirClick therefore
    // run pastaSaidaLocal first, which reads the same setting and reports the failure.
    return files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida()).path;
}

// Whether the output folder has a local path; when not, the log has the line and the user
// has been told.
bool pastaSaidaLocal()
{
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
    if (pasta.ok())
        return true;
    fgGravaLog(fgCarimbo() + u' ' + pasta.error);
    fgMostraMensagem(pasta.error, QStringLiteral("Erro !!"), 3);
    return false;
}

// A person whose data could not be read: the generation stops there.
struct FalhaCliente
{
    // The type is not derived from std::exception, so the general handler in GeraXmlClientes
    // cannot take it; its own handler there reports this key.
    int pesIsn;
    QString mensagem;
};

// An empty value is written as one space, so the element still has a text child. Children appear
// in the document in the order of the calls.
void adicionaFilho(QDomDocument &doc, QDomElement &cliente, const QString &nome, const QString &valor)
{
    QDomElement e = doc.createElement(nome);
    e.appendChild(doc.createTextNode(valor.isEmpty() ? QStringLiteral(" ") : valor));
    cliente.appendChild(e);
}

// One "Cliente" with its children in the gateway's order.
void adicionaCliente(QDomDocument &doc, QDomElement &raiz, const clPessoa &p)
{
    // Any type other than 0 counts as a company: it gets R, the fixed text ISENTO in place of an
    // identity document, and no birth date.
    const bool juridica = p.Tipo != 0;
    const int isn = p.Isn;
    QDomElement c = doc.createElement(QStringLiteral("Cliente"));
    const QString nome = p.Nome.isEmpty() ? p.Descricao : p.Nome;
    // An invalid date is replaced here so that a formatted date, not a blank, is written for a
    // natural person.
    const QDateTime nascimento = p.DataNascimento.isValid() ? p.DataNascimento : zeroDateTime();
    adicionaFilho(doc, c, "Nome", nome);
    adicionaFilho(doc, c, "TipoPessoa", juridica ? QStringLiteral("R") : QStringLiteral("F"));
    adicionaFilho(doc, c, "CPFCNPJ", fgSomenteNumeros(p.CpfCnpj));
    adicionaFilho(doc, c, "RGInscricaoEstadual", juridica ? QStringLiteral("ISENTO") : fgPegaIdentidadePessoa(isn));
    adicionaFilho(doc, c, "DataNascimentoFundacao",
                  juridica ? QString() : nascimento.date().toString(QStringLiteral("dd/MM/yyyy")));
    adicionaFilho(doc, c, "DivulgaSMS", QStringLiteral("N"));
    adicionaFilho(doc, c, "SuperSimples", QStringLiteral("N"));
    adicionaFilho(doc, c, "MercadoOficina", QStringLiteral("34"));
    adicionaFilho(doc, c, "MercadoBalcao", QStringLiteral("33"));
    adicionaFilho(doc, c, "MercadoVenda", QStringLiteral("34"));
    adicionaFilho(doc, c, "Endereco", fgPegaEnderecoPessoa(isn, false, true));
    adicionaFilho(doc, c, "NumeroEndereco", fgPegaNumeroEnderecoPessoa(isn));
    adicionaFilho(doc, c, "Bairro", fgPegaBairroPessoa(isn));
    adicionaFilho(doc, c, "CEP", fgPegaCepPessoa(isn));
    adicionaFilho(doc, c, "Cidade", fgPegaCidadePessoa(isn));
    adicionaFilho(doc, c, "Pais", QStringLiteral("BRA"));
    // The first phone, the second and the first mobile.
    const struct
    {
        int ordem;
        const char *tipo;
    } fones[] = {{1, "RES"}, {2, "COM"}, {4, "CEL"}};
    // The suffix follows the position in the table, not the order asked for: the third entry looks
    // up order 4 and fills Telefone3, DDD3 and TipoTelefone3 with type CEL. The type is a constant
    // and is written whatever the lookup returned.
    for (int i = 0; i < 3; ++i) {
        const QString fone = fgPegaTelefonePessoaPorOrdem(isn, fones[i].ordem);
        const QString n = QString::number(i + 1);
        adicionaFilho(doc, c, QStringLiteral("Telefone") + n, fgPegaNumeroTelefone(fone));
        adicionaFilho(doc, c, QStringLiteral("DDD") + n, fgPegaDDDTelefone(fone));
        adicionaFilho(doc, c, QStringLiteral("TipoTelefone") + n, QString::fromLatin1(fones[i].tipo));
    }
    adicionaFilho(doc, c, "InscricaoMunicipal", QString());
    adicionaFilho(doc, c, "UF", fgPegaUfPessoa(isn));
    adicionaFilho(doc, c, "ConcessionariaMontadora", QStringLiteral("C"));
    adicionaFilho(doc, c, "Email", fgPegaEmailPessoa(isn));
    // The element joins the document only here, after the last lookup. If one of them throws, the
    // root holds no half-filled client, which matters because GeraXmlClientes saves the document
    // after a failure too.
    raiz.appendChild(c);
}

} // namespace

void fgRegistraTransmissaoDealerNet(TransmiteClientesDealerNetFn transmite)
{
    transmissao() = std::move(transmite);
}

QString TfrmAtualizacaoDealerNet::ArquivoModelo()
{
    return files::fileInFolder(pastaSaida(), QStringLiteral("xmlModeloClientes.xml"));
}

QString TfrmAtualizacaoDealerNet::ArquivoClientes()
{
    return files::fileInFolder(pastaSaida(), QStringLiteral("ClientesDealerNet.xml"));
}

// The widgets have this window as parent, so Qt deletes them with it and the member pointers own
// nothing. The progress bar and the message start hidden until AtualizarClick shows them.
TfrmAtualizacaoDealerNet::TfrmAtualizacaoDealerNet(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAtualizacaoDealerNet"));
    setWindowTitle(QStringLiteral("Atualização DealerNet"));
    setModal(true);

    lblInclusoes = new QLabel(QStringLiteral("Inclusões ........................:"), this);
    lblInclusoes->setObjectName(QStringLiteral("lblInclusoes"));
    stxQtdInc = new QLabel(QStringLiteral("000000000"), this);
    stxQtdInc->setObjectName(QStringLiteral("stxQtdInc"));
    ggeProgresso = new QProgressBar(this);
    ggeProgresso->setObjectName(QStringLiteral("ggeProgresso"));
    ggeProgresso->hide();
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->hide();
    chkLimparArquivo = new QCheckBox(QStringLiteral("Limpar arquivo antes da geração"), this);
    chkLimparArquivo->setObjectName(QStringLiteral("chkLimparArquivo"));

    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnSair = new QPushButton(QStringLiteral("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnTransmitir = new QPushButton(QStringLiteral("Transmitir"), this);
    btnTransmitir->setObjectName(QStringLiteral("btnTransmitir"));

    auto *contador = new QHBoxLayout;
    contador->addWidget(lblInclusoes);
    contador->addWidget(stxQtdInc);
    contador->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {btnAtualizar, btnCancelar, btnSair, btnTransmitir})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(contador);
    layout->addWidget(ggeProgresso);
    layout->addWidget(lblMensagem);
    layout->addWidget(chkLimparArquivo);
    layout->addLayout(botoes);
    resize(420, 170);

    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmAtualizacaoDealerNet::AtualizarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTransmitir, &QPushButton::clicked, this, &TfrmAtualizacaoDealerNet::TransmitirClick);
}

void TfrmAtualizacaoDealerNet::AtualizarClick()
{
    // Another mode is refused before any control or file changes.
    if (Modo != ModoPessoas) {
        ui::showMessage(QStringLiteral("A geração deste arquivo não está disponível neste programa."),
                        QStringLiteral("Atenção !!"), ui::Icon::Warning);
        return;
    }
    // TransmitirClick hides the bar and the counter, so each run shows them again.
    ggeProgresso->show();
    lblInclusoes->show();
    stxQtdInc->show();
    lblMensagem->setText(QStringLiteral("Atualizando dados .. Aguarde !!"));
    lblMensagem->show();
    ui::pump();
    const bool ok = GeraXmlClientes();
    lblMensagem->hide();
    // A failed run leaves sending disabled until a later run succeeds, even though GeraXmlClientes
    // may have saved the people appended before the failure.
    btnTransmitir->setEnabled(ok);
    if (ok)
        ui::showMessage(QStringLiteral("Arquivo de clientes gerado com sucesso !!"), QStringLiteral("Processamento OK"),
                        ui::Icon::Information);
}

void TfrmAtualizacaoDealerNet::TransmitirClick()
{
    // Tested before the window changes, so this exit has nothing to restore.
    if (!transmissao()) {
        ui::showMessage(QStringLiteral("A transmissão ao DealerNet não está disponível neste programa."),
                        QStringLiteral("Atenção !!"), ui::Icon::Warning);
        return;
    }
    // Disabled while the sender works, so a new generation cannot be started from the button
    // meanwhile; the exits below enable it again.
    btnAtualizar->setEnabled(false);
    ggeProgresso->hide();
    lblInclusoes->hide();
    stxQtdInc->hide();
    if (!pastaSaidaLocal()) {
        btnAtualizar->setEnabled(true);
        return;
    }
    if (!QFile::exists(ArquivoClientes())) {
        ui::showMessage(QStringLiteral("Arquivo XML de clientes não existe local parametrizado pelo sistema !!"),
                        QStringLiteral("Atenção !!"), ui::Icon::Error);
    } else {
        // A std::exception from the sender ends here as a log line, so the button is enabled again
        // after a failed sending too.
        try {
            transmissao()(ArquivoClientes());
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro transmitindo arquivo XML de clientes .. ") + QStringLiteral(".. ")
                       + QString::fromUtf8(e.what()));
        }
    }
    btnAtualizar->setEnabled(true);
}

// Works in three stages: check the folder and the model, extend the document in memory, save it.
// The file is written only in the last stage, and ok carries a failure of the second one past the
// save to the caller.
bool TfrmAtualizacaoDealerNet::GeraXmlClientes()
{
    const int nos = trvPessoas ? trvPessoas->topLevelItemCount() : 0;
    // A range of 0 to 0 would make QProgressBar show its busy indicator, so an empty list uses 0
    // to 1.
    ggeProgresso->setRange(0, qMax(nos, 1));
    ggeProgresso->setValue(0);
    stxQtdInc->setText(QStringLiteral("000000000"));

    if (!pastaSaidaLocal())
        return false;
    const QString modelo = ArquivoModelo();
    const QString clientes = ArquivoClientes();
    // The model is required even when an existing clients document is going to be extended.
    if (!QFile::exists(modelo)) {
        ui::showMessage(QStringLiteral("Arquivo modelo XML não existe no local parametrizado pelo sistema !!"),
                        QStringLiteral("Atenção !!"), ui::Icon::Error);
        return false;
    }
    QDomDocument doc;
    bool ok = true;
    try {
        // A cleared or missing file starts again from the model; the file in place is
        // only replaced once the new one is written whole.
        const bool doModelo = chkLimparArquivo->isChecked() || !QFile::exists(clientes);
        // When the existing document is read, its clients stay and the new ones go after them. No
        // keys are compared, so a person included in two such runs is listed twice.
        QFile entrada(doModelo ? modelo : clientes);
        if (!entrada.open(QIODevice::ReadOnly))
            throw std::runtime_error(entrada.errorString().toStdString());
        QString erroXml;
        if (!doc.setContent(&entrada, &erroXml))
            throw std::runtime_error(erroXml.toStdString());
        entrada.close();
        QDomElement raiz = doc.documentElement();

        int incluidos = 0;
        for (int i = 0; i < nos; ++i) {
            const QTreeWidgetItem *no = trvPessoas->topLevelItem(i);
            // Null without a resolver, for a node with no object and for an object of another
            // class; such a node is passed over but still advances the progress bar.
            const auto *pessoa = ObjetoNo ? dynamic_cast<const clPessoa *>(ObjetoNo(no)) : nullptr;
            if (pessoa) {
                try {
                    // The guarantor lookup runs only when the tenant test fails, and a person who
                    // is both is added once.
                    if (fgVerificaInquilinoAtivo(pessoa->Isn) || fgVerificaFiadorAtivo(pessoa->Isn)) {
                        adicionaCliente(doc, raiz, *pessoa);
                        ++incluidos;
                        stxQtdInc->setText(QStringLiteral("%1").arg(incluidos, 6, 10, QLatin1Char('0')));
                    }
                } catch (const std::exception &e) {
                    const QString mensagem = fgPegaTextoErroBDE(e).isEmpty() ? QString::fromUtf8(e.what())
                                                                            : fgPegaTextoErroBDE(e);
                    // Ends the loop, so later nodes are not visited. The outer handlers catch it
                    // with the people appended earlier still in doc.
                    throw FalhaCliente{pessoa->Isn, mensagem};
                }
            }
            ggeProgresso->setValue(i + 1);
            ui::pump();
        }
    } catch (const FalhaCliente &f) {
        // The log gets the reason; the message on screen names only the person's key.
        fgGravaLog(fgCarimbo() + QStringLiteral(" .. Erro inserindo dados do cliente .. ") + QString::number(f.pesIsn)
                   + QStringLiteral(" ") + f.mensagem);
        fgMostraMensagem(QStringLiteral("Erro inserindo dados do cliente ") + QString::number(f.pesIsn),
                         QStringLiteral("Erro !!"), 3);
        ok = false;
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando XML de Integração com o DealerNet .. ") + mensagem);
        fgMostraMensagem(QStringLiteral("Erro atualizando serviço dealernet ") + mensagem, QStringLiteral("Erro !!"), 3);
        ok = false;
    }
    // Reached after a failure as well, which keeps the people appended before it. When the source
    // file could not be opened, doc is still null and the file in place stays as it is.
    if (!doc.isNull() && !doc.documentElement().isNull()) {
        QString erro;
        // The write stands to the left of &&, so it runs whatever ok holds; ok only keeps a second
        // error message from following the first.
        if (!files::writeFileSafely(clientes, doc.toByteArray(2), &erro) && ok) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando XML de Integração com o DealerNet .. ") + erro);
            fgMostraMensagem(QStringLiteral("Erro atualizando serviço dealernet ") + erro, QStringLiteral("Erro !!"), 3);
            ok = false;
        }
    }
    return ok;
}
