// The approval summary of a rent or sale contract and its data module.

#include "contracts/summary/approval_summary.h"

#include "contracts/approvals/rent_sale_approval.h"
#include "contracts/data/contract_data_module.h"
#include "contracts/renegotiation/renegotiation_renewal.h"
#include "core/contracts/person_relations.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "people/tenants/tenant_dossier.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------
// The data module.

QString fgTextoCpfCgcResumo(int tipoPessoa, const QString &numero)
{
    // Any person type other than 0 is passed on as 1, so the formatter sees just two kinds. A null
    // PES_TIP_COD reaches here as 0 and so takes the same mask as the representatives.
    return fgExibeDocumento(numero, tipoPessoa != 0 ? 1 : 0);
}

// Joins the address parts without testing for empty ones, so the separators stay when a part is
// blank: "Casa", "Rua A", "10", an empty complement and "Centro" give "Casa Rua A, 10", two spaces
// and "- Centro".
QString fgDescricaoImovelResumo(const QString &tipo, const QString &logradouro, const QString &numero,
                                const QString &complemento, const QString &bairro)
{
    return tipo + u' ' + logradouro + QStringLiteral(", ") + numero + u' ' + complemento + QStringLiteral(" - ") + bairro;
}

namespace {

// Common setup of the module's queries. The fields declared on them afterwards are just the
// calculated and lookup ones, while the dialog also reads plain columns such as PES_NOM by name,
// hence readOtherColumns. The data sets that declare no field of their own switch it off again
// after this call.
void declaraConsultaResumo(DataSet &ds, const char *nome, const QString &sql)
{
    ds.setObjectName(QLatin1String(nome));
    ds.sql(sql);
    ds.readOtherColumns = true;
}

// The SELECT has no column of this name: the value is written by the onCalcFields handler set
// beside each call, which finds the field again by the same name. Renaming one without the other
// leaves the field unfilled.
DataSetField &campoCalculadoResumo(DataSet &ds, const char *nome, FieldType tipo)
{
    DataSetField &f = ds.addField(QLatin1String(nome), tipo, QString(), false);
    f.calculated = true;
    return f;
}

// The field takes its value from another data set: the row of `lista` whose `chaveLista` equals
// this row's `chave` supplies `resultado`. The list is kept by pointer, so it must live as long as
// `ds`, which holds here because both are members of the same module. It also has to be open
// before the rows are read; abreDependentes sees to that order.
void campoPesquisaResumo(DataSet &ds, const char *nome, const char *chave, DataSet &lista, const char *chaveLista,
                         const char *resultado)
{
    DataSetField &f = ds.addField(QLatin1String(nome), FieldType::String, QString(), false);
    f.lookup = true;
    f.keyFields = QLatin1String(chave);
    f.lookupDataSet = &lista;
    f.lookupKeyFields = QLatin1String(chaveLista);
    f.lookupResultField = QLatin1String(resultado);
}

// A money column as the data set holds it: a currency, a whole number, a decimal or its text.
Currency moedaResumo(const DataSet &ds, const char *campo)
{
    // A null amount comes back as zero. Where blank and zero must look different, as with the
    // deposit value in mostraGeral, the caller tests the column for null first.
    const QVariant v = ds.value(QLatin1String(campo));
    if (v.isNull())
        return {};
    // Currency is a registered custom type whose id is known only at run time, so it can't be a
    // case of the switch below and is tested before it.
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return Currency::fromUnits(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Currency::fromDouble(v.toDouble());
    default:
        // Decimals delivered as text end here, and text that doesn't parse counts as zero instead
        // of stopping the display.
        return Currency::parse(v.toString()).value_or(Currency());
    }
}

// CPF_CGC of a person row; the representatives always use the CPF mask.
void calculaCpfCgcResumo(DataSet &ds, bool sempreCpf)
{
    // The representatives' query doesn't select PES_TIP_COD, so with `sempreCpf` the column isn't
    // read at all and type 0 is used.
    const int tipo = sempreCpf ? 0 : ds.value(QStringLiteral("PES_TIP_COD")).toInt();
    ds.fieldByName(QStringLiteral("CPF_CGC")).value = fgTextoCpfCgcResumo(tipo, ds.text(QStringLiteral("PES_NUM_CPF_CGC")));
}

} // namespace

