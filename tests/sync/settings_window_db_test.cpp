// The settings window over the row of TAB_ZRV.

#include "support/window_fixture.h"

#include "platform/ui/mask_edit.h"
#include "sync/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Ties the widgets of one module to its caption and its columns in TAB_ZRV, so that a test can run
// the same checks over all the modules.
struct ModuleLine
{
    const char *box;
    const char *edit;
    const char16_t *caption;
    const char *column;
    const char *nameColumn;
};

// Tests pick entries by index: 0 is Pessoas, 1 is Imóveis. The widget names are irregular in their
// capitals (dbedNomeArqPes, dbEdNomeArqImo) and findChild compares them exactly, so they must
// match the window's own spelling.
const ModuleLine kModules[] = {
    {"dbckbPessoas", "dbedNomeArqPes", u"Pessoas", "ZRV_TIP_PES", "ZRV_NOM_ARQ_PES"},
    {"dbckbImoveis", "dbEdNomeArqImo", u"Imóveis", "ZRV_TIP_ATU_IMO", "ZRV_NOM_ARQ_IMO"},
    {"dbckbContasPagar", "dbedNomeArqCPag", u"Contas a pagar", "ZRV_TIP_CTA_PAG", "ZRV_NOM_ARQ_CPAG"},
    {"dbckbreceber", "dbedNomeArqCRec", u"Contas a receber", "ZRV_TIP_CTA_REC", "ZRV_NOM_ARQ_CREC"},
    {"dbckbCentroResult", "dbedNomeArqCRes", u"Centro de resultado", "ZRV_TIP_CRS", "ZRV_NOM_ARQ_CRES"},
};

} // namespace

class SettingsWindowDbTest : public WindowDbTest<TfrmConfiguracoes>
{
protected:
    // The "Nome do arquivo:" line of a module: its label, edit and ".csv" label.
    QList<QWidget *> nameLine(const ModuleLine &m) const
    {
        QWidget *edit = child<QLineEdit>(m.edit);
        // The edit comes first, then the labels with the same parent whose object name is the
        // edit's name plus a suffix, such as dbedNomeArqPesRotulo and dbedNomeArqPesExtensao. A
        // missing label makes the list shorter, which nameLineShown reports.
        QList<QWidget *> line{edit};
        for (QLabel *l : window->findChildren<QLabel *>())
            if (l->parentWidget() == edit->parentWidget()
                && (l->objectName() == QLatin1String(m.edit) + QStringLiteral("Rotulo")
                    || l->objectName() == QLatin1String(m.edit) + QStringLiteral("Extensao")))
                line << l;
        return line;
    }
    // True when all three widgets are visible; a single hidden one makes the line count as not
    // shown. isVisibleTo looks at the parents up to the window, so a line on the tab page that is
    // not current counts as hidden too.
    bool nameLineShown(const ModuleLine &m) const
    {
        const QList<QWidget *> line = nameLine(m);
        EXPECT_EQ(line.size(), 3);
        for (QWidget *w : line)
            if (!w->isVisibleTo(window))
                return false;
        return true;
    }

    // Types into a field as the user would: the field has the focus, the text goes in key by
    // key and the user leaves the field.
    void type(QLineEdit *edit, const QString &keys)
    {
        edit->setFocus();
        edit->setCursorPosition(0);
        // With everything selected, the first key replaces the old content instead of adding to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        // The focus does not really leave the field in a test, so the signal that makes the window
        // take over the value is emitted by hand.
        emit edit->editingFinished();
    }

