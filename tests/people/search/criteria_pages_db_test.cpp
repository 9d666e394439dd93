// The criteria pages of the people search, offscreen: their texts and masks, the lists
// filled from the database, the location cascade, the role popup, the payment-form rule,
// the property-group picker and what the pages hand to the search.

#include "support/db_fixture.h"

#include "core/services/session.h"
#include "people/search/criteria_pages.h"
#include "people/handover/property_group_picker.h"
#include "platform/db/dataset.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Gives the texts in list order, so a comparison covers order, number and the fixed first item
// together.
QStringList itens(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// The user's own choice of an item: the combo's change handler runs.
void escolhe(QComboBox *c, int indice)
{
    // setCurrentIndex alone does not send activated, which Qt keeps for a choice made by the user;
    // it is therefore emitted by hand. An index of -1 leaves the combo without a selection.
    c->setCurrentIndex(indice);
    Q_EMIT c->activated(indice);
}

// Holds the criteria pages inside a plain window that SetUp does not show; tests that type or
// depend on focus show it themselves. `janela` owns the tab widget through Qt's parent relation,
// and `p` is given that widget as its parent, so it is not deleted here.
class CriteriaPagesDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        janela = std::make_unique<QWidget>();
        auto *pg = new QTabWidget(janela.get());
        pg->setObjectName(QStringLiteral("PG_PAR"));
        p = new TCriteriosPessoas(pg);
        pg->resize(900, 300);
    }
    void TearDown() override
    {
        // The picker registration is program-wide and may refer to variables of the finished test,
        // so it is emptied. The widgets are then destroyed before the base fixture ends, while
        // whatever they use from it still exists.
        fgRegistraEscolhaGrupoImovel({});
        janela.reset();
        DbTest::TearDown();
    }

    // Fills the lookup tables and then loads the combos; rows added later would not be in lists
    // already loaded. Country, state, locality and district have keys in separate ranges (30, 20,
    // 10, 40), so a value taken from the wrong list shows up in the criteria.
    void listas()
    {
        execAll({"INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM) VALUES (1, 'SOLTEIRO')",
                 "INSERT INTO TAB_ECV (ECV_ISN, ECV_NOM) VALUES (2, 'CASADO')",
                 "INSERT INTO TAB_PRF (PRF_ISN, PRF_NOM) VALUES (2, 'ENGENHEIRO')",
                 "INSERT INTO TAB_ATC (ATC_ISN, ATC_NOM) VALUES (5, 'COMERCIO')",
                 "INSERT INTO TAB_TRE (TRE_ISN, TRE_DES) VALUES (3, 'DEPOSITO')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (30, 'BRASIL')",
                 "INSERT INTO TAB_PAI (PAI_ISN, PAI_NOM) VALUES (31, 'ARGENTINA')",
                 "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN) VALUES (20, 'CEARA', 30)",
                 "INSERT INTO TAB_EST (EST_ISN, EST_NOM, PAI_ISN) VALUES (21, 'PIAUI', 30)",
                 "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN) VALUES (10, 'FORTALEZA', 20)",
                 "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (40, 'ALDEOTA', 10)",
                 "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (2, 'Filial Sul')",
                 "INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM) VALUES (3, 'Filial Norte')"});
        p->CarregaCombos();
    }

    std::unique_ptr<QWidget> janela;
    TCriteriosPessoas *p = nullptr;
};

