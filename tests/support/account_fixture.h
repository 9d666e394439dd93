#pragma once
// The small agency the account-engine tests load accounts from: entry types, a tenant, a
// result centre, rent contracts with their units, an administration contract, a property
// in a condominium, and the system parameters the engine reads (interest 1 % a month, fine
// 2 %, every switch off), put back as they were after each test.

#include "support/builders.h"
#include "support/db_fixture.h"

#include "core/accounts/account.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"

#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <vector>

inline Currency reais(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

inline QDate dia(int d, int m, int y)
{
    return QDate(y, m, d);
}

// The event rows, in the order written: type and history.
inline QVector<QPair<int, QString>> eventRows()
{
    QVector<QPair<int, QString>> v;
    Query q;
    q.sql(QStringLiteral("SELECT TVE_ISN, EVE_DES_HIS FROM TAB_EVE ORDER BY EVE_ISN"));
    q.open();
    for (; !q.eof(); q.next())
        v.append({q.field(0).asInteger(), q.field(1).asString()});
    return v;
}

// A column's value as the tests compare it: dates as dd/MM, numbers without trailing zeros,
// nulls as "-".
inline QString campoConsulta(const Field &f)
{
    static const QRegularExpression data(QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d)[ T]"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    QString v = f.value().toString();
    if (f.isNull())
        return QStringLiteral("-");
    if (const auto m = data.match(v); m.hasMatch())
        return m.captured(3) + u'/' + m.captured(2);
    if (decimal.match(v).hasMatch()) {
        while (v.endsWith(u'0'))
            v.chop(1);
        if (v.endsWith(u'.'))
            v.chop(1);
    }
    return v;
}

// The rows of the query, one "a:b:c" per row (columns apart by `separador`), each column
// written by `campo`.
inline QStringList linhasConsulta(const QString &sql, QString (*campo)(const Field &) = campoConsulta,
                                  QChar separador = u':')
{
    QStringList out;
    Query q;
    q.sql(sql);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList campos;
        for (int i = 0; i < q.fieldCount(); ++i)
            campos << campo(q.field(i));
        out << campos.join(separador);
    }
    return out;
}

// The whole result of the query as one text: columns apart by a space, rows by " | ".
inline QString textoConsulta(const QString &sql)
{
    return linhasConsulta(sql, campoConsulta, u' ').join(QStringLiteral(" | "));
}

// The parameters the engine reads, saved at construction and put back at destruction.
struct ParametrosConta
{
    Currency taxaJuros = gTaxaJuros, taxaMulta = gTaxaMulta;
    bool jurosContrato = gJurosContrato, multaContrato = gMultaContrato, dedCar = gPrmTipDedCar,
         enfLan = gPrmTipEnfLan, repDesPagCar = gPr2TipRepDesPagCar, refAnt = gPr2TipRefAnt,
         carDesPon = gPr4TipCarDesPon, datCotInd = gPr2TipDatCotInd;
    int codCond = gPr2CodCond, descCtr = gPrmTipDescCtr, diaMaxRefAnt = gPr2DiaMaxRefAnt;

    ~ParametrosConta()
    {
        gTaxaJuros = taxaJuros;
        gTaxaMulta = taxaMulta;
        gJurosContrato = jurosContrato;
        gMultaContrato = multaContrato;
        gPrmTipDedCar = dedCar;
        gPrmTipEnfLan = enfLan;
        gPr2TipRepDesPagCar = repDesPagCar;
        gPr2TipRefAnt = refAnt;
        gPr4TipCarDesPon = carDesPon;
        gPr2TipDatCotInd = datCotInd;
        gPr2CodCond = codCond;
        gPrmTipDescCtr = descCtr;
        gPr2DiaMaxRefAnt = diaMaxRefAnt;
    }
};

// A recorder that also notes, at every question, whether a transaction was open.
class TransactionWatchingRecorder : public RecorderSink
{
public:
    ui::Answer ask(const QString &text, const QString &caption, ui::Icon icon, ui::Buttons buttons,
                   ui::Answer defaultAnswer) override
    {
        transactionOpenAtQuestion.push_back(DM_GER->DB.inTransaction());
        return RecorderSink::ask(text, caption, icon, buttons, defaultAnswer);
    }
    std::vector<bool> transactionOpenAtQuestion;
};

