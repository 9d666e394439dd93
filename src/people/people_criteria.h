#pragma once
// The statement of the people search: the base statement, the caller's fixed join and
// condition, then the criteria the user filled. What the user types travels only as bound
// parameters; the caller's fragments are checked to hold no text at all (constants and
// integer keys only), so nothing typed can ever reach the statement text.
//
//   CriteriosPessoas c;
//   c.Nome = ED_NOM->text();
//   const std::optional<ComandoSql> cmd = fgMontaConsultaPessoas(SqlBase, Juncao, Condicao, c);
//   if (cmd) cmd->aplica(QR_LOC);
//
// The criteria of the other pages build on MontaCriterios: each adds its lines and
// parameters to the command, or refuses the search with its message.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class DataSet;

// SQL text and the values bound to its named parameters.
struct ComandoSql
{
    QString texto;
    QList<QPair<QString, QVariant>> parametros;

    void adicionaLinha(const QString &linha) { texto += u'\n' + linha; }
    void adicionaParametro(const QString &nome, const QVariant &valor) { parametros.append({nome, valor}); }
    // A join inserted before the line that reads exactly "WHERE".
    void insereAntesWhere(const QString &juncao);
    // The text and the bound values into the data set (closed), its old parameters cleared.
    void aplica(DataSet &consulta) const;
};

// What the user asked of the people search.
struct CriteriosPessoas
{
    QString Nome;   // the beginning of the name, as typed (ED_NOM)
};

// Adds the conditions of the criteria. False when a criterion refuses the search (its
// message has been shown); the command is then not to be run.
bool fgMontaCriteriosPessoas(const CriteriosPessoas &criterios, ComandoSql &comando);

// Whether a caller's join or condition is safe to add to a statement: no quote (no text
// literal), no parameter, no statement separator, no comment.
bool fgFragmentoSqlSeguro(const QString &fragmento);

// The whole search statement, without its ordering: nullopt when a caller's fragment is
// not safe (logged) or a criterion refused the search.
std::optional<ComandoSql> fgMontaConsultaPessoas(const QString &sqlBase, const QString &juncaoAdicional,
                                                 const QString &condicaoAdicional, const CriteriosPessoas &criterios);
