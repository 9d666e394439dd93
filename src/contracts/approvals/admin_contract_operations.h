#pragma once
// The administration-contract engine: approval of a new contract and of a renegotiation,
// rescission and termination (which release the properties), the advertising debits of
// properties, the exclusion and inclusion of properties in a running contract and the
// change of a property's administration fee with its history.
//
// Every question is asked before the transaction of its operation starts, so no lock is
// held on the shared database while the user decides; the answers travel into the writing.
//
// Key movements follow one rule (fgMovimentaChavesContratoAdm): situations 1 and 3 are
// held by the logged-in user, 2 by the owner the operation names, 5 by nobody; any other
// situation records no movement.
//
// Every list of keys inside an IN (...) is bound key by key, and an empty list is the
// single key 0, which matches nothing: an operation on a contract without properties
// simply has nothing to do for them.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <QVector>

// The rent advertising (1) and the sale advertising (2) of a property (AND_TIP_ANU).
namespace tipo_anuncio {
inline constexpr int Locacao = 1;
inline constexpr int Venda = 2;
} // namespace tipo_anuncio

// AND_STA of an advertising debit.
namespace situacao_anuncio {
inline constexpr int Pendente = 0;
inline constexpr int Anistiado = 1;
inline constexpr int Cobrado = 2;
} // namespace situacao_anuncio

// IMO_TIP_DEB_ANL / IMO_TIP_DEB_ANV: when the owner is charged for the advertising.
namespace debito_anuncio {
inline constexpr int Sempre = 1;
inline constexpr int Nunca = 2;
inline constexpr int AoAlugarVender = 3;
inline constexpr int EmCasoDeRescisao = 4;
} // namespace debito_anuncio

// CTA_STA and IMN_TIP_OCOR of an administration contract and of its links.
namespace situacao_contrato_adm {
inline constexpr int Ativo = 2;
inline constexpr int Renegociado = 4;
inline constexpr int Cancelado = 5;
inline constexpr int Encerrado = 6;
} // namespace situacao_contrato_adm

// The answers about the keys of the properties a contract gives back, asked before the
// transaction: whether their return to the owner is recorded and the note that goes with it.
struct RespostasRetornoChaves
{
    bool Registra = false;
    QString Observacao;
};

// Asks "Deseja registrar retorno de chaves ao proprietário ?" and, on Yes, whether a note
// on where the keys go is wanted and then the note itself.
RespostasRetornoChaves fgPerguntaRetornoChaves();

// One property of the inclusion dialog.
struct TRegImo_Int
{
    int IsnVinculo = 0;                 // IMN_ISN; 0 for a property added now
    int IsnImovel = 0;                  // IMO_ISN
    int SituacaoChave = 0;              // IMN_TIP_LOC_CHV
    int QtdChaves = 0;                  // IMN_QTD_CHV
    Currency TaxaAdm;                   // IMN_VAL_TAX_ADM
    QDate DataInicio;                   // IMN_DAT_INI
};

// A key movement of an administration-contract operation by the rule above; `proprietario`
// is the holder for situation 2. True when recorded or when the situation records none.
bool fgMovimentaChavesContratoAdm(int imovel, int situacao, int proprietario, const QDate &data, int quantidade,
                                  const QString &observacao);

// Approval of a new contract: CRM, properties, contract state, advertising settings,
// owner records, keys and referral points; event 4010. False after a logged failure with
// nothing written by a transaction of its own (event 50003 unless a deeper one stands).
bool fgAprovaContratoAdm(int ctaIsn, bool dispensaVistoria, const QString &observacaoChaves);

// Approval of a renegotiation: the properties, owner entries and accounts of the contracts
// it replaces move to it; event 4012. The key-return question for the excluded properties
// is asked before the transaction. A renegotiation whose owner entries lie on statements
// already sent is refused with event 6026 and nothing changed.
bool fgAprovaRenegociacaoCta(int ctaIsn, bool dispensaVistoria, const QString &observacaoChavesNovas,
                             const QString &observacaoChavesRetorno);

// Deletes the property's open IRRF accounts due from `data` on with their not-paid owner
// entries. Runs in the caller's transaction (its own when none is open).
bool fgExcluiContasIrrfImovel(int imoIsn, const QDate &data);

// Deletes the property's open accounts without rent/sale contract that originated owner
// entries, due from `data` on; refused with event 6026 when those entries lie on
// statements already sent.
bool fgExcluiContasPagasAdministradora(int imoIsn, const QDate &data);

// Rescission (event 4026) and termination (event 4014) of the contract at `data`. True also
// when the user declined or the operation was refused because a property is in a rent or
// sale contract; false after a logged failure with nothing written (event 4006).
bool fgCancelaContratoAdm(int ctaIsn, const QDate &data);
bool fgEncerraContratoAdm(int ctaIsn, const QDate &data);

// Releases the properties of the contract for `motivo` (5 rescinded, 6 terminated): ends
// its open links (links that ended before keep their dates and reasons), records the key
// return by the answers given, deletes the owner-entry accounts of the administration,
// the participations, and frees the properties. Runs in the caller's transaction.
bool fgLiberaImoveisCta(int ctaIsn, int motivo, const QDate &data, const RespostasRetornoChaves &chaves);

// The advertising debits (TAB_AND) of a property: the pending ones of kind `tipoAnuncio`
// become `situacao`; state 2 charges the owner through an entry of type 10 "Anuncios".
bool fgCobraAnunciosImo(int imoIsn, int situacao, int tipoAnuncio);
// The pending ones of that kind are amnestied.
bool fgAnistiaAnunciosImovel(int imoIsn, int tipoAnuncio);
// The properties of the administration contract: charged with setting 4, amnestied
// otherwise (each kind with its own setting).
bool fgCobraAnunciosCta(int ctaIsn);
// The units of the rent or sale contract: charged with setting 3, amnestied otherwise.
bool fgCobraAnunciosCon(int conIsn);

// Takes the properties of `imoveis` out of the running contract at the server date. The
// refusals (a rent or sale contract, entries on sent or paid statements) are shown and
// change nothing. Keys below 1 (the list's leading placeholder 0) and repeated keys are
// left out; with no property left nothing is done and the answer is true.
bool fgExcluiImoveisContratoAdm(const QVector<int> &imoveis, int ctaIsn);
// The same for the comma-separated list of property keys the exclusion dialog builds
// ("0" and each ticked property).
bool fgExcluiImoveisContratoAdm(const QString &imoveis, int ctaIsn);

// Adds a property to the running contract (event 1007).
bool fgIncluiImoveisContratoAdm(const TRegImo_Int &item, int ctaIsn, bool dispensaVistoria);

// Changes the link's fee and keys and writes a fee-history row (TAB_HAT) on every call.
// Runs in the caller's transaction.
bool fgAlteraTaxaAdmImovel(int imnIsn, int situacaoChave, int qtdChaves, Currency taxa);
