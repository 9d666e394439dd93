// A collection process as it loads: its kind and caption, its lists and totals, the month
// of arrears of a contract, who may edit it, and the process as a tree node.

#include "legal_fixture.h"

#include "core/accounts/account.h"
#include "core/nodes/editor_registry.h"

#include <QAction>
#include <QMenu>

namespace {

// Takes day, month and year in the order the dates are written in the case names; the time
// defaults to midnight.
QDateTime momento(int d, int m, int a, int h = 0, int min = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, min));
}

} // namespace

// The border is midnight at the start of 31/12/1899. Up to and including that moment a date counts
// as no judicial start and the kind is 1; anything later gives kind 2.
TEST_F(LegalDbTest, TheKindFollowsTheJudicialStartDate)
{
    struct Caso
    {
        const char *what;
        QDateTime juridico;   // invalid: null
        int tipo;
        const char *descricaoTipo;
    };
    // The noon case has the same day as the one above it, so it fails if the time of day is
    // dropped from the comparison.
    const Caso casos[] = {
        {"null", {}, 1, "Administrativo"},
        {"30/12/1899", momento(30, 12, 1899), 1, "Administrativo"},
        {"31/12/1899", momento(31, 12, 1899), 1, "Administrativo"},
        {"31/12/1899 at noon", momento(31, 12, 1899, 12), 2, "Jurídico"},
        {"01/01/1900", momento(1, 1, 1900), 2, "Jurídico"},
        {"05/02/2026", momento(5, 2, 2026), 2, "Jurídico"},
    };
    int isn = 1;
    for (const Caso &c : casos) {
        novoProcesso(isn, 1, c.juridico);
        // The lists are not loaded, since the kind comes from the process row. The key moves on
        // after use, giving the next case a row of its own.
        const auto processo = carrega(isn++, false);
        ASSERT_TRUE(processo) << c.what;
        EXPECT_EQ(processo->Tipo, c.tipo) << c.what;
        EXPECT_EQ(processo->DescricaoTipo, QString::fromUtf8(c.descricaoTipo)) << c.what;
    }
}

TEST_F(LegalDbTest, TheCaptionNamesKindNumberStateBlockAndWithTheParameterLawyerAndCollector)
{
    rows().person(50).name(QStringLiteral("DR. LUIZ"));
    rows().person(51).name(QStringLiteral("MARIA COBRA"));
    // Builds one process per case and returns its caption. A zero lawyer or collector is stored as
    // NULL, meaning that the seat is empty.
    auto descricao = [&](int isn, int situacao, bool juridico, bool bloqueado, int advogado, int cobrador,
                         bool parametro) -> QString {
        novoProcesso(isn, situacao, juridico ? momento(5, 2, 2026) : QDateTime());
        exec(QStringLiteral("UPDATE TAB_PAJ SET PAJ_TIP_BLQ = %1, PES_ISN_ADV = %2, PES_ISN_COB = %3 WHERE PAJ_ISN = %4")
                 .arg(int(bloqueado))
                 .arg(advogado ? QString::number(advogado) : QStringLiteral("NULL"))
                 .arg(cobrador ? QString::number(cobrador) : QStringLiteral("NULL"))
                 .arg(isn));
        // Has to be set before the load, because the caption is already complete when carrega
        // returns.
        gPrmTipCobAdv = parametro;
        const auto processo = carrega(isn, false);
        // A process that does not load gives a readable mismatch in the case table instead of a
        // null dereference.
        return processo ? processo->Descricao : QStringLiteral("(não carregou)");
    };
    // The number is padded to six digits, so 123 shows as 000123. State 1 is Ativo and 2
    // Encerrado, while 0 and 5 both show as Em Elaboração. The lawyer comes before the collector,
    // and an empty seat adds no text.
    expectCases({
        {"blocked active judicial, lawyer only, parameter on", [&] { return descricao(123, 1, true, true, 50, 0, true); },
         "Procedimento Jurídico Nº 000123 Situação : Ativo - bloqueado / Adv.: DR. LUIZ"},
        {"the same with the parameter off", [&] { return descricao(124, 1, true, true, 50, 0, false); },
         "Procedimento Jurídico Nº 000124 Situação : Ativo - bloqueado"},
        {"administrative in preparation with a collector", [&] { return descricao(7, 0, false, false, 0, 51, true); },
         "Procedimento Administrativo Nº 000007 Situação : Em Elaboração / Cob.: MARIA COBRA"},
        {"closed with both", [&] { return descricao(8, 2, true, false, 50, 51, true); },
         "Procedimento Jurídico Nº 000008 Situação : Encerrado / Adv.: DR. LUIZ / Cob.: MARIA COBRA"},
        {"any other state", [&] { return descricao(9, 5, false, false, 0, 0, true); },
         "Procedimento Administrativo Nº 000009 Situação : Em Elaboração"},
    });
}

