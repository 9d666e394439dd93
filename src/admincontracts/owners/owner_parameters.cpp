/*
 * Edits an owner's payment data: transfer type and account, contact, payee, charges, taxes,
 * invoice, branch and two optional fees. The caller sets PesIsn for a new owner or ProIsn for an
 * existing one, then calls IniciaOperacao before showing the dialog. The row is held in the data
 * module's qryProprietario. Many controls are tied to it by m_binder, while the combos, amounts,
 * payee document and invoice data are filled by IniciaOperacao and copied back by Confirma.
 * Changing the transfer type rewrites dependent fields at once, but the database is written only
 * in Confirma.
 */
#include "admincontracts/owners/owner_parameters.h"

#include "core/forms/banks.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_people.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/record/owner_parameters_data_module.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/money/currency.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kAtencaoPro = QStringLiteral("Atenção !!");
constexpr int kEventoProprietario = 3002;

// True while the row accepts values; the other methods ask this before they call setValue.
bool editandoPro(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

// The amount of a value edit: its digits and comma read as currency.
Currency valorDoTextoPro(const QString &texto)
{
    // Dots are dropped as thousands separators, and a text that can't be parsed, an empty one
    // included, counts as zero.
    return Currency::parse(fgSomenteNumerosVirgula(texto)).value_or(Currency());
}

QString valorFormatadoPro(const QVariant &v)
{
    // A null amount is shown as zero.
    return formatCurr(QStringLiteral("#,##0.00"), v.isNull() ? Currency() : v.value<Currency>());
}

QCheckBox *caixaPro(QWidget *pai, const char *nome, const char *texto)
{
    auto *c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

} // namespace

TfrmCadParProprietario::TfrmCadParProprietario(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCadParProprietario"));
    setWindowTitle(QStringLiteral("Proprietários - Dados complementares"));
    setModal(true);
    m_dm = std::make_unique<TDMCadCarProprietario>();
    // A new row is written under its key by the save, which retries on a taken key.
    m_dm->qryProprietario.insertSql.clear();
    // Only the controls are built here. Nothing is loaded until IniciaOperacao, as the mode and
    // the keys aren't known yet.
    montaTela();
}

TfrmCadParProprietario::~TfrmCadParProprietario()
{
    // The binder works on a dataset inside m_dm. Members are destroyed before Qt deletes the child
    // objects, so if left to its parent the binder would outlive its dataset.
    delete m_binder;
}

// Builds the controls and connects them. The starting state comes later, since several handlers
// need the dataset to be open.
void TfrmCadParProprietario::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    pnlDados = new QWidget(this);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    raiz->addWidget(pnlDados, 1);
    auto *g = new QGridLayout(pnlDados);

    lbNome = new QLabel(pnlDados);
    lbNome->setObjectName(QStringLiteral("lbNome"));
    lbCpfCnpj = new QLabel(pnlDados);
    lbCpfCnpj->setObjectName(QStringLiteral("lbCpfCnpj"));
    g->addWidget(lbNome, 0, 0, 1, 2);
    g->addWidget(lbCpfCnpj, 0, 2, 1, 2);

    // Transfer type and account.
    cbxTipoRepasse = new QComboBox(pnlDados);
    cbxTipoRepasse->setObjectName(QStringLiteral("cbxTipoRepasse"));
    g->addWidget(new QLabel(QStringLiteral("Tipo:"), pnlDados), 1, 0);
    g->addWidget(cbxTipoRepasse, 1, 1);
    gbConta = new QGroupBox(pnlDados);
    gbConta->setObjectName(QStringLiteral("gbConta"));
    auto *fc = new QGridLayout(gbConta);
    cbxBanco = new QComboBox(gbConta);
    cbxBanco->setObjectName(QStringLiteral("cbxBanco"));
    cbxAgencia = new QComboBox(gbConta);
    cbxAgencia->setObjectName(QStringLiteral("cbxAgencia"));
    btNovoBanco = new QPushButton(QStringLiteral("+"), gbConta);
    btNovoBanco->setObjectName(QStringLiteral("btNovoBanco"));
    btNovoBanco->setToolTip(QStringLiteral("Cadastra um novo banco"));
    btNovaAgencia = new QPushButton(QStringLiteral("+"), gbConta);
    btNovaAgencia->setObjectName(QStringLiteral("btNovaAgencia"));
    btNovaAgencia->setToolTip(QStringLiteral("Cadastra uma nova agência"));
    edtConta = new QLineEdit(gbConta);
    edtConta->setObjectName(QStringLiteral("edtConta"));
    lbOperacao = new QLabel(QStringLiteral("Operação:"), gbConta);
    edtOperacao = new QLineEdit(gbConta);
    edtOperacao->setObjectName(QStringLiteral("edtOperacao"));
    ckbPoupanca = caixaPro(gbConta, "ckbPoupanca", "é conta de poupança ?");
    fc->addWidget(new QLabel(QStringLiteral("Banco:"), gbConta), 0, 0);
    fc->addWidget(cbxBanco, 0, 1);
    fc->addWidget(btNovoBanco, 0, 2);
    fc->addWidget(new QLabel(QStringLiteral("Agência:"), gbConta), 1, 0);
    fc->addWidget(cbxAgencia, 1, 1);
    fc->addWidget(btNovaAgencia, 1, 2);
    fc->addWidget(new QLabel(QStringLiteral("Conta:"), gbConta), 2, 0);
    fc->addWidget(edtConta, 2, 1);
    fc->addWidget(lbOperacao, 3, 0);
    fc->addWidget(edtOperacao, 3, 1);
    fc->addWidget(ckbPoupanca, 4, 1);
    g->addWidget(gbConta, 2, 0, 1, 2);
    rgPagamento = new RadioGroup(QStringLiteral("Pagamento em"), pnlDados);
    rgPagamento->setObjectName(QStringLiteral("rgPagamento"));
    rgPagamento->setItems({QStringLiteral("Dinheiro"), QStringLiteral("Cheque")});
    ckbChequePortador = caixaPro(pnlDados, "ckbChequePortador", "Imprimir cheque ao Portador");
    auto *pag = new QVBoxLayout;
    pag->addWidget(rgPagamento);
    pag->addWidget(ckbChequePortador);
    g->addLayout(pag, 3, 0, 1, 2);

    // Contact and payee.
    rgContato = new RadioGroup(QStringLiteral("Contato"), pnlDados);
    rgContato->setObjectName(QStringLiteral("rgContato"));
    rgContato->setItems({QStringLiteral("Proprietário"), QStringLiteral("Outro contato")});
    edtNomeContato = new QLineEdit(rgContato);
    edtNomeContato->setObjectName(QStringLiteral("edtNomeContato"));
    medFoneContato = new MaskEdit(QStringLiteral("!(###)####-####;0;_"), rgContato);
    medFoneContato->setObjectName(QStringLiteral("medFoneContato"));
    // The contact's name and phone go inside the radio group's own frame, below its two options.
    if (auto *l = rgContato->layout()) {
        l->addWidget(edtNomeContato);
        l->addWidget(medFoneContato);
    }
    g->addWidget(rgContato, 1, 2, 2, 2);
    rgFavorecido = new RadioGroup(QStringLiteral("Favorecido"), pnlDados);
    rgFavorecido->setObjectName(QStringLiteral("rgFavorecido"));
    rgFavorecido->setItems({QStringLiteral("Proprietário"), QStringLiteral("Favorecido")});
    gbFavorecido = new QGroupBox(QStringLiteral("Dados do Favorecido"), pnlDados);
    gbFavorecido->setObjectName(QStringLiteral("gbFavorecido"));
    auto *ff = new QVBoxLayout(gbFavorecido);
    rgTipoPessoaFav = new RadioGroup(QString(), gbFavorecido);
    rgTipoPessoaFav->setObjectName(QStringLiteral("rgTipoPessoaFav"));
    rgTipoPessoaFav->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    edtNomeFav = new QLineEdit(gbFavorecido);
    edtNomeFav->setObjectName(QStringLiteral("edtNomeFav"));
    medCpfFav = new MaskEdit(gbFavorecido);
    medCpfFav->setObjectName(QStringLiteral("medCpfFav"));
    ff->addWidget(rgTipoPessoaFav);
    ff->addWidget(edtNomeFav);
    ff->addWidget(medCpfFav);
    g->addWidget(rgFavorecido, 3, 2);
    g->addWidget(gbFavorecido, 3, 3);

    // Charges, taxes, invoice, branch.
    auto *cob = new QGroupBox(QStringLiteral("Executar cobrança de"), pnlDados);
    auto *lc = new QHBoxLayout(cob);
    ckbCpmf = caixaPro(cob, "ckbCpmf", "CPMF");
    ckbDoc = caixaPro(cob, "ckbDoc", "DOC");
    ckbDeposito = caixaPro(cob, "ckbDeposito", "Depósito Bancário");
    lc->addWidget(ckbCpmf);
    lc->addWidget(ckbDoc);
    lc->addWidget(ckbDeposito);
    g->addWidget(cob, 4, 0, 1, 2);
    ckbLeao = caixaPro(pnlDados, "ckbLeao", "&Declara carnê leão");
    ckbIss = caixaPro(pnlDados, "ckbIss", "Creditar ISS, se pessoa jurídica");
    ckbIrrf = caixaPro(pnlDados, "ckbIrrf", "Creditar IRRF");
    ckbEncSoc = caixaPro(pnlDados, "ckbEncSoc", "Creditar Encargos Sociais");
    auto *imp = new QVBoxLayout;
    for (QCheckBox *c : {ckbLeao, ckbIss, ckbIrrf, ckbEncSoc})
        imp->addWidget(c);
    g->addLayout(imp, 4, 2, 1, 2);
    ckbNfse = caixaPro(pnlDados, "ckbNfse", "Emite Nota Fiscal Eletrônica");
    gbNfse = new QGroupBox(pnlDados);
    gbNfse->setObjectName(QStringLiteral("gbNfse"));
    auto *ln = new QHBoxLayout(gbNfse);
    edtMailNfse = new QLineEdit(gbNfse);
    edtMailNfse->setObjectName(QStringLiteral("edtMailNfse"));
    edtMailNfse->setMaxLength(255);
    ln->addWidget(new QLabel(QStringLiteral("e-mail para NFSe"), gbNfse));
    ln->addWidget(edtMailNfse);
    g->addWidget(ckbNfse, 5, 0);
    g->addWidget(gbNfse, 5, 1, 1, 3);
    cbxFilial = new QComboBox(pnlDados);
    cbxFilial->setObjectName(QStringLiteral("cbxFilial"));
    g->addWidget(new QLabel(QStringLiteral("Filial esponsável pelo pagamento:"), pnlDados), 6, 0);
    g->addWidget(cbxFilial, 6, 1);

    // Donation and document fee.
    const auto grupoValor = [this, g](QCheckBox *&caixa, QGroupBox *&grupo, QComboBox *&tipo, QLineEdit *&valor,
                                      const char *nomeCaixa, const char *texto, const char *nomeTipo, const char *nomeValor,
                                      int linha) {
        // The parameters are references to the member pointers, so the two calls below fill the
        // donation members and the document fee members with the same code.
        caixa = caixaPro(pnlDados, nomeCaixa, texto);
        grupo = new QGroupBox(pnlDados);
        auto *l = new QHBoxLayout(grupo);
        tipo = new QComboBox(grupo);
        tipo->setObjectName(QLatin1String(nomeTipo));
        valor = new QLineEdit(grupo);
        valor->setObjectName(QLatin1String(nomeValor));
        // Limits typing to digits, dot and comma but doesn't check the shape of the number;
        // valorDoTextoPro does the parsing.
        valor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), valor));
        l->addWidget(new QLabel(QStringLiteral("Tipo de lançamento:"), grupo));
        l->addWidget(tipo, 1);
        l->addWidget(new QLabel(QStringLiteral("Valor: R$"), grupo));
        l->addWidget(valor);
        g->addWidget(caixa, linha, 0);
        g->addWidget(grupo, linha, 1, 1, 3);
        connect(caixa, &QCheckBox::toggled, grupo, &QWidget::setEnabled);
        QLineEdit *v = valor;
        connect(valor, &QLineEdit::editingFinished, this, [v] {
            // On leaving the field the amount is rewritten with two decimals, so 7,5 becomes 7,50.
            // An empty field stays empty and is read as zero by Confirma.
            if (!v->text().isEmpty())
                v->setText(formatCurr(QStringLiteral("#,##0.00"), valorDoTextoPro(v->text())));
        });
    };
    grupoValor(ckbDoador, gbDoacao, cbxTipoLancDoa, edtValorDoa, "ckbDoador", "É doador para entidades filantrópicas",
               "cbxTipoLancDoa", "edtValorDoa", 7);
    grupoValor(ckbConfDocs, gbConfDocs, cbxTipoLancConf, edtValorConf, "ckbConfDocs",
               "Cobrar taxa de confecção de documentos", "cbxTipoLancConf", "edtValorConf", 8);
    gbDoacao->setObjectName(QStringLiteral("gbDoacao"));
    gbConfDocs->setObjectName(QStringLiteral("gbConfDocs"));
    // A new check box starts unchecked and toggled fires only on a change, so both groups have to
    // be disabled by hand to match.
    gbDoacao->setEnabled(false);
    gbConfDocs->setEnabled(false);

    auto *barra = new QHBoxLayout;
    barra->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    barra->addWidget(btnOK);
    barra->addWidget(btnCancelar);
    raiz->addLayout(barra);

    // Confirma returns false after a refused or failed save, and the dialog then stays open with
    // what was typed.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Confirma())
            accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes from the user's choice and not from setCurrentIndex. Code that
    // sets this combo or the bank one has to call TipoRepasseMudou or CarregaAgencias itself.
    connect(cbxTipoRepasse, &QComboBox::activated, this, [this] { TipoRepasseMudou(); });
    connect(cbxBanco, &QComboBox::activated, this, [this] { CarregaAgencias(); });
    // Option 1 is "Cheque", and the bearer box makes sense only for that one.
    connect(rgPagamento, &RadioGroup::itemIndexChanged, this, [this](int i) { ckbChequePortador->setVisible(i == 1); });
    connect(rgFavorecido, &RadioGroup::itemIndexChanged, this, [this] { favorecidoMudou(); });
    connect(rgTipoPessoaFav, &RadioGroup::itemIndexChanged, this, [this] { favorecidoMudou(); });
    connect(rgContato, &RadioGroup::itemIndexChanged, this, [this] { contatoMudou(); });
    connect(ckbNfse, &QCheckBox::toggled, gbNfse, &QWidget::setEnabled);
    connect(btNovoBanco, &QPushButton::clicked, this, [this] {
        TfrmCadastroBancos banco(this);
        banco.BcoIsn = -1;
        banco.IniciaOperacao(0);
        // The new bank shows up only after the list is read again, and that also reloads the
        // branches.
        if (banco.exec() == QDialog::Accepted)
            CarregaBancos();
    });
    connect(btNovaAgencia, &QPushButton::clicked, this, [this] {
        TfrmCadastroAgencias agencia(this);
        agencia.AgeIsn = -1;
        // With no bank chosen the combo holds -1 or no data at all, and in both cases 0 is passed.
        agencia.BcoIsn = std::max(0, cbxBanco->currentData().toInt());
        agencia.IniciaOperacao(0);
        if (agencia.exec() == QDialog::Accepted)
            CarregaAgencias();
    });
}