TEST_F(CriteriaPagesDbTest, SevenPagesWithTheirTextsAndMasks)
{
    QStringList paginas;
    for (int i = 0; i < p->PG_PAR->count(); ++i)
        paginas << p->PG_PAR->tabText(i);
    // The ampersand marks the shortcut letter of a tab and is part of its text.
    EXPECT_EQ(paginas, (QStringList{"&Filtros Gerais", "Filtros por &Localização", "Filtros por &Função no Sistema",
                                    "Filtros por &Datas", "Filtros por &Valores", "&Outros", "Outros 2"}));

    QStringList rotulos;
    for (const QLabel *l : janela->findChildren<QLabel *>())
        rotulos << l->text();
    // Only the presence of these texts is checked, so further labels do not break the test. They
    // are converted from UTF-8 because of the accents.
    for (const char *t : {"Número :", "Estado Civil:", "Profissão:", "Ativ. Comercial:", "Mês de Aniversário:", "País:",
                          "Estado:", "Localidade:", "Bairro:", "Logradouro:", "Que receberam acima de", "No período de", "a",
                          "(É necessário informar a letra inicial e final)",
                          "Mostrar somente proprietários com forma de repasse ",
                          "Inquilinos, fiadores ou proprietarios administrados por", "Negativação:", "CPF Cônjuge:"})
        EXPECT_TRUE(rotulos.contains(QString::fromUtf8(t))) << t;
    QStringList grupos;
    for (const QGroupBox *g : janela->findChildren<QGroupBox *>())
        grupos << g->title();
    for (const char *t : {"Tipo de Pessoa", "Situação do Cadastro", "Inquilinos / Comp. cujos contratos foram aprovados entre",
                          "Proprietários cujos contratos foram aprovados entre", "Carência em contrato",
                          "Inquilinos cujos contratos tenham data de proposta entre", "Proprietários com PCs emitidas entre",
                          "Pesquisar nomes cujas letras iniciais estejam entre", "E-mail", "Inquilinos do grupo de imóvel",
                          "Proprietários"})
        EXPECT_TRUE(grupos.contains(QString::fromUtf8(t))) << t;

    EXPECT_EQ(p->rdgTipoPessoa->itemIndex(), 0);
    EXPECT_EQ(p->rdgTipoPessoa->button(1)->text(), QStringLiteral("Pessoa Física"));
    EXPECT_EQ(p->rdgTipoPessoa->button(2)->text(), QStringLiteral("Pessoa Jurídica"));
    // isHidden is asked rather than isVisible: the window is not shown here, so isVisible would be
    // false for every child.
    EXPECT_TRUE(p->pnNumCpfCgc->isHidden());
    EXPECT_EQ(p->rdgEmail->itemIndex(), 2);
    EXPECT_EQ(p->rdgEmail->button(0)->text(), QStringLiteral("Em Branco"));
    EXPECT_EQ(itens(p->cbbNegativacao), (QStringList{"<todos>", "Não negativado", "Serasa", "Spc", "Ambas"}));
    EXPECT_EQ(p->edGrupoImovel->text(), QStringLiteral("< TODOS >"));
    EXPECT_TRUE(p->edGrupoImovel->isReadOnly());
    EXPECT_EQ(p->ckbAdmDeCondominio->text(), QStringLiteral("Adm de condominio"));
    for (const QCheckBox *c : p->grbFuncaoSistema->findChildren<QCheckBox *>())
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    // All the roles start ticked. A new role changes this number, and it also has to be covered by
    // the role popup.
    EXPECT_EQ(p->grbFuncaoSistema->findChildren<QCheckBox *>().size(), 11);
    EXPECT_EQ(p->MarcarTodos->text(), QStringLiteral("&Marcar todos"));
    EXPECT_EQ(p->DesmarcarTodos->text(), QStringLiteral("&Desmarcar todos"));
    EXPECT_EQ(p->InverterMarcacoes->text(), QStringLiteral("&Inverter marcações"));

    // The fields are looked up by object name, so renaming one breaks this test although the code
    // still compiles.
    for (const char *nome : {"medDatAprCon1", "medDatAprCon2", "medDatAprCta1", "medDatAprCta2", "medDatPro1", "medDatPro2",
                             "medDatPropAtivoIni", "medDatPropAtivofim", "medDatPc1", "medDatPc2"}) {
        auto *e = janela->findChild<MaskEdit *>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_EQ(e->editMask(), QStringLiteral("99/99/9999")) << nome;
        // An empty date is not an empty string: the blanks and both slashes of the mask stay in
        // the text.
        EXPECT_EQ(e->text(), QStringLiteral("  /  /    ")) << nome;
    }
    EXPECT_EQ(p->medMesAniv->editMask(), QStringLiteral("99"));
    EXPECT_EQ(p->medCpfCjg->editMask(), QStringLiteral("999.999.999-99"));
    EXPECT_EQ(p->ED_NOM->maxLength(), 60);
    EXPECT_EQ(p->edNomeLog->maxLength(), 60);
    EXPECT_EQ(p->edLetraIni->maxLength(), 1);
}

