/*
 * Checks the small lookups that read one value of a lease, sale or administration contract:
 * guarantees, charges, due day, index, bank, linked contracts. The tests share the data set
 * inserted in SetUp, whose rows are chosen so that a NULL, a zero, an ended link and an absent row
 * can each be told from a normal value. An absent row gives a neutral answer and no log entry. A
 * database failure is either logged and answered neutrally or thrown to the caller, depending on
 * the routine, and the last test fixes which does which.
 */
#include "support/db_fixture.h"

#include "core/accounts/account_guarantee.h"
#include "core/contracts/contract_parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QFile>

#include <functional>

// The expected values in the tests are tied to the ids inserted here, so a changed row must be
// followed through each table of cases that uses it.
class ContractParametersDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // Administration contracts: 1 guarantees rent and charges; 2 and 3 came from 1; 4 stands alone.
        exec(QStringLiteral("INSERT INTO TAB_CTA (CTA_ISN, CTA_TIP_ALU, CTA_TIP_ENC, CTA_TIP_CON, CTA_NUM_DIA, "
                            "CTA_ISN_NEG) VALUES "
                            "(1, 1, 1, 2, 10, NULL), (2, 0, 0, 1, 5, 1), (3, NULL, NULL, NULL, NULL, 1), "
                            "(4, 1, 0, 3, 25, 0)"));
        // Properties: 100 under contract 1, 101 under 2, 102 under none, 103 under 4.
        exec(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN, CTA_ISN) VALUES (100, 1), (101, 2), (102, NULL), (103, 4)"));
        // Links 1 and 2 are both open on property 100 with different rates, so the choice between
        // them shows. Link 3 has ended, and property 101 is now linked to contract 2.
        exec(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_DAT_FIM, IMN_VAL_TAX_ADM) VALUES "
                            "(1, 1, 100, NULL, 8), (2, 1, 100, NULL, 9.5), (3, 1, 101, '2024-01-01 00:00:00', 7), "
                            "(4, 2, 101, NULL, 6)"));
        // Rent and sale contracts: 12 with its renewals 15 and 16; 30 alone, without a plan.
        exec(QStringLiteral("INSERT INTO TAB_CON (CON_ISN, CON_ISN_PAI, CON_VAL_MUL, CON_VAL_JUR, CON_NUM_DIA_CAR, "
                            "CON_QTD_DIA_CAR, IND_ISN, BCO_ISN) VALUES "
                            "(12, NULL, 10, 1, 5, 10, 2, 3), (15, 12, 10, 1, 0, 10, 2, 3), "
                            "(16, 12, 0, 0, 0, 0, NULL, NULL), (30, 0, 2.5, 0.33, NULL, NULL, 5, 4)"));
        // Only 12 and 15 get a plan; 16 and 30 have none, so their due day must come out as 0.
        exec(QStringLiteral("INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_DIA) VALUES (1, 12, 10), (2, 15, 7)"));
        // Index 5, used by contract 30, has no row here, which gives a contract with an index but
        // no text for it.
        exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG) VALUES (2, 'IGP-M')"));
        // Property 101 is inserted before 100, yet 100 is expected as the first, so insertion
        // order cannot be what decides.
        exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN) VALUES (2, 12, 101), (1, 12, 100)"));
        exec(QStringLiteral("INSERT INTO TAB_DDI (DDI_ISN, CON_ISN) VALUES (7, 12)"));
    }
    // The file name depends on the server date. A file that cannot be opened reads as empty text,
    // so an empty result also covers a log that was never written.
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(ContractParametersDbTest, GuaranteeSwitchesOfThePropertysAdministrationContract)
{
    // Property 101 answers 0 and 0 from contract 2 itself, although contract 1, from which it
    // came, guarantees both: nothing is inherited. A property without a contract gives 0, while an
    // absent property gives 255 for the switches and -1 for the availability.
    const struct
    {
        int imovel, aluguel, encargos, disponibilidade;
    } casos[] = {
        {100, 1, 1, 2},
        {101, 0, 0, 1},
        {102, 0, 0, 0},          // no administration contract: 0, not 255
        {103, 1, 0, 3},
        {999, 255, 255, -1},     // no property row
    };
    for (const auto &c : casos) {
        EXPECT_EQ(fgVerificaAluguelGarantido(c.imovel), c.aluguel) << c.imovel;
        EXPECT_EQ(fgVerificaEncargosGarantidos(c.imovel), c.encargos) << c.imovel;
        EXPECT_EQ(fgPegaTipoDisponibilidadeImovel(c.imovel), c.disponibilidade) << c.imovel;
    }
}

