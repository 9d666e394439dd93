/*
 * Asks for the name of an output file, typed or picked through the system's save dialog, and
 * returns it as text. The browse button only fills the edit; OK checks that the edit is not blank
 * and closes the dialog. Nothing here creates the file or checks its path, so that is left to the
 * caller.
 */
#include "core/dialogs/file_prompt.h"

#include "core/services/system_log.h"
#include "platform/ui/messages.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSolicitaArquivo::TfrmSolicitaArquivo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSolicitaArquivo"));
    setWindowTitle(QStringLiteral("Nome e caminho para o arquivo a ser gerado"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The group box is the parent of the edit and the button and carries their row layout, so the
    // three move and are destroyed together.
    gbArquivoDestino = new QGroupBox(QStringLiteral("Nome e Diretório do arquivo de destino"), this);
    gbArquivoDestino->setObjectName(QStringLiteral("gbArquivoDestino"));
    edNomeARquivo = new QLineEdit(gbArquivoDestino);
    edNomeARquivo->setObjectName(QStringLiteral("edNomeARquivo"));
    edNomeARquivo->setMinimumWidth(360);
    spbCaminhoArqDestino = new QToolButton(gbArquivoDestino);
    spbCaminhoArqDestino->setObjectName(QStringLiteral("spbCaminhoArqDestino"));
    spbCaminhoArqDestino->setToolTip(QStringLiteral("Seta o nome e o caminho do arquivo de destino"));
    spbCaminhoArqDestino->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    connect(spbCaminhoArqDestino, &QToolButton::clicked, this, &TfrmSolicitaArquivo::spbCaminhoArqDestinoClick);
    auto *linha = new QHBoxLayout(gbArquivoDestino);
    linha->addWidget(edNomeARquivo);
    linha->addWidget(spbCaminhoArqDestino);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Inicia o processo de geração de Mala Direta"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Makes Enter act as OK, which goes through the blank check in BitBtn1Click.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSolicitaArquivo::BitBtn1Click);

    BitBtn2 = new QPushButton(QStringLiteral("&Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Closing goes straight to reject, so a blank name never holds the user in the dialog.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbArquivoDestino);
    layout->addLayout(botoes);
    // The size has to be settled before the move below, which centres the dialog by its own
    // rectangle.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSolicitaArquivo::spbCaminhoArqDestinoClick()
{
    // The current text is passed along as the starting name. An empty answer means nothing was
    // chosen, and the name already typed is kept.
    const QString nome = ui::askSaveFileName(windowTitle(), edNomeARquivo->text(),
                                             QStringLiteral("Arquivo texto (*.txt);;Todos os arquivos (*)"));
    if (!nome.isEmpty())
        edNomeARquivo->setText(nome);
}

void TfrmSolicitaArquivo::BitBtn1Click()
{
    // A name made of blanks alone counts as missing.
    if (edNomeARquivo->text().trimmed().isEmpty()) {
        fgMostraMensagem(QStringLiteral("Informe o nome do arquivo!!"), QStringLiteral("Campo obrigatório !!"), 3);
        edNomeARquivo->setFocus();
        return;
    }
    accept();
}

// An empty result means that the user gave up, because OK does not accept a blank name.
QString fgSolicitaNomeArquivo()
{
    TfrmSolicitaArquivo dialogo;
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    // Trimmed again because the check in BitBtn1Click leaves the edit's text as typed: " lista.txt
    // " is returned as "lista.txt".
    return dialogo.edNomeARquivo->text().trimmed();
}
