#pragma once
// The state the rent and sale contract wizard shares between its window, its pages and its
// data module. One wizard is open at a time; each start resets what it says below.

#include "platform/money/currency.h"

// The contract being edited: the wizard's IsnContrato at the start, the new key once the
// contract is first stored.
inline int gContratoAtual = 0;
// The kind that prices a property added on the properties page: 3 rent (also after leaving
// the financial page forward), 4 seasonal rent, 2 sale; 0 until the general page is saved.
inline int gTipoValorImovel = 0;
// The answers to the questions about excluded properties and earlier negotiations.
inline bool gCalculaImoveisExcluidos = false;
inline bool gCalculaDiferencas = false;
// Proportional rent of the first month (CON_TIP_CAL).
inline bool gCalculoProporcional = false;
// The instalment page was reached forward from the financial page.
inline bool gVemParametrosFinanceiros = false;
// The sum of the values of the contract's properties.
inline Currency gValorTotalImoveis;
// MOD_ISN of the contract when the document page was last loaded.
inline int gModeloAtual = 0;
// Key and kind (PAR_TIP) of the document parameter being edited.
inline int gParametroAtual = 0;
inline int gTipoParametroAtual = 0;
// The user may type the contract's code by hand.
inline bool gPermiteDigitacaoLivre = false;
// How the code was obtained: 1 typed, 2 automatic.
inline int gModoCodigo = 0;
// Set while the general page loads.
inline bool gCarregandoDadosGerais = false;
// The contract renegotiates another (CON_ISN_PAI > 0).
inline bool gTemContratoPai = false;
// This window has already claimed a rent-contract number (cleared when a wizard is created).
inline bool gNumeracaoIncrementada = false;
// Set while the commercial-activity picker is open, so the properties page is not reloaded.
inline bool gSelecionandoAtividade = false;
