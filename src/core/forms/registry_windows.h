#pragma once
// The generic registry windows of the small reference tables (countries, states,
// localities...), built from a table definition instead of a designed form:
//
// TFR_CADMDI  the list window: a tool strip and a grid over QR_CAD, driven by its TDefTab;
//             new, edit and delete open the record editor, print lays out TRE_Rel.
// TFR_CADCMB  the list window with cascading filter combos (a TListaCombo on the tool
//             strip): the list shows the rows of what is selected in the most specific combo.
// TFR_CADMOD  the modal record editor: one label and one editor per visible field, laid out
//             at run time; insertion, alteration or deletion of one record.
// TRE_Rel     the list report: one column per visible field of the owner's QR_CAD.
//
//   auto *w = new TFR_CADCMB;                             // owned by the application
//   TDefTab &def = *w->DefTab;
//   def.Tabela = "TAB_EST"; def.Titulo = "Estados";
//   def.CampoChave = def.PegaCampo(def.AddCampo("EST_ISN", "ISN", 3, false));
//   ...
//   w->AdicionaCombo("TAB_PAI", "PAI_ISN", fgCadastraPaises, "País", "PAI_NOM");
//   def.MontaSelect(); def.PreparaTabela();
//   fgMostraFilhoMdi(w);                                  // the list opens on a selection
//
// Store errors of the list and the editor are logged (" Erro tela de cadastro padrão .. ")
// and shown with the database-error box of the operation; the record stays unsaved.

#include "core/dialogs/logo.h"
#include "core/forms/base_forms.h"
#include "core/forms/table_definition.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class DataSetBinder;

// A registration routine of a reference table: (modal, foreign-key condition) -> the key
// of the record saved in the editor, -1 when none.
using TRotinaCadastro = std::function<int(bool modal, const QString &condicao)>;

// One filter combo: label, drop-down list and its "..." registration button.
class TRegCombo
{
public:
    QLabel *Rotulo = nullptr;
    QComboBox *Combo = nullptr;
    QToolButton *Botao = nullptr;
    QString Tabela;
    QString CampoChave;
    QString CampoLista;
    QString Condicao;           // imposed by the next combo up ("PAI_ISN = 5"), or ""
    int UltimaChave = -1;
    TRotinaCadastro Cadastro;
    int Indice = 0;

    // The key of the selected item, -1 when none is selected.
    int ChaveSelecionada() const;
    bool Selecionado() const { return ChaveSelecionada() >= 0; }
    // Fills the combo from its table (the condition applied); one item alone is selected.
    // False when the items could not be read (the error has been logged and shown).
    bool Carrega();
};

// The filter combos of a window: index 0 the most specific, the last the most general.
class TListaCombo : public QObject
{
    Q_OBJECT

public:
    TListaCombo(QWidget *painel, int topo, int esquerda, QObject *parent = nullptr);
    ~TListaCombo() override;

    int CombosPorLinha = 1;
    int Topo;
    int Esquerda;
    QWidget *Painel;
    int PrimeiraOrdem = 0;
    // The window hears of every change: (index, the condition the combo's selection imposes).
    std::function<void(int, const QString &)> AoMudar;

    int Adiciona(const QString &tabela, const QString &campoChave, TRotinaCadastro cadastro,
                 const QString &rotulo, const QString &campoLista);
    int Conta() const { return int(m_itens.size()); }
    TRegCombo &Item(int i) { return *m_itens[size_t(i)]; }

    // Lays the combo blocks out on the panel; returns the size they take.
    QSize Organiza();
    QSize Tamanho() const { return m_tamanho; }
    // A change in combo k (see the cascade in the .cpp).
    void Muda(int k);
    // "..." (or F12): registers a record of the combo's table and selects it.
    void Cadastra(int k);
    // Reloads every combo, most general first, keeping what is still selectable.
    void CarregaTodos();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    std::vector<std::unique_ptr<TRegCombo>> m_itens;
    QSize m_tamanho;
    bool m_carregando = false;
};

class TRE_Rel;

class TFR_CADMDI : public TFR_MDIFIL
{
    Q_OBJECT

public:
    explicit TFR_CADMDI(QWidget *owner = nullptr);
    ~TFR_CADMDI() override;

    QFrame *PN_TOL = nullptr;
    QToolButton *BT_ATU = nullptr;
    QToolButton *BT_IMP = nullptr;
    QToolButton *BT_NOV = nullptr;
    QToolButton *BT_EDT = nullptr;
    QToolButton *BT_EXC = nullptr;
    QToolButton *spbAjuda = nullptr;
    QTableView *GD_CAD = nullptr;
    DataSet QR_CAD;
    DataSetModel *DS_CAD = nullptr;
    QMenu *MN_CAD = nullptr;
    QAction *MN_NOV = nullptr;
    QAction *MN_EDT = nullptr;
    QAction *MN_EXC = nullptr;
    QAction *MN_FIL = nullptr;
    QAction *MN_IMP = nullptr;
    QAction *MN_ATU = nullptr;

