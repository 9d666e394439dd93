#include "core/contracts/index_correction.h"

#include "core/contracts/contract_dates.h"
#include "core/contracts/contract_parameters.h"
#include "core/dates/dates.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/dialect.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

// How the quote of an index at a date is picked (parameter PR2_TIP_DAT_COT_IND).
enum class Cotacao { InicioMes, DataExata };

bool dataPreenchida(const QDate &data)
{
    return data.isValid() && data > zeroDateTime().date();
}

QDate somaMeses(const QDate &data, int meses)
{
    return fgIncrementaData(udMeses, meses, data);
}

// What is kept while a CacheCotacoes lives: the quotes by index, day and mode; each
// index's period and kind; and the plan days of the contracts read in blocks.
struct Memoria
{
    QHash<quint64, double> cotacoes;
    QHash<int, std::pair<int, int>> indices;     // IND_ISN: PER_NUM, TPI_ISN
    QHash<int, QVector<int>> planos;             // CON_ISN: PLC_DIA of each plan, by PLC_ISN
    QHash<int, QVector<std::pair<QDateTime, double>>> serie;   // IND_ISN: every quote, by date and key
};
Memoria *g_memoria = nullptr;

// A quote taken at the start of the month is the same for every day of that month.
quint64 chaveCotacao(int indIsn, const QDate &data, Cotacao modo)
{
    const QDate dia = modo == Cotacao::InicioMes ? QDate(data.year(), data.month(), 1) : data;
    return (quint64(quint32(indIsn)) << 32) | (quint64(dia.toJulianDay()) << 2) | quint64(modo);
}

double leCotacao(int indIsn, const QDate &data, Cotacao modo);
double cotacaoDaSerie(const QVector<std::pair<QDateTime, double>> &serie, const QDate &data, Cotacao modo);

// Every quote of the index, in date and key order, read once while the cache lives.
const QVector<std::pair<QDateTime, double>> &serieIndice(int indIsn)
{
    const auto it = g_memoria->serie.constFind(indIsn);
    if (it != g_memoria->serie.cend())
        return *it;
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CIF_DAT, CIF_VAL FROM TAB_CIF WHERE IND_ISN = :pIndIsn ORDER BY CIF_DAT, CIF_ISN"));
    q->param(QStringLiteral("pIndIsn")) = indIsn;
    q->open();
    QVector<std::pair<QDateTime, double>> serie;
    serie.reserve(q->recordCount());
    for (; !q->eof(); q->next())
        if (!q->field(QStringLiteral("CIF_DAT")).isNull())   // an undated quote is never picked
            serie.push_back(
                {q->field(QStringLiteral("CIF_DAT")).asDateTime(), q->field(QStringLiteral("CIF_VAL")).asFloat()});
    return *g_memoria->serie.insert(indIsn, serie);
}

// The quote of the index at a date. Dates are compared by whole days, so a quote stored
// with a time of day still belongs to its day.
double cotacao(int indIsn, const QDate &data, Cotacao modo)
{
    if (!g_memoria)
        return leCotacao(indIsn, data, modo);
    const quint64 chave = chaveCotacao(indIsn, data, modo);
    const auto it = g_memoria->cotacoes.constFind(chave);
    if (it != g_memoria->cotacoes.cend())
        return *it;
    const double valor = cotacaoDaSerie(serieIndice(indIsn), data, modo);
    g_memoria->cotacoes.insert(chave, valor);
    return valor;
}

// The quote leCotacao reads, picked from the index's whole series with the same rules.
double cotacaoDaSerie(const QVector<std::pair<QDateTime, double>> &serie, const QDate &data, Cotacao modo)
{
    auto antesDe = [&serie](const QDateTime &limite) {
        return std::lower_bound(serie.cbegin(), serie.cend(), limite,
                                [](const auto &cotacao, const QDateTime &d) { return cotacao.first < d; });
    };
    if (modo == Cotacao::DataExata) {
        // The latest quote before the next day; of two on that moment, the higher key.
        const auto fim = antesDe(data.addDays(1).startOfDay());
        return fim == serie.cbegin() ? 0.0 : std::prev(fim)->second;
    }
    const QDate primeiroDia(data.year(), data.month(), 1);
    const auto inicio = antesDe(primeiroDia.startOfDay());
    if (inicio != serie.cend() && inicio->first < primeiroDia.addDays(1).startOfDay())
        return inicio->second;
    // The latest earlier quote, unless another one shares its date.
    if (inicio == serie.cbegin())
        return 0.0;
    const auto ultima = std::prev(inicio);
    if (ultima != serie.cbegin() && std::prev(ultima)->first == ultima->first)
        return 0.0;
    return ultima->second;
}

