// Owner statements: the value of a statement from its entries and commissions, where a new
// owner entry goes, the guaranteed-rent window, and the accounts a contract generates with
// their owners' entries and income-tax accounts, all or nothing.

#include "support/account_fixture.h"

#include "core/accounts/contract_accounts.h"
#include "core/accounts/guarantees.h"
#include "core/accounts/owner_statements.h"

namespace {

// Flattens a list into one std::string, so a whole result set, order included, is compared in a
// single EXPECT_EQ and a mismatch prints as readable text.
std::string juntas(const QStringList &l)
{
    return l.join(QStringLiteral(" | ")).toStdString();
}

// Serves both as the due date of statement 70 and as the reference date handed to CarregaConta, so
// an entry dated earlier falls before the reference.
const QDate kPrestacao(2025, 5, 10);

// The rows of the query, one "a:b:c" per row joined by " | ".
std::string linhas(const QString &sql)
{
    return juntas(linhasConsulta(sql));
}

} // namespace

// Common ground for the statement, guarantee and contract tests. It pins a global parameter for
// the duration of a test, seeds commission entry types and three owners, and offers helpers that
// write statements and entries straight into the tables, so that a test controls the exact rows
// the engine reads.
class OwnerStatementDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        // Must run first: the UPDATE further down changes administration contract 9 rather than
        // inserting it, so that row has to exist by then.
        AccountEngineDbTest::SetUp();
        // The parameter is a global that outlives the test; its value is kept here so TearDown can
        // put it back.
        m_comDebCred = gPrmTipComDebCred;
        // The expected values below are worked out with this at 0, where a debit does not reduce
        // the commission: a 1000 rent with a 200 repair still pays 100, not 80.
        gPrmTipComDebCred = 0;
        rows().entryType(4).name(QStringLiteral("COMISSÃO")).category(0);
        rows().entryType(5).name(QStringLiteral("COMISSÃO EXTRA")).category(0);
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().person(42).name(QStringLiteral("BIA PROPRIETÁRIA"));
        // Owner 43 is a legal person, which matters later: the income-tax entries are expected for
        // the natural person alone.
        rows().person(43).name(QStringLiteral("IMÓVEIS LTDA")).legal();
        // The contract and its property row below both carry 10, in line with the 10 % fee the
        // cases expect: 100 on a rent of 1000.
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_TIP_COM_ENC = 1, CTA_VAL_COM_ALU = 10 WHERE CTA_ISN = 9"));
        exec(QStringLiteral("INSERT INTO TAB_IMN (IMN_ISN, CTA_ISN, IMO_ISN, IMN_VAL_TAX_ADM) VALUES (1, 9, 100, 10)"));
    }
    void TearDown() override
    {
        // Restored before the base teardown, the reverse of the order in SetUp.
        gPrmTipComDebCred = m_comDebCred;
        AccountEngineDbTest::TearDown();
    }

    // Owner 41's statement account `isn` due on `data`, open.
    void prestacao(int isn, const QDate &data, int recibo = 0)
    {
        AccountBuilder b(isn);
        b.entryType(3).person(41).due(data).value(Currency()).settlement(0).set(QStringLiteral("CCO_TIP_LAN"), 3)
            .set(QStringLiteral("CCO_TIP_FIX"), 2).set(QStringLiteral("CCO_SIG"), QStringLiteral("PC"));
        // Without a receipt REP_ISN is left unset instead of being written as 0; the tests use
        // this for a statement that has not been issued.
        if (recibo)
            b.set(QStringLiteral("REP_ISN"), recibo);
    }
    // An entry of owner 41 on statement 70 for property 100, without a source account.
    void lancamento(int isn, int tpl, int tipo, const char *valor, const QDate &data, bool efetivo = true,
                    const char *quitado = nullptr)
    {
        // In tipo, 2 is a credit to the owner and 1 a debit. A null quitado writes an unsettled
        // entry; a value marks it settled (PTC_TIP_QTD 2) and fills PTC_VAL_QTD beside the
        // original value. The destination is fixed at 70, so the test has to create that statement
        // itself.
        rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), isn).set(QStringLiteral("PES_ISN"), 41)
            .set(QStringLiteral("TPL_ISN"), tpl).set(QStringLiteral("PTC_TIP_LAN"), tipo)
            .set(QStringLiteral("PTC_VAL_ORI"), reais(valor))
            .set(QStringLiteral("PTC_VAL_QTD"), quitado ? reais(quitado) : Currency())
            .set(QStringLiteral("PTC_TIP_QTD"), quitado ? 2 : 0).set(QStringLiteral("PTC_TIP_EFE"), efetivo ? 1 : 0)
            .set(QStringLiteral("PTC_DAT"), data).set(QStringLiteral("CTA_ISN"), 9).set(QStringLiteral("IMO_ISN"), 100)
            .set(QStringLiteral("CCO_ISN_DES"), 70);
    }

    int m_comDebCred = 0;
};

