#pragma once
// "Opções do Relatório de Imóveis": the dialog the property search prints its result
// through. The user picks one of sixteen layouts, sets the options that layout honours and
// presses "&Imprimir"; the dialog makes the report, previews it, frees it, and stays open
// for a further report until "&Cancelar".
//
// The search hands it its result: the result query, the tree, the counter text and the
// filters it summarises (fgImprimeConsultaImoveis reads them from the search window):
//
//   fgImprimeConsultaImoveis(janela, &janela->QR_LOC, janela->trvImoveis);

#include "properties/reports/simplified_lists.h"

#include <QDialog>
#include <functional>
#include <memory>

class DataSet;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class RadioGroup;

// What the reports read of the search.
struct OrigemRelatorioImoveis
{
    DataSet *QR_LOC = nullptr;                 // the result query (not owned)
    const QTreeWidget *trvImoveis = nullptr;   // the result tree (not owned)
    QString NumRegistros = QStringLiteral("000");   // the counter text stxNumRegistros
    FiltrosConsultaImoveis Filtros;
};

// The filters of model 1's title block, read from the search window's controls by their
// names (cbbPais ... medDataFinal); a control that is missing reads blank.
FiltrosConsultaImoveis fgLeFiltrosConsultaImoveis(const QWidget *janelaBusca);

// A report made by the dialog: its form (owned), its pages, its preview and its PDF.
struct RelatorioEscolhido
{
    QString titulo;
    std::shared_ptr<void> forma;
    std::function<report::PageModel()> paginas;
    std::function<void(QWidget *)> visualiza;
    std::function<bool(const QString &)> exportaPdf;
};

class TfrmOpcaoImpressao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmOpcaoImpressao(QWidget *owner = nullptr);
    ~TfrmOpcaoImpressao() override;

    // The search's adjustment-period texts, "  /  /    " when blank.
    QString DataIniReajuste = QStringLiteral("  /  /    ");
    QString DataFimReajuste = QStringLiteral("  /  /    ");
    OrigemRelatorioImoveis Origem;

    RadioGroup *rgrPrincipal = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *ckbCaracteristica = nullptr;
    QCheckBox *ckbobs = nullptr;
    QCheckBox *ckbImagem = nullptr;
    QCheckBox *ckbproprietario = nullptr;
    QGroupBox *grbValores = nullptr;
    QCheckBox *ckbObsPreenc = nullptr;
    QCheckBox *ckbValoresCaracPreenc = nullptr;
    QCheckBox *ckbOmitirCaracObs = nullptr;
    QCheckBox *ckbDadosProprietario = nullptr;
    RadioGroup *rdgTipoDec = nullptr;
    RadioGroup *rdgTipoValor = nullptr;
    RadioGroup *rdgOrdenarPor = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // Makes the report of the choice with its fields and total label (nullptr when there is
    // none to preview: the owner sort failed).
    std::unique_ptr<RelatorioEscolhido> CriaRelatorio(int indice);
    // Whether a report form is alive now (only while its preview runs).
    bool RelatorioAberto() const { return m_relatorio != nullptr; }

public Q_SLOTS:
    void FormActivate();
    void rgrPrincipalClick();
    void ckbobsClick();
    void BT_OKClick();

protected:
    void showEvent(QShowEvent *e) override;
    // Shows the report's preview; returns when the user closes it.
    virtual void Visualiza(RelatorioEscolhido &relatorio);

private:
    void grupoValores(bool habilitado, bool cinza, bool c, bool d);
    void travaOrdenacao();

    std::unique_ptr<RelatorioEscolhido> m_relatorio;
};

// The font colour of the dialog's grey and black captions (clGray, clBlack).
QColor fgCorTextoOpcao(const QWidget *controle);

// Opens the dialog over the search window's result (modally) and frees it afterwards: the
// counter, the adjustment period and the filters are read from the window's controls.
void fgImprimeConsultaImoveis(QWidget *janelaBusca, DataSet *QR_LOC, const QTreeWidget *trvImoveis);
