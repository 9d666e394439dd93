#pragma once
// "Nome e caminho para o arquivo a ser gerado": asks for the name of a file to generate.
// The caller shows it modally and, on OK, reads edNomeARquivo.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmSolicitaArquivo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSolicitaArquivo(QWidget *parent = nullptr);

    QGroupBox *gbArquivoDestino = nullptr;
    // File names keep the case they are given: on this platform "Mala.txt" and
    // "MALA.TXT" are two files.
    QLineEdit *edNomeARquivo = nullptr;
    QToolButton *spbCaminhoArqDestino = nullptr;
    QPushButton *BitBtn1 = nullptr;   // "&OK"
    QPushButton *BitBtn2 = nullptr;   // "&Fechar"

private:
    void spbCaminhoArqDestinoClick();
    void BitBtn1Click();
};

// Shows the prompt modally (owned by the application) and answers the name typed, or ""
// when the user closes it without one.
QString fgSolicitaNomeArquivo();