TEST_F(ContractParametersDbTest, GuaranteeAtADateReadsTheLatestRentAccount)
{
    rows().entryType(2).name(QStringLiteral("ALUGUEL"));
    // The guarantee is stored on the account itself, and the lookup by property and date goes
    // through the account as well.
    rows().account(500).receivable().entryType(2).property(100).due(QDate(2025, 1, 10))
        .value(Currency::fromUnits(1000)).set(QStringLiteral("CCO_TIP_GAR"), 1);
    rows().account(501).receivable().entryType(2).property(102).due(QDate(2025, 1, 10))
        .value(Currency::fromUnits(1000)).set(QStringLiteral("CCO_TIP_GAR"), 0);
    EXPECT_EQ(fgVerificaGarantiaConta(500, QDate(2025, 2, 1)), 1);
    EXPECT_EQ(fgVerificaGarantiaConta(501, QDate(2025, 2, 1)), 0);
    EXPECT_EQ(fgVerificaGarantiaConta(999, QDate(2025, 2, 1)), 0);               // a failed load
    EXPECT_EQ(fgVerificaAluguelGarantidoData(100, QDate(2025, 2, 1)), 1);
    EXPECT_EQ(fgVerificaAluguelGarantidoData(100, QDate(2025, 1, 9)), 0);    // nothing due yet
    EXPECT_EQ(fgVerificaAluguelGarantidoData(102, QDate(2025, 2, 1)), 0);
    // Contract 4 does guarantee the rent of property 103, but the answer here comes from rent
    // accounts, and without one it is 0.
    EXPECT_EQ(fgVerificaAluguelGarantidoData(103, QDate(2025, 2, 1)), 0);    // no rent account
}

TEST_F(ContractParametersDbTest, ValuesOfRentAndSaleContracts)
{
    // A grace day wins over a number of grace days: contract 12 has day 5 and 10 days and reads
    // "até dia 05", with two digits. Contract 15 has day 0, so its 10 days are used. With both
    // zero or NULL the text says there is no grace.
    const struct
    {
        int contrato;
        const char *multa, *juros;
        int diaPlano, diaCarencia, diasCarencia;
        int indice, banco, primeiroImovel, devolucao;
        const char *sigla;
        QString carencia;
    } casos[] = {
        {12, "10", "1", 10, 5, 10, 2, 3, 100, 7, "IGP-M", QStringLiteral(" até dia 05")},
        {15, "10", "1", 7, 0, 10, 2, 3, 0, 0, "IGP-M", QStringLiteral(" de 10 dias")},
        {16, "0", "0", 0, 0, 0, 0, 0, 0, 0, "", QStringLiteral("Sem carência")},
        {30, "2.5", "0.33", 0, 0, 0, 5, 4, 0, 0, "", QStringLiteral("Sem carência")},   // no plan row
        {99, "0", "0", 0, 0, 0, 0, 0, 0, 0, "", QStringLiteral("Sem carência")},        // no contract row
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.contrato);
        // Starting from -1 proves that each output is written, even when the value written is 0.
        Currency multa = Currency::fromUnits(-1), juros = Currency::fromUnits(-1);
        int diaPlano = -1, diaCarencia = -1, diasCarencia = -1;
        // True is expected for contract 99 too: an absent row is not a failure, it only sets the
        // outputs to zero.
        EXPECT_TRUE(fgPegaEncargosContrato(c.contrato, multa, juros, diaPlano, diaCarencia, diasCarencia));
        EXPECT_EQ(multa, *Currency::parse(QString::fromLatin1(c.multa)));
        EXPECT_EQ(juros, *Currency::parse(QString::fromLatin1(c.juros)));
        EXPECT_EQ(diaPlano, c.diaPlano);
        EXPECT_EQ(diaCarencia, c.diaCarencia);
        EXPECT_EQ(diasCarencia, c.diasCarencia);
        EXPECT_EQ(fgPegaDiaVencimentoContrato(c.contrato), c.diaPlano);
        // The interval of a seasonal lease is read from the same plan day as the due date, so both
        // share one expected value.
        EXPECT_EQ(fgPegaIntervaloTemporada(c.contrato), c.diaPlano);
        EXPECT_EQ(fgPegaIndiceContrato(c.contrato), c.indice);
        EXPECT_EQ(fgPegaSiglaIndice(c.indice), QString::fromLatin1(c.sigla));
        EXPECT_EQ(fgPegaDescricaoIndice(c.indice), QString::fromLatin1(c.sigla));
        EXPECT_EQ(fgPegaBancoContrato(c.contrato), c.banco);
        EXPECT_EQ(fgPegaPrimeiroImovelContrato(c.contrato), c.primeiroImovel);
        EXPECT_EQ(fgPegaDevolucaoContrato(c.contrato), c.devolucao);
        EXPECT_EQ(fgDescreveCarenciaContrato(c.contrato), c.carencia);
    }
    // None of the absent rows, plans or indexes above may leave a log entry.
    EXPECT_EQ(log(), QString());
}

