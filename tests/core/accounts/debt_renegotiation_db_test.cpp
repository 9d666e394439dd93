// Renegotiating a tenant's debts: the old accounts cancelled (their owner entries removed
// unless guaranteed, paid ones left alone), the rent proposals written as the contract's
// instalments and the others launched by the entry recorder in the process, all or nothing; and the owner
// statements left empty cancelled.

#include "support/account_fixture.h"

#include "core/accounts/debt_renegotiation.h"
#include "core/services/data_module.h"

namespace {

QString hojeDdMm()
{
    return fgPegaDataServidor().toString(QStringLiteral("dd/MM"));
}

} // namespace

class DebtRenegotiationDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        usaDataDoServidor();
        m_crsJur = gCrsIsnJur;
        gCrsIsnJur = 3;
        rows().entryType(4).name(QStringLiteral("COMISSÃO")).category(0);
        rows().entryType(5).name(QStringLiteral("COMISSÃO EXTRA")).category(0);
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().person(43).name(QStringLiteral("BIA PROPRIETÁRIA"));
        rows().person(8).name(QStringLiteral("CAIO LOCATÁRIO"));
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_DES_LOG = 'RUA A', IMO_NUM_END = '10', IMO_DES_COM = 'AP 1' "
                            "WHERE IMO_ISN = 100"));
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 60), (2, 9, 43, 40)"));
        rows().contract(30).name(QStringLiteral("L-0030")).tenant(8).unit(100, reais("1000"))
            .set(QStringLiteral("TCN_ISN"), 3);

        // Tenant 8's accounts on property 100: an open rent with an owner entry, a guaranteed
        // open rent with one, an open fee, and a paid rent with one.
        conta(40, 2, "500", dia(10, 1, 2025), true, false, 0);
        conta(41, 2, "500", dia(10, 2, 2025), true, true, 0);
        conta(42, 32, "100", dia(10, 2, 2025), false, false, 0);
        conta(43, 2, "500", dia(10, 12, 2024), true, false, 2);
        lancamento(1, 40);
        lancamento(2, 41);
        lancamento(3, 43);
        for (int isn : {40, 41, 42, 43}) {
            auto c = std::make_unique<clRegConta>();
            EXPECT_TRUE(c->CarregaConta(isn, false, dia(20, 3, 2025)));
            antigas.push_back(c.get());
            m_contas.push_back(std::move(c));
        }
    }
    void TearDown() override
    {
        gCrsIsnJur = m_crsJur;
        AccountEngineDbTest::TearDown();
    }

    void conta(int isn, int tpl, const char *valor, const QDate &vencimento, bool preContratada, bool garantida,
               int quitacao)
    {
        rows().account(isn).entryType(tpl).contract(30).adminContract(9).property(100).person(8).due(vencimento)
            .value(reais(valor)).settlement(quitacao).history(QStringLiteral("HIST %1").arg(isn))
            .set(QStringLiteral("CCO_SIG"), QStringLiteral("S%1").arg(isn))
            .set(QStringLiteral("CCO_TIP_PRE_CON"), preContratada ? 1 : 0)
            .set(QStringLiteral("CCO_TIP_GAR"), garantida ? 1 : 0);
    }
    void lancamento(int isn, int origem)
    {
        rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), isn).set(QStringLiteral("PES_ISN"), 41)
            .set(QStringLiteral("TPL_ISN"), 2).set(QStringLiteral("PTC_TIP_LAN"), 2)
            .set(QStringLiteral("PTC_VAL_ORI"), reais("300")).set(QStringLiteral("PTC_TIP_QTD"), 0)
            .set(QStringLiteral("CCO_ISN_ORI"), origem);
    }

    // Method 2 over two instalments of 550.00 from 10/04/2025: the rent debt (500.00
    // pre-contracted, 500.00 guaranteed) takes 500.00 of each, the fee 50.00. The guarantee
    // covers the first rent instalment, so only the second carries owner entries.
    ListaPropostas propoe()
    {
        ListaPropostas p;
        Currency total;
        EXPECT_TRUE(fgCalculaParcelamentoDividas(antigas, 2, p, 2, dia(10, 4, 2025), reais("1100"), total));
        EXPECT_EQ(total, reais("1100"));
        return p;
    }

    QStringList estado()
    {
        return linhasConsulta(QStringLiteral("SELECT CCO_ISN, CCO_DAT_REN FROM TAB_CCO ORDER BY CCO_ISN"))
               + linhasConsulta(QStringLiteral("SELECT PTC_ISN, CCO_ISN_ORI, CCO_ISN_DES FROM TAB_PTC ORDER BY PTC_ISN"));
    }

    ListaContas antigas;

