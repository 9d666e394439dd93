/*
 * Lets a user describe a series of instalments, choose the properties or the property group they
 * go to, and create the entries. Choices gather in the widgets and in the target list, which
 * mirrors the description combo row by row. On the generate button the fields are validated,
 * copied into a parameter record, optionally previewed in a confirmation window, and passed to the
 * routine that saves them. A caller that limits the entry types or works on a process must call
 * IniciaLancamentos first. A small result-centre registry opened from the same window is also
 * defined here.
 */
#include "finance/entries/entries_window.h"

#include "core/accounts/entries_view.h"
#include "core/dates/dates.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/handover/property_group_picker.h"
#include "people/search/people_search.h"
#include "platform/db/query.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "properties/entries/batch_entries.h"
#include "properties/search/property_search_window.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/sent_property.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kAtencaoJanelaLancamentos = QStringLiteral("Atenção !!");
// These texts both fill the destination combo and are compared to find the choice, so the combo
// must be filled from these constants.
const QString kProprietario = QStringLiteral("PROPRIETÁRIO");
const QString kInquilino = QStringLiteral("INQUILINO");
const QString kGrupoImoveis = QStringLiteral("GRUPO DE IMÓVEIS");

int destinoDoTexto(const QString &texto)
{
    if (texto == kProprietario)
        return kDestinoProprietario;
    if (texto == kInquilino)
        return kDestinoInquilino;
    if (texto == kGrupoImoveis)
        return kDestinoGrupoImoveis;
    // Zero stands for no destination, as when the combo has no selection; callers test for it
    // before acting.
    return 0;
}


} // namespace

// --- Result centres ----------------------------------------------------------------------

TfrmCadastroCentroResultado::TfrmCadastroCentroResultado(QWidget *parent)
    : TfrmCadastroSimples(parent, QStringLiteral("TAB_CRS"), QStringLiteral("CRS"), QStringLiteral("INCLUSAO"),
                          QStringLiteral("ALTERAÇÃO"))
{
    setObjectName(QStringLiteral("frmCadastroCentroResultado"));
    setWindowTitle(QStringLiteral("Cadastro de Centro de Resultado"));
    // The field name and the limit of 60 are repeated for the editor and its binding below; keep
    // them in step so that the editor accepts what the field is declared to hold.
    adicionaCampo(QStringLiteral("CRS_DES"), QStringLiteral("Descrição"), 60, true);
    qryPrincipal.generateStoreSql(m_tabela, QStringLiteral("CRS_ISN"));
    auto *dados = new QGridLayout(pnDados);
    dados->addWidget(new QLabel(QStringLiteral("Descrição"), pnDados), 0, 0);
    dbeDescricao = editorSimples("dbeDescricao", 60, pnDados);
    fgEditaEmMaiusculas(dbeDescricao);
    dados->addWidget(dbeDescricao, 1, 0);
    binder->bind(dbeDescricao, QStringLiteral("CRS_DES"));
    m_primeiro = dbeDescricao;
    ordemTabulacao({dbeDescricao});
    adjustSize();
}

void fgRegistraCentroResultado()
{
    // The window lives on the stack for one request and only the accepted or cancelled outcome
    // leaves it. The key is set before IniciaOperacao starts the operation, the same order
    // SpeedButton1Click follows.
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmCadastroCentroResultado"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmCadastroCentroResultado janela(p.dono);
        janela.IsnRegistro = p.chave;
        janela.IniciaOperacao(p.modo);
        return janela.exec() == QDialog::Accepted;
    });
}

// --- "Lançamentos" -----------------------------------------------------------------------