// Fills the donation and the document fee combos from the same SELECT, each through its own query,
// and passes the key to be selected in each. A new owner passes -1 for both.
void TfrmCadParProprietario::preencheTiposLancamento(const QString &sql, int doacao, int confeccao)
{
    for (auto [combo, chave] : {std::pair{cbxTipoLancDoa, doacao}, std::pair{cbxTipoLancConf, confeccao}}) {
        PoolQuery q;
        q->sql(sql);
        fgCarregaCombo(*q, combo, 2, chave);
    }
}

// Mode 0 starts a new row for PesIsn, 1 edits the row ProIsn and 4 only shows it. The order
// counts: the field flags and the bindings are set before the dataset opens, and the lists that
// select by a stored key are loaded after it.
void TfrmCadParProprietario::IniciaOperacao(int modo)
{
    m_modo = modo;
    DataSet &p = m_dm->qryProprietario;
    // Only the transfer type, the keys, the person and the income-tax switch are required.
    for (DataSetField &f : p.fields())
        f.visible = false;
    // The visible flag serves here as the mark of a required field, which
    // fgVerificaCamposObrigatorios checks in Confirma. To make another field required, add its
    // name to this list.
    for (const char *exigido : {"PRO_ISN", "PES_ISN", "TRE_ISN", "PES_NOM", "CPF_CGC", "PRO_TIP_LEAO"})
        if (DataSetField *f = p.findField(QLatin1String(exigido)))
            f->visible = true;

    PoolQuery tipos;
    tipos->sql(QStringLiteral("SELECT TRE_ISN, TRE_DES FROM TAB_TRE ORDER BY TRE_DES"));
    fgCarregaCombo(*tipos, cbxTipoRepasse, 0, -1);
    // Starts with no type chosen, which Confirma can tell from a real choice by the index.
    cbxTipoRepasse->setCurrentIndex(-1);

    // A second call would otherwise leave two binders on the same dataset. On the first call the
    // pointer is null and the delete does nothing.
    delete m_binder;
    m_binder = new DataSetBinder(&p, this);
    m_binder->bind(lbNome, QStringLiteral("PES_NOM"));
    m_binder->bind(lbCpfCnpj, QStringLiteral("CPF_CGC"));
    m_binder->bind(edtConta, QStringLiteral("PRO_NUM_CON"));
    m_binder->bind(edtOperacao, QStringLiteral("PRO_COD_OPE"));
    m_binder->bind(ckbPoupanca, QStringLiteral("PRO_TIP_CTA_POUP"));
    m_binder->bind(ckbChequePortador, QStringLiteral("PRO_TIP_CHQ_PORT"));
    m_binder->bind(edtNomeContato, QStringLiteral("PRO_NOM_CON"));
    m_binder->bind(medFoneContato, QStringLiteral("PRO_NUM_FON_CON"));
    m_binder->bind(edtNomeFav, QStringLiteral("PRO_NOM_FAV"));
    m_binder->bind(ckbLeao, QStringLiteral("PRO_TIP_LEAO"));
    m_binder->bind(ckbCpmf, QStringLiteral("PRO_TIP_COB_CPMF"));
    m_binder->bind(ckbDoc, QStringLiteral("PRO_TIP_COB_DOC"));
    m_binder->bind(ckbDeposito, QStringLiteral("PRO_TIP_COB_DEP"));
    m_binder->bind(ckbIss, QStringLiteral("PRO_TIP_GER_ISS"));
    m_binder->bind(ckbIrrf, QStringLiteral("PRO_TIP_GER_IRRF"));
    m_binder->bind(ckbEncSoc, QStringLiteral("PRO_TIP_GER_ENC_SOC"));
    m_binder->bind(ckbDoador, QStringLiteral("PRO_TIP_DOA"));
    m_binder->bind(ckbConfDocs, QStringLiteral("PRO_TIP_CONF_DOCS"));
    // Contact and payee names are stored in upper case, and a text made only of blanks becomes
    // null. IniciaOperacao depends on this, because it takes an empty name to mean the owner in
    // person.
    for (const char *maiusculas : {"PRO_NOM_CON", "PRO_NOM_FAV"})
        p.fieldByName(QLatin1String(maiusculas)).validator = [](const QString &t) -> std::optional<QVariant> {
            return t.trimmed().isEmpty() ? QVariant() : QVariant(t.toUpper());
        };

    if (modo == 0) {
        // Key -1 is meant to match no row, so the dataset opens empty just to receive the append
        // below.
        p.param(QStringLiteral("PRO_ISN")) = -1;
        p.open();
        ckbNfse->setChecked(true);
        preencheTiposLancamento(QStringLiteral(" Select TPL_ISN, TPL_DES FROM TAB_TPL WHERE TPL_TIP_PODE_INC = 1 ORDER BY TPL_DES "),
                                -1, -1);
        edtValorDoa->setText(QStringLiteral("0,00"));
        edtValorConf->setText(QStringLiteral("0,00"));
        p.append();
        p.setValue(QStringLiteral("PES_ISN"), PesIsn);
        m_binder->refresh();   // the person's name and document at the top
        rgFavorecido->setItemIndex(0);
        rgContato->setItemIndex(0);
        // The appended row has no AGE_ISN yet, so the bank and the branch both start on their
        // blank items.
        CarregaBancos();
    } else {
        p.param(QStringLiteral("PRO_ISN")) = ProIsn;
        p.open();
        if (p.isEmpty()) {
            // The dialog remains usable after this message, but no row is in edit and Confirma
            // will return false.
            ui::showMessage(QStringLiteral("Proprietário não encontrado."), QStringLiteral("Atenção"), ui::Icon::Error);
        } else {
            // A null key becomes 0 through toInt, the value passed when no type is stored.
            preencheTiposLancamento(
                QStringLiteral(" Select TPL_ISN, TPL_DES FROM TAB_TPL WHERE TPL_TIP_PODE_LANC = 1 ORDER BY TPL_DES "),
                p.value(QStringLiteral("TPL_ISN")).toInt(), p.value(QStringLiteral("TPL_ISN_CONF_DOCS")).toInt());
            // The amounts aren't bound to the dataset: they are formatted here and parsed back by
            // Confirma.
            edtValorDoa->setText(valorFormatadoPro(p.value(QStringLiteral("PRO_VAL_DOA"))));
            edtValorConf->setText(valorFormatadoPro(p.value(QStringLiteral("PRO_VAL_CONF_DOCS"))));
            const QString fav = p.text(QStringLiteral("PRO_NOM_FAV"));
            const QString cpfFav = fgSomenteNumeros(p.text(QStringLiteral("PRO_COD_CPF_FAV")));
            // The stored name alone decides whether there is a separate payee; a document without
            // a name is ignored.
            rgFavorecido->setItemIndex(fav.isEmpty() ? 0 : 1);
            if (!fav.isEmpty() && !cpfFav.isEmpty()) {
                // A CPF has 11 digits and a CNPJ 14, so more than 11 means a company. The type has
                // to be set before the text, because favorecidoMudou changes the mask and empties
                // the document.
                rgTipoPessoaFav->setItemIndex(cpfFav.size() > 11 ? 1 : 0);
                medCpfFav->setText(cpfFav);
            }
            rgContato->setItemIndex(p.text(QStringLiteral("PRO_NOM_CON")).isEmpty() ? 0 : 1);
            const int tipo = p.value(QStringLiteral("TRE_ISN")).toInt();
            // A type no longer in the list gives -1, which leaves the combo with nothing selected.
            cbxTipoRepasse->setCurrentIndex(cbxTipoRepasse->findData(tipo));
            if (modo == 1) {
                p.edit();
                // A row with no payment form recorded is taken as cash, but only when editing;
                // viewing leaves the row as stored.
                if (p.value(QStringLiteral("PRO_TIP_DIN")).isNull())
                    p.setValue(QStringLiteral("PRO_TIP_DIN"), 1);
            }
            const QVariant din = p.value(QStringLiteral("PRO_TIP_DIN"));
            // Null marks neither option, 1 marks "Dinheiro" (index 0) and another value marks
            // "Cheque" (index 1).
            rgPagamento->setItemIndex(din.isNull() ? -1 : din.toInt() == 1 ? 0 : 1);
            ckbNfse->setChecked(p.value(QStringLiteral("PRO_TIP_GER_NFSE")).toInt() == 1);
            edtMailNfse->setText(p.text(QStringLiteral("PRO_DES_MAIL_NFSE")));
            // Set directly because toggled doesn't fire when a box already had the loaded value;
            // the same goes for gbNfse below.
            gbDoacao->setEnabled(ckbDoador->isChecked());
            gbConfDocs->setEnabled(ckbConfDocs->isChecked());
            CarregaBancos();
            // Needed because selecting the type in code doesn't run the handler. It comes after
            // CarregaBancos, so a type without an account can clear the bank and the branch just
            // loaded. In mode 1 this already changes fields of the row, though nothing is saved
            // yet.
            TipoRepasseMudou();
        }
    }
    gbNfse->setEnabled(ckbNfse->isChecked());
    if (modo == 4) {
        // Disabling the panel locks its fields at once, while the OK and Cancelar buttons sit
        // outside it and keep working.
        pnlDados->setEnabled(false);
        setWindowTitle(windowTitle() + QStringLiteral("*** somente visualização ***"));
    }
    // Left for last because the selected branch comes from FIL_ISN of the row opened or appended
    // above.
    CarregaFiliais();
}

