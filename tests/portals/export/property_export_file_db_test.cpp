// The fixed-width property export file byte for byte against the golden file beside this
// test (its date field stands for the server's date), the field rules, and a failed run
// that leaves the previous file in place.

#include "support/builders.h"
#include "support/db_fixture.h"
#include "support/full_disk.h"
#include "support/recorder.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "platform/db/query.h"
#include "portals/export/property_export_file.h"
#include "properties/tree/result_tree.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Exports a small set of properties to a fixed-width text file and compares it with a golden file,
// then record by record. The fixture seeds the database and builds a tree widget that lists the
// same properties; the export window takes the tree as its list and the database supplies the
// rest, such as the rent. The fixture also replaces several global settings and restores them
// after each test. The remaining tests cover the field formatting functions, an empty list, two
// kinds of failed run and the window's components.
QByteArray exportaConteudo(const QString &caminho)
{
    QFile f(caminho);
    // A file that cannot be opened gives a marker text instead of no bytes, so a missing file
    // never compares equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The text must be a valid amount, since the parse result is dereferenced without a check.
Currency exportaDinheiro(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

} // namespace

// Texts are padded with blanks on the right and numbers with zeros on the left, but both are cut
// on the right: "12345" in four places becomes "1234", losing its last digit. An empty number
// gives zeros.
TEST(PropertyExportFieldsTest, TextNumberAmountAndSwitchRules)
{
    EXPECT_EQ(fgCampoTextoExportacao(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(fgCampoTextoExportacao(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(fgCampoNumeroExportacao(QStringLiteral("123"), 4), QStringLiteral("0123"));
    EXPECT_EQ(fgCampoNumeroExportacao(QStringLiteral("12345"), 4), QStringLiteral("1234"));
    EXPECT_EQ(fgCampoNumeroExportacao(QString(), 2), QStringLiteral("00"));
    // Amounts are written in hundredths without a separator: 12.5 becomes 1250 and fills nine
    // places as 000001250. Half a hundredth is rounded up, so 0.005 gives 00001.
    const struct
    {
        const char *valor;
        int largura;
        const char *esperado;
    } valores[] = {{"9.99", 13, "0000000000999"}, {"0", 13, "0000000000000"}, {"12.5", 9, "000001250"},
                   {"1250", 13, "0000000125000"}, {"0.005", 5, "00001"}};
    for (const auto &c : valores)
        EXPECT_EQ(fgCampoValorExportacao(exportaDinheiro(c.valor), c.largura), QString::fromLatin1(c.esperado)) << c.valor;
    EXPECT_EQ(fgCampoSimNaoExportacao(1), QStringLiteral("1"));
    // The switch is not "anything but zero": 2 counts as no.
    EXPECT_EQ(fgCampoSimNaoExportacao(2), QStringLiteral("0"));
    EXPECT_EQ(fgCampoSimNaoExportacao(0), QStringLiteral("0"));
}

// Holds the seeded properties in two forms, rows and tree items, that must agree on their Isn. The
// tree belongs to the fixture, so its items live as long as the test.
class PropertyExportFileDbTest : public FrozenClockDbTest
{
protected:
    void SetUp() override
    {
        FrozenClockDbTest::SetUp();
        // The current globals are saved before being overwritten; TearDown puts these copies back.
        m_cnpj = gCnpjEmpresa;
        m_nome = gNomeAdministradora;
        m_codigo = gCodigoEmpresaExportacao;
        m_condominio = gPr3CodDescValCondAgeIma;
        gCnpjEmpresa = QStringLiteral("12.345.678/0001-95");
        gNomeAdministradora = QStringLiteral("IMOBILIÁRIA ÁGUA VIVA LTDA");
        gCodigoEmpresaExportacao = QStringLiteral("77");
        // This is the DSC_ISN of the CONDOMINIO row seeded below. Characteristic 9 refers to that
        // row, and property 1 has 350.5 stored under characteristic 9.
        gPr3CodDescValCondAgeIma = 9;
        QDir().mkpath(tempPath(QStringLiteral("saida")));
        // The export folder comes from this parameter row, so it has to name the same folder that
        // was just created and that arquivo() reads.
        rows().row("TAB_PRM").set("PRM_ISN", 1).set("PRM_DES_DIR_OUT", tempPath(QStringLiteral("saida")));
        rows().person(7).name(QStringLiteral("JOÃO DA SILVA")).cpf(QStringLiteral("283.746.519-46"));
        rows().adminContract(10);
        // The rows hang together by their numbers: TAB_IMC gives a property a value for a TAB_CAR
        // characteristic, which takes its description from TAB_DSC. Several rows name property 1
        // before adiciona inserts it, so the seed relies on that reference not being checked at
        // insert. Of the three photos, the one with IMI_TIP_EXIB 0 gets no record, which leaves
        // the two "05" records the golden test expects.
        execAll({
            "INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 10, 7, 100)",
            "INSERT INTO TAB_TOS (TOS_ISN, TOS_DES) VALUES (1, 'APARTAMENTO')",
            "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TOS_ISN) VALUES (1, 'Apartamento', 1)",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_COD_EXP_OUTROS) VALUES (1, 'QUARTOS', 'quarto')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES, DSC_COD_EXP_OUTROS) VALUES (2, 'VAGAS', 'vagas_garagem')",
            "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (3, 'A'), (4, 'B'), (5, 'C'), (9, 'CONDOMINIO')",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (1, 1, 1, 2, 0)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (2, 1, 2, 2, 0)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (3, 1, 3, 4, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (4, 1, 4, 4, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (5, 1, 5, 4, 1)",
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_TIP, CAR_TIP_NET) VALUES (9, 1, 9, 5, 0)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_QTD) VALUES (1, 1, 1, 3), (2, 1, 2, 12)",
            "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_VAL) VALUES (3, 1, 9, 350.5)",
            "INSERT INTO TAB_IMI (IMI_ISN, IMO_ISN, IMI_NOM, IMI_DES, IMI_NUM, IMI_TIP_DEST, IMI_TIP_EXIB) VALUES "
            "(1, 1, 'fachada.jpg', 'Fachada do prédio', 2, 1, 1), (2, 1, 'sala.jpg', 'Sala', 1, 0, 1), "
            "(3, 1, 'oculta.jpg', 'Oculta', 3, 0, 0)",
        });
        // Two characteristics texts: 3 items making 255 characters, and 300.
        const QString a(100, u'a'), b(100, u'b');
        // The raw texts add up to 100 + 100 + 45 = 245 characters; joining the three items adds
        // 10, which gives 255. The longer last text of property 3 brings 290 to 300 in the same
        // way.
        caracteristicas(2, a, b, QString(45, u'c'));
        caracteristicas(3, a, b, QString(45, u'c') + QString(45, u'd'));

        //        imóvel status fin número    aluguel
        adiciona(1, 4, 1, QStringLiteral("123"), "9.99");
        adiciona(2, 4, 1, QStringLiteral("12345"), "0");
        adiciona(3, 2, 4, QStringLiteral("7"), "1250");
        adiciona(4, 5, 1, QStringLiteral("9"), "800");   // rented: not exported
        // Must follow adiciona, because an UPDATE before the row exists would change nothing. Only
        // property 1 gets contract 10 and through it an owner. The CR LF inside the detail text
        // would split a record if it were written as it is.
        exec(QStringLiteral("UPDATE TAB_IMO SET CTA_ISN = 10, IMO_VAL_ARE = 72.5, IMO_DES_COM = 'APTO 302', "
                            "IMO_DES_BAI = 'ALDEOTA', IMO_COD_ESP = 'AP-01', IMO_TIP_DEST = 1, IMO_TIP_DEST_PRIM_PAG = 1, "
                            "IMO_TIP_USAR_TXT_DET = 1, IMO_DES_TXT_DET = 'Nascente,\r\nvista para o mar', "
                            "IMO_DES_TXT_DET_2 = 'Próximo à praia' WHERE IMO_ISN = 1"));
        // Highlighted with both highlight texts empty.
        exec(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_DEST = 1 WHERE IMO_ISN = 2"));
    }
    // The globals outlive the fixture, so tests that run later in the same process would otherwise
    // see these values.
    void TearDown() override
    {
        gCnpjEmpresa = m_cnpj;
        gNomeAdministradora = m_nome;
        gCodigoEmpresaExportacao = m_codigo;
        gPr3CodDescValCondAgeIma = m_condominio;
        FrozenClockDbTest::TearDown();
    }

    // Stores three texts for a property under characteristics 3, 4 and 5, the ones seeded with
    // CAR_TIP_NET 1.
    void caracteristicas(int imoIsn, const QString &a, const QString &b, const QString &c)
    {
        // Numbers start after ten times the property: property 2 gets 21 to 23 and property 3 gets
        // 31 to 33, clear of each other and of the seeded rows 1 to 3.
        int isn = 10 * imoIsn;
        for (const auto &[car, texto] : {std::pair{3, a}, std::pair{4, b}, std::pair{5, c}}) {
            Query q;
            q.sql(QStringLiteral("INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, IMC_DES) VALUES (:i, :m, :c, :d)"));
            q.param(QStringLiteral("i")) = ++isn;
            q.param(QStringLiteral("m")) = imoIsn;
            q.param(QStringLiteral("c")) = car;
            q.param(QStringLiteral("d")) = texto;
            q.execSql();
        }
    }

    // Adds one property to both the database and the tree. Calls append to the tree, so their
    // order is the order of the properties in the file.
    void adiciona(int isn, int status, int fin, const QString &numero, const char *aluguel)
    {
        rows().property(isn).type(1).purpose(fin).status(status).rent(exportaDinheiro(aluguel))
            .street(QStringLiteral("RUA DAS FLORES %1").arg(isn)).set(QStringLiteral("IMO_NUM_END"), numero);
        // The tree object carries neither rent nor street, so those can reach the file only from
        // the database.
        auto imovel = std::make_unique<clImovel>();
        imovel->Isn = isn;
        imovel->Tipo = 1;
        imovel->Status = status;
        imovel->Finalidade = fin;
        imovel->Numero = numero;
        // The tree owns the new item through its Qt parent, and the property object is handed over
        // with the move.
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(imovel));
    }

    QString arquivo() const { return tempPath(QStringLiteral("saida/imoveis_velmaro.txt")); }

    // The golden file with the server's date in place of its "DDMMYYYY".
    QByteArray golden(const char *nome) const
    {
        QByteArray g = exportaConteudo(QStringLiteral(ZORVAN_SOURCE_DIR "/tests/portals/export/golden/") + QLatin1String(nome));
        // The date has eight characters like the placeholder, so the replacement does not shift
        // the columns.
        return g.replace("DDMMYYYY", fgPegaDataServidor().toString(QStringLiteral("ddMMyyyy")).toLatin1());
    }

    QTreeWidget arvore;
    QString m_cnpj, m_nome, m_codigo;
    int m_condominio = 0;
};

TEST_F(PropertyExportFileDbTest, WritesTheGoldenFile)
{
    TfrmGeracaoDadosImoveisExportacao janela;
    janela.ArvoreImoveis = &arvore;
    // The tree holds four properties, the rented one included, although only three are exported.
    janela.QuantidadeImoveis = 4;
    ASSERT_TRUE(janela.GeraArquivoExportacao());
    const QByteArray bytes = exportaConteudo(arquivo());
    EXPECT_EQ(bytes, golden("imoveis_velmaro.txt"));

    // The widths of the records, whatever their content.
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 13);   // 12 records and the empty rest after the last CR LF
    EXPECT_TRUE(linhas.last().isEmpty());
    QStringList tipos;
    // Stops one short of the end, since the last element is the empty rest and has no CR. Type
    // "04" has no width check in the loop because its length varies; it is checked below.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        ASSERT_TRUE(linhas[i].endsWith('\r')) << i;
        const QByteArray r = linhas[i].chopped(1);
        tipos << QString::fromLatin1(r.left(2));
        const int largura = r.size();
        if (r.startsWith("01")) {
            EXPECT_EQ(largura, 69);
        } else if (r.startsWith("02")) {
            EXPECT_EQ(largura, 497);
        } else if (r.startsWith("03")) {
            EXPECT_EQ(largura, 512);
        } else if (r.startsWith("05")) {
            EXPECT_EQ(largura, 77);
        } else if (r.startsWith("06")) {
            // The closing record counts three properties in six digits and twelve records in six
            // more, itself and the header included.
            EXPECT_EQ(r, "06000003000012");
        }
    }
    // The header is followed by property 1 (02 03 04 05 05), property 2 (02 03 04) and property 3
    // (02 04), then the closing record. The rented property leaves no trace.
    EXPECT_EQ(tipos.join(u' '), QStringLiteral("01 02 03 04 05 05 02 03 04 02 04 06"));
    // The highlighted property with empty texts: "03" and 510 blanks.
    EXPECT_EQ(linhas[7].chopped(1), "03" + QByteArray(510, ' '));
    // 255 characters of characteristics: 2 + 255 + 255 blanks; 300: 2 + 255 + 45.
    EXPECT_EQ(linhas[8].chopped(1).size(), 512);
    EXPECT_TRUE(linhas[8].chopped(1).endsWith(QByteArray(255, ' ')));
    // The second block is not padded when it holds the remaining 45 characters, so this record is
    // 302 bytes long, against 512 for exactly 255 characters.
    EXPECT_EQ(linhas[10].chopped(1).size(), 2 + 255 + 45);
    // Street numbers: "123" -> "0123", "12345" -> "1234"; rents 9,99 and 0; an owner-less
    // property has blanks for its owner.
    EXPECT_EQ(linhas[1].mid(123, 4), "0123");
    EXPECT_EQ(linhas[6].mid(123, 4), "1234");
    EXPECT_EQ(linhas[1].mid(256, 13), "0000000000999");
    EXPECT_EQ(linhas[6].mid(256, 13), "0000000000000");
    // The CPF loses its punctuation and is padded from 11 digits to the 14 places of the field.
    EXPECT_EQ(linhas[1].mid(9, 14), "28374651946   ");
    // The file is in Latin-1, one byte per character: 13 for the name and 27 blanks fill the 40
    // places.
    EXPECT_EQ(linhas[1].mid(23, 40), QByteArray("JO\xC3O DA SILVA") + QByteArray(27, ' '));
    EXPECT_EQ(linhas[9].mid(9, 54), QByteArray(54, ' '));
}

TEST_F(PropertyExportFileDbTest, AnEmptyTreeGivesTheHeaderAndTheClosingRecord)
{
    QTreeWidget vazia;
    TfrmGeracaoDadosImoveisExportacao janela;
    janela.ArvoreImoveis = &vazia;
    ASSERT_TRUE(janela.GeraArquivoExportacao());
    const QByteArray bytes = exportaConteudo(arquivo());
    // The header is 69 bytes plus CR LF, hence 71. The closing record then counts no property and
    // two records, the header and itself.
    EXPECT_EQ(bytes, golden("imoveis_velmaro.txt").left(71) + "06000000000002\r\n");
}

TEST_F(PropertyExportFileDbTest, AFailedRunLeavesThePreviousFile)
{
    QFile anterior(arquivo());
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior\r\n");
    anterior.close();
    // A listed property the database no longer has fails the run after others were written.
    auto sumido = std::make_unique<clImovel>();
    sumido->Isn = 999;
    // The same status as the exported properties 1 and 2, so the item is not passed over as the
    // rented one is.
    sumido->Status = 4;
    fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(sumido));
    TfrmGeracaoDadosImoveisExportacao janela;
    janela.ArvoreImoveis = &arvore;
    EXPECT_FALSE(janela.GeraArquivoExportacao());
    EXPECT_EQ(exportaConteudo(arquivo()), QByteArray("anterior\r\n"));
    // The previous file must be the only one in the folder: a partly written one may not stay
    // behind.
    EXPECT_EQ(QDir(tempPath(QStringLiteral("saida"))).entryList(QDir::Files), QStringList{QStringLiteral("imoveis_velmaro.txt")});
    // The button tells the user.
    janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->click();
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Processamento não executado !!"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
}

