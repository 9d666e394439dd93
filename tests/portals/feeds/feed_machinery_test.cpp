// What the feed windows share: the photo address, the texts, the child values and photo
// groups of a property, the document that keeps its placeholders and writes the code page
// its model declares.

#include "portals/feeds/feed_document.h"
#include "portals/feeds/feed_machinery.h"
#include "support/feed_files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Exercises the shared pieces of the feeds, from single texts up to whole XML files. The text
// functions are called directly; the element functions build small FeedElement trees in memory,
// where a single space marks a child not yet filled. The document tests write a model to a
// temporary folder, load it, change the tree, save it and compare the bytes or load it again.
// Loading must come first, because the model decides the encoding of what is saved.
TEST(FeedMachineryTest, PhotoAddressFromTheTemplate)
{
    // The bracketed part is replaced whatever name it holds. A template without brackets gets the
    // photo name in front, so "/sufixo" gives "a.jpg/sufixo".
    const struct { const char *modelo, *esperado; } casos[] = {
        {"base/[x]/suffix", "base/a.jpg/suffix"},
        {"http://h/fotos/[foto]", "http://h/fotos/a.jpg"},
        {"/sufixo", "a.jpg/sufixo"},
        {"", "a.jpg"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(MontaUrlFoto(QString::fromLatin1(c.modelo), QStringLiteral("a.jpg")), QString::fromLatin1(c.esperado))
            << c.modelo;
}

// Money is rounded to two decimals and has thousands separators: 1234567.891 becomes 1.234.567,89.
// Plain numbers have no separators, and a whole value loses its decimals, so 5000 stays "5000".
TEST(FeedMachineryTest, MoneyAndNumberTexts)
{
    EXPECT_EQ(fgTextoMoedaFeed(Currency::fromUnits(1500)), QStringLiteral("1.500,00"));
    EXPECT_EQ(fgTextoMoedaFeed(*Currency::parse(QStringLiteral("1234567.891"))), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(fgTextoNumeroFeed(*Currency::parse(QStringLiteral("72.25"))), QStringLiteral("72,25"));
    EXPECT_EQ(fgTextoNumeroFeed(Currency::fromUnits(5000)), QStringLiteral("5000"));
}

TEST(FeedMachineryTest, DocumentKeepsPlaceholdersAndWritesItsCodePage)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("f.xml"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<R xmlns:q=\"urn:q\" a=\"x&amp;y\">\n  <I>\n    <A> </A>\n    <B>S\xe3o</B>\n  </I>\n</R>\n");
    f.close();
    FeedDocument doc;
    QString erro;
    ASSERT_TRUE(doc.Carrega(caminho, &erro)) << erro.toStdString();
    // A text made only of blanks must survive loading, since it is the placeholder.
    EXPECT_EQ(doc.Raiz()->Filho(QStringLiteral("I"))->Filho(QStringLiteral("A"))->texto, QStringLiteral(" "));
    doc.Raiz()->Adiciona(QStringLiteral("C"), QStringLiteral("2 € < 3"));
    ASSERT_TRUE(doc.Grava(caminho, &erro));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The euro sign does not exist in ISO-8859-1 and is written as the character reference
    // &#8364;, while the "ã" stays one byte. The added element is indented like its neighbours.
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<R xmlns:q=\"urn:q\" a=\"x&amp;y\">\n  <I>\n    <A> </A>\n"
                                      "    <B>S\xe3o</B>\n  </I>\n  <C>2 &#8364; &lt; 3</C>\n</R>\n"));
}