    // The window closed and freed itself.
    bool closed()
    {
        // Delivers the pending deletions before looking, so calling this has an effect: once it
        // returns true the window is gone and child() must not be used until the next open(). If
        // the close was refused nothing is queued and the window stays.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    // The caller writes the ten values as SQL, quotes included, in the order of the columns: key,
    // last update, the five module flags, the file names of Pessoas and Imóveis, and the start
    // date of the accounts to pay. The other columns are left to the table's defaults.
    void row(const QString &values)
    {
        exec(QStringLiteral("INSERT INTO TAB_ZRV (ZRV_ISN, ZRV_DAT_ULT_ATU, ZRV_TIP_PES, ZRV_TIP_ATU_IMO, "
                            "ZRV_TIP_CTA_PAG, ZRV_TIP_CTA_REC, ZRV_TIP_CRS, ZRV_NOM_ARQ_PES, ZRV_NOM_ARQ_IMO, "
                            "ZRV_DAT_INI_CTA_PAG) VALUES (")
             + values + u')');
    }
};

TEST_F(SettingsWindowDbTest, TheWindowShowsItsPagesBoxesAndButtons)
{
    open();
    EXPECT_EQ(window->windowTitle(), u"Configurações");
    auto *pages = window->findChild<QTabWidget *>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), u"Sistema");
    EXPECT_EQ(pages->tabText(1), u"Financeiro");
    EXPECT_EQ(pages->currentIndex(), 0);
    for (const ModuleLine &m : kModules)
        EXPECT_EQ(child<QCheckBox>(m.box)->text(), QString::fromUtf16(m.caption));
    for (const char *d : {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "medDataUltAtu"})
        EXPECT_EQ(child<MaskEdit>(d)->editMask(), u"99/99/9999") << d;
    // Date and time of the last update are for display only, so both fields are disabled.
    EXPECT_FALSE(child<QWidget>("medDataUltAtu")->isEnabled());
    EXPECT_FALSE(child<QWidget>("medHoraUltAtu")->isEnabled());
    EXPECT_EQ(child<QPushButton>("xpbtSalvar")->text(), u"Salvar");
    EXPECT_EQ(child<QPushButton>("xpbtFechar")->text(), u"Fechar");
}

