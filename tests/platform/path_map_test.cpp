// The path map: Windows folders and files of the parameters as local paths, the map as the
// private settings give it, and file names joined inside a folder.

#include "support/db_fixture.h"

#include "platform/files/path_map.h"
#include "platform/settings/private_settings.h"

#include <QDir>
#include <QFile>

namespace {

// Builds a small tree with names in mixed case under one root, in a folder of the test's own. The
// Windows texts below often differ from it in case, so a result spelled as on the disk shows that
// the real name was looked up.
class PathMapTest : public ZorvanTest
{
protected:
    void SetUp() override
    {
        ZorvanTest::SetUp();
        root = tempPath(QStringLiteral("raiz"));
        for (const char *d : {"velmaro/MODELOS", "velmaro/Fotos", "rede/Fotos/Casas", "fotos", "c/Temp"})
            QDir().mkpath(root + u'/' + QLatin1String(d));
        QFile f(root + QStringLiteral("/velmaro/MODELOS/Contrato.docx"));
        // Opening it for writing is enough to create it, empty; the tests need its name and not
        // its content. If this fails, googletest skips the test body but still runs TearDown().
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        // The variable has to go before the reload, which would otherwise read it again and leave
        // this test's map to the tests that follow.
        qunsetenv("ZORVAN_PATH_MAP");
        reloadPrivateSettings();
        ZorvanTest::TearDown();
    }

    QString root;
};

} // namespace

