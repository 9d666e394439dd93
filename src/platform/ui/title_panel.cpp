/*
 * Builds the title strip and hands it back; the caption belongs to the panel and the panel to
 * `parent`, so the pointer stored in `label` is good only while the panel lives.
 */
#include "platform/ui/title_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace ui {

QFrame *titlePanel(QWidget *parent, const QString &panelName, const QString &labelName, const QString &text,
                   QLabel **label)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(panelName);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto *caption = new QLabel(text, panel);
    caption->setObjectName(labelName);
    caption->setAlignment(Qt::AlignCenter);
    // Starts from the label's own font, so only the weight changes.
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(caption);
    if (label)
        *label = caption;
    return panel;
}

} // namespace ui
