#pragma once
// The modal event notification as the tests meet it: its text read and the box closed as
// soon as it is up.

#include "core/services/event_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>

// Reads the modal event notification once it is up and closes it.
inline void fechaNotificacao(QString &mensagem)
{
    QTimer::singleShot(0, [&mensagem] {
        auto *dialogo = qobject_cast<TfrmEvento *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        mensagem = dialogo->lbMensagem->text();
        dialogo->BT_OK->click();
    });
}
