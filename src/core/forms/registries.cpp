/*
 * Opens the registry windows of the reference tables and the dialog that adds a correction index.
 * For a registry, cadastra has fgCriaCadastro build a modal editor or a list window, runs a lambda
 * that declares the table on its TDefTab, then passes it to fgExibeCadastro, which reopens the
 * shared lookups, prepares the query and shows the window. The declaration must come before
 * MontaSelect, which works from it. A modal run returns the editor's ChaveResultado; a list window
 * or a failure returns -1. TFR_CadInd stands apart, with its own dataset and a result of 0 when
 * nothing was stored.
 */
#include "core/forms/registries.h"

#include "core/forms/rights.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/dataset_binder.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

// ---- the shared lookups -----------------------------------------------------------------

namespace {

// Builds a lookup of a key and a text without opening it; the owner passed in destroys it. The two
// field names must match the columns of the SELECT.
DataSet *consulta(QObject *dono, const char *nome, const QString &sql, const char *chave, const char *texto)
{
    auto *ds = new DataSet(Database::MainConnectionName, dono);
    ds->setObjectName(QLatin1String(nome));
    ds->sql(sql);
    ds->addField(QLatin1String(chave), FieldType::Integer);
    ds->addField(QLatin1String(texto), FieldType::String);
    return ds;
}

} // namespace

TDM_DISC::TDM_DISC(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM_DISC"));
    QR_PAI = consulta(this, "QR_PAI", QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI ORDER BY PAI_NOM"), "PAI_ISN",
                      "PAI_NOM");
    QR_TLC = consulta(this, "QR_TLC", QStringLiteral("SELECT TLC_ISN, TLC_DES FROM TAB_TLC"), "TLC_ISN", "TLC_DES");
    QR_ASN = consulta(this, "QR_ASN", QStringLiteral("SELECT ASN_ISN, ASN_DES FROM TAB_ASN"), "ASN_ISN", "ASN_DES");
    QR_LOC = consulta(this, "QR_LOC", QStringLiteral("SELECT LOC_ISN, LOC_NOM FROM TAB_LOC"), "LOC_ISN", "LOC_NOM");
    QR_EST = consulta(this, "QR_EST", QStringLiteral("SELECT EST_ISN, EST_NOM FROM TAB_EST"), "EST_ISN", "EST_NOM");
}

// Closing before opening makes each lookup read its table again, so rows added since the last call
// appear. The try sits inside the loop: a table that fails is logged and shown, and the remaining
// ones are still opened.
void TDM_DISC::Abre()
{
    for (DataSet *ds : {QR_PAI, QR_TLC, QR_ASN, QR_LOC, QR_EST}) {
        try {
            ds->close();
            ds->open();
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
            fgMostraErroBDE(e, 3);
        }
    }
}

TDM_DISC &fgDadosCadastros()
{
    // The application object owns the lookups, and the QPointer turns null when it destroys them,
    // so the static never holds a dangling pointer. They are created on first use and shared by
    // the registries.
    static QPointer<TDM_DISC> dados;
    if (!dados)
        dados = new TDM_DISC(qApp);
    return *dados;
}

// ---- the launcher -----------------------------------------------------------------------

