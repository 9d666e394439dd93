#pragma once
// The notice and receipt tests' world: an output folder with the .docx models, the agency's
// city, a fixed server date, and a Word that records what it was asked to do and keeps a
// copy of every document it printed.

#include "support/docx_fixture.h"
#include "support/lookup_db_test.h"

#include "core/dates/dates.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/settings/private_settings.h"
#include "platform/word/word_application.h"
#include "platform/word/work_files.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <memory>

struct WordVisto
{
    QStringList chamadas;                  // "open <file name>", "var Nome=valor", "run Macro"
    QList<QByteArray> parametros;          // the parameter file's bytes at each "ProcessaModeloDoc"
    QList<QStringList> impressos;          // the paragraphs of each printed document
    QStringList resultados;                // the result path of each run
    bool imprime = true;                   // false: printing impossible
};

class WordQueRegistra : public word::Application
{
public:
    explicit WordQueRegistra(WordVisto &visto) : m_visto(visto) {}
    void open(const QString &path) override
    {
        m_visto.chamadas << QStringLiteral("open ") + QFileInfo(path).fileName();
        Application::open(path);
    }
    void addVariable(const QString &name, const QString &value) override
    {
        m_visto.chamadas << QStringLiteral("var ") + name;
        Application::addVariable(name, value);
    }
    void run(const QString &macro) override
    {
        m_visto.chamadas << QStringLiteral("run ") + macro;
        if (macro == QLatin1String("ImprimeResultado")) {
            m_impresso = m_visto.imprime;
            if (m_visto.imprime)
                m_visto.impressos << docx_fixture::paragraphs(variable(QStringLiteral("Resultado")));
            return;
        }
        if (macro == QLatin1String("ProcessaModeloDoc")) {
            QFile f(word::parameterFilePath());
            m_visto.parametros << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
            m_visto.resultados << variable(QStringLiteral("Resultado"));
        }
        Application::run(macro);
    }
    void quit() override
    {
        m_visto.chamadas << QStringLiteral("quit");
        Application::quit();
    }

private:
    WordVisto &m_visto;
};

class NoticeDbTest : public LookupDbTest
{
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        QDir().mkpath(tempPath(QStringLiteral("saida")));
        rows().row(QStringLiteral("TAB_PRM")).set(QStringLiteral("PRM_ISN"), 1)
            .set(QStringLiteral("PRM_DES_DIR_OUT"), tempPath(QStringLiteral("saida"))).insert();
        fgCarregaParametros();
        rows().row(QStringLiteral("TAB_LOC")).set(QStringLiteral("LOC_ISN"), 77).set(QStringLiteral("LOC_NOM"),
                                                                                    QStringLiteral("FORTALEZA")).insert();
        m_localidadeAntes = gIsnLocalidadeEmpresa;
        gIsnLocalidadeEmpresa = 77;
        fixClocks(QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
        modelo(QStringLiteral("ComunicadoDesocupacao.docx"),
               {QStringLiteral("Contrato {{SIS_Contrato}}"), QStringLiteral("Prezado {{SIS_proprietario}}"),
                QStringLiteral("{{SIS_DataAtual}}")});
        modelo(QStringLiteral("ReciboChaves.docx"),
               {QStringLiteral("Inquilino {{SIS_Inquilino}}"), QStringLiteral("- {{#SIS_ListaImo}}")});
        word::setApplicationFactory([this] { return std::make_unique<WordQueRegistra>(visto); });
    }
    void TearDown() override
    {
        word::setApplicationFactory({});
        gIsnLocalidadeEmpresa = m_localidadeAntes;
        LookupDbTest::TearDown();
    }

    void modelo(const QString &nome, const QStringList &linhas)
    {
        QStringList paragrafos;
        for (const QString &l : linhas)
            paragrafos << docx_fixture::paragraph({l});
        docx_fixture::write(tempPath(QStringLiteral("saida/") + nome), paragrafos);
    }
    QByteArray bytes(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the run left in the work folder.
    QStringList sobrasTrabalho() const
    {
        return QDir(workFolder()).entryList({QStringLiteral("PARAMETROS.PAR"), QStringLiteral("*.docx")}, QDir::Files);
    }
    // The lines as the file holds them: code page 1252, CR LF.
    static QByteArray comoArquivo(const QStringList &linhas)
    {
        QByteArray b;
        for (const QString &l : linhas)
            b += l.toLatin1() + "\r\n";
        return b;
    }

    // The date line for the server date: the fixed 05/03/2026 where the test sets the
    // server's clock, the server's own date elsewhere.
    QString linhaDataAtual(const QDate &fixa)
    {
        const QDate data = backend() == Backend::Sqlite ? fixa : fgPegaDataServidor();
        return QStringLiteral("SIS_DataAtual=FORTALEZA, ") + fgRemoveAcentos(fgFormataDataExtenso(data));
    }

    WordVisto visto;

private:
    int m_localidadeAntes = 0;
};
