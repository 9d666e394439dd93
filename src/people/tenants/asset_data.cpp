/*
 * Reads, saves, describes and edits the assets of a credit dossier, properties and vehicles
 * sharing one table. In the dialog, Abre fills the editors, btnOKClick refuses missing fields and
 * PreenchePatrimonio copies the result into the caller's object. None of that writes to the
 * database: fgGravaPatrimonios does, replacing the dossier's whole set. The asset's kind decides
 * the page shown, the fields demanded and the columns written.
 */
#include "people/tenants/asset_data.h"

#include "core/forms/combo_helpers.h"
#include "core/forms/registry_windows.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kFormatoValor = QStringLiteral("#,##0.00");

QString valor(Currency v)
{
    return formatCurr(kFormatoValor, v);
}

// A value field: digits only, shown as a formatted number once the user leaves it. A text
// that is no amount (too many digits) is cleared, so the dialog asks for it again.
QLineEdit *editorValor(const char *nome, QWidget *pai)
{
    QLineEdit *e = fgEditorRegistro(nome, 18, pai);
    fgAceitaTeclas(e, [](QChar c) { return c >= u'0' && c <= u'9'; });
    // editingFinished comes when the user leaves the field or presses Enter, not on setText, so
    // this rewrite can't trigger itself and Abre has to format its amounts with valor. An empty
    // field is left alone for btnOKClick to report.
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        if (e->text().isEmpty())
            return;
        const auto v = Currency::parse(e->text());
        e->setText(v ? valor(*v) : QString());
    });
    return e;
}

QLineEdit *editorTexto(const char *nome, int tamanho, QWidget *pai)
{
    QLineEdit *e = fgEditorRegistro(nome, tamanho, pai);
    fgEditaEmMaiusculas(e);
    return e;
}

// Empty or unreadable text becomes a default Currency instead of an error; btnOKClick has already
// demanded a value by the time the dialog is accepted.
Currency valorDigitado(const QLineEdit *e)
{
    return Currency::parse(e->text()).value_or(Currency());
}

// The property columns of a row, or the vehicle columns; the other kind's stay null.
void atribuiColunas(Query &q, const TPatrimonio &bem)
{
    // Binds both kinds' parameters each time, since the one INSERT names them all. For a property
    // pEndereco gets the address and pMarca null; for a vehicle it is the reverse. Values left
    // over in the object from the other kind therefore don't reach the table.
    const bool imovel = bem.Imovel();
    auto texto = [&q](const char *nome, bool usa, const QString &v) {
        Param &p = q.param(QLatin1String(nome));
        if (usa)
            p = v;
        else
            p = nullptr;
    };
    auto dinheiro = [&q](const char *nome, bool usa, Currency v) {
        Param &p = q.param(QLatin1String(nome));
        if (usa)
            p = v;
        else
            p = nullptr;
    };
    texto("pEndereco", imovel, bem.Endereco);
    dinheiro("pValorImovel", imovel, bem.ValorImovel);
    texto("pCodigoRegistro", imovel, bem.CodigoRegistro);
    texto("pCartorio", imovel, bem.Cartorio);
    texto("pMarca", !imovel, bem.Marca);
    texto("pModelo", !imovel, bem.Modelo);
    texto("pPlaca", !imovel, bem.Placa);
    if (imovel)
        q.param(QStringLiteral("pAno")) = nullptr;
    else
        q.param(QStringLiteral("pAno")) = bem.Ano;
    dinheiro("pValorVeiculo", !imovel, bem.ValorVeiculo);
    texto("pChassi", !imovel, bem.Chassi);
}

} // namespace

QString fgTituloPatrimonio(const TPatrimonio &bem)
{
    return bem.Imovel() ? QStringLiteral("IMÓVEL") : QStringLiteral("AUTOMÓVEL");
}

