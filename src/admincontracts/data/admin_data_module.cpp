/*
 * Holds the datasets the wizard edits and decides, each time a contract row opens, whether that
 * row may be changed. The constructor declares columns, masks, validators and store statements.
 * Opening QR_CONAD leads to contratoAberto, which sets the read-only flags and the code mask, and
 * emits vivoMudou when the answer differs from the last one. New contract and parameter rows are
 * inserted by the beforePost hooks through fgInsereComNovoIsn, which hands them a key.
 * ModoDocumento and the query parameters must be set before a dataset is opened.
 */
#include "admincontracts/data/admin_data_module.h"

#include "core/dates/dates.h"
#include "core/services/parameters.h"
#include "core/services/sql_helpers.h"

#include <QStringList>

#include <optional>

namespace {

// One entry of the table below, from which the constructor declares the fields of QR_CONAD. Names
// are read as Latin-1 and labels as UTF-8, so the accents in the labels need this source to stay
// in UTF-8.
struct ColunaCta
{
    const char *nome;
    FieldType tipo;
    const char *rotulo;
    bool exigida;   // required from the start (a shown field is a required one)
};

// The columns of TAB_CTA the wizard reads, with the labels the required-field check shows.
const ColunaCta kColunasCta[] = {
    {"CTA_ISN", FieldType::Integer, "CTA_ISN", true},
    {"CTA_DES", FieldType::String, "Código do contrato", true},
    {"CTA_DAT", FieldType::DateTime, "Data do Contrato", true},
    {"CTA_STA", FieldType::Integer, "", false},
    {"CTA_TIP_CON", FieldType::Integer, "Tipo do contrato", true},
    {"CTA_NUM_DIA", FieldType::Integer, "Dia da Prestação de Contas", true},
    {"CTA_TIP_ALU", FieldType::Integer, "Tem garantia de aluguel", true},
    {"CTA_TIP_RES", FieldType::Integer, "Tem garantia de Restauração", true},
    {"CTA_TIP_ENC", FieldType::Integer, "Tem garantia de encargos", true},
    {"CTA_TIP_GAR_ILIM", FieldType::Integer, "Garantia Ilimitada", false},
    {"CTA_QTD_MES_GAR", FieldType::Integer, "Meses de Cobertura de Garantia", false},
    {"CTA_TIP_REP_JUR", FieldType::Integer, "Repasse de Juros", false},
    {"CTA_TIP_REP_MUL", FieldType::Integer, "Repasse de Multa", false},
    {"CTA_VAL_COM_ALU", FieldType::Currency, "Percentual de comissão p/aluguel", true},
    {"CTA_VAL_COM_VEN", FieldType::Currency, "Valor de comissão p/venda", false},
    {"CTA_TIP_COM_VEN", FieldType::Integer, "Tipo de Comissão de Venda", false},
    {"CTA_TIP_COM_ENC", FieldType::Integer, "Comissão incide nos encargos", true},
    {"CTA_TIP_COM_VIS", FieldType::Integer, "Comissão incide na vistoria", true},
    {"CTA_TIP_DEB_PLA", FieldType::Integer, "Placas por conta da Administradora", true},
    {"CTA_TIP_ANU_ALU", FieldType::Integer, "", false},
    {"CTA_DAT_ANU_ALU", FieldType::DateTime, "", false},
    {"CTA_VAL_ANU_ALU", FieldType::Currency, "", false},
    {"CTA_TIP_DEB_ANL", FieldType::Integer, "Debitar anúncio de aluguel ao proprietário", false},
    {"CTA_TIP_ANU_VEN", FieldType::Integer, "", false},
    {"CTA_DAT_ANU_VEN", FieldType::DateTime, "", false},
    {"CTA_VAL_ANU_VEN", FieldType::Currency, "", false},
    {"CTA_TIP_DEB_ANV", FieldType::Integer, "", false},
    {"CTA_OBS", FieldType::Memo, "Observações gerais", false},
    {"CTA_DAT_APR", FieldType::DateTime, "Data de Aprovação", false},
    {"CTA_ISN_NEG", FieldType::Integer, "", false},
    {"CTA_ISN_PAI", FieldType::Integer, "", false},
    {"PES_ISN_IND", FieldType::Integer, "Indicador", false},
    {"MOD_ISN", FieldType::Integer, "", false},
};

// The columns EscondeColunasAnuncio hides. A name added here must also be in kColunasCta, or Exige
// finds no field and passes over it silently.
const char *const kColunasAnuncio[] = {"CTA_TIP_ANU_ALU", "CTA_DAT_ANU_ALU", "CTA_VAL_ANU_ALU", "CTA_TIP_DEB_ANL",
                                       "CTA_TIP_ANU_VEN", "CTA_DAT_ANU_VEN", "CTA_VAL_ANU_VEN", "CTA_TIP_DEB_ANV"};

// What the date rule needs of the contract row: a refused text cancels the row's edit.
class DataContratoAdm : public DateFieldHost
{
public:
    explicit DataContratoAdm(DataSet &ds) : m_ds(ds) {}
    bool isEditing() const override
    {
        return m_ds.state() == DataSet::State::Edit || m_ds.state() == DataSet::State::Insert;
    }
    // The field name is ignored because a host is made for a single column. An empty date becomes
    // a null QVariant inside the optional, which differs from an empty optional: the first is a
    // value to store, the second means there is none.
    void setFieldNull(const QString &) override { valor = QVariant(); }
    void setFieldDate(const QString &, const QDateTime &value) override { valor = value; }
    void cancelEdit() override
    {
        // Drops a value already taken and only marks the cancel. The validator cancels the dataset
        // after the date rule has returned, so the row does not change state in the middle of the
        // check.
        valor.reset();
        cancelada = true;
    }
    std::optional<QVariant> valor;
    bool cancelada = false;

private:
    DataSet &m_ds;
};

} // namespace