private:
    std::vector<std::unique_ptr<clRegConta>> m_contas;
    int m_crsJur = 0;
};

TEST_F(DebtRenegotiationDbTest, TheOldAccountsAreCancelledAndTheProposalsWritten)
{
    const ListaPropostas propostas = propoe();
    ASSERT_TRUE(fgReparcelaDividas(30, 5, antigas, propostas));

    // Cancelled on the server date but the paid one; the owner entry of the rent that was
    // not guaranteed is gone.
    const QString hoje = hojeDdMm();
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT CCO_ISN, CCO_DAT_REN FROM TAB_CCO WHERE CCO_ISN <= 43 ORDER BY CCO_ISN")),
              (QStringList{"40:" + hoje, "41:" + hoje, "42:" + hoje, "43:-"}));
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT PTC_ISN FROM TAB_PTC WHERE PTC_ISN <= 3 ORDER BY PTC_ISN")),
              (QStringList{"2", "3"}));

    // The rents as the contract's instalments: fixed, renegotiated, in the process, numbered
    // after the paid rent (the cancelled ones no longer count), the first without owner
    // entries because the guarantee covered it.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT IMO_ISN, CCO_NUM, CCO_VAL_ORI, CCO_DAT_VEN, PES_ISN, CCO_TIP_PRE_CON, "
                                    "CCO_TIP_REPAR, PAJ_ISN, CCO_TIP_FIX, CCO_SIG FROM TAB_CCO "
                                    "WHERE TPL_ISN = 2 AND CCO_ISN > 43 ORDER BY CCO_DAT_VEN")),
              (QStringList{"100:2:500:10/04:8:0:1:5:1:S40", "100:3:500:10/05:8:1:1:5:1:S40"}));
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT P.PES_ISN, P.PTC_TIP_LAN, P.PTC_VAL_ORI, C.CCO_DAT_VEN FROM TAB_PTC P "
                                    "INNER JOIN TAB_CCO C ON C.CCO_ISN = P.CCO_ISN_ORI "
                                    "WHERE C.CCO_ISN > 43 AND P.TPL_ISN = 2 ORDER BY P.PTC_ISN")),
              (QStringList{"41:2:300:10/05", "43:2:200:10/05"}));

    // The fee, once per instalment, charged to the holder in the process on the legal result
    // centre, renegotiated, without owner entries.
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT IMO_ISN, CCO_NUM, CCO_QTD_PARC, CCO_VAL_ORI, CCO_DAT_VEN, PES_ISN, "
                                            "CRS_ISN, CCO_TIP_PRE_CON, CCO_TIP_GAR, CCO_TIP_REPAR, PAJ_ISN, CCO_SIG, "
                                            "CCO_DES_HIS FROM TAB_CCO WHERE TPL_ISN = 32 AND CCO_ISN > 43 "
                                            "ORDER BY CCO_DAT_VEN")),
              (QStringList{"100:1:1:50:10/04:8:3:0:0:1:5:S42:HIST 42", "100:1:1:50:10/05:8:3:0:0:1:5:S42:HIST 42"}));
    EXPECT_EQ(linhasConsulta(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC P INNER JOIN TAB_CCO C "
                                            "ON C.CCO_ISN = P.CCO_ISN_ORI WHERE C.TPL_ISN = 32")),
              (QStringList{"0"}));
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(DebtRenegotiationDbTest, AFailingStepLeavesEverythingAsItWas)
{
    // The fee is moved to a property the process has no account of: the recorder finds no
    // contract for it and fails after the rents were written.
    ListaPropostas propostas = propoe();
    for (const auto &p : propostas)
        if (p->IsnTipoLancamento == 32)
            p->IsnImovel = 101;
    const QStringList antes = estado();
    EXPECT_FALSE(fgReparcelaDividas(30, 5, antigas, propostas));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(eventos(), (QVector<QPair<int, QString>>{{50003, QStringLiteral("Erro Reparcelamento de Dívidas")}}));
    // The log folds accents.
    EXPECT_TRUE(log().contains(QStringLiteral(" erro financeiro linha 9045 .. ")));
    EXPECT_TRUE(log().contains(QStringLiteral("Erro Reparcelamento de Dividas Operacao abortada")));
}