// The model goes in front only when it isn't empty: model SEDAN, make X and year 2015 give
// "Modelo: SEDAN Marca: X Ano: 2015 Valor: ...", and without the model the text starts at
// "Marca:".
QString fgDescricaoPatrimonio(const TPatrimonio &bem)
{
    if (bem.Imovel())
        return fgPegaDescricaoTipoImovel(bem.TimIsn) + u' ' + bem.Endereco + QStringLiteral(" Valor: ") +
               valor(bem.ValorImovel);
    const QString resto = QStringLiteral("Marca: ") + bem.Marca + QStringLiteral(" Ano: ") + QString::number(bem.Ano) +
                          QStringLiteral(" Valor: ") + valor(bem.ValorVeiculo);
    return bem.Modelo.isEmpty() ? resto : QStringLiteral("Modelo: ") + bem.Modelo + u' ' + resto;
}

// Returns an empty vector when the dossier has no rows. Columns are read by name, so their order
// in the table doesn't matter, and both kinds' fields are read whatever PAT_TIP says; Imovel()
// tells later which ones count.
std::vector<std::unique_ptr<TPatrimonio>> fgCarregaPatrimonios(int pecIsn)
{
    std::vector<std::unique_ptr<TPatrimonio>> bens;
    PoolQuery q;
    q->sql(QStringLiteral("Select * from TAB_PAT where PEC_ISN = :pPecIsn Order by PAT_ISN"));
    q->param(QStringLiteral("pPecIsn")) = pecIsn;
    for (q->open(); !q->eof(); q->next()) {
        auto bem = std::make_unique<TPatrimonio>();
        auto campo = [&q](const char *nome) { return q->field(QLatin1String(nome)); };
        bem->PatIsn = campo("PAT_ISN").asInteger();
        bem->PecIsn = campo("PEC_ISN").asInteger();
        bem->TimIsn = campo("TIM_ISN").asInteger();
        bem->Tipo = campo("PAT_TIP").asInteger();
        bem->Endereco = campo("PAT_DES_END").asString();
        bem->ValorImovel = campo("PAT_VAL_IMO").asCurrency();
        bem->CodigoRegistro = campo("PAT_COD_IMO").asString();
        bem->Cartorio = campo("PAT_NOM_CAR").asString();
        bem->Marca = campo("PAT_DES_VEI").asString();
        bem->Placa = campo("PAT_DES_PLA").asString();
        bem->Ano = campo("PAT_DAT_FAB").asInteger();
        bem->ValorVeiculo = campo("PAT_VAL_VEI").asCurrency();
        bem->Chassi = campo("PAT_DES_NUM_CHASSI").asString();
        bem->Modelo = campo("PAT_DES_MOD_VEI").asString();
        bens.push_back(std::move(bem));
    }
    return bens;
}

// Deletes the old rows and inserts the list, so even an unchanged asset gets a new key. PatIsn and
// PecIsn of the objects are ignored, and as the objects are const they don't learn their new keys.
// An empty list leaves the dossier without assets. No pointer may be null, as each one is
// dereferenced.
void fgGravaPatrimonios(int pecIsn, const std::vector<const TPatrimonio *> &bens)
{
    OwnedTransaction tx(DM_GER->DB);
    {
        PoolQuery q;
        q->sql(QStringLiteral("Delete from TAB_PAT where PEC_ISN = :pPecIsn "));
        q->param(QStringLiteral("pPecIsn")) = pecIsn;
        q->execSql();
    }
    for (const TPatrimonio *bem : bens) {
        // The helper supplies the key and the lambda does the whole insert with it, on a query of
        // its own, so no parameter carries over between assets.
        fgInsereComNovoIsn(QStringLiteral("PAT"), [&](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral(
                "INSERT INTO TAB_PAT (PAT_ISN, PEC_ISN, TIM_ISN, PAT_TIP, PAT_DES_END, PAT_VAL_IMO, PAT_COD_IMO, "
                "PAT_NOM_CAR, PAT_DES_VEI, PAT_DES_MOD_VEI, PAT_DES_PLA, PAT_DAT_FAB, PAT_VAL_VEI, PAT_DES_NUM_CHASSI) "
                "VALUES (:pPatIsn, :pPecIsn, :pTimIsn, :pTipo, :pEndereco, :pValorImovel, :pCodigoRegistro, "
                ":pCartorio, :pMarca, :pModelo, :pPlaca, :pAno, :pValorVeiculo, :pChassi)"));
            q->param(QStringLiteral("pPatIsn")) = isn;
            q->param(QStringLiteral("pPecIsn")) = pecIsn;
            // A vehicle holds 0 here, which is no property type, so the key goes through the
            // helper for optional keys rather than being bound as it stands.
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pTimIsn"), bem->TimIsn);
            q->param(QStringLiteral("pTipo")) = bem->Tipo;
            atribuiColunas(*q, *bem);
            q->execSql();
        });
    }
    // Reached only when no insert threw; an exception leaves the function earlier, with the
    // deletion uncommitted too.
    tx.commit();
}

