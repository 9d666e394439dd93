/*
 * Shows the first camera's picture in a widget and turns a single capture into a QImage.
 * IniciaPreview builds the session, camera and capture objects once and starts them. CapturaQuadro
 * needs that running preview and waits for the asynchronous capture to answer. ParaPreview stops
 * the camera but keeps the objects for the next start. Built without multimedia support, the same
 * methods report that there is no camera.
 */
#include "people/visitors/visitor_camera.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#ifdef ZORVAN_HAS_MULTIMEDIA
#include <QCamera>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoWidget>
#endif

namespace {

const QString kSemCamera = QStringLiteral("Nenhuma câmera disponível neste computador. Inclua a foto a partir de um arquivo.");

} // namespace

#ifdef ZORVAN_HAS_MULTIMEDIA
struct TVideoCap::Camera
{
    // Made when a camera is found: the session builds the media framework's pipeline.
    std::unique_ptr<QMediaCaptureSession> sessao;
    // Members are destroyed in reverse order, so the capture and the camera go before the session
    // that refers to them.
    std::unique_ptr<QCamera> camera;
    std::unique_ptr<QImageCapture> captura;
    // Owned by the widget tree, not by this struct.
    QVideoWidget *video = nullptr;
};
#else
struct TVideoCap::Camera
{
};
#endif

TVideoCap::TVideoCap(QWidget *parent) : QWidget(parent), m_camera(std::make_unique<Camera>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The preview's place; the video output comes when a camera is started.
    auto *aviso = new QLabel(this);
    aviso->setObjectName(QStringLiteral("VideoCapAviso"));
    aviso->setAlignment(Qt::AlignCenter);
    layout->addWidget(aviso);
}

bool TVideoCap::HaCamera()
{
    // Video capture devices show as /dev/video*; without one, asking the media framework
    // would only build pipelines that complain on the standard error.
    if (QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System | QDir::Files).isEmpty())
        return false;
#ifdef ZORVAN_HAS_MULTIMEDIA
    return !QMediaDevices::videoInputs().isEmpty();
#else
    return false;
#endif
}

TVideoCap::~TVideoCap()
{
    // The camera is stopped while m_camera still exists; the members are destroyed after this
    // body.
    ParaPreview();
}

bool TVideoCap::IniciaPreview(QString *erro)
{
#ifdef ZORVAN_HAS_MULTIMEDIA
    if (!HaCamera()) {
        *erro = kSemCamera;
        return false;
    }
    // A camera unplugged since HaCamera() gives an empty list here, and cameras.front() below
    // needs at least one entry.
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty()) {
        *erro = kSemCamera;
        return false;
    }
    if (!m_camera->video) {
        if (QWidget *aviso = findChild<QLabel *>(QStringLiteral("VideoCapAviso")))
            aviso->hide();
        m_camera->video = new QVideoWidget(this);
        m_camera->video->setObjectName(QStringLiteral("VideoCapPreview"));
        layout()->addWidget(m_camera->video);
    }
    if (!m_camera->camera) {
        m_camera->sessao = std::make_unique<QMediaCaptureSession>();
        m_camera->camera = std::make_unique<QCamera>(cameras.front());
        m_camera->captura = std::make_unique<QImageCapture>();
        m_camera->sessao->setCamera(m_camera->camera.get());
        m_camera->sessao->setImageCapture(m_camera->captura.get());
        m_camera->sessao->setVideoOutput(m_camera->video);
    }
    // start() returns nothing, so a failure shows only through error(); m_emPreview is set after
    // that test.
    m_camera->camera->start();
    if (m_camera->camera->error() != QCamera::NoError) {
        *erro = m_camera->camera->errorString();
        return false;
    }
    m_emPreview = true;
    return true;
#else
    *erro = kSemCamera;
    return false;
#endif
}

void TVideoCap::ParaPreview()
{
#ifdef ZORVAN_HAS_MULTIMEDIA
    if (m_camera && m_camera->camera)
        m_camera->camera->stop();
#endif
    m_emPreview = false;
}

QImage TVideoCap::CapturaQuadro(QString *erro)
{
#ifdef ZORVAN_HAS_MULTIMEDIA
    if (!m_emPreview || !m_camera->captura) {
        *erro = kSemCamera;
        return {};
    }
    QImage quadro;
    QString falha;
    // The capture answers through signals, so a local event loop holds this call until a picture,
    // an error or the time limit arrives.
    QEventLoop espera;
    QImageCapture *captura = m_camera->captura.get();
    auto c1 = connect(captura, &QImageCapture::imageCaptured, &espera, [&](int, const QImage &imagem) {
        quadro = imagem;
        espera.quit();
    });
    auto c2 = connect(captura, &QImageCapture::errorOccurred, &espera,
                      [&](int, QImageCapture::Error, const QString &texto) {
                          falha = texto;
                          espera.quit();
                      });
    // With the loop as its context the timer ends with it. Ten seconds without an answer leave
    // both quadro and falha empty, which gives the general message below.
    QTimer::singleShot(10000, &espera, &QEventLoop::quit);
    if (captura->capture() < 0)
        falha = captura->errorString();
    else
        espera.exec();
    // The capture object outlives this call while the lambdas refer to its local variables, so
    // both connections are cut before returning.
    disconnect(c1);
    disconnect(c2);
    if (quadro.isNull())
        *erro = falha.isEmpty() ? QStringLiteral("A câmera não entregou a imagem.") : falha;
    return quadro;
#else
    *erro = kSemCamera;
    return {};
#endif
}
