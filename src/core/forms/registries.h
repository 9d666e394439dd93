#pragma once
// The registries of the reference tables that people, property, contract and visitor
// records point to, and the launcher that opens them. Each routine declares its table on a
// TDefTab and opens it either as an MDI list window (browsing) or as the modal record
// editor, which returns the key of the record it inserted so the calling record can point
// to it at once:
//
//   const int est = fgCadastraEstados(true, "PAI_ISN = " + QString::number(paiIsn));
//   if (est >= 0) ...                              // the state just registered, in that country
//   fgCadastraLocalidades(false, {});              // the list window, in the MDI area
//
// Correction indices have a dialog of their own, TFR_CadInd (fgCadastraIndice).

#include "core/forms/registry_windows.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QGroupBox;
class QRadioButton;

// The lookup data sets the registries share (countries, locality types, yes/no,
// localities, states). Created at the first use; reopened before a registry shows.
class TDM_DISC : public QObject
{
    Q_OBJECT

public:
    explicit TDM_DISC(QObject *parent = nullptr);

    DataSet *QR_PAI = nullptr;
    DataSet *QR_TLC = nullptr;
    DataSet *QR_ASN = nullptr;
    DataSet *QR_LOC = nullptr;
    DataSet *QR_EST = nullptr;

    // Opens the lookups again (so they show what was registered since); an error is
    // logged and shown.
    void Abre();
};

TDM_DISC &fgDadosCadastros();

// What the launcher created: the list window or the editor, and the definition to declare.
struct TJanelaCadastro
{
    QPointer<TFR_CADMDI> Lista;
    TFR_CADMOD *Editor = nullptr;     // freed by fgExibeCadastro
    TDefTab *Def = nullptr;
};

using TClasseLista = std::function<TFR_CADMDI *()>;
using TClasseEditor = std::function<TFR_CADMOD *()>;

// Creates the member of the window pair the mode needs. Modal: the editor, for an
// insertion, loading no rows, with the foreign key of "COLUMN = value" (a condition
// without '=' fails with "Condição inválida para chave estrangeira"). Otherwise the list
// window with its hooks and key names. A failure is logged and leaves `janela` empty;
// returns whether it was created.
bool fgCriaCadastro(const TClasseLista &classeLista, const TClasseEditor &classeEditor,
                    std::function<void(TFR_CADMDI &)> ajusteTamanho, TJanelaCadastro &janela,
                    const QString &chaveCadastro, const QString &chaveConsulta, const QString &condicaoEstrangeira,
                    bool modal, std::function<void()> aposAbrir);
// Shows what fgCriaCadastro created: the editor modally (returns its record key) or the
// list window in the MDI area (returns -1; the list opens at once unless `abreLista` is
// false, when it waits for the filter combos).
int fgExibeCadastro(TJanelaCadastro &janela, bool modal, bool abreLista = true);

int fgCadastraPaises(bool modal, const QString &condicao);
int fgCadastraEstados(bool modal, const QString &condicao);
int fgCadastraLocalidades(bool modal, const QString &condicao);
int fgCadastraProfissoes(bool modal, const QString &condicao);
int fgCadastraFuncoesEmpresa(bool modal, const QString &condicao);
int fgCadastraFaixasSalariais(bool modal, const QString &condicao);
// Always modal: operation 1 edits and 2 deletes the record of that key; any other inserts.
int fgCadastraTiposPropaganda(int chave, int operacao);

// The correction-index dialog.
class TFR_CadInd : public QDialog
{
    Q_OBJECT

public:
    explicit TFR_CadInd(QWidget *parent = nullptr);
    ~TFR_CadInd() override;

    QLineEdit *DB_NOME = nullptr;
    QLineEdit *DB_SIGLA = nullptr;
    QGroupBox *DB_TIPO = nullptr;
    QRadioButton *rbMonetario = nullptr;
    QRadioButton *rbTaxa = nullptr;
    QComboBox *dblkcbbPeriodo = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BT_CAN = nullptr;
    QPushButton *BT_GRV = nullptr;

    DataSet QR_CAD_IND;
    DataSet qryPeriodo;
    int IndIsn = 0;                   // the index saved

public Q_SLOTS:
    void BT_OKClick();
    void BT_CANClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormShow();
    DataSetBinder *m_binder = nullptr;
    QButtonGroup *m_tipos = nullptr;
    bool m_aberto = false;
};

// Registers a correction index; the key saved, or 0 (no right, cancelled).
int fgCadastraIndice();
