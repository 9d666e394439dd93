/*
 * Fills the small lookup tables that other records refer to: places, banks, property types, entry
 * types, holidays and the like. Each table goes through the same steps: test that it is empty,
 * open a TableWriter with its column list, add the rows, then finish and report the count. The
 * rows name each other by literal key, so a key changed in one block has to be changed in the
 * blocks that use it. Two blocks read keys back from tables filled earlier, which fixes their
 * place in the order.
 */
#include "base_registries.h"

#include "table_writer.h"

#include "core/services/codes.h"
#include "platform/db/query.h"

#include <QDate>

namespace dbbuilder {

namespace {

using namespace codes;

// Both years are included. Nine years with eight fixed dates each make 72 rows in TAB_FER;
// widening the range at the start would shift the keys of all the later years.
const int kFirstHolidayYear = 2019;
const int kLastHolidayYear = 2027;

// COUNT(*) without grouping returns one row even for an empty table, so the field is read without
// testing for the end. The name is joined straight into the SQL, because a table name cannot be a
// bound parameter; the callers here pass literals.
bool isEmpty(Database &db, const QString &table)
{
    Query q(db.connectionName());
    q.sql(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.open();
    return q.field(0).asInteger() == 0;
}

// Collects the first column of each row as an integer, in the order the query gives. No rows means
// an empty list, and the caller's loop then adds nothing.
QVector<int> keysOf(Database &db, const QString &sql)
{
    Query q(db.connectionName());
    q.sql(sql);
    q.open();
    QVector<int> out;
    for (; !q.eof(); q.next())
        out << q.field(0).asInteger();
    return out;
}

// Amounts are written as whole cents to keep them exact: cents(350) stands for 3.50.
Currency cents(qint64 c)
{
    return Currency::fromCents(c);
}

// The writer is finished before the callback is tested, so the rows are completed even when nobody
// listens. It must be the last step of each block, after all the add() calls, because the count
// comes from finish().
void report(TableWriter &w, const GeneratorProgress &progress)
{
    const qint64 n = w.finish();
    if (progress)
        progress(w.table(), n);
}

} // namespace

// The emptiness test is made per table and covers it as a whole: a table with even one row is
// skipped and not reported. Running this again therefore adds no duplicates, but a row newly added
// to the code will not reach a database whose table is already filled.
void writeBaseRegistries(Database &db, const GeneratorProgress &progress)
{
    const QString pai = QStringLiteral("TAB_PAI");
    if (isEmpty(db, pai)) {
        // The values of add() match this column list by position, so a new column needs a value at
        // the same place in every row of the block.
        TableWriter w(db, pai, {QStringLiteral("PAI_ISN"), QStringLiteral("PAI_NOM"), QStringLiteral("PAI_SIG"),
                                  QStringLiteral("PAI_DES")});
        w.add(1, "Brasil", "BR", "Brasileira");
        w.add(2, "Portugal", "PT", "Portuguesa");
        report(w, progress);
    }
    // The last value is the country key, 1 for all four states. The state keys are used in turn by
    // TAB_LOC.
    if (isEmpty(db, QStringLiteral("TAB_EST"))) {
        TableWriter w(db, QStringLiteral("TAB_EST"), {QStringLiteral("EST_ISN"), QStringLiteral("EST_NOM"),
                                                        QStringLiteral("EST_SIG"), QStringLiteral("PAI_ISN")});
        w.add(1, "São Paulo", "SP", 1);
        w.add(2, "Santa Catarina", "SC", 1);
        w.add(3, "Rio de Janeiro", "RJ", 1);
        w.add(4, "Minas Gerais", "MG", 1);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TLC"))) {
        TableWriter w(db, QStringLiteral("TAB_TLC"), {QStringLiteral("TLC_ISN"), QStringLiteral("TLC_DES")});
        w.add(1, "MUNICÍPIO");
        w.add(2, "DISTRITO");
        report(w, progress);
    }
    // The third and fourth values are keys from TAB_EST and TAB_TLC: Florianópolis has state 2 and
    // type 1. Districts and streets below refer to these localities by keys 1 to 6.
    if (isEmpty(db, QStringLiteral("TAB_LOC"))) {
        TableWriter w(db, QStringLiteral("TAB_LOC"),
                      {QStringLiteral("LOC_ISN"), QStringLiteral("LOC_NOM"), QStringLiteral("EST_ISN"),
                       QStringLiteral("TLC_ISN"), QStringLiteral("LOC_NUM_CEP"), QStringLiteral("LOC_TIP_CEP"),
                       QStringLiteral("LOC_COD_MUN_IBGE")});
        w.add(1, "São José dos Campos", 1, 1, 12200000, 0, 3549904);
        // The postal code is stored as a number, so its leading zero is lost: 01000-000 becomes
        // 1000000. Code that shows it has to pad it to eight digits.
        w.add(2, "São Paulo", 1, 1, 1000000, 0, 3550308);
        w.add(3, "Jacareí", 1, 1, 12300000, 0, 3524402);
        w.add(4, "Taubaté", 1, 1, 12000000, 0, 3554102);
        w.add(5, "Florianópolis", 2, 1, 88000000, 0, 4205407);
        w.add(6, "Belo Horizonte", 4, 1, 30000000, 0, 3106200);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_BAI"))) {
        TableWriter w(db, QStringLiteral("TAB_BAI"), {QStringLiteral("BAI_ISN"), QStringLiteral("BAI_NOM_ABR"),
                                                        QStringLiteral("BAI_NOM_EXT"), QStringLiteral("LOC_ISN")});
        // Keys follow from the position, so add new districts at the end. Rows 1 to 6 belong to
        // locality 1, and "CENTRO" appears as keys 1, 9 and 11, told apart only by the locality.
        const struct { const char *abr; const char *ext; int loc; } rows[] = {
            {"CENTRO", "Centro", 1}, {"JD AQUARIUS", "Jardim Aquarius", 1}, {"VL ADYANA", "Vila Adyana", 1},
            {"JD SATÉLITE", "Jardim Satélite", 1}, {"URBANOVA", "Urbanova", 1}, {"JD ESPLANADA", "Jardim Esplanada", 1},
            {"BELA VISTA", "Bela Vista", 2}, {"MOEMA", "Moema", 2}, {"CENTRO", "Centro", 3},
            {"JD SANTA MARIA", "Jardim Santa Maria", 3}, {"CENTRO", "Centro", 4}, {"INDEPENDÊNCIA", "Independência", 4},
            {"TRINDADE", "Trindade", 5}, {"SAVASSI", "Savassi", 6}};
        int k = 0;
        for (const auto &row : rows)
            w.add(++k, row.abr, row.ext, row.loc);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_LOG"))) {
        TableWriter w(db, QStringLiteral("TAB_LOG"), {QStringLiteral("LOG_ISN"), QStringLiteral("LOG_DES_TIP"),
                                                        QStringLiteral("LOG_DES"), QStringLiteral("LOC_ISN")});
        // The street type is kept apart from the name, and the two columns must be joined to give
        // "AV Paulista". Each of the six localities has at least one street, which keeps addresses
        // possible in all of them.
        const struct { const char *tip; const char *des; int loc; } rows[] = {
            {"R", "Sete de Setembro", 1}, {"AV", "São José", 1}, {"AV", "Cassiano Ricardo", 1}, {"R", "Conceição", 1},
            {"AV", "Nove de Julho", 1}, {"R", "Paraibuna", 1}, {"AV", "Shishima Hifumi", 1}, {"R", "Vilaça", 1},
            {"AV", "Adhemar de Barros", 1}, {"R", "Euclides Miragaia", 1}, {"AV", "Paulista", 2},
            {"AL", "Santos", 2}, {"R", "Barão de Jacareí", 3}, {"R", "Dr. Lúcio Malta", 3},
            {"AV", "Independência", 4}, {"R", "Lauro Linhares", 5}, {"R", "Pernambuco", 6}};
        int k = 0;
        for (const auto &row : rows)
            w.add(++k, row.tip, row.des, row.loc);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_SEC"))) {
        TableWriter w(db, QStringLiteral("TAB_SEC"), {QStringLiteral("SEC_ISN"), QStringLiteral("SEC_DES")});
        w.add(1, "ZONA CENTRAL");
        w.add(2, "ZONA OESTE");
        w.add(3, "ZONA SUL");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_BSC"))) {
        // Every district of the first locality lies in one of the three sectors.
        const QVector<int> districts = keysOf(db, QStringLiteral("SELECT BAI_ISN FROM TAB_BAI ORDER BY BAI_ISN"));
        // This block has to come after TAB_BAI, whose keys it has just read. With no districts
        // there it would write no links.
        TableWriter w(db, QStringLiteral("TAB_BSC"), {QStringLiteral("BSC_ISN"), QStringLiteral("SEC_ISN"),
                                                        QStringLiteral("BAI_ISN")});
        int k = 0;
        // The remainder spreads the districts over sector keys 1 to 3: district 1 goes to sector
        // 2, district 2 to sector 3 and district 3 to sector 1. The divisor has to agree with the
        // number of rows in TAB_SEC, and those keys have to run from 1 without gaps.
        for (int bai : districts)
            w.add(++k, 1 + bai % 3, bai);
        report(w, progress);
    }
    // Keys start at 0 here, unlike the running keys elsewhere, so that a stored 0 or 1 flag can be
    // looked up directly as no or yes.
    if (isEmpty(db, QStringLiteral("TAB_ASN"))) {
        TableWriter w(db, QStringLiteral("TAB_ASN"), {QStringLiteral("ASN_ISN"), QStringLiteral("ASN_DES")});
        w.add(0, "NÃO");
        w.add(1, "SIM");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_FIL"))) {
        TableWriter w(db, QStringLiteral("TAB_FIL"), {QStringLiteral("FIL_ISN"), QStringLiteral("FIL_NOM"),
                                                        QStringLiteral("FIL_DES_SIG"), QStringLiteral("FIL_DES_MAIL")});
        w.add(1, "Filial Aquarius", "AQU", "aquarius@example.com");
        w.add(2, "Filial Jacareí", "JAC", "jacarei@example.com");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_BCO"))) {
        // Seventeen columns, so count carefully when changing a row. BCO_ISN is the key other
        // tables use and BCO_NUM the bank's own number; they agree in the first row but are 2 and
        // 104 in the second.
        TableWriter w(db, QStringLiteral("TAB_BCO"),
                      {QStringLiteral("BCO_ISN"), QStringLiteral("BCO_NUM"), QStringLiteral("BCO_NOM"),
                       QStringLiteral("BCO_NUM_ATU"), QStringLiteral("BCO_NUM_INI"), QStringLiteral("BCO_NUM_FIM"),
                       QStringLiteral("BCO_TIP_NUM"), QStringLiteral("BCO_TIP_COB_REG"), QStringLiteral("BCO_NOM_CED"),
                       QStringLiteral("BCO_NUM_CONV"), QStringLiteral("BCO_NUM_CAR"), QStringLiteral("BCO_DES_ESP"),
                       QStringLiteral("BCO_DES_ACEITE"), QStringLiteral("BCO_VAL_COB"), QStringLiteral("BCO_VAL_DOC"),
                       QStringLiteral("BCO_VAL_DEP"), QStringLiteral("BCO_QTD_DIAS")});
        // The ten-digit numbers are passed as text to keep their leading zeros. The current number
        // starts equal to the initial one, so nothing of the range is used yet.
        w.add(1, 1, "BANCO DO BRASIL", "0000000001", "0000000001", "0009999999", 1, 1, "IMOBILIÁRIA HORIZONTE LTDA",
              "2845671", "17", "DM", "N", cents(350), cents(1200), cents(200), 30);
        w.add(2, 104, "CAIXA ECONÔMICA", "0000000001", "0000000001", "0009999999", 1, 1, "IMOBILIÁRIA HORIZONTE LTDA",
              "654321", "14", "DM", "N", cents(290), cents(1000), cents(150), 30);
        report(w, progress);
    }
    // The second value is the bank's key, not its number, so the branch of bank 104 carries 2. The
    // check digit and the clearing code are text, which keeps "0" and "018" as written.
    if (isEmpty(db, QStringLiteral("TAB_AGE"))) {
        TableWriter w(db, QStringLiteral("TAB_AGE"),
                      {QStringLiteral("AGE_ISN"), QStringLiteral("BCO_ISN"), QStringLiteral("AGE_NUM"),
                       QStringLiteral("AGE_NUM_DV"), QStringLiteral("AGE_COD_CAM_COMP"), QStringLiteral("AGE_NOM"),
                       QStringLiteral("AGE_DES_END")});
        w.add(1, 1, 1234, "5", "018", "SÃO JOSÉ DOS CAMPOS CENTRO", "Rua Sete de Setembro, 300");
        w.add(2, 2, 351, "0", "018", "AQUARIUS", "Avenida Cassiano Ricardo, 601");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_COB"))) {
        // Every agency of the banks above holds the agency's collection agreement, so the
        // contracts' institutions are offered where a collection institution is chosen.
        TableWriter w(db, QStringLiteral("TAB_COB"), {QStringLiteral("COB_ISN"), QStringLiteral("AGE_ISN")});
        // The keys are read from the table rather than repeated as literals, so branches that were
        // already there get a row as well. This needs TAB_AGE to be filled first. The query stays
        // open while rows are added to the other table.
        Query q(db.connectionName());
        q.sql(QStringLiteral("SELECT AGE_ISN FROM TAB_AGE ORDER BY AGE_ISN"));
        q.open();
        int k = 0;
        for (; !q.eof(); q.next())
            w.add(++k, q.field(0).asInteger());
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_FIN"))) {
        TableWriter w(db, QStringLiteral("TAB_FIN"), {QStringLiteral("FIN_ISN"), QStringLiteral("FIN_DES")});
        w.add(1, "RESIDENCIAL");
        w.add(2, "COMERCIAL");
        w.add(3, "INDUSTRIAL");
        w.add(4, "RESIDENCIAL E COMERCIAL");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_STC"))) {
        TableWriter w(db, QStringLiteral("TAB_STC"), {QStringLiteral("STC_ISN"), QStringLiteral("STC_DES")});
        // The key is the position in the list, from 1 to 8. A new entry belongs at the end, or the
        // keys of those after it would change.
        const char *rows[] = {"NA ADMINISTRADORA", "COM O PROPRIETÁRIO", "COM FUNCIONÁRIO", "COM VISITANTE",
                              "NO LOCAL", "COM INQUILINO/COMPRADOR", "COM OUTROS", "NA FILIAL"};
        int k = 0;
        for (const char *d : rows)
            w.add(++k, d);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TRE"))) {
        TableWriter w(db, QStringLiteral("TAB_TRE"), {QStringLiteral("TRE_ISN"), QStringLiteral("TRE_DES")});
        w.add(1, "DEPÓSITO EM CONTA");
        w.add(2, "CHEQUE");
        w.add(3, "PIX");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_FER"))) {
        TableWriter w(db, QStringLiteral("TAB_FER"), {QStringLiteral("FER_ISN"), QStringLiteral("FER_DAT"),
                                                        QStringLiteral("FER_DES")});
        // Only holidays that keep their month and day fit this list; one that moves with Easter
        // would need a date worked out for each year.
        const struct { int month; int day; const char *name; } fixed[] = {
            {1, 1, "Confraternização Universal"}, {4, 21, "Tiradentes"}, {5, 1, "Dia do Trabalho"},
            {9, 7, "Independência do Brasil"}, {10, 12, "Nossa Senhora Aparecida"}, {11, 2, "Finados"},
            {11, 15, "Proclamação da República"}, {12, 25, "Natal"}};
        int k = 0;
        // Keys run on through the years: 25 December 2019 is row 8, 1 January 2020 is row 9 and 25
        // December 2027 is row 72.
        for (int year = kFirstHolidayYear; year <= kLastHolidayYear; ++year)
            for (const auto &h : fixed)
                w.add(++k, QDate(year, h.month, h.day), h.name);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_PRF"))) {
        TableWriter w(db, QStringLiteral("TAB_PRF"), {QStringLiteral("PRF_ISN"), QStringLiteral("PRF_NOM")});
        const char *rows[] = {"ENGENHEIRO(A)", "MÉDICO(A)", "PROFESSOR(A)", "ADVOGADO(A)", "COMERCIANTE",
                              "ANALISTA DE SISTEMAS", "APOSENTADO(A)", "CORRETOR(A) DE IMÓVEIS"};
        int k = 0;
        for (const char *d : rows)
            w.add(++k, d);
        report(w, progress);
    }
    // The third column is 1 for marriage and stable union and 0 for the other three, so it
    // separates those living as a couple without comparing the descriptions.
    if (isEmpty(db, QStringLiteral("TAB_ECV"))) {
        TableWriter w(db, QStringLiteral("TAB_ECV"), {QStringLiteral("ECV_ISN"), QStringLiteral("ECV_NOM"),
                                                        QStringLiteral("ECV_TIP")});
        w.add(1, "SOLTEIRO(A)", 0);
        w.add(2, "CASADO(A)", 1);
        w.add(3, "DIVORCIADO(A)", 0);
        w.add(4, "VIÚVO(A)", 0);
        w.add(5, "UNIÃO ESTÁVEL", 1);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_ATC"))) {
        // ATC_ISN_SUP points to a row of this same table. Top-level activities pass nullptr, not
        // 0, because there is no row 0. Each parent is added before its child: 1 before 2, and 4
        // before 5.
        TableWriter w(db, QStringLiteral("TAB_ATC"), {QStringLiteral("ATC_ISN"), QStringLiteral("ATC_NOM"),
                                                        QStringLiteral("ATC_ISN_SUP"), QStringLiteral("ATC_TIP_SUB_TRIB")});
        w.add(1, "COMÉRCIO", nullptr, 0);
        w.add(2, "PADARIA E CONFEITARIA", 1, 0);
        w.add(3, "CONSTRUÇÃO CIVIL", nullptr, 1);
        w.add(4, "SERVIÇOS", nullptr, 0);
        w.add(5, "ADMINISTRAÇÃO DE IMÓVEIS", 4, 0);
        w.add(6, "ADMINISTRAÇÃO PÚBLICA", nullptr, 0);
        w.add(7, "ASSALARIADO", nullptr, 0);
        w.add(8, "PROFISSIONAL LIBERAL", nullptr, 0);
        w.add(9, "APOSENTADO", nullptr, 0);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_FXR"))) {
        TableWriter w(db, QStringLiteral("TAB_FXR"), {QStringLiteral("FXR_ISN"), QStringLiteral("FXR_NOM")});
        w.add(1, "ATÉ 3 SALÁRIOS MÍNIMOS");
        w.add(2, "DE 3 A 6 SALÁRIOS MÍNIMOS");
        w.add(3, "DE 6 A 10 SALÁRIOS MÍNIMOS");
        w.add(4, "ACIMA DE 10 SALÁRIOS MÍNIMOS");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_FNE"))) {
        TableWriter w(db, QStringLiteral("TAB_FNE"), {QStringLiteral("FNE_ISN"), QStringLiteral("FNE_DES")});
        w.add(1, "GERENTE");
        w.add(2, "ANALISTA");
        w.add(3, "DIRETOR");
        w.add(4, "AUTÔNOMO");
        report(w, progress);
    }
    // TAB_TIM uses these keys to class a property type as residential or commercial, so this table
    // is filled before it.
    if (isEmpty(db, QStringLiteral("TAB_TVR"))) {
        TableWriter w(db, QStringLiteral("TAB_TVR"), {QStringLiteral("TVR_ISN"), QStringLiteral("TVR_DES"),
                                                        QStringLiteral("TVR_DES_VAL_TAG")});
        w.add(1, "RESIDENCIAL", "Residential");
        w.add(2, "COMERCIAL", "Commercial");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TID"))) {
        TableWriter w(db, QStringLiteral("TAB_TID"), {QStringLiteral("TID_ISN"), QStringLiteral("TID_DES")});
        w.add(1, "Apartamento");
        w.add(2, "Casa");
        w.add(3, "Comercial");
        w.add(4, "Terreno");
        report(w, progress);
    }
    // Has the same four kinds under the same keys as TAB_TID, but it is a separate table: TAB_TIM
    // holds a key for each, and they may come to differ.
    if (isEmpty(db, QStringLiteral("TAB_TOS"))) {
        TableWriter w(db, QStringLiteral("TAB_TOS"), {QStringLiteral("TOS_ISN"), QStringLiteral("TOS_DES")});
        w.add(1, "APARTAMENTO");
        w.add(2, "CASA");
        w.add(3, "COMERCIAL");
        w.add(4, "TERRENO");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TIM"))) {
        TableWriter w(db, QStringLiteral("TAB_TIM"),
                      {QStringLiteral("TIM_ISN"), QStringLiteral("TIM_DES"), QStringLiteral("TIM_DES_ABR"),
                       QStringLiteral("TVR_ISN"), QStringLiteral("TID_ISN"), QStringLiteral("TOS_ISN")});
        // The last three values are keys from TAB_TVR, TAB_TID and TAB_TOS. Shop and office share
        // 2, 3, 3, so five types map to four kinds, while land is classed as residential with 1,
        // 4, 4.
        w.add(1, "APARTAMENTO", "AP", 1, 1, 1);
        w.add(2, "CASA", "CS", 1, 2, 2);
        w.add(3, "LOJA", "LJ", 2, 3, 3);
        w.add(4, "SALA COMERCIAL", "SL", 2, 3, 3);
        w.add(5, "TERRENO", "TR", 1, 4, 4);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_DSC"))) {
        TableWriter w(db, QStringLiteral("TAB_DSC"), {QStringLiteral("DSC_ISN"), QStringLiteral("DSC_DES"),
                                                        QStringLiteral("DSC_DES_TAG_XML_DN"),
                                                        QStringLiteral("DSC_COD_EXP_OUTROS")});
        w.add(1, "QUARTO(S)", "dormitorios", "QTO");
        w.add(2, "SUITES", "suites", "STE");
        w.add(3, "VAGA(S) DE GARAGEM", "garagem", "VAG");
        // This description has no tag and no export code, and both are null rather than empty
        // text. Its row in TAB_CAR also has 0 in CAR_TIP_NET, unlike the other rows there.
        w.add(4, "PROXIMIDADES", nullptr, nullptr);
        w.add(5, "CONDOMINIO", "condominio", "CND");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_CAR"))) {
        // Links a property type to a description and says how its value is held. Row 5 reads:
        // apartment (1), condominium charge (5), an amount, with unit "R$". Apartments get five
        // characteristics and houses two; the other types get none here.
        TableWriter w(db, QStringLiteral("TAB_CAR"),
                      {QStringLiteral("CAR_ISN"), QStringLiteral("TIM_ISN"), QStringLiteral("DSC_ISN"),
                       QStringLiteral("CAR_TIP"), QStringLiteral("CAR_DES_UNI"), QStringLiteral("CAR_TIP_OBR_CAD"),
                       QStringLiteral("CAR_TIP_NET")});
        // CAR_TIP_OBR_CAD is 1 only for the bedroom count, both for apartments here and for houses
        // in row 6.
        w.add(1, 1, 1, tipo_caracteristica::Quantidade, nullptr, 1, 1);
        w.add(2, 1, 2, tipo_caracteristica::Quantidade, nullptr, 0, 1);
        w.add(3, 1, 3, tipo_caracteristica::Quantidade, nullptr, 0, 1);
        w.add(4, 1, 4, tipo_caracteristica::Texto, nullptr, 0, 0);
        w.add(5, 1, 5, tipo_caracteristica::Valor, "R$", 0, 1);
        w.add(6, 2, 1, tipo_caracteristica::Quantidade, nullptr, 1, 1);
        w.add(7, 2, 3, tipo_caracteristica::Quantidade, nullptr, 0, 1);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_DTE"))) {
        TableWriter w(db, QStringLiteral("TAB_DTE"), {QStringLiteral("DTE_ISN"), QStringLiteral("DTE_DES"),
                                                        QStringLiteral("DTE_TIP_EXIB_PRIM_PAG")});
        w.add(1, "SUPER DESTAQUE", 1);
        w.add(2, "DESTAQUE", 0);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_MSI"))) {
        TableWriter w(db, QStringLiteral("TAB_MSI"), {QStringLiteral("MSI_ISN"), QStringLiteral("MSI_DES")});
        w.add(1, "REFORMA");
        w.add(2, "PEDIDO DO PROPRIETÁRIO");
        w.add(3, "PENDÊNCIA JUDICIAL");
        report(w, progress);
    }
    // The keys come from the constants that name the contract's nature, so the table cannot drift
    // from the code that compares against them.
    if (isEmpty(db, QStringLiteral("TAB_TCN"))) {
        TableWriter w(db, QStringLiteral("TAB_TCN"), {QStringLiteral("TCN_ISN"), QStringLiteral("TCN_NOM")});
        w.add(natureza_contrato::Venda, "VENDA");
        w.add(natureza_contrato::Locacao, "LOCAÇÃO");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_SCN"))) {
        TableWriter w(db, QStringLiteral("TAB_SCN"), {QStringLiteral("SCN_ISN"), QStringLiteral("SCN_NOM")});
        w.add(1, "NORMAL");
        w.add(2, "EM COBRANÇA JUDICIAL");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_PER"))) {
        TableWriter w(db, QStringLiteral("TAB_PER"), {QStringLiteral("PER_ISN"), QStringLiteral("PER_NOM"),
                                                        QStringLiteral("PER_NUM")});
        // PER_NUM is the length of the period in months. "SEM REAJUSTE" has 0, so code that
        // divides or steps by this number has to treat that row apart.
        w.add(1, "MENSAL", 1);
        w.add(2, "TRIMESTRAL", 3);
        w.add(3, "SEMESTRAL", 6);
        w.add(4, "ANUAL", 12);
        w.add(5, "SEM REAJUSTE", 0);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_IND"))) {
        TableWriter w(db, QStringLiteral("TAB_IND"),
                      {QStringLiteral("IND_ISN"), QStringLiteral("IND_NOM"), QStringLiteral("IND_SIG"),
                       QStringLiteral("PER_ISN"), QStringLiteral("TPI_ISN"), QStringLiteral("IND_DAT_MAX")});
        // The fourth value is a key from TAB_PER: the two rates are monthly (1) and the index
        // number is yearly (4). The dates follow suit, December 2026 for the monthly ones and
        // January 2026 for the yearly one, each on the first of the month.
        w.add(1, "ÍNDICE GERAL DE PREÇOS - MERCADO", "IGP-M", 1, tipo_indice::Taxa, QDate(2026, 12, 1));
        w.add(2, "ÍNDICE NACIONAL DE PREÇOS AO CONSUMIDOR AMPLO", "IPCA", 1, tipo_indice::Taxa, QDate(2026, 12, 1));
        w.add(3, "UNIDADE FISCAL DO ESTADO", "UFESP", 4, tipo_indice::NumeroIndice, QDate(2026, 1, 1));
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TPL"))) {
        TableWriter w(db, QStringLiteral("TAB_TPL"),
                      {QStringLiteral("TPL_ISN"), QStringLiteral("TPL_DES"), QStringLiteral("TPL_TIP"),
                       QStringLiteral("TPL_TIP_PODE_INC"), QStringLiteral("TPL_TIP_PODE_ALT"),
                       QStringLiteral("TPL_TIP_PODE_EXC"), QStringLiteral("TPL_TIP_PODE_LANC"),
                       QStringLiteral("TPL_TIP_COM"), QStringLiteral("TPL_TIP_CAL_CPMF_DEB_PRO"),
                       QStringLiteral("TPL_DES_CTA_CTB"), QStringLiteral("TPL_NUM_SEQ_PC")});
        // Only the four values that differ between entry types are listed; the loop supplies the
        // rest, with all four permissions set to 1. The last value is 1 for the three commission
        // types.
        const struct { int isn; const char *des; int tip; int com; } rows[] = {
            {tipo_lancamento_fixo::ParcelaVenda, "PARCELA DE VENDA", categoria_lancamento::Parcela, 0},
            {tipo_lancamento_fixo::Aluguel, "ALUGUEL", categoria_lancamento::Parcela, 0},
            {tipo_lancamento_fixo::PrestacaoContas, "PRESTAÇÃO DE CONTAS", categoria_lancamento::Normal, 0},
            {tipo_lancamento_fixo::ComissaoAdministracao, "TAXA DE ADMINISTRAÇÃO", categoria_lancamento::Normal, 1},
            {tipo_lancamento_fixo::ComissaoExtra, "COMISSÃO EXTRA", categoria_lancamento::Normal, 1},
            {tipo_lancamento_fixo::Irrf, "IRRF", categoria_lancamento::Normal, 0},
            {tipo_lancamento_fixo::PagamentoComissao, "PAGAMENTO DE COMISSÃO", categoria_lancamento::Normal, 1},
            {tipo_lancamento_fixo::Participacao, "PARTICIPAÇÃO", categoria_lancamento::Parcela, 0},
            {kTplCondominio, "CONDOMINIO", categoria_lancamento::Encargo, 0},
            {kTplIptu, "IPTU", categoria_lancamento::Encargo, 0},
            {kTplManutencao, "MANUTENÇÃO", categoria_lancamento::Normal, 0},
            {kTplTarifa, "TARIFA BANCÁRIA", categoria_lancamento::Normal, 0},
            {kTplSeguro, "SEGURO INCÊNDIO", categoria_lancamento::Encargo, 0},
            {kTplHonorarios, "HONORÁRIOS ADVOCATÍCIOS", categoria_lancamento::Normal, 0},
            {kTplVistoria, "TAXA DE VISTORIA", categoria_lancamento::Normal, 0}};
        int seq = 0;
        for (const auto &t : rows) {
            ++seq;
            // The account text pads the key to at least two digits: key 2 gives "3.1.02" and key
            // 30 gives "3.1.30". The sequence number follows the order of the list instead, so
            // moving a row changes its sequence but not its key or account.
            w.add(t.isn, t.des, t.tip, 1, 1, 1, 1, t.com, 0, QStringLiteral("3.1.%1").arg(t.isn, 2, 10, QChar(u'0')),
                  seq);
        }
        report(w, progress);
    }
    // Groups 1 to 4 are credits and 5 to 9 debits. TAB_TGR refers to them by these numbers.
    if (isEmpty(db, QStringLiteral("TAB_GRC"))) {
        TableWriter w(db, QStringLiteral("TAB_GRC"), {QStringLiteral("GRC_ISN"), QStringLiteral("GRC_DES"),
                                                        QStringLiteral("GRC_TIP_NAT")});
        w.add(1, "RECEITAS DE LOCAÇÃO", natureza_grupo::Credito);
        w.add(2, "RECEITAS DE VENDAS", natureza_grupo::Credito);
        w.add(3, "RECEITAS ADMINISTRATIVAS", natureza_grupo::Credito);
        w.add(4, "ENCARGOS RECEBIDOS", natureza_grupo::Credito);
        w.add(5, "REPASSES A PROPRIETÁRIOS", natureza_grupo::Debito);
        w.add(6, "DESPESAS OPERACIONAIS", natureza_grupo::Debito);
        w.add(7, "ENCARGOS PAGOS", natureza_grupo::Debito);
        w.add(8, "COMISSÕES PAGAS", natureza_grupo::Debito);
        w.add(9, "DESPESAS JURÍDICAS", natureza_grupo::Debito);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TGR"))) {
        TableWriter w(db, QStringLiteral("TAB_TGR"), {QStringLiteral("TGR_ISN"), QStringLiteral("TPL_ISN"),
                                                        QStringLiteral("GRC_ISN")});
        // Each pair is an entry type and a group. Types 2, 30, 31 and 33 appear twice, once in a
        // credit group and once in a debit group: type 2 is in groups 1 and 5. The types are plain
        // numbers here, so they have to be kept in step with the constants used for TAB_TPL.
        const int rows[][2] = {{2, 1}, {1, 2}, {23, 2}, {4, 3}, {5, 3}, {33, 3}, {36, 3}, {30, 4}, {31, 4},
                               {34, 4}, {3, 5}, {2, 5}, {32, 6}, {33, 6}, {30, 7}, {31, 7}, {19, 8}, {35, 9}};
        int k = 0;
        for (const auto &row : rows)
            w.add(++k, row[0], row[1]);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_CRS"))) {
        // The keys are named constants, so the order of these rows has no effect on them.
        TableWriter w(db, QStringLiteral("TAB_CRS"), {QStringLiteral("CRS_ISN"), QStringLiteral("CRS_DES")});
        w.add(kCrsAdm, "ADMINISTRAÇÃO");
        w.add(kCrsLocacao, "LOCAÇÃO");
        w.add(kCrsVenda, "VENDAS");
        w.add(kCrsVistoria, "VISTORIA");
        w.add(kCrsJuridico, "JURÍDICO");
        w.add(kCrsTaxas, "TAXAS E TARIFAS");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TVE"))) {
        TableWriter w(db, QStringLiteral("TAB_TVE"), {QStringLiteral("TVE_ISN"), QStringLiteral("TVE_DES")});
        // The codes are given outright and have gaps, so rows can be added anywhere without
        // renumbering, provided no code occurs twice.
        const struct { int isn; const char *des; } rows[] = {
            {1001, "Condição de conta"}, {3004, "Cadastro de pessoa"}, {3005, "Alteração de cadastro de pessoa"},
            {4001, "Contrato não encontrado"}, {4002, "Contrato sem parcelas"}, {4003, "Contrato sem proprietários"},
            {6001, "Erro em lançamentos ao proprietário"}, {6002, "Prestação de contas não encontrada"},
            {6003, "Parcelas quitadas"}, {6004, "Conta sem valor"}, {6026, "Taxa de administração não encontrada"},
            {6029, "Conta sem centro de resultado"}, {7005, "Erro de processamento de recibos"},
            {50001, "Erro de dados"}, {50002, "Erro de gravação"}, {50003, "Erro de processamento"},
            {50007, "Erro de exportação"}};
        for (const auto &row : rows)
            w.add(row.isn, row.des);
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TPA"))) {
        TableWriter w(db, QStringLiteral("TAB_TPA"), {QStringLiteral("TPA_ISN"), QStringLiteral("TPA_DES")});
        w.add(1, "AÇÃO DE DESPEJO POR FALTA DE PAGAMENTO");
        w.add(2, "AÇÃO DE COBRANÇA");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TIE"))) {
        TableWriter w(db, QStringLiteral("TAB_TIE"), {QStringLiteral("TIE_ISN"), QStringLiteral("TIE_DES")});
        w.add(1, "RITO SUMÁRIO");
        w.add(2, "RITO ORDINÁRIO");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_LPC"))) {
        TableWriter w(db, QStringLiteral("TAB_LPC"), {QStringLiteral("LPC_ISN"), QStringLiteral("LPC_DES"),
                                                        QStringLiteral("LPC_DES_CONT")});
        w.add(1, "2ª VARA CÍVEL DE SÃO JOSÉ DOS CAMPOS", "Fórum, Avenida Salmão, 678");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_OFJ"))) {
        TableWriter w(db, QStringLiteral("TAB_OFJ"), {QStringLiteral("OFJ_ISN"), QStringLiteral("OFJ_NOM"),
                                                        QStringLiteral("OFJ_NUM_TEL")});
        // The telephone is digits only, area code first, ten digits in all for a landline.
        w.add(1, "Alberto Nunes", "1239471000");
        report(w, progress);
    }
    if (isEmpty(db, QStringLiteral("TAB_TIO"))) {
        TableWriter w(db, QStringLiteral("TAB_TIO"), {QStringLiteral("TIO_ISN"), QStringLiteral("TIO_DES"),
                                                        QStringLiteral("TIO_TIP")});
        // The keys 1, 5 and 8 are set by hand and are not consecutive; do not replace them with a
        // running counter. The last value is 1 for the first two rows and 2 for the legal one.
        w.add(1, "INÍCIO DE PROCESSO ADMINISTRATIVO", 1);
        w.add(5, "ENCERRAMENTO DE PROCESSO", 1);
        w.add(8, "REGISTRO DE PROCESSO JURÍDICO", 2);
        report(w, progress);
    }
}

} // namespace dbbuilder
