#pragma once
// "Consulta de Grupos de Imóveis": finds property groups by description, exempted charge
// and address and shows them as a tree of groups, their units and the units' exemptions.
// It opens the group, property and entry-type record windows, the group report and the
// group mail-merge file. It is also the group picker:
//
//   if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaCondominio"), true)) return;
//   TfrmConsultaCondominio picker(this);
//   picker.MostraPainelSelecao(true);
//   picker.ModoSelecao = 1;
//   if (picker.ShowModal() == mrOk)
//       for (auto &reg : picker.TomaResultado())            // TRegCondominioEnviado, in order
//           ...the last one is the group chosen
//
// The tree owns the group records it shows; they go when the tree is rebuilt or the window
// closes. The records sent belong to the caller.

#include "core/forms/base_forms.h"
#include "properties/groups/property_groups.h"

#include <memory>
#include <vector>

class MaskEdit;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The record "Enviar" sends: the group's key and description, no units. Every sending is a
// record of its own, so a group may be sent more than once.
class TRegCondominioEnviado : public TRegistroEnviado
{
public:
    TRegCondominioEnviado(int isn, const QString &descricao);

    int Isn;
    QString Descricao;

    int Chave() const override { return m_envio; }
    QString TextoItemEnviado() const override { return Descricao; }

private:
    int m_envio;
};

// What a node of the group tree stands for.
enum class TipoNoGrupo { Nenhum, Grupo, Cabecalho, Unidade, Isencao };

TipoNoGrupo fgTipoNoGrupo(const QTreeWidgetItem *no);
// The record a node carries: the group, the unit or the exemption; nullptr for a heading.
TRegCondominio *fgGrupoDoNo(const QTreeWidgetItem *no);
TRegImoCnd *fgUnidadeDoNo(const QTreeWidgetItem *no);
TRegEncargo *fgIsencaoDoNo(const QTreeWidgetItem *no);

// Deletes the group with its units and their exemptions in one transaction (the caller's
// when one is open). A database error reaches the caller with every row in place.
void fgExcluiGrupo(int cndIsn);

class TfrmConsultaCondominio : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TfrmConsultaCondominio(QWidget *owner = nullptr);
    ~TfrmConsultaCondominio() override;

    int ModoSelecao = 0;    // 1: opened as picker

    // Shows or hides the bottom panel with "Enviar", OK and Cancel.
    void MostraPainelSelecao(bool mostra);

    // "&Dados gerais"
    QLineEdit *edDescricao = nullptr;
    QComboBox *cbbTiposLancamento = nullptr;
    // "Localização"
    QWidget *tsLocalizacao = nullptr;
    QComboBox *cbbPais = nullptr;
    QComboBox *cbbEstado = nullptr;
    QComboBox *cbbLocal = nullptr;
    QComboBox *cbbBairro = nullptr;
    QComboBox *cbbTipoLogradouro = nullptr;
    QLineEdit *edNomeLog = nullptr;
    MaskEdit *medCep = nullptr;
    MaskEdit *medNumero = nullptr;

    QTreeWidget *trvCondominios = nullptr;
    QLabel *stxNumRegistros = nullptr;
    QToolButton *spbMalaDireta = nullptr;
    QToolButton *spbAjuda = nullptr;
    QPushButton *BT_ENV = nullptr;

    QMenu *pmnArvore = nullptr;
    QAction *pmniImprimir = nullptr;
    QAction *pmniNovo = nullptr;
    QAction *pmniEditar = nullptr;
    QAction *pmniExcluir = nullptr;
    QAction *pmniGerarMalaDireta = nullptr;

    // The number of groups the last search put in the tree.
    int NumeroGrupos() const;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_IMPClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_ENVClick();
    void BT_OKClick();
    void spbMalaDiretaClick();
    void spbAjudaClick();

    void cbbPaisClick();
    void cbbEstadoClick();
    void cbbLocalClick();

    void trvCondominiosChange();

    // Builds the tree from the rows of QR_LOC.
    void MontaArvore();
    void MostraImoveisGrupo(QTreeWidgetItem *no);
    void MostraIsencoesImovel(QTreeWidgetItem *no);

protected:
    bool FormKeyDown(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void criaPaginas();
    void criaResultado();
    void carregaCombos();
    // Frees every group record of the tree and removes all nodes.
    void LiberaNosGrupos();
    void habilitaResultado(bool grupos);
    bool ExcluiGrupo(int cndIsn);

    std::vector<std::unique_ptr<TRegCondominio>> m_grupos;
    bool m_liberando = false;
};

// The window created last, while it lives (the group report prints its tree).
inline TfrmConsultaCondominio *frmConsultaCondominio = nullptr;