TfrmLancamentos::TfrmLancamentos(QWidget *owner) : TFR_MDIFIL(owner)
{
    setObjectName(QStringLiteral("frmLancamentos"));
    setWindowTitle(QStringLiteral("Lançamentos"));
    auto *raiz = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    raiz->addLayout(g);
    int linha = 0;
    // Places a label in the grid and makes the control its buddy, so the control must already
    // exist. The label is returned because the description's caption changes later with the
    // destination.
    const auto rotulo = [&](const QString &texto, QWidget *w, int l, int c) {
        auto *r = new QLabel(texto, this);
        r->setBuddy(w);
        g->addWidget(r, l, c);
        return r;
    };

    cbbTipoLancamento = new QComboBox(this);
    cbbTipoLancamento->setObjectName(QStringLiteral("cbbTipoLancamento"));
    cbbTipoLancamento->setMinimumWidth(280);
    // The mask yields day, month and four-digit year with slashes, the shape that the "dd/MM/yyyy"
    // parsing elsewhere in this class expects.
    medVencimentoInicial = new MaskEdit(QStringLiteral("99/99/9999;1;"), this);
    medVencimentoInicial->setObjectName(QStringLiteral("medVencimentoInicial"));
    rotulo(QStringLiteral("Tipo de lançamento"), cbbTipoLancamento, linha, 0);
    rotulo(QStringLiteral("Vencimento inicial"), medVencimentoInicial, linha, 2);
    ++linha;
    g->addWidget(cbbTipoLancamento, linha, 0, 1, 2);
    g->addWidget(medVencimentoInicial, linha, 2);
    ++linha;

    cbbLancaEm = new QComboBox(this);
    cbbLancaEm->setObjectName(QStringLiteral("cbbLancaEm"));
    cbbLancaEm->addItems({kProprietario, kInquilino, kGrupoImoveis});
    // Nothing is preselected, so the user has to pick a destination, and the picking sets the
    // option groups to match.
    cbbLancaEm->setCurrentIndex(-1);
    cbbDescricao = new QComboBox(this);
    cbbDescricao->setObjectName(QStringLiteral("cbbDescricao"));
    cbbDescricao->setMinimumWidth(380);
    sbtLocaliza = new QToolButton(this);
    sbtLocaliza->setObjectName(QStringLiteral("sbtLocaliza"));
    sbtLocaliza->setText(QStringLiteral("Pesquisa"));
    sbtLocaliza->setToolTip(QStringLiteral("Pesquisa"));
    rotulo(QStringLiteral("Lançar em:"), cbbLancaEm, linha, 0);
    lblDescricao = rotulo(QStringLiteral("Descrição:"), cbbDescricao, linha, 1);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    ++linha;
    g->addWidget(cbbLancaEm, linha, 0);
    auto *descricao = new QHBoxLayout;
    descricao->addWidget(cbbDescricao, 1);
    descricao->addWidget(sbtLocaliza);
    g->addLayout(descricao, linha, 1, 1, 3);
    ++linha;

    edTitulo = new QLineEdit(this);
    edTitulo->setObjectName(QStringLiteral("edTitulo"));
    fgEditaEmMaiusculas(edTitulo);
    spedQtdParcelas = new QSpinBox(this);
    spedQtdParcelas->setObjectName(QStringLiteral("spedQtdParcelas"));
    // Negative values can be entered but do not stay: AtualizaTotal puts 1 in their place. Zero is
    // left alone there.
    spedQtdParcelas->setRange(-999, 999);
    spedQtdParcelas->setValue(1);
    edValor = new QLineEdit(this);
    edValor->setObjectName(QStringLiteral("edValor"));
    // Digits, dots and commas are accepted in any arrangement, without a minus sign. Turning them
    // into an amount is left to edValorExit and the total.
    edValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edValor));
    edTotal = new QLineEdit(this);
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->setReadOnly(true);
    edTotal->setFocusPolicy(Qt::NoFocus);
    rotulo(QStringLiteral("Sigla:"), edTitulo, linha, 0);
    rotulo(QStringLiteral("Quantidade Parcelas:"), spedQtdParcelas, linha, 1);
    rotulo(QStringLiteral("Valor:      R$ "), edValor, linha, 2);
    rotulo(QStringLiteral("Total:      R$"), edTotal, linha, 3);
    ++linha;
    g->addWidget(edTitulo, linha, 0);
    g->addWidget(spedQtdParcelas, linha, 1);
    g->addWidget(edValor, linha, 2);
    g->addWidget(edTotal, linha, 3);
    ++linha;

    edHistorico = new QLineEdit(this);
    edHistorico->setObjectName(QStringLiteral("edHistorico"));
    fgEditaEmMaiusculas(edHistorico);
    rotulo(QStringLiteral("Histórico:"), edHistorico, linha, 0);
    ++linha;
    g->addWidget(edHistorico, linha, 0, 1, 4);
    ++linha;

    cbbPeriodo = new QComboBox(this);
    cbbPeriodo->setObjectName(QStringLiteral("cbbPeriodo"));
    spedSeq = new QSpinBox(this);
    spedSeq->setObjectName(QStringLiteral("spedSeq"));
    spedSeq->setRange(-999, 999);
    spedSeq->setValue(1);
    cbbCentroResult = new QComboBox(this);
    cbbCentroResult->setObjectName(QStringLiteral("cbbCentroResult"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    rotulo(QStringLiteral("Período:"), cbbPeriodo, linha, 0);
    rotulo(QStringLiteral("Sequencial inicial:"), spedSeq, linha, 1);
    rotulo(QStringLiteral("Centro de Resultado:"), cbbCentroResult, linha, 2);
    ++linha;
    g->addWidget(cbbPeriodo, linha, 0);
    g->addWidget(spedSeq, linha, 1);
    auto *centro = new QHBoxLayout;
    centro->addWidget(cbbCentroResult, 1);
    centro->addWidget(SpeedButton1);
    g->addLayout(centro, linha, 2, 1, 2);
    ++linha;

    auto *opcoes = new QHBoxLayout;
    rgrGarantia = new RadioGroup(QStringLiteral("Tem garantia"), this);
    rgrGarantia->setObjectName(QStringLiteral("rgrGarantia"));
    // The position of each item carries the meaning: Parametros reads index 0 as yes in this group
    // and the next one. Reordering the captions would invert what is saved.
    rgrGarantia->setItems({QStringLiteral("Sim "), QStringLiteral("Não")});
    rgrGarantia->setColumns(2);
    rgrPrestacaoContas = new RadioGroup(QStringLiteral("Prestação de contas"), this);
    rgrPrestacaoContas->setObjectName(QStringLiteral("rgrPrestacaoContas"));
    rgrPrestacaoContas->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    rgrPrestacaoContas->setColumns(2);
    rgrLancamentos = new RadioGroup(QStringLiteral("Natureza"), this);
    rgrLancamentos->setObjectName(QStringLiteral("rgrLancamentos"));
    // Index 1 is saved as nature 2 and anything else as nature 1, so the order of these two
    // captions matters as well.
    rgrLancamentos->setItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
    rgrLancamentos->setColumns(2);
    rgrLancamentos->setItemIndex(0);
    opcoes->addWidget(rgrLancamentos);
    opcoes->addWidget(rgrGarantia);
    opcoes->addWidget(rgrPrestacaoContas);
    raiz->addLayout(opcoes);

    auto *pagamento = new QHBoxLayout;
    ckbPagamentoPelaAdm = new QCheckBox(QStringLiteral("Pagamento efetuado pela administradora "), this);
    ckbPagamentoPelaAdm->setObjectName(QStringLiteral("ckbPagamentoPelaAdm"));
    edBeneficiado = new QLineEdit(this);
    edBeneficiado->setObjectName(QStringLiteral("edBeneficiado"));
    // Typing is barred because the name is only the visible half of the choice; the key in
    // m_beneficiado is what goes into the parameters, and both are set together by the person
    // search.
    edBeneficiado->setReadOnly(true);
    sbtLocalizaPessoa = new QToolButton(this);
    sbtLocalizaPessoa->setObjectName(QStringLiteral("sbtLocalizaPessoa"));
    sbtLocalizaPessoa->setText(QStringLiteral("..."));
    sbtLocalizaPessoa->setToolTip(QStringLiteral("Pesquisa beneficiado"));
    sbtLocalizaPessoa->setEnabled(false);
    pagamento->addWidget(ckbPagamentoPelaAdm);
    auto *rotuloBeneficiado = new QLabel(QStringLiteral("Beneficiado:"), this);
    rotuloBeneficiado->setBuddy(edBeneficiado);
    pagamento->addWidget(rotuloBeneficiado);
    pagamento->addWidget(edBeneficiado, 1);
    pagamento->addWidget(sbtLocalizaPessoa);
    raiz->addLayout(pagamento);

    auto *rodape = new QHBoxLayout;
    ckbvisualizarLanc = new QCheckBox(QStringLiteral("Visualizar Lançamentos"), this);
    ckbvisualizarLanc->setObjectName(QStringLiteral("ckbvisualizarLanc"));
    ckbvisualizarLanc->setChecked(true);
    rodape->addWidget(ckbvisualizarLanc);
    rodape->addStretch();
    bbtGerarLancamentos = new QPushButton(QStringLiteral("&Gerar lançamentos"), this);
    bbtGerarLancamentos->setObjectName(QStringLiteral("bbtGerarLancamentos"));
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    rodape->addWidget(bbtGerarLancamentos);
    rodape->addWidget(bbtCancelar);
    raiz->addLayout(rodape);

    connect(bbtGerarLancamentos, &QPushButton::clicked, this, &TfrmLancamentos::bbtGerarLancamentosClick);
    connect(bbtCancelar, &QPushButton::clicked, this, [this] { fecha(false); });
    connect(sbtLocaliza, &QToolButton::clicked, this, &TfrmLancamentos::sbtLocalizaClick);
    connect(sbtLocalizaPessoa, &QToolButton::clicked, this, &TfrmLancamentos::sbtLocalizaPessoaClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmLancamentos::SpeedButton1Click);
    // The activated signal comes only from the user's own choice, so setting the index in code, as
    // IniciaLancamentos does, does not reset the option groups.
    connect(cbbLancaEm, &QComboBox::activated, this, [this] { cbbLancaEmChange(); });
    connect(edValor, &QLineEdit::editingFinished, this, &TfrmLancamentos::edValorExit);
    connect(spedQtdParcelas, &QSpinBox::valueChanged, this, [this] { AtualizaTotal(); });
    // A negative first number is corrected only when editing ends, so the user can pass through
    // intermediate values while typing.
    connect(spedSeq, &QSpinBox::editingFinished, this, [this] {
        if (spedSeq->value() < 0)
            spedSeq->setValue(1);
    });
    // Unticking drops the name and the key together; a key left behind would still travel with the
    // parameters although no beneficiary is shown.
    connect(ckbPagamentoPelaAdm, &QCheckBox::toggled, this, [this](bool marcado) {
        sbtLocalizaPessoa->setEnabled(marcado);
        if (!marcado) {
            edBeneficiado->clear();
            m_beneficiado = 0;
        }
    });
    // A blank date is let through so that the user can leave the field; ValidaCampos later
    // receives the blank state as a field of its own.
    connect(medVencimentoInicial, &QLineEdit::editingFinished, this, [this] {
        if (!medVencimentoInicial->isBlank())
            fgValidaDataEdit(medVencimentoInicial);
    });
    cbbPeriodo->installEventFilter(this);
    cbbLancaEm->installEventFilter(this);
    cbbDescricao->installEventFilter(this);

    // The confirmation runs through a replaceable function, so other code can supply the answer
    // without opening the dialog. GeraLancamentos needs only the dialog code it returns.
    ExecutaConfirmacao = [](TFrmVisualizacaoLancamentos &confirmacao) { return confirmacao.exec(); };

    // The lists at creation: the entry types users may launch, result centres and periods.
    try {
        carregaTipos(QStringLiteral("Select TPL_ISN, TPL_DES From TAB_TPL Where TPL_TIP_PODE_LANC = 1 Order by TPL_DES "), {});
        carregaCentros();
        Query periodos;
        periodos.sql(QStringLiteral("Select PER_ISN,PER_NOM From Tab_Per order by PER_NOM "));
        fgCarregaCombo(periodos, cbbPeriodo, 7, 0);
    } catch (const std::exception &e) {
        // A failed query is logged and the window still opens. The loads run in sequence, so a
        // failure in the first one also skips the centres and the periods.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
    AtualizaTotal();
}

// The SQL must hold one marker per key, named pTpl0, pTpl1 and so on in list order, since the
// values are bound by those names. The constructor passes no keys because its query has no
// markers.
void TfrmLancamentos::carregaTipos(const QString &sql, const QList<int> &chaves)
{
    Query q;
    q.sql(sql);
    for (int i = 0; i < chaves.size(); ++i)
        q.param(QStringLiteral("pTpl%1").arg(i)) = chaves.at(i);
    fgCarregaCombo(q, cbbTipoLancamento, 7, 0);
    // The first type is preselected when there is one; otherwise the index is -1 and no type
    // counts as chosen.
    cbbTipoLancamento->setCurrentIndex(cbbTipoLancamento->count() > 0 ? 0 : -1);
}

void TfrmLancamentos::carregaCentros()
{
    Query q;
    q.sql(QStringLiteral("Select CRS_ISN, CRS_DES From TAB_CRS Order by CRS_DES "));
    fgCarregaCombo(q, cbbCentroResult, 2, 0);
}

// Replaces the constructor's type list with the types in TiposPermitidos, which must be filled
// before the call. A positive process key also fixes the targets to the properties of that
// process.
void TfrmLancamentos::IniciaLancamentos(int pajIsn)
{
    try {
        // The allowed keys, each bound: the list never becomes SQL text.
        QList<int> chaves;
        for (const QString &parte : TiposPermitidos.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int chave = parte.trimmed().toInt(&ok);
            // Parts that are not numbers are skipped: "3, x,7" leaves the keys 3 and 7 and the
            // markers ":pTpl0, :pTpl1".
            if (ok)
                chaves << chave;
        }
        QStringList marcadores;
        for (int i = 0; i < chaves.size(); ++i)
            marcadores << QStringLiteral(":pTpl%1").arg(i);
        // An empty IN list is not valid SQL, while IN (NULL) is and matches no row, so no
        // permitted type means an empty combo.
        if (marcadores.isEmpty())
            marcadores << QStringLiteral("NULL");
        carregaTipos(QStringLiteral("Select TPL_ISN, TPL_DES   From TAB_TPL              Where TPL_ISN in (")
                         + marcadores.join(QStringLiteral(", ")) + QStringLiteral(") ") + QStringLiteral("Order by tpl_des "),
                     chaves);
        carregaCentros();
        if (pajIsn > 0) {
            // A process brings its own properties, so the group destination and the search button
            // are withdrawn. The user still chooses between owner and tenant, which is why the
            // selection is cleared.
            cbbLancaEm->removeItem(cbbLancaEm->findText(kGrupoImoveis));
            cbbLancaEm->setCurrentIndex(-1);
            sbtLocaliza->setEnabled(false);
            DefineAlvos(fgImoveisProcessoLancamento(pajIsn));
            lblDescricao->setText(QStringLiteral("Imóvel(eis)"));
            m_processo = pajIsn;
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
}

// Keeps row i of the combo equal to entry i of m_alvos. GeraLancamentos uses the combo's index as
// an index into the list, so the two must not be changed separately.
void TfrmLancamentos::DefineAlvos(const QList<AlvoLancamento> &alvos)
{
    m_alvos = alvos;
    cbbDescricao->clear();
    for (const AlvoLancamento &a : m_alvos)
        cbbDescricao->addItem(a.texto);
    cbbDescricao->setCurrentIndex(m_alvos.isEmpty() ? -1 : 0);
}

// Returns false only when a due date is needed and missing, which tells the caller's loop to stop.
// A property already in the list counts as success and is not added twice.
bool TfrmLancamentos::AdicionaImovel(int imoIsn, int ctaIsn, int conIsn, const QString &descricao)
{
    for (const AlvoLancamento &a : m_alvos)
        if (a.registro && a.imoIsn == imoIsn)
            return true;
    // With this parameter on, the guarantee marks are worked out for the due date, so the date
    // must be present before any property is added.
    if (gPr2TipConsAlugGarLanc && medVencimentoInicial->isBlank()) {
        ui::showMessage(QStringLiteral("Informe o vencimento inicial e escolha novamente os imóveis para os quais haverá lançamento"),
                        QStringLiteral("Atenção!!"), ui::Icon::Warning);
        return false;
    }
    const QDate vencimento = QDate::fromString(medVencimentoInicial->text(), QStringLiteral("dd/MM/yyyy"));
    AlvoLancamento a;
    a.registro = true;
    a.imoIsn = imoIsn;
    a.ctaIsn = ctaIsn;
    a.conIsn = conIsn;
    // The marks become part of the target's text, which is also what the confirmation window
    // lists. They reflect the date at this moment and are not recomputed here if the date changes
    // later.
    a.texto = descricao.toUpper() + fgMarcasGarantiaImovel(imoIsn, gPr2TipConsAlugGarLanc, vencimento);
    m_alvos.append(a);
    cbbDescricao->addItem(a.texto);
    cbbDescricao->setCurrentIndex(0);
    return true;
}

void TfrmLancamentos::sbtLocalizaClick()
{
    const int destino = destinoDoTexto(cbbLancaEm->currentText());
    if (destino == 0)
        return;
    if (destino == kDestinoGrupoImoveis) {
        const std::optional<GrupoImovelEscolhido> grupo = fgEscolheGrupoImovel(this);
        if (!grupo)
            return;
        DefineAlvos({});
        AlvoLancamento a;
        a.registro = true;
        // A group is a single target identified by its own key, with no property key set here.
        a.grupo = grupo->CndIsn;
        a.texto = grupo->Nome.toUpper();
        DefineAlvos({a});
        return;
    }
    TFR_LOCIMO picker(this);
    picker.ModoSelecao = true;
    if (destino == kDestinoProprietario) {
        // Entries for the owner need an administration contract, so the search offers only
        // properties that have one. For a tenant no such restriction is added.
        picker.RestricaoConsulta = QStringLiteral(" IMO.CTA_ISN is not null ");
        picker.DefineTitulo(QStringLiteral(" Restrito aos que estão em um Contrato de Administração "));
    }
    picker.MostraPainelSelecao(true);
    if (picker.ShowModal() != mrOk)
        return;
    // The old targets are dropped only after the search is confirmed, so cancelling it leaves the
    // previous selection in place.
    DefineAlvos({});
    for (const auto &reg : picker.TomaResultado()) {
        // Results of another record type give a null pointer and are passed over. A refusal ends
        // the loop, since the missing date would bring up the same message for the next property.
        const auto *imo = dynamic_cast<const TRegImo *>(reg.get());
        if (imo && !AdicionaImovel(imo->IsnImovel, imo->IsnContratoAdm, imo->IsnContrato, imo->Endereco))
            break;
    }
}

void TfrmLancamentos::sbtLocalizaPessoaClick()
{
    QString nome;
    int pesIsn = 0;
    if (!fgEscolheBeneficiadoLancamento(this, &nome, &pesIsn))
        return;
    edBeneficiado->setText(nome);
    m_beneficiado = pesIsn;
}

void TfrmLancamentos::SpeedButton1Click()
{
    TfrmCadastroCentroResultado cadastro(this);
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    // The centres are read again only when the registry was accepted, so a new one can be chosen
    // at once.
    if (cadastro.exec() == QDialog::Accepted)
        carregaCentros();
}

// Sets the two yes/no groups for the chosen destination and leaves everything as it was when there
// is none.
void TfrmLancamentos::cbbLancaEmChange()
{
    const int destino = destinoDoTexto(cbbLancaEm->currentText());
    if (destino == kDestinoProprietario) {
        // Index -1 leaves neither option marked, and Parametros then reads both answers as false
        // for an owner.
        rgrPrestacaoContas->setItemIndex(-1);
        rgrGarantia->setItemIndex(-1);
        rgrPrestacaoContas->setEnabled(false);
        rgrGarantia->setEnabled(false);
    } else if (destino != 0) {
        rgrPrestacaoContas->setEnabled(true);
        rgrGarantia->setEnabled(true);
        // Tenants and groups start with accounts rendered (index 0, yes) and without guarantee
        // (index 1, no). Each new choice of destination restores these defaults over earlier
        // answers.
        rgrPrestacaoContas->setItemIndex(0);
        rgrGarantia->setItemIndex(1);
    }
    if (destino == kDestinoGrupoImoveis)
        lblDescricao->setText(QStringLiteral("Grp. Imóveis:"));
    else if (destino != 0)
        lblDescricao->setText(QStringLiteral("Imóvel(eis):"));
}

void TfrmLancamentos::edValorExit()
{
    if (edValor->text().trimmed().isEmpty()) {
        // An empty value is reported but focus is not forced back, and the old total stays until
        // the next recalculation.
        ui::showMessage(QStringLiteral("Valor incorreto !!"), QStringLiteral("Erro !!"), ui::Icon::Error);
        return;
    }
    // Parsing and formatting again shows the user the amount as the program understood it, before
    // the total is drawn from the same text.
    edValor->setText(fgFormataValorLancamento(fgValorTextoLancamento(edValor->text())));
    AtualizaTotal();
}

void TfrmLancamentos::AtualizaTotal()
{
    if (spedQtdParcelas->value() < 0)
        spedQtdParcelas->setValue(1);
    const Currency valor = fgValorTextoLancamento(edValor->text());
    // For example, 3 instalments of 150.00 show 450.00. The total is for display only and is not
    // part of the saved parameters.
    edTotal->setText(fgFormataValorLancamento(valor * static_cast<std::int64_t>(spedQtdParcelas->value())));
}

// Copies the state of the form into a plain record so that the rules can be checked without
// touching widgets. A combo counts as chosen only when its key is above zero.
CamposLancamento TfrmLancamentos::Campos() const
{
    CamposLancamento c;
    c.alvos = static_cast<int>(m_alvos.size());
    c.destino = destinoDoTexto(cbbLancaEm->currentText());
    c.sigla = edTitulo->text();
    c.tipoEscolhido = fgPegaChaveCombo(cbbTipoLancamento) > 0;
    c.parcelas = spedQtdParcelas->value();
    c.numeroInicial = spedSeq->value();
    c.vencimentoVazio = medVencimentoInicial->isBlank();
    c.valor = edValor->text();
    c.naturezaEscolhida = rgrLancamentos->itemIndex() >= 0;
    c.pagamentoAdministradora = ckbPagamentoPelaAdm->isChecked();
    c.beneficiado = m_beneficiado;
    c.periodoEscolhido = fgPegaChaveCombo(cbbPeriodo) > 0;
    c.centroEscolhido = fgPegaChaveCombo(cbbCentroResult) > 0;
    return c;
}

// An empty message means that the fields passed. Anything else is logged and shown, and the caller
// must then stop before generating.
bool TfrmLancamentos::ValidaCampos()
{
    const QString mensagem = fgValidaCamposLancamento(Campos());
    if (mensagem.isEmpty())
        return true;
    fgGravaLog(fgCarimbo() + u' ' + mensagem);
    ui::showMessage(mensagem, kAtencaoJanelaLancamentos, ui::Icon::Error);
    return false;
}

ParametrosLancamentosProcesso TfrmLancamentos::Parametros() const
{
    ParametrosLancamentosProcesso p;
    // No selection would also give 1 here; Campos reports separately whether a nature was chosen,
    // so validation has to run first.
    p.natureza = rgrLancamentos->itemIndex() == 1 ? 2 : 1;
    p.tplIsn = fgPegaChaveCombo(cbbTipoLancamento);
    p.descricaoTipo = cbbTipoLancamento->currentText();
    p.processo = m_processo;
    p.parcelas = spedQtdParcelas->value();
    // QDate::fromString gives an invalid date for text that does not fit the format and reports
    // nothing.
    p.primeiroVencimento = QDate::fromString(medVencimentoInicial->text(), QStringLiteral("dd/MM/yyyy"));
    p.valorTexto = edValor->text();
    p.periodo = fgPegaChaveCombo(cbbPeriodo);
    p.numeroInicial = spedSeq->value();
    p.sigla = edTitulo->text();
    p.historico = edHistorico->text();
    p.destino = destinoDoTexto(cbbLancaEm->currentText());
    p.prestaContas = rgrPrestacaoContas->itemIndex() == 0;
    p.garantido = rgrGarantia->itemIndex() == 0;
    // A negative key from an empty combo is raised to 0, so the record carries 0 when no centre is
    // chosen.
    p.crsIsn = qMax(0, fgPegaChaveCombo(cbbCentroResult));
    p.pagamentoAdministradora = ckbPagamentoPelaAdm->isChecked();
    p.beneficiado = m_beneficiado;
    return p;
}

// Runs after ValidaCampos and returns true only when the final save succeeded. A refused question,
// a failed preview and a cancelled confirmation all give false, so the caller cannot tell them
// apart.
bool TfrmLancamentos::GeraLancamentos()
{
    // The parameters are read once, so the preview and the final save work from the same values.
    const ParametrosLancamentosProcesso p = Parametros();
    const int escolhido = cbbDescricao->currentIndex();
    if (!ckbvisualizarLanc->isChecked()) {
        // Every question before anything is written; then all targets in one transaction.
        const QList<int> indices = fgIndicesLancamento(m_alvos, escolhido);
        return fgConfirmaAlvosLancamento(p, m_alvos, indices)
               && fgGravaLancamentosProcesso(p, m_alvos, indices, nullptr, QStringLiteral(" erro tela lancamento linha 974 .. "));
    }
    // The preview starts from the first row and the save from the row selected in the combo; these
    // lists can differ until the question below settles them.
    QList<int> previa = fgIndicesLancamento(m_alvos, 0);
    QList<int> grava = fgIndicesLancamento(m_alvos, escolhido);
    // The question makes sense only for a process with several properties. Either answer makes
    // both lists equal, so the user confirms exactly the targets that will be saved.
    if (m_processo > 0 && m_alvos.size() > 1) {
        const bool todos = ui::ask(QStringLiteral("Deseja efetuar lançamento para todos os imóveis do procedimento ?"),
                                   kAtencaoJanelaLancamentos, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes)
                           == ui::Answer::Yes;
        if (todos)
            grava = previa;
        else
            previa = grava;
    }
    if (!fgConfirmaAlvosLancamento(p, m_alvos, previa))
        return false;
    TFrmVisualizacaoLancamentos confirmacao(this);
    confirmacao.Natureza = rgrLancamentos->itemIndex() == 1 ? QStringLiteral("Crédito") : QStringLiteral("Débito");
    confirmacao.TipoLancamento = cbbTipoLancamento->currentText();
    confirmacao.Destino = cbbLancaEm->currentText();
    confirmacao.VencimentoInicial = medVencimentoInicial->text();
    confirmacao.ValorParcela = edValor->text();
    confirmacao.Quantidade = QString::number(spedQtdParcelas->value());
    for (const int i : previa)
        confirmacao.Imoveis << m_alvos.at(i).texto;
    // The saving routine is first given the confirmation's list so that the user sees the entries
    // it would produce. A failure here ends the operation before the window is shown.
    if (!fgGravaLancamentosProcesso(p, m_alvos, previa, confirmacao.LsvLancamentos, QStringLiteral(" Erro tela lancamentos linha 918 .. ")))
        return false;
    if (ExecutaConfirmacao(confirmacao) != QDialog::Accepted)
        return false;
    // The second call passes no list and comes only after acceptance. It uses the save indices,
    // not the preview ones.
    return fgGravaLancamentosProcesso(p, m_alvos, grava, nullptr, QStringLiteral(" Erro tela lancamentos linha 918 .. "));
}

// Validation shows its own message, so nothing more is said when it fails. Any later failure or
// cancellation ends in the "not carried out" box, and the window stays open with its fields
// intact.
void TfrmLancamentos::bbtGerarLancamentosClick()
{
    if (!ValidaCampos())
        return;
    if (!GeraLancamentos()) {
        ui::showMessage(QStringLiteral("Lançamentos não realizados !!"), kAtencaoJanelaLancamentos, ui::Icon::Information);
        return;
    }
    ui::showMessage(QStringLiteral("Lançamentos efetuados com sucesso !!"), QStringLiteral("Informação !!"),
                    ui::Icon::Information);
    cbbTipoLancamento->setCurrentIndex(-1);
    cbbCentroResult->setCurrentIndex(-1);
    fecha(true);
}

// Inside the application's frame the window simply closes and the outcome is not passed on. Shown
// modally, it hands the outcome to the caller as the modal result.
void TfrmLancamentos::fecha(bool ok)
{
    if (PertenceAplicacao())
        Fecha();
    else
        SetModalResult(ok ? mrOk : mrCancel);
}

// Ctrl+L opens the search only while the destination combo has the focus; other keys go on to the
// base class.
bool TfrmLancamentos::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_L && (e->modifiers() & Qt::ControlModifier) && cbbLancaEm->hasFocus()) {
        sbtLocalizaClick();
        return true;
    }
    return TFR_MDIFIL::FormKeyDown(e);
}

void TfrmLancamentos::FormShow()
{
    TFR_MDIFIL::FormShow();
    if (PertenceAplicacao()) {
        // The frame can be absent, so it is tested before the window is restored and moved to its
        // fixed place.
        if (QMdiSubWindow *moldura = frame()) {
            moldura->showNormal();
            moldura->move(106, 30);
        }
    } else if (QScreen *tela = QGuiApplication::primaryScreen()) {
        // availableGeometry leaves out taskbars and docks, so the window is centred in the usable
        // part of the screen.
        const QRect area = tela->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

bool TfrmLancamentos::eventFilter(QObject *watched, QEvent *e)
{
    // The destination and description combos take typed letters in upper case, and no typed
    // character while they show nothing.
    if ((watched == cbbLancaEm || watched == cbbDescricao) && e->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(e);
        const QString texto = tecla->text();
        if (!texto.isEmpty() && texto.at(0).isPrint()
            && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            auto *combo = static_cast<QComboBox *>(watched);
            // Returning true swallows the key, so typing cannot select an item in a combo that
            // shows nothing.
            if (combo->currentText().isEmpty())
                return true;
            const QString maiusculas = texto.toUpper();
            if (maiusculas != texto) {
                // The upper-case copy passes through this same filter when it is sent. Its text no
                // longer changes under toUpper, so it falls through to the combo instead of being
                // sent again, and the original key is consumed.
                QKeyEvent emMaiusculas(QEvent::KeyPress, tecla->key(), tecla->modifiers(), maiusculas,
                                       tecla->isAutoRepeat(), ushort(tecla->count()));
                QCoreApplication::sendEvent(combo, &emMaiusculas);
                return true;
            }
        }
    }
    // Leaving the period empty brings the user back to it, except when the window is hidden or the
    // mouse is over Cancel; without that exception, clicking Cancel would raise the warning first.
    if (watched == cbbPeriodo && e->type() == QEvent::FocusOut && fgPegaChaveCombo(cbbPeriodo) <= 0
        && isVisible() && bbtCancelar->underMouse() == false) {
        ui::showMessage(QStringLiteral("Informe o Intervalo de meses no qual irá se gerar") + u'\r' + QStringLiteral("os lançamentos"),
                        kAtencaoJanelaLancamentos, ui::Icon::Warning);
        cbbPeriodo->setFocus();
    }
    return TFR_MDIFIL::eventFilter(watched, e);
}
