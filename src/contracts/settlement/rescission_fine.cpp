/*
 * Computes the fine for ending a rent contract early. calculaMulta sums the current rents, gathers
 * the contract's chain, finds its first proposal and the plan's term, and charges the days up to
 * the last rent due. It returns early, with no fine, for a renewed chain or a passed time limit,
 * and throws on inconsistent data. Both public functions go through calculaProtegido, which turns
 * an exception into a log line and a zero result, so they can't disagree on the amount.
 */
#include "contracts/settlement/rescission_fine.h"

#include "contracts/settlement/key_list.h"
#include "core/accounts/account_values.h"
#include "core/contracts/current_rent.h"
#include "core/dates/dates.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace {

// What the computation hands out besides the fine.
struct ResultadoMulta
{
    Currency multa;
    Currency somaAluguel;
    bool incide = false;
    QDate ultimaParcela;
    qint64 diasRestantes = 0;
    int diasMes = 0;   // the days the monthly fine is spread over
};

// The abort of a chain without a proposal date, after its message was shown.
class ProcessoInconsistente : public std::runtime_error
{
public:
    ProcessoInconsistente() : std::runtime_error("Inconsistência no processo, contratos sem data de proposta !!") {}
};

QString listaParametros(const QVector<int> &chaves) { return lista_chaves::em(chaves); }
void atribuiLista(Query &q, const QVector<int> &chaves) { lista_chaves::atribui(q, chaves); }

