/*
 * Serves accounts from memory while a list of them is processed, reading them in blocks together
 * with their related data, payments and discounts. A request for an account is turned into its
 * position in the key list and then into a block, which is loaded when it is not the one held.
 * Only one block is held at a time, so accounts should be asked for in list order; jumping between
 * blocks repeats the queries. While a batch is in force, the conta_cache functions also go through
 * it, sharing its holidays and correction factors; otherwise they go straight to the plain
 * functions.
 */
#include "core/account_batch.h"

#include "core/bound_key_lists.h"
#include "core/business_days.h"
#include "core/codes.h"
#include "core/index_correction.h"
#include "core/parameters.h"
#include "core/query_pool.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

#include <QPair>

namespace {

// The batch in force, or null. It is not owned here: the batch's constructor sets it and its
// destructor clears it.
LoteContas *g_loteAtivo = nullptr;

const QString kParametroConta = QStringLiteral("pConta");
const QString kParametroContrato = QStringLiteral("pContrato");

// Position of a column of the result, found once per block.
int coluna(const Query &q, const QString &nome)
{
    for (int c = 0; c < q.fieldCount(); ++c)
        if (q.fieldName(c).compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    // A missing column raises an error with its name instead of returning a position that would
    // read the wrong field.
    throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(nome));
}

bool fimDeSemana(const QDate &d)
{
    return d.dayOfWeek() == Qt::Saturday || d.dayOfWeek() == Qt::Sunday;
}

} // namespace

LoteContas::LoteContas(const QVector<int> &chaves) : m_chaves(chaves)
{
    // A repeated key keeps its first position: for 7, 9, 7 the map holds 7 at 0 and 9 at 1, so
    // both requests for 7 lead to the same block.
    for (int i = 0; i < m_chaves.size(); ++i)
        if (!m_posicao.contains(m_chaves[i]))
            m_posicao.insert(m_chaves[i], i);
    // A batch created while another is in force does not replace it. It still serves its own
    // accounts, but the conta_cache calls keep using the outer one.
    if (!g_loteAtivo) {
        g_loteAtivo = this;
        m_emVigor = true;
    }
}

LoteContas::~LoteContas()
{
    // Only the batch that registered itself clears the pointer, so the end of an inner batch
    // leaves the outer one in force.
    if (m_emVigor)
        g_loteAtivo = nullptr;
}

LoteContas *LoteContas::ativo()
{
    return g_loteAtivo;
}

// Returns null for a key outside the list and for one whose row was not found. The pointer refers
// to the held block, so it must not be used after a call that loads another block.
const LoteContas::ContaLida *LoteContas::conta(int ccoIsn)
{
    const int posicao = m_posicao.value(ccoIsn, -1);
    if (posicao < 0)
        return nullptr;
    // If the block size were 100, position 250 would fall in block 2, which covers positions 200
    // to 299.
    const int bloco = posicao / kTamanhoBloco;
    if (bloco != m_bloco)
        leBloco(bloco);
    const auto it = m_contas.constFind(ccoIsn);
    return it == m_contas.cend() ? nullptr : &*it;
}

