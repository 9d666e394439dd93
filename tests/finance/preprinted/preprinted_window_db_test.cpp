// The pre-printed printing window: a run over the property tree written byte for byte to a
// file, a named pipe and a print queue; the answers after each document; the list modes'
// checks and numbering.
#include "support/db_fixture.h"
#include "support/scoped_env.h"

#include "finance/preprinted/preprinted_window.h"
#include "finance/preprinted/text_printer.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Prints pre-printed forms to a temporary file, a named pipe or a small shell script named lp,
// then compares the bytes, messages and database rows that result. A test fills a property tree or
// a list of records, opens the window with abre(), picks a form with escolhe() and clicks print.
// That click returns when the run has ended, so answers to the questions between documents come
// from timers armed beforehand, mostly through responde(). The print target and the invoice-date
// switch are globals, saved in SetUp() and put back in TearDown(). certificado() builds the
// expected bytes of form 1 without using the printer's code.
class PreprintedWindowDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // Both globals are saved before the target is changed; a value saved after that would make
        // TearDown() restore the temporary path instead of the earlier target.
        m_porta = gPr2DesPortImpMat;
        m_digData = gPr2TipDigDatNf;
        m_saida = tempPath(QStringLiteral("matricial.prn"));
        gPr2DesPortImpMat = m_saida;
        // Two properties; the form prints a constant in column 1 right-aligned (not
        // shifted), the district right-aligned at column 10, a constant with accents at
        // column 3 and the address at column 5, longer than the line.
        rows().property(100).street(QStringLiteral("RUA DAS FLORES")).set(QStringLiteral("IMO_DES_BAI"), QStringLiteral("CENTRO"));
        rows().property(101).street(QStringLiteral("AV BEIRA MAR")).set(QStringLiteral("IMO_DES_BAI"), QStringLiteral("IRACEMA"));
        // PRE_TIP_REP decides which mode offers a form: 3 for properties, 2 for receipts, 4 for
        // invoices, 1 for statements. PRE_TIP_CONF_IMP 1 makes the window ask after a document.
        // With PRE_TIP_SEQ 1 the documents are numbered from PRE_NUM_SEQ, so the first receipt
        // gets 7, the first invoice 40 and the first statement 3. Form 4 gets no row in TAB_CPI:
        // it is the form with nothing to print.
        execAll({"INSERT INTO TAB_PRE (PRE_ISN, PRE_DES, PRE_TIP_REP, PRE_QTD_LIN, PRE_QTD_COL, PRE_TIP_CONF_IMP, PRE_TIP_SEQ, "
                 "PRE_NUM_SEQ) VALUES (1, 'SEGURO', 3, 3, 20, 0, 0, 0), (2, 'RECIBO', 2, 1, 10, 1, 1, 7), "
                 "(3, 'NOTA', 4, 1, 10, 0, 1, 40), (4, 'VAZIO', 3, 2, 10, 0, 0, 0), (5, 'PRESTACAO', 1, 1, 10, 0, 1, 3)",
                 "INSERT INTO TAB_CPI (CPI_ISN, PRE_ISN, CPI_NUM_LIN, CPI_NUM_COL, CPI_QTD_CARAC, CPI_TIP_CAMPO, CPI_DES_CONST, "
                 "CPI_TIP_CAMPO_ESP, CPI_TIP_ALIN) VALUES "
                 "(1, 1, 1, 1, 2, 1, 'NOME', 0, 1), (2, 1, 1, 10, 7, 3, NULL, 8, 1), "
                 "(3, 1, 2, 3, 0, 1, 'ÁREA 20°', 0, 0), (4, 1, 2, 5, 5, 3, NULL, 6, 0), "
                 "(5, 2, 1, 1, 0, 1, 'R', 0, 0), (6, 3, 1, 1, 0, 1, 'N', 0, 0), (7, 5, 1, 1, 0, 1, 'P', 0, 0)"});
    }
    void TearDown() override
    {
        // The window goes first because it holds a bare pointer to the tree, which the fixture
        // owns and destroys later.
        window.reset();
        gPr2DesPortImpMat = m_porta;
        gPr2TipDigDatNf = m_digData;
        FrozenClockDbTest::TearDown();
    }

    // A tree as the property search leaves it: a top-level node per property, and with
    // `grupoPrimeiro` a first node that carries no property.
    void arvore(bool grupoPrimeiro = false)
    {
        // A second call replaces the tree and frees the old one, so a window opened before that
        // call would be left with a dangling pointer.
        m_arvore = std::make_unique<QTreeWidget>();
        if (grupoPrimeiro)
            new QTreeWidgetItem(m_arvore.get(), QStringList{QStringLiteral("Proprietários")});
        // Street, number, complement and district must agree with certificado(), which writes ",
        // 10 AP 1" after the street; a change here has to be made there too.
        const std::pair<int, const char *> imoveis[] = {{100, "RUA DAS FLORES"}, {101, "AV BEIRA MAR"}};
        for (const auto &[isn, rua] : imoveis) {
            auto *no = new QTreeWidgetItem(m_arvore.get(), QStringList{QString::fromLatin1(rua)});
            auto imovel = std::make_unique<clImovel>();
            imovel->Isn = isn;
            imovel->Logradouro = QString::fromLatin1(rua);
            imovel->Numero = QStringLiteral("10");
            imovel->Complemento = QStringLiteral("AP 1");
            imovel->Bairro = isn == 100 ? QStringLiteral("CENTRO") : QStringLiteral("IRACEMA");
            // The node is given the property object itself, moved out of the local pointer, so
            // imovel is empty from here on.
            fgPenduraObjetoNo(no, std::move(imovel));
        }
    }

    // Replaces any earlier window. Mode and tree are set before show(). The list modes call this
    // without arvore(), which makes the tree pointer null, and assign their records after it
    // returns.
    void abre(int modo)
    {
        window = std::make_unique<TfrmImpressaoPreImpressos>();
        window->Modo = modo;
        window->ArvoreImoveis = m_arvore.get();
        window->show();
    }

    void escolhe(int preIsn)
    {
        // Looks the form up by its key and not by position, since the first entry of the box is
        // not one of the forms. findData() gives -1 when the mode does not offer the form.
        const int i = window->cbbPreImp->findData(preIsn);
        // A fatal assertion leaves just this helper; the calling test carries on with whatever
        // entry was current.
        ASSERT_GE(i, 0);
        window->cbbPreImp->setCurrentIndex(i);
    }

    // Clicks the buttons named, one each time page "Msg" shows.
    void responde(std::vector<const char *> botoes)
    {
        // A new call replaces the remaining answers and, with the next line, the old timer, so two
        // timers never answer side by side. m_perguntas is not reset here; a test that calls this
        // more than once does that itself.
        m_respostas = std::move(botoes);
        m_clique = std::make_unique<QTimer>();
        // The print click processes events while it waits, which is what lets this timer fire in
        // the middle of the run. It polls every 5 ms and does nothing until the question page is
        // up.
        m_clique->setInterval(5);
        QObject::connect(m_clique.get(), &QTimer::timeout, [this] {
            if (!window || window->PaginaAtual() != u"Msg" || m_respostas.empty())
                return;
            const char *nome = m_respostas.front();
            // The name leaves the list before the click, so an answer is used once and in the
            // order given. When the list is empty the timer clicks nothing more.
            m_respostas.erase(m_respostas.begin());
            ++m_perguntas;
            window->findChild<QPushButton *>(QLatin1String(nome))->click();
        });
        m_clique->start();
    }

    QByteArray saida()
    {
        // A file that is missing and a file that is empty both give an empty array. Tests that
        // must know that nothing was created check QFileInfo::exists() instead.
        QFile f(m_saida);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The bytes of one certificate of the form 1 for a property's street and district.
    static QByteArray certificado(const char *rua, const char *bairro)
    {
        const QByteArray b(bairro);
        QByteArray direita = b;
        // Pads the district on the left to 8 characters, one more than the field's width of 7:
        // "CENTRO" gets two blanks and "IRACEMA" one.
        while (direita.size() <= 7)
            direita.prepend(' ');
        // Column 10 means 9 blanks in front. With the 8 characters of the district that makes 17,
        // and the loop below fills the line up to the form's 20 columns.
        QByteArray l1b = QByteArray(9, ' ') + direita;
        while (l1b.size() < 20)
            l1b += ' ';
        // Column 5 gives 4 blanks. "RUA DAS FLORES, 10 AP 1" is 23 characters long, so this text
        // reaches 27: past the form's 20 columns it is neither cut nor padded, and the field width
        // of 5 does not shorten it either.
        const QByteArray endereco = QByteArray("    ") + rua + ", 10 AP 1";
        // Texts of one form line are separated by a carriage return, so they are struck over the
        // same paper line. The line then ends with 11 blanks and a line feed, whatever the form's
        // width. "NOME" in column 1 gets no padding, the accent of "ÁREA" is dropped and the
        // degree sign stays as byte B0. The third form line has no field and still prints its 11
        // blanks and line feed.
        return QByteArray("NOME\r") + l1b + "\r" + QByteArray(11, ' ') + "\n"
               + "  AREA 20\xB0" + QByteArray(10, ' ') + "\r" + endereco + "\r" + QByteArray(11, ' ') + "\n"
               + QByteArray(11, ' ') + "\n";
    }

    QString m_porta;
    bool m_digData = false;
    QString m_saida;
    // Declared before the window, so that even without TearDown() the window would be destroyed
    // first and the tree after it.
    std::unique_ptr<QTreeWidget> m_arvore;
    std::unique_ptr<TfrmImpressaoPreImpressos> window;
    std::vector<const char *> m_respostas;
    std::unique_ptr<QTimer> m_clique;
    // Counts the answers clicked by the timer of responde(), which equals the number of questions
    // the run asked as long as the list was long enough.
    int m_perguntas = 0;
};

