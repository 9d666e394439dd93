/*
 * Copies a contract row and its child rows under new keys, within one transaction, for rent and
 * sale contracts (TAB_CON) and for administration contracts (TAB_CTA). Both CriaRenegociacao
 * methods first look for the head of the family, refuse while a pending copy exists, number the
 * new copy from the count of the existing ones, and then write the contract before its children,
 * because the children need its new key. The row work is done by copiaLinhas, which builds its
 * INSERT from the columns the SELECT returns, so the callers name just the table, the parent
 * column and the values to replace.
 */
#include "contracts/copies/renegotiation_copies.h"

#include "core/contracts/lookups_contracts.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace {

constexpr int kEntidadeContrato = 3;
// These two statuses block a further copy. A new copy is itself written with status 0, so it
// blocks the next one until its status moves past 1.
constexpr int kElaboracao = 0;
constexpr int kProposta = 1;

// Binds a value read from a row as a parameter of the same kind.
void atribuiCampo(Query &q, const QString &parametro, const Field &f)
{
    Param &p = q.param(parametro);
    // NULL is settled before the type is looked at, so an empty column stays NULL in the copy and
    // does not become 0 or an empty text.
    if (f.isNull()) {
        p = nullptr;
        return;
    }
    // The parameter type follows the type the driver gave the value. The integer kinds and
    // booleans are all widened to the large integer, and a kind not listed here travels as its
    // text.
    switch (f.value().metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        p = f.asDateTime();
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        p = f.asLargeInt();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p = f.asCurrency();
        break;
    case QMetaType::QByteArray:
        p = f.asBytes();
        break;
    default:
        p = f.value().toString();
        break;
    }
}

// Copies every row that `seleciona` reads (SELECT * of one table) under a new key, with
// `colunaPai` set to `novoPai` and the columns of `trocas` set to their values. Returns the
// new key of each row, in the order read, paired with its old key.
QVector<QPair<int, int>> copiaLinhas(const QString &prefixo, Query &seleciona, const QString &colunaPai, int novoPai,
                                     const QHash<QString, QVariant> &trocas = {})
{
    // The prefix yields both names: "CON" gives the table TAB_CON and the key column CON_ISN. A
    // table that does not follow this pattern can't be copied here.
    const QString tabela = QStringLiteral("TAB_") + prefixo;
    const QString chave = prefixo + QStringLiteral("_ISN");
    // Table and column names are joined into the SQL text, where parameters can't be used, so each
    // one is checked before it gets there.
    if (!fgNomeSqlValido(tabela))
        throw std::runtime_error("Tabela inválida");
    seleciona.open();
    QStringList colunas;
    for (int i = 0; i < seleciona.fieldCount(); ++i) {
        // The names are compared with the key, the parent column and the keys of `trocas`, all
        // written in upper case by the callers. Without this a driver answering in lower case
        // would miss every match.
        const QString nome = seleciona.fieldName(i).toUpper();
        if (!fgNomeSqlValido(nome))
            throw std::runtime_error("Coluna inválida");
        // The key and the parent column are left out because the INSERT lists them first with new
        // values. A repeated name is dropped as well, since an INSERT can't name a column twice.
        if (nome != chave && nome != colunaPai && !colunas.contains(nome))
            colunas << nome;
    }
    struct Linha
    {
        int chaveAntiga;
        QVector<Field> valores;
    };
    // All rows are read into memory before the first insert. The inserts go to the table being
    // read, so the new rows can't turn up in this loop, and the caller can use its query again.
    std::vector<Linha> linhas;
    for (; !seleciona.eof(); seleciona.next()) {
        Linha l{seleciona.field(chave).asInteger(), {}};
        for (const QString &c : colunas)
            l.valores << seleciona.field(c);
        linhas.push_back(std::move(l));
    }
    seleciona.close();

    QStringList nomes{chave, colunaPai};
    QStringList parametros{QStringLiteral(":pNovaChave"), QStringLiteral(":pNovoPai")};
    // Parameters are numbered by position. With the columns CON_NOM and CON_STA the text becomes
    // INSERT INTO TAB_CON (CON_ISN, CON_ISN_PAI, CON_NOM, CON_STA) VALUES (:pNovaChave, :pNovoPai,
    // :pC0, :pC1). The binding loop below must go through `colunas` in the same order.
    for (int i = 0; i < colunas.size(); ++i) {
        nomes << colunas[i];
        parametros << QStringLiteral(":pC%1").arg(i);
    }
    const QString insert = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nomes.join(QStringLiteral(", "))
                           + QStringLiteral(") VALUES (") + parametros.join(QStringLiteral(", ")) + QStringLiteral(")");
    QVector<QPair<int, int>> novas;
    for (const Linha &l : linhas) {
        // The lambda takes the key it is given and binds every parameter on a query of its own, so
        // it keeps nothing from one run to another.
        const int nova = fgInsereComNovoIsn(prefixo, [&](int isn) {
            PoolQuery q;
            q->sql(insert);
            q->param(QStringLiteral("pNovaChave")) = isn;
            q->param(QStringLiteral("pNovoPai")) = novoPai;
            for (int i = 0; i < colunas.size(); ++i) {
                const QString parametro = QStringLiteral("pC%1").arg(i);
                // The lookup goes by the columns of the table, so an entry of `trocas` for a
                // column that the SELECT did not return, or for the key or parent column, has no
                // effect and raises no error.
                const auto troca = trocas.constFind(colunas[i]);
                if (troca == trocas.cend()) {
                    atribuiCampo(*q, parametro, l.valores[i]);
                    continue;
                }
                // The type stored in the QVariant decides the binding: QDate as a date, int as a
                // number, anything else as text. A QDateTime or a 64-bit integer put in `trocas`
                // would therefore reach the database as a string.
                const QVariant &v = troca.value();
                if (v.isNull())
                    q->param(parametro) = nullptr;
                else if (v.metaType().id() == QMetaType::QDate)
                    q->param(parametro) = v.toDate();
                else if (v.metaType().id() == QMetaType::Int)
                    q->param(parametro) = v.toInt();
                else
                    q->param(parametro) = v.toString();
            }
            q->execSql();
        });
        novas.append({l.chaveAntiga, nova});
    }
    return novas;
}

