#include "properties/photos/sketch.h"

#include "core/dialogs/rotated_label.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "properties/photos/sketch_report.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const kColunas[] = {"IMO_DES_LOG_DIR_1", "IMO_DES_LOG_DIR_2", "IMO_DES_LOG_ESQ_1", "IMO_DES_LOG_ESQ_2",
                                "IMO_DES_LOG_TRAS", "IMO_DES_REF_1", "IMO_DES_REF_2", "IMO_DES_ONB",
                                "IMO_DES_ONB_ONDE_PEGAR", "IMO_DES_ONB_ONDE_DESCER", "IMO_DES_NOM_CND"};

const QString kRuaPrincipal = QStringLiteral("Rua principal");

// The blocks around the property's and the streets between them: three rows of five
// blocks; the property's block is the middle one of the front row.
class PainelCroquiImovel : public QWidget
{
public:
    explicit PainelCroquiImovel(QWidget *pai) : QWidget(pai) { setFixedSize(kLargura, kAltura); }

    static constexpr int kLargura = 380;
    static constexpr int kAltura = 320;
    static constexpr int kRua = 22;
    static constexpr int kX[4] = {22, 112, 246, 336};   // left 2, left 1, right 1, right 2
    static constexpr int kY[2] = {22, 276};             // back, front

    QRect ruaVertical(int i) const { return QRect(kX[i], kY[0] + kRua + 4, kRua, kY[1] - kY[0] - kRua - 8); }
    QRect ruaHorizontal(int i) const { return QRect(kX[0] + kRua + 4, kY[i], kX[3] - kX[0] - kRua - 8, kRua); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(235, 235, 235));
        const int xs[] = {-20, kX[0] + kRua, kX[1] + kRua, kX[2] + kRua, kX[3] + kRua};
        const int xe[] = {kX[0], kX[1], kX[2], kX[3], kLargura + 20};
        const int ys[] = {-20, kY[0] + kRua, kY[1] + kRua};
        const int ye[] = {kY[0], kY[1], kAltura + 20};
        for (int c = 0; c < 5; ++c) {
            for (int l = 0; l < 3; ++l) {
                const bool doImovel = c == 2 && l == 1;
                p.setPen(QPen(Qt::darkGray, 1.5));
                p.setBrush(doImovel ? QColor(255, 236, 170) : QColor(205, 220, 205));
                p.drawRoundedRect(QRectF(xs[c] + 4, ys[l] + 4, xe[c] - xs[c] - 8, ye[l] - ys[l] - 8), 10, 10);
            }
        }
        p.setBrush(QColor(200, 60, 40));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(kX[1] + kRua + 40, kY[1] - 40, 40, 30));
    }
};

TALabel *rotulo(const char *nome, const QRect &area, int angulo, QWidget *pai)
{
    auto *l = new TALabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setAutoSize(false);
    l->setTransparent(true);
    l->setAngle(angulo);
    l->setGeometry(area);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    return l;
}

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

    pgcCroqui = new QTabWidget(this);
    pgcCroqui->setObjectName(QStringLiteral("pgcCroqui"));
    const auto aba = [this](const QString &titulo, std::initializer_list<std::pair<QString, QLineEdit **>> linhas,
                            std::initializer_list<const char *> nomes) {
        auto *w = new QWidget;
        auto *grade = new QGridLayout(w);
        auto nome = nomes.begin();
        int linha = 0;
        for (const auto &[texto, edit] : linhas) {
            *edit = fgEditorRegistro(*nome++, 64, w);
            auto *l = new QLabel(texto, w);
            l->setBuddy(*edit);
            grade->addWidget(l, linha, 0);
            grade->addWidget(*edit, linha, 1);
            ++linha;
        }
        grade->setRowStretch(linha, 1);
        pgcCroqui->addTab(w, titulo);
    };
    aba(QStringLiteral("Logradouros"),
        {{QStringLiteral("Logradouro da direita 1"), &edLogDir1}, {QStringLiteral("Logradouro da direita 2"), &edLogDir2},
         {QStringLiteral("Logradouro da esquerda 1"), &edLogEsq1}, {QStringLiteral("Logradouro da esquerda 2"), &edLogEsq2},
         {QStringLiteral("Logradouro detrás"), &edLogTras}},
        {"edLogDir1", "edLogDir2", "edLogEsq1", "edLogEsq2", "edLogTras"});
    aba(QStringLiteral("Referências"),
        {{QStringLiteral("Ponto de referência 1"), &edRef1}, {QStringLiteral("Ponto de referência 2"), &edRef2},
         {QStringLiteral("Ônibus"), &edOnibus}, {QStringLiteral("Onde pegar"), &edOndePegar},
         {QStringLiteral("Onde descer"), &edOndeDescer}, {QStringLiteral("Nome do condomínio"), &edNomeCondominio}},
        {"edRef1", "edRef2", "edOnibus", "edOndePegar", "edOndeDescer", "edNomeCondominio"});

    auto *painel = new PainelCroquiImovel(this);
    pnCroqui = painel;
    pnCroqui->setObjectName(QStringLiteral("pnCroqui"));
    lbLogTras = rotulo("lbLogTras", painel->ruaHorizontal(0), 0, painel);
    lbRuaPrincipal = rotulo("lbRuaPrincipal", painel->ruaHorizontal(1), 0, painel);
    lbRuaPrincipal->setText(kRuaPrincipal);
    QFont negrito = lbRuaPrincipal->font();
    negrito.setBold(true);
    lbRuaPrincipal->setFont(negrito);
    lbLogEsq2 = rotulo("lbLogEsq2", painel->ruaVertical(0), 900, painel);
    lbLogEsq1 = rotulo("lbLogEsq1", painel->ruaVertical(1), 900, painel);
    lbLogDir1 = rotulo("lbLogDir1", painel->ruaVertical(2), 900, painel);
    lbLogDir2 = rotulo("lbLogDir2", painel->ruaVertical(3), 900, painel);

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

    for (QLineEdit *edit : {edLogDir1, edLogDir2, edLogEsq1, edLogEsq2, edLogTras}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { atualizaRotulos(); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { atualizaRotulos(); });
    }
    connect(btnOK, &QPushButton::clicked, this, &TfrmCroquideImovel::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmCroquideImovel::btnImprimirClick);
    fgOrdemTabulacao({pgcCroqui, edLogDir1, edLogDir2, edLogEsq1, edLogEsq2, edLogTras, edRef1, edRef2, edOnibus,
                      edOndePegar, edOndeDescer, edNomeCondominio, btnImprimir, btnOK, btnCancelar});
}

