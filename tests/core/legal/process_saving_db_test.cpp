// Writing a collection process back: its parts, its phases and closing, its lawsuits with
// their defendants and the guarantees a new lawsuit takes away, and the one-row deletes.

#include "legal_fixture.h"

namespace {

// Takes day, month, year and turns them into QDate's year, month, day, so momento(5, 3, 2026) is 5
// March 2026. Without hour and minute the time is midnight, which lets the tests tell a date
// passed in from a time of day added by the save.
QDateTime momento(int d, int m, int a, int h = 0, int min = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, min));
}

} // namespace

// The tests save through the domain objects and then read the tables with plain SQL, so a wrong
// value kept in memory cannot hide a wrong row. Both helpers return text, which is why numbers are
// compared as strings.
class LegalSavingDbTest : public LegalDbTest
{
protected:
    QString coluna(const QString &sql) { return scalar(sql); }
    // Joins the first column of the rows with commas, in the order the query gives; further
    // columns are not read. No rows give an empty string. To compare several columns, the callers
    // concatenate them in SQL into one, as in '1/7,2/9'.
    QString chaves(const QString &sql)
    {
        Query q;
        q.sql(sql);
        q.open();
        QStringList lista;
        for (; !q.eof(); q.next())
            lista << q.field(0).asString();
        return lista.join(u',');
    }
};

