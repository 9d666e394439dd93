/*
 * Sets up the data sets the contract forms work on and enforces the rules for storing their rows.
 * The constructor gives each set its SQL, fields, hooks and signals without opening it.
 * AbreContrato then loads one contract, and contratoAberto decides from its status whether it may
 * be changed; the dependent sets consult that answer as they open, so the contract has to be
 * opened first. For contracts, plans and activities, the before-post hooks check the row, then
 * insert new ones themselves through insereComNovaChave. Globals such as gContratoAtual and
 * gParametroAtual carry the current keys between the sets and the wizard.
 */
#include "contracts/data/contract_data_module.h"

#include "contracts/data/wizard_state.h"
#include "core/dates/dates.h"
#include "core/forms/form_helpers.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "people/search/people_search.h"
#include "platform/ui/messages.h"

#include <QStringList>
#include <QWidget>

namespace {

const QString kErro = QStringLiteral("Erro !!");
const QString kAtencao = QStringLiteral("Atenção !!");

// The columns of TAB_CON as the contract data set declares them, in order: name, kind,
// characters of a text, display label, shown as a percentage.
struct ColunaContrato
{
    const char *nome;
    FieldType tipo;
    // Zero for the kinds other than String; the constructor copies it to the field's size.
    int tamanho;
    const char *rotulo;
    // Changes the display format alone: the stored number is not scaled or checked because of it.
    bool percentual;
};

// The order here becomes the order of the fields, and insereComNovaChave builds its column list
// from those fields. A column of TAB_CON left out of this table is therefore not written when a
// new contract is inserted.
const ColunaContrato kColunasContrato[] = {
    {"CON_ISN", FieldType::Integer, 0, "", false},
    {"CON_NOM", FieldType::String, 64, "Código do contrato", false},
    {"CON_DAT_PRO", FieldType::DateTime, 0, "Data da proposta", false},
    {"CON_DAT_APR", FieldType::DateTime, 0, "Data da aprovação", false},
    {"CON_DAT_FIM", FieldType::DateTime, 0, "Data de fim do contrato", false},
    {"CON_DAT_FIM_CTR", FieldType::DateTime, 0, "Final de Contrato", false},
    {"CON_DAT_REN", FieldType::DateTime, 0, "Data de renegociação", false},
    {"CON_VAL_DES", FieldType::Currency, 0, "Valor do desconto", false},
    {"CON_PCT_COM", FieldType::Float, 0, "Percentual de comissão", true},
    {"CON_DAT_INI_COR", FieldType::DateTime, 0, "Data de início de reajuste", false},
    {"CON_NOM_FAN", FieldType::String, 64, "Nome fantasia", false},
    {"CON_VAL_CRD", FieldType::Currency, 0, "Valor do crédito", false},
    {"CON_NUM_PRZ", FieldType::Integer, 0, "Prazo em dias", false},
    {"CON_OBS", FieldType::String, 64, "Observação", false},
    {"CON_VAL_DEV", FieldType::Currency, 0, "Valor a devolver", false},
    {"CON_VAL_NEG", FieldType::Currency, 0, "Valor a negociar", false},
    {"CON_VAL_ORI", FieldType::Currency, 0, "Valor original", false},
    {"CON_VAL_JUR", FieldType::Float, 0, "Valor da taxa de juros", true},
    {"CON_VAL_MUL", FieldType::Float, 0, "Valor da taxa de multa", true},
    {"CON_NUM_DIA_VEN", FieldType::Integer, 0, "Dia de vencimento de aluguel", false},
    {"CON_NUM_DIA_CAR", FieldType::Integer, 0, "Dia do vencimento do carnê", false},
    {"CON_QTD_DIA_CAR", FieldType::Integer, 0, "Dias de carência a considerar", false},
    {"CON_QTD_MES_REA", FieldType::Integer, 0, "Quantidade de meses para reajuste", false},
    {"CON_VAL_MUL_CON", FieldType::Currency, 0, "Valor da multa por rescisão de contrato", false},
    {"CON_TIP_FIA", FieldType::Integer, 0, "Tipo de fiança", false},
    {"CON_DES_DOC", FieldType::String, 64, "Descrição do documento", false},
    {"CON_ISN_PAI", FieldType::Integer, 0, "", false},
    {"SCN_ISN", FieldType::Integer, 0, "", false},
    {"PER_ISN", FieldType::Integer, 0, "Periodicidade do índice de correção", false},
    {"IND_ISN", FieldType::Integer, 0, "Índice de correção", false},
    {"MOD_ISN", FieldType::Integer, 0, "Modelo de contrato", false},
    {"CON_VAL_ENT", FieldType::Currency, 0, "Valor de entrada", false},
    {"CON_DAT_ENT", FieldType::DateTime, 0, "Data de entrada", false},
    {"TCN_ISN", FieldType::Integer, 0, "Tipo de contrato", false},
    {"FIN_ISN", FieldType::Integer, 0, "Finalidade", false},
    {"CON_STA", FieldType::Integer, 0, "", false},
    {"BCO_ISN", FieldType::Integer, 0, "Instituição de Cobrança", false},
    {"CON_TIP_PGT", FieldType::Integer, 0, "Local Pagamento", false},
    {"CON_TIP_IRRF", FieldType::Integer, 0, "Desconta IRRF", false},
    {"CON_TIP_CAL", FieldType::Integer, 0, "Cálculo de dias de aluguel para o primeiro mês", false},
    {"CON_TIP_END_COB", FieldType::Integer, 0, "Endereço para Cobrança", false},
    {"CON_TIP_REJ", FieldType::Integer, 0, "Tem reajuste", false},
    {"CON_DAT_EMI_FIA", FieldType::DateTime, 0, "Data de Emissão da Fiança", false},
    {"CON_DAT_VEN_FIA", FieldType::DateTime, 0, "Data de Validade da Fiança", false},
    {"PES_ISN_VEN", FieldType::Integer, 0, "", false},
    {"PES_ISN_CAP", FieldType::Integer, 0, "", false},
    {"PES_ISN_PAR", FieldType::Integer, 0, "", false},
    {"CON_TIP_INT", FieldType::Integer, 0, "", false},
    {"CON_PCT_COM_VEN", FieldType::Float, 0, "", false},
    {"CON_PCT_COM_PAR", FieldType::Float, 0, "", false},
    {"CON_PCT_COM_CAP", FieldType::Float, 0, "", false},
    {"CON_TIP_COM", FieldType::Integer, 0, "Há Comissão ?", false},
    {"CON_TIP_DEST_CHV", FieldType::Integer, 0, "", false},
    {"CON_TIP_SEG_INC", FieldType::Integer, 0, "Seguro Contra Incêndio", false},
    {"CON_NUM_MES_SEG", FieldType::Integer, 0, "Mês de Vencimento do Seguro Contra Incêndio", false},
    {"CON_DAT_VEN_SEG_INC", FieldType::DateTime, 0, "Vencimento do Seguro Contra Incêndio", false},
    {"CON_TIP_CAU", FieldType::Integer, 0, "Tipo da caução", false},
    {"CON_VAL_CAU", FieldType::Float, 0, "Valor da caução", false},
    {"CON_DES_CAU", FieldType::String, 255, "Descrição da Caução", false},
    {"CON_QTD_PAR_REN", FieldType::Integer, 0, "Quantidade de parcela da renovação", false},
    {"CON_COD_LOC_COR", FieldType::Integer, 0, "", false},
    {"CON_COD_LOG_COR", FieldType::Integer, 0, "", false},
    {"CON_DES_LOG_COR", FieldType::String, 64, "", false},
    {"CON_NUM_END_COR", FieldType::String, 10, "", false},
    {"CON_DES_COM_COR", FieldType::String, 40, "", false},
    {"CON_COD_BAI_COR", FieldType::Integer, 0, "", false},
    {"CON_DES_BAI_COR", FieldType::String, 50, "", false},
    {"CON_NUM_CEP_COR", FieldType::Integer, 0, "", false},
    {"PES_ISN_IND", FieldType::Integer, 0, "Indicador", false},
    {"CON_TIP_TAX_BCO", FieldType::Integer, 0, "Cobrar taxa bancária", false},
    {"CON_QTD_MES_MUL_RES", FieldType::Integer, 0, "Não calcular Multa Rescisória após", false},
    {"CON_NOM_EMI", FieldType::String, 64, "Emissor", false},
};

// The date fields the user types: the typed-text rule of date fields.
const char *const kDatasContrato[] = {"CON_DAT_PRO", "CON_DAT_FIM_CTR", "CON_DAT_INI_COR", "CON_DAT_ENT",
                                      "CON_DAT_EMI_FIA", "CON_DAT_VEN_FIA", "CON_DAT_VEN_SEG_INC"};

// What the date rule needs of a data set. A refused text is only refused: the row keeps
// everything else the user typed.
class CampoData : public DateFieldHost
{
public:
    explicit CampoData(DataSet &ds) : m_ds(ds) {}
    bool isEditing() const override
    {
        return m_ds.state() == DataSet::State::Edit || m_ds.state() == DataSet::State::Insert;
    }
    void setFieldNull(const QString &) override { valor = QVariant(); }
    void setFieldDate(const QString &, const QDateTime &value) override { valor = value; }
    void cancelEdit() override { valor.reset(); }
    // Carries three outcomes to the validator. Without a value the text was refused, which is also
    // the starting state; holding a null QVariant the field is to be cleared; holding a date the
    // text was accepted. Clearing and refusing must stay distinct, or an erased date would be
    // taken for a bad one.
    std::optional<QVariant> valor;

private:
    DataSet &m_ds;
};

// Installs the date rule as the field's validator. The lambda keeps the address of the data set
// and a copy of the field's name, so the set has to outlive the validator; it does, since the
// field belongs to that set. A fresh CampoData per call keeps one answer from leaking into the
// next.
void validaData(DataSet &ds, DataSetField &campo)
{
    DataSet *alvo = &ds;
    const QString nome = campo.name;
    campo.validator = [alvo, nome](const QString &texto) -> std::optional<QVariant> {
        CampoData host(*alvo);
        // Outside edit and insert the text is refused before the date rule is consulted.
        if (!host.isEditing())
            return std::nullopt;
        fgValidaCampoData(host, nome, texto);
        return host.valor;
    };
}

bool editando(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

void declara(DataSet &ds, const char *nome, const QString &sql)
{
    ds.setObjectName(QLatin1String(nome));
    ds.sql(sql);
}

DataSetField &campo(DataSet &ds, const char *nome, FieldType tipo, const char *rotulo = nullptr, bool visivel = false)
{
    return ds.addField(QLatin1String(nome), tipo, rotulo ? QString::fromUtf8(rotulo) : QString(), visivel);
}

// Adds a field whose text comes from another set: the value of `chave` in the current row is
// searched in `chaveLista` of `lista`, and `resultado` of the row found is shown. For "Periodo" in
// the plan, PER_ISN is looked up in qryPeriodos and gives PER_NOM. The list is kept by address, so
// it must live as long as the field is used.
DataSetField &pesquisa(DataSet &ds, const char *nome, const char *chave, DataSet &lista, const char *chaveLista,
                       const char *resultado)
{
    DataSetField &f = ds.addField(QLatin1String(nome), FieldType::String, QString(), false);
    f.lookup = true;
    f.keyFields = QLatin1String(chave);
    f.lookupDataSet = &lista;
    f.lookupKeyFields = QLatin1String(chaveLista);
    f.lookupResultField = QLatin1String(resultado);
    return f;
}

// A null column reads as 0. The hooks count on this: a contract with a null CON_ISN_PAI is treated
// as having no parent, and a plan with a null PER_ISN as having no period.
int inteiro(const DataSet &ds, const char *campo)
{
    return ds.value(QLatin1String(campo)).toInt();
}

// A null share counts as zero. The conversion happens before the addition, so the limit is
// compared in Currency and not against a sum of doubles.
Currency percentual(const DataSet &ds, const char *campo)
{
    const QVariant v = ds.value(QLatin1String(campo));
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

} // namespace

TDM_CONLV::TDM_CONLV(QObject *owner) : QObject(owner), qryAux(Database::MainConnectionName)
{
    setObjectName(QStringLiteral("DM_CONLV"));

    // The contract row.
    declara(qryContratosLV, "qryContratosLV", QStringLiteral("SELECT * FROM TAB_CON WHERE CON_ISN = :Contrato"));
    for (const ColunaContrato &c : kColunasContrato) {
        DataSetField &f = qryContratosLV.addField(QLatin1String(c.nome), c.tipo, QString::fromUtf8(c.rotulo), false);
        f.size = c.tamanho;
        if (c.percentual)
            f.displayFormat = QStringLiteral("##0.00%");
    }
    for (const char *visivel : {"CON_NOM", "CON_DAT_PRO", "CON_TIP_FIA"})
        qryContratosLV.fieldByName(QLatin1String(visivel)).visible = true;
    qryContratosLV.fieldByName(QStringLiteral("CON_DAT_PRO")).editMask = QStringLiteral(R"(99\/99\/9999;_)");
    for (const char *data : kDatasContrato)
        validaData(qryContratosLV, qryContratosLV.fieldByName(QLatin1String(data)));
    // The observation and the issuer are entered in upper case.
    for (const char *maiusculas : {"CON_OBS", "CON_NOM_EMI"})
        qryContratosLV.fieldByName(QLatin1String(maiusculas)).validator = [](const QString &texto) -> std::optional<QVariant> {
            // Blank text becomes null rather than an empty string, while other text is stored in
            // capitals with its outer spaces kept: "ana" gives "ANA", and three spaces give null.
            return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.toUpper());
        };
    qryContratosLV.generateStoreSql(QStringLiteral("TAB_CON"), QStringLiteral("CON_ISN"));
    qryContratosLV.insertSql.clear();   // a new contract is written under its new key by the check
    // Status 0 is one of the two that contratoAberto treats as open to changes.
    qryContratosLV.onNewRecord = [](DataSet &ds) { ds.setValue(QStringLiteral("CON_STA"), 0); };
    qryContratosLV.beforePost = [this](DataSet &ds) { return qryContratosLVBeforePost(ds); };
    connect(&qryContratosLV, &DataSet::opened, this, &TDM_CONLV::contratoAberto);

    // The lookup lists.
    declara(qryIndices, "qryIndices", QStringLiteral("SELECT * FROM TAB_IND"));
    declara(qryPeriodos, "qryPeriodos", QStringLiteral("SELECT * FROM TAB_PER"));
    declara(qryFinalidade, "qryFinalidade", QStringLiteral("SELECT * FROM TAB_FIN WHERE FIN_ISN <> 4"));
    // The inner joins keep just the banks that reach a TAB_COB row through TAB_AGE; a bank without
    // one is not offered.
    declara(qryBancos, "qryBancos",
            QStringLiteral("SELECT BCO.BCO_ISN, BCO.BCO_NOM FROM TAB_BCO BCO, TAB_AGE AGE, TAB_COB COB "
                           "WHERE AGE.BCO_ISN = BCO.BCO_ISN AND COB.AGE_ISN = AGE.AGE_ISN"));
    declara(qryAtividades, "qryAtividades", QStringLiteral("SELECT * FROM TAB_ATC ORDER BY ATC_NOM"));
    declara(qryTiposCtr, "qryTiposCtr", QStringLiteral("SELECT * FROM TAB_TCN WHERE TCN_ISN >= 3"));
    declara(qryInd, "qryInd", QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_ISN = :Pessoa"));
    declara(tbCorretores, "tbCorretores", QStringLiteral("SELECT * FROM TAB_COR"));
    declara(tbSimNao, "tbSimNao", QStringLiteral("SELECT * FROM TAB_ASN"));

    // The units with their property.
    declara(qryUnidContr, "qryUnidContr",
            QStringLiteral("SELECT UNC.UNC_ISN, UNC.IMO_ISN, UNC.CON_ISN, UNC.UNC_VAL, UNC.UNC_VAL_DES, UNC.UNC_DAT_FIM, "
                           "UNC.UNC_TIP_OCOR, UNC.UNC_TIP_ANT, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, "
                           "IMO.IMO_DES_BAI, IMO.IMO_VAL_ALU, IMO.IMO_VAL_VEN, IMO.CTA_ISN, IMO.TIM_ISN, IMO.FIN_ISN, "
                           "IMO.IMO_STA, TIM.TIM_DES, LOG.LOG_DES_TIP FROM TAB_UNC UNC "
                           "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                           "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
                           "LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = IMO.LOG_ISN WHERE UNC.CON_ISN = :Contrato"));
    for (const auto &[nome, tipo] : std::initializer_list<std::pair<const char *, FieldType>>{
             {"UNC_ISN", FieldType::Integer}, {"IMO_ISN", FieldType::Integer}, {"CON_ISN", FieldType::Integer},
             {"UNC_VAL", FieldType::Currency}, {"UNC_VAL_DES", FieldType::Currency}, {"UNC_DAT_FIM", FieldType::DateTime},
             {"UNC_TIP_OCOR", FieldType::Integer}, {"UNC_TIP_ANT", FieldType::Integer}})
        campo(qryUnidContr, nome, tipo);
    // The fields declared above are the columns of TAB_UNC. This lets the joined columns be read
    // as well, and the address below is put together from them.
    qryUnidContr.readOtherColumns = true;
    DataSetField &endereco = campo(qryUnidContr, "Endereco", FieldType::String);
    endereco.calculated = true;
    endereco.size = 100;
    qryUnidContr.onCalcFields = [](DataSet &ds) {
        // A column the set has no field for gives an empty part of the address, so the calculation
        // does not ask for the text of an unknown name.
        const auto t = [&ds](const char *c) { return ds.findField(QLatin1String(c)) ? ds.text(QLatin1String(c)) : QString(); };
        ds.fieldByName(QStringLiteral("Endereco")).value =
            fgFormataEnderecoTipoImovel(t("TIM_DES"), t("LOG_DES_TIP"), t("IMO_DES_LOG"), t("IMO_DES_BAI"),
                                        t("IMO_DES_COM"), t("IMO_NUM_END"))
                .left(100);
    };
    // Tied to the state and not to the opening, unlike the other sets, so the lock is applied
    // again whenever the set reports that it is back in browse.
    connect(&qryUnidContr, &DataSet::stateChanged, this, [this] {
        if (qryUnidContr.state() == DataSet::State::Browse)
            aplicaSomenteLeitura(qryUnidContr);
    });

    // The commercial activities of one unit.
    declara(qryAtivContr, "qryAtivContr", QStringLiteral("SELECT * FROM TAB_ATU WHERE UNC_ISN = :Imovel"));
    campo(qryAtivContr, "ATU_ISN", FieldType::Integer);
    campo(qryAtivContr, "ATC_ISN", FieldType::Integer);
    campo(qryAtivContr, "UNC_ISN", FieldType::Integer);
    campo(qryAtivContr, "ATU_TIP_PRIN", FieldType::Integer);
    pesquisa(qryAtivContr, "Principal", "ATU_TIP_PRIN", tbSimNao, "ASN_ISN", "ASN_DES");
    pesquisa(qryAtivContr, "NomeAtiv", "ATC_ISN", qryAtividades, "ATC_ISN", "ATC_NOM");
    qryAtivContr.generateStoreSql(QStringLiteral("TAB_ATU"), QStringLiteral("ATU_ISN"));
    // qryAtivContrBeforePost inserts the row itself under a new key. A generated insert left here
    // would send the same row a second time when the post goes on.
    qryAtivContr.insertSql.clear();
    qryAtivContr.beforePost = [this](DataSet &ds) { return qryAtivContrBeforePost(ds); };
    // NomeAtiv is looked up in qryAtividades, so that list has to be open whenever the activities
    // are. It is opened here on demand and closed by the handler below, which means a reopening of
    // the activities also reads the list again.
    connect(&qryAtivContr, &DataSet::opened, this, [this] {
        if (!qryAtividades.active())
            qryAtividades.open();
        aplicaSomenteLeitura(qryAtivContr);
    });
    connect(&qryAtivContr, &DataSet::closed, this, [this] { qryAtividades.close(); });
    // A stored activity is read again with its unit's others.
    connect(&qryAtivContr, &DataSet::stateChanged, this, [this] {
        // The before-post hook raises the flag, but the row is not stored yet at that moment.
        // Waiting for browse makes the reading happen after the post has finished.
        if (!m_reabreAtividades || qryAtivContr.state() != DataSet::State::Browse)
            return;
        // Lowered before the close and open, because they change the state themselves and bring
        // control back to this handler. With the flag still up, reaching browse again would start
        // another reopening.
        m_reabreAtividades = false;
        qryAtivContr.close();
        qryAtivContr.open();
    });

    // The instalment plan.
    declara(qryPlano, "qryPlano", QStringLiteral("SELECT * FROM TAB_PLC WHERE CON_ISN = :Contrato"));
    campo(qryPlano, "PLC_ISN", FieldType::Integer);
    campo(qryPlano, "PLC_QTD", FieldType::Integer, "Quantidade de Parcelas", true);
    campo(qryPlano, "PLC_VCT", FieldType::DateTime, "Data da 1º Parcela", true).editMask = QStringLiteral(R"(99\/99\/9999;_)");
    campo(qryPlano, "PLC_PCT", FieldType::Float, "Percentual");
    campo(qryPlano, "PLC_TIP_FIX", FieldType::Integer, "Parcela Fixas ?");
    campo(qryPlano, "PLC_VAL", FieldType::Currency, "Valor ", true);
    campo(qryPlano, "PER_ISN", FieldType::Integer, "Período", true);
    campo(qryPlano, "CON_ISN", FieldType::Integer);
    campo(qryPlano, "PLC_DIA", FieldType::Integer, "Dia ", true);
    DataSetField &sigla = campo(qryPlano, "PLC_SIG", FieldType::String, "Sigla");
    sigla.size = 4;
    // Cuts to the four characters the field holds and then capitalises: "abcde" becomes "ABCD".
    // The cut counts leading spaces, and blank text becomes null.
    sigla.validator = [](const QString &texto) -> std::optional<QVariant> {
        return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.left(4).toUpper());
    };
    campo(qryPlano, "PLC_DSC", FieldType::Currency, "Desconto");
    validaData(qryPlano, qryPlano.fieldByName(QStringLiteral("PLC_VCT")));
    pesquisa(qryPlano, "meses", "PER_ISN", qryPeriodos, "PER_ISN", "PER_NUM");
    pesquisa(qryPlano, "Periodo", "PER_ISN", qryPeriodos, "PER_ISN", "PER_NOM");
    pesquisa(qryPlano, "ParcelaFixa", "PLC_TIP_FIX", tbSimNao, "ASN_ISN", "ASN_DES");
    campo(qryPlano, "PlanoTotal", FieldType::Currency).calculated = true;
    // The total is the instalment's value times the quantity: 12 instalments of 350.00 give
    // 4200.00. A null value or quantity gives zero, and the discount in PLC_DSC is not taken off.
    qryPlano.onCalcFields = [](DataSet &ds) {
        const QVariant valor = ds.value(QStringLiteral("PLC_VAL"));
        const Currency v = valor.isNull() ? Currency() : valor.value<Currency>();
        ds.fieldByName(QStringLiteral("PlanoTotal")).value =
            QVariant::fromValue(v * std::int64_t(ds.value(QStringLiteral("PLC_QTD")).toInt()));
    };
    qryPlano.generateStoreSql(QStringLiteral("TAB_PLC"), QStringLiteral("PLC_ISN"));
    // New rows are inserted by qryPlanoBeforePost, as with the activities.
    qryPlano.insertSql.clear();
    qryPlano.beforePost = [this](DataSet &ds) { return qryPlanoBeforePost(ds); };
    connect(&qryPlano, &DataSet::opened, this, [this] { aplicaSomenteLeitura(qryPlano); });

    // Guarantors and excluded properties.
    declara(qryFiadores, "qryFiadores",
            QStringLiteral("SELECT FIA.FIA_ISN, PES.PES_NOM FROM TAB_FIA FIA INNER JOIN TAB_PES PES "
                           "ON PES.PES_ISN = FIA.PES_ISN WHERE FIA.CON_ISN = :Contrato"));
    declara(qryImoveisExc, "qryImoveisExc",
            QStringLiteral("SELECT IMX.IMX_ISN, IMX.CON_ISN, IMX.IMO_ISN, IMX.IMX_VAL, IMO.IMO_DES_LOG, IMO.IMO_DES_BAI, "
                           "IMO.IMO_DES_COM, IMO.IMO_NUM_END FROM TAB_IMX IMX LEFT JOIN TAB_IMO IMO "
                           "ON IMO.IMO_ISN = IMX.IMO_ISN WHERE IMX.CON_ISN = :Contrato"));
    campo(qryImoveisExc, "IMX_ISN", FieldType::Integer);
    campo(qryImoveisExc, "CON_ISN", FieldType::Integer);
    campo(qryImoveisExc, "IMO_ISN", FieldType::Integer);
    campo(qryImoveisExc, "IMX_VAL", FieldType::Currency);
    // These columns come from TAB_IMO through the join. The update statement below names TAB_IMX
    // columns alone, so a change typed into them would have nowhere to go.
    for (const char *c : {"IMO_DES_LOG", "IMO_DES_BAI", "IMO_DES_COM", "IMO_NUM_END"})
        campo(qryImoveisExc, c, FieldType::String).readOnly = true;
    campo(qryImoveisExc, "Endereco", FieldType::String).calculated = true;
    // Joins street, number, complement and district, leaving out the dash when the complement is
    // blank. "Rua A", "10", "ap 2", "Centro" give "Rua A, 10 - ap 2 Centro"; without the
    // complement the result is "Rua A, 10 Centro".
    qryImoveisExc.onCalcFields = [](DataSet &ds) {
        QString e = ds.text(QStringLiteral("IMO_DES_LOG")) + QStringLiteral(", ") + ds.text(QStringLiteral("IMO_NUM_END"));
        if (!ds.text(QStringLiteral("IMO_DES_COM")).trimmed().isEmpty())
            e += QStringLiteral(" - ") + ds.text(QStringLiteral("IMO_DES_COM"));
        e += QStringLiteral(" ") + ds.text(QStringLiteral("IMO_DES_BAI"));
        ds.fieldByName(QStringLiteral("Endereco")).value = e;
    };
    qryImoveisExc.modifySql = QStringLiteral("UPDATE TAB_IMX SET CON_ISN = :CON_ISN, IMO_ISN = :IMO_ISN, IMX_VAL = :IMX_VAL "
                                             "WHERE IMX_ISN = :OLD_IMX_ISN");
    qryImoveisExc.deleteSql = QStringLiteral("DELETE FROM TAB_IMX WHERE IMX_ISN = :OLD_IMX_ISN");
    // Properties leave a contract through its renegotiation, never by a row typed here.
    connect(&qryImoveisExc, &DataSet::stateChanged, this, [this] {
        if (qryImoveisExc.state() == DataSet::State::Insert)
            qryImoveisExc.cancel();
    });
    // Backs up the handler above: a row that is still in insert state when it is posted gets
    // refused. Edits of existing rows pass.
    qryImoveisExc.beforePost = [](DataSet &ds) { return ds.state() != DataSet::State::Insert; };
    connect(&qryImoveisExc, &DataSet::opened, this, [this] { aplicaSomenteLeitura(qryImoveisExc); });

    // Document parameters and the contract's values.
    declara(qryParam, "qryParam", QStringLiteral("SELECT * FROM TAB_PAR WHERE MOD_ISN = :MOD_ISN ORDER BY PAR_ISN"));
    campo(qryParam, "PAR_ISN", FieldType::Integer);
    campo(qryParam, "MOD_ISN", FieldType::Integer);
    campo(qryParam, "PAR_DES", FieldType::String, "Parâmetros", true).size = 100;
    campo(qryParam, "PAR_TIP", FieldType::Integer);
    campo(qryParam, "PAR_VAL_DEF", FieldType::String).size = 100;
    connect(&qryParam, &DataSet::opened, this, [this] {
        // Forgets the row remembered from the previous opening. Otherwise linhaParametroMudou
        // would take it for a row the cursor has just left and publish a parameter of the earlier
        // list.
        m_temLinhaParametro = false;
        linhaParametroMudou();
        aplicaSomenteLeitura(qryParam);
    });
    connect(&qryParam, &DataSet::recordChanged, this, &TDM_CONLV::linhaParametroMudou);

    declara(qryParamCon, "qryParamCon",
            QStringLiteral("SELECT * FROM TAB_PCL WHERE CON_ISN = :CON_ISN AND PAR_ISN = :PAR_ISN "
                           "ORDER BY PAR_ISN, PCL_NUM_SEQ"));
    campo(qryParamCon, "PCL_ISN", FieldType::Integer);
    campo(qryParamCon, "CON_ISN", FieldType::Integer);
    campo(qryParamCon, "PAR_ISN", FieldType::Integer);
    campo(qryParamCon, "PCL_NUM_SEQ", FieldType::Integer);
    campo(qryParamCon, "PCL_DES_TEX", FieldType::String).size = 250;
    campo(qryParamCon, "PCL_VAL", FieldType::Currency);
    // The generated insert is kept here and no before-post hook is attached, so a new row gets no
    // PCL_ISN from this module.
    qryParamCon.generateStoreSql(QStringLiteral("TAB_PCL"), QStringLiteral("PCL_ISN"));
    connect(&qryParamCon, &DataSet::opened, this, [this] { aplicaSomenteLeitura(qryParamCon); });

    // The owners of a property, with the mask of their CPF or CNPJ.
    declara(qryPropImovel, "qryPropImovel",
            QStringLiteral("SELECT PES.PES_NOM, PES.PES_NUM_CPF_CGC, PES.PES_TIP_COD FROM TAB_IMO IMO "
                           "INNER JOIN TAB_PCT PCT ON PCT.CTA_ISN = IMO.CTA_ISN "
                           "INNER JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN WHERE IMO.IMO_ISN = :Imovel"));
    campo(qryPropImovel, "PES_NOM", FieldType::String, "Nome", true);
    campo(qryPropImovel, "PES_NUM_CPF_CGC", FieldType::String, "CPF/CNPJ", true);
    campo(qryPropImovel, "PES_TIP_COD", FieldType::Integer);
    campo(qryPropImovel, "MascaraCpfCnpj", FieldType::String).calculated = true;
    // A null or zero PES_TIP_COD asks for mask 0, and any other code for mask 1. The edit mask
    // belongs to the field and so reflects the row calculated last, while the calculated column
    // holds the mask that goes with its own row.
    qryPropImovel.onCalcFields = [](DataSet &ds) {
        const QString mascara = fgMascaraCpfCnpj(ds.value(QStringLiteral("PES_TIP_COD")).toInt() != 0 ? 1 : 0);
        ds.fieldByName(QStringLiteral("MascaraCpfCnpj")).value = mascara;
        ds.fieldByName(QStringLiteral("PES_NUM_CPF_CGC")).editMask = mascara;
    };

    // Published at the end, once the sets are wired. A second module built while the first is
    // alive takes over the pointer, a case the destructor allows for.
    DM_CONLV = this;
}

// Cancels pending edits before closing, so a half-typed row is dropped and not stored. The sets
// with lookups and handlers come before the lists they use: closing qryAtivContr still runs the
// handler that closes qryAtividades.
TDM_CONLV::~TDM_CONLV()
{
    for (DataSet *ds : {&qryAtivContr, &qryParamCon, &qryParam, &qryPlano, &qryImoveisExc, &qryUnidContr,
                        &qryFiadores, &qryPropImovel, &qryContratosLV, &qryIndices, &qryPeriodos, &qryFinalidade,
                        &qryBancos, &qryAtividades, &qryTiposCtr, &qryInd, &tbCorretores, &tbSimNao}) {
        if (editando(*ds))
            ds->cancel();
        ds->close();
    }
    if (DM_GER && DM_GER->QR_GER.active()) {
        // An exception leaving a destructor would end the program, so a failure to close is
        // written to the log and the destruction goes on.
        try {
            DM_GER->QR_GER.close();
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        }
    }
    // Cleared only while it still points here; if a newer module has replaced this one, its
    // pointer must survive.
    if (DM_CONLV == this)
        DM_CONLV = nullptr;
}

// Loads the contract with that key in place of the current one. Changes not yet posted are
// discarded without asking, so a caller who wants them has to post first. The close comes before
// the new parameter value because the query is run again by the open, which in turn triggers
// contratoAberto.
void TDM_CONLV::AbreContrato(int conIsn)
{
    if (editando(qryContratosLV))
        qryContratosLV.cancel();
    qryContratosLV.close();
    qryContratosLV.param(QStringLiteral("Contrato")) = conIsn;
    qryContratosLV.open();
}

// Works out whether the contract may be changed and locks its fields to match. A null status, 0 or
// 1 leaves it live; any other status makes it live only if PermiteAlterar is set. With status 2
// and PermiteAlterar false, for example, all fields become read-only and m_vivo turns false. Sets
// opened afterwards take their lock from m_vivo.
void TDM_CONLV::contratoAberto()
{
    // The flags belong to the fields and not to the row, so they are reset first. Without this, a
    // contract opened after a locked one would stay locked.
    for (DataSetField &f : qryContratosLV.fields())
        f.readOnly = false;
    const bool vivoAntes = m_vivo;
    m_vivo = true;
    const QVariant status = qryContratosLV.value(QStringLiteral("CON_STA"));
    if (!status.isNull()) {
        const int sta = status.toInt();
        if (sta != 0 && sta != 1) {
            m_vivo = PermiteAlterar;
            if (!m_vivo)
                for (DataSetField &f : qryContratosLV.fields())
                    f.readOnly = true;
        } else if (!qryContratosLV.value(QStringLiteral("CON_ISN_PAI")).isNull()) {
            // The kind and code of a renegotiated contract are fixed.
            qryContratosLV.fieldByName(QStringLiteral("TCN_ISN")).readOnly = true;
            DataSetField &codigo = qryContratosLV.fieldByName(QStringLiteral("CON_NOM"));
            codigo.editMask.clear();
            codigo.readOnly = true;
        }
    }
    // Listeners hear of a change of answer, not of each opening: going from one live contract to
    // another emits nothing.
    if (vivoAntes != m_vivo)
        Q_EMIT vivoMudou(m_vivo);
}

// Does nothing for a live contract, so fields declared read-only, such as the address columns of
// qryImoveisExc, keep their flag. It depends on m_vivo and is therefore meaningful only after
// contratoAberto has run for the contract in question.
void TDM_CONLV::aplicaSomenteLeitura(DataSet &ds)
{
    if (m_vivo)
        return;
    for (DataSetField &f : ds.fields())
        f.readOnly = true;
}

// Writes the row in the data set to `tabela` under a new key. The statement is built from the data
// fields, so calculated ones stay out, and parameters carry the column names: two columns A and B
// give "(A, B) VALUES (:A, :B)". The first colon comes from the template and the others from the
// separator. `prefixo` selects the key sequence, and `campoChave` is the field that receives the
// key.
void TDM_CONLV::insereComNovaChave(DataSet &ds, const QString &tabela, const QString &prefixo,
                                   const QString &campoChave, const std::function<void(int)> &aoNovaChave)
{
    QStringList colunas;
    for (const DataSetField &f : ds.fields())
        if (f.isDataField())
            colunas << f.name;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                            .arg(tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :")));
    fgInsereComNovoIsn(prefixo, [&](int isn) {
        // The key goes into the data set before the binding loop, which reads its values from
        // there. Since another key may be tried when the first is gone, setting the key, telling
        // the caller and binding all belong inside the callback, so that they agree on the key in
        // use.
        ds.setValue(campoChave, isn);
        // Optional: the plan and the activities pass no callback, while the contract uses it to
        // keep gContratoAtual equal to the key being inserted.
        if (aoNovaChave)
            aoNovaChave(isn);
        Query q(ds.databaseName());
        q.sql(sql);
        for (const QString &c : colunas)
            bindVariant(q.param(c), ds.value(c));
        q.execSql();
    });
}

// Returning false refuses the post and leaves the row with the user; true lets it go on. The
// checks come before the insert, so a refused contract has written nothing to TAB_CON.
bool TDM_CONLV::qryContratosLVBeforePost(DataSet &ds)
{
    const bool inserindo = ds.state() == DataSet::State::Insert;
    // 1. A new contract takes the next key (the insert below takes another if it is gone).
    if (inserindo) {
        // Needed before the check of the code, whose query leaves out the row with this key. The
        // global is what qryPlanoBeforePost later uses to attach instalments to the contract.
        const int isn = fgPegaProximoIsn(QStringLiteral("CON"));
        ds.setValue(QStringLiteral("CON_ISN"), isn);
        gContratoAtual = isn;
    }

    // 2. The code is unique, except for a renegotiated contract (it keeps its parent's).
    if (inteiro(ds, "CON_ISN_PAI") <= 0 && editando(ds)) {
        PoolQuery q;
        q->sql(QStringLiteral("Select * From TAB_CON  Where CON_NOM = :pConNom And CON_ISN <> :pConIsn"));
        q->param(QStringLiteral("pConNom")) = ds.text(QStringLiteral("CON_NOM"));
        // Leaves out the contract's own row, so saving contract 15 with its code unchanged finds
        // no duplicate, while contract 9 with that same code refuses the post.
        q->param(QStringLiteral("pConIsn")) = inteiro(ds, "CON_ISN");
        q->open();
        if (!q->eof()) {
            if (gGeraNumeroAutomatico) {
                const QString recalcule =
                    QStringLiteral("Recalcule novo código para o contrato ou, caso o usuário tenha direito, digite um novo código !!");
                ui::showMessage(QStringLiteral("já existe Contrato cadastrado com o código informado ..\n") + recalcule, kErro,
                                ui::Icon::Error);
                // Gives the user the means to get another code. Either control may be absent,
                // hence the null tests, and free typing is opened only to users who have the right
                // to it.
                if (spbRecalcCodigo)
                    spbRecalcCodigo->setEnabled(true);
                if (ckbDigLivre && gPermiteDigitacaoLivre)
                    ckbDigLivre->setEnabled(true);
            } else {
                ui::showMessage(QStringLiteral("já existe Contrato de Locação / Venda com o código informado !!"), kErro,
                                ui::Icon::Error);
            }
            return false;
        }
    }

    // 3. The commissions share at most the whole, summed exactly.
    if (inteiro(ds, "CON_TIP_COM") == 1) {
        const Currency soma =
            percentual(ds, "CON_PCT_COM_VEN") + percentual(ds, "CON_PCT_COM_CAP") + percentual(ds, "CON_PCT_COM_PAR");
        // Exactly 100 is accepted: 50 + 30 + 20 passes and 50 + 30 + 20.01 is refused. The check
        // applies just to contracts whose CON_TIP_COM is 1.
        if (soma > Currency::fromUnits(100)) {
            ui::showMessage(QStringLiteral("Percentual das comissões do contrato não pode ser superior a 100%"), kErro,
                            ui::Icon::Error);
            return false;
        }
    }

    // Comes last, after the code and the commissions have been accepted. The key may differ from
    // the one taken at the top, so the callback updates the global again.
    if (inserindo)
        insereComNovaChave(ds, QStringLiteral("TAB_CON"), QStringLiteral("CON"), QStringLiteral("CON_ISN"),
                           [](int isn) { gContratoAtual = isn; });
    return true;
}

// Completes and checks an instalment plan row, then inserts it if it is new. The kind of contract,
// the adjustment and the proposal date are read from the current row of qryContratosLV, which must
// therefore be the contract the plan belongs to.
bool TDM_CONLV::qryPlanoBeforePost(DataSet &ds)
{
    const bool inserindo = ds.state() == DataSet::State::Insert;
    const int tipoContrato = inteiro(qryContratosLV, "TCN_ISN");
    // The instalments are marked fixed (1) unless CON_TIP_REJ is 1; a null there also counts as
    // fixed. Whatever the row held in PLC_TIP_FIX is overwritten at each post.
    const int fixa = inteiro(qryContratosLV, "CON_TIP_REJ") == 1 ? 0 : 1;
    if (inserindo) {
        ds.setValue(QStringLiteral("CON_ISN"), gContratoAtual);
        if (inteiro(ds, "PER_ISN") == 0)
            ds.setValue(QStringLiteral("PER_ISN"), 1);
    }
    if (editando(ds)) {
        // An empty discount is stored as zero, not as null.
        if (ds.value(QStringLiteral("PLC_DSC")).isNull())
            ds.setValue(QStringLiteral("PLC_DSC"), QVariant::fromValue(Currency()));
        ds.setValue(QStringLiteral("PLC_TIP_FIX"), fixa);
    }
    const QVariant proposta = qryContratosLV.value(QStringLiteral("CON_DAT_PRO"));
    const QVariant vencimento = ds.value(QStringLiteral("PLC_VCT"));
    // Compares days and drops the time, so an instalment due on the day of the proposal passes
    // even if the proposal carries a later hour. When either date is null the comparison is
    // skipped.
    if (!proposta.isNull() && !vencimento.isNull() && proposta.toDateTime().date() > vencimento.toDateTime().date()) {
        ui::showMessage(QStringLiteral("Data da parcela não pode ser menor que a data da proposta \ndo contrato !!"), kErro,
                        ui::Icon::Error);
        return false;
    }
    // A rental plan has no percentage of its own, so the typed one is replaced by zero. This and
    // the other defaults are set before the check of required fields, which thus sees the
    // completed row.
    if (tipoContrato == kTipoContratoLocacao)
        ds.setValue(QStringLiteral("PLC_PCT"), 0.0);
    if (!fgVerificaCamposObrigatorios(ds.fields()))
        return false;
    if (inserindo)
        insereComNovaChave(ds, QStringLiteral("TAB_PLC"), QStringLiteral("PLC"), QStringLiteral("PLC_ISN"));
    return true;
}

// Requires an answer to "principal" and inserts new rows under their own key. A refusal returns
// before the flag at the end is raised, so nothing is read again.
bool TDM_CONLV::qryAtivContrBeforePost(DataSet &ds)
{
    if (editando(ds) && ds.value(QStringLiteral("ATU_TIP_PRIN")).isNull()) {
        ui::showMessage(QStringLiteral("Campo \"principal\" é obrigatório !!"), kAtencao, ui::Icon::Error);
        return false;
    }
    if (ds.state() == DataSet::State::Insert) {
        // The unit is the one under the cursor of qryUnidContr, so the cursor has to stay on the
        // unit whose activities are being edited.
        ds.setValue(QStringLiteral("UNC_ISN"), qryUnidContr.value(QStringLiteral("UNC_ISN")));
        insereComNovaChave(ds, QStringLiteral("TAB_ATU"), QStringLiteral("ATU"), QStringLiteral("ATU_ISN"));
    }
    // Raised for edits as well as for new rows; the state handler set up in the constructor lowers
    // it and does the reading.
    m_reabreAtividades = true;
    return true;
}

// Publishes the parameter one step late. With rows 7, 8 and 9, opening the list on 7 changes no
// global; moving to 8 sets gParametroAtual to 7, and moving to 9 sets it to 8. Code that reads the
// globals gets the row just left, not the one shown.
void TDM_CONLV::linhaParametroMudou()
{
    // The row the cursor leaves becomes the wizard's current parameter.
    if (m_temLinhaParametro) {
        gParametroAtual = m_parIsnLinha.toInt();
        gTipoParametroAtual = m_parTipLinha.toInt();
    }
    // Copies of the key and kind are kept because, when the next change is reported, the cursor is
    // already on another row and the old one can no longer be read. An empty or closed list leaves
    // nothing to publish.
    m_temLinhaParametro = qryParam.active() && !qryParam.isEmpty();
    m_parIsnLinha = m_temLinhaParametro ? qryParam.value(QStringLiteral("PAR_ISN")) : QVariant();
    m_parTipLinha = m_temLinhaParametro ? qryParam.value(QStringLiteral("PAR_TIP")) : QVariant();
}

// Returns an empty text when no model has that key, so a caller must test the name before using it
// as a document.
QString TDM_CONLV::PegaNomeDocumentoModelo(int modIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT MOD_NOM_DOC FROM TAB_MOD WHERE MOD_ISN = :MOD_ISN"));
    q->param(QStringLiteral("MOD_ISN")) = modIsn;
    q->open();
    return q->eof() ? QString() : q->field(QStringLiteral("MOD_NOM_DOC")).asString();
}

// Deletes all values the contract holds for one parameter, whatever their sequence. It works past
// qryParamCon, which goes on showing the old rows until it is reopened. The log line follows the
// delete, so it is not written if the delete throws.
void TDM_CONLV::ExcluiValoresParametro(int conIsn, int parIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("DELETE FROM TAB_PCL WHERE CON_ISN = :CON_ISN AND PAR_ISN = :Parametro"));
    q->param(QStringLiteral("CON_ISN")) = conIsn;
    q->param(QStringLiteral("Parametro")) = parIsn;
    q->execSql();
    fgGravaLog(fgCarimbo() + QStringLiteral(" Exclusao de parametro do contrato .. parametro = ") + QString::number(parIsn));
}

// Finds the activities through the units of the contract, so it has to run while the TAB_UNC rows
// still exist. Once they are deleted the inner query returns nothing and the activities would stay
// behind.
void TDM_CONLV::ExcluiAtividadesUnidades(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("DELETE FROM TAB_ATU WHERE UNC_ISN IN  (SELECT UNC_ISN FROM TAB_UNC WHERE CON_ISN = :CON_ISN)"));
    q->param(QStringLiteral("CON_ISN")) = conIsn;
    q->execSql();
}
