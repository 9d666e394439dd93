/*
 * Builds and paints the location sketch and the edits that feed it. criaCroqui makes the tabs,
 * which fills the edit pointers, then the drawing, whose label pointers it copies into its own
 * RuasCroqui part; after that, typing in a street edit runs mostraRuasCroqui, which passes the
 * five texts to mostraRuas and so to the labels. The label rectangles and the painted blocks are
 * both computed from m_x, m_y and kRua, so a moved street takes its name with it.
 */
#include "properties/photos/sketch_panel.h"

#include "core/dialogs/rotated_label.h"
#include "core/forms/record_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

namespace {

TALabel *rotuloRua(const char *nome, const QRect &area, int angulo, QWidget *pai)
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

// m_y holds the tops of the two horizontal streets, set once because setFixedSize holds the
// height: with altura 320 the front street spans 276 to 298.
PainelCroqui::PainelCroqui(int altura, qreal raioQuadra, QWidget *pai)
    : QWidget(pai), m_y{22, altura - 44}, m_raio(raioQuadra)
{
    setFixedSize(kLargura, altura);
    lbLogTras = rotuloRua("lbLogTras", ruaHorizontal(0), 0, this);
    lbRuaPrincipal = rotuloRua("lbRuaPrincipal", ruaHorizontal(1), 0, this);
    lbRuaPrincipal->setText(QStringLiteral("Rua principal"));
    // The bold goes on a copy of the label's font, already reduced to 85%, so the smaller size is
    // kept.
    QFont negrito = lbRuaPrincipal->font();
    negrito.setBold(true);
    lbRuaPrincipal->setFont(negrito);
    lbLogEsq2 = rotuloRua("lbLogEsq2", ruaVertical(0), 900, this);
    lbLogEsq1 = rotuloRua("lbLogEsq1", ruaVertical(1), 900, this);
    lbLogDir1 = rotuloRua("lbLogDir1", ruaVertical(2), 900, this);
    lbLogDir2 = rotuloRua("lbLogDir2", ruaVertical(3), 900, this);
}

QRect PainelCroqui::ruaVertical(int i) const
{
    // With altura 320 the top is 22 + 22 + 4 = 48 and the height 276 - 22 - 22 - 8 = 224, so the
    // label ends at 272, 4 short of the front street.
    return QRect(m_x[i], m_y[0] + kRua + 4, kRua, m_y[1] - m_y[0] - kRua - 8);
}

QRect PainelCroqui::ruaHorizontal(int i) const
{
    return QRect(m_x[0] + kRua + 4, m_y[i], m_x[3] - m_x[0] - kRua - 8, kRua);
}

void PainelCroqui::mostraRuas(const QString &dir1, const QString &dir2, const QString &esq1, const QString &esq2,
                              const QString &tras)
{
    lbLogDir1->setText(dir1);
    lbLogDir2->setText(dir2);
    lbLogEsq1->setText(esq1);
    lbLogEsq2->setText(esq2);
    lbLogTras->setText(tras);
    update();
}

void PainelCroqui::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(235, 235, 235));
    const int altura = height();
    // Column c runs from xs[c] to xe[c], row l from ys[l] to ye[l]. The outer blocks reach 20 past
    // the panel, so their outer edges are cut off and the streets seem to go on. Column 2 runs
    // from 134 to 246 and, less 4 on each side, is drawn 104 wide from 138.
    const int xs[] = {-20, m_x[0] + kRua, m_x[1] + kRua, m_x[2] + kRua, m_x[3] + kRua};
    const int xe[] = {m_x[0], m_x[1], m_x[2], m_x[3], kLargura + 20};
    const int ys[] = {-20, m_y[0] + kRua, m_y[1] + kRua};
    const int ye[] = {m_y[0], m_y[1], altura + 20};
    for (int c = 0; c < 5; ++c) {
        for (int l = 0; l < 3; ++l) {
            const QRectF quadra(xs[c] + 4, ys[l] + 4, xe[c] - xs[c] - 8, ye[l] - ys[l] - 8);
            const bool doImovel = c == 2 && l == 1;
            p.setPen(QPen(Qt::darkGray, 1.5));
            p.setBrush(doImovel ? QColor(255, 236, 170) : QColor(205, 220, 205));
            p.drawRoundedRect(quadra, m_raio, m_raio);
        }
    }
    // The property on the front street.
    p.setBrush(QColor(200, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(m_x[1] + kRua + 40, m_y[1] - 40, 40, 30));
}

