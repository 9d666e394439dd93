/*
 * Records a spouse as a person by reading the spouse and the holder in one query and feeding three
 * inserts from that single row. The generated keys chain the inserts: the TAB_PES key goes into
 * TAB_PEF and the TAB_PEF key into TAB_CJG, so their order is fixed. In the last insert the roles
 * swap, and the holder's data fill the spouse columns. Lookup, question and reading come before
 * the transaction, which covers just the writes. Exceptions derived from std::exception end in the
 * log, so the caller gets no sign of the outcome.
 */
#include "core/contracts/spouse_as_person.h"

#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace {

const QString kPessoaComCpf = QStringLiteral("SELECT PES_ISN FROM TAB_PES WHERE PES_NUM_CPF_CGC = :pCpf");

// The spouse row with its holder's natural-person and person rows.
const QString kConjugeETitular = QStringLiteral(
    "SELECT CJG.CJG_NOM, CJG.CJG_NUM_CPF, CJG.CJG_NUM_IDEN, CJG.CJG_NOM_OEM, CJG.CJG_TIP_SEX, CJG.PAI_ISN, "
    "CJG.CJG_DAT_NAS, CJG.ECV_ISN, CJG.PRF_ISN, CJG.FXR_ISN, CJG.LOC_ISN, "
    "PEF.PEF_TIP_SEX, PEF.PEF_NUM_IDEN, PEF.PEF_NOM_OEM, PEF.PAI_ISN AS PEF_PAI_ISN, PEF.LOC_ISN_NAS, "
    "PEF.PEF_DAT_NASC, PEF.FXR_ISN AS PEF_FXR_ISN, PEF.PRF_ISN AS PEF_PRF_ISN, "
    "PES.PES_NOM, PES.PES_NUM_CPF_CGC, PES.PES_COD_LOC, PES.PES_COD_LOG, PES.PES_DES_LOG, PES.PES_NUM_END, "
    "PES.PES_COD_BAI, PES.PES_DES_BAI, PES.PES_NUM_CEP "
    "FROM TAB_CJG CJG "
    "LEFT JOIN TAB_PEF PEF ON (PEF.PEF_ISN = CJG.PEF_ISN) "
    "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = PEF.PES_ISN) "
    "WHERE CJG.CJG_ISN = :pCjgIsn");

// ATC_ISN, PES_TIP_COD and PES_STA are fixed in the text (1, 0 and 1) and so are the same for
// every person written here; the remaining values are bound at each insert.
const QString kInserePessoa = QStringLiteral(
    "INSERT INTO TAB_PES (PES_ISN, ATC_ISN, PES_NOM, PES_NUM_CPF_CGC, PES_TIP_COD, PES_COD_LOC, PES_COD_LOG, "
    "PES_DES_LOG, PES_NUM_END, PES_COD_BAI, PES_DES_BAI, PES_NUM_CEP, PES_STA) "
    "VALUES (:PES_ISN, 1, :PES_NOM, :PES_NUM_CPF_CGC, 0, :PES_COD_LOC, :PES_COD_LOG, :PES_DES_LOG, "
    ":PES_NUM_END, :PES_COD_BAI, :PES_DES_BAI, :PES_NUM_CEP, 1)");

const QString kInserePessoaFisica = QStringLiteral(
    "INSERT INTO TAB_PEF (PEF_ISN, PES_ISN, PEF_NUM_IDEN, PEF_NOM_OEM, PEF_TIP_SEX, PAI_ISN, PEF_DAT_NASC, ECV_ISN, "
    "PRF_ISN, FXR_ISN, LOC_ISN_NAS) "
    "VALUES (:PEF_ISN, :PES_ISN, :PEF_NUM_IDEN, :PEF_NOM_OEM, :PEF_TIP_SEX, :PAI_ISN, :PEF_DAT_NASC, :ECV_ISN, "
    ":PRF_ISN, :FXR_ISN, :LOC_ISN_NAS)");

