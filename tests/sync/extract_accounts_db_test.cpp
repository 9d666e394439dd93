// The receivables and payables extracts: their files byte for byte, the amounts of open,
// partly paid and paid accounts of both kinds, the date window and what it leaves out, the
// order of the rows, overdue charges as the account engine gives them, an account that
// does not load (left out of the payables, ending the receivables), an error in the middle
// of the payables, and the demo agency.

#include "extract_fixture.h"

#include "core/accounts/account.h"
#include "core/services/event_log.h"
#include "support/account_fixture.h"
#include "sync/extract_accounts.h"

#include <QMap>
#include <QRegularExpression>

#include <functional>

namespace {

enum class Kind { Receivable, Payable };

QString fileOf(Kind k)
{
    return k == Kind::Receivable ? QStringLiteral("receber.csv") : QStringLiteral("pagar.csv");
}

} // namespace

// Reading what an extract wrote, shared by both fixtures.
class AccountsExtractBase : public ExtractDbTest
{
protected:
    void SetUp() override
    {
        ExtractDbTest::SetUp();
        m_parametros = std::make_unique<ParametrosConta>();
        fgLimpaUltimoEvento();
        fgRegistraExtratoContasReceber();
        fgRegistraExtratoContasPagar();
    }
    void TearDown() override
    {
        fgRegistraExtrato(mdContasReceber, {});
        fgRegistraExtrato(mdContasPagar, {});
        fgLimpaUltimoEvento();
        m_parametros.reset();
        ExtractDbTest::TearDown();
    }

    // Builds one extract as the update does; true when its file was written whole.
    bool build(Kind k)
    {
        reporter = RecordingReporter();
        UpdateRun run(reporter);
        return k == Kind::Receivable ? run.AtualizaContasReceber() : run.AtualizaContasPagar();
    }
    QByteArray bytes(Kind k) const { return fileBytes(fileOf(k)); }
    QStringList lines(Kind k) const { return fileLines(fileOf(k)); }
    // The columns of each data line, by account key (column 1).
    QMap<int, QStringList> linesByKey(Kind k) const
    {
        QMap<int, QStringList> m;
        for (const QString &l : lines(k)) {
            const QStringList c = l.split(u';');
            EXPECT_EQ(c.size(), 25) << l.toStdString();
            m.insert(c.first().toInt(), c);
        }
        return m;
    }
    // The account keys in file order.
    QList<int> keys(Kind k) const
    {
        QList<int> v;
        for (const QString &l : lines(k))
            v << l.section(u';', 0, 0).toInt();
        return v;
    }
    QStringList recordLogs() const { return logStartingWith(QStringLiteral(" conta ")); }
    QVector<QPair<int, QString>> events() { return eventRows(); }

    std::unique_ptr<ParametrosConta> m_parametros;
};

class AccountsExtractDbTest : public AccountsExtractBase
{
protected:
    void SetUp() override
    {
        AccountsExtractBase::SetUp();
        // Interest 1 % a month and a fine of 2 %, whatever the contract says; the windows run
        // over 2025 and 2026.
        setUpAgency({{QStringLiteral("PRM_VAL_JUR"), Currency::fromUnits(1)},
                     {QStringLiteral("PRM_VAL_MUL"), Currency::fromUnits(2)}});
    }

    // An account whose current value cannot be computed: it is indexed and its sale contract
    // has two payment plans, so the index factor cannot be spread.
    void brokenAccount(int cco, Kind k, const QDate &due)
    {
        exec(QStringLiteral("INSERT INTO TAB_PLC (PLC_ISN, CON_ISN, PLC_DIA) VALUES (1, 23, 10), (2, 23, 15)"));
        exec(QStringLiteral("INSERT INTO TAB_PER (PER_ISN, PER_NOM, PER_NUM) VALUES (1, 'Mensal', 1)"));
        exec(QStringLiteral("INSERT INTO TAB_IND (IND_ISN, IND_SIG, PER_ISN, TPI_ISN) VALUES (1, 'TXM', 1, 1)"));
        rows().contract(23).sale();
        auto a = rows().account(cco);
        if (k == Kind::Payable)
            a.payable();
        a.entryType(1).contract(23).value(reais("100")).due(due).set(QStringLiteral("CCO_TIP_FIX"), 0)
            .set(QStringLiteral("IND_ISN"), 1).set(QStringLiteral("CCO_NUM_PER"), 1)
            .set(QStringLiteral("CCO_DAT_INI_COR"), dia(10, 1, 2025));
    }
};