QTabWidget *fgCriaAbasCroqui(QWidget *pai, const std::array<QLineEdit **, 11> &edicoes)
{
    struct Campo { const char *nome; const char *rotulo; };
    // Paired with edicoes by index alone: a moved entry would hand its edit to another member's
    // pointer.
    static const Campo campos[11] = {
        {"edLogDir1", "Logradouro da direita 1"}, {"edLogDir2", "Logradouro da direita 2"},
        {"edLogEsq1", "Logradouro da esquerda 1"}, {"edLogEsq2", "Logradouro da esquerda 2"},
        {"edLogTras", "Logradouro detrás"},
        {"edRef1", "Ponto de referência 1"}, {"edRef2", "Ponto de referência 2"}, {"edOnibus", "Ônibus"},
        {"edOndePegar", "Onde pegar"}, {"edOndeDescer", "Onde descer"}, {"edNomeCondominio", "Nome do condomínio"}};
    auto *abas = new QTabWidget(pai);
    abas->setObjectName(QStringLiteral("pgcCroqui"));
    const auto aba = [&](const QString &titulo, int de, int ate) {
        auto *w = new QWidget;
        auto *grade = new QGridLayout(w);
        for (int i = de; i < ate; ++i) {
            QLineEdit *edit = fgEditorRegistro(campos[i].nome, 64, w);
            *edicoes[i] = edit;
            auto *l = new QLabel(QString::fromUtf8(campos[i].rotulo), w);
            l->setBuddy(edit);
            grade->addWidget(l, i - de, 0);
            grade->addWidget(edit, i - de, 1);
        }
        // The empty row after the last edit takes the spare height and keeps the edits together at
        // the top.
        grade->setRowStretch(ate - de, 1);
        abas->addTab(w, titulo);
    };
    aba(QStringLiteral("Logradouros"), 0, 5);
    aba(QStringLiteral("Referências"), 5, 11);
    return abas;
}

QList<QLineEdit *> CamposCroqui::Edits() const
{
    return {edLogDir1, edLogDir2, edLogEsq1, edLogEsq2, edLogTras, edRef1,
            edRef2, edOnibus, edOndePegar, edOndeDescer, edNomeCondominio};
}

void CamposCroqui::criaCroqui(QWidget *pai, int altura, qreal raioQuadra, QObject *contexto)
{
    pgcCroqui = fgCriaAbasCroqui(pai, {&edLogDir1, &edLogDir2, &edLogEsq1, &edLogEsq2, &edLogTras, &edRef1, &edRef2,
                                       &edOnibus, &edOndePegar, &edOndeDescer, &edNomeCondominio});
    pnCroqui = new PainelCroqui(altura, raioQuadra, pai);
    pnCroqui->setObjectName(QStringLiteral("pnCroqui"));
    // Copies the six label pointers, which are set once the panel is constructed; the labels stay
    // the panel's children.
    static_cast<RuasCroqui &>(*this) = *pnCroqui;
    for (QLineEdit *edit : {edLogDir1, edLogDir2, edLogEsq1, edLogEsq2, edLogTras}) {
        // textEdited fires for typing, not for setText, so code that fills the edits has to call
        // mostraRuasCroqui itself. The lambdas hold this, which is no QObject: it must last until
        // contexto or the edit is destroyed, which ends the connection.
        QObject::connect(edit, &QLineEdit::textEdited, contexto, [this] { mostraRuasCroqui(); });
        QObject::connect(edit, &QLineEdit::editingFinished, contexto, [this] { mostraRuasCroqui(); });
    }
}

void CamposCroqui::mostraRuasCroqui() const
{
    pnCroqui->mostraRuas(edLogDir1->text(), edLogDir2->text(), edLogEsq1->text(), edLogEsq2->text(),
                         edLogTras->text());
}
