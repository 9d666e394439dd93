/*
 * Checks small lookups around a property, such as its condominium, branch, suspension reason and
 * district zone, plus one update, the photo size limit and the loading of the company logo.
 * PropertyLookupsDbTest seeds a few linked rows and calls the lookups with keys that exist, exist
 * with null columns, or do not exist. LogoDbTest stores one picture in the parameters table and
 * writes two to files, with sizes that reveal which one was loaded. Both fixtures read the server
 * date during SetUp, since the log file name is derived from it.
 */
#include "support/db_fixture.h"

#include "core/dialogs/logo.h"
#include "core/dialogs/report_preview.h"
#include "core/lookups/property_lookups.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QBuffer>
#include <QFile>
#include <QPrintPreviewDialog>

// The lookups write into a caller's string and differ in what they do when no row is found: some
// empty it, some leave it, and one stores a fixed word. The tests start from the text "antes" to
// tell these apart.
class PropertyLookupsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, CDM_VAL, CDM_VAL_TAX_LIXO) "
                            "VALUES (4, 'EDIFÍCIO SOL', 350.2575, 12.5)"));
        // Exists with no name, amounts or manager, to compare null columns with the missing
        // condominium 99.
        exec(QStringLiteral("INSERT INTO TAB_CDM (CDM_ISN) VALUES (5)"));
        exec(QStringLiteral("INSERT INTO TAB_FIL (FIL_ISN, FIL_NOM, FIL_DES_SIG, FIL_DES_MAIL) "
                            "VALUES (2, 'São João', 'SJ', 'Filial.SJ@Agencia.COM.BR')"));
        exec(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN, FIL_ISN, CDM_ISN, IMO_VAL_CDM) VALUES (10, 2, 4, 410.1)"));
        exec(QStringLiteral("INSERT INTO TAB_IMO (IMO_ISN) VALUES (11)"));
        exec(QStringLiteral("INSERT INTO TAB_SEC (SEC_ISN, SEC_DES) VALUES (1, 'ZONA NORTE')"));
        exec(QStringLiteral("INSERT INTO TAB_BSC (BSC_ISN, SEC_ISN, BAI_ISN) VALUES (1, 1, 30)"));
        exec(QStringLiteral("INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES (1, 'REFORMA')"));
        exec(QStringLiteral("INSERT INTO TAB_MSI (MSI_ISN, MSI_DES) VALUES (2, 'PEDIDO DO PROPRIETÁRIO')"));
        fgPegaDataServidor();   // read once, so the log lines of a closed connection have their stamp
    }
    // Adds one suspension movement; a motivo of 0 or less is stored as a null reason, which is how
    // the tests represent a reactivation.
    void suspensao(int isn, int imo, const QDateTime &quando, int motivo)
    {
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_SUS (SUS_ISN, IMO_ISN, SUS_DAT_MOV, MSI_ISN) VALUES (:pIsn, :pImo, :pDat, :pMsi)"));
        q.param(QStringLiteral("pIsn")) = isn;
        q.param(QStringLiteral("pImo")) = imo;
        q.param(QStringLiteral("pDat")) = quando;
        if (motivo > 0)
            q.param(QStringLiteral("pMsi")) = motivo;
        else
            q.param(QStringLiteral("pMsi")) = nullptr;
        q.execSql();
    }
    // Gives an empty string when the log file cannot be opened, so a missing log shows up as
    // failed text checks rather than as a crash.
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(PropertyLookupsDbTest, CondominiumValuesAndName)
{
    // Currency keeps four decimals, so 350.2575 is 3502575 in raw units with nothing lost.
    EXPECT_EQ(fgPegaValorPadraoCondominio(4), Currency::fromRaw(3502575));
    EXPECT_EQ(fgPegaTaxaLixoCondominio(4), Currency::fromRaw(125000));
    // The property's own IMO_VAL_CDM, 410.1, is returned, not the 350.2575 of its condominium 4.
    EXPECT_EQ(fgPegaValorCondominioImovel(10), Currency::fromRaw(4101000));
    const struct { int isn; Currency valor; Currency lixo; } semValor[] = {{5, {}, {}}, {99, {}, {}}};
    for (const auto &c : semValor) {
        EXPECT_EQ(fgPegaValorPadraoCondominio(c.isn), c.valor) << c.isn;
        EXPECT_EQ(fgPegaTaxaLixoCondominio(c.isn), c.lixo) << c.isn;
    }
    EXPECT_EQ(fgPegaValorCondominioImovel(11), Currency());
    EXPECT_EQ(fgPegaValorCondominioImovel(99), Currency());

    QString nome = QStringLiteral("antes");
    fgPegaNomeCondominio(4, nome);
    EXPECT_EQ(nome, QStringLiteral("EDIFÍCIO SOL"));
    // Here a missing row empties the string, unlike fgPegaDadosCondominio, which leaves its
    // arguments alone.
    fgPegaNomeCondominio(99, nome);
    EXPECT_EQ(nome, QString());
}

