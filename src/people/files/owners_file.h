#pragma once
// The owners file for STL (key F6 of the people search): every owner of an active
// administration contract, each followed by the contract's current properties, whatever
// the search found. Fixed-width records in the Windows code page, CR LF, no header:
//
//   "01" owner (106): name (60, folded), marital status (30, folded), CPF/CNPJ digits (14)
//   "02" property (192): abbreviated type (40, folded), address (60), district (40,
//        folded), city (40, folded), state (2), CEP (8 digits, zeros on the left)
//
// An owner with two active contracts is written twice, once per contract.

#include <QString>

inline constexpr int kTamanhoRegistroProprietario = 106;
inline constexpr int kTamanhoRegistroImovelStl = 192;

// Writes the file at `caminho`. On an error it logs and shows "Erro gerando arquivo !!" and
// keeps what was written; on success it shows "Arquivo gerado com sucesso !!". Returns
// whether the whole file was written.
bool fgGeraArquivoProprietariosStl(const QString &caminho);

// The key F6: asks for the file (nothing happens when the user gives up) and writes it.
void fgArquivoProprietariosStl();
