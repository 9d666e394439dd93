#pragma once
// The commercial activities register: one main activity of TAB_ATC with its secondary
// activities, opened modally by the person record and by the contract windows.
//
//   TFR_CADATC janela(this);
//   janela.AtcIsn = atcIsn;          // -1: a new activity (and "&Gravar" to record several)
//   if (janela.exec() == QDialog::Accepted) ...
//
// The secondary activities are edited in a grid whose changes wait until "&OK" (or
// "&Gravar") applies them all in one transaction, each new row taking its key at that
// moment. When the database refuses one of them nothing of the list is stored, the user's
// edits stay in the grid and the window stays open.

#include "platform/db/dataset.h"

#include <QDialog>

class DataSetBinder;
class DataSetGrid;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFR_CADATC : public QDialog
{
    Q_OBJECT

public:
    explicit TFR_CADATC(QWidget *parent = nullptr);
    ~TFR_CADATC() override;

    // The main activity to show; -1 asks for a new one. Set before showing.
    int AtcIsn = 0;

    DataSet QR_ATC;        // the main activity
    DataSet QR_ATC_SEC;    // its secondary activities, with cached updates

    QGroupBox *GB_ATC_PRI = nullptr;
    QLineEdit *ED_ATC_NOM = nullptr;
    QCheckBox *CB_SUB_TRIB = nullptr;
    QGroupBox *GB_ATC_SEC = nullptr;
    DataSetGrid *DB_REP = nullptr;
    QToolButton *nbDelete = nullptr;
    QToolButton *nbCancel = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BT_CAN = nullptr;
    QPushButton *BT_GRV = nullptr;

    void FormShow();
    void BT_OKClick();
    void BT_GRVClick();
    void BT_CANClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void abreSecundarias();
    bool secundariaBeforePost(DataSet &ds);
    // Posts the main row when it is being edited; false (the user told why) keeps the window.
    bool gravaPrincipal();
    // Applies and commits the pending secondary changes in one transaction.
    bool aplicaSecundarias();
    // Ends the edits of the window's editors (the focus leaving them).
    void terminaEdicoes();
    void descarta();

    DataSetBinder *m_binder = nullptr;
    int m_proximaChave = 0;      // provisional key of the next new secondary row
    bool m_mostrada = false;
};
