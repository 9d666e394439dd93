/*
 * Lets a user pick a picture file, describe and date it, see a preview and open the picture at
 * full size in a second window. The caller sets Modo, Caminho and, for a change, Descricao before
 * exec; showEvent copies them into the editors, and after acceptance the caller reads the editors
 * and ArquivoAlterado directly. No photo is saved here. Preview and full-size window both read
 * files through fgLeImagemFoto, where a null image stands for failure. CaixaImagem keeps the
 * decoded picture and fits it to its area while painting, so toggling Expandir needs no reload.
 */
#include "properties/photos/photo_dialog.h"

#include "core/lookups/property_lookups.h"
#include "core/services/parameters.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

CaixaImagem::CaixaImagem(QWidget *pai) : QWidget(pai)
{
    setMinimumSize(160, 120);
}

// Cheap even for large photos, because QImage shares its pixels until one side changes them. A
// null image empties the box at the next repaint.
void CaixaImagem::setImagem(const QImage &imagem)
{
    m_imagem = imagem;
    update();
}

void CaixaImagem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (m_imagem.isNull())
        return;
    // Fits the picture inside the box without distortion and centres it, enlarging a small one as
    // well. A 400x300 picture in a 220x170 box becomes 220x165 and is drawn at x 0, y 2, since
    // (170 - 165) / 2 rounds down.
    if (Expandir) {
        const QSize tamanho = m_imagem.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect alvo(QPoint((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2), tamanho);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(alvo, m_imagem);
    } else {
        // At its own size the picture starts in the top left corner and whatever exceeds the box
        // is clipped; this widget does not scroll.
        p.drawImage(QPoint(0, 0), m_imagem);
    }
}

// Walks the list in pairs, so "jpg|*.jpg|Bitmap|*.bmp" gives "jpg (*.jpg);;Bitmap (*.bmp)". A
// trailing name without a pattern is dropped, because the loop needs i + 1 to be a valid index.
// Several patterns under one name, as in "*.jpg;*.jpeg", end up separated by a space.
QString fgFiltroArquivosFoto(const QString &lista)
{
    const QStringList partes = lista.split(u'|');
    QStringList tipos;
    for (int i = 0; i + 1 < partes.size(); i += 2)
        tipos << partes[i] + QStringLiteral(" (") + QString(partes[i + 1]).replace(u';', u' ') + u')';
    return tipos.join(QStringLiteral(";;"));
}

// *erro is written only when the result is null, so callers must test the image and not the text.
// The pointer itself must not be null.
QImage fgLeImagemFoto(const QString &arquivo, QString *erro)
{
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        *erro = QStringLiteral("Arquivo não encontrado");
        return {};
    }
    QImageReader leitor(arquivo);
    // Applies the orientation stored in the file, such as an EXIF rotation, so a photo taken with
    // the camera turned appears upright and its size already has width and height swapped.
    leitor.setAutoTransform(true);
    QImage imagem = leitor.read();
    if (imagem.isNull())
        *erro = leitor.errorString();
    return imagem;
}

