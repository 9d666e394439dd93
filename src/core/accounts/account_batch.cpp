#include "core/accounts/account_batch.h"

#include "core/contracts/index_correction.h"
#include "core/dates/business_days.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

#include <QPair>
#include <QScopeGuard>

#include <algorithm>

#include <functional>

namespace {

LoteContas *g_loteAtivo = nullptr;

const QString kParametroConta = QStringLiteral("pConta");
const QString kParametroContrato = QStringLiteral("pContrato");

// Position of a column of the result, found once per block.
int coluna(const Query &q, const QString &nome)
{
    for (int c = 0; c < q.fieldCount(); ++c)
        if (q.fieldName(c).compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(nome));
}

// The account columns the record reads, the only ones the block reads select.
const QString &colunasConta()
{
    static const QString colunas = fgColunasRegistroConta(QStringLiteral("CCO"));
    return colunas;
}

bool fimDeSemana(const QDate &d)
{
    return d.dayOfWeek() == Qt::Saturday || d.dayOfWeek() == Qt::Sunday;
}


// Runs `inicio` + " IN (...)" over the keys, a block of keys at a time, and hands each row
// to `linha`.
void lePorChaves(const QString &inicio, const QVector<int> &chaves, const std::function<void(const Query &)> &linha)
{
    const QString prefixo = QStringLiteral("pChave");
    for (qsizetype de = 0; de < chaves.size(); de += LoteContas::kChavesPorConsulta) {
        PoolQuery q;
        q->sql(inicio + QStringLiteral(" IN (") + fgParametrosListaChaves(prefixo, LoteContas::kChavesPorConsulta)
               + QStringLiteral(")"));
        fgAtribuiListaChaves(*q, prefixo, chaves.mid(de, LoteContas::kChavesPorConsulta),
                             LoteContas::kChavesPorConsulta);
        q->open();
        for (; !q->eof(); q->next())
            linha(*q);
    }
}

// Hands `chaves` to `trecho` a statement's worth of keys at a time.
template <typename F>
void porTrechos(const QVector<int> &chaves, F trecho)
{
    for (qsizetype de = 0; de < chaves.size(); de += LoteContas::kChavesPorConsulta)
        trecho(chaves.mid(de, LoteContas::kChavesPorConsulta));
}

// The keys not yet in the cache, each once.
template <typename Cache>
QVector<int> faltam(const Cache &cache, const QVector<int> &chaves)
{
    QVector<int> v;
    QSet<int> vistas;
    for (const int k : chaves) {
        if (!cache.contains(k) && !vistas.contains(k)) {
            vistas.insert(k);
            v << k;
        }
    }
    return v;
}

} // namespace

LoteContas::LoteContas(const QVector<int> &chaves, bool comComplementos)
    : m_chaves(chaves), m_comComplementos(comComplementos)
{
    for (int i = 0; i < m_chaves.size(); ++i)
        if (!m_posicao.contains(m_chaves[i]))
            m_posicao.insert(m_chaves[i], i);
    if (!g_loteAtivo) {
        g_loteAtivo = this;
        m_emVigor = true;
    }
}

LoteContas::~LoteContas()
{
    if (m_emVigor)
        g_loteAtivo = nullptr;
}

LoteContas *LoteContas::ativo()
{
    return g_loteAtivo;
}

int LoteContas::blocoDe(int ccoIsn)
{
    const int posicao = m_posicao.value(ccoIsn, -1);
    if (posicao < 0)
        return -1;
    const int bloco = posicao / kTamanhoBloco;
    if (bloco != m_bloco)
        leBloco(bloco);
    return bloco;
}

const LoteContas::ContaLida *LoteContas::conta(int ccoIsn)
{
    if (blocoDe(ccoIsn) < 0)
        return nullptr;
    const auto it = m_contas.constFind(ccoIsn);
    return it == m_contas.cend() ? nullptr : &*it;
}