// An object with no key is inserted. The save gives it the next key and writes one occurrence for
// the opening, on the start date.
TEST_F(LegalSavingDbTest, ANewProcessGetsItsKeyAndItsOpeningOccurrenceAtTheStartDateWithTheTimeOfDay)
{
    // A stored process with key 4 makes the expected new key 5, so a key that merely started at 1
    // would be noticed.
    rows().row("TAB_PAJ").set("PAJ_ISN", 4).set("PAJ_STA", 2);
    clProcesso processo;
    processo.DataInicioAdm = momento(1, 3, 2026);
    processo.Situacao = 0;
    processo.Advogado = 0;
    processo.Cobrador = kUsuario;
    processo.Tipo = 2;
    ASSERT_TRUE(processo.GravaProcesso(parte_processo::DadosGerais));
    EXPECT_EQ(processo.Isn, 5);
    EXPECT_EQ(processo.Tipo, tipo_processo::Administrativo);
    // The compared text is PAJ_STA alone. The columns that must be null are proved by the WHERE:
    // were one of them set, no row would match and the result would be empty instead of 0. This is
    // how a lawyer of 0 is shown to be stored as NULL.
    EXPECT_EQ(chaves(QStringLiteral("SELECT PAJ_STA, PES_ISN_COB, PAJ_TIP_BLQ FROM TAB_PAJ WHERE PAJ_ISN = 5 AND "
                                    "PES_ISN_ADV IS NULL AND TPA_ISN IS NULL AND CON_ISN IS NULL")),
              QStringLiteral("0"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT PES_ISN_COB FROM TAB_PAJ WHERE PAJ_ISN = 5")), QStringLiteral("30"));

    Query q;
    q.sql(QStringLiteral("SELECT TIO_ISN, PES_ISN, OPR_DAT, OPR_DES_HIS, CAU_ISN, LPC_ISN_ANT FROM TAB_OPR WHERE PAJ_ISN = 5"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("TIO_ISN")).asInteger(), tipo_ocorrencia::InicioProcesso);
    EXPECT_EQ(q.field(QStringLiteral("PES_ISN")).asInteger(), kUsuario);
    // DataInicioAdm was given at midnight, so the hour stored comes from fgHoraLocal and only the
    // date from the object. The equality needs fgHoraLocal to return the same value during the
    // save and here.
    EXPECT_EQ(q.field(QStringLiteral("OPR_DAT")).asDateTime(), QDateTime(QDate(2026, 3, 1), fgHoraLocal()));
    EXPECT_EQ(q.field(QStringLiteral("OPR_DES_HIS")).asString(), QStringLiteral("Início de Processo Administrativo Nº 000005"));
    EXPECT_TRUE(q.field(QStringLiteral("CAU_ISN")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("LPC_ISN_ANT")).isNull());
}

// The same save runs with gPrmTipCobAdv off and on. Off, the stored lawyer and collector survive
// whatever the object holds; on, both are overwritten, and a 0 becomes NULL.
TEST_F(LegalSavingDbTest, GeneralDataWriteTheLawyerAndCollectorOnlyWithTheParameter)
{
    for (const bool parametro : {false, true}) {
        // The row is built again for each round, otherwise the second round would start from what
        // the first one wrote.
        exec(QStringLiteral("DELETE FROM TAB_PAJ"));
        rows().row("TAB_PAJ").set("PAJ_ISN", 1).set("CON_ISN", 3).set("PES_ISN_ADV", 50).set("PES_ISN_COB", 51)
            .set("TPA_ISN", 4).set("TIE_ISN", 5).set("PAJ_STA", 0).set("PAJ_DAT_INI_JUR", QDate(2026, 2, 1));
        gPrmTipCobAdv = parametro;
        clProcesso processo;
        // A key that is already set makes the save update row 1 instead of inserting a new one.
        processo.Isn = 1;
        processo.Advogado = 0;
        processo.Cobrador = 60;
        processo.DataInicioAdm = momento(2, 1, 2026);
        processo.Situacao = 1;
        processo.Bloqueado = true;
        ASSERT_TRUE(processo.GravaProcesso(parte_processo::DadosGerais)) << parametro;
        // COALESCE is needed because one NULL in a concatenation makes the whole text NULL. With
        // the parameter on, -1/60/1/1/-1/-1/3 reads: lawyer cleared, collector 60, state 1,
        // blocked, both TPA_ISN and TIE_ISN cleared since the object carries neither, and contract
        // 3 untouched.
        const QString linha = chaves(QStringLiteral(
            "SELECT COALESCE(PES_ISN_ADV, -1) || '/' || COALESCE(PES_ISN_COB, -1) || '/' || PAJ_STA || '/' || PAJ_TIP_BLQ "
            "|| '/' || COALESCE(TPA_ISN, -1) || '/' || COALESCE(TIE_ISN, -1) || '/' || CON_ISN FROM TAB_PAJ"));
        EXPECT_EQ(linha, parametro ? QStringLiteral("-1/60/1/1/-1/-1/3") : QStringLiteral("50/51/1/1/-1/-1/3")) << parametro;
        // The object was never loaded, so it knows nothing of the judicial date; the update has to
        // leave that column alone. An update writes no opening occurrence either.
        EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_PAJ WHERE PAJ_DAT_INI_JUR IS NOT NULL")), QStringLiteral("1"));
        EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_OPR")), QStringLiteral("0"));
    }
}

// This part is saved by deleting the process's rows and inserting the lists again, so the keys
// change on every save. Deletes and inserts must stand or fall together, and the keys in the
// objects must follow the rows in both cases.
TEST_F(LegalSavingDbTest, DefendantsAndPlaintiffsAreWrittenAgainWithNewKeysAndAFailureKeepsTheStoredOnes)
{
    for (int pes : {7, 8, 9, 12})
        rows().person(pes);
    novoProcesso(1);
    rows().row("TAB_RPR").set("RPR_ISN", 1).set("PAJ_ISN", 1).set("PES_ISN", 7);
    rows().row("TAB_RPR").set("RPR_ISN", 2).set("PAJ_ISN", 1).set("PES_ISN", 8);
    rows().row("TAB_RPR").set("RPR_ISN", 3).set("PAJ_ISN", 1).set("PES_ISN", 9);
    // This row does two jobs: it must survive the delete, which is limited to process 1, and its
    // key 4 decides where the new keys start.
    rows().row("TAB_RPR").set("RPR_ISN", 4).set("PAJ_ISN", 2).set("PES_ISN", 9);   // another process's
    rows().row("TAB_APR").set("APR_ISN", 1).set("PAJ_ISN", 1).set("PES_ISN", 12);
    const auto processo = carrega(1);
    ASSERT_TRUE(processo);
    ASSERT_EQ(processo->Reus.size(), 3u);

    // The failure first: the plaintiffs' table is unreachable, so the second half fails
    // after the defendants were deleted and written again.
    processo->Reus.erase(processo->Reus.begin() + 1);
    {
        // The table is away for as long as this object lives, so it needs a name and the enclosing
        // block. When the block ends the table is back, and the checks below can read TAB_APR.
        const auto ausente = semTabela(QStringLiteral("TAB_APR"));
        recorder->clear();
        EXPECT_FALSE(processo->GravaProcesso(parte_processo::ReusAutores));
    }
    // Defendant 8 was already gone from the list, yet his row 2 is still stored: the rollback
    // undid the delete as well as the new inserts.
    EXPECT_EQ(chaves(QStringLiteral("SELECT RPR_ISN FROM TAB_RPR ORDER BY RPR_ISN")), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(chaves(QStringLiteral("SELECT APR_ISN FROM TAB_APR")), QStringLiteral("1"));
    // The objects also return to their stored keys, 1 and 3. Had they kept the keys handed out
    // during the failed save, a later delete by key would look for rows that do not exist.
    EXPECT_EQ(processo->Reus[0]->IsnReu, 1);
    EXPECT_EQ(processo->Reus[1]->IsnReu, 3);
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The text after the prefix comes from the error itself, so it is only checked to be there.
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gravando réus/autores do procedimento .. ")));
    EXPECT_GT(recorder->last().text.size(), QStringLiteral("Erro gravando réus/autores do procedimento .. ").size());
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro gravando réus/autores do procedimento ..  ")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Erro Juridico linha 4693 .. Operation aborted")));

    // Then the save itself: exactly the remaining defendants, under new keys.
    ASSERT_TRUE(processo->GravaProcesso(parte_processo::ReusAutores));
    EXPECT_EQ(chaves(QStringLiteral("SELECT PES_ISN FROM TAB_RPR WHERE PAJ_ISN = 1 ORDER BY PES_ISN")), QStringLiteral("7,9"));
    // Once the rows of process 1 are deleted, the highest key left is 4, of process 2, so the two
    // defendants get 5 and 6.
    EXPECT_EQ(chaves(QStringLiteral("SELECT RPR_ISN FROM TAB_RPR WHERE PAJ_ISN = 1 ORDER BY RPR_ISN")), QStringLiteral("5,6"));
    EXPECT_EQ(chaves(QStringLiteral("SELECT RPR_ISN FROM TAB_RPR WHERE PAJ_ISN = 2")), QStringLiteral("4"));
    EXPECT_EQ(processo->Reus[0]->IsnReu, 5);
    // The plaintiff's table held only this process's row: its next key is 1 again.
    EXPECT_EQ(chaves(QStringLiteral("SELECT APR_ISN FROM TAB_APR WHERE PES_ISN = 12")), QStringLiteral("1"));
    EXPECT_EQ(processo->Autores[0]->IsnAutor, 1);

    // A defendant removed in the editor after the save goes by his new key.
    fgExcluiReuProcesso(*processo->Reus[0]);
    // Person 7 is stored under key 5 by now. A delete by his former key 1 would have matched no
    // row and left 7 in this result.
    EXPECT_EQ(chaves(QStringLiteral("SELECT PES_ISN FROM TAB_RPR WHERE PAJ_ISN = 1")), QStringLiteral("9"));
}

