/*
 * Runs the person window as a walk through pages, each saved on its own before the next is shown.
 * The pages are built first and just note which column each editor belongs to; starting the record
 * creates the data module, fills the combos, opens the person and ties editors to columns. Loading
 * a page puts its row into edit or appends one. Phones, two dates and the chosen persons are not
 * tied to columns, so loading and saving copy them by hand. Saving commits the editors, posts the
 * row and logs it; going back cancels the current page and loads the earlier one.
 */
#include "people/record/person_record.h"

#include "core/address/address_component.h"
#include "core/contracts/person_relations.h"
#include "core/contracts/spouse_as_person.h"
#include "core/dates/dates.h"
#include "core/forms/registries.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/editor_registry.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"
#include "core/text/question_box.h"
#include "core/text/text_helpers.h"
#include "people/record/commercial_activities.h"
#include "people/search/people_search.h"
#include "people/handover/visitor_picker.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// A group of radio buttons that writes its value into a field of a data set, the row going
// into edit at the user's choice.
class OpcoesCampo : public QGroupBox
{
public:
    OpcoesCampo(const QString &titulo, std::initializer_list<std::pair<const char *, int>> opcoes, QWidget *pai)
        : QGroupBox(titulo, pai)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 2, 6, 2);
        for (const auto &[texto, valor] : opcoes) {
            auto *botao = new QRadioButton(QString::fromUtf8(texto), this);
            m_grupo.addButton(botao, valor);
            layout->addWidget(botao);
        }
        layout->addStretch();
        m_grupo.setExclusive(true);
        // idClicked comes from a user's click and not from setChecked, so showing a row's value
        // does not count as a choice.
        connect(&m_grupo, &QButtonGroup::idClicked, this, [this](int valor) { escolhe(valor); });
    }

    void liga(DataSet *ds, const QString &campo)
    {
        // The row may already be open when the group is tied, so its value is shown at once
        // instead of waiting for the next signal.
        m_ds = ds;
        m_campo = campo;
        connect(ds, &DataSet::recordChanged, this, [this] { mostra(); });
        connect(ds, &DataSet::fieldChanged, this, [this](const QString &nome) {
            if (nome.compare(m_campo, Qt::CaseInsensitive) == 0)
                mostra();
        });
        mostra();
    }

    // -1 when nothing is chosen.
    int valor() const { return m_grupo.checkedId(); }
    QRadioButton *botao(int valor) const { return qobject_cast<QRadioButton *>(m_grupo.button(valor)); }

    // The user's choice: the row into edit, the value written, then the window's reaction.
    void escolhe(int valor)
    {
        // A row in Edit or Insert is used as it is; just a browsed one has to be put into edit
        // first. Without an open data set the choice is still shown and reported, but stored
        // nowhere.
        if (!m_mostrando && m_ds && m_ds->active()) {
            if (m_ds->state() == DataSet::State::Browse)
                m_ds->edit();
            // setValue reports the change back through fieldChanged. The flag keeps mostra() from
            // redrawing the group in the middle of the choice.
            m_mostrando = true;
            m_ds->setValue(m_campo, valor);
            m_mostrando = false;
        }
        // Needed when escolhe() is called from code, as the visitor import does: there was no
        // click to mark the button.
        if (QAbstractButton *b = m_grupo.button(valor))
            b->setChecked(true);
        // Runs last, so the window's reaction finds the new value in the row and the button
        // marked.
        if (aoEscolher)
            aoEscolher(valor);
    }

    std::function<void(int)> aoEscolher;

private:
    void mostra()
    {
        if (m_mostrando || !m_ds)
            return;
        // A null value, or one without a button, leaves b null and the loop below then clears the
        // whole group.
        const QVariant v = m_ds->active() ? m_ds->value(m_campo) : QVariant();
        QAbstractButton *b = v.isNull() ? nullptr : m_grupo.button(v.toInt());
        // An exclusive group refuses to uncheck its checked button, so a row without a value could
        // not be shown blank. Exclusiveness is lifted for the loop and put back after it.
        m_grupo.setExclusive(false);
        for (QAbstractButton *x : m_grupo.buttons())
            x->setChecked(x == b);
        m_grupo.setExclusive(true);
    }

    QButtonGroup m_grupo;
    QPointer<DataSet> m_ds;
    QString m_campo;
    bool m_mostrando = false;
};

