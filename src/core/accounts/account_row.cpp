/*
 * Turns a TAB_CCO row into a RegistroConta. The column table drives everything: it gives the
 * select list, the constructors turn it into field positions in m_col, and le() consumes those
 * positions in the same sequence. A column added, removed or moved must therefore change in the
 * table, in le() and in the size of m_col together.
 */
#include "core/accounts/account_row.h"

#include "platform/db/db_error.h"
#include "platform/db/query.h"

#include <array>

namespace {

// The TAB_CCO columns in the order of the record's members.
constexpr std::array<const char *, 45> kColunas = {
    "CCO_ISN",         "CCO_TIP_LAN",     "CCO_TIP_QTD",   "CCO_DAT_REN",     "TPL_ISN",         "CON_ISN",
    "CTA_ISN",         "IMO_ISN",         "PES_ISN",       "REP_ISN",         "PAJ_ISN",         "CRS_ISN",
    "FIL_ISN",         "IND_ISN",         "CCO_NUM",       "CCO_QTD_PARC",    "CCO_SIG",         "CCO_DAT_LAN",
    "CCO_DAT_VEN",     "CCO_VAL_ORI",     "CCO_VAL_DES",   "CCO_DES_HIS",     "CCO_TIP_FIX",     "CCO_DAT_INI_COR",
    "CCO_NUM_PER",     "CCO_VAL_TAX_JUR", "CCO_VAL_TAX_MUL", "CCO_TIP_GAR",   "CCO_ISN_ORI",     "CCO_ISN_DES",
    "CCO_ISN_IRRF",    "CCO_ISN_SIS",     "CCO_TIP_APR",   "CCO_DAT_APR",     "CCO_TIP_PRE_CON", "CCO_TIP_REPAR",
    "CCO_TIP_VIS",     "CCO_DAT_INI_MES", "CCO_DAT_AVS1",  "CCO_DAT_AVS2",    "CCO_DAT_AVS3",    "CCO_DAT_COB",
    "CCO_NUM_NF",      "CCO_DES_REF_NF",  "CCO_PCT_COM",
};

} // namespace

bool fgDataPreenchida(const QDate &data)
{
    // Worked out once, on the first call. The strict comparison below makes the zero date itself
    // count as not filled.
    static const QDate zero = zeroDateTime().date();
    return data.isValid() && data > zero;
}

// Finds the columns by name, for queries that carry them in any order. Only a reference to the
// query is kept, so the query must outlive the reader.
LeitorRegistroConta::LeitorRegistroConta(const Query &consulta) : m_q(consulta)
{
    // Positions found by name once; an unknown column fails here as FieldByName would.
    for (std::size_t i = 0; i < kColunas.size(); ++i) {
        const QString nome = QString::fromLatin1(kColunas[i]);
        int pos = -1;
        for (int c = 0; c < consulta.fieldCount(); ++c) {
            // The first match wins, which matters when a join returns two columns of the same
            // name.
            if (consulta.fieldName(c).compare(nome, Qt::CaseInsensitive) == 0) {
                pos = c;
                break;
            }
        }
        if (pos < 0)
            throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(nome));
        m_col[i] = pos;
    }
}

// Takes the columns as one unbroken run, skipping the search: with primeira = 3, CCO_ISN is read
// from field 3 and CCO_PCT_COM from field 47. The names are still compared, so a select list in
// another order fails here instead of filling the wrong members.
LeitorRegistroConta::LeitorRegistroConta(const Query &consulta, int primeira) : m_q(consulta)
{
    for (std::size_t i = 0; i < kColunas.size(); ++i) {
        const int pos = primeira + int(i);
        if (consulta.fieldName(pos).compare(QLatin1StringView(kColunas[i]), Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(QString::fromLatin1(kColunas[i])));
        m_col[i] = pos;
    }
}

QString fgColunasRegistroConta(const QString &apelido)
{
    // With the alias "c" the list starts "c.CCO_ISN, c.CCO_TIP_LAN"; without one the names stand
    // alone.
    QString lista;
    for (const char *nome : kColunas) {
        if (!lista.isEmpty())
            lista += QStringLiteral(", ");
        if (!apelido.isEmpty())
            lista += apelido + u'.';
        lista += QLatin1StringView(nome);
    }
    return lista;
}

// Reads the row the query stands on and does not move it; the caller advances the query between
// calls.
RegistroConta LeitorRegistroConta::le() const
{
    int i = 0;
    // Each call takes the next column, so the assignments below must stay in table order, one call
    // per member. Dropping or swapping one would shift values into the wrong members with no
    // error.
    const auto f = [&]() { return m_q.field(m_col[i++]); };
    RegistroConta r;
    r.CCO_ISN = f().asInteger();
    r.CCO_TIP_LAN = f().asInteger();
    r.CCO_TIP_QTD = f().asInteger();
    r.CCO_DAT_REN = f().asDate();
    r.TPL_ISN = f().asInteger();
    r.CON_ISN = f().asInteger();
    r.CTA_ISN = f().asInteger();
    r.IMO_ISN = f().asInteger();
    r.PES_ISN = f().asInteger();
    r.REP_ISN = f().asInteger();
    r.PAJ_ISN = f().asInteger();
    r.CRS_ISN = f().asInteger();
    r.FIL_ISN = f().asInteger();
    r.IND_ISN = f().asInteger();
    r.CCO_NUM = f().asInteger();
    r.CCO_QTD_PARC = f().asInteger();
    r.CCO_SIG = f().asString();
    r.CCO_DAT_LAN = f().asDate();
    r.CCO_DAT_VEN = f().asDate();
    r.CCO_VAL_ORI = f().asCurrency();
    r.CCO_VAL_DES = f().asCurrency();
    r.CCO_DES_HIS = f().asString();
    r.CCO_TIP_FIX = f().asInteger();
    r.CCO_DAT_INI_COR = f().asDate();
    r.CCO_NUM_PER = f().asInteger();
    r.CCO_VAL_TAX_JUR = f().asCurrency();
    r.CCO_VAL_TAX_MUL = f().asCurrency();
    r.CCO_TIP_GAR = f().asInteger();
    r.CCO_ISN_ORI = f().asInteger();
    r.CCO_ISN_DES = f().asInteger();
    r.CCO_ISN_IRRF = f().asInteger();
    r.CCO_ISN_SIS = f().asInteger();
    {
        // The field is held in a local because a second f() would already take the next column.
        const Field apr = f();
        r.CCO_TIP_APR = apr.isNull() ? -1 : apr.asInteger();
    }
    r.CCO_DAT_APR = f().asDate();
    r.CCO_TIP_PRE_CON = f().asInteger();
    r.CCO_TIP_REPAR = f().asInteger();
    r.CCO_TIP_VIS = f().asInteger();
    r.CCO_DAT_INI_MES = f().asDate();
    r.CCO_DAT_AVS1 = f().asDate();
    r.CCO_DAT_AVS2 = f().asDate();
    r.CCO_DAT_AVS3 = f().asDate();
    r.CCO_DAT_COB = f().asDate();
    r.CCO_NUM_NF = f().asInteger();
    r.CCO_DES_REF_NF = f().asString();
    r.CCO_PCT_COM = f().asCurrency();
    return r;
}

RegistroConta fgLeRegistroConta(const Query &linha)
{
    // The column search is repeated on every call; a loop over many rows does better to keep one
    // LeitorRegistroConta.
    return LeitorRegistroConta(linha).le();
}
