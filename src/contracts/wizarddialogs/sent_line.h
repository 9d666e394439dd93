#pragma once
// The line a picker of this room shows in the items-sent window for a record it sends
// (a receipt message, a commercial activity): the record's key and its text; and the
// picker's send button.

#include "core/forms/base_forms.h"

class QPushButton;

class TLinhaItemEnviado : public TRegistroEnviado
{
public:
    TLinhaItemEnviado(int chave, const QString &texto) : m_chave(chave), m_texto(texto) {}

    int Chave() const override { return m_chave; }
    QString TextoItemEnviado() const override { return m_texto; }

private:
    int m_chave = 0;
    QString m_texto;
};

// The send button of a picker ("BT_ENV"): on the bottom panel just before OK, off until the
// picker has rows. OK then also closes the items-sent window. The caller ties the click.
QPushButton *fgCriaBotaoEnviar(TFR_LOC &picker, const QString &texto);
