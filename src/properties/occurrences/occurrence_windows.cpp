/*
 * Runs the dialogs for a property's occurrences: a list with its actions, and the record of one
 * occurrence. The list window loads its rows into `m_ocorrencias` on show, and each row carries
 * its index into that list, from which `Selecionada` finds the occurrence behind the buttons.
 * Adding or changing opens the record window, which takes its keys and `Operacao` (0 new, 1
 * change, 4 view) before it is shown, fills its fields in `IniciaOperacao`, and stores them in
 * `GravaOcorrencia` after `ValidaDados`. After the record window closes, or an occurrence is
 * deleted, cancelled or closed, the list is loaded again.
 */
#include "properties/occurrences/occurrence_windows.h"

#include "core/dates/dates.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/neighbours/prompts.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "people/reservations/reservation_pickers.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/title_panel.h"
#include "properties/occurrences/occurrence_mail.h"
#include "properties/reports/occurrences_report.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

namespace so = situacao_ocorrencia;
namespace no = natureza_ocorrencia;

// The natures the record window offers, in its combo's order.
constexpr int kNaturezasCombo[] = {no::RegistroSimples, no::Compromisso, no::VerificacaoCondominio};

// The reverse of `kNaturezasCombo`: VerificacaoCondominio gives 2, and `kNaturezasCombo[2]` gives
// it back. A nature added to one must be added to the other and to the combo's texts, at the same
// position.
int itemDaNaturezaOcorrencia(int natureza)
{
    switch (natureza) {
    case no::Compromisso:
        return 1;
    case no::VerificacaoCondominio:
        return 2;
    default:   // a request has no item: the first one shows
        return 0;
    }
}

// The button belongs to `pai`, whose style also supplies the icon, so `pai` must not be null.
QToolButton *botaoOcorrencia(QWidget *pai, const char *nome, const QString &texto, QStyle::StandardPixmap icone,
                             const QString &dica = QString())
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(64);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

// Keeps a memo within both columns of its text.
void limitaMemoOcorrencia(QPlainTextEdit *memo)
{
    // The memo is also the context of the connection, so the connection ends with it.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString texto = memo->toPlainText();
        if (texto.size() <= kTamanhoTextoOcorrencia)
            return;
        // Setting the text fires `textChanged` again; that nested call finds the size at the limit
        // and returns, so it does not loop. What is lost is the end of the text, even when the
        // user typed in the middle.
        memo->setPlainText(texto.left(kTamanhoTextoOcorrencia));
        memo->moveCursor(QTextCursor::End);
    });
}

} // namespace

// Any one of the three is enough: supervisor, director, or the specific right. It decides both
// whether the e-mail button opens and who may choose the responsible person.
bool fgPodeDirecionarOcorrencia()
{
    return fgVerificaTipoUsuario(flag_usuario::Supervisor) || fgVerificaTipoUsuario(flag_usuario::Diretor)
           || fgVerificaPermissao(QLatin1String(direitos::DirecionarOcorImovel), false);
}

// ---- the list of a property's occurrences --------------------------------------------------

