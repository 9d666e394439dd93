#pragma once

class QPlainTextEdit;

// The value editors of a document parameter: the free text is open for type 2, the
// list for type 3; an editor that does not fit the type is closed and emptied.
// Any other type (0 when there is no parameter) closes and empties both.
void ajustaEditoresDoTipoParametro(QPlainTextEdit *generico, QPlainTextEdit *lista, int tipo);