bool fgCriaCadastro(const TClasseLista &classeLista, const TClasseEditor &classeEditor,
                    std::function<void(TFR_CADMDI &)> ajusteTamanho, TJanelaCadastro &janela,
                    const QString &chaveCadastro, const QString &chaveConsulta, const QString &condicaoEstrangeira,
                    bool modal, std::function<void()> aposAbrir)
{
    // Cleared first, so after a failure the caller finds no window left over from an earlier use.
    // The modal branch fills Editor and the other branch fills Lista; Def points into whichever
    // was made.
    janela = {};
    if (modal) {
        TFR_CADMOD *editor = nullptr;
        try {
            editor = classeEditor();
            editor->ChaveJanela = chaveCadastro;
            editor->Operacao = 0;
            // A condition that is false for every row, so the editor's query returns nothing
            // unless a declaration replaces it, as fgCadastraTiposPropaganda does to open an
            // existing row.
            editor->Def->Condicoes = QStringList{QStringLiteral("1=0")};
            if (!condicaoEstrangeira.isEmpty()) {
                // Splits a text such as "PAI_ISN = 55" at the first equals sign into the field
                // PAI_ISN and the integer 55. Without the sign, or with a value that is not an
                // integer, it throws; the catch below then frees the editor and the caller gets
                // false.
                const qsizetype igual = condicaoEstrangeira.indexOf(u'=');
                bool numero = false;
                const int valor = igual < 0 ? 0 : condicaoEstrangeira.mid(igual + 1).trimmed().toInt(&numero);
                if (igual < 0 || !numero)
                    throw std::runtime_error("Condição inválida para chave estrangeira");
                editor->CampoEstrangeiro = condicaoEstrangeira.left(igual).trimmed();
                editor->ValorEstrangeiro = valor;
            }
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tela uCAD .. ") + QString::fromUtf8(e.what()));
            // Still null when the factory itself threw, and deleting null does nothing.
            delete editor;
            return false;
        }
        // The raw pointer now belongs to whoever holds janela: fgExibeCadastro takes it over, and
        // cadastra deletes it when the declaration fails.
        janela.Editor = editor;
        janela.Def = editor->Def;
        return true;
    }
    try {
        // The foreign condition applies only to the modal editor and is not read here, just as the
        // size and after-open callbacks are used only by the list.
        TFR_CADMDI *lista = classeLista();
        lista->AjustaTamanho = std::move(ajusteTamanho);
        lista->AposAbrir = std::move(aposAbrir);
        lista->ChaveCadastro = chaveCadastro;
        lista->ChaveConsulta = chaveConsulta;
        janela.Lista = lista;
        janela.Def = lista->DefTab.get();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tela de uCAD .. ") + QString::fromUtf8(e.what()));
        janela = {};
        return false;
    }
    return true;
}

int fgExibeCadastro(TJanelaCadastro &janela, bool modal, bool abreLista)
{
    // Done before every window, modal or not, so its lookups show what other registries have
    // stored in the meantime.
    fgDadosCadastros().Abre();
    if (modal) {
        // Takes ownership, so each return below destroys the editor; the pointer in janela is
        // cleared to leave a single owner.
        std::unique_ptr<TFR_CADMOD> editor(janela.Editor);
        janela.Editor = nullptr;
        if (!editor || !fgVerificaPermissaoCadastro(editor->ChaveJanela, true))
            return -1;
        try {
            // The select is built from the fields and conditions declared so far, so anything
            // added to the definition must be in place by now.
            editor->Def->MontaSelect();
            editor->Def->PreparaTabela();
        } catch (const std::exception &e) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tela uCAD .. ") + QString::fromUtf8(e.what()));
            fgMostraErroBDE(e, 3);
            return -1;
        }
        editor->Def->AbreTabela();
        // AbreTabela gives no result here; an inactive dataset is the sign that the opening
        // failed, and the editor is then not shown.
        if (!editor->Dados->active())
            return -1;
        editor->setWindowTitle(editor->Def->Titulo);
        editor->exec();
        // The result is read before the unique_ptr destroys the editor on the way out.
        return editor->ChaveResultado;
    }
    TFR_CADMDI *lista = janela.Lista;
    if (!lista)
        return -1;
    try {
        lista->DefTab->MontaSelect();
        lista->DefTab->PreparaTabela();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro tela de uCAD .. ") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
        // The list has not been shown yet at this point, so it is freed here.
        delete lista;
        return -1;
    }
    fgMostraFilhoMdi(lista);
    // With abreLista false the window appears without running its query. States and localities
    // open that way; the other registries fill the list at once.
    if (abreLista)
        lista->AtualizaConsulta();
    // The list stays open after this function returns, so there is no chosen key to give back and
    // success also yields -1.
    return -1;
}