TfrmControleOcorrenciasImovel::TfrmControleOcorrenciasImovel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmControleOcorrenciasImovel"));
    setWindowTitle(QStringLiteral("Controle de Ocorrências por Imóvel"));
    setModal(true);
    resize(1100, 480);

    // The position in this list is the nature's number, used as the index in `CarregaOcorrencias`,
    // so the order must not change on its own.
    m_iconesNatureza = {style()->standardIcon(QStyle::SP_FileIcon),
                        style()->standardIcon(QStyle::SP_MessageBoxQuestion),
                        style()->standardIcon(QStyle::SP_FileDialogContentsView),
                        style()->standardIcon(QStyle::SP_DirHomeIcon)};

    auto *topo = ui::titlePanel(this, QStringLiteral("pnlImovel"), QStringLiteral("stxImovel"), QString(), &stxImovel);

    spbNovo = botaoOcorrencia(this, "spbNovo", QStringLiteral("Novo"), QStyle::SP_FileDialogNewFolder);
    spbAlterar = botaoOcorrencia(this, "spbAlterar", QStringLiteral("Alterar"), QStyle::SP_FileDialogDetailedView);
    spbExcluir = botaoOcorrencia(this, "spbExcluir", QStringLiteral("Excluir"), QStyle::SP_TrashIcon);
    spbCancelar = botaoOcorrencia(this, "spbCancelar", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton,
                                  QStringLiteral("Cancelar registro de ocorrência selecionado"));
    spbEncerrar = botaoOcorrencia(this, "spbEncerrar", QStringLiteral("Encerrar"), QStyle::SP_DialogApplyButton,
                                  QStringLiteral("Encerrar registro de ocorrência selecionado"));
    spbImprimir = botaoOcorrencia(this, "spbImprimir", QStringLiteral("Imprimir"), QStyle::SP_FileDialogListView,
                                  QStringLiteral("Imprimir histórico de ocorrências"));
    spbEmail = botaoOcorrencia(this, "spbEmail", QStringLiteral("E-mail"), QStyle::SP_ArrowForward,
                               QStringLiteral("Enviar email da ocorrência para o responsável"));

    lsvOcorrencias = new QTreeWidget(this);
    lsvOcorrencias->setObjectName(QStringLiteral("lsvOcorrencias"));
    lsvOcorrencias->setRootIsDecorated(false);
    lsvOcorrencias->setAllColumnsShowFocus(true);
    lsvOcorrencias->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvOcorrencias->setHeaderLabels({QStringLiteral("Data e hora"), QStringLiteral("Descrição"),
                                     QStringLiteral("Situação"), QStringLiteral("Natureza"), QStringLiteral("Tipo"),
                                     QStringLiteral("Destinatário / Reponsável"), QStringLiteral("Parecer"),
                                     QStringLiteral("Cadastrado por")});
    // One width for each of the eight header labels. A new column needs a label, a width, the
    // loop's limit and a `setText` in `CarregaOcorrencias`.
    const int larguras[] = {140, 230, 90, 140, 110, 180, 150, 130};
    for (int i = 0; i < 8; ++i)
        lsvOcorrencias->setColumnWidth(i, larguras[i]);

    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    bbtFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto *botoes = new QHBoxLayout;
    for (QToolButton *b : {spbNovo, spbAlterar, spbExcluir, spbCancelar, spbEncerrar, spbImprimir, spbEmail})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(bbtFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topo);
    layout->addLayout(botoes);
    layout->addWidget(lsvOcorrencias, 1);
    layout->addLayout(rodape);

    connect(spbNovo, &QToolButton::clicked, this, &TfrmControleOcorrenciasImovel::spbNovoClick);
    connect(spbAlterar, &QToolButton::clicked, this, &TfrmControleOcorrenciasImovel::spbAlterarClick);
    connect(spbExcluir, &QToolButton::clicked, this, &TfrmControleOcorrenciasImovel::spbExcluirClick);
    connect(spbCancelar, &QToolButton::clicked, this, &TfrmControleOcorrenciasImovel::spbCancelarClick);
    connect(spbEncerrar, &QToolButton::clicked, this, &TfrmControleOcorrenciasImovel::spbEncerrarClick);
    connect(spbImprimir, &QToolButton::clicked, this, &TfrmControleOcorrenciasImovel::spbImprimirClick);
    connect(spbEmail, &QToolButton::clicked, this, &TfrmControleOcorrenciasImovel::spbEmailClick);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lsvOcorrencias, &QTreeWidget::itemSelectionChanged, this, &TfrmControleOcorrenciasImovel::AtualizaBotoes);
    // A double click follows the button's state, so it cannot open a record when "Alterar" is
    // disabled.
    connect(lsvOcorrencias, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (spbAlterar->isEnabled())
            spbAlterarClick();
    });
    AtualizaBotoes();
}

void TfrmControleOcorrenciasImovel::showEvent(QShowEvent *event)
{
    // Loading waits for the show event because `IsnImovel` is set after the constructor has run.
    QDialog::showEvent(event);
    CarregaOcorrencias();
}

void TfrmControleOcorrenciasImovel::CarregaOcorrencias()
{
    // Rows and `m_ocorrencias` are emptied together, since each row keeps an index into the list;
    // one left over from an earlier load would point at the wrong occurrence.
    lsvOcorrencias->clear();
    m_ocorrencias.clear();
    try {
        m_ocorrencias = fgCarregaOcorrenciasImovel(IsnImovel);
    } catch (const std::exception &e) {
        // A failed load is logged and leaves an empty list; the window stays open. The database
        // text is preferred, and the exception's own text is used when there is none.
        const QString bde = fgPegaTextoErroBDE(e);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando ocorrencias do imovel .. ")
                   + (bde.isEmpty() ? QString::fromUtf8(e.what()) : bde));
    }
    for (int i = 0; i < m_ocorrencias.size(); ++i) {
        const TOcorrenciaImovel &o = m_ocorrencias[i];
        auto *item = new QTreeWidgetItem(lsvOcorrencias);
        item->setText(0, o.Data.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        // The index into `m_ocorrencias`, read back by `Selecionada`. It stays right even if the
        // rows are shown in another order.
        item->setData(0, Qt::UserRole, i);
        item->setText(1, o.Descricao1);
        // The column shows `Descricao1` alone; the whole description is kept beside it as item
        // data.
        item->setData(1, Qt::UserRole, o.Descricao());
        item->setText(2, TOcorrenciaImovel::DescreveSituacao(o.Situacao));
        item->setText(3, TOcorrenciaImovel::DescreveNatureza(o.Natureza));
        item->setText(4, o.DescTipoOcorrencia);
        item->setText(5, o.NomeResponsavel);
        item->setText(6, o.Parecer1);
        item->setText(7, o.NomeCadastrante);
        // A nature outside the icon table simply gets no icon.
        if (o.Natureza >= 0 && o.Natureza < m_iconesNatureza.size())
            item->setIcon(0, m_iconesNatureza[o.Natureza]);
    }
    AtualizaBotoes();
}

