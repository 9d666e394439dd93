/*
 * Checks small helper functions one group at a time: combo boxes, required fields, owned object
 * lists, check boxes, variant values, SQL text and report texts. Many tests are a table of inputs
 * and expected results run in a loop, with the input printed on failure to identify the case. Two
 * local types do the counting: ComboContado counts runs of a combo's change handler, and Contado
 * counts objects still alive. The fixtures add nothing to ZorvanTest and only group the tests,
 * while the required field tests also read the messages kept in recorder.
 */
#include "support/db_fixture.h"

#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/object_lists.h"
#include "core/services/sql_helpers.h"
#include "core/services/variant_helpers.h"
#include "core/text/report_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTreeWidget>

namespace {

// A combo filled by hand as fgCarregaCombo fills it, with its change handler counted.
struct ComboContado
{
    explicit ComboContado(QList<QPair<QString, int>> itens)
    {
        for (const auto &[texto, chave] : itens)
            combo.addItem(texto, chave);
        // QComboBox selects the first item added to an empty combo, so the selection is cleared to
        // let each test start with nothing chosen.
        combo.setCurrentIndex(-1);
        // activated is not emitted by setCurrentIndex, so mudancas rises only when a helper runs
        // the handler on purpose. The lambda keeps this, so the struct must stay where it was
        // built.
        QObject::connect(&combo, &QComboBox::activated, [this](int) { ++mudancas; });
    }
    QComboBox combo;
    int mudancas = 0;
};

// Counts the objects alive, so a test sees every hung object freed exactly once.
struct Contado : ItemObject
{
    // In the body, vivos is the parameter, but it refers to the same int as the member. That
    // counter belongs to the test and must outlive every Contado.
    explicit Contado(int &vivos) : vivos(vivos) { ++vivos; }
    // Overrides the destructor of ItemObject, so the count also drops when a helper deletes the
    // object through a base pointer.
    ~Contado() override { --vivos; }
    int &vivos;
};

} // namespace

class ComboHelpersTest : public ZorvanTest {};

TEST_F(ComboHelpersTest, SpecialItemsOfEveryKind)
{
    // For kinds 1 to 7 the key is the kind negated, and kind 7 shows a single blank. Kinds 0 and 8
    // mark the two ends of that range and give an empty text with key 0.
    const struct { int tipo; const char *texto; int chave; } casos[] = {
        {0, "", 0},           {1, "< Nenhuma >", -1}, {2, "< Nenhum >", -2}, {3, "< Todos >", -3},
        {4, "< Todas >", -4}, {5, "< Novo >", -5},    {6, "< Nova >", -6},   {7, " ", -7},
        {8, "", 0},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(fgTextoItemEspecial(c.tipo), QString::fromUtf8(c.texto)) << c.tipo;
        EXPECT_EQ(fgChaveItemEspecial(c.tipo), c.chave) << c.tipo;
    }
}

TEST_F(ComboHelpersTest, TheKeyOfTheSelectionIsMinusOneForNothingAndForTheSpecialItem)
{
    ComboContado c({{QStringLiteral("< Todos >"), -3}, {QStringLiteral("CASA"), 10}, {QStringLiteral("APTO"), 20}});
    EXPECT_EQ(fgPegaChaveCombo(&c.combo), -1);             // nothing selected
    c.combo.setCurrentIndex(0);
    EXPECT_EQ(fgPegaChaveCombo(&c.combo), -1);             // "< Todos >"
    c.combo.setCurrentIndex(2);
    EXPECT_EQ(fgPegaChaveCombo(&c.combo), 20);

    // Being first does not make an item special: here item 0 carries the ordinary key 10, and that
    // key is returned.
    ComboContado semEspecial({{QStringLiteral("CASA"), 10}, {QStringLiteral("APTO"), 20}});
    semEspecial.combo.setCurrentIndex(0);
    EXPECT_EQ(fgPegaChaveCombo(&semEspecial.combo), 10);   // a first item that is a row
    QComboBox vazio;
    EXPECT_EQ(fgPegaChaveCombo(&vazio), -1);
}

