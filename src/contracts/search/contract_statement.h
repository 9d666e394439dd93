#pragma once
// The statement of the rent and sale contract search: the filters of its five pages in,
// the lines of one SELECT on TAB_CON and the values of its named parameters out. Nothing
// here reads the window or the database, so every filter can be checked on its own.
//
//   FiltrosContratos f;                       // the window's initial state
//   f.cliente = QStringLiteral("SILVA");      // prefix of any party's name
//   ConsultaContratos c;
//   if (fgMontaConsultaContratos(f, c)) {    // false: the caller's condition was refused
//       q.sql(c.sql());
//       c.aplicaParametros(q);
//       q.open();
//   }
//
// Joins go before the "Where" line, conditions after the last line of its section, in the
// order of the filters; the ORDER BY line ends the statement. Every value the user typed
// or chose reaches the engine as a bound parameter; the caller's fixed condition may hold
// column names, operators and whole numbers only.

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Query;

// The status boxes of "&Situação", with the code each stands for.
enum class StatusContratoFiltro { Elaboracao, Proposta, Ativo, Renegociado, Cancelado, Encerrado, Renovado };

// "Tipo da Fiança", in the order of rdgTipoFianca.
enum class FiancaFiltro { Todos = 0, SemFianca, Normal, SeguroFianca, CartaFianca, Caucao };

// "Possui seguro contra incêndio": no choice (-1) or the item of rgrSeguroInc.
enum class SeguroIncendioFiltro { Nenhum = -1, Sim = 0, Nao, NaoInformado, Todos };

struct FiltrosContratos
{
    QString condicaoAdicional;          // the caller's fixed condition (CondicaoAdicional)

    // "&Dados Gerais": texts as typed; keys of fgPegaChaveCombo (-1 the first item) or Tags
    QString cliente;
    QString contrato;
    int imovelIsn = 0;                  // edImovel's Tag
    int proprietarioIsn = 0;            // edProprietario's Tag
    int finalidadeIsn = -1;
    int gerenteIsn = -1;
    int filialAdmIsn = -1;              // 0: "MATRIZ"

    // "&Situação": all ticked but "Encerrado"
    bool elaboracao = true;
    bool proposta = true;
    bool ativo = true;
    bool renegociado = true;
    bool cancelado = true;
    bool encerrado = false;
    bool renovado = true;

    // "D&atas": null when the edit is blank
    QDate aprovacaoInicio, aprovacaoFim;
    QDate contratoInicio, contratoFim;
    QDate rescisaoInicio, rescisaoFim;
    bool somenteIniciais = false;       // ckbSomenteCtrIni

    // "&Fiança"
    FiancaFiltro fianca = FiancaFiltro::Todos;
    int tipoCaucao = 0;                 // cbbTipoCaucao's item index (0 "< Todos >")
    QString fiador;
    QDate validadeInicio, validadeFim;
    QDate emissaoInicio, emissaoFim;

    // "&Outros"
    SeguroIncendioFiltro seguroIncendio = SeguroIncendioFiltro::Nenhum;
    QDate seguroInicio, seguroFim;
    bool descontoPontualidade = false;
    int bancoIsn = -1;
    int propagandaIsn = -1;
    int grupoImovelIsn = 0;             // edGrupoImovel's Tag
};

// The statement and its values.
struct ConsultaContratos
{
    QStringList linhas;
    QVector<QPair<QString, QVariant>> valores;

    QString sql() const { return linhas.join(QLatin1Char('\n')); }
    // The value bound to a parameter (null QVariant when there is none).
    QVariant valor(const QString &nome) const;
    void aplicaParametros(Query &consulta) const;
};

// The base statement (qryContratos): one clause per line, "Where" alone on its line, then
// "1 = 1".
QStringList fgSqlBaseContratos();

// Whether a caller's fixed condition is made only of column names, comparison and logical
// operators, parentheses, commas and whole numbers (" And TCN_ISN = 3"). Text in quotes,
// parameters, comments and statement separators are refused.
bool fgCondicaoContratoSegura(const QString &condicao);

// Builds the statement. False (and `consulta` not to be run) only when the caller's fixed
// condition is refused by fgCondicaoContratoSegura; the reason goes to the system log.
bool fgMontaConsultaContratos(const FiltrosContratos &filtros, ConsultaContratos &consulta);