void TfrmCadParProprietario::CarregaBancos()
{
    cbxBanco->clear();
    // The blank item carries -1, so "no bank" fails the same "greater than zero" tests as missing
    // data does.
    cbxBanco->addItem(QString(), -1);
    PoolQuery q;
    q->sql(QStringLiteral("Select BCO_ISN, BCO_NOM From TAB_BCO Order by BCO_NOM "));
    q->open();
    for (; !q->eof(); q->next())
        cbxBanco->addItem(q->field(QStringLiteral("BCO_NOM")).asString(), q->field(QStringLiteral("BCO_ISN")).asInteger());
    // The row stores the bank branch and not the bank, so the bank is looked up from AGE_ISN. The
    // selection follows the row and not what the combo showed before the reload.
    const int agencia = m_dm->qryProprietario.value(QStringLiteral("AGE_ISN")).toInt();
    const int banco = agencia > 0 ? fgPegaBancoAgencia(agencia, false) : -1;
    // A bank that isn't found gives -1, raised to 0 to fall on the blank item.
    cbxBanco->setCurrentIndex(std::max(0, cbxBanco->findData(banco)));
    // Called directly, since setCurrentIndex doesn't trigger the handler that reloads the
    // branches.
    CarregaAgencias();
}

void TfrmCadParProprietario::CarregaAgencias()
{
    cbxAgencia->clear();
    cbxAgencia->addItem(QString(), -1);
    if (cbxBanco->currentIndex() < 0)
        return;
    PoolQuery q;
    q->sql(QStringLiteral("Select AGE_ISN, AGE_NOM,          AGE_NUM, AGE_NUM_DV From TAB_AGE               Where BCO_ISN = :pBcoIsn   "));
    const int banco = cbxBanco->currentData().toInt();
    // The blank bank is sent as -1, so the query brings no branches and only the blank item is
    // left.
    q->param(QStringLiteral("pBcoIsn")) = banco > 0 ? banco : -1;
    q->open();
    for (; !q->eof(); q->next()) {
        // The number is padded to four digits and the check digit is added only if there is one:
        // 37 with digit 5 and name Centro reads "0037-5 / Centro", and without the digit "0037 /
        // Centro".
        QString texto = QStringLiteral("%1").arg(q->field(QStringLiteral("AGE_NUM")).asInteger(), 4, 10, QLatin1Char('0'));
        const QString dv = q->field(QStringLiteral("AGE_NUM_DV")).asString().trimmed();
        if (!dv.isEmpty())
            texto += QStringLiteral("-") + dv;
        texto += QStringLiteral(" / ") + q->field(QStringLiteral("AGE_NOM")).asString();
        cbxAgencia->addItem(texto, q->field(QStringLiteral("AGE_ISN")).asInteger());
    }
    const int agencia = m_dm->qryProprietario.value(QStringLiteral("AGE_ISN")).toInt();
    // After a change of bank the stored branch is usually not in the new list, and the combo falls
    // back to the blank item.
    cbxAgencia->setCurrentIndex(agencia > 0 ? std::max(0, cbxAgencia->findData(agencia)) : 0);
}

