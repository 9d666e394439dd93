#include "core/accounts/income_tax.h"

#include "core/accounts/account_batch.h"
#include "core/accounts/account_row.h"
#include "core/accounts/account_values.h"
#include "core/accounts/derived_accounts.h"
#include "core/accounts/owner_statements.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QVector>

#include <optional>
#include <utility>
#include <vector>

namespace {

// An entry type whose value counts in the base only when pre-contracted, once the receipt
// it lies on has been re-presented.
constexpr int kTipoContaReapresentada = 7;

const Currency kLimiteRetencao = Currency::fromUnits(10);

// The month's rent of the IRRF account: what its tenant owes or is owed on the same contract,
// property and due date, instalment-kind entries only.
Currency baseAluguel(const RegistroConta &a, int tcnIsn)
{
    QVector<QPair<RegistroConta, QDate>> contas;
    const LoteContas *lote = LoteContas::ativo();
    if (const QVector<LoteContas::ContaBaseIrrf> *lidas = lote ? lote->baseIrrf(a) : nullptr) {
        for (const LoteContas::ContaBaseIrrf &c : *lidas)
            contas.append({c.registro, c.reapresentacao});
    } else {
        PoolQuery q;
        q->sql(QStringLiteral(
            "SELECT CCO.*, REP.REP_DAT_REPR FROM TAB_CCO CCO "
            "INNER JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
            "LEFT JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN "
            "WHERE CCO.CON_ISN = :pConIsn AND CCO.IMO_ISN = :pImoIsn AND CCO.PES_ISN = :pPesIsn "
            "AND CCO.CCO_DAT_VEN = :pVencimento AND TPL.TPL_TIP = :Parcela AND CCO.TPL_ISN <> :IRRF "
            "AND CCO.CCO_DAT_REN IS NULL ORDER BY CCO.CCO_ISN"));
        q->param(QStringLiteral("pConIsn")) = a.CON_ISN;
        q->param(QStringLiteral("pImoIsn")) = a.IMO_ISN;
        q->param(QStringLiteral("pPesIsn")) = a.PES_ISN;
        q->param(QStringLiteral("pVencimento")) = a.CCO_DAT_VEN;
        q->param(QStringLiteral("Parcela")) = codes::categoria_lancamento::Parcela;
        q->param(QStringLiteral("IRRF")) = codes::tipo_lancamento_fixo::Irrf;
        q->open();
        for (; !q->eof(); q->next())
            contas.append({fgLeRegistroConta(*q), q->field(QStringLiteral("REP_DAT_REPR")).asDate()});
    }

    Currency base;
    for (const auto &[conta, reapresentacao] : contas) {
        int tipo = 0;
        double fator = 1.0;
        Currency desconto, valor;
        if (!fgCalculaValorAtualConta(conta, nullptr, tcnIsn, 0.0, tipo, fator, desconto, valor))
            throw ContaAbortada();
        const Currency liquido = valor - desconto;
        if (conta.CCO_TIP_LAN == codes::tipo_lancamento::Pagar) {
            base -= liquido;
        } else if (conta.CCO_TIP_LAN == codes::tipo_lancamento::Receber) {
            const bool soPreContratada = conta.TPL_ISN == kTipoContaReapresentada && fgDataPreenchida(reapresentacao);
            if (!soPreContratada || conta.CCO_TIP_PRE_CON == codes::chave_liga::Ligado)
                base += liquido;
        }
    }
    return base;
}

LancamentosIrrfAdiados *g_irrfAdiados = nullptr;

// The administration commission of each contract, read once while the owners' entries are
// held (a run never changes its contracts).
QHash<int, Currency> g_comissoesLidas;

Currency comissaoAdministracao(int ctaIsn)
{
    if (g_irrfAdiados) {
        const auto it = g_comissoesLidas.constFind(ctaIsn);
        if (it != g_comissoesLidas.cend())
            return *it;
    }
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CTA_VAL_COM_ALU FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    const Currency comissao = q->field(QStringLiteral("CTA_VAL_COM_ALU")).asCurrency();
    if (g_irrfAdiados)
        g_comissoesLidas.insert(ctaIsn, comissao);
    return comissao;
}

// Each natural person's owner entry of the IRRF account takes his tax. An entry that already
// holds it is not written again, so valuing an unchanged account (as every extract run does)
// writes nothing.
const QString kGravaLancamentoProprietario =
    QStringLiteral("UPDATE TAB_PTC SET PTC_VAL_ORI = :ValorIrrf WHERE PES_ISN = :Proprietario "
                   "AND CCO_ISN_ORI = :IsnCCO AND (PTC_VAL_ORI IS NULL OR PTC_VAL_ORI <> :ValorIrrf)");

void gravaLancamentosProprietarios(int ccoIsn, const std::vector<IrrfProprietario> &irrf)
{
    if (LancamentosIrrfAdiados *adiados = LancamentosIrrfAdiados::ativo()) {
        adiados->guarda(ccoIsn, irrf);
        return;
    }
    OwnedTransaction tx(DM_GER->DB);
    PoolQuery q;
    q->sql(kGravaLancamentoProprietario);
    for (const IrrfProprietario &p : irrf) {
        if (p.IsnProprietario == 0)
            continue;
        q->param(QStringLiteral("ValorIrrf")) = p.ValorIrrf;
        q->param(QStringLiteral("Proprietario")) = p.IsnProprietario;
        q->param(QStringLiteral("IsnCCO")) = ccoIsn;
        q->execSql();
    }
    tx.commit();
}

// The owners of each administration contract, read once while the owners' entries are held
// (a run values many IRRF accounts of the same contracts and writes only their entries, never
// the owners); dropped when the holding ends.
QHash<int, std::vector<clRegProp>> g_proprietariosLidos;

std::vector<clRegProp> proprietarios(int ctaIsn)
{
    if (!g_irrfAdiados)
        return CarregaProprietarios(ctaIsn);
    auto it = g_proprietariosLidos.constFind(ctaIsn);
    if (it == g_proprietariosLidos.cend())
        it = g_proprietariosLidos.insert(ctaIsn, CarregaProprietarios(ctaIsn));
    return *it;
}

// A bracket of TAB_ALI in force at a date, its bounds as the engine compares them with a base.
struct FaixaIrrf
{
    Currency inicio, fim;
    Field percentual, deducao;
};

// The brackets in force at each due date (by its julian day), read once per date while the
// owners' entries are held: a run values many IRRF accounts due on few dates, and the table
// does not change while it runs. Nothing for a date whose bounds cannot be compared in memory
// exactly as the engine compares them; that date keeps the statement of each base.
QHash<qint64, std::optional<std::vector<FaixaIrrf>>> g_faixasLidas;

// A number of at most four decimals as PostgreSQL writes a NUMERIC: digits, an optional
// point and up to four more digits, an optional leading minus.
bool textoDecimalExato(const QString &s)
{
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    qsizetype inteiros = 0;
    while (i < s.size() && s.at(i).isDigit()) {
        ++i;
        ++inteiros;
    }
    if (inteiros == 0 || inteiros > 14)
        return false;
    if (i == s.size())
        return true;
    if (s.at(i) != u'.')
        return false;
    const qsizetype decimais = s.size() - i - 1;
    if (decimais < 1 || decimais > 4)
        return false;
    for (++i; i < s.size(); ++i)
        if (!s.at(i).isDigit())
            return false;
    return true;
}

// A bound as a Currency whose comparison with a base gives the engine's answer: an integer,
// a double of at most four decimals, or a PostgreSQL decimal text. False for anything else
// (text the engine would compare as text, more decimals than a Currency holds).
bool limiteExato(const Field &f, bool textoNumerico, Currency &valor)
{
    const QVariant &v = f.value();
    try {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
        case QMetaType::UShort:
            valor = Currency::fromUnits(v.toLongLong());
            return true;
        case QMetaType::Double: {
            const double d = v.toDouble();
            valor = Currency::fromDouble(d);
            return valor.toDouble() == d;
        }
        case QMetaType::QString: {
            const QString texto = v.toString();
            if (!textoNumerico || !textoDecimalExato(texto))
                return false;
            valor = *Currency::parse(texto);
            return true;
        }
        default:
            return false;
        }
    } catch (const std::exception &) {
        return false;
    }
}

