/*
 * Keeps the stored daily balance of each result centre in TAB_SRS, in one of two ways.
 * fgAtualizaSaldosCentroResultado recomputes the balances from the movements in TAB_MRS, carrying
 * a running total from the start date to the server's date. fgAtualizaSaldoCentroResultado adds
 * one amount to one day without reading any movement. Both create missing days through
 * insereSaldo, and every statement goes through prepara, which resets the query being reused. The
 * first logs and shows an error and answers false; the second lets it reach the caller.
 */
#include "core/accounts/result_centre_balances.h"

#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/money/currency.h"

namespace {

const QString kCrsIsn = QStringLiteral("pCrsIsn");

// The day totals name the movement direction in the statement itself.
static_assert(codes::movimento_centro::Debito == 1 && codes::movimento_centro::Credito == 2);
// The date is matched by equality, so a total covers the movements stored with exactly that date
// and time. The callers' values come from MRS_DAT itself and so match.
const QString kSqlDebitos = QStringLiteral(
    "SELECT SUM(MRS_VAL) AS TOTDEB FROM TAB_MRS                  WHERE CRS_ISN = :pCrsIsn AND        MRS_TIP = 1        AND        MRS_DAT = :pDataMov     ");
const QString kSqlCreditos = QStringLiteral(
    "SELECT SUM(MRS_VAL) AS TOTCRE FROM TAB_MRS                  WHERE CRS_ISN = :pCrsIsn AND        MRS_TIP = 2        AND        MRS_DAT = :pDataMov     ");

void prepara(Query &q, const QString &statement)
{
    // The query may still hold the rows and parameters of its last statement; closing and clearing
    // before the new text keeps old bindings out of it. Any result not yet copied is lost here.
    q.close();
    q.clearParams();
    q.requestLive = false;
    q.sql(statement);
}

// The day's total of one direction; 0 when the day has none.
Currency totalDoDia(Query &q, const QString &statement, const QString &coluna, int crsIsn, const QDateTime &dia)
{
    prepara(q, statement);
    q.param(kCrsIsn) = crsIsn;
    q.param(QStringLiteral("pDataMov")) = dia;
    q.open();
    // A SUM without GROUP BY yields one row even when nothing matches, so there is no end-of-data
    // test.
    return q.field(coluna).asCurrency();
}

// A new balance row of the centre and day, under the next key of the table.
void insereSaldo(Query &q, int crsIsn, const QDateTime &dia, Currency saldo)
{
    // The key comes from the helper, and the statement is prepared inside the callback so that
    // each run binds the key it was given. The caller's query is reused, so its open row is gone
    // afterwards.
    fgInsereComNovoIsn(QStringLiteral("SRS"), [&](int srsIsn) {
        prepara(q, QStringLiteral("INSERT INTO TAB_SRS (SRS_ISN, CRS_ISN, SRS_DAT, SRS_VAL_SAL) "
                                  "VALUES (:pSrsIsn, :pCrsIsn, :pSrsDat, :pSaldo)"));
        q.param(QStringLiteral("pSrsIsn")) = srsIsn;
        q.param(kCrsIsn) = crsIsn;
        q.param(QStringLiteral("pSrsDat")) = dia;
        q.param(QStringLiteral("pSaldo")) = saldo;
        q.execSql();
    });
}

} // namespace