// Of the five forms two belong to the property mode, and with the entry in front of them the box
// counts three. Printing stays disabled until a form is chosen.
TEST_F(PreprintedWindowDbTest, ShowsTheFormsOfTheModeAndNeedsOne)
{
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Impressão de pré-impressos"));
    EXPECT_EQ(window->PaginaAtual(), QStringLiteral("PreImp"));
    ASSERT_EQ(window->cbbPreImp->count(), 3);
    EXPECT_EQ(window->cbbPreImp->itemText(1), QStringLiteral("SEGURO"));
    EXPECT_EQ(window->cbbPreImp->itemText(2), QStringLiteral("VAZIO"));
    EXPECT_FALSE(window->bbtImprimir->isEnabled());
    // The slot is called directly because click() does nothing on a disabled button; this reaches
    // the check inside the slot itself.
    window->bbtImprimirClick();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("É necessário informar o pré-impresso para impressão !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
    escolhe(1);
    EXPECT_TRUE(window->bbtImprimir->isEnabled());
    // These objects are looked up by name elsewhere, as responde() does with its buttons, so
    // renaming one shows up here first.
    for (const char *nome : {"ntbkAux", "grbPreImp", "lbMsg", "bbtSimProximo", "BitBtn1", "BitBtn2", "BitBtn3", "lbImp",
                             "bbtCancelar", "prgbProg", "Timer1", "tmImprimindo"})
        EXPECT_NE(window->findChild<QObject *>(QLatin1String(nome)), nullptr) << nome;
}

// Covers the simplest path: no questions, two documents, one target file. The group node in front
// of the properties carries no object and must add nothing to the output.
TEST_F(PreprintedWindowDbTest, TwoPropertiesWrittenByteForByteToAFile)
{
    arvore(true);
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(1);
    window->bbtImprimir->click();
    // The text after << is evaluated just when the check fails, and then there is a message, so
    // front() is not called on an empty list.
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_EQ(saida(), certificado("RUA DAS FLORES", "CENTRO") + certificado("AV BEIRA MAR", "IRACEMA"));
    EXPECT_EQ(window->PaginaAtual(), QStringLiteral("PreImp"));
    // A second run appends: the file keeps the earlier documents.
    window->bbtImprimir->click();
    // One run gives 111 bytes for the first property and 109 for the second, 220 in total, so the
    // file must hold 440 after the second run.
    EXPECT_EQ(saida().size(), 2 * (certificado("RUA DAS FLORES", "CENTRO").size() + certificado("AV BEIRA MAR", "IRACEMA").size()));
}

TEST_F(PreprintedWindowDbTest, TwoPropertiesThroughANamedPipe)
{
    const QString fifo = tempPath(QStringLiteral("porta.fifo"));
    // The pipe must exist before the window prints; otherwise opening the path for writing could
    // create an ordinary file of that name.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    gPr2DesPortImpMat = fifo;
    const QByteArray esperado = certificado("RUA DAS FLORES", "CENTRO") + certificado("AV BEIRA MAR", "IRACEMA");
    // The printer's end of the pipe is open before the first document and stays open until
    // everything is read: each document opens the pipe anew, and the end held here for
    // writing keeps the reader from seeing an end between the two.
    const QByteArray nome = QFile::encodeName(fifo);
    // Without O_NONBLOCK this open would wait for a writer, and the writer is opened by this same
    // thread two steps later.
    const int leitura = ::open(nome.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitura, 0);
    // Opening for writing succeeds at once because the reading end already exists.
    const int mantem = ::open(nome.constData(), O_WRONLY);
    ASSERT_GE(mantem, 0);
    // Back to blocking reads. On a non-blocking descriptor an empty pipe makes read() return -1,
    // which would end the loop below before the first document arrives.
    ASSERT_EQ(::fcntl(leitura, F_SETFL, 0), 0);
    QByteArray lido;
    // Reading has to happen in another thread, since the print click keeps this one busy and a
    // writer blocks once the pipe's buffer is full.
    std::thread leitor([&] {
        char bloco[4096];
        // read() returns 0 once the last writing end is closed and the pipe is drained; that is
        // the normal way out of the loop.
        for (ssize_t n; (n = ::read(leitura, bloco, sizeof bloco)) > 0;)
            lido.append(bloco, qsizetype(n));
    });
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(1);
    window->bbtImprimir->click();
    // Once the documents are written the reader takes what is left and sees the end.
    ::close(mantem);
    // The buffer is filled by the other thread, so it may be compared just after the join.
    leitor.join();
    ::close(leitura);
    EXPECT_EQ(lido, esperado);
}

TEST_F(PreprintedWindowDbTest, TwoPropertiesAsTwoJobsOfTheQueue)
{
    const QString bin = tempPath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile lp(bin + QStringLiteral("/lp"));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    // The script takes the place of the lp command. It counts the files whose names start with
    // "job" in the directory above its own, appends its arguments to args.txt and copies its input
    // to job0.bin, then job1.bin, so that one call leaves one numbered file.
    lp.write("#!/bin/sh\nd=$(dirname \"$0\")/..\nn=$(ls \"$d\" | grep -c '^job')\necho \"$*\" >> \"$d/args.txt\"\n"
             "cat > \"$d/job$n.bin\"\n");
    // Closing writes out what is still buffered; the system may also refuse to run a file that is
    // open for writing.
    lp.close();
    lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The script's directory goes in front of the old search path, so its lp is found before an
    // installed one, while sh, ls, grep and cat are still found behind it.
    ScopedEnv path("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toUtf8().constData());
    ScopedEnv fila("ZORVAN_MATRIX_PRINTER", "matricial");
    ScopedEnv pagina("ZORVAN_MATRIX_PRINTER_CODEPAGE", "cp850");
    // With this port name and the printer variable set, the output goes to the queue through lp
    // and not to a file called LPT1.
    gPr2DesPortImpMat = QStringLiteral("LPT1");
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(1);
    window->bbtImprimir->click();
    const auto le = [this](const char *nome) {
        QFile f(tempPath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    QByteArray primeiro = certificado("RUA DAS FLORES", "CENTRO");
    QByteArray segundo = certificado("AV BEIRA MAR", "IRACEMA");
    // The degree sign in code page 850.
    primeiro.replace('\xB0', '\xF8');
    segundo.replace('\xB0', '\xF8');
    EXPECT_EQ(le("args.txt"), QByteArray("-d matricial -o raw\n-d matricial -o raw\n"));
    EXPECT_EQ(le("job0.bin"), primeiro);
    EXPECT_EQ(le("job1.bin"), segundo);
    // A job per document and no further one: no trailing empty job is sent when the run ends.
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("job2.bin"))));
}

// A certificate of a property without insurance period: its dates print blank, and the page
// after it asks its question all the while it waits for the answer.
TEST_F(PreprintedWindowDbTest, EmptyDatesPrintBlankAndTheAnswerPageAsksItsQuestion)
{
    // The form has one line with "I" in column 1 and "F" in column 15, followed by the two date
    // fields in columns 3 and 17. The letters show that the line was printed even though the dates
    // stay blank.
    execAll({"INSERT INTO TAB_PRE (PRE_ISN, PRE_DES, PRE_TIP_REP, PRE_QTD_LIN, PRE_QTD_COL, PRE_TIP_CONF_IMP, PRE_TIP_SEQ, "
             "PRE_NUM_SEQ) VALUES (6, 'SEGURO DATAS', 3, 1, 30, 1, 0, 0)",
             "INSERT INTO TAB_CPI (CPI_ISN, PRE_ISN, CPI_NUM_LIN, CPI_NUM_COL, CPI_QTD_CARAC, CPI_TIP_CAMPO, CPI_DES_CONST, "
             "CPI_TIP_CAMPO_ESP, CPI_TIP_ALIN) VALUES (8, 6, 1, 1, 1, 1, 'I', 0, 0), (9, 6, 1, 3, 10, 3, NULL, 11, 0), "
             "(10, 6, 1, 15, 1, 1, 'F', 0, 0), (11, 6, 1, 17, 10, 3, NULL, 12, 0)"});
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(6);
    // A short interval, so that the four ticks watched below take about 40 ms.
    window->Timer1->setInterval(10);
    QString pergunta;
    QList<bool> visivel;   // the question at each tick of the blinking timer
    // The window is the context object, so the connection ends with it. The captured locals
    // outlive the run because the print click returns before they go out of scope.
    QObject::connect(window->Timer1, &QTimer::timeout, window.get(), [this, &visivel, &pergunta] {
        if (window->PaginaAtual() != u"Msg")
            return;
        pergunta = window->lbMsg->text();
        visivel << window->lbMsg->isVisible();
        // Answers on the fourth tick. Until then the run stays on the question page, which gives
        // four samples of the label.
        if (visivel.size() >= 4)
            window->BitBtn1->click();   // "Sim - Encerrar"
    });
    window->bbtImprimir->click();
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_EQ(pergunta, QStringLiteral("Documento foi impresso corretamente ?"));
    // Four entries exactly: a hidden label would put a false in the list, and a page that stayed
    // up after the answer would make the list longer.
    EXPECT_EQ(visivel, QList<bool>({true, true, true, true}));
    const QByteArray impresso = saida();
    EXPECT_FALSE(impresso.contains("1899")) << impresso.constData();
    EXPECT_TRUE(impresso.contains('I') && impresso.contains('F')) << impresso.constData();
    EXPECT_FALSE(impresso.contains('/')) << impresso.constData();   // blank, no date at all
    EXPECT_EQ(window->PaginaAtual(), QStringLiteral("PreImp"));
}

// Three questions for two properties: BitBtn2 prints the first property again, the next answer
// moves on to the second, and the same answer after the last document ends the run.
TEST_F(PreprintedWindowDbTest, ReprintPrintsTheSamePropertyAgain)
{
    exec(QStringLiteral("UPDATE TAB_PRE SET PRE_TIP_CONF_IMP = 1 WHERE PRE_ISN = 1"));
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(1);
    responde({"BitBtn2", "bbtSimProximo", "bbtSimProximo"});
    window->bbtImprimir->click();
    EXPECT_EQ(m_perguntas, 3);
    const QByteArray a = certificado("RUA DAS FLORES", "CENTRO");
    EXPECT_EQ(saida(), a + a + certificado("AV BEIRA MAR", "IRACEMA"));
    EXPECT_EQ(window->PaginaAtual(), QStringLiteral("PreImp"));
    // The progress bar is back at zero after the run, although three documents went through it.
    EXPECT_EQ(window->prgbProg->value(), 0);
}

// Three ways to stop after the first document. None of them may print the second property, and
// each must bring the window back to the page with the forms.
TEST_F(PreprintedWindowDbTest, AnswersThatEndTheRun)
{
    exec(QStringLiteral("UPDATE TAB_PRE SET PRE_TIP_CONF_IMP = 1 WHERE PRE_ISN = 1"));
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(1);
    for (const char *botao : {"BitBtn1", "BitBtn3", "bbtCancelar"}) {
        // Runs append to the target, so the file of the previous turn has to go before its content
        // can be compared with a single certificate.
        QFile::remove(m_saida);
        m_perguntas = 0;
        // Wrapped in a QByteArray to compare the characters; comparing the two pointers would say
        // nothing about the text.
        if (QByteArray(botao) == "bbtCancelar") {
            // The cancel button is on page "Imprimindo": the stop flag ends the wait.
            m_clique.reset();
            // Fires while the click below is still waiting, which is why it is armed first. It
            // calls the slot and not the button.
            QTimer::singleShot(20, window.get(), [this] { window->bbtCancelarClick(); });
            window->bbtImprimir->click();
        } else {
            responde({botao});
            window->bbtImprimir->click();
            EXPECT_EQ(m_perguntas, 1) << botao;
        }
        EXPECT_EQ(saida(), certificado("RUA DAS FLORES", "CENTRO")) << botao;
        EXPECT_EQ(window->PaginaAtual(), QStringLiteral("PreImp")) << botao;
    }
}

// Form 4 is offered by the mode but has no fields. The tree holds two properties, so a run that
// went on would report the error twice.
TEST_F(PreprintedWindowDbTest, FormWithoutFieldsHasNothingToPrint)
{
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(4);
    window->bbtImprimir->click();
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages.back().text, QStringLiteral("Não existem textos a serem impressos !!"));
    EXPECT_EQ(recorder->messages.back().caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(recorder->messages.size(), 1u);   // the run ends at the first document
    EXPECT_FALSE(QFileInfo::exists(m_saida));
}

// The directory in the path does not exist, so the file cannot be created.
TEST_F(PreprintedWindowDbTest, TargetThatCannotBeOpenedEndsTheRun)
{
    gPr2DesPortImpMat = tempPath(QStringLiteral("nao/existe.prn"));
    arvore();
    abre(TfrmImpressaoPreImpressos::ModoImoveis);
    escolhe(1);
    window->bbtImprimir->click();
    // Two messages with the same text and different captions for the one failed document; with two
    // properties in the tree, a run that went on would leave four. The text names "NOME", the
    // first text of the form.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Verifique se a impressao está em linha !! ")));
    EXPECT_TRUE(recorder->messages[0].text.endsWith(QStringLiteral(" .. Erro imprimindo texto \"..NOME..\"")))
        << recorder->messages[0].text.toStdString();
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(recorder->messages[1].text, recorder->messages[0].text);
    EXPECT_EQ(recorder->messages[1].caption, QStringLiteral("Erro !!"));
    EXPECT_EQ(window->PaginaAtual(), QStringLiteral("PreImp"));
}

TEST_F(PreprintedWindowDbTest, TextPrinterLaysOutTheTexts)
{
    struct Caso
    {
        const char *texto;
        int coluna;
        bool direita;
        int largura;
        const char *linha;
    };
    // On a line of 10, a text in column 3 starts after 2 blanks. Right-aligned with width 4 it is
    // first padded to 5, so "AB" gets 3 more blanks and ends at position 7, and 3 blanks fill the
    // line. In columns 0 and 1 the text stays bare, without shift or filling. A text longer than
    // width and line is kept whole: 12 letters in column 2 give 13 characters.
    const Caso casos[] = {
        {"AB", 1, true, 5, "AB"},
        {"AB", 0, false, 5, "AB"},
        {"AB", 3, true, 4, "     AB   "},
        {"AB", 3, false, 4, "  AB      "},
        {"ABCDEFGHIJKL", 2, true, 3, " ABCDEFGHIJKL"},
    };
    for (const Caso &c : casos) {
        TImprime imp(1);
        imp.AdicionaTexto(QString::fromLatin1(c.texto), 1, c.coluna, 10, c.direita, QStringLiteral(" "), c.largura, true);
        EXPECT_EQ(imp.Textos.front()->Texto, QString::fromLatin1(c.linha)) << c.texto << ' ' << c.coluna;
    }
}

// --- list modes --------------------------------------------------------------------------

TEST_F(PreprintedWindowDbTest, ReceiptChecksRefuseTheRun)
{
    rows().contract(20).tenant(7).unit(100);
    // Due a month before the receipt of the cases below and with no payment, this account is the
    // tenant's debt that the last case must find.
    rows().account(1).contract(20).property(100).person(7).due(QDate(2026, 1, 5)).value(Currency::fromUnits(100));
    struct Caso
    {
        int status;
        bool bloqueado, pagos, atrasados;
        const char *mensagem;
    };
    // Each case breaks one rule and leaves the other permissions on, so the message can come from
    // that rule alone: status 4, the blocked flag, status 5 without PermitePagos, and the overdue
    // account without PermiteAtrasados.
    const Caso casos[] = {
        {4, false, true, true,
         "Impressão não pode ser executada devido haver recibos\rbloqueados ou cancelados na consulta atual !!"},
        {0, true, true, true,
         "Impressão não pode ser executada devido haver recibos\rbloqueados ou cancelados na consulta atual !!"},
        {5, false, false, true, "Impressão não pode ser executada devido haver recibos \rquitados na consulta atual !!"},
        {0, false, true, false,
         "Impressão não pode ser executada devido haver inquilinos\rcom contas em atraso na consulta atual !!"},
    };
    for (const Caso &c : casos) {
        recorder->messages.clear();
        TRegRecibo r;
        r.Isn = 1;
        r.Contrato = 20;
        r.Vencimento = QDate(2026, 2, 5);
        r.Status = c.status;
        r.Bloqueado = c.bloqueado;
        abre(TfrmImpressaoPreImpressos::ModoRecibos);
        // The list holds addresses and not copies, so the receipt must stay alive as long as the
        // window may read it.
        window->Recibos = {&r};
        window->PermitePagos = c.pagos;
        window->PermiteAtrasados = c.atrasados;
        escolhe(2);
        window->bbtImprimir->click();
        ASSERT_EQ(recorder->messages.size(), 1u) << c.mensagem;
        EXPECT_EQ(recorder->messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Atenção !!"));
        // A refusal also closes the window with Rejected, unlike the errors during a run, which
        // return to the page with the forms.
        EXPECT_EQ(window->result(), int(QDialog::Rejected));
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(QFileInfo::exists(m_saida));
    }
}

// The refusal as the clerk reads it in the real box: each line of the message on a line of
// its own, not run into the next.
TEST_F(PreprintedWindowDbTest, TheBoxOfARefusalShowsEachLineOfItsMessage)
{
    rows().contract(20).tenant(7).unit(100);
    TRegRecibo r;
    r.Isn = 1;
    r.Contrato = 20;
    r.Vencimento = QDate(2026, 2, 5);
    r.Status = 4;
    abre(TfrmImpressaoPreImpressos::ModoRecibos);
    window->Recibos = {&r};
    escolhe(2);
    ui::WidgetSink caixas;
    // Real message boxes are shown from here on instead of being recorded. The sink is a local
    // object, so the recorder has to be set again before the test ends.
    ui::setSink(&caixas);
    QString mostrado;
    QTimer leitor;
    // A message box blocks the print click until it is closed, so its text has to be read from a
    // timer.
    leitor.setInterval(5);
    QObject::connect(&leitor, &QTimer::timeout, [&] {
        if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Qt gives the text label inside a QMessageBox this object name.
            if (auto *rotulo = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                mostrado = rotulo->text();
            caixa->accept();
        }
    });
    leitor.start();
    window->bbtImprimir->click();
    leitor.stop();
    ui::setSink(recorder.get());
    // The message is built with a carriage return, as the previous test shows; in the box it must
    // arrive as a line feed to break the line.
    EXPECT_EQ(mostrado, QStringLiteral("Impressão não pode ser executada devido haver recibos\n"
                                       "bloqueados ou cancelados na consulta atual !!"));
}

// A number is given when a document is confirmed, not when it is printed. The first receipt is
// confirmed and gets 7; the second is printed twice and gets 8 on its confirmation; the third is
// ended with BitBtn3 and gets none. Four documents therefore use two numbers, and the counter
// stands at 9.
TEST_F(PreprintedWindowDbTest, ReceiptsAreNumberedWhenConfirmed)
{
    TRegRecibo r1, r2, r3;
    r1.Isn = 11;
    r2.Isn = 12;
    r3.Isn = 13;
    // An earlier number of the first receipt goes.
    exec(QStringLiteral("INSERT INTO TAB_NPI (NPI_ISN, PRE_ISN, REP_ISN, NPI_NUM) VALUES (1, 2, 11, 3)"));
    abre(TfrmImpressaoPreImpressos::ModoRecibos);
    window->Recibos = {&r1, &r2, &r3};
    window->PermiteAtrasados = true;
    escolhe(2);
    responde({"bbtSimProximo", "BitBtn2", "bbtSimProximo", "BitBtn3"});
    window->bbtImprimir->click();
    EXPECT_EQ(m_perguntas, 4);
    EXPECT_EQ(saida(), QByteArray("R\r           \nR\r           \nR\r           \nR\r           \n"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PRE_ISN, REP_ISN, NPI_NUM FROM TAB_NPI ORDER BY REP_ISN")),
              QStringLiteral("2,11,7;2,12,8"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRE_NUM_SEQ FROM TAB_PRE WHERE PRE_ISN = 2")), QStringLiteral("9"));
}

// The first document is printed but not confirmed, so neither a number row is written nor the
// counter moved from 7.
TEST_F(PreprintedWindowDbTest, NothingIsNumberedAfterNoEnd)
{
    TRegRecibo r1;
    r1.Isn = 11;
    abre(TfrmImpressaoPreImpressos::ModoRecibos);
    window->Recibos = {&r1};
    window->PermiteAtrasados = true;
    escolhe(2);
    responde({"BitBtn3"});
    window->bbtImprimir->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_NPI")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRE_NUM_SEQ FROM TAB_PRE WHERE PRE_ISN = 2")), QStringLiteral("7"));
}

// Form 5 asks no question, so printing alone is enough to give number 3 and move the counter to 4.
TEST_F(PreprintedWindowDbTest, StatementsAreNumberedWithoutConfirmation)
{
    TRegPrestacaoContas p1;
    p1.Isn = 21;
    abre(TfrmImpressaoPreImpressos::ModoPrestacoes);
    window->Prestacoes = {&p1};
    escolhe(5);
    window->bbtImprimir->click();
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PRE_ISN, REP_ISN, NPI_NUM FROM TAB_NPI")), QStringLiteral("5,21,3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRE_NUM_SEQ FROM TAB_PRE WHERE PRE_ISN = 5")), QStringLiteral("4"));
}

TEST_F(PreprintedWindowDbTest, InvoicesAreCheckedNumberedAndDated)
{
    exec(QStringLiteral("INSERT INTO TAB_INF (INF_ISN, REP_ISN) VALUES (31, 1), (32, 2), (33, 3)"));
    TRegNotaFiscal n1, n2, n3;
    n1.Isn = 31;
    n1.Total = Currency::fromUnits(100);
    n2.Isn = 32;
    n2.Total = Currency::fromUnits(50);
    n3.Isn = 33;   // unchecked, zero: passed over
    abre(TfrmImpressaoPreImpressos::ModoNotas);
    // The zero invoice stands between the two checked ones. An unchecked entry must be passed over
    // before the check for zero amounts, or this run would be refused, and it must not use up a
    // number.
    window->Notas = {{&n1, true}, {&n3, false}, {&n2, true}};
    escolhe(3);
    // With the date asked for and none given, nothing happens.
    gPr2TipDigDatNf = true;
    // An empty optional stands for a prompt that was cancelled.
    window->PedeDataNotaFiscal = [] { return std::optional<QDate>(); };
    window->bbtImprimir->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Data não informada !!"));
    EXPECT_EQ(recorder->messages[0].caption, QStringLiteral("Processo interrompido !!"));
    window->PedeDataNotaFiscal = [] { return std::optional<QDate>(QDate(2026, 11, 30)); };
    window->bbtImprimir->click();
    // Still the one message of the cancelled attempt; the second attempt adds none.
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(saida(), QByteArray("N\r           \nN\r           \n"));
    EXPECT_EQ(rowsText(QStringLiteral("SELECT PRE_ISN, INF_ISN, NPI_NUM FROM TAB_NPI ORDER BY INF_ISN")),
              QStringLiteral("3,31,40;3,32,41"));
    // The number is kept on the invoice row as well as in TAB_NPI, and the invoice that was passed
    // over keeps a null.
    EXPECT_EQ(rowsText(QStringLiteral("SELECT INF_ISN, INF_NUM_NF FROM TAB_INF ORDER BY INF_ISN")),
              QStringLiteral("31,40;32,41;33,null"));
    const QString data = scalar(QStringLiteral("SELECT INF_DAT_EMI_NF FROM TAB_INF WHERE INF_ISN = 32"));
    // Accepts both spellings of the date, since the column comes back as text.
    EXPECT_TRUE(data.contains(QStringLiteral("2026-11-30")) || data.contains(QStringLiteral("30/11/2026"))) << data.toStdString();
    // The caller's own object is updated along with the row, so a list on screen can show the
    // number without being loaded again.
    EXPECT_EQ(n1.NumeroNF, 40);
    EXPECT_EQ(n1.DataEmissao, QDate(2026, 11, 30));
    // Printed invoices are refused the next time.
    window->bbtImprimir->click();
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Impressão não pode ser executada devido haver registros zerados \r"
                                                         "ou já vinculados a Notas Fiscais impressas !!"));
}

