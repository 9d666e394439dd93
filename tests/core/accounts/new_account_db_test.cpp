// New accounts born open and born paid, with their payment, payment part, result-centre
// movement and balances and the cash place's movement; the rounding of the value; the cash
// place's running balance; a failure half-way through, alone and inside a caller's
// transaction.

#include "support/account_fixture.h"

#include "core/accounts/new_account.h"
#include "core/services/session.h"

namespace {

// A row read back as "COLUMN=value" texts, nulls as "null", money with two decimals and
// dates as dd/mm/yyyy.
QStringList linha(const QString &sql, const QStringList &colunas)
{
    Query q;
    q.sql(sql);
    q.open();
    QStringList out;
    // A query that finds nothing gives an empty list, so a missing row shows up as a mismatch with
    // the expected texts instead of a read past the end.
    if (q.eof())
        return out;
    // The texts follow the order of `colunas`, not that of the table, so an expected list must
    // name its columns in the order they were asked for.
    for (const QString &c : colunas) {
        const Field f = q.field(c);
        QString v;
        // Null is asked first, then the column's name picks the reading, and the order of the
        // tests matters: CCO_VAL_DES and PAG_VAL_DES hold both "_VAL" and "_DES" and are read as
        // money only because "_VAL" comes first. Whatever matches nothing is read as an integer,
        // as PPG_PCT is; a text column such as CCO_SIG would end there too, so it has to be read
        // with scalar().
        if (f.isNull())
            v = QStringLiteral("null");
        else if (c.contains(QStringLiteral("_DAT")))
            v = f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (c.contains(QStringLiteral("_VAL")) || c == QStringLiteral("CCO_PCT_COM"))
            v = f.asCurrency().toPlain();
        else if (c.contains(QStringLiteral("_DES")))
            v = f.asString();
        else
            v = QString::number(f.asInteger());
        out << c + u'=' + v;
    }
    return out;
}

int contagem(const QString &tabela)
{
    Query q;
    // The name is joined into the text because SQL takes no bound parameter for a table. COUNT(*)
    // returns a row even for an empty table, so the field is read without asking for eof.
    q.sql(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    q.open();
    return q.field(0).asInteger();
}

// A table out of reach while it lives, as a failure in the middle of the work; the schema
// is put back afterwards, because the database is kept between tests on some backends.
class TabelaAusente
{
public:
    // Inside a transaction, its rollback puts the table back.
    explicit TabelaAusente(QString tabela)
        : m_tabela(std::move(tabela)), m_emTransacao(DM_GER->DB.inTransaction())
    {
        // From here a statement that names the table fails, while the rows stay intact under the
        // _FORA name.
        renomeia(m_tabela, m_tabela + QStringLiteral("_FORA"));
    }
    // Renames back only what was renamed outside a transaction. Inside one, the caller must roll
    // back before this object goes out of scope: by then the old name is back, and a second rename
    // would look for a _FORA table that no longer exists.
    ~TabelaAusente()
    {
        if (!m_emTransacao)
            renomeia(m_tabela + QStringLiteral("_FORA"), m_tabela);
    }

private:
    static void renomeia(const QString &de, const QString &para)
    {
        Query q;
        q.sql(QStringLiteral("ALTER TABLE ") + de + QStringLiteral(" RENAME TO ") + para);
        q.execSql();
    }
    QString m_tabela;
    // Taken at construction, because the transaction may already be over when the destructor has
    // to decide.
    bool m_emTransacao;
};

} // namespace

// Runs fgNovaConta and clRegMovimentacao against the database and reads the rows back as short
// texts. The records come from aluguel(), which reports the created key in m_criada; the other
// helpers seed a cash place or list balances in date order.
class NewAccountDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        // The server's own date on every backend, so that a failure inside a caller's
        // transaction finds the date already read.
        hoje = usaDataDoServidor();
        // The current user is a global, so the old value is kept for TearDown. The 5 set here is
        // what the tests expect as PES_ISN of the payment, distinct from person 7 of the account.
        m_usuario = gPesIsnUsuario;
        gPesIsnUsuario = 5;
    }
    void TearDown() override
    {
        gPesIsnUsuario = m_usuario;
        AccountEngineDbTest::TearDown();
    }

    // A rent of 100.00 with 10.00 off, due 10/03/2025 (ten days before the server date), of
    // result centre 3.
    TRegNovaConta aluguel(int situacao)
    {
        TRegNovaConta r;
        // The routine hands back the new key through this pointer, so m_criada refers to the
        // latest call made with a record from here, and the fixture must outlive the record.
        r.IsnContaCriada = &m_criada;
        r.QtdParcelas = 12;
        r.IsnCentroResultado = 3;
        r.PercentualComissao = reais("8");
        r.PreContratada = true;
        r.PeriodicidadeCorrecao = 12;
        r.DataInicioCorrecao = dia(1, 1, 2025);
        r.TipoValor = 1;
        r.Sigla = QStringLiteral("ALU");
        r.Numero = 3;
        r.IsnContrato = 20;
        r.IsnContratoAdm = 9;
        // kSituacaoContaAberta gives an account with no payment; the tests pass 0 for one that is
        // born paid.
        r.Situacao = situacao;
        r.DataLancamento = dia(1, 3, 2025);
        // For an account born paid this is also the day expected on the payment, its part, the
        // centre's movement and the balance row.
        r.DataVencimento = dia(10, 3, 2025);
        r.ValorDesconto = reais("10");
        r.ValorOriginal = reais("100");
        r.Historico = QStringLiteral("Aluguel 03/2025");
        r.IsnImovel = 100;
        return r;
    }

    QStringList saldosCentro(int crsIsn)
    {
        QStringList out;
        Query q;
        // Sorting is by the full date while the text keeps only day and month, so rows on both
        // sides of a year's end still come out in time order.
        q.sql(QStringLiteral("SELECT SRS_DAT, SRS_VAL_SAL FROM TAB_SRS WHERE CRS_ISN = :c ORDER BY SRS_DAT"));
        q.param(QStringLiteral("c")) = crsIsn;
        q.open();
        for (; !q.eof(); q.next())
            out << q.field(0).asDate().toString(QStringLiteral("dd/MM")) + u'=' + q.field(1).asCurrency().toPlain();
        return out;
    }

    // The cash place's rows in balance order: "dd/mm#seq value=balance".
    QStringList caixa(int lrpIsn)
    {
        QStringList out;
        Query q;
        // The sequence starts again at 1 each day, so it orders rows only together with the date.
        q.sql(QStringLiteral("SELECT SLC_DAT, SLC_NUM_SEQ, SLC_VAL_MOV, SLC_VAL_SAL FROM TAB_SLC WHERE LRP_ISN = :l "
                             "ORDER BY SLC_DAT, SLC_NUM_SEQ"));
        q.param(QStringLiteral("l")) = lrpIsn;
        q.open();
        for (; !q.eof(); q.next())
            out << QStringLiteral("%1#%2 %3=%4")
                       .arg(q.field(0).asDate().toString(QStringLiteral("dd/MM")))
                       .arg(q.field(1).asInteger())
                       .arg(q.field(2).asCurrency().toPlain(), q.field(3).asCurrency().toPlain());
        return out;
    }

    // Writes the row as given, with no running balance worked out, so the caller must pass
    // balances that already add up: 500.00 followed by a movement of -50.00 needs 450.00.
    void movimentoCaixa(int slc, int lrp, const QDate &data, int seq, const char *valor, const char *saldo)
    {
        rows().row(QStringLiteral("TAB_SLC")).set(QStringLiteral("SLC_ISN"), slc).set(QStringLiteral("LRP_ISN"), lrp)
            .set(QStringLiteral("SLC_TIP"), 1).set(QStringLiteral("SLC_DAT"), data).set(QStringLiteral("SLC_NUM_SEQ"), seq)
            .set(QStringLiteral("SLC_VAL_MOV"), reais(valor)).set(QStringLiteral("SLC_VAL_SAL"), reais(saldo));
    }

    QDate hoje;
    // Starts at -1, which is neither a key nor the 0 expected after a failure, so a test can tell
    // that the routine wrote to it.
    int m_criada = -1;
    int m_usuario = 0;
};