bool fgAtualizaSaldosCentroResultado(int crsIsn, const QDateTime &inicio)
{
    try {
        // qDias stays open through the whole loop, so the work inside needs queries of its own;
        // qTotais and qSaldo are reset and reused for each day.
        PoolQuery qCentro;
        PoolQuery qDias;
        PoolQuery qTotais;
        PoolQuery qSaldo;

        prepara(*qCentro, QStringLiteral("SELECT * FROM TAB_CRS WHERE CRS_ISN = :pCrsIsn "));
        qCentro->param(kCrsIsn) = crsIsn;
        qCentro->open();
        // A centre that does not exist has nothing to update and counts as success.
        if (qCentro->eof())
            return true;

        // The opening balance: what was stored for the centre's last movement day before
        // the start.
        Currency saldo;
        // The opening trusts the balance already stored, so `inicio` must not be later than the
        // first day whose movements changed. MAX answers one row with a null when there is no
        // earlier movement, hence the null test; the opening is then zero.
        prepara(*qTotais, QStringLiteral("Select MAX(MRS_DAT) AS ULTIMOMOV From TAB_MRS Where CRS_ISN = :pCrsIsn and                                                     MRS_DAT < :pDatIni     "));
        qTotais->param(kCrsIsn) = crsIsn;
        qTotais->param(QStringLiteral("pDatIni")) = inicio;
        qTotais->open();
        if (!qTotais->field(QStringLiteral("ULTIMOMOV")).isNull()) {
            const QDateTime ultimoMovimento = qTotais->field(QStringLiteral("ULTIMOMOV")).asDateTime();
            prepara(*qSaldo, QStringLiteral("Select SRS_VAL_SAL From TAB_SRS Where CRS_ISN = :pCrsIsn And SRS_DAT = :pSrsDat "));
            qSaldo->param(kCrsIsn) = crsIsn;
            qSaldo->param(QStringLiteral("pSrsDat")) = ultimoMovimento;
            qSaldo->open();
            if (!qSaldo->eof())
                saldo = qSaldo->field(QStringLiteral("SRS_VAL_SAL")).asCurrency();
        }

        // The running balance walks the days in order, so the days are asked in order.
        prepara(*qDias, QStringLiteral("SELECT DISTINCT MRS_DAT FROM TAB_MRS WHERE CRS_ISN = :pCrsIsn And                    MRS_DAT Between :pDatIni and :pDatFim ORDER BY MRS_DAT"));
        qDias->param(kCrsIsn) = crsIsn;
        qDias->param(QStringLiteral("pDatIni")) = inicio;
        // Movements dated after the server's date get no balance in this run.
        qDias->param(QStringLiteral("pDatFim")) = fgPegaDataServidor();
        qDias->open();
        for (; !qDias->eof(); qDias->next()) {
            const QDateTime dia = qDias->field(QStringLiteral("MRS_DAT")).asDateTime();
            const Currency debitos = totalDoDia(*qTotais, kSqlDebitos, QStringLiteral("TOTDEB"), crsIsn, dia);
            const Currency creditos = totalDoDia(*qTotais, kSqlCreditos, QStringLiteral("TOTCRE"), crsIsn, dia);
            // Credits raise the balance and debits lower it. An opening of 100.00 with credits of
            // 50.00 and debits of 30.00 stores 120.00, and the next day starts from that.
            saldo += creditos - debitos;

            prepara(*qSaldo, QStringLiteral("Select * From TAB_SRS Where SRS_DAT = :pSrsDat And CRS_ISN = :pCrsIsn "));
            qSaldo->param(QStringLiteral("pSrsDat")) = dia;
            qSaldo->param(kCrsIsn) = crsIsn;
            qSaldo->open();
            if (qSaldo->eof()) {
                insereSaldo(*qSaldo, crsIsn, dia, saldo);
            } else {
                // The key is copied before prepara closes the row it comes from.
                const int srsIsn = qSaldo->field(QStringLiteral("SRS_ISN")).asInteger();
                prepara(*qSaldo, QStringLiteral("UPDATE TAB_SRS SET SRS_VAL_SAL = :pSaldo WHERE SRS_ISN = :pSrsIsn"));
                qSaldo->param(QStringLiteral("pSaldo")) = saldo;
                qSaldo->param(QStringLiteral("pSrsIsn")) = srsIsn;
                qSaldo->execSql();
            }
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro atualizando saldos de Centro de Resultado !!"), QStringLiteral("Erro !!"), 4);
        return false;
    }
}

// Only the given day changes; balances stored for later days stay as they are. The amount is added
// with its sign, so a debit has to arrive negative to agree with the full recalculation.
void fgAtualizaSaldoCentroResultado(int crsIsn, Currency valor, const QDate &data)
{
    PoolQuery q;
    prepara(*q, QStringLiteral("UPDATE TAB_SRS SET SRS_VAL_SAL = SRS_VAL_SAL + :pValor "
                               "WHERE CRS_ISN = :pCrsIsn AND SRS_DAT = :pSrsDat"));
    q->param(QStringLiteral("pValor")) = valor;
    q->param(kCrsIsn) = crsIsn;
    q->param(QStringLiteral("pSrsDat")) = data;
    // The count of updated rows tells whether the day already had a balance, which saves a
    // separate query.
    if (q->execSql() > 0)
        return;

    // A new day opens with the centre's own latest balance before it (another centre's
    // days say nothing about this one).
    prepara(*q, QStringLiteral("SELECT SRS_VAL_SAL FROM TAB_SRS WHERE CRS_ISN = :pCrsIsn AND SRS_DAT = "
                               "(SELECT MAX(SRS_DAT) FROM TAB_SRS WHERE CRS_ISN = :pCrsIsn AND SRS_DAT < :pSrsDat)"));
    q->param(kCrsIsn) = crsIsn;
    q->param(QStringLiteral("pSrsDat")) = data;
    q->open();
    const Currency saldo = valor + q->field(QStringLiteral("SRS_VAL_SAL")).asCurrency();
    // The new balance was worked out before this call because the insert reuses the same query.
    // With an earlier balance of 200.00 and an amount of -50.00, the new day is stored with
    // 150.00.
    insereSaldo(*q, crsIsn, data.startOfDay(), saldo);
}
