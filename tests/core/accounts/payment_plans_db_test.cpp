// Payment plans turned into instalments: the plain builder across month ends, February and
// day 31, plans in days and down payments, the order of the list; the move back to a
// business day; the pro-rata builder's first and closing periods; the original contract's
// day; a plan that cannot be built.

#include "support/account_fixture.h"

#include "core/accounts/payment_plans.h"

namespace {

clRegPlano plano(int quantidade, const QDate &inicio, int dia, int periodicidade, const char *valor = "1000",
                 const char *desconto = "0")
{
    clRegPlano p;
    p.QtdParcelas = quantidade;
    p.DataInicial = inicio;
    p.DiaVencimento = dia;
    p.Periodicidade = periodicidade;
    p.Valor = reais(valor);
    p.Desconto = reais(desconto);
    p.Sigla = QStringLiteral("ALU");
    p.ValorFixo = false;
    return p;
}

QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Each instalment as "date value/discount", the list's text when it differs from the date.
QStringList resumo(const ListaParcelas &lista)
{
    QStringList out;
    for (const ItemParcela &i : lista) {
        QString s = data(i.Parcela.Data) + u' ' + i.Parcela.Valor.toPlain(4) + u'/' + i.Parcela.Desconto.toPlain(4);
        if (i.Texto != i.Parcela.Data.toString(QStringLiteral("yyyy/MM/dd")))
            s += QStringLiteral(" [") + i.Texto + u']';
        out << s;
    }
    return out;
}

} // namespace

class PaymentPlansDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        m_antecipa = gPrmTipAntVen;
        gPrmTipAntVen = false;
    }
    void TearDown() override
    {
        gPrmTipAntVen = m_antecipa;
        AccountEngineDbTest::TearDown();
    }

    ListaParcelas gera(bool proporcional, const std::vector<clRegPlano> &planos, const QDate &inicio = QDate(),
                       int diaContrato = 0)
    {
        ListaParcelas lista;
        lista.push_back({QStringLiteral("0000/00/00"), clRegParcela()});   // emptied first
        EXPECT_TRUE(fgGeraPlanoParcelas(proporcional, planos, lista, inicio, diaContrato));
        return lista;
    }

    bool m_antecipa = false;
};