TEST_F(SettingsWindowDbTest, AnEmptyTableOpensWithEveryBoxClearAndSalvarCreatesTheRowWithItsKey)
{
    open();
    for (const ModuleLine &m : kModules) {
        EXPECT_FALSE(child<QCheckBox>(m.box)->isChecked()) << m.box;
        EXPECT_FALSE(nameLineShown(m)) << m.box;
    }
    EXPECT_TRUE(child<MaskEdit>("medDataUltAtu")->isBlank());
    EXPECT_TRUE(child<QLineEdit>("medHoraUltAtu")->text().isEmpty());

    // Ticking the box brings up the file name line that the next step types into.
    child<QCheckBox>("dbckbPessoas")->click();
    type(child<QLineEdit>("dbedNomeArqPes"), QStringLiteral("PESSOAS"));
    child<QPushButton>("xpbtSalvar")->click();

    EXPECT_TRUE(recorder->empty());
    EXPECT_TRUE(closed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ZRV")), u"1");
    // Nobody entered a key: saving into an empty table has to supply it, and the first row gets 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_ISN FROM TAB_ZRV")), u"1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_TIP_PES FROM TAB_ZRV")), u"1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_NOM_ARQ_PES FROM TAB_ZRV")), u"PESSOAS");
}

TEST_F(SettingsWindowDbTest, FecharSavesThePendingChangesExactlyLikeSalvar)
{
    for (const char *button : {"xpbtSalvar", "xpbtFechar"}) {
        SCOPED_TRACE(button);
        // Puts both rounds on the same starting row; otherwise the second button would toggle what
        // the first one had saved.
        exec(QStringLiteral("DELETE FROM TAB_ZRV"));
        // Key 7 is unlike the 1 given to a new row, so finding 7 and a count of one afterwards
        // proves an update in place.
        row(QStringLiteral("7, NULL, 1, 0, 0, 0, 0, 'Pessoas', NULL, NULL"));
        open();
        child<QCheckBox>("dbckbPessoas")->click();
        child<QCheckBox>("dbckbImoveis")->click();
        type(child<QLineEdit>("dbEdNomeArqImo"), QStringLiteral("Imoveis"));
        // Day first: the eight digits fill the mask as 01/02/2025, the first of February.
        type(child<QLineEdit>("DBEdit1"), QStringLiteral("01022025"));
        child<QPushButton>(button)->click();

        EXPECT_TRUE(recorder->empty());
        EXPECT_TRUE(closed());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ZRV")), u"1");
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_ISN FROM TAB_ZRV")), u"7");
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_TIP_PES FROM TAB_ZRV")), u"0");
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_TIP_ATU_IMO FROM TAB_ZRV")), u"1");
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_NOM_ARQ_IMO FROM TAB_ZRV")), u"Imoveis");
        // Switching a module off clears its flag but keeps its file name for the next time it is
        // switched on.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_NOM_ARQ_PES FROM TAB_ZRV")), u"Pessoas");
        // Turns the date into one number, 2025 * 10000 + 2 * 100 + 1 = 20250201, so the check does
        // not depend on how the database writes dates.
        EXPECT_EQ(scalar(QStringLiteral("SELECT YEAR(ZRV_DAT_INI_CTA_PAG) * 10000 + MONTH(ZRV_DAT_INI_CTA_PAG) * 100 "
                                        "+ DAY(ZRV_DAT_INI_CTA_PAG) FROM TAB_ZRV")),
                  u"20250201");
    }
}

TEST_F(SettingsWindowDbTest, AModuleSwitchedOnShowsItsFileNameAndTickingShowsOrHidesTheLine)
{
    row(QStringLiteral("1, NULL, 1, 0, 0, 0, 0, 'Pessoas', 'Imoveis', NULL"));
    open();
    EXPECT_TRUE(nameLineShown(kModules[0]));
    EXPECT_EQ(child<QLineEdit>("dbedNomeArqPes")->text(), u"Pessoas");
    // Imóveis has a stored name but its flag is 0; the flag alone decides whether the line shows.
    EXPECT_FALSE(nameLineShown(kModules[1]));

    child<QCheckBox>("dbckbImoveis")->click();
    EXPECT_TRUE(nameLineShown(kModules[1]));
    // The name was loaded with the row while hidden, so ticking the box reveals it without another
    // read.
    EXPECT_EQ(child<QLineEdit>("dbEdNomeArqImo")->text(), u"Imoveis");
    // The line also holds the edit, which the cast skips; the two labels may come in either order.
    for (QWidget *w : nameLine(kModules[1]))
        if (auto *l = qobject_cast<QLabel *>(w)) {
            EXPECT_TRUE(l->text() == u"Nome do arquivo:" || l->text() == u".csv") << l->text().toStdString();
        }

    child<QCheckBox>("dbckbImoveis")->click();
    EXPECT_FALSE(nameLineShown(kModules[1]));
}

TEST_F(SettingsWindowDbTest, ALetterTypedInADateIsIgnored)
{
    open();
    // The date fields are on the second page, Financeiro.
    window->findChild<QTabWidget *>()->setCurrentIndex(1);
    for (const char *name : {"DBEdit1", "DBEdit4", "DBEdit6"}) {
        auto *edit = child<MaskEdit>(name);
        // The letters and the dot are dropped and do not use up a position: what is left is
        // 15032025, which the mask shows as 15/03/2025.
        type(edit, QStringLiteral("1a5x03.20o25"));
        EXPECT_EQ(edit->text(), u"15/03/2025") << name;
    }
    EXPECT_TRUE(recorder->empty());
}

TEST_F(SettingsWindowDbTest, ATextThatIsNoDateIsRefusedAndTheFieldKeepsItsValue)
{
    row(QStringLiteral("1, NULL, 1, 0, 0, 0, 0, 'Pessoas', NULL, '2025-01-10 00:00:00'"));
    open();
    auto *edit = child<MaskEdit>("DBEdit1");
    EXPECT_EQ(edit->text(), u"10/01/2025");
    // A pending change made before the bad date, to show later that refusing the date does not
    // discard the rest of the row.
    child<QCheckBox>("dbckbImoveis")->click();

    // Fits the mask, but 31 February does not exist, so it is refused on leaving the field and the
    // loaded date comes back.
    type(edit, QStringLiteral("31022025"));
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, u"Data Inválida !!");
    EXPECT_EQ(recorder->last().caption, u"Erro !!");
    EXPECT_EQ(edit->text(), u"10/01/2025");

    // Emptying the field empties the column; the other change of the row stays.
    edit->setFocus();
    // Selecting all and pressing one key clears the whole date. A blank date is valid and, unlike
    // 31/02/2025, raises no message.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    emit edit->editingFinished();
    EXPECT_TRUE(edit->isBlank());
    child<QPushButton>("xpbtSalvar")->click();
    EXPECT_TRUE(closed());
    // Counting the rows where the column IS NULL tells a real NULL from an empty or zero date.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_ZRV WHERE ZRV_DAT_INI_CTA_PAG IS NULL")), u"1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_TIP_ATU_IMO FROM TAB_ZRV")), u"1");
}