// Steps shared by both routines; `multiplicador` charges that many rents over the term.
// Throws on a failure (the callers log it).
ResultadoMulta calculaMulta(int conIsn, int imoIsn, int multiplicador, const QDate &dataRescisao)
{
    ResultadoMulta r;
    // Set before the first early return, so the divisor is reported even when no fine is due.
    r.diasMes = kDivisorDiasMulta;
    PoolQuery q;

    // 1. Rent sum of the property (every unit of the contract with a key of 0).
    q->sql(QStringLiteral("SELECT UNC.IMO_ISN, CON.CON_ISN_PAI, CON.CON_NOM FROM TAB_UNC UNC "
                          "INNER JOIN TAB_CON CON ON CON.CON_ISN = UNC.CON_ISN "
                          "WHERE UNC.CON_ISN = :pConIsn") +
           (imoIsn > 0 ? QStringLiteral(" And UNC.IMO_ISN = :pImoIsn ") : QString()) +
           QStringLiteral(" ORDER BY UNC.UNC_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    if (imoIsn > 0)
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    int pai = 0;
    QString codigo;
    // The rows belong to one contract, so parent and code are the same in all of them and are
    // taken from the first; the rents add up over every row.
    for (bool primeira = true; !q->eof(); q->next()) {
        if (primeira) {
            pai = q->field(QStringLiteral("CON_ISN_PAI")).asInteger();
            codigo = q->field(QStringLiteral("CON_NOM")).asString();
            primeira = false;
        }
        // The rent is taken as of the rescission date, not as of today.
        r.somaAluguel += fgCalculaAluguelAtual(q->field(QStringLiteral("IMO_ISN")).asInteger(), false, dataRescisao);
    }
    q->close();

    // 2. A renewed contract owes no fine.
    if (fgCodigoContratoRenovado(codigo))
        return r;

    // 3. The chain.
    QVector<int> cadeia{0};
    // The 0 in front keeps the key list from ever being empty. A contract without a parent adds
    // only itself; otherwise the parent and those of its children that hold the property are
    // added.
    if (pai <= 0) {
        cadeia << conIsn;
    } else {
        q->sql(QStringLiteral("SELECT DISTINCT CON.CON_ISN, CON.CON_NOM FROM TAB_UNC UNC "
                              "INNER JOIN TAB_CON CON ON CON.CON_ISN = UNC.CON_ISN "
                              "WHERE UNC.IMO_ISN = :pImoIsn And (CON.CON_ISN = :pPai Or CON.CON_ISN_PAI = :pPai) "
                              "ORDER BY CON.CON_ISN"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pPai")) = pai;
        q->open();
        for (; !q->eof(); q->next()) {
            // One renewed contract anywhere in the chain cancels the fine, but the rent sum
            // already found is still returned.
            if (fgCodigoContratoRenovado(q->field(QStringLiteral("CON_NOM")).asString()))
                return r;
            cadeia << q->field(QStringLiteral("CON_ISN")).asInteger();
        }
        q->close();
    }

    // 4. First proposal of the chain.
    q->sql(QStringLiteral("SELECT MIN(CON_DAT_PRO) AS PRIMEIRA FROM TAB_CON WHERE CON_ISN") + listaParametros(cadeia));
    atribuiLista(*q, cadeia);
    q->open();
    // MIN gives one row even when nothing matches, with a null value, so the null test is what
    // detects a chain without dates. The zero date 30/12/1899 counts as no date too.
    const QDate primeiraProposta = q->eof() || q->field(0).isNull() ? QDate() : q->field(0).asDate();
    q->close();
    if (!primeiraProposta.isValid() || primeiraProposta <= QDate(1899, 12, 30)) {
        fgMostraMensagem(QStringLiteral("Inconsistência no processo, contratos sem data de proposta !!"),
                         QStringLiteral("Erro !!"), 3);
        throw ProcessoInconsistente();
    }

    // 5. The oldest contract: its key and its time limit.
    q->sql(QStringLiteral("SELECT CON_ISN, CON_QTD_MES_MUL_RES FROM TAB_CON WHERE CON_DAT_PRO = :pData And CON_ISN") +
           listaParametros(cadeia) + QStringLiteral(" ORDER BY CON_ISN"));
    q->param(QStringLiteral("pData")) = primeiraProposta;
    atribuiLista(*q, cadeia);
    q->open();
    // When several contracts share the first proposal date, the lowest key wins through the ORDER
    // BY.
    const int primeiro = q->eof() ? 0 : q->field(QStringLiteral("CON_ISN")).asInteger();
    const int meses = q->eof() ? 0 : q->field(QStringLiteral("CON_QTD_MES_MUL_RES")).asInteger();
    q->close();

    // 6. Time limit.
    if (meses > 0 && dataRescisao > fgIncrementaData(udMeses, meses, primeiraProposta))
        return r;
    // Reached with no limit or within it. The limit day itself still owes: a first proposal on
    // 10/01/2020 with 12 months owes on 10/01/2021 and no longer on 11/01/2021.
    r.incide = true;

    // 7. Term of the oldest contract's plan.
    q->sql(QStringLiteral("SELECT PLC_QTD FROM TAB_PLC WHERE CON_ISN = :pConIsn ORDER BY PLC_ISN"));
    q->param(QStringLiteral("pConIsn")) = primeiro;
    q->open();
    const int prazo = q->eof() ? 0 : q->field(QStringLiteral("PLC_QTD")).asInteger();
    q->close();
    // The term is a divisor below, so zero or a missing plan has to stop the computation here.
    if (prazo <= 0) {
        r.incide = false;
        throw std::runtime_error("Divisão por zero: o contrato não tem prazo no plano de pagamento");
    }

    // 8. Last rent of the chain.
    q->sql(QStringLiteral("SELECT MAX(CCO_DAT_VEN) AS ULTIMA FROM TAB_CCO WHERE TPL_ISN = 2 And CCO_DAT_REN IS NULL "
                          "And CON_ISN") + listaParametros(cadeia));
    atribuiLista(*q, cadeia);
    q->open();
    r.ultimaParcela = q->eof() || q->field(0).isNull() ? QDate() : q->field(0).asDate();
    q->close();

    // 9. Days left (a chain without rents counts from the zero date).
    const QDate ultima = r.ultimaParcela.isValid() ? r.ultimaParcela : QDate(1899, 12, 30);
    // Negative when the last rent fell due before the rescission, which makes the fine negative as
    // well; the settlement replaces such a fine with zero before posting.
    r.diasRestantes = dataRescisao.daysTo(ultima);

    // 10, 11. A month of fine per term month, a thirtieth of it a day, each step held to
    // four decimals.
    const Currency mensal = conta_dinheiro::proporcao(r.somaAluguel, multiplicador, prazo);
    const Currency diaria = conta_dinheiro::proporcao(mensal, 1, kDivisorDiasMulta);
    const Currency total = diaria * static_cast<std::int64_t>(r.diasRestantes);
    r.multa = total.roundedHalfEven();
    return r;
}

ResultadoMulta calculaProtegido(int conIsn, int imoIsn, int multiplicador, const QDate &dataRescisao)
{
    try {
        return calculaMulta(conIsn, imoIsn, multiplicador, dataRescisao);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        // A fresh result, so nothing half computed leaves here: the amounts are zero, `incide` is
        // false and the last due date is null.
        ResultadoMulta r;
        r.diasMes = kDivisorDiasMulta;
        return r;
    }
}

} // namespace

bool fgCodigoContratoRenovado(const QString &codigo)
{
    // The code is trimmed before matching, so trailing blanks don't hide the mark. "15-N.0002"
    // matches; "15-N.2" and "15-N.0002/A" don't.
    static const QRegularExpression marca(QStringLiteral("-N\\.\\d{4}$"));
    return marca.match(codigo.trimmed()).hasMatch();
}

Currency fgCalculaMultaRescisoriaImovel(int conIsn, int imoIsn, int multiplicador, const QDate &dataRescisao)
{
    return calculaProtegido(conIsn, imoIsn, multiplicador, dataRescisao).multa;
}

Currency fgCalculaMultaRescisoria(int conIsn, int imoIsn, Currency &somaAluguel, const QDate &dataRescisao,
                                  bool &incide, QDate &ultimaParcela, double &diasRestantes, int &diasMes)
{
    // The out parameters are overwritten in every case, a failure included, so the caller's
    // earlier values don't survive.
    const ResultadoMulta r = calculaProtegido(conIsn, imoIsn, kMultiplicadorMultaPadrao, dataRescisao);
    somaAluguel = r.somaAluguel;
    incide = r.incide;
    ultimaParcela = r.ultimaParcela;
    diasRestantes = double(r.diasRestantes);
    diasMes = r.diasMes;
    return r.multa;
}
