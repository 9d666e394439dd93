#pragma once
// "Geração de dados de imóveis para exportação": the properties of the search's tree that
// are available (IMO_STA 4) or of purpose 4, with their texts and photo list, in the
// fixed-width file "imoveis_velmaro.txt" of the output folder (PRM_DES_DIR_OUT), Windows
// code page 1252, CR LF after every record:
//
//   01 header (69)            02 property (497)      03 highlight texts (512)
//   04 texts (2 + 255 + up to 255)                    05 photo (77)      06 closing (14)
//
// The file is written beside the old one and put in its place only when the run ends
// well: a failed run leaves the previous file as it was.

#include "platform/money/currency.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The field rules of the file.
QString fgCampoTextoExportacao(const QString &texto, int largura);     // blanks on the right, or cut
QString fgCampoNumeroExportacao(const QString &texto, int largura);    // zeros on the left, or cut keeping the first
QString fgCampoValorExportacao(const Currency &valor, int largura);    // two implied decimals, as a number
QString fgCampoSimNaoExportacao(int valor);                            // "1" for 1, else "0"

class TfrmGeracaoDadosImoveisExportacao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGeracaoDadosImoveisExportacao(QWidget *parent = nullptr);

    // Set by the caller: the search's tree (read only) and the number of properties in it.
    const QTreeWidget *ArvoreImoveis = nullptr;
    int QuantidadeImoveis = 0;

    static QString NomeArquivo() { return QStringLiteral("imoveis_velmaro.txt"); }

    // "&Atualizar": writes the file and tells how it ended.
    void bbtAtualizarClick();
    // Writes the file; false after logging the failure (the previous file stays).
    bool GeraArquivoExportacao();

    QLabel *imgFigura = nullptr;
    QLabel *lbRegistros = nullptr;
    QLabel *stxQtdReg = nullptr;
    QProgressBar *gagProgresso = nullptr;
    QLabel *lbMsg = nullptr;
    QPushButton *bbtAtualizar = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtFechar = nullptr;

private:
    bool m_rodando = false;
};