TEST_F(LegalDbTest, TenantAndGuarantorAreFoundOnTheContractAndItsChildren)
{
    // Contract 4 is a child of 3 through CON_ISN_PAI, and contract 5 stands alone. Each person has
    // one part in one contract, so a hit tells which contract was searched.
    rows().contract(3).tenant(7).guarantor(8);
    rows().contract(4).set("CON_ISN_PAI", 3).tenant(10).guarantor(9);
    rows().contract(5).tenant(11);
    struct Caso
    {
        const char *what;
        int pessoa, contrato;
        bool inicial, inquilino, fiador;
    };
    // The search goes down from a contract to its children and not up: person 9 is found from
    // contract 3 through 4, but person 7 is not found from 4.
    const Caso casos[] = {
        {"tenant of the contract", 7, 3, false, true, false},
        {"guarantor of the contract", 8, 3, false, false, true},
        {"guarantor of a child contract", 9, 3, false, false, true},
        {"tenant of a child contract", 10, 3, false, true, false},
        {"tenant of another contract", 11, 3, false, false, false},
        {"the parent is not searched from the child", 7, 4, false, false, false},
        {"never set back to false", 11, 3, true, true, true},
    };
    for (const Caso &c : casos) {
        // Both results start at the case's initial value because the function may raise them but
        // does not lower them. A caller must clear them first, or an old true survives, as the
        // last case shows.
        bool inquilino = c.inicial, fiador = c.inicial;
        fgVerificaInquilinoFiador(c.pessoa, c.contrato, inquilino, fiador);
        EXPECT_EQ(inquilino, c.inquilino) << c.what;
        EXPECT_EQ(fiador, c.fiador) << c.what;
    }
    // No process 99 exists, and the contract key then comes back as 0.
    EXPECT_EQ(fgPegaContratoProcesso(99), 0);
}

