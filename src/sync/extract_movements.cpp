#include "sync/extract_movements.h"

#include "core/accounts/receivable_queries.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/money/currency.h"
#include "sync/extract_file.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <utility>

namespace {

// The movements of the window with what the line needs of their account, entry type,
// holder, cheques and centre. A receipt paid with several cheques gives the movement once
// per cheque. The keys after date and centre only make the order of equal rows the same on
// every server.
const QString kConsulta = QStringLiteral(
    "SELECT MRS.*, CCO.CCO_TIP_LAN, CCO.CON_ISN, CCO.CTA_ISN, CCO.FIL_ISN, CCO.CCO_DES_HIS, TPL.TPL_DES, "
    "PES.PES_NOM, CHQ.CHQ_NUM, CRS.CRS_DES "
    "FROM TAB_MRS MRS "
    "LEFT JOIN TAB_CCO CCO ON CCO.CCO_ISN = MRS.CCO_ISN "
    "LEFT JOIN TAB_PES PES ON PES.PES_ISN = CCO.PES_ISN "
    "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = MRS.TPL_ISN "
    "LEFT JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN "
    "LEFT JOIN TAB_CHQ CHQ ON CHQ.REP_ISN = REP.REP_ISN "
    "LEFT JOIN TAB_CRS CRS ON CRS.CRS_ISN = MRS.CRS_ISN "
    "WHERE MRS.MRS_DAT BETWEEN :pDataIni AND :pDataFim "
    "ORDER BY MRS.MRS_DAT, MRS.CRS_ISN, MRS.MRS_ISN, CHQ.CHQ_ISN");

// The rows kConsulta gives, for the progress: a movement of the window is one row, or one
// for each cheque of its account's receipt when there are several. Counting it over the
// whole join would read the account of every movement a second time.
const QString kContagem = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM TAB_MRS MRS WHERE MRS.MRS_DAT BETWEEN :pDataIni AND :pDataFim) + "
    "(SELECT COALESCE(SUM(CHQS.QTD - 1), 0) FROM "
    "(SELECT CHQ.REP_ISN, COUNT(*) AS QTD FROM TAB_CHQ CHQ INNER JOIN TAB_REP REP ON REP.REP_ISN = CHQ.REP_ISN "
    "GROUP BY CHQ.REP_ISN HAVING COUNT(*) > 1) CHQS "
    "INNER JOIN TAB_CCO CCO ON CCO.REP_ISN = CHQS.REP_ISN "
    "INNER JOIN TAB_MRS MRS ON MRS.CCO_ISN = CCO.CCO_ISN "
    "WHERE MRS.MRS_DAT BETWEEN :pDataIni AND :pDataFim) AS QTD");

constexpr int kDebito = 1;   // MRS_TIP; 2 is a credit

// One row of the query as its line needs it; it lives while its line is built.
struct TRegExtrato
{
    int mrsIsn = 0;
    int crsIsn = 0;
    QString crsDes;
    QString pesNom;
    int tplIsn = 0;
    QString tplDes;        // the entry type's text, with the cheque number when there is one
    int ccoIsn = 0;
    QDateTime mrsDat;
    Currency mrsVal;
    int mrsTip = 0;
    QString ccoDesHis;
};

// The positions of the columns a line reads, found on the first row of a run.
struct Colunas
{
    bool achadas = false;
    int mrsIsn = 0, crsIsn = 0, crsDes = 0, pesNom = 0, tplIsn = 0, tplDes = 0, chqNum = 0, ccoIsn = 0, mrsDat = 0,
        mrsVal = 0, mrsTip = 0, ccoDesHis = 0;

    void acha(const Query &q)
    {
        if (achadas)
            return;
        // The movement's own columns come first: CRS_ISN, TPL_ISN and CCO_ISN are MRS's.
        mrsIsn = q.fieldIndex(QStringLiteral("MRS_ISN"));
        crsIsn = q.fieldIndex(QStringLiteral("CRS_ISN"));
        crsDes = q.fieldIndex(QStringLiteral("CRS_DES"));
        pesNom = q.fieldIndex(QStringLiteral("PES_NOM"));
        tplIsn = q.fieldIndex(QStringLiteral("TPL_ISN"));
        tplDes = q.fieldIndex(QStringLiteral("TPL_DES"));
        chqNum = q.fieldIndex(QStringLiteral("CHQ_NUM"));
        ccoIsn = q.fieldIndex(QStringLiteral("CCO_ISN"));
        mrsDat = q.fieldIndex(QStringLiteral("MRS_DAT"));
        mrsVal = q.fieldIndex(QStringLiteral("MRS_VAL"));
        mrsTip = q.fieldIndex(QStringLiteral("MRS_TIP"));
        ccoDesHis = q.fieldIndex(QStringLiteral("CCO_DES_HIS"));
        achadas = true;
    }
};