// Checks that a statement is worth its credits less its debits less the commission, which is
// worked out on loading: the commission row is stored with 0 and comes back filled in. First case:
// 1000 - 200 - 10 % of 1000 = 700.
TEST_F(OwnerStatementDbTest, TheValueOfAStatementFromItsEntriesAndCommissions)
{
    struct Entrada
    {
        int tpl, tipo;
        const char *valor;
        QDate data;
        bool efetivo;
        // Null means not settled. Otherwise this amount replaces the original one, also as the
        // base of the commission: 990 settled gives a fee of 99 and a value of 891.
        const char *quitado;
    };
    // Nine days before the reference date; whether such an entry counts depends on its effective
    // flag.
    const QDate antes(2025, 5, 1);
    const struct
    {
        const char *nome;
        QVector<Entrada> entradas;
        const char *valor;
        // The value itself is expected without a sign, and the direction is here: 1 for a credit
        // to the owner or zero, 2 when the owner owes. 1000 - 1500 - 100 = -600 is therefore
        // "600.00" with 2.
        int tipo;
        // Listed in the order loaded, which goes by date before entry number: the effective entry
        // of 1 May comes ahead of the rent although it was inserted second.
        QStringList lista;
    } casos[] = {
        {"rent with a 10 % fee and a repair: the debit bears no commission",
         {{2, 2, "1000", kPrestacao, true, nullptr}, {30, 1, "200", kPrestacao, true, nullptr}, {4, 1, "0", kPrestacao, true, nullptr}},
         "700.00", 1, {"ALUGUEL=1000.00", "CONDOMÍNIO=200.00", "COMISSÃO=100.00"}},
        {"debits above the credits: the owner owes the agency",
         {{2, 2, "1000", kPrestacao, true, nullptr}, {30, 1, "1500", kPrestacao, true, nullptr}, {4, 1, "0", kPrestacao, true, nullptr}},
         "600.00", 2, {"ALUGUEL=1000.00", "CONDOMÍNIO=1500.00", "COMISSÃO=100.00"}},
        {"an entry dated before the reference and not effective is left out",
         {{2, 2, "1000", kPrestacao, true, nullptr}, {30, 1, "200", antes, false, nullptr}, {4, 1, "0", kPrestacao, true, nullptr}},
         "900.00", 1, {"ALUGUEL=1000.00", "COMISSÃO=100.00"}},
        {"an effective entry dated before the reference counts",
         {{2, 2, "1000", kPrestacao, true, nullptr}, {30, 1, "200", antes, true, nullptr}, {4, 1, "0", kPrestacao, true, nullptr}},
         "700.00", 1, {"CONDOMÍNIO=200.00", "ALUGUEL=1000.00", "COMISSÃO=100.00"}},
        {"a settled commission row keeps its settled value",
         {{2, 2, "1000", kPrestacao, true, nullptr}, {30, 1, "200", kPrestacao, true, nullptr}, {4, 1, "0", kPrestacao, true, "80"}},
         "720.00", 1, {"ALUGUEL=1000.00", "CONDOMÍNIO=200.00", "COMISSÃO=80.00"}},
        {"a settled entry counts its settled value",
         {{2, 2, "1000", kPrestacao, true, "990"}, {4, 1, "0", kPrestacao, true, nullptr}},
         "891.00", 1, {"ALUGUEL=990.00", "COMISSÃO=99.00"}},
        {"without a commission row no commission is taken",
         {{2, 2, "1000", kPrestacao, true, nullptr}},
         "1000.00", 1, {"ALUGUEL=1000.00"}},
        {"a statement without entries",
         {},
         "0.00", 1, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Statement 70 and the entry numbers from 1 are used again in the next case, so the
        // previous case's rows have to go first.
        exec(QStringLiteral("DELETE FROM TAB_PTC"));
        exec(QStringLiteral("DELETE FROM TAB_CCO"));
        prestacao(70, kPrestacao);
        int isn = 0;
        for (const Entrada &e : caso.entradas)
            lancamento(++isn, e.tpl, e.tipo, e.valor, e.data, e.efetivo, e.quitado);

        clRegConta c;
        ASSERT_TRUE(c.CarregaConta(70, true, kPrestacao));
        EXPECT_EQ(c.ValorCorrigido.toPlain(), QString::fromLatin1(caso.valor));
        EXPECT_EQ(c.TipoLancamento, caso.tipo);
        // Stops the test here if the list is missing, since the loop below dereferences the
        // optional.
        ASSERT_TRUE(c.LancamentosPC.has_value());
        QStringList lista;
        for (const clRegPrestContas &l : *c.LancamentosPC)
            lista << l.Descricao + u'=' + l.Valor.toPlain();
        EXPECT_EQ(juntas(lista), juntas(caso.lista));
    }
}

// The entry is linked to a source account, and the loaded line is expected to carry that account's
// details. The statement is worth 1200 less the 10 % commission of 120, which is 1080.
TEST_F(OwnerStatementDbTest, AnEntryFollowsItsSourceAccountAtItsCorrectedValue)
{
    prestacao(70, kPrestacao);
    // The tenant here is person 7 while the entry belongs to owner 41, so the IsnPessoa check
    // below tells the source's person from the entry's.
    rows().account(50).entryType(2).contract(20).adminContract(9).property(100).person(7).due(kPrestacao)
        .value(reais("1200")).settlement(0).set(QStringLiteral("CCO_TIP_FIX"), 1)
        .set(QStringLiteral("CCO_TIP_REPAR"), 1);
    lancamento(1, 2, 2, "1200", kPrestacao);
    // The helper writes entries without a source, so the link to account 50 is added afterwards,
    // and before the statement is loaded.
    exec(QStringLiteral("UPDATE TAB_PTC SET CCO_ISN_ORI = 50 WHERE PTC_ISN = 1"));
    lancamento(2, 4, 1, "0", kPrestacao);

    clRegConta c;
    ASSERT_TRUE(c.CarregaConta(70, true, kPrestacao));
    EXPECT_EQ(c.ValorCorrigido, reais("1080"));
    // Guards front() and back() below, which need a list that is not empty.
    ASSERT_EQ(c.LancamentosPC->size(), 2u);
    const clRegPrestContas &aluguel = c.LancamentosPC->front();
    EXPECT_EQ(aluguel.Descricao, QStringLiteral("ALUGUEL (PARCELAMENTO)"));
    EXPECT_EQ(aluguel.IsnContaOrigem, 50);
    EXPECT_EQ(aluguel.IsnPessoa, 7);
    EXPECT_EQ(aluguel.QuitacaoOrigem, 0);
    EXPECT_EQ(aluguel.TipoParcelaOrigem, 2);
    EXPECT_TRUE(aluguel.ComissaoAplicada);
    EXPECT_TRUE(aluguel.LancamentoParcela);
    // The commission is the second entry and so the last line; it is booked to the
    // administration's result centre.
    EXPECT_EQ(c.LancamentosPC->back().IsnCentroResultado, gCrsIsnAdm);
}

// An unsent receipt leaves the statement open for new entries; a sent or paid one closes it, and
// the entry goes to a new statement a day later, 11/05 instead of 10/05.
TEST_F(OwnerStatementDbTest, ANewEntryGoesToTheOwnersOpenStatementOrTheNextDayWhenItWasSent)
{
    struct
    {
        const char *nome;
        int situacaoRecibo;   // -1: no receipt
        // Rows as account, due date, CCO_TIP_LAN, CCO_TIP_FIX and CCO_SIG. The last one listed is
        // also where the new entries must land.
        QStringList prestacoes;
    } casos[] = {
        {"no receipt yet: the statement of the day", -1, {"70:10/05:3:2:PC"}},
        {"a receipt issued but not sent", 1, {"70:10/05:3:2:PC"}},
        {"a receipt sent: a new statement the next day", 3, {"70:10/05:3:2:PC", "71:11/05:3:2:PC"}},
        {"a receipt paid: a new statement the next day", 5, {"70:10/05:3:2:PC", "71:11/05:3:2:PC"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char *t : {"TAB_PTC", "TAB_CCO", "TAB_REP"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // The receipt is number 5 because prestacao below links statement 70 to that number.
        if (caso.situacaoRecibo >= 0)
            rows().row(QStringLiteral("TAB_REP")).set(QStringLiteral("REP_ISN"), 5).set(QStringLiteral("REP_STA"), caso.situacaoRecibo)
                .set(QStringLiteral("REP_TIP_BLQ"), 0);
        prestacao(70, kPrestacao, caso.situacaoRecibo >= 0 ? 5 : 0);

        TRegLancamentoProprietario l;
        l.TipoLancamento = 2;
        l.IsnProprietario = 41;
        l.IsnTipoLancamento = 2;
        l.IsnContratoAdm = 9;
        l.PercentualComissao = 10.0;
        // Asks for the second commission row, of type 5, next to the ordinary one of type 4.
        l.ComissaoExtra = true;
        l.Efetivado = true;
        l.IsnImovel = 100;
        l.DataPrestacao = kPrestacao;
        l.Data = kPrestacao;
        l.Historico = QStringLiteral("RUA A 10");
        l.Valor = reais("1000");
        ASSERT_TRUE(fgGravaLancamentoProprietario(l));
        // Where the receipt was sent, this second call must also find statement 71 and reuse it;
        // opening yet another would add a row to the list checked next.
        ASSERT_TRUE(fgGravaLancamentoProprietario(l));   // the commission rows are not doubled

        EXPECT_EQ(linhas(QStringLiteral("SELECT CCO_ISN, CCO_DAT_VEN, CCO_TIP_LAN, CCO_TIP_FIX, CCO_SIG FROM TAB_CCO "
                                        "WHERE TPL_ISN = 3 ORDER BY CCO_ISN")),
                  juntas(caso.prestacoes));
        // Takes the text before the first colon, the statement's number: "71:11/05:3:2:PC" gives
        // "71".
        const QString destino = caso.prestacoes.last().section(u':', 0, 0);
        // Two calls leave two rent entries but one row of each commission type. The commission
        // rows hold 0, since their amount is worked out when the statement is loaded, and a column
        // without a value shows as "-".
        EXPECT_EQ(linhas(QStringLiteral("SELECT TPL_ISN, PTC_TIP_LAN, PTC_VAL_ORI, PTC_TIP_EFE, CCO_ISN_DES, CTA_ISN, "
                                        "CCO_ISN_ORI FROM TAB_PTC ORDER BY PTC_ISN")),
                  juntas({"2:2:1000:1:" + destino + ":9:-", "4:1:0:1:" + destino + ":-:-",
                               "5:1:0:1:" + destino + ":-:-", "2:2:1000:1:" + destino + ":9:-"}));
    }
}

TEST_F(OwnerStatementDbTest, TheExtraCommissionOfAnInstalment)
{
    exec(QStringLiteral("INSERT INTO TAB_CEX (CEX_ISN, CTA_ISN, CEX_NUM_PAR, CEX_VAL) VALUES (1, 9, 1, 50)"));
    Currency p;
    EXPECT_TRUE(fgCalculaComissaoExtra(9, 1, p));
    EXPECT_EQ(p, reais("50"));
    // An instalment without an extra commission is not a failure: the call succeeds, and it must
    // overwrite the 50 still held in p with zero.
    EXPECT_TRUE(fgCalculaComissaoExtra(9, 2, p));
    EXPECT_EQ(p, Currency());
}

// ---------------------------------------------------------------------------------------

class GuaranteeDbTest : public OwnerStatementDbTest
{
protected:
    void SetUp() override
    {
        OwnerStatementDbTest::SetUp();
        // Makes contract 9 a guaranteed-rent contract of three months, the same number the tests
        // pass to fgCalculaGarantias.
        exec(QStringLiteral("UPDATE TAB_CTA SET CTA_TIP_ALU = 1, CTA_QTD_MES_GAR = 3 WHERE CTA_ISN = 9"));
        prestacao(70, kPrestacao);
        // Statement 71 is tied to receipt 5, marked as sent below, so its entries can no longer
        // change; statement 70 has no receipt and stays open.
        prestacao(71, QDate(2025, 6, 10), 5);
        rows().row(QStringLiteral("TAB_REP")).set(QStringLiteral("REP_ISN"), 5).set(QStringLiteral("REP_STA"), 3);
    }
    // An open rent of contract 20 and property 100 with one owner entry on `destino`.
    void aluguel(int isn, const QDate &vencimento, int destino, bool garantida = false, bool lancamentoQuitado = false)
    {
        // The account and its owner entry share the number isn, which is also the entry's source.
        // garantida sets both the rent's guarantee mark and the entry's effective flag, since the
        // engine is expected to move the two together.
        rows().account(isn).entryType(2).contract(20).adminContract(9).property(100).person(7).due(vencimento)
            .value(reais("1000")).settlement(0).set(QStringLiteral("CCO_TIP_GAR"), garantida ? 1 : 0);
        rows().row(QStringLiteral("TAB_PTC")).set(QStringLiteral("PTC_ISN"), isn).set(QStringLiteral("PES_ISN"), 41)
            .set(QStringLiteral("TPL_ISN"), 2).set(QStringLiteral("PTC_TIP_LAN"), 2).set(QStringLiteral("CCO_ISN_ORI"), isn)
            .set(QStringLiteral("CCO_ISN_DES"), destino).set(QStringLiteral("PTC_TIP_EFE"), garantida ? 1 : 0)
            .set(QStringLiteral("PTC_TIP_QTD"), lancamentoQuitado ? 2 : 0).set(QStringLiteral("PTC_DAT"), vencimento);
    }
    std::string marcas()
    {
        // One row per rent and owner entry, as account, guarantee mark, effective flag.
        return linhas(QStringLiteral("SELECT CCO.CCO_ISN, CCO.CCO_TIP_GAR, PTC.PTC_TIP_EFE FROM TAB_CCO CCO "
                                     "INNER JOIN TAB_PTC PTC ON PTC.CCO_ISN_ORI = CCO.CCO_ISN ORDER BY CCO.CCO_ISN"));
    }
};

// The window starts a month before the first open rent, 10/04, runs three months to 10/07 and ends
// ten days later, on 20/07. Rent 83 falls on that last day and is marked; 84, on 10/08, is
// outside. Rent 81 is inside, but its statement was sent, so it stays as it was.
TEST_F(GuaranteeDbTest, ThreeMonthsFromAMonthBeforeTheFirstOpenRentUpToTenDaysAfter)
{
    aluguel(80, QDate(2025, 5, 10), 70);
    aluguel(81, QDate(2025, 6, 10), 71);   // its statement was sent
    aluguel(82, QDate(2025, 7, 10), 70);
    aluguel(83, QDate(2025, 7, 20), 70);   // the window's last day
    aluguel(84, QDate(2025, 8, 10), 70);
    ASSERT_TRUE(fgCalculaGarantias(kGarantiaAplica, 20, 100, 3));
    EXPECT_EQ(marcas(), juntas({"80:1:1", "81:0:0", "82:1:1", "83:1:1", "84:0:0"}));
}

// Removal works on what lies beyond the window, which again ends on 20/07: 80 is inside and keeps
// its marks, 84 loses them, and 85 is outside but protected by its settled entry.
TEST_F(GuaranteeDbTest, RemovingLeavesTheRentsWhoseOwnerEntryIsSettled)
{
    aluguel(80, QDate(2025, 5, 10), 70, true);
    aluguel(84, QDate(2025, 8, 10), 70, true);
    aluguel(85, QDate(2025, 9, 10), 70, true, true);
    ASSERT_TRUE(fgCalculaGarantias(kGarantiaRetira, 20, 100, 3));
    EXPECT_EQ(marcas(), juntas({"80:1:1", "84:0:0", "85:1:1"}));
    EXPECT_TRUE(fgLancamentoProprietarioQuitado(85));
    EXPECT_FALSE(fgLancamentoProprietarioQuitado(84));
}

TEST_F(GuaranteeDbTest, AFamilyWithoutAnOpenRentChangesNothing)
{
    aluguel(80, QDate(2025, 5, 10), 70);
    EXPECT_TRUE(fgCalculaGarantias(kGarantiaAplica, 21, 100, 3));
    EXPECT_EQ(marcas(), juntas({"80:0:0"}));
    // Having nothing to mark counts as success, as with contract 21 above; contract 999 must
    // instead return false and leave a line in the log.
    EXPECT_FALSE(fgCalculaGarantias(kGarantiaAplica, 999, 100, 3));
    EXPECT_TRUE(log().contains(QStringLiteral("Erro Calculando Garantias ")));
}

// ---------------------------------------------------------------------------------------

class ContractAccountsDbTest : public OwnerStatementDbTest
{
protected:
    void SetUp() override
    {
        OwnerStatementDbTest::SetUp();
        // The trailing blanks in the street are deliberate: the history text is expected to read
        // "RUA A 10 AP 1", with a single space after the street.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_DES_LOG = 'RUA A  ', IMO_NUM_END = '10', IMO_DES_COM = 'AP 1' "
                            "WHERE IMO_ISN = 100"));
        rows().property(101).adminContract(9).street(QStringLiteral("RUA B")).set(QStringLiteral("IMO_NUM_END"), QStringLiteral("20"));
        // Shares of 60 and 40 %, the second for the legal person.
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 60), (2, 9, 43, 40)"));
        rows().person(8).name(QStringLiteral("CAIO LOCATÁRIO"));
        // The units add up to 1000, the value of an instalment made by parcelas, so an instalment
        // for the whole contract splits into 600 and 400. Type 3 is the contract type the
        // generator accepts here, and income tax is switched on.
        rows().contract(30).name(QStringLiteral("L-0030")).tenant(8).unit(100, reais("600")).unit(101, reais("400"))
            .set(QStringLiteral("TCN_ISN"), 3).set(QStringLiteral("CON_TIP_IRRF"), 1).set(QStringLiteral("CON_PCT_COM"), reais("10"));
    }
    // Builds instalments of 1000 from pairs of date and property; property 0 stands for the whole
    // contract, to be divided among its units.
    ListaParcelas parcelas(std::initializer_list<std::pair<QDate, int>> datas)
    {
        ListaParcelas l;
        for (const auto &[data, imovel] : datas) {
            ItemParcela item;
            item.Texto = data.toString(QStringLiteral("yyyy/MM/dd"));
            item.Parcela.Data = data;
            item.Parcela.Valor = reais("1000");
            item.Parcela.Sigla = QStringLiteral("ALU");
            item.Parcela.IsnImovel = imovel;
            l.push_back(item);
        }
        return l;
    }
    std::string tudo()
    {
        // Counts of accounts and entries, taken before and after a call to show that no row was
        // left behind.
        return linhas(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO")) + '/' + linhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC"));
    }
};