// An account counts when it belongs to a process, is not cancelled and still has something to pay.
// The accounts of child contracts count with those of the parent.
TEST_F(LegalDbTest, TheMonthOfArrearsIsTheEarliestOpenAccountInAProcess)
{
    rows().contract(3);
    rows().contract(4).set("CON_ISN_PAI", 3);
    rows().contract(10);
    novoProcesso(1, 1, {}, 3);
    novoProcesso(2, 1, {}, 10);
    // Contract 3 and its child: the child's partly paid account is the earliest that counts.
    rows().account().contract(3).due(QDate(2026, 2, 20)).value(Currency::fromUnits(100)).set("PAJ_ISN", 1);
    // 40 of 100 is paid, so 60 is still open and the due date 10/01/2026 wins over 20/02/2026.
    rows().account().contract(4).due(QDate(2026, 1, 10)).value(Currency::fromUnits(100)).set("PAJ_ISN", 1)
        .payment(QDate(2026, 1, 9), Currency::fromUnits(40));
    // This account and the two after it fall due before 10/01/2026. Each is ruled out for a
    // different reason, and counting one by mistake would move the expected month.
    rows().account().contract(3).due(QDate(2025, 12, 1)).value(Currency::fromUnits(100)).set("PAJ_ISN", 1)
        .cancelled(QDate(2025, 12, 20));                                       // renegotiated
    rows().account().contract(3).due(QDate(2025, 11, 1)).value(Currency::fromUnits(100));   // in no process
    rows().account().contract(3).due(QDate(2025, 10, 1)).value(Currency::fromUnits(100)).set("PAJ_ISN", 1)
        .payment(QDate(2025, 10, 1), Currency::fromUnits(100));               // paid
    // Contract 10: its only account in a process is paid.
    rows().account().contract(10).due(QDate(2026, 1, 10)).value(Currency::fromUnits(100)).set("PAJ_ISN", 2)
        .payment(QDate(2026, 1, 9), Currency::fromUnits(100));

    // The text starts with a marker, so an empty result proves that the function cleared it and
    // did not just leave it alone. The parameter set here is put back by the fixture's TearDown.
    auto mes = [](int contrato, int diaMaximo) {
        gPr2DiaMaxRefAnt = diaMaximo;
        QString texto = QStringLiteral("(não mudou)");
        CalculaMesAtraso(contrato, texto);
        return texto;
    };
    // With a reference day above zero, a due day up to that day belongs to the month before:
    // 10/01/2026 against day 15 gives 12/2025, crossing the year. Against day 5 it stays 01/2026.
    // Zero and negative values turn the rule off.
    expectCases({
        {"month of the date", [&] { return mes(3, 0); }, "01/2026"},
        {"a negative day is no reference day", [&] { return mes(3, -1); }, "01/2026"},
        {"reference month: day 10 is not after day 15", [&] { return mes(3, 15); }, "12/2025"},
        {"reference month: day 10 is after day 5", [&] { return mes(3, 5); }, "01/2026"},
        {"only a paid account", [&] { return mes(10, 0); }, ""},
        {"no account at all", [&] { return mes(77, 0); }, ""},
    });
}

TEST_F(LegalDbTest, TotalsAddTheAmountsDuePerEntryTypeUnderTheFirstAccountsDescription)
{
    rows().entryType(2).name(QStringLiteral("ALUGUEL"));
    rows().entryType(5).name(QStringLiteral("CONDOMINIO"));
    novoProcesso(1);
    // The due dates lie after the fixture's clock of 10/03/2026, so nothing is overdue and the
    // amounts due equal the plain values.
    rows().account(41).receivable().entryType(2).due(QDate(2026, 4, 10)).value(Currency::fromUnits(100)).set("PAJ_ISN", 1);
    rows().account(42).receivable().entryType(5).due(QDate(2026, 4, 12)).value(Currency::fromCents(7000)).set("PAJ_ISN", 1);
    // The second account of type 2 has a history text of its own, which lets the test tell whose
    // description the total takes.
    rows().account(43).receivable().entryType(2).due(QDate(2026, 5, 10)).value(Currency::fromCents(5025)).set("PAJ_ISN", 1)
        .history(QStringLiteral("SEGUNDA"));
    rows().account(44).receivable().entryType(2).due(QDate(2026, 5, 10)).value(Currency::fromUnits(900)).set("PAJ_ISN", 1)
        .cancelled(QDate(2026, 3, 1));                                         // renegotiated: not in the process any more

    const auto processo = carrega(1);
    ASSERT_TRUE(processo);
    // Account 44 is missing although its row names process 1: cancelling takes it out of the list
    // and so out of the totals.
    ASSERT_EQ(processo->Contas.size(), 3u);
    EXPECT_EQ(processo->Contas[0]->Isn, 41);
    EXPECT_EQ(processo->Contas[2]->Isn, 43);
    ASSERT_EQ(processo->Totais.size(), 2u);
    // Isn of a total holds the entry type, not an account key. Type 2 comes first, as its first
    // account does.
    EXPECT_EQ(processo->Totais[0].Isn, 2);
    // Accounts 41 and 43 share type 2: 100.00 + 50.25 = 150.25, or 15025 cents. Account 42 stays
    // apart under type 5.
    EXPECT_EQ(processo->Totais[0].Valor, Currency::fromCents(15025));
    EXPECT_EQ(processo->Totais[0].Descricao, processo->Contas[0]->Descricao);
    EXPECT_TRUE(processo->Totais[0].Descricao.startsWith(QStringLiteral("ALUGUEL")));
    EXPECT_EQ(processo->Totais[0].TipoLancamento, 2);
    EXPECT_EQ(processo->Totais[1].Isn, 5);
    EXPECT_EQ(processo->Totais[1].Valor, Currency::fromCents(7000));

    EXPECT_TRUE(processo->PossuiContasAbertas());
    // The earliest due date is asked for explicitly here, after the load. Of 10/04, 12/04 and
    // 10/05 it keeps the first.
    processo->CarregaMenorVencimento();
    EXPECT_EQ(processo->MenorVencimento.date(), QDate(2026, 4, 10));
    novoProcesso(2);
    const auto vazio = carrega(2);
    ASSERT_TRUE(vazio);
    EXPECT_TRUE(vazio->Totais.empty());
    EXPECT_FALSE(vazio->PossuiContasAbertas());
    vazio->CarregaMenorVencimento();
    // Without an open account the result is the zero date, so callers have to test for that before
    // showing or comparing it.
    EXPECT_TRUE(isZeroDate(vazio->MenorVencimento));
}

