/*
 * Shows one row of TAB_TIM in a dialog for inserting or changing a property type. The constructor
 * builds the widgets and loads the three lookup combos; IniciaCadastro must then be called, with
 * IsnTipo set beforehand for a change, to open the row and put qryTipo into Edit or Insert. The
 * widgets are not bound to the query: mostraRegistro and novoRegistro fill them, and grava copies
 * them back and posts. The icon is the exception, since it goes straight into the query's record
 * when chosen. The dialog's result tells the caller whether something was stored.
 */
#include "properties/types/property_type_dialog.h"

#include "core/forms/base_forms.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// First entry of the fixed lists. textoLista recognises it by its position, index 0, and not by
// this text, so it must stay the first item.
const QString kNenhum = QStringLiteral("<nenhum>");

// The rows store the texts of these three lists, not positions. Reordering entries therefore does
// no harm to stored rows, but rewording one means rows holding the old text no longer match in
// SelecionaItemCombo.
const QStringList kTiposImovelweb = {QStringLiteral("Apartamento"), QStringLiteral("Casa"), QStringLiteral("Terreno"),
                                     QStringLiteral("Rural"), QStringLiteral("Comercial")};
const QStringList kSubTiposImovelweb = {
    QStringLiteral("Padrão"), QStringLiteral("Kitchenette/Studio"), QStringLiteral("Loft"), QStringLiteral("Flat"),
    QStringLiteral("Casa de Condomínio"), QStringLiteral("Casa de Vila"), QStringLiteral("Terreno Padrão"),
    QStringLiteral("Loteamento/Condomínio"), QStringLiteral("Chácara"), QStringLiteral("Sítio"),
    QStringLiteral("Fazenda"), QStringLiteral("Haras"), QStringLiteral("Box/Garagem"), QStringLiteral("Prédio Inteiro"),
    QStringLiteral("Conjunto Comercial/sala"), QStringLiteral("Casa Comercial"),
    QStringLiteral("Loja de Shopping/Centro Comercial"), QStringLiteral("Loja/Salão"),
    QStringLiteral("Galpão/Depósito/Armazém"), QStringLiteral("Hotel"), QStringLiteral("Motel"),
    QStringLiteral("Pousada/Chalé"), QStringLiteral("Indústria")};
const QStringList kCategoriasImovelweb = {QStringLiteral("Padrão"), QStringLiteral("Duplex"), QStringLiteral("Triplex"),
                                          QStringLiteral("Cobertura"), QStringLiteral("Cobertura Triplex"),
                                          QStringLiteral("Cobertura Duplex"), QStringLiteral("Térrea"),
                                          QStringLiteral("Sobrado")};

// Hands back the same pointer with its own type, so a widget can be created, named and assigned to
// a member in one expression.
template <typename T>
T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The key of an item is its place in the list plus one, with 0 kept for "<nenhum>": in
// kTiposImovelweb, "Apartamento" gets 1 and "Casa" gets 2. The keys serve only to select an item
// within the combo.
QComboBox *listaFixa(QWidget *pai, const char *nome, const QStringList &itens)
{
    auto *c = nomeado(new QComboBox(pai), nome);
    c->addItem(kNenhum, 0);
    for (int i = 0; i < itens.size(); ++i)
        c->addItem(itens.at(i), i + 1);
    c->setCurrentIndex(0);
    return c;
}

// The text a fixed list stores: null for "<nenhum>" or no choice.
QVariant textoLista(const QComboBox *c)
{
    return c->currentIndex() <= 0 ? QVariant() : QVariant(c->currentText());
}

// Turns a key that is not above zero into null, so a lookup column holds either a real key or
// nothing, never 0.
QVariant chaveLookup(const QComboBox *c)
{
    const int chave = fgPegaChaveCombo(c);
    return chave > 0 ? QVariant(chave) : QVariant();
}

