#pragma once
// How one person stands to the agency's contracts: owner, tenant or guarantor of an active
// contract, how many properties are involved and what rent they carry; and three single
// values of a person (credit dossier, e-mail, estate executor). Each routine runs its
// statement on a pool query. Unless it says otherwise, a routine that fails writes the
// stamp, its own text and the engine's message to the system log, shows nothing and
// answers its neutral value (false, 0 or ""). Active is status 2 for both kinds of
// contract.

#include "platform/money/currency.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// Whether the person holds an owner share in an active administration contract, or is a
// client or a guarantor of an active contract (asked in that order, stopping at the first).
bool fgHaContratoAtivoPessoa(int pesIsn);
// Whether the person is a client (any kind of holder) of an active contract.
bool fgVerificaInquilinoAtivo(int pesIsn);
// Whether the person guarantees an active contract.
bool fgVerificaFiadorAtivo(int pesIsn);
// Whether the person holds an owner share in an active administration contract.
bool fgVerificaProprietarioAtivo(int pesIsn);
// Whether the person is a client of that contract, whatever its state or kind of holder.
bool fgVerificaInquilinoContrato(int pesIsn, int conIsn);

// The spaced street line of the property of the person's first active contract as client;
// empty when there is none.
QString fgPegaEnderecoImovelInquilino(int pesIsn);

// Units (ended or not) of the active contracts of which the person is the main holder.
int fgContaImoveisInquilino(int pesIsn);
// Property links of the active administration contracts in which the person holds an
// owner share, suspended properties left out.
int fgContaImoveisAtivosProprietario(int pesIsn);
// Distinct properties linked (in any period) to the active administration contracts in
// which the person holds an owner share.
int fgContaImoveisProprietario(int pesIsn);

// The current rents (at the server date, from the latest open rent due date) of the open
// units of the person's contracts as client, renegotiated contracts left out.
Currency fgSomaAlugueisInquilino(int pesIsn);
// The current rents of the open, not suspended properties of the administration contracts
// in which the person holds an owner share, renegotiated contracts left out.
Currency fgSomaAlugueisProprietario(int pesIsn);

// PEC_ISN of the person's credit dossier; 0 when none. A database error reaches the caller.
int fgPegaDossiePessoa(int pesIsn);
// PES_DES_MAIL of the person; empty when none.
QString fgPegaEmailPessoa(int pesIsn);
// PES_ISN_INV, the executor of the person's estate; 0 when none.
int fgPegaInventariantePessoa(int pesIsn);

// How every person stands to the agency's contracts, read for a whole run with one grouped
// statement per question instead of one statement per person: the three roles in active
// contracts, the date of the first contract of each role, the property counts and the rent
// sums, each the answer of the single-person routine of the same name (fgVerificaInquilinoAtivo,
// fgPegaDataPrimeiroContratoInquilino, fgContaImoveisInquilino, fgSomaAlugueisInquilino...).
// A question whose statement fails is answered person by person by that routine, which
// logs as it does; but once the database gave up waiting or lost the connection, the
// questions left have no rows (the error is noted for a run to see) instead of one wait of
// the whole bound per person. The rent sums are read only for the persons who hold the role.
class RelacoesPessoas
{
public:
    // Reads every answer; database errors do not reach the caller.
    void carrega();

    bool inquilino(int pesIsn) const;
    bool proprietario(int pesIsn) const;
    bool fiador(int pesIsn) const;
    QDateTime desdeInquilino(int pesIsn) const;
    QDateTime desdeProprietario(int pesIsn) const;
    QDateTime desdeFiador(int pesIsn) const;
    int imoveisInquilino(int pesIsn) const;
    int imoveisProprietario(int pesIsn) const;
    Currency alugueisInquilino(int pesIsn) const;
    Currency alugueisProprietario(int pesIsn) const;

    // One question's answers by person; `lida` false when its statement failed.
    template <typename T>
    struct Respostas
    {
        bool lida = false;
        QHash<int, T> valores;

        T de(int pesIsn, const T &semLinha, const std::function<T(int)> &individual) const
        {
            return lida ? valores.value(pesIsn, semLinha) : individual(pesIsn);
        }
    };

private:
    Respostas<bool> m_inquilinos, m_proprietarios, m_fiadores;
    Respostas<QDateTime> m_desdeInquilino, m_desdeProprietario, m_desdeFiador;
    Respostas<int> m_imoveisInquilino, m_imoveisProprietario;
    Respostas<Currency> m_alugueisInquilino, m_alugueisProprietario;
};