TEST_F(PathMapTest, TurnsTheParameterTextsIntoLocalPaths)
{
    // The entries are untidy on purpose: blanks around ";" and "=", slashes for backslashes, a
    // prefix in lower case with a separator at its end, and a whole drive. arg() puts the root in
    // place of each %1.
    const QList<files::PathPrefix> map = files::parsePathMap(
        QStringLiteral("C:\\VELMARO=%1/velmaro; \\\\SERVIDOR\\velmaro = %1/rede ;c:/velmaro/fotos/=%1/fotos;D:\\=%1/c")
            .arg(root));
    ASSERT_EQ(map.size(), 4);
    // The %1 stays open here and each row fills in its own value: the message quotes the parameter
    // as it was written, not a converted path.
    const QString naoMapeada =
        QStringLiteral("A pasta %1 do parâmetro PRM_DES_DIR_MOD não tem correspondente nesta máquina; configure paths/map");
    const QString sai = QStringLiteral(
        "A pasta %1 do parâmetro PRM_DES_DIR_MOD sai da pasta que lhe corresponde nesta máquina; corrija o parâmetro");
    struct Case
    {
        const char *what;
        QString value;
        QString path;   // relative to the root unless it starts with '/'
        QString error;
    };
    // The prefix is compared without regard to case or kind of separator, and the rest is then
    // looked up on the disk: "c:\Velmaro\modelos\" gives velmaro and then finds MODELOS, keeping
    // the separator at the end. C:\VELMARO\Fotos\x.jpg fits two entries, and the longer one sends
    // it to fotos/x.jpg. C:\VELMAROS fits none, because a prefix has to end where a folder name
    // ends. A ".." is fine while the path stays within the mapped folder: MODELOS\..\..\x goes one
    // level down and two up, so it is refused.
    const Case cases[] = {
        {"drive letter", "C:\\VELMARO\\MODELOS\\", "velmaro/MODELOS/", {}},
        {"no trailing separator", "C:\\VELMARO\\MODELOS", "velmaro/MODELOS", {}},
        {"the folder in another case", "c:\\Velmaro\\modelos\\", "velmaro/MODELOS/", {}},
        {"a file in another case", "C:\\VELMARO\\modelos\\CONTRATO.DOCX", "velmaro/MODELOS/Contrato.docx", {}},
        {"the prefix alone", "c:\\velmaro", "velmaro", {}},
        {"UNC", "\\\\SERVIDOR\\velmaro\\fotos\\casas\\", "rede/Fotos/Casas/", {}},
        {"mixed slashes and case", "//servidor/VELMARO\\FOTOS/Casas\\a.jpg", "rede/Fotos/Casas/a.jpg", {}},
        {"doubled separators", "C:\\\\VELMARO\\\\MODELOS", "velmaro/MODELOS", {}},
        {"longest prefix", "C:\\VELMARO\\Fotos\\x.jpg", "fotos/x.jpg", {}},
        {"a whole folder name only", "C:\\VELMAROS\\MODELOS\\", {}, naoMapeada.arg("C:\\VELMAROS\\MODELOS\\")},
        {"a missing folder keeps its case", "C:\\VELMARO\\Novo\\Saida\\", "velmaro/Novo/Saida/", {}},
        {"a whole drive", "d:\\TEMP\\", "c/Temp/", {}},
        {"blanks around", "  C:\\VELMARO\\MODELOS\\  ", "velmaro/MODELOS/", {}},
        {"local path", "/srv/velmaro/modelos/", "/srv/velmaro/modelos/", {}},
        {"local path with a Windows separator", "/srv/velmaro\\modelos\\", "/srv/velmaro/modelos/", {}},
        {"empty", "  ", "", {}},
        {"unmapped drive", "E:\\VELMARO\\MODELOS\\", {}, naoMapeada.arg("E:\\VELMARO\\MODELOS\\")},
        {"unmapped server", "\\\\OUTRO\\velmaro\\", {}, naoMapeada.arg("\\\\OUTRO\\velmaro\\")},
        {"relative", "modelos\\", {}, naoMapeada.arg("modelos\\")},
        {".. inside the folder", "C:\\VELMARO\\MODELOS\\..\\Fotos", "velmaro/Fotos", {}},
        {".. escape", "C:\\VELMARO\\..\\WINDOWS\\", {}, sai.arg("C:\\VELMARO\\..\\WINDOWS\\")},
        {".. escape later", "C:\\VELMARO\\MODELOS\\..\\..\\x", {}, sai.arg("C:\\VELMARO\\MODELOS\\..\\..\\x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const files::LocalPath p =
            files::localPathOf(QStringLiteral("PRM_DES_DIR_MOD"), c.value, files::ParameterKind::Folder, map);
        EXPECT_EQ(p.error, c.error);
        // Relative paths are put under the root: "velmaro/MODELOS/" becomes root +
        // "/velmaro/MODELOS/". Refused rows, the empty parameter and paths that begin with "/" are
        // compared as they stand.
        const QString expected = c.error.isEmpty() && !c.path.isEmpty() && !c.path.startsWith(u'/') ? root + u'/' + c.path
                                                                                                     : c.path;
        EXPECT_EQ(p.path, expected);
        // An empty parameter counts as ok() too: it gives an empty path and no error.
        EXPECT_EQ(p.ok(), c.error.isEmpty());
    }

    // A file parameter names itself as one.
    EXPECT_EQ(files::localPathOf(QStringLiteral("PR3_DES_ARQ_XML_ZAP"), QStringLiteral("F:\\zap.xml"),
                                 files::ParameterKind::File, map)
                  .error,
              QStringLiteral("O arquivo F:\\zap.xml do parâmetro PR3_DES_ARQ_XML_ZAP não tem correspondente nesta "
                             "máquina; configure paths/map"));
    // Without a map every Windows path is refused and a local one still works.
    EXPECT_FALSE(files::localPathOf(QStringLiteral("PRM_DES_DIR_MOD"), QStringLiteral("C:\\VELMARO\\"),
                                    files::ParameterKind::Folder, {})
                     .ok());
    // A local path needs no entry in the map and comes back unchanged.
    EXPECT_EQ(files::localPathOf(QStringLiteral("PRM_DES_DIR_MOD"), root, files::ParameterKind::Folder, {}).path, root);
}

// A symbolic link inside the mapped folder that leads out of it leaves the folder as a ".."
// would (also a link that leads nowhere yet, where a file would be made); a link that stays
// inside, and a mapped folder that is itself a link, are followed. A NUL would cut the path
// where the system reads it: it is refused.
TEST_F(PathMapTest, LinksOutOfTheFolderAndNulsAreRefused)
{
    // This folder lies beside the root and not below it, so whatever leads there has left every
    // mapped folder.
    const QString fora = tempPath(QStringLiteral("fora"));
    QDir().mkpath(fora);
    // An ASSERT can only return from a function without a result, which the lambda is; it leaves
    // the lambda and not the test.
    const auto liga = [](const QString &alvo, const QString &link) {
        ASSERT_TRUE(QFile::link(alvo, link)) << link.toStdString();
    };
    liga(fora, root + QStringLiteral("/velmaro/Saida"));
    // The target is never created, so there is no file to find behind this link: the link itself
    // has to be examined.
    liga(fora + QStringLiteral("/segredo.docx"), root + QStringLiteral("/velmaro/MODELOS/Modelo.docx"));
    // A relative target is resolved from the folder that holds the link: velmaro/Fotos/../MODELOS
    // is velmaro/MODELOS, still inside.
    liga(QStringLiteral("../MODELOS"), root + QStringLiteral("/velmaro/Fotos/Atalho"));
    liga(root + QStringLiteral("/velmaro"), root + QStringLiteral("/ligada"));
    // The second entry maps a drive to a folder that is itself a link to the first one's folder.
    const QList<files::PathPrefix> map =
        files::parsePathMap(QStringLiteral("C:\\VELMARO=%1/velmaro;E:\\=%1/ligada").arg(root));
    ASSERT_EQ(map.size(), 2);
    const QString sai = QStringLiteral(
        "O arquivo %1 do parâmetro PRM_DES_ARQ sai da pasta que lhe corresponde nesta máquina; corrija o parâmetro");
    const QString nulo = QStringLiteral("O arquivo %1 do parâmetro PRM_DES_ARQ tem um caractere nulo; corrija o parâmetro");
    struct Case
    {
        const char *what;
        QString value;
        QString path;   // relative to the root
        QString error;
    };
    // Links that are followed keep their own name in the result: E:\MODELOS gives ligada/MODELOS
    // and not velmaro/MODELOS. "saida" in lower case must be matched to the link Saida before it
    // can be seen to lead out. The texts with a NUL are put together from parts, since a plain C
    // string would end there; the message shows a blank in its place and still quotes what
    // follows, here ".exe". A local path is checked for a NUL as well, although it does not use
    // the map.
    const Case cases[] = {
        {"a folder that is a link out", "C:\\VELMARO\\Saida\\x.txt", {}, sai.arg("C:\\VELMARO\\Saida\\x.txt")},
        {"the link out itself", "C:\\VELMARO\\saida", {}, sai.arg("C:\\VELMARO\\saida")},
        {"a file that is a link out, not there yet", "C:\\VELMARO\\MODELOS\\Modelo.docx", {},
         sai.arg("C:\\VELMARO\\MODELOS\\Modelo.docx")},
        {"a link that stays inside", "C:\\VELMARO\\Fotos\\Atalho\\Contrato.docx", "velmaro/Fotos/Atalho/Contrato.docx",
         {}},
        {"a mapped folder that is a link", "E:\\MODELOS\\Contrato.docx", "ligada/MODELOS/Contrato.docx", {}},
        {"a NUL", QStringLiteral("C:\\VELMARO\\MODELOS\\Contrato.docx") + QChar(0) + QStringLiteral(".exe"), {},
         nulo.arg("C:\\VELMARO\\MODELOS\\Contrato.docx .exe")},
        {"a NUL in a local path", QStringLiteral("/srv/velmaro/a") + QChar(0) + QStringLiteral("b"), {},
         nulo.arg("/srv/velmaro/a b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const files::LocalPath p =
            files::localPathOf(QStringLiteral("PRM_DES_ARQ"), c.value, files::ParameterKind::File, map);
        EXPECT_EQ(p.error, c.error);
        // A refusal leaves the path empty, so no half-converted path comes with the error.
        EXPECT_EQ(p.path, c.path.isEmpty() ? QString() : root + u'/' + c.path);
    }
}

TEST_F(PathMapTest, AnEntryThatCannotBeUsedIsAProblemOfTheSettings)
{
    struct Case
    {
        QString text;
        int entries;
        QStringList problems;
    };
    const QString problema = QStringLiteral("A configuração paths/map (ou ZORVAN_PATH_MAP) tem uma entrada inválida: "
                                            "\"%1\"; use PASTA_DO_WINDOWS=/pasta/local, separadas por ';'.");
    // Nothing between two ";" is no entry and no problem. A bad entry is reported and dropped
    // while the good ones stay: "=/a;C:\B=/b" gives one entry and one problem. The local side has
    // to be an absolute path, and a Windows side that is only a separator names no folder.
    const Case cases[] = {
        {"", 0, {}},
        {" ; C:\\A=/a ;; ", 1, {}},
        {"C:\\A", 0, {problema.arg("C:\\A")}},
        {"=/a;C:\\B=/b", 1, {problema.arg("=/a")}},
        {"C:\\A=a/relativa", 0, {problema.arg("C:\\A=a/relativa")}},
        {"C:\\A=", 0, {problema.arg("C:\\A=")}},
        {"\\=/raiz", 0, {problema.arg("\\=/raiz")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList problems;
        EXPECT_EQ(files::parsePathMap(c.text, &problems).size(), c.entries);
        EXPECT_EQ(problems, c.problems);
    }

    // The same check has to reach the settings when the text comes from the variable; the reload
    // is needed because the variable is set after the fixture has started.
    qputenv("ZORVAN_PATH_MAP", "C:\\VELMARO=relativa");
    reloadPrivateSettings();
    EXPECT_EQ(privateSettings().problems, QStringList{problema.arg("C:\\VELMARO=relativa")});
}

TEST_F(PathMapTest, TheSettingOrItsVariableGivesTheMapOfTheProgram)
{
    QFile f(privateSettingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Once C++ has read the literal, the backslashes stand in the file as a user would type them.
    // Reading it must therefore not take them for escapes, nor the ";" for the start of a comment,
    // or the server entry checked below would be lost.
    f.write(QStringLiteral("[paths]\nmap=C:\\VELMARO=%1/velmaro;\\\\SERVIDOR\\velmaro=%1/rede\n").arg(root).toUtf8());
    // Closed first, so that the whole text is in the file before the reload reads it.
    f.close();
    QFile::setPermissions(privateSettingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    reloadPrivateSettings();
    EXPECT_TRUE(privateSettings().problems.isEmpty());
    // Server and share match in another case, and "fotos" is found as Fotos below rede.
    EXPECT_EQ(files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), QStringLiteral("\\\\servidor\\VELMARO\\fotos\\")).path,
              root + QStringLiteral("/rede/Fotos/"));

    // The variable wins over the file.
    qputenv("ZORVAN_PATH_MAP", QStringLiteral("C:\\VELMARO=%1/fotos").arg(root).toUtf8());
    reloadPrivateSettings();
    EXPECT_EQ(files::localFile(QStringLiteral("PRM_DES_DIR_MOD"), QStringLiteral("C:\\Velmaro\\a.jpg")).path,
              root + QStringLiteral("/fotos/a.jpg"));
    // The variable replaces the whole map and is not merged with it: the server entry, which the
    // file still holds, no longer applies.
    EXPECT_FALSE(files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), QStringLiteral("\\\\SERVIDOR\\velmaro\\")).ok());
}

TEST_F(PathMapTest, ANameFromElsewhereStaysInsideItsFolder)
{
    const QString pasta = root + QStringLiteral("/velmaro");
    const QString fora = tempPath(QStringLiteral("fora"));
    QDir().mkpath(fora);
    QFile segredo(fora + QStringLiteral("/segredo.jpg"));
    // Here the file outside does exist, so vi9.jpg is a link to a real file while vi10.jpg leads
    // to nothing; both have to be refused.
    ASSERT_TRUE(segredo.open(QIODevice::WriteOnly));
    segredo.close();
    const auto liga = [](const QString &alvo, const QString &link) {
        ASSERT_TRUE(QFile::link(alvo, link)) << link.toStdString();
    };
    liga(fora, pasta + QStringLiteral("/Saida"));
    liga(fora + QStringLiteral("/segredo.jpg"), pasta + QStringLiteral("/Fotos/vi9.jpg"));
    liga(fora + QStringLiteral("/novo.jpg"), pasta + QStringLiteral("/Fotos/vi10.jpg"));
    liga(QStringLiteral("../MODELOS"), pasta + QStringLiteral("/Fotos/Atalho"));
    struct Case
    {
        const char *what;
        QString folder;
        QString name;
        QString path;   // relative to the folder; empty when refused
    };
    // A separator at the start of a name does not make it absolute: "\Fotos\vi123.jpg" is looked
    // up below the folder. A drive letter is refused, and so is an empty folder, which would
    // otherwise leave the name relative to wherever the program runs. "fotos\VI10.jpg" differs in
    // case from the link on the disk, so the names have to be matched first and the link examined
    // afterwards; otherwise it would pass as a new file.
    const Case cases[] = {
        {"plain name", pasta, "carta.txt", "carta.txt"},
        {"another case", pasta, "modelos\\contrato.DOCX", "MODELOS/Contrato.docx"},
        {"a leading separator", pasta + u'/', "\\Fotos\\vi123.jpg", "Fotos/vi123.jpg"},
        {".. that stays inside", pasta, "Fotos\\..\\MODELOS", "MODELOS"},
        {".. that leaves", pasta, "..\\segredo.html", ""},
        {".. later", pasta, "MODELOS\\..\\..\\segredo.html", ""},
        {"a drive letter", pasta, "C:\\segredo.html", ""},
        {"empty name", pasta, "  ", ""},
        {"empty folder", "", "carta.txt", ""},
        {"a folder that is a link out", pasta, "Saida\\segredo.jpg", ""},
        {"a file that is a link out", pasta, "Fotos\\vi9.jpg", ""},
        {"a link out that leads nowhere yet", pasta, "fotos\\VI10.jpg", ""},
        {"a link that stays inside", pasta, "Fotos\\Atalho\\Contrato.docx", "Fotos/Atalho/Contrato.docx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The expected path is built from pasta without a separator at its end, so the row whose
        // folder has one also checks that the slash is not doubled. A refusal is just an empty
        // string, with no message.
        EXPECT_EQ(files::fileInFolder(c.folder, c.name), c.path.isEmpty() ? QString() : pasta + u'/' + c.path);
    }
}
