/*
 * Window that records a reservation, changes its validity or only shows it, according to the
 * operation given to IniciaOperacao. The chosen people live in the edit boxes, as a name plus a
 * key, and the properties in m_imoveis, which runs parallel to the rows of the visible list.
 * Saving checks the controls, copies them into a clReserva and lets that object write itself. For
 * an existing reservation, IsnReserva must be set before IniciaOperacao, which loads it at once. A
 * failed save keeps the window open with what was typed.
 */
#include "people/reservations/reservation_record.h"

#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "people/reservations/reservation_pickers.h"
#include "people/reservations/reservation_search.h"
#include "platform/format/date_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A failed check of the save: its text was shown and logged already.
struct OperacaoAbortada : std::runtime_error
{
    // Derives from a standard exception so that the one handler in GravaReserva catches a failed
    // check and a database error alike.
    OperacaoAbortada() : std::runtime_error("Operation aborted") {}
};

// StrongFocus lets the button take focus by click as well as by Tab; a QToolButton takes it by Tab
// alone by default.
QToolButton *botao(const char *nome, const QString &dica, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// A read-only box that also carries the key of the person it names, in the dynamic property "Tag".
// Key 0 means nobody is chosen, which is what Valida tests; the text by itself proves nothing.
QLineEdit *caixaNome(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setProperty("Tag", 0);
    return e;
}

// A box that never had the property also gives 0, as an invalid QVariant converts to 0.
int chaveDe(const QLineEdit *e)
{
    return e->property("Tag").toInt();
}

} // namespace

