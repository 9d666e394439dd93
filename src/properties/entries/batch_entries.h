#pragma once
// "Lançamentos em imóveis": the same series of entries (accounts in instalments) for every
// property of the property search's result, charged to the owners (through the
// administration contract) or to the tenant or buyer of each property. A preview lists the
// rows the entry recorder would write, without writing them.
//
// Every question is asked before the transaction starts, so no lock is held while the user
// decides; then the recorder runs once per property inside one transaction: a stop at any
// property leaves nothing of the batch.

#include "platform/money/currency.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class MaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class RadioGroup;
class clImovel;

// Where the entries go (`cbbLancarEm`): the recorder's modes.
inline constexpr int kLancarProprietario = 1;   // modo_lancamento::ContratoAdm
inline constexpr int kLancarInquilino = 3;      // modo_lancamento::Imovel

struct ParametrosLancamentosImoveis
{
    int natureza = 1;                 // 1 debit, 2 credit
    int tplIsn = 0;                   // the entry type
    QString descricaoTipo;            // its text, for the events
    QDate primeiroVencimento;
    QString sigla;                    // the account title
    QString historico;
    int alvo = kLancarProprietario;   // kLancarProprietario or kLancarInquilino
    bool garantido = false;
    bool prestaContas = false;
    bool pagamentoAdministradora = false;
    int beneficiado = 0;              // person key; 0 none
    int crsIsn = 0;                   // result centre; 0 none
    bool taxa = false;                // the value is a rate over the current rent
    QString valorDigitado;            // the value or rate as typed
    int parcelas = 0;
    int numeroInicial = 0;
    int perIsn = 0;                   // the period (TAB_PER)
};

// The typed value with only its digits and "," kept, as money; 0 when nothing is left.
Currency fgValorDigitadoLancamento(const QString &texto);
// The event text of one property's entries: "Contrato: <account or contract> / Imóvel:
// <address> / Conta: <type> / Valor: <value>"; the owner's side names the administration
// account and the full address.
QString fgTextoEventoLancamentoImovel(bool proprietario, int imoIsn, const QString &conta, const QString &valor);
// The beneficiary picker of the entry windows (right TFR_LOCPES): the last person chosen;
// false when refused, cancelled or nobody was chosen.
bool fgEscolheBeneficiadoLancamento(QWidget *dono, QString *nome, int *pesIsn);
// The value of one property's entries: the typed amount, or the typed rate times the
// property's current rent at the first due date divided by 100, to the nearest cent.
Currency fgValorLancamentoImovel(const ParametrosLancamentosImoveis &p, int imoIsn);
// The question for a property whose contract makes the entry type the other party's
// responsibility; empty when there is nothing to ask. A database error reaches the caller.
QString fgPerguntaResponsabilidadeLancamento(const ParametrosLancamentosImoveis &p, const clImovel &imovel);

// The batch over the properties: in preview (a list given) only the list is filled; in
// generation the entries and one event per property are written in one transaction (the
// caller's when one is open). False when a question was answered No, the recorder failed,
// the user cancelled the progress dialog or an error came (logged); nothing of the batch is
// then written.
bool fgGeraLancamentosImoveis(const ParametrosLancamentosImoveis &p, const QList<clImovel *> &imoveis,
                              QTreeWidget *lista);

class TfrmLancamentosImoveis : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLancamentosImoveis(QWidget *owner = nullptr);

    // The search's result tree, read only.
    void DefineArvore(const QTreeWidget *arvore) { m_arvore = arvore; }

    // Fills the entry-type, result-centre and period lists.
    void CarregaCombos();
    // The checks before a preview or a generation; the first refusal is shown.
    bool ValidaCampos();
    ParametrosLancamentosImoveis Parametros() const;
    // "Visualizar lançamentos" and "&Gerar Lançamentos".
    void btnVisualizarClick();
    void btnGerarClick();
    // "..." beside the result centres: a new result centre.
    void btnNovoCentroClick();
    // "Pesquisa beneficiado": the people search as a picker.
    void btnBeneficiadoClick();

    QTabWidget *pgcLancamentos = nullptr;
    QWidget *tsParametros = nullptr;
    QWidget *tsVisualizacao = nullptr;
    RadioGroup *rdgNatureza = nullptr;
    QComboBox *cbbTipoLancamento = nullptr;
    MaskEdit *medVencimentoInicial = nullptr;
    QTabWidget *pgcDados = nullptr;
    QLineEdit *edTitulo = nullptr;
    QLineEdit *edHistorico = nullptr;
    QComboBox *cbbLancarEm = nullptr;
    QComboBox *cbbGarantido = nullptr;
    QComboBox *cbbPrestaContas = nullptr;
    QCheckBox *ckbPagamentoAdm = nullptr;
    QLineEdit *edBeneficiado = nullptr;
    QPushButton *btnBeneficiado = nullptr;
    QComboBox *cbbCentroResult = nullptr;
    QPushButton *btnNovoCentro = nullptr;
    RadioGroup *rdgTipoValor = nullptr;
    QGroupBox *grbValor = nullptr;
    QLineEdit *edValor = nullptr;
    QSpinBox *spedQtdParcelas = nullptr;
    QSpinBox *spedSeq = nullptr;
    QComboBox *cbbPeriodo = nullptr;
    QTreeWidget *lsvLancamentos = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void carregaCentros(const QString &sql);
    void limpaLista();

    const QTreeWidget *m_arvore = nullptr;
};