TEST_F(ComboHelpersTest, SelectingAKeyRunsTheChangeHandlerEvenWhenNoItemHasIt)
{
    // Key 10 sits on items 1 and 2, so ending up at index 1 tells the first match from the last.
    ComboContado c({{QStringLiteral("< Todos >"), -3}, {QStringLiteral("CASA"), 10}, {QStringLiteral("OUTRA CASA"), 10},
                    {QStringLiteral("APTO"), 20}});
    fgSelecionaItemCombo(&c.combo, 10);
    EXPECT_EQ(c.combo.currentIndex(), 1);                  // the first item with the key
    EXPECT_EQ(c.mudancas, 1);
    // No item has key 99. The selection stays, but the handler still runs, so callers can count on
    // it after each call.
    fgSelecionaItemCombo(&c.combo, 99);
    EXPECT_EQ(c.combo.currentIndex(), 1);                  // left as it was
    EXPECT_EQ(c.mudancas, 2);
}

TEST_F(ComboHelpersTest, TheFirstItemIsSelectedOnlyWhenSpecialOrAlone)
{
    // A special first item or a single ordinary one is selected and runs the handler once. With
    // two ordinary items, or none, the index stays at -1 and the handler does not run.
    const struct { QList<QPair<QString, int>> itens; int indice; int mudancas; } casos[] = {
        {{{QStringLiteral("< Nenhum >"), -2}, {QStringLiteral("A"), 1}}, 0, 1},
        {{{QStringLiteral("A"), 1}}, 0, 1},
        {{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}}, -1, 0},
        {{}, -1, 0},
    };
    for (const auto &caso : casos) {
        ComboContado c(caso.itens);
        fgSelecionaPrimeiroItemCombo(&c.combo);
        EXPECT_EQ(c.combo.currentIndex(), caso.indice) << caso.itens.size();
        EXPECT_EQ(c.mudancas, caso.mudancas) << caso.itens.size();
    }
}

TEST_F(ComboHelpersTest, TheSpecialItemIsDrawnCentredAndRowsFromTheLeft)
{
    ComboContado c({{QStringLiteral("< Todos >"), -3}, {QStringLiteral("CASA"), 10}});
    // A fixed palette keeps the colours, and so the search for non-white pixels, independent of
    // the desktop theme.
    c.combo.setPalette(QPalette(Qt::black, Qt::white));
    auto colunaDaPrimeiraTinta = [&](int index) {
        QImage img(300, 20, QImage::Format_RGB32);
        // Red shows up whatever the helper does not paint: such a pixel is not white, so it counts
        // as ink in the scan below.
        img.fill(Qt::red);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&img);
            fgDesenhaItemCombo(&p, &c.combo, index, img.rect());
        }
        // Scans column by column from the left, so the first hit gives the x where the drawing
        // starts. An all-white image gives -1.
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    return x;
        return -1;
    };
    const int especial = colunaDaPrimeiraTinta(0);
    const int linha = colunaDaPrimeiraTinta(1);
    // Needed because -1, meaning nothing was drawn, would also pass the upper limit of 6.
    ASSERT_GE(linha, 0);
    EXPECT_LE(linha, 6);                                   // 2 pixels in, plus the glyph's own bearing
    // Text drawn from the left starts near 2, so 80 separates the two layouts without depending on
    // the exact width of the font.
    EXPECT_GT(especial, 80);                               // centred in the narrowed rectangle
}

class RequiredFieldsTest : public ZorvanTest {};

TEST_F(RequiredFieldsTest, TheFirstVisibleOrRequiredEmptyFieldIsReported)
{
    // Leaves the flags at the defaults of DataSetField, under which an empty field is checked.
    auto campo = [](QString nome, QString rotulo, QVariant valor) {
        DataSetField f;
        f.name = std::move(nome);
        f.label = std::move(rotulo);
        f.value = std::move(valor);
        return f;
    };
    // A null mensagem means that the check must pass. Text made only of blanks counts as empty,
    // while the number 0 counts as filled.
    const struct { const char *caso; DataSetFields campos; const char *mensagem; } casos[] = {
        {"all filled", {campo("PES_NOM", "Nome", "ANA"), campo("PES_DAT_CAD", "Cadastro", QDate(2026, 1, 2))}, nullptr},
        {"blank text", {campo("PES_NOM", "Nome", "ANA"), campo("PES_DES_LOG", "Endereço", "   ")},
         "Campo 'Endereço' é obrigatório!"},
        {"null, label defaults to the name", {campo("PES_NUM_CPF_CGC", "", QVariant())},
         "Campo 'PES_NUM_CPF_CGC' é obrigatório!"},
        {"zero is a value", {campo("PES_VAL_REN", "Renda", 0)}, nullptr},
        {"first failing field only", {campo("A", "Primeiro", QVariant()), campo("B", "Segundo", QVariant())},
         "Campo 'Primeiro' é obrigatório!"},
    };
    for (const auto &c : casos) {
        recorder->clear();
        EXPECT_EQ(fgVerificaCamposObrigatorios(c.campos), c.mensagem == nullptr) << c.caso;
        if (!c.mensagem) {
            EXPECT_TRUE(recorder->empty()) << c.caso;
            continue;
        }
        // Exactly one message is allowed, so the case with two empty fields proves that checking
        // stops at the first. It is an ASSERT because the lines below read the last message.
        ASSERT_EQ(recorder->messages.size(), 1u) << c.caso;
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem)) << c.caso;
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro")) << c.caso;
        EXPECT_EQ(recorder->last().icon, ui::Icon::Error) << c.caso;
    }
}