QList<QLineEdit *> TfrmCroquideImovel::Edits() const
{
    return {edLogDir1, edLogDir2, edLogEsq1, edLogEsq2, edLogTras, edRef1,
            edRef2, edOnibus, edOndePegar, edOndeDescer, edNomeCondominio};
}

void TfrmCroquideImovel::showEvent(QShowEvent *event)
{
    DialogoRegistro::showEvent(event);
    if (!m_ativado)
        FormActivate();
}

void TfrmCroquideImovel::atualizaRotulos()
{
    lbLogDir1->setText(edLogDir1->text());
    lbLogDir2->setText(edLogDir2->text());
    lbLogEsq1->setText(edLogEsq1->text());
    lbLogEsq2->setText(edLogEsq2->text());
    lbLogTras->setText(edLogTras->text());
}

void TfrmCroquideImovel::FormActivate()
{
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
    if (IsnImovel <= 0)
        return;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select LOG.LOG_DES_TIP, IMO.* from TAB_IMO IMO "
                              "left join TAB_LOG LOG on (LOG.LOG_ISN = IMO.LOG_ISN) "
                              "Where IMO.IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->open();
        if (!q->eof()) {
            const QList<QLineEdit *> edits = Edits();
            for (int i = 0; i < edits.size(); ++i)
                edits[i]->setText(q->field(QLatin1String(kColunas[i])).asString());
            const QString tipo = q->field(QStringLiteral("LOG_DES_TIP")).asString().trimmed();
            const QString rua = q->field(QStringLiteral("IMO_DES_LOG")).asString().trimmed();
            if (rua.isEmpty())
                lbRuaPrincipal->setText(kRuaPrincipal);
            else
                lbRuaPrincipal->setText(tipo.isEmpty() ? rua : tipo + QStringLiteral(". ") + rua);
            atualizaRotulos();
        }
        q->close();
    } catch (const std::exception &e) {
        const QString texto = errorText(e);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando dados croqui ..") + texto);
        fgMostraMensagem(QStringLiteral("Erro carregando dados croqui .. ") + texto, QStringLiteral("Erro !!"), 3);
    }
}

void TfrmCroquideImovel::btnOKClick()
{
    if (IsnImovel <= 0) {
        accept();
        return;
    }
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Update TAB_IMO Set IMO_DES_LOG_DIR_1 = :IMO_DES_LOG_DIR_1, "
                              "IMO_DES_LOG_DIR_2 = :IMO_DES_LOG_DIR_2, IMO_DES_LOG_ESQ_1 = :IMO_DES_LOG_ESQ_1, "
                              "IMO_DES_LOG_ESQ_2 = :IMO_DES_LOG_ESQ_2, IMO_DES_LOG_TRAS = :IMO_DES_LOG_TRAS, "
                              "IMO_DES_REF_1 = :IMO_DES_REF_1, IMO_DES_REF_2 = :IMO_DES_REF_2, "
                              "IMO_DES_ONB = :IMO_DES_ONB, IMO_DES_ONB_ONDE_PEGAR = :IMO_DES_ONB_ONDE_PEGAR, "
                              "IMO_DES_ONB_ONDE_DESCER = :IMO_DES_ONB_ONDE_DESCER, "
                              "IMO_DES_NOM_CND = :IMO_DES_NOM_CND Where IMO_ISN = :pImoIsn "));
        const QList<QLineEdit *> edits = Edits();
        for (int i = 0; i < edits.size(); ++i)
            q->param(QLatin1String(kColunas[i])) = edits[i]->text();
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->execSql();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados de croqui .. ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro gravando dados de croqui !!"), QStringLiteral("Erro !!"), 3);
        return;
    }
    accept();
}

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
    if (MostraRelatorio) {
        MostraRelatorio(rel);
        return;
    }
    rel.qckrpcroqui().preview(this);
}
