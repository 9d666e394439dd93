// The test programs' entry: a QApplication on the offscreen platform, so windows can be
// built and clicked without a display.
#include "db_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {
struct DropDatabases : ::testing::Environment
{
    void TearDown() override { dropTestDatabases(); }
};

// A test answers its modal windows from a timer. When that answer never comes (the window
// opened later than the test expected, or not the one it expected), the window would wait
// for a click forever: after twenty seconds it is named as a failure and closed, so the
// program goes on and says which window it was.
void vigiaJanelasModais(QApplication &app)
{
    auto *vigia = new QTimer(&app);
    auto aberta = std::make_shared<QPointer<QWidget>>();
    auto desde = std::make_shared<int>(0);
    QObject::connect(vigia, &QTimer::timeout, &app, [aberta, desde] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != aberta->data()) {
            *aberta = modal;
            *desde = 0;
            return;
        }
        if (!modal || ++*desde < 40)
            return;
        ADD_FAILURE() << "modal window left open with no answer: " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\" (" << modal->objectName().toStdString() << ")";
        *desde = 0;
        if (auto *dialogo = qobject_cast<QDialog *>(modal))
            dialogo->reject();
        else
            modal->close();
    });
    vigia->start(500);
}
} // namespace

int main(int argc, char **argv)
{
    // As the program does: a write to a pipe whose reader went away fails with its error.
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sincronizador Zorvan"));
    ::testing::InitGoogleTest(&argc, argv);
    vigiaJanelasModais(app);
    ::testing::AddGlobalTestEnvironment(new DropDatabases);
    return RUN_ALL_TESTS();
}