TEST_F(AccountsExtractDbTest, AnOpenReceivableGivesTheDocumentedFileByteForByte)
{
    entryTypeWithGroups(70, QStringLiteral("Taxa; vistoria"), QStringLiteral("Despesas; gerais"),
                        QStringLiteral("Receitas; diversas"));
    rows().person(20).name(QStringLiteral("José da Silva; Filho")).cpf(QStringLiteral("123.456.789-09"));
    rows().resultCentre(3).name(QStringLiteral("ADMINISTRAÇÃO; SEDE"));
    rows().adminContract(9).set(QStringLiteral("CTA_DES"), QStringLiteral("ADM;0009"));
    rows().account(40).entryType(70).person(20).centre(3).adminContract(9).due(dia(15, 3, 2026))
        .value(reais("150")).set(QStringLiteral("CCO_DAT_AVS1"), dia(1, 3, 2026));

    ASSERT_TRUE(build(Kind::Receivable));

    const QByteArray expected =
        ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\n"
        + "numero_titulo:numerico;Vencimento:data;anoVencimento:texto;mesAnoVencimento:texto;tipo_conta:texto;"
          "nome_titular:texto;valortotal:decimal;ValorDevido:decimal;ValorPago:decimal;Tipo_lancamento:texto;"
          "grupo_tipo_lanc:texto;se_garantida:texto;cpf_cnpj_titular:texto;ctr_adm:texto;ctr_locacao:texto;"
          "centro_resultado:texto;situacao_quitacao:texto;criadaem:data;numero_recibo_vinculado:numerico;"
          "ultimo_pgto:data;anoUltimoPgto:numerico;MesAnoUltimoPgto:texto;valor_sem_encargos:decimal;"
          "valor_dos_encargos:decimal;vinculo_contratos:texto\r\n"
          "00000040;15/03/2026;2026;2026/03;receber;Jose da Silva, Filho;150.00;150.00;0.00;Taxa, vistoria;"
          "Receitas, diversas;N;12345678909;ADM,0009;;ADMINISTRACAO, SEDE;NAO QUITADO;01/03/2026;00000000; ; ; ;"
          "150.00;0.00;contratual\r\n";
    EXPECT_EQ(bytes(Kind::Receivable), expected);

    EXPECT_EQ(reporter.log, (QStringList{QStringLiteral("********* Atualizando contas a receber ************"),
                                         QStringLiteral(" conta 00000040 inserida")}));
    EXPECT_EQ(reporter.status, QStringLiteral(" Atualizando contas a receber "));
    EXPECT_EQ(reporter.total, 1);
    EXPECT_EQ(reporter.done, 1);
    EXPECT_TRUE(recorder->empty());
}

