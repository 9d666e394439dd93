/*
 * Shows a Yes/No box with an icon chosen by number and reduces the answer to a bool, so an unknown
 * number looks to the caller like a No.
 */
#include "core/text/question_box.h"

#include "platform/ui/messages.h"

bool fgMostraPergunta(const QString &text, const QString &caption, int tipo, int padrao)
{
    ui::Icon icon;
    switch (tipo) {
    case 1: icon = ui::Icon::Information; break;
    case 2: icon = ui::Icon::Question; break;
    case 3: case 4: icon = ui::Icon::Error; break;
    default: return false;
    }
    const ui::Answer padraoResposta = padrao == 1 ? ui::Answer::Yes : ui::Answer::No;
    return ui::ask(text, caption, icon, ui::Buttons::YesNo, padraoResposta) == ui::Answer::Yes;
}
