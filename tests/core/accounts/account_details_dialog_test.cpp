// The account details dialog: its caption, size, boxes and controls, and what it shows for
// open, paid and season-rent accounts, against values worked out by hand.

#include "core/accounts/account.h"
#include "core/accounts/account_details_dialog.h"
#include "core/services/parameters.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The parse result is dereferenced without a check, so every amount in the tables must be one that
// Currency::parse accepts. They are written with a dot for the decimals, as in "12.34", while the
// dialog shows a comma.
Currency r(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// Looks the label up by its object name. A name that is not found gives "<sem stxValOri>" or the
// like, so the comparison fails and says which label is absent instead of dereferencing a null
// pointer.
QString texto(const TfrmDetalhamentoContas &d, const char *nome)
{
    const auto *l = d.findChild<QLabel *>(QLatin1String(nome));
    return l ? l->text() : QStringLiteral("<sem %1>").arg(QLatin1String(nome));
}

// The order matters: ShowsTheAccountsBreakdown reads the labels in this order and compares them
// with the first eight texts of each case's esperado. A label added or moved here needs the same
// change in every case.
const char *const kValores[] = {"stxValOri", "stxValReajustado", "stxDescontos", "stxValPago",
                                "stxValJur", "stxValMul", "stxValTot", "stxDescPont"};

} // namespace

TEST(AccountDetailsDialog, CaptionSizeBoxesAndControls)
{
    TfrmDetalhamentoContas d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhamento de Contas"));
    EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d.size(), QSize(480, 314));
    EXPECT_EQ(texto(d, "stxTitulo"), QStringLiteral("Detalhamento de Conta"));

    QStringList caixas;
    // Each box is paired with the object name of the first widget inside it, which ties a caption
    // to the label it frames. constFirst needs a non-empty list, so a box must hold at least one
    // widget.
    for (const QGroupBox *g : d.findChildren<QGroupBox *>())
        caixas << g->title() + u'=' + g->findChildren<QWidget *>().constFirst()->objectName();
    // The lists are compared in order, so this also pins the sequence in which findChildren
    // returns the boxes, not just which ones exist.
    EXPECT_EQ(caixas, (QStringList{"Histórico=stxHistorico", "Contrato de Locação=stxCtrLoc",
                                   "Contrato de Administração=stxCtrAdm", "Presta Contas?=rdbSim",
                                   "Valor Original=stxValOri", "Valor reajustado=stxValReajustado",
                                   "Descontos=stxDescontos", "Valor Pago=stxValPago", "Juros=stxValJur",
                                   "Multa=stxValMul", "Valor Total=stxValTot",
                                   "Desconto Pontualidade=stxDescPont"}));
    EXPECT_EQ(d.findChild<QGroupBox *>(QStringLiteral("rdgPrestContas"))->title(), QStringLiteral("Presta Contas?"));
    QStringList opcoes;
    for (const QRadioButton *b : d.rdgPrestContas->findChildren<QRadioButton *>())
        opcoes << b->text();
    EXPECT_EQ(opcoes, (QStringList{"Sim", "Não"}));
    for (const char *nome : kValores) {
        // No account has been given to the dialog yet, so these are the texts it starts with.
        EXPECT_EQ(texto(d, nome), QStringLiteral("0,00")) << nome;
        EXPECT_TRUE(d.findChild<QLabel *>(QLatin1String(nome))->alignment() & Qt::AlignRight) << nome;
    }

    const auto *fechar = d.findChild<QPushButton *>(QStringLiteral("bbtFechar"));
    // Stops the test here if the button is absent, since the next checks dereference the pointer.
    ASSERT_NE(fechar, nullptr);
    EXPECT_EQ(fechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(fechar->toolTip(), QStringLiteral("Confirma operação"));
}

TEST(AccountDetailsDialog, FecharAndEscCloseIt)
{
    for (bool esc : {false, true}) {
        // Each round closes its dialog, so the click and the Esc key both start from a new one.
        TfrmDetalhamentoContas d;
        d.show();
        // Waits until the window is really on screen before sending input. An ASSERT is used
        // because the later check for a hidden dialog only means something if it was shown first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (esc)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            QTest::mouseClick(d.bbtFechar, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << esc;
    }
}

