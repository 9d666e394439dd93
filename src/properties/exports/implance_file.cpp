/*
 * Writes one fixed-width record per property of the search result and gives the user the dialog
 * that starts it. A click on the generate button checks the name, then GeraArquivoImplance takes
 * the properties from the tree and hands them to fgGeraArquivoImplance, which builds each record
 * with fgRegistroImplance and appends it to an ArquivoFixo. The output has to be ended by exactly
 * one of conclui and descarta, or left to an exception, and the progress dialog is closed on each
 * of these ways out. The ResultadoArquivo returned decides whether the user is told anything.
 */
#include "properties/exports/implance_file.h"

#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "people/files/fixed_width_file.h"
#include "platform/money/currency.h"
#include "platform/ui/messages.h"
#include "properties/tree/result_tree.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cstdlib>
#include <exception>

namespace {

// The value in cents, as "#,###,##0.00" reduced to its digits.
QString centavos(Currency valor)
{
    // Rounding comes before the division, which would merely cut the digits below a cent. The raw
    // value counts ten-thousandths, so a rent of 850.00 is raw 8500000 and gives "85000". The sign
    // is dropped, since the record has no place for one.
    const Currency c = valor.roundedHalfAway();
    return QString::number(std::llabs(c.raw() / 100));
}

} // namespace

// Reads the adjustment date, rent and condominium value from the database by the property's Isn,
// while the address parts come from the object itself. The order and widths of the fields are the
// file format: 80 + 8 + 15 + 15 = 118, which has to stay equal to kTamanhoRegistroImplance.
RegistroFixo fgRegistroImplance(const clImovel &imovel)
{
    const QString endereco = fgFormataEnderecoTipoImovel(imovel.TipoImovelAbreviado, imovel.TipoLogradouro,
                                                         imovel.Logradouro, imovel.Bairro, imovel.Complemento,
                                                         imovel.Numero);
    const QDateTime reajuste = fgCalculaProximoReajusteImovel(imovel.Isn, QDateTime(fgPegaDataServidor(), QTime(0, 0)));
    // An invalid date, or one not later than 30/12/1899, becomes 30/12/1899, so the field still
    // gets its eight digits, "30121899".
    const QDate data = reajuste.isValid() && reajuste.date() > QDate(1899, 12, 30) ? reajuste.date() : QDate(1899, 12, 30);
    RegistroFixo r;
    r.texto(endereco, 80)
        .numero(data.toString(QStringLiteral("ddMMyyyy")), 8)
        .numero(centavos(fgPegaValorAluguelImovel(imovel.Isn)), 15)
        .numero(centavos(fgPegaValorUltimoCondominio(imovel.Isn)), 15);
    return r;
}

ResultadoArquivo fgGeraArquivoImplance(const QString &caminho, const QList<clImovel *> &imoveis, QString *erro)
{
    // Leaves before the output is opened, so an empty list touches neither the path nor the
    // progress dialog.
    if (imoveis.isEmpty())
        return ResultadoArquivo::Vazio;
    try {
        ArquivoFixo arquivo(caminho);
        fgIniciaBarraProgresso(static_cast<int>(imoveis.size()), 0, 0, QStringLiteral("Gerando arquivo .. aguarde !!"));
        int gravados = 0;
        for (const clImovel *imovel : imoveis) {
            arquivo.grava(fgRegistroImplance(*imovel), kTamanhoRegistroImplance);
            ++gravados;
            // The cancel is looked at after each record, the last one included: a cancel there
            // still discards the whole file.
            if (!fgAtualizaBarraProgresso(gravados, QStringLiteral("Gerando arquivo .. Aguarde !!"))) {
                fgFechaBarraProgresso();
                arquivo.descarta();
                return ResultadoArquivo::Cancelado;
            }
        }
        // Still inside the try, so a failure while the file is being completed is reported as Erro
        // and not as Gerado.
        arquivo.conclui();
        fgFechaBarraProgresso();
        return ResultadoArquivo::Gerado;
    } catch (const std::exception &e) {
        fgFechaBarraProgresso();
        const QString texto = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + u' ' + texto);
        if (erro)
            *erro = texto;
        return ResultadoArquivo::Erro;
    }
}

TfrmGeracaoArqImplance::TfrmGeracaoArqImplance(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmGeracaoArqImplance"));
    setWindowTitle(QStringLiteral("Geração de Arquivo para o IMPLANCE"));
    auto *layout = new QGridLayout(this);
    auto *rotulo = new QLabel(QStringLiteral("Arquivo:"), this);
    edArquivo = new QLineEdit(this);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    edArquivo->setMinimumWidth(360);
    rotulo->setBuddy(edArquivo);
    spbArq = new QToolButton(this);
    spbArq->setObjectName(QStringLiteral("spbArq"));
    spbArq->setText(QStringLiteral("..."));
    spbArq->setToolTip(QStringLiteral("Caminho e nome para o arquivo a ser gerado"));
    layout->addWidget(rotulo, 0, 0);
    layout->addWidget(edArquivo, 0, 1);
    layout->addWidget(spbArq, 0, 2);
    auto *botoes = new QHBoxLayout;
    bbtGerar = new QPushButton(QStringLiteral("&Gerar arquivo"), this);
    bbtGerar->setObjectName(QStringLiteral("bbtGerar"));
    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    // Without this, Enter in the name box could press one of the buttons, as QDialog does with
    // auto-default ones.
    bbtGerar->setAutoDefault(false);
    bbtFechar->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(bbtGerar);
    botoes->addWidget(bbtFechar);
    layout->addLayout(botoes, 1, 0, 1, 3);
    connect(spbArq, &QToolButton::clicked, this, &TfrmGeracaoArqImplance::spbArqClick);
    connect(bbtGerar, &QPushButton::clicked, this, &TfrmGeracaoArqImplance::bbtGerarClick);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGeracaoArqImplance::spbArqClick()
{
    edArquivo->setText(ui::askSaveFileName(QStringLiteral("Caminho e nome para o arquivo a ser gerado"),
                                           QDir::homePath() + u'/'));
}

void TfrmGeracaoArqImplance::bbtGerarClick()
{
    if (edArquivo->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("É necessário informar um nome e um caminho válidos para o arquivo .."),
                        QStringLiteral("Atenção !!"), ui::Icon::Warning);
        return;
    }
    GeraArquivoImplance();
}

bool TfrmGeracaoArqImplance::GeraArquivoImplance()
{
    QString erro;
    // Arvore starts as null and nothing in this class sets it, so the opener has to do so before
    // the button is used.
    const ResultadoArquivo resultado = fgGeraArquivoImplance(edArquivo->text().trimmed(), fgImoveisArvore(Arvore), &erro);
    switch (resultado) {
    case ResultadoArquivo::Gerado:
    case ResultadoArquivo::Vazio:
        return true;
    case ResultadoArquivo::Cancelado:
    case ResultadoArquivo::Erro:
        fgAvisaArquivoNaoGerado(resultado, erro);
        return false;
    }
    // Reached only by a value outside the four enumerators, as the switch has no default.
    return false;
}
