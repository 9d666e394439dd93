#include "core/accounts/statement_checks.h"

#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"

#include <functional>

namespace {

namespace qtd = codes::quitacao_lancamento_proprietario;

// Which owner entries a check counts.
enum class Lancamentos { AbertosEfetivosSemComissao, Quitados, Abertos, Todos };
// Which statement documents a check counts.
enum class Recibos { EnviadosQuitadosBloqueados, EnviadosBloqueados, Quitados };

const QString kEventoEnviados = QStringLiteral("Erro verificação fgHaLancamentosEnviados");
const QString kEventoQuitados = QStringLiteral("Erro verificação fgHaLancamentosQuitados");

QString filtroLancamentos(Lancamentos l)
{
    switch (l) {
    case Lancamentos::AbertosEfetivosSemComissao:
        return QStringLiteral("AND PTC.PTC_TIP_QTD = :NaoQuitado AND PTC.PTC_TIP_EFE = :pEfetivado "
                              "AND PTC.TPL_ISN NOT IN (:pComissao, :pComissaoExtra) ");
    case Lancamentos::Quitados:
        return QStringLiteral("AND PTC.PTC_TIP_QTD = :Quitado ");
    case Lancamentos::Abertos:
        return QStringLiteral("AND PTC.PTC_TIP_QTD = :NaoQuitado ");
    case Lancamentos::Todos:
        return QStringLiteral("AND PTC.PTC_TIP_QTD IN (:NaoQuitado, :ParcQuitado, :Quitado) ");
    }
    return QString();
}

QString filtroRecibos(Recibos r)
{
    switch (r) {
    case Recibos::EnviadosQuitadosBloqueados:
        return QStringLiteral("AND (REP.REP_STA = :pEnviada OR REP.REP_STA = :pQuitada OR REP.REP_TIP_BLQ = :pBloqueado)");
    case Recibos::EnviadosBloqueados:
        return QStringLiteral("AND (REP.REP_STA = :pEnviada OR REP.REP_TIP_BLQ = :pBloqueado)");
    case Recibos::Quitados:
        return QStringLiteral("AND REP.REP_STA = :pQuitada");
    }
    return QString();
}

void atribuiCodigos(Query &q, Lancamentos l, Recibos r)
{
    switch (l) {
    case Lancamentos::AbertosEfetivosSemComissao:
        q.param(QStringLiteral("NaoQuitado")) = qtd::NaoQuitado;
        q.param(QStringLiteral("pEfetivado")) = codes::lancamento_efetivado::Efetivado;
        q.param(QStringLiteral("pComissao")) = codes::tipo_lancamento_fixo::ComissaoAdministracao;
        q.param(QStringLiteral("pComissaoExtra")) = codes::tipo_lancamento_fixo::ComissaoExtra;
        break;
    case Lancamentos::Quitados:
        q.param(QStringLiteral("Quitado")) = qtd::Quitado;
        break;
    case Lancamentos::Abertos:
        q.param(QStringLiteral("NaoQuitado")) = qtd::NaoQuitado;
        break;
    case Lancamentos::Todos:
        q.param(QStringLiteral("NaoQuitado")) = qtd::NaoQuitado;
        q.param(QStringLiteral("ParcQuitado")) = qtd::ParcialmenteQuitado;
        q.param(QStringLiteral("Quitado")) = qtd::Quitado;
        break;
    }
    if (r != Recibos::Quitados)
        q.param(QStringLiteral("pEnviada")) = codes::recibo_sta::Enviado;
    if (r != Recibos::EnviadosBloqueados)
        q.param(QStringLiteral("pQuitada")) = codes::recibo_sta::Quitado;
    if (r != Recibos::Quitados)
        q.param(QStringLiteral("pBloqueado")) = codes::recibo_bloqueio::Bloqueado;
}

// The latest due date of the statements holding the entries of the scope, compared with
// the date. `escopo` is the condition on PTC that the caller's `atribuiEscopo` binds.
// Answers whether there was such a statement at all.
bool verifica(const QString &escopo, const std::function<void(Query &)> &atribuiEscopo, Lancamentos l, Recibos r,
              bool &achou, const QDate &data)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT MAX(CCO.CCO_DAT_VEN) AS MAXDATALAN FROM TAB_PTC PTC "
                          "LEFT JOIN TAB_CCO CCO ON CCO.CCO_ISN = PTC.CCO_ISN_DES "
                          "LEFT JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN "
                          "WHERE PTC.CCO_ISN_DES IS NOT NULL AND CCO.REP_ISN IS NOT NULL AND ")
           + escopo + QStringLiteral(" ") + filtroLancamentos(l) + filtroRecibos(r));
    atribuiEscopo(*q);
    atribuiCodigos(*q, l, r);
    q->open();
    const Field maxima = q->field(QStringLiteral("MAXDATALAN"));
    const bool existe = !q->eof() && !maxima.isNull();
    achou = existe && maxima.asDateTime() >= data.startOfDay();
    return existe;
}

bool verificaImoveis(const QVector<int> &imoveis, Lancamentos l, Recibos r, const QString &textoEvento, bool &achou,
                     const QDate &data)
{
    LogOnceGuard eventos;
    try {
        const int n = int(imoveis.size());
        verifica(QStringLiteral("PTC.IMO_ISN IN (") + fgParametrosListaChaves(QStringLiteral("pImo"), n)
                     + QStringLiteral(")"),
                 [&](Query &q) { fgAtribuiListaChaves(q, QStringLiteral("pImo"), imoveis, n); }, l, r, achou, data);
        return true;
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), textoEvento, e);
        return false;
    }
}

} // namespace

bool fgHaLancamentosEnviados(const QVector<int> &imoveis, bool &achou, const QDate &data)
{
    return verificaImoveis(imoveis, Lancamentos::AbertosEfetivosSemComissao, Recibos::EnviadosQuitadosBloqueados,
                           kEventoEnviados, achou, data);
}

bool fgHaLancamentosQuitadosEnviados(const QVector<int> &imoveis, bool &achou, const QDate &data)
{
    return verificaImoveis(imoveis, Lancamentos::Quitados, Recibos::EnviadosBloqueados, kEventoEnviados, achou, data);
}

bool fgHaLancamentosRecibosEnviados(const QVector<int> &imoveis, bool &achou, const QDate &data)
{
    return verificaImoveis(imoveis, Lancamentos::AbertosEfetivosSemComissao, Recibos::EnviadosBloqueados,
                           kEventoEnviados, achou, data);
}

bool fgHaLancamentosQuitados(const QVector<int> &imoveis, bool &achou, const QDate &data)
{
    return verificaImoveis(imoveis, Lancamentos::Abertos, Recibos::Quitados, kEventoQuitados, achou, data);
}

bool fgHaLancamentosEnviadosConta(int conta, bool &achou, const QDate &data)
{
    LogOnceGuard eventos;
    try {
        return verifica(QStringLiteral("PTC.CCO_ISN_ORI = :pConta"),
                        [&](Query &q) { q.param(QStringLiteral("pConta")) = conta; }, Lancamentos::Todos,
                        Recibos::EnviadosQuitadosBloqueados, achou, data);
    } catch (const std::exception &e) {
        eventos.falha(QStringLiteral(" "), kEventoEnviados, e);
        return false;
    }
}