// The invoice date asked through the window's own prompt: the clerk types the date and
// confirms, and the invoice is printed and stored with it; cancelled, nothing is printed.
TEST_F(PreprintedWindowDbTest, TheInvoiceDateIsTypedInTheWindowsOwnPrompt)
{
    exec(QStringLiteral("INSERT INTO TAB_INF (INF_ISN, REP_ISN) VALUES (31, 1)"));
    TRegNotaFiscal nota;
    nota.Isn = 31;
    nota.Total = Currency::fromUnits(100);
    abre(TfrmImpressaoPreImpressos::ModoNotas);
    window->Notas = {{&nota, true}};
    escolhe(3);
    gPr2TipDigDatNf = true;
    // A local helper that hides the fixture's responde(): this one answers the date prompt, not
    // the question page.
    const auto responde = [](bool confirma) {
        // Created on the heap because it must outlive this call; it deletes itself once it has
        // found the prompt.
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, confirma] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QStringLiteral("dlgDataNotaFiscal"))
                return;
            // Stopped before any key is sent, so that one call answers one prompt.
            timer->stop();
            timer->deleteLater();
            auto *data = modal->findChild<QDateEdit *>(QStringLiteral("edtDataNota"));
            ASSERT_NE(data, nullptr);
            if (confirma) {
                data->setFocus();
                // Typing starts in the day section. The editor moves on when a section is full, so
                // the eight digits fill day 30, month 11 and year 2026.
                data->setSelectedSection(QDateTimeEdit::DaySection);
                QTest::keyClicks(data, QStringLiteral("30112026"));
                QTest::keyClick(modal, Qt::Key_Return);
            } else {
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        timer->start();
    };
    // Armed before the click, because the prompt is modal and the click does not return until it
    // is closed.
    responde(false);
    window->bbtImprimir->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Data não informada !!"));
    EXPECT_EQ(saida(), QByteArray());
    responde(true);
    window->bbtImprimir->click();
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(nota.DataEmissao, QDate(2026, 11, 30));
    const QString data = scalar(QStringLiteral("SELECT INF_DAT_EMI_NF FROM TAB_INF WHERE INF_ISN = 31"));
    EXPECT_TRUE(data.contains(QStringLiteral("2026-11-30")) || data.contains(QStringLiteral("30/11/2026"))) << data.toStdString();
}

