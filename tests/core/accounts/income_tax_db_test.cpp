// Income tax withheld on rents and participations in rents, as the values of the accounts
// that derive from them: the brackets at their limits, bases at or below zero, the 10.00
// floor, the month's rent as the base, the commission deducted, the split over owners with
// legal persons left out, the owners' entries; a participation of a paid, an open and an
// overdue rent.

#include "support/account_fixture.h"

#include "core/accounts/account_batch.h"
#include "core/accounts/account_row.h"
#include "core/accounts/derived_accounts.h"
#include "core/accounts/income_tax.h"

namespace {

const QDate kVencimento(2025, 4, 10);

} // namespace

class IncomeTaxDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        m_calIrrf = gPr2TipCalIrrf;
        m_dedCom = gPrmTipDedCom;
        gPr2TipCalIrrf = gPrmTipDedCom = false;
        gIrrfProprietarios.clear();

        // The table of 2025 (a base up to 2,259.20 pays nothing).
        execAll({"INSERT INTO TAB_ALI (ALI_ISN, ALI_DAT_INI, ALI_DAT_FIM, ALI_VAL_INI, ALI_VAL_FIM, ALI_PCT_IR, ALI_VAL_DED) VALUES "
                 "(1, '2025-01-01', '2025-12-31', 0.00, 2259.20, 0.0, 0.00), "
                 "(2, '2025-01-01', '2025-12-31', 2259.21, 2826.65, 7.5, 169.44), "
                 "(3, '2025-01-01', '2025-12-31', 2826.66, 3751.05, 15.0, 381.44), "
                 "(4, '2025-01-01', '2025-12-31', 3751.06, 4664.68, 22.5, 662.77), "
                 "(5, '2025-01-01', '2025-12-31', 4664.69, 999999999.99, 27.5, 896.00)"});
        rows().entryType(7).name(QStringLiteral("ALUGUEL REAPRESENTADO")).category(2);
        rows().entryType(23).name(QStringLiteral("PARTICIPAÇÃO")).category(2);
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().person(42).name(QStringLiteral("BIA PROPRIETÁRIA"));
        rows().person(43).name(QStringLiteral("IMÓVEIS LTDA")).legal();
        rows().person(44).name(QStringLiteral("CAIO PROPRIETÁRIO"));
    }
    void TearDown() override
    {
        gIrrfProprietarios.clear();
        gPr2TipCalIrrf = m_calIrrf;
        gPrmTipDedCom = m_dedCom;
        AccountEngineDbTest::TearDown();
    }

    // The owners of administration contract 9 with their shares.
    void donos(const QVector<QPair<int, double>> &donos)
    {
        int isn = 0;
        for (const auto &[pessoa, percentual] : donos)
            rows().row(QStringLiteral("TAB_PCT")).set(QStringLiteral("PCT_ISN"), ++isn).set(QStringLiteral("CTA_ISN"), 9)
                .set(QStringLiteral("PES_ISN"), pessoa).set(QStringLiteral("PCT_PCT"), percentual);
    }
    // A receivable of the tenant 7 for contract 20 and property 100, due on kVencimento;
    // `mais` changes it before it is written.
    void conta(int isn, int tpl, const char *valor, const std::function<void(AccountBuilder &)> &mais = {})
    {
        AccountBuilder b(isn);
        b.entryType(tpl).contract(20).property(100).person(7).due(kVencimento).value(reais(valor));
        if (mais)
            mais(b);
    }
    // The IRRF account 60 of that rent, with an owner entry for each of `proprietarios`.
    void contaIrrf(const QVector<int> &proprietarios = {})
    {
        rows().account(60).payable().entryType(15).contract(20).adminContract(9).property(100).person(7)
            .due(kVencimento).value(Currency()).set(QStringLiteral("CCO_TIP_FIX"), 2)
            .set(QStringLiteral("CCO_ISN_IRRF"), 50);
        int isn = 0;
        for (const int p : proprietarios)
            rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), ++isn).set(QStringLiteral("PES_ISN"), p)
                .set(QStringLiteral("TPL_ISN"), 15).set(QStringLiteral("CCO_ISN_ORI"), 60)
                .set(QStringLiteral("PTC_VAL_ORI"), Currency()).set(QStringLiteral("PTC_TIP_LAN"), 1);
    }
    // The IRRF account's value as it loads; "fails" when it does not.
    QString irrf()
    {
        clRegConta c;
        if (!c.CarregaConta(60, false, kVencimento))
            return QStringLiteral("fails");
        EXPECT_EQ(c.SaldoOriginal, c.ValorCorrigido);
        EXPECT_EQ(c.ValorDevido, c.ValorCorrigido);   // never charged
        return c.ValorCorrigido.toPlain();
    }
    QStringList lancamentos()
    {
        QStringList out;
        Query q;
        q.sql(QStringLiteral("SELECT PES_ISN, PTC_VAL_ORI FROM TAB_PTC WHERE CCO_ISN_ORI = 60 ORDER BY PTC_ISN"));
        q.open();
        for (; !q.eof(); q.next())
            out << QString::number(q.field(0).asInteger()) + u'=' + q.field(1).asCurrency().toPlain();
        return out;
    }
    QStringList ultimoCalculo()
    {
        QStringList out;
        for (const IrrfProprietario &p : gIrrfProprietarios)
            out << QString::number(p.IsnProprietario) + u'=' + p.ValorIrrf.toPlain();
        return out;
    }

    bool m_calIrrf = false, m_dedCom = false;
};

