/*
 * Loads, edits, saves and prints the location sketch held in one row of TAB_IMO. The constructor
 * only builds the window; the public fields are read on the first show, so the caller must set
 * them between the two. Loading and saving walk Edits() and kColunasCroqui side by side, pairing
 * edit and column by index. OK writes the texts back and closes, while printing takes what is on
 * screen and does not touch the database.
 */
#include "properties/photos/sketch.h"

#include "core/dialogs/rotated_label.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "properties/photos/sketch_panel.h"
#include "properties/photos/sketch_report.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kRuaPrincipal = QStringLiteral("Rua principal");

} // namespace

TfrmCroquideImovel::TfrmCroquideImovel(QWidget *parent) : DialogoRegistro(parent)
{
    setObjectName(QStringLiteral("frmCroquideImovel"));
    setWindowTitle(QStringLiteral("Croqui de Imóvel"));

    grpImovel = new QGroupBox(QStringLiteral("Imóvel"), this);
    grpImovel->setObjectName(QStringLiteral("grpImovel"));
    stxImovel = new QLabel(grpImovel);
    stxImovel->setObjectName(QStringLiteral("stxImovel"));
    stxImovel->setWordWrap(true);
    (new QVBoxLayout(grpImovel))->addWidget(stxImovel);
    grpOperacao = new QGroupBox(QStringLiteral("Operação"), this);
    grpOperacao->setObjectName(QStringLiteral("grpOperacao"));
    stxOperacao = new QLabel(grpOperacao);
    stxOperacao->setObjectName(QStringLiteral("stxOperacao"));
    stxOperacao->setMinimumWidth(90);
    (new QVBoxLayout(grpOperacao))->addWidget(stxOperacao);

    // pgcCroqui, pnCroqui and the edits come from CamposCroqui, so this call must precede the
    // layouts and the tab order that use them.
    criaCroqui(this, 320, 10, this);

    btnOK = fgBotaoRegistro("btnOK", QStringLiteral("&OK"), QStyle::SP_DialogOkButton, this);
    btnCancelar = fgBotaoRegistro("btnCancelar", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton, this);
    btnImprimir = fgBotaoRegistro("btnImprimir", QStringLiteral("&Imprimir croqui"), QStyle::SP_FileDialogContentsView, this);

    auto *topo = new QHBoxLayout;
    topo->addWidget(grpImovel, 1);
    topo->addWidget(grpOperacao);
    auto *meio = new QHBoxLayout;
    meio->addWidget(pgcCroqui, 1);
    meio->addWidget(pnCroqui, 0, Qt::AlignTop);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(meio, 1);
    v->addLayout(botoes);

    connect(btnOK, &QPushButton::clicked, this, &TfrmCroquideImovel::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmCroquideImovel::btnImprimirClick);
    fgOrdemTabulacao({pgcCroqui, edLogDir1, edLogDir2, edLogEsq1, edLogEsq2, edLogTras, edRef1, edRef2, edOnibus,
                      edOndePegar, edOndeDescer, edNomeCondominio, btnImprimir, btnOK, btnCancelar});
}

// A window can be shown more than once, for instance after being hidden. The flag keeps a later
// show from reading the row again over texts already typed.
void TfrmCroquideImovel::showEvent(QShowEvent *event)
{
    DialogoRegistro::showEvent(event);
    if (!m_ativado)
        FormActivate();
}