namespace {

// These are also the tab positions in NB_ASS and the indexes of the array in BT_ANTClick, so the
// three orders have to stay the same.
constexpr int kPaginaGeral = 0;
constexpr int kPaginaFisica = 1;
constexpr int kPaginaJuridica = 2;
constexpr int kPaginaConjuge = 3;

// The marital state whose natural persons stay "Em elaboração" after their page is saved.
constexpr int kEstadoCivilIncompleto = 2;

// The list item's data role that holds the address of its TRep as an integer. The item does not
// own the object; it has to be deleted by hand before the item goes.
constexpr int kPapelRep = Qt::UserRole + 1;

const QString kAtencao = QStringLiteral("Atenção !!");
// The text has to keep its slashes, because dataDoEdit parses it as dd/MM/yyyy.
const QString kMascaraData = QStringLiteral("99/99/9999;1;_");
const QString kCaracteresRecusadosNome = QStringLiteral("()!@#$|=?\\:;%\"<>,+-");

// The LEFT JOIN keeps a representative in the list, without a name, even when no person row
// matches.
const QString kRepresentantes = QStringLiteral(
    "Select PES.PES_NOM, RPJ.* from TAB_RPJ RPJ      LEFT JOIN TAB_PES PES ON PES.PES_ISN = RPJ.PES_ISN Where PEJ_ISN = :pPejIsn ");
const QString kApagaRepresentantes = QStringLiteral("Delete from TAB_RPJ where PEJ_ISN = :pPejIsn ");
const QString kInsereRepresentante =
    QStringLiteral("INSERT INTO TAB_RPJ (RPJ_ISN, PEJ_ISN, PES_ISN) VALUES (:RPJ_ISN, :PEJ_ISN, :PES_ISN)");
const QString kMarcaCompleta = QStringLiteral("Update TAB_PES Set PES_STA = :pStatus Where PES_ISN = :pPesIsn ");
// The LEFT JOIN returns a row for a natural person without a spouse too, with CJG_ISN null. The
// reader has to test that column, not just whether a row came.
const QString kTemConjuge = QStringLiteral(
    "Select CJG.CJG_ISN     From TAB_PEF PEF            LEFT JOIN TAB_CJG CJG ON (CJG.PEF_ISN = PEF.PEF_ISN) Where PEF.PEF_ISN = :pPefIsn");
const QString kApagaConjuge = QStringLiteral("Delete From TAB_CJG          Where PEF_ISN = :pPefIsn     ");

// The phones of the general page: edit, stored column, contact-name column, kind column.
struct Telefone
{
    const char *edit;
    const char *rotulo;
    const char *coluna;
    const char *botaoContato;
    const char *colunaContato;
    const char *colunaTipo;
};
// The position here is the index into m_telefones and m_botoesContato as well. Loading, saving and
// the contact names rely on it, so a new phone must keep the three in step.
constexpr Telefone kTelefones[] = {
    {"medFone", "Fone 1:", "PES_NUM_FON", "spbNomFon1", "PES_DES_NOM_FON_1", "PES_TIP_FON_1"},
    {"medFone2", "Fone 2:", "PES_NUM_FON_2", "spbNomfon2", "PES_DES_NOM_FON_2", "PES_TIP_FON_2"},
    {"medFone3", "Fone 3:", "PES_NUM_FON_3", "spbNomFon3", "PES_DES_NOM_FON_3", "PES_TIP_FON_3"},
    {"medCel", "Celular 1:", "PES_NUM_CEL", "spbNomCel1", "PES_DES_NOM_CEL_1", "PES_TIP_CEL_1"},
    {"medCel2", "Celular 2:", "PES_NUM_CEL_2", "spbNomCel2", "PES_DES_NOM_CEL_2", "PES_TIP_CEL_2"},
};

bool editando(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

QString textoErro(const std::exception &e)
{
    // A database error has its own message text; what() serves for the other exceptions.
    const auto *db = dynamic_cast<const DbError *>(&e);
    return db ? db->message() : QString::fromUtf8(e.what());
}

// A phone as stored: its digits, or null when there are none.
QVariant digitosOuNulo(const QLineEdit *edit)
{
    // "(85) 3222-1234" is stored as 8532221234, and an edit with nothing but punctuation is stored
    // as null.
    const QString digitos = fgSomenteNumeros(edit->text());
    return digitos.isEmpty() ? QVariant() : QVariant(digitos);
}

// A date edit's value: null for an untouched edit.
QVariant dataDoEdit(const MaskEdit *edit)
{
    if (edit->isBlank())
        return {};
    // A text that is no date also gives null. gravaFisica checks both edits before it reads them,
    // so a mistyped date stops the save instead of being stored as empty.
    const QDate data = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant();
}

void mostraData(MaskEdit *edit, const QVariant &valor)
{
    // A year before 1900 is treated as no date, so 30/12/1899 is shown as an empty edit.
    const QDate data = valor.toDate();
    edit->setText(valor.isNull() || !data.isValid() || data.year() < 1900 ? QString()
                                                                         : data.toString(QStringLiteral("dd/MM/yyyy")));
}

QLabel *rotulo(const QString &texto, QWidget *buddy, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    // Besides the keyboard shortcut, the buddy is how espolioMudou finds the label that belongs to
    // a widget.
    l->setBuddy(buddy);
    return l;
}

QLineEdit *editor(const char *nome, QWidget *pai, int tamanho = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

QToolButton *botaoFerramenta(const char *nome, const QString &texto, const QString &dica, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// Rows of label + editor in a grid, two pairs per row.
class Grade
{
public:
    // Columns 0 and 2 hold labels and stay narrow; 1 and 3 hold editors and share the spare width.
    explicit Grade(QWidget *pai) : m_grade(new QGridLayout(pai)) { m_grade->setColumnStretch(1, 1), m_grade->setColumnStretch(3, 1); }
    explicit Grade(QGridLayout *grade) : m_grade(grade) {}
    Grade &par(const QString &texto, QWidget *editor, int colunas = 1)
    {
        // A pair takes one column for the label plus those of the editor. After one simple pair
        // m_coluna is 2; a next editor of 3 columns would need 2 + 1 + 3 = 6, so it starts a new
        // row, where it fills 0 to 3 and closes the row.
        if (m_coluna + 1 + colunas > 4)
            quebra();
        // The label is a child of the editor's parent, which makes it a sibling of the editor.
        // espolioMudou depends on this when it looks for labels.
        m_grade->addWidget(rotulo(texto, editor, editor->parentWidget()), m_linha, m_coluna);
        m_grade->addWidget(editor, m_linha, m_coluna + 1, 1, colunas);
        m_coluna += 1 + colunas;
        if (m_coluna >= 4)
            quebra();
        return *this;
    }
    Grade &linha(QWidget *w)
    {
        // A half-filled row is closed first, or the full-width widget would cover the pair already
        // in it.
        if (m_coluna > 0)
            quebra();
        m_grade->addWidget(w, m_linha, 0, 1, 4);
        quebra();
        return *this;
    }
    Grade &linha(QLayout *l)
    {
        if (m_coluna > 0)
            quebra();
        m_grade->addLayout(l, m_linha, 0, 1, 4);
        quebra();
        return *this;
    }
    void quebra()
    {
        ++m_linha;
        m_coluna = 0;
    }
    QGridLayout *layout() const { return m_grade; }

private:
    QGridLayout *m_grade;
    int m_linha = 0;
    int m_coluna = 0;
};

// An editor with buttons beside it.
QHBoxLayout *comBotoes(QWidget *editor, std::initializer_list<QWidget *> botoes)
{
    // The layout has no parent yet: the caller has to add it to another one, which then owns it
    // and places its widgets.
    auto *l = new QHBoxLayout;
    l->setSpacing(2);
    l->addWidget(editor, 1);
    for (QWidget *b : botoes)
        l->addWidget(b);
    return l;
}

QWidget *juntos(QWidget *pai, std::initializer_list<QWidget *> partes)
{
    // The returned widget wraps the parts and becomes their parent, so the editor's parentWidget()
    // is this wrapper and no longer the page.
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    for (QWidget *p : partes) {
        p->setParent(w);
        // Text edits and combos take the spare width; buttons and labels keep their natural size.
        l->addWidget(p, qobject_cast<QLineEdit *>(p) || qobject_cast<QComboBox *>(p) ? 1 : 0);
    }
    return w;
}

} // namespace

// ---------------------------------------------------------------------------------------

TfrmRequisitaNomeContato::TfrmRequisitaNomeContato(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequisitaNomeContato"));
    setWindowTitle(QStringLiteral("Informe o nome do contato"));
    edNome = editor("edNome", this, 30);
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(rotulo(QStringLiteral("Nome"), edNome, this), 0, 0);
    layout->addWidget(edNome, 0, 1);
    layout->addWidget(btOK, 1, 1, Qt::AlignRight);
    resize(320, 90);
    connect(btOK, &QPushButton::clicked, this, &TfrmRequisitaNomeContato::btOKClick);
}

void TfrmRequisitaNomeContato::btOKClick()
{
    // An empty name is allowed after a confirmation whose default is No, so pressing Enter at the
    // question returns to the prompt. It is how a stored contact name is cleared.
    if (edNome->text().trimmed().isEmpty() &&
        ui::ask(QStringLiteral("Não foi digitado nenhum nome .. deseja sair mesmo assim ?"), kAtencao,
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    accept();
}

// ---------------------------------------------------------------------------------------

TFR_CADPES::TFR_CADPES(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FR_CADPES"));
    setWindowTitle(QStringLiteral("Pessoas"));
    setModal(true);

    // No data module exists yet while the pages are built. The builders fill m_ligacoes and
    // m_listas, which IniciaCadastro works through later.
    NB_ASS = new QTabWidget(this);
    NB_ASS->setObjectName(QStringLiteral("NB_ASS"));
    NB_ASS->addTab(criaPaginaGeral(), QStringLiteral("Pessoas - Geral"));
    NB_ASS->addTab(criaPaginaFisica(), QStringLiteral("Pessoa Física"));
    NB_ASS->addTab(criaPaginaJuridica(), QStringLiteral("Pessoa Jurídica"));
    NB_ASS->addTab(criaPaginaConjuge(), QStringLiteral("Pessoas - Cônjuge"));
    // The pages are walked with the buttons only.
    NB_ASS->tabBar()->setAttribute(Qt::WA_TransparentForMouseEvents);
    NB_ASS->tabBar()->setFocusPolicy(Qt::NoFocus);

    auto *PN_BUT = new QWidget(this);
    PN_BUT->setObjectName(QStringLiteral("PN_BUT"));
    auto botao = [PN_BUT](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, PN_BUT);
        b->setObjectName(QLatin1String(nome));
        // Enter moves to the next field in this window, so no button may claim it as the dialog's
        // default.
        b->setAutoDefault(false);
        return b;
    };
    BT_ANT = botao("BT_ANT", QStringLiteral("< &Anterior"));
    BT_PRO = botao("BT_PRO", QStringLiteral("&Gravar >"));
    BT_CAN = botao("BT_CAN", QStringLiteral("&Sair sem Gravar"));
    BT_FIM = botao("BT_FIM", QStringLiteral("G&ravar e Sair"));
    auto *botoes = new QHBoxLayout(PN_BUT);
    botoes->addStretch();
    for (QPushButton *b : {BT_ANT, BT_PRO, BT_CAN, BT_FIM})
        botoes->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NB_ASS, 1);
    layout->addWidget(PN_BUT);
    resize(820, 640);

    connect(BT_PRO, &QPushButton::clicked, this, &TFR_CADPES::BT_PROClick);
    connect(BT_ANT, &QPushButton::clicked, this, &TFR_CADPES::BT_ANTClick);
    connect(BT_FIM, &QPushButton::clicked, this, &TFR_CADPES::BT_FIMClick);
    connect(BT_CAN, &QPushButton::clicked, this, &TFR_CADPES::BT_CANClick);
    // Called before there is any data: casado() answers false without a data module.
    habilitaBotoes();
}

TFR_CADPES::~TFR_CADPES()
{
    // The list widget does not free the TRep objects behind its items, and the widget itself goes
    // later, with the base class. They have to be deleted while the list can still be read.
    limpaRepresentantes();
    // The data module goes first, dropping every unsaved edit.
    m_dm.reset();
}

void TFR_CADPES::liga(QWidget *editor, DataSet TDMPESS::*dados, const char *campo)
{
    // The data set is noted as a pointer to member because the object it belongs to is created
    // later; ligaCampos turns it into a real data set.
    m_ligacoes.push_back({editor, dados, campo});
}

QComboBox *TFR_CADPES::lista(const char *nome, DataSet TDMPESS::*dados, const char *chave, const char *texto,
                             QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    // The combo stays empty until carregaListas fills it, with the chave column as item data and
    // the texto column as the visible text.
    m_listas.push_back({c, dados, chave, texto});
    return c;
}

QLineEdit *TFR_CADPES::criaTelefone(const char *nome, QWidget *pai)
{
    QLineEdit *e = editor(nome, pai, 15);
    // The filter keeps letters out and switches the edit between plain digits and the formatted
    // number. The edit is not tied to a column: the page's load and save copy it.
    e->installEventFilter(this);
    m_telefones.push_back(e);
    return e;
}

QWidget *TFR_CADPES::criaPaginaGeral()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsGeral"));
    Grade g(pagina);

    dbedNome = editor("dbedNome", pagina, 60);
    fgEditaEmMaiusculas(dbedNome);
    dbedNome->installEventFilter(this);
    liga(dbedNome, &TDMPESS::qryPessoasGeral, "PES_NOM");
    g.par(QStringLiteral("Nome:"), dbedNome, 3);

    dbrgrPessoa = new OpcoesCampo(QStringLiteral("Pessoa "), {{"&Física", 0}, {"&Jurídica", 1}}, pagina);
    dbrgrPessoa->setObjectName(QStringLiteral("dbrgrPessoa"));
    // Reached by a click on the group or by the visitor import. The focus moves on to the document
    // just when the window has been shown and its pages are enabled.
    dbrgrPessoa->aoEscolher = [this](int tipo) {
        tipoPessoaMudou(tipo);
        if (m_ativada && NB_ASS->isEnabled())
            dbedCPFCGC->setFocus();
    };
    dbedCPFCGC = new MaskEdit(pagina);
    dbedCPFCGC->setObjectName(QStringLiteral("dbedCPFCGC"));
    // The mask is not set here, since it depends on the kind of person; tipoPessoaMudou sets it.
    liga(dbedCPFCGC, &TDMPESS::qryPessoasGeral, "PES_NUM_CPF_CGC");
    lblCPFCGC = rotulo(QStringLiteral("CPF:"), dbedCPFCGC, pagina);
    lblCPFCGC->setObjectName(QStringLiteral("lblCPFCGC"));
    auto *documento = new QHBoxLayout;
    documento->addWidget(dbrgrPessoa);
    documento->addWidget(lblCPFCGC);
    documento->addWidget(dbedCPFCGC, 1);
    g.linha(documento);

    dbcbbAtivCom = lista("dbcbbAtivCom", &TDMPESS::qryAtivCom, "ATC_ISN", "ATC_NOM", pagina);
    liga(dbcbbAtivCom, &TDMPESS::qryPessoasGeral, "ATC_ISN");
    BT_EST = botaoFerramenta("BT_EST", QStringLiteral("..."), QStringLiteral("Cadastra nova atividade comercial"), pagina);
    connect(BT_EST, &QToolButton::clicked, this, [this] { abreRegistro(5); });
    spbImportarClp = botaoFerramenta("spbImportarClp", QStringLiteral("Importar"),
                                     QStringLiteral("Importar visitante/cliente potencial"), pagina);
    connect(spbImportarClp, &QToolButton::clicked, this, &TFR_CADPES::ImportaVisitante);
    g.par(QStringLiteral("Ativ. Comercial:"), juntos(pagina, {dbcbbAtivCom, BT_EST, spbImportarClp}), 3);

    clEndereco1 = new clEndereco(pagina);
    clEndereco1->setObjectName(QStringLiteral("clEndereco1"));
    clEndereco1->setTitle(QStringLiteral("Endereço"));
    clEndereco1->setMinimumHeight(150);
    g.linha(clEndereco1);

    DBEdit1 = editor("DBEdit1", pagina);
    liga(DBEdit1, &TDMPESS::qryPessoasGeral, "PES_DES_OBS");
    g.par(QStringLiteral("Observação:"), DBEdit1, 3);

    auto *contatos = new QGroupBox(QStringLiteral("Contatos"), pagina);
    contatos->setObjectName(QStringLiteral("gbContatos"));
    auto *gc = new QGridLayout(contatos);
    dbedEmail = editor("dbedEmail", contatos, 80);
    dbedEmail->installEventFilter(this);
    liga(dbedEmail, &TDMPESS::qryPessoasGeral, "PES_DES_MAIL");
    gc->addWidget(rotulo(QStringLiteral("e-mail:"), dbedEmail, contatos), 0, 0);
    gc->addWidget(dbedEmail, 0, 1, 1, 3);
    auto *envioEmail = new QCheckBox(QStringLiteral("Autoriza envio de e-mail"), contatos);
    envioEmail->setObjectName(QStringLiteral("DBCheckBox1"));
    liga(envioEmail, &TDMPESS::qryPessoasGeral, "PES_TIP_ENV_EMAIL");
    auto *envioPostal = new QCheckBox(QStringLiteral("Autoriza envio de correspondência via correios"), contatos);
    envioPostal->setObjectName(QStringLiteral("DBCheckBox2"));
    liga(envioPostal, &TDMPESS::qryPessoasGeral, "PES_TIP_ENV_POSTAL");
    gc->addWidget(envioEmail, 1, 1);
    gc->addWidget(envioPostal, 1, 2, 1, 2);
    int linha = 2;
    // Creates the five phones in table order, so that m_telefones and m_botoesContato get the same
    // indexes as kTelefones. Creating another phone edit before this loop would shift them.
    for (int i = 0; i < int(std::size(kTelefones)); ++i) {
        const Telefone &t = kTelefones[i];
        QLineEdit *fone = criaTelefone(t.edit, contatos);
        auto *tipo = new QComboBox(contatos);
        tipo->setObjectName(QStringLiteral("cbbTipo") + QLatin1String(t.edit));
        tipo->addItems({QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("O")});
        liga(tipo, &TDMPESS::qryPessoasGeral, t.colunaTipo);
        auto *contato = botaoFerramenta(t.botaoContato, QStringLiteral("Nome"), QString(), contatos);
        m_botoesContato.push_back(contato);
        connect(contato, &QToolButton::clicked, this, [this, i] { escolheNomeContato(i); });
        // Two phones per row, each with a label column and an editor column: i = 3 falls in row
        // linha + 1, columns 2 and 3.
        const int coluna = (i % 2) * 2;
        gc->addWidget(rotulo(QString::fromUtf8(t.rotulo), fone, contatos), linha + i / 2, coluna);
        gc->addLayout(comBotoes(fone, {tipo, contato}), linha + i / 2, coluna + 1);
    }
    medFone = m_telefones[0];
    medFone2 = m_telefones[1];
    medFone3 = m_telefones[2];
    medCel = m_telefones[3];
    medCel2 = m_telefones[4];
    // The sixth phone edit, outside kTelefones because it has no kind and no contact name. It
    // takes the free half of the row that "Celular 2" starts.
    medFax = criaTelefone("medFax", contatos);
    gc->addWidget(rotulo(QStringLiteral("Fax:"), medFax, contatos), linha + 2, 2);
    gc->addWidget(medFax, linha + 2, 3);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);
    g.linha(contatos);
    // A row below the used ones takes the spare height, which keeps the editors together at the
    // top.
    g.layout()->setRowStretch(20, 1);
    return pagina;
}

QWidget *TFR_CADPES::criaPaginaFisica()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsFisica"));
    Grade g(pagina);
    const auto pef = &TDMPESS::qryPessoaFisica;