void TfrmCadParProprietario::CarregaFiliais()
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL order by FIL_NOM"));
    // The dataset may still be closed, and then no branch is selected.
    const QVariant fil = m_dm->qryProprietario.active() ? m_dm->qryProprietario.value(QStringLiteral("FIL_ISN")) : QVariant();
    fgCarregaComboFiliais(*q, cbxFilial, 2, fil.isNull() ? -1 : fil.toInt());
    // Zero is a valid branch key and differs from null, so it is selected by its own search.
    // Confirma keeps the difference by accepting keys from 0 up.
    if (!fil.isNull() && fil.toInt() == 0)
        cbxFilial->setCurrentIndex(cbxFilial->findData(0));
}

void TfrmCadParProprietario::editaSeNavegandoPro()
{
    DataSet &p = m_dm->qryProprietario;
    // Puts a row that is only being browsed into edit. View mode is left out, so the handlers can
    // run there without changing the row.
    if (m_modo != 4 && p.state() == DataSet::State::Browse && !p.isEmpty())
        p.edit();
}

// Adapts the form and the row to the transfer type. TRE_TIP_CON tells whether the type uses an
// account: if so, the account group replaces the payment choice, otherwise the reverse, and the
// fields of the hidden side are cleared. When the row can't be edited only the controls change.
void TfrmCadParProprietario::TipoRepasseMudou()
{
    DataSet &p = m_dm->qryProprietario;
    if (!p.active() || p.isEmpty())
        return;
    editaSeNavegandoPro();
    const bool grava = editandoPro(p);
    // With nothing selected this is 0; the row then keeps its type, and the lookup below finds
    // nothing and counts as a type without an account.
    const int tipo = cbxTipoRepasse->currentData().toInt();
    if (grava && tipo > 0)
        p.setValue(QStringLiteral("TRE_ISN"), tipo);
    int comConta = 0;
    {
        // The inner block gives the pooled query back before the rest of the method goes on.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT TRE_TIP_CON FROM TAB_TRE WHERE TRE_ISN = :pTreIsn"));
        q->param(QStringLiteral("pTreIsn")) = tipo;
        q->open();
        comConta = q->eof() ? 0 : q->field(QStringLiteral("TRE_TIP_CON")).asInteger();
    }
    if (comConta != 0) {
        ckbCpmf->setEnabled(true);
        ckbPoupanca->setVisible(true);
        lbOperacao->setVisible(true);
        edtOperacao->setVisible(true);
        if (grava) {
            // Type 3 allows the DOC charge and the other account types the deposit charge. The one
            // that doesn't apply is set to 0 here, and its box is disabled below: type 3 clears
            // PRO_TIP_COB_DEP and leaves ckbDoc enabled.
            p.setValue(tipo == 3 ? QStringLiteral("PRO_TIP_COB_DEP") : QStringLiteral("PRO_TIP_COB_DOC"), 0);
            p.setValue(QStringLiteral("PRO_TIP_DIN"), QVariant());
            p.setValue(QStringLiteral("PRO_TIP_CHQ_PORT"), QVariant());
        }
        // The values were set in the row behind the bound controls, which show them only after a
        // refresh.
        m_binder->refresh();
        ckbDoc->setEnabled(tipo == 3);
        ckbDeposito->setEnabled(tipo != 3);
        rgPagamento->setVisible(false);
        ckbChequePortador->setVisible(false);
        gbConta->setVisible(true);
    } else {
        // Index -1 leaves the combos without data, so their keys read as 0, the same as no bank
        // and no branch.
        cbxBanco->setCurrentIndex(-1);
        cbxAgencia->setCurrentIndex(-1);
        if (grava) {
            // Account data of an earlier type must not stay in the row once its controls are
            // hidden.
            p.setValue(QStringLiteral("PRO_NUM_CON"), QVariant());
            p.setValue(QStringLiteral("AGE_ISN"), QVariant());
            p.setValue(QStringLiteral("PRO_TIP_CTA_POUP"), 0);
            p.setValue(QStringLiteral("PRO_TIP_COB_DOC"), 0);
            p.setValue(QStringLiteral("PRO_TIP_COB_DEP"), 0);
        }
        m_binder->refresh();
        gbConta->setVisible(false);
        rgPagamento->setVisible(true);
        // A null also converts to 0, hence the second test: the bearer box shows for a recorded 0
        // and stays hidden when no payment form is recorded.
        ckbChequePortador->setVisible(p.value(QStringLiteral("PRO_TIP_DIN")).toInt() == 0 &&
                                      !p.value(QStringLiteral("PRO_TIP_DIN")).isNull());
        ckbDoc->setEnabled(false);
        ckbDeposito->setEnabled(false);
    }
}