const LoteContas::ComplementoConta *LoteContas::complemento(int ccoIsn)
{
    if (!m_comComplementos || blocoDe(ccoIsn) < 0)
        return nullptr;
    const auto it = m_complementos.constFind(ccoIsn);
    return it == m_complementos.cend() ? nullptr : &*it;
}

void LoteContas::completaCadastros(const QVector<RegistroConta> &registros)
{
    // The keys as the account-by-account look-ups bind them: a null key is looked up as 0;
    // contracts and administration contracts only when set.
    QVector<int> pessoas, centros, tipos, contratos, contratosAdm, imoveisCondominio;
    for (const RegistroConta &r : registros) {
        pessoas << r.PES_ISN;
        centros << r.CRS_ISN;
        tipos << r.TPL_ISN;
        if (r.CON_ISN != 0)
            contratos << r.CON_ISN;
        if (r.CTA_ISN != 0)
            contratosAdm << r.CTA_ISN;
        if (r.CON_ISN != 0 && r.TPL_ISN != codes::tipo_lancamento_fixo::Aluguel && r.TPL_ISN == gPr2CodCond)
            imoveisCondominio << r.IMO_ISN;
    }
    const auto leTexto = [](QHash<int, QString> &cache, const QVector<int> &chaves, const QString &inicio,
                            const QString &coluna) {
        const QVector<int> novas = faltam(cache, chaves);
        lePorChaves(inicio, novas, [&](const Query &q) {
            const int k = q.field(0).asInteger();
            if (!cache.contains(k))
                cache.insert(k, q.field(coluna).asString());
        });
        for (const int k : novas)
            if (!cache.contains(k))
                cache.insert(k, QString());
    };
    leTexto(m_pessoas, pessoas, QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_ISN"),
            QStringLiteral("PES_NOM"));
    leTexto(m_centros, centros, QStringLiteral("SELECT CRS_ISN, CRS_DES FROM TAB_CRS WHERE CRS_ISN"),
            QStringLiteral("CRS_DES"));

    QVector<int> novas = faltam(m_tipos, tipos);
    lePorChaves(QStringLiteral("SELECT TPL_ISN, TPL_DES, TPL_TIP FROM TAB_TPL WHERE TPL_ISN"), novas,
                [&](const Query &q) {
                    m_tipos.insert(q.field(0).asInteger(), {q.field(QStringLiteral("TPL_DES")).asString(),
                                                            q.field(QStringLiteral("TPL_TIP")).asInteger()});
                });
    for (const int k : std::as_const(novas))
        if (!m_tipos.contains(k))
            m_tipos.insert(k, {});

    novas = faltam(m_contratos, contratos);
    lePorChaves(QStringLiteral("SELECT CON_ISN, CON_VAL_JUR, CON_VAL_MUL, CON_NOM, CON_NUM_DIA_CAR, CON_QTD_DIA_CAR, "
                               "TCN_ISN FROM TAB_CON WHERE CON_ISN"),
                novas, [&](const Query &q) {
                    Contrato c;
                    c.juros = q.field(QStringLiteral("CON_VAL_JUR")).asCurrency();
                    c.multa = q.field(QStringLiteral("CON_VAL_MUL")).asCurrency();
                    c.nome = q.field(QStringLiteral("CON_NOM")).asString();
                    c.diaCarencia = q.field(QStringLiteral("CON_NUM_DIA_CAR")).asInteger();
                    c.diasCarencia = q.field(QStringLiteral("CON_QTD_DIA_CAR")).asInteger();
                    c.tipo = q.field(QStringLiteral("TCN_ISN")).asInteger();
                    m_contratos.insert(q.field(0).asInteger(), c);
                });
    for (const int k : std::as_const(novas))
        if (!m_contratos.contains(k))
            m_contratos.emplace(k);   // no contract of that key: an empty optional, made in place

    novas = faltam(m_contratosAdm, contratosAdm);
    lePorChaves(QStringLiteral("SELECT CTA_ISN, CTA_DES, CTA_NUM_DIA FROM TAB_CTA WHERE CTA_ISN"), novas,
                [&](const Query &q) {
                    m_contratosAdm.insert(q.field(0).asInteger(), {q.field(QStringLiteral("CTA_DES")).asString(),
                                                                   q.field(QStringLiteral("CTA_NUM_DIA")).asInteger()});
                });
    for (const int k : std::as_const(novas))
        if (!m_contratosAdm.contains(k))
            m_contratosAdm.insert(k, {});

    // The condominium of the property (0 when none), then that condominium's discount.
    novas = faltam(m_condominioImovel, imoveisCondominio);
    lePorChaves(QStringLiteral("SELECT IMO_ISN, CDM_ISN FROM TAB_IMO WHERE IMO_ISN"), novas, [&](const Query &q) {
        m_condominioImovel.insert(q.field(0).asInteger(), q.field(QStringLiteral("CDM_ISN")).asInteger());
    });
    QVector<int> condominios;
    for (const int k : std::as_const(novas)) {
        if (!m_condominioImovel.contains(k))
            m_condominioImovel.insert(k, 0);
        condominios << m_condominioImovel.value(k);
    }
    novas = faltam(m_descontoCondominio, condominios);
    lePorChaves(QStringLiteral("SELECT CDM_ISN, CDM_VAL_DES_PONT FROM TAB_CDM WHERE CDM_ISN"), novas,
                [&](const Query &q) {
                    m_descontoCondominio.insert(q.field(0).asInteger(),
                                                q.field(QStringLiteral("CDM_VAL_DES_PONT")).asCurrency());
                });
    for (const int k : std::as_const(novas))
        if (!m_descontoCondominio.contains(k))
            m_descontoCondominio.insert(k, Currency());
}

