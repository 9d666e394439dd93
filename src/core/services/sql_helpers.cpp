/*
 * Builds and patches SQL text, hands out new keys and turns typed text into filters. Names are
 * checked before they are joined into key queries and interval filters, because SQL cannot take an
 * identifier as a parameter, while typed interval numbers travel as bound values. An insert under
 * a new key loops through reading the largest key, opening a savepoint, calling the caller's
 * insert and, on a duplicate, rolling back and reading again. An interval is first checked
 * character by character, then split into conditions, and the caller's filter is replaced only at
 * the end.
 */
#include "core/services/sql_helpers.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/text/accents.h"

#include <QRegularExpression>

#include <optional>

namespace {

// The false condition gives every element something to follow with " Or", so the first needs no
// special case and a filter without elements matches no row.
const QString kInicioFiltro = QStringLiteral(" And ( (1=0) ");
const QString kFimFiltro = QStringLiteral(" ) ");

// Accepts ASCII digits only; QChar::isDigit would also let through digits of other scripts.
bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool somenteDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!digito(c))
            return false;
    return true;
}

// A number of the interval: keys are integer columns, and a value beyond them is refused
// by the engines when bound.
std::optional<int> numero(QStringView s)
{
    if (!somenteDigitos(s))
        return std::nullopt;
    bool ok = false;
    // The conversion is what catches size: "2147483647" passes, "2147483648" leaves ok false and
    // yields no number.
    const int v = s.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// A savepoint around one try of an insert, so that a refused insert inside the caller's
// transaction does not spoil the transaction (PostgreSQL refuses every later statement of
// a transaction in which one has failed). Outside a transaction there is nothing to keep.
class PontoSalvamento
{
public:
    explicit PontoSalvamento(Database *db) : m_db(db)
    {
        // m_ativo stays false in this case, which turns libera and desfaz into no-ops.
        if (!m_db || !m_db->inTransaction())
            return;
        executa(m_db->backend() == Backend::SqlServer ? QStringLiteral("SAVE TRANSACTION ISN_NOVO")
                                                      : QStringLiteral("SAVEPOINT ISN_NOVO"));
        m_ativo = true;
    }
    void libera()
    {
        // SQL Server has no statement to release a savepoint; it lasts until the transaction ends.
        if (m_ativo && m_db->backend() != Backend::SqlServer)
            executa(QStringLiteral("RELEASE SAVEPOINT ISN_NOVO"));
        m_ativo = false;
    }
    void desfaz()
    {
        if (m_ativo)
            executa(m_db->backend() == Backend::SqlServer ? QStringLiteral("ROLLBACK TRANSACTION ISN_NOVO")
                                                          : QStringLiteral("ROLLBACK TO SAVEPOINT ISN_NOVO"));
        // Rolling back to a savepoint leaves it defined on PostgreSQL and SQLite, so it is
        // released as well. This also clears m_ativo, and a second call does nothing.
        libera();
    }

private:
    void executa(const QString &sql)
    {
        // A separate query on the same connection, since a savepoint belongs to that connection's
        // transaction.
        Query q(m_db->connectionName());
        q.sql(sql);
        q.execSql();
    }
    Database *m_db;
    bool m_ativo = false;
};

void filtroVazio(FiltroSql &filtro)
{
    filtro.texto = kInicioFiltro + kFimFiltro;
    filtro.valores.clear();
}

} // namespace

bool fgNomeSqlValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

bool fgNomeColunaValido(const QString &nome)
{
    // "IMO.IMO_ISN" gives two parts to check. "IMO." gives an empty second part, which fails the
    // name check, and "A.B.C" is refused for having three.
    const QStringList partes = nome.split(u'.');
    if (partes.size() > 2)
        return false;
    for (const QString &p : partes)
        if (!fgNomeSqlValido(p))
            return false;
    return true;
}

int fgPegaProximoIsn(const QString &prefixo)
{
    if (!fgNomeSqlValido(prefixo))
        throw DbError(QStringLiteral("Nome de tabela inválido: \"%1\"").arg(prefixo));
    std::unique_ptr<Query> q = fgCriaQuery();
    q->sql(QStringLiteral("SELECT MAX(") + prefixo + QStringLiteral("_ISN ) FROM TAB_") + prefixo);
    q->open();
    // MAX over an empty table still returns one row, holding null; the first key of 1 depends on
    // that null being read as 0.
    return q->field(0).asInteger() + 1;
}

int fgPegaProximoIsn(const QString &conexao, const QString &prefixo)
{
    if (!fgNomeSqlValido(prefixo))
        throw DbError(QStringLiteral("Nome de tabela inválido: \"%1\"").arg(prefixo));
    Query q(conexao);
    q.sql(QStringLiteral("SELECT MAX(") + prefixo + QStringLiteral("_ISN ) FROM TAB_") + prefixo);
    q.open();
    return q.field(0).asInteger() + 1;
}

