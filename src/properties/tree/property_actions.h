#pragma once
// What the result tree does to a stored property: suspend and reactivate it, and delete
// it with its photos. The windows ask the user and show the messages; these routines only
// touch the database and the images folder.

#include <QString>

// Whether the property may be suspended: it is not suspended and its state is 1, 2, 3 or
// 4. A database error reaches the caller.
bool fgVerificaImovelSuspensivel(int imoIsn);
// IMO_TIP_SUS = 1 (fgSuspendeImovel) or 0 (fgReativaImovel) for the property. A database
// error reaches the caller; the transaction is the caller's.
void fgSuspendeImovel(int imoIsn);
void fgReativaImovel(int imoIsn);

// Why a property cannot be deleted.
enum class RecusaExclusaoImovel { Nenhuma, ContratoLocacao, ContratoAdministracao };
// A TAB_UNC link (rent or sale contract) refuses first, then a TAB_IMN link
// (administration contract). A database error reaches the caller.
RecusaExclusaoImovel fgVerificaExclusaoImovel(int imoIsn);
// The refusal's message; empty for none.
QString fgMensagemRecusaExclusao(RecusaExclusaoImovel recusa);
// Deletes the property's photo rows (TAB_IMI) and its row (TAB_IMO) in one transaction
// (the caller's when one is open); after the commit, removes its photo files from the
// images folder (a file that cannot be removed is logged). A database error reaches the
// caller with every row and file in place.
void fgExcluiImovel(int imoIsn);
