// Spreading a tenant's open debts over new instalments, by both methods, against values
// worked out by hand: the instalment value, each debt's shares, which shares become
// proposed accounts (and whether they carry owner entries), the due dates and the total.

#include "core/accounts/debt_renegotiation.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

Currency r(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// An open account as the screen lists it.
struct Aberta
{
    int tpl;
    int imovel;
    bool preContratada;
    bool garantida;
    const char *valor;
    int quitacao = 0;
    int tipoLancamento = 2;
};

const char *descricao(int tpl)
{
    switch (tpl) {
    case 2: return "ALUGUEL";
    case 15: return "IRRF";
    case 30: return "CONDOMÍNIO";
    default: return "TAXA";
    }
}

struct Caso
{
    const char *nome;
    std::vector<Aberta> abertas;
    int parcelas;
    int metodo;
    const char *total;
    // "dd/MM/yyyy description value Sim|Não imóvel", in the order proposed.
    QStringList propostas;
    const char *totalProposto;
};

// The proposals of a case, one text each.
QStringList propoe(const Caso &caso, Currency &totalProposto)
{
    std::vector<std::unique_ptr<clRegConta>> contas;
    ListaContas lista;
    for (const Aberta &a : caso.abertas) {
        auto c = std::make_unique<clRegConta>();
        c->IsnTipoLancamento = a.tpl;
        c->Descricao = QString::fromUtf8(descricao(a.tpl));
        c->IsnImovel = a.imovel;
        c->PreContratada = a.preContratada;
        c->Garantida = a.garantida;
        c->ValorAtual = r(a.valor);
        c->Quitacao = a.quitacao;
        c->TipoLancamento = a.tipoLancamento;
        lista.push_back(c.get());
        contas.push_back(std::move(c));
    }
    ListaPropostas propostas;
    EXPECT_TRUE(fgCalculaParcelamentoDividas(lista, caso.parcelas, propostas, caso.metodo, QDate(2025, 4, 10),
                                             r(caso.total), totalProposto));
    QStringList out;
    for (const auto &p : propostas) {
        EXPECT_EQ(p->TipoLancamento, 2);
        out << p->DataVencimento.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + p->Descricao + u' '
                   + p->ValorDevido.toPlain() + u' ' + (p->PreContratada ? QStringLiteral("Sim") : QStringLiteral("Não"))
                   + u' ' + QString::number(p->IsnImovel);
    }
    return out;
}

} // namespace