namespace {

template <class Lista>
TClasseLista classeLista()
{
    // The window is created only when the launcher calls the factory, inside its try, so an
    // exception from the constructor is logged there.
    return [] { return new Lista; };
}

TClasseEditor classeEditor()
{
    return [] { return new TFR_CADMOD; };
}

// The declaration shared by every registry: the key, the name that filters and orders,
// the table, its title and its key generator.
void declara(TDefTab &def, const QString &tabela, const QString &titulo, const QString &gerador,
             const QString &chave, const QString &nome, const QString &rotuloNome)
{
    def.Tabela = tabela;
    def.Titulo = titulo;
    // AddCampo's result goes through PegaCampo to get the field itself, which the definition keeps
    // as its key; the name field below is fetched the same way for the filter.
    def.CampoChave = def.PegaCampo(def.AddCampo(chave, QStringLiteral("ISN"), 3, false));
    def.CampoFiltro = def.PegaCampo(def.AddCampo(nome, rotuloNome, 1, true));
    def.Ordem = nome;
    def.Gerador = gerador;
}

// Creates, declares and shows a registry; -1 when it cannot be created.
int cadastra(const TClasseLista &lista, const QString &chaveCadastro, const QString &chaveConsulta,
             const QString &condicao, bool modal, const std::function<void(TJanelaCadastro &)> &declaracao,
             bool abreLista = true)
{
    TJanelaCadastro janela;
    if (!fgCriaCadastro(lista, classeEditor(), {}, janela, chaveCadastro, chaveConsulta, condicao, modal, {}))
        return -1;
    // A declaration can throw after the window already exists, so this block frees it instead of
    // showing a half-declared registry.
    try {
        declaracao(janela);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + (modal ? QStringLiteral(" Erro tela uCAD .. ") : QStringLiteral(" Erro tela de uCAD .. "))
                   + QString::fromUtf8(e.what()));
        // Only one of the two is set, depending on the mode; deleting the null one has no effect.
        delete janela.Editor;
        delete janela.Lista.data();
        return -1;
    }
    return fgExibeCadastro(janela, modal, abreLista);
}

} // namespace

// Besides being called directly, this function is handed to AdicionaCombo by the state and
// locality lists, so its parameters must keep the form (bool, const QString &).
int fgCadastraPaises(bool modal, const QString &condicao)
{
    return cadastra(classeLista<TFR_CADMDI>(), QStringLiteral("CADPAI"), QStringLiteral("CONPAI"), condicao, modal,
                    [](TJanelaCadastro &j) {
                        TDefTab &def = *j.Def;
                        declara(def, QStringLiteral("TAB_PAI"), QStringLiteral("Países"), QStringLiteral("PRC_GENPAI"),
                                QStringLiteral("PAI_ISN"), QStringLiteral("PAI_NOM"), QStringLiteral("Nome do País"));
                        def.AddCampo(QStringLiteral("PAI_SIG"), QStringLiteral("Sigla"), 1, true);
                        def.AddCampo(QStringLiteral("PAI_DES"), QStringLiteral("Nacionalidade"), 1, true);
                    });
}

int fgCadastraEstados(bool modal, const QString &condicao)
{
    return cadastra(
        classeLista<TFR_CADCMB>(), QStringLiteral("CADEST"), QStringLiteral("CONEST"), condicao, modal,
        [](TJanelaCadastro &j) {
            TDefTab &def = *j.Def;
            declara(def, QStringLiteral("TAB_EST"), QStringLiteral("Estados"), QStringLiteral("PRC_GENEST"),
                    QStringLiteral("EST_ISN"), QStringLiteral("EST_NOM"), QStringLiteral("Nome do Estado"));
            def.AddCampo(QStringLiteral("EST_SIG"), QStringLiteral("Sigla"), 1, true);
            def.AddCampo(QStringLiteral("PAI_ISN"), QStringLiteral("País"), 3, false);
            // PAI_ISN is declared for both kinds of window, but only the editor gets the lookup
            // that shows the country's name in its place. The list gets a combo for the same key,
            // tied to fgCadastraPaises.
            if (j.Editor)
                def.AddCampoLookup(QStringLiteral("PAI_ISN"), QStringLiteral("País"), QStringLiteral("PAI_NOM"),
                                   QStringLiteral("PAI_ISN"), fgDadosCadastros().QR_PAI, true);
            if (j.Lista)
                j.Lista->AdicionaCombo(QStringLiteral("TAB_PAI"), QStringLiteral("PAI_ISN"), fgCadastraPaises,
                                       QStringLiteral("País"), QStringLiteral("PAI_NOM"));
        },
        false);
}