    // The two dates are not tied to their columns: carregaPagina shows them with mostraData and
    // gravaFisica writes them back after checking them.
    medDatNasc = new MaskEdit(kMascaraData, pagina);
    medDatNasc->setObjectName(QStringLiteral("medDatNasc"));
    medDatNasc->installEventFilter(this);
    medDatEmiRG = new MaskEdit(kMascaraData, pagina);
    medDatEmiRG->setObjectName(QStringLiteral("medDatEmiRG"));
    medDatEmiRG->installEventFilter(this);
    g.par(QStringLiteral("Data Nascimento:"), medDatNasc);
    auto *identidade = editor("dbedIdentidade", pagina, 13);
    liga(identidade, pef, "PEF_NUM_IDEN");
    g.par(QStringLiteral("Identidade:"), identidade);
    auto *emissor = editor("dbedEmissor", pagina, 13);
    liga(emissor, pef, "PEF_NOM_OEM");
    g.par(QStringLiteral("Emissor:"), emissor);
    g.par(QStringLiteral("Data Emissão:"), medDatEmiRG);

    auto *localNasc = lista("dbcbbLocNasc", &TDMPESS::qryLocalidade, "LOC_ISN", "LOC_NOM", pagina);
    liga(localNasc, pef, "LOC_ISN_NAS");
    auto *uf = new QLabel(pagina);
    uf->setObjectName(QStringLiteral("lblUfNasc"));
    uf->setMinimumWidth(24);
    // A label tied to a lookup field, so it follows the locality chosen beside it and is not
    // edited itself.
    liga(uf, pef, "SIGLA_EST");
    auto *btLocal = botaoFerramenta("spbLocalidades", QStringLiteral("..."), QString(), pagina);
    connect(btLocal, &QToolButton::clicked, this, [this] { abreRegistro(1); });
    g.par(QStringLiteral("Local. Nasc.:"), juntos(pagina, {localNasc, uf, btLocal}));
    auto *pais = lista("dbcbbPais", &TDMPESS::qryPais, "PAI_ISN", "PAI_DES", pagina);
    liga(pais, pef, "PAI_ISN");
    auto *btPais = botaoFerramenta("spbPaises", QStringLiteral("..."), QString(), pagina);
    connect(btPais, &QToolButton::clicked, this, [this] { abreRegistro(0); });
    g.par(QStringLiteral("Nacionalidade:"), juntos(pagina, {pais, btPais}));

    auto *sexo = new OpcoesCampo(QStringLiteral("Sexo:"), {{"&Masculino", 0}, {"&Feminino", 1}}, pagina);
    sexo->setObjectName(QStringLiteral("dbrgSexo"));
    liga(sexo, pef, "PEF_TIP_SEX");
    dbcbbEstCiv = lista("dbcbbEstCiv", &TDMPESS::qryEstadoCivil, "ECV_ISN", "ECV_NOM", pagina);
    // The status also decides whether the spouse page can be reached, so this combo gets a second
    // handler in ligaCampos.
    liga(dbcbbEstCiv, pef, "ECV_ISN");
    g.par(QString(), sexo);
    g.par(QStringLiteral("Estado Civil:"), dbcbbEstCiv);
    auto *profissao = lista("dbcbbProfissao", &TDMPESS::qryProfissao, "PRF_ISN", "PRF_NOM", pagina);
    liga(profissao, pef, "PRF_ISN");
    auto *btProfissao = botaoFerramenta("spbProfissoes", QStringLiteral("..."), QString(), pagina);
    connect(btProfissao, &QToolButton::clicked, this, [this] { abreRegistro(2); });
    g.par(QStringLiteral("Profissão:"), juntos(pagina, {profissao, btProfissao}), 3);
    auto *pai = editor("dbedPai", pagina, 60);
    liga(pai, pef, "PEF_NOM_PAI");
    g.par(QStringLiteral("Pai:"), pai);
    auto *mae = editor("dbedMae", pagina, 60);
    liga(mae, pef, "PEF_NOM_MAE");
    g.par(QStringLiteral("Mãe:"), mae);

    dbrgEspolio = new OpcoesCampo(QStringLiteral("É espólio ?"), {{"Sim", 1}, {"Não", 0}}, pagina);
    dbrgEspolio->setObjectName(QStringLiteral("dbrgEspolio"));
    liga(dbrgEspolio, pef, "PEF_TIP_ESP");
    dbrgEspolio->aoEscolher = [this](int valor) { espolioMudou(valor); };
    // Builds a read-only edit with a search and a clear button. The name is just for show; the
    // person's key travels with the edit, set by DefinePessoa and read by ChavePessoa.
    auto pessoaEscolhida = [this, pagina](const char *nome, const char *busca, const char *limpa) {
        QLineEdit *e = editor(nome, pagina);
        e->setReadOnly(true);
        auto *b = botaoFerramenta(busca, QStringLiteral("..."), QString(), pagina);
        auto *x = botaoFerramenta(limpa, QStringLiteral("X"), QString(), pagina);
        connect(b, &QToolButton::clicked, this, [this, e] { escolhePessoa(e); });
        connect(x, &QToolButton::clicked, this, [this, e] { DefinePessoa(e, 0, QString()); });
        return juntos(pagina, {e, b, x});
    };
    QWidget *inventariante = pessoaEscolhida("edInventariante", "spbInventariante", "spbLimpaInventariante");
    // The builder returns the wrapper, so the edit inside it is found again by its object name.
    // The name has to equal the one passed a line above.
    edInventariante = inventariante->findChild<QLineEdit *>(QStringLiteral("edInventariante"));
    QWidget *procurador = pessoaEscolhida("edProcurador", "spbProcurador", "spbLimpaProcurador");
    edProcurador = procurador->findChild<QLineEdit *>(QStringLiteral("edProcurador"));
    g.par(QString(), dbrgEspolio);
    g.par(QStringLiteral("Inventariante:"), inventariante);
    g.par(QStringLiteral("Procurador:"), procurador, 3);

