#pragma once
// A tree or list filled with many rows at once: while the object lives the view neither
// paints nor sorts, so a row costs its data alone, however often the message pump runs
// during the filling. When it goes, on every path out, the view sorts again as it did
// before (the rows once) and is painted once.

#include <QPointer>
#include <QTreeView>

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
    }
    ~PreenchimentoArvore()
    {
        if (!m_arvore)
            return;
        m_arvore->setSortingEnabled(m_ordenava);
        m_arvore->setUpdatesEnabled(m_pintava);
    }
    PreenchimentoArvore(const PreenchimentoArvore &) = delete;
    PreenchimentoArvore &operator=(const PreenchimentoArvore &) = delete;

private:
    QPointer<QTreeView> m_arvore;
    bool m_pintava = false;
    bool m_ordenava = false;
};