// Declares the queries and their extra fields without opening anything. One signal ties them
// together: once qryGeral has opened, abreDependentes opens the shared lists and then the
// contract's detail queries, so a caller needs just AbreContrato. The SQL, the calculated fields
// and the dialog's column names must be kept in step.
TDMResumoCon::TDMResumoCon(QObject *owner) : QObject(owner)
{
    declaraConsultaResumo(qryGeral, "qryGeral", QStringLiteral("SELECT * FROM TAB_CON WHERE CON_ISN = :CON_ISN"));
    qryGeral.readOtherColumns = false;   // every column, as the table has them

    // The title filter CLC_TIP_TIT = 1 matters beyond the display: VerificaContrato refuses a
    // contract for which this query is empty, and aprova passes the PES_ISN of its current row as
    // the holder of the contract.
    declaraConsultaResumo(qryInqCompr, "qryInqCompr",
                          QStringLiteral("SELECT PES.PES_ISN, PES.PES_NOM, PES.PES_NUM_CPF_CGC, PES.PES_TIP_COD FROM TAB_PES PES "
                                         "INNER JOIN TAB_CLC CLC ON CLC.PES_ISN = PES.PES_ISN "
                                         "WHERE CLC.CLC_TIP_TIT = 1 AND CLC.CON_ISN = :CON_ISN"));
    campoCalculadoResumo(qryInqCompr, "CPF_CGC", FieldType::String);
    qryInqCompr.onCalcFields = [](DataSet &ds) { calculaCpfCgcResumo(ds, false); };

    // The left joins keep a unit whose property or property type is missing, so it still gets its
    // row in the grid and still counts when VerificaContrato looks for at least one property.
    declaraConsultaResumo(qryImoveis, "qryImoveis",
                          QStringLiteral("SELECT TIM.TIM_DES, IMO.IMO_DES_LOG, IMO.IMO_DES_BAI, IMO.IMO_DES_COM, IMO.IMO_NUM_END, "
                                         "UNC.UNC_VAL, UNC.UNC_VAL_DES FROM TAB_UNC UNC "
                                         "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                                         "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
                                         "WHERE UNC.CON_ISN = :CON_ISN ORDER BY UNC.UNC_ISN"));
    campoCalculadoResumo(qryImoveis, "DESC_IMO", FieldType::String);
    qryImoveis.onCalcFields = [](DataSet &ds) {
        const auto t = [&ds](const char *c) { return ds.text(QLatin1String(c)); };
        ds.fieldByName(QStringLiteral("DESC_IMO")).value =
            fgDescricaoImovelResumo(t("TIM_DES"), t("IMO_DES_LOG"), t("IMO_NUM_END"), t("IMO_DES_COM"), t("IMO_DES_BAI"));
    };

    // The representatives of every company among the contract's tenants or buyers, kept
    // with the company's legal-person record.
    declaraConsultaResumo(qryResponsaveis, "qryResponsaveis",
                          QStringLiteral("SELECT DISTINCT PESR.PES_NOM, PESR.PES_NUM_CPF_CGC, PESE.PES_NOM AS EMPRESA "
                                         "FROM TAB_CLC CLC "
                                         "INNER JOIN TAB_PES PESE ON PESE.PES_ISN = CLC.PES_ISN "
                                         "INNER JOIN TAB_PEJ PEJ ON PEJ.PES_ISN = CLC.PES_ISN "
                                         "INNER JOIN TAB_RPJ RPJ ON RPJ.PEJ_ISN = PEJ.PEJ_ISN "
                                         "INNER JOIN TAB_PES PESR ON PESR.PES_ISN = RPJ.PES_ISN "
                                         "WHERE CLC.CON_ISN = :CON_ISN ORDER BY PESE.PES_NOM, PESR.PES_NOM"));
    campoCalculadoResumo(qryResponsaveis, "CPF_CGC", FieldType::String);
    // True forces the CPF mask. A representative is a natural person even though the client
    // represented is a company, and the row carries no person type to decide by.
    qryResponsaveis.onCalcFields = [](DataSet &ds) { calculaCpfCgcResumo(ds, true); };

    // The left join keeps a guarantor entry whose person record is missing, so the list has one
    // row for each TAB_FIA entry of the contract, in the order of their keys.
    declaraConsultaResumo(qryFiadores, "qryFiadores",
                          QStringLiteral("SELECT PES.PES_ISN, PES.PES_NOM, PES.PES_NUM_CPF_CGC, PES.PES_TIP_COD FROM TAB_FIA FIA "
                                         "LEFT JOIN TAB_PES PES ON PES.PES_ISN = FIA.PES_ISN "
                                         "WHERE FIA.CON_ISN = :CON_ISN ORDER BY FIA.FIA_ISN"));
    campoCalculadoResumo(qryFiadores, "CPF_CGC", FieldType::String);
    qryFiadores.onCalcFields = [](DataSet &ds) { calculaCpfCgcResumo(ds, false); };

    // These four take no parameter: they are reference tables shared by all contracts. The dialog
    // looks names up in the first three, and the plan's lookup fields use qryPeriodicidades and
    // qryAsn.
    declaraConsultaResumo(qryIndices, "qryIndices", QStringLiteral("SELECT * FROM TAB_IND ORDER BY IND_NOM"));
    declaraConsultaResumo(qryPeriodicidades, "qryPeriodicidades", QStringLiteral("SELECT * FROM TAB_PER ORDER BY PER_NOM"));
    declaraConsultaResumo(qryFinalidades, "qryFinalidades", QStringLiteral("SELECT * FROM TAB_FIN ORDER BY FIN_DES"));
    declaraConsultaResumo(qryAsn, "qryAsn", QStringLiteral("SELECT * FROM TAB_ASN"));
    for (DataSet *lista : {&qryIndices, &qryPeriodicidades, &qryFinalidades, &qryAsn})
        lista->readOtherColumns = false;

    declaraConsultaResumo(qryPlano, "qryPlano", QStringLiteral("SELECT * FROM TAB_PLC WHERE CON_ISN = :CON_ISN ORDER BY PLC_ISN"));
    // montaPrestacoes uses this field as the number of months between instalments, so it decides
    // due dates and isn't just for show. A plan line with PER_ISN 3 takes the PER_NUM of the
    // period whose PER_ISN is 3.
    campoPesquisaResumo(qryPlano, "Meses", "PER_ISN", qryPeriodicidades, "PER_ISN", "PER_NUM");
    campoPesquisaResumo(qryPlano, "Periodo", "PER_ISN", qryPeriodicidades, "PER_ISN", "PER_NOM");
    campoPesquisaResumo(qryPlano, "ParcelaFixa", "PLC_TIP_FIX", qryAsn, "ASN_ISN", "ASN_DES");
    campoCalculadoResumo(qryPlano, "TotalParcela", FieldType::Currency);
    // Line total as amount times quantity, rounded half away from zero: 150.00 with PLC_QTD 12
    // gives 1800.00. A null amount or quantity counts as zero and makes the total zero.
    qryPlano.onCalcFields = [](DataSet &ds) {
        const Currency v = moedaResumo(ds, "PLC_VAL");
        ds.fieldByName(QStringLiteral("TotalParcela")).value =
            QVariant::fromValue((v * std::int64_t(ds.value(QStringLiteral("PLC_QTD")).toInt())).roundedHalfAway());
    };

    // Connected last, when all the dependent queries have their SQL and fields, because the slot
    // opens them all.
    connect(&qryGeral, &DataSet::opened, this, &TDMResumoCon::abreDependentes);
}

// Loads another contract, or the same one again. Closing first lets the new parameter take effect,
// and the open at the end brings the dependent queries along through the opened signal.
void TDMResumoCon::AbreContrato(int conIsn)
{
    qryGeral.close();
    // Must be set before qryGeral opens: abreDependentes runs from that open and gives m_isn to
    // the detail queries. Set later, they would be read for the previous contract.
    m_isn = conIsn;
    qryGeral.param(QStringLiteral("CON_ISN")) = conIsn;
    qryGeral.open();
}

// Runs whenever qryGeral has opened. Each data set is closed before it is opened, so a second
// contract gets fresh rows and not those of the one before.
void TDMResumoCon::abreDependentes()
{
    // The lists come before the detail queries because the plan's lookup fields Meses, Periodo and
    // ParcelaFixa search them; with a closed list they would have nothing to match.
    for (DataSet *lista : {&qryIndices, &qryPeriodicidades, &qryFinalidades, &qryAsn}) {
        lista->close();
        lista->open();
    }
    for (DataSet *q : {&qryInqCompr, &qryImoveis, &qryResponsaveis, &qryFiadores, &qryPlano}) {
        q->close();
        q->param(QStringLiteral("CON_ISN")) = m_isn;
        q->open();
    }
}

// ---------------------------------------------------------------------------------------
// The dialog.

