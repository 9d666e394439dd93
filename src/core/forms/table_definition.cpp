/*
 * Turns a description of a table into the fields and SQL statements of a DataSet. The AddCampo
 * methods fill Campos with pointers to fields declared on the data set, and MontaSelect and
 * MontaUpdateSQL read that list to write the statements. Fields, Tabela and CampoChave must
 * therefore be set before PreparaTabela, which fetches sizes and required flags and then builds
 * the store statements. Conditions, order and the De and Ate bounds matter only to MontaSelect, so
 * a change in them takes effect through ReabreTabela.
 */
#include "core/forms/table_definition.h"

#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/ui/messages.h"

#include <stdexcept>

namespace {

// Several codes share one field type, such as 2, 3 and 4 for Integer. Codes without a type, 14 and
// 15 among them, come back empty and AddCampo turns that into its exception.
std::optional<FieldType> tipoCampo(int tipo)
{
    switch (tipo) {
    case 1: return FieldType::String;
    case 2:
    case 3:
    case 4: return FieldType::Integer;
    case 5: return FieldType::Boolean;
    case 6: return FieldType::Float;
    case 7:
    case 8: return FieldType::Currency;
    case 9: return FieldType::Date;
    case 10: return FieldType::Time;
    case 11: return FieldType::DateTime;
    case 12:
    case 13:
    case 17: return FieldType::Bytes;
    case 16: return FieldType::Memo;
    default: return std::nullopt;
    }
}

// Builds the exception without throwing it, so the throw stays visible at the place of the call.
std::runtime_error erro(const char *texto)
{
    return std::runtime_error(texto);
}

} // namespace

// The same data set is kept twice: the plain pointer is for use, and m_guard becomes null if the
// data set is destroyed first, which LiberaCampos checks.
TDefTab::TDefTab(::DataSet *dataSet) : DataSet(dataSet), m_guard(dataSet) {}

TDefTab::~TDefTab()
{
    LiberaCampos();
}

// The type is checked before anything is declared, so a bad code leaves both the data set and
// Campos unchanged.
int TDefTab::AddCampo(const QString &nome, const QString &rotulo, int tipo, bool visivel)
{
    const auto t = tipoCampo(tipo);
    if (!t)
        throw erro("Erro AddCampo: Tipo de campo inválido");
    DataSetField &f = DataSet->addField(nome, *t, rotulo, visivel);
    f.objectName = DataSet->objectName() + nome;
    Campos.push_back(&f);
    return int(Campos.size()) - 1;
}

int TDefTab::AddCampoFormatado(const QString &nome, const QString &rotulo, const QString &formatoExibicao,
                               const QString &formatoEdicao, int tipo, bool visivel)
{
    const int i = AddCampo(nome, rotulo, tipo, visivel);
    DataSetField *f = Campos[i];
    // The second format goes to editFormat for numbers and to editMask for dates and times. Text,
    // Boolean, memo and byte fields ignore both formats.
    switch (f->type) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
        f->displayFormat = formatoExibicao;
        f->editFormat = formatoEdicao;
        break;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        f->displayFormat = formatoExibicao;
        f->editMask = formatoEdicao;
        break;
    default:
        break;
    }
    return i;
}

int TDefTab::AddCampoLookup(const QString &camposChave, const QString &rotulo, const QString &campoResultado,
                            const QString &camposChaveLookup, ::DataSet *dataSetLookup, bool visivel)
{
    const int i = AddCampo(campoResultado + QStringLiteral("001"), rotulo, 1, visivel);
    DataSetField *f = Campos[i];
    f->lookup = true;
    f->lookupDataSet = dataSetLookup;
    f->keyFields = camposChave;
    f->lookupKeyFields = camposChaveLookup;
    f->lookupResultField = campoResultado;
    // The name is replaced after the field is declared. With a lookup data set called qryUf and
    // the result UF_NOM, the field ends up as qryUfUF_NOM001, and that is the name LocalizaCampo
    // must be given.
    f->name = dataSetLookup->objectName() + campoResultado + QStringLiteral("001");
    // The lookup data set's field gives the size only if it is already declared; otherwise the
    // size stays as AddCampo left it.
    if (const DataSetField *r = dataSetLookup->findField(campoResultado))
        f->size = r->size;
    return i;
}

// Campos, CampoChave and CampoFiltro point at fields of the data set, so they are all dropped
// together. The destructor calls this as well, when the data set may already be gone.
void TDefTab::LiberaCampos()
{
    if (m_guard && !Campos.isEmpty())
        m_guard->clearFields();
    Campos.clear();
    CampoChave = nullptr;
    CampoFiltro = nullptr;
}

DataSetField *TDefTab::PegaCampo(int indice) const
{
    if (indice < 0 || indice >= Campos.size())
        throw erro("Índice de campo inválido");
    return Campos[indice];
}

DataSetField *TDefTab::LocalizaCampo(const QString &nome) const
{
    for (DataSetField *f : Campos)
        if (f->name == nome)
            return f;
    return nullptr;
}

// Fields for which isDataField() is false get no column in the SELECT or in the store statements.
QStringList TDefTab::colunas() const
{
    QStringList out;
    for (const DataSetField *f : Campos)
        if (f->isDataField())
            out << f->name;
    return out;
}

