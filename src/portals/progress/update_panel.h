#pragma once
// The parts the update windows build alike: the picture beside the counters, a counter
// box, and below them a hidden gauge "gagProgresso", a hidden red message line "lbMsg"
// and the right-aligned buttons "&Atualizar" (the default), "&Cancelar" and the closing one.

#include <QString>
#include <QStyle>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Where the window keeps the parts built.
struct PainelAtualizacao
{
    QProgressBar *&gagProgresso;
    QLabel *&lbMsg;
    QPushButton *&bbtAtualizar;
    QPushButton *&bbtCancelar;
    QPushButton *&bbtFechar;
};

// "imgFigura": the standard picture at 48 pixels, added to `topo` at its top.
QLabel *fgFiguraAtualizacao(QWidget *janela, QHBoxLayout *topo, QStyle::StandardPixmap figura);

// A sunken counter box of that name showing `texto`.
QLabel *fgContadorAtualizacao(QWidget *janela, const QString &nome, const QString &texto);

// Adds the gauge, the message line and the button row to `v`; the closing button gets the
// text and name given.
void fgMontaPainelAtualizacao(QWidget *janela, QVBoxLayout *v, const QString &textoFechar, const QString &nomeFechar,
                              const PainelAtualizacao &p);