    auto *empresa = new QGroupBox(QStringLiteral(" Empresa em que Trabalha "), pagina);
    empresa->setObjectName(QStringLiteral("gbEmpresa"));
    Grade ge(empresa);
    clEndEmpPEF = new clEndereco(empresa);
    clEndEmpPEF->setObjectName(QStringLiteral("clEndEmpPEF"));
    clEndEmpPEF->setMinimumHeight(150);
    spbLimpaProprietario = botaoFerramenta("spbLimpaProprietario", QStringLiteral("X"),
                                           QStringLiteral("Limpar endereço comercial"), empresa);
    connect(spbLimpaProprietario, &QToolButton::clicked, this, &TFR_CADPES::limpaEnderecoComercial);
    ge.linha(comBotoes(clEndEmpPEF, {spbLimpaProprietario}));
    auto *razao = editor("dbedRazaoEmp", empresa, 60);
    liga(razao, pef, "PEF_NOM_EMP");
    ge.par(QStringLiteral("Razão:"), razao);
    auto *funcao = lista("dbcbbFuncao", &TDMPESS::qryFuncaoNaEmp, "FNE_ISN", "FNE_DES", empresa);
    liga(funcao, pef, "FNE_ISN");
    auto *btFuncao = botaoFerramenta("spbFuncoes", QStringLiteral("..."), QString(), empresa);
    connect(btFuncao, &QToolButton::clicked, this, [this] { abreRegistro(3); });
    ge.par(QStringLiteral("Função:"), juntos(empresa, {funcao, btFuncao}));
    auto *faixa = lista("dbcbbFaixa", &TDMPESS::qryFaixaSalarial, "FXR_ISN", "FXR_NOM", empresa);
    liga(faixa, pef, "FXR_ISN");
    auto *btFaixa = botaoFerramenta("spbFaixas", QStringLiteral("..."), QString(), empresa);
    connect(btFaixa, &QToolButton::clicked, this, [this] { abreRegistro(4); });
    ge.par(QStringLiteral("Fx. Salarial:"), juntos(empresa, {faixa, btFaixa}));
    auto *admissao = editor("dbedDatAdm", empresa);
    liga(admissao, pef, "PEF_DAT_INI_EMP");
    ge.par(QStringLiteral("Dt. Adm.:"), admissao);
    auto *socio = editor("dbedSocioAlv", empresa, 60);
    liga(socio, pef, "PEF_DES_SOC_ALV");
    ge.par(QStringLiteral("Sócio Alv:"), socio);
    auto *obs = editor("dbedObsEmp", empresa);
    liga(obs, pef, "PEF_OBS");
    ge.par(QStringLiteral("Obs:"), obs, 3);
    medFoneEmp = criaTelefone("medFoneEmp", empresa);
    ge.par(QStringLiteral("Fone:"), medFoneEmp);
    medFaxEmp = criaTelefone("medFaxEmp", empresa);
    ge.par(QStringLiteral("Fax:"), medFaxEmp);
    auto *ramal = editor("dbedRamalEmp", empresa, 6);
    liga(ramal, pef, "PEF_NUM_RAM_EMP");
    ge.par(QStringLiteral("Ramal:"), ramal);
    g.linha(empresa);
    g.layout()->setRowStretch(20, 1);
    return pagina;
}

QWidget *TFR_CADPES::criaPaginaJuridica()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsJuridica"));
    Grade g(pagina);
    const auto pej = &TDMPESS::qryPessoaJuridica;
    // Creates an edit and ties it to a legal-person column in one step. The parent varies because
    // many of these edits sit in group boxes.
    auto campo = [this, pej](const char *nome, const char *coluna, QWidget *pai, int tamanho = 0) {
        QLineEdit *e = editor(nome, pai, tamanho);
        liga(e, pej, coluna);
        return e;
    };

    g.par(QStringLiteral("Nome Fant.:"), campo("dbedNomeFantasia", "PEJ_NOM_FAN", pagina, 60), 3);
    g.par(QStringLiteral("Dat.Fund.:"), campo("dbedDatFund", "PEJ_DAT_FUN", pagina));
    g.par(QStringLiteral("CGF:"), campo("dbedCGF", "PEJ_NUM_CGF", pagina, 11));
    g.par(QStringLiteral("Inscrição Mun."), campo("dbedInscMun", "PEJ_NUM_INSC_MUN", pagina, 20));
    auto *sede = lista("dbcbbSede", &TDMPESS::qryLocalidade, "LOC_ISN", "LOC_NOM", pagina);
    liga(sede, pej, "LOC_ISN");
    g.par(QStringLiteral("Sede Em:"), sede);
    g.par(QStringLiteral("Obs:"), campo("dbedObsPej", "PEJ_OBS", pagina), 3);

    auto *diretores = new QGroupBox(QStringLiteral("Diretores:"), pagina);
    diretores->setObjectName(QStringLiteral("gbDiretores"));
    auto *gd = new QGridLayout(diretores);
    // The name column of each director and the column telling whether that director signs.
    constexpr const char *kDiretores[][2] = {{"PEJ_NOM_DIR1", "PEJ_TIP_DIR1"}, {"PEJ_NOM_DIR2", "PEJ_TIP_DIR2"},
                                             {"PEJ_NOM_DIR3", "PEJ_TIP_DIR3"}, {"PEJ_NOM_DIR4", "PEJ_TIP_DIR4"}};
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(diretores);
        e->setObjectName(QStringLiteral("dbedDiretor%1").arg(i + 1));
        e->setMaxLength(60);
        liga(e, pej, kDiretores[i][0]);
        auto *opcoes = new OpcoesCampo(QStringLiteral(" Assina "), {{"&Sim", 1}, {"&Não", 0}}, diretores);
        opcoes->setObjectName(QStringLiteral("dbrgAssina%1").arg(i + 1));
        liga(opcoes, pej, kDiretores[i][1]);
        // Two directors per row, each an edit followed by its group: i = 3 goes to row 1, columns
        // 2 and 3.
        gd->addWidget(e, i / 2, (i % 2) * 2);
        gd->addWidget(opcoes, i / 2, (i % 2) * 2 + 1);
    }
    g.linha(diretores);

    auto *cartorio = new QGroupBox(QStringLiteral("Dados Cartorários"), pagina);
    cartorio->setObjectName(QStringLiteral("gbCartorio"));
    Grade gc(cartorio);
    gc.par(QStringLiteral("Reg. Junta:"), campo("dbedRegJunta", "PEJ_DES_REG_JUN", cartorio, 30));
    gc.par(QStringLiteral("Data:"), campo("dbedDatRegJunta", "PEJ_DAT_REG_JUN", cartorio));
    gc.par(QStringLiteral("Cartório:"), campo("dbedCartorio", "PEJ_DES_CART", cartorio, 60));
    gc.par(QStringLiteral("Contrato:"), campo("dbedContrato", "PEJ_DES_CONT", cartorio, 60));
    gc.par(QStringLiteral("Reg. Especial:"), campo("dbedRegEsp", "PEJ_DES_REG_ESP", cartorio, 60), 3);
    auto *capital = new QGroupBox(QStringLiteral("Capital"), pagina);
    capital->setObjectName(QStringLiteral("gbCapital"));
    auto *gk = new QVBoxLayout(capital);
    for (const auto &[nome, coluna, texto] : {std::tuple{"dbedCapital", "PEJ_VAL_CAP", "Social:"},
                                               std::tuple{"dbedCapGiro", "PEJ_VAL_CAP_GIR", "Giro:"},
                                               std::tuple{"dbedFatMensal", "PEJ_VAL_FAT_MEN", "Fat. Mensal:"}}) {
        QLineEdit *e = campo(nome, coluna, capital);
        auto *l = new QHBoxLayout;
        l->addWidget(rotulo(QString::fromUtf8(texto), e, capital));
        l->addWidget(e, 1);
        gk->addLayout(l);
    }
    auto *meio = new QHBoxLayout;
    meio->addWidget(cartorio, 2);
    meio->addWidget(capital, 1);
    g.linha(meio);

    // Tied to its column, unlike the edits made by criaTelefone. The event filter knows it by its
    // object name and limits it to digits, without formatting it.
    auto *foneContato = campo("dbedFoneContato", "PEJ_NUM_FON_CONT", pagina, 11);
    foneContato->installEventFilter(this);
    g.par(QStringLiteral("Contato:"), juntos(pagina, {campo("dbedNomeContato", "PEJ_NOM_CONT", pagina, 60), foneContato,
                                                      campo("dbedRamalContato", "PEJ_NUM_RAM_CONT", pagina, 6)}),
          3);

    auto *abas = new QTabWidget(pagina);
    abas->setObjectName(QStringLiteral("pgcRepresentantes"));
    auto *comercial = new QWidget;
    comercial->setObjectName(QStringLiteral("tsRepComercial"));
    Grade gr(comercial);
    gr.par(QStringLiteral("Nome:"), campo("dbedNomeRep", "PEJ_NOM_REP", comercial, 60), 3);
    clEndRep = new clEndereco(comercial);
    clEndRep->setObjectName(QStringLiteral("clEndRep"));
    clEndRep->setMinimumHeight(150);
    gr.linha(clEndRep);
    medFoneRep = criaTelefone("medFoneRep", comercial);
    gr.par(QStringLiteral("Fone:"), medFoneRep);
    abas->addTab(comercial, QStringLiteral("Representante Comercial"));

    auto *legais = new QWidget;
    legais->setObjectName(QStringLiteral("tsRepLegais"));
    lsvRep = new QListWidget(legais);
    lsvRep->setObjectName(QStringLiteral("lsvRep"));
    btPesqCliente = new QPushButton(QStringLiteral("Incluir"), legais);
    btPesqCliente->setObjectName(QStringLiteral("btPesqCliente"));
    btPesqCliente->setAutoDefault(false);
    btExcCliente = new QPushButton(QStringLiteral("Excluir"), legais);
    btExcCliente->setObjectName(QStringLiteral("btExcCliente"));
    btExcCliente->setToolTip(QStringLiteral("Excluir a pessoa selecionada abaixo"));
    btExcCliente->setAutoDefault(false);
    btExcCliente->setEnabled(false);
    auto *bl = new QHBoxLayout;
    bl->addWidget(btPesqCliente);
    bl->addWidget(btExcCliente);
    bl->addStretch();
    auto *ll = new QVBoxLayout(legais);
    ll->addLayout(bl);
    ll->addWidget(lsvRep, 1);
    abas->addTab(legais, QStringLiteral("Representantes Legais"));
    connect(btPesqCliente, &QPushButton::clicked, this, [this] {
        if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
            return;
        TFR_LOCPES picker(this);
        picker.MostraPainelSelecao(true);
        picker.VerificaBloqueio = true;
        const bool ok = picker.ShowModal() == mrOk;
        // Taking the list over makes this handler the owner of the persons picked. It is done
        // before the result is tested so that a cancelled search frees them too.
        const auto pessoas = picker.TomaPessoas();   // freed here, also when cancelled
        if (!ok)
            return;
        // Plain pointers into pessoas, valid until the handler ends. AdicionaRepresentantes copies
        // what it needs.
        std::vector<const TRegPes *> enviadas;
        for (const auto &p : pessoas)
            enviadas.push_back(p.get());
        AdicionaRepresentantes(enviadas);
    });
    connect(btExcCliente, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *item = lsvRep->currentItem()) {
            // The pointer has to be read from the item before the item is deleted. Deleting the
            // item also takes it out of the list; the table changes when the page is saved.
            delete reinterpret_cast<TRep *>(item->data(kPapelRep).value<quintptr>());
            delete item;
        }
        btExcCliente->setEnabled(lsvRep->count() > 0);
    });
    g.linha(abas);
    g.layout()->setRowStretch(20, 1);
    return pagina;
}

