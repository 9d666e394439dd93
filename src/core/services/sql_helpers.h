#pragma once
// New keys, patches to SQL texts and the interval filter that search windows build from
// what the user typed ("1-5;8;10-12").
//
// Table and column names that reach SQL text must pass fgNomeSqlValido; values never
// reach SQL text at all: the interval filter carries named parameters and the values to
// bind to them.

#include "platform/db/query.h"

class DataSet;

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>

// A table, column or parameter name: letters, digits and underscores, not beginning with
// a digit.
bool fgNomeSqlValido(const QString &nome);
// A column name as above, optionally qualified by a table alias ("IMO.IMO_ISN").
bool fgNomeColunaValido(const QString &nome);

// The next key of TAB_<prefix>: its largest <prefix>_ISN plus one, 1 for an empty table.
// The key is not reserved: the agency's other programs write the same tables, so two
// programs saving at the same moment can both get it (see fgInsereComNovoIsn). Throws
// DbError for a prefix that is no valid name and for any database error.
int fgPegaProximoIsn(const QString &prefixo);

inline constexpr int kTentativasNovoIsn = 5;

// Binds a key, or null when it is below 1: the agency's tables keep "no key" as null.
void fgAtribuiChaveOuNulo(Query &query, const QString &parametro, int chave);

// Inserts under a new key: takes fgPegaProximoIsn(prefixo) and calls `insere` with it.
// When the insert fails because another program has just taken that key, takes the next
// key and tries again, up to `tentativas` times in all, so the user's work is not lost
// to a race. Inside an open transaction each try runs under a savepoint, so a failed try
// leaves the transaction usable. Returns the key used; any other error, and the duplicate
// of the last try, reach the caller.
int fgInsereComNovoIsn(const QString &prefixo, const std::function<void(int isn)> &insere,
                       int tentativas = kTentativasNovoIsn);

// The same on the named connection (another database than the customer's, such as the
// agency's web database).
int fgPegaProximoIsn(const QString &conexao, const QString &prefixo);
int fgInsereComNovoIsn(const QString &conexao, const QString &prefixo, const std::function<void(int isn)> &insere,
                       int tentativas = kTentativasNovoIsn);

// Whether an error is the engine refusing a duplicate key (primary key or unique index).
bool fgErroChaveDuplicada(const std::exception &e);

// Inserts the line before the first line that, trimmed and in upper case, is exactly
// "WHERE"; nothing is inserted when there is no such line.
void fgInsereAntesWhere(QStringList &sql, const QString &linha);

// Inserts the line at the end of a section of an INI-like text: before the first line
// after the header that begins with "[", or at the end. Without the header the search
// starts at the first line, so the line lands before the first section.
void fgInsereLinhaSecao(QStringList &linhas, const QString &secao, const QString &linha);

// The text as a LIKE pattern that matches it literally: '%', '_', '[' and the escape
// character '!' itself are preceded by '!', and a NUL character (which no text column
// holds) is left out. The statement names the escape character
// after the pattern (" LIKE :pNome" + kEscapeLike), so every engine reads the pattern the
// same way: PostgreSQL's default escape (the backslash) is then an ordinary character.
//
//   q.sql("... WHERE PES_NOM LIKE :pNome" + kEscapeLike);
//   q.param("pNome") = literalLike(digitado) + u'%';
QString literalLike(const QString &texto);
inline const QString kEscapeLike = QStringLiteral(" ESCAPE '!'");

// Name lookups compare as a clerk types: whatever the case and the accents of the typed text
// and of the stored name ("sao jose", "SÃO JOSÉ" and "São José" are one name), on every
// engine. The column is folded by the engine of the connection, the typed text here, with
// the same table (foldForSearch).
//
//   q.sql("... WHERE " + fgCondicaoNome("LOC.LOC_NOM", "pNome"));   // ... LIKE :pNome ESCAPE '!'
//   q.param("pNome") = fgPadraoNome(digitado) + u'%';                // taken literally
//
// A search whose pattern is not literal folds the column with fgColunaNome and the typed
// text with foldForSearch, and keeps its own LIKE.
QString fgColunaNome(const QString &coluna, const QString &conexao = Database::MainConnectionName);
QString fgCondicaoNome(const QString &coluna, const QString &parametro,
                       const QString &conexao = Database::MainConnectionName);
QString fgPadraoNome(const QString &texto);

// A piece of SQL text with the values of its named parameters.
struct FiltroSql
{
    QString texto;
    QVector<QPair<QString, QVariant>> valores;

    // Binds every value on the query or data set (after its SQL is set): numbers, texts,
    // dates and money each as their own kind.
    void aplicaParametros(Query &query) const;
    void aplicaParametros(DataSet &consulta) const;
};

// Whether the text is a valid interval: digits, ";" and "-", beginning and ending with a
// digit, single numbers separated by ";", ranges written low-high (1-5;8;10-12). A range
// with three ends (1-5-8) is invalid, and so is a number beyond the integer keys
// (2147483647).
bool fgValidaIntervalo(const QString &intervalo);

// A filter to append to a WHERE clause that matches the column against the interval:
// " And ( (1=0) ", one " Or (...)" per element, " ) ". Every number is a parameter named
// prefixoParametro + 1, 2, ...; bind them with aplicaParametros. On an invalid interval
// (or a range without one of its ends) the user is told, the line is logged, the filter
// matches nothing and the answer is false. A column that is no valid name is logged and
// gives the same empty filter.
bool fgMontaFiltroIntervalo(FiltroSql &filtro, const QString &coluna, const QString &intervalo,
                            const QString &prefixoParametro = QStringLiteral("pIntervalo"));