TEST_F(LegalDbTest, AProcessLoadsItsPeopleLawsuitsOccurrencesAndContract)
{
    // CPF and CNPJ are stored as bare digits; the checks further down expect them with their
    // punctuation.
    rows().person(7).name(QStringLiteral("INQUILINO")).cpf(QStringLiteral("28374651946"));
    rows().person(9).name(QStringLiteral("FIADORA")).cnpj(QStringLiteral("12345678000195"));
    rows().person(12).name(QStringLiteral("IMOBILIARIA"));
    rows().contract(3).name(QStringLiteral("L-0003")).status(2).tenant(7);
    // The guarantor sits on the child contract, so person 9 is recognised only if the load also
    // looks below contract 3.
    rows().contract(4).set("CON_ISN_PAI", 3).guarantor(9);
    novoProcesso(1, 1, momento(5, 2, 2026), 3);
    rows().row("TAB_RPR").set("RPR_ISN", 21).set("PAJ_ISN", 1).set("PES_ISN", 7);
    rows().row("TAB_RPR").set("RPR_ISN", 22).set("PAJ_ISN", 1).set("PES_ISN", 9);
    rows().row("TAB_APR").set("APR_ISN", 31).set("PAJ_ISN", 1).set("PES_ISN", 12);
    rows().row("TAB_LPC").set("LPC_ISN", 1).set("LPC_DES", "1ª VARA CÍVEL");
    rows().row("TAB_TPA").set("TPA_ISN", 4).set("TPA_DES", "DESPEJO");
    rows().row("TAB_OFJ").set("OFJ_ISN", 2).set("OFJ_NOM", "OFICIAL").set("OFJ_NUM_TEL", "4133224455");
    // The lawsuit holds keys for its court, officer and type. Their texts are joined in during the
    // load and end up in the description checked below.
    rows().row("TAB_CAU").set("CAU_ISN", 5).set("PAJ_ISN", 1).set("LPC_ISN", 1).set("OFJ_ISN", 2).set("TPA_ISN", 4)
        .set("CAU_NUM_PRO", "0001/26").set("CAU_VAL_CAU", Currency::fromUnits(1500)).set("CAU_STA", 1)
        .set("CAU_DAT", QDate(2026, 2, 6));
    rows().row("TAB_RCA").set("RCA_ISN", 1).set("CAU_ISN", 5).set("PES_ISN", 9);
    rows().row("TAB_TIO").set("TIO_ISN", 3).set("TIO_DES", "VISITA").set("TIO_TIP", 2);
    // The later occurrence is inserted first and has the lower key, so the expected order can come
    // from the date alone. It has no court of its own, just the lawsuit's key, and its history is
    // split over two columns.
    rows().row("TAB_OPR").set("OPR_ISN", 2).set("PAJ_ISN", 1).set("TIO_ISN", 3).set("PES_ISN", 12).set("CAU_ISN", 5)
        .set("OPR_DAT", momento(8, 2, 2026, 9)).set("OPR_DES_HIS", "SEGUNDA").set("OPR_DES_HIS_2", " PARTE");
    rows().row("TAB_OPR").set("OPR_ISN", 3).set("PAJ_ISN", 1).set("TIO_ISN", 3)
        .set("OPR_DAT", momento(6, 2, 2026, 9)).set("OPR_DES_HIS", "PRIMEIRA");

    const auto processo = carrega(1);
    ASSERT_TRUE(processo);
    // Loading leaves the contract's key in this global, where the lawsuits pick it up. It
    // therefore reflects the last process loaded, not a particular object.
    EXPECT_EQ(gContratoProcesso, 3);
    ASSERT_TRUE(processo->ContratoProcesso);
    EXPECT_EQ(processo->ContratoProcesso->Descricao, QStringLiteral("L-0003"));
    EXPECT_EQ(processo->ContratoProcesso->Status, 2);

    ASSERT_EQ(processo->Reus.size(), 2u);
    // IsnReu is the key of the TAB_RPR row, 21, and not the key of the person, 7.
    EXPECT_EQ(processo->Reus[0]->IsnReu, 21);
    // The number of digits decides the mask: 11 give the CPF form here and 14 the CNPJ form below.
    EXPECT_EQ(processo->Reus[0]->CpfCnpj, QStringLiteral("283.746.519-46"));
    EXPECT_TRUE(processo->Reus[0]->Inquilino);
    EXPECT_FALSE(processo->Reus[0]->Fiador);
    EXPECT_EQ(processo->Reus[1]->CpfCnpj, QStringLiteral("12.345.678/0001-95"));
    EXPECT_FALSE(processo->Reus[1]->Inquilino);
    EXPECT_TRUE(processo->Reus[1]->Fiador);
    ASSERT_EQ(processo->Autores.size(), 1u);
    EXPECT_EQ(processo->Autores[0]->IsnAutor, 31);
    EXPECT_EQ(processo->Autores[0]->Processo, 1);

    ASSERT_EQ(processo->Causas.size(), 1u);
    const clCausaJur &causa = *processo->Causas[0];
    // Put together from the number, the value in Brazilian currency format, the court, the type
    // and the state, where 1 reads Ativo.
    EXPECT_EQ(causa.Descricao, QStringLiteral("Nº do Processo : 0001/26 / Valor : R$ 1.500,00 - 1ª VARA CÍVEL / DESPEJO - Ativo"));
    EXPECT_EQ(causa.DescricaoProcesso, processo->Descricao);
    // The lawsuit row stores no contract; the 3 comes from the process being loaded.
    EXPECT_EQ(causa.Contrato, 3);
    ASSERT_TRUE(causa.OficialJustica);
    EXPECT_EQ(causa.OficialJustica->Telefone, QStringLiteral("4133224455"));
    ASSERT_EQ(causa.Reus.size(), 1u);
    EXPECT_TRUE(causa.Reus[0]->Fiador);

    ASSERT_EQ(processo->Ocorrencias.size(), 2u);
    EXPECT_EQ(processo->Ocorrencias[0]->Historico, QStringLiteral("PRIMEIRA"));
    // The two history columns are joined as they stand, so the blank between the words is the one
    // stored at the start of the second.
    EXPECT_EQ(processo->Ocorrencias[1]->Historico, QStringLiteral("SEGUNDA PARTE"));
    // The court is reached through lawsuit 5, since the occurrence row names none itself.
    EXPECT_EQ(processo->Ocorrencias[1]->DescricaoLocal, QStringLiteral("1ª VARA CÍVEL"));
    EXPECT_EQ(processo->Ocorrencias[1]->NomePessoa, QStringLiteral("IMOBILIARIA"));
    // The nature is the TIO_TIP of the occurrence type, 2, not its key, 3.
    EXPECT_EQ(processo->Ocorrencias[1]->NaturezaOcorrencia, 2);

    // A process without a contract leaves no contract for the lawsuits loaded after it.
    novoProcesso(2);
    const auto semContrato = carrega(2);
    ASSERT_TRUE(semContrato);
    EXPECT_FALSE(semContrato->ContratoProcesso);
    // The first load left 3 here. A load without a contract has to write the 0, or the old key
    // would carry over.
    EXPECT_EQ(gContratoProcesso, 0);
}