// The pointer leads into `m_ocorrencias` and is valid until the next `CarregaOcorrencias`, which
// replaces that list. Handlers that go on to change or send the occurrence take a copy first. Null
// means that nothing is selected.
const TOcorrenciaImovel *TfrmControleOcorrenciasImovel::Selecionada() const
{
    const QList<QTreeWidgetItem *> itens = lsvOcorrencias->selectedItems();
    if (itens.isEmpty())
        return nullptr;
    const int i = itens.first()->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < m_ocorrencias.size() ? &m_ocorrencias[i] : nullptr;
}

void TfrmControleOcorrenciasImovel::AtualizaBotoes()
{
    // Starts with these buttons off and opens just what the selection permits, so an early return
    // leaves a consistent state. A pending commitment of someone else, seen by a user who may
    // direct occurrences, opens all five; a finished occurrence opens change and delete.
    for (QToolButton *b : {spbAlterar, spbExcluir, spbCancelar, spbEncerrar, spbEmail})
        b->setEnabled(false);
    // Printing covers the whole list, so it depends on there being rows and not on a selection.
    spbImprimir->setEnabled(lsvOcorrencias->topLevelItemCount() > 0);
    const TOcorrenciaImovel *o = Selecionada();
    if (!o)
        return;
    spbAlterar->setEnabled(true);
    spbExcluir->setEnabled(true);
    if (o->Situacao == so::Pendente) {
        spbCancelar->setEnabled(true);
        spbEncerrar->setEnabled(true);
        // Three conditions beside the pending state: it is a commitment, its responsible person is
        // not the logged-in user, and the user may direct occurrences.
        spbEmail->setEnabled(o->Natureza == no::Compromisso && o->Responsavel != gPesIsnUsuario
                             && fgPodeDirecionarOcorrencia());
    }
    // Comes last because it overrides the pending case: a simple record cannot be cancelled or
    // closed, even while its state is pending.
    if (o->Natureza == no::RegistroSimples) {
        spbCancelar->setEnabled(false);
        spbEncerrar->setEnabled(false);
    }
}

void TfrmControleOcorrenciasImovel::AbreCadastro(int oimIsn, int operacao)
{
    // The keys and the operation must be set before `exec`, because the window reads them in its
    // first show event.
    TfrmCadastroOcorrenciasImovel cadastro(this);
    cadastro.IsnOcorrencia = oimIsn;
    cadastro.Operacao = operacao;
    cadastro.IsnImovel = IsnImovel;
    cadastro.exec();
    // "&Gravar" may have stored occurrences even when the window closes without OK.
    CarregaOcorrencias();
}

void TfrmControleOcorrenciasImovel::spbNovoClick()
{
    // -1 stands for an occurrence not stored yet; `IniciaOperacao` gives the new record the same
    // number.
    AbreCadastro(-1, 0);
}

void TfrmControleOcorrenciasImovel::spbAlterarClick()
{
    // Either right opens the record, but the result differs: with the edit right it opens for
    // change (1), with only the right to see it opens for viewing (4). With neither, a message is
    // shown and nothing opens.
    const bool edita = fgVerificaPermissao(QLatin1String(direitos::EditarOcorImoveis), false);
    if (!edita && !fgVerificaPermissao(QLatin1String(direitos::VerOcorImoveis), false)) {
        fgMostraMensagem(QStringLiteral("Você não tem permissão para editar nem para visualizar ocorrências de imóveis !!"),
                         QStringLiteral("Atenção !!"), 3);
        return;
    }
    if (const TOcorrenciaImovel *o = Selecionada())
        AbreCadastro(o->Isn, edita ? 1 : 4);
}

