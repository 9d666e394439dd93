/*
 * Runs the tenant profile against database rows and reads back what its windows and printed report
 * show. The fixture inserts accounts, payments and cheques, and the profile window computes its
 * scores from them. The accounts and cheques it holds are then handed to the two detail windows,
 * so one set of rows is followed from the tables to the list texts. The report test instead builds
 * its accounts in memory and inspects the laid-out page. Rows must exist before the window is
 * opened, because its results are checked straight after Abre().
 */
#include "support/account_fixture.h"

#include "people/handover/people_tools.h"
#include "people/people_tools_registration.h"
#include "people/tenants/tenant_accounts_report.h"
#include "people/tenants/tenant_profile.h"
#include "people/tenants/tenant_scores.h"
#include "platform/format/number_format.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Rows for the profile and short ways to open it and read its lists. A test calls quatroContas()
// before cheque(), since a cheque hangs on a payment that must already be stored, and both before
// abre().
class TenantProfileDbTest : public AccountEngineDbTest
{
protected:
    // Ana's four past-due rent accounts of contract 20 (no grace): on time, due on a
    // Saturday and paid on Monday, 15 days late, on time.
    void quatroContas()
    {
        // Four scoring accounts make each worth 100 / 4 = 25 points. Changing how many there are
        // shifts the scores the tests below expect.
        rows().account(40).receivable().entryType(2).contract(20).person(7).due(dia(3, 2, 2025)).value(reais("1000"))
            .payment(dia(3, 2, 2025), reais("1000"));
        rows().account(41).receivable().entryType(2).contract(20).person(7).due(dia(15, 2, 2025)).value(reais("1000"))
            .payment(dia(17, 2, 2025), reais("1000"));
        rows().account(42).receivable().entryType(2).contract(20).person(7).due(dia(5, 3, 2025)).value(reais("1000"))
            .payment(dia(20, 3, 2025), reais("1000"));
        rows().account(43).receivable().entryType(2).contract(20).person(7).due(dia(10, 3, 2025)).value(reais("1000"))
            .payment(dia(10, 3, 2025), reais("1000"));
        // Not hers to score: renegotiated, without a contract, another person's.
        rows().account(44).receivable().entryType(2).contract(20).person(7).due(dia(3, 2, 2025)).value(reais("10"))
            .cancelled(dia(4, 2, 2025));
        // This one has neither a contract nor a payment. If it were scored, the weight of each
        // account would fall from 25 to 20.
        rows().account(45).receivable().entryType(32).person(7).due(dia(3, 2, 2025)).value(reais("10"));
        // Person 8 has an account on the same contract 20, so filtering by contract alone would
        // let it in; the person has to be part of the selection too.
        rows().person(8).name(QStringLiteral("OUTRO"));
        rows().account(46).receivable().entryType(2).contract(20).person(8).due(dia(3, 2, 2025)).value(reais("10"))
            .payment(dia(3, 2, 2025), reais("10"));
    }

    int pagamentoDe(int ccoIsn)
    {
        // Each account of this fixture that is given a payment has exactly one, so a single value
        // identifies it. For an account without a payment there is no row to read, and the cheque
        // would be tied to no real payment.
        return scalar(QStringLiteral("SELECT PAG_ISN FROM TAB_PPG WHERE CCO_ISN = %1").arg(ccoIsn)).toInt();
    }

    // Stores a cheque of 1000 against the payment of account ccoIsn. The bank and agency are codes
    // as text, which need not exist in TAB_BCO or TAB_AGE. The number is 500 plus the key, so
    // cheque 1 is listed as 501.
    void cheque(int isn, int ccoIsn, int situacao, const char *banco, const char *agencia)
    {
        rows().row("TAB_CHQ").set("CHQ_ISN", isn).set("PAG_ISN", pagamentoDe(ccoIsn)).set("CHQ_TIP_SIT", situacao)
            .set("CHQ_COD_BAN", banco).set("CHQ_COD_AGE", agencia).set("CHQ_NUM", QString::number(500 + isn))
            .set("CHQ_NUM_CTA", "12345-6").set("CHQ_DAT", dia(1, 2, 2025)).set("CHQ_NOM", "ANA LOCATÁRIA")
            .set("CHQ_VAL", reais("1000"));
    }

