/*
 * Edits one user in a modal window, from permission check to saved row. The constructor only
 * builds and wires widgets; the data arrives on first show, when FormActivate clears the fields
 * and, in mode 1, reads the user and his functions. While the window is open the widgets hold the
 * state: the person's key sits in the "tag" property of edtNome, the flags in m_marcas by column
 * name, the functions in the items of lsvJanelas. Salva validates, gathers all of this into a
 * DadosUsuario and passes it to fgGravaUsuario with the list. Modo and UsuIsn must be set before
 * the window is shown.
 */
#include "people/users/users_window.h"

#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/search/person_choice.h"
#include "people/users/window_permissions_search.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The buddy is a pointer to the editor, so the editors are created before the layout block that
// calls this.
QLabel *rotulo(const QString &texto, QWidget *editor, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(editor);
    return l;
}

// Group errors go to the log without a box, so the window stays usable when a group list cannot be
// read.
void logaErroGrupos(const std::exception &e)
{
    fgGravaLog(fgCarimbo() + QStringLiteral(" .. Erro carregando grupos de usuários .. ") + QString::fromUtf8(e.what()));
}

} // namespace

// Nothing is read from the database here, because Modo and UsuIsn are set by the caller after
// construction. The order of the blocks matters: the editors come before the layouts that place
// them, and the flag boxes before the connection that looks one of them up with Marca.
TFR_CADUSU::TFR_CADUSU(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("FR_CADUSU"));
    setWindowTitle(QStringLiteral("Cadastro de  usuários"));

    // The person.
    edtNome = fgEditorRegistro("edtNome", 60, this);
    // The name cannot be typed: it comes from the person search or from the loaded user, together
    // with the key in "tag". Key 0 means that no person is chosen.
    edtNome->setReadOnly(true);
    edtNome->setProperty("tag", 0);
    spbLocalizaPessoa = new QToolButton(this);
    spbLocalizaPessoa->setObjectName(QStringLiteral("spbLocalizaPessoa"));
    spbLocalizaPessoa->setToolTip(QStringLiteral("Localiza pessoa"));
    spbLocalizaPessoa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spbLimpaNome = new QToolButton(this);
    spbLimpaNome->setObjectName(QStringLiteral("spbLimpaNome"));
    spbLimpaNome->setToolTip(QStringLiteral("Limpa o campo nome"));
    spbLimpaNome->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    // Qt::WidgetShortcut limits both keys to the time edtNome has the focus. They call the slots
    // without going through the buttons, so the handlers test isEnabled themselves; otherwise
    // Ctrl+L could change the person of an existing user, for whom FormActivate disables the
    // buttons.
    auto *localiza = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), edtNome, nullptr, nullptr, Qt::WidgetShortcut);
    auto *limpa = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), edtNome, nullptr, nullptr, Qt::WidgetShortcut);
    connect(localiza, &QShortcut::activated, this, [this] {
        if (spbLocalizaPessoa->isEnabled())
            spbLocalizaPessoaClick();
    });
    connect(limpa, &QShortcut::activated, this, [this] {
        if (spbLimpaNome->isEnabled())
            spbLimpaNomeClick();
    });
    connect(spbLocalizaPessoa, &QToolButton::clicked, this, [this] { spbLocalizaPessoaClick(); });
    connect(spbLimpaNome, &QToolButton::clicked, this, [this] { spbLimpaNomeClick(); });

    // Logon, description, password, group.
    edtLogon = fgEditorRegistro("edtLogon", 20, this);
    fgEditaEmMaiusculas(edtLogon);
    edtDescricao = fgEditorRegistro("edtDescricao", 50, this);
    fgEditaEmMaiusculas(edtDescricao);
    edtSenha = fgEditorRegistro("edtSenha", 30, this);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtConfirmacao = fgEditorRegistro("edtConfirmacao", 30, this);
    edtConfirmacao->setEchoMode(QLineEdit::Password);
    edtConfirmacao->setEnabled(false);
    edtConfirmacao->installEventFilter(this);
    // textEdited fires for typing but not for clear() or setText(), so Limpa can empty the
    // password and leave the confirmation disabled.
    connect(edtSenha, &QLineEdit::textEdited, this, [this] { edtConfirmacao->setEnabled(true); });
    cmbGrupo = new QComboBox(this);
    cmbGrupo->setObjectName(QStringLiteral("cmbGrupo"));
    // activated fires when the user picks an entry, not when code sets the index. Filling the
    // combo in CarregaGrupos therefore does not replace the functions being shown.
    connect(cmbGrupo, &QComboBox::activated, this, &TFR_CADUSU::cmbGrupoChange);

    auto *dados = new QGridLayout;
    dados->addWidget(rotulo(QStringLiteral("Nome"), edtNome, this), 0, 0);
    auto *linhaNome = new QHBoxLayout;
    linhaNome->addWidget(edtNome, 1);
    linhaNome->addWidget(spbLocalizaPessoa);
    linhaNome->addWidget(spbLimpaNome);
    dados->addLayout(linhaNome, 0, 1, 1, 3);
    dados->addWidget(rotulo(QStringLiteral("Logon"), edtLogon, this), 1, 0);
    dados->addWidget(edtLogon, 1, 1);
    dados->addWidget(rotulo(QStringLiteral("Grupo"), cmbGrupo, this), 1, 2);
    dados->addWidget(cmbGrupo, 1, 3);
    dados->addWidget(rotulo(QStringLiteral("Descrição"), edtDescricao, this), 2, 0);
    dados->addWidget(edtDescricao, 2, 1, 1, 3);
    dados->addWidget(rotulo(QStringLiteral("Senha"), edtSenha, this), 3, 0);
    dados->addWidget(edtSenha, 3, 1);
    dados->addWidget(rotulo(QStringLiteral("Confirmação"), edtConfirmacao, this), 3, 2);
    dados->addWidget(edtConfirmacao, 3, 3);
    // The editor columns share the spare width; the label columns 0 and 2 keep their natural size.
    dados->setColumnStretch(1, 1);
    dados->setColumnStretch(3, 1);

    // Roles and authorisations.
    auto caixa = [this](const char *nome, const QString &titulo, const std::vector<MarcaUsuario> &marcas, int colunas) {
        auto *g = new QGroupBox(titulo, this);
        g->setObjectName(QLatin1String(nome));
        auto *grade = new QGridLayout(g);
        int i = 0;
        for (const MarcaUsuario &m : marcas) {
            QCheckBox *c = fgMarcaRegistro(m.nomeObjeto, QString::fromUtf8(m.texto), g);
            m_marcas.insert(QLatin1String(m.coluna), c);
            grade->addWidget(c, i / colunas, i % colunas);
            ++i;
        }
        return g;
    };
    gbEspecializacao = caixa("gbEspecializacao", QStringLiteral("Especialização"), fgMarcasEspecializacao(), 4);
    gbAutoriza = caixa("gbAutoriza", QStringLiteral("Autoriza"), fgMarcasAutorizacao(), 3);
    MenuMarcas(gbEspecializacao, "pmnuEspecializacao");
    MenuMarcas(gbAutoriza, "pmnuAutoriza");
    lblNomePalm = new QLabel(QStringLiteral("Nome do Palmtop que utiliza"), this);
    lblNomePalm->setObjectName(QStringLiteral("lblNomePalm"));
    edtNomePalm = fgEditorRegistro("edtNomePalm", 64, this);
    lblNomePalm->setBuddy(edtNomePalm);
    lblNomePalm->setEnabled(false);
    edtNomePalm->setEnabled(false);
    // The palmtop name follows this flag, also when FormActivate or Limpa changes the box from
    // code, since toggled reports those changes too. The constructor disables the field beforehand
    // because an unticked box that stays unticked emits nothing.
    connect(Marca("USU_TIP_USU_VIS"), &QCheckBox::toggled, this, [this](bool marcado) {
        lblNomePalm->setEnabled(marcado);
        edtNomePalm->setEnabled(marcado);
    });
    auto *palm = new QHBoxLayout;
    palm->addWidget(lblNomePalm);
    palm->addWidget(edtNomePalm, 1);

    // The functions.
    lsvJanelas = new QTreeWidget(this);
    lsvJanelas->setObjectName(QStringLiteral("lsvJanelas"));
    lsvJanelas->setRootIsDecorated(false);
    lsvJanelas->setHeaderLabels({QStringLiteral("Módulos e Permissões autorizados para acesso")});
    spbAdiciona = new QToolButton(this);
    spbAdiciona->setObjectName(QStringLiteral("spbAdiciona"));
    spbAdiciona->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    spbRemove = new QToolButton(this);
    spbRemove->setObjectName(QStringLiteral("spbRemove"));
    spbRemove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    for (QToolButton *b : {spbAdiciona, spbRemove}) {
        b->hide();
        b->setEnabled(false);
    }
    connect(spbAdiciona, &QToolButton::clicked, this, [this] { spbAdicionaClick(); });
    connect(spbRemove, &QToolButton::clicked, this, [this] { spbRemoveClick(); });
    auto *botoesLista = new QVBoxLayout;
    botoesLista->addWidget(spbAdiciona);
    botoesLista->addWidget(spbRemove);
    botoesLista->addStretch();
    auto *lista = new QHBoxLayout;
    lista->addWidget(lsvJanelas, 1);
    lista->addLayout(botoesLista);

    bbtOK = fgBotaoRegistro("bbtOK", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, this);
    bbtGravar = fgBotaoRegistro("bbtGravar", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, this);
    bbtGravar->setToolTip(QStringLiteral("Grava e Continua"));
    bbtCancelar = fgBotaoRegistro("bbtCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    connect(bbtGravar, &QPushButton::clicked, this, [this] { bbtGravarClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOK);
    botoes->addWidget(bbtGravar);
    botoes->addWidget(bbtCancelar);

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(dados);
    tudo->addWidget(gbEspecializacao);
    tudo->addLayout(palm);
    tudo->addWidget(gbAutoriza);
    // The function list has the only stretch factor in this column, so it takes the extra height
    // when the window grows.
    tudo->addLayout(lista, 1);
    tudo->addLayout(botoes);
    resize(640, 600);

    // Each call continues from the widget that ended the previous one; setTabOrder needs the pairs
    // in this sequence to form one chain.
    setTabOrder(edtNome, edtLogon);
    setTabOrder(edtLogon, cmbGrupo);
    setTabOrder(cmbGrupo, edtDescricao);
    setTabOrder(edtDescricao, edtSenha);
    setTabOrder(edtSenha, edtConfirmacao);
}

