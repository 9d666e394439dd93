/*
 * Declares the tables behind the edit of one person, links them master to detail and decides
 * whether a row may be saved. Construction gives the data sets their SQL, labels and hooks, then
 * opens the lookup lists. Opening a person fires the master's record signal, which opens the
 * natural-person and legal-person rows by the person's key; the natural-person row opens the
 * spouse in the same way. On a save, the check of that data set draws the key of a new row, copies
 * the master's key into a detail and tests the values, so a master has to be posted before its
 * details.
 */
#include "people/record/people_data_module.h"

#include "core/dates/dates.h"
#include "core/forms/form_helpers.h"
#include "core/forms/rights.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/validation.h"

namespace {

// The second condition leaves the person's own row out, so saving a person again with the same
// document finds nothing.
const QString kDuplicado = QStringLiteral(
    "SELECT PES_ISN FROM TAB_PES          WHERE PES_NUM_CPF_CGC = :CPF_CGC And       PES_ISN <> :pPesIsn            ");

// The birth date typed into a person's data set: the set-text rule of date fields.
class CampoData : public DateFieldHost
{
public:
    explicit CampoData(DataSet &ds) : m_ds(ds) {}
    bool isEditing() const override
    {
        return m_ds.state() == DataSet::State::Edit || m_ds.state() == DataSet::State::Insert;
    }
    // The rule's answer is kept in valor for the validator to return, and is not written to the
    // data set here. Three outcomes differ: an empty optional for a refused text, a null QVariant
    // for an emptied field, and a date.
    void setFieldNull(const QString &) override { valor = QVariant(); }
    void setFieldDate(const QString &, const QDateTime &value) override { valor = value; }
    void cancelEdit() override
    {
        // Emptying the optional makes the validator return no value at all, which is not the same
        // as returning null.
        valor.reset();
        m_ds.cancel();
    }
    std::optional<QVariant> valor;

private:
    DataSet &m_ds;
};

// A field of an editable data set: its label (nullptr: the name) and whether the window
// shows it (a shown field is obligatory).
struct Campo
{
    const char *nome;
    FieldType tipo;
    const char *rotulo = nullptr;
    bool visivel = true;
};

void declara(DataSet &ds, const char *nome, const char *sql, std::initializer_list<Campo> campos = {})
{
    ds.setObjectName(QLatin1String(nome));
    ds.sql(QString::fromUtf8(sql));
    for (const Campo &c : campos)
        ds.addField(QLatin1String(c.nome), c.tipo, c.rotulo ? QString::fromUtf8(c.rotulo) : QString(), c.visivel);
}

// The abbreviation of the state of the locality in `chave`, read from qryEstado.
void siglaEstado(DataSet &ds, const char *chave, DataSet &estados, bool visivel)
{
    // A lookup field is not a column of the table: the locality key in the row is searched in
    // LOC_ISN of qryEstado and EST_SIG of the row found is shown. Changing the locality is
    // therefore enough to change the abbreviation, and qryEstado has to be open.
    DataSetField &f = ds.addField(QStringLiteral("SIGLA_EST"), FieldType::String, QString(), visivel);
    f.lookup = true;
    f.keyFields = QLatin1String(chave);
    f.lookupKeyFields = QStringLiteral("LOC_ISN");
    f.lookupResultField = QStringLiteral("EST_SIG");
    f.lookupDataSet = &estados;
}

// The store statements of an "all columns" data set, once its columns are known.
void gravaEm(DataSet &ds, const QString &tabela, const QString &chave)
{
    // SELECT * reveals its columns when it runs, so the statements can't be made before the first
    // open. Later opens find insertSql filled and keep it. The table and key names are captured by
    // value because the caller passes temporaries.
    QObject::connect(&ds, &DataSet::opened, &ds, [&ds, tabela, chave] {
        if (ds.insertSql.isEmpty())
            ds.generateStoreSql(tabela, chave);
    });
}

bool editando(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

} // namespace

TDMPESS::TDMPESS(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMPESS"));

    declara(qryAtivCom, "qryAtivCom", "SELECT ATC_ISN, ATC_NOM FROM TAB_ATC WHERE ATC_ISN_SUP IS NULL ORDER BY ATC_NOM");
    declara(qryProfissao, "qryProfissao", "SELECT * FROM TAB_PRF ORDER BY PRF_NOM");
    declara(qryPais, "qryPais", "SELECT PAI_ISN, PAI_DES FROM TAB_PAI ORDER BY PAI_DES");
    declara(qryLocalidade, "qryLocalidade", "SELECT LOC_ISN, LOC_NOM FROM TAB_LOC ORDER BY LOC_NOM");
    declara(qryEstado, "qryEstado",
          "SELECT LOC.LOC_ISN, EST.EST_ISN, EST.EST_SIG FROM TAB_LOC LOC "
          "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)");
    declara(qryFuncaoNaEmp, "qryFuncaoNaEmp", "SELECT * FROM TAB_FNE ORDER BY FNE_DES");
    declara(qryEstadoCivil, "qryEstadoCivil", "SELECT * FROM TAB_ECV");
    declara(qryFaixaSalarial, "qryFaixaSalarial", "SELECT * FROM TAB_FXR");

    declara(qryPessoasGeral, "qryPessoasGeral", "SELECT * FROM TAB_PES WHERE PES_ISN = :PES_ISN",
            {{"PES_ISN", FieldType::Integer, nullptr, false},
             {"PES_TIP_COD", FieldType::Integer, nullptr, false},
             {"PES_NOM", FieldType::String, "Nome"},
             {"PES_NUM_CPF_CGC", FieldType::String, "CPF/CGC"},
             {"PES_DES_LOG", FieldType::String, "Logradouro"},
             {"PES_NUM_END", FieldType::String, "Número do endereço"},
             {"PES_DES_BAI", FieldType::String, "Bairro"},
             {"ATC_ISN", FieldType::Integer, "Atividade comercial"},
             {"PES_NUM_CEP", FieldType::Integer, "Cep"},
             {"PES_DES_MAIL", FieldType::String, "e-mail", false}});

    declara(qryPessoaFisica, "qryPessoaFisica", "SELECT * FROM TAB_PEF WHERE PES_ISN = :PES_ISN",
            {{"PEF_ISN", FieldType::Integer, nullptr, false},
             {"PES_ISN", FieldType::Integer, nullptr, false},
             {"PEF_TIP_SEX", FieldType::Integer, "Sexo"},
             {"PEF_NUM_IDEN", FieldType::String, "Nº da Identidade"},
             {"FXR_ISN", FieldType::Integer, "Faixa salarial"},
             {"PAI_ISN", FieldType::Integer, "Nacionalidade"},
             {"ECV_ISN", FieldType::Integer, "Estado civil"},
             {"LOC_ISN_NAS", FieldType::Integer, nullptr, false}});
    DataSetField &nascimento =
        qryPessoaFisica.addField(QStringLiteral("PEF_DAT_NASC"), FieldType::DateTime, QStringLiteral("Data de nascimento"), false);
    nascimento.editMask = QStringLiteral(R"(99\/99\/9999;_)");
    // The window's rule works on a host object, so each text gets a fresh CampoData and no answer
    // is left over from the text before.
    nascimento.validator = [this](const QString &texto) {
        CampoData host(qryPessoaFisica);
        fgValidaCampoData(host, QStringLiteral("PEF_DAT_NASC"), texto);
        return host.valor;
    };
    // Shown here, so obligatory: it stands in for the birth locality LOC_ISN_NAS, which is
    // declared hidden. The legal person declares the same field hidden and may leave it empty.
    siglaEstado(qryPessoaFisica, "LOC_ISN_NAS", qryEstado, true);

    declara(qryPessoaJuridica, "qryPessoaJuridica", "SELECT * FROM TAB_PEJ WHERE PES_ISN = :PES_ISN",
            {{"PEJ_ISN", FieldType::Integer, nullptr, false},
             {"PES_ISN", FieldType::Integer, nullptr, false}});
    siglaEstado(qryPessoaJuridica, "LOC_ISN", qryEstado, false);

    declara(qryDadosConjuge, "qryDadosConjuge", "SELECT * FROM TAB_CJG WHERE PEF_ISN = :PEF_ISN",
            {{"CJG_ISN", FieldType::Integer},
             {"PEF_ISN", FieldType::Integer},
             {"CJG_NOM", FieldType::String, "Nome"},
             {"CJG_NUM_CPF", FieldType::String, "Nº do CPF"},
             {"CJG_TIP_SEX", FieldType::Integer, "Sexo"},
             {"PAI_ISN", FieldType::Integer, "Nacionalidade"},
             {"LOC_ISN", FieldType::Integer, "Local de Nascimento"},
             {"FXR_ISN", FieldType::Integer, "Faixa Salarial"},
             {"CJG_TIP", FieldType::Integer, "Tipo"}});
    siglaEstado(qryDadosConjuge, "LOC_ISN", qryEstado, true);

    const struct { DataSet *ds; const char *tabela; const char *chave; } editaveis[] = {
        {&qryPessoasGeral, "TAB_PES", "PES_ISN"},
        {&qryPessoaFisica, "TAB_PEF", "PEF_ISN"},
        {&qryPessoaJuridica, "TAB_PEJ", "PEJ_ISN"},
        {&qryDadosConjuge, "TAB_CJG", "CJG_ISN"},
    };
    for (const auto &e : editaveis) {
        // The window also writes columns that are not declared above, such as the phones and
        // PES_STA, so the remaining columns of SELECT * have to be read as well.
        e.ds->readOtherColumns = true;
        gravaEm(*e.ds, QLatin1String(e.tabela), QLatin1String(e.chave));
    }
    qryPessoasGeral.beforePost = [this](DataSet &ds) { return qryPessoasGeralBeforePost(ds); };
    qryPessoaFisica.beforePost = [this](DataSet &ds) { return qryPessoaFisicaBeforePost(ds); };
    qryPessoaJuridica.beforePost = [this](DataSet &ds) { return qryPessoaJuridicaBeforePost(ds); };
    qryDadosConjuge.beforePost = [this](DataSet &ds) { return qryDadosConjugeBeforePost(ds); };

    // The e-mail is obligatory only where the agency asks for it.
    connect(&qryPessoasGeral, &DataSet::opened, this,
            [this] { qryPessoasGeral.fieldByName(QStringLiteral("PES_DES_MAIL")).visible = gPr2TipObrMailCadPes; });

    // The links have to exist before a person is opened, since the details are opened by the
    // master's signals. They form a chain: TAB_PES to TAB_PEF and TAB_PEJ, then TAB_PEF to
    // TAB_CJG.
    ligaDetalhe(qryPessoasGeral, QStringLiteral("PES_ISN"), qryPessoaFisica, QStringLiteral("PES_ISN"));
    ligaDetalhe(qryPessoasGeral, QStringLiteral("PES_ISN"), qryPessoaJuridica, QStringLiteral("PES_ISN"));
    ligaDetalhe(qryPessoaFisica, QStringLiteral("PEF_ISN"), qryDadosConjuge, QStringLiteral("PEF_ISN"));

    // qryEstado is among these because the SIGLA_EST lookups read it. The global pointer is set
    // after the loop, so a list that fails to open leaves it as it was.
    for (DataSet *ds : {&qryAtivCom, &qryProfissao, &qryPais, &qryLocalidade, &qryEstado, &qryFuncaoNaEmp,
                        &qryEstadoCivil, &qryFaixaSalarial})
        ds->open();
    DMPESS = this;
}

TDMPESS::~TDMPESS()
{
    if (DMPESS == this)
        DMPESS = nullptr;
}

void TDMPESS::abrePessoa(int pesIsn)
{
    // Closing first also ends edits left in the details. Without it abreDetalhe would skip a
    // detail still in edit, and that detail would keep the rows of the person before.
    fechaPessoa();
    qryPessoasGeral.param(QStringLiteral("PES_ISN")) = pesIsn;
    qryPessoasGeral.open();
}

void TDMPESS::fechaPessoa()
{
    for (DataSet *ds : {&qryDadosConjuge, &qryPessoaJuridica, &qryPessoaFisica, &qryPessoasGeral})
        ds->close();
    m_chaveDetalhe.clear();
}

void TDMPESS::ligaDetalhe(DataSet &mestre, const QString &campoMestre, DataSet &detalhe, const QString &parametro)
{
    connect(&mestre, &DataSet::recordChanged, this,
            [this, &mestre, campoMestre, &detalhe, parametro] { abreDetalhe(mestre, campoMestre, detalhe, parametro); });
    // Closing runs down the chain: the person closes the natural-person row, whose own signal
    // closes the spouse. Forgetting the key makes the next open read the rows again.
    connect(&mestre, &DataSet::closed, this, [this, &detalhe] {
        detalhe.close();
        m_chaveDetalhe.remove(&detalhe);
    });
}

void TDMPESS::abreDetalhe(DataSet &mestre, const QString &campoMestre, DataSet &detalhe, const QString &parametro)
{
    // A detail in edit is left alone, because reopening it would throw away what the user typed.
    if (!mestre.active() || editando(detalhe))
        return;
    // The signal may come without a change of key, and then the open rows are kept. Null is
    // compared apart from the number because a null key also converts to 0.
    const QVariant chave = mestre.value(campoMestre);
    const auto anterior = m_chaveDetalhe.constFind(&detalhe);
    if (detalhe.active() && anterior != m_chaveDetalhe.cend() && anterior->isNull() == chave.isNull() &&
        anterior->toLongLong() == chave.toLongLong())
        return;
    detalhe.close();
    bindVariant(detalhe.param(parametro), chave);
    // A person being inserted has no key until the post. The detail is still opened, with key 0,
    // so that it is active, empty and ready for an append.
    if (chave.isNull())
        detalhe.param(parametro) = 0;                  // no key yet: no row
    m_chaveDetalhe[&detalhe] = chave;
    detalhe.open();
}

bool TDMPESS::documentoDuplicado(const QString &documento, int pesIsn)
{
    // Either the parameter or the user's right permits duplicates, and then the table is not
    // searched.
    if (gPr4TipCpfCnpjDup || fgVerificaPermissao(QLatin1String(direitos::CpfCnpjDuplicado), false))
        return false;
    PoolQuery q;
    q->sql(kDuplicado);
    q->param(QStringLiteral("CPF_CGC")) = documento;
    q->param(QStringLiteral("pPesIsn")) = pesIsn;
    q->open();
    if (q->eof())
        return false;
    fgMostraMensagem(QStringLiteral("CPF/CGC duplicado!"), QStringLiteral("Atenção"), 3);
    return true;
}

bool TDMPESS::qryPessoasGeralBeforePost(DataSet &ds)
{
    // The key comes first because the duplicate search below needs it to leave this row out. A
    // refused insert stays in Insert, so the next attempt draws another key.
    if (ds.state() == DataSet::State::Insert)
        ds.setValue(QStringLiteral("PES_ISN"), fgPegaProximoIsn(QStringLiteral("PES")));
    const QString documento = ds.text(QStringLiteral("PES_NUM_CPF_CGC")).trimmed();
    if (documento.isEmpty()) {
        fgMostraMensagem(QStringLiteral("CPF/CGC não informado !!"), QStringLiteral("Erro !!"), 3);
        return false;
    }
    const int pesIsn = ds.value(QStringLiteral("PES_ISN")).toInt();
    // A null kind would convert to 0 and pass for a natural person, hence the null tests. Each
    // placeholder counts for its own kind: eleven nines are skipped for kind 0, but under kind 1
    // they go through the CNPJ check. The digits are checked before the database is asked.
    const QVariant tipo = ds.value(QStringLiteral("PES_TIP_COD"));
    if (!tipo.isNull() && tipo.toInt() == 0 && documento != kCpfNaoInformado) {
        if (!fgValidaCPF(documento) || documentoDuplicado(documento, pesIsn))
            return false;
    } else if (!tipo.isNull() && tipo.toInt() == 1 && documento != kCnpjNaoInformado) {
        if (!fgValidaCNPJ(documento) || documentoDuplicado(documento, pesIsn))
            return false;
    }
    return fgVerificaCamposObrigatorios(ds.fields());
}

bool TDMPESS::qryPessoaFisicaBeforePost(DataSet &ds)
{
    if (ds.state() == DataSet::State::Insert)
        ds.setValue(QStringLiteral("PEF_ISN"), fgPegaProximoIsn(QStringLiteral("PEF")));
    ds.setValue(QStringLiteral("PES_ISN"), qryPessoasGeral.value(QStringLiteral("PES_ISN")));
    const QVariant nascimento = ds.value(QStringLiteral("PEF_DAT_NASC"));
    // A warning that does not refuse the save. Calendar years are subtracted: born in 2005 and
    // saved in 2025 gives 20 and warns, born in 2004 gives 21 and does not.
    if (!nascimento.isNull() && fgPegaDataServidor().year() - nascimento.toDate().year() < 21)
        fgMostraMensagem(QStringLiteral("Pessoa cadastrada tem menos de 21 anos de idade!!"),
                         QStringLiteral("Atenção !!"), 1);
    return fgVerificaCamposObrigatorios(ds.fields());
}

bool TDMPESS::qryPessoaJuridicaBeforePost(DataSet &ds)
{
    if (ds.state() == DataSet::State::Insert)
        ds.setValue(QStringLiteral("PEJ_ISN"), fgPegaProximoIsn(QStringLiteral("PEJ")));
    ds.setValue(QStringLiteral("PES_ISN"), qryPessoasGeral.value(QStringLiteral("PES_ISN")));
    return fgVerificaCamposObrigatorios(ds.fields());
}

bool TDMPESS::qryDadosConjugeBeforePost(DataSet &ds)
{
    if (ds.state() == DataSet::State::Insert)
        ds.setValue(QStringLiteral("CJG_ISN"), fgPegaProximoIsn(QStringLiteral("CJG")));
    ds.setValue(QStringLiteral("PEF_ISN"), qryPessoaFisica.value(QStringLiteral("PEF_ISN")));
    // The spouse's CPF must be filled in, with eleven nines accepted for an unknown one. It is not
    // tested for duplicates, unlike the person's.
    const QString cpf = ds.text(QStringLiteral("CJG_NUM_CPF")).trimmed();
    if (cpf.isEmpty()) {
        fgMostraMensagem(QStringLiteral("CPF no cônjuge não informado !!! "), QStringLiteral("Erro !!"), 3);
        return false;
    }
    if (cpf != kCpfNaoInformado && !fgValidaCPF(cpf))
        return false;
    return fgVerificaCamposObrigatorios(ds.fields());
}