// Runs for a change of payee and for a change of person type. The mask follows the type, CNPJ for
// index 1 and CPF otherwise, and the document is emptied because digits typed under one mask don't
// fit the other.
void TfrmCadParProprietario::favorecidoMudou()
{
    const bool favorecido = rgFavorecido->itemIndex() == 1;
    gbFavorecido->setEnabled(favorecido);
    medCpfFav->setEditMask(rgTipoPessoaFav->itemIndex() == 1 ? QStringLiteral("99.999.999/9999-99;0;_")
                                                             : QStringLiteral("999.999.999-99;0;_"));
    medCpfFav->setText(QString());
}

void TfrmCadParProprietario::contatoMudou()
{
    const bool outro = rgContato->itemIndex() == 1;
    edtNomeContato->setEnabled(outro);
    medFoneContato->setEnabled(outro);
    // IniciaOperacao also gets here before the dialog is on screen, when moving the focus would be
    // of no use.
    if (outro && isVisible())
        edtNomeContato->setFocus();
    DataSet &p = m_dm->qryProprietario;
    // Going back to the owner as contact removes the other person's name and phone from the row,
    // not just from the controls.
    if (!outro && p.active() && !p.isEmpty() && m_modo != 4) {
        editaSeNavegandoPro();
        if (editandoPro(p)) {
            p.setValue(QStringLiteral("PRO_NOM_CON"), QVariant());
            p.setValue(QStringLiteral("PRO_NUM_FON_CON"), QVariant());
            m_binder->refresh();
        }
    }
}