TEST_F(IncomeTaxDbTest, TheTaxOfABaseByTheBrackets)
{
    const struct
    {
        const char *nome;
        const char *base;
        bool piso;
        bool calcula;
        const char *imposto;
    } casos[] = {
        {"the first bracket's upper limit", "2259.20", false, true, "0.00"},
        {"the second's lower limit", "2259.21", false, true, "0.00"},
        {"the second's upper limit", "2826.65", false, true, "42.56"},
        {"the third's lower limit", "2826.66", false, true, "42.56"},
        {"the top bracket", "10000", false, true, "1854.00"},
        {"half a cent away from zero", "2300.60", false, true, "3.11"},
        {"9.99 without the floor", "2392.40", false, true, "9.99"},
        {"9.99 under the floor", "2392.40", true, true, "0.00"},
        {"10.00 under the floor", "2392.53", true, true, "0.00"},
        {"10.01 above the floor", "2392.67", true, true, "10.01"},
        {"a base of 0", "0", false, false, "0.00"},
        {"a base below 0", "-5", false, false, "0.00"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        gPr2TipCalIrrf = caso.piso;
        Currency valor = reais(caso.base);
        EXPECT_EQ(fIRPF(valor, kVencimento, 100), caso.calcula);
        EXPECT_EQ(valor, reais(caso.imposto));
    }
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(IncomeTaxDbTest, ABaseInNoBracketOrInTwo)
{
    exec(QStringLiteral("UPDATE TAB_ALI SET ALI_VAL_INI = 3751.05 WHERE ALI_ISN = 4"));
    Currency doisIntervalos = reais("3751.05");
    EXPECT_FALSE(fIRPF(doisIntervalos, kVencimento, 100));
    Currency foraDaTabela = reais("3000");
    EXPECT_FALSE(fIRPF(foraDaTabela, QDate(2026, 1, 10), 100));
    EXPECT_EQ(eventos(),
              (QVector<QPair<int, QString>>{
                  {6002, QStringLiteral("Mais de Uma Alíquota Inclui o Valor a CalcularVenc:10/04/2025Imóvel:100")},
                  {6002, QStringLiteral("Nenhuma Alíquota Inclui o Valor a CalcularVenc:10/01/2026Imóvel:100")}}));
}

// The tax of each base at each date, as fIRPF gives it ("no" when it does not compute).
static QStringList impostosPorData(const QStringList &bases, const QVector<QDate> &datas)
{
    QStringList out;
    for (const QDate &data : datas)
        for (const QString &texto : bases) {
            Currency valor = *Currency::parse(texto);
            const bool calcula = fIRPF(valor, data, 100);
            out << data.toString(Qt::ISODate) + u' ' + texto + u'=' + (calcula ? valor.toPlain() : QStringLiteral("no"));
        }
    return out;
}

TEST_F(IncomeTaxDbTest, WhileTheEntriesAreHeldTheBracketsOfADateAreReadOnceWithTheSameAnswers)
{
    const QStringList bases{"-5",      "0",       "2259.20", "2259.21", "2826.65",      "2826.66",
                            "3751.05", "3751.06", "2300.60", "2392.40", "999999999.99", "1000000000"};
    // Both ends of the year, a day inside it and a day of no bracket.
    const QVector<QDate> datas{kVencimento, QDate(2025, 1, 1), QDate(2025, 12, 31), QDate(2026, 1, 10)};
    // PostgreSQL keeps four decimals of a bound; SQLite keeps the fifth, which a bracket read
    // into memory could not compare exactly: there the dates at which that bracket is in force
    // keep the statement of each base. They are 10/04 and 01/01: SQLite compares the stored
    // day '2025-12-31' as text, before that day's midnight, as the statement always did.
    const int cincoDecimais = backend() == Backend::Sqlite ? 2 : 0;
    const struct
    {
        const char *nome;
        const char *mudanca;
        int datasComStatement;   // dates whose bases keep a statement each
    } casos[] = {
        {"the table as it is", nullptr, 0},
        {"two brackets hold a base", "UPDATE TAB_ALI SET ALI_VAL_INI = 3751.05 WHERE ALI_ISN = 4", 0},
        {"a bracket with no upper bound", "UPDATE TAB_ALI SET ALI_VAL_FIM = NULL WHERE ALI_ISN = 5", 0},
        {"a bound of five decimals", "UPDATE TAB_ALI SET ALI_VAL_FIM = 2259.20001 WHERE ALI_ISN = 1", cincoDecimais},
    };
    // Bases above zero, each a statement of its own when computed alone; in a run, one read of
    // the brackets per date, and after it a statement per base where the date keeps them.
    const qint64 porData = bases.size() - 2;
    impostosPorData(bases, datas);   // what the first computation of a connection reads once
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.mudanca)
            exec(QString::fromUtf8(caso.mudanca));
        const qsizetype eventosAntes = eventos().size();
        qint64 statements = Query::statementCount();
        const QStringList cadaUm = impostosPorData(bases, datas);
        const qint64 semRun = Query::statementCount() - statements;
        const auto eventosCadaUm = eventos().mid(eventosAntes);

        LancamentosIrrfAdiados adiados;
        statements = Query::statementCount();
        const QStringList naRun = impostosPorData(bases, datas);
        const qint64 comRun = Query::statementCount() - statements;
        EXPECT_EQ(naRun, cadaUm);
        EXPECT_EQ(eventos().mid(eventosAntes + eventosCadaUm.size()), eventosCadaUm);
        const qint64 lidasUmaVez = datas.size() - caso.datasComStatement;
        EXPECT_EQ(semRun - comRun, lidasUmaVez * (porData - 1) - caso.datasComStatement);
    }
}