// With the parameter off, a collector or lawyer may edit any process. With it on, the user must
// hold the seat that matches a flag, unless both seats are empty. Directors and supervisors pass
// either way, and a user with no flag is refused.
TEST_F(LegalDbTest, TheEditingRuleByTheParameterTheFourFlagsAndTheProcessPeople)
{
    struct Caso
    {
        const char *what;
        bool parametro, cobrador, advogado, diretor, supervisor;
        int advogadoProcesso, cobradorProcesso;
        const char *recusa;   // "" when allowed
    };
    // The logged-in user is kUsuario, 98 and 99 are other people, and 0 is an empty seat. A
    // collector gets in when both seats are empty but not when just a lawyer is named. With both
    // flags, one matching seat is enough.
    const Caso casos[] = {
        {"no flag", false, false, false, false, false, 0, 0, "Não é permitida a edição do procedimento !!"},
        {"parameter off: collector edits anyone's", false, true, false, false, false, 99, 98, ""},
        {"parameter off: lawyer edits anyone's", false, false, true, false, false, 99, 98, ""},
        {"collector of another's process", true, true, false, false, false, 0, 98,
         "Cobrador do procedimento difere do usuário logado !!"},
        {"collector of his own process", true, true, false, false, false, 99, kUsuario, ""},
        {"collector, process without collector and lawyer", true, true, false, false, false, 0, 0, ""},
        {"collector, process with a lawyer only", true, true, false, false, false, 99, 0,
         "Cobrador do procedimento difere do usuário logado !!"},
        {"lawyer of another's process", true, false, true, false, false, 99, 0,
         "Advogado do procedimento difere do usuário logado !!"},
        {"lawyer of his own process", true, false, true, false, false, kUsuario, 98, ""},
        {"both, the process's collector", true, true, true, false, false, 99, kUsuario, ""},
        {"both, neither of the process", true, true, true, false, false, 99, 98,
         "Advogado e Cobrador do procedimento diferem do usuário logado !!"},
        {"director", true, false, false, true, false, 99, 98, ""},
        {"supervisor", true, false, false, false, true, 99, 98, ""},
    };
    for (const Caso &c : casos) {
        gPrmTipCobAdv = c.parametro;
        // Writes the four flags each time, so none is left over from the case before.
        flags(c.cobrador, c.advogado, c.diretor, c.supervisor);
        // No process row is needed: the two seats are set on the object, and the flags come from
        // the user's row.
        clProcesso processo;
        processo.Advogado = c.advogadoProcesso;
        processo.Cobrador = c.cobradorProcesso;
        recorder->clear();
        const bool permitido = processo.VerificaPermissaoEdicao();
        const QString recusa = QString::fromUtf8(c.recusa);
        // The expected refusal also serves as the expected answer: an empty text means editing is
        // allowed.
        EXPECT_EQ(permitido, recusa.isEmpty()) << c.what;
        if (recusa.isEmpty()) {
            EXPECT_TRUE(recorder->empty()) << c.what;
            continue;
        }
        ASSERT_EQ(recorder->messages.size(), 1u) << c.what;
        EXPECT_EQ(recorder->last().text, recusa) << c.what;
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Operação não permitida !!")) << c.what;
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error) << c.what;
    }
    // Checked once after the loop, so it shows that a refusal was logged, not that each of them
    // was.
    EXPECT_TRUE(loggedWithStamp(QStringLiteral(" Operation aborted")));
}

