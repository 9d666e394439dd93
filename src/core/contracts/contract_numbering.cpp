/*
 * Turns a mask and a number into the text of a contract code, and advances the stored counters
 * those numbers come from. The helper contador ties each kind of contract to its TAB_PRM column
 * and to the global that mirrors it, so loading and claiming work on the same three counters.
 * Rendering neither reads nor moves a counter: the number has to be claimed first and passed in.
 */
#include "core/contracts/contract_numbering.h"

#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/text/text_helpers.h"
#include "platform/db/transaction.h"

namespace {

// The length of the run of `c` starting at `i`, which stops before the mask's last character.
qsizetype corrida(const QString &mascara, qsizetype i, QChar c)
{
    // Since the last character is left out, the mask "$$$$" has a run of 3 here and the number 7
    // renders as "007".
    const qsizetype fim = mascara.size() - 1;
    qsizetype n = 0;
    while (i + n < fim && mascara[i + n] == c)
        ++n;
    return n;
}

// A null global marks an unknown kind, and callers must test it before using the column.
struct Contador
{
    QString coluna;
    int *global;
};

// The counter of a kind of contract; no column for an unknown kind.
Contador contador(int tipo)
{
    switch (tipo) {
    case kContratoAdministracao:
        return {QStringLiteral("PRM_NUM_ATU_CTA"), &gNumeroAtualCta};
    case kContratoVenda:
        return {QStringLiteral("PRM_NUM_ATU_VEN"), &gPrmNumAtuVen};
    // Both lease kinds draw from one counter, so their numbers form a single sequence.
    case kContratoLocacao:
    case kContratoLocacao2:
        return {QStringLiteral("PRM_NUM_ATU_CON"), &gNumeroAtualCon};
    default:
        return {QString(), nullptr};
    }
}

} // namespace

CodigoContrato fgMontaCodigoContrato(int /*tipo*/, const QString &mascara, int numero)
{
    CodigoContrato r;
    r.mascaraEdicao = mascara;
    r.mascaraEdicao.replace(u'$', u'#').replace(u'@', u'#');

    bool escape = false;
    qsizetype i = 0;
    // An empty mask makes this -1, so the loop never runs and the code stays empty; that needs a
    // signed type.
    const qsizetype fim = mascara.size() - 1;
    while (i < fim) {
        const QChar c = mascara[i];
        if (c == u'#' || c == u'0' || c == u'9') {
            r.codigo += u'0';
        } else if (c == u'$') {
            const qsizetype n = corrida(mascara, i, c);
            r.codigo += fgFormataZerosEsquerda(numero, int(n));
            // The whole run is consumed here, and the shared step at the bottom would also skip
            // the character after it.
            i += n;
            continue;
        } else if (c == u'@') {
            const qsizetype n = corrida(mascara, i, c);
            const QDate hoje = fgRelogioLocal().date();
            r.codigo += n == 4 ? hoje.toString(QStringLiteral("yyyy")) : hoje.toString(QStringLiteral("yy"));
            i += n;
            continue;
        } else if (c == u';') {
            break;
        } else if (c == u'\\') {
            escape = true;
        } else if (QStringLiteral("ACLac|").contains(c)) {
            r.codigo += escape ? c : QChar(u' ');
            escape = false;
        } else if (c == u'!' || c == u'<' || c == u'>') {
            // case and blank switches of the edit mask: nothing in the code
        } else {
            r.codigo += c;
            escape = false;
        }
        ++i;
    }
    return r;
}

void fgCarregaNumeracaoContratos()
{
    PoolQuery q;
    q->close();
    q->clearParams();
    q->sql(QStringLiteral(
        "Select PRM_NUM_ATU_CTA, PRM_NUM_ATU_CON, PRM_NUM_ATU_VEN,        PRM_DES_MAS_ADM, PRM_DES_MAS_ALU, PRM_DES_MAS_VEN  From TAB_PRM"));
    q->open();
    if (q->eof()) {
        gNumeroAtualCta = gNumeroAtualCon = gPrmNumAtuVen = 0;
        gMascaraCodigoCta.clear();
        gMascaraCodigoCon.clear();
        gPrmDesMasVen.clear();
        return;
    }
    gNumeroAtualCta = q->field(QStringLiteral("PRM_NUM_ATU_CTA")).asInteger();
    gNumeroAtualCon = q->field(QStringLiteral("PRM_NUM_ATU_CON")).asInteger();
    gPrmNumAtuVen = q->field(QStringLiteral("PRM_NUM_ATU_VEN")).asInteger();
}

int fgIncrementaNumeracaoContrato(int tipo)
{
    const Contador c = contador(tipo);
    if (!c.global)
        return -1;
    // The update holds its row until the transaction ends, so the value read back below is the one
    // this call wrote.
    OwnedTransaction tx(DM_GER->DB);
    PoolQuery q;
    q->close();
    q->clearParams();
    // The column name comes from the fixed table above, never from the caller.
    q->sql(QStringLiteral("UPDATE TAB_PRM SET %1 = COALESCE(%1, 0) + 1").arg(c.coluna));
    // No row updated means there is no counter to claim from.
    if (q->execSql() == 0)
        return -1;
    q->sql(QStringLiteral("SELECT %1 FROM TAB_PRM").arg(c.coluna));
    q->open();
    const int novo = q->field(c.coluna).asInteger();
    tx.commit();
    *c.global = novo;
    // With 41 stored, the row and the global go to 42 and 41 is returned. A null counter counts as
    // 0, so it becomes 1 and 0 is returned.
    return novo - 1;
}