TEST_F(AccountsExtractDbTest, AGuaranteedPayableGivesThePayablesFileByteForByte)
{
    entryTypeWithGroups(70, QStringLiteral("Manutenção"), QStringLiteral("Despesas; gerais"),
                        QStringLiteral("Receitas"));
    rows().person(21).name(QStringLiteral("Hidráulica São Cristóvão Ltda")).cnpj(QStringLiteral("12.345.678/0001-90"));
    rows().contract(5).name(QStringLiteral("LOC;0005/2025"));
    rows().account(41).payable().entryType(70).person(21).contract(5).due(dia(31, 12, 2026)).value(reais("1234567.8"))
        .set(QStringLiteral("CCO_TIP_GAR"), 1).set(QStringLiteral("CCO_DAT_AVS1"), dia(20, 12, 2026));

    ASSERT_TRUE(build(Kind::Payable));

    const QByteArray expected =
        ExtractFile::CodificaIdentificacao(kCnpj).toLatin1() + "\r\n"
        + "numero_titulo:numerico;Vencimento:data;AnoVencimento:texto;MesAnoVencimento:texto;tipo_conta:texto;"
          "nome_titular:texto;valorTotal:decimal;ValorDevido:decimal;ValorPago:decimal;Tipo_lancamento:texto;"
          "grupo_tipo_lanc:texto;se_garantida:texto;cpf_cnpj_titular:texto;ctr_adm:texto;ctr_locacao:texto;"
          "centro_resultado:texto;situacao_quitacao:texto;criadaem:data;numero_recibo_vinculado:numerico;"
          "ultimo_pgto:data;AnoUltimoPgto:numerico;MesAnoUltimoPgto:texto;valor_sem_encargos:decimal;"
          "valor_dos_encargos:decimal;vinculo_contratos:texto\r\n"
          "00000041;31/12/2026;2026;2026/12;pagar;Hidraulica Sao Cristovao Ltda;1234567.80;1234567.80;0.00;"
          "Manutencao;Despesas, gerais;S;12345678000190;;LOC,0005/2025;;NAO QUITADO;20/12/2026;00000000; ; ; ;"
          "1234567.80;0.00;contratual\r\n";
    EXPECT_EQ(bytes(Kind::Payable), expected);
    EXPECT_EQ(kCabecalhoContasPagar.toLatin1() + "\r\n", expected.split('\n').at(1) + '\n');

    EXPECT_EQ(reporter.log, (QStringList{QStringLiteral("********* Atualizando contas a pagar ************"),
                                         QStringLiteral(" conta 00000041 inserida")}));
    EXPECT_EQ(reporter.status, QStringLiteral(" Atualizando contas a pagar "));
}

TEST_F(AccountsExtractDbTest, AmountsFollowTheSettlementAlikeForBothKinds)
{
    // No contract: nothing is charged, whatever the date.
    rows().entryType(70).name(QStringLiteral("DIVERSOS"));
    rows().receipt(60).number(1234);
    for (const Kind k : {Kind::Receivable, Kind::Payable}) {
        SCOPED_TRACE(k == Kind::Receivable ? "receivables" : "payables");
        exec(QStringLiteral("DELETE FROM TAB_PPG"));
        exec(QStringLiteral("DELETE FROM TAB_PAG"));
        exec(QStringLiteral("DELETE FROM TAB_CCO"));
        const int kind = k == Kind::Receivable ? 2 : 1;
        const QString tipo = QStringLiteral("CCO_TIP_LAN");
        rows().account(1).set(tipo, kind).entryType(70).due(dia(10, 3, 2026)).value(reais("150"));
        rows().account(2).set(tipo, kind).entryType(70).due(dia(10, 3, 2026)).value(reais("100")).payment(dia(8, 3, 2026), reais("40"));
        rows().account(3).set(tipo, kind).entryType(70).due(dia(10, 3, 2026)).value(reais("100")).set(QStringLiteral("REP_ISN"), 60)
            .payment(dia(5, 3, 2026), reais("100")).payment(dia(20, 4, 2026), reais("100"), true);
        // The paid sum takes the correction, interest and fine paid with the value.
        exec(QStringLiteral("UPDATE TAB_PPG SET PPG_VAL_COR = 1.5, PPG_VAL_JUR = 5, PPG_VAL_MUL = 2 "
                            "WHERE CCO_ISN = 3 AND PPG_TIP_EST = 0"));

        ASSERT_TRUE(build(k));
        const auto l = linesByKey(k);
        ASSERT_EQ(l.keys(), (QList<int>{1, 2, 3}));
        // valortotal, ValorDevido, ValorPago; the settlement; receipt; last payment.
        const auto cols = [](const QStringList &c) {
            return QStringList{c[6], c[7], c[8], c[16], c[18], c[19], c[20], c[21]};
        };
        EXPECT_EQ(cols(l[1]), (QStringList{"150.00", "150.00", "0.00", "NAO QUITADO", "00000000", " ", " ", " "}));
        EXPECT_EQ(cols(l[2]),
                  (QStringList{"100.00", "60.00", "40.00", "PARC QUITADO", "00000000", "08/03/2026", "2026", "2026/03"}));
        // The reversed payment of April neither counts nor is the last one.
        EXPECT_EQ(cols(l[3]),
                  (QStringList{"108.50", "0.00", "108.50", "QUITADO", "00001234", "05/03/2026", "2026", "2026/03"}));
        EXPECT_EQ(l[1][4], k == Kind::Receivable ? QStringLiteral("receber") : QStringLiteral("pagar"));
        // No notice date: the date of a null, as every date column of the system writes it.
        EXPECT_EQ(l[1][17], QStringLiteral("30/12/1899"));
        for (const int isn : {1, 2, 3}) {
            EXPECT_EQ(l[isn][23], QStringLiteral("0.00"));
            EXPECT_EQ(l[isn][24], QStringLiteral("avulsa"));
        }
        EXPECT_EQ(l[1][22], QStringLiteral("150.00"));
        EXPECT_EQ(l[2][22], QStringLiteral("60.00"));
    }
}