// Kind 1 lacks a collector and kind 2 a lawyer, and just that seat may be filled. It takes a yes
// from the user and then the matching flag or the director's.
TEST_F(LegalDbTest, TakingResponsibilityFillsTheEmptySeatOfTheProcessKind)
{
    struct Caso
    {
        const char *what;
        int tipo;
        bool cobrador, advogado, diretor;
        ui::Answer resposta;
        int advogadoEsperado, cobradorEsperado;
        const char *aviso;   // the box after the question, "" when none
    };
    const Caso casos[] = {
        {"collector takes an administrative process", 1, true, false, false, ui::Answer::Yes, 0, kUsuario, ""},
        {"director takes a judicial process", 2, false, false, true, ui::Answer::Yes, kUsuario, 0, ""},
        {"the user says no", 1, true, false, false, ui::Answer::No, 0, 0, ""},
        {"a lawyer may not collect", 1, false, true, false, ui::Answer::Yes, 0, 0,
         "Usuário logado deve ser um cobrador ou diretor !!"},
        {"a collector may not plead", 2, true, false, false, ui::Answer::Yes, 0, 0,
         "Usuário logado deve ser um Advogado ou diretor !!"},
    };
    // The question is asked only while this parameter is on; the end of the test covers the other
    // setting.
    gPrmTipCobAdv = true;
    for (const Caso &c : casos) {
        flags(c.cobrador, c.advogado, c.diretor);
        // A new object has both seats empty, the state in which the question is put.
        clProcesso processo;
        processo.Tipo = c.tipo;
        recorder->clear();
        // The answer is queued before the call, because the question is answered from this list
        // while the method runs.
        recorder->answers = {c.resposta};
        processo.AssumeResponsabilidade();
        EXPECT_EQ(processo.Advogado, c.advogadoEsperado) << c.what;
        EXPECT_EQ(processo.Cobrador, c.cobradorEsperado) << c.what;
        // A name is expected just where a seat was filled; it is the name the fixture gave to
        // person 30.
        const QString nome = c.advogadoEsperado || c.cobradorEsperado ? QStringLiteral("USUARIO LOGADO") : QString();
        EXPECT_EQ(c.tipo == 1 ? processo.NomeCobrador : processo.NomeAdvogado, nome) << c.what;
        ASSERT_FALSE(recorder->empty()) << c.what;
        const RecordedMessage &pergunta = recorder->messages.front();
        EXPECT_TRUE(pergunta.question) << c.what;
        EXPECT_EQ(pergunta.text, c.tipo == 1 ? QStringLiteral("Procedimento Administrativo não possui Cobrador .. \r deseja assumir responsabilidade ?")
                                             : QStringLiteral("Procedimento Jurídico não possui Advogado .. \r deseja assumir responsabilidade ?"))
            << c.what;
        const QString aviso = QString::fromUtf8(c.aviso);
        // The question comes before the check of the flags: a user without the right one is asked,
        // says yes and then gets the warning as a second box.
        EXPECT_EQ(recorder->messages.size(), aviso.isEmpty() ? 1u : 2u) << c.what;
        if (!aviso.isEmpty()) {
            EXPECT_EQ(recorder->last().text, aviso) << c.what;
        }
    }

    // With the parameter off nobody is asked.
    gPrmTipCobAdv = false;
    recorder->clear();
    clProcesso processo;
    processo.Tipo = 1;
    processo.AssumeResponsabilidade();
    EXPECT_TRUE(recorder->empty());
}

