#pragma once
// The two small dialogs of the type and characteristic editor.
//
// TfrmEditDescCarac, "Descritivo de características": creates or changes a descriptive
// (TAB_DSC, the shared name of characteristics) with its portal tags and writes it at once.
//
//   TfrmEditDescCarac dialogo(this);
//   dialogo.IsnDescritivo = -1;            // a new descriptive; a key to change one
//   dialogo.IniciaOperacao(0);             // 0 insert, 1 change
//   if (dialogo.exec() == mrOk)            // also after "&Gravar" then "&Cancelar"
//       fgCarregaComboDescritivos(cbbDescricaoCarac);
//
// TfrmValoresCaracDescritiva, "Valores para característica descritiva": collects (insert)
// or changes (change) allowed values of a descriptive characteristic, in memory only. In
// insert mode the values created are in gValoresIncluidos, which the caller takes and frees.

#include "core/forms/record_dialog.h"
#include "platform/db/dataset.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clValCarac;

class TfrmEditDescCarac : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmEditDescCarac(QWidget *parent = nullptr);
    ~TfrmEditDescCarac() override;

    int IsnDescritivo = -1;
    // 0: a new record appended; 1: the descriptive IsnDescritivo in edit.
    void IniciaOperacao(int modo);
    // Frees the LugarCerto items' objects, fills the combo with the portal's characteristics
    // (the stored tag selected) and selects the stored export code.
    void MostraCodigoExportacao();
    // True when no descriptive has that name; false when one has or the check fails (logged).
    bool VerificaNomeLivre(const QString &nome);

    DataSet qryDesc;

    QLabel *stxOperacao = nullptr;
    QLineEdit *dbedDescritivo = nullptr;      // DSC_DES
    QLineEdit *dbedAbreviatura = nullptr;     // DSC_DES_ABR
    QComboBox *cbbCaracLG = nullptr;          // DSC_DES_TAG_XML_DN: the tag of the chosen item
    QComboBox *cbbCaracOutros = nullptr;      // DSC_COD_EXP_OUTROS
    QLineEdit *dbedTag1Line = nullptr;        // DSC_DES_TAG_XML_1LINE
    QLineEdit *dbedTagFacil = nullptr;        // DESC_DES_TAG_XML_FACIL
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtCancelar = nullptr;

public Q_SLOTS:
    void bbtOkClick();
    void bbtGravarClick();
    void bbtCancelarClick();
    void reject() override;   // Esc: as "&Cancelar"

private:
    bool grava(bool continua);
    void mostraRegistro();
    void novoRegistro();
    bool m_gravou = false;
    int m_modo = 0;
};

// The values created by the last values dialog in insert mode; the caller owns them.
inline QList<clValCarac *> gValoresIncluidos;

class TfrmValoresCaracDescritiva : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmValoresCaracDescritiva(QWidget *parent = nullptr);

    int IsnCaracteristica = 0;
    // The value changed (change mode); in insert mode the last value created.
    clValCarac *ValorEditado = nullptr;
    // 0: insert, a new empty gValoresIncluidos; 1: change ValorEditado.
    void IniciaOperacao(int modo);

    QLabel *stxOperacao = nullptr;
    QLineEdit *edDescricao = nullptr;
    QLabel *stxDescCarac = nullptr;           // the characteristic's name, set by the caller
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtCancelar = nullptr;

public Q_SLOTS:
    void bbtOkClick();
    void bbtGravarClick();
    void bbtCancelarClick();
    void reject() override;   // Esc: as "&Cancelar"

private:
    void incluiValor();
    int m_modo = 0;
};
