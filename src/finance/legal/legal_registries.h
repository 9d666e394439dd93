#pragma once
// The small registries a collection process feeds from: occurrence types (TAB_TIO), places
// of process (TAB_LPC) and bailiffs (TAB_OFJ), with the bailiff search that also serves as
// picker; and their common shape, shared with the result centres (TAB_CRS).
//
//   TfrmCadastroLocalProcesso local(this);
//   local.IsnRegistro = -1;
//   local.IniciaOperacao(0);
//   if (local.exec() == QDialog::Accepted) ...      // local.IsnRegistro is the new place

#include "core/dialogs/registration_dialog.h"
#include "core/forms/base_forms.h"
#include "core/legal/legal_process.h"

#include <QStyle>

class MaskEdit;
class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;

// One table, one key and a few text fields: the row of the key is read, then appended to
// (0 inclusion) or edited (1 alteration). A new row gets the next key of the table's prefix,
// taking the following one when another program has just used it.
class TfrmCadastroSimples : public TfrmCadPadrao
{
    Q_OBJECT

public:
    int IsnRegistro = -1;

    void IniciaOperacao(int operacao) override;
    bool GravaRegistro() override;

protected:
    TfrmCadastroSimples(QWidget *parent, const QString &tabela, const QString &prefixo, const QString &textoInclusao,
                        const QString &textoAlteracao);
    // A field of the table: only the visible ones are required.
    void adicionaCampo(const QString &nome, const QString &rotulo, int tamanho, bool visivel);
    // Values a new row takes besides its key, and editors not tied by the binder.
    virtual void antesDeGravar() {}
    virtual void aposIniciar() {}
    void bbtGravarClick() override;

    QString m_tabela;
    QString m_prefixo;
    QString m_textoInclusao;
    QString m_textoAlteracao;
    QWidget *m_primeiro = nullptr;
};

class TfrmCadastroTipoOcorrencia : public TfrmCadastroSimples
{
    Q_OBJECT

public:
    explicit TfrmCadastroTipoOcorrencia(QWidget *parent = nullptr);
    QLineEdit *dbeDescricao = nullptr;

protected:
    void antesDeGravar() override;
};

class TfrmCadastroLocalProcesso : public TfrmCadastroSimples
{
    Q_OBJECT

public:
    explicit TfrmCadastroLocalProcesso(QWidget *parent = nullptr);
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeContato = nullptr;
};

class TfrmCadastroOficialJustica : public TfrmCadastroSimples
{
    Q_OBJECT

public:
    explicit TfrmCadastroOficialJustica(QWidget *parent = nullptr);
    QGroupBox *grbNome = nullptr;
    QGroupBox *grbTelefone = nullptr;
    QLineEdit *dbeNome = nullptr;
    MaskEdit *dbeTelefone = nullptr;

protected:
    void antesDeGravar() override;
    void aposIniciar() override;
};

// A bailiff sent by the search.
class TRegOficialJustica : public TRegistroEnviado
{
public:
    explicit TRegOficialJustica(const clOficialJustica &oficial) : Oficial(oficial) {}
    int Chave() const override { return Oficial.Isn; }
    QString TextoItemEnviado() const override { return Oficial.Nome; }
    clOficialJustica Oficial;
};

// "Consulta de Oficiais de Justiça".
class TfrmConsultaOficialJustica : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TfrmConsultaOficialJustica(QWidget *owner = nullptr);

    // Shows or hides the bottom panel with OK, Cancel and "Enviar".
    void DefineModoSelecao(bool selecao);
    // The last bailiff sent; null when none.
    const clOficialJustica *UltimoEnviado() const;

    QLineEdit *edtNome = nullptr;
    QPushButton *BT_ENV = nullptr;
    QMenu *pmnOficiais = nullptr;
    QAction *mniImprimir = nullptr;
    QAction *mniNovo = nullptr;
    QAction *mniEditar = nullptr;
    QAction *mniExcluir = nullptr;

    void HabilitaBotoes() override;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_ENVClick();

protected:
    void changeEvent(QEvent *e) override;

private:
    bool haLinhaOficial() const;
    void abreCadastroOficial(int isn, int operacao);
};
