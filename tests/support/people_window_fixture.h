#pragma once
// The people search as the people tests open it: a director (who holds every right) logged
// in, the window found by its components' names. The tools it hands its result to are
// registered by a test that needs them and unregistered after it.

#include "support/builders.h"
#include "support/window_fixture.h"

#include "core/dialogs/progress_dialog.h"
#include "core/nodes/editor_registry.h"
#include "core/services/session.h"
#include "people/search/people_search.h"
#include "people/handover/people_tools.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

class PeopleWindowDbTest : public WindowDbTest<TFR_LOCPES>
{
protected:
    void SetUp() override
    {
        WindowDbTest::SetUp();
        rows().person(1).name("DIRETOR");
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)"});
        gPesIsnUsuario = 1;
    }

    void TearDown() override
    {
        for (const char *janela : {"TfrmAtualizacaoDealerNet", "TfrmArquivoProprietarios", "TfrmArquivoSerasa",
                                   "TfrmAtualizaPessoasInternet", "TfrmSenhaWeb"})
            fgRegistraFerramentaPessoas(QLatin1String(janela), {});
        fgRegistraCadastro(QStringLiteral("TFR_CADPES"), {});   // the person editor registers with the tools
        WindowDbTest::TearDown();
    }

    // Everyone, in the search's order (the window is opened first when needed).
    void pesquisaTodos()
    {
        if (!window)
            open();
        window->ED_NOM->setText(QString());
        window->BT_ATU->click();
    }

    // "Cancelar" of the progress dialog pressed as soon as the event loop runs: the run
    // sees it at its next update.
    static void cancelaProgresso()
    {
        QTimer::singleShot(0, [] {
            if (frmBarraDeProgresso)
                frmBarraDeProgresso->btComando->click();
        });
    }
};