int fgCadastraLocalidades(bool modal, const QString &condicao)
{
    return cadastra(
        classeLista<TFR_CADCMB>(), QStringLiteral("CADMUN"), QStringLiteral("CONMUN"), condicao, modal,
        [](TJanelaCadastro &j) {
            TDefTab &def = *j.Def;
            TDM_DISC &dm = fgDadosCadastros();
            declara(def, QStringLiteral("TAB_LOC"), QStringLiteral("Localidades"), QStringLiteral("PRC_GENMUN"),
                    QStringLiteral("LOC_ISN"), QStringLiteral("LOC_NOM"), QStringLiteral("Nome da localidade"));
            def.PegaCampo(def.AddCampo(QStringLiteral("TLC_ISN"), QStringLiteral("Tipo da localidade"), 3, false))
                ->required = true;
            // The type is required: its key is hidden, so the check reads it through its lookup.
            def.PegaCampo(def.AddCampoLookup(QStringLiteral("TLC_ISN"), QStringLiteral("Tipo de localidade"),
                                             QStringLiteral("TLC_DES"), QStringLiteral("TLC_ISN"), dm.QR_TLC, true))
                ->required = true;
            // The quoted dot and hyphen are literals among eight zero placeholders, so the number
            // 1310100 is shown as 01.310-100, with its leading zero restored.
            def.AddCampoFormatado(QStringLiteral("LOC_NUM_CEP"), QStringLiteral("CEP"),
                                  QStringLiteral("00\".\"000\"-\"000"), QString(), 3, true);
            def.AddCampo(QStringLiteral("LOC_TIP_CEP"), QStringLiteral("CEP por logr.?"), 2, false);
            // Key names differ between the two sides: the row's LOC_TIP_CEP is matched with
            // ASN_ISN in QR_ASN, and ASN_DES is the text shown.
            def.AddCampoLookup(QStringLiteral("LOC_TIP_CEP"), QStringLiteral("CEP por logr.?"),
                               QStringLiteral("ASN_DES"), QStringLiteral("ASN_ISN"), dm.QR_ASN, true);
            def.AddCampo(QStringLiteral("LOC_ISN_DIS"), QStringLiteral("Distrito de"), 3, false);
            // A locality refers here to another row of the same table. QR_LOC holds the rows read
            // by the last Abre, so a locality stored after that is not in it until the next one.
            def.PegaCampo(def.AddCampoLookup(QStringLiteral("LOC_ISN_DIS"), QStringLiteral("Distrito de"),
                                             QStringLiteral("LOC_NOM"), QStringLiteral("LOC_ISN"), dm.QR_LOC, true))
                ->required = false;
            def.AddCampo(QStringLiteral("EST_ISN"), QStringLiteral("Estado"), 3, false);
            def.AddCampoLookup(QStringLiteral("EST_ISN"), QStringLiteral("Estado"), QStringLiteral("EST_NOM"),
                               QStringLiteral("EST_ISN"), dm.QR_EST, true);
            if (j.Lista) {
                j.Lista->AdicionaCombo(QStringLiteral("TAB_EST"), QStringLiteral("EST_ISN"), fgCadastraEstados,
                                       QStringLiteral("Estado"), QStringLiteral("EST_NOM"));
                // No PAI_ISN is declared for TAB_LOC; the states registry declares it for TAB_EST,
                // so a locality reaches its country through its state.
                j.Lista->AdicionaCombo(QStringLiteral("TAB_PAI"), QStringLiteral("PAI_ISN"), fgCadastraPaises,
                                       QStringLiteral("País"), QStringLiteral("PAI_NOM"));
            }
        },
        false);
}

// The key and the name set up by declara are the whole record here, so nothing is added to the
// definition.
int fgCadastraProfissoes(bool modal, const QString &condicao)
{
    return cadastra(classeLista<TFR_CADMDI>(), QStringLiteral("CADPRF"), QStringLiteral("CONPRF"), condicao, modal,
                    [](TJanelaCadastro &j) {
                        declara(*j.Def, QStringLiteral("TAB_PRF"), QStringLiteral("Profissões"),
                                QStringLiteral("PRC_GENPRF"), QStringLiteral("PRF_ISN"), QStringLiteral("PRF_NOM"),
                                QStringLiteral("Nome da Profissão"));
                    });
}

