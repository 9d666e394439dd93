/*
 * Reads single values about accounts, payments, contracts, banks, indices and parameters, and
 * performs one update, of a bank's current number. The reads pass a constant statement and named
 * values to the lookup helpers, which take the first row, so ORDER BY decides the answer wherever
 * several rows can match. A missing row usually gives an empty text, zero, false or the zero date,
 * the same as a null column, so callers cannot tell the two apart. Payment dates also go through
 * one shared filter.
 */
#include "core/lookups/lookups_accounts.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"

#include <algorithm>

namespace {

// These names must match the parameters written after the colon in the statements; renaming one
// means changing each statement that uses it.
const QString kTplIsn = QStringLiteral("pTplIsn");
const QString kImoIsn = QStringLiteral("pImoIsn");
const QString kCcoIsn = QStringLiteral("pCcoIsn");
const QString kConIsn = QStringLiteral("pConIsn");
const QString kPesIsn = QStringLiteral("pPesIsn");
// Each statement given to ultimoPagamento must name its MAX column with this alias, because the
// date is read under it.
const QString kUltimoPgto = QStringLiteral("ULTIMO_PGTO");

const QString kSqlTipoLancamento = QStringLiteral("SELECT * FROM TAB_TPL WHERE TPL_ISN = :pTplIsn");
// The parameter row; the table has one.
const QString kSqlParametros = QStringLiteral("SELECT * FROM TAB_PRM ORDER BY PRM_ISN");

// A payment date on or before 31/12/1899 (a null one included) is no payment.
QDateTime ultimoPagamento(const QString &statement, LookupArgs args)
{
    // MAX without GROUP BY returns one row even when no payment matches, with a null in it. The
    // no-row answer of lookupDate therefore does not cover that case, and the comparison below has
    // to.
    const QDateTime data = lookupDate(statement, args, kUltimoPgto);
    return data.date() <= QDate(1899, 12, 31) ? zeroDateTime() : data;
}

// The number with zeros on its left to at least `digitos` digits, a minus sign kept
// before them. Written here rather than through the floating-point zero filler: a
// collection number is 64 bits wide and a double would lose its last digits.
QString zerosEsquerda(qint64 numero, int digitos)
{
    // Example: -42 with 5 digits becomes "-42", then "42", then "00042", and finally "-00042". The
    // sign is taken off first so that the zeros do not land before it, and it does not count as a
    // digit.
    QString texto = QString::number(numero);
    const bool negativo = texto.startsWith(u'-');
    if (negativo)
        texto.remove(0, 1);
    // Pads but never cuts: 12345 with 3 digits stays "12345". A width of zero or less is treated
    // as 1.
    texto = texto.rightJustified(std::max(digitos, 1), u'0');
    return negativo ? u'-' + texto : texto;
}

} // namespace

// --- Entry types and accounts -------------------------------------------------------------

QString fgPegaDescricaoTipoLancamento(int tplIsn)
{
    return lookupText(kSqlTipoLancamento, {{kTplIsn, tplIsn}}, QStringLiteral("TPL_DES"));
}

// Returns 0 when no entry type has this description, which fgPegaValorUltimoCondominio tests for.
// If several share it, the lowest key wins.
int fgPegaTipoLancamentoPorDescricao(const QString &descricao)
{
    return lookupInteger(QStringLiteral("SELECT TPL_ISN FROM TAB_TPL WHERE TPL_DES = :pDesc ORDER BY TPL_ISN"),
                         {{QStringLiteral("pDesc"), descricao}}, QStringLiteral("TPL_ISN"));
}

// An unknown key answers false, the same as a type of another category.
bool fgVerificaTipoLancamentoParcela(int tplIsn)
{
    return lookupRow(kSqlTipoLancamento, {{kTplIsn, tplIsn}}, false, [](const Query &q) {
        return q.field(QStringLiteral("TPL_TIP")).asInteger() == codes::categoria_lancamento::Parcela;
    });
}

QDateTime fgPegaVencimentoConta(int ccoIsn)
{
    return lookupDate(QStringLiteral("SELECT CCO_DAT_VEN FROM TAB_CCO WHERE CCO_ISN = :pCcoIsn"), {{kCcoIsn, ccoIsn}},
                      QStringLiteral("CCO_DAT_VEN"));
}

// The latest account is the one with the highest key, not the latest due date: with accounts 10
// (300.00) and 14 (250.00) the answer is 250.00.
Currency fgPegaValorUltimaContaImovel(int imoIsn, int tplIsn)
{
    return lookupMoney(QStringLiteral("SELECT CCO_VAL_ORI FROM TAB_CCO "
                                      "WHERE IMO_ISN = :pImoIsn AND TPL_ISN = :pTplIsn "
                                      "ORDER BY CCO_ISN DESC"),
                       {{kImoIsn, imoIsn}, {kTplIsn, tplIsn}}, QStringLiteral("CCO_VAL_ORI"));
}