bool fgErroChaveDuplicada(const std::exception &e)
{
    // Errors of other types are never taken for duplicates, whatever their text says.
    const auto *erro = dynamic_cast<const DbError *>(&e);
    if (!erro)
        return false;
    QString textos = erro->message();
    for (const DbErrorItem &item : erro->items()) {
        // The native code decides first because it does not depend on the language of the server's
        // messages.
        switch (item.nativeCode) {
        case 1555:  // SQLite: primary key
        case 2067:  // SQLite: unique index
        case 23505: // PostgreSQL: unique_violation
        case 2627:  // SQL Server: primary key or unique constraint
        case 2601:  // SQL Server: unique index
            return true;
        default:
            break;
        }
        textos += u'\n' + item.message;
    }
    // Fallback for errors that carry none of the codes above. These are English phrases, so a
    // server answering in another language is recognised by code alone.
    return textos.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive)
        || textos.contains(QStringLiteral("duplicate key"), Qt::CaseInsensitive)
        || textos.contains(QStringLiteral("Violation of PRIMARY KEY"), Qt::CaseInsensitive)
        || textos.contains(QStringLiteral("Violation of UNIQUE KEY"), Qt::CaseInsensitive);
}

int fgInsereComNovoIsn(const QString &prefixo, const std::function<void(int isn)> &insere, int tentativas)
{
    return fgInsereComNovoIsn(Database::MainConnectionName, prefixo, insere, tentativas);
}

int fgInsereComNovoIsn(const QString &conexao, const QString &prefixo, const std::function<void(int isn)> &insere,
                       int tentativas)
{
    Database *db = Database::find(conexao);
    for (int tentativa = 1;; ++tentativa) {
        // The key is read again on every pass. With a largest key of 41 the first try uses 42; if
        // another program commits 42 first, the next pass can see it and try 43.
        const int isn = conexao == Database::MainConnectionName ? fgPegaProximoIsn(prefixo)
                                                                 : fgPegaProximoIsn(conexao, prefixo);
        PontoSalvamento ponto(db);
        try {
            // May run several times with different keys, so the callback must not keep effects of
            // a failed try outside the database.
            insere(isn);
            ponto.libera();
            return isn;
        } catch (const std::exception &e) {
            // Undone before the error is examined, so the caller's transaction stays usable even
            // when the error is passed on.
            ponto.desfaz();
            // Any unique index counts, not just the key's: a duplicate in another column is also
            // retried until the tries run out. With a limit of 5, the fifth duplicate is thrown; a
            // limit of 1 or less still makes one try.
            if (!fgErroChaveDuplicada(e) || tentativa >= tentativas)
                throw;
        }
    }
}

void fgInsereAntesWhere(QStringList &sql, const QString &linha)
{
    for (int i = 0; i < sql.size(); ++i) {
        if (sql.at(i).trimmed().toUpper() == u"WHERE") {
            sql.insert(i, linha);
            return;
        }
    }
}

void fgInsereLinhaSecao(QStringList &linhas, const QString &secao, const QString &linha)
{
    int cabecalho = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        // The whole line is compared, so secao must include its brackets, and only letter case is
        // ignored.
        if (linhas.at(i).compare(secao, Qt::CaseInsensitive) == 0) {
            cabecalho = i;
            break;
        }
    }
    int posicao = int(linhas.size());
    // For "[A]", "x=1", "[B]" and section "[A]", the header is at 0, the search starts at 1 and
    // stops at 2, so the line goes between "x=1" and "[B]". Without a header, -1 + 1 starts the
    // search at 0.
    for (int i = cabecalho + 1; i < linhas.size(); ++i) {
        if (linhas.at(i).startsWith(u'[')) {
            posicao = i;
            break;
        }
    }
    linhas.insert(posicao, linha);
}

void FiltroSql::aplicaParametros(Query &query) const
{
    for (const auto &[nome, valor] : valores)
        bindVariant(query.param(nome), valor);
}

void FiltroSql::aplicaParametros(DataSet &consulta) const
{
    for (const auto &[nome, valor] : valores)
        bindVariant(consulta.param(nome), valor);
}

bool fgValidaIntervalo(const QString &intervalo)
{
    // Requiring a digit at the end also guarantees that a number is still open when the loop
    // finishes, which the last check relies on.
    if (intervalo.isEmpty() || !digito(intervalo.front()) || !digito(intervalo.back()))
        return false;
    QChar anterior;
    qsizetype inicioNumero = -1;
    for (qsizetype i = 0; i < intervalo.size(); ++i) {
        const QChar c = intervalo.at(i);
        if (digito(c)) {
            if (inicioNumero < 0)
                inicioNumero = i;
            continue;
        }
        if (c != u';' && c != u'-')
            return false;
        // A number is checked when a separator closes it. Two separators in a row leave no number
        // open, so "1;;2" and "1-;2" both pass here; fgMontaFiltroIntervalo deals with them after
        // splitting.
        if (inicioNumero >= 0 && !numero(QStringView(intervalo).mid(inicioNumero, i - inicioNumero)))
            return false;
        inicioNumero = -1;
        // A range has two ends: a second "-" before any ";" makes three.
        if (c == u'-' && anterior == u'-')
            return false;
        // Remembers the last separator, not the last character. In "1-5-8" the second "-" finds
        // "-" and fails; in "1-5;8-9" it finds ";" and passes.
        anterior = c;
    }
    return numero(QStringView(intervalo).mid(inicioNumero)).has_value();
}

