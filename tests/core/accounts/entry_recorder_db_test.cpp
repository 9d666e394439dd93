// The entry recorder: instalment dates, numbers and titles, the due date of the person's
// account, the owners' split, the counter-account, the condominium spread unit by unit,
// the preview rows, and a cancelled or failed launch that leaves nothing behind.

#include "support/account_fixture.h"

#include "core/accounts/entry_recorder.h"
#include "core/dialogs/progress_dialog.h"
#include "core/services/data_module.h"

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The launch with the arguments a test changes by name; lanca() passes them in order.
struct Chamada
{
    int tipo = 1;
    int tplIsn = 32;
    int pajIsn = 0;
    int qtdParcelasConta = 1;
    QTreeWidget *lista = nullptr;
    QDate primeiroVencimento;
    int numeroInicial = 1;
    bool reparcelamento = false;
    int crsIsn = 3;
    int chaveOrigem = 0;
    int origem = origem_lancamento::Imovel;
    bool registra = false;
    int pesIsnSegunda = 0;
    bool segundaConta = false;
    bool garantida = false;
    bool prestaContas = true;
    QString historico = QStringLiteral("CONSERTO");
    Currency valor = reais("100");
    int periodicidade = 1;
    int parcelas = 1;
    QString sigla = QStringLiteral("T");
    int imoIsn = 100;
    int chave = 100;
    int modo = modo_lancamento::Imovel;
    QDate primeiraData = dia(1, 5, 2024);
    QDate dataInicial;

    bool lanca()
    {
        return fgLancaConta(tipo, tplIsn, pajIsn, qtdParcelasConta, lista, primeiroVencimento, numeroInicial,
                            reparcelamento, crsIsn, chaveOrigem, origem, registra, pesIsnSegunda, segundaConta,
                            garantida, prestaContas, historico, valor, periodicidade, parcelas, sigla, imoIsn, chave,
                            modo, primeiraData, dataInicial);
    }
};

// Each row of the query as "a:b:c": dates (_DAT_ columns) as dd/MM/yy, money (_VAL_) with
// two decimals, nulls as "-".
QStringList linhas(const QString &sql)
{
    return linhasConsulta(sql, [](const Field &f) {
        if (f.isNull())
            return QStringLiteral("-");
        if (f.name().contains(QStringLiteral("_DAT"), Qt::CaseInsensitive))
            return f.asDate().toString(QStringLiteral("dd/MM/yy"));
        if (f.name().contains(QStringLiteral("_VAL"), Qt::CaseInsensitive))
            return f.asCurrency().toPlain(2);
        return f.asString();
    });
}

QStringList linhasLista(const QTreeWidget &lista)
{
    QStringList out;
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
        QStringList c;
        for (int j = 0; j < lista.columnCount(); ++j)
            c << lista.topLevelItem(i)->text(j);
        out << c.join(u'|');
    }
    return out;
}

int conta(const QString &sql)
{
    Query q;
    q.sql(sql);
    q.open();
    return q.field(0).asInteger();
}

const QString kContas = QStringLiteral(
    "SELECT CCO_TIP_LAN, PES_ISN, CCO_NUM, CCO_DAT_LAN, CCO_DAT_VEN, CCO_SIG, CCO_VAL_ORI, CON_ISN, CTA_ISN, "
    "CCO_TIP_PRE_CON, CCO_TIP_GAR FROM TAB_CCO WHERE TPL_ISN = 32 ORDER BY CCO_ISN");
const QString kLancamentos = QStringLiteral(
    "SELECT PTC.PTC_TIP_LAN, PTC.PES_ISN, PTC.PTC_VAL_ORI, PTC.PTC_TIP_EFE, CCO.CCO_SIG, CCO.PES_ISN FROM TAB_PTC PTC "
    "LEFT JOIN TAB_CCO CCO ON CCO.CCO_ISN = PTC.CCO_ISN_ORI WHERE PTC.TPL_ISN = 32 ORDER BY PTC.PTC_ISN");

} // namespace

class EntryRecorderDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        m_arCond = gPr4CodTplArCond;
        m_vencReal = gPr4TipLanCndVenReal;
        m_efeDeb = gPr2TipEfeDebPropCtasPag;
        m_iptu = gTplIsnIptu;
        gPr4CodTplArCond = 0;
        gPr4TipLanCndVenReal = false;
        gPr2TipEfeDebPropCtasPag = false;
        gTplIsnIptu = 0;

        rows().entryType(4).name(QStringLiteral("COMISSÃO")).category(0);
        rows().entryType(5).name(QStringLiteral("COMISSÃO EXTRA")).category(0);
        rows().entryType(33).name(QStringLiteral("AR CONDICIONADO")).category(0);
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        rows().person(42).name(QStringLiteral("BIA PROPRIETÁRIA"));
        rows().person(50).name(QStringLiteral("REFORMAS LTDA")).legal();
        // Property 100: rent contract 20 of tenant 7, administration contract 9 of two owners
        // at 50 %, the rent due on the 10th from May to December 2024.
        exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = 20, IMO_DES_LOG = 'RUA DAS FLORES', IMO_NUM_END = '12' "
                            "WHERE IMO_ISN = 100"));
        exec(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (1, 20, 7, 1)"));
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 50), (2, 9, 42, 50)"));
        for (int mes = 5; mes <= 12; ++mes)
            rows().account(900 + mes).receivable().entryType(2).contract(20).property(100).person(7)
                .due(dia(10, mes, 2024)).value(reais("1000"));
    }
    void TearDown() override
    {
        fgFechaBarraProgresso();
        gPr4CodTplArCond = m_arCond;
        gPr4TipLanCndVenReal = m_vencReal;
        gPr2TipEfeDebPropCtasPag = m_efeDeb;
        gTplIsnIptu = m_iptu;
        AccountEngineDbTest::TearDown();
    }

    // A condominium 4 of `unidades` properties from 201 on, without contracts; `isentas`
    // of them exempt from entry type 32 (and each exempt from type 30 too, which does not count).
    void condominio(int unidades, QVector<int> isentas)
    {
        for (int i = 1; i <= unidades; ++i) {
            rows().property(200 + i).street(QStringLiteral("RUA DO IPÊ")).set(QStringLiteral("IMO_NUM_END"), QString::number(i));
            exec(QStringLiteral("INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES (%1, 4, %2)").arg(i).arg(200 + i));
            exec(QStringLiteral("INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES (%1, %1, 30)").arg(100 + i));
        }
        for (const int i : isentas)
            exec(QStringLiteral("INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES (%1, %1, 32)").arg(i));
    }

    int eventos6020()
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM TAB_EVE WHERE TVE_ISN = 6020"));
    }
    int linhasGravadas()
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN <> 2"))
               + conta(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC")) + conta(QStringLiteral("SELECT COUNT(*) FROM TAB_LIM"))
               + eventos6020();
    }

    int m_arCond = 0;
    bool m_vencReal = false;
    bool m_efeDeb = false;
    int m_iptu = 0;
};