TEST_F(CriteriaPagesDbTest, TheKindOfPersonChoosesTheMaskOfTheNumber)
{
    janela->show();
    p->rdgTipoPessoa->button(1)->click();
    EXPECT_FALSE(p->pnNumCpfCgc->isHidden());
    EXPECT_EQ(p->medCpfCgc->editMask(), QStringLiteral("999.999.999-99"));
    QTest::keyClicks(p->medCpfCgc, QStringLiteral("12345678901"));
    // Only digits are typed; the mask supplies the separators. The criteria get the eleven digits
    // without them, whatever the mask.
    EXPECT_EQ(p->medCpfCgc->text(), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(p->Criterios().numeroCpfCgc, QStringLiteral("12345678901"));

    p->rdgTipoPessoa->button(2)->click();
    EXPECT_EQ(p->medCpfCgc->editMask(), QStringLiteral("99.999.999/9999-99"));
    // Changing the kind empties the number as well as replacing the mask, so a person's eleven
    // digits are not carried into the fourteen positions for a company.
    EXPECT_EQ(p->medCpfCgc->text(), QStringLiteral("  .   .   /    -  "));
    // A mask with no digits filled in counts as no criterion, although its text is not empty.
    EXPECT_EQ(p->Criterios().numeroCpfCgc, QString());
    EXPECT_EQ(p->Criterios().tipoPessoa, kTipoPessoaJuridica);

    // Two digits are left in the field on purpose, to show that going back to the first kind
    // clears them and they cannot filter from a hidden panel.
    QTest::keyClicks(p->medCpfCgc, QStringLiteral("33"));
    p->rdgTipoPessoa->button(0)->click();
    EXPECT_TRUE(p->pnNumCpfCgc->isHidden());
    EXPECT_EQ(p->medCpfCgc->editMask(), QString());
    EXPECT_EQ(p->medCpfCgc->text(), QString());
}

TEST_F(CriteriaPagesDbTest, DigitsAndLettersWhereEachBelongs)
{
    janela->show();
    for (QLineEdit *e : {p->edQtdDias, p->edDia, p->medValorRecProp}) {
        // The letter and the minus sign are dropped, so "1a2-" leaves "12". Backspace is tried
        // next because a filter on typed characters must let editing keys through.
        QTest::keyClicks(e, QStringLiteral("1a2-"));
        EXPECT_EQ(e->text(), QStringLiteral("12")) << e->objectName().toStdString();
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), QStringLiteral("1")) << e->objectName().toStdString();
    }
    // The field holds one character. Had the digit been accepted there would be no room for the
    // letter, which arrives in upper case.
    QTest::keyClicks(p->edLetraIni, QStringLiteral("7b"));
    EXPECT_EQ(p->edLetraIni->text(), QStringLiteral("B"));
    QTest::keyClicks(p->ED_NOM, QStringLiteral("silva"));
    EXPECT_EQ(p->ED_NOM->text(), QStringLiteral("SILVA"));
    // The letters take up no position: the three digits fill the day and the first place of the
    // month, and the rest stays blank.
    QTest::keyClicks(p->medDatPro1, QStringLiteral("ab010"));
    EXPECT_EQ(p->medDatPro1->text(), QStringLiteral("01/0 /    "));
}

