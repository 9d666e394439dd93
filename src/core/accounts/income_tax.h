#pragma once
// Income tax withheld at source (IRRF) on the rent paid to owners who are natural persons,
// by the official bracket table kept in TAB_ALI. The IRRF account's value itself comes from
// fgCalculaIRRF (derived_accounts.h); the amounts per owner of the last computation stay in
// gIrrfProprietarios for the owner statements.

#include "platform/money/currency.h"

#include <QDate>
#include <map>
#include <utility>
#include <vector>

// The IRRF of one owner in the last computation.
struct IrrfProprietario
{
    int IsnProprietario = 0;            // PES_ISN; 0 at the place of a legal person
    Currency ValorIrrf;
};

// The result of the last IRRF computation of the program's life, one entry per owner of
// the administration contract in the owners' order; a legal person's entry stays empty
// (owner 0, amount 0). Overwritten by each computation that succeeds.
inline std::vector<IrrfProprietario> gIrrfProprietarios;

// The tax of the monthly base at the date: the one TAB_ALI bracket whose values and dates
// (bounds included) hold them, rate x base / 100 - deduction, rounded to cents with half a
// cent away from zero; with PR2_TIP_CAL_IRRF on, 10.00 or less is not withheld (0). The
// base becomes the tax.
//
// A base of 0 or less becomes 0 and the answer is false. No bracket, or several: event 6002
// "Nenhuma Alíquota Inclui o Valor a Calcular" or "Mais de Uma Alíquota Inclui o Valor a
// Calcular" followed by "Venc:", the date, "Imóvel:" and `imoIsn` (the property of the IRRF
// account, which the text names), and false. Other errors write the log line and event 50003
// "Erro No Cálculo da Alíquota do IR (fIRPF)" unless an event was written since the caller
// cleared the memory.
bool fIRPF(Currency &base, const QDate &vencimento, int imoIsn);

// The owners' entries (TAB_PTC) that fgCalculaIRRF writes, held for one long run (an
// extract) and written in one transaction by grava() instead of one transaction per IRRF
// account. While one lives, each computation keeps its owners' taxes here (the later
// computation of the same account and owner wins) and the run's own values come from
// gIrrfProprietarios as always. Dropped without grava() (a failed run), it writes nothing.
// While one lives, the run's reads that the entries do not change are kept: the owners and
// the commission of each administration contract, and the TAB_ALI brackets in force at each
// due date (read once per date, the base then compared with their bounds in memory with
// the engine's answers; a date whose bounds cannot be compared exactly keeps the statement
// of each base).
// They do not nest: only the outermost holds the entries.
class LancamentosIrrfAdiados
{
public:
    LancamentosIrrfAdiados();
    ~LancamentosIrrfAdiados();
    LancamentosIrrfAdiados(const LancamentosIrrfAdiados &) = delete;
    LancamentosIrrfAdiados &operator=(const LancamentosIrrfAdiados &) = delete;

    // The one in force, or nullptr.
    static LancamentosIrrfAdiados *ativo();

    void guarda(int ccoIsn, const std::vector<IrrfProprietario> &irrf);
    // Writes every entry held, in one transaction (or in the caller's), each only where
    // it holds another value; then holds none. A database error reaches the caller with
    // nothing of them written (when the transaction is this routine's own).
    void grava();

private:
    std::map<std::pair<int, int>, Currency> m_valores;   // (CCO_ISN_ORI, PES_ISN) -> tax
    bool m_emVigor = false;
};