// Dates, numbers and titles of the instalments; the person's account of origin 3 with
// PR4_TIP_LAN_CND_VEN_REAL is due on the instalment's own date.
TEST_F(EntryRecorderDbTest, InstalmentsAreDatedNumberedAndTitledFromTheFirst)
{
    struct Caso
    {
        const char *nome;
        int parcelas, periodicidade, numeroInicial;
        QDate primeira, inicio;
        QStringList esperado;    // CCO_NUM:CCO_DAT_LAN:CCO_SIG
    };
    const Caso casos[] = {
        {"três mensais", 3, 1, 1, dia(1, 5, 2024), {}, {"1:01/05/24:T-05/24", "2:01/06/24:T-06/24", "3:01/07/24:T-07/24"}},
        {"uma só, sem mês no título", 1, 1, 7, dia(15, 8, 2024), {}, {"7:15/08/24:T"}},
        {"trimestrais", 3, 3, 1, dia(10, 11, 2024), {}, {"1:10/11/24:T-11/24", "2:10/02/25:T-02/25", "3:10/05/25:T-05/25"}},
        // 31/01 plus a month is the last day of February; the next month counts from there.
        {"fim de mês", 3, 1, 1, dia(31, 1, 2024), {}, {"1:31/01/24:T-01/24", "2:29/02/24:T-02/24", "3:29/03/24:T-03/24"}},
        // A start after the second instalment: the numbers still count from the first.
        {"início após a segunda", 4, 1, 5, dia(1, 5, 2024), dia(15, 6, 2024), {"7:01/07/24:T-07/24", "8:01/08/24:T-08/24"}},
        // The start date's day counts whole.
        {"início no dia da parcela", 2, 1, 1, dia(1, 5, 2024), dia(1, 6, 2024), {"2:01/06/24:T-06/24"}},
        {"nenhuma parcela", 0, 1, 1, dia(1, 5, 2024), {}, {}},
    };
    gPr4TipLanCndVenReal = true;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN = 32"));
        Chamada l;
        l.origem = 3;
        l.prestaContas = false;
        l.parcelas = c.parcelas;
        l.periodicidade = c.periodicidade;
        l.numeroInicial = c.numeroInicial;
        l.primeiraData = c.primeira;
        l.dataInicial = c.inicio;
        ASSERT_TRUE(l.lanca());
        EXPECT_EQ(linhas(QStringLiteral("SELECT CCO_NUM, CCO_DAT_LAN, CCO_SIG FROM TAB_CCO WHERE TPL_ISN = 32 "
                                        "ORDER BY CCO_ISN")),
                  c.esperado);
        // Due on the instalment's date, the first one given back.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32 AND CCO_DAT_VEN <> CCO_DAT_LAN")), 0);
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(l.primeiroVencimento.toString(QStringLiteral("dd/MM/yy")), c.esperado.first().section(u':', 1, 1));
        }
    }
}

// The person's account: a receivable of the contract's holder for a charge, a payable for
// a payment, due where the origin and the parameters say.
TEST_F(EntryRecorderDbTest, ThePersonsAccountIsDueOnTheNextRentUnlessTheOriginOrTheEntryTypeSaysOtherwise)
{
    struct Caso
    {
        const char *nome;
        int origem, tplIsn;
        bool vencimentoReal;
        QDate primeira;
        QString esperado;         // CCO_TIP_LAN:PES_ISN:CCO_DAT_LAN:CCO_DAT_VEN, "" for none
    };
    const Caso casos[] = {
        {"origem -1: o próximo aluguel", -1, 32, false, dia(1, 5, 2024), "2:7:01/05/24:10/05/24"},
        {"origem -1, no dia do aluguel", -1, 32, false, dia(10, 6, 2024), "2:7:10/06/24:10/06/24"},
        {"origem -1, tipo do ar condicionado", -1, 33, false, dia(1, 5, 2024), "2:7:01/05/24:01/05/24"},
        {"origem -1, sem aluguel adiante", -1, 32, false, dia(11, 12, 2024), ""},
        {"origem 3: o próximo aluguel", 3, 32, false, dia(1, 5, 2024), "2:7:01/05/24:10/05/24"},
        {"origem 3, vencimento real", 3, 32, true, dia(1, 5, 2024), "2:7:01/05/24:01/05/24"},
        {"origem 3, sem aluguel adiante", 3, 32, false, dia(11, 12, 2024), "2:7:11/12/24:11/12/24"},
        {"outra origem: a própria data", 5, 32, false, dia(1, 5, 2024), "2:7:01/05/24:01/05/24"},
    };
    gPr4CodTplArCond = 33;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN IN (32, 33)"));
        gPr4TipLanCndVenReal = c.vencimentoReal;
        Chamada l;
        l.origem = c.origem;
        l.tplIsn = c.tplIsn;
        l.prestaContas = false;
        l.primeiraData = c.primeira;
        ASSERT_TRUE(l.lanca());
        const QStringList contas = linhas(QStringLiteral(
            "SELECT CCO_TIP_LAN, PES_ISN, CCO_DAT_LAN, CCO_DAT_VEN FROM TAB_CCO WHERE TPL_ISN IN (32, 33)"));
        EXPECT_EQ(contas.join(u'|'), c.esperado);
        EXPECT_EQ(l.primeiroVencimento.toString(QStringLiteral("dd/MM/yy")), c.esperado.section(u':', 3, 3));
    }

    // A payment is the holder's payable; the contract may leave the entry type to the owner.
    exec(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN IN (32, 33)"));
    Chamada pagamento;
    pagamento.tipo = 2;
    pagamento.prestaContas = false;
    ASSERT_TRUE(pagamento.lanca());
    EXPECT_EQ(linhas(QStringLiteral("SELECT CCO_TIP_LAN, PES_ISN FROM TAB_CCO WHERE TPL_ISN = 32")),
              QStringList{QStringLiteral("1:7")});
    exec(QStringLiteral("INSERT INTO TAB_RPE (RPE_ISN, CON_ISN, TPL_ISN, RPE_TIP_RES) VALUES (1, 20, 32, 1)"));
    Chamada doProprietario;
    ASSERT_TRUE(doProprietario.lanca());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32")), 1);
    exec(QStringLiteral("UPDATE TAB_RPE SET RPE_TIP_RES = 2"));
    ASSERT_TRUE(doProprietario.lanca());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32")), 2);
}

