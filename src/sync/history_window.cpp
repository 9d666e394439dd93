/*
 * Builds the window that the main window opens from its "Histórico" picture, with a three-column
 * list above a panel holding the close button. The constructor lays everything out, and a factory
 * registered beforehand lets the main window create it on demand.
 */
#include "sync/history_window.h"

#include "sync/main_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmHistoricoAtualizacoes::TfrmHistoricoAtualizacoes(QWidget *parent) : MdiChildWindow(parent)
{
    setObjectName(QStringLiteral("frmHistoricoAtualizacoes"));
    setWindowTitle(QStringLiteral("Histórico de Atualizações"));

    // A list in report style: one line per update, no tree.
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setColumnCount(3);
    // The two first captions keep their leading blanks, as the list has always shown them.
    ListView1->setHeaderLabels({QStringLiteral("     Data e hora"), QStringLiteral("     Descrição"),
                                QStringLiteral("Qtde de registros")});
    ListView1->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    // Header views of a tree stretch their last column by default, which would override the 120
    // pixels given to column 2 below.
    ListView1->header()->setStretchLastSection(false);
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 300);
    ListView1->setColumnWidth(2, 120);

    auto *pnBotoes = new QFrame(this);
    pnBotoes->setObjectName(QStringLiteral("pnBotoes"));
    pnBotoes->setFrameShape(QFrame::StyledPanel);
    xpbtFechar = new QPushButton(QStringLiteral("Fechar"), pnBotoes);
    xpbtFechar->setObjectName(QStringLiteral("xpbtFechar"));
    auto *botoes = new QHBoxLayout(pnBotoes);
    botoes->addStretch(1);
    botoes->addWidget(xpbtFechar);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    // Stretch 1 gives the list all the spare height, so the button panel keeps its own.
    principal->addWidget(ListView1, 1);
    principal->addWidget(pnBotoes);

    connect(xpbtFechar, &QPushButton::clicked, this, &TfrmHistoricoAtualizacoes::xpbtFecharClick);
    resize(640, 400);
}

// Nothing is deleted by hand: the list and the panel are children of this window and the button is
// a child of the panel, so Qt frees them with it.
TfrmHistoricoAtualizacoes::~TfrmHistoricoAtualizacoes() = default;

void TfrmHistoricoAtualizacoes::xpbtFecharClick()
{
    close();
}

void fgRegistraJanelaHistorico()
{
    // The factory runs at each opening, so two clicks give two separate windows. Each starts
    // without a parent; abreJanela hands it to the MDI area, whose subwindow owns it and is
    // deleted on close.
    fgRegistraJanela(JanelaSincronizador::Historico, [] { return new TfrmHistoricoAtualizacoes; });
}