bool fgMontaFiltroIntervalo(FiltroSql &filtro, const QString &coluna, const QString &intervalo,
                            const QString &prefixoParametro)
{
    if (!fgNomeColunaValido(coluna) || !fgNomeSqlValido(prefixoParametro)) {
        filtroVazio(filtro);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Filtro de intervalo com nome de coluna inválido: ") + coluna);
        return false;
    }
    // Everything is built in a local filter, so a half-built text never reaches the caller.
    FiltroSql montado;
    int n = 0;
    // Numbers the parameter, records its value and returns the placeholder. The colon belongs to
    // the SQL text only; the stored name goes without it because binding looks it up by name.
    auto parametro = [&](int valor) -> QString {
        const QString nome = prefixoParametro + QString::number(++n);
        montado.valores.append({nome, valor});
        return u':' + nome;
    };
    bool valido = fgValidaIntervalo(intervalo);
    // A lone number takes this shorter path: "8" on IMO_ISN gives one condition, IMO_ISN =
    // :pIntervalo1, with 8 as its value.
    if (valido && somenteDigitos(intervalo)) {
        montado.texto = kInicioFiltro + QStringLiteral(" Or (") + coluna + QStringLiteral(" = ")
                      + parametro(*numero(intervalo)) + QStringLiteral(")") + kFimFiltro;
    } else if (valido) {
        montado.texto = kInicioFiltro;
        const QStringList elementos = intervalo.split(u';');
        for (const QString &elemento : elementos) {
            if (elemento.isEmpty())
                continue;   // ";;" leaves an empty element, which matches nothing
            const qsizetype hifen = elemento.indexOf(u'-');
            if (hifen < 0) {
                montado.texto += QStringLiteral(" Or (") + coluna + QStringLiteral("=") + parametro(*numero(elemento))
                               + QStringLiteral(") ");
                continue;
            }
            // For "1-5;8" the first element becomes Between :pIntervalo1 and :pIntervalo2 and the
            // second = :pIntervalo3, with the values 1, 5 and 8. The ends are not compared: "5-1"
            // is accepted and its Between matches nothing.
            const auto baixo = numero(QStringView(elemento).left(hifen));
            const auto alto = numero(QStringView(elemento).mid(hifen + 1));
            if (!baixo || !alto) {   // "1-;2" or "1;-2": a range without one of its ends
                valido = false;
                break;
            }
            // Named in its own statement so that the low end gets the lower number; C++ does not
            // fix the order of two calls within one concatenation.
            const QString pBaixo = parametro(*baixo);
            montado.texto += QStringLiteral(" Or (") + coluna + QStringLiteral(" Between ") + pBaixo
                           + QStringLiteral(" and ") + parametro(*alto) + QStringLiteral(") ");
        }
        montado.texto += kFimFiltro;
    }
    // Covers both a text refused at the start and a range found incomplete while splitting, whose
    // partial text is dropped.
    if (!valido) {
        filtroVazio(filtro);
        const QString mensagem = QStringLiteral("Intervalo informado não é válido !!");
        fgMostraMensagem(mensagem, QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + u' ' + mensagem);
        return false;
    }
    filtro = std::move(montado);
    return true;
}

void fgAtribuiChaveOuNulo(Query &query, const QString &parametro, int chave)
{
    if (chave >= 1)
        query.param(parametro) = chave;
    else
        query.param(parametro) = nullptr;
}

QString literalLike(const QString &texto)
{
    QString out;
    out.reserve(texto.size() + 4);
    for (QChar c : texto) {
        if (c == u'\0')
            continue;   // no engine stores it, and PostgreSQL refuses a text that holds one
        // "50%_a" becomes "50!%!_a". Wildcards the caller wants must be added after this call, or
        // they would be escaped too.
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            out += u'!';
        out += c;
    }
    return out;
}

QString fgColunaNome(const QString &coluna, const QString &conexao)
{
    const Database *db = Database::find(conexao);
    // The folding expression depends on the engine; a connection name that is not found gets the
    // SQLite form.
    return dialect::searchFolded(db ? db->backend() : Backend::Sqlite, coluna);
}

QString fgCondicaoNome(const QString &coluna, const QString &parametro, const QString &conexao)
{
    return fgColunaNome(coluna, conexao) + QStringLiteral(" LIKE :") + parametro + kEscapeLike;
}

QString fgPadraoNome(const QString &texto)
{
    // Folding comes first, so the escape marks are placed on the final characters and are not
    // themselves folded.
    return literalLike(foldForSearch(texto));
}
