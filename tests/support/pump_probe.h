#pragma once
// A long loop watched by a test: the clock of the message pump of long loops
// (platform/ui/pump.h) replaced by one the test moves, and the paintings of chosen widgets
// counted. With the clock standing still the pump of such a loop turns once, at the start;
// moved by the test at every row it stands for rows that take that long.

#include "core/dialogs/progress_dialog.h"
#include "platform/ui/pump.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

// The pump's clock while the object lives, in milliseconds: it moves only when the test
// moves it.
class RelogioDaBomba
{
public:
    RelogioDaBomba() { ui::setPumpClock([this] { return agora; }); }
    ~RelogioDaBomba() { ui::setPumpClock({}); }
    RelogioDaBomba(const RelogioDaBomba &) = delete;
    RelogioDaBomba &operator=(const RelogioDaBomba &) = delete;

    qint64 agora = 0;
};

// Counts, while it lives, the paint events of the widgets `conta` takes.
class ContaPinturas : public QObject
{
public:
    explicit ContaPinturas(std::function<bool(const QWidget *)> conta) : m_conta(std::move(conta))
    {
        qApp->installEventFilter(this);
    }
    ~ContaPinturas() override { qApp->removeEventFilter(this); }

    int pinturas = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && m_conta(static_cast<QWidget *>(o)))
            ++pinturas;
        return false;
    }

private:
    std::function<bool(const QWidget *)> m_conta;
};

// The counter of the progress dialog ("lbQtdAtual"), painted at each turn of the pump that
// follows a new position.
inline bool fgContadorDoProgresso(const QWidget *w)
{
    return w->objectName() == QLatin1String("lbQtdAtual");
}

// Calls `aCada` with the number of top-level nodes each time nodes are added at the top
// of `arvore`, while the object lives: a filling's rows, one by one.
class AcompanhaNos : public QObject
{
public:
    AcompanhaNos(QTreeWidget *arvore, std::function<void(int)> aCada) : m_aCada(std::move(aCada))
    {
        QObject::connect(arvore->model(), &QAbstractItemModel::rowsInserted, this,
                         [this, arvore](const QModelIndex &pai) {
                             if (!pai.isValid())
                                 m_aCada(arvore->topLevelItemCount());
                         });
    }

private:
    std::function<void(int)> m_aCada;
};

// A search that fills `arvore`, watched.
struct PreenchimentoVigiado
{
    int nos = 0;                // top-level nodes at the end
    int pinturasArvore = 0;     // paintings of the tree during the search
    int pinturasContador = 0;   // paintings of the progress dialog's counter during it
    bool pintadaDepois = false; // the tree painted after the search
};

// The cases every long filling passes: the pump's clock standing still (the pump turns at
// the first row only), and rows of 10 ms each with "Cancelar" pressed at row 100.
struct CasoPreenchimento
{
    const char *what;
    qint64 msPorLinha;
    int cancelaNaLinha;   // 0: not pressed
};
inline constexpr CasoPreenchimento kCasosPreenchimento[] = {
    {"the pump's clock standing still", 0, 0},
    {"rows of 10 ms, \"Cancelar\" pressed at row 100", 10, 100},
};

// Runs `busca`, which fills `arvore`, with the pump's clock moved by the case's time at
// every top-level node added and the progress dialog's "Cancelar" pressed (the press
// waiting in the event queue, as a user's does) when the case's row is added.
inline PreenchimentoVigiado fgVigiaPreenchimento(QTreeWidget *arvore, const std::function<void()> &busca,
                                                 const CasoPreenchimento &caso)
{
    QApplication::processEvents();   // what was pending before the search
    PreenchimentoVigiado r;
    RelogioDaBomba relogio;
    ContaPinturas pinturasArvore([arvore](const QWidget *w) { return w == arvore->viewport(); });
    ContaPinturas pinturasContador(fgContadorDoProgresso);
    {
        AcompanhaNos linhas(arvore, [&](int n) {
            relogio.agora += caso.msPorLinha;
            if (n == caso.cancelaNaLinha && frmBarraDeProgresso) {
                QPushButton *botao = frmBarraDeProgresso->btComando;
                QMetaObject::invokeMethod(botao, [botao] { botao->click(); }, Qt::QueuedConnection);
            }
        });
        busca();
    }
    r.nos = arvore->topLevelItemCount();
    r.pinturasArvore = pinturasArvore.pinturas;
    r.pinturasContador = pinturasContador.pinturas;
    r.pintadaDepois = QTest::qWaitFor([&] { return pinturasArvore.pinturas > r.pinturasArvore; });
    return r;
}

// What every case must show for a search of `linhas` rows: the tree and the progress
// dialog's counter painted at the turns of the pump (the tree in blocks), not at every
// row, and the tree painted after the search; a cancel seen within a tenth of a second of
// the rows that followed it.
inline void fgConferePreenchimento(const CasoPreenchimento &caso, const PreenchimentoVigiado &r, int linhas)
{
    EXPECT_TRUE(r.pintadaDepois);
    EXPECT_EQ(frmBarraDeProgresso.data(), nullptr);
    if (caso.cancelaNaLinha > 0) {
        EXPECT_GT(r.nos, caso.cancelaNaLinha);
        EXPECT_LE(r.nos, caso.cancelaNaLinha + 100 / caso.msPorLinha + 1);
        EXPECT_LT(r.pinturasContador, r.nos / 2);
        EXPECT_GT(r.pinturasArvore, 0);   // shown in blocks while it was filled
        EXPECT_LT(r.pinturasArvore, r.nos / 2);
    } else {
        EXPECT_EQ(r.nos, linhas);
        EXPECT_LE(r.pinturasContador, 2);   // the one turn of the pump, at the first row
        EXPECT_LE(r.pinturasArvore, 2);
    }
}
