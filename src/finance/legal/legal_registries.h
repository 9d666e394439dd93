#pragma once
// The small registries a collection process feeds from: occurrence types (TAB_TIO), places
// of process (TAB_LPC) and bailiffs (TAB_OFJ), with the bailiff search that also serves as
// picker. Their common shape is the simple registry.
//
//   TfrmCadastroLocalProcesso local(this);
//   local.IsnRegistro = -1;
//   local.IniciaOperacao(0);
//   if (local.exec() == QDialog::Accepted) ...      // local.IsnRegistro is the new place

#include "core/dialogs/registration_dialog.h"
#include "core/forms/base_forms.h"
#include "core/forms/simple_registry.h"
#include "core/legal/legal_process.h"

#include <QStyle>

class MaskEdit;
class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;

class TfrmCadastroTipoOcorrencia : public TfrmCadastroSimples
{
    Q_OBJECT

public:
    explicit TfrmCadastroTipoOcorrencia(QWidget *parent = nullptr);
    QLineEdit *dbeDescricao = nullptr;

protected:
    bool antesDeGravar() override;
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
    bool antesDeGravar() override;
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
