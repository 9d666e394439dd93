#pragma once
// The bases of the browsing and search windows, and the picker protocol.
//
// TFR_MDIFIL: every browsing window. Created without an owner the application owns it and
// the main window places it in its MDI area; created with another window as owner it is
// that window's modal picker (ShowModal). Enter moves to the next control and Esc closes;
// the window sees every key of its controls first (FormKeyDown). CarregaCombos runs once,
// at the first activation: heirs fill their filter combos there.
//
// TFR_LOC: every search window. Heirs put their criteria on pages of PG_PAR, rebuild
// QR_LOC from SqlBase in BT_ATUClick (after calling the base), connect their criteria
// editors to Change() and extend HabilitaBotoes. Keys: F3 new, F2 edit, Ctrl+Del delete,
// Ctrl+P print, Ctrl+Enter search (the handlers check their own preconditions).
//
//   class TFR_LOCPAI : public TFR_LOC {
//   public:
//       explicit TFR_LOCPAI(QWidget *owner = nullptr) : TFR_LOC(owner) {
//           setObjectName("FR_LOCPAI");
//           QR_LOC.sql("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI");
//           GuardaSqlBase();                               // the design SQL
//           QR_LOC.addField("PAI_ISN", FieldType::Integer, "Código", false);
//           QR_LOC.addField("PAI_NOM", FieldType::String, "Nome");
//           ...criteria on TS_NOM, each editor's change signal -> Change()
//       }
//       void BT_ATUClick() override {
//           TFR_LOC::BT_ATUClick();
//           QR_LOC.sql(SqlBase + " WHERE PAI_NOM LIKE :pNome");
//           QR_LOC.param("pNome") = edtNome->text() + "%";
//           AbreResultado();                               // opens QR_LOC, a failure shown
//       }
//       void BT_ENVClick() {                               // the heir's "&Enviar" button
//           EnviaRegistro(std::make_unique<TRegPai>(QR_LOC.value("PAI_ISN").toInt(), ...));
//       }
//   };
//
// The caller of a picker:
//
//   if (!fgVerificaPermissao("TFR_LOCPAI", true)) return;
//   TFR_LOCPAI picker(this);                               // an owner: a modal picker
//   picker.Restricao = "PAI_ISN <> 1";                     // optional, added by the heir
//   if (picker.ShowModal() == mrOk)
//       for (auto &reg : picker.TomaResultado()) ...       // in sending order, now the caller's
//
// The records sent show in the items-sent window until the picker is destroyed.

#include "core/forms/object_lists.h"
#include "platform/db/dataset.h"
#include "platform/ui/mdi_child.h"

#include <QPointer>
#include <memory>
#include <vector>

class QFrame;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QWidget;
class QKeyEvent;
class DataSetModel;

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TFR_MDIFIL : public MdiChildWindow
{
    Q_OBJECT

public:
    explicit TFR_MDIFIL(QWidget *owner = nullptr);
    ~TFR_MDIFIL() override;

    // Whether the application owns the window (an MDI browser) rather than another window.
    bool PertenceAplicacao() const { return m_owner.isNull() && !m_temDono; }
    QWidget *Dono() const { return m_owner.data(); }

    // The window's key and name: its class name (heirs declare Q_OBJECT).
    QString ChaveJanela() const { return QString::fromLatin1(metaObject()->className()); }
    QString NomeJanela() const { return ChaveJanela(); }
    bool Ativado = false;

    // Fills the window's filter combos; runs once per window.
    virtual void CarregaCombos() {}
    // Closes every data set the window owns (its QObject children and those registered).
    void FechaConsultas();
    void RegistraConsulta(DataSet *consulta) { m_consultas << consulta; }
    // Closes the window (its MDI frame too).
    void Fecha();

    // Shows the window modally and returns its modal result (mrCancel when closed otherwise).
    int ShowModal();
    int ModalResult() const { return m_modalResult; }
    // A result other than mrNone ends ShowModal and hides the window.
    void SetModalResult(int resultado);

    // Whether the next MDI child activated still has to be placed at the top left.
    static bool PosicaoDefinida();

public Q_SLOTS:
    void FormActivate() override;

protected:
    // The window's keys, seen before its controls; true when handled.
    virtual bool FormKeyDown(QKeyEvent *e);
    virtual void FormShow();

    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QPointer<QWidget> m_owner;
    bool m_temDono = false;
    QList<QPointer<DataSet>> m_consultas;
    class QEventLoop *m_loop = nullptr;
    int m_modalResult = mrNone;
    bool m_emModal = false;
};

