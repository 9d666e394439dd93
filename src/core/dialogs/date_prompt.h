#pragma once
// "Informação de data": the small modal dialog that asks for a processing date.

#include <QDate>
#include <QDialog>

class MaskEdit;
class QLabel;
class QPushButton;

class TfrmRequisitaData : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRequisitaData(QWidget *parent = nullptr);

    // The typed date; invalid when the edit holds none.
    QDate data() const;

    QLabel *lbDataProcessamento = nullptr;
    MaskEdit *medDataProcessamento = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bbtOkClick();
};

// Asks for a date: true and the date when the user confirms, false when he cancels.
bool fgRequisitaData(QDate &data);