TEST_F(AccountsExtractDbTest, OnlyLiveAccountsOfTheKindDueWithinTheWindowAreWrittenInTheDocumentedOrder)
{
    rows().entryType(71).name(QStringLiteral("B-TIPO"));
    rows().entryType(72).name(QStringLiteral("A-TIPO"));
    rows().person(30).name(QStringLiteral("Zélia"));
    rows().person(31).name(QStringLiteral("Ana"));
    rows().account(10).entryType(71).due(dia(1, 1, 2025));             // first day of the window
    rows().account(11).entryType(71).due(dia(31, 12, 2026));           // last day
    rows().account(12).entryType(71).due(dia(31, 12, 2024));           // the day before
    rows().account(13).entryType(71).due(dia(1, 1, 2027));             // the day after
    rows().account(14).entryType(71).due(dia(10, 6, 2025)).cancelled(dia(1, 6, 2025));
    rows().account(15).payable().entryType(71).due(dia(10, 6, 2025));
    rows().account(16).entryType(71).due(dia(10, 6, 2025)).set(QStringLiteral("CCO_TIP_LAN"), 3);
    // The same due date: by entry type, then by holder.
    rows().account(20).entryType(71).person(31).due(dia(10, 6, 2025));
    rows().account(21).entryType(72).person(30).due(dia(10, 6, 2025));
    rows().account(22).entryType(72).person(31).due(dia(10, 6, 2025));

    ASSERT_TRUE(build(Kind::Receivable));
    EXPECT_EQ(keys(Kind::Receivable), (QList<int>{10, 22, 21, 20, 11}));
    EXPECT_EQ(reporter.total, 5);

    ASSERT_TRUE(build(Kind::Payable));
    EXPECT_EQ(keys(Kind::Payable), QList<int>{15});

    // A window that holds no day gives an empty file.
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_DAT_INI_CTA_REC = NULL, ZRV_DAT_FIM_CTA_REC = NULL"));
    ASSERT_TRUE(build(Kind::Receivable));
    EXPECT_EQ(bytes(Kind::Receivable), QByteArray());
    EXPECT_EQ(reporter.total, 0);
}

