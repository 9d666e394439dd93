/*
 * Edits one condominium record through a data set, a binder that ties the text boxes to its
 * fields, and two radio groups that are tied by hand. The constructor declares the fields and
 * binds the editors; IniciaOperacao then loads the record, puts the data set in the state the
 * operation needs and fills the screen, so it has to run before the window is used. Saving goes
 * from the editors to the record and on to the database, and an alteration may then carry a new
 * monthly value to the linked properties. The manager is kept apart from the binder, as a name in
 * a read-only box with the picked key in its Tag.
 */
#include "properties/groups/condominium_window.h"

#include "core/forms/form_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "people/reservations/reservation_pickers.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ten digit places: two in parentheses, then four and four.
const QString kMascaraFone = QStringLiteral("!(##)####-####;0;_");

// The text boxes pass the size declared for their field in the constructor, 64 or 225; the boxes
// for amounts, rates and days pass 0.
QLineEdit *editor(const char *nome, int tamanho, QWidget *pai, bool maiusculas = false)
{
    QLineEdit *e = fgEditorRegistro(nome, tamanho, pai);
    if (maiusculas)
        fgEditaEmMaiusculas(e);
    return e;
}

MaskEdit *fone(const char *nome, QWidget *pai)
{
    auto *e = new MaskEdit(kMascaraFone, pai);
    e->setObjectName(QLatin1String(nome));
    // Only digits, backspace and the blank reach a phone box.
    fgAceitaTeclas(e, [](QChar c) { return c.isDigit() || c == u'\b' || c == u' '; });
    return e;
}

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    return new QLabel(texto, pai);
}

} // namespace

