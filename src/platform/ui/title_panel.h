#pragma once
// The title strip of a window: a raised panel holding one bold caption, centred.

#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace ui {

// The panel is named `panelName` and its caption `labelName`; `label`, when given,
// receives the caption.
QFrame *titlePanel(QWidget *parent, const QString &panelName, const QString &labelName, const QString &text,
                   QLabel **label = nullptr);

} // namespace ui
