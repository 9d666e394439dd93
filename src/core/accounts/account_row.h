#pragma once
// One TAB_CCO row as the account engine reads it. The routines that value an account work
// on this record, whether the row came from the engine's own statement, from a caller's
// query that carries every TAB_CCO column, or from a batch read of many accounts.
//
// Members keep the column names. Nulls read as the database layer reads them: 0, "" and
// the zero date (30/12/1899); CCO_TIP_APR alone keeps its null apart, as -1.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

class Query;

struct RegistroConta
{
    int CCO_ISN = 0;
    int CCO_TIP_LAN = 0;
    int CCO_TIP_QTD = 0;
    QDate CCO_DAT_REN;
    int TPL_ISN = 0;
    int CON_ISN = 0;
    int CTA_ISN = 0;
    int IMO_ISN = 0;
    int PES_ISN = 0;
    int REP_ISN = 0;
    int PAJ_ISN = 0;
    int CRS_ISN = 0;
    int FIL_ISN = 0;
    int IND_ISN = 0;
    int CCO_NUM = 0;
    int CCO_QTD_PARC = 0;
    QString CCO_SIG;
    QDate CCO_DAT_LAN;
    QDate CCO_DAT_VEN;
    Currency CCO_VAL_ORI;
    Currency CCO_VAL_DES;
    QString CCO_DES_HIS;
    int CCO_TIP_FIX = 0;
    QDate CCO_DAT_INI_COR;
    int CCO_NUM_PER = 0;
    Currency CCO_VAL_TAX_JUR;
    Currency CCO_VAL_TAX_MUL;
    int CCO_TIP_GAR = 0;
    int CCO_ISN_ORI = 0;
    int CCO_ISN_DES = 0;
    int CCO_ISN_IRRF = 0;
    int CCO_ISN_SIS = 0;
    int CCO_TIP_APR = -1;   // -1: null
    QDate CCO_DAT_APR;
    int CCO_TIP_PRE_CON = 0;
    int CCO_TIP_REPAR = 0;
    int CCO_TIP_VIS = 0;
    QDate CCO_DAT_INI_MES;
    QDate CCO_DAT_AVS1;
    QDate CCO_DAT_AVS2;
    QDate CCO_DAT_AVS3;
    QDate CCO_DAT_COB;
    int CCO_NUM_NF = 0;
    QString CCO_DES_REF_NF;
    Currency CCO_PCT_COM;
};

// Reads the current row of a query that carries every TAB_CCO column (other columns may
// come with them; a TAB_CCO column missing from the query is an error, as FieldByName was).
RegistroConta fgLeRegistroConta(const Query &linha);

// The select list of the record's columns, in the order of its members, each prefixed
// with `apelido` and a dot when one is given: a statement that selects them first reads
// only what the record needs and can be read by position (LeitorRegistroConta with 0).
QString fgColunasRegistroConta(const QString &apelido = QString());

// Reads many rows of one result quickly: the column positions are found once.
class LeitorRegistroConta
{
public:
    explicit LeitorRegistroConta(const Query &consulta);
    // The record's columns at `primeira` onwards, in the order of fgColunasRegistroConta;
    // a column of another name there is an error.
    LeitorRegistroConta(const Query &consulta, int primeira);
    RegistroConta le() const;

private:
    const Query &m_q;
    int m_col[45];
};

// Whether a date read from the database is set: neither invalid nor the zero date (nor
// earlier), as the system tests "date > 0".
bool fgDataPreenchida(const QDate &data);