QWidget *TFR_CADPES::criaPaginaConjuge()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsConjuge"));
    auto *layout = new QVBoxLayout(pagina);
    const auto cjg = &TDMPESS::qryDadosConjuge;
    auto campo = [this, cjg](const char *nome, const char *coluna, QWidget *pai, int tamanho = 0) {
        QLineEdit *e = editor(nome, pai, tamanho);
        liga(e, cjg, coluna);
        return e;
    };

    auto *pessoais = new QGroupBox(QStringLiteral("Dados Pessoais"), pagina);
    pessoais->setObjectName(QStringLiteral("gbDadosPessoais"));
    Grade g(pessoais);
    g.par(QStringLiteral("Nome:"), campo("dbedNomeConj", "CJG_NOM", pessoais, 60), 3);
    // The spouse's CPF has no mask; 14 characters leave room for a number typed with its
    // punctuation, as in 123.456.789-09.
    g.par(QStringLiteral("CPF:"), campo("dbedCPFConj", "CJG_NUM_CPF", pessoais, 14));
    g.par(QStringLiteral("Identidade:"), campo("dbedIdenConj", "CJG_NUM_IDEN", pessoais, 13));
    g.par(QStringLiteral("Org. Emissor:"), campo("dbedOemConj", "CJG_NOM_OEM", pessoais, 13));
    g.par(QStringLiteral("Data Nascimento:"), campo("dbedDatNasConj", "CJG_DAT_NAS", pessoais));
    auto *sexo = new OpcoesCampo(QStringLiteral(" Sexo"), {{"&Masculino", 0}, {"&Feminino", 1}}, pessoais);
    sexo->setObjectName(QStringLiteral("dbrgSexoConj"));
    liga(sexo, cjg, "CJG_TIP_SEX");
    dbrgTipoConjuge = new OpcoesCampo(QStringLiteral("Tipo"), {{"&Normal", 0}, {"&Solidário", 1}}, pessoais);
    dbrgTipoConjuge->setObjectName(QStringLiteral("dbrgTipoConjuge"));
    dbrgTipoConjuge->setToolTip(QStringLiteral("Solidário: o cônjuge é incluído como pessoa do sistema, para os "
                                               "contratos que o tornam fiador principal"));
    // The value 1 has an effect beyond this column: after the save, gravaConjuge has the spouse
    // included as a person.
    liga(dbrgTipoConjuge, cjg, "CJG_TIP");
    g.par(QString(), sexo);
    g.par(QString(), dbrgTipoConjuge);
    auto *pais = lista("dbcbbPaisConj", &TDMPESS::qryPais, "PAI_ISN", "PAI_DES", pessoais);
    liga(pais, cjg, "PAI_ISN");
    g.par(QStringLiteral("Nacionalidade:"), pais);
    auto *local = lista("dbcbbLocConj", &TDMPESS::qryLocalidade, "LOC_ISN", "LOC_NOM", pessoais);
    liga(local, cjg, "LOC_ISN");
    g.par(QStringLiteral("Local. Nasc.:"), local);
    layout->addWidget(pessoais);

    auto *profissionais = new QGroupBox(QStringLiteral("Dados Profissionais"), pagina);
    profissionais->setObjectName(QStringLiteral("gbDadosProfissionais"));
    Grade gp(profissionais);
    gp.par(QStringLiteral("Empresa:"), campo("dbedEmpConj", "CJG_NOM_EMP", profissionais, 60), 3);
    gp.par(QStringLiteral("Endereço:"), campo("dbedEndTrbConj", "CJG_DES_END_TRB", profissionais, 100), 3);
    auto *faixa = lista("dbcbbFaixaConj", &TDMPESS::qryFaixaSalarial, "FXR_ISN", "FXR_NOM", profissionais);
    liga(faixa, cjg, "FXR_ISN");
    gp.par(QStringLiteral("Fx. Salarial:"), faixa);
    auto *profissao = lista("dbcbbProfConj", &TDMPESS::qryProfissao, "PRF_ISN", "PRF_NOM", profissionais);
    liga(profissao, cjg, "PRF_ISN");
    gp.par(QStringLiteral("Profissão:"), profissao);
    // Not tied to CJG_NUM_FON; loading shows it formatted and gravaConjuge stores its digits.
    medFoneEmpConj = criaTelefone("medFoneEmpConj", profissionais);
    gp.par(QStringLiteral("Fone:"), medFoneEmpConj);
    gp.par(QStringLiteral("Ramal:"), campo("dbedRamalConj", "CJG_NUM_RAM", profissionais, 6));
    layout->addWidget(profissionais);
    layout->addStretch();
    return pagina;
}

// ---------------------------------------------------------------------------------------

DataSet &TFR_CADPES::pessoa() { return m_dm->qryPessoasGeral; }
// These shortcuts need the data module, so they may be used from IniciaCadastro onwards.
DataSet &TFR_CADPES::fisica() { return m_dm->qryPessoaFisica; }
DataSet &TFR_CADPES::juridica() { return m_dm->qryPessoaJuridica; }
DataSet &TFR_CADPES::conjuge() { return m_dm->qryDadosConjuge; }

int TFR_CADPES::PaginaAtual() const
{
    return m_pagina;
}

void TFR_CADPES::carregaListas(DataSet TDMPESS::*dados)
{
    for (const Lista &l : m_listas) {
        // A null dados refills every combo. Otherwise the combos of that one list are refilled,
        // which may be several: the countries serve both the natural person and the spouse.
        if (dados && l.dados != dados)
            continue;
        DataSet &ds = (*m_dm).*l.dados;
        // Kept by key and not by position, because a changed list may order its rows differently.
        const QVariant escolhido = l.combo->currentData();
        l.combo->clear();
        for (int r = 0; r < ds.recordCount(); ++r) {
            // Walks the list by moving its current row, which is left on the last one.
            ds.moveTo(r);
            l.combo->addItem(ds.text(QLatin1String(l.texto)), ds.value(QLatin1String(l.chave)).toInt());
        }
        // When the chosen key is no longer in the list findData gives -1, and the combo shows
        // nothing.
        l.combo->setCurrentIndex(escolhido.isValid() ? l.combo->findData(escolhido) : -1);
    }
}

void TFR_CADPES::ligaCampos()
{
    // One binder serves all tied editors of a data set, and the map finds the one already made.
    // GravaPagina later commits them one by one.
    std::map<DataSet *, DataSetBinder *> binders;
    for (const Ligacao &l : m_ligacoes) {
        DataSet *ds = &((*m_dm).*l.dados);
        // Radio groups tie themselves and write at the click, so they have nothing pending for a
        // binder to commit.
        if (auto *opcoes = dynamic_cast<OpcoesCampo *>(l.editor)) {
            opcoes->liga(ds, QLatin1String(l.campo));
            continue;
        }
        DataSetBinder *&b = binders[ds];
        if (!b) {
            b = new DataSetBinder(ds, this);
            m_binders.push_back(b);
        }
        b->bind(l.editor, QLatin1String(l.campo));
    }
    // After the binders, so the status chosen is in the row when the window reacts to it.
    connect(dbcbbEstCiv, &QComboBox::activated, this, [this] { estadoCivilEscolhido(); });
    // Tied here and not through liga(), which was not called for this group. Its first display
    // shows the kind of the person already open.
    dbrgrPessoa->liga(&pessoa(), QStringLiteral("PES_TIP_COD"));
    clEndereco1->DefineDestino(&pessoa(), CamposEndereco::pessoa());
    clEndEmpPEF->DefineDestino(&fisica(), CamposEndereco::empregador());
    clEndRep->DefineDestino(&juridica(), CamposEndereco::representante());
    // Also catches changes that don't come from the radio buttons. A null kind counts as 0, so the
    // document gets the CPF mask.
    connect(&pessoa(), &DataSet::fieldChanged, this, [this](const QString &campo) {
        if (campo.compare(QLatin1String("PES_TIP_COD"), Qt::CaseInsensitive) == 0)
            tipoPessoaMudou(pessoa().value(campo).isNull() ? 0 : pessoa().value(campo).toInt());
    });
}

void TFR_CADPES::IniciaCadastro(int modo)
{
    // PesIsn and SomenteConsulta have to be set by the caller before this point. The steps below
    // depend on their order: the combos need their items, and the person must be open, before the
    // editors are tied and show its values.
    ModoCadastro = modo;
    m_dm = std::make_unique<TDMPESS>(this);
    carregaListas(nullptr);
    m_dm->abrePessoa(PesIsn);
    ligaCampos();
    // The active-contract test runs for an existing person when the parameter asks for it, and the
    // right is checked just when such a contract exists.
    if (modo == 1 && gPr4TipEditPesCtrAtivos && fgHaContratoAtivoPessoa(PesIsn) &&
        !fgVerificaPermissao(QLatin1String(direitos::EditarPessoasCtrAtivos), true))
        NB_ASS->setEnabled(false);
    // Disabling the tabs locks the editors, while the buttons outside them still work. GravaPagina
    // treats the disabled tabs as nothing to save.
    if (SomenteConsulta)
        NB_ASS->setEnabled(false);
    carregaPagina(kPaginaGeral);
    habilitaBotoes();
}

void TFR_CADPES::AtivaPagina(int pagina)
{
    // The spouse belongs to the natural-person row, and going back from the spouse leads to that
    // page, so it is loaded first.
    if (pagina == kPaginaConjuge)
        carregaPagina(kPaginaFisica);
    // The general page was loaded by IniciaCadastro, which therefore has to come before this call.
    if (pagina != kPaginaGeral)
        carregaPagina(pagina);
    m_pagina = pagina;
    NB_ASS->setCurrentIndex(pagina);
    habilitaBotoes();
}

