#pragma once
// The drawing of a property's location sketch: three rows of five blocks (rectangles with
// curved corners), the property's block the middle one of the front row with the property
// on the front street, and the six streets between the blocks, whose names rotated labels
// carry. The registration assistant's sketch page and the sketch window both show it.
//
//   auto *painel = new PainelCroqui(320, 10, this);
//   painel->mostraRuas(dir1, dir2, esq1, esq2, tras);
//   painel->lbRuaPrincipal->setText(rua);

#include <QList>
#include <QWidget>

#include <array>

class QLineEdit;
class QTabWidget;
class TALabel;

// The sketch's edits on two tabs of a tab widget named pgcCroqui: "Logradouros" (edLogDir1,
// edLogDir2, edLogEsq1, edLogEsq2, edLogTras) and "Referências" (edRef1, edRef2, edOnibus,
// edOndePegar, edOndeDescer, edNomeCondominio), each 64 characters with its label. The
// edits are handed back through `edicoes`, in that order.
QTabWidget *fgCriaAbasCroqui(QWidget *pai, const std::array<QLineEdit **, 11> &edicoes);

// The labels of the street names: the front (main) one in bold, "Rua principal" until set.
struct RuasCroqui
{
    TALabel *lbRuaPrincipal = nullptr;
    TALabel *lbLogTras = nullptr;
    TALabel *lbLogEsq2 = nullptr;
    TALabel *lbLogEsq1 = nullptr;
    TALabel *lbLogDir1 = nullptr;
    TALabel *lbLogDir2 = nullptr;
};

class PainelCroqui : public QWidget, public RuasCroqui
{
public:
    // altura is the panel's height (the front street runs 44 points above its foot);
    // raioQuadra the radius of the blocks' corners.
    PainelCroqui(int altura, qreal raioQuadra, QWidget *pai);

    static constexpr int kLargura = 380;
    static constexpr int kRua = 22;

    // The names of the five side streets; repaints.
    void mostraRuas(const QString &dir1, const QString &dir2, const QString &esq1, const QString &esq2,
                    const QString &tras);

    // A vertical street (0 left 2, 1 left 1, 2 right 1, 3 right 2) or a horizontal one
    // (0 back, 1 front), less 4 points at each end: a vertical street's name runs between
    // the two horizontal streets, a horizontal street's between the outer vertical ones,
    // so no two names cross.
    QRect ruaVertical(int i) const;
    QRect ruaHorizontal(int i) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_x[4] = {22, 112, 246, 336};
    int m_y[2];
    qreal m_raio;
};

// The TAB_IMO columns of the sketch's eleven edits, in the edits' order.
inline constexpr std::array<const char *, 11> kColunasCroqui = {
    "IMO_DES_LOG_DIR_1", "IMO_DES_LOG_DIR_2", "IMO_DES_LOG_ESQ_1", "IMO_DES_LOG_ESQ_2",
    "IMO_DES_LOG_TRAS", "IMO_DES_REF_1", "IMO_DES_REF_2", "IMO_DES_ONB",
    "IMO_DES_ONB_ONDE_PEGAR", "IMO_DES_ONB_ONDE_DESCER", "IMO_DES_NOM_CND"};

// The sketch as a window or a page holds it: the edits on their tabs and the drawing, whose
// street names (the drawing's labels, RuasCroqui) follow the five street edits as typed.
struct CamposCroqui : RuasCroqui
{
    QTabWidget *pgcCroqui = nullptr;
    QLineEdit *edLogDir1 = nullptr;
    QLineEdit *edLogDir2 = nullptr;
    QLineEdit *edLogEsq1 = nullptr;
    QLineEdit *edLogEsq2 = nullptr;
    QLineEdit *edLogTras = nullptr;
    QLineEdit *edRef1 = nullptr;
    QLineEdit *edRef2 = nullptr;
    QLineEdit *edOnibus = nullptr;
    QLineEdit *edOndePegar = nullptr;
    QLineEdit *edOndeDescer = nullptr;
    QLineEdit *edNomeCondominio = nullptr;
    PainelCroqui *pnCroqui = nullptr;

    // The eleven edits in the order of their columns.
    QList<QLineEdit *> Edits() const;

protected:
    // Makes the tabs and the drawing (PainelCroqui(altura, raioQuadra)) in `pai`; `contexto`
    // owns the redrawing on a street edit's change.
    void criaCroqui(QWidget *pai, int altura, qreal raioQuadra, QObject *contexto);
    // The five street edits' names on the drawing.
    void mostraRuasCroqui() const;
};
