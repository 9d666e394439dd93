/*
 * Edits one legal process in a five-page dialog: general data, defendants and plaintiffs,
 * lawsuits, occurrences and accounts. The caller sets Processo, chooses a page with AtivaPagina
 * and then calls IniciaCadastro. From there the navigation buttons save the current page, move to
 * the next one and load it from Processo. People are edited as working copies until their page is
 * saved, while lawsuits and occurrences go through their own dialogs and are read again
 * afterwards. Whether the process has a contract decides if the people lists can change and if the
 * accounts page can be reached by the buttons.
 */
#include "finance/processes/legal_process_editor.h"

#include "core/accounts/account.h"
#include "core/accounts/account_details_dialog.h"
#include "core/contracts/contract_parameters.h"
#include "core/dates/dates.h"
#include "core/dialogs/date_prompt.h"
#include "core/forms/base_forms.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/editor_registry.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "finance/entries/entries_window.h"
#include "finance/legal/legal_dialogs.h"
#include "finance/receipts/legal_receipts.h"
#include "finance/reports/legal_occurrences_report.h"
#include "finance/rescheduling/debt_rescheduling.h"
#include "people/search/criteria_pages.h"
#include "people/search/people_search.h"
#include "platform/db/query.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kAtencaoProcesso = QStringLiteral("Atenção !!");
// Right checked before the people picker opens, both for the lawyer and collector and for
// defendants and plaintiffs.
const QString kDireitoPickerProcesso = QStringLiteral("TFR_LOCPES");
// Upper limit AtivaPagina clamps to. It has to stay the index of the last tab the constructor
// adds.
constexpr int kUltimaPaginaProcesso = pagina_processo::Contas;

// Gives an empty text for an invalid date and for days up to 31/12/1899, so 01/01/1900 is the
// first day that is shown.
QString dataProcesso(const QDateTime &d)
{
    return d.isValid() && d.date() > QDate(1899, 12, 31) ? formatDateTime(QStringLiteral("dd/mm/yyyy"), d.date())
                                                         : QString();
}

QString moedaProcesso(Currency v)
{
    return formatCurr(QStringLiteral("#,##0.00"), v);
}

