// Qt's own dialogs in Brazilian Portuguese, and the program's icon.

#include "support/db_fixture.h"

#include "platform/ui/application_look.h"

#include <QApplication>
#include <QTranslator>
#include <gtest/gtest.h>

// Checks that the translators loaded for Qt's own dialogs replace the English texts, and that the
// program's icon can be drawn at 16 and 32 pixels. The application object outlives a test, so
// TearDown takes off the translators found among its direct children before the base class cleans
// up.
class ApplicationLookTest : public ZorvanTest
{
protected:
    void TearDown() override
    {
        // Later tests read Qt's texts untranslated.
        for (QTranslator *t : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
            // findChildren returned a list of its own, so deleting a child here does not disturb
            // the loop.
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        ZorvanTest::TearDown();
    }
};

TEST_F(ApplicationLookTest, QtDialogsSpeakPortuguese)
{
    ASSERT_TRUE(ui::loadQtTranslations(*qApp));
    struct Texto
    {
        const char *contexto;
        const char *ingles;
    };
    const Texto textos[] = {
        {"QFileDialog", "Look in:"},
        {"QFileDialog", "File &name:"},
        {"QFileDialog", "All Files (*)"},
        {"QPrintPreviewDialog", "Page setup"},
        {"QPrintDialog", "Print"},
    };
    for (const Texto &t : textos) {
        const QString traduzido = QCoreApplication::translate(t.contexto, t.ingles);
        EXPECT_FALSE(traduzido.isEmpty()) << t.ingles;
        // translate() hands back the source text when it finds no translation, so only this
        // comparison shows that one was loaded.
        EXPECT_NE(traduzido, QLatin1String(t.ingles)) << t.contexto << " " << t.ingles;
    }
}

TEST_F(ApplicationLookTest, TheProgramHasAnIconOfItsOwn)
{
    const QIcon icone = ui::programIcon();
    ASSERT_FALSE(icone.isNull());
    for (int lado : {16, 32})
        EXPECT_EQ(icone.pixmap(lado, lado).size(), QSize(lado, lado));
}
