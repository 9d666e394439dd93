/*
 * Builds the people search in stages: the caller's join and condition are checked, placed into the
 * base statement, and the user's criteria follow as further lines with named parameters. Text and
 * values stay apart in the command until aplica hands both to a data set, which it leaves for its
 * caller to open. A refused fragment or criterion gives no command at all, so a half-built
 * statement is not returned.
 */
#include "people/people_criteria.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/dataset.h"
#include "platform/money/currency.h"

void ComandoSql::insereAntesWhere(const QString &juncao)
{
    // The match is by whole line, so the base statement must keep WHERE alone on its line; "WHERE
    // X = 1" is not matched. Only the first match is used.
    QStringList linhas = texto.split(u'\n');
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].trimmed().compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
            linhas.insert(i, juncao);
            texto = linhas.join(u'\n');
            return;
        }
    texto += u'\n' + juncao;
}

void ComandoSql::aplica(DataSet &consulta) const
{
    consulta.clearParams();
    consulta.sql(texto);
    for (const auto &[nome, valor] : parametros) {
        Param &p = consulta.param(nome);
        // Currency is a registered type with no QMetaType constant for the switch to name; without
        // this test it would fall to the default and be bound as text.
        if (valor.metaType() == QMetaType::fromType<Currency>()) {
            p = valor.value<Currency>();
            continue;
        }
        switch (valor.typeId()) {
        case QMetaType::Int: p = valor.toInt(); break;
        case QMetaType::LongLong: p = valor.toLongLong(); break;
        case QMetaType::Double: p = valor.toDouble(); break;
        case QMetaType::Bool: p = valor.toBool(); break;
        case QMetaType::QDate: p = valor.toDate(); break;
        case QMetaType::QDateTime: p = valor.toDateTime(); break;
        case QMetaType::QByteArray: p = valor.toByteArray(); break;
        // An invalid QVariant binds null here, where the default would bind an empty string.
        case QMetaType::UnknownType: p = nullptr; break;
        default: p = valor.toString(); break;
        }
    }
}

bool fgMontaCriteriosPessoas(const CriteriosPessoas &criterios, ComandoSql &comando)
{
    if (!criterios.Nome.trimmed().isEmpty()) {
        // Trimming only decides whether the field is blank. The value is bound as typed: "SIL"
        // becomes "SIL%".
        comando.adicionaLinha(QStringLiteral("AND PES.PES_NOM LIKE :PES_NOM"));
        comando.adicionaParametro(QStringLiteral("PES_NOM"), QString(criterios.Nome + u'%'));
    }
    return true;
}

bool fgFragmentoSqlSeguro(const QString &fragmento)
{
    for (const QChar c : fragmento)
        if (c == u'\'' || c == u'"' || c == u'`' || c == u';' || c == u':' || c == u'\\' || c == u'[' || c == u']')
            return false;
    // Comment marks need two characters, so a lone minus passes: "X = -1" is accepted, "X = 1 --
    // y" is not.
    return !fragmento.contains(QLatin1String("--")) && !fragmento.contains(QLatin1String("/*"))
           && !fragmento.contains(QLatin1String("*/"));
}

std::optional<ComandoSql> fgMontaConsultaPessoas(const QString &sqlBase, const QString &juncaoAdicional,
                                                 const QString &condicaoAdicional, const CriteriosPessoas &criterios)
{
    for (const QString *fragmento : {&juncaoAdicional, &condicaoAdicional})
        if (!fgFragmentoSqlSeguro(*fragmento)) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Consulta de pessoas recusada: condicao adicional com texto ")
                       + *fragmento);
            fgMostraMensagem(QStringLiteral("A consulta não pode ser executada: condição adicional inválida."),
                             QStringLiteral("Atenção !!"), 3);
            return std::nullopt;
        }
    ComandoSql comando;
    comando.texto = sqlBase;
    if (!juncaoAdicional.isEmpty())
        comando.insereAntesWhere(juncaoAdicional + u' ');
    // The condition starts with AND, so the base statement must already have a condition after
    // WHERE and must not end in an ORDER BY.
    if (!condicaoAdicional.isEmpty())
        comando.adicionaLinha(QStringLiteral(" AND ") + condicaoAdicional + u' ');
    if (!fgMontaCriteriosPessoas(criterios, comando))
        return std::nullopt;
    return comando;
}