void TFR_CADPES::carregaPagina(int pagina)
{
    // Reads a page's row into its unbound editors and leaves it in Edit, or in Insert when there
    // is none. It does not change m_pagina or the visible tab; the callers do that after it
    // succeeds.
    switch (pagina) {
    case kPaginaGeral: {
        // Opens the person again, dropping unsaved edits and reading what other statements
        // changed, such as the PES_STA written by marcaCompleta.
        m_dm->abrePessoa(PesIsn);
        DataSet &p = pessoa();
        for (QLineEdit *e : {medFone, medFone2, medFone3, medCel, medCel2, medFax})
            e->clear();
        for (QToolButton *b : m_botoesContato)
            b->setToolTip(QString());
        if (!p.isEmpty()) {
            for (int i = 0; i < int(std::size(kTelefones)); ++i) {
                // Stored as digits and shown formatted; the event filter takes the format off
                // again while the edit has the focus.
                m_telefones[i]->setText(fgFormataTelefoneDDD(p.text(QLatin1String(kTelefones[i].coluna))));
                m_botoesContato[i]->setToolTip(p.text(QLatin1String(kTelefones[i].colunaContato)));
            }
            medFax->setText(fgFormataTelefoneDDD(p.text(QStringLiteral("PES_NUM_FAX"))));
            p.edit();
        } else if (ModoCadastro == 0) {
            // Just a new record may create the person. An existing key without a row leaves the
            // data set empty and out of edit. After the first save PesIsn is known, so coming back
            // here edits that row instead of appending a second.
            p.append();
        }
        // The label and mask are set from the loaded row here, whether or not the load itself
        // reported a change of the kind.
        const QVariant tipo = p.value(QStringLiteral("PES_TIP_COD"));
        tipoPessoaMudou(tipo.isNull() ? 0 : tipo.toInt());
        break;
    }
    case kPaginaFisica: {
        DataSet &f = fisica();
        for (QLineEdit *e : {medFoneEmp, medFaxEmp, edInventariante, edProcurador})
            e->clear();
        // clear() empties the visible name but not the key kept with the edit. Without these calls
        // the keys of an earlier load would be saved again.
        DefinePessoa(edInventariante, 0, QString());
        DefinePessoa(edProcurador, 0, QString());
        medDatNasc->setText(QString());
        medDatEmiRG->setText(QString());
        if (f.isEmpty()) {
            f.append();
        } else {
            medFoneEmp->setText(fgFormataTelefoneDDD(f.text(QStringLiteral("PEF_NUM_FON_EMP"))));
            medFaxEmp->setText(fgFormataTelefoneDDD(f.text(QStringLiteral("PEF_NUM_FAX_EMP"))));
            // The executor is read for an estate alone; for the others the edit stays empty and is
            // disabled below.
            if (f.value(QStringLiteral("PEF_TIP_ESP")).toInt() == 1) {
                const int inventariante = f.value(QStringLiteral("PES_ISN_INV")).toInt();
                DefinePessoa(edInventariante, inventariante, fgPegaNomePessoa(inventariante));
            }
            mostraData(medDatNasc, f.value(QStringLiteral("PEF_DAT_NASC")));
            mostraData(medDatEmiRG, f.value(QStringLiteral("PEF_DAT_EMI_RG")));
            const int procurador = f.value(QStringLiteral("PES_ISN_PROC")).toInt();
            if (procurador > 0)
                DefinePessoa(edProcurador, procurador, fgPegaNomePessoa(procurador));
            f.edit();
        }
        // Comes after the executor was filled in, because for anything but an estate it clears
        // that edit. A null value converts to 0, so a new row counts as no estate.
        espolioMudou(f.value(QStringLiteral("PEF_TIP_ESP")).toInt() == 1 ? 1 : 0);
        break;
    }
    case kPaginaJuridica: {
        DataSet &j = juridica();
        medFoneRep->setText(fgFormataTelefoneDDD(j.text(QStringLiteral("PEJ_NUM_FON_REP"))));
        // Frees the representatives of an earlier load, so coming back to the page does not list
        // them twice.
        limpaRepresentantes();
        if (j.isEmpty()) {
            j.append();
        } else {
            j.edit();
            // Needs the PEJ_ISN of a stored row; a row just appended has no key and no
            // representatives yet.
            carregaRepresentantes();
        }
        break;
    }
    case kPaginaConjuge: {
        DataSet &c = conjuge();
        medFoneEmpConj->setText(fgFormataTelefoneDDD(c.text(QStringLiteral("CJG_NUM_FON"))));
        // The spouse rows were opened by the natural-person row through the data module, so this
        // page just decides between append and edit.
        if (c.isEmpty())
            c.append();
        else
            c.edit();
        break;
    }
    default:
        break;
    }
}

void TFR_CADPES::limpaRepresentantes()
{
    if (!lsvRep)
        return;
    // The objects go before clear(), which deletes the items and with them the last copies of the
    // addresses.
    for (int i = 0; i < lsvRep->count(); ++i)
        delete reinterpret_cast<TRep *>(lsvRep->item(i)->data(kPapelRep).value<quintptr>());
    lsvRep->clear();
    btExcCliente->setEnabled(false);
}