// The owners' entries of an account: its value split by the owners' shares, half a cent
// to the even cent and what is left to the first owner.
TEST_F(EntryRecorderDbTest, TheOwnersEntriesSplitTheValueByTheirShares)
{
    struct Caso
    {
        const char *nome;
        QVector<double> quotas;
        const char *valor;
        int tipo;
        bool garantida;
        QStringList esperado;    // PTC_TIP_LAN:PES_ISN:PTC_VAL_ORI:PTC_TIP_EFE
    };
    const Caso casos[] = {
        {"metade cada", {50, 50}, "100", 1, false, {"2:41:50.00:0", "2:42:50.00:0"}},
        {"um centavo ímpar", {50, 50}, "100.01", 1, false, {"2:41:50.01:0", "2:42:50.00:0"}},
        {"três terços", {33.3333, 33.3333, 33.3334}, "100", 1, false, {"2:41:33.34:0", "2:42:33.33:0", "2:43:33.33:0"}},
        {"70/30, pagamento garantido", {70, 30}, "250.55", 2, true, {"1:41:175.39:1", "1:42:75.16:1"}},
    };
    rows().person(43).name(QStringLiteral("CIA PROPRIETÁRIA"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM TAB_PTC"));
        exec(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN IN (3, 32)"));
        exec(QStringLiteral("DELETE FROM TAB_PCT"));
        for (int i = 0; i < c.quotas.size(); ++i)
            exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (%1, 9, %2, %3)")
                     .arg(i + 1).arg(41 + i).arg(c.quotas[i]));
        Chamada l;
        l.tipo = c.tipo;
        l.garantida = c.garantida;
        l.valor = reais(c.valor);
        ASSERT_TRUE(l.lanca());
        EXPECT_EQ(linhas(QStringLiteral("SELECT PTC_TIP_LAN, PES_ISN, PTC_VAL_ORI, PTC_TIP_EFE FROM TAB_PTC "
                                        "WHERE TPL_ISN = 32 ORDER BY PTC_ISN")),
                  c.esperado);
        // Each entry comes from the tenant's account, whose value is the launch's.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC PTC INNER JOIN TAB_CCO CCO ON "
                                       "CCO.CCO_ISN = PTC.CCO_ISN_ORI WHERE PTC.TPL_ISN = 32 AND CCO.PES_ISN = 7")),
                  c.esperado.size());
    }
}

