#pragma once
// "Cadastro de Grupos de Imóveis": one property group with its description, its optional
// address, its units (properties picked in the property search) and, per unit, the entry
// types it is exempted from. Opened by the group search for a new group and to change one:
//
//   TfrmCadastroCondominio janela(this);
//   janela.IsnGrupo = cndIsn;                 // -1 for a new group
//   janela.IniciaOperacao(cndIsn < 0 ? 0 : 1);
//   if (janela.exec() != QDialog::Rejected) ...search again
//
// Nothing reaches the database before "OK" or "&Gravar": the window edits a TRegCondominio
// and GravaGrupo writes it in one transaction. A group that cannot be loaded is told and the
// window closes with the Cancel result.

#include "core/forms/base_forms.h"
#include "core/forms/record_dialog.h"
#include "platform/db/dataset.h"
#include "properties/groups/property_groups.h"

#include <functional>
#include <memory>
#include <vector>

class clEndereco;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmCadastroCondominio : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmCadastroCondominio(QWidget *parent = nullptr);
    ~TfrmCadastroCondominio() override;

    int IsnGrupo = -1;

    // 0 inclusion, 1 alteration of IsnGrupo.
    void IniciaOperacao(int operacao);

    // The entry types picked for an exemption: the entry-type picker unless a test sets
    // another source.
    std::function<std::vector<std::unique_ptr<TRegistroEnviado>>(QWidget *dono)> EscolheEncargos;

    QLabel *lbTipoOperacao = nullptr;
    QTabWidget *pgcCondominio = nullptr;
    QLineEdit *edDescricao = nullptr;
    clEndereco *clEndereco1 = nullptr;
    QTreeWidget *lsvImoveis = nullptr;
    QToolButton *sbtLocalizaImovel = nullptr;
    QToolButton *sbtExcluiImovel = nullptr;
    QTreeWidget *lsvEncargos = nullptr;
    QToolButton *spbIncluiEncargo = nullptr;
    QToolButton *spbExcluiEncargo = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *BT_CAN = nullptr;

    DataSet qryCadastro;                           // the address the component fills
    std::unique_ptr<TRegCondominio> Grupo;         // the group being edited

    void lsvImoveisClick();
    void sbtLocalizaImovelClick();
    void sbtExcluiImovelClick();
    void spbIncluiEncargoClick();
    void spbExcluiEncargoClick();
    void bbtOkClick();
    void bbtGravarClick();

    // Whether the property is not among the units listed (removed ones do not count).
    bool ImovelNaoListado(int imoIsn) const;
    // Whether the entry type is not among the exemptions listed for the selected unit.
    bool EncargoNaoListado(int tplIsn) const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void done(int resultado) override;

private:
    TRegImoCnd *unidadeSelecionada() const;
    TRegEncargo *encargoSelecionado() const;
    bool descricaoInformada();
    // Copies the address into the group, closes qryCadastro and saves; true when saved.
    bool salva();
    // Saves; when that fails reads the address again so the window stays usable.
    bool salvaOuReabre();
    void abreCadastro(bool novo);
    void falhaCarga();

    int m_operacao = 0;
    bool m_falhouCarga = false;
};