void TFR_CADPES::carregaRepresentantes()
{
    try {
        Query q;
        q.sql(kRepresentantes);
        q.param(QStringLiteral("pPejIsn")) = juridica().value(QStringLiteral("PEJ_ISN")).toInt();
        for (q.open(); !q.eof(); q.next()) {
            // Held by a unique_ptr until an item carries it, so an exception while the fields are
            // read frees it.
            auto rep = std::make_unique<TRep>();
            rep->Isn = q.field(QStringLiteral("PES_ISN")).asInteger();
            rep->PejIsn = q.field(QStringLiteral("PEJ_ISN")).asInteger();
            rep->RpjIsn = q.field(QStringLiteral("RPJ_ISN")).asInteger();
            rep->Descricao = rep->Nome = q.field(QStringLiteral("PES_NOM")).asString();
            auto *item = new QListWidgetItem(rep->Nome, lsvRep);
            // release() hands the object to the list; from here limpaRepresentantes or the remove
            // button has to delete it.
            item->setData(kPapelRep, QVariant::fromValue(reinterpret_cast<quintptr>(rep.release())));
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando representantes legais !!! ") + textoErro(e));
    }
    btExcCliente->setEnabled(lsvRep->count() > 0);
}

std::vector<TRep *> TFR_CADPES::itensRepresentantes() const
{
    // The pointers still belong to the list and become invalid when it is cleared or an entry is
    // removed, so they should not be kept.
    std::vector<TRep *> reps;
    for (int i = 0; i < lsvRep->count(); ++i)
        reps.push_back(reinterpret_cast<TRep *>(lsvRep->item(i)->data(kPapelRep).value<quintptr>()));
    return reps;
}

std::vector<const TRep *> TFR_CADPES::Representantes() const
{
    const std::vector<TRep *> reps = itensRepresentantes();
    // The same objects, offered to outside callers as read-only.
    return {reps.begin(), reps.end()};
}

void TFR_CADPES::AdicionaRepresentantes(const std::vector<const TRegPes *> &pessoas)
{
    for (const TRegPes *p : pessoas) {
        // Read again for each person, so a duplicate within the same selection is caught too: of
        // the keys 7, 9 and 7 the first two are added and the last is skipped.
        const auto reps = Representantes();
        if (std::any_of(reps.begin(), reps.end(), [p](const TRep *r) { return r->Isn == p->PesIsn; }))
            continue;
        // The new entry has no PejIsn or RpjIsn of its own yet; substituiRepresentantes fills them
        // in once the rows are stored.
        auto rep = std::make_unique<TRep>();
        rep->Isn = p->PesIsn;
        rep->Descricao = rep->Nome = p->Nome;
        auto *item = new QListWidgetItem(p->Nome, lsvRep);
        item->setData(kPapelRep, QVariant::fromValue(reinterpret_cast<quintptr>(rep.release())));
    }
    btExcCliente->setEnabled(lsvRep->count() > 0);
}

bool TFR_CADPES::casado() const
{
    if (!m_dm || !m_dm->qryPessoaFisica.active())
        return false;
    // Reads the row and not the combo, so the status has to be in the data set before this is
    // asked.
    const QVariant ecv = m_dm->qryPessoaFisica.value(QStringLiteral("ECV_ISN"));
    if (ecv.isNull())
        return false;
    // The marital states are a table of their own, and ECV_TIP tells which of them lead to the
    // spouse page. The code tests that column instead of fixed keys, so a new state works without
    // a change here.
    return m_dm->qryEstadoCivil.lookup(QStringLiteral("ECV_ISN"), {ecv}, QStringLiteral("ECV_TIP")).toInt() == 1;
}

void TFR_CADPES::habilitaBotoes()
{
    // From the natural-person page the way on is open just when the status calls for a spouse. The
    // default case covers the legal-person and spouse pages, which end their paths.
    switch (m_pagina) {
    case kPaginaGeral:
        BT_PRO->setEnabled(true);
        BT_ANT->setEnabled(false);
        break;
    case kPaginaFisica:
        BT_ANT->setEnabled(true);
        BT_PRO->setEnabled(casado());
        break;
    default:
        BT_PRO->setEnabled(false);
        BT_ANT->setEnabled(true);
        break;
    }
}

// ---------------------------------------------------------------------------------------

bool TFR_CADPES::GravaPagina()
{
    // True lets "Gravar e Sair" close a read-only window, and lets the next page be shown for
    // reading.
    if (!m_dm || !NB_ASS->isEnabled())
        return true;                                    // nothing can have changed
    // Text still in an editor has to reach the row before the post. A binder that refuses its
    // value stops the save with the row still in edit.
    for (DataSetBinder *b : m_binders)
        if (!b->commit())
            return false;
    bool nova = false;
    try {
        bool gravou = false;
        switch (m_pagina) {
        case kPaginaGeral:
            // Read before the save, because the post ends the Insert state and the log could no
            // longer tell a new person from a changed one.
            nova = pessoa().state() == DataSet::State::Insert;
            gravou = gravaGeral();
            break;
        case kPaginaFisica:
            gravou = gravaFisica();
            break;
        case kPaginaJuridica:
            gravou = gravaJuridica();
            break;
        case kPaginaConjuge:
            gravou = gravaConjuge();
            break;
        default:
            break;
        }
        if (!gravou)
            return false;
        // Reached after a successful save alone. nova is set on the general page, so the later
        // pages of a new person are logged as changes.
        registraGravacao(nova);
        return true;
    } catch (const std::exception &e) {
        // Database errors from the post and from the direct statements end here: the user is told,
        // the text is logged and the page stays open.
        const QString texto = textoErro(e);
        fgMostraMensagem(QStringLiteral("Erro ") + texto, QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro gravando registro de cadastro de pessoas ..") + texto);
        return false;
    }
}

bool TFR_CADPES::gravaGeral()
{
    DataSet &p = pessoa();
    // A row that is not in edit has nothing to post, which counts as success and lets the walk go
    // on.
    if (!editando(p))
        return true;
    // The phone edits are not tied to columns, so the row gets their digits here, just before the
    // post.
    for (int i = 0; i < int(std::size(kTelefones)); ++i)
        p.setValue(QLatin1String(kTelefones[i].coluna), digitosOuNulo(m_telefones[i]));
    p.setValue(QStringLiteral("PES_NUM_FAX"), digitosOuNulo(medFax));
    // A new person starts with status 0; marcaCompleta raises it to 1 when a later page is saved.
    // A status already there is kept.
    if (p.value(QStringLiteral("PES_STA")).isNull())
        p.setValue(QStringLiteral("PES_STA"), 0);
    // The check before the post treats a visible field as obligatory, so the agency's setting has
    // to be in place by now.
    p.fieldByName(QStringLiteral("PES_DES_MAIL")).visible = gPr2TipObrMailCadPes;
    if (!p.post())
        return false;
    // The key of a new person is drawn during the post. The later pages, marcaCompleta and the log
    // take it from PesIsn.
    PesIsn = p.value(QStringLiteral("PES_ISN")).toInt();
    return true;
}

bool TFR_CADPES::gravaFisica()
{
    DataSet &f = fisica();
    if (!editando(f))
        return true;
    // Both dates may be empty but not wrong. This has to come before dataDoEdit, which turns a
    // wrong date into null.
    if (!fgValidaDataEditOpcional(medDatNasc) || !fgValidaDataEditOpcional(medDatEmiRG))
        return false;
    f.setValue(QStringLiteral("PEF_NUM_FON_EMP"), digitosOuNulo(medFoneEmp));
    f.setValue(QStringLiteral("PEF_NUM_FAX_EMP"), digitosOuNulo(medFaxEmp));
    const int procurador = ChavePessoa(edProcurador);
    // Key 0 means that nobody was chosen, and is stored as null and not as a reference to person
    // 0.
    f.setValue(QStringLiteral("PES_ISN_PROC"), procurador >= 1 ? QVariant(procurador) : QVariant());
    f.setValue(QStringLiteral("PEF_DAT_NASC"), dataDoEdit(medDatNasc));
    f.setValue(QStringLiteral("PEF_DAT_EMI_RG"), dataDoEdit(medDatEmiRG));
    const int inventariante = ChavePessoa(edInventariante);
    const bool espolio = f.value(QStringLiteral("PEF_TIP_ESP")).toInt() == 1;
    // The executor is stored for an estate alone. If the estate mark is taken off, the stored key
    // becomes null even if the edit still held one.
    f.setValue(QStringLiteral("PES_ISN_INV"), espolio && inventariante >= 1 ? QVariant(inventariante) : QVariant());
    // Taken before the post and used after it. A null status or, say, 1 marks the person complete;
    // status 2 leaves PES_STA as it was.
    const QVariant estadoCivil = f.value(QStringLiteral("ECV_ISN"));
    if (!f.post())
        return false;
    // Only a saved page completes the person.
    if (estadoCivil.isNull() || estadoCivil.toInt() != kEstadoCivilIncompleto)
        marcaCompleta();
    return true;
}

bool TFR_CADPES::gravaJuridica()
{
    DataSet &j = juridica();
    // Just the post depends on the edit. If the post worked and the representatives then failed, a
    // second try finds the row in Browse, skips this block and goes straight to the
    // representatives.
    if (editando(j)) {
        j.setValue(QStringLiteral("PEJ_NUM_FON_REP"), digitosOuNulo(medFoneRep));
        if (!j.post())
            return false;
    }
    // Comes after the post because a new company gets its PEJ_ISN there. It runs even when the row
    // itself was not in edit, as the list is changed apart from it.
    substituiRepresentantes(j.value(QStringLiteral("PEJ_ISN")).toInt());
    return true;
}

void TFR_CADPES::substituiRepresentantes(int pejIsn)
{
    // One transaction: a failure in the middle keeps the representatives the company had.
    const std::vector<TRep *> reps = itensRepresentantes();
    // The new keys wait here until the commit, so a failure leaves the objects in the list with
    // the keys they had.
    std::vector<int> chaves;
    {
        // The stored set is deleted and the list written in full, which covers additions and
        // removals without comparing the two. An empty list leaves the company without
        // representatives.
        OwnedTransaction tx(DM_GER->DB);
        Query apaga;
        apaga.sql(kApagaRepresentantes);
        apaga.param(QStringLiteral("pPejIsn")) = pejIsn;
        apaga.execSql();
        for (const TRep *rep : reps) {
            // fgInsereComNovoIsn calls the insert with a key and returns the key used, which is
            // kept in the order of reps for the loop below.
            chaves.push_back(fgInsereComNovoIsn(QStringLiteral("RPJ"), [&](int isn) {
                Query insere;
                insere.sql(kInsereRepresentante);
                insere.param(QStringLiteral("RPJ_ISN")) = isn;
                insere.param(QStringLiteral("PEJ_ISN")) = pejIsn;
                insere.param(QStringLiteral("PES_ISN")) = rep->Isn;
                insere.execSql();
            }));
        }
        // Inside the transaction, so the person is marked complete together with the
        // representatives. The scope ends after the commit.
        marcaCompleta();
        tx.commit();
    }
    // chaves[i] belongs to reps[i], because the insert loop went through the same list in the same
    // order.
    for (size_t i = 0; i < reps.size(); ++i) {
        reps[i]->PejIsn = pejIsn;
        reps[i]->RpjIsn = chaves[i];
    }
}

bool TFR_CADPES::gravaConjuge()
{
    DataSet &c = conjuge();
    if (!editando(c))
        return true;
    // The work phone goes into the row before the post, since the edit is not tied to it.
    c.setValue(QStringLiteral("CJG_NUM_FON"), digitosOuNulo(medFoneEmpConj));
    if (!c.post())
        return false;
    // After the post, because the inclusion is given the key of the stored spouse row, and a new
    // row receives its key during the post.
    if (c.value(QStringLiteral("CJG_TIP")).toInt() == 1)
        fgIncluiConjugeComoPessoa(c.value(QStringLiteral("CJG_ISN")).toInt(), c.text(QStringLiteral("CJG_NUM_CPF")));
    return true;
}

void TFR_CADPES::marcaCompleta()
{
    // Writes straight to TAB_PES, past the open person data set, whose row keeps the old status
    // until it is opened again. PesIsn has to be set, so the general page must have been saved or
    // loaded with a key.
    Query q;
    q.sql(kMarcaCompleta);
    q.param(QStringLiteral("pStatus")) = 1;
    q.param(QStringLiteral("pPesIsn")) = PesIsn;
    q.execSql();
}

void TFR_CADPES::registraGravacao(bool nova)
{
    // The name comes from the person's row even when another page was saved, since that data set
    // stays open throughout.
    const QString nome = pessoa().text(QStringLiteral("PES_NOM"));
    const QString chave = QString::number(PesIsn);
    if (nova) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" inclusão da pessoa .. ") + nome);
        fgGravaEvento(3004, QStringLiteral("Inclusao de nova pessoa ") + chave + QStringLiteral(" - ") + nome,
                      gPesIsnUsuario, 0, 0, 0);
    } else {
        fgGravaLog(fgCarimbo() + QStringLiteral(" alteracao do cadastro da pessoa ") + nome);
        fgGravaEvento(3005, QStringLiteral("Alteracao no cadastro de pessoas ") + chave + QStringLiteral(" - ") + nome,
                      gPesIsnUsuario, 0, 0, 0);
    }
}

// ---------------------------------------------------------------------------------------

void TFR_CADPES::BT_PROClick()
{
    // Moving the focus makes the editor in use run its focus-out handling, which formats a phone
    // or checks a date, before the page is saved.
    BT_PRO->setFocus();
    if (!GravaPagina())
        return;
    int proxima = m_pagina;
    // Kind 1 goes to the legal-person page; 0 goes to the natural-person page, and so does a null
    // kind, which converts to 0.
    if (m_pagina == kPaginaGeral)
        proxima = pessoa().value(QStringLiteral("PES_TIP_COD")).toInt() == 1 ? kPaginaJuridica : kPaginaFisica;
    else if (m_pagina == kPaginaFisica && casado())
        proxima = kPaginaConjuge;
    // Loaded before the page number changes: if loading throws, the window still stands on the
    // page it was on.
    carregaPagina(proxima);
    m_pagina = proxima;
    NB_ASS->setCurrentIndex(proxima);
    habilitaBotoes();
}

void TFR_CADPES::BT_ANTClick()
{
    // In the order of the page constants, because m_pagina is the index. Just the current page's
    // edit is dropped; pages saved earlier stay saved.
    DataSet *paginas[] = {&pessoa(), &fisica(), &juridica(), &conjuge()};
    paginas[m_pagina]->cancel();
    // The spouse page was entered from the natural-person page and returns there. The others go
    // back to the general page.
    const int anterior = m_pagina == kPaginaConjuge ? kPaginaFisica : kPaginaGeral;
    carregaPagina(anterior);
    m_pagina = anterior;
    NB_ASS->setCurrentIndex(anterior);
    habilitaBotoes();
}

void TFR_CADPES::BT_FIMClick()
{
    // As in BT_PROClick, the editor in use has to lose the focus before the save.
    BT_FIM->setFocus();
    if (GravaPagina())
        accept();
}

void TFR_CADPES::BT_CANClick()
{
    // Nothing is posted; unsaved edits go with the data module when the window is destroyed. Pages
    // already saved with "Gravar" remain stored.
    reject();
}

// ---------------------------------------------------------------------------------------

void TFR_CADPES::tipoPessoaMudou(int tipo)
{
    const bool juridica = tipo == 1;
    lblCPFCGC->setText(juridica ? QStringLiteral("CNPJ:") : QStringLiteral("CPF:"));
    // The 0 in the second part keeps the punctuation out of the value, so the column holds digits
    // alone: 12345678909 is shown as 123.456.789-09.
    const QString mascara = juridica ? QStringLiteral("99\\.999\\.999/9999-99;0;_") : QStringLiteral("999\\.999\\.999-99;0;_");
    // The function is called several times for one choice and again on each load. With the mask
    // unchanged it leaves the edit alone, so a number being typed is not overwritten.
    if (dbedCPFCGC->editMask() != mascara) {
        // The digits come from the row and are set again after the new mask, so they are laid out
        // by it and not by the old one.
        const QString digitos = m_dm && pessoa().active() ? pessoa().text(QStringLiteral("PES_NUM_CPF_CGC")) : QString();
        dbedCPFCGC->setEditMask(mascara);
        dbedCPFCGC->setText(digitos);
    }
}