// A four-digit sequence after "-R.".
QString sufixoRenegociacao(int n)
{
    // Four is the minimum width: 7 gives "-R.0007" and 12345 gives "-R.12345".
    return QStringLiteral("-R.") + QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
}

class Recusada : public std::runtime_error
{
public:
    Recusada() : std::runtime_error("Renegociação recusada") {}
};

} // namespace

TDMRenegCon::TDMRenegCon(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMRenegCon"));
}

// `novoConIsn` is assigned after the commit, so on false the caller's variable keeps its old
// value. No std::exception leaves this method: a failure comes back as false.
bool TDMRenegCon::CriaRenegociacao(int conIsn, int &novoConIsn, const QDate &data)
{
    fgLimpaUltimoEvento();
    // The catch blocks just note the failure here. It is reported after the block ends, when `tx`
    // has been destroyed, so that the event is not written inside the transaction being undone.
    bool falhou = false;
    QString mensagem;
    {
        try {
            PoolQuery q;
            const int pai = fgPegaContratoPai(conIsn);
            // The family is flat, so one step up reaches its head. If contract 25 has parent 10,
            // renegotiating 25 uses root 10; renegotiating 10, which has no parent, uses 10
            // itself.
            const int raiz = pai >= 1 ? pai : conIsn;

            // A family with a copy in elaboration or proposal takes no other.
            q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CON WHERE (CON_ISN = :pRaiz OR CON_ISN_PAI = :pRaiz) "
                                  "AND CON_STA IN (:STA_ELABORACAO, :CTA_PROPOSTA)"));
            q->param(QStringLiteral("pRaiz")) = raiz;
            q->param(QStringLiteral("STA_ELABORACAO")) = kElaboracao;
            q->param(QStringLiteral("CTA_PROPOSTA")) = kProposta;
            q->open();
            const bool pendente = q->field(0).asInteger() > 0;
            q->close();
            if (pendente) {
                fgMostraMensagem(QStringLiteral("A renegociação não pode ser realizada porque já existe outra renegociação para este contrato com status \"Elaboração\" ou \"Proposta\"."),
                                 QStringLiteral("Erro !!"), 3);
                // The refusal leaves before the transaction starts and with `falhou` still false,
                // so it produces neither log line nor event.
                return false;
            }

            OwnedTransaction tx(DM_GER->DB);
            try {
                q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CON WHERE CON_ISN_PAI = :pRaiz"));
                q->param(QStringLiteral("pRaiz")) = raiz;
                q->open();
                // Copies of any status are counted: with two copies already there, the new one is
                // number 3 and gets "-R.0003".
                const int n = q->field(0).asInteger() + 1;
                q->sql(QStringLiteral("SELECT CON_NOM FROM TAB_CON WHERE CON_ISN = :pConIsn"));
                q->param(QStringLiteral("pConIsn")) = conIsn;
                q->open();
                const QString codigo = q->field(0).asString();
                q->param(QStringLiteral("pConIsn")) = raiz;
                q->open();
                // The name is built on the root's code and the note on the code of the contract
                // copied. Renegotiating "L1-R.0001" gives the name "L1-R.0002", not
                // "L1-R.0001-R.0002", and a note that cites "L1-R.0001".
                const QString codigoRaiz = pai >= 1 ? q->field(0).asString() : codigo;
                q->close();

                // These replacements go to the contract row alone; the child rows below keep their
                // values, apart from their key and parent.
                QHash<QString, QVariant> trocas;
                trocas.insert(QStringLiteral("SCN_ISN"), 0);
                trocas.insert(QStringLiteral("CON_STA"), 0);
                trocas.insert(QStringLiteral("TCN_ISN"), fgPegaTipoContrato(conIsn));
                trocas.insert(QStringLiteral("CON_NOM"), QString(codigoRaiz + sufixoRenegociacao(n)));
                trocas.insert(QStringLiteral("CON_DAT_PRO"), data);
                trocas.insert(QStringLiteral("CON_OBS"), QString(QStringLiteral("Renegociação do contrato: ") + codigo));
                q->sql(QStringLiteral("SELECT * FROM TAB_CON WHERE CON_ISN = :pConIsn"));
                q->param(QStringLiteral("pConIsn")) = conIsn;
                // The parent is the root even when the source is itself a copy, which keeps the
                // family one level deep for the counts above.
                const auto contrato = copiaLinhas(QStringLiteral("CON"), *q, QStringLiteral("CON_ISN_PAI"), raiz, trocas);
                // An unknown `conIsn` yields no row, and front() on an empty vector would be
                // undefined behaviour.
                if (contrato.isEmpty())
                    throw std::runtime_error("Contrato não encontrado");
                const int novo = contrato.front().second;

                // The open units of the contract (and of the family's children), with their activities.
                q->sql(QStringLiteral("SELECT * FROM TAB_UNC WHERE UNC_DAT_FIM IS NULL AND (CON_ISN = :pConIsn") +
                       (pai >= 1 ? QStringLiteral(" OR CON_ISN IN (SELECT CON_ISN FROM TAB_CON WHERE CON_ISN_PAI = :pPai)")
                                 : QString()) +
                       QStringLiteral(") ORDER BY UNC_ISN"));
                q->param(QStringLiteral("pConIsn")) = conIsn;
                // The parameter exists in the SQL text just when the contract has a parent, so it
                // is bound under the same condition.
                if (pai >= 1)
                    q->param(QStringLiteral("pPai")) = pai;
                const auto unidades = copiaLinhas(QStringLiteral("UNC"), *q, QStringLiteral("CON_ISN"), novo);
                for (const auto &[antiga, nova] : unidades) {
                    q->sql(QStringLiteral("SELECT * FROM TAB_ATU WHERE UNC_ISN = :pUncIsn ORDER BY ATU_ISN"));
                    // The old unit key selects the activities and the new one becomes their
                    // parent: if unit 40 was copied as 91, the activities of 40 are written again
                    // with UNC_ISN 91.
                    q->param(QStringLiteral("pUncIsn")) = antiga;
                    copiaLinhas(QStringLiteral("ATU"), *q, QStringLiteral("UNC_ISN"), nova);
                }

                // Each of these tables hangs directly on the contract through CON_ISN, so one loop
                // serves them. Their rows come from `conIsn` alone, whereas the units may also
                // come from the other copies of the family.
                for (const QString &prefixo : {QStringLiteral("CLC"), QStringLiteral("MSC"), QStringLiteral("REC"),
                                               QStringLiteral("FIA"), QStringLiteral("RPE"), QStringLiteral("PLC")}) {
                    q->sql(QStringLiteral("SELECT * FROM TAB_") + prefixo + QStringLiteral(" WHERE CON_ISN = :pConIsn ORDER BY ")
                           + prefixo + QStringLiteral("_ISN"));
                    q->param(QStringLiteral("pConIsn")) = conIsn;
                    copiaLinhas(prefixo, *q, QStringLiteral("CON_ISN"), novo);
                }
                tx.commit();
                novoConIsn = novo;
                return true;
            } catch (const std::exception &e) {
                // With a transaction opened by the caller, the exception goes on to the outer
                // catch of this same method. The caller still gets false and has to end its own
                // transaction.
                if (!tx.owns())
                    throw;
                falhou = true;
                mensagem = QString::fromUtf8(e.what());
            }
        } catch (const std::exception &e) {
            falhou = true;
            mensagem = QString::fromUtf8(e.what());
        }
    }
    if (falhou) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela dRenegCon linha 531 .. ") + mensagem);
        try {
            // An event written while the caller's transaction is open would belong to it and
            // vanish with its rollback, so in that case the log line is the sole trace.
            if (!DM_GER->DB.inTransaction())
                fgGravaEvento(50003,
                              QString::asprintf("Erro Gerando Reg. Renegociacao Contrato de Locação / Venda (ISN=%d)", conIsn),
                              gPesIsnUsuario, 0, kEntidadeContrato, conIsn);
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela dRenegCon linha 531 .. ") + QString::fromUtf8(e.what()));
        }
    }
    return false;
}

