/*
 * Drives the address component through its real widgets and checks what it writes to the bound
 * dataset and, after a post, to the table. The fixture fills a small set of states, localities,
 * districts, streets and CEP ranges, and abre opens one person in a window holding the component.
 * A test then types into the boxes in the order the component demands: locality, street, number.
 * Each choice fills or empties the fields that depend on it, and the tests follow this through the
 * dataset, the texts, the focus and the recorded messages. Where a test opens several windows,
 * each must be deleted before the next abre.
 */
#include "support/db_fixture.h"

#include "core/address/address_component.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Types the text key by key, accented letters too (the keys of a Brazilian keyboard).
void teclaTexto(QWidget *w, const QString &texto)
{
    // Qt's key codes for letters equal the upper-case Latin-1 characters, hence toUpper for the
    // key. The text argument keeps the character as typed, and it is this text that a line edit
    // receives.
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Fortaleza has one CEP; São José has CEP ranges per street: Rua A 1-999 on both sides
// and 1000-2000 on the even side, Rua AB 1-500 in another district.
class AddressComponentDbTest : public DbTest
{
protected:
    // LOC_TIP_CEP separates the two kinds of locality: 0 has one CEP for the whole place, 1 has
    // CEPs by street and number. Locality 21 has the CEP 1310100, a number of seven digits, to
    // test the leading zero. Person 1 has no address at all and person 2 a complete one.
    void SetUp() override
    {
        DbTest::SetUp();
        execAll({
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (1, 'SAO PAULO', 'SP')",
            "INSERT INTO TAB_EST (EST_ISN, EST_NOM, EST_SIG) VALUES (2, 'CEARA', 'CE')",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (10, 'FORTALEZA', 2, "
            "60000000, 0)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (20, 'SAO JOSE', 1, "
            "12200000, 1)",
            "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (21, "
            "'SAO JOSE DO RIO PARDO', 1, 1310100, 0)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (1, 'CENTRO', 20)",
            "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (2, 'VILA NOVA', 20)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP, LOC_ISN) VALUES (1, 'A', 'R', 20)",
            "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP, LOC_ISN) VALUES (2, 'AB', 'AV', 20)",
            "INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, "
            "BAI_ISN_FIM) VALUES (1, 1, 1001000, 1, 999, 'A', 1, 1)",
            "INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, "
            "BAI_ISN_FIM) VALUES (2, 1, 1001002, 1000, 2000, 'P', 1, 1)",
            "INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, "
            "BAI_ISN_FIM) VALUES (3, 2, 12200300, 1, 500, 'A', 2, 2)",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM) VALUES (1, 'ANA')",
            "INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_COD_LOC, PES_DES_LOG, PES_COD_LOG, PES_NUM_END, PES_DES_COM, "
            "PES_DES_BAI, PES_COD_BAI, PES_NUM_CEP) VALUES (2, 'BIA', 20, 'A', 1, '10', 'CASA 2', 'CENTRO', 1, "
            "1001000)",
        });
    }

    void TearDown() override
    {
        // The window goes first, and takes the component with it as its child, because the
        // component works on the dataset. The dataset goes next, before the base closes the test
        // down. After a test that has already deleted its window the pointer is null and the
        // delete does nothing.
        delete janela;
        ds.reset();
        DbTest::TearDown();
    }

    // Opens the person in a new dataset and shows a component bound to it. The assignment to ds
    // destroys the previous dataset, so a window from an earlier call must be gone by then.
    void abre(int pesIsn)
    {
        ds = std::make_unique<DataSet>();
        ds->sql(QStringLiteral("SELECT PES_ISN, PES_NOM, PES_COD_LOC, PES_DES_LOG, PES_COD_LOG, PES_NUM_END, "
                               "PES_DES_COM, PES_DES_BAI, PES_COD_BAI, PES_NUM_CEP FROM TAB_PES WHERE PES_ISN = :pIsn"));
        ds->param(QStringLiteral("pIsn")) = pesIsn;
        // The statement that post runs. OLD_PES_ISN is the key as it was read, and the other
        // parameters are the current field values.
        ds->modifySql = QStringLiteral(
            "UPDATE TAB_PES SET PES_COD_LOC = :PES_COD_LOC, PES_DES_LOG = :PES_DES_LOG, PES_COD_LOG = :PES_COD_LOG, "
            "PES_NUM_END = :PES_NUM_END, PES_DES_COM = :PES_DES_COM, PES_DES_BAI = :PES_DES_BAI, "
            "PES_COD_BAI = :PES_COD_BAI, PES_NUM_CEP = :PES_NUM_CEP WHERE PES_ISN = :OLD_PES_ISN");
        ds->open();
        janela = new QWidget;
        janela->resize(460, 160);
        endereco = new clEndereco(janela);
        endereco->setObjectName(QStringLiteral("cleEndereco"));
        endereco->move(10, 10);
        // The component gets a bare pointer. Ownership stays with ds, which must outlive the
        // window.
        endereco->DefineDestino(ds.get(), CamposEndereco::pessoa());
        // Shortens the delay between a change of the number and the search for its CEP, so that
        // the number test needs to wait only briefly.
        endereco->setDelayNumEnd(10);
        janela->show();
        QApplication::setActiveWindow(janela);
        // The focus checks need an active window. A failed ASSERT only leaves abre, not the test
        // that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    // Finds a part of the component by type and object name. A wrong name is reported but still
    // returns null, which the callers then dereference.
    template <class T>
    T *parte(const char *nome) const
    {
        T *w = endereco->findChild<T *>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Types into a box and presses Enter there.
    void digita(const char *nome, const QString &texto)
    {
        // Setting the focus from code does not select the text, so the keys add to what the box
        // already holds. Tests on a filled box clear it or call setText first, and an empty text
        // here only presses Enter.
        auto *e = parte<QLineEdit>(nome);
        e->setFocus();
        teclaTexto(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Reads the table itself, so a change made in the dataset shows up here only after post.
    QString stored(const char *column, int pesIsn)
    {
        return scalar(QStringLiteral("SELECT %1 FROM TAB_PES WHERE PES_ISN = %2").arg(QLatin1String(column)).arg(pesIsn));
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    std::unique_ptr<DataSet> ds;
    // Owned by the fixture. A test that deletes it early must set it to null, or TearDown would
    // delete it a second time.
    QWidget *janela = nullptr;
    // Belongs to janela and is invalid once that window is deleted.
    clEndereco *endereco = nullptr;
};

TEST_F(AddressComponentDbTest, OneCepLocalityTakesFreeStreetTextAndKeepsTheCepsLeadingZero)
{
    abre(1);
    // Only SAO JOSE DO RIO PARDO begins with this text, so it is taken without a list and the
    // focus moves on to the street.
    digita("edtLocalidade", QStringLiteral("sao jose do"));
    EXPECT_EQ(focused(), parte<QLineEdit>("edtLogradouro"));
    EXPECT_EQ(ds->value(QStringLiteral("PES_COD_LOC")).toInt(), 21);
    EXPECT_EQ(parte<QLabel>("lblEstadoValor")->text(), QStringLiteral("SP"));
    // The table holds 1310100 as a number. The box pads it to the eight digits of a CEP, while the
    // stored value stays 1310100.
    EXPECT_EQ(parte<QLineEdit>("edtCep")->text(), QStringLiteral("01310100"));
    EXPECT_TRUE(parte<QLineEdit>("edtCep")->isEnabled());
    EXPECT_TRUE(parte<QLineEdit>("edtBairro")->isEnabled());
    // One CEP: the street box covers the street kind.
    EXPECT_EQ(parte<QLineEdit>("edtLogradouro")->geometry(),
              QRect(parte<QLineEdit>("edtTipoLogradouro")->pos(), QSize(250, 21)));

    // In a locality with one CEP the street is not looked up: the typed text is stored in upper
    // case and the street code stays null.
    digita("edtLogradouro", QStringLiteral("das palmeiras"));
    EXPECT_EQ(focused(), parte<QLineEdit>("edtNumero"));
    EXPECT_EQ(ds->value(QStringLiteral("PES_DES_LOG")).toString(), QStringLiteral("DAS PALMEIRAS"));
    EXPECT_TRUE(ds->value(QStringLiteral("PES_COD_LOG")).isNull());

    // The letter is refused by the number box, so "12a" leaves 12.
    digita("edtNumero", QStringLiteral("12a"));
    EXPECT_EQ(parte<QLineEdit>("edtNumero")->text(), QStringLiteral("12"));
    ASSERT_TRUE(ds->post());
    EXPECT_EQ(stored("PES_DES_LOG", 1), QStringLiteral("DAS PALMEIRAS"));
    EXPECT_EQ(stored("PES_NUM_END", 1), QStringLiteral("12"));
    EXPECT_EQ(stored("PES_NUM_CEP", 1).toInt(), 1310100);
    EXPECT_EQ(stored("PES_COD_LOC", 1).toInt(), 21);
    EXPECT_EQ(parte<QLineEdit>("edtCep")->text(), QStringLiteral("01310100"));
}

TEST_F(AddressComponentDbTest, TwoMatchingLocalitiesOpenTheListAndTheChosenOneIsWritten)
{
    abre(1);
    // SAO begins both SAO JOSE and SAO JOSE DO RIO PARDO, so the component cannot decide and
    // offers the list.
    digita("edtLocalidade", QStringLiteral("SAO"));
    auto *lista = parte<QListWidget>("lbxLocalidades");
    ASSERT_TRUE(lista->isVisible());
    EXPECT_EQ(focused(), lista);
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("SAO JOSE (SP)"));
    EXPECT_EQ(lista->item(1)->text(), QStringLiteral("SAO JOSE DO RIO PARDO (SP)"));

    lista->setCurrentRow(0);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(focused(), parte<QLineEdit>("edtLogradouro"));
    EXPECT_EQ(ds->value(QStringLiteral("PES_COD_LOC")).toInt(), 20);
    // This is the locality's own CEP, in place until a street and a number lead to a more exact
    // one.
    EXPECT_EQ(ds->value(QStringLiteral("PES_NUM_CEP")).toInt(), 12200000);
    EXPECT_EQ(parte<QLineEdit>("edtLocalidade")->text(), QStringLiteral("SAO JOSE (SP)"));
    // CEP ranges: the district and the CEP come from the street and the number.
    EXPECT_FALSE(parte<QLineEdit>("edtCep")->isEnabled());
    EXPECT_FALSE(parte<QLineEdit>("edtBairro")->isEnabled());
    const QRect tipo = parte<QLineEdit>("edtTipoLogradouro")->geometry();
    // QRect::right() is left + width - 1, so the + 1 puts the street box directly beside the
    // street kind. It is 210 wide here, against 250 when it covers that box.
    EXPECT_EQ(parte<QLineEdit>("edtLogradouro")->geometry(), QRect(tipo.right() + 1, tipo.top(), 210, 21));
}

TEST_F(AddressComponentDbTest, UnknownLocalityOrStreetIsToldAndTheFocusStays)
{
    abre(1);
    digita("edtLocalidade", QStringLiteral("RECIFE"));
    // Asserted, since last() needs at least one message.
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Localidade Não Encontrada. Tente Novamente."));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(focused(), parte<QLineEdit>("edtLocalidade"));
    EXPECT_TRUE(ds->value(QStringLiteral("PES_COD_LOC")).isNull());

    // SAO JOSE still matches two localities, as it also begins the longer name, so the list opens
    // again.
    parte<QLineEdit>("edtLocalidade")->setText(QStringLiteral("SAO JOSE"));
    digita("edtLocalidade", QString());
    // The row is chosen without Enter, and that is enough for the street search that follows to
    // run.
    parte<QListWidget>("lbxLocalidades")->setCurrentRow(0);
    digita("edtLogradouro", QStringLiteral("PRACA"));
    EXPECT_EQ(recorder->last().text, QStringLiteral("Logradouro Não Encontrado. Tente Novamente."));
    EXPECT_EQ(focused(), parte<QLineEdit>("edtLogradouro"));
}

TEST_F(AddressComponentDbTest, StreetNameInBracketsFindsOnlyThatStreetAndWithoutThemEveryStreetHoldingIt)
{
    abre(1);
    digita("edtLocalidade", QStringLiteral("SAO"));
    parte<QListWidget>("lbxLocalidades")->setCurrentRow(0);
    QTest::keyClick(parte<QListWidget>("lbxLocalidades"), Qt::Key_Return);

    // Without brackets the text may stand anywhere in the name, so both A and AB match.
    digita("edtLogradouro", QStringLiteral("A"));
    auto *candidatos = parte<QListWidget>("lbxLogradouros");
    ASSERT_TRUE(candidatos->isVisible());
    ASSERT_EQ(candidatos->count(), 2);
    QStringList linhas{candidatos->item(0)->text(), candidatos->item(1)->text()};
    // Sorted because the test does not rely on the order of the candidates.
    linhas.sort();
    EXPECT_EQ(linhas, QStringList({QStringLiteral("AV. AB (VILA NOVA)"), QStringLiteral("R. A (CENTRO)")}));
    // The first candidate is applied at once.
    EXPECT_FALSE(ds->value(QStringLiteral("PES_COD_LOG")).isNull());

    // The item is looked up by its text for the same reason. value(0) gives null when nothing
    // matches, where indexing would be invalid.
    QListWidgetItem *avenida = candidatos->findItems(QStringLiteral("AV. AB (VILA NOVA)"), Qt::MatchExactly).value(0);
    ASSERT_NE(avenida, nullptr);
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // viewport coordinates.
    QTest::mouseClick(candidatos->viewport(), Qt::LeftButton, {}, candidatos->visualItemRect(avenida).center());
    EXPECT_FALSE(candidatos->isVisible());
    EXPECT_EQ(ds->value(QStringLiteral("PES_COD_LOG")).toInt(), 2);
    // The district is not a column of the street: it comes from the CEP row of street 2, which
    // points to district 2.
    EXPECT_EQ(ds->value(QStringLiteral("PES_COD_BAI")).toInt(), 2);
    EXPECT_EQ(ds->value(QStringLiteral("PES_DES_BAI")).toString(), QStringLiteral("VILA NOVA"));
    EXPECT_EQ(parte<QLineEdit>("edtTipoLogradouro")->text(), QStringLiteral("AV"));

    digita("edtLogradouro", QString());
    // The brackets rule out AB, so street 1 is the only match and the focus goes straight to the
    // number, with no list.
    parte<QLineEdit>("edtLogradouro")->setText(QStringLiteral("[A]"));
    digita("edtLogradouro", QString());
    EXPECT_FALSE(candidatos->isVisible());
    EXPECT_EQ(focused(), parte<QLineEdit>("edtNumero"));
    EXPECT_EQ(ds->value(QStringLiteral("PES_COD_LOG")).toInt(), 1);
    EXPECT_EQ(ds->value(QStringLiteral("PES_DES_LOG")).toString(), QStringLiteral("A"));
    EXPECT_EQ(ds->value(QStringLiteral("PES_DES_BAI")).toString(), QStringLiteral("CENTRO"));
}

TEST_F(AddressComponentDbTest, TheNumberFindsTheCepOfItsSideOfTheStreet)
{
    abre(2);
    struct Caso
    {
        const char *numero;
        int cep;   // the CEP after the lookup; 0: left null by the choice of the street
    };
    // 15 lies in 1-999, which serves both sides. 1500 and 1501 both lie in 1000-2000, but that row
    // is for the even side only, so 1500 gets 1001002 and 1501 finds nothing.
    const Caso casos[] = {{"15", 1001000}, {"1500", 1001002}, {"1501", 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        parte<QLineEdit>("edtLogradouro")->setText(QStringLiteral("[A]"));
        digita("edtLogradouro", QString());   // choosing the street empties number and CEP
        ASSERT_TRUE(ds->value(QStringLiteral("PES_NUM_END")).isNull());
        // Without this check a CEP left over from the previous case could pass for the result of
        // the search.
        ASSERT_TRUE(ds->value(QStringLiteral("PES_NUM_CEP")).isNull());
        parte<QLineEdit>("edtNumero")->clear();
        digita("edtNumero", QString::fromLatin1(c.numero));
        // The search runs after the delay set in abre, 10 ms; 60 ms leaves room for it and keeps
        // the event loop running.
        QTest::qWait(60);
        if (c.cep) {
            EXPECT_EQ(ds->value(QStringLiteral("PES_NUM_CEP")).toInt(), c.cep);
        } else {
            EXPECT_TRUE(ds->value(QStringLiteral("PES_NUM_CEP")).isNull());
        }
        // The number is kept even when no CEP was found for it.
        EXPECT_EQ(ds->value(QStringLiteral("PES_NUM_END")).toString(), QString::fromLatin1(c.numero));
    }
    ASSERT_TRUE(ds->post());
    EXPECT_EQ(stored("PES_NUM_END", 2), QStringLiteral("1501"));
}

TEST_F(AddressComponentDbTest, LoadingARecordShowsItWithoutChangingIt)
{
    abre(2);
    // Filling the boxes must not count as typing, or just looking at a record would put the
    // dataset into edit state.
    EXPECT_EQ(ds->state(), DataSet::State::Browse);
    // A loaded locality appears by name only, while one chosen from the list appears with its
    // state, as in "SAO JOSE (SP)".
    EXPECT_EQ(parte<QLineEdit>("edtLocalidade")->text(), QStringLiteral("SAO JOSE"));
    EXPECT_EQ(parte<QLabel>("lblEstadoValor")->text(), QStringLiteral("SP"));
    EXPECT_EQ(parte<QLineEdit>("edtLogradouro")->text(), QStringLiteral("A"));
    // The street kind is not a field of the person; it is found in TAB_LOG through the street
    // code.
    EXPECT_EQ(parte<QLineEdit>("edtTipoLogradouro")->text(), QStringLiteral("R"));
    EXPECT_EQ(parte<QLineEdit>("edtNumero")->text(), QStringLiteral("10"));
    EXPECT_EQ(parte<QLineEdit>("edtComplemento")->text(), QStringLiteral("CASA 2"));
    EXPECT_EQ(parte<QLineEdit>("edtBairro")->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(parte<QLineEdit>("edtCep")->text(), QStringLiteral("01001000"));
    EXPECT_EQ(ds->value(QStringLiteral("PES_NUM_END")).toString(), QStringLiteral("10"));
}

TEST_F(AddressComponentDbTest, AnotherLocalityEmptiesTheOldStreetAndTakesItsOwnCep)
{
    abre(2);
    // Cleared first, because digita would otherwise add FORT to the loaded name.
    parte<QLineEdit>("edtLocalidade")->clear();
    digita("edtLocalidade", QStringLiteral("FORT"));
    EXPECT_EQ(ds->value(QStringLiteral("PES_COD_LOC")).toInt(), 10);
    // The text fields are compared as strings, which accepts null and empty alike. The codes and
    // the number must really be null.
    EXPECT_EQ(ds->value(QStringLiteral("PES_DES_LOG")).toString(), QString());
    EXPECT_TRUE(ds->value(QStringLiteral("PES_COD_LOG")).isNull());
    EXPECT_TRUE(ds->value(QStringLiteral("PES_NUM_END")).isNull());
    EXPECT_EQ(ds->value(QStringLiteral("PES_DES_COM")).toString(), QString());
    EXPECT_EQ(ds->value(QStringLiteral("PES_DES_BAI")).toString(), QString());
    EXPECT_TRUE(ds->value(QStringLiteral("PES_COD_BAI")).isNull());
    // The old CEP belonged to the street in SAO JOSE; the new value is the single CEP of
    // FORTALEZA.
    EXPECT_EQ(ds->value(QStringLiteral("PES_NUM_CEP")).toInt(), 60000000);
    EXPECT_EQ(parte<QLineEdit>("edtLogradouro")->text(), QString());
    EXPECT_EQ(parte<QLineEdit>("edtNumero")->text(), QString());
}

TEST_F(AddressComponentDbTest, NoStreetBeforeALocalityAndNoNumberBeforeAStreet)
{
    abre(1);
    auto *logradouro = parte<QLineEdit>("edtLogradouro");
    logradouro->setFocus();
    // The keys are swallowed while the locality is missing, so the box stays empty instead of
    // holding text that could not be looked up.
    QTest::keyClicks(logradouro, QStringLiteral("RUA"));
    EXPECT_EQ(logradouro->text(), QString());
    auto *numero = parte<QLineEdit>("edtNumero");
    numero->setFocus();
    QTest::keyClicks(numero, QStringLiteral("12"));
    EXPECT_EQ(numero->text(), QString());

    // A locality alone does not open the number box; a street has to be given first, even where
    // there is one CEP.
    digita("edtLocalidade", QStringLiteral("FORT"));
    numero->setFocus();
    QTest::keyClicks(numero, QStringLiteral("12"));
    EXPECT_EQ(numero->text(), QString());   // still no street
}

TEST_F(AddressComponentDbTest, WildcardsAndANulTypedInTheLocalityAreDataOnEveryEngine)
{
    struct Case
    {
        QString typed;
        int found;   // 0: the not-found message; 1: the locality taken; 2: the list
    };
    // As LIKE wildcards, % would match any locality and the underscore in SAO_JOSE would match the
    // space of SAO JOSE. Both must be taken literally and find nothing. The NUL inside the name
    // must not break the search, which still offers both SAO JOSE localities.
    const Case cases[] = {
        {QStringLiteral("%"), 0},
        {QStringLiteral("SAO_JOSE"), 0},
        {QStringLiteral("FORT%"), 0},
        {QStringLiteral("FORT"), 1},
        {QStringLiteral("SAO J") + QChar(0) + QStringLiteral("OSE"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        abre(1);
        // The recorder outlives the window, so messages of the previous case are dropped before
        // the next one is judged.
        recorder->messages.clear();
        // setText puts the whole text in at once, NUL included, and the empty digita then only
        // presses Enter.
        parte<QLineEdit>("edtLocalidade")->setText(c.typed);
        digita("edtLocalidade", QString());
        if (c.found == 0) {
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QStringLiteral("Localidade Não Encontrada. Tente Novamente."));
        } else {
            EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
            EXPECT_EQ(parte<QListWidget>("lbxLocalidades")->isVisible(), c.found == 2);
        }
        // The window must go before the next abre replaces the dataset its component uses.
        delete janela;
        janela = nullptr;
    }
}

// Names stored with accents and in mixed case, as an agency's tables hold them, beside the
// fixture's upper-case ones without accents; typed key by key, the box upper-casing them.
TEST_F(AddressComponentDbTest, ALocalityIsFoundWhateverTheCaseAndAccentsTypedOrStored)
{
    // The new names must not disturb one another: each typed beginning below that finds something
    // has to lead to exactly one locality, or the list would open.
    execAll({
        "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (30, 'São José dos Campos', 1, "
        "12200000, 1)",
        "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (31, 'Conceição do Araguaia', "
        "1, 68540000, 0)",
        "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (32, 'FLORIANÓPOLIS', 1, "
        "88000000, 0)",
    });
    struct Caso
    {
        const char *digitado;   // typed key by key; the box upper-cases it
        int localidade;         // the locality taken, 0: "Localidade Não Encontrada"
    };
    // "sao jose dos" finds only 30, since locality 21 goes on with "DO RIO". "são josé do rio"
    // tests the other direction, accents typed against a name stored without them. In "conceição_"
    // the underscore as a wildcard would match the space after Conceição, so finding nothing shows
    // that it is literal.
    const Caso casos[] = {
        {"São José dos", 30},         {"sao jose dos", 30},     {"SÃO JOSÉ DOS CAMPOS", 30},
        {"são josé do rio", 21},      {"conceição", 31},        {"CONCEICAO DO", 31},
        {"Conceiçao", 31},            {"florianopolis", 32},    {"Florianópolis", 32},
        {"forta", 10},                {"conceição_", 0},        {"S%O JOSÉ DOS", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        abre(1);
        recorder->messages.clear();
        digita("edtLocalidade", QString::fromUtf8(c.digitado));
        if (c.localidade == 0) {
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QStringLiteral("Localidade Não Encontrada. Tente Novamente."));
            EXPECT_TRUE(ds->value(QStringLiteral("PES_COD_LOC")).isNull());
        } else {
            EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
            EXPECT_FALSE(parte<QListWidget>("lbxLocalidades")->isVisible());
            EXPECT_EQ(ds->value(QStringLiteral("PES_COD_LOC")).toInt(), c.localidade);
            EXPECT_EQ(focused(), parte<QLineEdit>("edtLogradouro"));
        }
        delete janela;
        janela = nullptr;
    }
}

TEST_F(AddressComponentDbTest, AStreetIsFoundWhateverTheCaseAndAccentsTypedOrStored)
{
    // Each of the three streets has a CEP row pointing to district 30, the row through which the
    // component finds the district of a street.
    execAll({
        "INSERT INTO TAB_LOC (LOC_ISN, LOC_NOM, EST_ISN, LOC_NUM_CEP, LOC_TIP_CEP) VALUES (30, 'São José dos Campos', 1, "
        "12200000, 1)",
        "INSERT INTO TAB_BAI (BAI_ISN, BAI_NOM_ABR, LOC_ISN) VALUES (30, 'Jardim Satélite', 30)",
        "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP, LOC_ISN) VALUES (30, 'Açaí', 'R', 30)",
        "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP, LOC_ISN) VALUES (31, 'São João', 'AV', 30)",
        "INSERT INTO TAB_LOG (LOG_ISN, LOG_DES, LOG_DES_TIP, LOC_ISN) VALUES (32, 'CONCEICAO', 'R', 30)",
        "INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, "
        "BAI_ISN_FIM) VALUES (30, 30, 12230000, 1, 999, 'A', 30, 30)",
        "INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, "
        "BAI_ISN_FIM) VALUES (31, 31, 12230100, 1, 999, 'A', 30, 30)",
        "INSERT INTO TAB_CEP (CEP_ISN, LOG_ISN, CEP_NUM, CEP_NUM_INI, CEP_NUM_FIM, CEP_DES_LAD, BAI_ISN_INI, "
        "BAI_ISN_FIM) VALUES (32, 32, 12230200, 1, 999, 'A', 30, 30)",
    });
    struct Caso
    {
        const char *digitado;
        int logradouro;   // the street taken, 0: "Logradouro Não Encontrado"
    };
    // One bracket alone is accepted: "[Aça" finds Açaí by its beginning and "SÃO JOÃO]" finds São
    // João by its end. In "aç%" the % as a wildcard would match Açaí, so finding nothing shows
    // that it is taken literally.
    const Caso casos[] = {
        {"açaí", 30},      {"ACAI", 30},     {"[Aça", 30},       {"sao joao", 31}, {"SÃO JOÃO]", 31},
        {"são", 31},       {"conceição", 32}, {"Conceicao", 32}, {"joão_", 0},     {"aç%", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        abre(1);
        digita("edtLocalidade", QStringLiteral("são josé dos"));
        // The street search depends on the locality, so a wrong one here would make the rest of
        // the case meaningless.
        ASSERT_EQ(ds->value(QStringLiteral("PES_COD_LOC")).toInt(), 30);
        recorder->messages.clear();
        digita("edtLogradouro", QString::fromUtf8(c.digitado));
        if (c.logradouro == 0) {
            ASSERT_FALSE(recorder->empty());
            EXPECT_EQ(recorder->last().text, QStringLiteral("Logradouro Não Encontrado. Tente Novamente."));
        } else {
            EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
            EXPECT_EQ(ds->value(QStringLiteral("PES_COD_LOG")).toInt(), c.logradouro);
            // The district is written as stored, in mixed case and with its accent; only the
            // comparison ignores these.
            EXPECT_EQ(ds->value(QStringLiteral("PES_DES_BAI")).toString(), QStringLiteral("Jardim Satélite"));
        }
        delete janela;
        janela = nullptr;
    }
}

} // namespace