TEST_F(SettingsWindowDbTest, TheLastUpdateShowsItsDateAndTimeOrNothing)
{
    // The seconds are stored but the time field stops at the minutes.
    row(QStringLiteral("1, '2016-03-14 10:05:00', 0, 0, 0, 0, 0, NULL, NULL, NULL"));
    open();
    EXPECT_EQ(child<MaskEdit>("medDataUltAtu")->text(), u"14/03/2016");
    EXPECT_EQ(child<QLineEdit>("medHoraUltAtu")->text(), u"10:05");

    // Every activation reads the row again.
    exec(QStringLiteral("UPDATE TAB_ZRV SET ZRV_DAT_ULT_ATU = NULL, ZRV_TIP_CRS = 1"));
    // Nothing has been edited, so the activation may replace what is on screen with the changed
    // row.
    window->FormActivate();
    EXPECT_TRUE(child<MaskEdit>("medDataUltAtu")->isBlank());
    EXPECT_TRUE(child<QLineEdit>("medHoraUltAtu")->text().isEmpty());
    EXPECT_TRUE(child<QCheckBox>("dbckbCentroResult")->isChecked());
}

TEST_F(SettingsWindowDbTest, AFailedSaveKeepsTheWindowOpenWithTheErrorAndTheUsersValues)
{
    row(QStringLiteral("1, NULL, 0, 0, 0, 0, 0, NULL, NULL, NULL"));
    open();
    child<QCheckBox>("dbckbContasPagar")->click();
    type(child<QLineEdit>("dbedNomeArqCPag"), QStringLiteral("Pagar"));

    // The table cannot be written while it has another name.
    exec(QStringLiteral("ALTER TABLE TAB_ZRV RENAME TO TAB_ZRV_FORA"));
    // Fechar saves as well, so the failure must also stop it from closing the window and losing
    // the values.
    child<QPushButton>("xpbtFechar")->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("Erro gravando dados ..")))
        << recorder->last().text.toStdString();
    // The text after the fixed opening comes from the database and may vary, so the test asks only
    // that there is some.
    EXPECT_GT(recorder->last().text.size(), QStringLiteral("Erro gravando dados ..").size());
    EXPECT_EQ(recorder->last().caption, u"Erro !!");
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    // closed() first delivers any queued deletion, so false proves that none was requested.
    EXPECT_FALSE(closed());
    EXPECT_TRUE(window->isVisible());

    // Coming back to the window does not throw the user's values away.
    window->FormActivate();
    // An activation normally reads the row again; with unsaved changes it must leave the fields
    // alone, or the tick and the name would be lost.
    EXPECT_TRUE(child<QCheckBox>("dbckbContasPagar")->isChecked());
    EXPECT_EQ(child<QLineEdit>("dbedNomeArqCPag")->text(), u"Pagar");

    // Once the table is back the same values are saved.
    exec(QStringLiteral("ALTER TABLE TAB_ZRV_FORA RENAME TO TAB_ZRV"));
    // The failed attempt left the changes pending, so a second save writes them without anything
    // being typed again.
    child<QPushButton>("xpbtSalvar")->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_TIP_CTA_PAG FROM TAB_ZRV")), u"1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_NOM_ARQ_CPAG FROM TAB_ZRV")), u"Pagar");
}

TEST_F(SettingsWindowDbTest, TwoSwitchedOnModulesWithOneFileNameAreRefusedAndNothingIsSaved)
{
    row(QStringLiteral("7, NULL, 1, 1, 0, 0, 0, 'Pessoas', 'Imoveis', NULL"));
    open();
    // Differs from the stored Pessoas by a leading blank and by case, and still clashes: the
    // message names the common file as pessoas.csv.
    type(child<QLineEdit>("dbEdNomeArqImo"), QStringLiteral(" PESSOAS"));
    child<QPushButton>("xpbtSalvar")->click();

    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Os módulos de pessoas e de imóveis usam o mesmo arquivo pessoas.csv; "
                                                    "dê a cada módulo um nome de arquivo próprio."));
    EXPECT_FALSE(closed());
    // The refusal comes before anything is written, so the old name is still in the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_NOM_ARQ_IMO FROM TAB_ZRV")), u"Imoveis");

    // The same name on a module switched off is no clash.
    recorder->clear();
    // With Imóveis off just one module uses the file, so the same name is accepted and the save
    // goes through.
    child<QCheckBox>("dbckbImoveis")->click();
    child<QPushButton>("xpbtSalvar")->click();
    // The text after << is evaluated only if the check fails, so last() is not called on an empty
    // recorder.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZRV_TIP_ATU_IMO FROM TAB_ZRV")), u"0");
}