// --- TfrmDadosDoPatrimonio -------------------------------------------------------------

TfrmDadosDoPatrimonio::TfrmDadosDoPatrimonio(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmDadosDoPatrimonio"));
    setWindowTitle(QStringLiteral("Dados Patrimoniais"));

    rgpTipo = new QGroupBox(QStringLiteral("Tipo do Patrimônio"), this);
    rgpTipo->setObjectName(QStringLiteral("rgpTipo"));
    rbtImovel = new QRadioButton(QStringLiteral("Imóvel"), rgpTipo);
    rbtImovel->setObjectName(QStringLiteral("rbtImovel"));
    rbtVeiculo = new QRadioButton(QStringLiteral("Veículo"), rgpTipo);
    rbtVeiculo->setObjectName(QStringLiteral("rbtVeiculo"));
    rbtVeiculo->setChecked(true);
    auto *tipos = new QHBoxLayout(rgpTipo);
    tipos->addWidget(rbtImovel);
    tipos->addWidget(rbtVeiculo);
    tipos->addStretch();

    auto *gbxOperacao = new QGroupBox(QStringLiteral("Operação"), this);
    gbxOperacao->setObjectName(QStringLiteral("gbxOperacao"));
    lblOperacao = new QLabel(QStringLiteral("Inclusão"), gbxOperacao);
    lblOperacao->setObjectName(QStringLiteral("lblOperacao"));
    auto *operacao = new QHBoxLayout(gbxOperacao);
    operacao->addWidget(lblOperacao);

    // Vehicle page.
    edtMarca = editorTexto("edtMarca", 60, this);
    edtPlaca = editorTexto("edtPlaca", 10, this);
    edtModelo = editorTexto("edtModelo", 60, this);
    edtAno = fgEditorRegistro("edtAno", 4, this);
    fgAceitaTeclas(edtAno, [](QChar c) { return c >= u'0' && c <= u'9'; });
    edtValorVeiculo = editorValor("edtValorVeiculo", this);
    edtChassi = editorTexto("edtChassi", 30, this);
    tbsVeiculo = fgGrupoRegistro(QStringLiteral("Dados do Veículo"), this,
                                 {{QStringLiteral("Marca"), edtMarca},
                                  {QStringLiteral("Placa"), edtPlaca},
                                  {QStringLiteral("Modelo"), edtModelo},
                                  {QStringLiteral("Ano fabricação"), edtAno},
                                  {QStringLiteral("Valor"), edtValorVeiculo},
                                  {QStringLiteral("Chassi"), edtChassi}});
    tbsVeiculo->setObjectName(QStringLiteral("tbsVeiculo"));

    // Property page.
    cbxTipoImovel = new QComboBox(this);
    cbxTipoImovel->setObjectName(QStringLiteral("cbxTipoImovel"));
    cbxTipoImovel->setItemDelegate(new KeyedComboDelegate(cbxTipoImovel));
    edtEndereco = editorTexto("edtEndereco", 100, this);
    edtValorImovel = editorValor("edtValorImovel", this);
    edtCodigoRegistro = editorTexto("edtCodigoRegistro", 30, this);
    edtCartorio = editorTexto("edtCartorio", 60, this);
    tbsImovel = fgGrupoRegistro(QStringLiteral("Dados do Imóvel"), this,
                                {{QStringLiteral("Tipo do Imóvel"), cbxTipoImovel},
                                 {QStringLiteral("Endereço"), edtEndereco},
                                 {QStringLiteral("Valor"), edtValorImovel},
                                 {QStringLiteral("Código do Registro"), edtCodigoRegistro},
                                 {QStringLiteral("Cartório"), edtCartorio}});
    tbsImovel->setObjectName(QStringLiteral("tbsImovel"));

    // Both pages live as long as the dialog, so text typed on one survives a change of kind and
    // back; PreenchePatrimonio reads only the page of the checked kind.
    pgcDados = new QStackedWidget(this);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    pgcDados->addWidget(tbsVeiculo);
    pgcDados->addWidget(tbsImovel);

    btnOK = fgBotaoRegistro("btnOK", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, this);
    btnFechar = fgBotaoRegistro("btnFechar", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton, this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnFechar);

    auto *topo = new QHBoxLayout;
    topo->addWidget(rgpTipo, 1);
    topo->addWidget(gbxOperacao);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(pgcDados);
    layout->addLayout(botoes);

    fgOrdemTabulacao({rbtImovel, rbtVeiculo, edtMarca, edtPlaca, edtModelo, edtAno, edtValorVeiculo, edtChassi,
                      cbxTipoImovel, edtEndereco, edtValorImovel, edtCodigoRegistro, edtCartorio, btnOK, btnFechar});
    resize(480, 300);

    // One connection is enough: the two buttons share a parent and exclude each other, so a change
    // of kind toggles rbtImovel one way or the other.
    connect(rbtImovel, &QRadioButton::toggled, this, &TfrmDadosDoPatrimonio::MostraPagina);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDadosDoPatrimonio::btnOKClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // rbtImovel starts unchecked and hasn't toggled, so no signal has chosen a page yet.
    MostraPagina();
}