void fgInsereNovoContratoAdm(DataSet &ds)
{
    QStringList colunas;
    // The column list follows the declared fields, so a column added to kColunasCta enters the
    // insert without a change here.
    for (const DataSetField &f : ds.fields())
        if (f.isDataField())
            colunas << f.name;
    // The leading colon in the pattern serves the first column and the separator brings the rest:
    // CTA_ISN and CTA_DES give "(CTA_ISN, CTA_DES) VALUES (:CTA_ISN, :CTA_DES)".
    const QString sql = QStringLiteral("INSERT INTO TAB_CTA (%1) VALUES (:%2)")
                            .arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :")));
    bool primeira = true;
    fgInsereComNovoIsn(QStringLiteral("CTA"), [&](int isn) {
        // The key taken before the code check is kept unless another program took it.
        if (!primeira || ds.value(QStringLiteral("CTA_ISN")).toInt() <= 0)
            ds.setValue(QStringLiteral("CTA_ISN"), isn);
        // Cleared before the insert runs, so that if execSql throws and the callback is called
        // again, the next attempt takes the new key instead of repeating the one that failed.
        primeira = false;
        Query q(ds.databaseName());
        q.sql(sql);
        for (const QString &c : colunas)
            bindVariant(q.param(c), ds.value(c));
        q.execSql();
    });
}