double leCotacao(int indIsn, const QDate &data, Cotacao modo)
{
    const Backend backend = DM_GER->DB.backend();
    if (modo == Cotacao::DataExata) {
        PoolQuery q;
        q->sql(dialect::limitRows(backend,
                                  QStringLiteral("SELECT CIF_VAL FROM TAB_CIF "
                                                 "WHERE IND_ISN = :pIndIsn AND CIF_DAT < :pDiaSeguinte "
                                                 "ORDER BY CIF_DAT DESC, CIF_ISN DESC"),
                                  1));
        q->param(QStringLiteral("pIndIsn")) = indIsn;
        q->param(QStringLiteral("pDiaSeguinte")) = data.addDays(1).startOfDay();
        q->open();
        return q->eof() ? 0.0 : q->field(QStringLiteral("CIF_VAL")).asFloat();
    }

    const QDate primeiroDia(data.year(), data.month(), 1);
    {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CIF_VAL FROM TAB_CIF "
                              "WHERE IND_ISN = :pIndIsn AND CIF_DAT >= :pDia AND CIF_DAT < :pDiaSeguinte "
                              "ORDER BY CIF_DAT, CIF_ISN"));
        q->param(QStringLiteral("pIndIsn")) = indIsn;
        q->param(QStringLiteral("pDia")) = primeiroDia.startOfDay();
        q->param(QStringLiteral("pDiaSeguinte")) = primeiroDia.addDays(1).startOfDay();
        q->open();
        if (!q->eof())
            return q->field(QStringLiteral("CIF_VAL")).asFloat();
    }
    // No quote on the first of the month: the latest earlier one, but only when no other
    // quote shares its date (two quotes of one date leave the month without a quote).
    PoolQuery q;
    q->sql(dialect::limitRows(backend,
                              QStringLiteral("SELECT CIF_DAT, CIF_VAL FROM TAB_CIF "
                                             "WHERE IND_ISN = :pIndIsn AND CIF_DAT < :pDia "
                                             "ORDER BY CIF_DAT DESC"),
                              2));
    q->param(QStringLiteral("pIndIsn")) = indIsn;
    q->param(QStringLiteral("pDia")) = primeiroDia.startOfDay();
    q->open();
    if (q->eof())
        return 0.0;
    const QDateTime ultimaData = q->field(QStringLiteral("CIF_DAT")).asDateTime();
    const double valor = q->field(QStringLiteral("CIF_VAL")).asFloat();
    q->next();
    if (!q->eof() && q->field(QStringLiteral("CIF_DAT")).asDateTime() == ultimaData)
        return 0.0;
    return valor;
}

// The months of the index's period and its kind (PER_NUM, TPI_ISN); 0 and 0 when the
// index does not exist.
std::pair<int, int> leIndice(int indIsn)
{
    const std::unique_ptr<Query> q = fgCriaQuery();
    q->sql(QStringLiteral("SELECT PER.PER_NUM, IND.TPI_ISN FROM TAB_IND IND "
                          "LEFT JOIN TAB_PER PER ON PER.PER_ISN = IND.PER_ISN "
                          "WHERE IND.IND_ISN = :pIndIsn"));
    q->param(QStringLiteral("pIndIsn")) = indIsn;
    q->open();
    return {q->field(QStringLiteral("PER_NUM")).asInteger(), q->field(QStringLiteral("TPI_ISN")).asInteger()};
}

std::pair<int, int> periodoETipo(int indIsn)
{
    if (!g_memoria)
        return leIndice(indIsn);
    const auto it = g_memoria->indices.constFind(indIsn);
    if (it != g_memoria->indices.cend())
        return *it;
    return *g_memoria->indices.insert(indIsn, leIndice(indIsn));
}

// The plan days of the contract when they were read in a block, by PLC_ISN; nullptr when
// they were not.
const QVector<int> *planosGuardados(int conIsn)
{
    if (!g_memoria)
        return nullptr;
    const auto it = g_memoria->planos.constFind(conIsn);
    return it != g_memoria->planos.cend() ? &*it : nullptr;
}

// The day of the contract's first payment plan (fgPegaDiaVencimentoContrato).
int diaVencimento(int conIsn)
{
    if (const QVector<int> *planos = planosGuardados(conIsn))
        return planos->isEmpty() ? 0 : planos->first();
    return fgPegaDiaVencimentoContrato(conIsn);
}