const QString kInsereConjuge = QStringLiteral(
    "INSERT INTO TAB_CJG (CJG_ISN, PEF_ISN, CJG_NOM, CJG_TIP_SEX, CJG_NUM_IDEN, CJG_NOM_OEM, CJG_NUM_CPF, PAI_ISN, "
    "LOC_ISN, CJG_DAT_NAS, FXR_ISN, PRF_ISN) "
    "VALUES (:CJG_ISN, :PEF_ISN, :CJG_NOM, :CJG_TIP_SEX, :CJG_NUM_IDEN, :CJG_NOM_OEM, :CJG_NUM_CPF, :PAI_ISN, "
    ":LOC_ISN, :CJG_DAT_NAS, :FXR_ISN, :PRF_ISN)");

// The column's value as read, null staying null.
void copia(Query &destino, const QString &parametro, const Query &origem, const QString &coluna)
{
    // An explicit clear keeps a missing value apart from an empty text or a 0, which would be
    // stored as real data.
    const Field &f = origem.field(coluna);
    if (f.isNull())
        destino.param(parametro).clear();
    else
        bindVariant(destino.param(parametro), f.value());
}

// A salary range of at least 1 (the first range otherwise).
int faixaSalarial(const Query &linha, const QString &coluna)
{
    // A 0 or a negative number gives 1, while 3 stays 3, so the bound key is never below 1.
    const int fxr = linha.field(coluna).asInteger();
    return fxr >= 1 ? fxr : 1;
}

void dataOuNulo(Query &destino, const QString &parametro, const Query &origem, const QString &coluna)
{
    // The zero date stands for "no date", so it is stored as null just like an invalid one instead
    // of as a real day.
    const QDateTime d = origem.field(coluna).asDateTime();
    if (isZeroDate(d) || !d.isValid())
        destino.param(parametro).clear();
    else
        destino.param(parametro) = d;
}

} // namespace

