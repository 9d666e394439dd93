/*
 * Works out, and later records, the rent a property still owes to the contract it is leaving. The
 * calculation reads the units of the renegotiation with the terms of their current contracts, then
 * builds one account in memory per unit; nothing is written to the accounts table at that stage.
 * The recording step takes that same list and passes each account to the entry recorder. Both turn
 * exceptions into a logged event and false.
 */
#include "contracts/renegotiation/negotiation_differences.h"

#include "contracts/settlement/contract_kinds.h"
#include "core/accounts/account_values.h"
#include "core/accounts/entry_recorder.h"
#include "core/contracts/index_correction.h"
#include "core/dates/dates.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/session.h"

#include <stdexcept>

using contrato::kEntidadeContrato;

namespace {

// Type of the in-memory accounts of the list; the recording step passes its own type argument and
// does not read this one.
constexpr int kTipoReceber = 2;
// The account's sign column holds ten characters: the recorded sign is the item's cut to
// them, which the database would refuse whole.
constexpr int kTamanhoSigla = 10;

// The item's caption: type, street type, street, number and, two blanks after, the
// complement.
QString descricaoImovel(const Query &q)
{
    // Gives, for instance, "Casa R. das Flores, 120  Fundos" from the type "Casa", the street type
    // "R", the street "das Flores", the number "120" and the complement "Fundos".
    QString t = q.field(QStringLiteral("TIM_DES")).asString() + u' ' + q.field(QStringLiteral("LOG_DES_TIP")).asString()
                + QStringLiteral(". ") + q.field(QStringLiteral("IMO_DES_LOG")).asString() + QStringLiteral(", ")
                + q.field(QStringLiteral("IMO_NUM_END")).asString();
    // A complement made of blanks counts as none; any other is appended as stored, without
    // trimming.
    const QString complemento = q.field(QStringLiteral("IMO_DES_COM")).asString();
    if (!complemento.trimmed().isEmpty())
        t += QStringLiteral("  ") + complemento;
    return t;
}

// One property of the renegotiation. Value, discount, index, correction start, proposal and period
// belong to the contract the property runs under now, not to the new one.
struct Unidade
{
    int imovel = 0;
    int contratoAtual = 0;              // TAB_IMO.CON_ISN
    Currency valor, desconto;           // the current contract's unit of the property
    int indice = 0;
    QDate inicioCorrecao, proposta;
    int periodicidade = 0;
    bool garantida = false;
    bool intermediacao = false;         // the renegotiation's CON_TIP_INT
    QString descricao;
};

} // namespace