// Up to 255 characters go to OPR_DES_HIS and the rest to OPR_DES_HIS_2; loading puts the two
// together again without anything in between.
TEST_F(LegalSavingDbTest, AnOccurrenceHistoryIsSplitIntoTwoColumnsOf255)
{
    struct Caso
    {
        int tamanho;
        int primeira;
        int segunda;   // -1: null
    };
    // The lengths sit on the edges: 255 just fits, so the second column must be null and not an
    // empty text; 256 spills a single character; 510 fills both columns.
    const Caso casos[] = {{300, 255, 45}, {255, 255, -1}, {256, 255, 1}, {10, 10, -1}, {510, 255, 255}};
    novoProcesso(1);
    rows().row("TAB_OPR").set("OPR_ISN", 1).set("PAJ_ISN", 1).set("TIO_ISN", 3).set("OPR_DAT", QDate(2026, 2, 1));
    const auto processo = carrega(1);
    ASSERT_TRUE(processo);
    ASSERT_EQ(processo->Ocorrencias.size(), 1u);
    for (const Caso &c : casos) {
        // The text cycles through a to z, so a cut at the wrong place changes what is compared.
        // The second column starts at index 255, and 255 % 26 is 21, the letter v.
        QString historico;
        for (int i = 0; i < c.tamanho; ++i)
            historico += QChar(u'a' + i % 26);
        processo->Ocorrencias[0]->Historico = historico;
        processo->Ocorrencias[0]->LocalAnterior = 0;
        ASSERT_TRUE(processo->GravaProcesso(parte_processo::Ocorrencias)) << c.tamanho;
        EXPECT_EQ(coluna(QStringLiteral("SELECT OPR_DES_HIS FROM TAB_OPR")), historico.left(255)) << c.tamanho;
        if (c.segunda < 0) {
            EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_OPR WHERE OPR_DES_HIS_2 IS NULL")), QStringLiteral("1"));
        } else {
            EXPECT_EQ(coluna(QStringLiteral("SELECT OPR_DES_HIS_2 FROM TAB_OPR")).size(), c.segunda) << c.tamanho;
        }
        // A fresh load is needed here, as the object that was saved still holds the whole text in
        // memory.
        const auto relido = carrega(1);
        ASSERT_TRUE(relido);
        EXPECT_EQ(relido->Ocorrencias[0]->Historico, historico) << c.tamanho;
    }
    // The earlier place is kept unless the occurrence names one; an occurrence without a
    // row is not inserted.
    exec(QStringLiteral("UPDATE TAB_OPR SET LPC_ISN_ANT = 4"));
    auto nova = std::make_unique<clOcorPro>();
    nova->Isn = 9;
    nova->Processo = 1;
    processo->Ocorrencias.push_back(std::move(nova));
    ASSERT_TRUE(processo->GravaProcesso(parte_processo::Ocorrencias));
    // The loaded occurrence still has LocalAnterior 0 from the loop, so the 4 set by SQL shows
    // that a 0 does not overwrite the column. The single row shows that occurrence 9, which
    // matched nothing, was updated nowhere and not inserted.
    EXPECT_EQ(chaves(QStringLiteral("SELECT OPR_ISN || '/' || LPC_ISN_ANT FROM TAB_OPR")), QStringLiteral("1/4"));
}