QToolButton *botaoProcesso(const char *nome, const QString &texto, const QString &dica, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QTreeWidget *listaProcesso(const char *nome, const QStringList &colunas, QWidget *pai)
{
    auto *l = new QTreeWidget(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setAllColumnsShowFocus(true);
    l->header()->setStretchLastSection(true);
    return l;
}

// Without a focus policy the field is skipped when Enter or Tab moves through the page. The code
// still writes to it, and some of these fields carry a key in their "Tag" property.
QLineEdit *campoSomenteLeitura(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A state outside the five listed gives an empty cell in the lawsuit list rather than an error.
QString situacaoCausaProcesso(int situacao)
{
    switch (situacao) {
    case situacao_causa::Ativo: return QStringLiteral("Ativo");
    case situacao_causa::Desistido: return QStringLiteral("Desistido");
    case situacao_causa::Arquivado: return QStringLiteral("Arquivado");
    case situacao_causa::Suspenso: return QStringLiteral("Suspenso");
    case situacao_causa::TribunalJustica: return QStringLiteral("Tribunal de Justiça");
    default: return QString();
    }
}

// The status suffix of a lawsuit in the occurrence filter; empty for states without a text.
QString sufixoCausaProcesso(int situacao)
{
    switch (situacao) {
    case situacao_causa::Ativo: return QStringLiteral(" - Ativo");
    case situacao_causa::Desistido: return QStringLiteral(" - Desistido");
    case situacao_causa::Arquivado: return QStringLiteral(" - Arquivado");
    case situacao_causa::Suspenso: return QStringLiteral(" - Suspenso");
    case situacao_causa::TribunalJustica: return QStringLiteral(" - Tribunal de Justiça");
    default: return QString();
    }
}

// Any value other than active or closed reads as "Elaboração", so an unknown state looks the same
// as a process still being drafted.
QString situacaoProcessoTexto(int situacao)
{
    switch (situacao) {
    case situacao_processo::Ativo: return QStringLiteral("Ativo");
    case situacao_processo::Encerrado: return QStringLiteral("Encerrado");
    default: return QStringLiteral("Elaboração");
    }
}

QString legendaPessoaProcesso(clPessoa &p)
{
    QString texto;
    p.PegaDescricao(texto);
    return texto;
}

// The default answer is No, and only an explicit Yes lets a deletion go on.
bool perguntaExclusaoProcesso(const QString &texto)
{
    return ui::ask(texto, kAtencaoProcesso, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
}

void registraErroProcesso(const std::exception &e)
{
    fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
}

} // namespace

// Builds the pages, then connects the signals, then sets the replaceable callables. The order of
// the addTab calls is binding: the tab index is compared directly with the pagina_processo
// constants when a page is loaded or saved. No process data is read here, because Processo is
// assigned only after construction.
TfrmCadastroProcessos::TfrmCadastroProcessos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCadastroProcessos"));
    setWindowTitle(QStringLiteral("Cadastro de Procedimentos"));
    auto *raiz = new QVBoxLayout(this);

    lbDescricao = new QLabel(this);
    lbDescricao->setObjectName(QStringLiteral("lbDescricao"));
    QFont negrito = lbDescricao->font();
    negrito.setBold(true);
    lbDescricao->setFont(negrito);
    raiz->addWidget(lbDescricao);

    auto *topo = new QGridLayout;
    edTipo = campoSomenteLeitura("edTipo", this);
    edOperacao = campoSomenteLeitura("edOperacao", this);
    edSituacao = campoSomenteLeitura("edSituacao", this);
    topo->addWidget(new QLabel(QStringLiteral("Tipo do Procedimento"), this), 0, 0);
    topo->addWidget(new QLabel(QStringLiteral("Operação"), this), 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Situação"), this), 0, 2);
    topo->addWidget(edTipo, 1, 0);
    topo->addWidget(edOperacao, 1, 1);
    topo->addWidget(edSituacao, 1, 2);
    raiz->addLayout(topo);

    pgcProcesso = new QTabWidget(this);
    pgcProcesso->setObjectName(QStringLiteral("pgcProcesso"));
    raiz->addWidget(pgcProcesso, 1);

    // --- "Geral" ---
    auto *geral = new QWidget;
    geral->setObjectName(QStringLiteral("tsGeral"));
    pgcProcesso->addTab(geral, QStringLiteral("Geral"));
    auto *g = new QGridLayout(geral);
    // Builds one group with a name field, a search button and a clear button, and hands the
    // widgets back through the reference parameters. It serves the lawyer and the collector alike.
    const auto responsavel = [&](const QString &titulo, const char *grupo, const char *edit, const char *localiza,
                                 const QString &dica, const char *limpa, QGroupBox *&grb, QLineEdit *&ed,
                                 QToolButton *&loc, QToolButton *&lim) {
        grb = new QGroupBox(titulo, geral);
        grb->setObjectName(QString::fromLatin1(grupo));
        ed = campoSomenteLeitura(edit, grb);
        // "Tag" holds the key of the person shown, 0 for nobody. gravaGeral stores this number, so
        // the name and the property have to change together.
        ed->setProperty("Tag", 0);
        loc = botaoProcesso(localiza, QStringLiteral("..."), dica, grb);
        lim = botaoProcesso(limpa, QStringLiteral("X"), QStringLiteral("Limpar"), grb);
        auto *h = new QHBoxLayout(grb);
        h->addWidget(ed, 1);
        h->addWidget(loc);
        h->addWidget(lim);
    };
    responsavel(QStringLiteral("Advogado"), "grbAdvogado", "edAdvogado", "spbLocalizaAdvogado",
                QStringLiteral("Localizar Advogado"), "spbLimpaAdvogado", grbAdvogado, edAdvogado, spbLocalizaAdvogado,
                spbLimpaAdvogado);
    responsavel(QStringLiteral("Cobrador"), "grbCobrador", "edCobrador", "spbLocalizaCobrador",
                QStringLiteral("Localizar Cobrador"), "spbLimpaCobrador", grbCobrador, edCobrador, spbLocalizaCobrador,
                spbLimpaCobrador);
    g->addWidget(grbAdvogado, 0, 0, 1, 3);
    g->addWidget(grbCobrador, 1, 0, 1, 3);
    medDatIniAdm = new MaskEdit(QStringLiteral("99/99/9999"), geral);
    medDatIniAdm->setObjectName(QStringLiteral("medDatIniAdm"));
    medDatIniJur = new MaskEdit(QStringLiteral("99/99/9999"), geral);
    medDatIniJur->setObjectName(QStringLiteral("medDatIniJur"));
    // The judicial date cannot be typed. It is filled when the first lawsuit turns the process
    // judicial and emptied when the last one is removed.
    medDatIniJur->setReadOnly(true);
    medDatIniJur->setFocusPolicy(Qt::NoFocus);
    edContrato = campoSomenteLeitura("edContrato", geral);
    edContrato->setProperty("Tag", 0);
    const auto rotulado = [&](int coluna, const QString &texto, QWidget *w) {
        auto *l = new QLabel(texto, geral);
        l->setBuddy(w);
        g->addWidget(l, 2, coluna);
        g->addWidget(w, 3, coluna);
    };
    rotulado(0, QStringLiteral("Data procedimento Adm."), medDatIniAdm);
    rotulado(1, QStringLiteral("Data procedimento Jurídico"), medDatIniJur);
    rotulado(2, QStringLiteral("Nº do Contrato"), edContrato);
    g->setRowStretch(4, 1);

    // --- "ReusAutores" ---
    auto *pessoas = new QWidget;
    pessoas->setObjectName(QStringLiteral("tsReusAutores"));
    pgcProcesso->addTab(pessoas, QStringLiteral("ReusAutores"));
    auto *p = new QVBoxLayout(pessoas);
    // Builds one people list with its new, edit and delete buttons. Defendants and plaintiffs get
    // the same layout, and habilitaReusAutores later decides which of the buttons answer.
    const auto grupoPessoas = [&](const QString &titulo, const char *lista, QTreeWidget *&lsv, const char *novo,
                                  const QString &dicaNovo, const char *editar, const char *excluir, QToolButton *&n,
                                  QToolButton *&ed, QToolButton *&ex) {
        auto *grb = new QGroupBox(titulo, pessoas);
        auto *h = new QHBoxLayout(grb);
        lsv = listaProcesso(lista, {QStringLiteral("Nome")}, grb);
        h->addWidget(lsv, 1);
        auto *v = new QVBoxLayout;
        n = botaoProcesso(novo, QStringLiteral("Novo"), dicaNovo, grb);
        ed = botaoProcesso(editar, QStringLiteral("Editar"), QStringLiteral("Editar"), grb);
        ex = botaoProcesso(excluir, QStringLiteral("Excluir"), QStringLiteral("Excluir"), grb);
        for (QToolButton *b : {n, ed, ex}) {
            b->setMinimumWidth(70);
            v->addWidget(b);
        }
        v->addStretch(1);
        h->addLayout(v);
        p->addWidget(grb, 1);
    };
    grupoPessoas(QStringLiteral("Réu(s) do procedimento"), "lsvReus", lsvReus, "spbNovoReu",
                 QStringLiteral("Incluir novo Réu no procedimento"), "spbEditarReu", "spbExcluirReu", spbNovoReu,
                 spbEditarReu, spbExcluirReu);
    grupoPessoas(QStringLiteral("Autor(es) do procedimento"), "lsvAutores", lsvAutores, "spbNovoAutor",
                 QStringLiteral("Incluir novo Autor no procedimento"), "spbEditarAutor", "spbExcluirAutor", spbNovoAutor,
                 spbEditarAutor, spbExcluirAutor);

    // --- "Causas" ---
    auto *causas = new QWidget;
    causas->setObjectName(QStringLiteral("tsCausas"));
    pgcProcesso->addTab(causas, QStringLiteral("Causas"));
    auto *c = new QVBoxLayout(causas);
    c->addWidget(new QLabel(QStringLiteral("Processo(s) do Procedimento"), causas));
    auto *hc = new QHBoxLayout;
    // The column order has to match the texts carregaCausas gives each row. Column 1, the value,
    // is the one aligned to the right there.
    lsvCausas = listaProcesso("lsvCausas",
                              {QStringLiteral("   Nº do Procedimento"), QStringLiteral("Valor Processo (R$) "),
                               QStringLiteral("Local de Processo"), QStringLiteral("            Tipo de Ação"),
                               QStringLiteral("                Situação")},
                              causas);
    hc->addWidget(lsvCausas, 1);
    auto *vc = new QVBoxLayout;
    spbIncluirCausa = botaoProcesso("spbIncluirCausa", QStringLiteral("Incluir"), QStringLiteral("Incluir processo jurídico"), causas);
    spbAlterarCausa = botaoProcesso("spbAlterarCausa", QStringLiteral("Alterar"), QStringLiteral("Alterar processo jurídico"), causas);
    spbExcluirCausa = botaoProcesso("spbExcluirCausa", QStringLiteral("Excluir"), QStringLiteral("Excluir processo jurídico"), causas);
    for (QToolButton *b : {spbIncluirCausa, spbAlterarCausa, spbExcluirCausa}) {
        b->setMinimumWidth(70);
        vc->addWidget(b);
    }
    vc->addStretch(1);
    hc->addLayout(vc);
    c->addLayout(hc, 1);

    // --- "Ocorrencias" ---
    auto *ocorrencias = new QWidget;
    ocorrencias->setObjectName(QStringLiteral("tsOcorrencias"));
    pgcProcesso->addTab(ocorrencias, QStringLiteral("Ocorrencias"));
    auto *o = new QVBoxLayout(ocorrencias);
    auto *filtro = new QHBoxLayout;
    cbbCausas = new QComboBox(ocorrencias);
    cbbCausas->setObjectName(QStringLiteral("cbbCausas"));
    auto *rotuloFiltro = new QLabel(QStringLiteral("Filtrar pelo processo jur.:"), ocorrencias);
    rotuloFiltro->setBuddy(cbbCausas);
    filtro->addWidget(rotuloFiltro);
    filtro->addWidget(cbbCausas, 1);
    o->addLayout(filtro);
    auto *ho = new QHBoxLayout;
    // The column order has to match the rows built by listaOcorrencias, which also hides an index
    // in the user data of column 0.
    lsvOcorrencias = listaProcesso("lsvOcorrencias",
                                   {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Tipo"),
                                    QStringLiteral("Descrição"), QStringLiteral("Pessoa"), QStringLiteral("Processo"),
                                    QStringLiteral("Local do Processo")},
                                   ocorrencias);
    ho->addWidget(lsvOcorrencias, 1);
    auto *vo = new QVBoxLayout;
    spbNovaOcorrencia = botaoProcesso("spbNovaOcorrencia", QStringLiteral("Nova"), QStringLiteral("Nova ocorrência"), ocorrencias);
    spbAlterarOcorrencia = botaoProcesso("spbAlterarOcorrencia", QStringLiteral("Alterar"), QStringLiteral("Alterar ocorrência"), ocorrencias);
    spbExcluirOcorrencia = botaoProcesso("spbExcluirOcorrencia", QStringLiteral("Excluir"), QStringLiteral("Excluir ocorrência"), ocorrencias);
    spbImprimirOcorrencias = botaoProcesso("spbImprimirOcorrencias", QStringLiteral("Imprimir"),
                                           QStringLiteral("Imprimir ocorrências"), ocorrencias);
    for (QToolButton *b : {spbNovaOcorrencia, spbAlterarOcorrencia, spbExcluirOcorrencia, spbImprimirOcorrencias}) {
        b->setMinimumWidth(70);
        vo->addWidget(b);
    }
    vo->addStretch(1);
    ho->addLayout(vo);
    o->addLayout(ho, 1);

    // --- "Contas" ---
    auto *contas = new QWidget;
    contas->setObjectName(QStringLiteral("tsContas"));
    pgcProcesso->addTab(contas, QStringLiteral("Contas"));
    auto *ct = new QVBoxLayout(contas);
    // The column order has to match the rows built by MostraContas.
    lsvContas = listaProcesso("lsvContas",
                              {QStringLiteral("  Vencimento"), QStringLiteral("Tipo"),
                               QStringLiteral("             Tipo de lançamento"), QStringLiteral("Gar"),
                               QStringLiteral("Valor devido   "), QStringLiteral("Valor Pago     "),
                               QStringLiteral("Valor Encargos "), QStringLiteral("Valor S/Encargos"),
                               QStringLiteral("Parcela"), QStringLiteral("Titular"), QStringLiteral("Histórico")},
                              contas);
    // Several accounts can be marked at once for receipts. The details and payments buttons look
    // only at the current row.
    lsvContas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Columns 4 to 8 are the four amounts and the instalment number. MostraContas repeats the same
    // range for its rows.
    for (int i = 4; i <= 8; ++i)
        lsvContas->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    auto *hct = new QHBoxLayout;
    hct->addWidget(lsvContas, 1);
    auto *vct = new QVBoxLayout;
    spbDetalhes = botaoProcesso("spbDetalhes", QStringLiteral("Detalhes"), QStringLiteral("Detalhes da conta"), contas);
    spbPagamentos = botaoProcesso("spbPagamentos", QStringLiteral("Pagamentos"), QStringLiteral("Pagamentos da conta"), contas);
    spbDataFutura = botaoProcesso("spbDataFutura", QStringLiteral("Data futura"),
                                  QStringLiteral("Recarregar contas do processo com data futura"), contas);
    for (QToolButton *b : {spbDetalhes, spbPagamentos, spbDataFutura}) {
        b->setMinimumWidth(80);
        vct->addWidget(b);
    }
    vct->addStretch(1);
    hct->addLayout(vct);
    ct->addLayout(hct, 1);
    lbDataFutura = new QLabel(contas);
    lbDataFutura->setObjectName(QStringLiteral("lbDataFutura"));
    lbDataFutura->setFont(negrito);
    // Shown only after the accounts have been loaded for a future date.
    lbDataFutura->hide();
    ct->addWidget(lbDataFutura);
    auto *totais = new QGridLayout;
    // Each total takes two grid columns, the caption and the amount: number 3 puts its caption in
    // column 6 and its amount in column 7.
    const auto total = [&](int coluna, const QString &texto, const char *nome, QLabel *&stx) {
        totais->addWidget(new QLabel(texto, contas), 0, coluna * 2);
        stx = new QLabel(QStringLiteral("0,00"), contas);
        stx->setObjectName(QString::fromLatin1(nome));
        stx->setFont(negrito);
        stx->setMinimumWidth(80);
        totais->addWidget(stx, 0, coluna * 2 + 1);
    };
    total(0, QStringLiteral("Total devido:"), "stxTotalDevido", stxTotalDevido);
    total(1, QStringLiteral("Total de encargos:"), "stxTotalEncargos", stxTotalEncargos);
    total(2, QStringLiteral("Total s/encargos:"), "stxTotalSemEncargos", stxTotalSemEncargos);
    total(3, QStringLiteral("Total pago:"), "stxTotalPago", stxTotalPago);
    ct->addLayout(totais);
    auto *acoes = new QHBoxLayout;
    btCustasJudiciais = new QPushButton(QStringLiteral("Custas &Judiciais"), contas);
    btCustasJudiciais->setObjectName(QStringLiteral("btCustasJudiciais"));
    btReparcelar = new QPushButton(QStringLiteral("&Reparcelar"), contas);
    btReparcelar->setObjectName(QStringLiteral("btReparcelar"));
    btGerarRecibo = new QPushButton(QStringLiteral("Gerar Recibo"), contas);
    btGerarRecibo->setObjectName(QStringLiteral("btGerarRecibo"));
    for (QPushButton *b : {btCustasJudiciais, btReparcelar, btGerarRecibo}) {
        // Keeps Qt from treating these as automatic default buttons, since keyPressEvent uses
        // Enter to move between fields.
        b->setAutoDefault(false);
        acoes->addWidget(b);
    }
    acoes->addStretch(1);
    ct->addLayout(acoes);

    // --- navigation ---
    auto *nav = new QHBoxLayout;
    nav->addStretch(1);
    BT_ANT = new QPushButton(QStringLiteral("< &Anterior"), this);
    BT_ANT->setObjectName(QStringLiteral("BT_ANT"));
    BT_PRO = new QPushButton(QStringLiteral("&Gravar >"), this);
    BT_PRO->setObjectName(QStringLiteral("BT_PRO"));
    BT_FIM = new QPushButton(QStringLiteral("G&ravar e Sair"), this);
    BT_FIM->setObjectName(QStringLiteral("BT_FIM"));
    BT_CAN = new QPushButton(QStringLiteral("&Sair sem Gravar"), this);
    BT_CAN->setObjectName(QStringLiteral("BT_CAN"));
    for (QPushButton *b : {BT_ANT, BT_PRO, BT_FIM, BT_CAN}) {
        b->setAutoDefault(false);
        nav->addWidget(b);
    }
    raiz->addLayout(nav);
    // At most the screen's width and height, its frame included, so the navigation buttons
    // stay in sight on a 1024x768 screen.
    QSize tamanho(1040, 600);
    // On an available area of 1024x768 the limit is 1012x728, so the wanted 1040x600 becomes
    // 1012x600.
    if (const QScreen *tela = screen()) {
        const QRect area = tela->availableGeometry();
        tamanho = tamanho.boundedTo(QSize(area.width() - 12, area.height() - 40));
    }
    // The layout's minimum wins over the screen limit when the two disagree.
    resize(tamanho.expandedTo(minimumSizeHint()));

    // --- wiring ---
    connect(BT_ANT, &QPushButton::clicked, this, [this] { BT_ANTClick(); });
    connect(BT_PRO, &QPushButton::clicked, this, [this] { BT_PROClick(); });
    connect(BT_FIM, &QPushButton::clicked, this, [this] { BT_FIMClick(); });
    // Leaving this way writes nothing of the current page, but it does not undo pages already
    // saved with BT_PRO or rows deleted from the lists, which left the database at once.
    connect(BT_CAN, &QPushButton::clicked, this, &QDialog::reject);
    connect(spbLocalizaAdvogado, &QToolButton::clicked, this, [this] { spbLocalizaAdvogadoClick(); });
    connect(spbLocalizaCobrador, &QToolButton::clicked, this, [this] { spbLocalizaCobradorClick(); });
    // Clears only the form. The process loses its lawyer when gravaGeral stores the 0 left in
    // "Tag".
    connect(spbLimpaAdvogado, &QToolButton::clicked, this, [this] {
        edAdvogado->clear();
        edAdvogado->setProperty("Tag", 0);
    });
    connect(spbLimpaCobrador, &QToolButton::clicked, this, [this] {
        edCobrador->clear();
        edCobrador->setProperty("Tag", 0);
    });
    connect(lsvReus, &QTreeWidget::itemSelectionChanged, this, [this] { habilitaReusAutores(); });
    connect(lsvAutores, &QTreeWidget::itemSelectionChanged, this, [this] { habilitaReusAutores(); });
    connect(spbNovoReu, &QToolButton::clicked, this, [this] { spbNovoReuClick(); });
    connect(spbEditarReu, &QToolButton::clicked, this, [this] { spbEditarReuClick(); });
    connect(spbExcluirReu, &QToolButton::clicked, this, [this] { spbExcluirReuClick(); });
    connect(spbNovoAutor, &QToolButton::clicked, this, [this] { spbNovoAutorClick(); });
    connect(spbEditarAutor, &QToolButton::clicked, this, [this] { spbEditarAutorClick(); });
    connect(spbExcluirAutor, &QToolButton::clicked, this, [this] { spbExcluirAutorClick(); });
    // Including a lawsuit is possible with nothing selected. Changing and deleting need a row that
    // causaSelecionada can resolve.
    connect(lsvCausas, &QTreeWidget::itemSelectionChanged, this, [this] {
        const bool escolhida = causaSelecionada() != nullptr;
        spbIncluirCausa->setEnabled(true);
        spbAlterarCausa->setEnabled(escolhida);
        spbExcluirCausa->setEnabled(escolhida);
    });
    connect(spbIncluirCausa, &QToolButton::clicked, this, [this] { spbIncluirCausaClick(); });
    connect(spbAlterarCausa, &QToolButton::clicked, this, [this] { spbAlterarCausaClick(); });
    connect(spbExcluirCausa, &QToolButton::clicked, this, [this] { spbExcluirCausaClick(); });
    // The activated signal comes only from a choice by the user, so rebuilding the combo in
    // carregaOcorrencias does not call cbbCausasChange again.
    connect(cbbCausas, &QComboBox::activated, this, [this](int i) { cbbCausasChange(i); });
    connect(lsvOcorrencias, &QTreeWidget::itemSelectionChanged, this, [this] { habilitaOcorrencias(); });
    connect(spbNovaOcorrencia, &QToolButton::clicked, this, [this] { spbNovaOcorrenciaClick(); });
    connect(spbAlterarOcorrencia, &QToolButton::clicked, this, [this] { spbAlterarOcorrenciaClick(); });
    connect(spbExcluirOcorrencia, &QToolButton::clicked, this, [this] { spbExcluirOcorrenciaClick(); });
    connect(spbImprimirOcorrencias, &QToolButton::clicked, this, [this] { spbImprimirOcorrenciasClick(); });
    connect(lsvContas, &QTreeWidget::itemSelectionChanged, this, [this] { habilitaContas(); });
    connect(spbDetalhes, &QToolButton::clicked, this, [this] { spbDetalhesClick(); });
    connect(spbPagamentos, &QToolButton::clicked, this, [this] { spbPagamentosClick(); });
    connect(spbDataFutura, &QToolButton::clicked, this, [this] { spbDataFuturaClick(); });
    connect(btCustasJudiciais, &QPushButton::clicked, this, [this] { btCustasJudiciaisClick(); });
    connect(btReparcelar, &QPushButton::clicked, this, [this] { btReparcelarClick(); });
    connect(btGerarRecibo, &QPushButton::clicked, this, [this] { btGerarReciboClick(); });

    // The picker, the modal dialogs, the entries window, the report preview and the date prompt
    // are opened through these callables. Replacing one changes how that window is run without
    // touching the click handlers. Handlers rely on what they return, such as the dialog's result
    // code or an empty list for a cancelled picker.
    EscolhePessoas = [this](int papel) { return abrePicker(papel); };
    ExecutaDialogo = [](QDialog &d) { return d.exec(); };
    ExecutaLancamentos = [](TfrmLancamentos &janela) { janela.ShowModal(); };
    MostraRelatorio = [this](TfrmRelOcorProc &relatorio) { relatorio.Preview(this); };
    RequisitaData = [](QDate &data) { return fgRequisitaData(data); };
}

TfrmCadastroProcessos::~TfrmCadastroProcessos() = default;

// True only for a loaded contract with a positive key. It locks adding and deleting people,
// extends the navigation to the accounts page and supplies the contract key passed to other
// dialogs. It accepts a null Processo, which most other methods do not.
bool TfrmCadastroProcessos::temContrato() const
{
    return Processo && Processo->ContratoProcesso && Processo->ContratoProcesso->Isn > 0;
}

int TfrmCadastroProcessos::PaginaAtual() const
{
    return pgcProcesso->currentIndex();
}

void TfrmCadastroProcessos::AtivaPagina(int pagina)
{
    // An out-of-range page goes to the nearest valid one, for example -1 to the general page. Only
    // the tab is switched here: the caller has to load the page's data.
    pagina = std::clamp(pagina, 0, kUltimaPaginaProcesso);
    // Pages change by the navigation buttons only: the tab of the current page is the only
    // one that answers.
    for (int i = 0; i < pgcProcesso->count(); ++i)
        pgcProcesso->setTabEnabled(i, i == pagina);
    // Set after the loop because Qt can move to another tab when the current one is disabled.
    pgcProcesso->setCurrentIndex(pagina);
}

// Fills the header and the opening page. Processo must be set and AtivaPagina called before, since
// the page to load is taken from the tab control.
void TfrmCadastroProcessos::IniciaCadastro()
{
    lbDescricao->setText(Processo->Descricao);
    edTipo->setText(Processo->DescricaoTipo);
    edOperacao->setText(QStringLiteral("Alteração"));
    edSituacao->setText(situacaoProcessoTexto(Processo->Situacao));
    // The administrative start date of a closed process can no longer be typed over.
    medDatIniAdm->setEnabled(Processo->Situacao != situacao_processo::Encerrado);
    // The general page is filled whichever page opens first, so its fields and key properties
    // match the process from the start.
    carregaGeral();
    carregaPagina(PaginaAtual());
    habilitaNavegacao();
}

// Loads one page and turns any exception into a log entry and a message, so a failed read leaves
// the dialog open with whatever was filled before the error. A page number outside the five does
// nothing.
void TfrmCadastroProcessos::carregaPagina(int pagina)
{
    try {
        switch (pagina) {
        case pagina_processo::DadosGerais: carregaGeral(); break;
        case pagina_processo::ReusAutores: carregaReusAutores(); break;
        case pagina_processo::Causas: carregaCausas(); break;
        case pagina_processo::Ocorrencias: carregaOcorrencias(true); break;
        case pagina_processo::Contas: MostraContas(); break;
        default: break;
        }
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

// Without a contract the occurrences page is the last one, so BT_PRO goes dark there. With a
// contract it stays enabled until the accounts page.
void TfrmCadastroProcessos::habilitaNavegacao()
{
    const int pagina = PaginaAtual();
    const int ultima = temContrato() ? pagina_processo::Contas : pagina_processo::Ocorrencias;
    BT_ANT->setEnabled(pagina > 0);
    BT_PRO->setEnabled(pagina < ultima);
}

// Saves before moving. When GravaPagina returns false the user stays on the same page with the
// input intact. The limit is checked again here, so the method holds even if it is called while
// the button should be disabled.
void TfrmCadastroProcessos::BT_PROClick()
{
    const int pagina = PaginaAtual();
    const int ultima = temContrato() ? pagina_processo::Contas : pagina_processo::Ocorrencias;
    if (pagina >= ultima || !GravaPagina())
        return;
    AtivaPagina(pagina + 1);
    carregaPagina(pagina + 1);
    habilitaNavegacao();
}

// Goes back without saving. The page left is rebuilt from Processo on the next visit, so people
// added to the lists but not yet saved are dropped.
void TfrmCadastroProcessos::BT_ANTClick()
{
    const int pagina = PaginaAtual();
    if (pagina <= 0)
        return;
    AtivaPagina(pagina - 1);
    carregaPagina(pagina - 1);
    habilitaNavegacao();
}

// Saves only the current page, as the earlier ones were saved when BT_PRO left them. A failed save
// keeps the dialog open.
void TfrmCadastroProcessos::BT_FIMClick()
{
    if (GravaPagina())
        accept();
}

// Chooses the save routine by the current tab. False means the page must not be left, and the
// routine or the process it calls has refused the data.
bool TfrmCadastroProcessos::GravaPagina()
{
    switch (PaginaAtual()) {
    case pagina_processo::DadosGerais: return gravaGeral();
    case pagina_processo::ReusAutores: return gravaReusAutores();
    case pagina_processo::Causas: return gravaCausas();
    case pagina_processo::Ocorrencias: return gravaOcorrencias();
    default: return true;   // the accounts page saves nothing
    }
}

void TfrmCadastroProcessos::keyPressEvent(QKeyEvent *e)
{
    // Escape behaves as BT_CAN does. It is handled before Enter and before the base class sees the
    // key.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // A plain Enter moves to the next field instead of reaching QDialog, where it could press a
    // default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// --- general data --------------------------------------------------------------------------

void TfrmCadastroProcessos::carregaGeral()
{
    medDatIniAdm->setText(dataProcesso(Processo->DataInicioAdm));
    // The parameter decides whether processes have a lawyer and a collector in charge. When it is
    // off both groups are disabled.
    const bool responsaveis = gPrmTipCobAdv;
    for (QGroupBox *grb : {grbAdvogado, grbCobrador})
        grb->setEnabled(responsaveis);
    spbLocalizaAdvogado->setEnabled(responsaveis);
    spbLocalizaCobrador->setEnabled(responsaveis);
    // Shows a person only when the parameter is on and the key is positive, and sets the name and
    // the "Tag" key as a pair in both branches.
    const auto mostra = [responsaveis](QLineEdit *ed, int chave, const QString &nome) {
        if (responsaveis && chave > 0) {
            ed->setText(nome);
            ed->setProperty("Tag", chave);
        } else {
            ed->clear();
            ed->setProperty("Tag", 0);
        }
    };
    mostra(edAdvogado, Processo->Advogado, Processo->NomeAdvogado);
    mostra(edCobrador, Processo->Cobrador, Processo->NomeCobrador);
    // An administrative process shows no judicial date, even if the object still carries one.
    medDatIniJur->setText(Processo->Tipo == tipo_processo::Juridico ? dataProcesso(Processo->DataInicioJud) : QString());
    if (temContrato()) {
        edContrato->setText(Processo->ContratoProcesso->Descricao);
        edContrato->setProperty("Tag", Processo->ContratoProcesso->Isn);
    } else {
        edContrato->clear();
        edContrato->setProperty("Tag", 0);
    }
    // Only a director may clear a person in charge. The search buttons stay enabled for everyone
    // and escolheResponsavel refuses the others when clicked.
    const bool diretor = responsaveis && fgVerificaTipoUsuario(flag_usuario::Diretor);
    spbLimpaAdvogado->setEnabled(diretor);
    spbLimpaCobrador->setEnabled(diretor);
}

// Checks the administrative date, copies the form into Processo and saves that part only. The
// object is touched only after both date checks pass.
bool TfrmCadastroProcessos::gravaGeral()
{
    // The blank mask is tested first so that a missing date gets its own message and the focus
    // returns to the field.
    if (medDatIniAdm->isBlank()) {
        ui::showMessage(QStringLiteral("Campo \"Data de início de processo administrativo\" é obrigatório !!"),
                        kAtencaoProcesso, ui::Icon::Error);
        medDatIniAdm->setFocus();
        return false;
    }
    if (!fgValidaDataEdit(medDatIniAdm))
        return false;
    Processo->TipoAcao = 0;
    Processo->TipoProcedimento = 0;
    // The keys come from the "Tag" properties set by the picker, the clear buttons or
    // carregaGeral. 0 means nobody is in charge.
    Processo->Advogado = edAdvogado->property("Tag").toInt();
    Processo->NomeAdvogado = edAdvogado->text();
    Processo->Cobrador = edCobrador->property("Tag").toInt();
    Processo->NomeCobrador = edCobrador->text();
    // The conversion relies on the validation above. The time is midnight because the field holds
    // only a day.
    Processo->DataInicioAdm = QDateTime(strToDate(medDatIniAdm->text()), QTime(0, 0));
    return Processo->GravaProcesso(parte_processo::DadosGerais);
}

// Runs the people search modally and returns the chosen people, or an empty list when it is not
// confirmed. It is the default behind EscolhePessoas.
std::vector<PessoaEscolhidaProcesso> TfrmCadastroProcessos::abrePicker(int papel)
{
    std::vector<PessoaEscolhidaProcesso> escolhidas;
    TFR_LOCPES picker(this);
    picker.MostraPainelSelecao(true);
    // For a lawyer or collector the search is tied to that function: one check box is marked, the
    // others are cleared and the group is locked. Defendants and plaintiffs can be anyone, so
    // their search keeps its criteria free.
    if (papel != papel_pessoa_processo::ReuAutor) {
        TCriteriosPessoas *c = picker.Criterios;
        QCheckBox *marcada = papel == papel_pessoa_processo::Advogado ? c->ckbAdvogado : c->ckbCobrador;
        // Every check box of the group is set, not just the wanted one, so marks already there
        // cannot widen the search.
        for (QCheckBox *ckb : c->grbFuncaoSistema->findChildren<QCheckBox *>())
            ckb->setChecked(ckb == marcada);
        c->grbFuncaoSistema->setEnabled(false);
        QPalette cinza = c->grbFuncaoSistema->palette();
        cinza.setColor(QPalette::WindowText, Qt::gray);
        c->grbFuncaoSistema->setPalette(cinza);
    }
    if (picker.ShowModal() != mrOk)
        return escolhidas;
    // Key, name and document are copied into plain values because the picker ends with this
    // method.
    for (const TRegPes *pessoa : picker.ListaEnviados())
        escolhidas.push_back({pessoa->PesIsn, pessoa->Nome, pessoa->CpfCnpj});
    return escolhidas;
}

// Puts a new lawyer or collector in the form, passing the director check, the right to the picker
// and the picker itself in that order. Nothing is stored until the general page is saved.
void TfrmCadastroProcessos::escolheResponsavel(int papel)
{
    const bool advogado = papel == papel_pessoa_processo::Advogado;
    if (!fgVerificaTipoUsuario(flag_usuario::Diretor)) {
        const QString recusa =
            advogado ? QStringLiteral("Somente ao Diretor é permitido a indicação ou alteração do Advogado responsável !!")
                     : QStringLiteral("Somente ao Diretor é permitido a indicação ou alteração do Cobrador responsável !!");
        ui::showMessage(recusa, kAtencaoProcesso, ui::Icon::Error);
        return;
    }
    if (!fgVerificaPermissao(kDireitoPickerProcesso, true))
        return;
    // An empty result covers both a cancelled search and one confirmed without people. The person
    // already shown then stays.
    const auto escolhidas = EscolhePessoas(papel);
    if (escolhidas.empty())
        return;
    // If several people were sent, the last one is taken. Choosing A and then B leaves B in
    // charge.
    QLineEdit *ed = advogado ? edAdvogado : edCobrador;
    ed->setText(escolhidas.back().nome);
    ed->setProperty("Tag", escolhidas.back().isn);
    (advogado ? spbLimpaAdvogado : spbLimpaCobrador)->setEnabled(true);
}

void TfrmCadastroProcessos::spbLocalizaAdvogadoClick()
{
    escolheResponsavel(papel_pessoa_processo::Advogado);
}

void TfrmCadastroProcessos::spbLocalizaCobradorClick()
{
    escolheResponsavel(papel_pessoa_processo::Cobrador);
}

// --- defendants and plaintiffs -------------------------------------------------------------

void TfrmCadastroProcessos::carregaReusAutores()
{
    // The lists are read from the database only while they are empty, so coming back to this page
    // reuses what is in memory.
    if (Processo->Reus.empty())
        Processo->CarregaReus();
    if (Processo->Autores.empty())
        Processo->CarregaAutores();
    lsvReus->clear();
    lsvAutores->clear();
    // Row i of each list stands for element i of m_reus or m_autores. The widget and its vector
    // are therefore cleared and filled together, and their order must not be changed separately.
    m_reus.clear();
    m_autores.clear();
    for (const auto &reu : Processo->Reus) {
        // The page works on copies, so additions that are never saved do not reach Processo.
        auto copia = std::make_unique<clReuProcesso>(*reu);
        QString texto = legendaPessoaProcesso(*copia);
        // A person marked as both tenant and guarantor is labelled only as tenant.
        if (copia->Inquilino)
            texto += QStringLiteral(" - INQUILINO ");
        else if (copia->Fiador)
            texto += QStringLiteral(" - FIADOR ");
        new QTreeWidgetItem(lsvReus, {texto});
        m_reus.push_back(std::move(copia));
    }
    for (const auto &autor : Processo->Autores) {
        auto copia = std::make_unique<clAutProcesso>(*autor);
        new QTreeWidgetItem(lsvAutores, {legendaPessoaProcesso(*copia)});
        m_autores.push_back(std::move(copia));
    }
    habilitaReusAutores();
}

// With a contract nobody can be added or removed here, though the record of a selected person can
// still be opened. The selected state is tested as well as the current item, because a row can be
// current without being selected.
void TfrmCadastroProcessos::habilitaReusAutores()
{
    const bool livre = !temContrato();
    const bool reu = lsvReus->currentItem() && lsvReus->currentItem()->isSelected();
    const bool autor = lsvAutores->currentItem() && lsvAutores->currentItem()->isSelected();
    spbNovoReu->setEnabled(livre);
    spbEditarReu->setEnabled(reu);
    spbExcluirReu->setEnabled(reu && livre);
    spbNovoAutor->setEnabled(livre);
    spbEditarAutor->setEnabled(autor);
    spbExcluirAutor->setEnabled(autor && livre);
}

// Adds the picked people to the page's copies and to the list. They reach the database only when
// gravaReusAutores runs.
void TfrmCadastroProcessos::escolhePessoas(bool reu)
{
    // The contract rule is tested here again and not left to the disabled button alone.
    if (temContrato() || !fgVerificaPermissao(kDireitoPickerProcesso, true))
        return;
    for (const PessoaEscolhidaProcesso &pessoa : EscolhePessoas(papel_pessoa_processo::ReuAutor)) {
        if (reu) {
            auto novo = std::make_unique<clReuProcesso>();
            novo->Isn = pessoa.isn;
            novo->Descricao = pessoa.nome;
            novo->Nome = pessoa.nome;
            novo->CpfCnpj = pessoa.cpfCnpj;
            // Ties the new person to this process by key. IsnReu is not assigned here, as the
            // row's key comes from the save.
            novo->Processo = Processo->Isn;
            new QTreeWidgetItem(lsvReus, {legendaPessoaProcesso(*novo)});
            m_reus.push_back(std::move(novo));
        } else {
            auto novo = std::make_unique<clAutProcesso>();
            novo->Isn = pessoa.isn;
            novo->Descricao = pessoa.nome;
            novo->Nome = pessoa.nome;
            novo->CpfCnpj = pessoa.cpfCnpj;
            novo->Processo = Processo->Isn;
            new QTreeWidgetItem(lsvAutores, {legendaPessoaProcesso(*novo)});
            m_autores.push_back(std::move(novo));
        }
    }
    habilitaReusAutores();
}

void TfrmCadastroProcessos::spbNovoReuClick()
{
    escolhePessoas(true);
}

void TfrmCadastroProcessos::spbNovoAutorClick()
{
    escolhePessoas(false);
}

void TfrmCadastroProcessos::spbEditarReuClick()
{
    // With no current item the index is -1 and nothing opens.
    const int i = lsvReus->indexOfTopLevelItem(lsvReus->currentItem());
    if (i >= 0)
        m_reus.at(size_t(i))->AbreCadastro(0);
}

void TfrmCadastroProcessos::spbEditarAutorClick()
{
    const int i = lsvAutores->indexOfTopLevelItem(lsvAutores->currentItem());
    if (i >= 0)
        m_autores.at(size_t(i))->AbreCadastro(0);
}

// Deletes the selected defendant or plaintiff after confirmation. The order is the database row,
// the process's object, the working copy and last the list row, so an error in the database leaves
// all three lists as they were.
void TfrmCadastroProcessos::excluiPessoa(bool reu)
{
    QTreeWidget *lista = reu ? lsvReus : lsvAutores;
    const int i = lista->indexOfTopLevelItem(lista->currentItem());
    if (i < 0)
        return;
    if (!perguntaExclusaoProcesso(reu ? QStringLiteral("Deseja excluir o réu selecionado ?")
                                      : QStringLiteral("Deseja excluir o autor selecionado ?")))
        return;
    try {
        // A stored row goes at once, and with it the process's own object.
        if (reu) {
            // The reference points to the working copy, not to the object in Processo->Reus, so it
            // stays valid while the process's own entry is erased. The erase on m_reus comes last
            // because it destroys what the reference points to.
            const clReuProcesso &alvo = *m_reus.at(size_t(i));
            // A person without a row key was added on this page and not saved yet, so only the
            // copy has to go.
            if (alvo.IsnReu > 0) {
                fgExcluiReuProcesso(alvo);
                std::erase_if(Processo->Reus, [&](const auto &r) { return r->IsnReu == alvo.IsnReu; });
            }
            m_reus.erase(m_reus.begin() + i);
        } else {
            const clAutProcesso &alvo = *m_autores.at(size_t(i));
            if (alvo.IsnAutor > 0) {
                fgExcluiAutorProcesso(alvo);
                std::erase_if(Processo->Autores, [&](const auto &a) { return a->IsnAutor == alvo.IsnAutor; });
            }
            m_autores.erase(m_autores.begin() + i);
        }
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
        return;
    }
    delete lista->takeTopLevelItem(i);
    // Qt may make a neighbouring row current after the removal. Clearing it keeps a second click
    // from deleting a person the user did not choose.
    lista->setCurrentItem(nullptr);
    habilitaReusAutores();
}

void TfrmCadastroProcessos::spbExcluirReuClick()
{
    excluiPessoa(true);
}

void TfrmCadastroProcessos::spbExcluirAutorClick()
{
    excluiPessoa(false);
}

// Takes a process out of drafting once its people or lawsuits have been saved. EncerraProcesso is
// used here to set the active state, not to close the process. Any other state is left alone.
void TfrmCadastroProcessos::ativaSeEmElaboracao()
{
    if (Processo->Situacao == situacao_processo::Elaboracao)
        Processo->EncerraProcesso(situacao_processo::Ativo);
}

// Replaces the process's people with fresh copies of the page's and saves that part. The page
// keeps its own objects, so it can go on being edited afterwards.
bool TfrmCadastroProcessos::gravaReusAutores()
{
    Processo->Reus.clear();
    for (const auto &reu : m_reus)
        Processo->Reus.push_back(std::make_unique<clReuProcesso>(*reu));
    Processo->Autores.clear();
    for (const auto &autor : m_autores)
        Processo->Autores.push_back(std::make_unique<clAutProcesso>(*autor));
    if (!Processo->GravaProcesso(parte_processo::ReusAutores))
        return false;
    // The copies follow the keys the rows got.
    for (size_t i = 0; i < m_reus.size() && i < Processo->Reus.size(); ++i)
        m_reus[i]->IsnReu = Processo->Reus[i]->IsnReu;
    // Without the keys a person saved a moment ago would still look unsaved to excluiPessoa, which
    // would then drop the copy and leave the row in the database.
    for (size_t i = 0; i < m_autores.size() && i < Processo->Autores.size(); ++i)
        m_autores[i]->IsnAutor = Processo->Autores[i]->IsnAutor;
    ativaSeEmElaboracao();
    return true;
}

// --- lawsuits ------------------------------------------------------------------------------

void TfrmCadastroProcessos::carregaCausas()
{
    // Read only while the list is empty. Code that changes lawsuits in the database has to clear
    // Processo->Causas first to see the change.
    if (Processo->Causas.empty())
        Processo->CarregaCausas();
    lsvCausas->clear();
    // Rows are added in the order of Processo->Causas, which is what lets causaSelecionada and the
    // deletion use a row number as an index.
    for (const auto &causa : Processo->Causas) {
        auto *item = new QTreeWidgetItem(lsvCausas, {causa->NumeroProcesso, moedaProcesso(causa->ValorCausa),
                                                     causa->DescricaoLocal, causa->DescricaoTipoAcao,
                                                     situacaoCausaProcesso(causa->Situacao)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The last column is left out because the header stretches it over the remaining width.
    for (int i = 0; i < lsvCausas->columnCount() - 1; ++i)
        lsvCausas->resizeColumnToContents(i);
    spbIncluirCausa->setEnabled(true);
    spbAlterarCausa->setEnabled(false);
    spbExcluirCausa->setEnabled(false);
}

// Returns the process's own object for the selected row, or null without a selection. The pointer
// ends as soon as Processo->Causas is cleared or the entry erased, so callers must not keep it
// across a reload.
clCausaJur *TfrmCadastroProcessos::causaSelecionada() const
{
    QTreeWidgetItem *item = lsvCausas->currentItem();
    const int i = item && item->isSelected() ? lsvCausas->indexOfTopLevelItem(item) : -1;
    return i >= 0 && size_t(i) < Processo->Causas.size() ? Processo->Causas[size_t(i)].get() : nullptr;
}

void TfrmCadastroProcessos::spbIncluirCausaClick()
{
    TfrmCadastroCausaJuridica dialogo(this);
    dialogo.DescricaoProcesso = Processo->Descricao;
    dialogo.IsnProcesso = Processo->Isn;
    dialogo.Causa = nullptr;
    // Tells the dialog that there is no contract with -1. The rescheduling dialog gets 0 for the
    // same case.
    dialogo.IsnContrato = temContrato() ? Processo->ContratoProcesso->Isn : -1;
    // 0 opens the dialog for a new lawsuit and 1 for changing one. IniciaOperacao comes after all
    // the fields because it starts the dialog from them.
    dialogo.Operacao = 0;
    dialogo.IniciaOperacao();
    if (ExecutaDialogo(dialogo) != QDialog::Accepted)
        return;
    try {
        // The first lawsuit moves an administrative process into its judicial phase. A process
        // that is already judicial keeps its start date.
        if (Processo->Tipo == tipo_processo::Administrativo) {
            const auto data = tryStrToDate(dialogo.medData->text());
            // The day is the new lawsuit's own date if valid, otherwise the date typed in the
            // dialog, otherwise the server's date. A lawsuit dated 10/03 starts the phase on 10/03
            // even if it is entered on 15/03. The time of day is that of the moment of entry.
            const QDate dia = dialogo.NovaCausa && dialogo.NovaCausa->Data.isValid() ? dialogo.NovaCausa->Data.date()
                                                                                   : data.value_or(fgPegaDataServidor());
            Processo->IniciaFaseJudicial(QDateTime(dia, fgHoraLocal()));
            Processo->DescricaoTipo = QStringLiteral("Jurídico");
            edSituacao->setText(QStringLiteral("Ativo"));
            edTipo->setText(Processo->DescricaoTipo);
            medDatIniJur->setText(dataProcesso(Processo->DataInicioJud));
        }
        // Both lists are emptied and read again, so the new lawsuit appears with its stored data
        // and the occurrences page does not show an old list.
        Processo->Causas.clear();
        Processo->CarregaCausas();
        Processo->Ocorrencias.clear();
        Processo->CarregaOcorrencias();
        carregaCausas();
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

void TfrmCadastroProcessos::spbAlterarCausaClick()
{
    clCausaJur *causa = causaSelecionada();
    if (!causa)
        return;
    TfrmCadastroCausaJuridica dialogo(this);
    dialogo.DescricaoProcesso = Processo->Descricao;
    dialogo.IsnProcesso = Processo->Isn;
    // The dialog works on the process's own object. The pointer is not used again after the list
    // is cleared below, which destroys it.
    dialogo.Causa = causa;
    dialogo.IsnContrato = temContrato() ? Processo->ContratoProcesso->Isn : -1;
    dialogo.Operacao = 1;
    dialogo.IniciaOperacao();
    if (ExecutaDialogo(dialogo) != QDialog::Accepted)
        return;
    try {
        // Done only after the dialog was accepted. Reading the rows again shows what was really
        // stored.
        Processo->Causas.clear();
        Processo->CarregaCausas();
        carregaCausas();
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

void TfrmCadastroProcessos::spbExcluirCausaClick()
{
    clCausaJur *causa = causaSelecionada();
    if (!causa || !perguntaExclusaoProcesso(QStringLiteral("Deseja excluir o causa selecionada ?")))
        return;
    // The same index serves the list row and the vector, so it is taken before either changes.
    const int i = lsvCausas->indexOfTopLevelItem(lsvCausas->currentItem());
    try {
        // Only a stored lawsuit touches the database. If that fails, the method returns before the
        // object and the row are removed.
        if (causa->Isn > 0) {
            fgExcluiCausa(*causa);
            Processo->RetornaFaseAdministrativa();
        }
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
        return;
    }
    Processo->Causas.erase(Processo->Causas.begin() + i);
    delete lsvCausas->takeTopLevelItem(i);
    // Removing one of two lawsuits keeps the process judicial. Removing the last one brings type,
    // date and caption back to administrative, in the object and on the form.
    if (Processo->Causas.empty() && Processo->Tipo == tipo_processo::Juridico) {
        // The row has lost its judicial date: the object follows it.
        Processo->Tipo = tipo_processo::Administrativo;
        Processo->DataInicioJud = QDateTime();
        Processo->DescricaoTipo = QStringLiteral("Administrativo");
        edTipo->setText(Processo->DescricaoTipo);
        medDatIniJur->setText(QString());
    }
    lsvCausas->setCurrentItem(nullptr);
    spbAlterarCausa->setEnabled(false);
    spbExcluirCausa->setEnabled(false);
}

// Saves the lawsuits part and, as on the people page, takes a drafted process to active once the
// save has succeeded.
bool TfrmCadastroProcessos::gravaCausas()
{
    if (!Processo->GravaProcesso(parte_processo::Causas))
        return false;
    ativaSeEmElaboracao();
    return true;
}

// --- occurrences ---------------------------------------------------------------------------

void TfrmCadastroProcessos::carregaOcorrencias(bool refazFiltro)
{
    // The filter lists every lawsuit, so they are loaded here if the lawsuits page was not visited
    // before.
    if (refazFiltro) {
        if (Processo->Causas.empty())
            Processo->CarregaCausas();
        cbbCausas->clear();
        // Each entry carries the lawsuit's key as its data. The 0 of the first entry means no
        // filter in listaOcorrencias.
        cbbCausas->addItem(QStringLiteral("< Todas >"), 0);
        for (const auto &causa : Processo->Causas) {
            QString texto = QStringLiteral("Causa Nº ") + causa->NumeroProcesso + QStringLiteral(" / Valor: ")
                            + formatCurr(QStringLiteral("#,###,##0.00"), causa->ValorCausa) + QStringLiteral(" / Local: ")
                            + causa->DescricaoLocal;
            texto += sufixoCausaProcesso(causa->Situacao);
            cbbCausas->addItem(texto, causa->Isn);
        }
        cbbCausas->setCurrentIndex(0);
    }
    if (Processo->Ocorrencias.empty())
        Processo->CarregaOcorrencias();
    // Starts with all occurrences, matching the first filter entry selected above.
    listaOcorrencias(0);
}

// Fills the list from memory, limited to one lawsuit when the key is positive and complete for 0.
// It reads no occurrences itself, so carregaOcorrencias has to run first.
void TfrmCadastroProcessos::listaOcorrencias(int causa)
{
    lsvOcorrencias->clear();
    for (size_t i = 0; i < Processo->Ocorrencias.size(); ++i) {
        const clOcorPro &o = *Processo->Ocorrencias[i];
        if (causa > 0 && o.Causa != causa)
            continue;
        // Line breaks in the description become blanks so that each occurrence stays on one row.
        auto *item = new QTreeWidgetItem(
            lsvOcorrencias,
            {dataProcesso(o.Data), o.Data.isValid() ? formatDateTime(QStringLiteral("hh:nn"), o.Data) : QString(),
             o.DescricaoTipoOcorrencia, QString(o.Historico).replace(u'\n', u' '), o.NomePessoa, o.Causa > 0 ? fgPegaDescricaoCausa(o.Causa) : QString(),
             o.DescricaoLocal});
        // With a filter the row number no longer equals the position in the vector: if only
        // occurrences 1 and 4 match, they sit in rows 0 and 1. The position is therefore kept in
        // the item.
        item->setData(0, Qt::UserRole, int(i));
    }
    for (int i = 0; i < lsvOcorrencias->columnCount() - 1; ++i)
        lsvOcorrencias->resizeColumnToContents(i);
    // The report is made for a single lawsuit, so printing stays off while all are shown.
    spbImprimirOcorrencias->setEnabled(causa > 0);
    habilitaOcorrencias();
}

// Finds the occurrence through the index stored in the item, not through the row number. The
// bounds check gives null for an index that no longer fits the vector.
clOcorPro *TfrmCadastroProcessos::ocorrenciaSelecionada() const
{
    const QTreeWidgetItem *item = lsvOcorrencias->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    const int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && size_t(i) < Processo->Ocorrencias.size() ? Processo->Ocorrencias[size_t(i)].get() : nullptr;
}

// Only occurrences of nature 0 can be changed or deleted. The others are shown for reading.
void TfrmCadastroProcessos::habilitaOcorrencias()
{
    const clOcorPro *o = ocorrenciaSelecionada();
    spbNovaOcorrencia->setEnabled(true);
    spbAlterarOcorrencia->setEnabled(o && o->NaturezaOcorrencia == 0);
    spbExcluirOcorrencia->setEnabled(o && o->NaturezaOcorrencia == 0);
}

void TfrmCadastroProcessos::cbbCausasChange(int indice)
{
    try {
        // Returning to the first entry rebuilds the filter as well as the list. A specific lawsuit
        // only filters what is already in memory.
        if (indice <= 0) {
            carregaOcorrencias(true);
            return;
        }
        listaOcorrencias(cbbCausas->itemData(indice).toInt());
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

void TfrmCadastroProcessos::spbNovaOcorrenciaClick()
{
    // The right is checked before the dialog is built, and a refusal ends the action here.
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroOcorrencia"), true))
        return;
    TFrmcadastroOcorrencia dialogo(this);
    dialogo.IsnProcesso = Processo->Isn;
    dialogo.IsnOcorrencia = -1;
    dialogo.Operacao = 0;
    if (ExecutaDialogo(dialogo) != QDialog::Accepted)
        return;
    // Emptying the list forces carregaOcorrencias to read it again. The reload also puts the
    // filter back on the first entry, so the new occurrence is visible whichever lawsuit was
    // chosen.
    Processo->Ocorrencias.clear();
    carregaPagina(pagina_processo::Ocorrencias);
}

void TfrmCadastroProcessos::spbAlterarOcorrenciaClick()
{
    const clOcorPro *o = ocorrenciaSelecionada();
    if (!o || !fgVerificaPermissao(QStringLiteral("TfrmCadastroOcorrencia"), true))
        return;
    TFrmcadastroOcorrencia dialogo(this);
    // The process key comes from the occurrence itself here, while a new occurrence takes it from
    // the process being edited.
    dialogo.IsnProcesso = o->Processo;
    dialogo.IsnOcorrencia = o->Isn;
    dialogo.Operacao = 1;
    if (ExecutaDialogo(dialogo) != QDialog::Accepted)
        return;
    Processo->Ocorrencias.clear();
    carregaPagina(pagina_processo::Ocorrencias);
}

void TfrmCadastroProcessos::spbExcluirOcorrenciaClick()
{
    const clOcorPro *o = ocorrenciaSelecionada();
    if (!o || !perguntaExclusaoProcesso(QStringLiteral("Deseja excluir a ocorrência selecionada ?")))
        return;
    QTreeWidgetItem *item = lsvOcorrencias->currentItem();
    // Taken before the deletion, since it is the position in the vector that has to be erased
    // afterwards.
    const int indice = item->data(0, Qt::UserRole).toInt();
    try {
        if (o->Isn > 0)
            fgExcluiOcorrenciaProcesso(*o);
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
        return;
    }
    Processo->Ocorrencias.erase(Processo->Ocorrencias.begin() + indice);
    // The indexes stored in the remaining rows are off by one after the erase, so the whole list
    // is built again. Erasing position 2 moves the old 3 to 2. The chosen filter is kept.
    listaOcorrencias(cbbCausas->currentIndex() > 0 ? cbbCausas->currentData().toInt() : 0);
}

void TfrmCadastroProcessos::spbImprimirOcorrenciasClick()
{
    const int causa = cbbCausas->currentIndex() > 0 ? cbbCausas->currentData().toInt() : 0;
    // Guards the same rule as the button's state, for a call that arrives with no lawsuit chosen.
    if (causa <= 0) {
        fgMostraMensagem(QStringLiteral("É necessário selecionar um processo jurídico"), kAtencaoProcesso, 3);
        return;
    }
    try {
        // The report receives this same process object, so its plaintiffs are loaded first in case
        // the people page was not opened.
        if (Processo->Autores.empty())
            Processo->CarregaAutores();
        TfrmRelOcorProc relatorio;
        relatorio.IsnCausa = causa;
        relatorio.Processo = Processo;
        MostraRelatorio(relatorio);
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

// Unlike the people and lawsuits pages, saving occurrences does not take a drafted process to
// active.
bool TfrmCadastroProcessos::gravaOcorrencias()
{
    return Processo->GravaProcesso(parte_processo::Ocorrencias);
}

// --- accounts ------------------------------------------------------------------------------

void TfrmCadastroProcessos::MostraContas(const QDate &referencia)
{
    // Lists the accounts linked to the process, with amounts calculated for the reference date, or
    // for the server's date when none is given. The label is hidden first because the list may be
    // going back to today's values.
    lbDataFutura->hide();
    lsvContas->clear();
    m_contas.clear();
    std::vector<int> chaves;
    {
        // The keys are collected in a block of their own, so this query is gone before
        // CarregaConta is called for each account.
        Query q;
        // Accounts with CCO_DAT_REN filled are left out. The key as second sort field keeps
        // accounts due on the same day in a fixed order.
        q.sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE PAJ_ISN = :pPajIsn AND CCO_DAT_REN IS NULL "
                             "ORDER BY CCO_DAT_VEN, CCO_ISN"));
        q.param(QStringLiteral("pPajIsn")) = Processo->Isn;
        q.open();
        for (; !q.eof(); q.next())
            chaves.push_back(q.field(QStringLiteral("CCO_ISN")).asInteger());
    }
    const QDate data = referencia.isValid() ? referencia : fgPegaDataServidor();
    Currency devido, encargos, semEncargos, pago;
    for (int chave : chaves) {
        auto conta = std::make_unique<clRegConta>();
        // One account that cannot be loaded stops the listing. The rows already added stay, each
        // with its object in m_contas.
        if (!conta->CarregaConta(chave, false, data)) {
            fgMostraMensagem(QStringLiteral("Erro carregando as contas do processo .. contate o suporte !!"),
                             QStringLiteral("Erro !!"), 3);
            habilitaContas();
            return;   // the totals stay as they were
        }
        const clRegConta &c = *conta;
        // The paid amount adds the original value, correction, interest and fine that were paid.
        const Currency valorPago = c.PagoOriginal + c.PagoCorrecao + c.PagoJuros + c.PagoMulta;
        // The charges are taken as part of ValorDevido. With 112,00 due, a fine of 10,00 and
        // interest of 2,00, the charges are 12,00 and the amount without them is 100,00.
        const Currency valorEncargos = c.Multa + c.Juros;
        QString tipo = c.TipoLancamento == 1 ? QStringLiteral("A Pagar")
                                              : (c.TipoLancamento == 2 ? QStringLiteral("A Receber") : QString());
        QString descricao = c.Descricao;
        if (c.Reparcelamento == 1)
            descricao += QStringLiteral("- PARCELAMENTO");
        // The instalment number is padded with zeros to three digits, so 7 is shown as 007.
        auto *item = new QTreeWidgetItem(
            lsvContas, {formatDateTime(QStringLiteral("dd/mm/yyyy"), c.DataVencimento), tipo, descricao,
                        c.Garantida ? QStringLiteral("S") : QStringLiteral("N"), moedaProcesso(c.ValorDevido),
                        moedaProcesso(valorPago), moedaProcesso(valorEncargos), moedaProcesso(c.ValorDevido - valorEncargos),
                        QStringLiteral("%1").arg(c.Numero, 3, 10, QLatin1Char('0')), c.NomePessoa, c.Historico});
        for (int i = 4; i <= 8; ++i)
            item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        // The account's key travels with the row, because the receipts window is given the list
        // widget and not m_contas.
        item->setData(0, kPapelChaveConta, c.Isn);
        pago += valorPago;
        // Accounts with Quitacao 2 count in the paid total but not in the three totals of what is
        // due. Their rows still show the individual amounts.
        if (c.Quitacao != 2) {
            devido += c.ValorDevido;
            encargos += valorEncargos;
            semEncargos += c.ValorDevido - valorEncargos;
        }
        // Added once per row and in the same order, which is what ContaDoItem depends on.
        m_contas.push_back(std::move(conta));
    }
    stxTotalDevido->setText(moedaProcesso(devido));
    stxTotalEncargos->setText(moedaProcesso(encargos));
    stxTotalSemEncargos->setText(moedaProcesso(semEncargos));
    stxTotalPago->setText(moedaProcesso(pago));
    for (int i = 0; i < lsvContas->columnCount(); ++i)
        lsvContas->resizeColumnToContents(i);
    habilitaContas();
}

// Maps a row to its account by position, so the list must not be sorted or reordered apart from
// m_contas. The const_cast is there because the Qt lookup takes a non-const pointer. It does not
// change the item.
const clRegConta *TfrmCadastroProcessos::ContaDoItem(const QTreeWidgetItem *item) const
{
    const int i = item ? lsvContas->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
    return i >= 0 && size_t(i) < m_contas.size() ? m_contas[size_t(i)].get() : nullptr;
}

// Rescheduling needs at least one account and a process that is not closed, while court costs need
// only a listed account. Details and payments exclude each other: an account with Quitacao 2
// offers payments and any other offers details.
void TfrmCadastroProcessos::habilitaContas()
{
    const bool lista = lsvContas->topLevelItemCount() > 0;
    btReparcelar->setEnabled(lista && Processo->Situacao != situacao_processo::Encerrado);
    btCustasJudiciais->setEnabled(lista);
    const QTreeWidgetItem *item = lsvContas->currentItem();
    const clRegConta *conta = item && item->isSelected() ? ContaDoItem(item) : nullptr;
    spbDetalhes->setEnabled(conta && conta->Quitacao != 2);
    spbPagamentos->setEnabled(conta && conta->Quitacao == 2);
}

void TfrmCadastroProcessos::spbDetalhesClick()
{
    // The selection is checked again on the click, so an account is dereferenced only when one is
    // really selected.
    const QTreeWidgetItem *item = lsvContas->currentItem();
    const clRegConta *conta = item && item->isSelected() ? ContaDoItem(item) : nullptr;
    if (!conta) {
        fgMostraMensagem(QStringLiteral("Selecione uma conta !!"), kAtencaoProcesso, 1);
        return;
    }
    TfrmDetalhamentoContas detalhes(this);
    detalhes.MostraConta(*conta);
    ExecutaDialogo(detalhes);
}

void TfrmCadastroProcessos::spbPagamentosClick()
{
    const QTreeWidgetItem *item = lsvContas->currentItem();
    const clRegConta *conta = item && item->isSelected() ? ContaDoItem(item) : nullptr;
    if (!conta) {
        fgMostraMensagem(QStringLiteral("Selecione uma conta !!"), kAtencaoProcesso, 1);
        return;
    }
    // Payments need a right of their own. It is tested after the selection, so a missing selection
    // is reported first.
    if (!fgVerificaPermissao(QStringLiteral("TfrmDetalhesPgtoConta"), true))
        return;
    TfrmDetalhesPgtoConta pagamentos(this);
    pagamentos.DefineConta(*conta);
    ExecutaDialogo(pagamentos);
}

void TfrmCadastroProcessos::btCustasJudiciaisClick()
{
    // Court costs are entered in the general entries window, so its right applies here.
    if (!fgVerificaPermissao(QStringLiteral("TfrmLancamentos"), true))
        return;
    try {
        TfrmLancamentos janela(this);
        // Restricts the entry types the window may offer. It is set before IniciaLancamentos,
        // which starts the window for this process.
        janela.TiposPermitidos = QStringLiteral("22,27,7");
        janela.IniciaLancamentos(Processo->Isn);
        ExecutaLancamentos(janela);
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

void TfrmCadastroProcessos::btReparcelarClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmParcelamentoDividas"), true))
        return;
    TfrmParcelamentoDividas dialogo(this);
    dialogo.IsnProcesso = Processo->Isn;
    dialogo.IsnContrato = temContrato() ? Processo->ContratoProcesso->Isn : 0;
    dialogo.DescricaoProcesso = Processo->Descricao;
    // The dialog borrows the accounts from m_contas. The objects stay alive while it runs, because
    // the list is rebuilt only after it has closed.
    for (const auto &conta : m_contas)
        dialogo.Contas.push_back(conta.get());
    // The total is read back from the label, so the dialog starts from the amount the user sees,
    // including one estimated for a future date. A text that cannot be parsed counts as zero.
    dialogo.DefineValorTotal(Currency::parse(stxTotalDevido->text()).value_or(Currency()));
    // An accepted rescheduling may have changed the accounts, so they are loaded again for the
    // server's date.
    if (ExecutaDialogo(dialogo) == QDialog::Accepted)
        carregaPagina(pagina_processo::Contas);
}

void TfrmCadastroProcessos::btGerarReciboClick()
{
    // Every selected row counts here, not only the current one. The check comes before the
    // question so the user does not confirm an empty job.
    if (lsvContas->selectedItems().isEmpty()) {
        fgMostraMensagem(QStringLiteral("É necessário selecionar pelo menos uma conta da listagem !!"), kAtencaoProcesso, 1);
        return;
    }
    if (!fgMostraPergunta(QStringLiteral("Deseja gerar recibos para as contas selecionadas ?"), kAtencaoProcesso, 2, 1))
        return;
    try {
        TfrmGeracaoRecibosJuridico janela;
        // The window gets the list itself and finds the accounts through its rows, so the list
        // must not be reloaded while the window is open.
        janela.lsvContas = lsvContas;
        // The bank comes from the contract, and 0 is passed when the process has none.
        janela.IsnBanco = temContrato() ? fgPegaBancoContrato(Processo->ContratoProcesso->Isn) : 0;
        ExecutaDialogo(janela);
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

// Reloads the accounts as they would stand on a later day. Nothing is stored: the next normal load
// returns to the server's date.
void TfrmCadastroProcessos::spbDataFuturaClick()
{
    if (!fgMostraPergunta(
            QStringLiteral("Deseja carregar novamente as contas do procedimento com uma data futura específica?"),
            kAtencaoProcesso, 2, 1))
        return;
    QDate data;
    if (!RequisitaData(data))
        return;
    // Today is refused as well. With the server at 10/05, the first date accepted is 11/05.
    if (!data.isValid() || data <= fgPegaDataServidor()) {
        fgMostraMensagem(QStringLiteral("A nova data informada deve ser mais que a data atual"), kAtencaoProcesso, 3);
        return;
    }
    try {
        MostraContas(data);
        // Has to follow MostraContas, which hides this label at its start.
        lbDataFutura->setText(QStringLiteral("Contas estimadas para ") + formatDateTime(QStringLiteral("dd/mm/yyyy"), data));
        lbDataFutura->show();
    } catch (const std::exception &e) {
        registraErroProcesso(e);
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

// --- the hand-over -------------------------------------------------------------------------

void fgRegistraCadastroProcessos()
{
    // Registers the editor under its window name, so other code can open it through the registry
    // without including this class.
    fgRegistraCadastro(QStringLiteral("TfrmCadastroProcessos"), [](const PedidoCadastro &pedido) {
        // A request with no object, or with one that is not a process, is ignored without a
        // message.
        auto *processo = dynamic_cast<clProcesso *>(pedido.objeto);
        if (!processo)
            return;
        // The editor is a local that lives for one modal session. It works on the caller's object
        // directly, so that object must outlive ShowModal and shows the edits afterwards.
        TfrmCadastroProcessos editor;
        editor.Processo = processo;
        // The page is chosen before IniciaCadastro, which loads whatever page is current. In the
        // opposite order the requested page would appear without its data.
        editor.AtivaPagina(pedido.pagina);
        editor.IniciaCadastro();
        editor.ShowModal();
    });
}