Currency fgPegaValorUltimoCondominio(int imoIsn)
{
    const int tplIsn = fgPegaTipoLancamentoPorDescricao(QStringLiteral("CONDOMINIO"));
    // Without a condominium entry type there is no condominium account to read.
    if (tplIsn == 0)
        return Currency();
    return fgPegaValorUltimaContaImovel(imoIsn, tplIsn);
}

// --- Last payments ------------------------------------------------------------------------

QDateTime fgPegaUltimoPagamentoConta(int ccoIsn)
{
    return ultimoPagamento(QStringLiteral("SELECT MAX(PPG_DAT_PAG) AS ULTIMO_PGTO FROM TAB_PPG "
                                          "WHERE CCO_ISN = :pCcoIsn AND PPG_TIP_EST = :pValida"),
                           {{kCcoIsn, ccoIsn}, {QStringLiteral("pValida"), codes::parcela_pagamento_sta::Valida}});
}

// The conditions on CCO in the WHERE clause drop payments without a matching account, so the LEFT
// JOIN acts as an inner join here.
QDateTime fgPegaUltimoPagamentoImovelTipo(int tplIsn, int imoIsn)
{
    return ultimoPagamento(QStringLiteral("SELECT MAX(PPG.PPG_DAT_PAG) AS ULTIMO_PGTO "
                                          "FROM TAB_PPG PPG "
                                          "LEFT JOIN TAB_CCO CCO ON (CCO.CCO_ISN = PPG.CCO_ISN) "
                                          "WHERE CCO.IMO_ISN = :pImoIsn AND CCO.TPL_ISN = :pTplIsn "
                                          "AND PPG.PPG_TIP_EST = :pValida"),
                           {{kImoIsn, imoIsn},
                            {kTplIsn, tplIsn},
                            {QStringLiteral("pValida"), codes::parcela_pagamento_sta::Valida}});
}

// Starts from the accounts, so those without payments contribute a null date, which MAX ignores. A
// contract with no payment at all ends as the zero date.
QDateTime fgPegaUltimoPagamentoContrato(int conIsn)
{
    return ultimoPagamento(QStringLiteral("SELECT MAX(PPG.PPG_DAT_PAG) AS ULTIMO_PGTO "
                                          "FROM TAB_CCO CCO "
                                          "LEFT JOIN TAB_PPG PPG ON (PPG.CCO_ISN = CCO.CCO_ISN) "
                                          "WHERE CCO.CON_ISN = :pConIsn"),
                           {{kConIsn, conIsn}});
}

// Property and person must both match on the same account, so payments on accounts of an earlier
// person for that property are not counted.
QDateTime fgPegaDataUltimoPagamento(int imoIsn, int pesIsn)
{
    return ultimoPagamento(QStringLiteral("SELECT MAX(PPG.PPG_DAT_PAG) AS ULTIMO_PGTO "
                                          "FROM TAB_CCO CCO "
                                          "LEFT JOIN TAB_PPG PPG ON (PPG.CCO_ISN = CCO.CCO_ISN) "
                                          "WHERE CCO.IMO_ISN = :pImoIsn AND CCO.PES_ISN = :pPesIsn"),
                           {{kImoIsn, imoIsn}, {kPesIsn, pesIsn}});
}

// --- Administration contracts and owners --------------------------------------------------

int fgPegaProprietarioPrincipalConta(int ctaIsn)
{
    // Picks the person with the largest PCT_PCT in the contract; on a tie the lowest PCT_ISN wins,
    // so shares of 40, 40 and 20 give the first 40. pContrato appears twice in the statement but
    // is bound once, by name.
    return lookupInteger(QStringLiteral("SELECT PCT.PES_ISN "
                                        "FROM TAB_PCT PCT "
                                        "LEFT JOIN TAB_PRO PRO ON (PRO.PES_ISN = PCT.PES_ISN) "
                                        "WHERE PCT.CTA_ISN = :pContrato "
                                        "AND PCT.PCT_PCT = (SELECT MAX(PCT_PCT) FROM TAB_PCT WHERE CTA_ISN = :pContrato) "
                                        "ORDER BY PCT.PCT_ISN"),
                         {{QStringLiteral("pContrato"), ctaIsn}}, QStringLiteral("PES_ISN"));
}

// Does not let a database error out: it is logged and the commission reads as zero. A zero can
// therefore mean no contract, a null column, a real zero or a failed query.
Currency fgPegaComissaoAluguelConta(int ctaIsn)
{
    return lookupOrLog(QStringLiteral(" "), Currency(), [&] {
        return lookupMoney(QStringLiteral("SELECT CTA_VAL_COM_ALU FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"),
                           {{QStringLiteral("pCtaIsn"), ctaIsn}}, QStringLiteral("CTA_VAL_COM_ALU"));
    });
}