TEST_F(PropertyLookupsDbTest, CondominiumContacts)
{
    // The stored phones are bare digits. The lookup drops the leading 0 and puts a hyphen before
    // the last four digits, so 08532241100 becomes 853224-1100 and 32241199 becomes 3224-1199.
    exec(QStringLiteral("INSERT INTO TAB_PES (PES_ISN, PES_NOM, PES_NUM_FON) VALUES (8, 'ADMINISTRADORA LAR', '08532241100')"));
    exec(QStringLiteral("INSERT INTO TAB_CDM (CDM_ISN, CDM_NOM, PES_ISN, CDM_NOM_SIND, CDM_DES_FON_1) "
                        "VALUES (6, 'RESIDENCIAL MAR', 8, 'JOSÉ', '32241199')"));
    const struct { int cdm; QStringList esperado; } casos[] = {
        {6, {"RESIDENCIAL MAR", "ADMINISTRADORA LAR", "853224-1100", "JOSÉ", "3224-1199"}},
        {5, {"", "", "", "", ""}},                          // no manager, no phones
        {99, {"a", "b", "c", "d", "e"}},                    // no condominium: left as they were
    };
    // Five different starting letters make it visible if an argument is changed or if two of them
    // are swapped.
    for (const auto &c : casos) {
        QString nome = "a", adm = "b", foneAdm = "c", sindico = "d", foneSindico = "e";
        fgPegaDadosCondominio(c.cdm, nome, adm, foneAdm, sindico, foneSindico);
        EXPECT_EQ((QStringList{nome, adm, foneAdm, sindico, foneSindico}), c.esperado) << c.cdm;
    }
}

TEST_F(PropertyLookupsDbTest, TheReasonOfTheLatestSuspension)
{
    QString motivo = QStringLiteral("antes");
    fgPegaMotivoSuspensaoImovel(10, motivo);
    EXPECT_EQ(motivo, QString());                          // never suspended

    // Two rows could mislead the lookup: movement 3 is the newest for property 10 but has no
    // reason, and movement 4 is newer still but belongs to property 11. The answer must come from
    // movement 2, the latest of property 10 that has a reason.
    suspensao(1, 10, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), 1);
    suspensao(2, 10, QDateTime(QDate(2025, 6, 1), QTime(9, 0)), 2);
    suspensao(3, 10, QDateTime(QDate(2025, 9, 1), QTime(9, 0)), 0);   // a reactivation has no reason
    suspensao(4, 11, QDateTime(QDate(2026, 1, 1), QTime(9, 0)), 1);
    fgPegaMotivoSuspensaoImovel(10, motivo);
    EXPECT_EQ(motivo, QStringLiteral("PEDIDO DO PROPRIETÁRIO"));
}

TEST_F(PropertyLookupsDbTest, BranchOfAPropertyAndItsTexts)
{
    EXPECT_EQ(fgBuscaFilialImovel(10), 2);
    EXPECT_EQ(fgBuscaFilialImovel(11), 0);
    EXPECT_EQ(fgBuscaFilialImovel(99), 0);

    // The abbreviation is returned as stored, the e-mail in lower case and the name without
    // accents, São João becoming Sao Joao.
    const struct { int fil; const char *sigla; const char *email; const char *nome; } casos[] = {
        {2, "SJ", "filial.sj@agencia.com.br", "Sao Joao"},
        {7, "antes", "antes", "antes"},                    // no row: left as they were
    };
    for (const auto &c : casos) {
        QString sigla = QStringLiteral("antes"), email = sigla, nome = sigla;
        fgPegaSiglaFilial(c.fil, sigla);
        fgPegaEmailFilial(c.fil, email);
        fgPegaNomeFilial(c.fil, nome);
        EXPECT_EQ(sigla, QString::fromUtf8(c.sigla)) << c.fil;
        EXPECT_EQ(email, QString::fromUtf8(c.email)) << c.fil;
        EXPECT_EQ(nome, QString::fromUtf8(c.nome)) << c.fil;
    }
}

TEST_F(PropertyLookupsDbTest, ZoneOfADistrict)
{
    QString zona;
    fgPegaZonaBairro(30, zona);
    EXPECT_EQ(zona, QStringLiteral("ZONA NORTE"));
    // A district with no zone gives the word NENHUM, not an empty string. A failed query is
    // different again and leaves the argument unchanged, as the error test below shows.
    fgPegaZonaBairro(31, zona);
    EXPECT_EQ(zona, QStringLiteral("NENHUM"));
}

