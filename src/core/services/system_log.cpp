/*
 * Appends lines to a log file named by day and shows message boxes for events and database errors.
 * fgGravaLog first asks repeticaoAgrupada whether a line only adds to a count; otherwise it opens
 * the day's file, writes the line and closes it. Live AgrupaRepeticoesLog objects form a chain
 * through g_agrupamento, and the newest gathers repeated errors until its destructor logs their
 * counts. Failures to open, write or close the log end in a message box instead of reaching the
 * caller. The file, the counter and the chain are plain globals without a lock, so calls must not
 * overlap between threads.
 */
#include "core/services/system_log.h"

#include "core/services/server_date.h"
#include "core/services/session.h"
#include "platform/db/query.h"
#include "platform/files/safe_files.h"
#include "platform/settings/private_settings.h"
#include "platform/text/accents.h"
#include "platform/text/control_chars.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace {

QFile g_log;
// Counts grouped repeats as well as lines written, so a caller comparing it around a report sees
// the report as logged in both cases.
quint64 g_linhasGravadas = 0;
AgrupaRepeticoesLog *g_agrupamento = nullptr;

// The text of a log line after its stamp ("dd/mm/yyyy hh:mm"), trimmed.
QString semCarimbo(const QString &text)
{
    // Anchored at the start, so a date inside the message stays; text without a stamp is just
    // trimmed.
    static const QRegularExpression carimbo(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    QString t = text;
    t.remove(carimbo);
    return t.trimmed();
}

// The same error for another row reads the same but for its numbers.
QString formaDoErro(const QString &mensagem)
{
    // A run of digits becomes one # whatever its length: "Erro 7 em 1200" and "Erro 15 em 98" both
    // give "Erro # em #", but "12.50" gives "#.#" and does not match "12".
    static const QRegularExpression numeros(QStringLiteral("\\d+"));
    QString forma = mensagem;
    return forma.replace(numeros, QStringLiteral("#"));
}

QString logPath(const QDate &date)
{
    // No separator is added, so workFolder() has to end with one.
    return workFolder() + fgNomeArquivoLog(date);
}

// The name of the logged-in user. The line is written even when it cannot be read: a log
// line that explains a failure must not be lost to a second failure.
QString nomeUsuario()
{
    Database *db = Database::find(Database::MainConnectionName);
    if (!db || !db->isOpen())
        return {};
    try {
        Query q(Database::MainConnectionName);
        q.sql(QStringLiteral("Select PES_NOM From TAB_PES Where PES_ISN = :pPesIsn "));
        q.param(QStringLiteral("pPesIsn")) = gPesIsnUsuario;
        q.open();
        return q.eof() ? QString() : q.field(QStringLiteral("PES_NOM")).asString();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

// Whether the line repeats an error already written while the grouping lives (then it is
// only counted).
bool repeticaoAgrupada(const QString &text)
{
    // Only the newest grouping is searched; an error held by an outer one counts as new here.
    AgrupaRepeticoesLog *a = g_agrupamento;
    if (!a)
        return false;
    const QString mensagem = semCarimbo(text);
    if (!foldAccents(mensagem).startsWith(QStringLiteral("erro"), Qt::CaseInsensitive))
        return false;
    const QString forma = formaDoErro(mensagem);
    for (AgrupaRepeticoesLog::Grupo &g : a->m_grupos)
        if (formaDoErro(g.mensagem) == forma) {
            ++g.repeticoes;
            return true;
        }
    // The first of its form starts at 0 and is written; two more bring repeticoes to 2, the figure
    // the destructor logs.
    a->m_grupos.append({mensagem, 0});
    return false;
}

// Groupings nest like a stack, so they must be destroyed in the reverse order of their creation.
AgrupaRepeticoesLog::AgrupaRepeticoesLog(const QString &onde) : m_anterior(g_agrupamento), m_onde(onde)
{
    g_agrupamento = this;
}

AgrupaRepeticoesLog::~AgrupaRepeticoesLog()
{
    // Unlinked before the loop because fgGravaLog consults g_agrupamento and must not come back to
    // the object being destroyed.
    g_agrupamento = m_anterior;
    for (const Grupo &g : m_grupos)
        if (g.repeticoes > 0)
            fgGravaLog(fgCarimboCache() + QStringLiteral(" O erro a seguir se repetiu mais %1 vez(es) em ").arg(g.repeticoes)
                       + m_onde + QStringLiteral(" (linhas iguais omitidas): ") + g.mensagem);
}

QString fgNomeArquivoLog(const QDate &date)
{
    return QStringLiteral("LOGVELMARO") + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".TXT");
}

quint64 fgLinhasGravadasLog()
{
    return g_linhasGravadas;
}

QString fgRemoveAcentos(const QString &text)
{
    return foldAccents(text);
}

void fgAbreLog()
{
    try {
        const QDate hoje = fgDataDoLog();
        const QString path = logPath(hoje);
        // An open QFile cannot be opened again, so one left open is closed first.
        g_log.close();
        // Never through a link someone left in the work folder in place of the day's file.
        QString erro;
        bool novo = false;
        const int fd = files::openForWriting(path, O_WRONLY | O_APPEND | O_CREAT, 0600, &erro, &novo);
        if (fd < 0)
            throw std::runtime_error(erro.toStdString());
        // From a successful open on, g_log owns the descriptor and closes it; until then this
        // function must.
        if (!g_log.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw std::runtime_error(g_log.errorString().toStdString());
        }
        if (novo) {
            const QByteArray hashes(71, '#');
            QByteArray header;
            header += hashes + "\r\n";
            header += "## Arquivo de Erros do VELMARO \r\n";
            header += "## Criado em ........: " + hoje.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + "\r\n";
            header += hashes + "\r\n";
            g_log.write(header);
        }
        // On the 15th this deletes the files of the 9th back to the 5th and keeps the 10th to the
        // 14th. Days without a file are passed over, and the first failed deletion ends the loop
        // without a message.
        for (int dia = 6; dia <= 10; ++dia) {
            const QString antigo = logPath(hoje.addDays(-dia));
            if (QFile::exists(antigo) && !QFile::remove(antigo))
                break;
        }
    } catch (const std::exception &e) {
        fgMostraMensagem(QStringLiteral("Erro abrindo arquivo de log do sistema ") + QString::fromUtf8(e.what()),
                         QStringLiteral("Erro !!"), 4);
    }
}

void fgFechaLog()
{
    if (!g_log.isOpen())
        return;
    g_log.close();
    // Read after close(), which flushes buffered bytes, so a failed write may show up only here.
    if (g_log.error() != QFileDevice::NoError)
        fgMostraMensagem(QStringLiteral("Erro fechando arquivo de log do sistema ") + g_log.errorString(),
                         QStringLiteral("Erro !!"), 4);
}

void fgGravaLog(const QString &text)
{
    if (repeticaoAgrupada(text)) {
        ++g_linhasGravadas;
        return;
    }
    fgAbreLog();
    try {
        // fgAbreLog reports its own failure and returns normally, so the file's state is the only
        // sign of it.
        if (!g_log.isOpen())
            throw std::runtime_error("arquivo de log não está aberto");
        // A line of several lines becomes one; any other control character of the data
        // becomes a blank, so no text can forge a line or a terminal sequence.
        QString linha = fgRemoveAcentos(text);
        linha.remove(u'\r');
        linha.remove(u'\n');
        linha = semControles(linha);
        linha += QStringLiteral(" / usuario: ") + fgRemoveAcentos(nomeUsuario());
        const QByteArray bytes = toCp1252(linha) + "\r\n";
        if (g_log.write(bytes) != bytes.size())
            throw std::runtime_error(g_log.errorString().toStdString());
        ++g_linhasGravadas;
    } catch (const std::exception &e) {
        fgMostraMensagem(QStringLiteral("Erro gravando arquivo de log do sistema ") + QString::fromUtf8(e.what()),
                         QStringLiteral("Erro !!"), 4);
    }
    fgFechaLog();
}

void fgMostraMensagem(const QString &text, const QString &caption, int tipo)
{
    ui::Icon icon;
    switch (tipo) {
    case 1: icon = ui::Icon::Information; break;
    case 2: icon = ui::Icon::Question; break;
    case 3: case 4: icon = ui::Icon::Error; break;
    case 5: icon = ui::Icon::Warning; break;
    // Leaves before icon, which has no initial value, could be used.
    default: return;
    }
    ui::showMessage(text, caption, icon);
}

QString fgPegaTextoErroBDE(const std::exception &e)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    if (!db)
        return {};
    QString joined;
    for (const DbErrorItem &item : db->items()) {
        if (item.nativeCode == 0)
            continue;
        QString part = item.message;
        const qsizetype lf = part.indexOf(u'\n');
        // Keeps what follows the first line feed, less its last character: "Insert\nKey exists."
        // gives "Key exists", and fgMostraErroBDE puts a full stop back. With fewer than two
        // characters after the line feed the message stays whole.
        if (lf >= 0 && part.size() - lf - 1 >= 2)
            part = part.mid(lf + 1, part.size() - lf - 2);
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty() && trimmed != u".")
            joined += part + u'\r';
    }
    // Drops the separator left after the last message.
    if (!joined.isEmpty())
        joined.chop(1);
    return joined;
}

void fgMostraErroBDE(const std::exception &e, int operacao)
{
    static const char *const linhas[] = {"Inclusão não efetuada.", "Alteração não efetuada.", "Exclusão não efetuada.",
                                         "Abertura não efetuada.", "Operação não efetuada."};
    const QString texto = fgPegaTextoErroBDE(e);
    // The upper bound must match the last index of linhas, which operacao selects below.
    if (texto.isEmpty() || operacao < 0 || operacao > 4) {
        // The program's standard display of an error.
        ui::showMessage(QString::fromUtf8(e.what()), QCoreApplication::applicationName(), ui::Icon::Error);
        return;
    }
    ui::showMessage(QString::fromUtf8(linhas[operacao]) + u'\r' + texto + u'.', QStringLiteral("Erro"), ui::Icon::Error);
}
