#include "core/contracts/current_rent.h"

#include "core/contracts/index_correction.h"
#include "core/dates/dates.h"
#include "core/lookups/lookup_frame.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/errors/error_watch.h"

#include <QSet>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

QString mensagem(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The date moved to the plan's due day in its own month. Day 31 is the month's last day
// and day 30 in February is February's last day; a day the month does not have leaves the
// date as it was, except the 29th of a February without it, which is the 28th.
QDate diaDoPlano(const QDate &data, int dia)
{
    const int ano = data.year();
    const int mes = data.month();
    if (dia == 31)
        return QDate(ano, mes, fgCalculaDiasMes(mes, ano));
    if (mes == 2 && dia == 30)
        return QDate(ano, 2, fgCalculaDiasMes(2, ano));
    const QDate noDia(ano, mes, dia);
    if (noDia.isValid())
        return noDia;
    if (mes == 2 && dia == 29)
        return QDate(ano, 2, fgCalculaDiasMes(2, ano));
    return data;
}

// The first rent instalment of the contract, whose value (often a pro-rata first month)
// must not be taken for a corrected rent. 0 when it cannot be read.
int menorParcela(int conIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("select min(cco_num) as menor_parcela from tab_cco                 where con_isn = :pConIsn and       tpl_isn = 2 "));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        return q->field(QStringLiteral("menor_parcela")).asInteger();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro capturando menor parcela do contrato.. ") + mensagem(e));
        return 0;
    }
}

// The highest rent already charged for the property under the contract above its unit
// value, up to the date (the first instalment left out): an account corrected before
// carries the rent forward. 0 when there is none or it cannot be read.
Currency maiorAluguelCorrigido(int imoIsn, int conIsn, Currency valorUnidade, const QDate &data, int menor)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select max(cco_val_ori) as valor from TAB_CCO where CCO_DAT_VEN <= :pData And       TPL_ISN = 2 And                 CCO_VAL_ORI > :pValor and       cco_dat_ren is null and         imo_isn = :pImovel and          con_isn = :pContrato and        cco_num <> :pMenorparcela "));
        q->param(QStringLiteral("pData")) = data;
        q->param(QStringLiteral("pValor")) = valorUnidade;
        q->param(QStringLiteral("pImovel")) = imoIsn;
        q->param(QStringLiteral("pContrato")) = conIsn;
        q->param(QStringLiteral("pMenorParcela")) = menor;
        q->open();
        return q->field(QStringLiteral("valor")).asCurrency();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem(e));
        return Currency();
    }
}

constexpr int kBloco = 200;

// The properties' current contracts and what their rent needs, as the single routine reads
// it for one property (its first row: first unit, main holder and plan by key).
const QString kContratosAtuais = QStringLiteral(
    "SELECT IMO.IMO_ISN AS CHAVE, UNC.UNC_VAL, CON.CON_DAT_INI_COR, CON.CON_ISN, CON.IND_ISN, PER.PER_NUM, "
    "CON.CON_TIP_REJ, PLC.PLC_DIA FROM TAB_IMO IMO "
    "LEFT JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN AND CON.TCN_ISN = :pTcnIsn) "
    "LEFT JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN AND UNC.IMO_ISN = IMO.IMO_ISN) "
    "LEFT JOIN TAB_CLC CLC ON (CLC.CON_ISN = CON.CON_ISN AND CLC.CLC_TIP_TIT = 1) "
    "LEFT JOIN TAB_PER PER ON (PER.PER_ISN = CON.PER_ISN) "
    "LEFT JOIN TAB_PLC PLC ON (PLC.CON_ISN = CON.CON_ISN) "
    "WHERE IMO.IMO_ISN IN (%1) ORDER BY IMO.IMO_ISN, UNC.UNC_ISN, CLC.CLC_ISN, PLC.PLC_ISN");

// The first rent instalment of each contract. The entry type is chosen inside the
// aggregate, so the contract key is the statement's only condition and every engine reads
// the contracts' accounts through the contract index (a condition on the entry type would
// let it read every rent account of the agency for each block).
const QString kMenoresParcelas = QStringLiteral(
    "SELECT CON_ISN, MIN(CASE WHEN TPL_ISN = 2 THEN CCO_NUM END) AS MENOR_PARCELA FROM TAB_CCO "
    "WHERE CON_ISN IN (%1) GROUP BY CON_ISN");

// The open rents of the properties due up to a date: the latest of them up to the rent's
// date moves that date, and each property keeps those of its contract above its unit
// value, up to its own date. One read serves both: the rent's date never leaves the month
// of the date asked, so the read goes to that month's end.
const QString kAlugueisAbertos = QStringLiteral(
    "SELECT IMO_ISN, CON_ISN, CCO_DAT_VEN, CCO_VAL_ORI, CCO_NUM FROM TAB_CCO WHERE TPL_ISN = 2 "
    "AND CCO_DAT_REN IS NULL AND CCO_DAT_VEN <= :pData AND IMO_ISN IN (%1)");