bool fgCalculaDiferencasNegociacao(int conIsn, ListaContasCancelamento &contas, const QDate &data)
{
    // Declared outside the try block because the catch block reports through it.
    LogOnceGuard eventos;
    contas.clear();
    try {
        PoolQuery q;
        // R is the renegotiation, O the contract the property points to now, and ANT that
        // contract's own unit for the same property. O and what hangs on it are left joins, so a
        // property without a current contract still yields its row and, later, its item.
        q->sql(QStringLiteral(
            "SELECT UNC.IMO_ISN, IMO.CON_ISN AS CON_ATU, ANT.UNC_VAL, ANT.UNC_VAL_DES, O.CON_TIP_REJ, O.IND_ISN, "
            "O.CON_DAT_INI_COR, O.CON_DAT_PRO, PER.PER_NUM, CTA.CTA_TIP_ALU, R.CON_TIP_INT, "
            "TIM.TIM_DES, LGR.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM "
            "FROM TAB_UNC UNC INNER JOIN TAB_CON R ON R.CON_ISN = UNC.CON_ISN "
            "INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
            "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN LEFT JOIN TAB_LOG LGR ON LGR.LOG_ISN = IMO.LOG_ISN "
            "LEFT JOIN TAB_CON O ON O.CON_ISN = IMO.CON_ISN "
            "LEFT JOIN TAB_UNC ANT ON ANT.CON_ISN = O.CON_ISN AND ANT.IMO_ISN = IMO.IMO_ISN "
            "LEFT JOIN TAB_PER PER ON PER.PER_ISN = O.PER_ISN "
            "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN "
            "WHERE UNC.CON_ISN = :pConIsn ORDER BY UNC.UNC_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        // The units are held in memory so that the same query object can be used again for each of
        // them below.
        std::vector<Unidade> unidades;
        for (; !q->eof(); q->next()) {
            Unidade u;
            u.imovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
            u.contratoAtual = q->field(QStringLiteral("CON_ATU")).asInteger();
            u.valor = q->field(QStringLiteral("UNC_VAL")).asCurrency();
            u.desconto = q->field(QStringLiteral("UNC_VAL_DES")).asCurrency();
            u.indice = q->field(QStringLiteral("IND_ISN")).asInteger();
            u.inicioCorrecao = q->field(QStringLiteral("CON_DAT_INI_COR")).asDate();
            u.proposta = q->field(QStringLiteral("CON_DAT_PRO")).asDate();
            u.periodicidade = q->field(QStringLiteral("PER_NUM")).asInteger();
            u.garantida = q->field(QStringLiteral("CTA_TIP_ALU")).asInteger() == 1;
            u.intermediacao = q->field(QStringLiteral("CON_TIP_INT")).asInteger() != 0;
            u.descricao = descricaoImovel(*q);
            unidades.push_back(u);
        }
        q->close();
        // Returns false without throwing, so the event written here is the one that describes the
        // failure.
        if (unidades.empty()) {
            fgGravaEvento(50001, QString::asprintf("Não existem imóveis para a Renegociacao em questão (ISN %d)", conIsn),
                          gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
            return false;
        }

        // The divisor is the length of the month of `data`, even when the days counted began in an
        // earlier month.
        const int diasMes = fgCalculaDiasMes(data.month(), data.year());
        for (const Unidade &u : unidades) {
            Currency valor;
            // A property that runs under no other contract has no rent to carry over.
            if (!u.intermediacao && u.contratoAtual > 0 && u.contratoAtual != conIsn) {
                // Rents due after `data` and those with CCO_DAT_REN filled are left out, so the
                // count starts from the latest open rent already due.
                q->sql(QStringLiteral("SELECT MAX(CCO_DAT_VEN) FROM TAB_CCO WHERE IMO_ISN = :pImoIsn AND CON_ISN = :pConIsn "
                                      "AND TPL_ISN = 2 AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN <= :pData"));
                q->param(QStringLiteral("pImoIsn")) = u.imovel;
                q->param(QStringLiteral("pConIsn")) = u.contratoAtual;
                q->param(QStringLiteral("pData")) = data;
                q->open();
                // MAX returns a row even when no rent matches; its NULL selects the proposal date
                // of the current contract instead.
                const QDate ultimo = q->field(0).isNull() ? u.proposta : q->field(0).asDate();
                q->close();
                // An invalid start date counts as 0 days. That, a rent due on `data` itself and a
                // proposal later than `data` all leave the value at 0.
                const qint64 dias = ultimo.isValid() ? ultimo.daysTo(data) : 0;
                if (dias > 0) {
                    // Example: last due date 10 March, `data` 25 March, net rent 1240.00. Fifteen
                    // days of 31 give 600.00, and a factor of 1.05 makes it 630.00. The days are
                    // not capped at one month: from 10 February to 25 March of a common year there
                    // are 43, which charges more than a full rent.
                    valor = conta_dinheiro::proporcao(u.valor - u.desconto, dias, diasMes);
                    double fator = 1.0;
                    // Without a factor the whole calculation is given up, since an uncorrected
                    // value would look like a valid one in the list.
                    if (!fgCalculaFatorCorrecao(u.indice, u.periodicidade, u.inicioCorrecao, data, u.contratoAtual, fator))
                        throw std::runtime_error("Erro calculando o fator de correção");
                    // The cut comes after the correction and drops fractions of a cent instead of
                    // rounding them: 630.159 becomes 630.15.
                    valor = conta_dinheiro::multiplica(valor, fator).truncatedToCents();
                }
            }
            auto conta = std::make_unique<clRegConta>();
            conta->TipoLancamento = kTipoReceber;
            conta->IsnTipoLancamento = kTipoLancamentoDiferencaNegociacao;
            conta->IsnImovel = u.imovel;
            // The list carries the full eleven characters; the cut to "DIF-NEG-AN" happens when
            // the difference is recorded.
            conta->Sigla = kSiglaDiferencaNegociacao;
            conta->ValorOriginal = valor;
            conta->ValorDevido = valor;
            conta->Historico = u.descricao;
            conta->PreContratada = true;
            conta->Garantida = u.garantida;
            conta->DataLancamento = data;
            conta->DataVencimento = data;
            // The list takes over ownership of the account, so `conta` is empty after this line.
            contas.push_back({u.descricao, std::move(conta)});
        }
        return true;
    } catch (const std::exception &e) {
        // Items built before the error are dropped, so a caller never receives a partial list
        // along with false.
        contas.clear();
        eventos.falha(QStringLiteral(" "),
                      QString::asprintf("Erro Carregando Diferenças Neg. Anteriores. (ISN=%d)", conIsn), e,
                      kEntidadeContrato, conIsn);
        return false;
    }
}

// `conIsn` serves the failure event alone; the accounts are tied to the property held in each
// item. An empty list succeeds, and items of value 0 are passed to the recorder like the others.
bool fgLancaDiferencasNegAnteriores(int conIsn, const ListaContasCancelamento &contas, const QDate &data)
{
    LogOnceGuard eventos;
    try {
        for (const ItemContaCancelamento &item : contas) {
            // Each item must own an account, as the pointer is followed without a test.
            const clRegConta &c = *item.Conta;
            QDate primeiro;
            // The value, history and switches come from the item, but both dates come from `data`
            // and not from the account, so a caller should pass the date used for the calculation.
            if (!fgLancaConta(1, kTipoLancamentoDiferencaNegociacao, 0, 1, nullptr, primeiro, 1, false, 0, 0,
                              origem_lancamento::Imovel, false, 0, false, c.Garantida, c.PreContratada, c.Historico,
                              c.ValorOriginal, 1, 1, kSiglaDiferencaNegociacao.left(kTamanhoSigla), c.IsnImovel, c.IsnImovel,
                              modo_lancamento::Imovel, data, data))
                throw std::runtime_error("Erro lançando a diferença de negociação anterior");
        }
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), QString::asprintf("Erro Lançando Dif de Neg. Anteriores. (ISN=%d)", conIsn), e,
                      kEntidadeContrato, conIsn);
        return false;
    }
}