    // The registry's table, over QR_CAD.
    std::unique_ptr<TDefTab> DefTab;
    // The report class: makes the list report of this window (none: printing does nothing).
    std::function<std::unique_ptr<TRE_Rel>(TFR_CADMDI *)> ClasseRelatorio;
    // Runs after QR_CAD opens.
    std::function<void()> AposAbrir;
    // Replaces the sizing on show.
    std::function<void(TFR_CADMDI &)> AjustaTamanho;
    QString ChaveCadastro;
    QString ChaveConsulta;
    // The filter combos (none in the plain list window).
    std::unique_ptr<TListaCombo> ListaCombos;

    // Every list window alive, so a closed one is never reached through a stale pointer.
    static bool Vivo(const TFR_CADMDI *janela);

    virtual void ExecutaOperacao(int operacao);
    virtual void HabilitaBotoes();
    virtual void AtualizaConsulta();
    virtual void DefineRelatorio();
    virtual int PegaCombosPorLinha() const { return 0; }
    virtual void DefineCombosPorLinha(int) {}
    virtual int AdicionaCombo(const QString &, const QString &, TRotinaCadastro, const QString &, const QString &)
    {
        return -1;
    }

    // The list report laid out for printing: title "Relação de " + Titulo; nullptr without a
    // report class.
    std::unique_ptr<TRE_Rel> MontaImpressao();

    // The width the columns of the visible fields need.
    int LarguraNecessaria() const;

public Q_SLOTS:
    void BT_NOVClick();
    void BT_EDTClick();
    void BT_EXCClick();
    void BT_ATUClick();
    void BT_IMPClick();

protected:
    bool FormKeyDown(QKeyEvent *e) override;
    void FormShow() override;

private:
    bool m_mostrado = false;
};

class TFR_CADCMB : public TFR_CADMDI
{
    Q_OBJECT

public:
    explicit TFR_CADCMB(QWidget *owner = nullptr);

    int AdicionaCombo(const QString &tabela, const QString &campoChave, TRotinaCadastro cadastro,
                      const QString &rotulo, const QString &campoLista) override;
    int PegaCombosPorLinha() const override;
    void DefineCombosPorLinha(int n) override;
    void CarregaCombos() override;
    void HabilitaBotoes() override;
    void AtualizaConsulta() override;
    void DefineRelatorio() override;

protected:
    void FormShow() override;

private:
    void ComboMudou(int k, const QString &condicao);
    int m_alturaPainel = 0;
};

class TFR_CADMOD : public QDialog
{
    Q_OBJECT

public:
    // `owner`: the list window whose record is edited, or nullptr (the editor keeps a
    // query and a definition of its own).
    explicit TFR_CADMOD(TFR_CADMDI *owner = nullptr);
    ~TFR_CADMOD() override;

    QLabel *PN_OPE = nullptr;
    QFrame *PN_DET = nullptr;
    QFrame *PN_BOT = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BT_GRV = nullptr;
    QPushButton *BT_CAN = nullptr;
    DataSet QR_CAD;

    int Operacao = 0;                 // 0 insertion, 1 alteration, 2 deletion
    DataSet *Dados = nullptr;
    TDefTab *Def = nullptr;
    int ChaveResultado = -1;
    QString CampoEstrangeiro;
    int ValorEstrangeiro = 0;
    QString ChaveJanela;

    // The editor of field i of the data set (nullptr for a field not shown).
    QWidget *Editor(int campo) const;

public Q_SLOTS:
    void BT_OKClick();
    void BT_GRVClick();
    void BT_CANClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormShow();
    // Stores the record as the operation says; false when it stays unsaved.
    bool Grava();

    QPointer<TFR_CADMDI> m_lista;
    std::unique_ptr<TDefTab> m_defPropria;
    DataSetBinder *m_binder = nullptr;
    QVector<QPair<int, QWidget *>> m_editores;
    bool m_montado = false;
};

class TRE_Rel
{
public:
    explicit TRE_Rel(QWidget *owner);
    virtual ~TRE_Rel();

    report::Report RR_REL;
    ImagemRelatorio QRImage1;
    QString Titulo;

    // Builds the column titles and the detail of the owner's visible fields. Throws
    // std::runtime_error "Mensagem do RRel\rForm chamador não é um TFR_CADMDI" without a
    // list window as owner.
    virtual void MontaRelatorio();
    // Loads the agency's logo into the page header (before printing).
    void CarregaLogomarca();

private:
    QPointer<QWidget> m_owner;
    report::Band *m_cabecalho = nullptr;
};

// Whatever the user types in the editor shows in upper case, the cursor kept where it was.
void fgEditaEmMaiusculas(QLineEdit *editor);

// Places the window in the main window's MDI area (shown on its own when there is none).
void fgMostraFilhoMdi(QWidget *janela);