// Gives a flag box a context menu that ticks, unticks or inverts its check boxes through
// fgMarcaCheckBoxes with 1, 2 or 3. The menu is a child of the box and is destroyed with it. The
// click position comes in the box's coordinates, hence mapToGlobal before popup.
QMenu *TFR_CADUSU::MenuMarcas(QGroupBox *grupo, const char *nome)
{
    auto *menu = new QMenu(grupo);
    menu->setObjectName(QLatin1String(nome));
    menu->addAction(QStringLiteral("&Marcar todos"), grupo, [grupo] { fgMarcaCheckBoxes(1, grupo); });
    menu->addAction(QStringLiteral("&Desmarcar todos"), grupo, [grupo] { fgMarcaCheckBoxes(2, grupo); });
    menu->addAction(QStringLiteral("&Inverter marcações"), grupo, [grupo] { fgMarcaCheckBoxes(3, grupo); });
    grupo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grupo, &QWidget::customContextMenuRequested, menu,
            [menu, grupo](const QPoint &p) { menu->popup(grupo->mapToGlobal(p)); });
    return menu;
}

// A column that is in neither flag list gives a null pointer, so a caller with a new column name
// must first see it added to one of those lists.
QCheckBox *TFR_CADUSU::Marca(const char *coluna) const
{
    return m_marcas.value(QLatin1String(coluna));
}