void TfrmCroquideImovel::FormActivate()
{
    // Set before the query, so a load that failed is not repeated at the next show.
    m_ativado = true;
    stxImovel->setText(TextoImovel);
    switch (Modo) {
    case 0: stxOperacao->setText(QStringLiteral("Inclusão")); break;
    case 1: stxOperacao->setText(QStringLiteral("Alteração")); break;
    case 4: stxOperacao->setText(QStringLiteral("Visualização")); break;
    default: stxOperacao->clear(); break;
    }
    for (QLineEdit *edit : Edits())
        edit->setReadOnly(Modo == 4);
    // A property not yet stored has no row to read: the edits keep whatever the caller put in
    // them.
    if (IsnImovel <= 0)
        return;
    try {
        PoolQuery q;
        // The left join keeps the property's row even when it has no matching street type. IMO.*
        // brings the columns that the loop below reads by name.
        q->sql(QStringLiteral("Select LOG.LOG_DES_TIP, IMO.* from TAB_IMO IMO "
                              "left join TAB_LOG LOG on (LOG.LOG_ISN = IMO.LOG_ISN) "
                              "Where IMO.IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->open();
        if (!q->eof()) {
            // Edit i shows column i of kColunasCroqui, and btnOKClick relies on the same pairing.
            // Changing the order of one list alone would put texts under the wrong columns.
            const QList<QLineEdit *> edits = Edits();
            for (int i = 0; i < edits.size(); ++i)
                edits[i]->setText(q->field(QLatin1String(kColunasCroqui[i])).asString());
            // Type "R" and street "das Flores" give "R. das Flores"; without a type the label is
            // just "das Flores". With no street name the type is ignored and the label falls back
            // to "Rua principal".
            const QString tipo = q->field(QStringLiteral("LOG_DES_TIP")).asString().trimmed();
            const QString rua = q->field(QStringLiteral("IMO_DES_LOG")).asString().trimmed();
            if (rua.isEmpty())
                lbRuaPrincipal->setText(kRuaPrincipal);
            else
                lbRuaPrincipal->setText(tipo.isEmpty() ? rua : tipo + QStringLiteral(". ") + rua);
            mostraRuasCroqui();
        }
        q->close();
    } catch (const std::exception &e) {
        const QString texto = errorText(e);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando dados croqui ..") + texto);
        fgMostraMensagem(QStringLiteral("Erro carregando dados croqui .. ") + texto, QStringLiteral("Erro !!"), 3);
    }
}

// The window closes as accepted only after the update has succeeded, or at once for a property
// without a key.
void TfrmCroquideImovel::btnOKClick()
{
    if (IsnImovel <= 0) {
        accept();
        return;
    }
    try {
        PoolQuery q;
        // The parameters are named after their columns, so the loop below can fill them from
        // kColunasCroqui. A further column needs its edit, its entry in that list and its place in
        // this statement.
        q->sql(QStringLiteral("Update TAB_IMO Set IMO_DES_LOG_DIR_1 = :IMO_DES_LOG_DIR_1, "
                              "IMO_DES_LOG_DIR_2 = :IMO_DES_LOG_DIR_2, IMO_DES_LOG_ESQ_1 = :IMO_DES_LOG_ESQ_1, "
                              "IMO_DES_LOG_ESQ_2 = :IMO_DES_LOG_ESQ_2, IMO_DES_LOG_TRAS = :IMO_DES_LOG_TRAS, "
                              "IMO_DES_REF_1 = :IMO_DES_REF_1, IMO_DES_REF_2 = :IMO_DES_REF_2, "
                              "IMO_DES_ONB = :IMO_DES_ONB, IMO_DES_ONB_ONDE_PEGAR = :IMO_DES_ONB_ONDE_PEGAR, "
                              "IMO_DES_ONB_ONDE_DESCER = :IMO_DES_ONB_ONDE_DESCER, "
                              "IMO_DES_NOM_CND = :IMO_DES_NOM_CND Where IMO_ISN = :pImoIsn "));
        const QList<QLineEdit *> edits = Edits();
        for (int i = 0; i < edits.size(); ++i)
            q->param(QLatin1String(kColunasCroqui[i])) = edits[i]->text();
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->execSql();
    } catch (const std::exception &e) {
        // The database's text goes only to the log; the user sees the short message. The window
        // then stays open with the typed texts, so OK can be tried again.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados de croqui .. ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro gravando dados de croqui !!"), QStringLiteral("Erro !!"), 3);
        return;
    }
    accept();
}

// Street names are taken from the labels of the drawing and the references from the edits, so
// changes not yet saved are printed too.
void TfrmCroquideImovel::btnImprimirClick()
{
    TfrmRelCroqui rel;
    rel.RuaPrincipal = lbRuaPrincipal->text();
    rel.LogTras = lbLogTras->text();
    rel.LogEsq1 = lbLogEsq1->text();
    rel.LogEsq2 = lbLogEsq2->text();
    rel.LogDir1 = lbLogDir1->text();
    rel.LogDir2 = lbLogDir2->text();
    rel.Imovel = TextoImovel;
    rel.Referencia1 = edRef1->text();
    rel.Referencia2 = edRef2->text();
    rel.Onibus = edOnibus->text();
    rel.OndePegar = edOndePegar->text();
    rel.OndeDescer = edOndeDescer->text();
    rel.Condominio = edNomeCondominio->text();
    // rel lives only until this method returns, so the function receiving it must not keep the
    // reference.
    if (MostraRelatorio) {
        MostraRelatorio(rel);
        return;
    }
    rel.qckrpcroqui().preview(this);
}