// A record a picker sends back to its caller. `Chave` decides duplicates; the text is the
// line of the items-sent window (an empty line for a record that has none).
class TRegistroEnviado : public ItemObject
{
public:
    virtual int Chave() const = 0;
    virtual QString TextoItemEnviado() const { return {}; }
};

// The items-sent lines of the record kinds that do not show their plain text.
QString fgTextoItemTitulo(int ccoIsn, const QString &descricao);     // "Titulo: 000001234 - ..."
QString fgTextoItemCheque(int numero, const QString &texto);         // "No 000000042 - ..."

class TFR_LOC : public TFR_MDIFIL
{
    Q_OBJECT

public:
    explicit TFR_LOC(QWidget *owner = nullptr);
    ~TFR_LOC() override;

    QFrame *PN_TOP = nullptr;
    QToolButton *BT_ATU = nullptr;
    QToolButton *BT_IMP = nullptr;
    QToolButton *BT_NOV = nullptr;
    QToolButton *BT_EDT = nullptr;
    QToolButton *BT_EXC = nullptr;
    QFrame *PN_PAR = nullptr;
    QTabWidget *PG_PAR = nullptr;
    QWidget *TS_NOM = nullptr;
    QFrame *PN_RES = nullptr;
    QTableView *GD_LOC = nullptr;
    QFrame *PN_BOT = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BT_CAN = nullptr;

    DataSet QR_LOC;
    DataSetModel *DS_LOC = nullptr;

    QString SqlBase;          // the design SQL of QR_LOC; each search starts from it
    QStringList Lista2;       // a second list of texts for heirs
    QString Restricao;        // a picker's restriction (an SQL condition) set by the caller

    // Keeps the SQL of QR_LOC as the base of every search.
    void GuardaSqlBase() { SqlBase = QR_LOC.sqlText(); }
    // A heir's button on PN_TOP, after those already there, disabled until a search finds rows
    // (the heir enables it in HabilitaBotoes).
    QToolButton *AdicionaBotaoTopo(const char *nome, const QString &dica, int iconePadrao);

    virtual void HabilitaBotoes();

    // The records sent so far, in sending order; the caller takes them after mrOk.
    const std::vector<std::unique_ptr<TRegistroEnviado>> &Resultado() const { return m_resultado; }
    std::vector<std::unique_ptr<TRegistroEnviado>> TomaResultado();
    // Appends the record unless one with its key was sent already (then false); announces
    // it in the items-sent window.
    bool EnviaRegistro(std::unique_ptr<TRegistroEnviado> registro);
    // The whole protocol on the caller's side: shows the picker modally and gives the
    // records sent when the user confirms, none when he gives up.
    std::vector<std::unique_ptr<TRegistroEnviado>> Escolhe();

public Q_SLOTS:
    virtual void BT_ATUClick();
    virtual void BT_IMPClick() {}
    virtual void BT_NOVClick() {}
    virtual void BT_EDTClick() {}
    virtual void BT_EXCClick() {}
    void spbFecharClick();
    // The criteria changed: the results are closed so they never disagree with them.
    void Change();

protected:
    // Opens QR_LOC for the search BT_ATUClick built; a failure is logged and shown.
    void AbreResultado();
    bool FormKeyDown(QKeyEvent *e) override;
    void FormShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void QR_LOCAfterOpen();
    void QR_LOCAfterClose();
    // A modal picker: sized so that the result shows at least ten rows and every criteria
    // tab shows without scroll arrows (within the screen), centred over its owner.
    void AjustaSeletor();
    // Keeps a picker inside the screen after it grew.
    void MantemNaTela();
    // The first editor of the criteria page shown takes the focus.
    void FocaPrimeiroFiltro();

    int m_alturaInicial = 0;
    int m_alturaMaxima = 0;
    bool m_seletorAjustado = false;
    std::vector<std::unique_ptr<TRegistroEnviado>> m_resultado;
};

// Where a picker whose frame has that size opens: centred over its owner's frame (over the
// screen's area when the owner's rectangle is empty), then moved inside the screen's area.
QPoint fgPosicaoSeletor(const QSize &moldura, const QRect &dono, const QRect &tela);

// The items-sent window: one line per record a picker has sent.
class TfrmItemsEnviados : public QWidget
{
    Q_OBJECT

public:
    TfrmItemsEnviados();
    ~TfrmItemsEnviados() override;

    QFrame *pnTitulo = nullptr;
    QTreeWidget *lsvItemsEnviados = nullptr;
};

inline TfrmItemsEnviados *frmItemsEnviados = nullptr;

// Shows the items-sent window (created at the desktop's top right the first time) and
// appends the record's line.
void fgAdicionaItemEnviado(const TRegistroEnviado &registro);
// Clears and hides the items-sent window, when it exists.
void fgFechaItensEnviados();