// Closes the data set and drops the old text and parameters first, so it can be called again at
// will. Without fields the statement stays empty.
void TDefTab::MontaSelect()
{
    DataSet->close();
    DataSet->clearSql();
    DataSet->clearParams();
    if (Campos.isEmpty())
        return;

    const QStringList cols = colunas();
    DataSet->addSql(QStringLiteral("Select"));
    for (int i = 0; i < cols.size(); ++i)
        DataSet->addSql(i + 1 < cols.size() ? cols[i] + u',' : cols[i]);
    DataSet->addSql(QStringLiteral("From"));
    DataSet->addSql(Tabela);

    const QString de = De.left(255);
    const QString ate = Ate.left(255);
    Filtro.clear();
    // De alone decides whether there is a filter: an Ate without a De is ignored. De "A" with Ate
    // "M" gives a range between two parameters, while De "SAO" alone gives LIKE with "SAO%".
    if (CampoFiltro && !de.trimmed().isEmpty()) {
        const QString coluna = CampoFiltro->name;
        if (!ate.trimmed().isEmpty()) {
            Filtro = coluna + QStringLiteral(" >= :pDe And ") + coluna + QStringLiteral(" <= :pAte");
            DataSet->param(QStringLiteral("pDe")) = de;
            DataSet->param(QStringLiteral("pAte")) = ate;
        } else {
            Filtro = coluna + QStringLiteral(" LIKE :pDe") + kEscapeLike;
            // literalLike treats the typed text and kEscapeLike completes the condition, so the
            // two must be used together. The final '%' is added afterwards and stays a wildcard.
            DataSet->param(QStringLiteral("pDe")) = literalLike(de) + u'%';
        }
    }
    FiltroAtivo = !Filtro.isEmpty();

    if (!Condicoes.isEmpty() || FiltroAtivo) {
        DataSet->addSql(QStringLiteral("Where"));
        // Each condition gets its own parentheses, so an Or inside one cannot spill into the next.
        // Conditions X and Y give "(X) And (Y)", and the filter follows after one more And.
        for (int i = 0; i < Condicoes.size(); ++i)
            DataSet->addSql(u'(' + Condicoes[i] + (i + 1 < Condicoes.size() ? QStringLiteral(") And ") : QStringLiteral(")")));
        if (!Condicoes.isEmpty() && FiltroAtivo)
            DataSet->addSql(QStringLiteral("And"));
        if (FiltroAtivo)
            DataSet->addSql(Filtro);
    }
    if (!Ordem.isEmpty())
        DataSet->addSql(QStringLiteral("Order by ") + Ordem);
}

void TDefTab::MontaUpdateSQL()
{
    const QStringList cols = colunas();
    // Writes one line per column, with a comma after all but the last. For columns A and B, the
    // prefix ":" gives ":A, " and ":B", and the suffix " = :" gives "A = :A, " and "B = :B".
    auto lista = [&cols](const QString &prefixo, const QString &sufixo) {
        QStringList linhas;
        for (int i = 0; i < cols.size(); ++i)
            linhas << prefixo + cols[i] + (sufixo.isEmpty() ? QString() : sufixo + cols[i])
                          + (i + 1 < cols.size() ? QStringLiteral(", ") : QString());
        return linhas;
    };

    QStringList insercao{QStringLiteral("Insert Into"), Tabela, QStringLiteral("(")};
    insercao << lista(QString(), QString()) << QStringLiteral(")") << QStringLiteral("Values") << QStringLiteral("(")
             << lista(QStringLiteral(":"), QString()) << QStringLiteral(")");
    DataSet->insertSql = insercao.join(u'\n');

    // Without a key field no single row can be named, so only the insertion is kept and older
    // update and delete texts are cleared.
    if (!CampoChave) {
        DataSet->modifySql.clear();
        DataSet->deleteSql.clear();
        return;
    }
    // The OLD_ parameter is separate from the one in the Set list, so the row is looked for by its
    // own key value even when the key column is being assigned another.
    const QString chave = CampoChave->name + QStringLiteral(" = :OLD_") + CampoChave->name;
    DataSet->deleteSql = QStringList{QStringLiteral("Delete From"), Tabela, QStringLiteral("Where"), chave}.join(u'\n');
    QStringList alteracao{QStringLiteral("Update"), Tabela, QStringLiteral("Set")};
    alteracao << lista(QString(), QStringLiteral(" = :")) << QStringLiteral("Where") << chave;
    DataSet->modifySql = alteracao.join(u'\n');
}

void TDefTab::PreparaTabela()
{
    Database *db = Database::find(DataSet->databaseName());
    if (!db)
        throw DbError(QStringLiteral("Banco de dados '%1' não conectado").arg(DataSet->databaseName()));
    // Column names are matched to fields exactly, upper and lower case included, and columns
    // without a field are skipped.
    for (const ColumnInfo &c : db->columns(Tabela.trimmed().toUpper())) {
        DataSetField *f = LocalizaCampo(c.name);
        if (!f)
            continue;
        if (f->type == FieldType::String)
            f->size = c.size;
        // The database can only add the required flag; one already set on the field is kept.
        if (!f->required)
            f->required = c.required;
    }
    MontaUpdateSQL();
}

// An error ends here and nothing is returned, so a caller that needs the rows has to ask the data
// set whether it is open.
void TDefTab::AbreTabela()
{
    ui::pump();
    try {
        DataSet->open();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
}

void TDefTab::FechaTabela()
{
    DataSet->close();
}

// The SELECT is built again so that new De, Ate, conditions or order are used. The store
// statements depend on none of these and stay as they are.
void TDefTab::ReabreTabela()
{
    FechaTabela();
    MontaSelect();
    AbreTabela();
}