TEST_F(RequiredFieldsTest, HiddenCalculatedAndReadOnlyFieldsAreNotChecked)
{
    // The value is left null, so the flags alone decide. Being visible or required is enough to
    // have a field checked, while calculated or read-only exempts it even when it is both.
    auto vazio = [](bool visivel, bool obrigatorio, bool calculado, bool somenteLeitura) {
        DataSetField f;
        f.name = QStringLiteral("X");
        f.visible = visivel;
        f.required = obrigatorio;
        f.calculated = calculado;
        f.readOnly = somenteLeitura;
        return DataSetFields{f};
    };
    EXPECT_TRUE(fgVerificaCamposObrigatorios(vazio(false, false, false, false)));
    EXPECT_FALSE(fgVerificaCamposObrigatorios(vazio(false, true, false, false)));   // hidden but required
    EXPECT_TRUE(fgVerificaCamposObrigatorios(vazio(true, true, true, false)));
    EXPECT_TRUE(fgVerificaCamposObrigatorios(vazio(true, true, false, true)));
}

class ObjectListsTest : public ZorvanTest {};

TEST_F(ObjectListsTest, ListsAndListViewsFreeEveryObjectOnce)
{
    int vivos = 0;
    // Each of the first three containers also holds a null, which the helpers must skip. The
    // objects add up to 2 in lista, 1 in strings, 2 in listView and 1 in lista2, hence 6.
    QList<Contado *> lista{new Contado(vivos), nullptr, new Contado(vivos)};
    ListaStringsObjetos<Contado> strings{{QStringLiteral("a"), new Contado(vivos)}, {QStringLiteral("b"), nullptr}};
    QTreeWidget listView;
    for (int i = 0; i < 3; ++i)
        fgPenduraObjeto(new QTreeWidgetItem(&listView), i == 1 ? nullptr : new Contado(vivos));
    QListWidget lista2;
    fgPenduraObjeto(new QListWidgetItem(QStringLiteral("x"), &lista2), new Contado(vivos));
    ASSERT_EQ(vivos, 6);

    fgLiberaObjetosLista(lista);
    fgLiberaObjetosStrings(strings);
    fgLiberaObjetosListView(&listView);
    fgLiberaObjetosListView(&lista2);
    EXPECT_EQ(vivos, 0);
    // The containers must be emptied too, or they would keep pointers to freed objects.
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_TRUE(strings.isEmpty());
    EXPECT_EQ(listView.topLevelItemCount(), 0);
    EXPECT_EQ(lista2.count(), 0);
}

TEST_F(ObjectListsTest, ANodeGoesWithItsFollowingSiblingsAndAllTheirDescendants)
{
    int vivos = 0;
    QTreeWidget arvore;
    // Hangs one object on every node, so vivos always equals the number of nodes in the tree. A
    // null parent makes a top-level node.
    auto no = [&](QTreeWidgetItem *pai, const QString &texto) {
        auto *item = pai ? new QTreeWidgetItem(pai, {texto}) : new QTreeWidgetItem(&arvore, {texto});
        fgPenduraObjeto(item, new Contado(vivos));
        return item;
    };
    QTreeWidgetItem *raiz = no(nullptr, QStringLiteral("raiz"));
    no(raiz, QStringLiteral("a"));
    QTreeWidgetItem *b = no(raiz, QStringLiteral("b"));
    no(b, QStringLiteral("b1"));
    // The inner call creates c under raiz and the outer one puts c1 under c.
    no(no(raiz, QStringLiteral("c")), QStringLiteral("c1"));
    no(nullptr, QStringLiteral("outra raiz"));
    ASSERT_EQ(vivos, 7);

    // Starts at b, so a, which comes before it, is kept, and so are the parent and the other root:
    // 7 - 4 = 3. The pointer b must not be used after this call.
    fgLiberaNosArvore(b);
    EXPECT_EQ(vivos, 3);                                   // b, b1, c and c1 are gone
    ASSERT_EQ(raiz->childCount(), 1);
    EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("a"));

    // For a top-level node the following siblings are the other roots, so both trees go.
    fgLiberaNosArvore(arvore.topLevelItem(0));            // from the first root: everything
    EXPECT_EQ(vivos, 0);
    EXPECT_EQ(arvore.topLevelItemCount(), 0);
}