// The prefix gives both column names: "TOS" reads TOS_DES for the text and TOS_ISN for the item's
// key. The items keep the order of the query, which sorts by description.
void carregaLookup(DataSet &consulta, QComboBox *combo, const QString &prefixo)
{
    combo->clear();
    for (consulta.first(); !consulta.eof(); consulta.next())
        combo->addItem(consulta.text(prefixo + QStringLiteral("_DES")), consulta.value(prefixo + QStringLiteral("_ISN")).toInt());
    // Qt selects the first item added to an empty combo by itself; without this reset a new type
    // would start with a lookup value nobody chose.
    combo->setCurrentIndex(-1);
}

} // namespace

// Builds the whole window and loads the lookups, but opens no type: qryTipo only gets its SQL and
// fields here and stays closed until IniciaCadastro.
TfrmCadTipoImo::TfrmCadTipoImo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCadTipoImo"));
    setWindowTitle(QStringLiteral("Cadastro de tipos de imóveis"));

    for (DataSet *d : {&qryTipo, &qryTid, &qryTvr, &qryTos})
        d->setDatabaseName(QStringLiteral("VELMARO"));
    qryTipo.setObjectName(QStringLiteral("qryTipo"));
    qryTipo.sql(QStringLiteral("Select * from TAB_TIM\nWhere TIM_ISN = :pTimIsn"));
    // Every column hidden: the three shown after opening are the ones the check tests.
    qryTipo.addField(QStringLiteral("TIM_DES"), FieldType::String, QStringLiteral("TIM_DES"), false);
    qryTipo.addField(QStringLiteral("TIM_DES_ABR"), FieldType::String, QStringLiteral("TIM_DES_ABR"), false);
    qryTipo.addField(QStringLiteral("TIM_ICO"), FieldType::Bytes, QStringLiteral("TIM_ICO"), false);
    qryTipo.addField(QStringLiteral("TIM_ISN"), FieldType::Integer, QStringLiteral("TIM_ISN"), false);
    qryTipo.addField(QStringLiteral("TOS_ISN"), FieldType::Integer, QStringLiteral("TOS_ISN"), false);
    qryTipo.addField(QStringLiteral("TID_ISN"), FieldType::Integer, QStringLiteral("TID_ISN"), false);
    qryTipo.addField(QStringLiteral("TVR_ISN"), FieldType::Integer, QStringLiteral("TVR_ISN"), false);
    qryTipo.addField(QStringLiteral("TIM_DES_TIPO_IMOVELWEB"), FieldType::String, QString(), false);
    qryTipo.addField(QStringLiteral("TIM_DES_SUB_TIPO_IMOVELWEB"), FieldType::String, QString(), false);
    qryTipo.addField(QStringLiteral("TIM_DES_CAT_IMOVELWEB"), FieldType::String, QString(), false);
    qryTipo.addField(QStringLiteral("TIM_DES_TIPO_FACIL"), FieldType::String, QString(), false);
    // Comes after the last addField, with TIM_ISN named as the key column. The post() in grava
    // depends on this set-up.
    qryTipo.generateStoreSql(QStringLiteral("TAB_TIM"), QStringLiteral("TIM_ISN"));
    qryTid.sql(QStringLiteral("SELECT * FROM TAB_TID ORDER BY TID_DES"));
    qryTvr.sql(QStringLiteral("SELECT * FROM TAB_TVR ORDER BY TVR_DES"));
    qryTos.sql(QStringLiteral("SELECT * FROM TAB_TOS ORDER BY TOS_DES"));

    auto *raiz = new QVBoxLayout(this);
    stxOperacao = nomeado(new QLabel(this), "stxOperacao");
    QFont negrito = stxOperacao->font();
    negrito.setBold(true);
    stxOperacao->setFont(negrito);
    raiz->addWidget(stxOperacao);

    auto *dados = new QGridLayout;
    raiz->addLayout(dados);
    auto *basicos = new QFormLayout;
    edtDescricao = nomeado(new QLineEdit(this), "edtDescricao");
    edtDescricao->setMaxLength(60);
    edtDescricaoAbreviada = nomeado(new QLineEdit(this), "edtDescricaoAbreviada");
    edtDescricaoAbreviada->setMaxLength(10);
    basicos->addRow(QStringLiteral("Descrição completa"), edtDescricao);
    basicos->addRow(QStringLiteral("Descrição abreviada"), edtDescricaoAbreviada);
    dados->addLayout(basicos, 0, 0);

    auto *grbIcone = nomeado(new QGroupBox(QStringLiteral("Ícone representativo"), this), "grbIcone");
    auto *linhaIcone = new QHBoxLayout(grbIcone);
    imgIcone = nomeado(new QLabel(grbIcone), "imgIcone");
    imgIcone->setFixedSize(36, 36);
    imgIcone->setFrameShape(QFrame::StyledPanel);
    imgIcone->setAlignment(Qt::AlignCenter);
    btAlterarIcone = nomeado(new QPushButton(QStringLiteral("Alterar o ícone representativo"), grbIcone), "btAlterarIcone");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then click one of them. The three buttons at the bottom are set the same way.
    btAlterarIcone->setAutoDefault(false);
    linhaIcone->addWidget(imgIcone);
    linhaIcone->addWidget(btAlterarIcone);
    dados->addWidget(grbIcone, 0, 1);

    // Wraps one field in a titled box. Adding the field to the box's layout also moves it from the
    // dialog to the box as its parent.
    const auto grupo = [this](const QString &titulo, const char *nome, QWidget *campo) {
        auto *g = nomeado(new QGroupBox(titulo, this), nome);
        auto *l = new QVBoxLayout(g);
        l->addWidget(campo);
        return g;
    };
    edtTipoChaveFacil = nomeado(new QLineEdit(this), "edtTipoChaveFacil");
    edtTipoChaveFacil->setMaxLength(10);
    dblcbTipoOutrosSites = nomeado(new QComboBox(this), "dblcbTipoOutrosSites");
    dblcbTipoLugarCerto = nomeado(new QComboBox(this), "dblcbTipoLugarCerto");
    dblcbTipoVivaReal = nomeado(new QComboBox(this), "dblcbTipoVivaReal");
    dados->addWidget(grupo(QStringLiteral("Tipo imóvel no chave fácil"), "grbChaveFacil", edtTipoChaveFacil), 1, 0);
    dados->addWidget(grupo(QStringLiteral("Desc. do Tipo de imóvel para exportação outros sites"), "grbOutrosSites",
                           dblcbTipoOutrosSites),
                     1, 1);
    dados->addWidget(grupo(QStringLiteral("Desc. do Tipo de imóvel corresp. no portal LUGAR CERTO"), "grbLugarCerto",
                           dblcbTipoLugarCerto),
                     2, 0);
    dados->addWidget(grupo(QStringLiteral("Desc. do Tipo de imóvel corresp. no portal VIVA REAL"), "grbVivaReal",
                           dblcbTipoVivaReal),
                     2, 1);

    auto *grbImovelweb = nomeado(new QGroupBox(QStringLiteral("Dados portal Imovelweb"), this), "grbImovelweb");
    auto *formWeb = new QFormLayout(grbImovelweb);
    cbbTipoImovelweb = listaFixa(grbImovelweb, "cbbTipoImovelweb", kTiposImovelweb);
    cbbSubTipoImovelweb = listaFixa(grbImovelweb, "cbbSubTipoImovelweb", kSubTiposImovelweb);
    cbbCategoriaImovelweb = listaFixa(grbImovelweb, "cbbCategoriaImovelweb", kCategoriasImovelweb);
    formWeb->addRow(QStringLiteral("Tipo:"), cbbTipoImovelweb);
    formWeb->addRow(QStringLiteral("Subtipo:"), cbbSubTipoImovelweb);
    formWeb->addRow(QStringLiteral("Categoria:"), cbbCategoriaImovelweb);
    raiz->addWidget(grbImovelweb);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbtOk = nomeado(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this), "bbtOk");
    bbtOk->setToolTip(QStringLiteral("Confirma operação"));
    bbtGravar = nomeado(new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Gravar"), this),
                        "bbtGravar");
    bbtGravar->setToolTip(QStringLiteral("Grava e Continua"));
    bbtCancelar = nomeado(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this),
        "bbtCancelar");
    bbtCancelar->setToolTip(QStringLiteral("Cancela a operação"));
    for (QPushButton *b : {bbtOk, bbtGravar, bbtCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);

    // The calls form a chain in which the second widget of one is the first of the next. A new
    // field has to be spliced in by splitting one link into two, or the order breaks at that
    // point.
    setTabOrder(edtDescricao, edtDescricaoAbreviada);
    setTabOrder(edtDescricaoAbreviada, btAlterarIcone);
    setTabOrder(btAlterarIcone, edtTipoChaveFacil);
    setTabOrder(edtTipoChaveFacil, dblcbTipoOutrosSites);
    setTabOrder(dblcbTipoOutrosSites, dblcbTipoLugarCerto);
    setTabOrder(dblcbTipoLugarCerto, dblcbTipoVivaReal);
    setTabOrder(dblcbTipoVivaReal, cbbTipoImovelweb);
    setTabOrder(cbbTipoImovelweb, cbbSubTipoImovelweb);
    setTabOrder(cbbSubTipoImovelweb, cbbCategoriaImovelweb);
    setTabOrder(cbbCategoriaImovelweb, bbtOk);
    setTabOrder(bbtOk, bbtGravar);
    setTabOrder(bbtGravar, bbtCancelar);

    // The two editors of the abbreviation show the same column.
    connect(edtDescricaoAbreviada, &QLineEdit::textEdited, edtTipoChaveFacil, &QLineEdit::setText);
    // textEdited fires only for typing by the user, not for setText, so the two connections cannot
    // call each other in a loop. For the same reason code that fills or clears one editor must do
    // so for the other as well.
    connect(edtTipoChaveFacil, &QLineEdit::textEdited, edtDescricaoAbreviada, &QLineEdit::setText);
    connect(bbtOk, &QPushButton::clicked, this, &TfrmCadTipoImo::bbtOkClick);
    connect(bbtGravar, &QPushButton::clicked, this, &TfrmCadTipoImo::bbtGravarClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &TfrmCadTipoImo::bbtCancelarClick);
    connect(btAlterarIcone, &QPushButton::clicked, this, &TfrmCadTipoImo::btAlterarIconeClick);

    // All three queries are opened before the first combo is filled, so a failure to open any of
    // them leaves all three combos empty. The error is logged and shown, and the dialog is still
    // constructed.
    try {
        qryTid.open();
        qryTvr.open();
        qryTos.open();
        carregaLookup(qryTos, dblcbTipoOutrosSites, QStringLiteral("TOS"));
        carregaLookup(qryTid, dblcbTipoLugarCerto, QStringLiteral("TID"));
        carregaLookup(qryTvr, dblcbTipoVivaReal, QStringLiteral("TVR"));
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

TfrmCadTipoImo::~TfrmCadTipoImo()
{
    qryTipo.close();
}

// Starts a change when modo is 1 and an insertion for any other value. An exception on the way is
// logged and shown here and does not reach the caller.
void TfrmCadTipoImo::IniciaCadastro(int modo)
{
    m_modo = modo == 1 ? 1 : 0;
    try {
        qryTipo.close();
        qryTipo.clearParams();
        // A change looks up the key in IsnTipo, so that must be set before the call. An insertion
        // passes -1 instead of a key, because it needs the open query and its fields but not an
        // existing type.
        qryTipo.param(QStringLiteral("pTimIsn")) = m_modo == 1 ? IsnTipo : -1;
        qryTipo.open();
        // The lookup keys and the portal texts stay hidden, which is why grava can fill them after
        // the check has run.
        for (const char *campo : {"TIM_DES", "TIM_DES_ABR", "TIM_ICO"}) {
            DataSetField &f = qryTipo.fieldByName(QString::fromLatin1(campo));
            f.visible = true;
            f.required = false;
        }
        if (m_modo == 1) {
            stxOperacao->setText(QStringLiteral("Alteração"));
            mostraRegistro();
            qryTipo.edit();
            // Saving and continuing ends in novoRegistro, which would turn a change into an
            // insertion, so only OK stores a change.
            bbtGravar->setEnabled(false);
        } else {
            stxOperacao->setText(QStringLiteral("Inclusão"));
            novoRegistro();
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    edtDescricao->setFocus();
}

// Also called after each "Gravar", to leave the dialog ready for the next type.
void TfrmCadTipoImo::novoRegistro()
{
    // Must come before mostraIcone, which reads the current record: otherwise the icon of the type
    // just stored would still be shown.
    qryTipo.append();
    edtDescricao->clear();
    edtDescricaoAbreviada->clear();
    edtTipoChaveFacil->clear();
    // The lookup combos have no "<nenhum>" item, so no choice is index -1 here, while in the fixed
    // lists it is index 0.
    for (QComboBox *c : {dblcbTipoOutrosSites, dblcbTipoLugarCerto, dblcbTipoVivaReal})
        c->setCurrentIndex(-1);
    for (QComboBox *c : {cbbTipoImovelweb, cbbSubTipoImovelweb, cbbCategoriaImovelweb})
        c->setCurrentIndex(0);
    mostraIcone();
}

// Only copies the record into the widgets and leaves the state of the query alone; IniciaCadastro
// calls edit() afterwards.
void TfrmCadTipoImo::mostraRegistro()
{
    edtDescricao->setText(qryTipo.text(QStringLiteral("TIM_DES")));
    edtDescricaoAbreviada->setText(qryTipo.text(QStringLiteral("TIM_DES_ABR")));
    edtTipoChaveFacil->setText(edtDescricaoAbreviada->text());
    fgSelecionaItemCombo(dblcbTipoOutrosSites, qryTipo.value(QStringLiteral("TOS_ISN")).toInt());
    fgSelecionaItemCombo(dblcbTipoLugarCerto, qryTipo.value(QStringLiteral("TID_ISN")).toInt());
    fgSelecionaItemCombo(dblcbTipoVivaReal, qryTipo.value(QStringLiteral("TVR_ISN")).toInt());
    SelecionaItemCombo(cbbTipoImovelweb, qryTipo.text(QStringLiteral("TIM_DES_TIPO_IMOVELWEB")));
    SelecionaItemCombo(cbbSubTipoImovelweb, qryTipo.text(QStringLiteral("TIM_DES_SUB_TIPO_IMOVELWEB")));
    SelecionaItemCombo(cbbCategoriaImovelweb, qryTipo.text(QStringLiteral("TIM_DES_CAT_IMOVELWEB")));
    mostraIcone();
}

// A closed query, a null column or bytes that Qt cannot load as an image all leave the pixmap
// empty, and setting an empty pixmap clears the previous icon from the label.
void TfrmCadTipoImo::mostraIcone()
{
    QPixmap p;
    const QVariant bytes = qryTipo.active() ? qryTipo.value(QStringLiteral("TIM_ICO")) : QVariant();
    if (!bytes.isNull())
        p.loadFromData(bytes.toByteArray());
    imgIcone->setPixmap(p);
}

// Finds the stored text among the items and passes on that item's key. With kTiposImovelweb,
// "Casa" is found at index 2, whose key is 2. A null or unlisted text leaves the combo's current
// choice as it is.
void TfrmCadTipoImo::SelecionaItemCombo(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto, Qt::MatchExactly);
    if (i >= 0)
        fgSelecionaItemCombo(combo, combo->itemData(i).toInt());
}

// Copies the widgets into the record and posts it. False means nothing was confirmed as stored,
// whether by a refused check, a failed post or an exception, and the callers then keep the dialog
// open with what was typed.
bool TfrmCadTipoImo::grava()
{
    try {
        // Text made only of blanks becomes null, so the check for required fields sees it as
        // missing. Other text is kept exactly as typed, outer blanks included.
        const auto texto = [](const QLineEdit *e) { return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text()); };
        // Only a new row needs a key; a change keeps the one it was loaded with. After a refused
        // check the query is still in Insert, so the next attempt asks for a key again.
        if (qryTipo.state() == DataSet::State::Insert)
            qryTipo.setValue(QStringLiteral("TIM_ISN"), fgPegaProximoIsn(QStringLiteral("TIM")));
        qryTipo.setValue(QStringLiteral("TIM_DES"), texto(edtDescricao));
        // The chave fácil editor is not read separately, because it mirrors this one.
        qryTipo.setValue(QStringLiteral("TIM_DES_ABR"), texto(edtDescricaoAbreviada));
        // The icon is tested too although it is not set in this method: btAlterarIconeClick has
        // already put it in the record.
        if (!fgVerificaCamposObrigatorios(qryTipo.fields()))
            return false;
        qryTipo.setValue(QStringLiteral("TOS_ISN"), chaveLookup(dblcbTipoOutrosSites));
        qryTipo.setValue(QStringLiteral("TID_ISN"), chaveLookup(dblcbTipoLugarCerto));
        qryTipo.setValue(QStringLiteral("TVR_ISN"), chaveLookup(dblcbTipoVivaReal));
        qryTipo.setValue(QStringLiteral("TIM_DES_TIPO_IMOVELWEB"), textoLista(cbbTipoImovelweb));
        qryTipo.setValue(QStringLiteral("TIM_DES_SUB_TIPO_IMOVELWEB"), textoLista(cbbSubTipoImovelweb));
        qryTipo.setValue(QStringLiteral("TIM_DES_CAT_IMOVELWEB"), textoLista(cbbCategoriaImovelweb));
        return qryTipo.post();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// Closes only after a successful save, so a refused or failed one leaves the user in the dialog to
// correct it.
void TfrmCadTipoImo::bbtOkClick()
{
    if (grava())
        done(mrOk);
}

void TfrmCadTipoImo::bbtGravarClick()
{
    if (!grava())
        return;
    // Remembered because a later cancel drops only the record in progress, not the types already
    // stored.
    m_gravou = true;
    novoRegistro();
    edtDescricao->setFocus();
}

// Discards the pending record and closes. After two types stored with "Gravar" and a third
// abandoned, the result is still mrOk, so the caller can tell that the table changed; with nothing
// stored it is mrCancel.
void TfrmCadTipoImo::bbtCancelarClick()
{
    if (qryTipo.active() && qryTipo.state() != DataSet::State::Browse)
        qryTipo.cancel();
    done(m_gravou ? mrOk : mrCancel);
}

// Esc and the window's close button reach QDialog through reject(). Sending them to the cancel
// handler makes them discard the pending record and report earlier saves just as the button does.
void TfrmCadTipoImo::reject()
{
    bbtCancelarClick();
}

// The chosen picture goes only into the record in memory. It reaches the table with the next
// successful grava and is dropped by a cancel.
void TfrmCadTipoImo::btAlterarIconeClick()
{
    const QString arquivo =
        ui::askOpenFileName(QStringLiteral("Escolha uma figura que represente o tipo do imóvel"), QStringLiteral("Bitmaps (*.bmp)"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        fgMostraMensagem(QStringLiteral("Arquivo \"") + arquivo + QStringLiteral("\" não pode ser lido: ") + f.errorString(),
                         QStringLiteral("Erro !!"), 3);
        return;
    }
    // A value can be set only while the record is being edited or inserted. Those two states are
    // left as they are, so an insertion is not disturbed.
    if (qryTipo.state() == DataSet::State::Browse)
        qryTipo.edit();
    qryTipo.setValue(QStringLiteral("TIM_ICO"), f.readAll());   // stored byte for byte
    mostraIcone();
}