TEST(AccountDetailsDialog, ShowsTheAccountsBreakdown)
{
    // The cases fill these fields by position, and most are texts of the same type, so two amounts
    // swapped in a row would still compile.
    struct Caso
    {
        const char *nome;
        bool temporada;
        // The cases use 0 for an account without payments, 1 for a partly paid one and 2 for a
        // paid one.
        int quitacao;
        bool preContratada;
        const char *original, *desconto, *pontualidade, *correcao, *pagoCorrecao, *pagoDesconto, *pagoOriginal,
            *pagoJuros, *pagoMulta, *pagoCorrecaoMonetaria, *juros, *multa, *devido;
        // Valor Original, Valor reajustado, Descontos, Valor Pago, Juros, Multa, Valor Total,
        // Desconto Pontualidade; then the radio button checked.
        QStringList esperado;
    };
    // In the partly paid case the adjusted value is 2500.00 + 12.34 + 1.66 = 2514.00, open and
    // paid correction together, and the value paid is 1000.00 + 1.66 = 1001.66. In the season case
    // the discount of 40.00 taken in payments shows even though there is a punctuality discount of
    // 30.00.
    const Caso casos[] = {
        // Open, unpaid: 1000.00 - 100.00 = 900.00; adjusted 900.00 + 20.00 correction.
        {"open account without payments", false, 0, true, "1000", "100", "0", "20", "0", "0", "0", "0", "0", "0",
         "5.50", "18.40", "943.90",
         {"900,00", "920,00", "0,00", "0,00", "5,50", "18,40", "943,90", "0,00", "Sim"}},
        // Paid rent with a punctuality discount of 50.00: added back, and no discounts shown;
        // paid 1150.00 + 10.00 correction + 2.00 interest + 3.00 fine + 4.00 monetary correction.
        {"paid rent with a punctuality discount", false, 2, false, "1200", "0", "50", "0", "10", "50", "1150", "2",
         "3", "4", "0", "0", "0",
         {"1.200,00", "1.260,00", "0,00", "1.169,00", "0,00", "0,00", "0,00", "50,00", "Não"}},
        // Partly paid: the payments' discount shows.
        {"partly paid account", false, 1, true, "2500", "0", "0", "12.34", "1.66", "25", "1000", "0", "0", "0",
         "0", "0", "1489.00",
         {"2.500,00", "2.514,00", "25,00", "1.001,66", "0,00", "0,00", "1.489,00", "0,00", "Sim"}},
        // Season rents show no adjusted value.
        {"season rent", true, 2, false, "800", "0", "30", "5", "0", "40", "760", "0", "0", "0", "0", "0", "0",
         {"800,00", "0,00", "40,00", "760,00", "0,00", "0,00", "0,00", "30,00", "Não"}},
    };
    // The flag is global, so its value is kept here and put back after the loop.
    const bool temporada = gTrataAluguelTemporada;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before the dialog is built, so both its constructor and MostraConta run under the
        // case's setting.
        gTrataAluguelTemporada = c.temporada;
        // A new account for each case, so no amount is carried over from the one before.
        clRegConta conta;
        conta.Historico = QStringLiteral("RUA A 10");
        conta.NomeContrato = QStringLiteral("L-0020");
        conta.DescricaoContratoAdm = QStringLiteral("ADM-9");
        conta.Quitacao = c.quitacao;
        conta.PreContratada = c.preContratada;
        conta.ValorOriginal = r(c.original);
        conta.ValorDesconto = r(c.desconto);
        conta.DescontoPontualidade = r(c.pontualidade);
        conta.Correcao = r(c.correcao);
        conta.PagoCorrecao = r(c.pagoCorrecao);
        conta.PagoDesconto = r(c.pagoDesconto);
        conta.PagoOriginal = r(c.pagoOriginal);
        conta.PagoJuros = r(c.pagoJuros);
        conta.PagoMulta = r(c.pagoMulta);
        conta.PagoCorrecaoMonetaria = r(c.pagoCorrecaoMonetaria);
        conta.Juros = r(c.juros);
        conta.Multa = r(c.multa);
        conta.ValorDevido = r(c.devido);

        TfrmDetalhamentoContas d;
        d.MostraConta(conta);
        QStringList mostrado;
        for (const char *nome : kValores)
            mostrado << texto(d, nome);
        // The dash stands for neither button checked. It matches no expected text, so that state
        // fails the case.
        mostrado << (d.rdbSim->isChecked() ? QStringLiteral("Sim") : d.rdbNao->isChecked() ? QStringLiteral("Não")
                                                                                            : QStringLiteral("-"));
        EXPECT_EQ(mostrado, c.esperado);
        EXPECT_EQ(texto(d, "stxHistorico"), QStringLiteral("RUA A 10"));
        EXPECT_EQ(texto(d, "stxCtrLoc"), QStringLiteral("L-0020"));
        EXPECT_EQ(texto(d, "stxCtrAdm"), QStringLiteral("ADM-9"));
    }
    // Reached even when a case fails, because the loop uses EXPECT and not ASSERT. Without it,
    // later tests in the same process would run with the last case's flag, which is true.
    gTrataAluguelTemporada = temporada;
}
