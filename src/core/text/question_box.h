#pragma once
// The yes/no question every module asks before a change the user may regret.

#include <QString>

// A box with Yes and No, the icon by type (1 information, 2 question, 3 and 4 error); Yes
// is the focused button when `padrao` is 1, No otherwise. True on Yes. Any other type
// shows nothing and answers false.
bool fgMostraPergunta(const QString &text, const QString &caption, int tipo, int padrao);
