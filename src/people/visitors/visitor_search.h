#pragma once
// "Consulta de Visitantes": the visitors of TAB_CLP found by name, attendant, advertising
// medium, registration period, CPF and pretension. Owned by the application it is the MDI
// browser from which visitors are created, edited, deleted, printed and matched against
// the properties; with ModoSelecao set by its owner it is the visitor picker:
//
//   TFR_LOCCLP picker(this);
//   picker.ModoSelecao = true;
//   if (picker.ShowModal() == mrOk)
//       if (const TRegClp *v = picker.UltimoEnviado()) ...   // the last visitor sent

#include "core/forms/base_forms.h"
#include "platform/money/currency.h"

#include <memory>

class MaskEdit;
class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class TRe_LocClp;

// A visitor the picker sent back; texts as stored.
class TRegClp : public TRegistroEnviado
{
public:
    int ClpIsn = 0;
    QString Nome;
    QString Identidade;
    QString OrgaoEmissor;
    QString Cpf;
    QString Endereco;
    QString Fone;
    QString Fone2;
    QString Fone3;

    int Chave() const override { return ClpIsn; }
    QString TextoItemEnviado() const override { return Nome; }
};

// The property search's ranges for a visitor's preference: from 80 % to 100 % of his
// area and of his rent (the 20 % taken off in currency precision).
struct FaixasPreferencia
{
    double areaInicial = 0;
    double areaFinal = 0;
    Currency aluguelInicial;
    Currency aluguelFinal;
};
FaixasPreferencia fgFaixasPreferenciaVisitante(int area, Currency aluguel);

class TFR_LOCCLP : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TFR_LOCCLP(QWidget *owner = nullptr);
    ~TFR_LOCCLP() override;

    bool ModoSelecao = false;

    // Criteria.
    QLineEdit *ED_NOM = nullptr;
    QLineEdit *edCorretor = nullptr;
    QToolButton *spbPesquisaCorretor = nullptr;
    QToolButton *spbLimpaCorretor = nullptr;
    QComboBox *cbbTipoPropaganda = nullptr;
    MaskEdit *medDataIni = nullptr;
    MaskEdit *medDataFim = nullptr;
    MaskEdit *medCPF = nullptr;
    QGroupBox *rdgPretensao = nullptr;
    QButtonGroup *grupoPretensao = nullptr;

    // Result.
    QFrame *Panel1 = nullptr;
    QLabel *stxNumRegistros = nullptr;
    QPushButton *BT_ENV = nullptr;
    QMenu *MP_GRID = nullptr;
    QAction *pmniImprimir = nullptr;
    QAction *MN_NOV = nullptr;
    QAction *pmniEditar = nullptr;
    QAction *pmniExcluir = nullptr;
    QAction *pmnuConsultaImoveis = nullptr;

    // The attendant chosen (the key the system kept in the edit's Tag; 0 for none).
    int CorretorIsn() const { return m_corretor; }
    void DefineCorretor(int pesIsn, const QString &nome);
    // The pretension chosen: 0 "<todas>", 1 "Alugar", 2 "Administrar".
    void DefinePretensao(int item);

    // The visitors sent so far, in sending order (the window still owns them).
    std::vector<const TRegClp *> ListaEnviados() const;
    const TRegClp *UltimoEnviado() const;

    // The list report of the current result, its captions set (not yet shown).
    std::unique_ptr<TRe_LocClp> MontaRelatorio();

    void CarregaCombos() override;
    void HabilitaBotoes() override;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_IMPClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_ENVClick();
    void spbPesquisaCorretorClick();
    void spbLimpaCorretorClick();
    void pmnuConsultaImoveisClick();

protected:
    bool FormKeyDown(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void edCorretorExit();
    // Opens the visitor record; true when the user confirmed it.
    bool AbreCadastro(int modo, int clpIsn);

    int m_corretor = 0;
};