TEST_F(PreprintedWindowDbTest, PropertySearchOpensTheWindow)
{
    // The window is opened here through the registry of property tools, so abre() is not used and
    // the fixture's own window stays null.
    fgRegistraImpressaoPreImpressos();
    EXPECT_TRUE(fgFerramentaImoveisDisponivel(QStringLiteral("TfrmImpressaoPreImpressos")));
    arvore();
    PedidoAbreFerramentaImoveis p;
    p.arvore = m_arvore.get();
    p.quantidade = 2;
    p.modo = 3;
    // Runs once the opened dialog's event loop is turning. Rejecting the dialog there is what lets
    // the call below return, with false as its result.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *j = qobject_cast<TfrmImpressaoPreImpressos *>(w); j && j->isVisible()) {
                EXPECT_EQ(j->Modo, int(TfrmImpressaoPreImpressos::ModoImoveis));
                EXPECT_EQ(j->ArvoreImoveis->topLevelItemCount(), 2);
                j->reject();
            }
    });
    EXPECT_FALSE(fgAbreFerramentaImoveis(QStringLiteral("TfrmImpressaoPreImpressos"), QStringLiteral("Impressão de Pré-Impressos"), p));
    EXPECT_TRUE(recorder->messages.empty());
    // Takes the entry out again, so that the registration does not reach tests that run later in
    // the same program.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmImpressaoPreImpressos"), nullptr);
}

} // namespace
