#pragma once
// The daily system log in the work folder and the message boxes every routine uses to
// report to the user.

#include <QDate>
#include <QList>
#include <QString>
#include <exception>

// "LOGVELMARO" + ddmmyyyy + ".TXT"
QString fgNomeArquivoLog(const QDate &date);

// Opens the day's file for appending (creating it with its header), then deletes the
// files of the sixth to the tenth day back.
void fgAbreLog();
// Writes one line: the text with accents folded and line breaks removed, then
// " / usuario: " and the logged-in user's name.
void fgGravaLog(const QString &text);
void fgFechaLog();
// How many lines the process has written to the log so far: a routine compares it before
// and after a failure was reported to know whether the report reached the log.
quint64 fgLinhasGravadasLog();

// While one lives, an error line (its text after the stamp begins with "Erro") that repeats
// one already written in its time, the same but for its numbers (keys, dates, amounts), is
// not written again; when it ends, one line per repeated error says how many more times it
// came, stamped with the date already known. The update run holds one for each module, so
// an error met on every row of a module is logged once with its count.
class AgrupaRepeticoesLog
{
public:
    // `onde` names the work in the count line ("imóveis").
    explicit AgrupaRepeticoesLog(const QString &onde);
    ~AgrupaRepeticoesLog();
    AgrupaRepeticoesLog(const AgrupaRepeticoesLog &) = delete;
    AgrupaRepeticoesLog &operator=(const AgrupaRepeticoesLog &) = delete;

private:
    AgrupaRepeticoesLog *m_anterior;
    QString m_onde;
    struct Grupo
    {
        QString mensagem;   // the first line's text after its stamp
        int repeticoes = 0;
    };
    QList<Grupo> m_grupos;
    friend bool repeticaoAgrupada(const QString &text);
};

// A modal box with one OK button. Types: 1 information, 2 question, 3 and 4 error,
// 5 warning; any other type shows nothing.
void fgMostraMensagem(const QString &text, const QString &caption, int tipo);

// Shows an error that a database operation raised. Operations: 0 insert, 1 change,
// 2 delete, 3 open, 4 any other.
void fgMostraErroBDE(const std::exception &e, int operacao);
// The engine's messages of a database error as one text; "" for any other error.
QString fgPegaTextoErroBDE(const std::exception &e);

QString fgRemoveAcentos(const QString &text);