void LoteContas::anotaPagamento(int ccoIsn, const Field &data, QSet<int> &ilegiveis)
{
    const auto it = m_complementos.find(ccoIsn);
    if (it == m_complementos.end() || data.isNull() || ilegiveis.contains(ccoIsn))
        return;
    try {
        if (it->ultimoPagamento.isNull() || data.asDateTime() > it->ultimoPagamento.asDateTime())
            it->ultimoPagamento = data;
    } catch (const std::exception &) {
        ilegiveis.insert(ccoIsn);
    }
}

void LoteContas::leBloco(int bloco)
{
    namespace tpl = codes::tipo_lancamento_fixo;

    m_contas.clear();
    m_complementos.clear();
    m_bloco = -1;
    const QVector<int> chaves = m_chaves.mid(qsizetype(bloco) * kTamanhoBloco, kTamanhoBloco);

    QVector<RegistroConta> registros;
    porTrechos(chaves, [&](const QVector<int> &trecho) {
        PoolQuery q;
        if (m_comComplementos) {
            // The person and the receipt by their primary keys, each looked up for its
            // account: joined, an engine may read the whole of both tables for every block.
            // The last payment comes from the block's read of the payment parts below.
            q->sql(QStringLiteral("SELECT ") + colunasConta() + QStringLiteral(", "
                                  "(SELECT PES.PES_NUM_CPF_CGC FROM TAB_PES PES WHERE PES.PES_ISN = CCO.PES_ISN) "
                                  "AS CPL_CPF_CGC, "
                                  "(SELECT REP.REP_NUM FROM TAB_REP REP WHERE REP.REP_ISN = CCO.REP_ISN) AS CPL_REP_NUM "
                                  "FROM TAB_CCO CCO WHERE CCO.CCO_ISN IN (")
                   + fgParametrosListaChaves(kParametroConta, kChavesPorConsulta) + QStringLiteral(")"));
        } else {
            q->sql(QStringLiteral("SELECT ") + colunasConta() + QStringLiteral(" FROM TAB_CCO CCO WHERE CCO.CCO_ISN IN (")
                   + fgParametrosListaChaves(kParametroConta, kChavesPorConsulta) + QStringLiteral(")"));
        }
        fgAtribuiListaChaves(*q, kParametroConta, trecho, kChavesPorConsulta);
        q->open();
        if (q->eof())
            return;
        // The account's columns first, by position; the complements after them.
        const LeitorRegistroConta leitor(*q, 0);
        const int cConta = 0;
        int cCpf = -1, cRecibo = -1;
        if (m_comComplementos) {
            cCpf = coluna(*q, QStringLiteral("CPL_CPF_CGC"));
            cRecibo = coluna(*q, QStringLiteral("CPL_REP_NUM"));
        }
        for (; !q->eof(); q->next()) {
            // Kept for every row, as the database gave them: a value that cannot be read
            // fails where the line is written, not here.
            if (m_comComplementos)
                m_complementos.insert(q->field(cConta).asInteger(), {q->field(cCpf), q->field(cRecibo), Field()});
            // A row whose values cannot be read (an amount out of range) is left to the
            // account's own load, which fails alone with that error: one bad account must
            // not fail the others of its block.
            try {
                registros << leitor.le();
            } catch (const std::exception &) {
            }
        }
    });
    completaCadastros(registros);
    for (const RegistroConta &r : std::as_const(registros)) {
        ContaLida c;
        c.registro = r;
        DadosRelacionadosConta &d = c.dados;
        d.nomePessoa = m_pessoas.value(r.PES_ISN);
        d.descricaoCentro = m_centros.value(r.CRS_ISN);
        const TipoLancamento tipo = m_tipos.value(r.TPL_ISN);
        d.descricaoTipo = tipo.descricao;
        d.tipoParcela = tipo.tipo;
        if (r.CON_ISN != 0) {
            if (const std::optional<Contrato> contrato = m_contratos.value(r.CON_ISN)) {
                d.temContrato = true;
                d.contratoJuros = contrato->juros;
                d.contratoMulta = contrato->multa;
                d.nomeContrato = contrato->nome;
                d.diaCarencia = contrato->diaCarencia;
                d.diasCarencia = contrato->diasCarencia;
                d.tipoContrato = contrato->tipo;
            }
            if (r.TPL_ISN != tpl::Aluguel && r.TPL_ISN == gPr2CodCond)
                d.descontoCondominio = m_descontoCondominio.value(m_condominioImovel.value(r.IMO_ISN));
        }
        if (r.CTA_ISN != 0) {
            const ContratoAdm adm = m_contratosAdm.value(r.CTA_ISN);
            d.descricaoContratoAdm = adm.descricao;
            d.diaContratoAdm = adm.dia;
        }
        m_contas.insert(r.CCO_ISN, std::move(c));
    }

    // What only some accounts need, for the whole block at once.
    QVector<int> pagas;
    QVector<int> contratosAluguel;
    QVector<int> contratos;
    QSet<int> vistos;
    for (const ContaLida &c : std::as_const(m_contas)) {
        const RegistroConta &r = c.registro;
        if (r.CCO_TIP_QTD != codes::quitacao::Aberta)
            pagas << r.CCO_ISN;
        if (r.CON_ISN != 0 && r.TPL_ISN == tpl::Aluguel && c.dados.temContrato)
            contratosAluguel << r.CON_ISN;
        if (!vistos.contains(r.CON_ISN)) {
            vistos.insert(r.CON_ISN);
            contratos << r.CON_ISN;
        }
    }

    // An account's payment parts all come in the statement of its key, in their order. With
    // the complements every row of the block is asked for, because the last payment of an
    // account (the latest date among its parts in force, as MAX gives it) is taken from
    // them; only a settled or partly settled account keeps its parts. Read here, the parts
    // are read once for the block instead of once more for each account.
    QVector<int> comPartes = pagas;
    if (m_comComplementos) {
        comPartes.clear();
        comPartes.reserve(m_complementos.size());
        for (auto it = m_complementos.cbegin(); it != m_complementos.cend(); ++it)
            comPartes << it.key();
        std::sort(comPartes.begin(), comPartes.end());
    }
    QSet<int> semUltimoPagamento;   // a date that cannot be read: the account's own statement meets it
    porTrechos(comPartes, [&](const QVector<int> &trecho) {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CCO_ISN, PPG_ISN, PAG_ISN, PPG_VAL_ORI, PPG_VAL_COR, PPG_VAL_JUR, PPG_VAL_MUL, "
                              "PPG_VAL_COR_MON, PPG_VAL_DES, PPG_NUM_REC, PPG_PCT, PPG_DAT_PAG FROM TAB_PPG "
                              "WHERE PPG_TIP_EST = :pValida AND CCO_ISN IN (")
               + fgParametrosListaChaves(kParametroConta, kChavesPorConsulta)
               + QStringLiteral(") ORDER BY CCO_ISN, PPG_ISN"));
        q->param(QStringLiteral("pValida")) = codes::parcela_pagamento_sta::Valida;
        fgAtribuiListaChaves(*q, kParametroConta, trecho, kChavesPorConsulta);
        q->open();
        const int cConta = coluna(*q, QStringLiteral("CCO_ISN"));
        const int cData = coluna(*q, QStringLiteral("PPG_DAT_PAG"));
        for (; !q->eof(); q->next()) {
            const int chave = q->field(cConta).asInteger();
            if (m_comComplementos)
                anotaPagamento(chave, q->field(cData), semUltimoPagamento);
            const auto it = m_contas.find(chave);
            if (it == m_contas.end() || it->registro.CCO_TIP_QTD == codes::quitacao::Aberta)
                continue;
            try {
                it->pagamentos.push_back(fgLeParcelaPagamento(*q));
            } catch (const std::exception &) {
                m_contas.erase(it);   // the same: its own load meets the error alone
            }
        }
    });
    for (const int k : std::as_const(semUltimoPagamento))
        m_complementos.remove(k);

    if (!contratosAluguel.isEmpty()) {
        // The latest unit of each contract and property, as the rent's look-up orders them.
        // A contract's units all come in the statement of its key.
        QHash<QPair<int, int>, Currency> descontos;
        porTrechos(contratosAluguel, [&](const QVector<int> &trecho) {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT CON_ISN, IMO_ISN, UNC_VAL_DES_PON FROM TAB_UNC "
                                  "WHERE IMO_ISN IS NOT NULL AND CON_ISN IN (")
                   + fgParametrosListaChaves(kParametroContrato, kChavesPorConsulta)
                   + QStringLiteral(") ORDER BY UNC_ISN DESC"));
            fgAtribuiListaChaves(*q, kParametroContrato, trecho, kChavesPorConsulta);
            q->open();
            for (; !q->eof(); q->next()) {
                const QPair<int, int> chave(q->field(0).asInteger(), q->field(1).asInteger());
                if (!descontos.contains(chave))
                    descontos.insert(chave, q->field(2).asCurrency());
            }
        });
        for (ContaLida &c : m_contas)
            if (c.registro.TPL_ISN == tpl::Aluguel)
                c.dados.descontoUnidade = descontos.value({c.registro.CON_ISN, c.registro.IMO_ISN});
    }

    if (gPr2TipRefAnt && !contratos.isEmpty()) {
        QSet<QPair<int, int>> antecipadas;
        porTrechos(contratos, [&](const QVector<int> &trecho) {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT CON_ISN, TPL_ISN FROM TAB_RPE WHERE RPE_TIP_ANT = :pAntecipada AND CON_ISN IN (")
                   + fgParametrosListaChaves(kParametroContrato, kChavesPorConsulta) + QStringLiteral(")"));
            q->param(QStringLiteral("pAntecipada")) = codes::referencia_antecipada::Antecipada;
            fgAtribuiListaChaves(*q, kParametroContrato, trecho, kChavesPorConsulta);
            q->open();
            for (; !q->eof(); q->next())
                antecipadas.insert({q->field(0).asInteger(), q->field(1).asInteger()});
        });
        for (ContaLida &c : m_contas)
            c.dados.referenciaAntecipada = antecipadas.contains({c.registro.CON_ISN, c.registro.TPL_ISN});
    }
    leBasesIrrf();
    m_bloco = bloco;
}