TDmConAd::TDmConAd(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DmConAd"));
    QR_CONAD.setObjectName(QStringLiteral("QR_CONAD"));
    QR_CONAD.sql(QStringLiteral("SELECT * FROM TAB_CTA WHERE CTA_ISN = :CTA_ISN"));
    QR_CONAD.param(QStringLiteral("CTA_ISN")) = 0;
    for (const ColunaCta &c : kColunasCta)
        QR_CONAD.addField(QLatin1String(c.nome), c.tipo, QString::fromUtf8(c.rotulo), c.exigida);
    QR_CONAD.fieldByName(QStringLiteral("CTA_DES")).size = 20;
    QR_CONAD.fieldByName(QStringLiteral("CTA_OBS")).size = 200;
    QR_CONAD.fieldByName(QStringLiteral("CTA_DAT")).displayFormat = QStringLiteral("dd/mm/yyyy");
    QR_CONAD.fieldByName(QStringLiteral("CTA_DAT")).editMask = QStringLiteral(R"(99\/99\/9999;_)");
    QR_CONAD.fieldByName(QStringLiteral("CTA_NUM_DIA")).displayFormat = QStringLiteral("#0");
    QR_CONAD.fieldByName(QStringLiteral("CTA_VAL_COM_ALU")).displayFormat = QStringLiteral("##0.00\"%\"");
    // Blank text becomes null rather than an empty string, and other text is stored in upper case,
    // with its outer spaces kept.
    QR_CONAD.fieldByName(QStringLiteral("CTA_OBS")).validator = [](const QString &texto) -> std::optional<QVariant> {
        return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.toUpper());
    };
    // The three typed dates share one validator. It captures a pointer to QR_CONAD, which holds
    // the validator itself, so the pointer stays valid as long as the field does.
    for (const char *data : {"CTA_DAT", "CTA_DAT_ANU_ALU", "CTA_DAT_ANU_VEN"}) {
        DataSet *alvo = &QR_CONAD;
        const QString nome = QLatin1String(data);
        QR_CONAD.fieldByName(nome).validator = [alvo, nome](const QString &texto) -> std::optional<QVariant> {
            DataContratoAdm host(*alvo);
            // Outside Edit and Insert there is no pending row to change or cancel, so the date
            // rule is not run.
            if (!host.isEditing())
                return std::nullopt;
            fgValidaCampoData(host, nome, texto);
            if (host.cancelada)
                alvo->cancel();   // a wrong date discards the row's pending changes
            return host.valor;
        };
    }
    // The generated insert must be cleared after this call, not before, or it would be back in
    // place next to the insert made by beforePost.
    QR_CONAD.generateStoreSql(QStringLiteral("TAB_CTA"), QStringLiteral("CTA_ISN"));
    QR_CONAD.insertSql.clear();   // a new row is written under its key by the check below
    // Status 0 is "Em elaboração" in TextoSituacao and one of the two statuses contratoAberto
    // treats as changeable.
    QR_CONAD.onNewRecord = [](DataSet &ds) { ds.setValue(QStringLiteral("CTA_STA"), 0); };
    // Only a new row is written here; an edited one passes through to the generated update. An
    // exception from the insert leaves the hook before it returns true.
    QR_CONAD.beforePost = [](DataSet &ds) {
        if (ds.state() == DataSet::State::Insert)
            fgInsereNovoContratoAdm(ds);
        return true;
    };
    connect(&QR_CONAD, &DataSet::opened, this, &TDmConAd::contratoAberto);
    // The advertising columns are hidden again after every post and cancel.
    connect(&QR_CONAD, &DataSet::stateChanged, this, [this] {
        if (QR_CONAD.state() == DataSet::State::Browse)
            EscondeColunasAnuncio();
    });

    qryComExtras.setObjectName(QStringLiteral("qryComExtras"));
    qryComExtras.sql(QStringLiteral("SELECT * FROM TAB_CEX WHERE CTA_ISN = :CTA_ISN"));
    qryComExtras.param(QStringLiteral("CTA_ISN")) = 0;

    qryIndicador.setObjectName(QStringLiteral("qryIndicador"));
    qryIndicador.sql(QStringLiteral("SELECT * FROM TAB_PES WHERE PES_ISN = :pPesIsn"));
    qryIndicador.param(QStringLiteral("pPesIsn")) = 0;

    qryParam.setObjectName(QStringLiteral("qryParam"));
    qryParam.sql(QStringLiteral("SELECT * FROM TAB_PAR WHERE MOD_ISN = :MOD_ISN ORDER BY PAR_ISN"));
    qryParam.param(QStringLiteral("MOD_ISN")) = -1;
    qryParam.addField(QStringLiteral("PAR_ISN"), FieldType::Integer, QString(), false);
    qryParam.addField(QStringLiteral("MOD_ISN"), FieldType::Integer, QString(), false);
    qryParam.addField(QStringLiteral("PAR_DES"), FieldType::String, QStringLiteral("Parâmetros")).size = 100;
    qryParam.addField(QStringLiteral("PAR_TIP"), FieldType::Integer, QString(), false);
    qryParam.addField(QStringLiteral("PAR_VAL_DEF"), FieldType::Currency, QString(), false);
    // Runs after the fields are added, so it reaches every one of them: a model's parameters are
    // shown here, not edited.
    for (DataSetField &f : qryParam.fields())
        f.readOnly = true;

    qryParamCta.setObjectName(QStringLiteral("qryParamCta"));
    qryParamCta.sql(QStringLiteral("SELECT * FROM TAB_PCA WHERE CTA_ISN = :CTA_ISN AND PAR_ISN = :PAR_ISN "
                                   "ORDER BY PAR_ISN, PCA_NUM_SEQ"));
    qryParamCta.param(QStringLiteral("CTA_ISN")) = 0;
    qryParamCta.param(QStringLiteral("PAR_ISN")) = 0;
    qryParamCta.addField(QStringLiteral("PCA_ISN"), FieldType::Integer);
    qryParamCta.addField(QStringLiteral("CTA_ISN"), FieldType::Integer);
    qryParamCta.addField(QStringLiteral("PAR_ISN"), FieldType::Integer);
    qryParamCta.addField(QStringLiteral("PCA_NUM_SEQ"), FieldType::Integer);
    qryParamCta.addField(QStringLiteral("PCA_DES_TEX"), FieldType::String).size = 250;
    qryParamCta.addField(QStringLiteral("PCA_VAL"), FieldType::Currency);
    qryParamCta.generateStoreSql(QStringLiteral("TAB_PCA"), QStringLiteral("PCA_ISN"));
    qryParamCta.insertSql.clear();   // a new value is written under a new key by the check below
    // Same scheme as the contract insert, except that a value has no key taken beforehand, so the
    // key handed over is used on every attempt.
    qryParamCta.beforePost = [](DataSet &ds) {
        if (ds.state() != DataSet::State::Insert)
            return true;
        const QString sql = QStringLiteral("INSERT INTO TAB_PCA (PCA_ISN, CTA_ISN, PAR_ISN, PCA_NUM_SEQ, PCA_DES_TEX, PCA_VAL) "
                                           "VALUES (:pPcaIsn, :pCtaIsn, :pParIsn, :pSeq, :pTexto, :pValor)");
        fgInsereComNovoIsn(QStringLiteral("PCA"), [&ds, &sql](int isn) {
            // The key goes into the row before the insert, so after a success the dataset holds
            // the key that was written.
            ds.setValue(QStringLiteral("PCA_ISN"), isn);
            Query q(ds.databaseName());
            q.sql(sql);
            bindVariant(q.param(QStringLiteral("pPcaIsn")), isn);
            bindVariant(q.param(QStringLiteral("pCtaIsn")), ds.value(QStringLiteral("CTA_ISN")));
            bindVariant(q.param(QStringLiteral("pParIsn")), ds.value(QStringLiteral("PAR_ISN")));
            bindVariant(q.param(QStringLiteral("pSeq")), ds.value(QStringLiteral("PCA_NUM_SEQ")));
            bindVariant(q.param(QStringLiteral("pTexto")), ds.value(QStringLiteral("PCA_DES_TEX")));
            bindVariant(q.param(QStringLiteral("pValor")), ds.value(QStringLiteral("PCA_VAL")));
            q.execSql();
        });
        return true;
    };
    // The last module created becomes the shared one.
    DmConAd = this;
}

