/*
 * Edits one TAB_CLP row in a modal window, with its phones, referrer and photo. The constructor
 * builds the dataset, the lists and the editors; IniciaCadastro must then open the row for insert
 * or edit. The binder carries the plain editors, while phones, referrer, attendant and pretension
 * are moved by hand. OK gathers them all and posts inside a transaction, with QR_CADBeforePost as
 * the gate. Photos reach the disk before the row is saved, so m_fotosNovas tracks them and Encerra
 * removes those no saved row names.
 */
#include "people/visitors/visitor_record.h"

#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/registries.h"
#include "core/forms/registry_windows.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_people.h"
#include "core/neighbours/referral_points.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "core/text/validation.h"
#include "people/record/people_data_module.h"
#include "people/search/people_search.h"
#include "people/visitors/visitor_camera.h"
#include "people/visitors/visitor_photo.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/transaction.h"
#include "platform/files/path_map.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAtencao = QStringLiteral("Atenção !!");
// These are the values stored in CLP_TIP_PRE: changing one would make rows already saved show the
// wrong button or none.
constexpr int kPretensaoAlugar = 3;
constexpr int kPretensaoAdministrar = 4;

// The phone edits: the digits while typing, the formatted number once left.
class EdicaoTelefone : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        auto *edit = qobject_cast<QLineEdit *>(alvo);
        if (edit && e->type() == QEvent::FocusIn)
            edit->setText(fgSomenteNumeros(edit->text()));   // medFoneEnter
        else if (edit && e->type() == QEvent::FocusOut && !edit->text().isEmpty())
            edit->setText(fgFormataTelefoneDigitado(edit->text()));   // medFoneExit
        // False lets the event go on to the edit, which needs it for its own focus and cursor
        // handling.
        return false;
    }
};

QLineEdit *telefone(const char *nome, QWidget *pai, QObject *filtro)
{
    QLineEdit *e = fgEditorRegistro(nome, 0, pai);
    // Backspace arrives as a character too, so it has to be let through beside the digits.
    fgAceitaTeclas(e, [](QChar c) { return c.isDigit() || c == u'\b'; });
    e->installEventFilter(filtro);
    return e;
}