bool calculaTaxa(int indIsn, const QDate &de, const QDate &ate, double &taxa, Cotacao modo)
{
    LogOnceGuard eventos;
    taxa = 1.0;
    try {
        const auto [mesesPeriodo, tipoIndice] = periodoETipo(indIsn);

        double resultado = 1.0;
        if (tipoIndice != codes::tipo_indice::NumeroIndice) {
            // A percentage index is stepped period by period; one whose period is missing
            // or 0 months cannot be, and is taken as no adjustment.
            if (mesesPeriodo <= codes::periodicidade::SemReajuste)
                return true;
            QDate ultima = de;
            QDate proxima = somaMeses(de, mesesPeriodo);
            while (proxima <= ate) {
                resultado *= 1.0 + cotacao(indIsn, proxima, modo) / 100.0;
                ultima = proxima;
                proxima = somaMeses(proxima, mesesPeriodo);
            }
            // The incomplete last period counts linearly, 30 days to the month.
            if (ate > ultima)
                resultado *= 1.0 + cotacao(indIsn, ultima, modo) / 100.0 * double(ultima.daysTo(ate))
                                       / double(mesesPeriodo * 30);
        } else {
            const double inicial = cotacao(indIsn, de, modo);
            resultado = inicial == 0.0 ? 0.0 : cotacao(indIsn, ate, modo) / inicial;
        }
        taxa = resultado;
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral("Erro Calculando Taxa do Período "),
                      QStringLiteral("Erro Calculando Taxa do Período"), e);
        taxa = 1.0;
        return false;
    }
}

// The start of the period that ends at the due date.
QDate inicioUltimoPeriodo(const QDate &inicio, const QDate &vencimento, int conIsn, int diaPlano)
{
    const int d = vencimento.day();
    const int s = inicio.day();
    // On the last day of February the period began on the plan day of January. Without a
    // plan day there is no such date, and the rules below apply instead.
    if (vencimento.month() == 2 && d == vencimento.daysInMonth() && diaPlano >= 1 && diaPlano <= 31)
        return QDate(vencimento.year(), 1, diaPlano);
    if (diaPlano == 31 && s == 31 && d == 30)
        return somaMeses(vencimento, -1).addDays(1);
    if (d == 30 || d == diaPlano)
        return somaMeses(vencimento, -1);
    const QDate ultimaParcela = fgPegaUltimoVencimentoAluguel(conIsn, vencimento);
    return dataPreenchida(ultimaParcela) ? ultimaParcela : vencimento;
}

// The day of the contract's payment plan, for spreading the last block; 0 when the
// contract has no plan (nothing to spread over). More than one plan is an error.
int diaPlanoUnico(int conIsn)
{
    auto unico = [conIsn](qsizetype quantos) {
        if (quantos > 1)
            throw std::runtime_error(
                QStringLiteral("Contrato %1 tem %2 planos de pagamento").arg(conIsn).arg(quantos).toStdString());
    };
    if (const QVector<int> *planos = planosGuardados(conIsn)) {
        unico(planos->size());
        return planos->isEmpty() ? 0 : planos->first();
    }
    PoolQuery q;
    q->sql(QStringLiteral("select PLC_DIA from TAB_PLC where CON_ISN = :Contrato"));
    q->param(QStringLiteral("Contrato")) = conIsn;
    q->open();
    if (q->eof())
        return 0;
    unico(q->recordCount());
    return q->field(QStringLiteral("PLC_DIA")).asInteger();
}

} // namespace

QDate fgMontaData(int dia, int mes, int ano)
{
    const int ultimo = QDate(ano, mes, 1).daysInMonth();
    return QDate(ano, mes, std::clamp(dia, 1, ultimo));
}

int fgPegaDia(const QDate &data)
{
    return data.day();
}

int fgPegaMes(const QDate &data)
{
    return data.month();
}

int fgPegaAno(const QDate &data)
{
    return data.year();
}

CacheCotacoes::CacheCotacoes()
{
    if (!g_memoria) {
        g_memoria = new Memoria;
        m_dono = true;
    }
}

CacheCotacoes::~CacheCotacoes()
{
    if (m_dono) {
        delete g_memoria;
        g_memoria = nullptr;
    }
}

