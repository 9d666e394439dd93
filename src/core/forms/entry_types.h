#pragma once
// The entry types of the accounts (TAB_TPL): the search and picker window, its result
// record, the record window and the dialog that places a type in the owner statements.
// Types below key 100 belong to the system (some are referred to by their fixed keys):
// they open for viewing, only their accounting accounts and statement sequence can be
// changed, and they cannot be deleted. Types the agency creates take keys from 100 up.
//
// A picker:
//   TfrmTipoLancamento picker(this);
//   picker.MostraPainelSelecao();
//   for (auto &reg : picker.Escolhe())                       // one TRegLancamento per "Enviar"
//       use(static_cast<TRegLancamento &>(*reg).Isn);
//
// The record window:
//   if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroTiposLancamento"), true)) return;
//   TfrmCadastroTiposLancamento dlg(this);
//   dlg.Isn = tplIsn;                                        // ignored for an inclusion
//   dlg.Grava = true;                                        // off: the window only shows
//   dlg.IniciaOperacao(tplIsn >= 100 ? opAlteracao : opVisualizacao);
//   dlg.exec();

#include "core/forms/base_forms.h"
#include "core/forms/table_definition.h"
#include "platform/db/dataset.h"

#include "core/forms/record_dialog.h"

class DataSetBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The first key of the types the agency creates.
inline constexpr int kPrimeiroTipoUsuario = 100;

// A type sent by the picker. Every sending is a record of its own: sending a type twice
// gives the caller two records.
class TRegLancamento : public TRegistroEnviado
{
public:
    TRegLancamento(int isn, int tipo, const QString &descricao);

    int Isn;
    int Tipo;
    QString Descricao;

    int Chave() const override { return m_envio; }
    QString TextoItemEnviado() const override { return Descricao; }

private:
    int m_envio;
};

// "Tipos de Lançamento": one type, for inclusion, alteration or viewing.
class TfrmCadastroTiposLancamento : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmCadastroTiposLancamento(QWidget *parent = nullptr);
    ~TfrmCadastroTiposLancamento() override;

    int Isn = -1;
    bool Grava = false;

    // Opens the row of Isn (opInclusao appends a new one); a database error is logged and shown.
    void IniciaOperacao(int operacao);

    QLabel *stxOperacao = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cbxCategoria = nullptr;
    QCheckBox *chkComissao = nullptr;
    QGroupBox *grpOperacoes = nullptr;
    QCheckBox *chkInclusao = nullptr;
    QCheckBox *chkAlteracao = nullptr;
    QCheckBox *chkExclusao = nullptr;
    QCheckBox *chkLancamento = nullptr;
    QComboBox *cbxCpmf = nullptr;
    QLineEdit *edtContaContabil = nullptr;
    QLineEdit *edtContaContrapartida = nullptr;
    QLineEdit *edtSeqPC = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;

    DataSet qryTipos;

private:
    bool Editando() const;
    // Gives a new row its key, checks the required fields and stores the row; true when stored.
    bool Salva();
    void btnOkClick();
    void btnGravarClick();
    void btnCancelarClick();

    TDefTab m_def;
    DataSetBinder *m_binder = nullptr;
};

// "Sequencial para PC": the position of a type in the owner statements.
class TfrmSequencialPC : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmSequencialPC(QWidget *parent = nullptr);
    ~TfrmSequencialPC() override;

    // Opens the type's row for editing; false (the error logged and shown) when it cannot.
    bool Abre(int tplIsn);

    QLabel *lblDescricao = nullptr;
    QLineEdit *edtSeqPC = nullptr;
    QPushButton *btnConfirma = nullptr;

    DataSet qrySequencial;

private:
    void btnConfirmaClick();

    TDefTab m_def;
    DataSetBinder *m_binder = nullptr;
};

// "Consulta de Tipos de Lançamento": the search, and the picker when MostraPainelSelecao
// has been called.
class TfrmTipoLancamento : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TfrmTipoLancamento(QWidget *owner = nullptr);

    // Shows OK, Cancel and "Enviar": the window becomes a picker.
    void MostraPainelSelecao();

    QGroupBox *gbxParametros = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cbxCategoria = nullptr;
    QCheckBox *chkOrdenaSeqPC = nullptr;
    QToolButton *BT_SEQ = nullptr;
    QPushButton *BT_ENV = nullptr;
    QMenu *pmnTipos = nullptr;
    QAction *mniNovo = nullptr;
    QAction *mniEditar = nullptr;
    QAction *mniExcluir = nullptr;
    QAction *mniSequencial = nullptr;

    void HabilitaBotoes() override;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_SEQClick();
    void BT_ENVClick();

private:
    bool HaLinha() const;
    int IsnAtual() const;
    void HabilitaExclusao();
    // Opens the record window for the key in the operation; a refresh follows.
    void AbreCadastro(int isn, int operacao);
};