TEST_F(PropertyLookupsDbTest, ChargesWhileAvailable)
{
    EXPECT_TRUE(fgGravaEncargosImovelDisponivel(10, 1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMO_TIP_LANC_ENC_DISP FROM TAB_IMO WHERE IMO_ISN = 10")), QStringLiteral("1"));
    // Property 11 must keep its null, which shows the update is limited to the given key.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT IMO_TIP_LANC_ENC_DISP FROM TAB_IMO WHERE IMO_ISN = 11")).isEmpty());
    EXPECT_TRUE(fgGravaEncargosImovelDisponivel(10, 0));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMO_TIP_LANC_ENC_DISP FROM TAB_IMO WHERE IMO_ISN = 10")), QStringLiteral("0"));
}

// Despite the test's name, a failure does not match the no-row result everywhere: the zone lookup
// stores NENHUM for a missing row but leaves the text alone when the query fails.
TEST_F(PropertyLookupsDbTest, ErrorsAreLoggedAndGiveTheNoRowValue)
{
    db().close();
    QString nome = QStringLiteral("antes"), sigla = nome, email = nome, filial = nome, zona = nome, motivo = nome;
    QString dados = nome;
    // One variable can stand for all five outputs because none of them may be written after a
    // failure.
    fgPegaDadosCondominio(4, dados, dados, dados, dados, dados);
    EXPECT_EQ(dados, QStringLiteral("antes"));
    EXPECT_EQ(fgPegaValorPadraoCondominio(4), Currency());
    EXPECT_EQ(fgPegaValorCondominioImovel(10), Currency());
    EXPECT_EQ(fgPegaTaxaLixoCondominio(4), Currency());
    fgPegaNomeCondominio(4, nome);
    fgPegaMotivoSuspensaoImovel(10, motivo);
    EXPECT_EQ(fgBuscaFilialImovel(10), 0);
    fgPegaSiglaFilial(2, sigla);
    fgPegaEmailFilial(2, email);
    fgPegaNomeFilial(2, filial);
    fgPegaZonaBairro(30, zona);
    EXPECT_FALSE(fgGravaEncargosImovelDisponivel(10, 1));
    // The condominium name and the suspension reason end up empty on failure, while the branch
    // texts and the zone keep what the caller had.
    EXPECT_EQ(nome, QString());
    EXPECT_EQ(motivo, QString());
    EXPECT_EQ(sigla, QStringLiteral("antes"));
    EXPECT_EQ(email, QStringLiteral("antes"));
    EXPECT_EQ(filial, QStringLiteral("antes"));
    EXPECT_EQ(zona, QStringLiteral("antes"));
    EXPECT_TRUE(recorder->empty());

    const QString texto = log();
    for (const char *linha : {" Erro capturando valor padrao de um condominio !!! ",
                              " Erro capturando valor cadastrado de condominio para o imovel !!! ",
                              " Erro capturando valor padrao de taxa de lixo de um condominio !!! ",
                              " Erro capturando nome do condominio do imovel .. ",
                              " Erro capturando dados do condominio .. ",
                              "Erro buscando ultimo motivo de suspensao de imovel .. ",
                              " Erro capturando filial do imovel ..",
                              " Erro capturando sigla da filial passada como parametro ..",
                              " Erro capturando e-mail da filial do imovel ..",
                              " Erro capturando nome da filial do imovel ..",
                              " Erro setando valor para o campo .. \" Nao lancar encargos quando imovel disponivel \" .."})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(linha))) << linha;
    // Twelve calls fail above and eleven messages are checked by text; the zone lookup is covered
    // only by this total, which also catches a call that logs twice.
    EXPECT_EQ(texto.count(QStringLiteral(" / usuario: ")), 12);
}

TEST_F(PropertyLookupsDbTest, PhotosLargerThan300KB)
{
    // The limit is 300 * 1024 = 307200 bytes and the comparison is strict, so a photo of exactly
    // that size is not large and one more byte makes it so.
    const struct { qint64 bytes; bool grande; } casos[] = {{307200, false}, {307201, true}, {0, false}};
    for (const auto &c : casos) {
        const QString arquivo = tempPath(QStringLiteral("foto%1.jpg").arg(c.bytes));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(c.bytes, 'x'));
        // Closing flushes the buffered bytes, so the size measured on disk is the full one.
        f.close();
        EXPECT_EQ(fgVerificaTamanhoImagem(arquivo), c.grande) << c.bytes;
    }
    // A file that does not exist counts as not large rather than as an error.
    EXPECT_FALSE(fgVerificaTamanhoImagem(tempPath(QStringLiteral("nao_existe.jpg"))));
}

