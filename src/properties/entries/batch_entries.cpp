/*
 * Records the same entry on a batch of properties, either against the owner or against the tenant
 * or buyer, and supplies the window that collects its parameters. The window checks its fields,
 * packs them into a ParametrosLancamentosImoveis and hands that, with the properties of the tree,
 * to fgGeraLancamentosImoveis. One routine serves both buttons: given a list widget it previews,
 * given null it records inside a transaction. Amounts and confirmations are settled for the whole
 * batch before the first entry is made. Recording only becomes available after a preview has
 * succeeded, and the combos stay empty until CarregaCombos is called.
 */
#include "properties/entries/batch_entries.h"

#include "core/accounts/entry_recorder.h"
#include "core/contracts/current_rent.h"
#include "core/dialogs/progress_dialog.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "people/search/people_search.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/result_tree.h"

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
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <vector>

namespace {

const QString kAtencao = QStringLiteral("Atenção !!");
// The result centres at start, and again after a new one was stored.
const QString kSqlCentros = QStringLiteral("Select CRS_ISN, CRS_DES From TAB_CRS Order by CRS_DES ");
// Selects the same rows in the same order as kSqlCentros, differing only in spacing, so a change
// to one belongs in the other too.
const QString kSqlCentrosNovo = QStringLiteral("Select CRS_ISN,CRS_DES From TAB_CRS Order by CRS_DES ");

// PER_NUM of the period: the months from one instalment to the next.
int mesesPeriodo(int perIsn)
{
    // An unknown period key finds no row and gives 0 instead of an error, so the caller cannot
    // tell it from a stored zero.
    Query q;
    q.sql(QStringLiteral("SELECT PER_NUM FROM TAB_PER WHERE PER_ISN = :pPerIsn"));
    q.param(QStringLiteral("pPerIsn")) = perIsn;
    q.open();
    return q.eof() ? 0 : q.field(0).asInteger();
}

QString textoEvento(const ParametrosLancamentosImoveis &p, int imoIsn)
{
    // Passes the value as typed, so for a rate the event text shows the percentage and not the
    // amount worked out for the property.
    return fgTextoEventoLancamentoImovel(p.alvo == kLancarProprietario, imoIsn, p.descricaoTipo, p.valorDigitado);
}

} // namespace

Currency fgValorDigitadoLancamento(const QString &texto)
{
    // Keeps only digits and commas, which drops thousands dots, a currency sign and also a minus:
    // "R$ 1.234,56" becomes "1234,56". The comma is therefore the only decimal mark; a dot never
    // separates cents.
    QString limpo;
    for (const QChar c : texto)
        if (c.isDigit() || c == u',')
            limpo += c;
    // Text without a digit or comma counts as zero, and so does text that the parser refuses
    // below. Callers get an amount in every case and no sign of failure.
    if (limpo.isEmpty())
        return {};
    return Currency::parse(limpo).value_or(Currency());
}

QString fgTextoEventoLancamentoImovel(bool proprietario, int imoIsn, const QString &conta, const QString &valor)
{
    // Both branches give the same layout, "Contrato: ... / Imóvel: ... / Conta: ... / Valor: ...".
    // Only the source of the contract and address texts depends on whether the entry goes to the
    // owner.
    QString texto;
    if (proprietario)
        texto = QStringLiteral("Contrato: ") + fgPegaNomeContaImovel(imoIsn) + QStringLiteral(" / ")
                + QStringLiteral("Imóvel: ") + fgPegaEnderecoImovel(imoIsn, true);
    else
        texto = QStringLiteral("Contrato: ") + fgDescreveContratoImovel(imoIsn, false) + QStringLiteral(" / ")
                + QStringLiteral("Imóvel: ") + fgPegaEnderecoImovel(imoIsn, false);
    return texto + QStringLiteral(" / ") + QStringLiteral("Conta: ") + conta + QStringLiteral(" / ")
           + QStringLiteral("Valor: ") + valor;
}