TEST_F(CriteriaPagesDbTest, ListsLoadedInOrderWithTheirFirstItems)
{
    int alteracoes = 0;
    // Connected before the lists are loaded, so that a signal sent during loading would be
    // counted.
    QObject::connect(p, &TCriteriosPessoas::Alterado, [&alteracoes] { ++alteracoes; });
    listas();
    EXPECT_EQ(alteracoes, 0);   // filling the lists is no change of criterion
    // SOLTEIRO (key 1) stands before CASADO (key 2), so this list follows the keys and not the
    // alphabet; the countries do the same.
    EXPECT_EQ(itens(p->CB_ECV), (QStringList{"< Todos >", "SOLTEIRO", "CASADO"}));
    EXPECT_EQ(itens(p->CB_PRO), (QStringList{"< Todas >", "ENGENHEIRO"}));
    EXPECT_EQ(itens(p->CB_ATC), (QStringList{"< Todas >", "COMERCIO"}));
    EXPECT_EQ(itens(p->cbbTipoRepasse), (QStringList{"< Todos >", "DEPOSITO"}));
    EXPECT_EQ(itens(p->CB_PAI), (QStringList{"< Todos >", "BRASIL", "ARGENTINA"}));
    // The branches are sorted by name and shown in upper case. MATRIZ has no row in TAB_FIL; the
    // list supplies it after the first item.
    EXPECT_EQ(itens(p->cbbFilialAdm), (QStringList{"< Todos >", "MATRIZ", "FILIAL NORTE", "FILIAL SUL"}));
    for (QComboBox *c : {p->CB_ECV, p->CB_PRO, p->CB_ATC, p->cbbTipoRepasse, p->CB_PAI, p->cbbFilialAdm})
        EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
    // The first country item leaves the dependent lists with their first items only.
    EXPECT_EQ(itens(p->CB_EST), QStringList{"< Todos >"});
    EXPECT_EQ(itens(p->CB_MUN), QStringList{"< Todas >"});
    EXPECT_EQ(itens(p->CB_BAI), QStringList{"< Todos >"});
    // A wait cursor set during loading would still be on Qt's stack if it had not been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const CriteriosPessoas c = p->Criterios();
    // The first item of each list means "no filter" and yields an empty optional rather than a
    // number.
    EXPECT_FALSE(c.estadoCivil || c.profissao || c.atividade || c.tipoRepasse || c.pais || c.filialAdm);
    escolhe(p->cbbFilialAdm, 1);
    // MATRIZ has the key 0, which is a real criterion. This is why the value is an optional: a
    // plain 0 could not be told from no choice at all.
    EXPECT_EQ(p->Criterios().filialAdm, std::optional<int>(0));
    escolhe(p->CB_ECV, 2);
    EXPECT_EQ(p->Criterios().estadoCivil, std::optional<int>(2));
}

TEST_F(CriteriaPagesDbTest, LocationCascade)
{
    listas();
    // Index 0 is the "all" item, so index 1 is the first row from the table.
    escolhe(p->CB_PAI, 1);
    EXPECT_EQ(itens(p->CB_EST), (QStringList{"< Todos >", "CEARA", "PIAUI"}));
    escolhe(p->CB_EST, 1);
    EXPECT_EQ(itens(p->CB_MUN), (QStringList{"< Todas >", "FORTALEZA"}));
    // Choosing a state fills the localities but leaves the districts at their first item until a
    // locality is chosen.
    EXPECT_EQ(itens(p->CB_BAI), QStringList{"< Todos >"});
    escolhe(p->CB_MUN, 1);
    EXPECT_EQ(itens(p->CB_BAI), (QStringList{"< Todos >", "ALDEOTA"}));
    escolhe(p->CB_BAI, 1);
    const CriteriosPessoas c = p->Criterios();
    // The criteria carry the keys from the tables, not the positions in the lists, which are 1 at
    // all four levels.
    EXPECT_EQ(c.pais, std::optional<int>(30));
    EXPECT_EQ(c.estado, std::optional<int>(20));
    EXPECT_EQ(c.localidade, std::optional<int>(10));
    EXPECT_EQ(c.bairro, std::optional<int>(40));

    // Back to every state: the lists below hold their first items only.
    escolhe(p->CB_EST, 0);
    EXPECT_EQ(itens(p->CB_MUN), QStringList{"< Todas >"});
    EXPECT_EQ(itens(p->CB_BAI), QStringList{"< Todos >"});
    // A country left without a selection empties everything below it.
    escolhe(p->CB_PAI, -1);
    // No selection (-1) differs from the "all" item (0): here even the first items disappear from
    // the lists below.
    EXPECT_EQ(p->CB_EST->count(), 0);
    EXPECT_EQ(p->CB_MUN->count(), 0);
    EXPECT_EQ(p->CB_BAI->count(), 0);
}