TDmRenegCTA::TDmRenegCTA(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DmRenegCTA"));
}

// Here the checks run inside the transaction, and each early exit ends it before leaving. The
// catch stands outside the scope of `tx`, so the transaction object is gone by the time the
// failure is logged.
bool TDmRenegCTA::CriaRenegociacao(int ctaIsn, int ctaIsnNeg)
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        const int raiz = ctaIsnNeg != 0 ? ctaIsnNeg : ctaIsn;
        q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA WHERE CTA_ISN_NEG = :pRaiz"));
        q->param(QStringLiteral("pRaiz")) = raiz;
        q->open();
        const int n = q->field(0).asInteger() + 1;
        // This looks at the copies alone; the TAB_CON query also counts the first contract of the
        // family.
        q->sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CTA WHERE CTA_ISN_NEG = :pRaiz AND CTA_STA IN (:STA_ELABORACAO, :CTA_PROPOSTA)"));
        q->param(QStringLiteral("pRaiz")) = raiz;
        q->param(QStringLiteral("STA_ELABORACAO")) = kElaboracao;
        q->param(QStringLiteral("CTA_PROPOSTA")) = kProposta;
        q->open();
        if (q->field(0).asInteger() > 0) {
            q->close();
            // Nothing has been written yet. The commit just ends the transaction, so that it is
            // not held open while the user reads the message.
            tx.commit();
            fgMostraMensagem(QStringLiteral("A renegociação não pode ser realizada porque já existe outra renegociação para este contrato com status de \"Elaboração\" ou \"Proposta\"."),
                             QStringLiteral("Erro !!"), 3);
            return false;
        }

        q->sql(QStringLiteral("SELECT CTA.CTA_ISN, CTA.CTA_DES, CTA.CTA_ISN_NEG, PAI.CTA_DES AS PAI_DES FROM TAB_CTA CTA "
                              "LEFT JOIN TAB_CTA PAI ON PAI.CTA_ISN = CTA.CTA_ISN_NEG WHERE CTA.CTA_ISN = :pRaiz"));
        q->param(QStringLiteral("pRaiz")) = raiz;
        q->open();
        // A missing contract returns false with no message and no log line.
        if (q->eof()) {
            q->close();
            tx.commit();
            return false;
        }
        const int origem = q->field(QStringLiteral("CTA_ISN")).asInteger();
        const QString descricaoOrigem = q->field(QStringLiteral("CTA_DES")).asString();
        const int negOrigem = q->field(QStringLiteral("CTA_ISN_NEG")).asInteger();
        // If the contract read has a parent itself, that parent supplies the name and becomes the
        // copy's parent. With raiz 25 whose CTA_ISN_NEG is 10, the copy takes the description of
        // 10 and points to 10, while the note still cites 25.
        const QString descricao = negOrigem > 0 ? q->field(QStringLiteral("PAI_DES")).asString() : descricaoOrigem;
        q->close();

        QHash<QString, QVariant> trocas;
        trocas.insert(QStringLiteral("CTA_DAT"), fgPegaDataServidor());
        trocas.insert(QStringLiteral("CTA_STA"), 0);
        trocas.insert(QStringLiteral("CTA_DES"), QString(descricao + sufixoRenegociacao(n)));
        trocas.insert(QStringLiteral("CTA_OBS"), QString(QStringLiteral("Reneg. ctr.: ") + descricaoOrigem));
        q->sql(QStringLiteral("SELECT * FROM TAB_CTA WHERE CTA_ISN = :pRaiz"));
        q->param(QStringLiteral("pRaiz")) = raiz;
        // The copy points to the family's first contract.
        const auto novaLinha = copiaLinhas(QStringLiteral("CTA"), *q, QStringLiteral("CTA_ISN_NEG"),
                                           negOrigem > 0 ? negOrigem : origem, trocas);
        const int novo = novaLinha.front().second;

        // The links and exclusions come from `ctaIsn` and, when the contract read has a parent,
        // from that parent too. With ctaIsn 30, ctaIsnNeg 0 and parent 10 the sources are 30 and
        // 10. The comparison keeps one contract from being copied twice.
        QVector<int> fontes{ctaIsn};
        if (negOrigem > 0 && negOrigem != ctaIsn)
            fontes << negOrigem;
        for (int fonte : fontes) {
            q->sql(QStringLiteral("SELECT * FROM TAB_IMN WHERE CTA_ISN = :pCtaIsn AND IMN_DAT_FIM IS NULL ORDER BY IMN_ISN"));
            q->param(QStringLiteral("pCtaIsn")) = fonte;
            copiaLinhas(QStringLiteral("IMN"), *q, QStringLiteral("CTA_ISN"), novo);
        }
        // These rows are taken from `ctaIsn` alone, not from both sources.
        q->sql(QStringLiteral("SELECT * FROM TAB_PCT WHERE CTA_ISN = :pCtaIsn ORDER BY PCT_ISN"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        copiaLinhas(QStringLiteral("PCT"), *q, QStringLiteral("CTA_ISN"), novo);
        for (int fonte : fontes) {
            q->sql(QStringLiteral("SELECT * FROM TAB_CEX WHERE CTA_ISN = :pCtaIsn ORDER BY CEX_ISN"));
            q->param(QStringLiteral("pCtaIsn")) = fonte;
            copiaLinhas(QStringLiteral("CEX"), *q, QStringLiteral("CTA_ISN"), novo);
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro DRenegCta linha 338 .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}