TEST_F(NewAccountDbTest, AnAccountBornOpenIsOneRowWithItsColumns)
{
    rows().account(40).value(reais("1"));   // the next key is 41
    // The three numbers come back as CCO_TIP_LAN, TPL_ISN and PES_ISN, in that order.
    ASSERT_TRUE(fgNovaConta(2, 2, 7, aluguel(kSituacaoContaAberta)));
    EXPECT_EQ(m_criada, 41);
    // References that aluguel() leaves unset, such as FIL_ISN or IND_ISN, must be stored as null
    // and not as 0. CCO_TIP_QTD is 0 for an open account, against 2 for one born paid.
    EXPECT_EQ(linha(QStringLiteral("SELECT * FROM TAB_CCO WHERE CCO_ISN = 41"),
                    {"CCO_TIP_LAN", "PES_ISN", "TPL_ISN", "FIL_ISN", "CCO_QTD_PARC", "CRS_ISN", "REP_ISN", "CCO_ISN_IRRF",
                     "CCO_PCT_COM", "CCO_TIP_PRE_CON", "CCO_TIP_GAR", "CCO_NUM_PER", "IND_ISN", "CCO_DAT_INI_COR",
                     "CCO_TIP_FIX", "CCO_NUM", "CON_ISN", "CTA_ISN", "CCO_DAT_LAN", "CCO_DAT_VEN", "CCO_VAL_DES",
                     "CCO_VAL_ORI", "IMO_ISN", "CCO_TIP_VIS", "CCO_DAT_INI_MES", "CCO_DAT_AVS1", "CCO_TIP_QTD"}),
              (QStringList{"CCO_TIP_LAN=2", "PES_ISN=7", "TPL_ISN=2", "FIL_ISN=null", "CCO_QTD_PARC=12", "CRS_ISN=3",
                           "REP_ISN=null", "CCO_ISN_IRRF=null", "CCO_PCT_COM=8.00", "CCO_TIP_PRE_CON=1",
                           "CCO_TIP_GAR=0", "CCO_NUM_PER=12", "IND_ISN=null", "CCO_DAT_INI_COR=01/01/2025",
                           "CCO_TIP_FIX=1", "CCO_NUM=3", "CON_ISN=20", "CTA_ISN=9", "CCO_DAT_LAN=01/03/2025",
                           "CCO_DAT_VEN=10/03/2025", "CCO_VAL_DES=10.00", "CCO_VAL_ORI=100.00", "IMO_ISN=100",
                           "CCO_TIP_VIS=0", "CCO_DAT_INI_MES=01/03/2025",
                           "CCO_DAT_AVS1=" + hoje.toString(QStringLiteral("dd/MM/yyyy")), "CCO_TIP_QTD=0"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCO_SIG FROM TAB_CCO WHERE CCO_ISN = 41")), QStringLiteral("ALU"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CCO_DES_HIS FROM TAB_CCO WHERE CCO_ISN = 41")),
              QStringLiteral("Aluguel 03/2025"));
    // An open account must leave no trace in payments, payment parts, centre movements, centre
    // balances or cash movements.
    for (const char *tabela : {"TAB_PAG", "TAB_PPG", "TAB_MRS", "TAB_SRS", "TAB_SLC"})
        EXPECT_EQ(contagem(QString::fromLatin1(tabela)), 0) << tabela;
    EXPECT_TRUE(eventos().isEmpty());
}

