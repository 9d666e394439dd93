/*
 * Holds the data sets behind an owner's parameters: the owner's row, selected by PRO_ISN, and the
 * lists it refers to. The constructor declares the fields and their labels, links the owner's row
 * to the people list through lookup fields, opens the people, TAB_TRE and bank lists, and finally
 * publishes the object in a global pointer. The owner and agency queries stay closed here, so
 * their user must open them, after setting PRO_ISN in the owner's case.
 */
#include "people/record/owner_parameters_data_module.h"

#include "people/search/people_search.h"

namespace {


struct Campo
{
    const char *nome;
    FieldType tipo;
    // A null label reaches addField as an empty string; a size left out is passed as 0.
    const char *rotulo = nullptr;
    int tamanho = 0;
};

void declara(DataSet &ds, std::initializer_list<Campo> campos)
{
    // Labels are read as UTF-8 because they carry accents, as in "Agência"; field names are plain
    // ASCII.
    for (const Campo &c : campos)
        ds.addField(QLatin1String(c.nome), c.tipo, c.rotulo ? QString::fromUtf8(c.rotulo) : QString()).size = c.tamanho;
}

void pessoa(DataSet &ds, const char *nome, int tamanho, DataSet &pessoas)
{
    // The row's PES_ISN is looked up in the people list and the field of the same name is taken
    // from there: an owner with PES_ISN 57 shows the PES_NOM of person 57. The name must therefore
    // exist in the people data set too.
    DataSetField &f = ds.addField(QLatin1String(nome), FieldType::String);
    f.size = tamanho;
    f.lookup = true;
    f.keyFields = QStringLiteral("PES_ISN");
    f.lookupKeyFields = QStringLiteral("PES_ISN");
    f.lookupResultField = QLatin1String(nome);
    f.lookupDataSet = &pessoas;
}

} // namespace