TEST(DebtRenegotiation, BothMethodsSpreadTheTotalAsWorkedOutByHand)
{
    const Caso casos[] = {
        // 1100.00 / 2 = 550.00. Method 1 weighs (loose + guaranteed, pre-contracted) per debt:
        // rent (0, 1000), fee (100, 0) -> 0, 500.00, 50.00, 0. The rent's first share is 0,
        // so its pre-contracted share is proposed; the fee's loose share is.
        {"rents and a fee, method 1",
         {{2, 100, true, false, "500.00"}, {32, 100, false, false, "100.00"}, {2, 100, true, false, "500.00"}},
         2, 1, "1100.00",
         {"10/04/2025 ALUGUEL 500.00 Sim 100", "10/04/2025 TAXA 50.00 Não 100",
          "10/05/2025 ALUGUEL 500.00 Sim 100", "10/05/2025 TAXA 50.00 Não 100"},
         "1100.00"},
        // One debt, loose 100.00 and pre-contracted 1000.00: 550.00 splits 50.00 and 500.00,
        // and only the loose 50.00 is proposed: 100.00 of the 1100.00.
        {"loose and pre-contracted in one debt, method 1",
         {{30, 100, false, false, "100.00"}, {30, 100, true, false, "1000.00"}},
         2, 1, "1100.00",
         {"10/04/2025 CONDOMÍNIO 50.00 Não 100", "10/05/2025 CONDOMÍNIO 50.00 Não 100"},
         "100.00"},
        // Method 1 counts the guaranteed value with the loose one: (600, 400) -> 600.00 proposed
        // without owner entries, the pre-contracted 400.00 left out.
        {"guaranteed and pre-contracted, method 1",
         {{2, 100, true, true, "600.00"}, {2, 100, true, false, "400.00"}},
         1, 1, "1000.00",
         {"10/04/2025 ALUGUEL 600.00 Não 100"},
         "600.00"},
        // The same entry type on two properties is two debts.
        {"one entry type, two properties",
         {{2, 100, true, false, "500.00"}, {2, 101, true, false, "500.00"}},
         1, 1, "1000.00",
         {"10/04/2025 ALUGUEL 500.00 Sim 100", "10/04/2025 ALUGUEL 500.00 Sim 101"},
         "1000.00"},
        // 200.00 / 2 = 100.00 over three equal debts: 33.33 each, the cent left goes to the first.
        {"the cent of the split goes to the first share",
         {{30, 100, false, false, "50.00"}, {31, 100, false, false, "50.00"}, {32, 100, false, false, "50.00"}},
         1, 1, "100.00",
         {"10/04/2025 CONDOMÍNIO 33.34 Não 100", "10/04/2025 TAXA 33.33 Não 100", "10/04/2025 TAXA 33.33 Não 100"},
         "100.00"},
        // 100.01 / 2 = 50.005, rounded half away from zero: 50.01 twice, 100.02 in all.
        {"the instalment rounds half a cent up",
         {{32, 100, false, false, "100.01"}},
         2, 1, "100.01",
         {"10/04/2025 TAXA 50.01 Não 100", "10/05/2025 TAXA 50.01 Não 100"},
         "100.02"},
        // 1000.00 / 3 = 333.33 (the cent is not made up at the end).
        {"three instalments of a third",
         {{32, 100, false, false, "1000.00"}},
         3, 1, "1000.00",
         {"10/04/2025 TAXA 333.33 Não 100", "10/05/2025 TAXA 333.33 Não 100", "10/06/2025 TAXA 333.33 Não 100"},
         "999.99"},
        // Paid, IRRF and payable accounts are no debt.
        {"paid, IRRF and payable accounts are ignored",
         {{2, 100, true, false, "500.00", 2}, {15, 100, true, false, "50.00"}, {32, 100, false, false, "80.00", 0, 1},
          {30, 100, false, false, "100.00"}},
         1, 1, "100.00",
         {"10/04/2025 CONDOMÍNIO 100.00 Não 100"},
         "100.00"},
        // Method 2 weighs (pre-contracted + guaranteed, loose): rent (1000, 0), fee (0, 200);
        // 1200.00 / 2 = 600.00 -> 500.00, 0, 0, 100.00. The guaranteed 300.00 covers the
        // first 300.00 of the rent without owner entries; the rest carries them.
        {"guaranteed, pre-contracted and loose, method 2",
         {{2, 100, true, true, "300.00"}, {2, 100, true, false, "700.00"}, {32, 100, false, false, "200.00"}},
         2, 2, "1200.00",
         {"10/04/2025 ALUGUEL 300.00 Não 100", "10/04/2025 ALUGUEL 200.00 Sim 100", "10/04/2025 TAXA 100.00 Não 100",
          "10/05/2025 ALUGUEL 500.00 Sim 100", "10/05/2025 TAXA 100.00 Não 100"},
         "1200.00"},
        // The guaranteed 900.00 runs over the instalments: 333.33, 333.33, then the 233.34
        // left of it and 99.99 with owner entries.
        {"the guaranteed total runs over the instalments, method 2",
         {{2, 100, true, true, "900.00"}, {2, 100, true, false, "100.00"}},
         3, 2, "1000.00",
         {"10/04/2025 ALUGUEL 333.33 Não 100", "10/05/2025 ALUGUEL 333.33 Não 100", "10/06/2025 ALUGUEL 233.34 Não 100",
          "10/06/2025 ALUGUEL 99.99 Sim 100"},
         "999.99"},
        // Method 2 proposes the pre-contracted and the loose share of one debt both.
        {"loose and pre-contracted in one debt, method 2",
         {{30, 100, false, false, "100.00"}, {30, 100, true, false, "1000.00"}},
         2, 2, "1100.00",
         {"10/04/2025 CONDOMÍNIO 500.00 Sim 100", "10/04/2025 CONDOMÍNIO 50.00 Não 100",
          "10/05/2025 CONDOMÍNIO 500.00 Sim 100", "10/05/2025 CONDOMÍNIO 50.00 Não 100"},
         "1100.00"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Currency total;
        EXPECT_EQ(propoe(caso, total), caso.propostas);
        EXPECT_EQ(total, r(caso.totalProposto));
    }
}

TEST(DebtRenegotiation, DueDatesKeepTheDayOfTheFirstOrTheMonthsLast)
{
    clRegConta taxa;
    taxa.IsnTipoLancamento = 32;
    taxa.ValorAtual = r("300.00");
    ListaPropostas propostas;
    Currency total;
    ASSERT_TRUE(fgCalculaParcelamentoDividas({&taxa}, 3, propostas, 1, QDate(2025, 1, 31), r("300.00"), total));
    ASSERT_EQ(propostas.size(), 3u);
    EXPECT_EQ(propostas[0]->DataVencimento, QDate(2025, 1, 31));
    EXPECT_EQ(propostas[1]->DataVencimento, QDate(2025, 2, 28));
    EXPECT_EQ(propostas[2]->DataVencimento, QDate(2025, 3, 31));
}

TEST(DebtRenegotiation, AProposalTakesTheFirstAccountsTextsAndTheListStartsEmpty)
{
    clRegConta primeira, segunda;
    for (clRegConta *c : {&primeira, &segunda}) {
        c->IsnTipoLancamento = 30;
        c->IsnImovel = 100;
        c->ValorAtual = r("150.00");
    }
    primeira.Descricao = QStringLiteral("CONDOMÍNIO");
    primeira.Historico = QStringLiteral("RUA DAS FLORES 10");
    primeira.Sigla = QStringLiteral("CND");
    segunda.Descricao = QStringLiteral("OUTRA");
    segunda.Historico = QStringLiteral("OUTRO");
    segunda.Sigla = QStringLiteral("OUT");

    ListaPropostas propostas;
    propostas.push_back(std::make_unique<clRegConta>());
    Currency total;
    ASSERT_TRUE(fgCalculaParcelamentoDividas({&primeira, &segunda}, 1, propostas, 2, QDate(2025, 4, 10), r("300"),
                                             total));
    ASSERT_EQ(propostas.size(), 1u);
    EXPECT_EQ(propostas[0]->Descricao, QStringLiteral("CONDOMÍNIO"));
    EXPECT_EQ(propostas[0]->Historico, QStringLiteral("RUA DAS FLORES 10"));
    EXPECT_EQ(propostas[0]->Sigla, QStringLiteral("CND"));
    EXPECT_EQ(propostas[0]->ValorDevido, r("300.00"));
}

TEST(DebtRenegotiation, TheProposalListShowsDateDescriptionValueAndOwnerEntries)
{
    clRegConta aluguel, taxa;
    aluguel.IsnTipoLancamento = 2;
    aluguel.Descricao = QStringLiteral("ALUGUEL");
    aluguel.PreContratada = true;
    aluguel.ValorAtual = r("2400.00");
    taxa.IsnTipoLancamento = 32;
    taxa.Descricao = QStringLiteral("TAXA");
    taxa.ValorAtual = r("100.00");
    ListaPropostas propostas;
    Currency total;
    ASSERT_TRUE(fgCalculaParcelamentoDividas({&aluguel, &taxa}, 1, propostas, 1, QDate(2025, 4, 10), r("2500"),
                                             total));

    QTreeWidget lista;
    lista.setColumnCount(4);
    new QTreeWidgetItem(&lista, {QStringLiteral("antiga")});
    fgMostraPropostas(&lista, propostas);
    ASSERT_EQ(lista.topLevelItemCount(), 2);
    const auto linha = [&](int i) {
        QStringList t;
        for (int c = 0; c < 4; ++c)
            t << lista.topLevelItem(i)->text(c);
        return t;
    };
    EXPECT_EQ(linha(0), (QStringList{"10/04/2025", "ALUGUEL", "2.400,00", "Sim"}));
    EXPECT_EQ(linha(1), (QStringList{"10/04/2025", "TAXA", "100,00", "Não"}));
}