class CheckBoxesTest : public ZorvanTest {};

TEST_F(CheckBoxesTest, OperationsOnTheBoxesPlacedDirectlyOnTheGroup)
{
    QGroupBox grupo;
    auto *a = new QCheckBox(&grupo);
    auto *b = new QCheckBox(&grupo);
    // One box starts off and the other on, so operation 3, which inverts, can be told from 1,
    // which ticks, and 2, which clears.
    b->setChecked(true);
    auto *interno = new QWidget(&grupo);
    auto *neto = new QCheckBox(interno);                   // not directly on the group

    fgMarcaCheckBoxes(3, &grupo);
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    fgMarcaCheckBoxes(1, &grupo);
    EXPECT_TRUE(a->isChecked() && b->isChecked());
    fgMarcaCheckBoxes(2, &grupo);
    EXPECT_FALSE(a->isChecked() || b->isChecked());
    EXPECT_FALSE(neto->isChecked());
}

class ValueHelpersTest : public ZorvanTest {};

TEST_F(ValueHelpersTest, ChoosingAndComparingValues)
{
    EXPECT_EQ(fgEscolheVariant(true, 1, QStringLiteral("b")), QVariant(1));
    EXPECT_EQ(fgEscolheVariant(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));
    // Both argument orders are tried, so the result depends on the values and not on their
    // position.
    EXPECT_EQ(fgPegaMaior(5, 3), QVariant(5));
    EXPECT_EQ(fgPegaMaior(3, 5), QVariant(5));
    EXPECT_EQ(fgPegaMaior(QDate(2026, 1, 2), QDate(2025, 1, 2)), QVariant(QDate(2026, 1, 2)));
    EXPECT_EQ(fgPegaMenor(5, 3), QVariant(3));
    EXPECT_EQ(fgPegaMenor(QStringLiteral("ANA"), QStringLiteral("BIA")), QVariant(QStringLiteral("ANA")));
    EXPECT_EQ(fgPegaMenor(4, 4), QVariant(4));
}

class SqlTextTest : public ZorvanTest {};

TEST_F(SqlTextTest, ALineGoesBeforeALineThatIsOnlyWhere)
{
    QStringList sql{QStringLiteral("Select * From TAB_IMO IMO"), QStringLiteral("Where IMO_ISN > 0"),
                    QStringLiteral("  where  "), QStringLiteral("WHERE")};
    fgInsereAntesWhere(sql, QStringLiteral("Left Join TAB_FIL FIL On FIL.FIL_ISN = IMO.FIL_ISN"));
    EXPECT_EQ(sql.size(), 5);
    EXPECT_EQ(sql.at(2), QStringLiteral("Left Join TAB_FIL FIL On FIL.FIL_ISN = IMO.FIL_ISN"));
    EXPECT_EQ(sql.at(3), QStringLiteral("  where  "));

    // Without such a line the list stays unchanged; nothing is appended.
    QStringList semWhere{QStringLiteral("Select 1"), QStringLiteral("Where 1=1")};
    fgInsereAntesWhere(semWhere, QStringLiteral("x"));
    EXPECT_EQ(semWhere, (QStringList{QStringLiteral("Select 1"), QStringLiteral("Where 1=1")}));
}

TEST_F(SqlTextTest, ALineGoesAtTheEndOfItsSection)
{
    const QStringList base{QStringLiteral("[a]"), QStringLiteral("x=1"), QStringLiteral("[b]"), QStringLiteral("y=2")};
    // Section [a] ends where [b] begins, so its new line lands at index 2. "[B]" finds "[b]", so
    // case is ignored in headers.
    const struct { const char *secao; QStringList esperado; } casos[] = {
        {"[a]", {"[a]", "x=1", "n=0", "[b]", "y=2"}},
        {"[B]", {"[a]", "x=1", "[b]", "y=2", "n=0"}},         // last section: at the end
        {"[c]", {"n=0", "[a]", "x=1", "[b]", "y=2"}},         // missing header: before the first section
    };
    for (const auto &c : casos) {
        // The helper edits the list in place, so each case works on a fresh copy.
        QStringList linhas = base;
        fgInsereLinhaSecao(linhas, QString::fromUtf8(c.secao), QStringLiteral("n=0"));
        EXPECT_EQ(linhas, c.esperado) << c.secao;
    }
    QStringList vazio;
    fgInsereLinhaSecao(vazio, QStringLiteral("[a]"), QStringLiteral("n=0"));
    EXPECT_EQ(vazio, QStringList{QStringLiteral("n=0")});
}