// Rebuilds the functions from the list items, the reverse of MostraJanelas. The description is the
// item's text; key, name and group lie in Qt::UserRole, +1 and +2. A change to these roles must be
// made in both methods and in spbRemoveClick, which reads the group directly.
std::vector<clJanela> TFR_CADUSU::Janelas() const
{
    std::vector<clJanela> janelas;
    for (int i = 0; i < lsvJanelas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvJanelas->topLevelItem(i);
        clJanela j;
        j.Isn = item->data(0, Qt::UserRole).toInt();
        j.Nome = item->data(0, Qt::UserRole + 1).toString();
        j.Descricao = item->text(0);
        j.Grupo = item->data(0, Qt::UserRole + 2).toInt();
        janelas.push_back(std::move(j));
    }
    return janelas;
}

// Replaces the whole list. clear() deletes the old items, so no QTreeWidgetItem pointer taken
// earlier may be used after this call.
void TFR_CADUSU::MostraJanelas(const std::vector<clJanela> &janelas)
{
    lsvJanelas->clear();
    for (const clJanela &j : janelas) {
        auto *item = new QTreeWidgetItem(lsvJanelas, {j.Descricao});
        item->setData(0, Qt::UserRole, j.Isn);
        item->setData(0, Qt::UserRole + 1, j.Nome);
        item->setData(0, Qt::UserRole + 2, j.Grupo);
    }
}

