/*
 * Turns descriptive names into characteristic keys, and characteristic keys into values or names.
 * Each loader hands its statement and one global list to carregaLista, which overwrites that list
 * only when rows came back. A loader therefore has to run before its list is read, and running it
 * again can leave the earlier keys standing. The membership test and the value lookup bind the
 * descriptive's name and query on every call; they do not read the lists.
 */
#include "core/lookups/lookups_characteristics.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"

#include <QStringList>

namespace {

// Top-level characteristics of a descriptive; the names of the fixed lists are literals of
// their statements, the name of the membership test a parameter.
const QString kSqlProximidades = QStringLiteral(
    "SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL AND DSC_ISN IN "
    "(SELECT DSC_ISN FROM TAB_DSC WHERE DSC_DES = 'PROXIMIDADES') ORDER BY CAR_ISN");
const QString kSqlLinhaOnibus = QStringLiteral(
    "SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL AND DSC_ISN IN "
    "(SELECT DSC_ISN FROM TAB_DSC WHERE DSC_DES = 'LINHA DE ONIBUS') ORDER BY CAR_ISN");
// Two descriptive names feed this one list. Since the order is by CAR_ISN and not by name, keys of
// both can alternate in the result.
const QString kSqlQuartos = QStringLiteral(
    "SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL AND DSC_ISN IN "
    "(SELECT DSC_ISN FROM TAB_DSC WHERE DSC_DES = 'QUARTO(S)' OR DSC_DES = 'DORMITORIO(S)') ORDER BY CAR_ISN");
const QString kSqlCondominio = QStringLiteral(
    "SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL AND DSC_ISN IN "
    "(SELECT DSC_ISN FROM TAB_DSC WHERE DSC_DES = 'CONDOMINIO') ORDER BY CAR_ISN");
const QString kSqlSuites = QStringLiteral(
    "SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL AND DSC_ISN IN "
    "(SELECT DSC_ISN FROM TAB_DSC WHERE DSC_DES = 'SUITES') ORDER BY CAR_ISN");
// The name is compared as spelled here, with Ç and a plain O, so tidying the spelling would change
// which rows match.
const QString kSqlObservacoes = QStringLiteral(
    "SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL AND DSC_ISN IN "
    "(SELECT DSC_ISN FROM TAB_DSC WHERE DSC_DES = 'OBSERVAÇOES') ORDER BY CAR_ISN");
// CAR_ISN_PAI IS NULL keeps child characteristics out, as in the fixed statements above; a child's
// key therefore fails the membership test even when its descriptive has the right name.
const QString kSqlDescritivo = QStringLiteral(
    "SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI IS NULL AND DSC_ISN IN "
    "(SELECT DSC_ISN FROM TAB_DSC WHERE DSC_DES = :pDescritivo) ORDER BY CAR_ISN");

// Replaces the list with the keys the statement returns; no row leaves it as it was.
void carregaLista(const QString &statement, QString &lista)
{
    PoolQuery q;
    openLookup(*q, statement, {});
    // Leaving before the assignment is what preserves the previous list. Without this test, an
    // empty result would join to an empty string and wipe it.
    if (q->eof())
        return;
    // The keys are gathered first and joined once, so the separator falls only between them: rows
    // 3, 8 and 12 give "3,8,12", and a single row 3 gives "3".
    QStringList chaves;
    for (; !q->eof(); q->next())
        chaves << q->field(QStringLiteral("CAR_ISN")).asString();
    lista = chaves.join(u',');
}

} // namespace

void fgCarregaCaracsProximidades()
{
    carregaLista(kSqlProximidades, gCaracsProximidades);
}

void fgCarregaCaracsLinhaOnibus()
{
    carregaLista(kSqlLinhaOnibus, gCaracsLinhaOnibus);
}

void fgCarregaCaracsQuartos()
{
    carregaLista(kSqlQuartos, gCaracsQuartos);
}