int fgCadastraFuncoesEmpresa(bool modal, const QString &condicao)
{
    return cadastra(classeLista<TFR_CADCMB>(), QStringLiteral("CADFNE"), QStringLiteral("CONFNE"), condicao, modal,
                    [](TJanelaCadastro &j) {
                        declara(*j.Def, QStringLiteral("TAB_FNE"), QStringLiteral("Funções na Empresa"),
                                QStringLiteral("PRC_GENFNE"), QStringLiteral("FNE_ISN"), QStringLiteral("FNE_DES"),
                                QStringLiteral("Descrição da função"));
                    });
}

int fgCadastraFaixasSalariais(bool modal, const QString &condicao)
{
    return cadastra(classeLista<TFR_CADMDI>(), QStringLiteral("CADFXR"), QStringLiteral("CONFXR"), condicao, modal,
                    [](TJanelaCadastro &j) {
                        declara(*j.Def, QStringLiteral("TAB_FXR"), QStringLiteral("Faixas salariais"),
                                QStringLiteral("PRC_GENFXR"), QStringLiteral("FXR_ISN"), QStringLiteral("FXR_NOM"),
                                QStringLiteral("Faixa salarial"));
                    });
}

// Runs modal in every case, which is why the lambda can use j.Editor without testing it. It takes
// no foreign condition, and chave counts only for operations 1 and 2.
int fgCadastraTiposPropaganda(int chave, int operacao)
{
    return cadastra(classeLista<TFR_CADMDI>(), QStringLiteral("CADMCO"), QStringLiteral("CONMCO"), QString(), true,
                    [chave, operacao](TJanelaCadastro &j) {
                        TDefTab &def = *j.Def;
                        declara(def, QStringLiteral("TAB_MCO"), QStringLiteral("Tipo de Propaganda"),
                                QStringLiteral("PRC_GENMCO"), QStringLiteral("MCO_ISN"), QStringLiteral("MCO_DES"),
                                QStringLiteral("Descrição"));
                        def.AddCampo(QStringLiteral("MCO_TIP"), QStringLiteral("É Jornal ?"), 3, false);
                        def.AddCampoLookup(QStringLiteral("MCO_TIP"), QStringLiteral("É Jornal"),
                                           QStringLiteral("ASN_DES"), QStringLiteral("ASN_ISN"),
                                           fgDadosCadastros().QR_ASN, true);
                        // Replaces the "1=0" set by the launcher: chave 7 with operacao 1 gives "
                        // MCO_ISN = 7", so the editor opens that row. Any other operation keeps
                        // the empty query and Operacao 0, and chave is ignored.
                        if (operacao == 1 || operacao == 2) {
                            j.Editor->Operacao = operacao;
                            def.Condicoes = QStringList{QStringLiteral(" MCO_ISN = ") + QString::number(chave)};
                        }
                    });
}

// ---- correction indices -----------------------------------------------------------------

