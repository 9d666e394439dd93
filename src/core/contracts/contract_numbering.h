#pragma once
// Automatic contract codes: a code rendered from the agency's mask and a running counter
// kept in TAB_PRM, one per kind of contract (see the counters and masks in parameters.h).
//
//   fgCarregaNumeracaoContratos();
//   OwnedTransaction tx(DM_GER->DB);
//   const int numero = fgIncrementaNumeracaoContrato(kContratoLocacao);  // claims a number
//   const CodigoContrato c = fgMontaCodigoContrato(kContratoLocacao, gMascaraCodigoCon, numero);
//   ... store the contract with c.codigo ...
//   tx.commit();
//
// The number is claimed by the increment itself, in the database: two workstations that
// save at the same moment never get the same code, whatever counter each had in memory.

#include <QString>

// The kinds of contract the counters are kept for.
inline constexpr int kContratoAdministracao = 1;
inline constexpr int kContratoVenda = 2;
inline constexpr int kContratoLocacao = 3;
inline constexpr int kContratoLocacao2 = 4;     // a lease too

struct CodigoContrato
{
    QString codigo;         // the code text
    QString mascaraEdicao;  // the edit mask for the code field
};

// Renders the mask with the number. In the mask a run of "$" is the number zero-filled to
// the run's length (never cut), a run of "@" the year (four digits for a run of 4, else
// two), "#", "0" and "9" a zero, "\" makes the next "A", "C", "L", "a", "c" or "|" a literal
// (without it they are a blank), "!", "<" and ">" give nothing, and ";" ends the body. The
// last character of the mask is never read. The edit mask is the mask with every "$" and
// "@" turned into "#". The kind is not used.
CodigoContrato fgMontaCodigoContrato(int tipo, const QString &mascara, int numero);

// Reads the three counters into their globals. Without a TAB_PRM row the counters become 0
// and the masks are emptied. A database error reaches the caller.
void fgCarregaNumeracaoContratos();

// Advances the stored counter of the kind (1 administration, 2 sale, 3 and 4 lease) by one
// in the database, inside the caller's transaction when one is open (else in one of its
// own), and reads it back: its global then holds the number the next contract will use.
// Returns the number this call claimed (the stored counter before the increment); -1 for
// any other kind or when TAB_PRM has no row, and then nothing changes. A database error
// reaches the caller, and a transaction of its own is rolled back.
int fgIncrementaNumeracaoContrato(int tipo);