TEST_F(SqlTextTest, NamesThatMayEnterSqlText)
{
    // A name starts with a letter and goes on with letters, digits or underscores. A column may
    // have one table prefix, so "IMO.IMO_ISN" passes only as a column, while "A.B.C" and "IMO."
    // fail. Accented letters are refused in both.
    const struct { const char *nome; bool tabela; bool coluna; } casos[] = {
        {"PAI", true, true}, {"PR5", true, true}, {"IMO_ISN", true, true}, {"IMO.IMO_ISN", false, true},
        {"", false, false}, {"5AB", false, false}, {"IMO ISN", false, false}, {"PAI; DROP TABLE TAB_PES", false, false},
        {"A.B.C", false, false}, {"IMO_ISN)--", false, false}, {"IMO.", false, false}, {"ÇÃO", false, false},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(fgNomeSqlValido(QString::fromUtf8(c.nome)), c.tabela) << c.nome;
        EXPECT_EQ(fgNomeColunaValido(QString::fromUtf8(c.nome)), c.coluna) << c.nome;
    }
}

TEST_F(SqlTextTest, IntervalValidation)
{
    // A semicolon separates entries and a hyphen joins the two ends of a range. Empty or half-open
    // entries pass in the middle, as in "1;;8" and "1-;8", but "-1", "1-" and ";1" fail. Only
    // ASCII digits count, and each number must fit a signed 32-bit int, so 2147483647 passes and
    // 2147483648 does not.
    const struct { const char *texto; bool valido; } casos[] = {
        {"7", true},          {"1;8", true},        {"1-5;8;10-12", true}, {"1;;8", true},
        {"1;-8", true},       {"1-;8", true},       {"1-5-8", false},      {"1--5", false},
        {"1;a", false},       {"1-5,8", false},     {"x", false},          {"", false},
        {"-1", false},        {"1-", false},        {";1", false},         {"1; DROP TABLE", false},
        {"1 ", false},        {"1 -5", false},      {"١", false},          {"2147483647", true},
        {"2147483648", false},  {"1-99999999999", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fgValidaIntervalo(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

class ReportTextsTest : public ZorvanTest {};

TEST_F(ReportTextsTest, MonthNames)
{
    const struct { const char *mes; const char *nome; } casos[] = {
        {"01", "JANEIRO"}, {"1", "JANEIRO"}, {"3", "MARCO"},     {"03", "MARCO"},      {"09", "SETEMBRO"},
        {"10", "OUTUBRO"}, {"12", "DEZEMBRO"}, {"13", "ANTES"},  {"003", "ANTES"},     {"0", "ANTES"},
        {"", "ANTES"},     {" 3", "ANTES"},  {"10 ", "ANTES"},
    };
    for (const auto &c : casos) {
        // The preset text shows when the helper leaves its output alone: anything but 1 to 12,
        // written with one or two digits and no blanks, must keep ANTES.
        QString nome = QStringLiteral("ANTES");
        fgPegaNomeMes(QString::fromUtf8(c.mes), nome);
        EXPECT_EQ(nome, QString::fromUtf8(c.nome)) << c.mes;
    }
}

TEST_F(ReportTextsTest, LineBreaksAreRemoved)
{
    // Starts with a text so the test can tell that the output is replaced and not appended to.
    QString r = QStringLiteral("x");
    fgRemoveQuebrasLinha(QStringLiteral("RUA A\r\nFUNDOS\nCASA\r2"), r);
    // Breaks are dropped with no blank in their place, so "RUA A" and "FUNDOS" run together. A
    // lone \r or \n goes just like the pair.
    EXPECT_EQ(r, QStringLiteral("RUA AFUNDOSCASA2"));
    // A null input must clear the result of the previous call.
    fgRemoveQuebrasLinha(QString(), r);
    EXPECT_EQ(r, QString());
}
