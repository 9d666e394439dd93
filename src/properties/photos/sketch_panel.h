#pragma once
// The drawing of a property's location sketch: three rows of five blocks (rectangles with
// curved corners), the property's block the middle one of the front row with the property
// on the front street, and the six streets between the blocks, whose names rotated labels
// carry. The registration assistant's sketch page and the sketch window both show it.
//
//   auto *painel = new PainelCroqui(320, 10, this);
//   painel->mostraRuas(dir1, dir2, esq1, esq2, tras);
//   painel->lbRuaPrincipal->setText(rua);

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

class PainelCroqui : public QWidget
{
public:
    // altura is the panel's height (the front street runs 44 points above its foot);
    // raioQuadra the radius of the blocks' corners.
    PainelCroqui(int altura, qreal raioQuadra, QWidget *pai);

    static constexpr int kLargura = 380;
    static constexpr int kRua = 22;

    // The street names: the front (main) one in bold, "Rua principal" until set.
    TALabel *lbRuaPrincipal = nullptr;
    TALabel *lbLogTras = nullptr;
    TALabel *lbLogEsq2 = nullptr;
    TALabel *lbLogEsq1 = nullptr;
    TALabel *lbLogDir1 = nullptr;
    TALabel *lbLogDir2 = nullptr;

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