TDmConAd::~TDmConAd()
{
    QR_CONAD.close();
    qryComExtras.close();
    qryIndicador.close();
    qryParamCta.close();
    qryParam.close();
    // An older module destroyed after a newer one was created must not clear the newer one's
    // pointer.
    if (DmConAd == this)
        DmConAd = nullptr;
}

QString TDmConAd::TextoSituacao(const QVariant &status)
{
    // Needed because toInt() gives 0 for a null, which would read as "Em elaboração".
    if (status.isNull())
        return QString();
    switch (status.toInt()) {
    case 0: return QStringLiteral("Em elaboração");
    case 1: return QStringLiteral("Proposta");
    case 2: return QStringLiteral("Ativo");
    case 4: return QStringLiteral("Renegociado");
    case 5: return QStringLiteral("Cancelado");
    case 6: return QStringLiteral("Encerrado");
    case 7: return QStringLiteral("Bloqueado");
    case 8: return QStringLiteral("Aprovado");
    // Code 3 has no text and ends here like any unknown code.
    default: return QString();
    }
}

void TDmConAd::EscondeColunasAnuncio()
{
    for (const char *c : kColunasAnuncio)
        Exige(QLatin1String(c), false);
}

void TDmConAd::Exige(const QString &coluna, bool exigida)
{
    // Only the visible flag changes, and it stands for "required". A column the dataset does not
    // have is ignored.
    if (DataSetField *f = QR_CONAD.findField(coluna))
        f->visible = exigida;
}