void LoteContas::leBasesIrrf()
{
    namespace tpl = codes::tipo_lancamento_fixo;

    m_contratosIrrf.clear();
    m_basesIrrf.clear();
    // The contract, property, person and due date of each IRRF account of the block: the
    // base rows are the other accounts that share all four.
    QVector<ChaveBaseIrrf> procuradas;
    QVector<int> novos;
    for (const ContaLida &c : std::as_const(m_contas)) {
        const RegistroConta &r = c.registro;
        if (r.CCO_TIP_FIX != codes::tipo_valor_conta::Derivado || r.TPL_ISN != tpl::Irrf || r.CON_ISN == 0)
            continue;
        procuradas << ChaveBaseIrrf{r.CON_ISN, r.IMO_ISN, r.PES_ISN, r.CCO_DAT_VEN.toJulianDay()};
        m_contratosIrrf.insert(r.CON_ISN);
        if (!m_contratosLidosIrrf.contains(r.CON_ISN) && !m_contratosSemLoteIrrf.contains(r.CON_ISN)) {
            m_contratosLidosIrrf.insert(r.CON_ISN);
            novos << r.CON_ISN;
        }
    }
    if (procuradas.isEmpty())
        return;

    // The keys, due dates and entry types of every live account of the contracts not read
    // before, filtered here: the contract key is the only condition an index can serve, and
    // the entry types are joined from the accounts, so every engine reads the accounts
    // through the contract index rather than through the due date or the entry type (which
    // would read the whole agency's accounts of that day or of that type for each block).
    // Of the many accounts of a contract only the keys of possible bases are kept.
    for (qsizetype de = 0; de < novos.size(); de += kChavesPorConsulta) {
        PoolQuery q;
        q->setForwardOnly(true);
        const auto devolve = qScopeGuard([&q] {
            q->close();
            q->setForwardOnly(false);
        });
        q->sql(QStringLiteral("SELECT CCO.CCO_ISN, CCO.CON_ISN, CCO.IMO_ISN, CCO.PES_ISN, CCO.TPL_ISN, "
                              "CCO.CCO_DAT_VEN, TPL.TPL_TIP FROM TAB_CCO CCO "
                              "LEFT JOIN TAB_TPL TPL ON TPL.TPL_ISN = CCO.TPL_ISN "
                              "WHERE CCO.CCO_DAT_REN IS NULL AND CCO.CON_ISN IN (")
               + fgParametrosListaChaves(kParametroContrato, kChavesPorConsulta) + QStringLiteral(")"));
        fgAtribuiListaChaves(*q, kParametroContrato, novos.mid(de, kChavesPorConsulta), kChavesPorConsulta);
        q->open();
        for (; !q->eof(); q->next()) {
            const Field tipo = q->field(6);
            if (tipo.isNull() || tipo.asInteger() != codes::categoria_lancamento::Parcela)
                continue;
            ChaveBaseIrrf chave;
            int ccoIsn = 0, tplIsn = 0;
            QDateTime vencimento;
            try {
                ccoIsn = q->field(0).asInteger();
                chave.contrato = q->field(1).asInteger();
                chave.imovel = q->field(2).asInteger();
                chave.pessoa = q->field(3).asInteger();
                tplIsn = q->field(4).asInteger();
                vencimento = q->field(5).asDateTime();
            } catch (const std::exception &) {
                // A row that cannot be read is left to the single statement of each IRRF
                // account of its contract, which meets the error as it always did.
                m_contratosSemLoteIrrf.insert(q->field(1).asInteger());
                continue;
            }
            // The single statement compares the due date with a day at midnight.
            if (tplIsn == tpl::Irrf || vencimento.time() != QTime(0, 0))
                continue;
            chave.dia = vencimento.date().toJulianDay();
            m_chavesBasesIrrf[chave] << ccoIsn;
        }
    }
    for (const int c : std::as_const(m_contratosSemLoteIrrf))
        m_contratosIrrf.remove(c);

    // The block's base rows whole, with the re-presentation date of their receipts.
    QHash<int, ChaveBaseIrrf> bases;   // CCO_ISN -> the IRRF account it is a base of
    QVector<int> chavesBases;
    for (const ChaveBaseIrrf &chave : std::as_const(procuradas)) {
        if (!m_contratosIrrf.contains(chave.contrato))
            continue;
        const auto it = m_chavesBasesIrrf.constFind(chave);
        if (it == m_chavesBasesIrrf.cend())
            continue;
        for (const int k : *it)
            if (!bases.contains(k)) {
                bases.insert(k, chave);
                chavesBases << k;
            }
    }
    for (qsizetype de = 0; de < chavesBases.size(); de += kChavesPorConsulta) {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT ") + colunasConta() + QStringLiteral(", REP.REP_DAT_REPR FROM TAB_CCO CCO "
                              "LEFT JOIN TAB_REP REP ON REP.REP_ISN = CCO.REP_ISN WHERE CCO.CCO_ISN IN (")
               + fgParametrosListaChaves(kParametroConta, kChavesPorConsulta) + QStringLiteral(")"));
        fgAtribuiListaChaves(*q, kParametroConta, chavesBases.mid(de, kChavesPorConsulta), kChavesPorConsulta);
        q->open();
        if (q->eof())
            continue;
        const LeitorRegistroConta leitor(*q, 0);
        const int cConta = 0;
        const int cReapresentacao = coluna(*q, QStringLiteral("REP_DAT_REPR"));
        for (; !q->eof(); q->next()) {
            const auto it = bases.constFind(q->field(cConta).asInteger());
            if (it == bases.cend())
                continue;
            ContaBaseIrrf base;
            try {
                base.registro = leitor.le();
                base.reapresentacao = q->field(cReapresentacao).asDate();
            } catch (const std::exception &) {
                m_contratosIrrf.remove(it->contrato);
                continue;
            }
            m_basesIrrf[*it].append(base);
        }
    }
    for (QVector<ContaBaseIrrf> &contas : m_basesIrrf)
        std::sort(contas.begin(), contas.end(), [](const ContaBaseIrrf &a, const ContaBaseIrrf &b) {
            return a.registro.CCO_ISN < b.registro.CCO_ISN;
        });
}

