#pragma once
// The wait cursor of a long step: shown while the object lives, the previous cursor back
// when it goes, on every path out.

#include <QApplication>

class CursorEspera
{
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};