// Checks the fees, copies the unbound controls into the row, checks bank and required fields, and
// then writes in one transaction. Values copied before a refusal stay in the row under edit, which
// does no harm because the next OK copies them again and closing the dialog cancels the row.
bool TfrmCadParProprietario::Confirma()
{
    // In view mode OK simply closes the dialog.
    if (m_modo == 4)
        return true;
    const Currency doacao = valorDoTextoPro(edtValorDoa->text());
    const Currency confeccao = valorDoTextoPro(edtValorConf->text());
    if (ckbDoador->isChecked()) {
        if (fgPegaChaveCombo(cbxTipoLancDoa) <= 0) {
            ui::showMessage(QStringLiteral("Configure um tipo de lançamento para doação !"), kAtencaoPro, ui::Icon::Error);
            return false;
        }
        // Zero is refused as well, and that is also what an empty or unreadable amount gives.
        if (!(doacao > Currency())) {
            ui::showMessage(QStringLiteral("Informe um valor para doação !"), kAtencaoPro, ui::Icon::Error);
            return false;
        }
    }
    if (ckbConfDocs->isChecked()) {
        if (fgPegaChaveCombo(cbxTipoLancConf) <= 0) {
            ui::showMessage(QStringLiteral("Configure um tipo de lançamento para confecção de documentos !"), kAtencaoPro,
                            ui::Icon::Error);
            return false;
        }
        if (!(confeccao > Currency())) {
            ui::showMessage(QStringLiteral("Informe um valor para taxa de confecção de documentos !"), kAtencaoPro,
                            ui::Icon::Error);
            return false;
        }
    }
    DataSet &p = m_dm->qryProprietario;
    // Reached when IniciaOperacao found no owner: there is no row to save, so the dialog stays
    // open.
    if (!p.active() || !editandoPro(p))
        return false;
    // Brings the bound controls' values into the row first, so the assignments below have the last
    // word.
    m_binder->commit();
    // Read now because the post further down ends the insert state.
    const bool inserindo = p.state() == DataSet::State::Insert;
    p.setValue(QStringLiteral("PRO_TIP_PAG_ACC"), 0);
    p.setValue(QStringLiteral("PRO_VAL_DOA"), QVariant::fromValue(doacao));
    p.setValue(QStringLiteral("PRO_VAL_CONF_DOCS"), QVariant::fromValue(confeccao));
    const int tplDoa = fgPegaChaveCombo(cbxTipoLancDoa);
    const int tplConf = fgPegaChaveCombo(cbxTipoLancConf);
    // No type selected is stored as null, not as 0 or -1.
    p.setValue(QStringLiteral("TPL_ISN"), tplDoa > 0 ? QVariant(tplDoa) : QVariant());
    p.setValue(QStringLiteral("TPL_ISN_CONF_DOCS"), tplConf > 0 ? QVariant(tplConf) : QVariant());
    // When the owner is the payee, the name and document of an earlier payee are removed, so the
    // next opening marks "Proprietário" again.
    if (rgFavorecido->itemIndex() != 1) {
        p.setValue(QStringLiteral("PRO_NOM_FAV"), QVariant());
        p.setValue(QStringLiteral("PRO_COD_CPF_FAV"), QVariant());
    } else {
        // Only the digits are stored, without the mask's punctuation.
        const QString digitos = fgSomenteNumeros(medCpfFav->text());
        if (!digitos.isEmpty())
            p.setValue(QStringLiteral("PRO_COD_CPF_FAV"), digitos);
    }
    const int tipo = cbxTipoRepasse->currentData().toInt();
    if (tipo > 0)
        p.setValue(QStringLiteral("TRE_ISN"), tipo);
    // Type 1 is the one that can be saved without bank and branch. With no type selected the test
    // is skipped here, and the required TRE_ISN is left to the field check below.
    if (cbxTipoRepasse->currentIndex() >= 0 && tipo != 1) {
        if (cbxBanco->currentData().toInt() <= 0) {
            ui::showMessage(QStringLiteral("Campo \"Banco\" é obrigatório !!"), kAtencaoPro, ui::Icon::Error);
            return false;
        }
        if (cbxAgencia->currentData().toInt() <= 0) {
            ui::showMessage(QStringLiteral("Campo \"Agência\" é obrigatório !!"), kAtencaoPro, ui::Icon::Error);
            return false;
        }
        p.setValue(QStringLiteral("AGE_ISN"), cbxAgencia->currentData().toInt());
    }
    // A box never touched may leave a null, which the required field check would refuse, so it is
    // stored as "no".
    if (p.value(QStringLiteral("PRO_TIP_LEAO")).isNull())
        p.setValue(QStringLiteral("PRO_TIP_LEAO"), 0);
    p.setValue(QStringLiteral("PRO_TIP_GER_NFSE"), ckbNfse->isChecked() ? 1 : 0);
    p.setValue(QStringLiteral("PRO_DES_MAIL_NFSE"), edtMailNfse->text().isEmpty() ? QVariant() : QVariant(edtMailNfse->text()));
    const int filial = cbxFilial->currentIndex() >= 0 ? cbxFilial->currentData().toInt() : -1;
    // Key 0 is kept as a real branch; only a negative key becomes null.
    p.setValue(QStringLiteral("FIL_ISN"), filial >= 0 ? QVariant(filial) : QVariant());

    // PRO_ISN is itself a required field, so a new row needs its key before the check below. A key
    // left by a failed try is used again.
    if (inserindo && p.value(QStringLiteral("PRO_ISN")).toInt() <= 0)
        p.setValue(QStringLiteral("PRO_ISN"), fgPegaProximoIsn(QStringLiteral("PRO")));
    // The required fields before anything is written: a refused save records no event.
    if (!fgVerificaCamposObrigatorios(p.fields()))
        return false;
    try {
        OwnedTransaction tx(DM_GER->DB);
        if (inserindo) {
            QStringList colunas;
            // Fields that aren't columns of the table are skipped, as the INSERT would fail on
            // them.
            for (const DataSetField &f : p.fields())
                if (f.isDataField())
                    colunas << f.name;
            // Column names and parameter names come from the same list: PRO_ISN and PES_ISN give
            // "(PRO_ISN, PES_ISN) VALUES (:PRO_ISN, :PES_ISN)".
            const QString sql = QStringLiteral("INSERT INTO TAB_PRO (%1) VALUES (:%2)")
                                    .arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :")));
            bool primeira = true;
            fgInsereComNovoIsn(QStringLiteral("PRO"), [&](int isn) {
                // The first try uses the key already in the row and ignores the one offered. A
                // later try means that key was taken, so the new one is put in the row before its
                // values are bound.
                if (!primeira)
                    p.setValue(QStringLiteral("PRO_ISN"), isn);
                primeira = false;
                Query q(p.databaseName());
                q.sql(sql);
                for (const QString &c : colunas)
                    bindVariant(q.param(c), p.value(c));
                q.execSql();
            });
        }
        // The event shares the transaction with the row, so a save that fails before the commit
        // leaves no event behind.
        fgGravaEvento(kEventoProprietario, QStringLiteral("Proprietário: ") + fgPegaNomePessoa(p.value(QStringLiteral("PES_ISN")).toInt()),
                      gPesIsnUsuario, 0, 0, 0);
        // For an edited row this is where the update is sent. A new row was written by the INSERT
        // above, and with insertSql empty the post doesn't insert it twice.
        p.post();
        // Lets the caller read the key of a new owner after the dialog closes; it may differ from
        // the first one tried.
        ProIsn = p.value(QStringLiteral("PRO_ISN")).toInt();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados complementares do proprietário .. ") + erro);
        ui::showMessage(QStringLiteral("Erro") + erro, QStringLiteral("Erro !!"), ui::Icon::Error);
        return false;
    }
}

void TfrmCadParProprietario::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {   // help context 32: no help file ships with this program
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves to the next control like Tab, so filling in a field doesn't close the
        // dialog.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCadParProprietario::done(int r)
{
    // OK, Cancelar and Esc all end here. After a successful save the row is no longer in edit and
    // nothing is cancelled; otherwise the pending changes are dropped.
    if (m_dm && editandoPro(m_dm->qryProprietario))
        m_dm->qryProprietario.cancel();
    QDialog::done(r);
}
