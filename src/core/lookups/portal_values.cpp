/*
 * Answers single questions about one property's characteristics, its type's outside names and its
 * highlight, each with one statement run inside lookupOrLog, which supplies the fallback answer on
 * failure. The characteristic statements come from one builder, sqlCaracteristica, and differ in
 * selector, level and columns. Readers of a single characteristic go through leValores, which
 * turns a row into a Valores, and then reduce that to a quantity, an amount or a flag. The sum by
 * name has its own column list and bypasses leValores. No state is kept between calls; the
 * statement texts are constants built once.
 */
#include "core/lookups/portal_values.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"

namespace {

// The characteristic readers' statement: the selected descriptives, their characteristics
// for the type and the property's values of those (of the top-level characteristics only,
// or of all). A row with a value comes before the empty rows of other characteristics.
enum class Nivel { Topo, Todos };

// The conditions on type, property and parent sit in the ON clauses, so a descriptive without a
// matching characteristic or value still yields a row, with null columns. Moved to the WHERE
// clause they would drop that row. A child characteristic also still yields a row at Nivel::Topo,
// only without its value, which is why the ordering matters: a child's empty row must not come
// before the top-level row holding quantity 3. Both text arguments are pasted into the statement,
// so pass constants only; the value searched for is bound as :pSelecao.
QString sqlCaracteristica(const QString &colunas, const QString &selecao, Nivel nivel, bool ordena = true)
{
    return QStringLiteral("SELECT ") + colunas +
           QStringLiteral(" FROM TAB_DSC DSC "
                          "LEFT JOIN TAB_CAR CAR ON (CAR.DSC_ISN = DSC.DSC_ISN AND CAR.TIM_ISN = :pTimIsn) "
                          "LEFT JOIN TAB_IMC IMC ON (IMC.CAR_ISN = CAR.CAR_ISN AND IMC.IMO_ISN = :pImoIsn") +
           (nivel == Nivel::Topo ? QStringLiteral(" AND CAR.CAR_ISN_PAI IS NULL) ") : QStringLiteral(") ")) +
           QStringLiteral("WHERE ") + selecao +
           (ordena ? QStringLiteral(" ORDER BY CASE WHEN IMC.IMC_ISN IS NULL THEN 1 ELSE 0 END") : QString());
}

// These fragments must stay above the kSql constants: namespace-level objects of one source file
// are initialised in the order they are written, and the statements below copy these texts.
const QString kValores = QStringLiteral("IMC.IMC_QTD, IMC.IMC_VAL, IMC.IMC_TIP_CON");
const QString kPorChave = QStringLiteral("DSC.DSC_ISN = :pSelecao");
const QString kPorTag = QStringLiteral("DSC.DSC_DES_TAG_XML_DN = :pSelecao");
const QString kPorNome = QStringLiteral("DSC.DSC_DES = :pSelecao");

const QString kSqlPorChave = sqlCaracteristica(kValores, kPorChave, Nivel::Topo);
const QString kSqlPorChaveTodas = sqlCaracteristica(kValores, kPorChave, Nivel::Todos);
const QString kSqlPorTag = sqlCaracteristica(kValores, kPorTag, Nivel::Topo);
const QString kSqlPorNome = sqlCaracteristica(kValores, kPorNome, Nivel::Topo);
// The aggregate returns one row for all matches, so the ordering is switched off: sorting by
// IMC_ISN, which is neither grouped nor aggregated, does not fit a bare SUM.
const QString kSqlSomaPorNome = sqlCaracteristica(QStringLiteral("SUM(IMC.IMC_QTD) AS IMC_QTD"),
                                                  QStringLiteral("UPPER(DSC.DSC_DES) LIKE UPPER(:pSelecao)"), Nivel::Topo, false);

// The property's values under a descriptive; all 0 when it has none.
struct Valores
{
    int quantidade = 0;
    Currency valor;
    bool presente = false;
};

// Selecao is int for the key statements and QString for the tag and name ones, so the selector is
// bound in the type of the column it is compared with. The statement must select the three
// kValores columns and use all three parameters.
template <typename Selecao>
Valores leValores(const QString &statement, int timIsn, const Selecao &selecao, int imoIsn)
{
    // The empty Valores is the answer when no row comes back, for instance for a tag that no
    // descriptive carries.
    return lookupRow(statement,
                     {{QStringLiteral("pTimIsn"), timIsn},
                      {QStringLiteral("pSelecao"), selecao},
                      {QStringLiteral("pImoIsn"), imoIsn}},
                     Valores(), [](const Query &q) {
                         Valores v;
                         v.quantidade = q.field(QStringLiteral("IMC_QTD")).asInteger();
                         v.valor = q.field(QStringLiteral("IMC_VAL")).asCurrency();
                         v.presente = q.field(QStringLiteral("IMC_TIP_CON")).asInteger() ==
                                      codes::caracteristica_presente::Sim;
                         return v;
                     });
}

// One sign is enough: amount 0 and quantity 0 with the mark set give 1, while a quantity of -1
// alone gives 0.
int possui(const Valores &v)
{
    return (v.valor > Currency() || v.quantidade > 0 || v.presente) ? 1 : 0;
}

// Whether the amount, rounded to a whole number (a half to the even number), is above 0.
bool arredondaAcimaDeZero(Currency valor)
{
    // Compares the scaled integer with half a unit, strictly: 0.50 would round to the even 0 and
    // gives false, 0.51 rounds to 1 and gives true. Negative amounts give false.
    return valor.raw() > Currency::Scale / 2;
}

const QString kErroInteiroDsc = QStringLiteral(" Erro capturando inteiro para carac pelo DSC ");
const QString kErroDescricao = QStringLiteral(" Erro capturando valor de carac pela descrição do Descritivo.. ");

} // namespace