TEST_F(DebtRenegotiationDbTest, InsideTheCallersTransactionTheCallerDecides)
{
    const ListaPropostas propostas = propoe();
    const QStringList antes = estado();
    db().startTransaction();
    ASSERT_TRUE(fgReparcelaDividas(30, 5, antigas, propostas));
    EXPECT_TRUE(db().inTransaction());
    db().rollback();
    EXPECT_EQ(estado(), antes);
}

TEST_F(DebtRenegotiationDbTest, ASpreadThatCannotBeComputedIsLogged)
{
    ListaPropostas propostas;
    Currency total;
    EXPECT_FALSE(fgCalculaParcelamentoDividas(antigas, 0, propostas, 1, dia(10, 4, 2025), reais("100"), total));
    EXPECT_FALSE(fgCalculaParcelamentoDividas(antigas, 2, propostas, 1, QDate(), reais("100"), total));
    EXPECT_TRUE(propostas.empty());
    EXPECT_TRUE(log().contains(QStringLiteral(" Quantidade de parcelas invalida")));
    EXPECT_TRUE(log().contains(QStringLiteral(" Data do primeiro vencimento invalida")));
}

// ---------------------------------------------------------------------------------------

class EmptyStatementsDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        usaDataDoServidor();
        // Owner 50: a statement with only the commission placeholders, and one with a rent
        // entry too. Owner 51: a statement with no entry at all, and one already cancelled.
        // Owner 52: an empty statement that is paid. Owner 53 is not asked for.
        prestacao(60, 50);
        prestacao(61, 50);
        prestacao(62, 51);
        prestacao(63, 52, 2);
        prestacao(64, 53);
        prestacao(65, 51, 0, dia(1, 1, 2025));
        lancamento(1, 60, 4);
        lancamento(2, 60, 5);
        lancamento(3, 61, 4);
        lancamento(4, 61, 2);
        lancamento(5, 63, 4);
        lancamento(6, 64, 5);
    }

    void prestacao(int isn, int pesIsn, int quitacao = 0, const QDate &cancelada = {})
    {
        AccountBuilder b(isn);
        b.entryType(3).person(pesIsn).due(dia(10, 4, 2025)).value(Currency()).settlement(quitacao)
            .set(QStringLiteral("CCO_TIP_LAN"), 3).set(QStringLiteral("CCO_TIP_FIX"), 2);
        if (cancelada.isValid())
            b.cancelled(cancelada);
    }
    void lancamento(int isn, int destino, int tpl)
    {
        rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), isn).set(QStringLiteral("TPL_ISN"), tpl)
            .set(QStringLiteral("PTC_VAL_ORI"), Currency()).set(QStringLiteral("CCO_ISN_DES"), destino);
    }
    QStringList estado()
    {
        return linhasConsulta(QStringLiteral("SELECT CCO_ISN, CCO_DAT_REN FROM TAB_CCO ORDER BY CCO_ISN"))
               + linhasConsulta(QStringLiteral("SELECT PTC_ISN FROM TAB_PTC ORDER BY PTC_ISN"));
    }
};

TEST_F(EmptyStatementsDbTest, OnlyTheOpenStatementsOfTheOwnersWithNothingButCommissionsGo)
{
    ASSERT_TRUE(fgExcluiPrestacoesContasVazias({50, 51, 52}));
    const QString hoje = hojeDdMm();
    EXPECT_EQ(estado(), (QStringList{"60:" + hoje, "61:-", "62:" + hoje, "63:-", "64:-", "65:01/01", "3", "4", "5", "6"}));
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(EmptyStatementsDbTest, AnEmptyListChangesNothing)
{
    const QStringList antes = estado();
    EXPECT_TRUE(fgExcluiPrestacoesContasVazias({}));
    EXPECT_EQ(estado(), antes);
}

TEST_F(EmptyStatementsDbTest, AFailureIsLoggedWithItsEvent)
{
    const QStringList antes = estado();
    exec(QStringLiteral("ALTER TABLE TAB_PTC RENAME TO TAB_PTC_FORA"));
    const bool feito = fgExcluiPrestacoesContasVazias({50});
    exec(QStringLiteral("ALTER TABLE TAB_PTC_FORA RENAME TO TAB_PTC"));
    EXPECT_FALSE(feito);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(eventos(),
              (QVector<QPair<int, QString>>{{50003, QStringLiteral("Erro Excluindo Prestações de Contas Vazias")}}));
}