TEST_F(IncomeTaxDbTest, TheBaseIsTheMonthsRentOfTheTenant)
{
    donos({{41, 100}});
    contaIrrf({41});
    const struct
    {
        const char *nome;
        std::function<void()> contas;
        const char *irrf;
    } casos[] = {
        {"the rent", [this] { conta(50, 2, "3000"); }, "68.56"},
        {"less a payable of the instalment kind, other kinds left out",
         [this] {
             conta(50, 2, "3000");
             conta(51, 1, "200", [](AccountBuilder &b) { b.payable(); });
             conta(52, 30, "900");                                                             // condominium
             conta(53, 2, "5000", [](AccountBuilder &b) { b.cancelled(dia(1, 4, 2025)); });  // renegotiated
             conta(54, 2, "5000", [](AccountBuilder &b) { b.person(8); });                  // another tenant
             conta(55, 2, "5000", [](AccountBuilder &b) { b.due(dia(10, 5, 2025)); });      // another month
         },
         "40.56"},
        {"the current value less the discount",
         [this] { conta(50, 2, "3100", [](AccountBuilder &b) { b.set(QStringLiteral("CCO_VAL_DES"), reais("100")); }); },
         "68.56"},
        {"a re-presented entry only when pre-contracted",
         [this] {
             rows().receipt(5).set(QStringLiteral("REP_DAT_REPR"), dia(15, 4, 2025));
             conta(50, 2, "3000");
             conta(51, 7, "400", [](AccountBuilder &b) { b.set(QStringLiteral("REP_ISN"), 5); });
             conta(52, 7, "600", [](AccountBuilder &b) {
                 b.set(QStringLiteral("REP_ISN"), 5).set(QStringLiteral("CCO_TIP_PRE_CON"), 1);
             });
             conta(53, 7, "100");   // no re-presented receipt
         },
         "173.56"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec(QStringLiteral("DELETE FROM TAB_CCO WHERE CCO_ISN <> 60"));
        exec(QStringLiteral("DELETE FROM TAB_REP"));
        caso.contas();
        EXPECT_EQ(irrf(), QString::fromLatin1(caso.irrf));
        EXPECT_EQ(lancamentos(), QStringList{QStringLiteral("41=") + QString::fromLatin1(caso.irrf)});
        // The same base when a batch reads it with the accounts of its block.
        exec(QStringLiteral("UPDATE TAB_PTC SET PTC_VAL_ORI = 0"));
        {
            LoteContas lote(QVector<int>{60});
            EXPECT_EQ(irrf(), QString::fromLatin1(caso.irrf)) << "in a batch";
        }
        EXPECT_EQ(lancamentos(), QStringList{QStringLiteral("41=") + QString::fromLatin1(caso.irrf)});
    }
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(IncomeTaxDbTest, TheOwnersEntriesOfALongRunAreWrittenTogetherOrNotAtAll)
{
    donos({{41, 50}, {42, 50}});
    contaIrrf({41, 42});
    conta(50, 2, "6000");
    const QStringList zerados{QStringLiteral("41=0.00"), QStringLiteral("42=0.00")};
    const QStringList calculados{QStringLiteral("41=68.56"), QStringLiteral("42=68.56")};

    // A run that fails drops them: the entries stay as they were.
    {
        LancamentosIrrfAdiados adiados;
        EXPECT_EQ(irrf(), QStringLiteral("137.12"));
        EXPECT_EQ(ultimoCalculo(), calculados);
        EXPECT_EQ(lancamentos(), zerados);
    }
    EXPECT_EQ(lancamentos(), zerados);

    // A run that ends well writes them once, the last computation of each owner's entry
    // winning; an inner holder neither holds nor writes anything of its own.
    {
        LancamentosIrrfAdiados adiados;
        EXPECT_EQ(LancamentosIrrfAdiados::ativo(), &adiados);
        {
            LancamentosIrrfAdiados interno;
            EXPECT_EQ(LancamentosIrrfAdiados::ativo(), &adiados);
        }
        EXPECT_EQ(LancamentosIrrfAdiados::ativo(), &adiados);
        exec(QStringLiteral("UPDATE TAB_CCO SET CCO_VAL_ORI = 3000 WHERE CCO_ISN = 50"));
        EXPECT_EQ(irrf(), QStringLiteral("0.00"));
        exec(QStringLiteral("UPDATE TAB_CCO SET CCO_VAL_ORI = 6000 WHERE CCO_ISN = 50"));
        EXPECT_EQ(irrf(), QStringLiteral("137.12"));
        EXPECT_EQ(lancamentos(), zerados);
        adiados.grava();
        EXPECT_EQ(lancamentos(), calculados);
        adiados.grava();   // nothing held any more
        EXPECT_EQ(lancamentos(), calculados);
    }
    EXPECT_EQ(LancamentosIrrfAdiados::ativo(), nullptr);

    // Without a holder each computation writes at once, as always.
    exec(QStringLiteral("UPDATE TAB_PTC SET PTC_VAL_ORI = 0"));
    EXPECT_EQ(irrf(), QStringLiteral("137.12"));
    EXPECT_EQ(lancamentos(), calculados);
}

TEST_F(IncomeTaxDbTest, WhileTheEntriesAreHeldAContractsOwnersAreReadOnce)
{
    donos({{41, 50}, {42, 50}});
    contaIrrf({41, 42});
    conta(50, 2, "6000");
    const QStringList metades{QStringLiteral("41=68.56"), QStringLiteral("42=68.56")};
    const QStringList sozinha{QStringLiteral("41=754.00")};   // the whole 6,000.00 at 27.5 %
    {
        LancamentosIrrfAdiados adiados;
        EXPECT_EQ(irrf(), QStringLiteral("137.12"));
        exec(QStringLiteral("DELETE FROM TAB_PCT WHERE PES_ISN = 42"));
        EXPECT_EQ(irrf(), QStringLiteral("137.12"));   // the owners as the run first read them
        EXPECT_EQ(ultimoCalculo(), metades);
    }
    // A new holding reads them again, and so does each computation without one.
    {
        LancamentosIrrfAdiados adiados;
        EXPECT_EQ(irrf(), QStringLiteral("754.00"));
        EXPECT_EQ(ultimoCalculo(), sozinha);
    }
    exec(QStringLiteral("UPDATE TAB_PCT SET PCT_PCT = 50"));
    rows().row(QStringLiteral("TAB_PCT")).set(QStringLiteral("PCT_ISN"), 2).set(QStringLiteral("CTA_ISN"), 9)
        .set(QStringLiteral("PES_ISN"), 42).set(QStringLiteral("PCT_PCT"), 50.0);
    EXPECT_EQ(irrf(), QStringLiteral("137.12"));
    EXPECT_EQ(ultimoCalculo(), metades);
}

TEST_F(IncomeTaxDbTest, TheCommissionIsDeductedWhenTheParameterSaysSo)
{
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_VAL_COM_ALU = 10 WHERE CTA_ISN = 9"));
    donos({{41, 100}});
    contaIrrf({41});
    conta(50, 2, "3000");
    EXPECT_EQ(irrf(), QStringLiteral("68.56"));
    gPrmTipDedCom = true;
    EXPECT_EQ(irrf(), QStringLiteral("33.06"));   // 2,700.00 at 7.5 %
    EXPECT_EQ(lancamentos(), QStringList{QStringLiteral("41=33.06")});
}

TEST_F(IncomeTaxDbTest, TheBaseIsSplitOverTheOwnersAndLegalPersonsAreLeftOut)
{
    const struct
    {
        const char *nome;
        QVector<QPair<int, double>> donos;
        const char *aluguel;
        const char *irrf;
        QStringList porDono;
        QStringList lancamentos;
    } casos[] = {
        // 10,000.09 in thirds: 3,333.37, 3,333.36, 3,333.36 (the cent left over goes to the first).
        {"three owners in thirds", {{41, 100.0 / 3}, {42, 100.0 / 3}, {44, 100.0 / 3}}, "10000.09", "355.69",
         {"41=118.57", "42=118.56", "44=118.56"}, {"41=118.57", "42=118.56", "44=118.56"}},
        // Both halves pay 68.56; only the natural person's counts and is written.
        {"half to a legal person", {{41, 50}, {43, 50}}, "6000", "68.56", {"41=68.56", "0=0.00"},
         {"41=68.56", "43=0.00"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        execAll({"DELETE FROM TAB_PCT", "DELETE FROM TAB_PTC", "DELETE FROM TAB_CCO"});
        donos(caso.donos);
        QVector<int> pessoas;
        for (const auto &d : caso.donos)
            pessoas << d.first;
        contaIrrf(pessoas);
        conta(50, 2, caso.aluguel);
        EXPECT_EQ(irrf(), QString::fromLatin1(caso.irrf));
        EXPECT_EQ(ultimoCalculo(), caso.porDono);
        EXPECT_EQ(lancamentos(), caso.lancamentos);
    }
}

TEST_F(IncomeTaxDbTest, AnIrrfThatCannotBeComputedFailsTheLoad)
{
    const struct
    {
        const char *nome;
        std::function<void()> prepara;
        QVector<QPair<int, QString>> eventos;
    } casos[] = {
        {"no owner", [] {},
         {{50001, QStringLiteral("Erro ao Carregar Proporções de Cada Proprietário do Contrato")}}},
        {"a base of 0",
         [this] {
             donos({{41, 100}});
             conta(51, 1, "3000", [](AccountBuilder &b) { b.payable(); });
         },
         {{50003, QStringLiteral("Erro Calculando IRRF (fgCalculaIRRF)")}}},
        {"a base in no bracket",
         [this] {
             donos({{41, 100}});
             exec(QStringLiteral("DELETE FROM TAB_ALI WHERE ALI_ISN = 3"));
         },
         {{6002, QStringLiteral("Nenhuma Alíquota Inclui o Valor a CalcularVenc:10/04/2025Imóvel:100")}}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        execAll({"DELETE FROM TAB_PCT", "DELETE FROM TAB_CCO", "DELETE FROM TAB_EVE"});
        contaIrrf();
        conta(50, 2, "3000");
        caso.prepara();
        EXPECT_EQ(irrf(), QStringLiteral("fails"));
        EXPECT_EQ(eventos(), caso.eventos);
    }
    EXPECT_TRUE(log().contains(QStringLiteral("Erro Calculando IRRF (fgCalculaIRRF) Operacao abortada")))
        << log().toStdString();
}

class ParticipationDbTest : public IncomeTaxDbTest
{
protected:
    void SetUp() override
    {
        IncomeTaxDbTest::SetUp();
        hoje = usaDataDoServidor();
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_VAL_COM_ALU = 10, CTA_TIP_REP_JUR = 1, CTA_TIP_REP_MUL = 0 "
                            "WHERE CTA_ISN = 9"));
        rows().person(45).name(QStringLiteral("DIEGO PARTICIPANTE"));
        execAll({"INSERT INTO TAB_PTA (PTA_ISN, IMO_ISN, PES_ISN, PTA_PCT, PTA_STA) VALUES "
                 "(1, 100, 45, 30, 1), (2, 100, 45, 50, 2), (3, 101, 45, 90, 2)"});
    }

    // Rent 50 of property 100 due on `vencimento` (paid in full 10 days later when `pago`),
    // and the participation account 70 in it.
    void aluguel(const QDate &vencimento, const char *valor = "1000", bool pago = false)
    {
        rows().account(70).payable().entryType(23).person(45).property(100).due(vencimento).value(Currency())
            .set(QStringLiteral("CCO_TIP_FIX"), 2).set(QStringLiteral("CCO_ISN_IRRF"), 50);
        AccountBuilder b(50);
        b.entryType(2).property(100).person(7).due(vencimento).value(reais(valor));
        if (pago)
            b.payment(vencimento.addDays(10), reais(valor));
    }
    QString participacao(const QDate &referencia)
    {
        clRegConta c;
        if (!c.CarregaConta(70, false, referencia))
            return QStringLiteral("fails");
        EXPECT_EQ(gDataReferenciaConta, referencia);   // the rent's load did not move it
        return c.ValorCorrigido.toPlain();
    }

    QDate hoje;
};

TEST_F(ParticipationDbTest, AShareOfThePaidRentAndItsInterest)
{
    // 1,000.00 paid with 20.00 interest and 30.00 fine: (1000 + 20) x 10 % x 50 %.
    aluguel(hoje.addDays(-40), "1000", true);
    exec(QStringLiteral("UPDATE TAB_PPG SET PPG_VAL_JUR = 20, PPG_VAL_MUL = 30"));
    EXPECT_EQ(participacao(hoje), QStringLiteral("51.00"));
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_TIP_REP_JUR = 0, CTA_TIP_REP_MUL = 1 WHERE CTA_ISN = 9"));
    EXPECT_EQ(participacao(hoje), QStringLiteral("51.50"));
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(ParticipationDbTest, AnOpenRentCountsUntilItIsOverdue)
{
    const struct
    {
        const char *nome;
        int dias;
        const char *valor;
    } casos[] = {
        {"due in five days: its amount due", 5, "50.00"},
        {"due today", 0, "50.00"},
        {"overdue: nothing yet", -1, "0.00"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec(QStringLiteral("DELETE FROM TAB_CCO"));
        aluguel(hoje.addDays(caso.dias));
        EXPECT_EQ(participacao(hoje.addDays(-3)), QString::fromLatin1(caso.valor));
    }
    // A share cut to cents: 333.33 x 10 % x 50 % = 16.6665.
    exec(QStringLiteral("DELETE FROM TAB_CCO"));
    aluguel(hoje.addDays(3), "333.33");
    EXPECT_EQ(participacao(hoje), QStringLiteral("16.66"));
}