TEST_F(ContractAccountsDbTest, TwoUnitsAndTwoOwnersGiveTheRentsTheirOwnersEntriesAndTheIncomeTaxAccounts)
{
    ListaParcelas lista = parcelas({{QDate(2025, 4, 5), 0}, {QDate(2025, 5, 5), 0}, {QDate(2025, 6, 5), 0}});
    // An instalment already marked as generated must be skipped, so June appears in none of the
    // results below.
    lista[2].Parcela.Gerada = true;
    ASSERT_TRUE(fgGeraContasContrato(30, lista, true, QString(), QDate(2025, 4, 1)));

    // Both units of a date share the instalment number. The empty text passed to the generator
    // leaves the instalment's own "ALU" in place.
    EXPECT_EQ(linhas(QStringLiteral("SELECT IMO_ISN, CCO_NUM, CCO_VAL_ORI, CCO_DAT_VEN, PES_ISN, CCO_SIG, CCO_DES_HIS, "
                                    "CCO_TIP_PRE_CON FROM TAB_CCO WHERE TPL_ISN = 2 ORDER BY CCO_DAT_VEN, IMO_ISN")),
              juntas({"100:1:600:05/04:8:ALU:RUA A 10 AP 1:1", "101:1:400:05/04:8:ALU:RUA B 20 :1",
                           "100:2:600:05/05:8:ALU:RUA A 10 AP 1:1", "101:2:400:05/05:8:ALU:RUA B 20 :1"}));
    // A tax account points to its rent through CCO_ISN_IRRF; the join shows the rent's value,
    // proving that each is tied to the right unit.
    EXPECT_EQ(linhas(QStringLiteral("SELECT I.IMO_ISN, I.CCO_NUM, I.CCO_TIP_LAN, I.CCO_TIP_FIX, I.CCO_SIG, R.CCO_VAL_ORI "
                                    "FROM TAB_CCO I INNER JOIN TAB_CCO R ON R.CCO_ISN = I.CCO_ISN_IRRF "
                                    "WHERE I.TPL_ISN = 15 ORDER BY I.CCO_DAT_VEN, I.IMO_ISN")),
              juntas({"100:1:1:2:IRRF:600", "101:1:1:2:IRRF:400", "100:2:1:2:IRRF:600", "101:2:1:2:IRRF:400"}));
    // The rents' entries split 60/40; the income tax's only for the natural person.
    EXPECT_EQ(linhas(QStringLiteral("SELECT C.TPL_ISN, C.IMO_ISN, P.PES_ISN, P.PTC_TIP_LAN, P.PTC_VAL_ORI, D.CCO_DAT_VEN "
                                    "FROM TAB_PTC P INNER JOIN TAB_CCO C ON C.CCO_ISN = P.CCO_ISN_ORI "
                                    "INNER JOIN TAB_CCO D ON D.CCO_ISN = P.CCO_ISN_DES "
                                    "WHERE C.CCO_DAT_VEN = '2025-04-05 00:00:00' ORDER BY P.PTC_ISN")),
              juntas({"2:100:41:2:360:10/04", "2:100:43:2:240:10/04", "15:100:41:1:360:10/04",
                           "2:101:41:2:240:10/04", "2:101:43:2:160:10/04", "15:101:41:1:240:10/04"}));
    // One statement per owner and date, with a commission row per property.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PES_ISN, CCO_DAT_VEN, CCO_TIP_LAN FROM TAB_CCO WHERE TPL_ISN = 3 "
                                    "ORDER BY CCO_DAT_VEN, PES_ISN")),
              juntas({"41:10/04:3", "43:10/04:3", "41:10/05:3", "43:10/05:3"}));
    // Four statements, two owners on two dates, times two properties.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 4")), juntas({"8"}));
}