QComboBox *lista(const char *nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QLabel *rotulo(const QString &texto, QWidget *editor, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(editor);
    return l;
}

// True while the row can take values and be posted or cancelled; a row only being browsed and a
// closed dataset both give false.
bool editando(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

} // namespace

// Builds the whole window without reading any visitor. The fields and statements come first, then
// the editors and their layout, then the lists from the database, and last the binder.
TFR_CADCLP::TFR_CADCLP(QWidget *owner)
    : DialogoRegistro(owner), QR_CAD(QStringLiteral("VELMARO")), qryJRN(QStringLiteral("VELMARO")),
      qryMCO(QStringLiteral("VELMARO"))
{
    setObjectName(QStringLiteral("FR_CADCLP"));
    setWindowTitle(QStringLiteral("Cadastro de Visitantes/Clientes Potenciais"));
    QR_CAD.setObjectName(QStringLiteral("QR_CAD"));
    qryJRN.setObjectName(QStringLiteral("qryJRN"));
    qryMCO.setObjectName(QStringLiteral("qryMCO"));

    // The row: every column this window writes; the required ones are the visible ones.
    QR_CAD.sql(QStringLiteral("SELECT * FROM TAB_CLP WHERE CLP_ISN = :CLP_ISN"));
    QR_CAD.addField(QStringLiteral("CLP_ISN"), FieldType::Integer, QStringLiteral("CLP_ISN"));
    QR_CAD.addField(QStringLiteral("PES_ISN"), FieldType::Integer, QStringLiteral("Atendente"));
    QR_CAD.addField(QStringLiteral("CLP_NOM"), FieldType::String, QStringLiteral("Nome")).size = 50;
    QR_CAD.addField(QStringLiteral("CLP_DAT"), FieldType::DateTime, QStringLiteral("Data do cadastramento"));
    // Starts outside the required check; QR_CADBeforePost turns its visible flag on when the
    // chosen medium asks for a newspaper.
    QR_CAD.addField(QStringLiteral("JRN_ISN"), FieldType::Integer, QStringLiteral("Jornal"), false);
    for (const auto &[nome, tamanho] : std::initializer_list<std::pair<const char *, int>>{
             {"CLP_NUM_FON", 12}, {"CLP_NUM_FON_002", 12}, {"CLP_NUM_FON_003", 12}, {"CLP_NUM_CPF", 30},
             {"CLP_NUM_IDEN", 30}, {"CLP_NOM_OEM", 30}, {"CLP_DES_END", 100}, {"CLP_OBS", 200},
             {"CLP_NOM_ARQ_FOTO", 100}})
        QR_CAD.addField(QLatin1String(nome), FieldType::String, QString(), false).size = tamanho;
    for (const char *nome : {"CLP_TIP_PRE", "MCO_ISN", "PES_ISN_IND"})
        QR_CAD.addField(QLatin1String(nome), FieldType::Integer, QString(), false);
    // One list feeds both statements, so a column added here is inserted and updated alike; it
    // also needs its addField above. CLP_ISN stays out because an update only uses it to find the
    // row. The separator must remain a comma and one space, since the code below splits and
    // replaces on exactly that.
    const QString colunas = QStringLiteral(
        "CLP_NOM, CLP_DAT, CLP_NUM_FON, CLP_NUM_FON_002, CLP_NUM_FON_003, CLP_NUM_CPF, CLP_NUM_IDEN, CLP_NOM_OEM, "
        "CLP_DES_END, CLP_OBS, CLP_TIP_PRE, MCO_ISN, JRN_ISN, PES_ISN, PES_ISN_IND, CLP_NOM_ARQ_FOTO");
    // Each ", " becomes ", :", and the first name takes the colon that ends the text before it:
    // "CLP_NOM, CLP_DAT" gives ":CLP_NOM, :CLP_DAT". replace() changes its string in place, so it
    // works on a copy and leaves colunas whole for the update.
    QR_CAD.insertSql = QStringLiteral("INSERT INTO TAB_CLP (CLP_ISN, ") + colunas + QStringLiteral(") VALUES (:CLP_ISN, :")
                       + QString(colunas).replace(QStringLiteral(", "), QStringLiteral(", :")) + u')';
    QStringList atribuicoes;
    // For CLP_OBS this adds "CLP_OBS = :CLP_OBS".
    for (const QString &c : colunas.split(QStringLiteral(", ")))
        atribuicoes << c + QStringLiteral(" = :") + c;
    QR_CAD.modifySql = QStringLiteral("UPDATE TAB_CLP SET ") + atribuicoes.join(QStringLiteral(", "))
                       + QStringLiteral(" WHERE CLP_ISN = :OLD_CLP_ISN");
    QR_CAD.beforePost = [this](DataSet &ds) { return QR_CADBeforePost(ds); };
    qryJRN.sql(QStringLiteral("SELECT JRN_ISN, JRN_NOM FROM TAB_JRN ORDER BY JRN_NOM"));
    qryMCO.sql(QStringLiteral("SELECT MCO_ISN, MCO_DES, MCO_TIP FROM TAB_MCO ORDER BY MCO_DES"));

    // The editors.
    auto *telefones = new EdicaoTelefone(this);
    ED_CLP_NOM = fgEditorRegistro("ED_CLP_NOM", 50, this);
    fgEditaEmMaiusculas(ED_CLP_NOM);
    ED_CLP_DAT = new MaskEdit(QStringLiteral("99/99/9999"), this);
    ED_CLP_DAT->setObjectName(QStringLiteral("ED_CLP_DAT"));
    medFone = telefone("medFone", this, telefones);
    medFone2 = telefone("medFone2", this, telefones);
    medFone3 = telefone("medFone3", this, telefones);
    dbedCpf = new MaskEdit(QStringLiteral("999.999.999-99;0;_"), this);
    dbedCpf->setObjectName(QStringLiteral("dbedCpf"));
    // Room for the whole number with its punctuation: a narrower column scrolled the first digit away.
    dbedCpf->setMinimumWidth(dbedCpf->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000-000")) + 12);
    dbedIdentidade = fgEditorRegistro("dbedIdentidade", 30, this);
    dbOrgEmissor = fgEditorRegistro("dbOrgEmissor", 30, this);
    dbedEndereco = fgEditorRegistro("dbedEndereco", 100, this);
    dbedObsevacoes = fgEditorRegistro("dbedObsevacoes", 200, this);
    for (QLineEdit *e : {dbedIdentidade, dbOrgEmissor, dbedEndereco, dbedObsevacoes})
        fgEditaEmMaiusculas(e);

    dbrdgPretensao = new QGroupBox(QStringLiteral("Pretensão:"), this);
    dbrdgPretensao->setObjectName(QStringLiteral("dbrdgPretensao"));
    rbAlugar = new QRadioButton(QStringLiteral("Alugar"), dbrdgPretensao);
    rbAlugar->setObjectName(QStringLiteral("rbAlugar"));
    rbAdministrar = new QRadioButton(QStringLiteral("Administrar"), dbrdgPretensao);
    rbAdministrar->setObjectName(QStringLiteral("rbAdministrar"));
    auto *pretensao = new QHBoxLayout(dbrdgPretensao);
    pretensao->addWidget(rbAlugar);
    pretensao->addWidget(rbAdministrar);
    pretensao->addStretch();
    // clicked is sent for the user's action and not for setChecked(), so MostraPretensao can show
    // a row's value without writing it back or putting the row into edit.
    for (QRadioButton *r : {rbAlugar, rbAdministrar})
        connect(r, &QRadioButton::clicked, this, [this, r] {
            if (!QR_CAD.active())
                return;
            // Only a browsed row needs edit(); one being inserted must stay in insert, or it would
            // be saved by the wrong statement.
            if (QR_CAD.state() == DataSet::State::Browse)
                QR_CAD.edit();
            QR_CAD.setValue(QStringLiteral("CLP_TIP_PRE"), r == rbAlugar ? kPretensaoAlugar : kPretensaoAdministrar);
        });

    dblkcbbTipoPropaganda = lista("dblkcbbTipoPropaganda", this);
    SpeedButton1 = fgBotaoFerramenta("SpeedButton1", QStringLiteral("Cadastra novo tipo de propaganda"),
                                   QStyle::SP_FileDialogNewFolder, this);
    dblkcbbJornal = lista("dblkcbbJornal", this);
    cbbCorretor = lista("cbbCorretor", this);
    cbbCorretor->setItemDelegate(new KeyedComboDelegate(cbbCorretor));

    pnIndicacao = new QFrame(this);
    pnIndicacao->setObjectName(QStringLiteral("pnIndicacao"));
    edIndicador = fgEditorRegistro("edIndicador", 0, pnIndicacao);
    // The name cannot be typed: it has to match the key in m_indicador, and DefineIndicador
    // changes the two together.
    edIndicador->setReadOnly(true);
    spbIndicador = fgBotaoFerramenta("spbIndicador", QStringLiteral("Localizar indicador"),
                                   QStyle::SP_FileDialogContentsView, pnIndicacao);
    spbApagarIndicador = fgBotaoFerramenta("spbApagarIndicador", QStringLiteral("Apagar o campo indicador"),
                                         QStyle::SP_DialogDiscardButton, pnIndicacao);
    auto *indicacao = new QHBoxLayout(pnIndicacao);
    indicacao->setContentsMargins(0, 0, 0, 0);
    indicacao->addWidget(rotulo(QStringLiteral("Indicador:"), edIndicador, pnIndicacao));
    indicacao->addWidget(edIndicador, 1);
    indicacao->addWidget(spbIndicador);
    indicacao->addWidget(spbApagarIndicador);

    // The photo: the camera's preview on page 0, the picture on page 1.
    nbFoto = new QStackedWidget(this);
    nbFoto->setObjectName(QStringLiteral("nbFoto"));
    // MostraFoto scales pictures to this size, so it must not vary with the layout or the page
    // shown.
    nbFoto->setFixedSize(180, 200);
    VideoCap = new TVideoCap(nbFoto);
    VideoCap->setObjectName(QStringLiteral("VideoCap"));
    imgFoto = new QLabel(QStringLiteral("Sem Foto"), nbFoto);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setFrameShape(QFrame::Panel);
    imgFoto->setFrameShadow(QFrame::Sunken);
    nbFoto->addWidget(VideoCap);
    nbFoto->addWidget(imgFoto);
    spbCapturar = fgBotaoFerramenta("spbCapturar", QStringLiteral("Capturar imagem"), QStyle::SP_MediaPlay, this);
    spbTirarFoto = fgBotaoFerramenta("spbTirarFoto", QStringLiteral("Capturar imagem"), QStyle::SP_DialogApplyButton, this);
    // Starts disabled because a frame can be taken only after spbCapturarClick has started the
    // preview.
    spbTirarFoto->setEnabled(false);
    spbIncluirFoto = fgBotaoFerramenta("spbIncluirFoto", QStringLiteral("Incluir foto manualmente"),
                                     QStyle::SP_DirOpenIcon, this);
    spbExcluir = fgBotaoFerramenta("spbExcluir", QStringLiteral("Excluir foto"), QStyle::SP_TrashIcon, this);

    BT_OK = fgBotaoRegistro("BT_OK", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, this);
    BT_GRV = fgBotaoRegistro("BT_GRV", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton, this);
    BT_GRV->setToolTip(QStringLiteral("Grava e Continua"));
    BT_CAN = fgBotaoRegistro("BT_CAN", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);

    // Layout: the visitor on the left, the photo on the right, the buttons below.
    auto *campos = new QGridLayout;
    campos->addWidget(rotulo(QStringLiteral("Nome"), ED_CLP_NOM, this), 0, 0);
    campos->addWidget(ED_CLP_NOM, 0, 1, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Data do cadastramento"), ED_CLP_DAT, this), 0, 4);
    campos->addWidget(ED_CLP_DAT, 0, 5);
    campos->addWidget(rotulo(QStringLiteral("Fones"), medFone, this), 1, 0);
    auto *fones = new QHBoxLayout;
    for (QLineEdit *e : {medFone, medFone2, medFone3})
        fones->addWidget(e);
    campos->addLayout(fones, 1, 1, 1, 5);
    campos->addWidget(rotulo(QStringLiteral("CPF"), dbedCpf, this), 2, 0);
    campos->addWidget(dbedCpf, 2, 1);
    campos->addWidget(rotulo(QStringLiteral("Identidade"), dbedIdentidade, this), 2, 2);
    campos->addWidget(dbedIdentidade, 2, 3);
    campos->addWidget(rotulo(QStringLiteral("Órgão Emissor"), dbOrgEmissor, this), 2, 4);
    campos->addWidget(dbOrgEmissor, 2, 5);
    campos->addWidget(rotulo(QStringLiteral("Endereço"), dbedEndereco, this), 3, 0);
    campos->addWidget(dbedEndereco, 3, 1, 1, 5);
    campos->addWidget(rotulo(QStringLiteral("Observações"), dbedObsevacoes, this), 4, 0);
    campos->addWidget(dbedObsevacoes, 4, 1, 1, 5);
    campos->addWidget(dbrdgPretensao, 5, 0, 1, 6);
    campos->addWidget(rotulo(QStringLiteral("Tipo de Propaganda"), dblkcbbTipoPropaganda, this), 6, 0);
    auto *meio = new QHBoxLayout;
    meio->addWidget(dblkcbbTipoPropaganda, 1);
    meio->addWidget(SpeedButton1);
    campos->addLayout(meio, 6, 1, 1, 2);
    campos->addWidget(rotulo(QStringLiteral("Jornal"), dblkcbbJornal, this), 6, 3);
    campos->addWidget(dblkcbbJornal, 6, 4, 1, 2);
    campos->addWidget(rotulo(QStringLiteral("Atendente:"), cbbCorretor, this), 7, 0);
    campos->addWidget(cbbCorretor, 7, 1, 1, 5);
    campos->addWidget(pnIndicacao, 8, 0, 1, 6);
    // The spare width goes to the editors' columns, 1, 3 and 5; the label columns keep their own
    // width.
    campos->setColumnStretch(1, 1);
    campos->setColumnStretch(3, 1);
    campos->setColumnStretch(5, 1);
    // Row 9 is empty and takes the spare height, which keeps the fields together at the top.
    campos->setRowStretch(9, 1);

    auto *foto = new QVBoxLayout;
    foto->addWidget(nbFoto);
    auto *botoesFoto = new QHBoxLayout;
    for (QToolButton *b : {spbCapturar, spbTirarFoto, spbIncluirFoto, spbExcluir})
        botoesFoto->addWidget(b);
    foto->addLayout(botoesFoto);
    foto->addStretch();

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(campos, 1);
    corpo->addLayout(foto);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {BT_OK, BT_GRV, BT_CAN})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);
    resize(820, 380);

    connect(BT_OK, &QPushButton::clicked, this, [this] { BT_OKClick(); });
    connect(BT_CAN, &QPushButton::clicked, this, [this] { BT_CANClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(spbIndicador, &QToolButton::clicked, this, [this] { spbIndicadorClick(); });
    connect(spbApagarIndicador, &QToolButton::clicked, this, [this] { spbApagarIndicadorClick(); });
    connect(spbCapturar, &QToolButton::clicked, this, [this] { spbCapturarClick(); });
    connect(spbTirarFoto, &QToolButton::clicked, this, [this] { spbTirarFotoClick(); });
    connect(spbIncluirFoto, &QToolButton::clicked, this, [this] { spbIncluirFotoClick(); });
    connect(spbExcluir, &QToolButton::clicked, this, [this] { spbExcluirClick(); });

    // FormCreate: the lists.
    try {
        qryJRN.open();
        for (int i = 0; i < qryJRN.recordCount(); ++i) {
            qryJRN.moveTo(i);
            dblkcbbJornal->addItem(qryJRN.text(QStringLiteral("JRN_NOM")), qryJRN.value(QStringLiteral("JRN_ISN")).toInt());
        }
        CarregaMeios();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    CarregaAtendentes();

    // The binder comes after the lists are loaded, so its combos already hold their entries.
    // Phones, attendant, referrer and pretension are left out of it: IniciaCadastro shows them,
    // and the click handlers, BT_OKClick and QR_CADBeforePost write them.
    m_binder = new DataSetBinder(&QR_CAD, this);
    m_binder->bind(ED_CLP_NOM, QStringLiteral("CLP_NOM"));
    m_binder->bind(ED_CLP_DAT, QStringLiteral("CLP_DAT"));
    m_binder->bind(dbedCpf, QStringLiteral("CLP_NUM_CPF"));
    m_binder->bind(dbedIdentidade, QStringLiteral("CLP_NUM_IDEN"));
    m_binder->bind(dbOrgEmissor, QStringLiteral("CLP_NOM_OEM"));
    m_binder->bind(dbedEndereco, QStringLiteral("CLP_DES_END"));
    m_binder->bind(dbedObsevacoes, QStringLiteral("CLP_OBS"));
    m_binder->bind(dblkcbbTipoPropaganda, QStringLiteral("MCO_ISN"));
    m_binder->bind(dblkcbbJornal, QStringLiteral("JRN_ISN"));
    // After the binder's own handler, so the medium chosen is already in the row.
    connect(dblkcbbTipoPropaganda, &QComboBox::activated, this, [this] { qryMCOAfterScroll(); });
}

TFR_CADCLP::~TFR_CADCLP()
{
    // Covers a window destroyed without passing through done(); after done() there is nothing left
    // to undo. The child widgets still exist at this point, since the base class deletes them
    // later, so VideoCap can still be asked.
    Encerra();
}

// Reads the media again and rebuilds the combo around the same choice. Database errors go up to
// the caller, and both callers catch them.
void TFR_CADCLP::CarregaMeios()
{
    qryMCO.close();
    qryMCO.open();
    // The key must be taken before clear() drops the items. With nothing chosen it is 0.
    const int atual = dblkcbbTipoPropaganda->currentData().toInt();
    dblkcbbTipoPropaganda->clear();
    for (int i = 0; i < qryMCO.recordCount(); ++i) {
        qryMCO.moveTo(i);
        dblkcbbTipoPropaganda->addItem(qryMCO.text(QStringLiteral("MCO_DES")),
                                       qryMCO.value(QStringLiteral("MCO_ISN")).toInt());
    }
    // Qt selects the first item added to an empty combo, so the choice has to be set again.
    // findData() gives -1 when the former medium is gone, and index -1 shows no choice.
    dblkcbbTipoPropaganda->setCurrentIndex(dblkcbbTipoPropaganda->findData(atual));
}

void TFR_CADCLP::CarregaAtendentes()
{
    try {
        PoolQuery q;
        q->close();
        q->clearParams();
        // The left join keeps a user whose person row is missing, with a null key and name.
        q->sql(QStringLiteral("SELECT PES.PES_ISN, PES.PES_NOM FROM TAB_USU USU\n"
                              "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = USU.PES_ISN)\n"
                              "WHERE USU.USU_TIP_USU_COR = 1 OR USU.USU_TIP_USU_FUN = 1\n"
                              "ORDER BY PES.PES_NOM"));
        fgCarregaCombo(*q, cbbCorretor, 7, gPesIsnUsuario);
        // Disabling stops only the user's choice: the combo keeps its current item, and
        // QR_CADBeforePost still reads the attendant from it.
        cbbCorretor->setEnabled(fgVerificaTipoUsuario(3));
    } catch (const std::exception &e) {
        // The failure goes to the log and not to the user. Without a choice in the combo the row
        // keeps the attendant it has, and a null one is left to the required check at saving.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando atendentes .. ") + QString::fromUtf8(e.what()));
    }
    pnIndicacao->show();
}

// Prepares the window for one visitor. Mode 1 edits the row named by ClpIsn, which the caller has
// to set first; any other value starts a new visitor.
void TFR_CADCLP::IniciaCadastro(int modo)
{
    m_modo = modo == 1 ? 1 : 0;
    const files::LocalPath imagens = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), fgPegaDiretorioImagens());
    m_diretorio = imagens.path;
    // The folder's error is kept and not shown here. DiretorioFotos reports it when a photo is to
    // be written, so a visitor can be edited while the folder is out of reach.
    m_erroDiretorio = imagens.error;
    BT_GRV->setEnabled(false);
    m_fotosNovas.clear();
    // An empty path also clears m_arquivoFoto, so a photo shown for an earlier visitor cannot come
    // back.
    MostraFoto(QString());
    try {
        QR_CAD.close();
        QR_CAD.clearParams();
        // For a new visitor the query runs with -1 just to open the dataset with its columns,
        // ready for append().
        QR_CAD.param(QStringLiteral("CLP_ISN")) = m_modo == 1 ? ClpIsn : -1;
        QR_CAD.open();
        if (m_modo == 0) {
            QR_CAD.append();
            // The date comes from the server and not from this computer's clock; startOfDay()
            // leaves out the time.
            QR_CAD.setValue(QStringLiteral("CLP_DAT"), fgPegaDataServidor().startOfDay());
            nbFoto->setCurrentWidget(VideoCap);
        } else {
            // The row holds only the referrer's key, so the name is looked up apart. A null key
            // reads as 0 and skips the lookup.
            if (const int indicador = QR_CAD.value(QStringLiteral("PES_ISN_IND")).toInt(); indicador > 0)
                DefineIndicador(indicador, fgPegaNomePessoa(indicador));
            // The row holds bare digits while the edits show formatted numbers, so these three
            // columns are copied by hand here and turned back in BT_OKClick.
            const std::pair<QLineEdit *, const char *> fones[] = {
                {medFone, "CLP_NUM_FON"}, {medFone2, "CLP_NUM_FON_002"}, {medFone3, "CLP_NUM_FON_003"}};
            for (const auto &[edit, coluna] : fones)
                if (const QString numero = QR_CAD.text(QLatin1String(coluna)); !numero.isEmpty())
                    edit->setText(fgFormataTelefoneDDD(numero));
            // The visitor keeps his own attendant; a supervisor may pass him to another.
            if (const int atendente = QR_CAD.value(QStringLiteral("PES_ISN")).toInt(); atendente > 0)
                fgSelecionaItemCombo(cbbCorretor, atendente);
            // Kept as the database has it. The field itself changes when a photo is taken or
            // removed, and Encerra needs the former name to spare that file on a cancel.
            m_fotoGravada = QR_CAD.text(QStringLiteral("CLP_NOM_ARQ_FOTO"));
            const QString caminho = fgCaminhoFotoVisitante(m_diretorio, m_fotoGravada);
            // When the file is missing, the "Sem Foto" set above stays on the screen and the row
            // keeps its name.
            if (!caminho.isEmpty() && QFile::exists(caminho))
                MostraFoto(caminho);
            // An existing row goes straight into edit, so BT_OKClick posts it even when the user
            // changed nothing.
            QR_CAD.edit();
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // The order matters: refresh() first puts the row's medium in the combo, and qryMCOAfterScroll
    // then reads that combo to decide about the newspaper.
    m_binder->refresh();
    MostraPretensao();
    qryMCOAfterScroll();
    ED_CLP_NOM->setFocus();
}

void TFR_CADCLP::MostraPretensao()
{
    // A closed dataset, a null or any value besides 3 and 4 leaves both buttons unchecked.
    const int pretensao = QR_CAD.active() ? QR_CAD.value(QStringLiteral("CLP_TIP_PRE")).toInt() : 0;
    // Both unchecked for a visitor without a pretension.
    for (QRadioButton *r : {rbAlugar, rbAdministrar})
        r->setAutoExclusive(false);
    // Qt does not let setChecked(false) uncheck the chosen button of an exclusive group, which is
    // why exclusivity is off around these two calls. It must come back on, or the user could check
    // both.
    rbAlugar->setChecked(pretensao == kPretensaoAlugar);
    rbAdministrar->setChecked(pretensao == kPretensaoAdministrar);
    for (QRadioButton *r : {rbAlugar, rbAdministrar})
        r->setAutoExclusive(true);
}

// Keeps the key and the name shown in step; a key of 0 or less clears both. The row is not touched
// here: QR_CADBeforePost writes a chosen referrer, and BT_OKClick writes the null for a cleared
// one.
void TFR_CADCLP::DefineIndicador(int pesIsn, const QString &nome)
{
    m_indicador = pesIsn > 0 ? pesIsn : 0;
    edIndicador->setText(m_indicador > 0 ? nome : QString());
}

// Allows a newspaper only for a medium whose MCO_TIP is 1, and clears the one in the row when the
// medium is of another type. It has to run after each change of the medium or of the media list.
void TFR_CADCLP::qryMCOAfterScroll()
{
    const QVariant meio = dblkcbbTipoPropaganda->currentData();
    // An empty combo gives an invalid value, which would otherwise be looked up as key 0; it
    // counts as a medium without newspaper.
    const bool jornal =
        meio.isValid() && qryMCO.lookup(QStringLiteral("MCO_ISN"), {meio.toInt()}, QStringLiteral("MCO_TIP")).toInt() == 1;
    // The binder shows a read-only field's combo disabled, whenever it shows the row.
    QR_CAD.fieldByName(QStringLiteral("JRN_ISN")).readOnly = !jornal;
    dblkcbbJornal->setEnabled(jornal);
    // The null test also keeps a browsed row from going into edit when there is nothing to clear.
    if (jornal || !QR_CAD.active() || QR_CAD.value(QStringLiteral("JRN_ISN")).isNull())
        return;
    if (QR_CAD.state() == DataSet::State::Browse)
        QR_CAD.edit();
    // A newspaper left in the row would be saved with a medium it does not belong to. The combo is
    // emptied too, since setting the field here does not rely on the binder to show it.
    QR_CAD.setValue(QStringLiteral("JRN_ISN"), QVariant());
    dblkcbbJornal->setCurrentIndex(-1);
}

// Completes and checks the row just before it is written; false refuses it. The key and the
// attendant are filled in first, because the required check reads them. The referrer's points come
// last, so a row refused by an earlier test creates none.
bool TFR_CADCLP::QR_CADBeforePost(DataSet &ds)
{
    // A new row may already have its key from ChaveParaFoto. That key must stay, because the
    // photo's file is named after it.
    if (ds.state() == DataSet::State::Insert && ds.value(QStringLiteral("CLP_ISN")).isNull())
        ds.setValue(QStringLiteral("CLP_ISN"), fgPegaProximoIsn(QStringLiteral("CLP")));
    // Being visible makes a field required, so the newspaper is demanded exactly when
    // qryMCOAfterScroll would let the user choose one.
    const QVariant meio = ds.value(QStringLiteral("MCO_ISN"));
    ds.fieldByName(QStringLiteral("JRN_ISN")).visible =
        !meio.isNull() && qryMCO.lookup(QStringLiteral("MCO_ISN"), {meio.toInt()}, QStringLiteral("MCO_TIP")).toInt() == 1;
    // The combo is not bound, so its key is copied here. With no choice the row keeps the
    // attendant it already has.
    if (const int atendente = fgPegaChaveCombo(cbbCorretor); atendente > 0)
        ds.setValue(QStringLiteral("PES_ISN"), atendente);
    if (!fgVerificaCamposObrigatorios(ds.fields()))
        return false;

    // A null CPF passes without validation, duplicate search or block check.
    if (!ds.value(QStringLiteral("CLP_NUM_CPF")).isNull()) {
        const QString cpf = ds.text(QStringLiteral("CLP_NUM_CPF"));
        // Bare digits make the comparison with the placeholder independent of any punctuation in
        // the stored text.
        const QString digitos = fgSomenteNumeros(cpf);
        // The placeholder is no one's number; every visitor without a CPF holds it.
        if (digitos != kCpfNaoInformado) {
            if (!fgValidaCPF(cpf))
                return false;
            PoolQuery q;
            q->close();
            q->clearParams();
            // The visitor's own row is left out; otherwise saving him again with the same CPF
            // would count as a duplicate.
            q->sql(QStringLiteral("SELECT CLP_ISN FROM TAB_CLP WHERE CLP_NUM_CPF = :pCpf AND CLP_ISN <> :pClpIsn"));
            // The search uses the text as the row holds it and not digitos, because it is compared
            // with the same column of the other rows.
            q->param(QStringLiteral("pCpf")) = cpf;
            q->param(QStringLiteral("pClpIsn")) = ds.value(QStringLiteral("CLP_ISN")).toInt();
            q->open();
            if (!q->eof()) {
                ui::showMessage(QStringLiteral("CPF Duplicado !!"), kAtencao, ui::Icon::Error);
                return false;
            }
            if (fgVerificaCpfCnpjBloqueado(digitos)) {
                ui::showMessage(QStringLiteral("CPF Bloqueado !!"), kAtencao, ui::Icon::Error);
                return false;
            }
        }
    }

    if (m_indicador > 0) {
        ds.setValue(QStringLiteral("PES_ISN_IND"), m_indicador);
        // The points are for a new visitor only: asking again at each later edit would repeat
        // them. The state is tested first, so the call is not made at all for an update.
        if (ds.state() == DataSet::State::Insert && !fgGeraPontosIndicacao(m_indicador, 0, 0, 0, 1))
            return false;
    }
    return true;
}

// Saves the row and closes the window. A refusal at any step returns with the window still open
// and the row still in edit, so the user can correct it and try again.
void TFR_CADCLP::BT_OKClick()
{
    // With no row in edit there is nothing to save, and OK only closes the window.
    if (!editando(QR_CAD)) {
        accept();
        return;
    }
    // Text still waiting in the bound editors has to reach the row before post() checks it.
    if (!m_binder->commit())
        return;
    // Only the cleared case is handled here, because QR_CADBeforePost writes the key when it is
    // above 0 and otherwise leaves the old referrer in place.
    if (m_indicador == 0)
        QR_CAD.setValue(QStringLiteral("PES_ISN_IND"), QVariant());
    // A phone emptied by the user is removed from the row.
    const std::pair<QLineEdit *, const char *> fones[] = {
        {medFone, "CLP_NUM_FON"}, {medFone2, "CLP_NUM_FON_002"}, {medFone3, "CLP_NUM_FON_003"}};
    for (const auto &[edit, coluna] : fones) {
        // "(21) 2345-6789" is stored as "2123456789", ten of the twelve characters the column
        // holds.
        const QString digitos = fgSomenteNumeros(edit->text());
        QR_CAD.setValue(QLatin1String(coluna), digitos.isEmpty() ? QVariant() : QVariant(digitos));
    }
    // Read before post(), which can change the state. The catch below uses it to report the
    // failure as an insert (0) or an update (1).
    const int operacao = QR_CAD.state() == DataSet::State::Insert ? 0 : 1;
    try {
        // The visitor and his referrer's point are stored together or not at all.
        OwnedTransaction tx(DM_GER->DB);
        // Leaving here skips commit(), so nothing done inside the transaction is kept.
        if (!QR_CAD.post())
            return;
        tx.commit();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, operacao);
        return;
    }
    // The saved row now names its photo. The set must be emptied before accept(), which leads
    // through done() to Encerra, where any path still in it would be deleted.
    m_fotosNovas.clear();
    accept();
}

void TFR_CADCLP::BT_CANClick()
{
    reject();
}

// accept() and reject() both end here, so OK, Cancel and the Escape key share one cleanup.
void TFR_CADCLP::done(int resultado)
{
    Encerra();
    DialogoRegistro::done(resultado);
}

// Undoes whatever the window left open: the camera, an unposted row and photos without a row.
// After a successful OK the row is already posted and the set empty, so only the closing remains.
void TFR_CADCLP::Encerra()
{
    if (VideoCap && VideoCap->EmPreview())
        VideoCap->ParaPreview();
    if (editando(QR_CAD))
        QR_CAD.cancel();
    QR_CAD.close();
    // Photos written for a visitor that was not saved name no row: they go.
    const QString gravada = fgCaminhoFotoVisitante(m_diretorio, m_fotoGravada);
    // A new photo can have the same path as the saved one, since the name comes from the key:
    // visitor 12 gives "vi12.jpg" each time. That file is spared, because the row in the database
    // still names it.
    for (const QString &caminho : std::as_const(m_fotosNovas))
        if (caminho != gravada)
            QFile::remove(caminho);
    m_fotosNovas.clear();
    m_arquivoFoto.clear();
}

void TFR_CADCLP::SpeedButton1Click()
{
    // The user may add or change media in that window, so the list is read again afterwards.
    fgCadastraTiposPropaganda(0, 0);
    try {
        CarregaMeios();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
    // The rebuilt combo is set from the row again, and the newspaper rule is then applied to it,
    // since the medium's type may have changed too.
    m_binder->refresh();
    qryMCOAfterScroll();
}

void TFR_CADCLP::spbIndicadorClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    TFR_LOCPES picker(this);
    picker.MostraPainelSelecao(true);
    if (picker.ShowModal() != mrOk)
        return;
    // The picker hands the people over as owned pointers, so they live as long as this vector; the
    // key and the name are copied out of it below.
    std::vector<std::unique_ptr<TRegPes>> pessoas = picker.TomaPessoas();
    // When several people were sent, the last one becomes the referrer. An empty list leaves the
    // present one.
    if (!pessoas.empty())
        DefineIndicador(pessoas.back()->PesIsn, pessoas.back()->Nome);
}

void TFR_CADCLP::spbApagarIndicadorClick()
{
    DefineIndicador(0, QString());
}

// ---- the photo --------------------------------------------------------------------------

void TFR_CADCLP::MostraFoto(const QString &caminho)
{
    // The path is remembered so that a cancelled or failed capture can bring the same picture back
    // by passing it in again.
    m_arquivoFoto = caminho;
    QPixmap figura;
    if (!caminho.isEmpty())
        figura.load(caminho);
    // An empty path, a missing file and an unreadable picture all give a null pixmap and end in
    // the same text.
    if (figura.isNull()) {
        imgFoto->setPixmap(QPixmap());
        imgFoto->setText(QStringLiteral("Sem Foto"));
    } else {
        // The picture fills the frame without keeping its proportions: one of 640 by 480 becomes
        // 180 by 200.
        imgFoto->setPixmap(figura.scaled(nbFoto->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    nbFoto->setCurrentWidget(imgFoto);
}

// Gives the images folder, or an empty text after telling the user why there is none, so a caller
// only has to test for empty and stay silent.
QString TFR_CADCLP::DiretorioFotos()
{
    if (!m_erroDiretorio.isEmpty()) {
        fgGravaLog(fgCarimbo() + u' ' + m_erroDiretorio);
        ui::showMessage(m_erroDiretorio, kAtencao, ui::Icon::Error);
        return {};
    }
    if (m_diretorio.trimmed().isEmpty())
        ui::showMessage(QStringLiteral("A pasta de imagens não está definida nos parâmetros do sistema."), kAtencao,
                        ui::Icon::Error);
    return m_diretorio.trimmed();
}

// The file's name needs the visitor's key before the row is saved, so a new visitor gets his
// number now and QR_CADBeforePost keeps it. A database error goes up to GravaFoto, which reports
// it.
int TFR_CADCLP::ChaveParaFoto()
{
    if (QR_CAD.value(QStringLiteral("CLP_ISN")).isNull())
        QR_CAD.setValue(QStringLiteral("CLP_ISN"), fgPegaProximoIsn(QStringLiteral("CLP")));
    return QR_CAD.value(QStringLiteral("CLP_ISN")).toInt();
}

// Writes the picture to the images folder and makes it the row's photo. The row takes the name
// only after the file is written, so a failed write leaves it naming the photo it had. The change
// reaches the database with OK.
bool TFR_CADCLP::GravaFoto(const QImage &imagem)
{
    // The state comes first: without a row in edit there is nothing to attach a photo to, and no
    // message about the folder is shown.
    if (!editando(QR_CAD) || DiretorioFotos().isEmpty())
        return false;
    QString nome;
    try {
        nome = fgNomeFotoVisitante(ChaveParaFoto());
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
        return false;
    }
    const QString caminho = fgCaminhoFotoVisitante(m_diretorio, nome);
    QString erro;
    if (!fgGravaFotoVisitante(imagem, caminho, &erro)) {
        ui::showMessage(erro, kAtencao, ui::Icon::Error);
        return false;
    }
    // Noted as soon as the file exists, so that a cancel from here on can remove it.
    m_fotosNovas.insert(caminho);
    QR_CAD.setValue(QStringLiteral("CLP_NOM_ARQ_FOTO"), nome);
    MostraFoto(caminho);
    return true;
}

void TFR_CADCLP::spbCapturarClick()
{
    if (!fgVerificaPermissao(QLatin1String(direitos::CapturarFotoVisitante), true))
        return;
    nbFoto->setCurrentWidget(VideoCap);
    QString erro;
    if (!VideoCap->IniciaPreview(&erro)) {
        ui::showMessage(erro, kAtencao, ui::Icon::Warning);
        // Returns to the picture page with what was shown before, or with "Sem Foto" if there was
        // none.
        MostraFoto(m_arquivoFoto);
        return;
    }
    spbTirarFoto->setEnabled(true);
}

void TFR_CADCLP::spbTirarFotoClick()
{
    QString erro;
    const QImage quadro = VideoCap->CapturaQuadro(&erro);
    // A failed capture leaves the preview running and the button enabled, so the user can simply
    // try again.
    if (quadro.isNull()) {
        ui::showMessage(erro, kAtencao, ui::Icon::Error);
        return;
    }
    GravaFoto(quadro);
    // The preview stops whether or not the photo was stored, and another try starts from
    // spbCapturar.
    VideoCap->ParaPreview();
    spbTirarFoto->setEnabled(false);
}

void TFR_CADCLP::spbIncluirFotoClick()
{
    if (!fgVerificaPermissao(QLatin1String(direitos::IncluirFotoVisitante), true))
        return;
    // The stack leaves the picture page while the file is chosen, so each way out without a new
    // photo has to call MostraFoto with the former path.
    nbFoto->setCurrentWidget(VideoCap);
    const QString arquivo = ui::askOpenFileName(QStringLiteral("Incluir foto manualmente"),
                                                QStringLiteral("jpg (*.jpg);;jpeg (*.jpeg)"));
    if (arquivo.isEmpty()) {
        MostraFoto(m_arquivoFoto);
        return;
    }
    QString erro;
    // The picture is decoded here and encoded again by GravaFoto, so the row names a file in the
    // images folder and the user's own file stays untouched.
    const QImage imagem = fgLeFotoVisitante(arquivo, &erro);
    if (imagem.isNull()) {
        ui::showMessage(QStringLiteral("O arquivo não é uma imagem: ") + arquivo, kAtencao, ui::Icon::Error);
        MostraFoto(m_arquivoFoto);
        return;
    }
    if (!GravaFoto(imagem))
        MostraFoto(m_arquivoFoto);
}

bool TFR_CADCLP::FotoCompartilhada(const QString &nome)
{
    // Names of older versions were made of the CPF, and visitors holding the same CPF
    // share the file: it stays while another visitor names it.
    QString simples = nome.trimmed();
    while (simples.startsWith(u'\\') || simples.startsWith(u'/'))
        simples.remove(0, 1);
    PoolQuery q;
    q->close();
    q->clearParams();
    // Both stored forms are searched, because "vi12345678909.jpg" and "\vi12345678909.jpg" lead to
    // the same file.
    q->sql(QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_CLP WHERE CLP_ISN <> :pClpIsn\n"
                          "  AND (CLP_NOM_ARQ_FOTO = :pNome OR CLP_NOM_ARQ_FOTO = :pNomeBarra)"));
    // toInt() turns a null key into 0; a null in the SQL test would match no row and hide the
    // other visitors.
    q->param(QStringLiteral("pClpIsn")) = QR_CAD.value(QStringLiteral("CLP_ISN")).toInt();
    q->param(QStringLiteral("pNome")) = simples;
    q->param(QStringLiteral("pNomeBarra")) = QStringLiteral("\\") + simples;
    q->open();
    // COUNT gives one row even when nothing matches, so no test for an empty result is needed.
    return q->field(QStringLiteral("QTD")).asInteger() > 0;
}

void TFR_CADCLP::spbExcluirClick()
{
    static const QString pergunta = QStringLiteral(
        " Deseja excluir a foto do visitante? O arquivo gravado na pasta de imagens será fisicamente excluído ...");
    if (ui::ask(pergunta, kAtencao, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    // The name comes from the row in memory, so a photo added in this same session can be deleted
    // before it is saved.
    const QString nome = QR_CAD.active() ? QR_CAD.text(QStringLiteral("CLP_NOM_ARQ_FOTO")) : QString();
    const QString caminho = fgCaminhoFotoVisitante(m_diretorio, nome);
    if (caminho.isEmpty() || !QFile::exists(caminho))
        return;
    try {
        // The sharing test has to come first: when another visitor names the file, remove() is not
        // reached, yet this row still drops the name below. An error in the query leads to the
        // catch before anything is deleted.
        if (!FotoCompartilhada(nome) && !QFile::remove(caminho)) {
            ui::showMessage(QStringLiteral("Não foi possível excluir o arquivo ") + caminho, kAtencao, ui::Icon::Error);
            return;
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
        return;
    }
    // Encerra no longer has to deal with this file.
    m_fotosNovas.remove(caminho);
    if (QR_CAD.state() == DataSet::State::Browse)
        QR_CAD.edit();
    // The name is dropped only after the file has been dealt with, so a failed removal leaves the
    // row still naming its photo.
    QR_CAD.setValue(QStringLiteral("CLP_NOM_ARQ_FOTO"), QVariant());
    MostraFoto(QString());
}