// The order matters: the fields are declared first, since the binder and the radio groups refer to
// them by name, then come the editors, their bindings and last the layout. No record is read here;
// the key parameter of the query is filled by IniciaOperacao.
TfrmCadastroCondominios::TfrmCadastroCondominios(QWidget *parent) : TfrmCadPadrao(parent)
{
    setObjectName(QStringLiteral("frmCadastroCondominios"));
    setWindowTitle(QStringLiteral("Cadastro de Condomínios"));

    qryPrincipal.sql(QStringLiteral("Select * from TAB_CDM Where CDM_ISN = :pCdmIsn"));
    // The labels hold accented letters, as in "Endereço", and so are read as UTF-8; the column
    // names are plain ASCII and can go through QLatin1String.
    struct Campo { const char *nome; FieldType tipo; const char *rotulo; int tamanho; };
    static const Campo campos[] = {
        {"CDM_ISN", FieldType::Integer, "CDM_ISN", 0},
        {"PES_ISN", FieldType::Integer, "Quem administra", 0},
        {"CDM_NOM", FieldType::String, "Nome", 64},
        {"CDM_NOM_SIND", FieldType::String, "Nome do Síndico", 64},
        {"CDM_DES_FON_1", FieldType::String, "Fone 1", 64},
        {"CDM_DES_FON_2", FieldType::String, "Fone 2", 64},
        {"CDM_DES_CEL", FieldType::String, "Celular", 64},
        {"CDM_NOM_CONT", FieldType::String, "Nome do Contato", 64},
        {"CDM_DES_MAIL_CONT", FieldType::String, "E-mail de Contato", 225},
        {"CDM_DES_END", FieldType::String, "Endereço do Condomínio", 225},
        {"CDM_VAL", FieldType::Currency, "Valor do Condomínio", 0},
        {"CDM_TIP_REF", FieldType::Integer, "mês referência", 0},
        {"CDM_VAL_TAX_ADM", FieldType::Float, "Taxa de Adm.", 0},
        {"CDM_VAL_TAX_LIXO", FieldType::Currency, "Valor da taxa de lixo", 0},
        {"CDM_NUM_DIA_VENC", FieldType::Integer, "Dia de vencimento Boleto", 0},
        {"CDM_DIA_REF_PGTO", FieldType::Integer, "Dia ref. pgto", 0},
        {"CDM_TIP_REF_PGTO", FieldType::Integer, "mês ref. pgto", 0},
        {"CDM_VAL_DES_PONT", FieldType::Float, "Valor Desc. Pontualidade", 0},
    };
    // The name is the one field the required check asks for.
    for (const Campo &c : campos)
        qryPrincipal.addField(QLatin1String(c.nome), c.tipo, QString::fromUtf8(c.rotulo), false).size = c.tamanho;
    // This setting is what tells CDM_NOM apart from the other fields when GravaRegistro runs the
    // required check.
    qryPrincipal.fieldByName(QStringLiteral("CDM_NOM")).visible = true;
    qryPrincipal.fieldByName(QStringLiteral("CDM_VAL")).displayFormat = QStringLiteral("#,##0.00");
    qryPrincipal.fieldByName(QStringLiteral("CDM_VAL_TAX_LIXO")).displayFormat = QStringLiteral("#,##0.00");
    // Comes after the loop, so that the whole field list is there when the store statements are
    // generated.
    qryPrincipal.generateStoreSql(QStringLiteral("TAB_CDM"), QStringLiteral("CDM_ISN"));

    // ---- editors
    medQuemAdm = new QLineEdit(pnDados);
    medQuemAdm->setObjectName(QStringLiteral("medQuemAdm"));
    medQuemAdm->setReadOnly(true);
    // The Tag is 0 until a person is picked in this window and then holds that person's key. A
    // manager already stored shows by name only, with the Tag still 0.
    medQuemAdm->setProperty("Tag", 0);
    sbtPesquisaProprietarios = fgBotaoFerramenta("sbtPesquisaProprietarios", QStringLiteral("Pesquisa pessoas"),
                                                 QStyle::SP_FileDialogContentsView, pnDados);
    spbLimpaProprietario = fgBotaoFerramenta("spbLimpaProprietario", QStringLiteral("Limpa quem administra"),
                                             QStyle::SP_DialogResetButton, pnDados);
    DBEdit1 = editor("DBEdit1", 64, pnDados, true);
    DBEdit2 = editor("DBEdit2", 64, pnDados, true);
    DBEdit7 = fone("DBEdit7", pnDados);
    DBEdit8 = fone("DBEdit8", pnDados);
    DBEdit9 = fone("DBEdit9", pnDados);
    DBEdit10 = editor("DBEdit10", 64, pnDados, true);
    DBEdit11 = editor("DBEdit11", 225, pnDados);
    // Turns the e-mail address to lower case as it is typed. textEdited fires for the user's
    // typing but not for setText, so the handler does not call itself. setText moves the cursor to
    // the end, hence the position is saved and put back; otherwise a capital typed in the middle
    // would throw the cursor out of place.
    connect(DBEdit11, &QLineEdit::textEdited, DBEdit11, [this](const QString &t) {
        if (t != t.toLower()) {
            const int pos = DBEdit11->cursorPosition();
            DBEdit11->setText(t.toLower());
            DBEdit11->setCursorPosition(pos);
        }
    });
    DBEdit12 = editor("DBEdit12", 225, pnDados, true);
    DBEdit3 = editor("DBEdit3", 0, pnDados);
    DBEdit4 = editor("DBEdit4", 0, pnDados);
    lbTaxaLixo = rotulo(QStringLiteral("Taxa de Lixo"), pnDados);
    lbTaxaLixo->setObjectName(QStringLiteral("lbTaxaLixo"));
    DBEdit5 = editor("DBEdit5", 0, pnDados);
    DBEdit6 = editor("DBEdit6", 0, pnDados);
    DBEdit13 = editor("DBEdit13", 0, pnDados);
    DBEdit14 = editor("DBEdit14", 0, pnDados);
    dbrgrMesReferencia = new RadioGroup(QStringLiteral("mês referência:"), pnDados);
    dbrgrMesReferencia->setObjectName(QStringLiteral("dbrgrMesReferencia"));
    dbrgrMesReferencia->setItems({QStringLiteral("Mês Anterior"), QStringLiteral("Mês Corrente")});
    dbrgrMesRefPgto = new RadioGroup(QStringLiteral("mês ref. pgto:"), pnDados);
    dbrgrMesRefPgto->setObjectName(QStringLiteral("dbrgrMesRefPgto"));
    dbrgrMesRefPgto->setItems({QStringLiteral("mês corrente"), QStringLiteral("mês posterior")});

    // The two radio groups are missing here on purpose of their numbering: the record counts from
    // 1 and the group from 0, which the lambda below and mostraRadios convert.
    const std::pair<QWidget *, const char *> ligacoes[] = {
        {DBEdit1, "CDM_NOM"},          {DBEdit2, "CDM_NOM_SIND"},     {DBEdit7, "CDM_DES_FON_1"},
        {DBEdit8, "CDM_DES_FON_2"},    {DBEdit9, "CDM_DES_CEL"},      {DBEdit10, "CDM_NOM_CONT"},
        {DBEdit11, "CDM_DES_MAIL_CONT"}, {DBEdit12, "CDM_DES_END"},   {DBEdit3, "CDM_VAL"},
        {DBEdit4, "CDM_VAL_TAX_ADM"},  {DBEdit5, "CDM_VAL_TAX_LIXO"}, {DBEdit6, "CDM_NUM_DIA_VENC"},
        {DBEdit13, "CDM_DIA_REF_PGTO"}, {DBEdit14, "CDM_VAL_DES_PONT"},
    };
    for (const auto &[w, campo] : ligacoes)
        binder->bind(w, QLatin1String(campo));
    // Writes the chosen option to the record as its index plus one: "Mês Corrente" is item 1 and
    // is stored as 2. Nothing is written while mostraRadios is setting the groups, when no option
    // is chosen (index -1) or when the query is closed.
    const auto radio = [this](RadioGroup *grupo, const char *campo) {
        connect(grupo, &RadioGroup::itemIndexChanged, this, [this, campo](int indice) {
            if (m_mostrando || indice < 0 || !qryPrincipal.active())
                return;
            // A value can be set only on a record being edited or inserted, so a record that is
            // just being browsed goes into edit first.
            if (qryPrincipal.state() == DataSet::State::Browse)
                qryPrincipal.edit();
            qryPrincipal.setValue(QLatin1String(campo), indice + 1);
        });
    };
    radio(dbrgrMesReferencia, "CDM_TIP_REF");
    radio(dbrgrMesRefPgto, "CDM_TIP_REF_PGTO");

    // ---- layout: the condominium, its contacts, what it charges and what it is paid
    auto *quemAdm = new QHBoxLayout;
    quemAdm->addWidget(medQuemAdm, 1);
    quemAdm->addWidget(sbtPesquisaProprietarios);
    quemAdm->addWidget(spbLimpaProprietario);

    auto *grade = new QGridLayout;
    int linha = 0;
    // Puts a label and its box side by side on the current row, at `coluna` and the column after
    // it. `linha` is captured by reference, so each ++linha between the calls moves the next pair
    // down; a second pair on the same row passes 2.
    const auto poe = [&](const QString &texto, QWidget *w, int coluna = 0) {
        QLabel *l = rotulo(texto, pnDados);
        l->setBuddy(w);
        grade->addWidget(l, linha, coluna);
        grade->addWidget(w, linha, coluna + 1);
    };
    QLabel *lbNome = rotulo(QStringLiteral("Nome:"), pnDados);
    lbNome->setBuddy(DBEdit1);
    grade->addWidget(lbNome, linha, 0);
    // Spans columns 1 to 3, the width of the two pairs on the other rows.
    grade->addWidget(DBEdit1, linha, 1, 1, 3);
    ++linha;
    grade->addWidget(rotulo(QStringLiteral("Quem administra"), pnDados), linha, 0);
    grade->addLayout(quemAdm, linha, 1, 1, 3);
    ++linha;
    poe(QStringLiteral("Nome do Síndico"), DBEdit2);
    poe(QStringLiteral("Nome do Contato"), DBEdit10, 2);
    ++linha;
    poe(QStringLiteral("Fone 1"), DBEdit7);
    poe(QStringLiteral("Fone 2"), DBEdit8, 2);
    ++linha;
    poe(QStringLiteral("Celular"), DBEdit9);
    poe(QStringLiteral("E-mail de Contato"), DBEdit11, 2);
    ++linha;
    QLabel *lbEndereco = rotulo(QStringLiteral("Endereço do Condomínio"), pnDados);
    lbEndereco->setBuddy(DBEdit12);
    grade->addWidget(lbEndereco, linha, 0);
    grade->addWidget(DBEdit12, linha, 1, 1, 3);
    ++linha;
    poe(QStringLiteral("Valor do Condomínio"), DBEdit3);
    poe(QStringLiteral("Taxa de Adm."), DBEdit4, 2);
    ++linha;
    // Placed without poe because the label has to be a member, to be hidden together with its box.
    grade->addWidget(lbTaxaLixo, linha, 0);
    grade->addWidget(DBEdit5, linha, 1);
    lbTaxaLixo->setBuddy(DBEdit5);
    poe(QStringLiteral("Valor Desc. Pontualidade"), DBEdit14, 2);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    // The receiving and the paying side: a day with its label over the month radio group.
    const auto grupoDoDia = [this](const QString &titulo, const QString &nome, const QString &textoDia, QWidget *dia,
                                   QWidget *mes) {
        auto *grupo = new QGroupBox(titulo, pnDados);
        grupo->setObjectName(nome);
        auto *l = new QGridLayout(grupo);
        QLabel *lbDia = rotulo(textoDia, grupo);
        lbDia->setBuddy(dia);
        l->addWidget(lbDia, 0, 0);
        // Adding the box to this layout makes the group its parent instead of pnDados. The group
        // is itself a child of pnDados, so disabling the panel for a view still reaches the box.
        l->addWidget(dia, 0, 1);
        l->addWidget(mes, 1, 0, 1, 2);
        return grupo;
    };
    auto *receber = grupoDoDia(QStringLiteral("Dados condominio a receber"), QStringLiteral("grbReceber"),
                               QStringLiteral("Dia venc. Boleto"), DBEdit6, dbrgrMesReferencia);
    auto *pagar = grupoDoDia(QStringLiteral("Dados condomínio a pagar"), QStringLiteral("grbPagar"),
                             QStringLiteral("Dia ref. pgto"), DBEdit13, dbrgrMesRefPgto);
    auto *caixas = new QHBoxLayout;
    caixas->addWidget(receber);
    caixas->addWidget(pagar);

    auto *dados = new QVBoxLayout(pnDados);
    dados->setContentsMargins(0, 0, 0, 0);
    dados->addLayout(grade);
    dados->addLayout(caixas);

    // The garbage tax is the condominium's own only where the agency keeps it apart.
    lbTaxaLixo->setVisible(gPr3TipTaxLixoSeparadoCond);
    // The hidden box stays bound to CDM_VAL_TAX_LIXO. The setting is read once, when the window is
    // built.
    DBEdit5->setVisible(gPr3TipTaxLixoSeparadoCond);

    fgOrdemTabulacao({DBEdit1, sbtPesquisaProprietarios, spbLimpaProprietario, DBEdit2, DBEdit10, DBEdit7, DBEdit8,
                      DBEdit9, DBEdit11, DBEdit12, DBEdit3, DBEdit4, DBEdit5, DBEdit14, DBEdit6, dbrgrMesReferencia,
                      DBEdit13, dbrgrMesRefPgto, bbtOk, bbtGravar, bbtCancelar});

    connect(sbtPesquisaProprietarios, &QToolButton::clicked, this, &TfrmCadastroCondominios::sbtPesquisaProprietariosClick);
    connect(spbLimpaProprietario, &QToolButton::clicked, this, &TfrmCadastroCondominios::spbLimpaProprietarioClick);
    resize(640, 420);
}

