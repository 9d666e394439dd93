/*
 * Fills Word documents from the system's work files, repeats a document once per data record and
 * prints through LibreOffice. processaModeloDoc() reads the parameter file into maps, replaces
 * placeholders in the text parts and renews the protection. geraArqOrigemDados() copies the main
 * document's body for each record and fills each copy from its own row. Both change a DocxPackage
 * in memory and write it last, so an error thrown before that leaves the result path untouched.
 */
#include "platform/word/document_macros.h"

#include "platform/shell/child_environment.h"
#include "platform/ui/messages.h"
#include "platform/word/docx_package.h"
#include "platform/word/docx_text.h"
#include "platform/word/word_error.h"
#include "platform/word/work_files.h"

#include <QCryptographicHash>
#include <QDomElement>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace word {

namespace {

const QString kDocumentPart = QStringLiteral("word/document.xml");
const QString kSettingsPart = QStringLiteral("word/settings.xml");
constexpr int kSpinCount = 100000;

// The parts that carry text: the body, headers and footers.
bool isTextPart(const QString &name)
{
    // Matches word/header2.xml, for example, but not word/footnotes.xml, whose placeholders
    // therefore stay as they are.
    static const QRegularExpression re(QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
    return re.match(name).hasMatch();
}

DocxPackage readDocx(const QString &path)
{
    // Only the file's suffix is looked at, in any letter case; the contents are left to
    // DocxPackage::read.
    if (QFileInfo(path).suffix().compare(QStringLiteral("doc"), Qt::CaseInsensitive) == 0
        || QFileInfo(path).suffix().compare(QStringLiteral("dot"), Qt::CaseInsensitive) == 0)
        throw WordError(QStringLiteral("O documento ") + path
                        + QStringLiteral(" está no formato antigo do Word (.doc), que o sistema não lê. "
                                         "Abra-o no Word ou no LibreOffice e salve-o como .docx."));
    return DocxPackage::read(path);
}

// The values of the parameter file: every "name=value" of its sections, and the lists.
struct Parameters
{
    // The section of a value is not kept: a name found in two sections holds the later value.
    QHash<QString, QString> values;
    QHash<QString, QStringList> lists;
};

// Reads line by line with two pieces of state: the current section and the list being collected,
// null outside a list.
Parameters readParameters()
{
    static const QString start = QStringLiteral("-INICIODELISTA");
    static const QString end = QStringLiteral("-FIMDELISTA");
    Parameters p;
    QString section;
    QString list;
    for (const QString &line : readWorkFile(parameterFilePath())) {
        // Inside a list every line is an item as it stands, even one that looks like a section or
        // holds '='. Only the list's own name followed by -FIMDELISTA closes it, so this test
        // comes before the others.
        if (!list.isNull()) {
            if (line == list + end)
                list = QString();
            else
                p.lists[list] << line;
            continue;
        }
        if (line == QLatin1String("[ParametrosGerais]") || line == QLatin1String("[Clausulas]")
            || line == QLatin1String("[ParametrosEspecificos]") || line == QLatin1String("[Listas]")) {
            section = line;
            continue;
        }
        if (section == QLatin1String("[Listas]")) {
            if (line.endsWith(start)) {
                list = line.chopped(start.size());
                // Entered while still empty, so a list without items is known by name and not
                // taken for a missing one.
                p.lists.insert(list, {});
            }
            continue;
        }
        // The first '=' separates, so "a=b=c" gives the name "a" and the value "b=c". Lines
        // without '=' or with nothing before it are skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            p.values.insert(line.left(eq), line.mid(eq + 1));
    }
    return p;
}

void fillParts(DocxPackage &package, const PlaceholderValue &value, const ListItems &lists)
{
    for (const QString &name : package.names()) {
        if (!isTextPart(name))
            continue;
        // Each part is parsed, filled and written back on its own. The -1 given to toByteArray
        // keeps Qt from adding indentation, which would put whitespace into the XML.
        QDomDocument doc = parsePart(package.part(name), name);
        fillPlaceholders(doc.documentElement(), value, lists);
        package.setPart(name, doc.toByteArray(-1));
    }
}

// Works only on a template that already has a w:documentProtection element; without it, or without
// the settings part, the package stays as it is and the password is not used.
void protect(DocxPackage &package, const QString &password)
{
    if (!package.has(kSettingsPart))
        return;
    QDomDocument doc = parsePart(package.part(kSettingsPart), kSettingsPart);
    QDomElement protection = doc.documentElement().firstChildElement(QStringLiteral("w:documentProtection"));
    if (protection.isNull())
        return;
    // Both sets of password attributes are cleared, so no hash from the template remains beside
    // the new one. With an empty password the protection is enforced but carries no hash.
    for (const char *old : {"w:hash", "w:salt", "w:hashValue", "w:saltValue", "w:spinCount", "w:algorithmName",
                            "w:cryptProviderType", "w:cryptAlgorithmClass", "w:cryptAlgorithmType",
                            "w:cryptAlgorithmSid", "w:cryptSpinCount"})
        protection.removeAttribute(QLatin1String(old));
    if (!protection.hasAttribute(QStringLiteral("w:edit")))
        protection.setAttribute(QStringLiteral("w:edit"), QStringLiteral("readOnly"));
    protection.setAttribute(QStringLiteral("w:enforcement"), QStringLiteral("1"));
    if (!password.isEmpty()) {
        // A new salt for each document makes the same password give a different hash every time.
        QByteArray salt(16, '\0');
        for (char &c : salt)
            c = char(QRandomGenerator::system()->bounded(256));
        protection.setAttribute(QStringLiteral("w:cryptProviderType"), QStringLiteral("rsaAES"));
        protection.setAttribute(QStringLiteral("w:cryptAlgorithmClass"), QStringLiteral("hash"));
        protection.setAttribute(QStringLiteral("w:cryptAlgorithmType"), QStringLiteral("typeAny"));
        protection.setAttribute(QStringLiteral("w:cryptAlgorithmSid"), QStringLiteral("14"));
        // The count written here must be the one used for the hash below, because a reader repeats
        // that many rounds to check a password.
        protection.setAttribute(QStringLiteral("w:cryptSpinCount"), QString::number(kSpinCount));
        protection.setAttribute(QStringLiteral("w:hash"), wordPasswordHash(password, salt, kSpinCount));
        protection.setAttribute(QStringLiteral("w:salt"), QString::fromLatin1(salt.toBase64()));
    }
    package.setPart(kSettingsPart, doc.toByteArray(-1));
}

// Word's legacy 32-bit key of a password (the high word from the code tables, the low
// word from the bytes), written as Word hashes it: the key's bytes low first, in hex.
QByteArray legacyKeyHex(const QString &password)
{
    // Chosen by password length: n characters start from initial[n - 1].
    static constexpr quint16 initial[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                            0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
    static constexpr quint16 matrix[15][7] = {
        {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09}, {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
        {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0}, {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
        {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5}, {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
        {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9}, {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
        {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC}, {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
        {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168}, {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
        {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD}, {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
        {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4}};
    QByteArray bytes;
    // The tables have 15 rows, so later characters do not count. Each character gives one byte,
    // the low one unless it is zero: U+00E9 gives E9 and U+0100 gives 01.
    for (const QChar c : password.left(15)) {
        const quint16 u = c.unicode();
        bytes += char((u & 0xFF) ? (u & 0xFF) : (u >> 8));
    }
    quint32 key = 0;
    if (!bytes.isEmpty()) {
        const int n = int(bytes.size());
        quint16 high = initial[n - 1];
        for (int i = 0; i < n; ++i) {
            // Rows are aligned to the end of the password: three characters use rows 12, 13 and
            // 14, and the last character takes row 14 whatever the length. Only the low seven bits
            // of each byte select entries.
            const int row = 15 - (n - i);
            for (int bit = 0; bit < 7; ++bit)
                if (quint8(bytes[i]) & (1 << bit))
                    high ^= matrix[row][bit];
        }
        quint16 low = 0;
        // Goes from the last byte to the first. Each step rotates the low 15 bits left by one, so
        // 0x4001 becomes 0x0003, and then mixes in the byte; the line after the loop does the same
        // with the length.
        for (int i = n - 1; i >= 0; --i)
            low = quint16((((low >> 14) & 1) | ((low << 1) & 0x7FFF)) ^ quint8(bytes[i]));
        low = quint16((((low >> 14) & 1) | ((low << 1) & 0x7FFF)) ^ n) ^ 0xCE4B;
        key = (quint32(high) << 16) | low;
    }
    // A key of 0x12345678 comes out as "78563412".
    QByteArray le(4, '\0');
    for (int i = 0; i < 4; ++i)
        le[i] = char((key >> (8 * i)) & 0xFF);
    return le.toHex().toUpper();
}

} // namespace

// Hashes the hex text of the legacy key, not the password itself, so passwords that differ only
// after their 15th character give the same result for one salt. The hex digits go in as UTF-16,
// low byte first, behind the salt.
QString wordPasswordHash(const QString &password, const QByteArray &salt, int spinCount)
{
    const QString hex = QString::fromLatin1(legacyKeyHex(password));
    QByteArray utf16;
    for (const QChar c : hex) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    QByteArray hash = QCryptographicHash::hash(QByteArray(salt + utf16), QCryptographicHash::Sha512);
    for (int i = 0; i < spinCount; ++i) {
        QByteArray round = hash;
        // Each round hashes the previous digest followed by the round number in four bytes, low
        // first: round 258 adds 02 01 00 00. Order and width are part of the format, and a change
        // would make Word reject the right password.
        for (int b = 0; b < 4; ++b)
            round += char((quint32(i) >> (8 * b)) & 0xFF);
        hash = QCryptographicHash::hash(round, QCryptographicHash::Sha512);
    }
    return QString::fromLatin1(hash.toBase64());
}

void processaModeloDoc(const QString &model, const QString &result, const QString &password)
{
    DocxPackage package = readDocx(model);
    const Parameters p = readParameters();
    fillParts(
        package,
        [&p](const QString &name) -> std::optional<QString> {
            // An empty value is still a value; only a name absent from the file gives nullopt.
            if (p.values.contains(name))
                return p.values.value(name);
            return std::nullopt;
        },
        [&p](const QString &name) -> std::optional<QStringList> {
            if (p.lists.contains(name))
                return p.lists.value(name);
            return std::nullopt;
        });
    protect(package, password);
    package.write(result);
}

void geraArqOrigemDados(const QString &mainDocument, const QString &result)
{
    static const QString fieldsMark = QStringLiteral("[LISTACAMPOS]");
    static const QString dataMark = QStringLiteral("[DADOSMALADIRETA]");
    const QStringList lines = readWorkFile(mergeDataFilePath());
    // The file holds the field names between the two marks and then one value per line, record
    // after record. With two names the second mark is at index 3, mid(1, 2) takes the names, and
    // four value lines make two records.
    const qsizetype a = lines.indexOf(fieldsMark);
    const qsizetype b = lines.indexOf(dataMark, a + 1);
    if (a != 0 || b < 0)
        throw WordError(QStringLiteral("O arquivo de dados da mala direta está incompleto: ") + mergeDataFilePath());
    const QStringList fields = lines.mid(1, b - 1);
    const QStringList values = lines.mid(b + 1);
    const qsizetype n = fields.size();
    // A remainder means that a record is cut short, and every later value would slip into the
    // wrong field.
    if (n == 0 || values.size() % n != 0)
        throw WordError(QStringLiteral("O arquivo de dados da mala direta está incompleto: ") + mergeDataFilePath());

    DocxPackage package = readDocx(mainDocument);
    QDomDocument doc = parsePart(package.part(kDocumentPart), kDocumentPart);
    QDomElement body = doc.documentElement().firstChildElement(QStringLiteral("w:body"));
    if (body.isNull())
        throw WordError(QStringLiteral("O documento principal da mala direta não tem corpo: ") + mainDocument);

    // The body's content, without its closing section properties, is the record's page.
    QList<QDomNode> page;
    QDomElement sectPr;
    for (QDomNode node = body.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.toElement().tagName() == QLatin1String("w:sectPr"))
            sectPr = node.toElement();
        else
            page << node;
    }
    // The nodes leave the body but stay alive through the handles in `page`, from which each
    // record is cloned.
    for (const QDomNode &node : page)
        body.removeChild(node);

    for (qsizetype r = 0; r * n < values.size(); ++r) {
        // The page break goes before every record but the first, so the result does not open with
        // an empty page.
        if (r > 0) {
            QDomElement p = doc.createElement(QStringLiteral("w:p"));
            QDomElement run = doc.createElement(QStringLiteral("w:r"));
            QDomElement br = doc.createElement(QStringLiteral("w:br"));
            br.setAttribute(QStringLiteral("w:type"), QStringLiteral("page"));
            run.appendChild(br);
            p.appendChild(run);
            body.insertBefore(p, sectPr);
        }
        // A temporary parent, so that the placeholders of this copy alone are filled; only its
        // children reach the body.
        QDomElement record = doc.createElement(QStringLiteral("w:record"));
        for (const QDomNode &node : page)
            record.appendChild(node.cloneNode(true));
        const QStringList row = values.mid(r * n, n);
        fillPlaceholders(record, [&](const QString &name) -> std::optional<QString> {
            const qsizetype i = fields.indexOf(name);
            if (i < 0)
                return std::nullopt;
            return row.value(i);
        });
        // Inserting a node elsewhere takes it out of the record, so the first child changes each
        // time and the loop ends once the record is empty.
        while (record.hasChildNodes())
            body.insertBefore(record.firstChild(), sectPr);
    }
    package.setPart(kDocumentPart, doc.toByteArray(-1));
    package.write(result);
}

bool imprimeResultado(const QString &document)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // A missing LibreOffice is reported to the user and returns false, while a failed print
    // throws.
    if (soffice.isEmpty()) {
        ui::showMessage(QStringLiteral("A impressão de documentos precisa do LibreOffice (soffice), que não está "
                                       "instalado neste computador. O documento foi salvo em: ")
                            + document,
                        QStringLiteral("Atenção"), ui::Icon::Warning);
        return false;
    }
    // A profile of its own keeps this run apart from a LibreOffice the user has open, which would
    // otherwise take over the request. Declared before the process, the folder is removed after
    // it.
    QTemporaryDir profile;
    if (!profile.isValid())
        throw WordError(QStringLiteral("Não foi possível criar a pasta de trabalho do LibreOffice."));
    QProcess office;
    shell::startChildProcess(office, soffice,
                             {QStringLiteral("--headless"),
                              QStringLiteral("-env:UserInstallation=")
                                  + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                              QStringLiteral("-p"), document});
    // Waits up to two minutes and blocks the caller meanwhile. A program that did not start, ran
    // out of time, crashed or returned a code other than zero ends in the same error, with its
    // standard error text attached.
    if (!office.waitForFinished(120000) || office.exitStatus() != QProcess::NormalExit || office.exitCode() != 0) {
        office.kill();
        throw WordError(QStringLiteral("O LibreOffice não conseguiu imprimir ") + document + QStringLiteral(": ")
                        + QString::fromLocal8Bit(office.readAllStandardError()).trimmed());
    }
    return true;
}

} // namespace word