TEST_F(PaymentPlansDbTest, ThePlainBuilderStepsByMonthsOrDays)
{
    const struct
    {
        const char *nome;
        clRegPlano plano;
        QStringList datas;
    } casos[] = {
        {"twelve monthly instalments on day 10", plano(12, dia(10, 1, 2025), 10, 1),
         {"10/01/2025", "10/02/2025", "10/03/2025", "10/04/2025", "10/05/2025", "10/06/2025", "10/07/2025",
          "10/08/2025", "10/09/2025", "10/10/2025", "10/11/2025", "10/12/2025"}},
        {"day 31 in short months", plano(5, dia(31, 12, 2024), 31, 1),
         {"31/12/2024", "31/01/2025", "28/02/2025", "31/03/2025", "30/04/2025"}},
        {"February of a leap year", plano(3, dia(30, 1, 2024), 30, 1), {"30/01/2024", "29/02/2024", "30/03/2024"}},
        {"a day other than the first date's", plano(3, dia(25, 1, 2025), 5, 1), {"25/01/2025", "05/02/2025", "05/03/2025"}},
        {"every three months", plano(3, dia(5, 11, 2025), 5, 3), {"05/11/2025", "05/02/2026", "05/05/2026"}},
        {"every 15 days", plano(3, dia(20, 2, 2025), 15, kPeriodicidadeDias), {"20/02/2025", "07/03/2025", "22/03/2025"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ListaParcelas lista = gera(false, {caso.plano});
        QStringList datas;
        for (const ItemParcela &i : lista) {
            datas << data(i.Parcela.Data);
            EXPECT_EQ(i.Parcela.Valor, reais("1000"));
            EXPECT_EQ(i.Parcela.Sigla, QStringLiteral("ALU"));
            EXPECT_FALSE(i.Parcela.ValorFixo);
            EXPECT_FALSE(i.Parcela.Gerada);
            EXPECT_TRUE(i.Parcela.PrestaContas);
            EXPECT_EQ(i.Parcela.IsnProcesso, 0);
        }
        EXPECT_EQ(datas, caso.datas);
    }
}

TEST_F(PaymentPlansDbTest, ADownPaymentAndPlansListedByDate)
{
    // The monthly plan comes first in the list of plans, the down payment before it in time.
    const clRegPlano mensal = plano(2, dia(10, 2, 2025), 10, 1, "1500", "100");
    const clRegPlano entrada = plano(3, dia(20, 1, 2025), 0, kPeriodicidadeEntrada, "5000", "250");
    const clRegPlano avulsa = plano(1, dia(10, 2, 2025), 10, 1, "80");
    EXPECT_EQ(resumo(gera(false, {mensal, entrada, avulsa})),
              (QStringList{"20/01/2025 5000.0000/0.0000", "10/02/2025 1500.0000/100.0000", "10/02/2025 80.0000/0.0000",
                           "10/03/2025 1500.0000/100.0000"}));
    // One "ENT" instalment, without discount and of fixed value, whatever the plan says and
    // whichever the builder.
    for (const bool proporcional : {false, true}) {
        SCOPED_TRACE(proporcional);
        const ListaParcelas lista = gera(proporcional, {entrada}, dia(10, 1, 2025), 10);
        ASSERT_EQ(lista.size(), 1u);
        EXPECT_EQ(resumo(lista), QStringList{"20/01/2025 5000.0000/0.0000"});
        EXPECT_EQ(lista[0].Parcela.Sigla, QStringLiteral("ENT"));
        EXPECT_TRUE(lista[0].Parcela.ValorFixo);
        EXPECT_EQ(lista[0].Texto, QStringLiteral("2025/01/20"));
    }
}

TEST_F(PaymentPlansDbTest, ADueDateOffBusinessDaysMovesBackAndTheNextStepsFromIt)
{
    // 10/08/2025 is a Sunday.
    const clRegPlano p = plano(3, dia(10, 7, 2025), 10, 1);
    EXPECT_EQ(resumo(gera(false, {p})), (QStringList{"10/07/2025 1000.0000/0.0000", "10/08/2025 1000.0000/0.0000",
                                                    "10/09/2025 1000.0000/0.0000"}));
    gPrmTipAntVen = true;
    EXPECT_EQ(resumo(gera(false, {p})),
              (QStringList{"10/07/2025 1000.0000/0.0000", "08/08/2025 1000.0000/0.0000 [2025/08/10]",
                           "10/09/2025 1000.0000/0.0000"}));
    // With the Friday a holiday, the Thursday.
    rows().row(QStringLiteral("TAB_FER")).set(QStringLiteral("FER_ISN"), 1).set(QStringLiteral("FER_DAT"), dia(8, 8, 2025));
    EXPECT_EQ(resumo(gera(false, {p}))[1], QStringLiteral("07/08/2025 1000.0000/0.0000 [2025/08/10]"));
}

TEST_F(PaymentPlansDbTest, TheProRataBuilderChargesTheFirstAndTheClosingPeriods)
{
    const struct
    {
        const char *nome;
        QDate inicio;
        int diaContrato;
        clRegPlano plano;
        QStringList parcelas;
    } casos[] = {
        // (31 - 20 + 1)/31 + 10/30 of the first month; the last runs from 10/06 to 19/06: 9/30.
        {"started on 20/03, charged on the 10th", dia(20, 3, 2025), 20, plano(3, dia(10, 4, 2025), 10, 1, "1000", "50"),
         {"10/04/2025 720.4301/36.0215", "10/05/2025 1000.0000/50.0000", "10/06/2025 1000.0000/50.0000",
          "19/06/2025 300.0000/15.0000"}},
        // The first within the start's month: (10 - 5 + 1)/31. The due day 5 before the day 10:
        // the closing period reaches 04/05, (30 - 10)/30 + 4/31.
        {"a contract day before the charging day", dia(5, 3, 2025), 5, plano(2, dia(10, 3, 2025), 10, 1),
         {"10/03/2025 193.5484/0.0000", "10/04/2025 1000.0000/0.0000", "04/05/2025 795.6989/0.0000"}},
        // Day 31: 17/31 first; February's 28th is the last date, the closing period runs to 14/03.
        {"charged on day 31", dia(15, 1, 2025), 15, plano(2, dia(31, 1, 2025), 31, 1),
         {"31/01/2025 548.3871/0.0000", "28/02/2025 1000.0000/0.0000", "14/03/2025 451.6129/0.0000"}},
        // February is shorter than the contract's day 30: its last day closes, nothing is left.
        {"February shorter than the contract's day", dia(30, 1, 2025), 30, plano(1, dia(28, 2, 2025), 28, 1),
         {"28/02/2025 1064.5161/0.0000"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(resumo(gera(true, {caso.plano}, caso.inicio, caso.diaContrato)), caso.parcelas);
    }
}

TEST_F(PaymentPlansDbTest, APlanThatCannotBeBuiltLeavesAnEmptyList)
{
    ListaParcelas lista;
    EXPECT_FALSE(fgGeraPlanoParcelas(true, {plano(2, dia(10, 4, 2025), 10, 1)}, lista, dia(20, 3, 2025), 0));
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(eventos(), (QVector<QPair<int, QString>>{{50003, QStringLiteral("Erro Gerando Plano de Parcelas")}}));
    EXPECT_TRUE(log().contains(QStringLiteral("Erro Gerando Plano de Parcelas Dia de vencimento do contrato")))
        << log().toStdString();
}

TEST_F(PaymentPlansDbTest, TheOriginalContractsDay)
{
    rows().contract(30).proposalDate(dia(17, 5, 2024));
    rows().contract(31).proposalDate(dia(3, 6, 2025)).set(QStringLiteral("CON_ISN_PAI"), 30);
    rows().contract(32).proposalDate(dia(28, 2, 2025));
    EXPECT_EQ(fgPegaDiaContratoOriginal(31), 17);   // its parent's
    EXPECT_EQ(fgPegaDiaContratoOriginal(32), 28);   // its own
    EXPECT_EQ(fgPegaDiaContratoOriginal(99), 0);
}
