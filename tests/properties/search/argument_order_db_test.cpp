// The calls the property search makes to the shared routines whose arguments other
// descriptions give in another order: the routine's own order holds at the call. The
// progress dialog of a search takes (maximum, minimum, position, message): the row count
// as its maximum, the bar at 0 from 0.

#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/services/session.h"
#include "properties/search/property_search_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// What the progress dialog showed when it appeared.
class EspiaProgresso : public QObject
{
public:
    EspiaProgresso() { qApp->installEventFilter(this); }
    ~EspiaProgresso() override { qApp->removeEventFilter(this); }

    int aberturas = 0;
    int minimo = -1;
    int maximo = -1;
    int posicao = -1;
    QString mensagem;
    QString contadorMaximo;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *d = qobject_cast<TfrmBarraDeProgresso *>(o)) {
                ++aberturas;
                minimo = d->ggBarraDeProgresso->minimum();
                maximo = d->ggBarraDeProgresso->maximum();
                posicao = d->ggBarraDeProgresso->value();
                mensagem = d->lbMensagem->text();
                contadorMaximo = d->lbQtdMaxima->text();
            }
        return false;
    }
};

class SearchArgumentOrderDbTest : public WindowDbTest<TFR_LOCIMO>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        rows().person(1).name("DIRETOR");
        exec("INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP, USU_TIP_USU_GER)"
             " VALUES (1, 1, 1, 0, 1)");
        exec("INSERT INTO TAB_LOG (LOG_ISN, LOG_DES_TIP) VALUES (1, 'RUA')");
        rows().property(10).status(5).street("RUA A").set("LOG_ISN", 1);
        rows().property(11).status(1).street("RUA B").set("LOG_ISN", 1);
        rows().property(12).status(1).street("RUA C").set("LOG_ISN", 1);
        gPesIsnUsuario = 1;
    }
};

} // namespace

TEST_F(SearchArgumentOrderDbTest, TheSearchsProgressDialogTakesMaximumMinimumPositionMessage)
{
    open();
    EspiaProgresso espia;
    window->BT_ATU->click();
    ASSERT_EQ(window->trvImoveis->topLevelItemCount(), 3);
    ASSERT_EQ(espia.aberturas, 1);
    EXPECT_EQ(espia.maximo, 3);
    EXPECT_EQ(espia.minimo, 0);
    EXPECT_EQ(espia.posicao, 0);
    EXPECT_EQ(espia.contadorMaximo, QStringLiteral("3"));
    EXPECT_EQ(espia.mensagem, QStringLiteral("Executando consulta. Aguarde ..."));
}