TEST_F(AccountsExtractDbTest, AnOverdueRentCarriesTheChargesTheAccountEngineGives)
{
    rows().entryType(2).name(QStringLiteral("ALUGUEL")).category(2);
    rows().person(7).name(QStringLiteral("Ana Locatária"));
    rows().contract(20).name(QStringLiteral("L-0020")).tenant(7);
    rows().account(50).entryType(2).contract(20).person(7).due(dia(10, 1, 2025)).value(reais("1000"));

    ASSERT_TRUE(build(Kind::Receivable));
    const QStringList c = linesByKey(Kind::Receivable).value(50);
    ASSERT_EQ(c.size(), 25);

    clRegConta conta;
    ASSERT_TRUE(conta.CarregaConta(50, false, fgPegaDataServidor()));
    // The fine of 2 % and interest since January 2025.
    EXPECT_GT(conta.Encargos, reais("20"));
    EXPECT_EQ(conta.ValorDevido, reais("1000") + conta.Encargos);
    EXPECT_EQ(c[6], extract::amount(conta.ValorDevido));
    EXPECT_EQ(c[7], extract::amount(conta.ValorDevido));
    EXPECT_EQ(c[8], QStringLiteral("0.00"));
    EXPECT_EQ(c[22], QStringLiteral("1000.00"));
    EXPECT_EQ(c[23], extract::amount(conta.Encargos));
    EXPECT_EQ(c[14], QStringLiteral("L-0020"));
    EXPECT_EQ(c[24], QStringLiteral("contratual"));
}

TEST_F(AccountsExtractDbTest, APayableThatCannotBeLoadedIsLeftOutAndTheFollowingAreWritten)
{
    rows().entryType(1).name(QStringLiteral("PARCELA")).category(2);
    rows().account(60).payable().entryType(1).due(dia(1, 2, 2025));
    brokenAccount(61, Kind::Payable, dia(10, 3, 2025));
    rows().account(62).payable().entryType(1).due(dia(1, 4, 2025));

    ASSERT_TRUE(build(Kind::Payable));

    EXPECT_EQ(keys(Kind::Payable), (QList<int>{60, 62}));
    EXPECT_EQ(recordLogs(), (QStringList{QStringLiteral(" conta 00000060 inserida"),
                                         QStringLiteral(" conta 00000062 inserida")}));
    EXPECT_EQ(reporter.total, 3);
    EXPECT_EQ(reporter.done, 3);   // the account left out still counts
    // The engine wrote its own event and log lines; the extract names the account left out in
    // the system log and shows nothing.
    const auto ev = events();
    ASSERT_EQ(ev.size(), 1);
    EXPECT_EQ(ev[0], qMakePair(50003, QStringLiteral("Erro Calculando o Valor Atual da Conta")));
    const QString log = systemLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Erro Inicializando Conta Operacao abortada"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" conta 00000061 de contas a pagar nao calculada, deixada de fora: "
                                            "Operacao abortada")))
        << log.toStdString();
    EXPECT_TRUE(recorder->empty());
}