TEST_F(NewAccountDbTest, AnAccountBornPaidHasItsPaymentMovementAndBalances)
{
    const struct
    {
        const char *nome;
        int tipoLancamento;
        const char *mrsTip;
        QStringList saldos;
    } casos[] = {
        // The centre had 250.00 at the end of 05/03.
        {"a receivable credits the centre", 2, "MRS_TIP=2", {"05/03=250.00", "10/03=340.00"}},
        {"a payable debits it", 1, "MRS_TIP=1", {"05/03=250.00", "10/03=160.00"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // With the tables emptied each case numbers from 1 again, which the fixed keys below rely
        // on. The seeded movement takes key 1 of TAB_MRS, so the new one is 2.
        execAll({"DELETE FROM TAB_CCO", "DELETE FROM TAB_PAG", "DELETE FROM TAB_PPG", "DELETE FROM TAB_MRS",
                 "DELETE FROM TAB_SRS"});
        // The movement and the balance row are seeded with the same 250.00, so the centre's
        // history and its stored balance agree before the call.
        rows().movement(1).centre(3).date(dia(5, 3, 2025)).value(reais("250")).credit();
        rows().row(QStringLiteral("TAB_SRS")).set(QStringLiteral("SRS_ISN"), 1).set(QStringLiteral("CRS_ISN"), 3)
            .set(QStringLiteral("SRS_DAT"), dia(5, 3, 2025)).set(QStringLiteral("SRS_VAL_SAL"), reais("250"));

        ASSERT_TRUE(fgNovaConta(caso.tipoLancamento, 2, 7, aluguel(0)));
        EXPECT_EQ(m_criada, 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT CCO_TIP_QTD FROM TAB_CCO WHERE CCO_ISN = 1")), QStringLiteral("2"));
        const QString k = QString::number(caso.tipoLancamento);
        // The payment keeps the full 100.00 and the discount of 10.00 apart; the payment part and
        // the centre's movement below carry the net 90.00.
        EXPECT_EQ(linha(QStringLiteral("SELECT * FROM TAB_PAG"),
                        {"PAG_ISN", "PAG_DAT", "PAG_VAL_DIN", "PAG_VAL_DES", "PAG_VAL_TAX", "PAG_TIP", "PAG_TIP_EST",
                         "PES_ISN", "PAG_TIP_PAG_REC"}),
                  (QStringList{"PAG_ISN=1", "PAG_DAT=10/03/2025", "PAG_VAL_DIN=100.00", "PAG_VAL_DES=10.00",
                               "PAG_VAL_TAX=0.00", "PAG_TIP=0", "PAG_TIP_EST=0", "PES_ISN=5", "PAG_TIP_PAG_REC=" + k}));
        EXPECT_EQ(linha(QStringLiteral("SELECT * FROM TAB_PPG"),
                        {"CCO_ISN", "PAG_ISN", "PPG_VAL_ORI", "PPG_NUM_REC", "PPG_PCT", "PPG_DAT_PAG", "PPG_VAL_COR",
                         "PPG_VAL_JUR", "PPG_VAL_MUL", "PPG_VAL_COR_MON", "PPG_TIP_EST", "PPG_TIP_PAG_REC"}),
                  (QStringList{"CCO_ISN=1", "PAG_ISN=1", "PPG_VAL_ORI=90.00", "PPG_NUM_REC=0", "PPG_PCT=100",
                               "PPG_DAT_PAG=10/03/2025", "PPG_VAL_COR=0.00", "PPG_VAL_JUR=0.00", "PPG_VAL_MUL=0.00",
                               "PPG_VAL_COR_MON=0.00", "PPG_TIP_EST=0", "PPG_TIP_PAG_REC=" + k}));
        EXPECT_EQ(linha(QStringLiteral("SELECT * FROM TAB_MRS WHERE CCO_ISN = 1"),
                        {"MRS_ISN", "CRS_ISN", "TPL_ISN", "MRS_DAT", "MRS_VAL", "MRS_TIP"}),
                  (QStringList{"MRS_ISN=2", "CRS_ISN=3", "TPL_ISN=2", "MRS_DAT=10/03/2025", "MRS_VAL=90.00",
                               QString::fromLatin1(caso.mrsTip)}));
        // The net value moves the balance: 250.00 + 90.00 = 340.00 for the receivable, 250.00 -
        // 90.00 = 160.00 for the payable. The earlier day keeps its 250.00.
        EXPECT_EQ(saldosCentro(3), caso.saldos);
        // The record names no place of payment, so no cash movement is made.
        EXPECT_EQ(contagem(QStringLiteral("TAB_SLC")), 0);

        // The account loads as paid.
        clRegConta c;
        ASSERT_TRUE(c.CarregaConta(1, false, dia(20, 3, 2025)));
        EXPECT_EQ(c.PagoOriginal, reais("90"));
        // The 90.00 paid counts as the whole account, since the discount covers the other 10.00.
        EXPECT_DOUBLE_EQ(c.PercentualPago, 100.0);
    }
}

TEST_F(NewAccountDbTest, ADayAfterTodayOpensFromTheCentresOwnLatestBalance)
{
    // Centre 3 last stood at 250.00 ten days ago; another centre has a later day.
    const QDate antes = hoje.addDays(-10), outro = hoje.addDays(5), vencimento = hoje.addDays(20);
    // Builds the same day text as saldosCentro(), as these dates move with the server's day.
    const auto d = [](const QDate &x) { return x.toString(QStringLiteral("dd/MM")); };
    rows().resultCentre(4).name(QStringLiteral("VENDAS"));
    rows().row(QStringLiteral("TAB_SRS")).set(QStringLiteral("SRS_ISN"), 1).set(QStringLiteral("CRS_ISN"), 3)
        .set(QStringLiteral("SRS_DAT"), antes).set(QStringLiteral("SRS_VAL_SAL"), reais("250"));
    rows().row(QStringLiteral("TAB_SRS")).set(QStringLiteral("SRS_ISN"), 2).set(QStringLiteral("CRS_ISN"), 4)
        .set(QStringLiteral("SRS_DAT"), outro).set(QStringLiteral("SRS_VAL_SAL"), reais("999"));

    TRegNovaConta r = aluguel(0);
    r.DataVencimento = vencimento;
    ASSERT_TRUE(fgNovaConta(2, 2, 7, r));
    // 250.00 + 90.00 = 340.00. Starting from the latest balance of whichever centre would have
    // taken the 999.00 of centre 4 instead.
    EXPECT_EQ(saldosCentro(3), (QStringList{d(antes) + "=250.00", d(vencimento) + "=340.00"}));
    // A second payment of the same day adds to its row.
    ASSERT_TRUE(fgNovaConta(1, 32, 7, r));
    // The payable takes its 90.00 off the 340.00 already on that day, and no third row appears.
    EXPECT_EQ(saldosCentro(3), (QStringList{d(antes) + "=250.00", d(vencimento) + "=250.00"}));
    EXPECT_EQ(saldosCentro(4), (QStringList{d(outro) + "=999.00"}));
}

TEST_F(NewAccountDbTest, TheValueIsRoundedToCentsHalfToEven)
{
    const struct
    {
        const char *valor;
        // A half goes to the even cent: 10.005 lies between 10.00 and 10.01 and becomes 10.00,
        // while 10.015 becomes 10.02. 10.0149 is below the half and simply goes down to 10.01.
        const char *gravado;
    } casos[] = {{"10.005", "10.00"}, {"10.015", "10.02"}, {"10.0149", "10.01"}, {"10.025", "10.02"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.valor);
        TRegNovaConta r = aluguel(0);
        r.ValorOriginal = reais(caso.valor);
        // Without a discount the payment part equals the account's value, so one expected text
        // serves both columns.
        r.ValorDesconto = Currency();
        ASSERT_TRUE(fgNovaConta(2, 2, 7, r));
        // Rows of earlier cases stay in the tables, so each case looks up its own by the key just
        // created.
        const QString k = QString::number(m_criada);
        EXPECT_EQ(linha(QStringLiteral("SELECT CCO_VAL_ORI FROM TAB_CCO WHERE CCO_ISN = ") + k, {"CCO_VAL_ORI"}),
                  QStringList{QStringLiteral("CCO_VAL_ORI=") + QString::fromLatin1(caso.gravado)});
        EXPECT_EQ(linha(QStringLiteral("SELECT PPG_VAL_ORI FROM TAB_PPG WHERE CCO_ISN = ") + k, {"PPG_VAL_ORI"}),
                  QStringList{QStringLiteral("PPG_VAL_ORI=") + QString::fromLatin1(caso.gravado)});
    }
}

TEST_F(NewAccountDbTest, APaymentAtACashPlaceMovesItsRunningBalance)
{
    movimentoCaixa(1, 2, dia(10, 3, 2025), 1, "500", "500");
    movimentoCaixa(2, 2, dia(12, 3, 2025), 1, "-50", "450");
    const struct
    {
        const char *nome;
        int tipoLancamento;
        QStringList caixa;
    } casos[] = {
        {"money in for a receivable", 2, {"10/03#1 500.00=500.00", "10/03#2 90.00=590.00", "12/03#1 -50.00=540.00"}},
        {"money out for a payable", 1, {"10/03#1 500.00=500.00", "10/03#2 -90.00=410.00", "12/03#1 -50.00=360.00"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Undoes the previous case: its new row goes, and the later row gets back the balance that
        // the insertion had shifted. The new movement then has key 3 again.
        exec(QStringLiteral("DELETE FROM TAB_SLC WHERE SLC_ISN > 2"));
        exec(QStringLiteral("UPDATE TAB_SLC SET SLC_VAL_SAL = 450 WHERE SLC_ISN = 2"));
        TRegNovaConta r = aluguel(0);
        r.IsnLocalPagamento = 2;
        ASSERT_TRUE(fgNovaConta(caso.tipoLancamento, 2, 7, r));
        // The payment falls on 10/03, after that day's first row, and so takes sequence 2. The
        // later row keeps its -50.00 but its balance is carried forward: 590.00 - 50.00 = 540.00,
        // or 410.00 - 50.00 = 360.00.
        EXPECT_EQ(caixa(2), caso.caixa);
        // The movement names the payment; a payment of an account names no person.
        EXPECT_EQ(linha(QStringLiteral("SELECT * FROM TAB_SLC WHERE SLC_ISN = 3"),
                        {"SLC_TIP", "PES_ISN", "SLC_DES_OBS"}),
                  (QStringList{"SLC_TIP=3", "PES_ISN=null", "SLC_DES_OBS=null"}));
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAG_ISN FROM TAB_SLC WHERE SLC_ISN = 3")),
                  scalar(QStringLiteral("SELECT PAG_ISN FROM TAB_PPG WHERE CCO_ISN = ") + QString::number(m_criada)));
    }
}

TEST_F(NewAccountDbTest, AMovementBeforeLaterOnesStartsFromTheLatestEarlierRow)
{
    movimentoCaixa(1, 2, dia(10, 3, 2025), 1, "500", "500");
    movimentoCaixa(2, 2, dia(10, 3, 2025), 2, "-100", "400");
    movimentoCaixa(3, 2, dia(15, 3, 2025), 1, "50", "450");
    // Its day lies between 10/03 and 12/03, so a search that ignored the place would start from
    // 1000.00.
    movimentoCaixa(4, 7, dia(11, 3, 2025), 1, "1000", "1000");   // another place

    clRegMovimentacao m;
    m.Tipo = 1;
    m.IsnPessoa = 7;
    m.IsnLocal = 2;
    m.Data = dia(12, 3, 2025);
    m.Valor = reais("25");
    m.Observacao = QStringLiteral("Troco");
    ASSERT_TRUE(m.Grava());
    EXPECT_EQ(m.Sequencia, 1);
    // 400.00 + 25.00, from the last sequence of 10/03 and not from its first row at 500.00.
    EXPECT_EQ(m.Saldo, reais("425"));
    EXPECT_EQ(caixa(2), (QStringList{"10/03#1 500.00=500.00", "10/03#2 -100.00=400.00", "12/03#1 25.00=425.00",
                                     "15/03#1 50.00=475.00"}));
    EXPECT_EQ(caixa(7), (QStringList{"11/03#1 1000.00=1000.00"}));
    // A movement recorded directly names its person and no payment, the reverse of one made by
    // paying an account.
    EXPECT_EQ(linha(QStringLiteral("SELECT * FROM TAB_SLC WHERE SLC_ISN = 5"), {"SLC_TIP", "PES_ISN", "PAG_ISN"}),
              (QStringList{"SLC_TIP=1", "PES_ISN=7", "PAG_ISN=null"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SLC_DES_OBS FROM TAB_SLC WHERE SLC_ISN = 5")), QStringLiteral("Troco"));

    // Before every movement of the place: from nothing.
    clRegMovimentacao primeiro;
    primeiro.Tipo = 2;
    primeiro.IsnLocal = 2;
    primeiro.Data = dia(1, 3, 2025);
    primeiro.Valor = reais("-10");
    ASSERT_TRUE(primeiro.Grava());
    // The new first row stands at 0 - 10.00, and every later balance of the place drops by the
    // same 10.00, across days and sequences; the movements' own values do not change.
    EXPECT_EQ(caixa(2), (QStringList{"01/03#1 -10.00=-10.00", "10/03#1 500.00=490.00", "10/03#2 -100.00=390.00",
                                     "12/03#1 25.00=415.00", "15/03#1 50.00=465.00"}));
}

TEST_F(NewAccountDbTest, AFailureInTheThirdTableLeavesNoRowOfTheFirstTwo)
{
    // The account and the payment are written before the part, so the failure comes with two rows
    // already inserted. No transaction is open here, so the destructor renames the table back.
    TabelaAusente ausente(QStringLiteral("TAB_PPG"));
    ASSERT_FALSE(fgNovaConta(2, 2, 7, aluguel(0)));
    EXPECT_EQ(m_criada, 0);
    // The routine opened its own transaction and must have closed it on the failure.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(contagem(QStringLiteral("TAB_CCO")), 0);
    EXPECT_EQ(contagem(QStringLiteral("TAB_PAG")), 0);
    EXPECT_EQ(contagem(QStringLiteral("TAB_MRS")), 0);
    // The event has to survive the rollback that removed the account and the payment.
    EXPECT_EQ(eventos(), (QVector<QPair<int, QString>>{{50003, QStringLiteral("Erro Incluindo Nova Conta (fgNovaConta)")}}));
    EXPECT_TRUE(log().contains(QStringLiteral(" erro linha financeiro linha 1918 .. "))) << log().toStdString();
}

TEST_F(NewAccountDbTest, InsideACallersTransactionTheCallerDecides)
{
    db().startTransaction();
    ASSERT_TRUE(fgNovaConta(2, 2, 7, aluguel(kSituacaoContaAberta)));
    EXPECT_TRUE(db().inTransaction());   // not committed by the routine
    // The account vanishes with the caller's rollback, which shows that the routine committed
    // nothing on its own.
    db().rollback();
    EXPECT_EQ(contagem(QStringLiteral("TAB_CCO")), 0);

    db().startTransaction();
    ASSERT_TRUE(fgNovaConta(2, 2, 7, aluguel(kSituacaoContaAberta)));
    {
        TabelaAusente ausente(QStringLiteral("TAB_MRS"));
        EXPECT_FALSE(fgNovaConta(2, 2, 7, aluguel(0)));
        EXPECT_TRUE(db().inTransaction());   // not rolled back by the routine either
        // Must run inside this block, before `ausente` is destroyed, as it was built within the
        // transaction and renames nothing itself. It also drops the open account created before
        // the failure.
        db().rollback();                     // which puts the table back too
    }
    EXPECT_EQ(contagem(QStringLiteral("TAB_CCO")), 0);
    // This count also needs the table to be back under its own name.
    EXPECT_EQ(contagem(QStringLiteral("TAB_MRS")), 0);
}
