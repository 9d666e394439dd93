// What the extracts read for a whole run at once is, key by key, what the routines of one
// key answer: every person's relations to the contracts, the current rents of many
// properties, every property's next adjustment and the income tax of every IRRF account
// loaded in a batch, on a generated agency at a fixed date.

#include "support/lookup_db_test.h"

#include "core/accounts/account.h"
#include "core/accounts/account_batch.h"
#include "core/contracts/contract_dates.h"
#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/contracts/person_relations.h"
#include "core/services/parameters.h"
#include "tools/zorvan_db/database_builder.h"

class GroupedReadsDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        fixClocks(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        dbbuilder::generateAgency(db(), dbbuilder::AgencySize::forScale(1, 4));
        fgCarregaParametros();
    }

    QVector<int> keys(const QString &sql)
    {
        QVector<int> out;
        Query q;
        q.sql(sql);
        q.open();
        for (; !q.eof(); q.next())
            out << q.field(0).asInteger();
        return out;
    }
};

TEST_F(GroupedReadsDbTest, EveryPersonsRelationsReadTogetherAreThoseOfTheRoutinesOfOnePerson)
{
    RelacoesPessoas relacoes;
    relacoes.carrega();
    int inquilinos = 0, proprietarios = 0, fiadores = 0, comAluguel = 0;
    for (const int p : keys(QStringLiteral("SELECT PES_ISN FROM TAB_PES ORDER BY PES_ISN"))) {
        SCOPED_TRACE(p);
        ASSERT_EQ(relacoes.inquilino(p), fgVerificaInquilinoAtivo(p));
        ASSERT_EQ(relacoes.proprietario(p), fgVerificaProprietarioAtivo(p));
        ASSERT_EQ(relacoes.fiador(p), fgVerificaFiadorAtivo(p));
        ASSERT_EQ(relacoes.desdeInquilino(p), fgPegaDataPrimeiroContratoInquilino(p));
        ASSERT_EQ(relacoes.desdeProprietario(p), fgPegaDataPrimeiroContratoProprietario(p));
        ASSERT_EQ(relacoes.desdeFiador(p), fgPegaDataPrimeiroContratoFiador(p));
        ASSERT_EQ(relacoes.imoveisInquilino(p), fgContaImoveisInquilino(p));
        ASSERT_EQ(relacoes.imoveisProprietario(p), fgContaImoveisAtivosProprietario(p));
        // The rents are read for the persons who hold the role.
        if (relacoes.inquilino(p)) {
            ASSERT_EQ(relacoes.alugueisInquilino(p), fgSomaAlugueisInquilino(p));
        }
        if (relacoes.proprietario(p)) {
            ASSERT_EQ(relacoes.alugueisProprietario(p), fgSomaAlugueisProprietario(p));
        }
        inquilinos += relacoes.inquilino(p);
        proprietarios += relacoes.proprietario(p);
        fiadores += relacoes.fiador(p);
        comAluguel += relacoes.alugueisInquilino(p) > Currency();
    }
    EXPECT_GT(inquilinos, 0);
    EXPECT_GT(proprietarios, 0);
    EXPECT_GT(fiadores, 0);
    EXPECT_GT(comAluguel, 0);
}

TEST_F(GroupedReadsDbTest, TheCurrentRentsOfManyPropertiesAreEachPropertysCurrentRent)
{
    QVector<int> imoveis = keys(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO ORDER BY IMO_ISN"));
    imoveis << 0 << 999999 << imoveis.first();   // no property, a missing one, one twice
    ASSERT_GT(imoveis.size(), 200) << "more than one block of keys";
    struct Case
    {
        bool ultimoVencimento;
        QDate data;
    };
    // Early days of a month too: the plan's day then moves the date past the day asked.
    for (const Case &c : {Case{true, fgPegaDataServidor()}, Case{false, fgPegaDataServidor()},
                          Case{true, QDate(2025, 8, 10)}, Case{true, QDate(2026, 2, 3)},
                          Case{false, QDate(2025, 11, 2)}}) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString() + (c.ultimoVencimento ? " last due date" : ""));
        const QHash<int, Currency> alugueis = fgCalculaAlugueisAtuais(imoveis, c.ultimoVencimento, c.data);
        int comAluguel = 0;
        for (const int i : imoveis) {
            ASSERT_TRUE(alugueis.contains(i)) << i;
            ASSERT_EQ(alugueis.value(i), fgCalculaAluguelAtual(i, c.ultimoVencimento, c.data)) << i;
            comAluguel += alugueis.value(i) > Currency();
        }
        EXPECT_GT(comAluguel, 10);
    }
    // Rents adjusted by an index are among them.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO IMO INNER JOIN TAB_CON CON ON "
                                    "CON.CON_ISN = IMO.CON_ISN WHERE CON.CON_TIP_REJ = 1")).toInt(), 0);
}

TEST_F(GroupedReadsDbTest, EveryPropertysNextAdjustmentIsTheOneOfTheRoutineOfOneProperty)
{
    const QDateTime data = fgPegaDataServidor().startOfDay();
    const QHash<int, QDateTime> reajustes = fgCalculaProximosReajustesImoveis(data);
    EXPECT_FALSE(reajustes.isEmpty());
    for (const int i : keys(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO ORDER BY IMO_ISN")))
        ASSERT_EQ(reajustes.value(i, zeroDateTime()), fgCalculaProximoReajusteImovel(i, data)) << i;
}

TEST_F(GroupedReadsDbTest, TheIncomeTaxOfEveryIrrfAccountInABatchIsThatOfTheAccountAlone)
{
    // The IRRF accounts among the other accounts of their due dates, in due-date order as
    // the payables extract asks for them.
    const QVector<int> chaves = keys(QStringLiteral(
        "SELECT CCO_ISN FROM TAB_CCO WHERE CCO_DAT_VEN IN (SELECT CCO_DAT_VEN FROM TAB_CCO WHERE TPL_ISN = 15 "
        "AND CCO_TIP_FIX = 2) ORDER BY CCO_DAT_VEN, CCO_ISN"));
    const QDate data = fgPegaDataServidor();
    QHash<int, QString> sozinhas;
    int irrf = 0, comImposto = 0;
    for (const int k : chaves) {
        clRegConta c;
        sozinhas.insert(k, c.CarregaConta(k, false, data) ? c.ValorCorrigido.toPlain() : QStringLiteral("fails"));
        if (c.IsnTipoLancamento == 15) {
            ++irrf;
            comImposto += c.ValorCorrigido > Currency();
        }
    }
    EXPECT_GT(irrf, 10);
    EXPECT_GT(comImposto, 0);
    LoteContas lote(chaves);
    for (const int k : chaves) {
        clRegConta c;
        const QString valor = c.CarregaConta(k, false, data) ? c.ValorCorrigido.toPlain() : QStringLiteral("fails");
        ASSERT_EQ(valor, sozinhas.value(k)) << k;
    }
}