TEST_F(CriteriaPagesDbTest, RolePopupTicksUnticksAndInverts)
{
    // With one role unticked among those that start ticked, inverting leaves exactly that one
    // ticked.
    p->ckbFiador->setChecked(false);
    p->InverterMarcacoes->trigger();
    QStringList marcadas;
    for (const QCheckBox *c : p->grbFuncaoSistema->findChildren<QCheckBox *>())
        if (c->isChecked())
            marcadas << c->objectName();
    EXPECT_EQ(marcadas, QStringList{"ckbFiador"});
    // The criteria read the boxes at the moment of the call, so the popup's actions show up in
    // them without a further step.
    EXPECT_EQ(p->Criterios().funcoes, CriteriosPessoas::apenas(FuncaoPessoa::Fiador));
    p->DesmarcarTodos->trigger();
    EXPECT_TRUE(p->Criterios().funcoes.none());
    p->MarcarTodos->trigger();
    EXPECT_TRUE(p->Criterios().funcoes.all());
}

TEST_F(CriteriaPagesDbTest, APaymentFormLeavesOnlyOwners)
{
    listas();
    janela->show();
    // One role is unticked beforehand, so the ticks the payment form replaces are not simply the
    // initial state.
    p->ckbGerente->setChecked(false);
    escolhe(p->cbbTipoRepasse, 1);
    // Index 1 is DEPOSITO. Choosing it unticks every role but the owner and locks the group,
    // because the payment form is a criterion about owners.
    EXPECT_EQ(p->Criterios().funcoes, CriteriosPessoas::apenas(FuncaoPessoa::Proprietario));
    EXPECT_FALSE(p->grbFuncaoSistema->isEnabled());
    EXPECT_EQ(p->grbFuncaoSistema->palette().color(QPalette::WindowText), QColor(Qt::gray));
    EXPECT_EQ(p->Criterios().tipoRepasse, std::optional<int>(3));

    // The branch and credit-bureau lists keep the state the payment form dictates.
    escolhe(p->cbbFilialAdm, 2);
    // Choosing a branch must not unlock the group while a payment form is still selected.
    EXPECT_FALSE(p->grbFuncaoSistema->isEnabled());
    EXPECT_EQ(p->Criterios().funcoes, CriteriosPessoas::apenas(FuncaoPessoa::Proprietario));

    escolhe(p->cbbTipoRepasse, 0);
    // Returning to "all" unlocks the group but does not bring the earlier ticks back: the last
    // check of this test still finds the owner alone.
    EXPECT_TRUE(p->grbFuncaoSistema->isEnabled());
    EXPECT_EQ(p->grbFuncaoSistema->palette().color(QPalette::WindowText), QColor(Qt::black));
    escolhe(p->cbbNegativacao, 3);
    EXPECT_TRUE(p->grbFuncaoSistema->isEnabled());
    EXPECT_EQ(p->Criterios().funcoes, CriteriosPessoas::apenas(FuncaoPessoa::Proprietario));
}

