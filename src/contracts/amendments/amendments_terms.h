#pragma once
// Single terms of one rent or sale contract changed outside the wizard: the readjustment
// (carried over to the contract's open rent accounts), the charges, and the end date. The
// contract search creates one, sets IsnContrato and DescricaoContrato and shows it modally;
// the dialog loads when it is shown and closes with OK once it stored its change.
//
//   TfrmAlteracaoEncargos encargos(this);
//   encargos.IsnContrato = conIsn;
//   encargos.DescricaoContrato = descricao;
//   encargos.EventoChamador = {4019, texto};          // the search's event, stored with the change
//   if (encargos.exec() == QDialog::Accepted) ...

#include "contracts/amendments/amendment_support.h"

#include <QDialog>
#include <QString>

#include <optional>

#include "platform/money/currency.h"

class MaskEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Alteração de Dados de Reajuste".
class TfrmAlteracaoDadosReajuste : public DialogoAlteracaoContrato
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoDadosReajuste(QWidget *parent = nullptr);

    int IsnContrato = 0;
    QString DescricaoContrato;

    QLabel *stxContrato = nullptr;
    RadioGroup *rdgTemReajuste = nullptr;         // "Sim", "Não"
    MaskEdit *medInicioReajuste = nullptr;
    QComboBox *cbbIndice = nullptr;
    QComboBox *cbbPeriodicidade = nullptr;
    RadioGroup *rdgCarencia = nullptr;            // "Sem Carência", "Até Dia", "Dias"
    QLineEdit *medDiaCarencia = nullptr;
    QLineEdit *medQtdDiasCarencia = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // Reads the contract and the two lists into the controls.
    void Carrega() override;
    // The checks, then the contract and its open rent accounts in one transaction; true
    // (and the dialog accepted) when stored. A refusal or a failure leaves it open.
    bool bbtOKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rdgTemReajusteClick();
    void rdgCarenciaClick();
    bool recusa(const QString &mensagem);
};

// "Alteração de Encargos".
class TfrmAlteracaoEncargos : public DialogoAlteracaoContrato
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoEncargos(QWidget *parent = nullptr);

    int IsnContrato = 0;
    QString DescricaoContrato;

    QLabel *stxContrato = nullptr;
    QLineEdit *medMulta = nullptr;
    QLineEdit *medJuros = nullptr;
    QLineEdit *medPrazoMulta = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void Carrega() override;
    // Leaving a rate edit: empty becomes "0,00", anything else is shown as "#0.00".
    void FormataTaxa(QLineEdit *edit);
    // True when the change was stored (event 4019 written) and the dialog accepted. With
    // nothing changed the dialog closes with Cancel, so that no event is written for it.
    bool bbtOKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Currency m_multaCarregada;
    Currency m_jurosCarregados;
};

// "Alteração de Final de Contrato".
class TfrmAlteracaoFinalContrato : public DialogoAlteracaoContrato
{
    Q_OBJECT

public:
    explicit TfrmAlteracaoFinalContrato(QWidget *parent = nullptr);

    int IsnContrato = 0;
    QString DescricaoContrato;

    QLabel *stxContrato = nullptr;
    MaskEdit *medDataFinal = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void Carrega() override;
    // Stores the date typed, or null for the empty mask; true when stored.
    bool bbtOKClick();
};

// The search's ways in: each shows its dialog for the contract and answers true on OK, the
// search's event written with the change.
bool fgAbreAlteracaoDadosReajuste(QWidget *dono, int conIsn, const QString &descricao, const EventoAlteracao &evento = {});
bool fgAbreAlteracaoEncargos(QWidget *dono, int conIsn, const QString &descricao, const EventoAlteracao &evento = {});
bool fgAbreAlteracaoFinalContrato(QWidget *dono, int conIsn, const QString &descricao, const EventoAlteracao &evento = {});
