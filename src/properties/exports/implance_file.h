#pragma once
// "Geração de Arquivo para o IMPLANCE": the properties of the search's result in a
// fixed-width file for the IMPLANCE service, one 118-character record per property:
//
//   1-80     the address (type abbreviation, street type, street, number, complement and
//            district), cut to 80 and filled with blanks
//   81-88    the next adjustment date as ddmmyyyy; 30121899 when there is none
//   89-103   the rent in cents, filled with "0" on the left
//   104-118  the latest condominium value, likewise
//
// The file is written aside and put in place only when complete: a cancel or an error
// leaves the path as it was.

#include "properties/exports/export_files.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class RegistroFixo;
class clImovel;

inline constexpr int kTamanhoRegistroImplance = 118;

// The record of one property. A database error reaches the caller.
RegistroFixo fgRegistroImplance(const clImovel &imovel);

// Writes the records of the properties to `caminho`, with the progress dialog; the file is
// replaced only when every record is written. An error is logged; `erro` receives its text.
ResultadoArquivo fgGeraArquivoImplance(const QString &caminho, const QList<clImovel *> &imoveis, QString *erro = nullptr);

class TfrmGeracaoArqImplance : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGeracaoArqImplance(QWidget *owner = nullptr);

    // The search's result tree, read only.
    const QTreeWidget *Arvore = nullptr;

    void spbArqClick();
    void bbtGerarClick();
    // Writes the file named in edArquivo and tells the user how it ended; true when the
    // file is complete (or there was nothing to write).
    bool GeraArquivoImplance();

    QLineEdit *edArquivo = nullptr;
    QToolButton *spbArq = nullptr;
    QPushButton *bbtGerar = nullptr;
    QPushButton *bbtFechar = nullptr;
};