// Every value, in either code page, in a leaf or an attribute, goes through one rule: a
// vertical tab (Word's Shift+Enter) is a line break, what XML 1.0 cannot carry (and DEL, C1)
// is dropped; the file reads back strictly with the value's ordinary characters kept.
TEST(FeedMachineryTest, ValuesWithControlCharactersGiveWellFormedXml)
{
    // The length 5 in the NUL case takes in the terminator too, so that text has two NULs to drop.
    // Surrogates are dropped only when they stand alone; the pair that forms one character is
    // kept. XML reads a raw CR LF as LF, so the line break case checks that the CR is not lost.
    const struct { QString valor, lido; } casos[] = {
        {QStringLiteral("Sala\u000B2 quartos"), QStringLiteral("Sala\n2 quartos")},
        {QStringLiteral("a\u0001b\u001Fc"), QStringLiteral("abc")},
        {QString::fromUtf16(u"n\u0000ul", 5), QStringLiteral("nul")},
        {QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("y"), QStringLiteral("xy")},
        {QStringLiteral("d\u007Fe\u0085f\u009Fg"), QStringLiteral("defg")},
        {QStringLiteral("s") + QChar(0xD800) + QStringLiteral("t") + QChar(0xDC00), QStringLiteral("st")},
        {QStringLiteral("linha\r\noutra\ttab"), QStringLiteral("linha\r\noutra\ttab")},
        {QStringLiteral("São € ") + QString::fromUcs4(U"\U0001F600"), QStringLiteral("São € ") + QString::fromUcs4(U"\U0001F600")},
    };
    for (const char *codificacao : {"ISO-8859-1", "UTF-8"}) {
        for (const auto &c : casos) {
            QTemporaryDir pasta;
            const QString caminho = pasta.filePath(QStringLiteral("f.xml"));
            feedEscreve(caminho, QByteArray("<?xml version=\"1.0\" encoding=\"") + codificacao + "\"?>\n<R>\n</R>\n");
            FeedDocument doc;
            QString erro;
            ASSERT_TRUE(doc.Carrega(caminho, &erro)) << erro.toStdString();
            // Adiciona returns the new element, so the same value is placed in its text and in an
            // attribute.
            doc.Raiz()->Adiciona(QStringLiteral("T"), c.valor)->atributos.append({QStringLiteral("a"), c.valor});
            ASSERT_TRUE(doc.Grava(caminho, &erro)) << erro.toStdString();
            const QByteArray bytes = feedConteudo(caminho);
            // The reading back below compares only the element text; the attribute is covered by
            // this check of the whole file.
            EXPECT_EQ(feedErroXml(bytes), QString()) << codificacao << " " << bytes.toStdString();
            FeedDocument lido;
            ASSERT_TRUE(lido.Carrega(caminho, &erro)) << codificacao << " " << erro.toStdString();
            EXPECT_EQ(lido.Raiz()->Filho(QStringLiteral("T"))->texto, c.lido) << codificacao << " " << bytes.toStdString();
        }
    }
}

// The feed goes through the one safe writer: a symbolic link under the feed's name is
// refused and what it points to, outside the folder, stays as it was.
TEST(FeedMachineryTest, LinkUnderTheFeedNameIsRefused)
{
    QTemporaryDir pasta, fora;
    const QString alvo = fora.filePath(QStringLiteral("alheio.txt"));
    feedEscreve(alvo, "alheio");
    const QString caminho = pasta.filePath(QStringLiteral("f.xml"));
    ASSERT_TRUE(QFile::link(alvo, caminho));
    FeedDocument doc;
    QString erro;
    // The model has its own name, so loading does not go through the link and the failure can only
    // come from saving.
    feedEscreve(pasta.filePath(QStringLiteral("m.xml")), "<R/>");
    ASSERT_TRUE(doc.Carrega(pasta.filePath(QStringLiteral("m.xml")), &erro)) << erro.toStdString();
    EXPECT_FALSE(doc.Grava(caminho, &erro));
    EXPECT_TRUE(erro.contains(caminho)) << erro.toStdString();
    EXPECT_EQ(feedConteudo(alvo), QByteArray("alheio"));
    // The link itself must remain; replacing it with a regular file would also have left the
    // target unchanged.
    EXPECT_TRUE(QFileInfo(caminho).isSymLink());
}