// The brackets whose dates hold `data` (the engine compares the dates, as in the single
// statement), or nothing when a bound of one of them cannot be compared exactly in memory.
std::optional<std::vector<FaixaIrrf>> faixasNaData(const QDate &data)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT ALI_VAL_INI, ALI_VAL_FIM, ALI_PCT_IR, ALI_VAL_DED FROM TAB_ALI "
                          "WHERE ALI_DAT_INI <= :Data AND ALI_DAT_FIM >= :Data ORDER BY ALI_ISN"));
    q->param(QStringLiteral("Data")) = data;
    q->open();
    const bool textoNumerico = DM_GER->DB.backend() == Backend::Postgres;
    std::vector<FaixaIrrf> faixas;
    for (; !q->eof(); q->next()) {
        const Field inicio = q->field(0), fim = q->field(1);
        if (inicio.isNull() || fim.isNull())
            continue;   // a null bound holds no base
        FaixaIrrf f;
        if (!limiteExato(inicio, textoNumerico, f.inicio) || !limiteExato(fim, textoNumerico, f.fim))
            return std::nullopt;
        f.percentual = q->field(2);
        f.deducao = q->field(3);
        faixas.push_back(std::move(f));
    }
    return faixas;
}

// The brackets that hold `base` at `data` while a run holds the owners' entries: the rate
// and deduction of each, as the single statement would give them. Nothing outside a run or
// for a date that keeps the statement.
std::optional<std::vector<std::pair<Field, Field>>> faixasDaRun(const Currency &base, const QDate &data)
{
    if (!g_irrfAdiados)
        return std::nullopt;
    auto it = g_faixasLidas.constFind(data.toJulianDay());
    if (it == g_faixasLidas.cend())
        it = g_faixasLidas.insert(data.toJulianDay(), faixasNaData(data));
    if (!*it)
        return std::nullopt;
    std::vector<std::pair<Field, Field>> achadas;
    for (const FaixaIrrf &f : **it)
        if (f.inicio <= base && f.fim >= base)
            achadas.emplace_back(f.percentual, f.deducao);
    return achadas;
}

} // namespace