void TfrmDadosDoPatrimonio::MostraPagina()
{
    pgcDados->setCurrentWidget(rbtImovel->isChecked() ? tbsImovel : tbsVeiculo);
}

void TfrmDadosDoPatrimonio::CarregaTiposImovel(int timIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT TIM_ISN, TIM_DES From TAB_TIM Order by TIM_DES "));
        fgCarregaCombo(*q, cbxTipoImovel, 7, 0);
    } catch (const std::exception &e) {
        // A failed read is logged, not passed on, so the dialog still opens and can take a
        // vehicle; a property needs a type key, which btnOKClick checks.
        fgRegistraErroBanco(e, 3);
    }
    if (timIsn >= 1)
        fgSelecionaItemCombo(cbxTipoImovel, timIsn);
}

// Call it on a newly built dialog, before exec(): the blank case clears no editor and relies on
// their being empty from construction. opAlteracao without an asset is treated as an inclusion. No
// pointer to the asset is kept.
void TfrmDadosDoPatrimonio::Abre(int operacao, const TPatrimonio *bem)
{
    const bool alteracao = operacao == opAlteracao && bem;
    lblOperacao->setText(alteracao ? QStringLiteral("Alteração") : QStringLiteral("Inclusão"));
    // Only an edited property has a type to select: TimIsn 3 asks for the item with key 3, whereas
    // a vehicle or a new asset passes 0 and asks for none.
    CarregaTiposImovel(alteracao && bem->Imovel() ? bem->TimIsn : 0);
    if (!alteracao) {
        rbtVeiculo->setChecked(true);
        return;
    }
    if (bem->Imovel()) {
        // Checking the button fires toggled, which brings the property page forward through
        // MostraPagina.
        rbtImovel->setChecked(true);
        edtEndereco->setText(bem->Endereco);
        edtValorImovel->setText(valor(bem->ValorImovel));
        edtCodigoRegistro->setText(bem->CodigoRegistro);
        edtCartorio->setText(bem->Cartorio);
    } else {
        rbtVeiculo->setChecked(true);
        edtMarca->setText(bem->Marca);
        edtModelo->setText(bem->Modelo);
        edtPlaca->setText(bem->Placa);
        edtAno->setText(QString::number(bem->Ano));
        edtValorVeiculo->setText(valor(bem->ValorVeiculo));
        edtChassi->setText(bem->Chassi);
    }
}