void TfrmControleOcorrenciasImovel::spbExcluirClick()
{
    if (!fgVerificaPermissao(QLatin1String(direitos::ExcluirOcorImoveis), true))
        return;
    const TOcorrenciaImovel *o = Selecionada();
    if (!o)
        return;
    if (ui::ask(QStringLiteral("Deseja excluir a ocorrência selecionada?"), QStringLiteral("Atenção !!"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    // Deletes through a copy, so the entry in `m_ocorrencias` is untouched if the deletion fails;
    // the list is read again only after success.
    TOcorrenciaImovel excluida = *o;
    if (excluida.ExcluiOcorrencia())
        CarregaOcorrencias();
}

// Shared by "Cancelar" and "Encerrar", which differ in the question and in the final call. The
// order is question, opinion, then storing; refusing either dialog leaves the occurrence as it
// was.
void TfrmControleOcorrenciasImovel::FinalizaSelecionada(bool cancela)
{
    const TOcorrenciaImovel *o = Selecionada();
    // Tests the pending state again and does not rely on the button having been disabled.
    if (!o || o->Situacao != so::Pendente)
        return;
    const QString pergunta = cancela ? QStringLiteral("Deseja cancelar a ocorrência selecionada?")
                                     : QStringLiteral("Deseja encerrar a ocorrência selecionada?");
    if (ui::ask(pergunta, QStringLiteral("Atenção!!"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    TOcorrenciaImovel ocorrencia = *o;
    TfrmSolicitacaoparecer parecer(this);
    if (parecer.exec() != QDialog::Accepted)
        return;
    ocorrencia.DefineParecer(parecer.memParecer->toPlainText());
    // The server's date at midnight, without the hour. It is set for closing as well as for
    // cancelling.
    ocorrencia.DataCancelamento = fgPegaDataServidor().startOfDay();
    const bool feito = cancela ? ocorrencia.CancelaOcorrencia() : ocorrencia.EncerraOcorrencia();
    if (feito)
        CarregaOcorrencias();
}

void TfrmControleOcorrenciasImovel::spbCancelarClick()
{
    FinalizaSelecionada(true);
}

void TfrmControleOcorrenciasImovel::spbEncerrarClick()
{
    FinalizaSelecionada(false);
}

void TfrmControleOcorrenciasImovel::spbImprimirClick()
{
    // The report is given the tree widget itself, so it works from the rows on screen and not from
    // a new query. `Lista` and `Imovel` must be set before `Prepara`, and the preview comes last.
    TfrmRelOcorrenciasImovel relatorio;
    relatorio.Lista = lsvOcorrencias;
    relatorio.Imovel = stxImovel->text();
    relatorio.Prepara();
    relatorio.qrpRelatorio.preview(this);
}

void TfrmControleOcorrenciasImovel::spbEmailClick()
{
    const TOcorrenciaImovel *o = Selecionada();
    if (!o)
        return;
    if (ui::ask(QStringLiteral("Deseja enviar e-mail para o responsável pelo compromisso?"), QStringLiteral("Atenção !!"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    // A copy, so that the sending does not depend on the list staying as it is.
    const TOcorrenciaImovel ocorrencia = *o;
    fgEnviaEmailOcorrencia(ocorrencia);
}

void fgAbreControleOcorrenciasImovel(QWidget *dono, int imoIsn, const QString &descricaoImovel)
{
    // The window lives on the stack and `exec` returns when it closes. The property's number has
    // to be set before that, since the show event loads with it.
    TfrmControleOcorrenciasImovel janela(dono);
    janela.IsnImovel = imoIsn;
    janela.stxImovel->setText(descricaoImovel);
    janela.exec();
}

// ---- the record of one occurrence -----------------------------------------------------------

TfrmCadastroOcorrenciasImovel::TfrmCadastroOcorrenciasImovel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCadastroOcorrenciasImovel"));
    setWindowTitle(QStringLiteral("Cadastro de Ocorrência de Imóvel"));
    setModal(true);
    resize(640, 520);

    auto *topo = ui::titlePanel(this, QStringLiteral("pnlOperacao"), QStringLiteral("stxOperacao"), QString(),
                                &stxOperacao);
    pnlCliente = new QWidget(this);
    pnlCliente->setObjectName(QStringLiteral("pnlCliente"));

    // Makes a titled group inside `pnlCliente`. Being children of that panel, the groups are all
    // disabled at once when the record is only viewed.
    const auto grupo = [this](const char *nome, const QString &titulo) {
        auto *g = new QGroupBox(titulo, pnlCliente);
        g->setObjectName(QLatin1String(nome));
        return g;
    };
    grbData = grupo("grbData", QStringLiteral("Data"));
    medData = new MaskEdit(QStringLiteral("99/99/9999"), grbData);
    medData->setObjectName(QStringLiteral("medData"));
    (new QHBoxLayout(grbData))->addWidget(medData);

    grbHora = grupo("grbHora", QStringLiteral("Hora"));
    medHora = new MaskEdit(QStringLiteral("99:99"), grbHora);
    medHora->setObjectName(QStringLiteral("medHora"));
    (new QHBoxLayout(grbHora))->addWidget(medHora);

    grbNatureza = grupo("grbNatureza", QStringLiteral("Natureza da ocorrência"));
    cbbNatureza = new QComboBox(grbNatureza);
    cbbNatureza->setObjectName(QStringLiteral("cbbNatureza"));
    // The items must keep the order of `kNaturezasCombo`: `GravaOcorrencia` uses the item's
    // position as the index into it.
    cbbNatureza->addItems({QStringLiteral("Registro Simples"), QStringLiteral("Compromisso"),
                           QStringLiteral("Verificação Condominio")});
    (new QHBoxLayout(grbNatureza))->addWidget(cbbNatureza);

    grbSituacao = grupo("grbSituacao", QStringLiteral("Situação"));
    stxSituacao = new QLabel(grbSituacao);
    stxSituacao->setObjectName(QStringLiteral("stxSituacao"));
    (new QHBoxLayout(grbSituacao))->addWidget(stxSituacao);

    grbDestinatario = grupo("grbDestinatario", QStringLiteral("Destinatário/Responsável"));
    edDestinatario = new QLineEdit(grbDestinatario);
    edDestinatario->setObjectName(QStringLiteral("edDestinatario"));
    // Typing is shut out, so the name changes only through `DefineDestinatario`, which sets the
    // person's number along with it.
    edDestinatario->setReadOnly(true);
    edDestinatario->setFocusPolicy(Qt::NoFocus);
    sbtPesquisaProprietarios = new QToolButton(grbDestinatario);
    sbtPesquisaProprietarios->setObjectName(QStringLiteral("sbtPesquisaProprietarios"));
    sbtPesquisaProprietarios->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    sbtPesquisaProprietarios->setToolTip(QStringLiteral("Pesquisar funcionário"));
    sbtPesquisaProprietarios->setFocusPolicy(Qt::StrongFocus);
    spbLimpaProprietario = new QToolButton(grbDestinatario);
    spbLimpaProprietario->setObjectName(QStringLiteral("spbLimpaProprietario"));
    spbLimpaProprietario->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    spbLimpaProprietario->setToolTip(QStringLiteral("Limpar"));
    spbLimpaProprietario->setFocusPolicy(Qt::StrongFocus);
    auto *linhaDest = new QHBoxLayout(grbDestinatario);
    linhaDest->addWidget(edDestinatario, 1);
    linhaDest->addWidget(sbtPesquisaProprietarios);
    linhaDest->addWidget(spbLimpaProprietario);

    grbTipOcor = grupo("grbTipOcor", QStringLiteral("Tipo da Ocorrência"));
    cbbTipOcor = new QComboBox(grbTipOcor);
    cbbTipOcor->setObjectName(QStringLiteral("cbbTipOcor"));
    (new QHBoxLayout(grbTipOcor))->addWidget(cbbTipOcor);

    grbDescricao = grupo("grbDescricao", QStringLiteral("Descrição"));
    memDescricao = new QPlainTextEdit(grbDescricao);
    memDescricao->setObjectName(QStringLiteral("memDescricao"));
    // Tab leaves the memo instead of entering a tab character; without this the keyboard order set
    // below would stop here.
    memDescricao->setTabChangesFocus(true);
    limitaMemoOcorrencia(memDescricao);
    (new QHBoxLayout(grbDescricao))->addWidget(memDescricao);

    grbParecer = grupo("grbParecer", QStringLiteral("Parecer"));
    memParecer = new QPlainTextEdit(grbParecer);
    memParecer->setObjectName(QStringLiteral("memParecer"));
    memParecer->setTabChangesFocus(true);
    limitaMemoOcorrencia(memParecer);
    (new QHBoxLayout(grbParecer))->addWidget(memParecer);

    auto *grade = new QGridLayout(pnlCliente);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(grbData, 0, 0);
    grade->addWidget(grbHora, 0, 1);
    grade->addWidget(grbNatureza, 0, 2);
    grade->addWidget(grbSituacao, 0, 3);
    grade->addWidget(grbDestinatario, 1, 0, 1, 3);
    grade->addWidget(grbTipOcor, 1, 3);
    grade->addWidget(grbDescricao, 2, 0, 1, 4);
    grade->addWidget(grbParecer, 3, 0, 1, 4);
    grade->setColumnStretch(2, 1);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(2, 2);
    grade->setRowStretch(3, 1);

    bbtOk = new QPushButton(QStringLiteral("&Ok"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bbtGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    bbtGravar->setObjectName(QStringLiteral("bbtGravar"));
    bbtGravar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bbtGravar->setToolTip(QStringLiteral("Grava e Continua"));
    // Keeps the buttons from becoming the dialog's default when another field has the focus; Enter
    // is used here to move between fields.
    for (QPushButton *b : {bbtOk, bbtCancelar, bbtGravar})
        b->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    botoes->addWidget(bbtGravar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topo);
    layout->addWidget(pnlCliente, 1);
    layout->addLayout(botoes);

    // This order serves Enter as well as Tab, because `keyPressEvent` moves on with
    // `focusNextChild`. A new field must be linked in here to be reached in its place.
    setTabOrder(medData, medHora);
    setTabOrder(medHora, cbbNatureza);
    setTabOrder(cbbNatureza, sbtPesquisaProprietarios);
    setTabOrder(sbtPesquisaProprietarios, spbLimpaProprietario);
    setTabOrder(spbLimpaProprietario, cbbTipOcor);
    setTabOrder(cbbTipOcor, memDescricao);
    setTabOrder(memDescricao, memParecer);
    setTabOrder(memParecer, bbtOk);
    setTabOrder(bbtOk, bbtCancelar);
    setTabOrder(bbtCancelar, bbtGravar);

    // `activated` fires for a choice by the user and not for `setCurrentIndex`, so filling the
    // form does not mark the nature as chosen. That mark decides whether a stored nature and
    // responsible person may be replaced.
    connect(cbbNatureza, &QComboBox::activated, this, [this] {
        m_naturezaEscolhida = true;
        cbbNaturezaClick();
    });
    // Choosing a type applies the same rules again but does not mark the nature as chosen.
    connect(cbbTipOcor, &QComboBox::activated, this, &TfrmCadastroOcorrenciasImovel::cbbNaturezaClick);
    connect(sbtPesquisaProprietarios, &QToolButton::clicked, this,
            &TfrmCadastroOcorrenciasImovel::sbtPesquisaProprietariosClick);
    connect(spbLimpaProprietario, &QToolButton::clicked, this,
            &TfrmCadastroOcorrenciasImovel::spbLimpaProprietarioClick);
    connect(bbtOk, &QPushButton::clicked, this, &TfrmCadastroOcorrenciasImovel::bbtOkClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbtGravar, &QPushButton::clicked, this, &TfrmCadastroOcorrenciasImovel::bbtGravarClick);
}

void TfrmCadastroOcorrenciasImovel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The form is filled on the first show only; a later show event would otherwise overwrite what
    // the user has typed.
    if (m_iniciado)
        return;
    m_iniciado = true;
    IniciaOperacao(Operacao);
    medData->setFocus();
}

void TfrmCadastroOcorrenciasImovel::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next field; the memos keep it for their line breaks.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget *foco = focusWidget();
        // Push buttons are left out so that Enter on one of them gets the dialog's normal handling
        // instead of moving the focus.
        if (foco != memDescricao && foco != memParecer && !qobject_cast<QPushButton *>(foco)) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Sets the person's number and the shown name together. The number is what gets stored and
// checked; 0 with an empty name means nobody, which `ValidaDados` refuses.
void TfrmCadastroOcorrenciasImovel::DefineDestinatario(int pesIsn, const QString &nome)
{
    m_tagDestinatario = pesIsn;
    edDestinatario->setText(nome);
}

// Fills the form for a new occurrence (0) or a stored one (1 to change, 4 to view). It runs on the
// first show and again after "Gravar", so it must undo whatever an earlier run set.
bool TfrmCadastroOcorrenciasImovel::IniciaOperacao(int operacao)
{
    m_naturezaEscolhida = false;
    pnlCliente->setEnabled(true);
    bbtGravar->setEnabled(true);
    // Opens the groups again, because the previous record in this window may have locked them
    // below.
    for (QGroupBox *g : {grbDescricao, grbTipOcor, grbNatureza, grbHora, grbData, grbDestinatario})
        g->setEnabled(true);

    if (operacao == 1 || operacao == 4) {
        stxOperacao->setText(QStringLiteral("Alteração"));
        m_ocorrencia = TOcorrenciaImovel();
        if (!m_ocorrencia.CarregaOcorrencia(IsnOcorrencia))
            return false;
        medData->setText(m_ocorrencia.Data.toString(QStringLiteral("dd/MM/yyyy")));
        medHora->setText(m_ocorrencia.Data.toString(QStringLiteral("hh:mm")));
        cbbNatureza->setCurrentIndex(itemDaNaturezaOcorrencia(m_ocorrencia.Natureza));
        stxSituacao->setText(TOcorrenciaImovel::DescreveSituacao(m_ocorrencia.Situacao));
        // A responsible person of 0 is not looked up; the field just stays empty.
        DefineDestinatario(m_ocorrencia.Responsavel,
                           m_ocorrencia.Responsavel > 0 ? fgPegaNomePessoa(m_ocorrencia.Responsavel) : QString());
        memDescricao->setPlainText(m_ocorrencia.Descricao());
        memParecer->setPlainText(m_ocorrencia.Parecer());
        if (operacao == 4) {
            stxOperacao->setText(QStringLiteral("Visualização"));
            pnlCliente->setEnabled(false);
            bbtGravar->setEnabled(false);
        }
        // With this parameter on, an occurrence whose registrar and responsible person differ is
        // locked for users who may not direct occurrences. The opinion is not in the list, so it
        // stays open for them unless the record is only being viewed.
        if (gPr5TipVerPesOim && m_ocorrencia.Cadastrante != m_ocorrencia.Responsavel && !fgPodeDirecionarOcorrencia())
            for (QGroupBox *g : {grbDescricao, grbTipOcor, grbNatureza, grbHora, grbData, grbDestinatario})
                g->setEnabled(false);
    } else {
        stxOperacao->setText(QStringLiteral("INCLUSÃO"));
        m_ocorrencia = TOcorrenciaImovel();
        m_ocorrencia.Isn = -1;
        m_ocorrencia.Situacao = situacao_ocorrencia::Pendente;
        m_ocorrencia.TipoConfirmacao = 0;
        m_ocorrencia.Imovel = IsnImovel;
        stxSituacao->setText(TOcorrenciaImovel::DescreveSituacao(m_ocorrencia.Situacao));
        // The date comes from the server and the hour from `fgRelogioLocal`, so the two are
        // separate readings.
        medData->setText(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
        medHora->setText(fgRelogioLocal().time().toString(QStringLiteral("hh:mm")));
        // No nature is preselected: -1 makes `ValidaDados` refuse the record until the user picks
        // one.
        cbbNatureza->setCurrentIndex(-1);
        DefineDestinatario(0, QString());
        memDescricao->clear();
        memParecer->clear();
    }
    // These two come last: the types need the loaded occurrence to select its own, and the rules
    // of the nature need the combo, the state and the responsible person already in place.
    // `setCurrentIndex` does not run those rules by itself, hence the direct call.
    CarregaTiposOcorrencia();
    cbbNaturezaClick();
    return true;
}

void TfrmCadastroOcorrenciasImovel::CarregaTiposOcorrencia()
{
    cbbTipOcor->clear();
    // The first item carries 0, which stands for no particular type.
    cbbTipOcor->addItem(QStringLiteral("< Todos >"), 0);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT TOI_ISN, TOI_DES FROM TAB_TOI order by TOI_DES "));
        q->open();
        while (!q->eof()) {
            cbbTipOcor->addItem(q->field(QStringLiteral("TOI_DES")).asString(),
                                q->field(QStringLiteral("TOI_ISN")).asInteger());
            q->next();
        }
    } catch (const std::exception &e) {
        // A failed query is logged, and the combo keeps what it had received so far, at least the
        // first item, so the form can still be used.
        fgGravaLog(fgCarimbo() + QLatin1Char(' ') + QString::fromUtf8(e.what()));
    }
    // A type that is no longer in the table gives -1 from `findData`, and the first item is shown
    // instead. A type of 0 is not looked up.
    const int i = m_ocorrencia.TipoOcorrencia > 0 ? cbbTipOcor->findData(m_ocorrencia.TipoOcorrencia) : 0;
    cbbTipOcor->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmCadastroOcorrenciasImovel::cbbNaturezaClick()
{
    // A stored occurrence keeps its responsible person until the user chooses a nature.
    const bool aplicaRegras = Operacao == 0 || m_ocorrencia.Isn < 0 || m_naturezaEscolhida;
    const int item = cbbNatureza->currentIndex();
    // Item 0 is the simple record, which shows " - " as its state. An empty choice (-1) is handled
    // like the other natures.
    if (item == 0) {
        edDestinatario->setEnabled(false);
        if (aplicaRegras)
            DefineDestinatario(0, QString());
        grbDestinatario->setEnabled(false);
        stxSituacao->setText(QStringLiteral(" - "));
    } else {
        edDestinatario->setEnabled(true);
        stxSituacao->setText(TOcorrenciaImovel::DescreveSituacao(m_ocorrencia.Situacao));
    }
    const bool bloqueado = gPr5TipVerPesOim && Operacao != 0 && m_ocorrencia.Cadastrante != m_ocorrencia.Responsavel
                           && !fgPodeDirecionarOcorrencia();
    // The person already set is not touched here. A supervisor who picks a simple record and then
    // a commitment still sees their own name until they choose someone else.
    if (item != 0 && fgPodeDirecionarOcorrencia()) {
        grbDestinatario->setEnabled(true);   // the user may address it to someone else
        edDestinatario->setEnabled(true);
    } else {
        grbDestinatario->setEnabled(false);
        // Reached for a simple record and for users who may not direct occurrences: the
        // responsible person becomes the logged-in user. That gives `ValidaDados` the number above
        // 0 it asks for although the group is disabled.
        if (aplicaRegras)
            DefineDestinatario(gPesIsnUsuario, fgPegaNomePessoa(gPesIsnUsuario));
    }
    if (bloqueado)
        grbDestinatario->setEnabled(false);
}

void TfrmCadastroOcorrenciasImovel::sbtPesquisaProprietariosClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    // Closing the picker without a choice gives nothing back and leaves the current person in
    // place.
    if (const auto escolhido = fgEscolhePessoa(this, true))
        DefineDestinatario(escolhido->chave, escolhido->nome);
}

void TfrmCadastroOcorrenciasImovel::spbLimpaProprietarioClick()
{
    DefineDestinatario(0, QString());
}

// Stops at the first problem, so the user sees one message at a time. `GravaOcorrencia` parses the
// date and the hour without testing them and depends on this check having passed.
bool TfrmCadastroOcorrenciasImovel::ValidaDados()
{
    const auto falha = [](const char *texto) {
        fgMostraMensagem(QString::fromUtf8(texto), QStringLiteral("Atenção !!"), 3);
        return false;
    };
    if (medData->isBlank())
        return falha("Campo data é obrigatório !!");
    if (!fgValidaDataEdit(medData))
        return false;
    if (medHora->isBlank())
        return falha("Campo hora é obrigatório !!");
    // The mask lets through digits that are no hour: "25:00" fits "99:99" but is refused here.
    if (!QTime::fromString(medHora->text(), QStringLiteral("hh:mm")).isValid()) {
        fgMostraMensagem(QStringLiteral("Hora inválida"), QStringLiteral("Erro"), 3);
        medHora->setFocus();
        return false;
    }
    if (cbbNatureza->currentIndex() < 0)
        return falha("Campo tipo é obrigatório !!");
    if (m_tagDestinatario <= 0)
        return falha("Campo Destinatário/Responsável é obrigatório !!");
    // A description made only of spaces or line breaks counts as empty. The trimming is for the
    // test; the text is stored as typed.
    if (memDescricao->toPlainText().trimmed().isEmpty())
        return falha("Campo Descrição é obrigatório !!");
    return true;
}

// Copies the form into `m_ocorrencia` and stores it, as a change for `Operacao` 1 and as a new
// record otherwise. False means that it was not stored or that an exception was logged, and the
// callers then leave the window open.
bool TfrmCadastroOcorrenciasImovel::GravaOcorrencia()
{
    try {
        TOcorrenciaImovel &o = m_ocorrencia;
        o.Data = QDateTime(QDate::fromString(medData->text(), QStringLiteral("dd/MM/yyyy")),
                           QTime::fromString(medHora->text(), QStringLiteral("hh:mm")));
        o.Responsavel = m_tagDestinatario;
        o.DefineDescricao(memDescricao->toPlainText());
        o.DefineParecer(memParecer->toPlainText());
        // A stored nature without an item of its own (a request) stays unless the user chose one.
        const int item = cbbNatureza->currentIndex();
        // The range test keeps the index inside `kNaturezasCombo` when nothing is selected.
        if ((Operacao == 0 || m_naturezaEscolhida) && item >= 0 && item < 3)
            o.Natureza = kNaturezasCombo[item];
        if (cbbTipOcor->currentIndex() > 0)
            o.TipoOcorrencia = cbbTipOcor->currentData().toInt();
        // A change leaves here, so the registrar, the confirmation type and the state of a stored
        // occurrence are not reset by the lines below, which belong to a new one.
        if (Operacao == 1)
            return o.AlteraOcorrencia();
        o.Cadastrante = gPesIsnUsuario;
        o.TipoConfirmacao = 0;
        o.Situacao = situacao_ocorrencia::Pendente;
        if (!o.InsereOcorrencia())
            return false;
        // Asked only after the record is stored, with the parameter on and another person
        // responsible. The result of the sending is not looked at, so an e-mail that reports
        // failure leaves the occurrence stored and the return value true.
        if (gPr5TipVerPesOim && o.Cadastrante != o.Responsavel
            && ui::ask(QStringLiteral("Deseja enviar e-mail para o responsável pelo compromisso?"),
                       QStringLiteral("Atenção !!"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
                   == ui::Answer::Yes)
            fgEnviaEmailOcorrencia(o);
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QLatin1Char(' ') + QString::fromUtf8(e.what()));
        return false;
    }
}

void TfrmCadastroOcorrenciasImovel::bbtOkClick()
{
    if (!ValidaDados())
        return;
    // While viewing (4) the storing is skipped, so "Ok" only closes the window.
    if (Operacao != 4 && !GravaOcorrencia())
        return;
    accept();
}

void TfrmCadastroOcorrenciasImovel::bbtGravarClick()
{
    if (!ValidaDados() || !GravaOcorrencia())
        return;
    // Turns the window to a new record before `IniciaOperacao` runs, because `cbbNaturezaClick`
    // reads the member `Operacao` and not the argument. Left at 1, the next "Gravar" would try to
    // change instead of insert. `IsnImovel` is kept, so the next occurrence belongs to the same
    // property.
    IsnOcorrencia = -1;
    Operacao = 0;
    IniciaOperacao(0);
    medData->setFocus();
}