// --- Banks, indices, parameters and legal causes ------------------------------------------

QString fgPegaNomeBanco(int bcoIsn)
{
    return lookupText(QStringLiteral("SELECT BCO_NOM FROM TAB_BCO WHERE BCO_ISN = :pBcoIsn"),
                      {{QStringLiteral("pBcoIsn"), bcoIsn}}, QStringLiteral("BCO_NOM"));
}

// One statement serves both answers, and numero chooses between the bank's number and its key. An
// agency that does not exist, or that has no bank, gives 0.
int fgPegaBancoAgencia(int ageIsn, bool numero)
{
    return lookupInteger(QStringLiteral("SELECT BCO.BCO_ISN, BCO.BCO_NUM "
                                        "FROM TAB_AGE AGE "
                                        "LEFT JOIN TAB_BCO BCO ON (BCO.BCO_ISN = AGE.BCO_ISN) "
                                        "WHERE AGE.AGE_ISN = :pAgeIsn"),
                         {{QStringLiteral("pAgeIsn"), ageIsn}},
                         numero ? QStringLiteral("BCO_NUM") : QStringLiteral("BCO_ISN"));
}

// Stores the number as zero-padded text: 123 with 8 digits is written as "00000123". An error is
// logged and not passed on, so the caller gets no sign that the number was not stored.
void fgAtualizaNossoNumeroBanco(int digitos, qint64 numero, int bcoIsn)
{
    try {
        // Receipt generation calls this inside its own transaction, which then covers
        // the new number; alone, the update is its own transaction.
        OwnedTransaction tx(DM_GER->DB);
        {
            // The inner block gives the query back to the pool before the commit.
            PoolQuery q;
            q->sql(QStringLiteral("Update TAB_BCO Set BCO_NUM_ATU = :pBcoNumAtu Where BCO_ISN = :pBcoIsn "));
            q->param(QStringLiteral("pBcoNumAtu")) = zerosEsquerda(numero, digitos);
            q->param(QStringLiteral("pBcoIsn")) = bcoIsn;
            q->execSql();
        }
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro atualizando sequencial de nosso número do banco .. ") +
                   QString::fromUtf8(e.what()));
    }
}

// Returns the value with the newest date, or zero when the index has no dated value.
Currency fgPegaUltimoValorIndice(int indIsn)
{
    // Quotes without a date are left out: engines disagree on where a null sorts.
    return lookupMoney(QStringLiteral("SELECT CIF_VAL FROM TAB_CIF WHERE IND_ISN = :pIndIsn AND CIF_DAT IS NOT NULL "
                                      "Order by CIF_DAT Desc"),
                       {{QStringLiteral("pIndIsn"), indIsn}}, QStringLiteral("CIF_VAL"));
}

// Like the two directory lookups below, it binds nothing and reads the parameter row with the
// lowest PRM_ISN; without a row the path is empty.
QString fgPegaDiretorioSaida()
{
    return lookupText(kSqlParametros, {}, QStringLiteral("PRM_DES_DIR_OUT"));
}

QString fgPegaDiretorioRemessa()
{
    return lookupText(kSqlParametros, {}, QStringLiteral("PRM_DES_DIR_REM"));
}

QString fgPegaDiretorioImagens()
{
    return lookupText(kSqlParametros, {}, QStringLiteral("PRM_DES_DIR_IMG"));
}

QString fgPegaDescricaoCausa(int cauIsn)
{
    // The LEFT JOIN keeps a cause that has no place, whose text then ends right after "Local: ".
    // An unknown cause gives an empty text, without the labels.
    return lookupRow(QStringLiteral("SELECT CAU.CAU_NUM_PRO, CAU.CAU_VAL_CAU, LPC.LPC_DES "
                                    "FROM TAB_CAU CAU "
                                    "LEFT JOIN TAB_LPC LPC ON (LPC.LPC_ISN = CAU.LPC_ISN) "
                                    "WHERE CAU.CAU_ISN = :pCauIsn"),
                     {{QStringLiteral("pCauIsn"), cauIsn}}, QString(), [](const Query &q) -> QString {
                         // The lambda's explicit QString return type is required: lookupRow
                         // refuses to compile a reader whose result is not exactly the lookup's
                         // type.
                         return QStringLiteral("Causa Nº ") + q.field(QStringLiteral("CAU_NUM_PRO")).asString() +
                                QStringLiteral(" / Valor: ") +
                                formatCurr(QStringLiteral("#,###,##0.00"),
                                           q.field(QStringLiteral("CAU_VAL_CAU")).asCurrency()) +
                                QStringLiteral(" / Local: ") + q.field(QStringLiteral("LPC_DES")).asString();
                     });
}
