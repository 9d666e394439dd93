// The visitor record's camera on a machine without one: refused with its message before any
// media pipeline is built, and nothing written to the standard error.

#include "support/db_fixture.h"

#include "people/visitors/visitor_camera.h"

#include <QFile>
#include <QTemporaryFile>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// What the code between construction and destruction writes to the standard error.
class CapturaStderr
{
public:
    CapturaStderr()
    {
        m_arquivo.open();
        std::fflush(stderr);
        m_original = dup(STDERR_FILENO);
        dup2(m_arquivo.handle(), STDERR_FILENO);
    }
    ~CapturaStderr() { restaura(); }
    QByteArray texto()
    {
        restaura();
        QFile f(m_arquivo.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    void restaura()
    {
        if (m_original < 0)
            return;
        std::fflush(stderr);
        dup2(m_original, STDERR_FILENO);
        close(m_original);
        m_original = -1;
    }
    QTemporaryFile m_arquivo;
    int m_original = -1;
};

} // namespace

class VisitorCameraTest : public ZorvanTest
{
};

TEST_F(VisitorCameraTest, WithoutACameraNothingIsBuiltAndNothingIsPrinted)
{
    if (TVideoCap::HaCamera())
        GTEST_SKIP() << "this machine has a camera";
    QByteArray saida;
    {
        CapturaStderr captura;
        {
            QWidget janela;
            auto *camera = new TVideoCap(&janela);
            janela.show();
            QString erro;
            EXPECT_FALSE(camera->IniciaPreview(&erro));
            EXPECT_EQ(erro, QStringLiteral("Nenhuma câmera disponível neste computador. Inclua a foto a partir de um arquivo."));
            EXPECT_FALSE(camera->EmPreview());
            EXPECT_EQ(camera->findChild<QWidget *>(QStringLiteral("VideoCapPreview")), nullptr);
            EXPECT_TRUE(camera->CapturaQuadro(&erro).isNull());
        }
        saida = captura.texto();
    }
    EXPECT_FALSE(saida.contains("GStreamer")) << saida.toStdString();
    EXPECT_FALSE(saida.contains("CRITICAL")) << saida.toStdString();
}