// Runs on every opening of QR_CONAD. For example, status 2 without ModoDocumento gives m_vivo
// false and locks all fields, while status 1 leaves them writable.
void TDmConAd::contratoAberto()
{
    const bool antes = m_vivo;
    const bool semLinha = QR_CONAD.isEmpty() || QR_CONAD.value(QStringLiteral("CTA_STA")).isNull();
    DataSetField &codigo = QR_CONAD.fieldByName(QStringLiteral("CTA_DES"));
    // The flags outlive the row they were set for, so a contract locked earlier would leave the
    // next one locked without this reset.
    for (DataSetField &f : QR_CONAD.fields())
        f.readOnly = false;
    if (semLinha) {
        m_vivo = true;
        codigo.editMask = gMascaraCodigoCta;
    } else {
        const int status = QR_CONAD.value(QStringLiteral("CTA_STA")).toInt();
        // Past the proposal stage the contract is open to change only in document mode, which is
        // why ModoDocumento has to be set before the dataset is opened.
        if (status != 0 && status != 1) {
            m_vivo = ModoDocumento;
        } else {
            m_vivo = true;
            if (QR_CONAD.value(QStringLiteral("CTA_ISN_NEG")).isNull()) {
                codigo.editMask = gMascaraCodigoCta;
            } else {
                // A row with CTA_ISN_NEG filled keeps the code it has: the column is locked and
                // the mask removed, so that the code need not fit it.
                codigo.editMask.clear();
                codigo.readOnly = true;
            }
        }
    }
    // Type 1 shows the sale commission as an amount; any other type, null included, shows it as a
    // percentage. The format is chosen on opening, not when the type is edited.
    QR_CONAD.fieldByName(QStringLiteral("CTA_VAL_COM_VEN")).displayFormat =
        QR_CONAD.value(QStringLiteral("CTA_TIP_COM_VEN")).toInt() == 1 ? QStringLiteral("###0.00")
                                                                         : QStringLiteral("#0.00\"%\"");
    // Must come after the reset above, which makes every field writable.
    if (!m_vivo)
        for (DataSetField &f : QR_CONAD.fields())
            f.readOnly = true;
    EscondeColunasAnuncio();
    // m_vivo starts as true, so the first opening of a changeable contract emits nothing. A
    // listener has to read Vivo() for its starting state.
    if (antes != m_vivo)
        Q_EMIT vivoMudou(m_vivo);
}

QString TDmConAd::PegaArquivoModelo(int modIsn)
{
    Query q;
    q.sql(QStringLiteral("SELECT MOD_NOM_DOC FROM TAB_MOD WHERE MOD_ISN = :MOD_ISN"));
    q.param(QStringLiteral("MOD_ISN")) = modIsn;
    q.open();
    return q.eof() ? QString() : q.field(QStringLiteral("MOD_NOM_DOC")).asString();
}

// Deletes straight from the table and does not reopen qryParamCta, so a caller showing those
// values has to refresh it.
void TDmConAd::ExcluiValoresParametro(int ctaIsn, int parIsn)
{
    Query q;
    q.sql(QStringLiteral("DELETE FROM TAB_PCA WHERE CTA_ISN = :CTA_ISN AND PAR_ISN = :pParIsn "));
    q.param(QStringLiteral("CTA_ISN")) = ctaIsn;
    q.param(QStringLiteral("pParIsn")) = parIsn;
    q.execSql();
}

// Removes a single value by its own key, where ExcluiValoresParametro clears the whole parameter.
// No row with that key means nothing is deleted and no error is raised here.
void fgExcluiValorParametro(int pcaIsn)
{
    Query q;
    q.sql(QStringLiteral("Delete from TAB_PCA Where PCA_ISN = :pPcaIsn "));
    q.param(QStringLiteral("pPcaIsn")) = pcaIsn;
    q.execSql();
}