void TFR_CADPES::estadoCivilEscolhido()
{
    // Relies on the binder having written the new status to the row already, since casado() reads
    // it there.
    if (casado()) {
        BT_PRO->setEnabled(true);
        return;
    }
    const QVariant pef = fisica().value(QStringLiteral("PEF_ISN"));
    // A natural person not yet saved has no key, so there can be no spouse row to ask about.
    if (!pef.isNull()) {
        Query q;
        q.sql(kTemConjuge);
        q.param(QStringLiteral("pPefIsn")) = pef.toInt();
        q.open();
        // A row comes back even without a spouse, so CJG_ISN decides.
        const bool temConjuge = !q.eof() && !q.field(QStringLiteral("CJG_ISN")).isNull();
        q.close();
        if (temConjuge && ui::ask(QStringLiteral("Há registros de cônjuge .. deseja apagá-los ?"), kAtencao,
                                  ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::No) {
            // Deleted by a direct statement at the moment of the choice, not together with the
            // page's save.
            Query apaga;
            apaga.sql(kApagaConjuge);
            apaga.param(QStringLiteral("pPefIsn")) = pef.toInt();
            apaga.execSql();
        }
    }
    BT_PRO->setEnabled(false);
}

void TFR_CADPES::espolioMudou(int valor)
{
    const bool espolio = valor == 1;
    // The executor's edit, its buttons and its label.
    QWidget *inventariante = edInventariante->parentWidget();
    // The wrapper made by juntos() holds the edit and both buttons, so enabling or disabling it
    // covers the three at once.
    inventariante->setEnabled(espolio);
    // The label is outside the wrapper, among the page's direct children, and is recognised by its
    // buddy, which is the wrapper and not the edit.
    for (QLabel *l : inventariante->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == inventariante)
            l->setEnabled(espolio);
    // The key goes with the name, so an executor chosen earlier is not kept behind a disabled
    // edit.
    if (!espolio)
        DefinePessoa(edInventariante, 0, QString());
}

int TFR_CADPES::ChavePessoa(const QLineEdit *edit)
{
    // An edit that was never given a person has no such property, and the conversion gives 0, the
    // same as a cleared one.
    return edit->property("Tag").toInt();
}

void TFR_CADPES::DefinePessoa(QLineEdit *edit, int pesIsn, const QString &nome)
{
    // Name and key are set together so that they can't name different persons. Key 0 with an empty
    // name means nobody.
    edit->setText(nome);
    edit->setProperty("Tag", pesIsn);
}

void TFR_CADPES::escolhePessoa(QLineEdit *edit)
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    TFR_LOCPES picker(this);
    picker.MostraPainelSelecao(true);
    // Registering a new person is switched off in this search, which is opened from within a
    // person's own registration.
    if (picker.BT_NOV)
        picker.BT_NOV->setEnabled(false);
    if (picker.ShowModal() != mrOk)
        return;
    const auto enviadas = picker.ListaEnviados();
    // The search can send several persons and the edit holds one, so the last one sent counts. An
    // empty result keeps the person chosen before.
    if (!enviadas.empty())
        DefinePessoa(edit, enviadas.back()->PesIsn, enviadas.back()->Nome);
}

void TFR_CADPES::escolheNomeContato(int telefone)
{
    TfrmRequisitaNomeContato prompt(this);
    // Starts from the name in the row, which may have been changed earlier in this edit and not
    // yet saved.
    prompt.edNome->setText(pessoa().text(QLatin1String(kTelefones[telefone].colunaContato)));
    if (prompt.exec() == QDialog::Accepted)
        DefineNomeContato(telefone, prompt.edNome->text());
}

void TFR_CADPES::DefineNomeContato(int telefone, const QString &nome)
{
    DataSet &p = pessoa();
    // The name goes straight into the row and is stored with the page's save. The button's tooltip
    // is how the user sees it.
    if (p.state() == DataSet::State::Browse)
        p.edit();
    p.setValue(QLatin1String(kTelefones[telefone].colunaContato), nome);
    m_botoesContato[telefone]->setToolTip(nome);
}

void TFR_CADPES::emailSaiu()
{
    const QString email = dbedEmail->text();
    // An empty address passes here; whether one is required is decided when the page is saved. The
    // focus returns to the edit so that the text can be corrected.
    if (!email.isEmpty() && !email.contains(u'@')) {
        ui::showMessage(QStringLiteral("E-mail inválido !!"), kAtencao, ui::Icon::Error);
        dbedEmail->setFocus();
    }
}

void TFR_CADPES::limpaEnderecoComercial()
{
    if (!fgMostraPergunta(QStringLiteral("Deseja realmente apagar endereço comercial ?"), kAtencao, 2, 1))
        return;
    DataSet &f = fisica();
    if (f.state() == DataSet::State::Browse)
        f.edit();
    // Clears the employer's address columns, keys as well as texts, so no locality or street key
    // is left behind an emptied description. The change is stored with the page.
    for (const char *campo : {"PEF_COD_LOC_EMP", "PEF_DES_LOG_EMP", "PEF_COD_LOG_EMP", "PEF_NUM_END_EMP",
                              "PEF_DES_COM_EMP", "PEF_NUM_CEP_EMP", "PEF_COD_BAI_EMP", "PEF_DES_BAI_EMP"})
        f.setValue(QLatin1String(campo), QVariant());
}

void TFR_CADPES::ImportaVisitante()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCCLP"), true))
        return;
    const std::optional<VisitanteEscolhido> v = fgEscolheVisitanteImportado(this);
    if (!v)
        return;
    // The kind comes first: it puts the row into edit and gives the document its CPF mask before
    // the number is filled in.
    dbrgrPessoa->escolhe(0);
    DataSet &p = pessoa();
    if (p.state() == DataSet::State::Browse)
        p.edit();
    p.setValue(QStringLiteral("PES_NOM"), v->Nome);
    p.setValue(QStringLiteral("PES_DES_OBS"), v->Endereco);
    // Digits alone, the form in which the document column is kept; a visitor's number may carry
    // punctuation.
    p.setValue(QStringLiteral("PES_NUM_CPF_CGC"), fgSomenteNumeros(v->Cpf));
    dbedCPFCGC->setText(fgSomenteNumeros(v->Cpf));
    // The phones go to the edits and not to the row, because gravaGeral takes them from there and
    // would overwrite values set in the row.
    medFone->setText(fgSomenteNumeros(v->Fone));
    medFone2->setText(fgSomenteNumeros(v->Fone2));
    medFone3->setText(fgSomenteNumeros(v->Fone3));
}

void TFR_CADPES::abreRegistro(int qual)
{
    // Remembers which list the window may have changed, so that just this one is read again.
    // Returning early for lack of a right skips the reload, as nothing was opened.
    DataSet TDMPESS::*dados = nullptr;
    switch (qual) {
    case 0:
        fgCadastraPaises(true, QString());
        dados = &TDMPESS::qryPais;
        break;
    case 1:
        fgCadastraLocalidades(true, QString());
        dados = &TDMPESS::qryLocalidade;
        break;
    case 2:
        if (!fgVerificaPermissao(QStringLiteral("frmProfissoes"), true))
            return;
        fgCadastraProfissoes(true, QString());
        dados = &TDMPESS::qryProfissao;
        break;
    case 3:
        fgCadastraFuncoesEmpresa(true, QString());
        dados = &TDMPESS::qryFuncaoNaEmp;
        break;
    case 4:
        fgCadastraFaixasSalariais(true, QString());
        dados = &TDMPESS::qryFaixaSalarial;
        break;
    // Taken for 5, the number the commercial-activity button passes, and for any other number.
    default: {
        if (!fgVerificaPermissao(QStringLiteral("TFR_CADATC"), true))
            return;
        TFR_CADATC atividades(this);
        atividades.AtcIsn = -1;
        atividades.exec();
        dados = &TDMPESS::qryAtivCom;
        break;
    }
    }
    DataSet &lista = (*m_dm).*dados;
    // The list holds the rows of its last open, so a new entry appears after it is closed and
    // opened again.
    lista.close();
    lista.open();
    // qryEstado has a row per locality. Without this a locality just added would have no state
    // abbreviation in the lookup fields.
    if (dados == &TDMPESS::qryLocalidade) {
        m_dm->qryEstado.close();
        m_dm->qryEstado.open();
    }
    carregaListas(dados);
    // Refilling emptied the combos for a moment, so the tied editors are set from their rows
    // again.
    for (DataSetBinder *b : m_binders)
        b->refresh();
}

// ---------------------------------------------------------------------------------------

void TFR_CADPES::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // From now on choosing the kind of person may move the focus; while the window was still being
    // prepared it must not.
    m_ativada = true;
}

void TFR_CADPES::keyPressEvent(QKeyEvent *e)
{
    // Enter works like Tab here. With Ctrl held it keeps the dialog's usual meaning.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::ControlModifier)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFR_CADPES::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    const bool telefone = std::find(m_telefones.begin(), m_telefones.end(), edit) != m_telefones.end();
    // Two sets of edits: those in m_telefones take digits and are also formatted, while the
    // contact's phone takes digits alone.
    const bool soDigitos = telefone || edit->objectName() == QLatin1String("dbedFoneContato");
    if (event->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(event)->text();
        // Arrows, Tab, Backspace and shortcuts have no text or an unprintable one; false lets them
        // through to the edit.
        if (texto.isEmpty() || !texto.at(0).isPrint())
            return false;
        // True swallows the key, so the edit does not see the character.
        if (soDigitos && !texto.at(0).isDigit())
            return true;
        if (edit == dbedNome && kCaracteresRecusadosNome.contains(texto.at(0)))
            return true;
    } else if (event->type() == QEvent::FocusIn && telefone) {
        // Entering the edit removes the format, so "(85) 3222-1234" is edited as 8532221234.
        edit->setText(fgSomenteNumeros(edit->text()));
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving puts the format back. The e-mail and the two dates are checked at the same
        // moment; the cast holds because both date edits were created as MaskEdit.
        if (telefone)
            edit->setText(fgFormataTelefoneDigitado(edit->text()));
        else if (edit == dbedEmail)
            emailSaiu();
        else if (edit == medDatNasc || edit == medDatEmiRG)
            fgValidaDataEditOpcional(static_cast<MaskEdit *>(edit));
    }
    // Focus events go on to the edit, which needs them for its own handling.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

void fgRegistraCadastroPessoas()
{
    // Ties the name TFR_CADPES to this window, so that others can ask for it through the registry
    // without including it. Nothing is opened until a request comes.
    fgRegistraCadastro(QStringLiteral("TFR_CADPES"), [](const PedidoCadastro &p) {
        TFR_CADPES janela(QApplication::activeWindow());
        janela.SomenteConsulta = p.somenteLeitura;
        // Mode 0 asks for a new person: the key -1 stands for no person, and loading the general
        // page then appends a row. The other modes open the key given and are passed on as 1.
        janela.PesIsn = p.modo == 0 ? -1 : p.chave;
        // The order is fixed: the two settings above are read in here, and AtivaPagina needs the
        // data module this call creates.
        janela.IniciaCadastro(p.modo == 0 ? 0 : 1);
        janela.AtivaPagina(p.pagina);
        // Runs until the window is closed; the window is a local, so its data module and unsaved
        // edits go when the handler returns.
        janela.exec();
    });
}
