#pragma once
// The three small dialogs of the contract wizard's properties page. The caller creates the
// dialog, fills it, shows it modally, reads the result on OK and frees it.
//
//   TfrmEditDesconto desconto(this);           // a discount as value or percentage
//   desconto.DefineValorImovel(imovel.Valor);
//   desconto.DefineValorDesconto(imovel.Desconto);
//   if (desconto.exec() == QDialog::Accepted)
//       imovel.Desconto = desconto.ValorDesconto();
//
//   TfrmAlteraValorImovel valor(this);         // a new rent or sale value
//   valor.AcrescentaTitulo(" p/aluguel");
//   valor.stxValorAtual->setText(formatCurr("#,##0.00", imovel.Valor));
//   if (valor.exec() == QDialog::Accepted) ... valor.medNovoValor->text() ...
//
//   TfrmReservasDoImovel reservas(this);       // "include it anyway?" for a reserved property
//   reservas.redTexto->setPlainText(aviso);
//   reservas.CarregaReservas(imoIsn);
//   if (reservas.exec() == QDialog::Accepted) ...

#include "core/forms/record_dialog.h"
#include "platform/money/currency.h"

#include <memory>
#include <vector>

class MaskEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class clReserva;

// "Alterar valor do desconto": the discount of a property per instalment or for punctuality,
// typed as a value or as a percentage of the property's value; each one shows the other.
class TfrmEditDesconto : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmEditDesconto(QWidget *parent = nullptr);

    QLabel *stxValorImovel = nullptr;
    MaskEdit *medPercentDesc = nullptr;
    QLineEdit *medValorDesc = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void DefineValorImovel(Currency valor);
    // Keeps and shows the discount, and shows its percentage of the property's value (0,00
    // when the property has no value).
    void DefineValorDesconto(Currency valor);
    // Keeps and shows the percentage, and sets the discount it gives.
    void DefinePercentualDesconto(float percentual);

    Currency ValorImovel() const { return m_valorImovel; }
    Currency ValorDesconto() const { return m_valorDesconto; }
    float PercentualDesconto() const { return m_percentual; }

    // The focus leaving the editors: false (the user told, the focus kept) for a text that
    // is no number.
    bool medValorDescExit();
    bool medPercentDescExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Currency m_valorImovel;
    Currency m_valorDesconto;
    float m_percentual = 0;
    bool m_definindo = false;   // one Define... is calling the other
    QString m_percentualMostrado;   // the percentage's text as last shown
    QString m_valorMostrado;        // the discount's text as last shown
};

// "Alteração de valor": the new rent or sale value of a property.
class TfrmAlteraValorImovel : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmAlteraValorImovel(QWidget *parent = nullptr);

    QLabel *stxValorAtual = nullptr;
    MaskEdit *medNovoValor = nullptr;
    QPushButton *bbtConfirma = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // Appends the text to the caption (" p/venda", " p/aluguel").
    void AcrescentaTitulo(const QString &texto);
};

// "Atenção !!": the valid reservations of a property the user is adding to a contract; OK
// ("&Incluir") adds it anyway.
class TfrmReservasDoImovel : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmReservasDoImovel(QWidget *parent = nullptr);
    ~TfrmReservasDoImovel() override;

    QPlainTextEdit *redTexto = nullptr;
    QTreeWidget *lsvReservasdoImovel = nullptr;
    QMenu *pmnReservas = nullptr;
    QMenu *mniEditar = nullptr;             // "&Editar": the selected reservation's pages
    QPushButton *bbtIncluir = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // Lists the reservations in force now (status 1, valid until now or later) that hold
    // the property. A database error is logged and shown; the list stays as far as it got.
    void CarregaReservas(int imoIsn);
    // The reservation of a list item (the dialog owns it).
    clReserva *Reserva(int linha) const;
    // Rebuilds "&Editar" for the selected reservation (disabled without one).
    void MontaMenuEditar();

private:
    std::vector<std::unique_ptr<clReserva>> m_reservas;
};

// The notice the wizard shows above the reservations of a property it is adding.
QString fgAvisoReservasImovel(const QString &descricaoImovel);