bool fgEscolheBeneficiadoLancamento(QWidget *dono, QString *nome, int *pesIsn)
{
    // The right is checked before the search window is built, so a user without it never sees the
    // window. On every path that returns false, *nome and *pesIsn keep what they held, which lets
    // the caller leave its fields alone.
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return false;
    TFR_LOCPES picker(dono);
    picker.Ativado = true;
    picker.CarregaCombos();
    picker.MostraPainelSelecao(true);
    if (picker.ShowModal() != mrOk)
        return false;
    // Accepting the window with nobody chosen is treated like a cancel. If several people come
    // back, the last one is taken.
    auto pessoas = picker.TomaPessoas();
    if (pessoas.empty())
        return false;
    *nome = pessoas.back()->Nome;
    *pesIsn = pessoas.back()->PesIsn;
    return true;
}

Currency fgValorLancamentoImovel(const ParametrosLancamentosImoveis &p, int imoIsn)
{
    // A monetary value is the same for every property and is returned just as parsed. Only a rate
    // depends on the property, through its rent for the first due date.
    const Currency digitado = fgValorDigitadoLancamento(p.valorDigitado);
    if (!p.taxa)
        return digitado;
    const Currency aluguel = fgCalculaAluguelAtual(imoIsn, false, p.primeiroVencimento);
    // rate × rent ÷ 100, exact in ten-thousandths, then to the nearest cent.
    const __int128 produto = static_cast<__int128>(digitado.raw()) * aluguel.raw();
    // Both factors carry the currency scale, so the product carries it twice; dividing by 100 and
    // by one scale leaves a raw amount. For 10 % of 1.500,00: 100000 × 15000000 = 1500000000000,
    // divided by 1000000 gives 1500000, which is 150,00. The 128-bit type keeps the product from
    // overflowing before the division.
    const __int128 divisor = static_cast<__int128>(100) * Currency::Scale;
    __int128 bruto = produto / divisor;
    // Integer division cuts towards zero and the remainder takes the sign of the product, hence
    // one test for each sign below. For 7,5 % of 1.000,07 the product is 750052500000: quotient
    // 750052, remainder 500000, exactly half, so it goes up to 750053 (75,0053) and is then
    // rounded to 75,01.
    const __int128 resto = produto % divisor;
    if (resto * 2 >= divisor)
        ++bruto;
    else if (resto * 2 <= -divisor)
        --bruto;
    return Currency::fromRaw(static_cast<std::int64_t>(bruto)).roundedHalfAway();
}

QString fgPerguntaResponsabilidadeLancamento(const ParametrosLancamentosImoveis &p, const clImovel &imovel)
{
    // The mere existence of a row decides: one for this contract, entry type and party code
    // produces the question, and none gives an empty string, which the caller takes as nothing to
    // ask. The party code is 2 for an entry on the owner and 1 otherwise.
    const bool proprietario = p.alvo == kLancarProprietario;
    Query q;
    q.sql(QStringLiteral("SELECT RPE_ISN FROM TAB_RPE WHERE CON_ISN = :pConIsn AND RPE_TIP_RES = :pRepTipRes "
                         "AND TPL_ISN = :pTplIsn"));
    q.param(QStringLiteral("pConIsn")) = imovel.Contrato;
    q.param(QStringLiteral("pRepTipRes")) = proprietario ? 2 : 1;
    q.param(QStringLiteral("pTplIsn")) = p.tplIsn;
    q.open();
    if (q.eof())
        return {};
    QString descricao;
    // The cast makes no copy: PegaDescricao works on the caller's own object, so anything it
    // changes there stays changed.
    const_cast<clImovel &>(imovel).PegaDescricao(descricao);
    return QStringLiteral("O Lançamento a ser feito em ") + descricao + u'\n'
           + (proprietario ? QStringLiteral("Não é de responsabilidade do proprietário .. deseja continuar ?")
                           : QStringLiteral("Não é de responsabilidade do inquilino/Comprador .. deseja continuar ?"));
}