int fgPegaQtdCaracDsc(int timIsn, int dscIsn, int imoIsn)
{
    return lookupOrLog(kErroInteiroDsc, 0, [&] { return leValores(kSqlPorChave, timIsn, dscIsn, imoIsn).quantidade; });
}

int fgPegaQtdCaracDscTodas(int timIsn, int dscIsn, int imoIsn)
{
    // Differs from the reader above only in the statement, which lets a value recorded under a
    // child characteristic count too.
    return lookupOrLog(kErroInteiroDsc, 0,
                       [&] { return leValores(kSqlPorChaveTodas, timIsn, dscIsn, imoIsn).quantidade; });
}

int fgPegaQtdCaracTagDN(int timIsn, const QString &tag, int imoIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando qtd para carac pela TAG_XML_DN "), 0, [&] {
        const Valores v = leValores(kSqlPorTag, timIsn, tag, imoIsn);
        // A quantity of 0 or less falls through to the mark, so a plain yes/no characteristic
        // counts as one: quantity 4 gives 4 whatever the mark, quantity 0 with the mark gives 1.
        if (v.quantidade > 0)
            return v.quantidade;
        return v.presente ? 1 : 0;
    });
}

Currency fgPegaValorCaracTagDN(int timIsn, const QString &tag, int imoIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando valor para carac pela TAG_XML_DN "), Currency(), [&] {
        const Valores v = leValores(kSqlPorTag, timIsn, tag, imoIsn);
        // Rounding only decides whether the amount counts; the amount itself is returned with its
        // decimals, so 120.40 stays 120.40 and 0.50 becomes 0.
        return arredondaAcimaDeZero(v.valor) ? v.valor : Currency();
    });
}

int fgPegaSimNaoCaracTagDN(int timIsn, const QString &tag, int imoIsn)
{
    // Only the mark is looked at: a quantity of 3 without it gives 0 here, though
    // fgPegaQtdCaracTagDN answers 3.
    return lookupOrLog(QStringLiteral(" Erro capturando valor para carac S/N pela TAG_XML_DN "), 0,
                       [&] { return leValores(kSqlPorTag, timIsn, tag, imoIsn).presente ? 1 : 0; });
}