TFR_CadInd::TFR_CadInd(QWidget *parent)
    : QDialog(parent), QR_CAD_IND(Database::MainConnectionName), qryPeriodo(Database::MainConnectionName)
{
    setObjectName(QStringLiteral("FR_CadInd"));
    setWindowTitle(QStringLiteral("Cadastrar Índice"));
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    QR_CAD_IND.setObjectName(QStringLiteral("QR_CAD_IND"));
    QR_CAD_IND.sql(QStringLiteral("Select * From TAB_IND\nwhere IND_ISN = :IND_ISN "));
    QR_CAD_IND.addField(QStringLiteral("IND_ISN"), FieldType::Integer);
    // The sizes 50 and 10 are repeated as the maximum lengths of DB_NOME and DB_SIGLA below;
    // change them together.
    QR_CAD_IND.addField(QStringLiteral("IND_NOM"), FieldType::String, QStringLiteral("Nome")).size = 50;
    QR_CAD_IND.addField(QStringLiteral("IND_SIG"), FieldType::String, QStringLiteral("Sigla")).size = 10;
    QR_CAD_IND.addField(QStringLiteral("TPI_ISN"), FieldType::Integer, QStringLiteral("Tipo"));
    QR_CAD_IND.addField(QStringLiteral("PER_ISN"), FieldType::Integer, QStringLiteral("Período do Índice"));
    // UP_IND: the statements the cached update applies.
    QR_CAD_IND.modifySql = QStringLiteral("update TAB_IND set TPI_ISN = :TPI_ISN, PER_ISN = :PER_ISN, "
                                          "IND_NOM = :IND_NOM, IND_SIG = :IND_SIG where IND_ISN = :OLD_IND_ISN");
    // The key is still unset while the user types; BT_OKClick fills IND_ISN just before the post
    // that uses this statement.
    QR_CAD_IND.insertSql = QStringLiteral("insert into TAB_IND (IND_ISN, TPI_ISN, PER_ISN, IND_NOM, IND_SIG) "
                                          "values (:IND_ISN, :TPI_ISN, :PER_ISN, :IND_NOM, :IND_SIG)");
    QR_CAD_IND.deleteSql = QStringLiteral("delete from TAB_IND where IND_ISN = :OLD_IND_ISN");
    // A new row starts as type 0 with period 1, the same pair that the click handler below
    // restores whenever type 0 is chosen.
    QR_CAD_IND.onNewRecord = [](DataSet &ds) {
        ds.setValue(QStringLiteral("TPI_ISN"), 0);
        ds.setValue(QStringLiteral("PER_ISN"), 1);
    };
    qryPeriodo.setObjectName(QStringLiteral("qryPeriodo"));
    qryPeriodo.sql(QStringLiteral("Select * from TAB_PER"));

    DB_NOME = new QLineEdit(this);
    DB_NOME->setObjectName(QStringLiteral("DB_NOME"));
    DB_NOME->setMaxLength(50);
    fgEditaEmMaiusculas(DB_NOME);
    DB_SIGLA = new QLineEdit(this);
    DB_SIGLA->setObjectName(QStringLiteral("DB_SIGLA"));
    DB_SIGLA->setMaxLength(10);
    fgEditaEmMaiusculas(DB_SIGLA);

    DB_TIPO = new QGroupBox(QStringLiteral("Tipo"), this);
    DB_TIPO->setObjectName(QStringLiteral("DB_TIPO"));
    rbMonetario = new QRadioButton(QStringLiteral("Monetário"), DB_TIPO);
    rbMonetario->setObjectName(QStringLiteral("rbMonetario"));
    rbTaxa = new QRadioButton(QStringLiteral("Taxa"), DB_TIPO);
    rbTaxa->setObjectName(QStringLiteral("rbTaxa"));
    m_tipos = new QButtonGroup(this);
    // The button ids are the very values stored in TPI_ISN, 0 for Monetário and 1 for Taxa, so
    // renumbering them would change the meaning of stored rows.
    m_tipos->addButton(rbMonetario, 0);
    m_tipos->addButton(rbTaxa, 1);
    auto *tipos = new QHBoxLayout(DB_TIPO);
    tipos->addWidget(rbMonetario);
    tipos->addWidget(rbTaxa);

    dblkcbbPeriodo = new QComboBox(this);
    dblkcbbPeriodo->setObjectName(QStringLiteral("dblkcbbPeriodo"));
    dblkcbbPeriodo->setMinimumWidth(180);

    BT_OK = new QPushButton(QStringLiteral("&OK"), this);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    // Enter in an editor confirms this dialog, unlike those derived from DialogoRegistro, where it
    // moves the focus.
    BT_OK->setDefault(true);
    BT_CAN = new QPushButton(QStringLiteral("&Cancelar"), this);
    BT_CAN->setObjectName(QStringLiteral("BT_CAN"));
    BT_CAN->setAutoDefault(false);
    BT_GRV = new QPushButton(QStringLiteral("&Gravar"), this);
    BT_GRV->setObjectName(QStringLiteral("BT_GRV"));
    BT_GRV->setEnabled(false);
    BT_GRV->setAutoDefault(false);

    auto *grade = new QGridLayout;
    auto rotulo = [this](const QString &t, QWidget *buddy) {
        auto *l = new QLabel(t, this);
        l->setBuddy(buddy);
        return l;
    };
    grade->addWidget(rotulo(QStringLiteral("Nome"), DB_NOME), 0, 0);
    grade->addWidget(DB_NOME, 1, 0, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Sigla"), DB_SIGLA), 2, 0);
    grade->addWidget(DB_SIGLA, 3, 0);
    grade->addWidget(DB_TIPO, 4, 0);
    grade->addWidget(rotulo(QStringLiteral("Período do Índice"), dblkcbbPeriodo), 5, 0);
    grade->addWidget(dblkcbbPeriodo, 6, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_OK);
    botoes->addWidget(BT_CAN);
    botoes->addWidget(BT_GRV);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addStretch();
    layout->addLayout(botoes);
    setTabOrder(DB_NOME, DB_SIGLA);
    setTabOrder(DB_SIGLA, rbMonetario);
    setTabOrder(rbMonetario, rbTaxa);
    setTabOrder(rbTaxa, dblkcbbPeriodo);
    setTabOrder(dblkcbbPeriodo, BT_OK);
    setTabOrder(BT_OK, BT_CAN);
    resize(360, sizeHint().height());

    connect(BT_OK, &QPushButton::clicked, this, &TFR_CadInd::BT_OKClick);
    connect(BT_CAN, &QPushButton::clicked, this, &TFR_CadInd::BT_CANClick);
    // idClicked comes from clicks and not from setChecked, so the recordChanged handler below can
    // check a button without writing back to the row.
    connect(m_tipos, &QButtonGroup::idClicked, this, [this](int tipo) {
        // A row being browsed has to enter edit mode before a value is set; one already in insert
        // or edit goes straight on.
        if (QR_CAD_IND.state() == DataSet::State::Browse)
            QR_CAD_IND.edit();
        // The dataset is inactive when FormShow could not open it, and there is no row to write
        // to.
        if (QR_CAD_IND.state() == DataSet::State::Inactive)
            return;
        QR_CAD_IND.setValue(QStringLiteral("TPI_ISN"), tipo);
        // Type 0 always goes with period 1. If the user picks Taxa with period 3 and then
        // Monetário, the row ends with TPI_ISN 0 and PER_ISN 1, and the combo is moved to match.
        // Without an entry for period 1, findData gives -1 and the combo shows no selection.
        if (tipo == 0) {
            QR_CAD_IND.setValue(QStringLiteral("PER_ISN"), 1);
            dblkcbbPeriodo->setCurrentIndex(dblkcbbPeriodo->findData(1));
        }
    });
    connect(&QR_CAD_IND, &DataSet::recordChanged, this, [this] {
        // The binder covers the editors and the combo but not the radio buttons, so they follow
        // the row here. An id without a button yields null and leaves the choice as it is.
        if (QAbstractButton *b = m_tipos->button(QR_CAD_IND.value(QStringLiteral("TPI_ISN")).toInt()))
            b->setChecked(true);
    });
}

TFR_CadInd::~TFR_CadInd()
{
    // Drops a row still pending when the dialog goes away by a path other than BT_CANClick, such
    // as the close button of the window. After a successful post there is nothing to cancel.
    if (QR_CAD_IND.state() == DataSet::State::Insert || QR_CAD_IND.state() == DataSet::State::Edit)
        QR_CAD_IND.cancel();
}

void TFR_CadInd::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again. The flag lets the loading run once;
    // a second run would repeat the periods in the combo and append another row.
    if (!m_aberto) {
        m_aberto = true;
        FormShow();
    }
}

