#pragma once
// The property search as the picker of an administration contract: only properties with no
// open administration link (TAB_IMN without end) are offered, "Não contratado" alone is
// ticked and the status group cannot be changed. The contract wizard's properties page and
// the inclusion dialog of a written contract open it the same way.
//
//   TFR_LOCIMO picker(this);
//   fgPreparaPesquisaImoveisAdm(picker);
//   if (picker.ShowModal() == mrOk) ... picker.ListaEnviados()

class TFR_LOCIMO;

void fgPreparaPesquisaImoveisAdm(TFR_LOCIMO &picker);