// The counter-account of a second person and its owners' entries, by mode and origin key.
TEST_F(EntryRecorderDbTest, TheCounterAccountAndItsOwnersEntries)
{
    struct Caso
    {
        const char *nome;
        int modo, chave, chaveOrigem;
        bool efetivaDebitos;
        QStringList contas;          // CCO_TIP_LAN:PES_ISN:CON_ISN:CTA_ISN:CCO_TIP_PRE_CON, in order
        QStringList lancamentos;     // PTC_TIP_LAN:PES_ISN:PTC_VAL_ORI:PTC_TIP_EFE:source's PES_ISN
    };
    const Caso casos[] = {
        {"imóvel: inquilino e fornecedor", 3, 100, 0, false,
         {"2:7:20:9:1", "1:50:-:9:1"},
         {"2:41:50.00:0:7", "2:42:50.00:0:7", "1:41:50.00:0:50", "1:42:50.00:0:50"}},
        {"imóvel, chave de origem 99", 3, 100, 99, false,
         {"2:7:20:9:1", "1:50:-:9:0"},
         {"2:41:50.00:0:7", "2:42:50.00:0:7"}},
        {"contrato de locação: sem lançamentos ao proprietário", 0, 20, 0, false,
         {"2:7:20:-:1", "1:50:-:-:1"},
         {}},
        {"contrato de administração", 1, 9, 0, false,
         {"1:50:-:9:1"},
         {"1:41:50.00:0:50", "1:42:50.00:0:50"}},
        {"contrato de administração, débitos efetivos", 1, 9, 0, true,
         {"1:50:-:9:1"},
         {"1:41:50.00:1:50", "1:42:50.00:1:50"}},
        {"contrato de administração, chave de origem 99", 1, 9, 99, true,
         {"1:50:-:9:0"},
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM TAB_PTC"));
        exec(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN IN (3, 32)"));
        gPr2TipEfeDebPropCtasPag = c.efetivaDebitos;
        Chamada l;
        l.modo = c.modo;
        l.chave = c.chave;
        l.chaveOrigem = c.chaveOrigem;
        l.segundaConta = true;
        l.pesIsnSegunda = 50;
        ASSERT_TRUE(l.lanca());
        EXPECT_EQ(linhas(QStringLiteral("SELECT CCO_TIP_LAN, PES_ISN, CON_ISN, CTA_ISN, CCO_TIP_PRE_CON FROM TAB_CCO "
                                        "WHERE TPL_ISN = 32 ORDER BY CCO_ISN")),
                  c.contas);
        EXPECT_EQ(linhas(QStringLiteral("SELECT PTC.PTC_TIP_LAN, PTC.PES_ISN, PTC.PTC_VAL_ORI, PTC.PTC_TIP_EFE, "
                                        "CCO.PES_ISN FROM TAB_PTC PTC LEFT JOIN TAB_CCO CCO ON CCO.CCO_ISN = "
                                        "PTC.CCO_ISN_ORI WHERE PTC.TPL_ISN = 32 ORDER BY PTC.PTC_ISN")),
                  c.lancamentos);
    }

    // An administration-contract launch without a counter-account: the owners' entries of
    // the call's kind, effective, from no account.
    exec(QStringLiteral("DELETE FROM TAB_PTC"));
    exec(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN IN (3, 32)"));
    Chamada adm;
    adm.modo = modo_lancamento::ContratoAdm;
    adm.chave = 9;
    adm.tipo = 2;
    adm.prestaContas = false;
    ASSERT_TRUE(adm.lanca());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT PTC_TIP_LAN, PES_ISN, PTC_VAL_ORI, PTC_TIP_EFE, CCO_ISN_ORI FROM TAB_PTC "
                                    "WHERE TPL_ISN = 32 ORDER BY PTC_ISN")),
              (QStringList{QStringLiteral("2:41:50.00:1:-"), QStringLiteral("2:42:50.00:1:-")}));
}