// EncerraProcesso receives the state to close with. Both states write PAJ_STA, remove the
// defendants' TAB_NEG rows and set their two marks to 0; only state 2 adds an occurrence.
TEST_F(LegalSavingDbTest, ClosingWritesTheOccurrenceOnlyForState2AndClearsEveryDefendantsMarks)
{
    for (const int situacao : {2, 1}) {
        exec(QStringLiteral("DELETE FROM TAB_PAJ"));
        exec(QStringLiteral("DELETE FROM TAB_OPR"));
        exec(QStringLiteral("DELETE FROM TAB_RPR"));
        exec(QStringLiteral("DELETE FROM TAB_NEG"));
        exec(QStringLiteral("DELETE FROM TAB_PES WHERE PES_ISN IN (7, 8, 9)"));
        // Person 9 is marked like the others but is not a defendant of process 1. His row and
        // marks must remain, which proves that the clearing goes by the defendants and not over
        // the whole table.
        for (int pes : {7, 8, 9})
            rows().person(pes).set("PES_TIP_NEG_SRS", 1).set("PES_TIP_NEG_SPC", 1);
        for (int pes : {7, 8, 9})
            rows().row("TAB_NEG").set("PES_ISN", pes);
        novoProcesso(1);
        rows().row("TAB_RPR").set("PAJ_ISN", 1).set("PES_ISN", 7);
        rows().row("TAB_RPR").set("PAJ_ISN", 1).set("PES_ISN", 8);
        const auto processo = carrega(1);
        ASSERT_TRUE(processo);
        recorder->clear();
        processo->EncerraProcesso(situacao);
        EXPECT_TRUE(recorder->empty()) << situacao;
        EXPECT_EQ(processo->Situacao, situacao);
        EXPECT_EQ(coluna(QStringLiteral("SELECT PAJ_STA FROM TAB_PAJ")), QString::number(situacao));
        EXPECT_EQ(chaves(QStringLiteral("SELECT PES_ISN FROM TAB_NEG")), QStringLiteral("9")) << situacao;
        EXPECT_EQ(chaves(QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE PES_TIP_NEG_SRS = 0 AND PES_TIP_NEG_SPC = 0 "
                                        "ORDER BY PES_ISN")),
                  QStringLiteral("7,8"))
            << situacao;
        const QString ocorrencias = chaves(QStringLiteral("SELECT TIO_ISN || '/' || PES_ISN || '/' || OPR_DES_HIS FROM TAB_OPR"));
        // The 30 is kUsuario, the user who closes. For state 1 there is no occurrence, so chaves
        // returns an empty text.
        EXPECT_EQ(ocorrencias, situacao == 2 ? QStringLiteral("5/30/Encerramento de processo Nº 000001") : QString())
            << situacao;
    }

    // A failure leaves the process as it was and is told.
    const auto processo = carrega(1);
    ASSERT_TRUE(processo);
    {
        // The last round of the loop closed with state 1 and wrote no occurrence. That is the
        // starting point the failed closing with state 2 has to leave intact.
        const auto ausente = semTabela(QStringLiteral("TAB_NEG"));
        recorder->clear();
        processo->EncerraProcesso(2);
    }
    // State and occurrence are checked together because the closing is one unit: if the marks
    // cannot be cleared, neither may remain. The object's Situacao must also stay at 1, or a later
    // save of the general data would write the 2 that was rolled back.
    EXPECT_EQ(coluna(QStringLiteral("SELECT PAJ_STA FROM TAB_PAJ")), QStringLiteral("1"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_OPR")), QStringLiteral("0"));
    EXPECT_EQ(processo->Situacao, 1);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro retirando negativações do réu .. ")));
}

// Entering the judicial phase sets the date and state 1. Going back clears the date, but only once
// the process has no lawsuit stored.
TEST_F(LegalSavingDbTest, PhasesMoveTheJudicialDateAndTheStateOnlyWhileNoLawsuitIsLeft)
{
    novoProcesso(1, 0);
    const auto processo = carrega(1);
    ASSERT_TRUE(processo);
    processo->IniciaFaseJudicial(momento(3, 3, 2026));
    EXPECT_EQ(processo->Tipo, tipo_processo::Juridico);
    EXPECT_EQ(chaves(QStringLiteral("SELECT PAJ_STA FROM TAB_PAJ WHERE PAJ_DAT_INI_JUR IS NOT NULL")), QStringLiteral("1"));
    // The general data saved afterwards keep the process active.
    ASSERT_TRUE(processo->GravaProcesso(parte_processo::DadosGerais));
    // The general data write PAJ_STA from the object, so IniciaFaseJudicial must change Situacao
    // in memory as well as in the row. With a stale value this save would undo the new state.
    EXPECT_EQ(coluna(QStringLiteral("SELECT PAJ_STA FROM TAB_PAJ")), QStringLiteral("1"));

    // The lawsuit is inserted behind the object's back, after it was loaded. That the return is
    // refused shows that the check asks the table and not the list in memory.
    rows().row("TAB_CAU").set("CAU_ISN", 5).set("PAJ_ISN", 1);
    processo->RetornaFaseAdministrativa();
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_PAJ WHERE PAJ_DAT_INI_JUR IS NOT NULL")), QStringLiteral("1"));
    clCausaJur causa;
    // The key is all that fgExcluiCausa needs to find the row; the lawsuit does not have to be
    // loaded first.
    causa.Isn = 5;
    fgExcluiCausa(causa);
    processo->RetornaFaseAdministrativa();
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_PAJ WHERE PAJ_DAT_INI_JUR IS NULL")), QStringLiteral("1"));
    EXPECT_EQ(processo->Tipo, tipo_processo::Juridico);   // the object is left as it is
}

TEST_F(LegalSavingDbTest, ALawsuitIsCaptionedByNumberValueCourtActionAndKnownStatus)
{
    rows().row("TAB_LPC").set("LPC_ISN", 1).set("LPC_DES", "2ª VARA");
    rows().row("TAB_TPA").set("TPA_ISN", 4).set("TPA_DES", "DESPEJO");
    // Stores lawsuit 5 again with the given status and returns the caption built on loading. A
    // failed load returns a text of its own, so the comparison reports it plainly.
    auto descricao = [&](int status) -> QString {
        exec(QStringLiteral("DELETE FROM TAB_CAU"));
        rows().row("TAB_CAU").set("CAU_ISN", 5).set("PAJ_ISN", 1).set("LPC_ISN", 1).set("TPA_ISN", 4)
            .set("CAU_NUM_PRO", "123/2026").set("CAU_VAL_CAU", Currency::fromCents(123456789)).set("CAU_STA", status);
        clCausaJur causa;
        return causa.CarregaCausa(5) ? causa.Descricao : QStringLiteral("(não carregou)");
    };
    // The value is stored as 123456789 cents and shown as 1.234.567,89. The expected texts are
    // narrow strings that fromStdString reads as UTF-8, which matters for the º and ª.
    const char *base = "Nº do Processo : 123/2026 / Valor : R$ 1.234.567,89 - 2ª VARA / DESPEJO";
    auto com = [&](const char *sufixo) { return std::string(base) + sufixo; };
    // The position in the array is the status. 0, 5 and 7 add nothing to the caption, so a status
    // without a known name does not leave a dangling dash.
    const std::string esperados[] = {com(""), com(" - Ativo"), com(" - Desistido"), com(" - Arquivado"), com(" - Suspenso"),
                                     com(""), com(" - Tribunal de Justiça"), com("")};
    for (int status = 0; status <= 7; ++status)
        EXPECT_EQ(descricao(status), QString::fromStdString(esperados[status])) << status;
    clCausaJur inexistente;
    EXPECT_FALSE(inexistente.CarregaCausa(77));
}

// On the first save of a lawsuit, and if the user agrees, CCO_TIP_GAR goes from 1 to 0 on the
// tenant's instalments that are still open and due on or after the lawsuit's date. The accounts
// below each miss one of these conditions, except the two that lose the guarantee.
TEST_F(LegalSavingDbTest, FilingALawsuitTakesTheGuaranteeOnlyFromTheTenantsOpenGuaranteedLaterInstalments)
{
    rows().person(7).name(QStringLiteral("INQUILINO"));
    rows().person(9).name(QStringLiteral("FIADOR"));
    rows().contract(3).tenant(7).guarantor(9);
    // Contract 4 hangs on contract 3 through CON_ISN_PAI and is given no tenant here, so its
    // instalment is reached through the parent.
    rows().contract(4).set("CON_ISN_PAI", 3);
    rows().contract(6).tenant(9);
    novoProcesso(1, 1, {}, 3);
    // A guaranteed instalment of 1000.00; paid or renegotiated when told.
    auto conta = [](int isn, int contrato, QDate vencimento, bool paga = false, bool renegociada = false) {
        AccountBuilder linha(isn);
        linha.receivable().contract(contrato).due(vencimento).value(Currency::fromUnits(1000)).set("CCO_TIP_GAR", 1);
        if (paga)
            linha.payment(QDate(2026, 3, 1), Currency::fromUnits(1000));
        if (renegociada)
            linha.cancelled(QDate(2026, 3, 1));
    };
    conta(41, 3, QDate(2026, 4, 10));          // loses it
    conta(42, 4, QDate(2026, 3, 5));           // a child contract's, due on the day itself: loses it
    conta(43, 3, QDate(2026, 3, 4));           // due before the lawsuit
    conta(44, 3, QDate(2026, 5, 10), true);    // paid
    conta(45, 3, QDate(2026, 5, 10), false, true);   // renegotiated
    conta(46, 6, QDate(2026, 5, 10));          // the guarantor's own contract
    // Account 47 has no guarantee from the start. It appears in the list checked below although
    // the save had nothing to take from it.
    rows().account(47).receivable().contract(3).due(QDate(2026, 5, 10)).value(Currency::fromUnits(10))
        .set("CCO_TIP_GAR", 0);

    // With this parameter off the question is not asked at all and the guarantees stay.
    gPr4TipRetInqInad = true;
    clCausaJur causa;
    causa.Processo = 1;
    // The date is the limit, and it is included: 42, due on 5 March, loses the guarantee, while
    // 43, due on 4 March, keeps it.
    causa.Data = momento(5, 3, 2026);
    causa.NumeroProcesso = QStringLiteral("0042/26");
    causa.ValorCausa = Currency::fromUnits(3000);
    causa.Situacao = 1;
    // The guarantor is a defendant too, but being sued is not enough: 46, on the contract where he
    // is the tenant, keeps its guarantee.
    for (int pes : {7, 9}) {
        auto reu = std::make_unique<clReuCausa>();
        reu->Isn = pes;
        causa.Reus.push_back(std::move(reu));
    }
    recorder->answers = {ui::Answer::Yes};
    ASSERT_TRUE(causa.GravaCausa());
    EXPECT_EQ(causa.Isn, 1);
    EXPECT_EQ(chaves(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CCO_TIP_GAR = 0 ORDER BY CCO_ISN")),
              QStringLiteral("41,42,47"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->messages.front().text,
              QStringLiteral("Deseja retirar garantias de contas futuras do inquilino do processo ?"));
    EXPECT_EQ(recorder->messages.front().caption, QStringLiteral("Atenção !!"));

    // The registration occurrence and the defendants under new keys.
    EXPECT_EQ(chaves(QStringLiteral("SELECT TIO_ISN || '/' || CAU_ISN || '/' || PES_ISN || '/' || OPR_DES_HIS FROM TAB_OPR")),
              QStringLiteral("8/1/30/Registro de Processo Jurídico Nº 0042/26"));
    Query q;
    q.sql(QStringLiteral("SELECT OPR_DAT FROM TAB_OPR"));
    q.open();
    // As with the opening of a process, the date is the one in the object and the time of day
    // comes from fgHoraLocal.
    EXPECT_EQ(q.field(0).asDateTime(), QDateTime(QDate(2026, 3, 5), fgHoraLocal()));
    EXPECT_EQ(chaves(QStringLiteral("SELECT RCA_ISN || '/' || PES_ISN FROM TAB_RCA ORDER BY RCA_ISN")), QStringLiteral("1/7,2/9"));
    EXPECT_EQ(causa.Reus[1]->IsnReuCausa, 2);
    // A lawsuit without a court officer or a court stores NULL in both columns, not 0.
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_CAU WHERE OFJ_ISN IS NULL AND LPC_ISN IS NULL")),
              QStringLiteral("1"));

    // Saved again: the row is updated, the defendants written anew, nothing asked.
    causa.Reus.erase(causa.Reus.begin());
    // The object kept key 1 from the first save, so this one updates. The question and the
    // registration occurrence belong to the insert and must not come again.
    causa.NumeroProcesso = QStringLiteral("0042/26-A");
    causa.OficialJustica = std::make_unique<clOficialJustica>();
    causa.OficialJustica->Isn = 2;
    recorder->clear();
    ASSERT_TRUE(causa.GravaCausa());
    EXPECT_TRUE(recorder->empty());
    EXPECT_EQ(chaves(QStringLiteral("SELECT CAU_NUM_PRO || '/' || OFJ_ISN FROM TAB_CAU")), QStringLiteral("0042/26-A/2"));
    // Both old rows are deleted before the insert, which empties the table, so person 9 moves from
    // key 2 to key 1. The object must take over the new key, as checked next.
    EXPECT_EQ(chaves(QStringLiteral("SELECT RCA_ISN || '/' || PES_ISN FROM TAB_RCA")), QStringLiteral("1/9"));
    EXPECT_EQ(causa.Reus[0]->IsnReuCausa, 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_OPR")), QStringLiteral("1"));
}

// The save has to fail halfway, after the stored defendants are deleted and while the new one is
// being inserted. Removing the table would fail too early, so a substitute with a CHECK refuses
// just person 9.
TEST_F(LegalSavingDbTest, AFailedLawsuitSaveKeepsItsStoredDefendantsAndItsKeys)
{
    rows().row("TAB_CAU").set("CAU_ISN", 5).set("PAJ_ISN", 1).set("CAU_NUM_PRO", "1/26");
    rows().row("TAB_RCA").set("RCA_ISN", 1).set("CAU_ISN", 5).set("PES_ISN", 7);
    rows().row("TAB_RCA").set("RCA_ISN", 2).set("CAU_ISN", 5).set("PES_ISN", 8);
    clCausaJur causa;
    ASSERT_TRUE(causa.CarregaCausa(5));
    causa.Reus.clear();
    auto reu = std::make_unique<clReuCausa>();
    reu->Isn = 9;
    causa.Reus.push_back(std::move(reu));
    causa.NumeroProcesso = QStringLiteral("outro");
    // The table refuses defendant 9, after the stored defendants were deleted.
    exec(QStringLiteral("ALTER TABLE TAB_RCA RENAME TO TAB_RCA_VELHA"));
    exec(QStringLiteral("CREATE TABLE TAB_RCA (RCA_ISN INTEGER NOT NULL, CAU_ISN INTEGER, PES_ISN INTEGER NOT NULL "
                        "CHECK (PES_ISN <> 9), PRIMARY KEY (RCA_ISN))"));
    exec(QStringLiteral("INSERT INTO TAB_RCA SELECT * FROM TAB_RCA_VELHA"));
    recorder->clear();
    const bool gravou = causa.GravaCausa();
    // These results are read before the substitute is dropped. The renamed original was never
    // touched by the save, so read afterwards it would show 1/7,2/8 whatever had happened. The
    // checks wait until the table is back in place.
    const QString restantes = chaves(QStringLiteral("SELECT RCA_ISN || '/' || PES_ISN FROM TAB_RCA ORDER BY RCA_ISN"));
    const QString numero = coluna(QStringLiteral("SELECT CAU_NUM_PRO FROM TAB_CAU"));
    exec(QStringLiteral("DROP TABLE TAB_RCA"));
    exec(QStringLiteral("ALTER TABLE TAB_RCA_VELHA RENAME TO TAB_RCA"));

    EXPECT_FALSE(gravou);
    EXPECT_EQ(restantes, QStringLiteral("1/7,2/8"));
    // The new number was part of the same save, so it is undone along with the defendants.
    EXPECT_EQ(numero, QStringLiteral("1/26"));
    // The refused defendant must not keep a key, as no row of his was stored.
    EXPECT_EQ(causa.Reus[0]->IsnReuCausa, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_FALSE(recorder->last().text.isEmpty());
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" erro tela Juridico linha 5873 .. ")));
}

TEST_F(LegalSavingDbTest, EachOneRowDeleteTakesOnlyItsRow)
{
    for (const char *tabela : {"TAB_CAU", "TAB_RPR", "TAB_APR", "TAB_OPR", "TAB_RCA"}) {
        const QString t = QString::fromLatin1(tabela);
        // Cutting the first four characters turns TAB_CAU into CAU, the prefix of its key column
        // CAU_ISN.
        const QString prefixo = t.mid(4);
        for (int isn : {1, 2})
            rows().row(t).set(prefixo + QStringLiteral("_ISN"), isn);
    }
    clCausaJur causa;
    causa.Isn = 2;
    clReuProcesso reu;
    // Isn and IsnReu differ on purpose. If the delete went by Isn, row 1 would go and the check
    // below would find 2.
    reu.Isn = 1;        // the person's key is not the row's
    reu.IsnReu = 2;
    clAutProcesso autor;
    autor.IsnAutor = 2;
    clOcorPro ocorrencia;
    ocorrencia.Isn = 2;
    clReuCausa reuCausa;
    reuCausa.IsnReuCausa = 2;
    fgExcluiCausa(causa);
    fgExcluiReuProcesso(reu);
    fgExcluiAutorProcesso(autor);
    fgExcluiOcorrenciaProcesso(ocorrencia);
    fgExcluiReuCausa(reuCausa);
    for (const char *tabela : {"TAB_CAU", "TAB_RPR", "TAB_APR", "TAB_OPR", "TAB_RCA"}) {
        const QString t = QString::fromLatin1(tabela);
        EXPECT_EQ(chaves(QStringLiteral("SELECT %1_ISN FROM %2").arg(t.mid(4), t)), QStringLiteral("1")) << tabela;
    }
}

TEST_F(LegalSavingDbTest, TheGuaranteesStayWhenTheUserSaysNoOrTheParameterIsOff)
{
    rows().person(7);
    rows().contract(3).tenant(7);
    novoProcesso(1, 1, {}, 3);
    // Due after the lawsuit's date, open and guaranteed: this account would lose the guarantee if
    // the question were asked and answered with yes.
    rows().account(41).receivable().contract(3).due(QDate(2026, 4, 10)).value(Currency::fromUnits(1000))
        .set("CCO_TIP_GAR", 1);
    struct Caso
    {
        const char *what;
        bool parametro;
        ui::Answer resposta;
        // Whether the question is expected to appear.
        bool pergunta;
    };
    const Caso casos[] = {{"the user says no", true, ui::Answer::No, true},
                          {"the parameter is off", false, ui::Answer::Yes, false}};
    for (const Caso &c : casos) {
        // Without this the table would still hold the lawsuit of the round before; each round
        // files its own as the first.
        exec(QStringLiteral("DELETE FROM TAB_CAU"));
        gPr4TipRetInqInad = c.parametro;
        clCausaJur causa;
        causa.Processo = 1;
        causa.Data = momento(5, 3, 2026);
        auto reu = std::make_unique<clReuCausa>();
        reu->Isn = 7;
        causa.Reus.push_back(std::move(reu));
        recorder->clear();
        // In the second case a Yes is waiting, but it must not be used: no question may be asked
        // while the parameter is off.
        recorder->answers = {c.resposta};
        ASSERT_TRUE(causa.GravaCausa()) << c.what;
        EXPECT_EQ(coluna(QStringLiteral("SELECT CCO_TIP_GAR FROM TAB_CCO")), QStringLiteral("1")) << c.what;
        EXPECT_EQ(recorder->messages.size(), c.pergunta ? 1u : 0u) << c.what;
    }
}

// The lawsuits are saved inside the process's save, so one that fails makes the whole part fail
// and is reported twice, first by itself and then by the process.
TEST_F(LegalSavingDbTest, ALawsuitThatFailsToSaveFailsTheProcessSaveWithThePartsText)
{
    novoProcesso(1);
    const auto processo = carrega(1);
    ASSERT_TRUE(processo);
    auto causa = std::make_unique<clCausaJur>();
    causa->Processo = 1;
    causa->Data = momento(5, 3, 2026);
    processo->Causas.push_back(std::move(causa));
    {
        // The lawsuit has no defendants, yet its save still goes to TAB_RCA, so the missing table
        // is enough to make it fail.
        const auto ausente = semTabela(QStringLiteral("TAB_RCA"));
        recorder->clear();
        EXPECT_FALSE(processo->GravaProcesso(parte_processo::Causas));
    }
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_CAU")), QStringLiteral("0"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM TAB_OPR")), QStringLiteral("0"));
    // The key returns to 0. Otherwise the next attempt would take the lawsuit for a stored one and
    // update a row that is not there.
    EXPECT_EQ(processo->Causas[0]->Isn, 0);
    // The lawsuit's own plain message, then the process's box.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Erro gravando processos do procedimento .. Operation aborted"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" erro tela Juridico linha 5873 .. ")));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral("Erro gravando processos do procedimento ..  Operation aborted")));
}

// A lawsuit that cannot be read makes the whole load fail, so the caller gets no process with part
// of its lists missing.
TEST_F(LegalSavingDbTest, AProcessWhoseLawsuitDoesNotLoadDoesNotLoadAndTellsTheUser)
{
    novoProcesso(1);
    // The lawsuit names officer 4, so loading it leads to TAB_OFJ.
    rows().row("TAB_CAU").set("CAU_ISN", 5).set("PAJ_ISN", 1).set("OFJ_ISN", 4);
    {
        const auto ausente = semTabela(QStringLiteral("TAB_OFJ"));   // only the lawsuit reads it
        recorder->clear();
        EXPECT_FALSE(carrega(1));
    }
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("Erro inicializando objeto Procedimento Jurídico .. contate o suporte !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Operation aborted")));
    // Without its lists the process still loads.
    EXPECT_TRUE(carrega(1, false));
}
