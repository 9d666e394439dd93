#pragma once
// A database test over the synchroniser's main window as the program shows it: the agency
// "Imobiliária Horizonte" (CPF/CNPJ 45321876000178) with its parameters loaded, the four tool
// windows registered, the window shown at its start size. click() opens a tool window as
// the user does, by its picture.

#include "db_fixture.h"

#include "core/services/parameters.h"
#include "sync/about_window.h"
#include "sync/history_window.h"
#include "sync/main_window.h"
#include "sync/settings_window.h"
#include "sync/update_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <memory>

class MainWindowToolsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        rows().person(1).name(QStringLiteral("Imobiliária Horizonte")).cnpj(QStringLiteral("45321876000178"));
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PES_ISN_ADM", 1);
        fgRegistraJanelaConfiguracoes();
        fgRegistraJanelaAtualizacao();
        fgRegistraJanelaHistorico();
        fgRegistraJanelaSobre();
        principal = std::make_unique<TfrmPrincipal>();
        principal->resize(1086, 592);
        principal->show();
        principal->FormActivate();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        principal.reset();
        for (auto janela : {JanelaSincronizador::Configuracoes, JanelaSincronizador::Atualizacao,
                            JanelaSincronizador::Historico, JanelaSincronizador::Sobre})
            fgRegistraJanela(janela, {});
        gCnpjEmpresa.clear();
        gNomeAdministradora.clear();
        DbTest::TearDown();
    }

    // Clicks a picture of the main window and gives the window it opened, once the events
    // of the click have run.
    QMdiSubWindow *click(const char *picture)
    {
        principal->findChild<QToolButton *>(QLatin1String(picture))->click();
        QApplication::processEvents();
        const QList<QMdiSubWindow *> subs = principal->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        return subs.isEmpty() ? nullptr : subs.last();
    }

    // The MDI area the tool windows live in.
    QRect area() const { return principal->mdiArea()->viewport()->rect(); }

    std::unique_ptr<TfrmPrincipal> principal;
};
