#pragma once
// What every window of the program shares from the start: Qt's own dialogs (file, print,
// page setup, preview) in Brazilian Portuguese, and the program's icon on every window
// and MDI child instead of the toolkit's logo.

#include <QIcon>

class QCoreApplication;

namespace ui {

// Installs Qt's Brazilian Portuguese translations (qtbase_pt_BR, and qtmultimedia_pt_BR
// when present) from Qt's translations folder. False when qtbase_pt_BR could not be loaded
// (the dialogs then stay in English).
bool loadQtTranslations(QCoreApplication &app);

// The program's icon, drawn at run time.
QIcon programIcon();

} // namespace ui