// With an instalment naming its own property the full 1000 goes to that unit, without a split.
// Numbers count per unit and move on with the date: both April instalments of 100 are number 1,
// May's is 2, and 101 starts again at 1.
TEST_F(ContractAccountsDbTest, UnitByUnitTheNumberGrowsWithTheDate)
{
    ListaParcelas lista =
        parcelas({{QDate(2025, 4, 5), 100}, {QDate(2025, 4, 5), 100}, {QDate(2025, 5, 5), 100}, {QDate(2025, 5, 5), 101}});
    // An instalment not accounted for to the owners still gets its account, with CCO_TIP_PRE_CON
    // at 0, but no owner entries.
    lista[1].Parcela.PrestaContas = false;
    lista[1].Parcela.Valor = reais("50");
    exec(QStringLiteral("UPDATE TAB_CON SET CON_TIP_IRRF = 0 WHERE CON_ISN = 30"));
    // A text given here replaces the "ALU" of the instalments in the generated accounts.
    ASSERT_TRUE(fgGeraContasContrato(30, lista, false, QStringLiteral("ACORDO"), QDate(2025, 4, 1)));
    EXPECT_EQ(linhas(QStringLiteral("SELECT IMO_ISN, CCO_NUM, CCO_VAL_ORI, CCO_SIG, CCO_TIP_PRE_CON FROM TAB_CCO "
                                    "WHERE TPL_ISN = 2 ORDER BY CCO_ISN")),
              juntas({"100:1:1000:ACORDO:1", "100:1:50:ACORDO:0", "100:2:1000:ACORDO:1", "101:1:1000:ACORDO:1"}));
    // Three instalments accounted for, times two owners.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 2")), juntas({"6"}));
}