int fgPossuiCaracDsc(int timIsn, int dscIsn, int imoIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando valor de carac pelo DSC "), 0,
                       [&] { return possui(leValores(kSqlPorChave, timIsn, dscIsn, imoIsn)); });
}

int fgPossuiCaracDescricao(int timIsn, const QString &descricao, int imoIsn)
{
    // The name is compared with =, so case and wildcards get no special handling here, unlike in
    // the sum below.
    return lookupOrLog(kErroDescricao, 0,
                       [&] { return possui(leValores(kSqlPorNome, timIsn, descricao, imoIsn)); });
}

int fgSomaQtdCaracDescricao(int timIsn, const QString &texto, int imoIsn)
{
    return lookupOrLog(kErroDescricao, 0, [&] {
        // The percent signs are added to the bound value, not to the statement. "quarto" matches
        // both "QUARTOS" and "Quarto de empregada", and quantities 2 and 1 give 3. A % or _ inside
        // the text acts as a wildcard, and an empty text matches every descriptive that has a
        // name.
        return lookupInteger(kSqlSomaPorNome,
                             {{QStringLiteral("pTimIsn"), timIsn},
                              {QStringLiteral("pSelecao"), QStringLiteral("%") + texto + QStringLiteral("%")},
                              {QStringLiteral("pImoIsn"), imoIsn}},
                             QStringLiteral("IMC_QTD"));
    });
}

int fgPegaDescritivoCodigoExportacao(const QString &codigo)
{
    return lookupOrLog(
        QStringLiteral(" Erro carregando chave de descritivo para codigo exp. passado como parâmetro .. "), 0, [&] {
            return lookupInteger(QStringLiteral("SELECT DSC_ISN FROM TAB_DSC WHERE DSC_COD_EXP_OUTROS = :pCodigo"),
                                 {{QStringLiteral("pCodigo"), codigo}}, QStringLiteral("DSC_ISN"));
        });
}

QString fgPegaTipoImovelDN(int timIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando descrição do tipo de imovel no DN !!! "), QString(), [&] {
        // With the left join, a type that has no gateway name still yields its row, with a null
        // TID_DES.
        return lookupText(QStringLiteral("SELECT TID.TID_DES FROM TAB_TIM TIM "
                                         "LEFT JOIN TAB_TID TID ON (TID.TID_ISN = TIM.TID_ISN) "
                                         "WHERE TIM.TIM_ISN = :pTimIsn"),
                          {{QStringLiteral("pTimIsn"), timIsn}}, QStringLiteral("TID_DES"));
    });
}

QString fgPegaTipoImovelExportacao(int timIsn)
{
    return lookupOrLog(
        QStringLiteral(" Erro capturando descrição do tipo de imovel para exportação !!! "), QString(), [&] {
            return lookupText(QStringLiteral("SELECT TOS.TOS_DES FROM TAB_TIM TIM "
                                             "LEFT JOIN TAB_TOS TOS ON (TOS.TOS_ISN = TIM.TOS_ISN) "
                                             "WHERE TIM.TIM_ISN = :pTimIsn"),
                              {{QStringLiteral("pTimIsn"), timIsn}}, QStringLiteral("TOS_DES"));
        });
}

QString fgPegaDestaqueImovel(int imoIsn)
{
    return lookupOrLog(QStringLiteral(" Erro capturando destaque especial do imovel .. "), QString(), [&] {
        // The inner join and the test on DTE_ISN leave no row for a property without a highlight,
        // so the answer is then lookupText's default.
        return lookupText(QStringLiteral("SELECT DTE.DTE_DES FROM TAB_IMO IMO "
                                         "INNER JOIN TAB_DTE DTE ON (DTE.DTE_ISN = IMO.DTE_ISN) "
                                         "WHERE IMO.IMO_ISN = :pImoIsn AND IMO.DTE_ISN > 0"),
                          {{QStringLiteral("pImoIsn"), imoIsn}}, QStringLiteral("DTE_DES"));
    });
}
