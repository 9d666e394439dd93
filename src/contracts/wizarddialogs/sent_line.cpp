/*
 * Places a send button on a picker's bottom panel and ties the picker's OK to closing the
 * items-sent window.
 */
#include "contracts/wizarddialogs/sent_line.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

QPushButton *fgCriaBotaoEnviar(TFR_LOC &picker, const QString &texto)
{
    auto *enviar = new QPushButton(picker.style()->standardIcon(QStyle::SP_ArrowRight), texto, picker.PN_BOT);
    enviar->setObjectName(QStringLiteral("BT_ENV"));
    enviar->setAutoDefault(false);
    enviar->setEnabled(false);
    // Inserting at OK's index moves OK one place right; without a horizontal layout the button
    // keeps its parent but gets no place.
    if (auto *rodape = qobject_cast<QHBoxLayout *>(picker.PN_BOT->layout()))
        rodape->insertWidget(rodape->indexOf(picker.BT_OK), enviar);
    QObject::connect(picker.BT_OK, &QPushButton::clicked, &picker, [] { fgFechaItensEnviados(); });
    return enviar;
}