// The first column of the first row of a counting query.
inline int contaLinhas(const QString &sql)
{
    Query q;
    q.sql(sql);
    q.open();
    return q.field(0).asInteger();
}

// The account parameters of the tests' agency (also set by a second workstation the tests
// start, which has no fixture of its own).
inline void parametrosContaDeTeste()
{
    gTaxaJuros = reais("1");
    gTaxaMulta = reais("2");
    gJurosContrato = gMultaContrato = gPrmTipDedCar = gPrmTipEnfLan = false;
    gPr2TipRepDesPagCar = gPr2TipRefAnt = gPr4TipCarDesPon = gPr2TipDatCotInd = false;
    gPr2CodCond = 30;
    gPrmTipDescCtr = 0;
    gPr2DiaMaxRefAnt = 0;
}

class AccountEngineDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        m_parametros = std::make_unique<ParametrosConta>();
        const QDateTime agora(QDate(2025, 3, 20), QTime(9, 30));
        fgDefineRelogioLocal([agora] { return agora; });
        setSqliteServerClock([agora] { return agora; });
        fgLimpaUltimoEvento();

        parametrosContaDeTeste();

        rows().entryType(1).name(QStringLiteral("PARCELA DE VENDA")).category(2);
        rows().entryType(2).name(QStringLiteral("ALUGUEL")).category(2);
        rows().entryType(3).name(QStringLiteral("PRESTAÇÃO DE CONTAS")).category(0);
        rows().entryType(15).name(QStringLiteral("IRRF")).category(0);
        rows().entryType(30).name(QStringLiteral("CONDOMÍNIO")).category(1);
        rows().entryType(32).name(QStringLiteral("MANUTENÇÃO")).category(0);
        rows().person(7).name(QStringLiteral("ANA LOCATÁRIA"));
        rows().resultCentre(3).name(QStringLiteral("ALUGUÉIS"));
        rows().row(QStringLiteral("TAB_CDM")).set(QStringLiteral("CDM_ISN"), 4).set(QStringLiteral("CDM_NOM"), QStringLiteral("ED. IPÊ"))
            .set(QStringLiteral("CDM_VAL_DES_PONT"), reais("30"));
        rows().property(100).set(QStringLiteral("CDM_ISN"), 4).adminContract(9);
        rows().adminContract(9).set(QStringLiteral("CTA_DES"), QStringLiteral("ADM-9")).set(QStringLiteral("CTA_NUM_DIA"), 10);
        // Contract 20: rates 2 % and 10 %, no grace, a unit of property 100 with a punctuality
        // discount of 50.00. Contract 21: its unit's discount is above any rent.
        rows().contract(20).name(QStringLiteral("L-0020")).set(QStringLiteral("TCN_ISN"), 3)
            .set(QStringLiteral("CON_VAL_JUR"), reais("2")).set(QStringLiteral("CON_VAL_MUL"), reais("10"));
        rows().contract(21).name(QStringLiteral("L-0021")).set(QStringLiteral("TCN_ISN"), 3);
        exec(QStringLiteral("INSERT INTO TAB_UNC (UNC_ISN, CON_ISN, IMO_ISN, UNC_VAL, UNC_VAL_DES, UNC_VAL_DES_PON) "
                            "VALUES (1, 20, 100, 1000, 0, 40), (2, 20, 100, 1000, 0, 50), (3, 21, 100, 1000, 0, 1500)"));
    }
    void TearDown() override
    {
        fgLimpaUltimoEvento();
        m_parametros.reset();
        DbTest::TearDown();
    }

    // Both clocks at the server's own date from here on (the fixture's day exists on SQLite
    // only); answers that date.
    QDate usaDataDoServidor()
    {
        const QDateTime agora = QDateTime::currentDateTime();
        setClocks([agora] { return agora; });
        return fgPegaDataServidor();
    }

    QVector<QPair<int, QString>> eventos() { return eventRows(); }
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    std::unique_ptr<ParametrosConta> m_parametros;
};