bool fIRPF(Currency &base, const QDate &vencimento, int imoIsn)
{
    try {
        if (base <= Currency()) {
            base = Currency();
            return false;
        }
        std::optional<std::vector<std::pair<Field, Field>>> faixas = faixasDaRun(base, vencimento);
        if (!faixas) {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT ALI_PCT_IR, ALI_VAL_DED FROM TAB_ALI WHERE ALI_VAL_INI <= :Valor "
                                  "AND ALI_VAL_FIM >= :Valor AND ALI_DAT_INI <= :Data AND ALI_DAT_FIM >= :Data"));
            q->param(QStringLiteral("Valor")) = base;
            q->param(QStringLiteral("Data")) = vencimento;
            q->open();
            faixas.emplace();
            for (; !q->eof(); q->next())
                faixas->emplace_back(q->field(0), q->field(1));
        }
        if (faixas->size() != 1) {
            const QString texto =
                (faixas->empty() ? QStringLiteral("Nenhuma Alíquota Inclui o Valor a Calcular")
                                       : QStringLiteral("Mais de Uma Alíquota Inclui o Valor a Calcular"))
                + QStringLiteral("Venc:") + vencimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("Imóvel:")
                + QString::number(imoIsn);
            fgGravaEvento(codes::tipo_evento::AliquotaIrrf, texto, gPesIsnUsuario, 0, codes::entidade_evento::Nenhuma,
                          0);
            throw ContaAbortada();
        }
        const auto &[percentual, deducao] = faixas->front();
        const long double aliquota = (long double)(percentual.asFloat()) / 100.0L;
        Currency imposto = fgArredondaValor(conta_dinheiro::multiplica(base, aliquota) - deducao.asCurrency());
        if (gPr2TipCalIrrf && imposto <= kLimiteRetencao)
            imposto = Currency();
        base = imposto;
        return true;
    } catch (const std::exception &e) {
        fgRegistraFalha(QStringLiteral(" "), QStringLiteral("Erro No Cálculo da Alíquota do IR (fIRPF)"),
                        QString::fromUtf8(e.what()));
        return false;
    }
}

