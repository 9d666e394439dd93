/*
 * Creates a context menu that ticks, unticks or inverts all the check boxes of a group through
 * fgMarcaCheckBoxes.
 */
#include "contracts/search/status_menu.h"

#include "core/forms/form_helpers.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>

QMenu *criaMenuMarcacoes(QWidget *dono, QGroupBox *grupo, const char *nomeMenu)
{
    auto *menu = new QMenu(dono);
    menu->setObjectName(QString::fromLatin1(nomeMenu));
    const auto item = [&](const char *nome, const QString &texto, int operacao) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        // Captures by value, since `operacao` is gone when the action fires; `grupo` as context
        // drops the connection if the group is destroyed.
        QObject::connect(a, &QAction::triggered, grupo, [grupo, operacao] { fgMarcaCheckBoxes(operacao, grupo); });
    };
    item("pmniMarcarTodos", QStringLiteral("&Marcar todos"), 1);
    item("pmniDesmarcarTodos", QStringLiteral("&Desmarcar todos"), 2);
    item("pmniInverterMarcacoes", QStringLiteral("&Inverter marcações"), 3);
    // Without this policy Qt doesn't emit customContextMenuRequested.
    grupo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grupo, &QWidget::customContextMenuRequested, menu,
                     [menu, grupo](const QPoint &pt) { menu->popup(grupo->mapToGlobal(pt)); });
    return menu;
}