void TFR_CadInd::FormShow()
{
    try {
        // This dialog only adds, so no existing index is looked up: the query is opened with key 0
        // and the row to fill is appended below.
        QR_CAD_IND.param(QStringLiteral("IND_ISN")) = 0;
        QR_CAD_IND.open();
        qryPeriodo.open();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro cadastro de índices ..") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
        // The dialog stays on screen without a binder, which is why BT_OKClick tests both the
        // dataset and m_binder before using them.
        return;
    }
    for (int row = 0; row < qryPeriodo.recordCount(); ++row) {
        qryPeriodo.moveTo(row);
        // Each entry carries PER_ISN as its data, the value that the findData(1) of the type
        // handler searches for.
        dblkcbbPeriodo->addItem(qryPeriodo.text(QStringLiteral("PER_NOM")),
                                qryPeriodo.value(QStringLiteral("PER_ISN")).toInt());
    }
    // What the user types is a new index.
    QR_CAD_IND.append();
    // Bound after the periods are loaded and the row is appended, so the default period 1 already
    // has its entry in the combo.
    m_binder = new DataSetBinder(&QR_CAD_IND, this);
    m_binder->bind(DB_NOME, QStringLiteral("IND_NOM"));
    m_binder->bind(DB_SIGLA, QStringLiteral("IND_SIG"));
    m_binder->bind(dblkcbbPeriodo, QStringLiteral("PER_ISN"));
    if (QAbstractButton *b = m_tipos->button(QR_CAD_IND.value(QStringLiteral("TPI_ISN")).toInt()))
        b->setChecked(true);
    DB_NOME->setFocus();
}