bool fgGeraLancamentosImoveis(const ParametrosLancamentosImoveis &p, const QList<clImovel *> &imoveis,
                              QTreeWidget *lista)
{
    // The list pointer is the mode switch. With a list the entries are only shown; with null they
    // are recorded, with a transaction, the chosen result centre and an event for each property.
    const bool visualiza = lista != nullptr;
    bool barraAberta = false;
    try {
        // The values and the questions first: nothing is locked while the user decides.
        std::vector<Currency> valores;
        // valores runs parallel to imoveis, and the second loop pairs them by index, so every
        // property must add exactly one amount here, in list order.
        valores.reserve(imoveis.size());
        for (clImovel *imovel : imoveis) {
            // With a rate this looks up the rent of each property, so a database error can surface
            // here, before the progress bar exists.
            valores.push_back(fgValorLancamentoImovel(p, imovel->Isn));
            // Anything but Yes, for a single property, abandons the whole batch and not just that
            // property. Preview and recording both pass through here, so the user is asked again
            // when recording after a preview.
            const QString pergunta = fgPerguntaResponsabilidadeLancamento(p, *imovel);
            if (!pergunta.isEmpty()
                && ui::ask(pergunta, kAtencao, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
                return false;
        }
        const int periodicidade = mesesPeriodo(p.perIsn);

        // The bar counts properties, not instalments, and is not opened for an empty batch. Such a
        // batch runs through to the end and returns true without an entry.
        if (!imoveis.isEmpty()) {
            fgIniciaBarraProgresso(static_cast<int>(imoveis.size()), 0, 0, QStringLiteral("Gerando lançamentos .. aguarde !!"));
            barraAberta = true;
        }
        // The preview writes nothing and takes no lock.
        std::unique_ptr<OwnedTransaction> transacao;
        // One transaction spans all the properties, and its commit is reached only after the last
        // one. Every early return or exception leaves without committing.
        if (!visualiza)
            transacao = std::make_unique<OwnedTransaction>(DM_GER->DB);
        // Declared outside the loop, so the same variable is handed to fgLancaConta for every
        // property. It is not p.primeiroVencimento, the typed date, which goes in separately as
        // the last two arguments.
        QDate primeiroVencimento;
        for (int i = 0; i < imoveis.size(); ++i) {
            const clImovel &imovel = *imoveis.at(i);
            const bool proprietario = p.alvo == kLancarProprietario;
            // The two targets are identified differently. An owner entry passes the administration
            // contract as its key and names the property beside it; a tenant or buyer entry passes
            // the property's own key and 0 for the property.
            const int imoIsn = proprietario ? imovel.Isn : 0;
            const int chave = proprietario ? imovel.ContratoAdm : imovel.Isn;
            // Without payment by the administrator the beneficiary is forced to 0, so a key left
            // in the parameters has no effect.
            const int beneficiado = p.pagamentoAdministradora ? p.beneficiado : 0;
            if (!fgLancaConta(p.natureza, p.tplIsn, 0, p.parcelas, lista, primeiroVencimento, p.numeroInicial, false,
                              visualiza ? 0 : p.crsIsn, -1, -1, true, beneficiado, p.pagamentoAdministradora,
                              p.garantido, p.prestaContas, p.historico, valores.at(static_cast<size_t>(i)),
                              periodicidade, p.parcelas, p.sigla, imoIsn, chave, p.alvo, p.primeiroVencimento,
                              p.primeiroVencimento)) {
                fgFechaBarraProgresso();
                return false;
            }
            // The event follows an accepted entry, so a refused one leaves no event. Code 6018
            // stands for the owner and 6019 for the tenant or buyer.
            if (!visualiza)
                fgGravaEvento(proprietario ? 6018 : 6019, textoEvento(p, imovel.Isn), gPesIsnUsuario, 0, 1, imovel.Isn);
            // A false answer from the bar ends the batch. This is also tested after the last
            // property, so even then stopping prevents the commit.
            if (!fgAtualizaBarraProgresso(i + 1, QString())) {
                fgFechaBarraProgresso();
                return false;
            }
        }
        if (transacao)
            transacao->commit();
        fgFechaBarraProgresso();
        return true;
    } catch (const std::exception &e) {
        // The exception may come from the amounts or questions, when no bar was open yet; the flag
        // keeps this from closing one that was never started. The exception goes to the log and
        // the caller sees only false.
        if (barraAberta)
            fgFechaBarraProgresso();
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro tela LancamentosImoveis linha 611 .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// --- The window ------------------------------------------------------------------------

TfrmLancamentosImoveis::TfrmLancamentosImoveis(QWidget *owner) : QDialog(owner)
{
    // Builds the widgets and connections without touching the database. The entry types, result
    // centres and periods come later from CarregaCombos, and until then ValidaCampos refuses the
    // form for want of a type and a period.
    setObjectName(QStringLiteral("frmLancamentosImoveis"));
    setWindowTitle(QStringLiteral("Lançamentos em imóveis"));

    auto *raiz = new QVBoxLayout(this);
    pgcLancamentos = new QTabWidget(this);
    pgcLancamentos->setObjectName(QStringLiteral("pgcLancamentos"));
    raiz->addWidget(pgcLancamentos);

    tsParametros = new QWidget;
    tsParametros->setObjectName(QStringLiteral("tsParametros"));
    pgcLancamentos->addTab(tsParametros, QStringLiteral("Parâmetros de lançamento"));
    auto *parametros = new QVBoxLayout(tsParametros);

    auto *topo = new QHBoxLayout;
    rdgNatureza = new RadioGroup(QStringLiteral("Natureza"), tsParametros);
    rdgNatureza->setObjectName(QStringLiteral("rdgNatureza"));
    // The order matters: Parametros turns position 0 into nature 1 and position 1 into nature 2.
    rdgNatureza->setItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
    rdgNatureza->setColumns(2);
    rdgNatureza->setItemIndex(0);
    topo->addWidget(rdgNatureza);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo de lançamento"), tsParametros);
    auto *tipoLayout = new QVBoxLayout(tipo);
    cbbTipoLancamento = new QComboBox(tipo);
    cbbTipoLancamento->setObjectName(QStringLiteral("cbbTipoLancamento"));
    cbbTipoLancamento->setMinimumWidth(260);
    tipoLayout->addWidget(cbbTipoLancamento);
    topo->addWidget(tipo, 1);
    auto *vencimento = new QGroupBox(QStringLiteral("Vencimento inicial"), tsParametros);
    auto *vencimentoLayout = new QVBoxLayout(vencimento);
    // Parsing relies on the slashes being part of the text, since ValidaCampos and Parametros both
    // read it as dd/MM/yyyy.
    medVencimentoInicial = new MaskEdit(QStringLiteral("99/99/9999;1;"), vencimento);
    medVencimentoInicial->setObjectName(QStringLiteral("medVencimentoInicial"));
    vencimentoLayout->addWidget(medVencimentoInicial);
    topo->addWidget(vencimento);
    parametros->addLayout(topo);

    pgcDados = new QTabWidget(tsParametros);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    parametros->addWidget(pgcDados);

    auto *gerais = new QWidget;
    gerais->setObjectName(QStringLiteral("tsDadosGerais"));
    pgcDados->addTab(gerais, QStringLiteral("Dados Gerais para conta"));
    auto *g = new QGridLayout(gerais);
    edTitulo = new QLineEdit(gerais);
    edTitulo->setObjectName(QStringLiteral("edTitulo"));
    edHistorico = new QLineEdit(gerais);
    edHistorico->setObjectName(QStringLiteral("edHistorico"));
    cbbLancarEm = new QComboBox(gerais);
    cbbLancarEm->setObjectName(QStringLiteral("cbbLancarEm"));
    // The target code travels as item data and is what Parametros reads, so these labels can be
    // reworded without changing the target.
    cbbLancarEm->addItem(QStringLiteral("PROPRIETÁRIO"), kLancarProprietario);
    cbbLancarEm->addItem(QStringLiteral("INQUILINO / COMPRADOR"), kLancarInquilino);
    cbbLancarEm->setCurrentIndex(-1);
    cbbGarantido = new QComboBox(gerais);
    cbbGarantido->setObjectName(QStringLiteral("cbbGarantido"));
    // The trailing space in "Sim " is significant: Parametros compares the text including it,
    // while the other combo uses "Sim" without one. Changing the label here alone would make every
    // entry not guaranteed.
    cbbGarantido->addItems({QStringLiteral("Sim "), QStringLiteral("Não")});
    cbbGarantido->setCurrentIndex(-1);
    cbbPrestaContas = new QComboBox(gerais);
    cbbPrestaContas->setObjectName(QStringLiteral("cbbPrestaContas"));
    cbbPrestaContas->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    cbbPrestaContas->setCurrentIndex(-1);
    g->addWidget(new QLabel(QStringLiteral("Sigla p/conta:")), 0, 0);
    g->addWidget(edTitulo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Histórico:")), 1, 0);
    g->addWidget(edHistorico, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Lançar em:")), 0, 2);
    g->addWidget(cbbLancarEm, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Garantido ?")), 2, 0);
    g->addWidget(cbbGarantido, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Presta contas ?")), 2, 2);
    g->addWidget(cbbPrestaContas, 2, 3);

    auto *pagamento = new QGroupBox(gerais);
    auto *pg = new QGridLayout(pagamento);
    ckbPagamentoAdm = new QCheckBox(QStringLiteral("Pagamento efetuado pela administradora "), pagamento);
    ckbPagamentoAdm->setObjectName(QStringLiteral("ckbPagamentoAdm"));
    edBeneficiado = new QLineEdit(pagamento);
    edBeneficiado->setObjectName(QStringLiteral("edBeneficiado"));
    // The field is read-only because the name is only a display; the person's key sits in the
    // "Tag" property, where 0 means nobody chosen. Name and key are set and cleared together.
    edBeneficiado->setReadOnly(true);
    edBeneficiado->setProperty("Tag", 0);
    btnBeneficiado = new QPushButton(QStringLiteral("..."), pagamento);
    btnBeneficiado->setObjectName(QStringLiteral("btnBeneficiado"));
    btnBeneficiado->setToolTip(QStringLiteral("Pesquisa beneficiado"));
    btnBeneficiado->setEnabled(false);
    pg->addWidget(ckbPagamentoAdm, 0, 0, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("Beneficiado:")), 1, 0);
    pg->addWidget(edBeneficiado, 1, 1);
    pg->addWidget(btnBeneficiado, 1, 2);
    g->addWidget(pagamento, 3, 0, 1, 4);

    auto *centro = new QGroupBox(QStringLiteral("Centro de Resultado"), gerais);
    auto *cl = new QHBoxLayout(centro);
    cbbCentroResult = new QComboBox(centro);
    cbbCentroResult->setObjectName(QStringLiteral("cbbCentroResult"));
    btnNovoCentro = new QPushButton(QStringLiteral("..."), centro);
    btnNovoCentro->setObjectName(QStringLiteral("btnNovoCentro"));
    cl->addWidget(cbbCentroResult, 1);
    cl->addWidget(btnNovoCentro);
    g->addWidget(centro, 4, 0, 1, 4);

    auto *financeiros = new QWidget;
    financeiros->setObjectName(QStringLiteral("tsDadosFinanceiros"));
    pgcDados->addTab(financeiros, QStringLiteral("Dados Financeiros para a conta"));
    auto *f = new QGridLayout(financeiros);
    rdgTipoValor = new RadioGroup(QStringLiteral("Tipo de Valor"), financeiros);
    rdgTipoValor->setObjectName(QStringLiteral("rdgTipoValor"));
    // Position 0 means a rate and 1 a monetary amount; the title of the value box, the validation
    // message and Parametros all depend on this order.
    rdgTipoValor->setItems({QStringLiteral("Taxa"), QStringLiteral("Monetário")});
    rdgTipoValor->setColumns(2);
    grbValor = new QGroupBox(QStringLiteral("Valor (R$)"), financeiros);
    grbValor->setObjectName(QStringLiteral("grbValor"));
    auto *vl = new QVBoxLayout(grbValor);
    edValor = new QLineEdit(grbValor);
    edValor->setObjectName(QStringLiteral("edValor"));
    vl->addWidget(edValor);
    spedQtdParcelas = new QSpinBox(financeiros);
    spedQtdParcelas->setObjectName(QStringLiteral("spedQtdParcelas"));
    // The minimum of 0 is not a usable count. It lets the field start as not filled in, which
    // ValidaCampos refuses, and the sequence number below works the same way.
    spedQtdParcelas->setRange(0, 999);
    spedSeq = new QSpinBox(financeiros);
    spedSeq->setObjectName(QStringLiteral("spedSeq"));
    spedSeq->setRange(0, 999999);
    cbbPeriodo = new QComboBox(financeiros);
    cbbPeriodo->setObjectName(QStringLiteral("cbbPeriodo"));
    f->addWidget(rdgTipoValor, 0, 0);
    f->addWidget(grbValor, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Quantidade de parcelas a serem geradas")), 1, 0);
    f->addWidget(spedQtdParcelas, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("Nº sequencial inicial")), 2, 0);
    f->addWidget(spedSeq, 2, 1);
    f->addWidget(new QLabel(QStringLiteral("Período")), 3, 0);
    f->addWidget(cbbPeriodo, 3, 1);
    f->setRowStretch(4, 1);
    connect(rdgTipoValor, &RadioGroup::itemIndexChanged, this, [this](int i) {
        grbValor->setTitle(i == 0 ? QStringLiteral("Taxa (%)") : QStringLiteral("Valor (R$)"));
    });
    rdgTipoValor->setItemIndex(1);

    tsVisualizacao = new QWidget;
    tsVisualizacao->setObjectName(QStringLiteral("tsVisualizacao"));
    pgcLancamentos->addTab(tsVisualizacao, QStringLiteral("Visualização"));
    auto *vis = new QVBoxLayout(tsVisualizacao);
    lsvLancamentos = new QTreeWidget(tsVisualizacao);
    lsvLancamentos->setObjectName(QStringLiteral("lsvLancamentos"));
    lsvLancamentos->setRootIsDecorated(false);
    lsvLancamentos->setHeaderLabels({QStringLiteral("P/R"), QStringLiteral("Venc. :"), QStringLiteral("Titular"),
                                     QStringLiteral("Valor"), QStringLiteral("D/C"), QStringLiteral("Titular"),
                                     QStringLiteral("Valor")});
    vis->addWidget(lsvLancamentos);

    auto *botoes = new QHBoxLayout;
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar lançamentos"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnGerar = new QPushButton(QStringLiteral("&Gerar Lançamentos"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    // Stays disabled until btnVisualizarClick has produced a preview successfully.
    btnGerar->setEnabled(false);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addStretch(1);
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);
    // Buttons in a dialog are auto-default in Qt and would react to Enter; switching that off
    // leaves the key to keyPressEvent, which moves the focus.
    for (QPushButton *b : {btnVisualizar, btnGerar, btnFechar, btnBeneficiado, btnNovoCentro})
        b->setAutoDefault(false);

    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmLancamentosImoveis::btnVisualizarClick);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmLancamentosImoveis::btnGerarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNovoCentro, &QPushButton::clicked, this, &TfrmLancamentosImoveis::btnNovoCentroClick);
    connect(btnBeneficiado, &QPushButton::clicked, this, &TfrmLancamentosImoveis::btnBeneficiadoClick);
    // Unticking forgets the beneficiary, key included, so ticking the box again requires a new
    // choice before the form validates.
    connect(ckbPagamentoAdm, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado) {
            edBeneficiado->clear();
            edBeneficiado->setProperty("Tag", 0);
        }
        btnBeneficiado->setEnabled(marcado);
    });
    resize(640, 420);
}

void TfrmLancamentosImoveis::CarregaCombos()
{
    cbbTipoLancamento->clear();
    // The blank first item carries key 0, which ValidaCampos refuses, so a type has to be chosen
    // on purpose. The period combo has such an item too but starts with no selection; its missing
    // data also reads as 0.
    cbbTipoLancamento->addItem(QString(), 0);
    Query tipos;
    tipos.sql(QStringLiteral("SELECT TPL_ISN, TPL_DES FROM TAB_TPL WHERE TPL_TIP_PODE_LANC = :pSim ORDER BY TPL_DES"));
    tipos.param(QStringLiteral("pSim")) = 1;
    tipos.open();
    for (; !tipos.eof(); tipos.next())
        cbbTipoLancamento->addItem(tipos.field(1).asString(), tipos.field(0).asInteger());
    cbbTipoLancamento->setCurrentIndex(0);

    carregaCentros(kSqlCentros);

    cbbPeriodo->clear();
    cbbPeriodo->addItem(QString(), 0);
    Query periodos;
    periodos.sql(QStringLiteral("Select PER_ISN,PER_NOM From Tab_Per order by PER_NOM "));
    periodos.open();
    for (; !periodos.eof(); periodos.next())
        cbbPeriodo->addItem(periodos.field(1).asString(), periodos.field(0).asInteger());
    cbbPeriodo->setCurrentIndex(-1);
}

void TfrmLancamentosImoveis::carregaCentros(const QString &sql)
{
    Query centros;
    centros.sql(sql);
    fgCarregaCombo(centros, cbbCentroResult, 2, 0);
}

bool TfrmLancamentosImoveis::ValidaCampos()
{
    // Shows the message and returns false, so each check below can report and leave in one
    // statement. The checks stop at the first failure, and the user hears about one field at a
    // time.
    const auto recusa = [](const QString &campo, bool espaco) {
        ui::showMessage(QStringLiteral("Campo \"") + campo + QStringLiteral("\" é obrigatório !!")
                            + (espaco ? QStringLiteral(" ") : QString()),
                        kAtencao, ui::Icon::Warning);
        return false;
    };
    if (cbbLancarEm->currentIndex() < 0)
        return recusa(QStringLiteral("Lançar em"), false);
    if (rdgNatureza->itemIndex() < 0)
        return recusa(QStringLiteral("Natureza"), false);
    if (cbbTipoLancamento->currentData().toInt() <= 0)
        return recusa(QStringLiteral("Tipo de Lançamento"), false);
    // A date that does not exist (31/02) is refused as a blank one.
    if (medVencimentoInicial->isBlank()
        || !QDate::fromString(medVencimentoInicial->text(), QStringLiteral("dd/MM/yyyy")).isValid())
        return recusa(QStringLiteral("Vencimento inicial"), false);
    if (edTitulo->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Sigla p/conta"), false);
    // Together with the spin box limits this allows 1 to 999 instalments, and the next check
    // allows starting numbers from 1 to 999999.
    if (spedQtdParcelas->value() <= 0)
        return recusa(QStringLiteral("Quantidade de parcelas a serem geradas"), false);
    if (spedSeq->value() <= 0)
        return recusa(QStringLiteral("Nº Sequencial inicial"), false);
    if (edValor->text().trimmed().isEmpty())
        return recusa(rdgTipoValor->itemIndex() == 0 ? QStringLiteral("Taxa (%)") : QStringLiteral("Valor (R$)"), true);
    // The key is tested and not the visible name, and only while the box is ticked; otherwise a
    // beneficiary is not required.
    if (ckbPagamentoAdm->isChecked() && edBeneficiado->property("Tag").toInt() <= 0)
        return recusa(QStringLiteral("Beneficiado"), true);
    if (cbbPeriodo->currentData().toInt() <= 0)
        return recusa(QStringLiteral("Período"), true);
    return true;
}

ParametrosLancamentosImoveis TfrmLancamentosImoveis::Parametros() const
{
    // Expects a form that ValidaCampos has accepted: it reads the fields without checking them,
    // and an unreadable date would simply become an invalid QDate.
    ParametrosLancamentosImoveis p;
    p.natureza = rdgNatureza->itemIndex() == 1 ? 2 : 1;
    p.tplIsn = cbbTipoLancamento->currentData().toInt();
    p.descricaoTipo = cbbTipoLancamento->currentText();
    p.primeiroVencimento = QDate::fromString(medVencimentoInicial->text(), QStringLiteral("dd/MM/yyyy"));
    p.sigla = edTitulo->text();
    p.historico = edHistorico->text();
    p.alvo = cbbLancarEm->currentData().toInt();
    // Neither of these two combos is required. Left without a selection, its text is empty and the
    // answer counts as no.
    p.garantido = cbbGarantido->currentText() == QStringLiteral("Sim ");
    p.prestaContas = cbbPrestaContas->currentText() == QStringLiteral("Sim");
    p.pagamentoAdministradora = ckbPagamentoAdm->isChecked();
    p.beneficiado = edBeneficiado->property("Tag").toInt();
    // A negative key from the combo becomes 0, the same value a preview passes for the result
    // centre.
    p.crsIsn = qMax(0, fgPegaChaveCombo(cbbCentroResult));
    p.taxa = rdgTipoValor->itemIndex() == 0;
    p.valorDigitado = edValor->text();
    p.parcelas = spedQtdParcelas->value();
    p.numeroInicial = spedSeq->value();
    p.perIsn = cbbPeriodo->currentData().toInt();
    return p;
}

void TfrmLancamentosImoveis::limpaLista()
{
    lsvLancamentos->clear();
}

void TfrmLancamentosImoveis::btnVisualizarClick()
{
    if (!ValidaCampos())
        return;
    // Rows of an earlier preview are removed first, or the new ones would mix with them. This
    // happens only after validation, so a refused form keeps the old preview on screen.
    limpaLista();
    if (fgGeraLancamentosImoveis(Parametros(), fgImoveisArvore(m_arvore), lsvLancamentos)) {
        pgcLancamentos->setCurrentWidget(tsVisualizacao);
        btnGerar->setEnabled(true);
    }
}

void TfrmLancamentosImoveis::btnGerarClick()
{
    // The fields can still be edited after a preview, so they are checked and read again here.
    // What is recorded comes from their present contents, not from the rows listed.
    if (!ValidaCampos())
        return;
    if (!fgGeraLancamentosImoveis(Parametros(), fgImoveisArvore(m_arvore), nullptr))
        return;
    ui::showMessage(QStringLiteral("Lançamentos efetuados com sucesso !!"), QStringLiteral("Final de processamento"),
                    ui::Icon::Information);
    // A second click must not record the same batch again, so the button waits for another preview
    // and the rows already recorded are cleared. The parameters keep their values for the next
    // batch.
    btnGerar->setEnabled(false);
    limpaLista();
    pgcLancamentos->setCurrentWidget(tsParametros);
}

void TfrmLancamentosImoveis::btnNovoCentroClick()
{
    PedidoAbreFerramentaImoveis pedido;
    pedido.dono = this;
    pedido.chave = -1;    // IsnRegistro: a new record
    pedido.modo = 0;      // IniciaOperacao 0
    // The combo is read again only when the tool reports success; after a cancel its items and
    // selection stay as they were.
    if (fgAbreFerramentaImoveis(QStringLiteral("TfrmCadastroCentroResultado"), QStringLiteral("Financeiro"), pedido))
        carregaCentros(kSqlCentrosNovo);
}

void TfrmLancamentosImoveis::btnBeneficiadoClick()
{
    QString nome;
    int pesIsn = 0;
    // On a refusal or cancel the earlier beneficiary remains, both name and key.
    if (!fgEscolheBeneficiadoLancamento(this, &nome, &pesIsn))
        return;
    edBeneficiado->setText(nome);
    edBeneficiado->setProperty("Tag", pesIsn);
}

void TfrmLancamentosImoveis::keyPressEvent(QKeyEvent *event)
{
    // Enter without modifiers moves to the next field, as Tab does, instead of pressing a button.
    // Other keys go on to QDialog, so Escape still closes the window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