TEST(FeedMachineryTest, BrokenDocumentIsRefused)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("f.xml"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<R><I></R>");
    f.close();
    FeedDocument doc;
    QString erro;
    EXPECT_FALSE(doc.Carrega(caminho, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST(FeedMachineryTest, ChildValuesKeepOrReplaceThePlaceholder)
{
    FeedElement imovel;
    imovel.Adiciona(QStringLiteral("A"), QStringLiteral(" "));
    imovel.Adiciona(QStringLiteral("B"), QStringLiteral(" "));
    imovel.Adiciona(QStringLiteral("C"), QStringLiteral(" "));
    fgDefineFilhoFeed(&imovel, "A", QString());                 // null: the placeholder stays
    fgDefineFilhoFeed(&imovel, "B", fgValorFeed(QString()));    // a stored null is written empty
    fgDefineFilhoFeed(&imovel, "C", QStringLiteral("x"));
    EXPECT_EQ(imovel.Filho(QStringLiteral("A"))->texto, QStringLiteral(" "));
    EXPECT_TRUE(imovel.Filho(QStringLiteral("B"))->texto.isEmpty());
    // isEmpty is true for a null string as well. The two differ here: null means "leave the
    // placeholder", so a stored null must be turned into an empty text that is not null.
    EXPECT_FALSE(imovel.Filho(QStringLiteral("B"))->texto.isNull());
    EXPECT_EQ(imovel.Filho(QStringLiteral("C"))->texto, QStringLiteral("x"));
    EXPECT_EQ(fgValorFeed(QStringLiteral("y")), QStringLiteral("y"));
}

TEST(FeedMachineryTest, PhotosGoUnderOneGroupWithTheirMarks)
{
    const QList<FotoFeed> fotos = {{QStringLiteral("a.jpg"), 1, 10, QString()}, {QStringLiteral("b.jpg"), 0, 11, QString()}};
    // The mark for a changed photo is optional, so the same photos are added with and without it.
    for (const bool alterada : {false, true}) {
        FeedElement imovel;
        fgAdicionaFotosFeed(&imovel, {}, QStringLiteral("http://h/[f]"), alterada);
        EXPECT_EQ(imovel.Filho(QStringLiteral("Fotos")), nullptr) << "no photo, no group";
        fgAdicionaFotosFeed(&imovel, fotos, QStringLiteral("http://h/[f]?v=1"), alterada);
        // The earlier call without photos left nothing behind, so the group is the only child.
        ASSERT_EQ(imovel.filhos.size(), 1u);
        const FeedElement *grupo = imovel.Filho(QStringLiteral("Fotos"));
        ASSERT_NE(grupo, nullptr);
        ASSERT_EQ(grupo->filhos.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const FeedElement &f = *grupo->filhos[i];
            QStringList nomes;
            for (const auto &filho : f.filhos)
                nomes << filho->nome + QLatin1Char('=') + filho->texto;
            const QString nome = fotos[int(i)].nome;
            QStringList esperado = {QStringLiteral("NomeArquivo=") + nome,
                                    QStringLiteral("URLArquivo=http://h/") + nome + QStringLiteral("?v=1")};
            // The lists are compared in order: this mark belongs between the address and
            // Principal.
            if (alterada)
                esperado << QStringLiteral("Alterada=1");
            esperado << QStringLiteral("Principal=") + QString::number(fotos[int(i)].principal);
            EXPECT_EQ(nomes, esperado) << alterada;
        }
    }
}

TEST(FeedMachineryTest, ElementWithPlaceholderChildrenLeavesOutTheNamesAsked)
{
    static const char *const filhos[] = {"CodigoImovel", "QtdSuites", "QtdDormitorios", "Observacao"};
    // Names to leave out that match no child, the empty one included, have no effect, and the
    // remaining children keep their order.
    const struct { std::initializer_list<const char *> omitidos; QStringList esperados; } casos[] = {
        {{}, {"CodigoImovel", "QtdSuites", "QtdDormitorios", "Observacao"}},
        {{"QtdSuites", ""}, {"CodigoImovel", "QtdDormitorios", "Observacao"}},
        {{"QtdSuites", "QtdDormitorios"}, {"CodigoImovel", "Observacao"}},
        {{"Inexistente"}, {"CodigoImovel", "QtdSuites", "QtdDormitorios", "Observacao"}},
    };
    for (const auto &c : casos) {
        FeedElement raiz;
        FeedElement *e = fgAdicionaElementoFeed(&raiz, "Imovel", filhos, c.omitidos);
        ASSERT_EQ(raiz.filhos.size(), 1u);
        EXPECT_EQ(e->nome, QStringLiteral("Imovel"));
        QStringList nomes;
        for (const auto &f : e->filhos) {
            nomes << f->nome;
            // New children start with the placeholder, which a null value passed to
            // fgDefineFilhoFeed later leaves in place.
            EXPECT_EQ(f->texto, QStringLiteral(" ")) << f->nome.toStdString();
        }
        EXPECT_EQ(nomes, c.esperados);
    }
}

TEST(FeedMachineryTest, TypeNamesMatchWithoutRegardToCaseOnly)
{
    EXPECT_TRUE(fgMesmoNomeFeed(QStringLiteral("APARTAMENTO"), "apartamento"));
    EXPECT_TRUE(fgMesmoNomeFeed(QStringLiteral("Casa de Condominio"), "casa de condominio"));
    // Only case is ignored: an accent still makes a different name, and a null name does not
    // match.
    EXPECT_FALSE(fgMesmoNomeFeed(QStringLiteral("Sítio"), "sitio"));
    EXPECT_FALSE(fgMesmoNomeFeed(QString(), "casa"));
    // The folder comes from the model's path and only the file name is exchanged.
    EXPECT_EQ(fgArquivoAoLadoModeloFeed(QStringLiteral("/dados/modelos/zap.xml"), QStringLiteral("ImoveisZAP.xml")),
              QStringLiteral("/dados/modelos/ImoveisZAP.xml"));
}