const QVector<LoteContas::ContaBaseIrrf> *LoteContas::baseIrrf(const RegistroConta &irrf) const
{
    // A key read as 0 may stand for a null, which the single statement never matches.
    if (irrf.CON_ISN == 0 || irrf.IMO_ISN == 0 || irrf.PES_ISN == 0 || !m_contratosIrrf.contains(irrf.CON_ISN))
        return nullptr;
    static const QVector<ContaBaseIrrf> nenhuma;
    const auto it =
        m_basesIrrf.constFind({irrf.CON_ISN, irrf.IMO_ISN, irrf.PES_ISN, irrf.CCO_DAT_VEN.toJulianDay()});
    return it == m_basesIrrf.cend() ? &nenhuma : &*it;
}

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
        m_feriadosLidos = true;
    }
    QDate d = data;
    while (fimDeSemana(d) || m_feriados.contains(d))
        d = d.addDays(1);
    return d;
}

bool LoteContas::fatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                               double &fator)
{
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

QDate proximoDiaUtil(const QDate &data)
{
    if (LoteContas *lote = LoteContas::ativo())
        return lote->proximoDiaUtil(data);
    return fgPegaProximoDiaUtil(data);
}

bool fatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                   double &fator)
{
    if (LoteContas *lote = LoteContas::ativo())
        return lote->fatorCorrecao(indIsn, periodicidade, inicio, vencimento, conIsn, fator);
    return fgCalculaFatorCorrecao(indIsn, periodicidade, inicio, vencimento, conIsn, fator);
}

} // namespace conta_cache