TEST_F(CriteriaPagesDbTest, PropertyGroupFromThePickerAndBackToAll)
{
    // The user's key is 11 and the person's 1; gPesIsnUsuario below takes the person's.
    execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'DIRETOR')",
             "INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (11, 1, 1, 0)"});
    gPesIsnUsuario = 1;
    QWidget *dono = nullptr;
    // Stands in for the picker of the properties module: it notes the owner it is given and
    // answers at once with group 7.
    fgRegistraEscolhaGrupoImovel([&dono](QWidget *d) -> std::optional<GrupoImovelEscolhido> {
        dono = d;
        return GrupoImovelEscolhido{7, QStringLiteral("ED. SOL")};
    });
    int alteracoes = 0;
    QObject::connect(p, &TCriteriosPessoas::Alterado, [&alteracoes] { ++alteracoes; });
    p->sbtPesquisaCondominios->click();
    // The picker receives the whole window as its owner, not the button or the page that was
    // clicked.
    EXPECT_EQ(dono, janela.get());
    EXPECT_EQ(p->edGrupoImovel->text(), QStringLiteral("ED. SOL"));
    EXPECT_EQ(p->Criterios().grupoImovel, 7);
    // Only the fact of an announcement is checked; how many signals one choice sends is left open.
    EXPECT_GT(alteracoes, 0);

    p->spbLimpaCondominio->click();
    EXPECT_EQ(p->edGrupoImovel->text(), QStringLiteral("< TODOS >"));
    // Group 0 means all groups; this criterion is a plain number and not an optional.
    EXPECT_EQ(p->Criterios().grupoImovel, 0);

    // Without the properties module the user is told so and nothing changes.
    fgRegistraEscolhaGrupoImovel({});
    p->sbtPesquisaCondominios->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("O módulo de imóveis não está disponível neste programa."));
    EXPECT_EQ(p->Criterios().grupoImovel, 0);
    // The variable is global and this fixture's TearDown does not touch it, so the test logs its
    // user out itself.
    gPesIsnUsuario = 0;
}

TEST_F(CriteriaPagesDbTest, TheSearchIsRefusedWithoutThePeriodOfTheAmount)
{
    janela->show();
    DataSet consulta;
    QTest::keyClicks(p->medValorRecProp, QStringLiteral("1000"));
    // Only the start of the period is given. An amount needs both dates before the search can use
    // it.
    QTest::keyClicks(p->medDatPc1, QStringLiteral("01062025"));
    EXPECT_FALSE(p->MontaConsulta(consulta, fgSqlBaseConsultaPessoas(), {}, {}));
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text,
              QStringLiteral("É necessário informar o período do campo \"Proprietários\" na orelha \"Valores\""));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // The refusal comes before any statement is written, so the caller's data set is left as it
    // was.
    EXPECT_TRUE(consulta.sqlText().isEmpty());

    QTest::keyClicks(p->medDatPc2, QStringLiteral("30062025"));
    // The missing date is all that changes between the two attempts: a refusal leaves the pages
    // ready for another try.
    ASSERT_TRUE(p->MontaConsulta(consulta, fgSqlBaseConsultaPessoas(), {}, {}));
    EXPECT_TRUE(consulta.sqlText().contains(QStringLiteral("REP.REP_VAL > :pValor")));
    // The typed 1000 is read as whole currency units. The comparison in the statement is strict,
    // so an owner who received exactly 1000 is not included.
    EXPECT_EQ(p->Criterios().valorRecebido, std::optional<Currency>(Currency::fromUnits(1000)));
    EXPECT_EQ(p->Criterios().periodoValores.fim, QDate(2025, 6, 30));
}

TEST_F(CriteriaPagesDbTest, ADateThatDoesNotExistKeepsTheFocusAndStopsTheSearch)
{
    janela->show();
    janela->activateWindow();
    // Without an active window Qt reports no focus widget, and the focus check below would have
    // nothing to compare.
    QApplication::setActiveWindow(janela.get());
    // The date page has to be in front first, as a field on a hidden page does not take the focus.
    p->PG_PAR->setCurrentWidget(p->tbsDatas);
    p->medDatAprCon1->setFocus();
    // 31 February fits the mask digit by digit; only the check for a real date can refuse it.
    QTest::keyClicks(p->medDatAprCon1, QStringLiteral("31022025"));
    p->medDatAprCon2->setFocus();
    // Pending events are processed before looking, so that a focus change still in the queue has
    // taken effect.
    QApplication::processEvents();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inválida"));
    EXPECT_EQ(QApplication::focusWidget(), p->medDatAprCon1);

    // An empty date is no error.
    recorder->clear();
    p->medDatAprCta1->setFocus();
    p->medDatAprCta2->setFocus();
    QApplication::processEvents();

    DataSet consulta;
    // Another page is brought to the front to show that building the statement checks the dates
    // again and returns to the page with the wrong one.
    p->PG_PAR->setCurrentWidget(p->tbsOutros);
    EXPECT_FALSE(p->MontaConsulta(consulta, fgSqlBaseConsultaPessoas(), {}, {}));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Data inválida"));
    EXPECT_EQ(p->PG_PAR->currentWidget(), p->tbsDatas);
}