TDMCadCarProprietario::TDMCadCarProprietario(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMCadCarProprietario"));

    qryPessoas.setObjectName(QStringLiteral("qryPessoas"));
    qryPessoas.sql(QStringLiteral("SELECT PES_ISN, PES_NOM, PES_TIP_COD, PES_NUM_CPF_CGC FROM TAB_PES ORDER BY PES_NOM"));
    declara(qryPessoas, {{"PES_ISN", FieldType::Integer},
                         {"PES_NOM", FieldType::String},
                         {"PES_TIP_COD", FieldType::Integer},
                         {"PES_NUM_CPF_CGC", FieldType::String},
                         {"CPF_CGC", FieldType::String, nullptr, 30}});
    // CPF_CGC is not in the SELECT: it is worked out for a row from the person's type and the
    // stored number, so both columns must stay in the query.
    qryPessoas.fieldByName(QStringLiteral("CPF_CGC")).calculated = true;
    qryPessoas.onCalcFields = [](DataSet &d) {
        d.fieldByName(QStringLiteral("CPF_CGC")).value =
            fgExibeCpfCnpj(d.value(QStringLiteral("PES_TIP_COD")).toInt(), d.text(QStringLiteral("PES_NUM_CPF_CGC")));
    };

    qryProprietario.setObjectName(QStringLiteral("qryProprietario"));
    qryProprietario.sql(QStringLiteral("SELECT * FROM TAB_PRO WHERE PRO_ISN = :PRO_ISN"));
    declara(qryProprietario, {{"PRO_ISN", FieldType::Integer},
                              {"PES_ISN", FieldType::Integer},
                              {"TRE_ISN", FieldType::Integer, "Repasse"},
                              {"AGE_ISN", FieldType::Integer, "Agência"},
                              {"PRO_NUM_CON", FieldType::String, "Conta", 15},
                              {"PRO_NOM_CON", FieldType::String, "Contato", 64},
                              {"PRO_NUM_FON_CON", FieldType::String, "Fone Contato", 15},
                              {"PRO_COD_CPF_FAV", FieldType::String, "CPF / CNPJ Favorecido", 14},
                              {"PRO_NOM_FAV", FieldType::String, "Nome do favorecido", 64},
                              {"PRO_TIP_LEAO", FieldType::Integer, "Declara carnê leão"},
                              {"PRO_TIP_DIN", FieldType::Integer, "Pagamento em"},
                              {"PRO_TIP_COB_CPMF", FieldType::Integer, "Executar cobrança CPMF"},
                              {"PRO_TIP_COB_DOC", FieldType::Integer, "Executar cobrança DOC"},
                              {"PRO_TIP_COB_DEP", FieldType::Integer, "Executar cobrança de Depósito"},
                              {"PRO_TIP_CTA_POUP", FieldType::Integer, "é conta de poupança ?"},
                              {"PRO_TIP_CHQ_PORT", FieldType::Integer, "Imprimir cheque ao Portador"},
                              {"PRO_TIP_PAG_ACC", FieldType::Integer, "Pgto Via ACCCard"},
                              {"PRO_TIP_GER_NFSE", FieldType::Integer},
                              {"PRO_TIP_GER_ISS", FieldType::Integer},
                              {"PRO_DES_MAIL_NFSE", FieldType::String, nullptr, 255},
                              {"PRO_TIP_GER_IRRF", FieldType::Integer},
                              {"PRO_TIP_GER_ENC_SOC", FieldType::Integer},
                              {"FIL_ISN", FieldType::Integer},
                              {"TPL_ISN", FieldType::Integer},
                              {"PRO_TIP_DOA", FieldType::Integer},
                              {"PRO_VAL_DOA", FieldType::Currency},
                              {"PRO_COD_OPE", FieldType::String, nullptr, 5},
                              {"TPL_ISN_CONF_DOCS", FieldType::Integer},
                              {"PRO_VAL_CONF_DOCS", FieldType::Currency},
                              {"PRO_TIP_CONF_DOCS", FieldType::Integer}});
    qryProprietario.fieldByName(QStringLiteral("PRO_NUM_FON_CON")).editMask = QStringLiteral("!(###)####-####;0;_");
    qryProprietario.fieldByName(QStringLiteral("PRO_COD_CPF_FAV")).editMask = fgMascaraCpfCnpj(0);
    pessoa(qryProprietario, "PES_NOM", 60, qryPessoas);
    // Looks up a calculated field, so the formatted document of the person appears on the owner's
    // row without being formatted again here.
    pessoa(qryProprietario, "CPF_CGC", 30, qryPessoas);
    qryProprietario.readOtherColumns = true;
    // Comes after the fields are declared and names PRO_ISN as the key of the rows to be stored.
    qryProprietario.generateStoreSql(QStringLiteral("TAB_PRO"), QStringLiteral("PRO_ISN"));

    qryTipoRepasse.setObjectName(QStringLiteral("qryTipoRepasse"));
    qryTipoRepasse.sql(QStringLiteral("SELECT * FROM TAB_TRE ORDER BY TRE_DES"));
    qryBancos.setObjectName(QStringLiteral("qryBancos"));
    qryBancos.sql(QStringLiteral("SELECT BCO_ISN, BCO_NOM FROM TAB_BCO ORDER BY BCO_NOM"));
    qryAgencias.setObjectName(QStringLiteral("qryAgencias"));
    // Lists the agencies of all banks, since the statement has no bank condition.
    qryAgencias.sql(QStringLiteral("SELECT AGE_ISN, AGE_NOM FROM TAB_AGE ORDER BY AGE_NOM"));

    // The people list must be open before an owner is shown, or the two lookup fields would have
    // nothing to search.
    qryPessoas.open();
    qryTipoRepasse.open();
    qryBancos.open();
    // Done last: if one of the opens throws, the constructor ends before this line and the global
    // pointer is not left on a half-built object.
    DMCadCarProprietario = this;
}

TDMCadCarProprietario::~TDMCadCarProprietario()
{
    // A newer instance may have replaced the pointer meanwhile; the test keeps the older one from
    // clearing it when destroyed.
    if (DMCadCarProprietario == this)
        DMCadCarProprietario = nullptr;
}