void TFR_CadInd::BT_OKClick()
{
    // Enter can trigger OK while the focus is still in an editor; moving it makes that editor
    // finish its input before the commit reads it.
    BT_OK->setFocus();
    // A commit that fails leaves the dialog open with what was typed.
    if (!QR_CAD_IND.active() || (m_binder && !m_binder->commit()))
        return;
    if (QR_CAD_IND.text(QStringLiteral("IND_NOM")).trimmed().isEmpty()) {
        ui::showPlain(QStringLiteral("Favor informar O nome do Índice"));
        DB_NOME->setFocus();
        return;
    }
    if (QR_CAD_IND.text(QStringLiteral("IND_SIG")).trimmed().isEmpty()) {
        ui::showPlain(QStringLiteral("Favor informar a Sigla "));
        DB_SIGLA->setFocus();
        return;
    }
    // Remembered before the post, which may change the state; the catch needs it to report an
    // insertion (0) or a change (1).
    const bool insercao = QR_CAD_IND.state() == DataSet::State::Insert;
    try {
        if (insercao) {
            // A key another program takes at the same moment is followed by the next.
            IndIsn = fgInsereComNovoIsn(QStringLiteral("IND"), [this](int isn) {
                // This can run once per key tried, so the key is set here, directly before each
                // post, and not once outside.
                QR_CAD_IND.setValue(QStringLiteral("IND_ISN"), isn);
                QR_CAD_IND.post();
            });
        } else if (QR_CAD_IND.state() == DataSet::State::Edit) {
            QR_CAD_IND.post();
        }
    } catch (const std::exception &e) {
        // No row was stored, so no key may remain as the result. The dialog stays open and the
        // user can try again or cancel.
        IndIsn = 0;
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro cadastro de índices ..") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, insercao ? 0 : 1);
        return;
    }
    accept();
}

void TFR_CadInd::BT_CANClick()
{
    // The pending row is cancelled before the dialog closes, while the dataset and its editors
    // still exist.
    if (QR_CAD_IND.state() == DataSet::State::Insert || QR_CAD_IND.state() == DataSet::State::Edit)
        QR_CAD_IND.cancel();
    reject();
}

void TFR_CadInd::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1)
        return;                                    // help context 68: the help file is not shipped
    if (e->key() == Qt::Key_Escape) {
        // Esc takes the same path as the Cancel button, so the pending row is cancelled at once;
        // QDialog's own handling would only reject.
        BT_CANClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

int fgCadastraIndice()
{
    // The right is checked before the dialog is built. A refusal gives 0, the same answer as a
    // cancelled dialog, so callers cannot tell the two apart.
    if (!fgVerificaPermissao(QStringLiteral("TFR_CADIND"), true))
        return 0;
    TFR_CadInd dialogo(QApplication::activeWindow());
    // The dialog is accepted only after a post without error, so IndIsn then holds the key of the
    // stored index.
    if (dialogo.exec() == QDialog::Accepted)
        return dialogo.IndIsn;
    return 0;
}