// A row of kAlugueisAbertos; the values other than the date are read when they are used.
struct AluguelAberto
{
    int imoIsn = 0;
    QDateTime vencimento;
    Field conIsn, valor, numero;
};

// What the rent of one property needs, read for a block.
struct Contrato
{
    int conIsn = 0;
    int reajuste = 0;
    Currency valorUnidade;
    int indIsn = 0;
    int periodicidade = 0;
    QDate inicioCorrecao;
    int diaPlano = 0;
    QDate data;            // the date the rent is computed at, on the plan's day
    bool porIndice = false;
};

void abreBloco(Query &q, const QString &sql, const QVector<int> &chaves)
{
    q.sql(sql.arg(fgParametrosListaChaves(QStringLiteral("pChave"), kBloco)));
    fgAtribuiListaChaves(q, QStringLiteral("pChave"), chaves, kBloco);
}

// The rents of one block of properties; throws on a database error.
void calculaBloco(const QVector<int> &bloco, bool usaUltimoVencimento, const QDate &data, QHash<int, Currency> &saida)
{
    PoolQuery q;
    QVector<AluguelAberto> abertos;
    abreBloco(*q, kAlugueisAbertos, bloco);
    q->param(QStringLiteral("pData")) = QDate(data.year(), data.month(), data.daysInMonth());
    q->open();
    for (; !q->eof(); q->next()) {
        // A null due date is before every date, as it never counts.
        const Field vencimento = q->field(2);
        if (vencimento.isNull())
            continue;
        abertos.push_back({q->field(0).asInteger(), vencimento.asDateTime(), q->field(1), q->field(3), q->field(4)});
    }

    // The latest open rent due date of each property on or before the date.
    QHash<int, QDate> datas;
    if (usaUltimoVencimento) {
        const QDateTime ate = data.startOfDay();
        QHash<int, QDateTime> ultimos;
        for (const AluguelAberto &a : std::as_const(abertos))
            if (a.vencimento <= ate && a.vencimento > ultimos.value(a.imoIsn, zeroDateTime()))
                ultimos.insert(a.imoIsn, a.vencimento);
        for (auto it = ultimos.cbegin(); it != ultimos.cend(); ++it)
            datas.insert(it.key(), it.value().date());
    }

    QHash<int, Contrato> contratos;
    abreBloco(*q, kContratosAtuais, bloco);
    q->param(QStringLiteral("pTcnIsn")) = codes::natureza_contrato::Locacao;
    q->open();
    QVector<int> indexados;
    QSet<int> contratosIndexados;
    for (; !q->eof(); q->next()) {
        const int imoIsn = q->field(QStringLiteral("CHAVE")).asInteger();
        if (contratos.contains(imoIsn))
            continue;
        Contrato c;
        c.conIsn = q->field(QStringLiteral("CON_ISN")).asInteger();
        c.reajuste = q->field(QStringLiteral("CON_TIP_REJ")).asInteger();
        c.valorUnidade = q->field(QStringLiteral("UNC_VAL")).asCurrency();
        c.indIsn = q->field(QStringLiteral("IND_ISN")).asInteger();
        c.periodicidade = q->field(QStringLiteral("PER_NUM")).asInteger();
        c.inicioCorrecao = q->field(QStringLiteral("CON_DAT_INI_COR")).asDateTime().date();
        c.diaPlano = q->field(QStringLiteral("PLC_DIA")).asInteger();
        c.porIndice = c.conIsn >= 1 && c.reajuste == codes::reajuste_contrato::PorIndice;
        if (c.porIndice) {
            c.data = diaDoPlano(datas.value(imoIsn, data), c.diaPlano);
            if (!contratosIndexados.contains(c.conIsn)) {
                contratosIndexados.insert(c.conIsn);
                indexados << c.conIsn;
            }
        }
        contratos.insert(imoIsn, c);
    }

    CacheCotacoes::carregaPlanos(indexados);

    // The lowest instalment number among the open rents read, by contract: a contract's
    // first instalment is at most that, so a rent numbered above it is not the first.
    QHash<int, int> menoresLidos;
    for (const AluguelAberto &a : std::as_const(abertos)) {
        if (a.conIsn.isNull() || a.numero.isNull())
            continue;
        const int conIsn = a.conIsn.asInteger();
        const int numero = a.numero.asInteger();
        const auto it = menoresLidos.find(conIsn);
        if (it == menoresLidos.end())
            menoresLidos.insert(conIsn, numero);
        else if (numero < *it)
            *it = numero;
    }

    // The rents that may be the base: the property's contract's, above its unit value, up
    // to its own date. The first instalment is never one: it is read only for the contracts
    // where one of them may be it.
    struct Candidato
    {
        int imoIsn = 0;
        Currency valor;
        int numero = 0;
    };
    QVector<Candidato> candidatos;
    QVector<int> comCandidato;
    QSet<int> vistos;
    for (const AluguelAberto &a : std::as_const(abertos)) {
        const auto c = contratos.constFind(a.imoIsn);
        if (c == contratos.cend() || !c->porIndice || a.valor.isNull() || a.numero.isNull()
            || a.conIsn.asInteger() != c->conIsn)
            continue;
        const Currency valor = a.valor.asCurrency();
        if (valor <= c->valorUnidade || a.vencimento > c->data.startOfDay())
            continue;
        const int numero = a.numero.asInteger();
        candidatos.push_back({a.imoIsn, valor, numero});
        if (numero <= menoresLidos.value(c->conIsn) && !vistos.contains(c->conIsn)) {
            vistos.insert(c->conIsn);
            comCandidato << c->conIsn;
        }
    }

    QHash<int, int> menores;
    for (qsizetype i = 0; i < comCandidato.size(); i += kBloco) {
        abreBloco(*q, kMenoresParcelas, comCandidato.mid(i, kBloco));
        q->open();
        for (; !q->eof(); q->next())
            menores.insert(q->field(QStringLiteral("CON_ISN")).asInteger(),
                           q->field(QStringLiteral("MENOR_PARCELA")).asInteger());
    }

    // The highest rent already charged above the unit value, by property.
    QHash<int, Currency> corrigidos;
    for (const Candidato &a : std::as_const(candidatos)) {
        const int conIsn = contratos.value(a.imoIsn).conIsn;
        const bool primeira = vistos.contains(conIsn) && a.numero == menores.value(conIsn);
        if (!primeira && a.valor > corrigidos.value(a.imoIsn))
            corrigidos.insert(a.imoIsn, a.valor);
    }

    for (const int imoIsn : bloco) {
        const Contrato c = contratos.value(imoIsn);
        Currency aluguel;
        if (c.conIsn >= 1 && c.reajuste == codes::reajuste_contrato::Fixo) {
            aluguel = c.valorUnidade;
        } else if (c.porIndice) {
            double fator = 1.0;
            if (fgCalculaFatorCorrecao(c.indIsn, c.periodicidade, c.inicioCorrecao, c.data, c.conIsn, fator)) {
                const Currency corrigido = corrigidos.value(imoIsn);
                aluguel = ((corrigido > Currency() ? corrigido : c.valorUnidade) * fator).truncatedToCents();
            }
        }
        saida.insert(imoIsn, aluguel);
    }
}

} // namespace