TEST_F(ContractParametersDbTest, ValuesOfAdministrationContracts)
{
    // Open links are counted, not distinct properties: contract 1 gets 2 although both links are
    // for property 100. Contract 4 gets 0 because property 103 points to it without any link row.
    const struct
    {
        int contrato, imoveis, diaRepasse;
    } casos[] = {
        {1, 2, 10},     // link 3 has ended
        {2, 1, 5},
        {4, 0, 25},
        {99, 0, 0},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(fgContaImoveisContratoAdm(c.contrato), c.imoveis) << c.contrato;
        EXPECT_EQ(fgPegaDiaRepasseContratoAdm(c.contrato), c.diaRepasse) << c.contrato;
    }
    EXPECT_EQ(fgPegaTaxaAdministracaoImovel(100, 1), *Currency::parse(QStringLiteral("9.5")));   // the latest link
    // The rate is looked up by property and contract together, and an ended link still counts:
    // link 3 gives 7 for contract 1, while the open link 4 gives 6 for contract 2.
    EXPECT_EQ(fgPegaTaxaAdministracaoImovel(101, 1), Currency::fromUnits(7));
    EXPECT_EQ(fgPegaTaxaAdministracaoImovel(101, 2), Currency::fromUnits(6));
    EXPECT_EQ(fgPegaTaxaAdministracaoImovel(102, 1), Currency());
}

TEST_F(ContractParametersDbTest, ContractFamilies)
{
    // Each list starts with 0, so it is never empty, even for a contract without a row.
    const std::pair<int, const char *> contratos[] = {
        {12, "0,12,15,16"},     // the head lists itself and its renewals
        {15, "0,12,15,16"},     // a renewal lists the family of its parent
        {30, "0,30"},           // no parent (0) and no children
        {99, "0"},              // no row
    };
    for (const auto &[contrato, lista] : contratos)
        EXPECT_EQ(fgListaContratosVinculados(contrato), QString::fromLatin1(lista)) << contrato;
    // Same rule as above, with CTA_ISN_NEG naming the contract it came from; 0 in that column, as
    // in contract 4, means none.
    const std::pair<int, const char *> contratosAdm[] = {
        {1, "0,1,2,3"},
        {3, "0,1,2,3"},
        {4, "0,4"},
        {99, "0"},
    };
    for (const auto &[contrato, lista] : contratosAdm)
        EXPECT_EQ(fgListaContratosAdmVinculados(contrato), QString::fromLatin1(lista)) << contrato;
}

TEST_F(ContractParametersDbTest, ErrorsAreLoggedWithTheRoutinesTextOrReachTheCaller)
{
    // The frozen clock keeps this stamp equal to the one on the entries logged later in the test.
    const QString stamp = fgCarimbo();
    // With the connection closed each lookup below fails, whatever rows exist.
    db().close();
    const struct
    {
        // Gives true when the routine returned its neutral value instead of throwing.
        std::function<bool()> respostaNeutra;
        const char *texto;
    } registrados[] = {
        {[] { return fgPegaDescricaoIndice(2).isEmpty(); }, " Erro carregando descricao de indice .. "},
        {[] { return fgPegaTipoDisponibilidadeImovel(100) == 0; },
         "Erro na funcao \"fgPegaTipoDisponibilidadeImovel\" .. "},
        {[] { return fgPegaBancoContrato(12) == 0; }, " .. Erro pegando banco do contrato .. "},
        {[] { return fgContaImoveisContratoAdm(1) == 0; }, " Erro carregando quantidade de imoveis do contrato .. "},
        {[] { return fgPegaPrimeiroImovelContrato(12) == 0; }, "Erro capturando primeiro imovel do contrato !!! "},
        {[] { return fgPegaIntervaloTemporada(12) == 0; },
         " Erro capturando intervalo de dias de contrato de temporada .. "},
        {[] { return fgPegaDiaVencimentoContrato(12) == 0; },
         " Erro capturando dia de vencimento da parcela do contrato .. "},
        {[] { return fgDescreveCarenciaContrato(12).isEmpty(); }, " Erro capturando carencia do contrato .. "},
        {[] { return fgPegaDiaRepasseContratoAdm(1) == 0; }, " Erro capturando dia de repasse de contrato de adm .. "},
        {[] {
             Currency multa, juros;
             int a = 0, b = 0, c = 0;
             // Failure gives false here, unlike an absent contract, which gives true. For the
             // routines that answer 0 or empty text, only the log tells the two apart.
             return !fgPegaEncargosContrato(12, multa, juros, a, b, c);
         },
         " Erro capturando dados diversos do contrato.. "},
        {[] { return fgPegaDevolucaoContrato(12) == 0; }, " "},
    };
    for (const auto &r : registrados) {
        EXPECT_TRUE(r.respostaNeutra()) << r.texto;
        // Stamp, routine text and the start of the database error must follow each other without a
        // gap. That makes the lone space of fgPegaDevolucaoContrato a real check, since the other
        // entries have more text in between.
        EXPECT_TRUE(log().contains(stamp + QString::fromLatin1(r.texto) + QStringLiteral("Banco de dados")))
            << r.texto;
    }
    // These routines do not catch the error, so a caller must be ready for DbError.
    EXPECT_THROW(fgVerificaAluguelGarantido(100), DbError);
    EXPECT_THROW(fgPegaIndiceContrato(12), DbError);
    EXPECT_THROW(fgPegaSiglaIndice(2), DbError);
    EXPECT_THROW(fgPegaTaxaAdministracaoImovel(100, 1), DbError);
    EXPECT_THROW(fgListaContratosVinculados(12), DbError);
    EXPECT_THROW(fgListaContratosAdmVinculados(1), DbError);
    db().open();
    EXPECT_TRUE(recorder->empty());
}