// A property without a rent due on or after the date: no person's account and no owners'
// entries from it; the counter-account is still written.
TEST_F(EntryRecorderDbTest, WithoutARentAheadOnlyTheCounterAccountIsWritten)
{
    Chamada l;
    l.primeiraData = dia(11, 12, 2024);
    l.segundaConta = true;
    l.pesIsnSegunda = 50;
    l.chaveOrigem = kChaveOrigemSemPrestacao;
    ASSERT_TRUE(l.lanca());
    EXPECT_EQ(linhas(QStringLiteral("SELECT CCO_TIP_LAN, PES_ISN, CCO_DAT_VEN FROM TAB_CCO WHERE TPL_ISN = 32")),
              QStringList{QStringLiteral("1:50:11/12/24")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC")), 0);
    EXPECT_FALSE(l.primeiroVencimento.isValid());
}

// The preview of three monthly instalments of 100.00 from May 2024 for a property whose
// administration contract has two owners at 50 %: nothing written, no transaction taken.
TEST_F(EntryRecorderDbTest, ThePreviewListsTheRowsAndWritesNothing)
{
    const int antes = linhasGravadas();
    QTreeWidget lista;
    lista.setColumnCount(7);
    Chamada l;
    l.lista = &lista;
    l.parcelas = 3;
    l.segundaConta = true;
    l.pesIsnSegunda = 50;
    l.chaveOrigem = kChaveOrigemSemPrestacao;
    l.registra = true;
    ASSERT_TRUE(l.lanca());
    EXPECT_EQ(linhasLista(lista),
              (QStringList{
                  QStringLiteral("R|10/05/2024|ANA LOCATÁRIA|100,00|C|ANA PROPRIETÁRIA|50,00"),
                  QStringLiteral("|10/05/2024|||C|BIA PROPRIETÁRIA|50,00"),
                  QStringLiteral("P|01/05/2024|REFORMAS LTDA|100,00|||"),
                  QStringLiteral("R|10/06/2024|ANA LOCATÁRIA|100,00|C|ANA PROPRIETÁRIA|50,00"),
                  QStringLiteral("|10/06/2024|||C|BIA PROPRIETÁRIA|50,00"),
                  QStringLiteral("P|01/06/2024|REFORMAS LTDA|100,00|||"),
                  QStringLiteral("R|10/07/2024|ANA LOCATÁRIA|100,00|C|ANA PROPRIETÁRIA|50,00"),
                  QStringLiteral("|10/07/2024|||C|BIA PROPRIETÁRIA|50,00"),
                  QStringLiteral("P|01/07/2024|REFORMAS LTDA|100,00|||"),
              }));
    EXPECT_EQ(l.primeiroVencimento, dia(10, 5, 2024));
    EXPECT_EQ(linhasGravadas(), antes);
    EXPECT_FALSE(DM_GER->DB.inTransaction());

    // Written, the same launch gives the accounts their titles and the register its row.
    Chamada g = l;
    g.lista = nullptr;
    g.primeiroVencimento = QDate();
    ASSERT_TRUE(g.lanca());
    EXPECT_EQ(linhas(QStringLiteral("SELECT PES_ISN, CCO_SIG, CCO_VAL_ORI FROM TAB_CCO WHERE TPL_ISN = 32 ORDER BY CCO_ISN")),
              (QStringList{QStringLiteral("7:T-05/24:100.00"), QStringLiteral("50:T-05/24:100.00"),
                           QStringLiteral("7:T-06/24:100.00"), QStringLiteral("50:T-06/24:100.00"),
                           QStringLiteral("7:T-07/24:100.00"), QStringLiteral("50:T-07/24:100.00")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT LIM_TIP, LIM_DAT_INI, LIM_DES_TIT, LIM_QTD, LIM_NUM_INI, LIM_NUM_PER, "
                                    "LIM_VAL, LIM_DES_HIS, LIM_TIP_PRE_CON, LIM_TIP_GAR, TPL_ISN, IMO_ISN, CRS_ISN "
                                    "FROM TAB_LIM")),
              QStringList{QStringLiteral("1:01/05/24:T:3:1:1:100.00:CONSERTO:1:0:32:100:3")});

    // A person that is not there stops the preview.
    QTreeWidget outra;
    l.lista = &outra;
    l.pesIsnSegunda = 77;
    EXPECT_FALSE(l.lanca());
    EXPECT_EQ(eventos().constLast(), qMakePair(50003, QStringLiteral("Erro Gravando Lançamentos")));
}

// A condominium of ten units, two exempt from the entry type: eight launches, each unit
// with the whole value, and eight events 6020.
TEST_F(EntryRecorderDbTest, ACondominiumLaunchesEveryUnitThatIsNotExempt)
{
    condominio(10, {3, 8});
    rows().contract(30).name(QStringLiteral("L-0030"));
    exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = 30, CTA_ISN = 9 WHERE IMO_ISN = 201"));
    exec(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (2, 30, 7, 1)"));
    rows().account(950).receivable().entryType(2).contract(30).property(201).person(7).due(dia(5, 5, 2024))
        .value(reais("800"));

    Chamada l;
    l.modo = modo_lancamento::Condominio;
    l.chave = 4;
    l.imoIsn = 0;
    l.numeroInicial = 9;
    l.segundaConta = true;
    l.pesIsnSegunda = 50;
    l.registra = true;
    ASSERT_TRUE(l.lanca());
    EXPECT_EQ(frmBarraDeProgresso, nullptr);   // closed at the end

    // Unit 201 has a tenant with a rent ahead: his account, its owners' entries, and the
    // supplier's account; every other unit the supplier's account only. Numbers from 1.
    EXPECT_EQ(linhas(QStringLiteral("SELECT IMO_ISN, PES_ISN, CCO_NUM, CCO_DAT_VEN, CCO_VAL_ORI FROM TAB_CCO "
                                    "WHERE TPL_ISN = 32 ORDER BY CCO_ISN")),
              (QStringList{QStringLiteral("201:7:1:05/05/24:100.00"), QStringLiteral("201:50:1:01/05/24:100.00"),
                           QStringLiteral("202:50:1:01/05/24:100.00"), QStringLiteral("204:50:1:01/05/24:100.00"),
                           QStringLiteral("205:50:1:01/05/24:100.00"), QStringLiteral("206:50:1:01/05/24:100.00"),
                           QStringLiteral("207:50:1:01/05/24:100.00"), QStringLiteral("209:50:1:01/05/24:100.00"),
                           QStringLiteral("210:50:1:01/05/24:100.00")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT PTC.IMO_ISN, PTC.PTC_TIP_LAN, PTC.PES_ISN, PTC.PTC_VAL_ORI FROM TAB_PTC PTC "
                                    "WHERE PTC.TPL_ISN = 32 ORDER BY PTC.PTC_ISN")),
              (QStringList{QStringLiteral("201:2:41:50.00"), QStringLiteral("201:2:42:50.00"),
                           QStringLiteral("201:1:41:50.00"), QStringLiteral("201:1:42:50.00")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_LIM")), 8);
    ASSERT_EQ(eventos6020(), 8);
    EXPECT_EQ(linhas(QStringLiteral("SELECT EVE_DES_HIS FROM TAB_EVE WHERE TVE_ISN = 6020 ORDER BY EVE_ISN")).first(),
              QStringLiteral("Contrato: L-0030 / Imóvel: RUA DO IPÊ, 1 / Conta: MANUTENÇÃO / Valor: 100,00"));
}

// "Cancelar" in the progress dialog stops the condominium launch: nothing of it stays.
TEST_F(EntryRecorderDbTest, ACancelledCondominiumLaunchLeavesNothingWritten)
{
    condominio(4, {});
    const int antes = linhasGravadas();
    // The user presses "Cancelar" while the first unit is on its way.
    QTimer::singleShot(0, [] {
        if (frmBarraDeProgresso)
            frmBarraDeProgresso->btComando->click();
    });
    Chamada l;
    l.modo = modo_lancamento::Condominio;
    l.chave = 4;
    l.segundaConta = true;
    l.pesIsnSegunda = 50;
    l.registra = true;
    EXPECT_FALSE(l.lanca());
    EXPECT_EQ(frmBarraDeProgresso, nullptr);
    EXPECT_FALSE(DM_GER->DB.inTransaction());
    EXPECT_EQ(linhasGravadas(), antes);
    EXPECT_EQ(eventos().constLast(), qMakePair(50003, QStringLiteral("Erro Gravando Lançamentos")));
    EXPECT_TRUE(log().contains(QStringLiteral(" erro financeiro linha 9045 .. Operacao abortada")));
}

// Inside a caller's transaction the launch neither commits nor rolls back; on its own it
// writes all or nothing.
TEST_F(EntryRecorderDbTest, AFailedLaunchLeavesNothingOfItsOwnAndACallersTransactionDecides)
{
    // A statement day that gives no date stops the launch after the tenant's account was
    // written: it goes too.
    const int antes = linhasGravadas();
    Chamada l;
    l.parcelas = 2;
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_NUM_DIA = 0 WHERE CTA_ISN = 9"));
    EXPECT_FALSE(l.lanca());
    EXPECT_EQ(linhasGravadas(), antes);
    EXPECT_EQ(eventos().constLast(), qMakePair(50003, QStringLiteral("Erro Gravando Lançamentos")));
    exec(QStringLiteral("UPDATE TAB_CTA SET CTA_NUM_DIA = 10 WHERE CTA_ISN = 9"));

    DM_GER->DB.startTransaction();
    Chamada dentro;
    ASSERT_TRUE(dentro.lanca());
    EXPECT_TRUE(DM_GER->DB.inTransaction());
    DM_GER->DB.rollback();
    EXPECT_EQ(linhasGravadas(), antes);
}

// A launch from a visit: the visited property's contract and owners.
TEST_F(EntryRecorderDbTest, AVisitLaunchTakesItsContextFromTheVisitedProperty)
{
    exec(QStringLiteral("INSERT INTO TAB_VIS (VIS_ISN, IMO_ISN, PES_ISN) VALUES (8, 100, 41)"));
    Chamada l;
    l.origem = origem_lancamento::Visita;
    l.chaveOrigem = 8;
    l.chave = 0;
    l.imoIsn = 0;
    ASSERT_TRUE(l.lanca());
    EXPECT_EQ(linhas(QStringLiteral("SELECT PES_ISN, CON_ISN, CTA_ISN, IMO_ISN, CCO_DAT_VEN FROM TAB_CCO WHERE TPL_ISN = 32")),
              QStringList{QStringLiteral("7:20:9:100:01/05/24")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_PTC WHERE TPL_ISN = 32")), 2);

    l.chaveOrigem = 9;
    EXPECT_FALSE(l.lanca());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32")), 1);
}

// A launch of a collection process: its context from the process's accounts, the process
// written into each account; a process without accounts stops it.
TEST_F(EntryRecorderDbTest, AProcessLaunchTakesItsContextFromTheProcessAccounts)
{
    rows().account(960).receivable().entryType(2).contract(20).property(100).person(7).due(dia(10, 1, 2024))
        .value(reais("1000")).set(QStringLiteral("PAJ_ISN"), 5);
    Chamada l;
    l.origem = origem_lancamento::Processo;
    l.chaveOrigem = 5;
    l.pajIsn = 5;
    l.chave = 0;
    l.reparcelamento = true;
    ASSERT_TRUE(l.lanca());
    EXPECT_EQ(linhas(QStringLiteral("SELECT PES_ISN, CON_ISN, IMO_ISN, CCO_DAT_VEN, PAJ_ISN, CCO_TIP_REPAR FROM TAB_CCO "
                                    "WHERE TPL_ISN = 32")),
              QStringList{QStringLiteral("7:20:100:01/05/24:5:1")});

    l.chaveOrigem = 6;
    EXPECT_FALSE(l.lanca());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32")), 1);
}