void LoteContas::leBloco(int bloco)
{
    namespace tpl = codes::tipo_lancamento_fixo;

    m_contas.clear();
    // No block counts as loaded until the last query has succeeded. If one of them throws, the
    // next request loads the block again instead of using half-filled accounts.
    m_bloco = -1;
    // The last block may have fewer keys than the block size; mid() stops at the end of the list.
    const QVector<int> chaves = m_chaves.mid(qsizetype(bloco) * kTamanhoBloco, kTamanhoBloco);

    // The rows with what the engine looks up for each one, joined by key as the look-ups
    // bind them: a null key is looked up as 0.
    {
        // The inner scope ends this query before the later ones are created.
        PoolQuery q;
        // The LOTE_ aliases keep the joined columns apart from those of CCO.*, which the record
        // reader uses. The left joins keep an account whose person, contract or other related row
        // is missing.
        q->sql(QStringLiteral(
                   "SELECT CCO.*, PES.PES_NOM AS LOTE_PES_NOM, CRS.CRS_DES AS LOTE_CRS_DES, "
                   "TPL.TPL_DES AS LOTE_TPL_DES, TPL.TPL_TIP AS LOTE_TPL_TIP, CON.CON_ISN AS LOTE_CON_ISN, "
                   "CON.CON_VAL_JUR AS LOTE_CON_VAL_JUR, CON.CON_VAL_MUL AS LOTE_CON_VAL_MUL, "
                   "CON.CON_NOM AS LOTE_CON_NOM, CON.CON_NUM_DIA_CAR AS LOTE_CON_NUM_DIA_CAR, "
                   "CON.CON_QTD_DIA_CAR AS LOTE_CON_QTD_DIA_CAR, CON.TCN_ISN AS LOTE_TCN_ISN, "
                   "CTA.CTA_DES AS LOTE_CTA_DES, CTA.CTA_NUM_DIA AS LOTE_CTA_NUM_DIA, "
                   "CDM.CDM_VAL_DES_PONT AS LOTE_CDM_VAL_DES_PONT "
                   "FROM TAB_CCO CCO "
                   "LEFT JOIN TAB_PES PES ON PES.PES_ISN = COALESCE(CCO.PES_ISN, 0) "
                   "LEFT JOIN TAB_CRS CRS ON CRS.CRS_ISN = COALESCE(CCO.CRS_ISN, 0) "
                   "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = COALESCE(CCO.TPL_ISN, 0) "
                   "LEFT JOIN TAB_CON CON ON CON.CON_ISN = CCO.CON_ISN "
                   "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = CCO.CTA_ISN "
                   "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = COALESCE(CCO.IMO_ISN, 0) "
                   "LEFT JOIN TAB_CDM CDM ON CDM.CDM_ISN = COALESCE(IMO.CDM_ISN, 0) "
                   "WHERE CCO.CCO_ISN IN (")
               + fgParametrosListaChaves(kParametroConta, kTamanhoBloco) + QStringLiteral(")"));
        fgAtribuiListaChaves(*q, kParametroConta, chaves, kTamanhoBloco);
        q->open();
        if (!q->eof()) {
            const LeitorRegistroConta leitor(*q);
            const int cPes = coluna(*q, QStringLiteral("LOTE_PES_NOM"));
            const int cCrs = coluna(*q, QStringLiteral("LOTE_CRS_DES"));
            const int cTplDes = coluna(*q, QStringLiteral("LOTE_TPL_DES"));
            const int cTplTip = coluna(*q, QStringLiteral("LOTE_TPL_TIP"));
            const int cCon = coluna(*q, QStringLiteral("LOTE_CON_ISN"));
            const int cConJur = coluna(*q, QStringLiteral("LOTE_CON_VAL_JUR"));
            const int cConMul = coluna(*q, QStringLiteral("LOTE_CON_VAL_MUL"));
            const int cConNom = coluna(*q, QStringLiteral("LOTE_CON_NOM"));
            const int cConDia = coluna(*q, QStringLiteral("LOTE_CON_NUM_DIA_CAR"));
            const int cConQtd = coluna(*q, QStringLiteral("LOTE_CON_QTD_DIA_CAR"));
            const int cTcn = coluna(*q, QStringLiteral("LOTE_TCN_ISN"));
            const int cCtaDes = coluna(*q, QStringLiteral("LOTE_CTA_DES"));
            const int cCtaDia = coluna(*q, QStringLiteral("LOTE_CTA_NUM_DIA"));
            const int cCdm = coluna(*q, QStringLiteral("LOTE_CDM_VAL_DES_PONT"));
            for (; !q->eof(); q->next()) {
                ContaLida c;
                c.registro = leitor.le();
                DadosRelacionadosConta &d = c.dados;
                d.nomePessoa = q->field(cPes).asString();
                d.descricaoCentro = q->field(cCrs).asString();
                d.descricaoTipo = q->field(cTplDes).asString();
                d.tipoParcela = q->field(cTplTip).asInteger();
                // Tests the joined contract's key, not the account's own, so an account pointing
                // to a contract that does not exist counts as having none.
                d.temContrato = !q->field(cCon).isNull();
                d.contratoJuros = q->field(cConJur).asCurrency();
                d.contratoMulta = q->field(cConMul).asCurrency();
                d.nomeContrato = q->field(cConNom).asString();
                d.diaCarencia = q->field(cConDia).asInteger();
                d.diasCarencia = q->field(cConQtd).asInteger();
                d.tipoContrato = q->field(cTcn).asInteger();
                d.descricaoContratoAdm = q->field(cCtaDes).asString();
                d.diaContratoAdm = q->field(cCtaDia).asInteger();
                d.descontoCondominio = q->field(cCdm).asCurrency();
                m_contas.insert(c.registro.CCO_ISN, std::move(c));
            }
        }
    }

    // What only some accounts need, for the whole block at once.
    QVector<int> pagas;
    // This list and the two beside it get at most one entry per account of the block, so they fit
    // the block-sized parameter list. Contracts may repeat here, which does not change the result
    // of an IN.
    QVector<int> contratosAluguel;
    QVector<int> contratos;
    QSet<int> vistos;
    for (const ContaLida &c : std::as_const(m_contas)) {
        const RegistroConta &r = c.registro;
        // Everything except open is included, so any other settlement state has its payments read.
        // Open accounts keep an empty payment list.
        if (r.CCO_TIP_QTD != codes::quitacao::Aberta)
            pagas << r.CCO_ISN;
        if (r.CON_ISN != 0 && r.TPL_ISN == tpl::Aluguel && c.dados.temContrato)
            contratosAluguel << r.CON_ISN;
        // Each contract enters once, and key 0 is not filtered out as it is in the rent list
        // above.
        if (!vistos.contains(r.CON_ISN)) {
            vistos.insert(r.CON_ISN);
            contratos << r.CON_ISN;
        }
    }

    if (!pagas.isEmpty()) {
        PoolQuery q;
        // The order by PPG_ISN within each account matters, since the payments are appended to the
        // account as they are read.
        q->sql(QStringLiteral("SELECT CCO_ISN, PPG_ISN, PAG_ISN, PPG_VAL_ORI, PPG_VAL_COR, PPG_VAL_JUR, PPG_VAL_MUL, "
                              "PPG_VAL_COR_MON, PPG_VAL_DES, PPG_NUM_REC, PPG_PCT, PPG_DAT_PAG FROM TAB_PPG "
                              "WHERE PPG_TIP_EST = :pValida AND CCO_ISN IN (")
               + fgParametrosListaChaves(kParametroConta, kTamanhoBloco)
               + QStringLiteral(") ORDER BY CCO_ISN, PPG_ISN"));
        q->param(QStringLiteral("pValida")) = codes::parcela_pagamento_sta::Valida;
        fgAtribuiListaChaves(*q, kParametroConta, pagas, kTamanhoBloco);
        q->open();
        const int cConta = coluna(*q, QStringLiteral("CCO_ISN"));
        for (; !q->eof(); q->next()) {
            const auto it = m_contas.find(q->field(cConta).asInteger());
            if (it != m_contas.end())
                it->pagamentos.push_back(fgLeParcelaPagamento(*q));
        }
    }

    if (!contratosAluguel.isEmpty()) {
        // The latest unit of each contract and property, as the rent's look-up orders them.
        QHash<QPair<int, int>, Currency> descontos;
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_ISN, IMO_ISN, UNC_VAL_DES_PON FROM TAB_UNC "
                              "WHERE IMO_ISN IS NOT NULL AND CON_ISN IN (")
               + fgParametrosListaChaves(kParametroContrato, kTamanhoBloco)
               + QStringLiteral(") ORDER BY UNC_ISN DESC"));
        fgAtribuiListaChaves(*q, kParametroContrato, contratosAluguel, kTamanhoBloco);
        q->open();
        for (; !q->eof(); q->next()) {
            const QPair<int, int> chave(q->field(QStringLiteral("CON_ISN")).asInteger(),
                                        q->field(QStringLiteral("IMO_ISN")).asInteger());
            // The rows come with the highest UNC_ISN first, so the first one seen for a pair wins.
            // With units 40 and 52 for the same contract and property, 52 is stored and 40 is
            // skipped.
            if (!descontos.contains(chave))
                descontos.insert(chave, q->field(QStringLiteral("UNC_VAL_DES_PON")).asCurrency());
        }
        // A rent account whose contract and property have no unit gets a default Currency.
        for (ContaLida &c : m_contas)
            if (c.registro.TPL_ISN == tpl::Aluguel)
                c.dados.descontoUnidade = descontos.value({c.registro.CON_ISN, c.registro.IMO_ISN});
    }

    // With the parameter off no query runs and referenciaAntecipada keeps its initial value.
    if (gPr2TipRefAnt && !contratos.isEmpty()) {
        QSet<QPair<int, int>> antecipadas;
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_ISN, TPL_ISN FROM TAB_RPE WHERE RPE_TIP_ANT = :pAntecipada AND CON_ISN IN (")
               + fgParametrosListaChaves(kParametroContrato, kTamanhoBloco) + QStringLiteral(")"));
        q->param(QStringLiteral("pAntecipada")) = codes::referencia_antecipada::Antecipada;
        fgAtribuiListaChaves(*q, kParametroContrato, contratos, kTamanhoBloco);
        q->open();
        for (; !q->eof(); q->next())
            antecipadas.insert({q->field(QStringLiteral("CON_ISN")).asInteger(),
                                q->field(QStringLiteral("TPL_ISN")).asInteger()});
        // The flag depends on contract and entry type together, so two accounts of one contract
        // can differ.
        for (ContaLida &c : m_contas)
            c.dados.referenciaAntecipada = antecipadas.contains({c.registro.CON_ISN, c.registro.TPL_ISN});
    }
    // Set last, once every part of the block is complete.
    m_bloco = bloco;
}

