#pragma once
// TALabel: a label that draws its caption at any angle (Angle in tenths of a degree,
// counter-clockwise). Without auto-size the text is centred on the label; with auto-size
// the label takes the size of the turned text plus a margin of 2 on each side.

#include <QLabel>

class TALabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int Angle READ Angle WRITE setAngle)

public:
    explicit TALabel(QWidget *parent = nullptr);

    // The caption; hides QLabel::setText so the auto-size follows it.
    void setText(const QString &caption);

    int Angle() const { return m_angle; }
    // Brought into 0 .. 3599 by adding or taking 3600; repaints.
    void setAngle(int angle);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // A transparent label does not fill its area before drawing.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);

    // Where the text starts (the top-left corner of the unturned text) in the label.
    QPoint textOrigin() const;
    // The size an auto-sized label takes for its caption, font and angle.
    QSize autoSizeExtent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSizeF textExtent() const;
    void applyAutoSize();

    int m_angle = 0;
    bool m_autoSize = true;
    bool m_transparent = false;
};