void fgCarregaCaracsCondominio()
{
    carregaLista(kSqlCondominio, gCaracsCondominio);
}

void fgCarregaCaracsSuites()
{
    carregaLista(kSqlSuites, gCaracsSuites);
}

void fgCarregaCaracsObservacoes()
{
    carregaLista(kSqlObservacoes, gCaracsObservacoes);
}

bool fgVerificaCaracDescritivo(int carIsn, const QString &descritivo)
{
    PoolQuery q;
    openLookup(*q, kSqlDescritivo, {{QStringLiteral("pDescritivo"), descritivo}});
    // Compares key by key and stops at the first match; the query object is released on either way
    // out of the function.
    for (; !q->eof(); q->next()) {
        if (q->field(QStringLiteral("CAR_ISN")).asInteger() == carIsn)
            return true;
    }
    return false;
}

QString fgPegaCaracImovelDescritivo(int imoIsn, const QString &descritivo)
{
    using namespace codes::tipo_caracteristica;
    // The condition on IMC.IMO_ISN discards characteristics the property has no row for, so
    // despite the LEFT JOIN those count as no row and give the empty fallback.
    return lookupRow(
        QStringLiteral("SELECT CAR.CAR_TIP, IMC.IMC_DES, IMC.IMC_TIP_CON,                IMC.IMC_QTD, IMC.IMC_VAL                           FROM TAB_CAR CAR                                               LEFT JOIN TAB_IMC IMC ON (IMC.CAR_ISN = CAR.CAR_ISN) WHERE IMC.IMO_ISN = :pImoIsn   AND                 CAR.CAR_ISN in ( Select CARDSC.CAR_ISN                        From TAB_DSC DSC                                  LEFT JOIN TAB_CAR CARDSC ON (CARDSC.DSC_ISN = DSC.DSC_ISN)                        Where DSC.DSC_DES = :pDescritivo ) "),
        {{QStringLiteral("pImoIsn"), imoIsn}, {QStringLiteral("pDescritivo"), descritivo}}, QString(),
        [](const Query &q) {
            // CAR_TIP decides which of the four value columns holds the answer; the other three
            // are not looked at for that row.
            switch (q.field(QStringLiteral("CAR_TIP")).asInteger()) {
            case SimNao:
                // Any value other than Sim, not just an explicit no, reads as "Não".
                return q.field(QStringLiteral("IMC_TIP_CON")).asInteger() == codes::caracteristica_presente::Sim
                           ? QStringLiteral("Sim")
                           : QStringLiteral("Não");
            case Quantidade:
                // Padded on the left to three positions, so a quantity of 2 becomes "002".
                return fgFormataZerosEsquerda(q.field(QStringLiteral("IMC_QTD")).asInteger(), 3);
            case Texto:
                return q.field(QStringLiteral("IMC_DES")).asString();
            case Valor:
                return currToStr(q.field(QStringLiteral("IMC_VAL")).asCurrency());
            // A type outside the four gives the same empty text as a missing row, so a caller
            // cannot tell the two apart.
            default:
                return QString();
            }
        });
}

QString fgPegaDescritivoCarac(int carIsn)
{
    return lookupText(QStringLiteral("SELECT DSC.DSC_DES FROM TAB_CAR CAR "
                                     "LEFT JOIN TAB_DSC DSC ON (DSC.DSC_ISN = CAR.DSC_ISN) "
                                     "WHERE CAR.CAR_ISN = :pCarac"),
                      {{QStringLiteral("pCarac"), carIsn}}, QStringLiteral("DSC_DES"));
}

int fgPegaTipoCarac(int carIsn)
{
    // The explicit -1 replaces the helper's default, which lets a caller separate an unknown key
    // from a type read from the table.
    return lookupInteger(QStringLiteral("SELECT CAR_TIP FROM TAB_CAR WHERE CAR_ISN = :pCarac"),
                         {{QStringLiteral("pCarac"), carIsn}}, QStringLiteral("CAR_TIP"), -1);
}