TFrmparametrosdaImagemImovel::TFrmparametrosdaImagemImovel(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("FrmparametrosdaImagemImovel"));
    setWindowTitle(QStringLiteral("Inclusão / Alteração de Fotos"));

    lbOperacao = new QLabel(this);
    lbOperacao->setObjectName(QStringLiteral("lbOperacao"));
    QFont negrito = lbOperacao->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    lbOperacao->setFont(negrito);
    lbOperacao->setAlignment(Qt::AlignCenter);

    auto *grpArquivo = new QGroupBox(QStringLiteral("Local e nome do arquivo original da foto"), this);
    grpArquivo->setObjectName(QStringLiteral("grpArquivo"));
    EdNomeArq = fgEditorRegistro("EdNomeArq", 0, grpArquivo);
    btnProcurar = fgBotaoFerramenta("btnProcurar", QStringLiteral("Procurar foto"), QStyle::SP_DirOpenIcon, grpArquivo);
    auto *hArq = new QHBoxLayout(grpArquivo);
    hArq->addWidget(EdNomeArq, 1);
    hArq->addWidget(btnProcurar);

    EdDescricao = fgEditorRegistro("EdDescricao", 100, this);
    medData = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medData->setObjectName(QStringLiteral("medData"));
    medData->setMaximumWidth(100);
    mObs = new QPlainTextEdit(this);
    mObs->setObjectName(QStringLiteral("mObs"));
    // Tab moves on to the next control instead of inserting a tab character, so the tab order set
    // at the end of the constructor also works from the notes.
    mObs->setTabChangesFocus(true);

    imgImo = new CaixaImagem(this);
    imgImo->setObjectName(QStringLiteral("imgImo"));
    imgImo->setMinimumSize(220, 170);
    ckbExpandir = new QCheckBox(QStringLiteral("Expandir"), this);
    ckbExpandir->setObjectName(QStringLiteral("ckbExpandir"));
    // Matches the initial value of CaixaImagem::Expandir. The toggled handler is connected further
    // down, so this call does not reach the box.
    ckbExpandir->setChecked(true);
    btnTamanhoOriginal = new QPushButton(QStringLiteral("Em tamanho original"), this);
    btnTamanhoOriginal->setObjectName(QStringLiteral("btnTamanhoOriginal"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an editor
    // could then trigger this one.
    btnTamanhoOriginal->setAutoDefault(false);

    btnConfirmar = fgBotaoRegistro("btnConfirmar", QStringLiteral("&Confirmar"), QStyle::SP_DialogOkButton, this);
    btnCancelar = fgBotaoRegistro("btnCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);

    auto rotulo = [](const QString &texto, QWidget *buddy, QWidget *pai) {
        auto *l = new QLabel(texto, pai);
        l->setBuddy(buddy);
        return l;
    };
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(grpArquivo);
    esquerda->addWidget(rotulo(QStringLiteral("Descrição da foto"), EdDescricao, this));
    esquerda->addWidget(EdDescricao);
    esquerda->addWidget(rotulo(QStringLiteral("Data da Foto"), medData, this));
    esquerda->addWidget(medData);
    esquerda->addWidget(rotulo(QStringLiteral("Observação para a Foto"), mObs, this));
    esquerda->addWidget(mObs, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(imgImo, 1);
    auto *hImg = new QHBoxLayout;
    hImg->addWidget(ckbExpandir);
    hImg->addStretch();
    hImg->addWidget(btnTamanhoOriginal);
    direita->addLayout(hImg);
    auto *meio = new QHBoxLayout;
    meio->addLayout(esquerda, 3);
    meio->addLayout(direita, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lbOperacao);
    v->addLayout(meio, 1);
    v->addLayout(botoes);
    resize(640, 400);

    connect(btnProcurar, &QToolButton::clicked, this, &TFrmparametrosdaImagemImovel::btnProcurarClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmparametrosdaImagemImovel::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTamanhoOriginal, &QPushButton::clicked, this, &TFrmparametrosdaImagemImovel::btnTamanhoOriginalClick);
    connect(ckbExpandir, &QCheckBox::toggled, this, [this](bool on) {
        imgImo->Expandir = on;
        imgImo->update();
    });
    fgOrdemTabulacao({EdNomeArq, btnProcurar, EdDescricao, medData, mObs, ckbExpandir, btnTamanhoOriginal, btnConfirmar,
                      btnCancelar});
}

// Runs when the dialog is shown, after the caller has filled the public fields, which the
// constructor could not see yet. The description is filled only for Modo 1, so a new photo starts
// without one. Date and notes have no field of their own; the caller writes them straight into
// medData and mObs.
void TFrmparametrosdaImagemImovel::showEvent(QShowEvent *event)
{
    DialogoRegistro::showEvent(event);
    EdNomeArq->setText(Caminho);
    if (Modo == 1)
        EdDescricao->setText(Descricao);
}

// The reason for a failed read is dropped: the null image just empties the box, with no message.
void TFrmparametrosdaImagemImovel::CarregaPreview(const QString &arquivo)
{
    QString erro;
    imgImo->setImagem(fgLeImagemFoto(arquivo, &erro));
}

bool TFrmparametrosdaImagemImovel::EscolheArquivo(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return false;
    // A true result from fgVerificaTamanhoImagem means refusal, and then editor, Caminho, preview
    // and ArquivoAlterado stay as they were. With gPr2TipPermFotosGrandes set, the check is not
    // made at all.
    if (!gPr2TipPermFotosGrandes && fgVerificaTamanhoImagem(arquivo)) {
        ui::showMessage(QStringLiteral("O arquivo escolhido tem tamanho maior que o permitido pelo sistema. ")
                            + QLatin1Char('\n')
                            + QStringLiteral("Favor redimencionar a foto utilizando um programa como o Faststone Viewer, ")
                            + QLatin1Char('\n') + QStringLiteral("que pode ser encontrado no site da Kelbrano"),
                        QStringLiteral("Tamanho excedido !!"), ui::Icon::Error);
        return false;
    }
    EdNomeArq->setText(arquivo);
    // Kept in step with the editor because showEvent writes Caminho back into it; an old value
    // would replace the chosen path if the dialog were shown again.
    Caminho = arquivo;
    CarregaPreview(arquivo);
    EdDescricao->setFocus();
    ArquivoAlterado = true;
    return true;
}

void TFrmparametrosdaImagemImovel::btnProcurarClick()
{
    EscolheArquivo(ui::askOpenFileName(QStringLiteral("Abrir"),
                                       fgFiltroArquivosFoto(QStringLiteral("jpg|*.jpg|jpeg|*.jpeg|Bitmap|*.bmp"))));
}

// Closes the dialog only when path and description hold more than spaces. Date and notes may stay
// empty, and nothing here checks that the file exists.
void TFrmparametrosdaImagemImovel::btnConfirmarClick()
{
    if (EdNomeArq->text().trimmed().isEmpty() || EdDescricao->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Nome de Descrição da Foto são Requeridos  !!"), QStringLiteral("Informativo"),
                        ui::Icon::Information);
        return;
    }
    accept();
}

// Works from the path now in the editor, not from the preview. CarregaImagem reports a failure
// itself, so the window is simply not opened then.
void TFrmparametrosdaImagemImovel::btnTamanhoOriginalClick()
{
    const QString arquivo = EdNomeArq->text();
    if (arquivo.trimmed().isEmpty())
        return;
    TfrmvisualizacaoFotos janela(this);
    if (janela.CarregaImagem(arquivo))
        janela.exec();
}

TfrmvisualizacaoFotos::TfrmvisualizacaoFotos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmvisualizacaoFotos"));
    setWindowTitle(QStringLiteral("Visualização de Fotos"));
    // Created without a parent, since setWidget below makes the scroll area its owner.
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    scbImagem = new QScrollArea(this);
    scbImagem->setObjectName(QStringLiteral("scbImagem"));
    scbImagem->setWidget(Image1);
    scbImagem->setAlignment(Qt::AlignCenter);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 6, 6);
    v->addWidget(scbImagem, 1);
    v->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmvisualizacaoFotos::CarregaImagem(const QString &arquivo)
{
    QString erro;
    const QImage imagem = fgLeImagemFoto(arquivo, &erro);
    if (imagem.isNull()) {
        ui::showMessage(QStringLiteral("Arquivo \"") + arquivo + QStringLiteral("\" não existe no caminho especificado !!"),
                        QStringLiteral("Erro !!"), ui::Icon::Error);
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(imagem));
    // A scroll area does not resize its widget by default, so the label must be given the
    // picture's size or it would show only part of it.
    Image1->resize(imagem.size());
    // Adds room around the picture and for the button row, then limits width and height separately
    // to the screen. With a button 24 high, an 800x600 picture asks for 804x638; a 3000x2000 one
    // with 1920x1080 available is held to 1880x1020 and scrolls.
    QSize tamanho = imagem.size() + QSize(4, btnFechar->sizeHint().height() + 14);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(tela->availableSize() - QSize(40, 60));
    resize(tamanho);
    return true;
}