// Returns the date itself when it is a business day, otherwise the first one after it. The
// holidays are read once, on first use, and kept for the life of the batch, so later changes to
// the table are not seen.
QDate LoteContas::proximoDiaUtil(const QDate &data)
{
    if (!m_feriadosLidos) {
        PoolQuery q;
        q->sql(QStringLiteral("Select FER_DAT From TAB_FER"));
        q->open();
        for (; !q->eof(); q->next()) {
            // A holiday is its day at midnight, as the day-by-day check compares it.
            const QDateTime d = q->field(QStringLiteral("FER_DAT")).asDateTime();
            if (d.time() == QTime(0, 0))
                m_feriados.insert(d.date());
        }
        // Set only after the whole table is read, so a failed read is tried again on the next
        // call; days already inserted do no harm in a set.
        m_feriadosLidos = true;
    }
    QDate d = data;
    // Both tests are repeated after each step: from a Saturday followed by a holiday on Monday,
    // the loop passes Sunday and Monday and stops on Tuesday.
    while (fimDeSemana(d) || m_feriados.contains(d))
        d = d.addDays(1);
    return d;
}

bool LoteContas::fatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                               double &fator)
{
    // The key must contain every argument that influences the factor. The separators keep pairs
    // such as 1 and 12 apart from 11 and 2, which would both read 112 without them.
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(indIsn)
                              .arg(periodicidade)
                              .arg(inicio.toJulianDay())
                              .arg(vencimento.toJulianDay())
                              .arg(conIsn);
    const auto it = m_fatores.constFind(chave);
    if (it != m_fatores.cend()) {
        fator = *it;
        return true;
    }
    // Only a success is kept: a failure is computed (and reported) again for each account.
    if (!fgCalculaFatorCorrecao(indIsn, periodicidade, inicio, vencimento, conIsn, fator))
        return false;
    m_fatores.insert(chave, fator);
    return true;
}

namespace conta_cache {

// Entry point for callers that do not know whether a batch is in force: inside one the holidays
// come from memory, outside it the plain function answers.
QDate proximoDiaUtil(const QDate &data)
{
    if (LoteContas *lote = LoteContas::ativo())
        return lote->proximoDiaUtil(data);
    return fgPegaProximoDiaUtil(data);
}

// Inside a batch, accounts with the same index, period, dates and contract share one calculation;
// outside it each call calculates anew. False means that no factor was obtained, and fator should
// not be used.
bool fatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                   double &fator)
{
    if (LoteContas *lote = LoteContas::ativo())
        return lote->fatorCorrecao(indIsn, periodicidade, inicio, vencimento, conIsn, fator);
    return fgCalculaFatorCorrecao(indIsn, periodicidade, inicio, vencimento, conIsn, fator);
}

} // namespace conta_cache