    // Opens the profile for a person the way a user would see it. The caller owns the window and
    // must keep the pointer while reading its widgets or the accounts and cheques it returns.
    std::unique_ptr<TfrmPerfilInquilino> abre(int pesIsn, const QString &nome)
    {
        auto w = std::make_unique<TfrmPerfilInquilino>();
        w->Abre(pesIsn, nome);
        w->show();
        return w;
    }

    // Gives a list row as its column texts, so one comparison checks both the values and the
    // column order.
    static QStringList linha(const QTreeWidgetItem *item)
    {
        QStringList out;
        for (int i = 0; i < item->columnCount(); ++i)
            out << item->text(i);
        return out;
    }
};

TEST_F(TenantProfileDbTest, TheDeadlineMovesToABusinessDayOrTheContractsGrace)
{
    // With Monday 3 March a holiday, an account due on Saturday 1 March has its first business day
    // on Tuesday the 4th, which two of the cases below depend on.
    rows().row("TAB_FER").set("FER_ISN", 1).set("FER_DAT", dia(3, 3, 2025));   // a Monday holiday
    struct Case { QDate vencimento; int dia; int dias; QDate prazo; };
    const Case cases[] = {
        {dia(15, 2, 2025), 0, 0, dia(17, 2, 2025)},    // Saturday: the Monday
        {dia(1, 3, 2025), 0, 0, dia(4, 3, 2025)},      // Saturday, Monday a holiday: the Tuesday
        {dia(5, 3, 2025), 10, 0, dia(10, 3, 2025)},    // grace until the 10th, due the 5th
        {dia(15, 3, 2025), 10, 0, dia(10, 4, 2025)},   // due the 15th: the 10th of the next month
        {dia(7, 3, 2025), 0, 3, dia(10, 3, 2025)},     // three days of grace
        {dia(1, 3, 2025), 0, 1, dia(4, 3, 2025)},      // grace shorter than the weekend and holiday
    };
    // The later of the business day and the grace date wins. In the last case, 1 March plus one
    // day gives Sunday the 2nd, which is earlier than Tuesday the 4th, so the deadline stays on
    // the 4th.
    for (const Case &c : cases)
        EXPECT_EQ(fgPrazoPagamentoConta(c.vencimento, c.dia, c.dias), c.prazo) << c.vencimento.toString().toStdString();
}