namespace {

const QString kTituloErroResumo = QStringLiteral("Erro !!");
const QString kTituloAtencaoResumo = QStringLiteral("Atenção !!");

// Creates a control and gives it its object name, by which it can be found from outside with
// findChild. T must be constructible from a parent widget alone. The parent owns the control, so
// the member pointers are never deleted by hand.
template <class T>
T *controleResumo(const char *nome, QWidget *pai)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QLineEdit *campoLeituraResumo(const char *nome, QWidget *pai)
{
    auto *e = controleResumo<QLineEdit>(nome, pai);
    e->setReadOnly(true);
    return e;
}

QTreeWidget *listaResumo(const char *nome, QWidget *pai, const QStringList &colunas)
{
    auto *l = controleResumo<QTreeWidget>(nome, pai);
    l->setHeaderLabels(colunas);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    return l;
}

// The group is disabled because it shows stored data: mostraGeral picks the item from code and the
// user can't change it. The position of each item in `itens` is what the code selects by, so the
// order of the captions is part of the mapping.
RadioGroup *radiosResumo(const char *nome, const QString &titulo, const QStringList &itens, QWidget *pai, int colunas)
{
    auto *g = new RadioGroup(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    g->setItems(itens);
    g->setColumns(colunas);
    g->setEnabled(false);
    return g;
}

// A null date gives an empty text, so a date that was never filled in shows as a blank field.
QString dataResumo(const DataSet &ds, const char *campo)
{
    const QVariant v = ds.value(QLatin1String(campo));
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}



// A null column reads as 0 and can't be told from a stored 0. That suits VerificaContrato, where
// an unset guarantee type is treated like "no guarantee"; mostraGeral needs the difference and
// tests the variant itself.
int inteiroResumo(const DataSet &ds, const char *campo)
{
    return ds.value(QLatin1String(campo)).toInt();
}

} // namespace

// Builds the window but reads no data: the caller sets IsnContrato after construction, and the
// show event then loads the contract through FormActivate. The window flags leave just a title bar
// without a close button, so the dialog is normally left through its two bottom buttons.
TfrmResumoCon::TfrmResumoCon(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmResumoCon"));
    setWindowTitle(QStringLiteral("Resumo de contrato de locação/venda"));
    // Owned by the dialog as its child. It must exist before the window is shown, since
    // FormActivate and everything it calls read from it.
    DM = new TDMResumoCon(this);
    montaJanela();
    pgcInfo->setCurrentIndex(0);
}

TfrmResumoCon::~TfrmResumoCon()
{
    // The shared release function takes a property list and an account list together. The
    // negotiation differences have no property list beside them, so they are cleared on their own,
    // and their unique_ptr members free the accounts.
    fgLiberaListasCancelamento(ParcelasImoveis, ContasImoveis);
    DifNegociacoes.clear();
}

// Creates all the controls once, tab by tab, and connects them last. No contract data is read
// here; the show methods fill the controls later and may do so repeatedly, so they clear the lists
// first.
void TfrmResumoCon::montaJanela()
{
    auto *v = new QVBoxLayout(this);
    auto *topo = new QGridLayout;
    auto *titulo = new QLabel(QStringLiteral("DADOS PARA CONFIRMAÇÃO DE APROVAÇÃO DE CONTRATO"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    topo->addWidget(titulo, 0, 0, 1, 2);
    auto *rotuloInicio = new QLabel(QStringLiteral("Data Para Início da Geração de Parcelas: "), this);
    dtDataInicioParcelas = controleResumo<QDateEdit>("dtDataInicioParcelas", this);
    dtDataInicioParcelas->setCalendarPopup(true);
    dtDataInicioParcelas->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    rotuloInicio->setBuddy(dtDataInicioParcelas);
    topo->addWidget(rotuloInicio, 1, 0);
    topo->addWidget(dtDataInicioParcelas, 1, 1, Qt::AlignLeft);
    topo->setColumnStretch(2, 1);
    v->addLayout(topo);

    pgcInfo = controleResumo<QTabWidget>("pgcInfo", this);
    v->addWidget(pgcInfo, 1);

    // General data.
    auto *geral = new QWidget(pgcInfo);
    geral->setObjectName(QStringLiteral("tbsGeral"));
    auto *g = new QGridLayout(geral);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Contrato:"), edCodigo = campoLeituraResumo("edCodigo", geral));
    form->addRow(QStringLiteral("Data do Contrato:"), edDataContrato = campoLeituraResumo("edDataContrato", geral));
    form->addRow(QStringLiteral("Data da Aprovação:"), edDataAprovacao = campoLeituraResumo("edDataAprovacao", geral));
    form->addRow(QStringLiteral("Finalidade:"), edFinalidade = campoLeituraResumo("edFinalidade", geral));
    form->addRow(QStringLiteral("Multa (%):"), edMulta = campoLeituraResumo("edMulta", geral));
    form->addRow(QStringLiteral("Juros Mensal (%):"), edJuros = campoLeituraResumo("edJuros", geral));
    form->addRow(QStringLiteral("Inquilino:"), edInquilino = campoLeituraResumo("edInquilino", geral));
    memObservacao = controleResumo<QPlainTextEdit>("memObservacao", geral);
    memObservacao->setReadOnly(true);
    memObservacao->setMaximumHeight(70);
    form->addRow(QStringLiteral("Observação:"), memObservacao);
    g->addLayout(form, 0, 0, 3, 1);
    // mostraGeral selects by position: item 0 for a rent, item 1 for a sale.
    rdgTipoContrato = radiosResumo("rdgTipoContrato", QStringLiteral("Tipo de Contrato"),
                                   {QStringLiteral("Locação"), QStringLiteral("Venda")}, geral, 2);
    g->addWidget(rdgTipoContrato, 0, 1);
    // The order of these captions isn't that of the CON_TIP_FIA codes. The table kItemFianca in
    // mostraGeral translates between them, so adding or moving a caption here means changing that
    // table too.
    rdgTipoFianca = radiosResumo("rdgTipoFianca", QStringLiteral("Tipo de Fiança"),
                                 {QStringLiteral("Normal"), QStringLiteral("Seg. Fiança"), QStringLiteral("Carta Fiança"),
                                  QStringLiteral("Sem Fiança"), QStringLiteral("Caução")},
                                 geral, 2);
    g->addWidget(rdgTipoFianca, 1, 1);
    auto *fianca = new QFormLayout;
    fianca->addRow(QStringLiteral("Validade da Fiança:"), edValidadeFianca = campoLeituraResumo("edValidadeFianca", geral));
    fianca->addRow(QStringLiteral("Emissão da Fiança:"), edEmissaoFianca = campoLeituraResumo("edEmissaoFianca", geral));
    fianca->addRow(QStringLiteral("Não Cobrar Multa Rescisória após"), edMesesMulta = campoLeituraResumo("edMesesMulta", geral));
    g->addLayout(fianca, 2, 1);
    pgcInfo->addTab(geral, QStringLiteral("&Geral"));

    // Units.
    auto *imoveis = new QWidget(pgcInfo);
    imoveis->setObjectName(QStringLiteral("tbsImoveis"));
    auto *vi = new QVBoxLayout(imoveis);
    grdImoveis = listaResumo("grdImoveis", imoveis, {QStringLiteral("Imóvel"), QStringLiteral("Valor"), QStringLiteral("Desconto")});
    grdImoveis->setColumnWidth(0, 520);
    vi->addWidget(grdImoveis, 1);
    vi->addWidget(new QLabel(QStringLiteral("Observação para destino de chaves"), imoveis));
    memObs = controleResumo<QPlainTextEdit>("memObs", imoveis);
    memObs->setMaximumHeight(60);
    connect(memObs, &QPlainTextEdit::textChanged, this, [this] {
        // At most 100 characters, as the key history keeps them.
        const QString t = memObs->toPlainText();
        // setPlainText emits textChanged again, so this handler is entered a second time; by then
        // the text has 100 characters and the test stops the recursion. Pasting 120 characters
        // keeps the first 100. The cursor is moved because replacing the text puts it back at the
        // start, and the user's next key would land there.
        if (t.size() > 100) {
            memObs->setPlainText(t.left(100));
            memObs->moveCursor(QTextCursor::End);
        }
    });
    vi->addWidget(memObs);
    pgcInfo->addTab(imoveis, QStringLiteral("I&móveis"));

    // Guarantors and deposit.
    auto *fiadores = new QWidget(pgcInfo);
    fiadores->setObjectName(QStringLiteral("tbsFiadores"));
    auto *vf = new QVBoxLayout(fiadores);
    grdFiadores = listaResumo("grdFiadores", fiadores, {QStringLiteral("Nome"), QStringLiteral("CPF/CGC")});
    grdFiadores->setColumnWidth(0, 420);
    vf->addWidget(grdFiadores, 1);
    grdResponsaveis = listaResumo("grdResponsaveis", fiadores,
                                  {QStringLiteral("Responsável"), QStringLiteral("CPF"), QStringLiteral("Empresa")});
    grdResponsaveis->setColumnWidth(0, 300);
    vf->addWidget(grdResponsaveis, 1);
    bbtCadastroFiadores = controleResumo<QPushButton>("bbtCadastroFiadores", fiadores);
    bbtCadastroFiadores->setText(QStringLiteral("&Dados Complementares"));
    bbtCadastroFiadores->setAutoDefault(false);
    vf->addWidget(bbtCadastroFiadores, 0, Qt::AlignLeft);
    // Same order as CON_TIP_CAU 1 to 3, so mostraGeral just subtracts one.
    rdgTipoCaucao = radiosResumo("rdgTipoCaucao", QStringLiteral("Tipo"),
                                 {QStringLiteral("Pecuniária"), QStringLiteral("Automóvel"), QStringLiteral("Imóvel")}, fiadores, 3);
    vf->addWidget(rdgTipoCaucao);
    auto *caucao = new QFormLayout;
    memDescCaucao = controleResumo<QPlainTextEdit>("memDescCaucao", fiadores);
    memDescCaucao->setReadOnly(true);
    memDescCaucao->setMaximumHeight(50);
    caucao->addRow(QStringLiteral("Descrição:"), memDescCaucao);
    caucao->addRow(QStringLiteral("Valor:"), edValorCaucao = campoLeituraResumo("edValorCaucao", fiadores));
    vf->addLayout(caucao);
    pgcInfo->addTab(fiadores, QStringLiteral("&Fiadores"));

    // Financial terms.
    auto *financeiro = new QWidget(pgcInfo);
    financeiro->setObjectName(QStringLiteral("tbsParametros"));
    auto *ff = new QFormLayout(financeiro);
    ff->addRow(QStringLiteral("Índice:"), edIndice = campoLeituraResumo("edIndice", financeiro));
    ff->addRow(QStringLiteral("Periodicidade:"), edPeriodo = campoLeituraResumo("edPeriodo", financeiro));
    ff->addRow(QStringLiteral("Início do Reajuste:"), edInicioReajuste = campoLeituraResumo("edInicioReajuste", financeiro));
    ff->addRow(QStringLiteral("Local Pagamento:"), edLocalPagamento = campoLeituraResumo("edLocalPagamento", financeiro));
    // The items stand for no grace period, a fixed day of the month and a number of days. The
    // single field below holds the number for whichever of the last two applies.
    rdgCarencia = radiosResumo("rdgCarencia", QStringLiteral("Carência"),
                               {QStringLiteral("Sem Carência"), QStringLiteral("Até Dia:"), QStringLiteral("Dias:")}, financeiro, 3);
    ff->addRow(rdgCarencia);
    ff->addRow(QString(), edCarencia = campoLeituraResumo("edCarencia", financeiro));
    pgcInfo->addTab(financeiro, QStringLiteral("&Parâmetros financeiros"));

    // Instalments after the approval.
    auto *parcelas = new QWidget(pgcInfo);
    parcelas->setObjectName(QStringLiteral("tbsParcelas"));
    auto *vp = new QVBoxLayout(parcelas);
    lsbPrestacoes = listaResumo("lsbPrestacoes", parcelas,
                                {QStringLiteral("Nº Parcela "), QStringLiteral("Vencimento"), QStringLiteral(" Valor (R$)       "),
                                 QStringLiteral("Desconto (R$)  "), QStringLiteral("Fixa ?")});
    lsbPrestacoes->setItemDelegate(new TDesenhoLinhaParcela(lsbPrestacoes));
    // Only the first four columns get a width. The last one, "Fixa ?", takes what remains, as a
    // tree view stretches its last section by default.
    for (int coluna = 0; coluna < 4; ++coluna)
        lsbPrestacoes->setColumnWidth(coluna, 130);
    vp->addWidget(lsbPrestacoes, 1);
    pgcInfo->addTab(parcelas, QStringLiteral("Parcelas após a Aprovação"));

    // Excluded properties.
    auto *excluidos = new QWidget(pgcInfo);
    excluidos->setObjectName(QStringLiteral("tbsExcluidos"));
    auto *ve = new QVBoxLayout(excluidos);
    lsbParcelasImoveis = listaResumo("lsbParcelasImoveis", excluidos, {QStringLiteral("Imóvel"), QStringLiteral("Valor a Pagar (R$)  ")});
    lsbParcelasImoveis->setItemDelegate(new TDesenhoLinhaParcela(lsbParcelasImoveis));
    lsbParcelasImoveis->setColumnWidth(0, 520);
    ve->addWidget(lsbParcelasImoveis, 1);
    lsvContasImoveis = listaResumo("lsvContasImoveis", excluidos,
                                   {QStringLiteral("  Tipo"), QStringLiteral("Descrição"), QStringLiteral("Histórico"),
                                    QStringLiteral("Lançamento"), QStringLiteral("Vencimento"), QStringLiteral("Valor (R$)")});
    ve->addWidget(lsvContasImoveis, 1);
    ve->addWidget(new QLabel(QStringLiteral("Observação para destino de chaves"), excluidos));
    memObsImoExc = controleResumo<QPlainTextEdit>("memObsImoExc", excluidos);
    memObsImoExc->setMaximumHeight(50);
    ve->addWidget(memObsImoExc);
    ckbDispensarVistoria = controleResumo<QCheckBox>("ckbDispensarVistoria", excluidos);
    ckbDispensarVistoria->setText(QStringLiteral("Dispensar vistoria para os imóveis excluídos  "));
    ve->addWidget(ckbDispensarVistoria);
    pgcInfo->addTab(excluidos, QStringLiteral("Imóveis E&xcluídos"));

    // Differences of earlier negotiations.
    auto *diferencas = new QWidget(pgcInfo);
    diferencas->setObjectName(QStringLiteral("tbsDiferencas"));
    auto *vd = new QVBoxLayout(diferencas);
    lsvDifNegociacoes = listaResumo("lsvDifNegociacoes", diferencas, {QStringLiteral("Imóvel"), QStringLiteral("Valor (R$)")});
    lsvDifNegociacoes->setColumnWidth(0, 600);
    vd->addWidget(lsvDifNegociacoes, 1);
    pgcInfo->addTab(diferencas, QStringLiteral("&Diferença de Negociações"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bbtAprovar = controleResumo<QPushButton>("bbtAprovar", this);
    bbtAprovar->setText(QStringLiteral("&Aprovar Contrato"));
    bbtCancelar = controleResumo<QPushButton>("bbtCancelar", this);
    bbtCancelar->setText(QStringLiteral("&Fechar sem aprovar"));
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one. Turning
    // that off here, and on the guarantors' button, means an approval needs a deliberate click or
    // its shortcut.
    bbtAprovar->setAutoDefault(false);
    bbtCancelar->setAutoDefault(false);
    botoes->addWidget(bbtAprovar);
    botoes->addWidget(bbtCancelar);
    v->addLayout(botoes);

    connect(bbtAprovar, &QPushButton::clicked, this, &TfrmResumoCon::bbtAprovarClick);
    // Leaves with the Rejected result and calls no approval function; a successful approval leaves
    // through accept, so the caller can tell them apart.
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbtCadastroFiadores, &QPushButton::clicked, this, &TfrmResumoCon::bbtCadastroFiadoresClick);
    // "&Fiadores" and "&Fechar sem aprovar" underline the same letter. Alt+F closes the
    // dialog without approving, as the button says; the tab is reached by a click or Ctrl+Tab.
    pgcInfo->tabBar()->installEventFilter(this);
    bbtCancelar->installEventFilter(this);
    resize(900, 620);
}

// Watches the tab bar and the close button for shortcut events, because with a shared letter Qt
// may deliver the event to either one. Other shortcuts, such as Alt+G for the first tab, don't
// match and go on to the normal handling.
bool TfrmResumoCon::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Shortcut && (watched == pgcInfo->tabBar() || watched == bbtCancelar)) {
        const auto *atalho = static_cast<QShortcutEvent *>(e);
        // Compared with the mnemonic taken from the button's own caption, so changing the
        // underlined letter there needs no change here.
        if (atalho->key() == QKeySequence::mnemonic(bbtCancelar->text())) {
            if (bbtCancelar->isEnabled() && bbtCancelar->isVisible())
                bbtCancelar->animateClick();
            // The event is consumed even if the button is disabled or hidden. Otherwise the same
            // keys would fall through to the tab bar and switch to the guarantors' tab.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The page is filled before QDialog handles the show event, so the dialog doesn't appear with
// empty fields first. This happens for every show event the dialog receives, which is why
// FormActivate has to bear being run again.
bool TfrmResumoCon::event(QEvent *e)
{
    if (e->type() == QEvent::Show)
        FormActivate();
    return QDialog::event(e);
}

// Fills the whole dialog. The three show steps read qryGeral and its dependents, so the contract
// is opened before them. They also build the instalments and settlement lists that aprova later
// passes on, so they do more than display.
void TfrmResumoCon::FormActivate()
{
    // Proposes the server's date, not the workstation's, as the start of the instalments. The user
    // may change it before approving, but each run of this method sets it back.
    dtDataInicioParcelas->setDate(fgPegaDataServidor());
    // One call opens everything, since the other queries follow qryGeral; it is skipped while the
    // contract is already open.
    if (!DM->qryGeral.active())
        DM->AbreContrato(IsnContrato);
    mostraGeral();
    montaPrestacoes();
    mostraListasCancelamento();
    memDescCaucao->setPlainText(DM->qryGeral.text(QStringLiteral("CON_DES_CAU")));
}

// Copies the contract and its units, guarantors and representatives to the controls. The grids are
// cleared and rebuilt, so repeated calls don't double their rows. The loops move the data sets'
// cursors and put them back on the first row afterwards.
void TfrmResumoCon::mostraGeral()
{
    const DataSet &c = DM->qryGeral;
    edCodigo->setText(c.text(QStringLiteral("CON_NOM")));
    edDataContrato->setText(dataResumo(c, "CON_DAT_PRO"));
    edDataAprovacao->setText(dataResumo(c, "CON_DAT_APR"));
    edFinalidade->setText(DM->qryFinalidades.lookup(QStringLiteral("FIN_ISN"), {c.value(QStringLiteral("FIN_ISN"))},
                                                    QStringLiteral("FIN_DES")).toString());
    edMulta->setText(c.text(QStringLiteral("CON_VAL_MUL")));
    edJuros->setText(c.text(QStringLiteral("CON_VAL_JUR")));
    memObservacao->setPlainText(c.text(QStringLiteral("CON_OBS")));
    edInquilino->setText(DM->qryInqCompr.active() && !DM->qryInqCompr.isEmpty() ? DM->qryInqCompr.text(QStringLiteral("PES_NOM"))
                                                                              : QString());
    // Any other kind of contract, such as kTipoContratoTemporada, leaves both radio items
    // unselected.
    switch (inteiroResumo(c, "TCN_ISN")) {
    case kTipoContratoLocacao: rdgTipoContrato->setItemIndex(0); break;
    case kTipoContratoVenda: rdgTipoContrato->setItemIndex(1); break;
    default: rdgTipoContrato->setItemIndex(-1); break;
    }
    static const int kItemFianca[] = {3, 0, 1, 2, 4};   // CON_TIP_FIA 0..4 in the radio's order
    const QVariant fia = c.value(QStringLiteral("CON_TIP_FIA"));
    // Code 0 goes to item 3, "Sem Fiança", code 1 to item 0, "Normal", and code 4 to item 4,
    // "Caução". Null and codes outside 0 to 4 select nothing; the range test must come before the
    // index, or the read would go past the table.
    rdgTipoFianca->setItemIndex(fia.isNull() || fia.toInt() < 0 || fia.toInt() > 4 ? -1 : kItemFianca[fia.toInt()]);
    edValidadeFianca->setText(dataResumo(c, "CON_DAT_VEN_FIA"));
    edEmissaoFianca->setText(dataResumo(c, "CON_DAT_EMI_FIA"));
    edMesesMulta->setText(c.text(QStringLiteral("CON_QTD_MES_MUL_RES")));

    grdImoveis->clear();
    // Written as a loop but runs at most once because of the break at its end: it serves as an if
    // that also gives the query a short name.
    for (DataSet *q = &DM->qryImoveis; q->active() && q->recordCount() > 0;) {
        for (int i = 0; i < q->recordCount(); ++i) {
            q->moveTo(i);
            auto *item = new QTreeWidgetItem(grdImoveis);
            item->setText(0, q->text(QStringLiteral("DESC_IMO")));
            item->setText(1, formatCurr(QStringLiteral("#,##0.00"), moedaResumo(*q, "UNC_VAL")));
            item->setText(2, formatCurr(QStringLiteral("#,##0.00"), moedaResumo(*q, "UNC_VAL_DES")));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        q->first();
        break;
    }
    grdFiadores->clear();
    DataSet &f = DM->qryFiadores;
    for (int i = 0; f.active() && i < f.recordCount(); ++i) {
        f.moveTo(i);
        auto *item = new QTreeWidgetItem(grdFiadores);
        item->setText(0, f.text(QStringLiteral("PES_NOM")));
        item->setText(1, f.text(QStringLiteral("CPF_CGC")));
    }
    if (f.active())
        f.first();
    grdResponsaveis->clear();
    DataSet &r = DM->qryResponsaveis;
    for (int i = 0; r.active() && i < r.recordCount(); ++i) {
        r.moveTo(i);
        auto *item = new QTreeWidgetItem(grdResponsaveis);
        item->setText(0, r.text(QStringLiteral("PES_NOM")));
        item->setText(1, r.text(QStringLiteral("CPF_CGC")));
        item->setText(2, r.text(QStringLiteral("EMPRESA")));
    }
    const QVariant caucao = c.value(QStringLiteral("CON_TIP_CAU"));
    // Codes 1 to 3 become items 0 to 2, so 2 selects "Automóvel". Null or any other code selects
    // nothing.
    rdgTipoCaucao->setItemIndex(caucao.isNull() || caucao.toInt() < 1 || caucao.toInt() > 3 ? -1 : caucao.toInt() - 1);
    // An unset deposit stays blank, while a stored zero is shown as an amount; moedaResumo alone
    // would turn both into zero.
    edValorCaucao->setText(c.value(QStringLiteral("CON_VAL_CAU")).isNull()
                               ? QString()
                               : formatCurr(QStringLiteral("#,##0.00"), moedaResumo(c, "CON_VAL_CAU")));

    edIndice->setText(DM->qryIndices.lookup(QStringLiteral("IND_ISN"), {c.value(QStringLiteral("IND_ISN"))},
                                            QStringLiteral("IND_NOM")).toString());
    edPeriodo->setText(DM->qryPeriodicidades.lookup(QStringLiteral("PER_ISN"), {c.value(QStringLiteral("PER_ISN"))},
                                                    QStringLiteral("PER_NOM")).toString());
    edInicioReajuste->setText(dataResumo(c, "CON_DAT_INI_COR"));
    const QVariant pagamento = c.value(QStringLiteral("CON_TIP_PGT"));
    // Null shows nothing, 0 is the collecting institution, and any other value means payment at
    // the administrator.
    edLocalPagamento->setText(pagamento.isNull() ? QString()
                              : pagamento.toInt() == 0 ? QStringLiteral("Instituição de cobrança")
                                                       : QStringLiteral("Na Administradora"));
    const QVariant ateDia = c.value(QStringLiteral("CON_NUM_DIA_CAR"));
    const QVariant dias = c.value(QStringLiteral("CON_QTD_DIA_CAR"));
    // The two columns are alternatives. Should both be filled, the fixed day wins, because the
    // number of days is looked at last.
    if (ateDia.isNull() && dias.isNull()) {
        rdgCarencia->setItemIndex(0);
        edCarencia->clear();
    } else if (!ateDia.isNull()) {
        rdgCarencia->setItemIndex(1);
        edCarencia->setText(ateDia.toString());
    } else {
        rdgCarencia->setItemIndex(2);
        edCarencia->setText(dias.toString());
    }
}

// Turns the down payment and the lines of the payment plan into single instalments and lists them.
// Prestacoes is more than the source of the grid: aprova passes this same list to the approval, so
// what the user sees here is what gets approved. It is emptied first, and stays empty when there
// is no plan.
void TfrmResumoCon::montaPrestacoes()
{
    Prestacoes.clear();
    lsbPrestacoes->clear();
    const DataSet &c = DM->qryGeral;
    DataSet &plano = DM->qryPlano;
    if (!plano.active())
        return;
    const int tipo = inteiroResumo(c, "TCN_ISN");
    std::vector<clRegPlano> entradas;
    const Currency entrada = moedaResumo(c, "CON_VAL_ENT");
    // The down payment becomes the first entry, a single fixed instalment on CON_DAT_ENT. It is
    // added only beside at least one plan line; a contract with a down payment and no plan
    // produces no instalments.
    if (plano.recordCount() > 0 && entrada > Currency()) {
        clRegPlano e;
        e.QtdParcelas = 1;
        e.DataInicial = c.value(QStringLiteral("CON_DAT_ENT")).toDate();
        e.DiaVencimento = 0;
        e.Periodicidade = kPeriodicidadeEntrada;
        e.Valor = entrada;
        e.ValorFixo = true;
        entradas.push_back(e);
    }
    // One discount is stored for the whole contract, and each plan line receives it in full. The
    // down payment entry is built without setting it.
    const Currency desconto = moedaResumo(c, "CON_VAL_DES");
    for (int i = 0; i < plano.recordCount(); ++i) {
        plano.moveTo(i);
        clRegPlano p;
        p.QtdParcelas = inteiroResumo(plano, "PLC_QTD");
        p.DataInicial = plano.value(QStringLiteral("PLC_VCT")).toDate();
        p.DiaVencimento = inteiroResumo(plano, "PLC_DIA");
        // The months between instalments are the period's PER_NUM (the plan's lookup).
        p.Periodicidade = tipo == kTipoContratoTemporada ? kPeriodicidadeDias : plano.value(QStringLiteral("Meses")).toInt();
        p.Valor = moedaResumo(plano, "PLC_VAL");
        p.Desconto = desconto;
        p.Sigla = plano.text(QStringLiteral("PLC_SIG"));
        // Only the code 1 means a fixed amount; null and the other codes count as not fixed.
        p.ValorFixo = inteiroResumo(plano, "PLC_TIP_FIX") == 1;
        entradas.push_back(p);
    }
    if (plano.recordCount() > 0)
        plano.first();
    if (entradas.empty())
        return;
    // Expands the entries into dated instalments. Besides the plan it needs the calculation type,
    // the proposal date and the day of the original contract, which is fetched by the contract's
    // key and not taken from the rows read here.
    fgGeraPlanoParcelas(inteiroResumo(c, "CON_TIP_CAL") == 1, entradas, Prestacoes, c.value(QStringLiteral("CON_DAT_PRO")).toDate(),
                        fgPegaDiaContratoOriginal(IsnContrato));
    int numero = 0;
    for (const ItemParcela &p : Prestacoes) {
        auto *item = new QTreeWidgetItem(lsbPrestacoes);
        ++numero;
        // Padded with zeros to two digits: 3 shows as "03" and 12 as "12", while 100 keeps its
        // three digits.
        item->setText(0, QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')));
        item->setText(1, p.Parcela.Data.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(2, formatCurr(QStringLiteral("#,##0.00"), p.Parcela.Valor));
        // A sale shows a constant zero discount and a rent the instalment's own. For other kinds
        // of contract the column stays blank.
        if (tipo == kTipoContratoVenda)
            item->setText(3, QStringLiteral("0,00"));
        else if (tipo == kTipoContratoLocacao)
            item->setText(3, formatCurr(QStringLiteral("#,##0.00"), p.Parcela.Desconto));
        item->setText(4, p.Parcela.ValorFixo ? QStringLiteral("Sim") : QStringLiteral("Não"));
        for (int coluna : {0, 1, 4})
            item->setTextAlignment(coluna, Qt::AlignCenter);
        for (int coluna : {2, 3})
            item->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Loads the properties leaving the contract, their accounts and the negotiation differences, then
// fills three grids from them. The loaded lists are members because aprova hands them to the
// renegotiation's approval, so they must stay as loaded until then.
void TfrmResumoCon::mostraListasCancelamento()
{
    const DataSet &c = DM->qryGeral;
    const QDate proposta = c.value(QStringLiteral("CON_DAT_PRO")).toDate();
    // The method can run more than once for one dialog, so the items of the previous run are
    // released before the lists are filled again.
    fgLiberaListasCancelamento(ParcelasImoveis, ContasImoveis);
    // A failed load may leave the lists partly filled. Both are emptied, so neither the grids nor
    // the approval work with half of the data.
    if (!fgCarregaImoveisExcluidos(IsnContrato, inteiroResumo(c, "TCN_ISN"), ParcelasImoveis, proposta, ContasImoveis))
        fgLiberaListasCancelamento(ParcelasImoveis, ContasImoveis);
    DifNegociacoes.clear();
    if (!fgCarregaDiferencasNegociacao(IsnContrato, DifNegociacoes, proposta))
        DifNegociacoes.clear();

    lsbParcelasImoveis->clear();
    for (const ItemParcela &p : ParcelasImoveis) {
        auto *item = new QTreeWidgetItem(lsbParcelasImoveis);
        item->setText(0, p.Texto);
        item->setText(1, formatCurr(QStringLiteral("#,##0.00"), p.Parcela.Valor));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    lsvContasImoveis->clear();
    for (const ItemContaCancelamento &conta : ContasImoveis) {
        auto *item = new QTreeWidgetItem(lsvContasImoveis);
        item->setText(0, conta.Texto);
        // An item may come without an account; then it has just the text of its first column and
        // the others stay blank.
        if (conta.Conta) {
            item->setText(1, conta.Conta->Descricao);
            item->setText(2, conta.Conta->Historico);
            item->setText(3, conta.Conta->DataLancamento.toString(QStringLiteral("dd/MM/yyyy")));
            item->setText(4, conta.Conta->DataVencimento.toString(QStringLiteral("dd/MM/yyyy")));
            item->setText(5, formatCurr(QStringLiteral("###,###,##0.00"), conta.Conta->ValorOriginal));
        }
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
    lsvDifNegociacoes->clear();
    for (const ItemContaCancelamento &conta : DifNegociacoes) {
        auto *item = new QTreeWidgetItem(lsvDifNegociacoes);
        item->setText(0, conta.Texto);
        item->setText(1, formatCurr(QStringLiteral("###,###,##0.00"), conta.Conta ? conta.Conta->ValorOriginal : Currency()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Logs the reason with a time stamp, shows it and returns false in every case, so that a check can
// refuse the contract in a single return statement.
bool TfrmResumoCon::falhaVerificacao(const QString &mensagem)
{
    fgGravaLog(fgCarimbo() + mensagem + u' ');
    fgMostraMensagem(mensagem, kTituloErroResumo, 3);
    return false;
}

// Returns true when the approval may go on. Each guarantor is counted in contracts other than this
// one, and the first who has any raises the question. That answer settles the whole check: after a
// Yes the remaining guarantors aren't looked at.
bool TfrmResumoCon::fiadoresEmOutrosContratos()
{
    const DataSet &c = DM->qryGeral;
    const QVariant pai = c.value(QStringLiteral("CON_ISN_PAI"));
    DataSet &f = DM->qryFiadores;
    for (int i = 0; i < f.recordCount(); ++i) {
        f.moveTo(i);
        PoolQuery q;
        QString sql = QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_FIA WHERE PES_ISN = :pPesIsn AND CON_ISN <> :pConIsn");
        // A renegotiated contract belongs to a family, in which the same guarantor is expected and
        // mustn't raise the question. For contract 57 with parent 40, the count leaves out 57, 40
        // and every contract whose parent is 40.
        if (!pai.isNull())
            sql += QStringLiteral(" AND CON_ISN <> :pPaiIsn AND CON_ISN NOT IN "
                                  "(SELECT FAM.CON_ISN FROM TAB_CON FAM WHERE FAM.CON_ISN_PAI = :pPaiFamilia)");
        q->sql(sql);
        q->param(QStringLiteral("pPesIsn")) = f.value(QStringLiteral("PES_ISN")).toInt();
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        // These parameters exist only in the longer statement, so they are set under the same
        // condition that added them. The parent's key is passed twice, under two names, because
        // the statement uses it in two places.
        if (!pai.isNull()) {
            q->param(QStringLiteral("pPaiIsn")) = pai.toInt();
            q->param(QStringLiteral("pPaiFamilia")) = pai.toInt();
        }
        q->open();
        if (q->field(QStringLiteral("QTD")).asInteger() == 0)
            continue;
        const ui::Answer resposta =
            ui::ask(f.text(QStringLiteral("PES_NOM")) + QStringLiteral(" já é fiador em outro(s) contrato(s) !!\n")
                        + QStringLiteral("Confirma aprovação de contrato ?"),
                    kTituloAtencaoResumo, ui::Icon::Information, ui::Buttons::YesNo, ui::Answer::Yes);
        return resposta == ui::Answer::Yes;
    }
    return true;
}

// Decides whether the contract may be approved and writes nothing to it. The first check that
// fails ends the method, so the user sees one reason at a time. Missing clients and properties are
// tested before any question is asked, and aprova relies on the first of these tests when it reads
// the holder.
bool TfrmResumoCon::VerificaContrato()
{
    const DataSet &c = DM->qryGeral;
    if (!DM->qryInqCompr.active() || DM->qryInqCompr.isEmpty())
        return falhaVerificacao(QStringLiteral("O contrato não pode ser aprovado porque não há nenhum cliente cadastrado."));
    if (!DM->qryImoveis.active() || DM->qryImoveis.isEmpty())
        return falhaVerificacao(QStringLiteral("O contrato não pode ser aprovado porque não há nenhum imóvel cadastrado."));
    const int tipo = inteiroResumo(c, "TCN_ISN");
    const int fianca = inteiroResumo(c, "CON_TIP_FIA");
    bool verificaFiadores = true;
    // For a rent, a guarantee type other than 1 needs no registered guarantors. Type 0, which also
    // covers null, asks for confirmation with No as the default answer; types 2 to 4 go on without
    // a question.
    if (tipo == kTipoContratoLocacao && fianca != 1) {
        if (fianca == 0
            && ui::ask(QStringLiteral("Esse contrato está sem fiança .. Deseja aprová-lo mesmo assim ?"), kTituloAtencaoResumo,
                       ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
                   != ui::Answer::Yes)
            return falhaVerificacao(QStringLiteral("Aprovação interrompida pelo usuário !!"));
        verificaFiadores = false;
    }
    // Reached with type 1, the ordinary guarantee, by rents and by contracts that are neither rent
    // nor sale. A sale doesn't need guarantors, whatever its type says.
    if (verificaFiadores && tipo != kTipoContratoVenda && fianca == 1) {
        if (!DM->qryFiadores.active() || DM->qryFiadores.isEmpty())
            return falhaVerificacao(QStringLiteral("O contrato não pode ser aprovado porque não há nenhum fiador cadastrado."));
        // No error message here: a false means the user has just answered No to the question.
        if (!fiadoresEmOutrosContratos())
            return false;
    }
    // Measured against the server's date, so a wrong clock on the workstation doesn't matter. A
    // proposal dated today passes.
    if (c.value(QStringLiteral("CON_DAT_PRO")).toDate() > fgPegaDataServidor())
        return falhaVerificacao(
            QStringLiteral("O contrato não pode ser aprovado porque a Data da proposta\rdeve ser menor ou igual a data corrente"));
    {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_UNC UNC LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                              "WHERE UNC.CON_ISN = :pConIsn AND IMO.IMO_TIP_SUS = 1"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        // One suspended property among the contract's units is enough to refuse the whole
        // contract.
        if (q->field(QStringLiteral("QTD")).asInteger() > 0)
            return falhaVerificacao(QStringLiteral("O contrato não pode ser aprovado porque existem imóveis suspensos !!"));
    }
    return true;
}

void TfrmResumoCon::bbtAprovarClick()
{
    // No error leaves the click: a lost connection or a time-out is logged and shown, and
    // the window stays as it was, usable.
    try {
        aprova();
    } catch (const std::exception &e) {
        // A contract with a parent is a renegotiation. This is the same test aprova uses to choose
        // its path, so the title of the message matches the operation that failed.
        const bool renegociacao = !DM->qryGeral.value(QStringLiteral("CON_ISN_PAI")).isNull();
        fgNotificaFalhaOperacao(renegociacao ? QStringLiteral("Erro Na Aprovação da Renegociação")
                                             : QStringLiteral("Erro Na Aprovação do Contrato de Locação / Venda"),
                                e);
    }
}

// Runs the checks, then one of two approvals: a contract without a parent is approved as new, one
// with a parent as a renegotiation. The dialog closes only after a success; on a refusal or a
// failure it stays open with its data, so the user can correct something and try again.
void TfrmResumoCon::aprova()
{
    // Cleared before anything else, so that an event left by an earlier operation isn't reported
    // as the cause of a failure in this one.
    fgLimpaUltimoEvento();
    if (!VerificaContrato())
        return;
    const DataSet &c = DM->qryGeral;
    const QDate inicio = dtDataInicioParcelas->date();
    if (c.value(QStringLiteral("CON_ISN_PAI")).isNull()) {
        // Safe to read without a test because VerificaContrato has just refused contracts with no
        // client. This code never moves the cursor of qryInqCompr, so the holder is the same
        // person shown in edInquilino.
        const int titular = DM->qryInqCompr.value(QStringLiteral("PES_ISN")).toInt();
        if (fgAprovaContratoLV(IsnContrato, titular, Prestacoes, inicio, memObs->toPlainText()))
            accept();
        else
            fgNotificaEvento(QStringLiteral("Erro Na Aprovação do Contrato de Locação / Venda"));
        return;
    }
    // Besides the instalments, a renegotiation needs the excluded properties, their accounts and
    // the differences loaded by mostraListasCancelamento, with a separate key note for the units
    // that stay and for those that leave.
    if (fgAprovaRenegociacaoLV(IsnContrato, Prestacoes, ParcelasImoveis, ContasImoveis, DifNegociacoes,
                               inteiroResumo(c, "CON_TIP_DEST_CHV"), memObs->toPlainText(), memObsImoExc->toPlainText(), inicio,
                               ckbDispensarVistoria->isChecked())) {
        fgMostraMensagem(QStringLiteral("Renegociação aprovada."), QStringLiteral("Atenção"), 1);
        accept();
    } else {
        fgNotificaEvento(QStringLiteral("Erro Na Aprovação da Renegociação"));
    }
}

// Opens the analysis of the contract's first client from the guarantors' tab and refreshes the
// dialog afterwards. Without a client the key passed on is 0.
void TfrmResumoCon::bbtCadastroFiadoresClick()
{
    const int titular = DM->qryInqCompr.active() && !DM->qryInqCompr.isEmpty()
                            ? DM->qryInqCompr.value(QStringLiteral("PES_ISN")).toInt()
                            : 0;
    {
        // The inner block destroys the analysis window before the dialog is refreshed. The dossier
        // key is set before the assistant is started, and the window is run modally only after
        // both.
        TfrmAssCadastro analise(this);
        analise.PecIsn = fgPegaDossiePessoa(titular);
        analise.IniciaAssistente(1);
        analise.exec();
    }
    // Back from the analysis the dialog is active again: everything is read anew.
    FormActivate();
}