void CacheCotacoes::carregaPlanos(const QVector<int> &contratos)
{
    if (!g_memoria)
        return;
    QVector<int> faltam;
    QSet<int> vistos;
    for (const int c : contratos)
        if (c > 0 && !g_memoria->planos.contains(c) && !vistos.contains(c)) {
            vistos.insert(c);
            faltam << c;
        }
    constexpr int kBloco = 200;
    for (qsizetype i = 0; i < faltam.size(); i += kBloco) {
        const QVector<int> bloco = faltam.mid(i, kBloco);
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_ISN, PLC_DIA FROM TAB_PLC WHERE CON_ISN IN (")
               + fgParametrosListaChaves(QStringLiteral("pCon"), kBloco) + QStringLiteral(") ORDER BY CON_ISN, PLC_ISN"));
        fgAtribuiListaChaves(*q, QStringLiteral("pCon"), bloco, kBloco);
        q->open();
        for (const int c : bloco)
            g_memoria->planos.insert(c, {});
        for (; !q->eof(); q->next())
            g_memoria->planos[q->field(QStringLiteral("CON_ISN")).asInteger()]
                << q->field(QStringLiteral("PLC_DIA")).asInteger();
    }
}

QDate fgPegaUltimoVencimentoAluguel(int conIsn, const QDate &data)
{
    const QDate ultima = fgPegaUltimaParcelaAluguelContrato(conIsn, data);
    return ultima == QDate(1899, 12, 30) ? QDate() : ultima;
}

bool fgCalculaTaxaPeriodo(int indIsn, const QDate &de, const QDate &ate, double &taxa)
{
    return calculaTaxa(indIsn, de, ate, taxa, Cotacao::InicioMes);
}

bool fgCalculaTaxaPeriodoDataExata(int indIsn, const QDate &de, const QDate &ate, double &taxa)
{
    return calculaTaxa(indIsn, de, ate, taxa, Cotacao::DataExata);
}

bool fgCalculaFatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                            double &fator)
{
    fgLimpaUltimoEvento();
    fator = 1.0;
    // No start of correction, or no adjustment period: the value is current as it is. A
    // periodicity of 0 would also never leave the loop below.
    if (!dataPreenchida(inicio) || periodicidade <= codes::periodicidade::SemReajuste)
        return true;
    try {
        const int d = vencimento.day();
        const int m = vencimento.month();
        const int s = inicio.day();
        QDate inicioPeriodo = inicioUltimoPeriodo(inicio, vencimento, conIsn, diaVencimento(conIsn));

        QDate atual = inicio;
        bool planoLido = false;
        int diaPlano = 0;
        while (fgCalculaMesesEntreDatas(atual, vencimento) >= periodicidade) {
            const QDate fimBloco = somaMeses(atual, periodicidade);
            double taxa = 1.0;
            const bool calculou = gPr2TipDatCotInd ? fgCalculaTaxaPeriodoDataExata(indIsn, atual, fimBloco, taxa)
                                                   : fgCalculaTaxaPeriodo(indIsn, atual, fimBloco, taxa);
            if (!calculou)
                throw std::runtime_error(QStringLiteral("Taxa do índice %1 de %2 a %3 não calculada")
                                             .arg(indIsn)
                                             .arg(atual.toString(QStringLiteral("dd/MM/yyyy")),
                                                  fimBloco.toString(QStringLiteral("dd/MM/yyyy")))
                                             .toStdString());
            atual = fimBloco;
            const double anterior = fator;
            fator *= taxa;

            if (atual <= inicioPeriodo)
                continue;
            // The block reaches into the last period: the days of that period before the
            // block's end keep the previous factor, the days after it take the new one.
            if (!planoLido) {
                diaPlano = diaPlanoUnico(conIsn);
                planoLido = true;
            }
            if (diaPlano < 1)
                continue;
            inicioPeriodo = fgMontaData(diaPlano, inicioPeriodo.month(), inicioPeriodo.year());
            const QDate fimPeriodo = fgMontaData(diaPlano, m, vencimento.year());
            qint64 t = 0;
            qint64 u = 0;
            qint64 v = 0;
            if (diaPlano == 30 && ((m == 2 && (d == 28 || d == 29)) || s == 1)) {
                t = inicioPeriodo.daysTo(fimPeriodo) + 1;
                v = t;
                u = 0;
            } else {
                v = inicioPeriodo.daysTo(fimPeriodo);
                u = inicioPeriodo.daysTo(atual) - 1;
                t = atual.daysTo(fimPeriodo) + 1;
            }
            if (v > 0)
                fator = (double(u) * anterior + double(t) * fator) / double(v);
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
}