TEST_F(PropertyExportFileDbTest, AFullDiskLeavesThePreviousFile)
{
    FullDisk disco(tempPath(QStringLiteral("saida")));
    // The previous file is written while there is still room; the disk is filled only just before
    // the export.
    QFile anterior(arquivo());
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior\r\n");
    anterior.close();
    TfrmGeracaoDadosImoveisExportacao janela;
    janela.ArvoreImoveis = &arvore;
    disco.fill();
    // The result is kept in a variable so that the space is released before anything is checked.
    const bool feito = janela.GeraArquivoExportacao();
    disco.release();
    EXPECT_FALSE(feito);
    EXPECT_EQ(exportaConteudo(arquivo()), QByteArray("anterior\r\n"));
}

TEST_F(PropertyExportFileDbTest, TheWindowByItsComponents)
{
    TfrmGeracaoDadosImoveisExportacao janela;
    EXPECT_EQ(janela.objectName(), QStringLiteral("TfrmGeracaoDadosImoveisExportacao"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Geração de dados de imóveis para exportação"));
    // The record counter starts as nine zeros, before any export has run.
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("stxQtdReg"))->text(), QStringLiteral("000000000"));
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("lbRegistros"))->text(), QStringLiteral("Registros inseridos.....:"));
    EXPECT_TRUE(janela.findChild<QPushButton *>(QStringLiteral("bbtAtualizar"))->isDefault());
    for (const char *nome : {"bbtCancelar", "bbtFechar"})
        EXPECT_NE(janela.findChild<QPushButton *>(QString::fromLatin1(nome)), nullptr);
}