TEST_F(AccountsExtractDbTest, AReceivableThatCannotBeLoadedFailsTheWholeFileWhichIsNotSent)
{
    rows().entryType(1).name(QStringLiteral("PARCELA")).category(2);
    rows().account(60).entryType(1).due(dia(1, 2, 2025));
    brokenAccount(61, Kind::Receivable, dia(10, 3, 2025));
    rows().account(62).entryType(1).due(dia(1, 4, 2025));
    // Only the receivables are switched on.
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_TIP_PES = 0, ZRV_TIP_ATU_IMO = 0, ZRV_TIP_CTA_PAG = 0, ZRV_TIP_CRS = 0"));

    UpdateRun run(reporter);
    EXPECT_FALSE(run.executa());

    EXPECT_EQ(reporter.log, (QStringList{QStringLiteral("********* Atualizando contas a receber ************"),
                                         QStringLiteral(" conta 00000060 inserida"),
                                         QStringLiteral("--- Erro atualizando contas a receber: Operação abortada -----")}));
    EXPECT_EQ(reporter.done, 1);
    // The file keeps what was written before the failure.
    EXPECT_EQ(keys(Kind::Receivable), QList<int>{60});

    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro gravando dados de contas a receber Operação abortada"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    const QString log = systemLog();
    EXPECT_TRUE(log.contains(fgCarimbo() + QStringLiteral(" Erro gravando dados de contas a receber .. Operacao abortada")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Erro Inicializando Conta Operacao abortada")));
    const auto ev = events();
    ASSERT_EQ(ev.size(), 1);
    EXPECT_EQ(ev[0], qMakePair(50003, QStringLiteral("Erro Calculando o Valor Atual da Conta")));
}

TEST_F(AccountsExtractDbTest, AnErrorInTheMiddleOfThePayablesNamesTheAccountBeingWritten)
{
    rows().person(20).name(QStringLiteral("Ana"));
    rows().person(21).name(QStringLiteral("Bia"));
    entryTypeWithGroups(5, QStringLiteral("TAXA"), QStringLiteral("Despesas"), QStringLiteral("Receitas"));
    entryTypeWithGroups(6, QStringLiteral("REPARO"), QStringLiteral("Obras"), QStringLiteral("Rendas"));
    rows().account(70).payable().person(20).entryType(5).due(dia(1, 2, 2025));
    rows().account(71).payable().person(21).entryType(6).due(dia(1, 3, 2025));
    rows().account(72).payable().person(20).entryType(5).due(dia(1, 4, 2025));
    // Once the first line is written the groups table goes away: the group of the second
    // account's entry type, asked as its line is built, cannot be read.
    struct Restore
    {
        std::function<void()> f;
        ~Restore() { f(); }
    };
    bool renamed = false;
    Restore restore{[&] {
        if (renamed)
            exec(QStringLiteral("ALTER TABLE TAB_GRC_FORA RENAME TO TAB_GRC"));
    }};
    RecordingReporter r;
    r.onAdvance = [&](int n) {
        if (n == 1) {
            exec(QStringLiteral("ALTER TABLE TAB_GRC RENAME TO TAB_GRC_FORA"));
            renamed = true;
        }
    };
    UpdateRun run(r);
    EXPECT_FALSE(run.AtualizaContasPagar());

    ASSERT_EQ(r.log.size(), 3);
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("--- Erro atualizando contas a pagar: "))) << r.log.last().toStdString();
    EXPECT_EQ(keys(Kind::Payable), QList<int>{70});
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gravando dados de contas a pagar 00000071")))
        << recorder->last().text.toStdString();
    EXPECT_GT(recorder->last().text.size(), QStringLiteral("Erro gravando dados de contas a pagar 00000071").size());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // The stamp, the text, the key and the engine's message with no blank before it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                       "(^|\\n)\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d Erro gravando dados de contas a pagar "
                                       "\\.\\. conta 00000071\\S"))
                    .match(systemLog())
                    .hasMatch())
        << systemLog().toStdString();
}

// The demo agency, as loaded for the demonstration.
class AccountsExtractDemoDbTest : public AccountsExtractBase
{
protected:
    void SetUp() override
    {
        AccountsExtractBase::SetUp();
        loadDemoAgency();
        fgCarregaParametros();
        CarregaCnpjAdministradora();
    }
};