void fgIncluiConjugeComoPessoa(int cjgIsn, const QString &cpf)
{
    // The try spans the lookup and the question as well as the writes, so a database error in any
    // of these steps is logged in the same place.
    try {
        {
            // The inner block ends this query's life before the question appears. The lookup uses
            // the cpf argument, whereas the insert stores the row's own CJG_NUM_CPF, so the caller
            // must pass the CPF of that same spouse row.
            PoolQuery existe;
            existe->sql(kPessoaComCpf);
            existe->param(QStringLiteral("pCpf")) = fgSomenteNumeros(cpf);
            existe->open();
            if (!existe->eof())
                return;
        }
        // Asked before any transaction opens: nothing stays locked while the user thinks.
        if (!fgMostraPergunta(QStringLiteral("Deseja incluir cônjuge solidário como pessoa no sistema ?"),
                              QStringLiteral("Atenção !!"), 2, 1))
            return;

        // The left joins return the spouse row even when the holder's rows are missing; the
        // holder's columns are then null. No row at all means that cjgIsn does not exist, and the
        // routine ends without writing.
        PoolQuery linha;
        linha->sql(kConjugeETitular);
        linha->param(QStringLiteral("pCjgIsn")) = cjgIsn;
        linha->open();
        if (linha->eof())
            return;

        // One query object serves the three inserts, each setting its own SQL before binding. It
        // is declared before the transaction, so during unwinding the transaction is destroyed
        // first, while the query still exists.
        PoolQuery grava;
        OwnedTransaction tx(DM_GER->DB);
        // The lambda receives the new key and performs the insert with it; the key returned here
        // links the natural-person row below.
        const int pesIsn = fgInsereComNovoIsn(QStringLiteral("PES"), [&](int isn) {
            grava->sql(kInserePessoa);
            grava->param(QStringLiteral("PES_ISN")) = isn;
            copia(*grava, QStringLiteral("PES_NOM"), *linha, QStringLiteral("CJG_NOM"));
            // Kept as digits, the form in which the next inclusion looks it up.
            grava->param(QStringLiteral("PES_NUM_CPF_CGC")) = fgSomenteNumeros(linha->field(QStringLiteral("CJG_NUM_CPF")).asString());
            // Parameters and columns share their names, so one list serves both sides. The address
            // comes from the holder's TAB_PES row, since the query reads none for the spouse.
            for (const char *coluna : {"PES_COD_LOC", "PES_COD_LOG", "PES_DES_LOG", "PES_NUM_END", "PES_COD_BAI",
                                       "PES_DES_BAI", "PES_NUM_CEP"})
                copia(*grava, QLatin1String(coluna), *linha, QLatin1String(coluna));
            grava->execSql();
        });
        const int pefIsn = fgInsereComNovoIsn(QStringLiteral("PEF"), [&](int isn) {
            grava->sql(kInserePessoaFisica);
            grava->param(QStringLiteral("PEF_ISN")) = isn;
            grava->param(QStringLiteral("PES_ISN")) = pesIsn;
            copia(*grava, QStringLiteral("PEF_NUM_IDEN"), *linha, QStringLiteral("CJG_NUM_IDEN"));
            copia(*grava, QStringLiteral("PEF_NOM_OEM"), *linha, QStringLiteral("CJG_NOM_OEM"));
            // The sex is derived as the opposite of the holder's: 0 gives 1, and any other value
            // gives 0.
            grava->param(QStringLiteral("PEF_TIP_SEX")) = linha->field(QStringLiteral("PEF_TIP_SEX")).asInteger() == 0 ? 1 : 0;
            copia(*grava, QStringLiteral("PAI_ISN"), *linha, QStringLiteral("PAI_ISN"));
            copia(*grava, QStringLiteral("PEF_DAT_NASC"), *linha, QStringLiteral("CJG_DAT_NAS"));
            copia(*grava, QStringLiteral("ECV_ISN"), *linha, QStringLiteral("ECV_ISN"));
            fgAtribuiChaveOuNulo(*grava, QStringLiteral("PRF_ISN"), linha->field(QStringLiteral("PRF_ISN")).asInteger());
            grava->param(QStringLiteral("FXR_ISN")) = faixaSalarial(*linha, QStringLiteral("FXR_ISN"));
            fgAtribuiChaveOuNulo(*grava, QStringLiteral("LOC_ISN_NAS"), linha->field(QStringLiteral("LOC_ISN")).asInteger());
            grava->execSql();
        });
        // From here the holder is described as the spouse of the new person: PEF_ISN is the key
        // just created, while name, document and CPF come from the holder's PEF and PES columns.
        // Mixing up the two sets of columns would marry the new person to himself or herself.
        fgInsereComNovoIsn(QStringLiteral("CJG"), [&](int isn) {
            grava->sql(kInsereConjuge);
            grava->param(QStringLiteral("CJG_ISN")) = isn;
            grava->param(QStringLiteral("PEF_ISN")) = pefIsn;
            copia(*grava, QStringLiteral("CJG_NOM"), *linha, QStringLiteral("PES_NOM"));
            // Again the opposite sex, this time taken from the spouse's row because the new row
            // describes the holder.
            grava->param(QStringLiteral("CJG_TIP_SEX")) = linha->field(QStringLiteral("CJG_TIP_SEX")).asInteger() == 0 ? 1 : 0;
            copia(*grava, QStringLiteral("CJG_NUM_IDEN"), *linha, QStringLiteral("PEF_NUM_IDEN"));
            copia(*grava, QStringLiteral("CJG_NOM_OEM"), *linha, QStringLiteral("PEF_NOM_OEM"));
            copia(*grava, QStringLiteral("CJG_NUM_CPF"), *linha, QStringLiteral("PES_NUM_CPF_CGC"));
            copia(*grava, QStringLiteral("PAI_ISN"), *linha, QStringLiteral("PEF_PAI_ISN"));
            copia(*grava, QStringLiteral("LOC_ISN"), *linha, QStringLiteral("LOC_ISN_NAS"));
            dataOuNulo(*grava, QStringLiteral("CJG_DAT_NAS"), *linha, QStringLiteral("PEF_DAT_NASC"));
            grava->param(QStringLiteral("FXR_ISN")) = faixaSalarial(*linha, QStringLiteral("PEF_FXR_ISN"));
            fgAtribuiChaveOuNulo(*grava, QStringLiteral("PRF_ISN"), linha->field(QStringLiteral("PEF_PRF_ISN")).asInteger());
            grava->execSql();
        });
        // Reached only when the three inserts have succeeded; an exception in any of them skips
        // it, so no person is left without its linked rows.
        tx.commit();
    } catch (const std::exception &e) {
        // The transaction this routine owned is rolled back by now.
        const auto *db = dynamic_cast<const DbError *>(&e);
        // A DbError supplies its own message; any other exception has its what() text read as
        // UTF-8.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tratando cônjuge solidário .. ") +
                   (db ? db->message() : QString::fromUtf8(e.what())));
    }
}
