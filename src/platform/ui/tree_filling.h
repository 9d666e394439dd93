#pragma once
// A tree or list filled with many rows at once: while the object lives the view neither
// sorts nor paints between two turns of the message pump, so a row costs its data alone.
// At each turn (ui::pump, which a long loop runs a few times a second) the view is painted
// with the rows it has so far: it is shown in blocks, never once per row. When the object
// goes, on every path out, the view sorts again as it did before (the rows once) and is
// painted.

#include <QPointer>
#include <QTreeView>

#include <algorithm>
#include <vector>

class PreenchimentoArvore
{
public:
    explicit PreenchimentoArvore(QTreeView *arvore)
        : m_arvore(arvore),
          m_pintava(arvore && arvore->updatesEnabled()),
          m_ordenava(arvore && arvore->isSortingEnabled())
    {
        if (!arvore)
            return;
        arvore->setSortingEnabled(false);
        arvore->setUpdatesEnabled(false);
        emAndamento().push_back(this);
    }
    ~PreenchimentoArvore()
    {
        auto &vivos = emAndamento();
        vivos.erase(std::remove(vivos.begin(), vivos.end(), this), vivos.end());
        if (!m_arvore)
            return;
        m_arvore->setSortingEnabled(m_ordenava);
        m_arvore->setUpdatesEnabled(m_pintava);
    }
    PreenchimentoArvore(const PreenchimentoArvore &) = delete;
    PreenchimentoArvore &operator=(const PreenchimentoArvore &) = delete;

    // Called by the pump around the events of each turn: before them (`antes` true) the
    // views being filled may paint, after them they hold their painting again.
    static void NaVoltaDaBomba(bool antes)
    {
        for (PreenchimentoArvore *p : std::vector<PreenchimentoArvore *>(emAndamento()))
            if (p->m_arvore && p->m_pintava)
                p->m_arvore->setUpdatesEnabled(antes);
    }

private:
    static std::vector<PreenchimentoArvore *> &emAndamento()
    {
        static std::vector<PreenchimentoArvore *> vivos;
        return vivos;
    }

    QPointer<QTreeView> m_arvore;
    bool m_pintava = false;
    bool m_ordenava = false;
};