// The three pictures differ in size, 40x20 in the table, 30x10 in the small file and 60x20 in the
// medium one, so the size alone identifies the source.
class LogoDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Query q;
        q.sql(QStringLiteral("INSERT INTO TAB_PRM (PRM_ISN, PRM_IMG_LOG) VALUES (1, :pImg)"));
        q.param(QStringLiteral("pImg")) = png(Qt::blue, 40, 20);
        q.execSql();
        pequena = arquivo(QStringLiteral("logopequena.jpg"), Qt::red, 30, 10);
        media = arquivo(QStringLiteral("logomedia.jpg"), Qt::green, 60, 20);
        fgPegaDataServidor();
    }
    void TearDown() override
    {
        // Both paths are globals; left set, they would send a later test to a file instead of the
        // table.
        gPr5DesArqLogoPeq.clear();
        gPr5DesArqLogoMed.clear();
        DbTest::TearDown();
    }
    static QByteArray png(Qt::GlobalColor cor, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(cor);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return bytes;
    }
    QString arquivo(const QString &nome, Qt::GlobalColor cor, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(cor);
        const QString path = tempPath(nome);
        img.save(path, "JPG");
        return path;
    }
    QString pequena, media;
};

TEST_F(LogoDbTest, WhereTheLogoComesFrom)
{
    // Kind 0 uses the small file and kind 1 the medium one. Neither borrows the other's file: kind
    // 0 with just a medium file, or kind 1 with just a small one, goes to the table. In these
    // cases autoSize and stretch are on for the table picture and off for a file.
    const struct { const char *caso; bool temPequena; bool temMedia; int tipo; QSize tamanho; bool ajustes; } casos[] = {
        {"no file named: the table", false, true, 0, {40, 20}, true},
        {"kind 0: the small file", true, true, 0, {30, 10}, false},
        {"kind 1: the medium file", true, true, 1, {60, 20}, false},
        {"kind 1 without a medium file: the table", true, false, 1, {40, 20}, true},
        {"another kind: the table", true, true, 2, {40, 20}, true},
    };
    for (const auto &c : casos) {
        gPr5DesArqLogoPeq = c.temPequena ? pequena : QString();
        gPr5DesArqLogoMed = c.temMedia ? media : QString();
        // Created anew in each pass so that flags set by a table case do not carry over into a
        // file case.
        ImagemRelatorio imagem;
        fgCarregaLogomarca(imagem, c.tipo);
        EXPECT_EQ(imagem.picture.size(), c.tamanho) << c.caso;
        EXPECT_EQ(imagem.autoSize, c.ajustes) << c.caso;
        EXPECT_EQ(imagem.stretch, c.ajustes) << c.caso;
    }
    // Falling back to the table is normal behaviour, so none of the cases above may have created a
    // log file.
    EXPECT_FALSE(QFile::exists(workDir() + fgNomeArquivoLog(fgPegaDataServidor())));
}

TEST_F(LogoDbTest, AnUnreadableFileIsLogged)
{
    gPr5DesArqLogoPeq = tempPath(QStringLiteral("sumiu.jpg"));
    ImagemRelatorio imagem;
    imagem.picture = QImage(5, 5, QImage::Format_RGB32);
    fgCarregaLogomarca(imagem, 0);
    // A named file that cannot be read does not lead to the table: the picture keeps its 5x5 size
    // instead of becoming 40x20.
    EXPECT_EQ(imagem.picture.size(), QSize(5, 5));
    QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(" Erro carregando logomarca da empresa .. "));
    EXPECT_TRUE(recorder->empty());
}

TEST_F(LogoDbTest, AnEmptyParametersTableGivesNoPicture)
{
    exec(QStringLiteral("DELETE FROM TAB_PRM"));
    ImagemRelatorio imagem;
    // The earlier picture must be cleared when the table has no row, whereas an unreadable file
    // leaves it in place.
    imagem.picture = QImage(5, 5, QImage::Format_RGB32);
    fgCarregaLogomarca(imagem, 0);
    EXPECT_TRUE(imagem.picture.isNull());
}

TEST_F(LogoDbTest, TheOpenReportPreviewIsAdjustedAfterwards)
{
    QPrintPreviewDialog preview;
    // The dialog is not passed to fgCarregaLogomarca, so it must carry this name before the call
    // that is expected to maximize it.
    preview.setObjectName(QString::fromLatin1(kNomePreviewRelatorio));
    ImagemRelatorio imagem;
    fgCarregaLogomarca(imagem, 0);
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
}