// Meant for use after exec() returned Accepted, since nothing is checked here. Only the checked
// kind's fields are overwritten: when a property becomes a vehicle, the old address stays in the
// object, but the new Tipo keeps it out of the description and the saved row.
void TfrmDadosDoPatrimonio::PreenchePatrimonio(TPatrimonio &bem) const
{
    bem.PatIsn = -1;
    if (rbtImovel->isChecked()) {
        bem.Tipo = codes::tipo_patrimonio::Imovel;
        bem.TimIsn = fgPegaChaveCombo(cbxTipoImovel);
        bem.Endereco = edtEndereco->text();
        bem.ValorImovel = valorDigitado(edtValorImovel);
        bem.CodigoRegistro = edtCodigoRegistro->text();
        bem.Cartorio = edtCartorio->text();
    } else {
        bem.Tipo = codes::tipo_patrimonio::Veiculo;
        // Cleared because TIM_ISN is bound for both kinds, outside atribuiColunas; otherwise a
        // property turned into a vehicle would keep its old type.
        bem.TimIsn = 0;
        bem.Marca = edtMarca->text();
        bem.Modelo = edtModelo->text();
        bem.Placa = edtPlaca->text();
        bem.Ano = edtAno->text().toInt();
        bem.ValorVeiculo = valorDigitado(edtValorVeiculo);
        bem.Chassi = edtChassi->text();
    }
}

void TfrmDadosDoPatrimonio::btnOKClick()
{
    struct Obrigatorio
    {
        bool vazio;
        QWidget *editor;
        const char *mensagem;
    };
    auto vazio = [](const QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    // The tests run while the list is built, for the checked kind only, so fields on the hidden
    // page can't block OK. Registry code, registry office and chassis aren't listed and may stay
    // empty.
    const std::vector<Obrigatorio> campos =
        rbtImovel->isChecked()
            ? std::vector<Obrigatorio>{{fgPegaChaveCombo(cbxTipoImovel) < 1, cbxTipoImovel, "Informe o tipo do Imóvel "},
                                       {vazio(edtEndereco), edtEndereco, "Informe o Endereço do Imóvel "},
                                       {vazio(edtValorImovel), edtValorImovel, "Informe o Valor do Imóvel "}}
            : std::vector<Obrigatorio>{{vazio(edtMarca), edtMarca, "Informe a marca do veículo "},
                                       {vazio(edtModelo), edtModelo, "Informe o modelo do veículo "},
                                       {vazio(edtPlaca), edtPlaca, "Informe a placa do veículo "},
                                       {vazio(edtAno), edtAno, "Informe o Ano de Fabricação do Veículo "},
                                       {vazio(edtValorVeiculo), edtValorVeiculo, "Informe o Valor do Veículo "}};
    // Stops at the first empty field in list order, so one message appears per click: with make
    // and year both missing, the make is asked for first. The return keeps the dialog open.
    for (const Obrigatorio &c : campos)
        if (c.vazio) {
            fgMostraMensagem(QString::fromUtf8(c.mensagem), QStringLiteral("Campo Obrigatório"), 3);
            c.editor->setFocus();
            return;
        }
    accept();
}