TEST_F(CriteriaPagesDbTest, EveryCriterionChangeIsAnnounced)
{
    listas();
    int alteracoes = 0;
    QObject::connect(p, &TCriteriosPessoas::Alterado, [&alteracoes] { ++alteracoes; });
    // Resets the counter after every check, so each expectation concerns only the change made just
    // before it.
    const auto mudou = [&alteracoes](const char *o) {
        EXPECT_GT(alteracoes, 0) << o;
        alteracoes = 0;
    };
    p->ED_NOM->setText(QStringLiteral("A"));
    mudou("ED_NOM");
    p->ckbCompleto->setChecked(true);
    mudou("ckbCompleto");
    p->rdgEmail->button(0)->click();
    mudou("rdgEmail");
    escolhe(p->CB_PRO, 1);
    mudou("CB_PRO");
    p->ckbProcurador->setChecked(false);
    mudou("ckbProcurador");
    p->medCpfCjg->setText(QStringLiteral("44444444444"));
    mudou("medCpfCjg");
}

TEST_F(CriteriaPagesDbTest, ThePagesFillTheCriteriaAndTheStatementRunsDb)
{
    listas();
    // ANA and ANTONIO both have names starting with AN and an e-mail address, and differ in
    // marital status: ANTONIO is SOLTEIRO. BETO is CASADO like ANA but has neither the name nor an
    // address. The last row names person 1 as attorney of person 3.
    execAll({"INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD, PES_STA, PES_DES_MAIL) VALUES (1, 'ANA', 0, 1, 'a@b.c')",
             "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD, PES_STA) VALUES (2, 'BETO', 0, 0)",
             "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_TIP_COD, PES_STA, PES_DES_MAIL) VALUES (3, 'ANTONIO', 0, 1, 'x@y.z')",
             "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, ECV_ISN) VALUES (1, 1, 2)",
             "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, ECV_ISN) VALUES (2, 2, 2)",
             "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, ECV_ISN, PES_ISN_PROC) VALUES (3, 3, 1, 1)"});
    p->ED_NOM->setText(QStringLiteral("AN"));
    p->ckbCompleto->setChecked(true);
    p->rdgEmail->button(1)->click();
    // The marital status is what separates ANA from ANTONIO, so one row is left.
    escolhe(p->CB_ECV, 2);   // CASADO
    DataSet consulta;
    ASSERT_TRUE(p->MontaConsulta(consulta, fgSqlBaseConsultaPessoas(), {}, {}));
    // The ordering is appended after MontaConsulta has written the statement and its conditions.
    consulta.addSql(QStringLiteral(" Order By PES.PES_NOM"));
    consulta.open();
    ASSERT_EQ(consulta.recordCount(), 1);
    EXPECT_EQ(consulta.value(QStringLiteral("PES_ISN")).toInt(), 1);

    // Only the attorney: ANA is the attorney of ANTONIO.
    p->DesmarcarTodos->trigger();
    p->ckbProcurador->setChecked(true);
    // The marital status is released, but name and e-mail still apply. Both ANA and ANTONIO would
    // pass those, so it is the role that leaves ANTONIO out.
    escolhe(p->CB_ECV, 0);
    // The data set is closed before its statement is replaced, and then opened again to read the
    // new result.
    consulta.close();
    ASSERT_TRUE(p->MontaConsulta(consulta, fgSqlBaseConsultaPessoas(), {}, {}));
    consulta.open();
    ASSERT_EQ(consulta.recordCount(), 1);
    EXPECT_EQ(consulta.value(QStringLiteral("PES_NOM")).toString(), QStringLiteral("ANA"));
}

} // namespace