TEST_F(AccountsExtractDemoDbTest, TheDemoWritesItsFifteenReceivablesAndSevenPayables)
{
    ASSERT_TRUE(build(Kind::Receivable));
    const auto receivables = linesByKey(Kind::Receivable);
    // Account 5 is due after the window, 6 was renegotiated and 22 is an owner statement.
    EXPECT_EQ(receivables.keys(), (QList<int>{1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(recordLogs().size(), 15);
    EXPECT_TRUE(recorder->empty());

    ASSERT_TRUE(build(Kind::Payable));
    const auto payables = linesByKey(Kind::Payable);
    EXPECT_EQ(payables.keys(), (QList<int>{18, 19, 20, 21, 23, 24, 25}));
    EXPECT_EQ(keys(Kind::Payable), (QList<int>{19, 25, 18, 20, 23, 24, 21}));   // by due date
    EXPECT_TRUE(recorder->empty());

    QMap<int, QString> states;
    for (auto it = receivables.cbegin(); it != receivables.cend(); ++it)
        states.insert(it.key(), it.value()[16]);
    for (auto it = payables.cbegin(); it != payables.cend(); ++it)
        states.insert(it.key(), it.value()[16]);
    for (const int paid : {1, 2, 8, 10, 12, 18, 19})
        EXPECT_EQ(states.value(paid), QStringLiteral("QUITADO")) << paid;
    for (const int part : {3, 20})
        EXPECT_EQ(states.value(part), QStringLiteral("PARC QUITADO")) << part;
    for (const int open : {4, 7, 9, 11, 13, 14, 15, 16, 17, 21, 23, 24, 25})
        EXPECT_EQ(states.value(open), QStringLiteral("NAO QUITADO")) << open;

    // The January rent, paid by the receipt 1001; the rent of December lies on receipt 1002.
    const QStringList r1 = receivables.value(1);
    EXPECT_EQ(r1.mid(0, 9), (QStringList{"00000001", "10/01/2026", "2026", "2026/01", "receber", "Carlos Eduardo Mendes",
                                         "2500.00", "0.00", "2500.00"}));
    EXPECT_EQ(r1.mid(18, 4), (QStringList{"00001001", "10/01/2026", "2026", "2026/01"}));
    EXPECT_EQ(receivables.value(4)[18], QStringLiteral("00001002"));
    // November's rent of contract 3 was given 100.00 off and paid 4,100.00.
    EXPECT_EQ(receivables.value(10).mid(6, 3), (QStringList{"4100.00", "0.00", "4100.00"}));
    // The overdue rents of 2025 carry charges; the inspection without contract is "avulsa".
    for (const int overdue : {14, 15})
        EXPECT_NE(receivables.value(overdue)[23], QStringLiteral("0.00")) << overdue;
    EXPECT_EQ(receivables.value(16)[24], QStringLiteral("avulsa"));
    EXPECT_EQ(receivables.value(16).mid(6, 3), (QStringList{"150.00", "150.00", "0.00"}));

    // The commission paid in part: 200.00 of 450.00.
    EXPECT_EQ(payables.value(20).mid(6, 3), (QStringList{"450.00", "250.00", "200.00"}));
    EXPECT_EQ(payables.value(20)[19], QStringLiteral("30/11/2026"));
    EXPECT_EQ(payables.value(21)[19], QStringLiteral(" "));

    // The income tax on December's rent of contract 1 (2,612.50 at 7.5 % less 182.16), and
    // the owner's entry that keeps it; the owner of contract 3 is a company: nothing is
    // withheld and its entry is left as it was.
    EXPECT_EQ(payables.value(23).mid(4, 6), (QStringList{"pagar", "Carlos Eduardo Mendes", "13.78", "13.78", "0.00", "IRRF"}));
    EXPECT_EQ(payables.value(23).mid(22, 2), (QStringList{"13.78", "0.00"}));
    EXPECT_EQ(payables.value(24).mid(6, 3), (QStringList{"0.00", "0.00", "0.00"}));
    const auto lancamento = [](int ptc) {
        Query q;
        q.sql(QStringLiteral("SELECT PTC_VAL_ORI FROM TAB_PTC WHERE PTC_ISN = :p"));
        q.param(QStringLiteral("p")) = ptc;
        q.open();
        return q.field(0).asCurrency();
    };
    EXPECT_EQ(lancamento(3), money("13.78"));
    EXPECT_EQ(lancamento(4), Currency());
    // Eduardo's 20 % of the 10 % commission on the 4,100.00 paid for November's rent of
    // property 3.
    EXPECT_EQ(payables.value(25).mid(4, 5), (QStringList{"pagar", "Eduardo Tavares", "82.00", "82.00", "0.00"}));
    EXPECT_EQ(payables.value(25)[24], QStringLiteral("avulsa"));
}
