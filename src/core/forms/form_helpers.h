#pragma once
// What record windows do before saving and on their groups of check boxes.

#include "platform/db/dataset_fields.h"

class QGroupBox;

// True when every field that is visible or required, not calculated and not read-only
// holds a value whose display text is not blank. The first field that fails is reported
// with "Campo '" + its label + "' é obrigatório!" and the answer is false.
bool fgVerificaCamposObrigatorios(const DataSetFields &campos);

// For every check box placed directly on the group box: operation 1 checks it, 2 unchecks
// it, 3 inverts it. Pending window events run after each box.
void fgMarcaCheckBoxes(int operacao, QGroupBox *grupo);