TEST_F(TenantProfileDbTest, TheScoresTheDetailsAndTheProcessesOfATenant)
{
    quatroContas();
    // Bank 341 and its agency 1234 are the only ones registered here, so the three cheques cover
    // both names found, neither found, and a known bank with an unknown agency.
    rows().row("TAB_BCO").set("BCO_ISN", 1).set("BCO_NUM", 341).set("BCO_NOM", "ITAU");
    rows().row("TAB_AGE").set("AGE_ISN", 1).set("BCO_ISN", 1).set("AGE_NUM", 1234).set("AGE_NOM", "CENTRO");
    cheque(1, 40, 1, "341", "1234");
    cheque(2, 41, 2, "1", "12");
    cheque(3, 42, 3, "341", "99");
    cheque(4, 46, 3, "341", "1234");   // another person's payment
    // The process reaches the tenant through TAB_RPR, which links process 3 to person 7; TAB_PAJ
    // itself names just the contract.
    rows().row("TAB_PAJ").set("PAJ_ISN", 3).set("CON_ISN", 20).set("PAJ_STA", 1).set("PAJ_DAT_INI_ADM", dia(1, 3, 2025));
    rows().row("TAB_RPR").set("RPR_ISN", 1).set("PAJ_ISN", 3).set("PES_ISN", 7);

    auto w = abre(7, QStringLiteral("ANA LOCATÁRIA"));
    // With enough history the window opens without a message. If one appears, its text is printed
    // with the failure.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(w->stxNome->text(), QStringLiteral("ANA LOCATÁRIA"));
    // The third account is paid 15 days after its deadline and keeps half of its 25 points. The
    // sum, 87.5, is shown as 88.
    EXPECT_EQ(w->pgbPontualidade->value(), 88);   // 25 + 25 + 12.5 + 25
    // Three cheques weigh 33.3333 each: the one in the wallet gets half, cut to 16.6666, the
    // cleared one everything and the returned one nothing. The sum, 49.9999, is shown as 50.
    // Counting the other person's returned cheque would lower it to 37.5.
    EXPECT_EQ(w->pgbCheques->value(), 50);        // 16.6666 + 33.3333 + 0
    EXPECT_TRUE(w->btnDetalhesPontualidade->isEnabled());
    EXPECT_TRUE(w->btnDetalhesCheques->isEnabled());
    ASSERT_EQ(w->lsvProcessos->topLevelItemCount(), 1);
    EXPECT_TRUE(w->lsvProcessos->topLevelItem(0)->text(0).startsWith(QStringLiteral("Procedimento Administrativo Nº ")));

    // The accounts, as the details list them.
    ASSERT_EQ(w->Contas().size(), 4u);
    TfrmMostraContasInquilino contas(w->Contas(), QStringLiteral("ANA LOCATÁRIA"));
    EXPECT_EQ(contas.windowTitle(), QStringLiteral("Contas - Perfil do Inquilino"));
    EXPECT_EQ(contas.stxQtdContas->text(), QStringLiteral("000004"));
    ASSERT_EQ(contas.lsvContas->topLevelItemCount(), 4);
    // The description and the amount due are taken from the account itself, so this row checks
    // columns and formatting and leaves the calculation of those two values aside. The payment on
    // the 17th appears as made, with no trace of the moved deadline.
    EXPECT_EQ(linha(contas.lsvContas->topLevelItem(1)),
              (QStringList{"000041", "15/02/2025", "17/02/2025", w->Contas()[1]->Descricao,
                           formatCurr(QStringLiteral("#,##0.00"), w->Contas()[1]->ValorDevido), "1.000,00", "Quitado"}));
    // Messages are cleared first so that last() can only be the one raised by asking for details
    // with no row selected.
    recorder->clear();
    contas.lsvContas->setCurrentItem(nullptr);
    contas.pmniDetalhesClick();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Conta não selecionada !!"));

    // The cheques, with the bank and agency names or their padded codes.
    TfrmMostraChequesInquilino cheques(w->Cheques());
    EXPECT_EQ(cheques.stxQtdCheques->text(), QStringLiteral("000003"));
    ASSERT_EQ(cheques.lsvCheques->topLevelItemCount(), 3);
    EXPECT_EQ(linha(cheques.lsvCheques->topLevelItem(0)),
              (QStringList{"01/02/2025", "ANA LOCATÁRIA", "501", "1.000,00", "12345-6", "ITAU", "CENTRO", "Em Carteira"}));
    // The first five columns were checked on the row above; from the sixth on come bank, agency
    // and state. Bank 1 and agency 12 have no names, so they appear padded to three and four
    // digits.
    EXPECT_EQ(linha(cheques.lsvCheques->topLevelItem(1)).mid(5),
              (QStringList{"001", "0012", "Recebido/Pago"}));
    EXPECT_EQ(linha(cheques.lsvCheques->topLevelItem(2)).mid(5), (QStringList{"ITAU", "0099", "Devolvido"}));
}

// Two cheques weigh 50 each. The cleared one gives 50, and the one in state 9 gives nothing but
// still counts in the division, so the score is 50 and not 100. The log names the cheque and its
// state.
TEST_F(TenantProfileDbTest, AChequeOfAnUnknownStateScoresNothingAndIsNoted)
{
    quatroContas();
    cheque(1, 40, 2, "341", "1");
    cheque(2, 41, 9, "341", "1");
    auto w = abre(7, QStringLiteral("ANA"));
    EXPECT_EQ(w->pgbCheques->value(), 50);
    EXPECT_TRUE(log().contains(QStringLiteral("cheque 2 em situacao desconhecida (9)"))) << log().toStdString();
}