TEST_F(LegalDbTest, TheNodeOffersThePagesWithContentAndHandsItselfToTheEditor)
{
    rows().contract(3).tenant(7);
    novoProcesso(1, 2, {}, 3);
    rows().person(7);
    rows().person(12);
    rows().row("TAB_RPR").set("PAJ_ISN", 1).set("PES_ISN", 7);
    rows().row("TAB_OPR").set("OPR_ISN", 1).set("PAJ_ISN", 1).set("OPR_DAT", momento(6, 2, 2026));
    // The director flag lets this user edit whoever holds the seats, so the menu entries can reach
    // the editor.
    flags(false, false, true);
    const auto processo = carrega(1);
    ASSERT_TRUE(processo);

    QMenu menu;
    // An entry left from an earlier use of the menu. It is absent from the expected list, so
    // MontaMenu has to clear the menu before filling it.
    menu.addAction(QStringLiteral("velho"));
    processo->MontaMenu(&menu);
    QStringList entradas;
    // The entry's data carries the page number, which is not its place in the menu: Contas is the
    // third entry but opens page 4.
    for (const QAction *a : menu.actions())
        entradas << a->text() + u'=' + QString::number(a->data().toInt());
    // One defendant but no plaintiff: no page of people.
    EXPECT_EQ(entradas.join(QStringLiteral("; ")), QStringLiteral("Dados Gerais=0; Ocorrências=3; Contas=4"));

    QString caption = QStringLiteral("(não mudou)");
    processo->PegaDescricao(caption);
    // The caption goes in with a marker and must come back empty, which proves that the method
    // writes to it.
    EXPECT_TRUE(caption.isEmpty());

    // Without the finance module the user is told so.
    recorder->clear();
    // The last entry is Contas. No editor is registered under the form's name yet, so the request
    // ends in a box.
    menu.actions().last()->trigger();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de Cobrança Jurídica não está disponível neste programa."));

    // The editor gets the node itself, at the page of the entry, in alteration.
    std::vector<PedidoCadastro> pedidos;
    fgRegistraCadastro(QStringLiteral("TfrmCadastroProcessos"), [&](const PedidoCadastro &p) { pedidos.push_back(p); });
    menu.actions().last()->trigger();
    // An empty handler takes the registration away again. The lambda holds a reference to the
    // local vector and must not stay registered after the test ends.
    fgRegistraCadastro(QStringLiteral("TfrmCadastroProcessos"), {});
    ASSERT_EQ(pedidos.size(), 1u);
    // The request carries a plain pointer to this very process, not a copy. The unique_ptr here
    // remains the owner, so the process has to outlive the editor's use of it.
    EXPECT_EQ(pedidos[0].objeto, processo.get());
    EXPECT_EQ(pedidos[0].pagina, 4);
    EXPECT_EQ(pedidos[0].modo, 1);
    EXPECT_EQ(pedidos[0].chave, 1);

    // A user who may not edit gets no editor.
    flags(false, false);
    pedidos.clear();
    // The handler is registered again so that an empty list means a refusal and not merely a
    // missing editor.
    fgRegistraCadastro(QStringLiteral("TfrmCadastroProcessos"), [&](const PedidoCadastro &p) { pedidos.push_back(p); });
    processo->AbreCadastro(0);
    fgRegistraCadastro(QStringLiteral("TfrmCadastroProcessos"), {});
    EXPECT_TRUE(pedidos.empty());

    processo->ExcluiRegistro();
    // Process 1 is the one row this test put in the table, so a count of zero means that its row
    // is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PAJ")), QStringLiteral("0"));
}