// Fills the group combo and selects gruIsn. With 0 or less there is no key to look for, and the
// first entry is selected instead. A database error is logged and goes no further.
void TFR_CADUSU::CarregaGrupos(int gruIsn)
{
    try {
        Query q;
        q.sql(QStringLiteral("Select GRU_ISN, GRU_DES From TAB_GRU Order by GRU_DES "));
        fgCarregaCombo(q, cmbGrupo, 7, gruIsn > 0 ? gruIsn : 0);
        if (gruIsn <= 0)
            cmbGrupo->setCurrentIndex(0);
    } catch (const std::exception &e) {
        logaErroGrupos(e);
    }
}

// Qt sends a show event each time the window reappears; m_ativado keeps a later one from reloading
// the fields over what the user has typed.
void TFR_CADUSU::showEvent(QShowEvent *event)
{
    DialogoRegistro::showEvent(event);
    if (!m_ativado)
        FormActivate();
}

// Starts from empty fields in both modes. A new user needs just the groups and returns early, with
// the person buttons and Gravar enabled by Limpa. bbtGravarClick calls this again directly, so it
// must also work on a window already filled.
void TFR_CADUSU::FormActivate()
{
    m_ativado = true;
    Limpa();
    if (Modo != 1) {
        CarregaGrupos(0);
        return;
    }
    try {
        const DadosUsuario u = fgLeUsuario(UsuIsn);
        Query pessoa;
        pessoa.sql(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = :pPesIsn"));
        pessoa.param(QStringLiteral("pPesIsn")) = u.PesIsn;
        pessoa.open();
        // The name in TAB_PES takes precedence; the copy in the user row serves when the person's
        // row is not found.
        edtNome->setText(pessoa.eof() ? u.NomePessoa : pessoa.field(0).asString());
        edtNome->setProperty("tag", u.PesIsn);
        edtLogon->setText(u.Logon);
        edtDescricao->setText(u.Descricao);
        edtNomePalm->setText(u.NomePalm);
        // A box is ticked exactly when its column is among those read, so the order of the hash
        // does not matter.
        for (auto it = m_marcas.cbegin(); it != m_marcas.cend(); ++it)
            it.value()->setChecked(u.Marcadas.contains(it.key()));
        CarregaGrupos(u.GruIsn);
        if (u.GruIsn > 0) {
            // This inner catch keeps a failure in the group's functions to a log entry. Errors in
            // the other reads, the user's own functions included, reach the outer catch and are
            // reported by fgRegistraErroBanco.
            try {
                MostraJanelas(fgJanelasGrupo(u.GruIsn));
            } catch (const std::exception &e) {
                logaErroGrupos(e);
            }
        } else {
            MostraJanelas(fgJanelasUsuario(UsuIsn));
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // An existing user keeps his person, and Gravar is off because it goes on to a new user after
    // saving. These lines also run after a caught error.
    spbLocalizaPessoa->setEnabled(false);
    spbLimpaNome->setEnabled(false);
    bbtGravar->setEnabled(false);
}

// Brings the window back to the state of a new user. Unticking the boxes also disables the palmtop
// field through its toggled connection.
void TFR_CADUSU::Limpa()
{
    for (QLineEdit *e : {edtNome, edtLogon, edtDescricao, edtSenha, edtConfirmacao, edtNomePalm})
        e->clear();
    edtNome->setProperty("tag", 0);
    edtConfirmacao->setEnabled(false);
    for (QCheckBox *c : std::as_const(m_marcas))
        c->setChecked(false);
    lsvJanelas->clear();
    spbLocalizaPessoa->setEnabled(true);
    spbLimpaNome->setEnabled(true);
    bbtGravar->setEnabled(true);
}

// The constructor installs this filter on edtConfirmacao. The event is passed on to the base in
// either case, so the field still does its own focus handling.
bool TFR_CADUSU::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the confirmation with the password still empty: back to the password.
    if (watched == edtConfirmacao && event->type() == QEvent::FocusOut && !edtConfirmacao->text().isEmpty()
        && edtSenha->text().isEmpty()) {
        fgMostraMensagem(QStringLiteral("Digite a senha principal !!"), QStringLiteral("Atenção !!"), 2);
        edtSenha->setFocus();
    }
    return DialogoRegistro::eventFilter(watched, event);
}

// Checks in field order and stops at the first failure, with the focus on the field to correct.
// Names of blanks alone count as empty.
bool TFR_CADUSU::ValidaCampos()
{
    // Returns false so that a check can show its message, move the focus and end the validation in
    // one statement.
    auto recusa = [](const QString &texto, QWidget *campo) {
        ui::showPlain(texto);
        campo->setFocus();
        return false;
    };
    if (edtNome->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Favor informar o Nome do Usuário"), spbLocalizaPessoa);
    if (edtLogon->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Favor informar o Logon"), edtLogon);
    if (edtDescricao->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Favor informar a Descrição"), edtDescricao);
    // In mode 1, two empty password fields mean that the password stays as it is. If one of them
    // is filled, the full checks apply; a new user always goes through them.
    const bool senhaMantida = Modo == 1 && edtSenha->text().isEmpty() && edtConfirmacao->text().isEmpty();
    if (senhaMantida)
        return true;
    if (edtSenha->text().isEmpty())
        return recusa(QStringLiteral("Favor informar a senha"), edtSenha);
    // A disabled field cannot take the focus, so the password field gets it when the confirmation
    // is still disabled.
    if (edtConfirmacao->text().isEmpty())
        return recusa(QStringLiteral("Favor confirmar a senha"), edtConfirmacao->isEnabled() ? edtConfirmacao : edtSenha);
    // Compared as typed: a confirmation that differs only in letter case is refused too.
    if (edtSenha->text() != edtConfirmacao->text()) {
        fgMostraMensagem(QStringLiteral("Confirmação de senha inválida !!"), QStringLiteral("Erro !!"), 3);
        edtConfirmacao->setFocus();
        return false;
    }
    return true;
}

// Returns true only after fgGravaUsuario has succeeded. On a refusal or failure the fields stay as
// typed, passwords included, so the user can correct and try again.
bool TFR_CADUSU::Salva()
{
    if (!ValidaCampos())
        return false;
    DadosUsuario u;
    // Key 0 asks fgGravaUsuario for a new user; it puts the new key in u, from where it is copied
    // to UsuIsn after the save.
    u.UsuIsn = Modo == 1 ? UsuIsn : 0;
    u.PesIsn = edtNome->property("tag").toInt();
    u.NomePessoa = edtNome->text();
    u.Logon = edtLogon->text();
    u.Descricao = edtDescricao->text();
    u.GruIsn = fgPegaChaveCombo(cmbGrupo);
    u.NomePalm = edtNomePalm->text();
    for (auto it = m_marcas.cbegin(); it != m_marcas.cend(); ++it)
        if (it.value()->isChecked())
            u.Marcadas << it.key();
    // With nothing typed, SenhaCifrada stays without a value, which leaves the stored password
    // alone. An empty string would not mean the same, since the optional would then hold a value.
    if (!edtSenha->text().isEmpty())
        u.SenhaCifrada = fgCifraSenhaUsuario(edtSenha->text());
    if (!fgGravaUsuario(u, Janelas()))
        return false;
    UsuIsn = u.UsuIsn;
    edtSenha->clear();
    edtConfirmacao->clear();
    return true;
}

void TFR_CADUSU::bbtOKClick()
{
    if (Salva())
        accept();
}

// Saves and prepares the window for another new user. Salva has just set UsuIsn to the saved key,
// so mode and key are reset before FormActivate; the window stays open.
void TFR_CADUSU::bbtGravarClick()
{
    if (!Salva())
        return;
    Modo = 0;
    UsuIsn = 0;
    FormActivate();
    edtLogon->setFocus();
}

// Closing the search without a choice leaves the previous name and key untouched.
void TFR_CADUSU::spbLocalizaPessoaClick()
{
    const auto pessoa = fgEscolhePessoa(this);
    if (!pessoa)
        return;
    edtNome->setText(pessoa->Nome);
    edtNome->setProperty("tag", pessoa->PesIsn);
}

// Name and key are cleared together: ValidaCampos looks at the text and Salva at the key, so they
// must not drift apart.
void TFR_CADUSU::spbLimpaNomeClick()
{
    edtNome->clear();
    edtNome->setProperty("tag", 0);
}

// The chosen group's functions replace the whole list, the user's own entries included. They are
// read before MostraJanelas clears anything, so a database error leaves the list as it was.
// Choosing no group also leaves it unchanged.
void TFR_CADUSU::cmbGrupoChange(int)
{
    const int gruIsn = fgPegaChaveCombo(cmbGrupo);
    if (gruIsn <= 0)
        return;
    try {
        MostraJanelas(fgJanelasGrupo(gruIsn));
    } catch (const std::exception &e) {
        logaErroGrupos(e);
    }
}

// The picker leaves its choices in the global gJanelasEnviadas, which is used here only on OK but
// emptied in both cases, so that cancelled choices do not turn up next time.
void TFR_CADUSU::spbAdicionaClick()
{
    TfrmConsultaJanelasPermissoes picker(this);
    picker.MostraPainelEnvio = true;
    if (picker.ShowModal() == mrOk) {
        std::vector<clJanela> janelas = Janelas();
        for (clJanela j : gJanelasEnviadas) {
            // Compared by key against the growing list, so a function sent twice is also caught.
            // With 12 and 30 listed and 30 and 41 sent, 30 brings the warning and the result is
            // 12, 30, 41.
            const bool presente =
                std::any_of(janelas.begin(), janelas.end(), [&j](const clJanela &l) { return l.Isn == j.Isn; });
            if (presente) {
                fgMostraMensagem(QStringLiteral("Janela ou permissão já enviada !!"), QStringLiteral("Atenção !!"), 3);
                continue;
            }
            // An added function is the user's own; group 0 lets spbRemoveClick remove it later.
            j.Grupo = 0;
            janelas.push_back(j);
        }
        MostraJanelas(janelas);
    }
    gJanelasEnviadas.clear();
}

void TFR_CADUSU::spbRemoveClick()
{
    QTreeWidgetItem *item = lsvJanelas->currentItem();
    if (!item) {
        fgMostraMensagem(QStringLiteral("Selecione uma janela ou permissão da lista"), QStringLiteral("Atenção !!"), 1);
        return;
    }
    const int grupo = item->data(0, Qt::UserRole + 2).toInt();
    // An entry is protected only while its group is the one selected. Tagged 5, it is refused with
    // group 5 in the combo and can be removed with group 7; an entry tagged 0 can be removed under
    // any group.
    if (grupo > 0 && grupo == fgPegaChaveCombo(cmbGrupo)) {
        fgMostraMensagem(QStringLiteral("Não é possível excluir janela ou permissão correspondente ") + u'\r'
                             + QStringLiteral("ao grupo do usuário !!"),
                         QStringLiteral("Atenção !!"), 1);
        return;
    }
    // Deleting a QTreeWidgetItem takes it out of the tree, so Janelas() no longer returns it. The
    // stored rights change when the user is saved.
    if (ui::ask(QStringLiteral("Confirma exclusão de janela ou permissão selecionada?"), QStringLiteral("Atenção !!"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        == ui::Answer::Yes)
        delete item;
}

// Mode and key are set before exec(), since the first show event reads them. False covers both a
// denied right and a window closed without OK.
bool fgAbreCadastroUsuario(QWidget *dono, int modo, int usuIsn)
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_CADUSU"), true))
        return false;
    TFR_CADUSU janela(dono);
    janela.Modo = modo;
    janela.UsuIsn = usuIsn;
    return janela.exec() == QDialog::Accepted;
}
