#pragma once
// A database test over one of the program's windows: the window opened as the main window
// opens it (created, shown, activated), its components found by their names, and the window
// freed after the test unless it has already freed itself.

#include "db_fixture.h"

#include <QPointer>

template <class Window>
class WindowDbTest : public DbTest
{
protected:
    void TearDown() override
    {
        delete window.data();
        DbTest::TearDown();
    }

    void open()
    {
        window = new Window;
        window->show();
        window->FormActivate();
    }

    template <typename T>
    T *child(const char *name) const
    {
        T *w = window->template findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QPointer<Window> window;
};