QHash<int, Currency> fgCalculaAlugueisAtuais(const QVector<int> &imoveis, bool usaUltimoVencimento, const QDate &data)
{
    CacheCotacoes cache;
    QVector<int> chaves;
    QSet<int> vistos;
    for (const int i : imoveis)
        if (!vistos.contains(i)) {
            vistos.insert(i);
            chaves << i;
        }
    QHash<int, Currency> saida;
    const ErrorWatch::Mark inicio = ErrorWatch::mark();
    for (qsizetype i = 0; i < chaves.size(); i += kBloco) {
        const QVector<int> bloco = chaves.mid(i, kBloco);
        try {
            calculaBloco(bloco, usaUltimoVencimento, data, saida);
        } catch (const std::exception &e) {
            // A time-out or a lost connection would meet every property again, each after
            // the whole bound: the rest answer 0 at once, the error logged once (and noted,
            // so a run that reads the rents knows they were not read).
            if (ErrorWatch::firstSince(inicio, ErrorWatch::Unavailable)) {
                fgGravaLog(fgCarimboCache() + QStringLiteral(" Erro calculando aluguéis atuais .. ") + errorText(e));
                for (qsizetype j = i; j < chaves.size(); ++j)
                    saida.insert(chaves[j], Currency());
                break;
            }
            for (const int imoIsn : bloco)
                saida.insert(imoIsn, fgCalculaAluguelAtual(imoIsn, usaUltimoVencimento, data));
        }
    }
    return saida;
}