bool fgCalculaIRRF(const RegistroConta &a, int tcnIsn, Currency &irrf)
{
    LogOnceGuard eventos;
    irrf = Currency();
    try {
        const Currency base = baseAluguel(a, tcnIsn);
        const Currency deducao =
            gPrmTipDedCom ? conta_dinheiro::percentual(base, comissaoAdministracao(a.CTA_ISN)) : Currency();

        const std::vector<clRegProp> donos = proprietarios(a.CTA_ISN);
        if (donos.empty()) {
            fgGravaEvento(codes::tipo_evento::ErroDados,
                          QStringLiteral("Erro ao Carregar Proporções de Cada Proprietário do Contrato"), gPesIsnUsuario,
                          0, codes::entidade_evento::Nenhuma, 0);
            throw ContaAbortada();
        }
        QVector<double> pesos;
        for (const clRegProp &p : donos)
            pesos << p.Percentual;
        const QVector<Currency> partes = fgRateiaValor(pesos, base - deducao);

        std::vector<IrrfProprietario> resultado(donos.size());
        Currency total;
        for (std::size_t i = 0; i < donos.size(); ++i) {
            Currency imposto = partes[qsizetype(i)];
            if (!fIRPF(imposto, a.CCO_DAT_VEN, a.IMO_ISN))
                throw ContaAbortada();
            if (donos[i].TipoPessoa != codes::tipo_pessoa::Juridica) {
                resultado[i] = {donos[i].IsnPessoa, imposto};
                total += imposto;
            }
        }
        gIrrfProprietarios = resultado;
        gravaLancamentosProprietarios(a.CCO_ISN, resultado);
        irrf = total;
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral("Erro Calculando IRRF (fgCalculaIRRF) "),
                      QStringLiteral("Erro Calculando IRRF (fgCalculaIRRF)"), e);
        return false;
    }
}

LancamentosIrrfAdiados::LancamentosIrrfAdiados()
{
    if (!g_irrfAdiados) {
        g_irrfAdiados = this;
        m_emVigor = true;
        g_proprietariosLidos.clear();
        g_comissoesLidas.clear();
        g_faixasLidas.clear();
    }
}

LancamentosIrrfAdiados::~LancamentosIrrfAdiados()
{
    if (m_emVigor) {
        g_irrfAdiados = nullptr;
        g_proprietariosLidos.clear();
        g_comissoesLidas.clear();
        g_faixasLidas.clear();
    }
}

LancamentosIrrfAdiados *LancamentosIrrfAdiados::ativo()
{
    return g_irrfAdiados;
}

void LancamentosIrrfAdiados::guarda(int ccoIsn, const std::vector<IrrfProprietario> &irrf)
{
    for (const IrrfProprietario &p : irrf)
        if (p.IsnProprietario != 0)
            m_valores[{ccoIsn, p.IsnProprietario}] = p.ValorIrrf;
}

void LancamentosIrrfAdiados::grava()
{
    if (m_valores.empty())
        return;
    OwnedTransaction tx(DM_GER->DB);
    PoolQuery q;
    q->sql(kGravaLancamentoProprietario);
    for (const auto &[chave, valor] : m_valores) {
        q->param(QStringLiteral("ValorIrrf")) = valor;
        q->param(QStringLiteral("Proprietario")) = chave.second;
        q->param(QStringLiteral("IsnCCO")) = chave.first;
        q->execSql();
    }
    tx.commit();
    m_valores.clear();
}