TEST_F(ContractAccountsDbTest, AFailureRollsEveryRowBack)
{
    // The second instalment names a property the contract does not have: the first
    // instalment's account, owner entries, statements and commission rows go with it.
    const std::string antes = tudo();
    // The valid instalment comes first on purpose: its rows have to be written before the failure
    // for the rollback to have something to undo.
    EXPECT_FALSE(fgGeraContasContrato(30, parcelas({{QDate(2025, 4, 5), 100}, {QDate(2025, 5, 5), 102}}), false,
                                      QString(), QDate(2025, 4, 1)));
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(eventos(), (QVector<QPair<int, QString>>{{1001, QStringLiteral("Imovel (102) Não encontrado")}}));
    EXPECT_TRUE(log().contains(QStringLiteral(" erro financeiro linha 6947 .. ")));
}

TEST_F(ContractAccountsDbTest, AContractOfAnotherTypeWritesNothing)
{
    // Same contract and a valid instalment, so the type is the sole reason for the refusal.
    exec(QStringLiteral("UPDATE TAB_CON SET TCN_ISN = 5 WHERE CON_ISN = 30"));
    const std::string antes = tudo();
    EXPECT_FALSE(fgGeraContasContrato(30, parcelas({{QDate(2025, 4, 5), 0}}), true, QString(), QDate(2025, 4, 1)));
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(eventos(), (QVector<QPair<int, QString>>{{4003, QStringLiteral("Tipo de Contrato (5) Não é Válido")}}));
}