TRegExtrato leRegistro(const Query &q, const Colunas &c)
{
    TRegExtrato r;
    r.mrsIsn = q.field(c.mrsIsn).asInteger();
    r.crsIsn = q.field(c.crsIsn).asInteger();
    r.crsDes = q.field(c.crsDes).asString();
    r.pesNom = q.field(c.pesNom).asString();
    r.tplIsn = q.field(c.tplIsn).asInteger();
    r.tplDes = q.field(c.tplDes).asString();
    const QString cheque = q.field(c.chqNum).asString();
    if (!cheque.isEmpty())
        r.tplDes += QStringLiteral(" (Chq.Nº ") + cheque + u')';
    r.ccoIsn = q.field(c.ccoIsn).asInteger();
    r.mrsDat = q.field(c.mrsDat).asDateTime();
    r.mrsVal = q.field(c.mrsVal).asCurrency();
    r.mrsTip = q.field(c.mrsTip).asInteger();
    r.ccoDesHis = q.field(c.ccoDesHis).asString();
    return r;
}

// The group of an entry type for a nature does not change during a run: each pair is asked
// of the database once, not once per movement.
class GruposTipoLancamento
{
public:
    QString grupo(int tplIsn, int natureza)
    {
        const auto chave = std::make_pair(tplIsn, natureza);
        auto it = m_grupos.find(chave);
        if (it == m_grupos.end())
            it = m_grupos.emplace(chave, fgPegaGrupoTipoLancamento(tplIsn, natureza)).first;
        return it->second;
    }

private:
    std::map<std::pair<int, int>, QString> m_grupos;
};

ExtractLine montaLinha(const Query &q, GruposTipoLancamento &grupos, Colunas &posicoes)
{
    posicoes.acha(q);
    // Movements of no value are left out of the file and out of the counters.
    if (q.field(posicoes.mrsVal).asCurrency() <= Currency())
        return ExtractLine::skip(false);

    const TRegExtrato r = leRegistro(q, posicoes);
    const bool debito = r.mrsTip == kDebito;
    const QString valor = extract::amount(r.mrsVal);
    const QString descricao = gPr2TipIncHistExtCrs ? r.ccoDesHis : r.pesNom;

    // Every value goes through the line's value rule (extract::line): a separator in a
    // name or a cheque number cannot shift the columns after it.
    const QStringList colunas = {
        r.crsDes.toLower(),
        extract::date(r.mrsDat),
        extract::year(r.mrsDat),
        extract::monthYear(r.mrsDat),
        r.tplDes,
        grupos.grupo(r.tplIsn, r.mrsTip),
        descricao,
        debito ? QStringLiteral("debito") : QStringLiteral("credito"),
        debito ? valor : QStringLiteral("0"),
        debito ? QStringLiteral("0") : valor,
        (debito ? u'-' : u'+') + valor,
    };
    const QString log = QStringLiteral(" registro  ") + extract::zeroPadded(r.mrsIsn, 8) + QStringLiteral(" de ")
                        + extract::date(r.mrsDat) + QStringLiteral(" inserido");
    return ExtractLine::write(colunas, log);
}

} // namespace

ExtractDefinition fgExtratoCentroResultado()
{
    ExtractDefinition d;
    d.startLine = QStringLiteral("********* Atualizando centro de resultado ************");
    d.header = kCabecalhoCentroResultado;
    d.logBeforeLine = true;
    d.keyColumn = QStringLiteral("MRS_ISN");
    auto janela = std::make_shared<JanelaDatas>();   // lives as long as this run's definition
    d.openQuery = [janela](Query &q) {
        *janela = fgLeJanelaDatas(q, mdCentroResultado);
        q.sql(kConsulta);
        q.param(QStringLiteral("pDataIni")) = janela->inicio;
        q.param(QStringLiteral("pDataFim")) = janela->fim;
        q.open();
    };
    d.rowCount = [janela] {
        PoolQuery q;
        q->sql(kContagem);
        q->param(QStringLiteral("pDataIni")) = janela->inicio;
        q->param(QStringLiteral("pDataFim")) = janela->fim;
        q->open();
        return q->field(0).asInteger();
    };
    auto grupos = std::make_shared<GruposTipoLancamento>();   // lives as long as this run's definition
    auto posicoes = std::make_shared<Colunas>();
    d.buildLine = [grupos, posicoes](const Query &q) { return montaLinha(q, *grupos, *posicoes); };
    d.reportFailure = [](const QString &erro, const Query &) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados de centro de resultado .. ") + erro);
        fgMostraMensagem(QStringLiteral("Erro gravando dados de centro de resultado ") + erro, QStringLiteral("Erro !!"),
                         4);
    };
    return d;
}

void fgRegistraExtratoCentroResultado()
{
    fgRegistraExtrato(mdCentroResultado, fgExtratoCentroResultado);
}