TfrmCadastroCondominios::~TfrmCadastroCondominios() = default;

// Shows the two stored month codes in the radio groups, the reverse of the handlers set in the
// constructor.
void TfrmCadastroCondominios::mostraRadios()
{
    // Setting an index can fire the change handlers, which would write the value back and put a
    // record that is only shown into edit.
    m_mostrando = true;
    const auto indice = [this](const char *campo) {
        const int v = qryPrincipal.active() ? qryPrincipal.value(QLatin1String(campo)).toInt() : 0;
        // 1 and 2 become items 0 and 1; an empty field, an inactive query or another number gives
        // -1, no option chosen.
        return v == 1 || v == 2 ? v - 1 : -1;
    };
    dbrgrMesReferencia->setItemIndex(indice("CDM_TIP_REF"));
    dbrgrMesRefPgto->setItemIndex(indice("CDM_TIP_REF_PGTO"));
    m_mostrando = false;
}

// Loads the record named by IsnCondominio and prepares the window for the operation. It can be
// called again on the same window, as bbtGravarClick does, so whatever the last record left behind
// is reset first. A database error is reported and the window goes on with the query as it stands;
// if it is closed, mostraRadios shows no choice and GravaRegistro refuses to save.
void TfrmCadastroCondominios::IniciaOperacao(int operacao)
{
    m_operacao = operacao;
    pnDados->setEnabled(true);
    medQuemAdm->clear();
    // A key left from the previous record would be saved as the manager of the next one.
    medQuemAdm->setProperty("Tag", 0);
    try {
        qryPrincipal.close();
        qryPrincipal.param(QStringLiteral("pCdmIsn")) = IsnCondominio;
        qryPrincipal.open();
        // Fills in the name only and leaves the Tag at 0, so GravaRegistro does not take the
        // stored manager for a new pick.
        const auto mostraGestor = [this] {
            const int pesIsn = qryPrincipal.value(QStringLiteral("PES_ISN")).toInt();
            if (pesIsn > 0)
                medQuemAdm->setText(fgPegaNomePessoa(pesIsn));
        };
        switch (operacao) {
        case opVisualizacao:
            stxOperacao->setText(QStringLiteral("VISUALIZAÇÃO"));
            // Only an inclusion can save and go on to another record; the view and the alteration
            // keep this button off.
            bbtGravar->setEnabled(false);
            mostraGestor();
            pnDados->setEnabled(false);
            break;
        case opAlteracao:
            stxOperacao->setText(QStringLiteral("ALTERAÇÃO"));
            bbtGravar->setEnabled(false);
            mostraGestor();
            qryPrincipal.edit();
            // Kept for GravaRegistro, which compares it with the value saved to find out whether
            // the linked properties may need the new one.
            m_valorAnterior = qryPrincipal.value(QStringLiteral("CDM_VAL")).value<Currency>();
            break;
        // Whatever is neither a view nor an alteration is handled as an inclusion.
        default:
            stxOperacao->setText(QStringLiteral("INCLUSAO"));
            bbtGravar->setEnabled(true);
            qryPrincipal.append();
            break;
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // Runs after the query has reached its final state, so that the editors show the loaded row or
    // the new one just appended.
    binder->refresh();
    mostraRadios();
    if (operacao != opVisualizacao)
        DBEdit1->setFocus();
}

// Stores the record in steps: key, manager, required check, post, then the offer to update the
// properties. The typed text has to be in the record already, which is why bbtGravarClick commits
// the binder first. A view and a closed query are turned away at once.
bool TfrmCadastroCondominios::GravaRegistro()
{
    if (m_operacao == opVisualizacao || !qryPrincipal.active())
        return false;
    // Taken before the post, which ends the insert state; the error handler needs it to tell an
    // inclusion from an alteration.
    const bool inclusao = qryPrincipal.state() == DataSet::State::Insert;
    try {
        if (qryPrincipal.state() == DataSet::State::Browse)
            qryPrincipal.edit();
        // The key is asked for at the moment of saving, not when the window opens. The record
        // stays in insert state after a failed attempt, so the next try asks for another number.
        if (qryPrincipal.state() == DataSet::State::Insert)
            qryPrincipal.setValue(QStringLiteral("CDM_ISN"), fgPegaProximoIsn(QStringLiteral("CDM")));
        // A manager picked now; clearing the box leaves a stored one in place.
        const int gestor = medQuemAdm->property("Tag").toInt();
        if (gestor > 0)
            qryPrincipal.setValue(QStringLiteral("PES_ISN"), gestor);
        // Checked before the post, so a missing name leaves the record in edit and the user can
        // complete it.
        if (!fgVerificaCamposObrigatorios(qryPrincipal.fields())) {
            fgGravaLog(fgCarimbo() + QStringLiteral(" Cadastro de Condomínios: campo obrigatório não informado"));
            return false;
        }
        qryPrincipal.post();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, inclusao ? 0 : 1);
        return false;
    }

    if (m_operacao == opAlteracao) {
        const Currency valor = qryPrincipal.value(QStringLiteral("CDM_VAL")).value<Currency>();
        // Asked only when the amount differs from the one last loaded or copied, for example
        // 350.00 changed to 380.00. "No" is the default, because a yes overwrites the value in
        // every linked property.
        if (valor != m_valorAnterior
            && ui::ask(QStringLiteral(
                           "Houve alteração no valor do condomínio. Deseja atualizar os valores de condomínio dos imóveis vinculados?"),
                       QStringLiteral("Atenção !!"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
                   == ui::Answer::Yes) {
            // Moves only after a yes. After a no, the next save in the same window still compares
            // with the old value and asks again.
            m_valorAnterior = valor;
            if (AtualizaValorCondominioImoveis(valor))
                fgMostraMensagem(QStringLiteral("Valores de condominio atualizados com sucesso !!"),
                                 QStringLiteral("Atualização OK"), 1);
        }
        // The record stays ready for another change while the window is open.
        qryPrincipal.edit();
    }
    return true;
}

// A single statement overwrites imo_val_cdm in each row of tab_imo linked to the condominium,
// whatever amount it held. It runs after the condominium itself has been posted.
bool TfrmCadastroCondominios::AtualizaValorCondominioImoveis(Currency valor)
{
    try {
        PoolQuery q;
        // The query comes from a pool, so it is closed and its parameters cleared before it gets
        // its own text.
        q->close();
        q->clearParams();
        q->sql(QStringLiteral(" Update tab_imo set imo_val_cdm = :pValCdm  where cdm_isn = :pCdmIsn "));
        q->param(QStringLiteral("pValCdm")) = valor;
        // The key is read from the record on screen and not from IsnCondominio.
        q->param(QStringLiteral("pCdmIsn")) = qryPrincipal.value(QStringLiteral("CDM_ISN")).toInt();
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        // The condominium stays stored; the user learns that its properties were not changed.
        fgRegistraErroBanco(e, 1);
        return false;
    }
}

// In a view GravaRegistro answers false, which means "keep the window open"; OK therefore accepts
// directly there and leaves the saving path to the base class.
void TfrmCadastroCondominios::bbtOkClick()
{
    if (m_operacao == opVisualizacao) {
        accept();
        return;
    }
    TfrmCadPadrao::bbtOkClick();
}

void TfrmCadastroCondominios::bbtGravarClick()
{
    // The order of the tests counts: commit moves the editors' text into the record before
    // GravaRegistro stores it, and a refusal by either leaves the window as it is.
    if (m_operacao == opVisualizacao || !binder->commit() || !GravaRegistro())
        return;
    // The next record starts from the same key as a window just built, and IniciaOperacao empties
    // the manager and appends a new row.
    IsnCondominio = -1;
    IniciaOperacao(opInclusao);
}

// Needs the right "TFR_LOCPES". The name and the key are set together, and the record's PES_ISN is
// left alone until GravaRegistro. When nobody is chosen, both stay as they were.
void TfrmCadastroCondominios::sbtPesquisaProprietariosClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    if (const auto pessoa = fgEscolhePessoa(this, false)) {
        medQuemAdm->setText(pessoa->nome);
        medQuemAdm->setProperty("Tag", pessoa->chave);
    }
}

// Empties the box and forgets a key picked in this window; the record itself is not changed here.
// An empty box has nothing to undo.
void TfrmCadastroCondominios::spbLimpaProprietarioClick()
{
    if (medQuemAdm->text().isEmpty())
        return;
    medQuemAdm->clear();
    medQuemAdm->setProperty("Tag", 0);
}
