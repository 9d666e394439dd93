/*
 * Draws a caption turned about its top-left corner and sizes the label to fit it. The setters and
 * font changes pass through applyAutoSize, which resizes the label to the box around the turned
 * text while auto-size is on. Painting asks textOrigin for the pivot, which must agree with
 * autoSizeExtent: both use the same text measure and the same truncation.
 */
#include "core/dialogs/rotated_label.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Truncates toward zero, so 20.9 gives 20 and -2.7 gives -2.
int cut(double v)
{
    return int(std::trunc(v));
}

} // namespace

TALabel::TALabel(QWidget *parent) : QLabel(parent)
{
    setFont(QFont(QStringLiteral("Arial")));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    applyAutoSize();
}

void TALabel::setAngle(int angle)
{
    // For example, -900 becomes 2700 and 3600 becomes 0. textOrigin compares the angle with
    // quadrant limits and relies on this range.
    while (angle < 0)
        angle += 3600;
    while (angle >= 3600)
        angle -= 3600;
    m_angle = angle;
    applyAutoSize();
    update();
}

void TALabel::setText(const QString &caption)
{
    QLabel::setText(caption);
    applyAutoSize();
}

void TALabel::setAutoSize(bool on)
{
    m_autoSize = on;
    applyAutoSize();
    update();
}

void TALabel::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

QSizeF TALabel::textExtent() const
{
    const QFontMetrics fm(font());
    // An empty caption is measured as one blank, so the label never shrinks to nothing.
    const QString caption = text().isEmpty() ? QStringLiteral(" ") : text();
    return QSizeF(fm.horizontalAdvance(caption), fm.height());
}

QSize TALabel::autoSizeExtent() const
{
    const QSizeF t = textExtent();
    const double theta = m_angle * kPi / 1800.0;
    const double c = std::fabs(std::cos(theta));
    const double s = std::fabs(std::sin(theta));
    // The box around a turned rectangle, plus 2 on each side. A text of 100 by 20 at 900 (90
    // degrees) gives 24 by 104.
    return QSize(cut(c * t.width() + s * t.height()) + 4, cut(s * t.width() + c * t.height()) + 4);
}

QPoint TALabel::textOrigin() const
{
    const QSizeF t = textExtent();
    const double theta = m_angle * kPi / 1800.0;
    // Starts at the label's centre and goes back by half the turned text. At angle 0, a 100 by 20
    // text in a 200 by 50 label starts at (50, 15).
    if (!m_autoSize) {
        const double x = width() / 2.0 - std::cos(theta) * t.width() / 2.0 - std::sin(theta) * t.height() / 2.0;
        const double y = height() / 2.0 - std::cos(theta) * t.height() / 2.0 + std::sin(theta) * t.width() / 2.0;
        return QPoint(cut(x), cut(y));
    }
    const double c = std::fabs(std::cos(theta));
    const double s = std::fabs(std::sin(theta));
    // The pivot moves by quadrant so that the turned text stays inside the margin. For a 100 by 20
    // text, 900 gives (2, 102), with the text running upwards, and 1800 gives (102, 22), with the
    // text upside down.
    int x = 2;
    int y = 2;
    if (m_angle >= 901 && m_angle <= 2699)
        x += cut(c * t.width());
    if (m_angle > 1800)
        x += cut(s * t.height());
    if (m_angle < 1800)
        y += cut(s * t.width());
    if (m_angle > 900 && m_angle < 2700)
        y += cut(c * t.height());
    return QPoint(x, y);
}

QSize TALabel::sizeHint() const
{
    return m_autoSize ? autoSizeExtent() : QLabel::sizeHint();
}

QSize TALabel::minimumSizeHint() const
{
    return m_autoSize ? autoSizeExtent() : QLabel::minimumSizeHint();
}

void TALabel::applyAutoSize()
{
    // With auto-size off the label keeps its present size, and textOrigin centres the text in it.
    if (!m_autoSize)
        return;
    resize(autoSizeExtent());
    updateGeometry();
}

void TALabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyAutoSize();
}

void TALabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), palette().color(backgroundRole()));
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QPoint origin = textOrigin();
    p.translate(origin);
    // QPainter turns clockwise for positive degrees, hence the minus sign; the division converts
    // tenths. Translating first makes the origin the pivot.
    p.rotate(-m_angle / 10.0);
    // drawText places the baseline, so the ascent moves the text down until its top-left corner
    // lies on the origin.
    p.drawText(QPoint(0, QFontMetrics(font()).ascent()), text());
}
