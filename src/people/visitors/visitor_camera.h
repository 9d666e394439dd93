#pragma once
// The video camera of the visitor record: a live preview and the frame it shows taken as
// a picture. It works through Qt Multimedia on a machine that has a camera; a program
// built without Qt Multimedia, or a machine without a camera, says so when started.

#include <QImage>
#include <QWidget>

#include <memory>

class TVideoCap : public QWidget
{
    Q_OBJECT

public:
    explicit TVideoCap(QWidget *parent = nullptr);
    ~TVideoCap() override;

    // Whether the machine has a camera, asked of the system's video devices before any
    // media pipeline is built (none is built on a machine without one).
    static bool HaCamera();

    // Starts the preview of the first camera; false with the reason in *erro. The preview's
    // video output is made here, the first time a camera is found.
    bool IniciaPreview(QString *erro);
    void ParaPreview();
    bool EmPreview() const { return m_emPreview; }
    // The frame the preview shows; a null image with the reason in *erro.
    QImage CapturaQuadro(QString *erro);

private:
    struct Camera;
    std::unique_ptr<Camera> m_camera;
    bool m_emPreview = false;
};