// Person 9 has no account, cheque or process. Zero in both bars would look like a very bad tenant,
// so the message has to say that history is missing, and the detail buttons stay off because they
// would have nothing to list.
TEST_F(TenantProfileDbTest, APersonWithoutHistoryIsToldSo)
{
    rows().person(9).name(QStringLiteral("NOVO"));
    auto w = abre(9, QStringLiteral("NOVO"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Histórico insuficiente para determinar pontuação !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(w->pgbPontualidade->value(), 0);
    EXPECT_EQ(w->pgbCheques->value(), 0);
    EXPECT_FALSE(w->btnDetalhesPontualidade->isEnabled());
    EXPECT_FALSE(w->btnDetalhesCheques->isEnabled());
    EXPECT_EQ(w->lsvProcessos->topLevelItemCount(), 0);
}

TEST_F(TenantProfileDbTest, ThePeopleSearchOpensTheProfileThroughItsTool)
{
    // The tool is looked up by the window's name as text, so the name used at registration and the
    // one asked for by callers must stay identical.
    fgRegistraFerramentasPessoas();
    EXPECT_TRUE(fgFerramentaPessoasDisponivel(QStringLiteral("TfrmPerfilInquilino")));
}

TEST_F(TenantProfileDbTest, TheAccountsReportPrintsEachAccountAndItsTotals)
{
    // Builds an account with the values the report reads, with no database behind it. Amounts are
    // given as text and converted by reais(), so "10.5" becomes 10,50 on the page.
    auto conta = [](int isn, int quitacao, const char *pagoOriginal, const char *pagoCorrecao, const char *atual) {
        auto c = std::make_unique<clRegConta>();
        c->Isn = isn;
        c->DataVencimento = dia(10, 2, 2025);
        c->Descricao = QStringLiteral("ALUGUEL");
        c->Quitacao = quitacao;
        c->PagoOriginal = reais(pagoOriginal);
        c->PagoCorrecao = reais(pagoCorrecao);
        c->PagoJuros = reais("99");   // the list counts it, the report does not
        c->ValorAtual = reais(atual);
        return c;
    };
    std::vector<std::unique_ptr<clRegConta>> contas;
    contas.push_back(conta(40, 2, "1000", "0", "0"));
    contas.push_back(conta(41, 1, "300", "10.5", "700"));
    contas.push_back(conta(42, 0, "0", "0", "1234.56"));
    contas.push_back(conta(43, 3, "0", "0", "0"));
    // Only the first account gets a payment entry. The second has amounts paid but no entry, which
    // shows that the date column comes from Pagamentos and prints a blank when that is empty.
    clRegParcelaPagamento parte;
    parte.DataPagamento = dia(12, 2, 2025);
    contas[0]->Pagamentos.push_back(parte);
    // The report receives bare pointers while contas keeps ownership, so contas is declared before
    // the report and outlives it.
    std::vector<const clRegConta *> linhas;
    for (const auto &c : contas)
        linhas.push_back(c.get());

    TfrmRelContasInquilino rel(linhas, QStringLiteral("ANA LOCATÁRIA"));
    for (int impressao = 0; impressao < 2; ++impressao) {   // every print starts its totals anew
        const report::PageModel modelo = rel.RR_REL.layout();
        ASSERT_EQ(modelo.pages.size(), 1);
        const report::Page &pagina = modelo.pages[0];
        EXPECT_NE(pagina.find(QStringLiteral("CONTAS DO INQUILINO")), nullptr);
        EXPECT_NE(pagina.find(QStringLiteral("Nome : ANA LOCATÁRIA")), nullptr);
        // The detail items come as one flat list, seven per account in column order, so account n
        // starts at index 7 * n.
        QStringList detalhes;
        for (const report::PageItem *i : pagina.itemsOf(report::BandType::Detail))
            detalhes << i->text;
        EXPECT_EQ(detalhes.mid(0, 7), (QStringList{"0000040", "10/02/2025", "ALUGUEL", "1.000,00", "0,00", "Quitado", "12/02/2025"}));
        // Paid is original plus correction: 300 + 10.5 = 310,50. The interest of 99 stays out.
        EXPECT_EQ(detalhes.mid(7, 7), (QStringList{"0000041", "10/02/2025", "ALUGUEL", "310,50", "700,00", "Parcialmente quitado", " "}));
        EXPECT_EQ(detalhes.mid(14, 7), (QStringList{"0000042", "10/02/2025", "ALUGUEL", "0,00", "1.234,56", "Não quitado", " "}));
        // Index 26 is 3 * 7 + 5, the sixth column of the fourth account, where the state is
        // printed.
        EXPECT_EQ(detalhes[26], QString());   // state 3 has no text of its own in the report
        QStringList resumo;
        // Drawn lines carry no text and would put empty entries among the totals.
        for (const report::PageItem *i : pagina.itemsOf(report::BandType::Summary))
            if (i->kind != report::Element::Kind::Line)
                resumo << i->text;
        // Paid is 1000 + 310.50 and to pay is 700 + 1234.56; the balance is the first minus the
        // second, so a tenant who still owes more than was paid gets a negative one. Totals
        // carried over from the first pass would double these figures on the second.
        EXPECT_EQ(resumo, (QStringList{"TOTAL PAGO:", "1.310,50", "TOTAL A PAGAR:", "1.934,56", "SALDO:", "-624,06"}));
    }
}

} // namespace
