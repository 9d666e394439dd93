#pragma once
// "Inclusão / Alteração de Fotos" (the photo dialog) and "Visualização de Fotos" (a picture
// at full size).
//
//   TFrmparametrosdaImagemImovel d(this);
//   d.Modo = 0; d.Caminho = ultimo; d.lbOperacao->setText("INCLUSÃO DE FOTO");
//   if (d.exec() == QDialog::Accepted) ... d.EdNomeArq, d.EdDescricao, d.medData, d.mObs,
//                                          d.ArquivoAlterado ...

#include "core/forms/record_dialog.h"

#include <QImage>

class MaskEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// A picture box with the "Expandir" switch: stretched to the box, or at its own size.
class CaixaImagem : public QWidget
{
public:
    explicit CaixaImagem(QWidget *pai = nullptr);
    void setImagem(const QImage &imagem);
    const QImage &imagem() const { return m_imagem; }
    void limpa() { setImagem(QImage()); }
    bool Expandir = true;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_imagem;
};

// A file-type list written as "name|pattern|name|pattern" in the form the file prompts
// take ("name (pattern);;name (pattern)").
QString fgFiltroArquivosFoto(const QString &lista);

// Reads a picture file; a null image with the reason in *erro.
QImage fgLeImagemFoto(const QString &arquivo, QString *erro);

class TFrmparametrosdaImagemImovel : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TFrmparametrosdaImagemImovel(QWidget *parent = nullptr);

    int Modo = 0;                 // 0 inclusion, 1 change
    QString Caminho;              // the source file (or the stored file in a change)
    QString Descricao;
    bool ArquivoAlterado = false;

    QLabel *lbOperacao = nullptr;
    QLineEdit *EdNomeArq = nullptr;
    QToolButton *btnProcurar = nullptr;
    QLineEdit *EdDescricao = nullptr;
    MaskEdit *medData = nullptr;
    QPlainTextEdit *mObs = nullptr;
    CaixaImagem *imgImo = nullptr;
    QCheckBox *ckbExpandir = nullptr;
    QPushButton *btnTamanhoOriginal = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Loads the preview from a file (nothing when it is not a picture).
    void CarregaPreview(const QString &arquivo);
    // The search button with a chosen file: the size check, then the path, the preview,
    // the focus on the description and the file-changed flag. False when refused.
    bool EscolheArquivo(const QString &arquivo);
    void btnProcurarClick();
    void btnConfirmarClick();
    void btnTamanhoOriginalClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// "Visualização de Fotos": the picture at its own size and "&Fechar".
class TfrmvisualizacaoFotos : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmvisualizacaoFotos(QWidget *parent = nullptr);
    // Loads the picture and sizes the window to it (within the screen).
    bool CarregaImagem(const QString &arquivo);

    QLabel *Image1 = nullptr;
    QScrollArea *scbImagem = nullptr;
    QPushButton *btnFechar = nullptr;
};
