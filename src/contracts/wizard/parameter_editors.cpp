/*
 * Tests each editor against the type separately, and clears one only on closing it, so fitting
 * text survives.
 */
#include "contracts/wizard/parameter_editors.h"

#include <QPlainTextEdit>

void ajustaEditoresDoTipoParametro(QPlainTextEdit *generico, QPlainTextEdit *lista, int tipo)
{
    generico->setEnabled(tipo == 2);
    if (tipo != 2)
        generico->clear();
    lista->setEnabled(tipo == 3);
    if (tipo != 3)
        lista->clear();
}