TfrmCadastroReservasImoveis::TfrmCadastroReservasImoveis(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCadastroReservasImoveis"));
    setWindowTitle(QStringLiteral("Registro de Reserva de Imóveis"));

    auto *layout = new QVBoxLayout(this);
    lblOperacao = new QLabel(this);
    lblOperacao->setObjectName(QStringLiteral("lblOperacao"));
    lblOperacao->setAlignment(Qt::AlignCenter);
    QFont negrito = lblOperacao->font();
    negrito.setBold(true);
    lblOperacao->setFont(negrito);
    lblOperacao->setFrameShape(QFrame::Panel);
    lblOperacao->setFrameShadow(QFrame::Sunken);
    layout->addWidget(lblOperacao);

    auto *topo = new QHBoxLayout;
    rdgTipoInteressado = new RadioGroup(QStringLiteral("Tipo do Interessado"), this);
    rdgTipoInteressado->setObjectName(QStringLiteral("rdgTipoInteressado"));
    rdgTipoInteressado->setItems({QStringLiteral("Pessoa Cadastrada"), QStringLiteral("Visitante")});
    rdgTipoReserva = new RadioGroup(QStringLiteral("Tipo da Reserva"), this);
    rdgTipoReserva->setObjectName(QStringLiteral("rdgTipoReserva"));
    rdgTipoReserva->setItems({QStringLiteral("Reserva para visita"), QStringLiteral("Reserva para locação")});
    topo->addWidget(rdgTipoInteressado);
    topo->addWidget(rdgTipoReserva);
    layout->addLayout(topo);

    auto *dados = new QGridLayout;
    edtInteressado = caixaNome("edtInteressado", this);
    spbLocalizarInteressado = botao("spbLocalizarInteressado", QStringLiteral("Localizar Interessado"),
                                    QStyle::SP_FileDialogContentsView, this);
    edtCorretor = caixaNome("edtCorretor", this);
    spbLocalizarCorretor = botao("spbLocalizarCorretor", QStringLiteral("Localizar corretor"),
                                 QStyle::SP_FileDialogContentsView, this);
    medDataValidade = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medDataValidade->setObjectName(QStringLiteral("medDataValidade"));
    medHoraValidade = new MaskEdit(QStringLiteral("99:99"), this);
    medHoraValidade->setObjectName(QStringLiteral("medHoraValidade"));
    // Both boxes get the width of the date, measured with one extra digit so the text isn't cut.
    for (MaskEdit *m : {medDataValidade, medHoraValidade})
        m->setFixedWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    dados->addWidget(new QLabel(QStringLiteral("Interessado"), this), 0, 0);
    dados->addWidget(edtInteressado, 0, 1);
    dados->addWidget(spbLocalizarInteressado, 0, 2);
    dados->addWidget(new QLabel(QStringLiteral("Atendente"), this), 1, 0);
    dados->addWidget(edtCorretor, 1, 1);
    dados->addWidget(spbLocalizarCorretor, 1, 2);
    auto *validade = new QHBoxLayout;
    validade->addWidget(medDataValidade);
    validade->addWidget(new QLabel(QStringLiteral("Hora"), this));
    validade->addWidget(medHoraValidade);
    validade->addStretch();
    dados->addWidget(new QLabel(QStringLiteral("Validade"), this), 2, 0);
    dados->addLayout(validade, 2, 1, 1, 2);
    layout->addLayout(dados);

    auto *imoveis = new QHBoxLayout;
    lsvImoveis = new QListWidget(this);
    lsvImoveis->setObjectName(QStringLiteral("lsvImoveis"));
    lsvImoveis->setContextMenuPolicy(Qt::CustomContextMenu);
    lsvImoveis->setMinimumSize(460, 140);
    auto *botoesImoveis = new QVBoxLayout;
    spbIncluirImovel = botao("spbIncluirImovel", QStringLiteral("Incluir imóvel na reserva"), QStyle::SP_FileDialogNewFolder, this);
    spbRetirarImovel = botao("spbRetirarImovel", QStringLiteral("Retirar o imóvel da reserva"), QStyle::SP_TrashIcon, this);
    spbRetirarImovel->setEnabled(false);
    botoesImoveis->addWidget(spbIncluirImovel);
    botoesImoveis->addWidget(spbRetirarImovel);
    botoesImoveis->addStretch();
    imoveis->addWidget(lsvImoveis);
    imoveis->addLayout(botoesImoveis);
    layout->addWidget(new QLabel(QStringLiteral("Imóveis"), this));
    layout->addLayout(imoveis);

    pmnuImoveis = new QMenu(this);
    pmnuImoveis->setObjectName(QStringLiteral("pmnuImoveis"));
    pmniEditar = pmnuImoveis->addMenu(QStringLiteral("&Editar"));
    pmniEditar->setObjectName(QStringLiteral("pmniEditar"));
    // The submenu depends on the selected property, so it is rebuilt each time the menu is about
    // to open.
    connect(pmnuImoveis, &QMenu::aboutToShow, this, [this] { MontaMenuEditar(); });
    // The position arrives in the coordinates of the list's viewport, not of the window, hence the
    // mapping through the viewport.
    connect(lsvImoveis, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnuImoveis->popup(lsvImoveis->viewport()->mapToGlobal(p)); });

    auto *rodape = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    rodape->addStretch();
    for (QPushButton *b : {btnOK, btnGravar, btnCancelar}) {
        // Push buttons in a QDialog are auto-default by default, and Enter in a field could then
        // press one of them. Here Enter has to move to the next field instead (see eventFilter).
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    layout->addLayout(rodape);

    connect(spbLocalizarInteressado, &QToolButton::clicked, this, [this] { spbLocalizarInteressadoClick(); });
    connect(spbLocalizarCorretor, &QToolButton::clicked, this, [this] { spbLocalizarCorretorClick(); });
    connect(spbIncluirImovel, &QToolButton::clicked, this, [this] { spbIncluirImovelClick(); });
    connect(spbRetirarImovel, &QToolButton::clicked, this, [this] { spbRetirarImovelClick(); });
    connect(lsvImoveis, &QListWidget::currentRowChanged, this, [this] { lsvImoveisSelecao(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

    setTabOrder(rdgTipoInteressado, spbLocalizarInteressado);
    setTabOrder(spbLocalizarInteressado, spbLocalizarCorretor);
    setTabOrder(spbLocalizarCorretor, rdgTipoReserva);
    setTabOrder(rdgTipoReserva, medDataValidade);
    setTabOrder(medDataValidade, medHoraValidade);
    setTabOrder(medHoraValidade, lsvImoveis);
    setTabOrder(lsvImoveis, spbIncluirImovel);
    setTabOrder(spbIncluirImovel, spbRetirarImovel);
    setTabOrder(spbRetirarImovel, btnOK);

    // The attendant is the user who records, unless a supervisor chooses another.
    DefineCorretor(gPesIsnUsuario, fgPegaNomePessoa(gPesIsnUsuario));
    // This sets the state for an inclusion; IniciaOperacao disables both controls again for the
    // other operations, even for a supervisor.
    const bool supervisor = fgVerificaTipoUsuario(flag_usuario::Supervisor);
    edtCorretor->setEnabled(supervisor);
    spbLocalizarCorretor->setEnabled(supervisor);

    // Must stay after all the widgets are created: findChildren sees only those that exist now,
    // and a control added later would not get the Enter handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TfrmCadastroReservasImoveis::~TfrmCadastroReservasImoveis() = default;

// Key and name change together, so the box can't show one person and save another. Key 0 with an
// empty name clears the choice.
void TfrmCadastroReservasImoveis::DefineInteressado(int chave, const QString &nome)
{
    edtInteressado->setText(nome);
    edtInteressado->setProperty("Tag", chave);
}

void TfrmCadastroReservasImoveis::DefineCorretor(int chave, const QString &nome)
{
    edtCorretor->setText(nome);
    edtCorretor->setProperty("Tag", chave);
}

// Prepares the controls for one operation. An inclusion starts with blank data and returns early;
// the others load the reservation and then lock everything but the validity, which stays open only
// when altering.
void TfrmCadastroReservasImoveis::IniciaOperacao(int operacao)
{
    m_operacao = operacao;
    gOperacaoReserva = operacao;
    if (operacao == kOperacaoInclusao) {
        lblOperacao->setText(QStringLiteral("INCLUSÃO"));
        btnGravar->setEnabled(true);
        spbIncluirImovel->setEnabled(true);
        // Index 1 is "Visitante" and, below, index 0 is "Reserva para visita": the starting
        // choices of an inclusion.
        rdgTipoInteressado->setItemIndex(1);
        rdgTipoReserva->setItemIndex(0);
        return;
    }
    lblOperacao->setText(operacao == kOperacaoVisualizacao ? QStringLiteral("VISUALIZAÇÃO") : QStringLiteral("ALTERAÇÃO"));
    CarregaReserva();
    // The casts give the list a single element type, without which the compiler can't deduce it.
    // The interested party, attendant, type and properties of an existing reservation can't be
    // changed here.
    for (QWidget *w : {static_cast<QWidget *>(rdgTipoInteressado), static_cast<QWidget *>(rdgTipoReserva),
                       static_cast<QWidget *>(edtInteressado), static_cast<QWidget *>(spbLocalizarInteressado),
                       static_cast<QWidget *>(edtCorretor), static_cast<QWidget *>(spbLocalizarCorretor),
                       static_cast<QWidget *>(spbIncluirImovel), static_cast<QWidget *>(btnGravar)})
        w->setEnabled(false);
    const bool visualizacao = operacao == kOperacaoVisualizacao;
    medDataValidade->setEnabled(!visualizacao);
    medHoraValidade->setEnabled(!visualizacao);
    if (!visualizacao)
        medDataValidade->setFocus();
}

// Reads the reservation of IsnReserva and copies it to the controls. A query error, a key with no
// row and a record that refuses to load end in the same message, with the controls left as they
// were.
void TfrmCadastroReservasImoveis::CarregaReserva()
{
    // Loaded into a local object and moved to m_reserva only when complete, so a half-read
    // reservation never becomes the current one.
    auto reserva = std::make_unique<clReserva>();
    bool carregou = false;
    try {
        PoolQuery q;
        q->sql(fgSqlBaseReservas() + QStringLiteral(" And RES.RES_ISN = :pResIsn "));
        // The key travels as a parameter, not as part of the SQL text.
        q->param(QStringLiteral("pResIsn")) = IsnReserva;
        q->open();
        carregou = !q->eof() && reserva->CarregaRegistro(*q);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
    if (!carregou) {
        fgMostraMensagem(QStringLiteral("Erro inicializando objeto .. contate o suporte !!"), QStringLiteral("Erro !!"), 3);
        return;
    }
    m_reserva = std::move(reserva);
    const clReserva &r = *m_reserva;
    // The person wins if both keys are filled. With Pessoa 0 and Visitante 37, the group goes to
    // index 1 and the box holds key 37.
    if (r.Pessoa > 0) {
        rdgTipoInteressado->setItemIndex(0);
        DefineInteressado(r.Pessoa, r.NomePessoa);
    } else if (r.Visitante > 0) {
        rdgTipoInteressado->setItemIndex(1);
        DefineInteressado(r.Visitante, r.NomeVisitante);
    }
    // Without an attendant in the record, the box keeps the user put there by the constructor.
    if (r.Corretor > 0)
        DefineCorretor(r.Corretor, r.NomeCorretor);
    rdgTipoReserva->setItemIndex(r.Tipo);
    medDataValidade->setText(r.DataValidade.date().toString(QStringLiteral("dd/MM/yyyy")));
    medHoraValidade->setText(r.HoraValidade);
    for (const auto &imovel : r.Imoveis)
        AdicionaImovel(imovel);
}

// Adds the property to the list and to m_imoveis in the same step. Row n of the list must always
// be m_imoveis[n], because removal and the edit menu find the property by row number. Duplicates
// are for the caller to filter.
void TfrmCadastroReservasImoveis::AdicionaImovel(std::shared_ptr<clImovel> imovel)
{
    QString descricao;
    // The description is taken first, since the pointer is moved away below.
    imovel->PegaDescricao(descricao);
    lsvImoveis->addItem(descricao);
    m_imoveis.push_back(std::move(imovel));
    spbRetirarImovel->setEnabled(m_operacao == kOperacaoInclusao && lsvImoveis->currentRow() >= 0);
}

// Runs at each change of row: removal needs a selected row and is offered only during an
// inclusion.
void TfrmCadastroReservasImoveis::lsvImoveisSelecao()
{
    spbRetirarImovel->setEnabled(m_operacao == kOperacaoInclusao && lsvImoveis->currentRow() >= 0);
}

void TfrmCadastroReservasImoveis::spbLocalizarInteressadoClick()
{
    // The former choice is dropped before anything else, so a refused right or a cancelled search
    // leaves nobody chosen.
    DefineInteressado(0, QString());
    std::optional<InteressadoEscolhido> escolhido;
    // Index 0 searches the registered people; any other value, even no selection, goes to the
    // visitors.
    if (rdgTipoInteressado->itemIndex() == 0) {
        if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
            return;
        escolhido = fgEscolhePessoa(this, false);
    } else {
        if (!fgVerificaPermissao(QStringLiteral("TFR_LOCCLP"), true))
            return;
        escolhido = fgEscolheVisitante(this);
    }
    if (escolhido)
        DefineInteressado(escolhido->chave, escolhido->nome);
}

void TfrmCadastroReservasImoveis::spbLocalizarCorretorClick()
{
    // Unlike the interested party, the attendant stays as before when the user gives up.
    if (const auto escolhido = fgEscolhePessoa(this, true))
        DefineCorretor(escolhido->chave, escolhido->nome);
}

void TfrmCadastroReservasImoveis::spbIncluirImovelClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCIMO"), true))
        return;
    for (auto &imovel : fgEscolheImoveis({this, false})) {
        // The test runs against the list as it grows, so a repeat inside the same sending is
        // skipped too: with 5 and 8 listed, sending 8, 9 and 9 leaves 5, 8 and 9.
        const bool listado = std::any_of(m_imoveis.begin(), m_imoveis.end(),
                                         [&](const auto &i) { return i->Isn == imovel->Isn; });
        if (!listado)
            AdicionaImovel(std::move(imovel));
    }
    spbRetirarImovel->setEnabled(!m_imoveis.empty());
}

void TfrmCadastroReservasImoveis::spbRetirarImovelClick()
{
    const int linha = lsvImoveis->currentRow();
    // Row -1 means no selection; without this exit the erase below would step outside the vector.
    if (linha < 0 || m_operacao != kOperacaoInclusao)
        return;
    // takeItem hands the item over to the caller, which has to delete it. The same row then leaves
    // m_imoveis, keeping both in step.
    delete lsvImoveis->takeItem(linha);
    m_imoveis.erase(m_imoveis.begin() + linha);
    spbRetirarImovel->setEnabled(!m_imoveis.empty());
}

void TfrmCadastroReservasImoveis::MontaMenuEditar()
{
    const int linha = lsvImoveis->currentRow();
    // Emptied first, or the entries of the property shown before would pile up.
    pmniEditar->clear();
    pmniEditar->setEnabled(linha >= 0);
    if (linha < 0)
        return;
    // The property builds its own entries. Errors are caught here because this runs from a Qt
    // signal, and Qt doesn't support exceptions that leave a slot.
    try {
        pmniEditar->addAction(QString());
        m_imoveis[linha]->MontaMenu(pmniEditar);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Ocorreu um erro interno... Contate o suporte !! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Ocorreu um erro interno... Contate o suporte !!"), QStringLiteral("Erro"), 3);
    }
}

// Checks the controls in order and stops at the first problem, so the user sees one message at a
// time. It returns only when everything passed; any failure leaves by OperacaoAbortada.
void TfrmCadastroReservasImoveis::Valida()
{
    // Shows, logs and throws, so the code after a call to it runs only if that check passed.
    const auto falha = [](const QString &texto) {
        fgMostraMensagem(texto, QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + texto + QStringLiteral(" ") + QStringLiteral("Operation aborted"));
        throw OperacaoAbortada();
    };
    if (rdgTipoInteressado->itemIndex() < 0)
        falha(QStringLiteral("Informe o tipo do interessado !!"));
    if (chaveDe(edtInteressado) <= 0)
        falha(QStringLiteral("Informe o nome do interessado !!"));
    // An unreadable date gives an empty optional instead of an exception; a blank one gets its own
    // message first.
    const auto data = tryStrToDate(medDataValidade->text());
    if (medDataValidade->isBlank())
        falha(QStringLiteral("Informe data de validade !!"));
    // An hour such as 25:10 gives an invalid time. With the server at 14:30:20, a validity of
    // 14:30 today is refused and 14:31 is accepted.
    const QTime hora = QTime::fromString(medHoraValidade->text(), QStringLiteral("hh:mm"));
    if (medHoraValidade->isBlank())
        falha(QStringLiteral("Informe a hora da validade !!"));
    // A date or time that cannot be read is no later than now.
    if (!data || !hora.isValid() || QDateTime(*data, hora) <= fgDataHoraServidor())
        falha(QStringLiteral("Data e hora de validade não podem ser inferior a data e hora atuais !!"));
    if (m_imoveis.empty())
        falha(QStringLiteral("Informe os imóveis da reserva !!"));
}

// Validates, fills the reservation and writes it. No standard exception gets out: each becomes a
// log entry and false, and the callers then leave the controls untouched.
bool TfrmCadastroReservasImoveis::GravaReserva()
{
    try {
        Valida();
        // An inclusion starts from a new object, while an alteration reuses the loaded one, so the
        // fields not set here keep their stored values.
        if (m_operacao == kOperacaoInclusao || !m_reserva)
            m_reserva = std::make_unique<clReserva>();
        clReserva &r = *m_reserva;
        const bool pessoa = rdgTipoInteressado->itemIndex() == 0;
        // Just one of the two keys is filled and the other side is cleared: visitor 37 gives
        // Pessoa 0 and Visitante 37.
        r.Pessoa = pessoa ? chaveDe(edtInteressado) : 0;
        r.NomePessoa = pessoa ? edtInteressado->text() : QString();
        r.Visitante = pessoa ? 0 : chaveDe(edtInteressado);
        r.NomeVisitante = pessoa ? QString() : edtInteressado->text();
        // With no key in the box, the attendant already in the object is left alone.
        if (chaveDe(edtCorretor) > 0) {
            r.Corretor = chaveDe(edtCorretor);
            r.NomeCorretor = edtCorretor->text();
        }
        // The moment of registration and the status are set once, on inclusion; altering keeps
        // them. Date and hour are stored apart: 14:05 becomes the date at midnight plus the text
        // "14:05".
        if (m_operacao == kOperacaoInclusao) {
            const QDateTime agora = fgDataHoraServidor();
            r.DataRegistro = QDateTime(agora.date(), QTime(0, 0));
            r.HoraRegistro = agora.time().toString(QStringLiteral("hh:mm"));
            r.Status = 1;
        }
        // Valida has already read this same text as a date, so the conversion isn't expected to
        // fail here.
        r.DataValidade = QDateTime(strToDate(medDataValidade->text()), QTime(0, 0));
        r.HoraValidade = medHoraValidade->text();
        // No selection (-1) counts as type 0.
        r.Tipo = rdgTipoReserva->itemIndex() == 1 ? 1 : 0;
        // When altering, the object already has its loaded properties, which are also in
        // m_imoveis; comparing by Isn keeps them from going in twice. For a new object, whatever
        // is listed is added.
        for (const auto &imovel : m_imoveis) {
            const bool listado = std::any_of(r.Imoveis.begin(), r.Imoveis.end(),
                                             [&](const auto &i) { return i->Isn == imovel->Isn; });
            if (!listado)
                r.Imoveis.push_back(imovel);
        }
        // The result is kept before the reset below, which destroys the object that r refers to; r
        // must not be used after it.
        const bool gravou = r.GravaReserva();
        if (m_operacao == kOperacaoInclusao)
            m_reserva.reset();
        // Goes to the handler below, which logs it and returns false like any other failure.
        if (!gravou)
            throw OperacaoAbortada();
        return true;
    } catch (const std::exception &e) {
        // A check that fails in Valida comes here before the object is created; resetting an empty
        // pointer does nothing.
        if (m_operacao == kOperacaoInclusao)
            m_reserva.reset();
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Readies the window for the next inclusion. List and vector are emptied together; the attendant
// and the two option groups keep their values, so several reservations can be recorded in a row.
void TfrmCadastroReservasImoveis::LimpaControles()
{
    DefineInteressado(0, QString());
    medDataValidade->setText(QString());
    medHoraValidade->setText(QString());
    lsvImoveis->clear();
    m_imoveis.clear();
    spbRetirarImovel->setEnabled(false);
}

// Saves and closes. If the save fails the window stays open, so the user can correct the data and
// try again.
void TfrmCadastroReservasImoveis::btnOKClick()
{
    // A reservation only looked at is never written back.
    if (m_operacao == kOperacaoVisualizacao) {
        btnCancelarClick();
        return;
    }
    if (!GravaReserva())
        return;
    LimpaControles();
    accept();
}

// Saves and stays open for another inclusion; an alteration is written only through OK.
void TfrmCadastroReservasImoveis::btnGravarClick()
{
    if (m_operacao == kOperacaoInclusao && GravaReserva())
        LimpaControles();
}

// Discards the loaded reservation and what was typed, and ends the dialog as rejected.
void TfrmCadastroReservasImoveis::btnCancelarClick()
{
    m_reserva.reset();
    LimpaControles();
    reject();
}

// Makes a plain Enter walk through the controls as Tab does. Returning true consumes the key, so
// the control never sees it. Push buttons are left out, and Enter still reaches them.
bool TfrmCadastroReservasImoveis::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier
            && !qobject_cast<QPushButton *>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Covers closing by the title bar, which doesn't pass through btnCancelarClick.
void TfrmCadastroReservasImoveis::closeEvent(QCloseEvent *e)
{
    m_reserva.reset();
    QDialog::closeEvent(e);
}

// Ties the window to its name in the editor registry; it has to run before anyone asks for the
// window by that name.
void fgRegistraCadastroReservas()
{
    fgRegistraCadastro(QStringLiteral("TfrmCadastroReservasImoveis"), [](const PedidoCadastro &p) {
        // A local window is enough because exec blocks until it closes. The key is set before
        // IniciaOperacao, which reads it when loading an existing reservation.
        TfrmCadastroReservasImoveis janela;
        janela.IsnReserva = p.chave;
        janela.IniciaOperacao(p.modo);
        janela.exec();
    });
}
