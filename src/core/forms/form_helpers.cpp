/*
 * Checks that record windows run around a save: one function stops at the first blank mandatory
 * field and names it to the user, the other applies one operation to the check boxes of a group.
 */
#include "core/forms/form_helpers.h"

#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>

bool fgVerificaCamposObrigatorios(const DataSetFields &campos)
{
    for (const DataSetField &campo : campos) {
        if (!(campo.visible || campo.required) || campo.calculated || campo.readOnly)
            continue;
        if (campo.displayText().trimmed().isEmpty()) {
            ui::showMessage(QStringLiteral("Campo '") + campo.displayLabel() + QStringLiteral("' é obrigatório!"),
                            QStringLiteral("Erro"), ui::Icon::Error);
            return false;
        }
    }
    return true;
}

void fgMarcaCheckBoxes(int operacao, QGroupBox *grupo)
{
    const auto caixas = grupo->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
    for (QCheckBox *caixa : caixas) {
        switch (operacao) {
        case 1: caixa->setChecked(true); break;
        case 2: caixa->setChecked(false); break;
        case 3: caixa->setChecked(!caixa->isChecked()); break;
        // An unknown operation changes no box, yet the events below still run once per box.
        default: break;
        }
        ui::pump();
    }
}
