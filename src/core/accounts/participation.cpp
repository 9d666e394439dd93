// The value of a participation account: a person's share in the rent of a property.

#include "core/accounts/account.h"
#include "core/accounts/account_row.h"
#include "core/accounts/account_values.h"
#include "core/accounts/derived_accounts.h"
#include "core/services/codes.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"

#include <optional>

namespace {

// The rent account the participation comes from; none when the key names no account.
std::optional<RegistroConta> leContaOrigem(int ccoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT * FROM TAB_CCO WHERE CCO_ISN = :Conta"));
    q->param(QStringLiteral("Conta")) = ccoIsn;
    q->open();
    if (q->eof())
        return std::nullopt;
    return fgLeRegistroConta(*q);
}

// The query itself leaves out participations in any other state; the share is PTA_PCT of the first
// active row.
Currency percentualParticipacao(int pesIsn, int imoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PTA_PCT FROM TAB_PTA WHERE PES_ISN = :Pessoa AND IMO_ISN = :Imovel AND PTA_STA = :Ativa"));
    q->param(QStringLiteral("Pessoa")) = pesIsn;
    q->param(QStringLiteral("Imovel")) = imoIsn;
    q->param(QStringLiteral("Ativa")) = codes::participacao_sta::Ativa;
    q->open();
    return q->field(QStringLiteral("PTA_PCT")).asCurrency();
}

struct RegrasContratoAdm
{
    Currency comissao;                  // CTA_VAL_COM_ALU
    bool repassaJuros = false;          // CTA_TIP_REP_JUR 1
    bool repassaMulta = false;          // CTA_TIP_REP_MUL 1
};

// Starts from the property and reaches the administration contract through a LEFT JOIN, so a
// property without a contract still yields a row, with null contract columns. A switch counts as
// on only when it equals Ligado.
RegrasContratoAdm regrasImovel(int imoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CTA.CTA_VAL_COM_ALU, CTA.CTA_TIP_REP_JUR, CTA.CTA_TIP_REP_MUL FROM TAB_IMO IMO "
                          "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN WHERE IMO.IMO_ISN = :Imovel"));
    q->param(QStringLiteral("Imovel")) = imoIsn;
    q->open();
    RegrasContratoAdm r;
    r.comissao = q->field(QStringLiteral("CTA_VAL_COM_ALU")).asCurrency();
    r.repassaJuros = q->field(QStringLiteral("CTA_TIP_REP_JUR")).asInteger() == codes::chave_liga::Ligado;
    r.repassaMulta = q->field(QStringLiteral("CTA_TIP_REP_MUL")).asInteger() == codes::chave_liga::Ligado;
    return r;
}

// Loading the source account moves the reference date of the account engine; the load that
// asked for the participation goes on at its own.
class PreservaReferencia
{
public:
    PreservaReferencia() : m_data(gDataReferenciaConta) {}
    // Runs on each way out of the scope, early returns and exceptions included, so the caller's
    // date comes back even when the source load fails.
    ~PreservaReferencia() { gDataReferenciaConta = m_data; }
    PreservaReferencia(const PreservaReferencia &) = delete;
    PreservaReferencia &operator=(const PreservaReferencia &) = delete;

private:
    QDate m_data;
};

} // namespace

// Values the source rent, takes the contract's commission on that base, then the person's share of
// the commission. True with a zero value is a normal answer, for a missing source or an overdue
// open rent; false means an exception was caught and logged.
bool fgCalculaParticipacao(const RegistroConta &p, Currency &participacao)
{
    LogOnceGuard eventos;
    PreservaReferencia referencia;
    // Zeroed first because the early return and the failure path leave it untouched.
    participacao = Currency();
    try {
        // On a participation account CCO_ISN_IRRF carries the key of the source rent account.
        const std::optional<RegistroConta> origem = leContaOrigem(p.CCO_ISN_IRRF);
        // An open rent that is overdue has given the person nothing yet.
        if (!origem
            || (origem->CCO_TIP_QTD == codes::quitacao::Aberta && fgPegaDataServidor() > origem->CCO_DAT_VEN))
            return true;

        clRegConta aluguel;
        // A load that answers false becomes an exception, so no share is worked out from a rent
        // that did not load.
        if (!aluguel.CarregaRegistro(*origem, false, p.CCO_DAT_VEN, true))
            throw ContaAbortada();
        const Currency percentual = percentualParticipacao(p.PES_ISN, p.IMO_ISN);
        const RegrasContratoAdm regras = regrasImovel(p.IMO_ISN);

        Currency base;
        // A settled rent counts by what was received. With 1000 original, 20 correction, 10
        // interest and 5 fine, and only the interest switch on, the base is 1030.
        if (aluguel.Quitacao != codes::quitacao::Aberta) {
            base = aluguel.PagoOriginal + aluguel.PagoCorrecao;
            if (regras.repassaJuros)
                base += aluguel.PagoJuros;
            if (regras.repassaMulta)
                base += aluguel.PagoMulta;
        } else {
            // The overdue test above is strict: an open rent due on the 10th still counts on the
            // 10th and gives zero from the 11th.
            base = aluguel.ValorDevido;
        }
        // The fraction of a cent is dropped, not rounded, after both percentages have been
        // applied.
        participacao =
            conta_dinheiro::percentual(conta_dinheiro::percentual(base, regras.comissao), percentual).truncatedToCents();
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QStringLiteral("Erro Calculando Participação (fgCalculaParticipacao)"), e);
        return false;
    }
}