Currency fgCalculaAluguelAtual(int imoIsn, bool usaUltimoVencimento, const QDate &data)
{
    Currency resultado;
    QDate d = data;
    const std::unique_ptr<Query> q = fgCriaQuery();
    try {
        if (usaUltimoVencimento) {
            q->sql(QStringLiteral("Select MAX(CCO_DAT_VEN) AS DATA From TAB_CCO where CCO_DAT_REN IS NULL AND       TPL_ISN = :pTplIsn And        IMO_ISN = :pImoIsn And        CCO_DAT_VEN <= :pData   "));
            q->param(QStringLiteral("pTplIsn")) = codes::tipo_lancamento_fixo::Aluguel;
            q->param(QStringLiteral("pImoIsn")) = imoIsn;
            q->param(QStringLiteral("pData")) = d;
            q->open();
            const QDateTime ultimo = q->field(QStringLiteral("DATA")).asDateTime();
            if (ultimo > zeroDateTime())
                d = ultimo.date();
            q->close();
        }

        // Only the property's current contract counts, and only when it is a rent contract.
        q->sql(QStringLiteral("SELECT UNC.IMO_ISN, UNC.UNC_VAL,                CON.CON_DAT_INI_COR, CON.CON_ISN,        CON.IND_ISN, PER.PER_NUM,                CON.CON_DAT_VEN_FIA,                     CON.CON_DAT_VEN_SEG_INC,                 CON.CON_TIP_FIA,                         CON.CON_TIP_SEG_INC,                     CON.FIN_ISN,                             CON.CON_TIP_REJ,                         PLC.PLC_DIA                      FROM TAB_IMO IMO                              LEFT JOIN TAB_CON CON ON (CON.CON_ISN = IMO.CON_ISN And CON.TCN_ISN = :pTcnIsn)      LEFT JOIN TAB_UNC UNC ON (UNC.CON_ISN = CON.CON_ISN And UNC.IMO_ISN = :pImoIsn)      LEFT JOIN TAB_CLC CLC ON (CLC.CON_ISN = CON.CON_ISN AND CLC.CLC_TIP_TIT = 1)      LEFT JOIN TAB_PER PER ON (PER.PER_ISN = CON.PER_ISN)      LEFT JOIN TAB_PLC PLC ON (PLC.CON_ISN = CON.CON_ISN) Where IMO.IMO_ISN = :pImoIsn  "));
        q->param(QStringLiteral("pTcnIsn")) = codes::natureza_contrato::Locacao;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();

        const int conIsn = q->field(QStringLiteral("CON_ISN")).asInteger();
        const int reajuste = q->field(QStringLiteral("CON_TIP_REJ")).asInteger();
        const Currency valorUnidade = q->field(QStringLiteral("UNC_VAL")).asCurrency();
        if (conIsn < 1)
            return resultado;
        if (reajuste == codes::reajuste_contrato::Fixo)
            return valorUnidade;
        if (reajuste != codes::reajuste_contrato::PorIndice || q->eof())
            return resultado;

        d = diaDoPlano(d, q->field(QStringLiteral("PLC_DIA")).asInteger());

        double fator = 1.0;
        if (!fgCalculaFatorCorrecao(q->field(QStringLiteral("IND_ISN")).asInteger(),
                                    q->field(QStringLiteral("PER_NUM")).asInteger(),
                                    q->field(QStringLiteral("CON_DAT_INI_COR")).asDateTime().date(), d, conIsn,
                                    fator))
            return resultado;

        // A rent already corrected in an earlier account is the base; the whole factor from
        // the start of correction applies to it all the same.
        const Currency corrigido = maiorAluguelCorrigido(imoIsn, conIsn, valorUnidade, d, menorParcela(conIsn));
        const Currency base = corrigido > Currency() ? corrigido : valorUnidade;
        resultado = (base * fator).truncatedToCents();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro calculando reajuste do imóvel (") + QString::number(imoIsn)
                   + QStringLiteral(", DataBase = ") + d.toString(QStringLiteral("dd/MM/yyyy"))
                   + QStringLiteral(" ) .. ") + mensagem(e));
    }
    return resultado;
}

Currency fgSomaAluguelAtualContrato(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY UNC_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    Currency soma;
    const QDate hoje = fgPegaDataServidor();
    for (; !q->eof(); q->next())
        soma += fgCalculaAluguelAtual(q->field(QStringLiteral("IMO_ISN")).asInteger(), false, hoje);
    return soma;
}

Currency fgPegaValorSeguroImovel(int imoIsn)
{
    if (gPrmTipCalValSeg)
        return fgCalculaAluguelAtual(imoIsn, false, fgPegaDataServidor()) * std::int64_t(100);
    return lookupMoney(QStringLiteral("Select IMO_VAL_SEG From TAB_IMO Where IMO_ISN = :pImoIsn "),
                       {{QStringLiteral("pImoIsn"), imoIsn}}, QStringLiteral("IMO_VAL_SEG"));
}