// Rent 80 moves to contract 12, shared equally by owners 41 and 42. Owner 41 keeps the entry he
// has, while 42 gets a new one of 500, half of 1000, on a statement due on day 15 as contract 12
// sets.
TEST_F(GuaranteeDbTest, AfterARenegotiationTheNewContractsOwnersGetTheirEntriesOnTheirStatements)
{
    rows().adminContract(12).set(QStringLiteral("CTA_NUM_DIA"), 15).set(QStringLiteral("CTA_VAL_COM_ALU"), 10)
        .set(QStringLiteral("CTA_TIP_ALU"), 0);
    exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 12, 41, 50), (2, 12, 42, 50)"));
    aluguel(80, QDate(2025, 6, 5), 70, true);   // owner 41 has his entry already
    // Opens a new query for each call, so the second run reads the account as the first one left
    // it, with its guarantee mark already changed.
    const auto contas = [] {
        auto q = std::make_unique<Query>();
        q->sql(QStringLiteral("SELECT CCO.*, TPL.TPL_TIP, CON.TCN_ISN, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM "
                              "FROM TAB_CCO CCO INNER JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                              "LEFT JOIN TAB_CON CON ON CON.CON_ISN = CCO.CON_ISN "
                              "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = CCO.IMO_ISN WHERE CCO.CCO_ISN = 80"));
        q->open();
        return q;
    };

    ASSERT_TRUE(fgRecalculaPrestacoesContas(12, *contas()));
    ASSERT_TRUE(fgRecalculaPrestacoesContas(12, *contas()));   // nothing doubled
    // The "-" for value and contract in owner 41's row shows it was left untouched: the helper
    // never filled those columns.
    EXPECT_EQ(linhas(QStringLiteral("SELECT P.PES_ISN, P.PTC_VAL_ORI, P.PTC_TIP_LAN, P.PTC_TIP_EFE, P.CTA_ISN, D.CCO_DAT_VEN "
                                    "FROM TAB_PTC P INNER JOIN TAB_CCO D ON D.CCO_ISN = P.CCO_ISN_DES "
                                    "WHERE P.CCO_ISN_ORI = 80 ORDER BY P.PTC_ISN")),
              juntas({"41:-:2:1:-:10/05", "42:500:2:0:12:15/06"}));
    // The rent began as guaranteed; contract 12 has CTA_TIP_ALU at 0, and the mark is gone after
    // the move.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CCO_TIP_GAR FROM TAB_CCO WHERE CCO_ISN = 80")), juntas({"0"}));

    EXPECT_FALSE(fgRecalculaPrestacoesContas(99, *contas()));
    EXPECT_EQ(eventos().last(), qMakePair(4002, QStringLiteral("Contrato Administracao (ISN 99) Não encontrado")));
}
