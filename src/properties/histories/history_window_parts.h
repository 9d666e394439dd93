#pragma once
// The parts the property's history windows share: the "Imóvel" box with the property's
// description on top, the foot with the total and the buttons, and the way a reading
// error is told.
//
//   QGroupBox *grbImovel = fgCaixaImovelHistorico(this, stxDescImo);
//   QHBoxLayout *rodape = fgRodapeHistorico(this, stxTotal, {bbtOk = fgBotaoOkHistorico(this)});

#include <QString>

#include <exception>
#include <initializer_list>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// "grbImovel", titled "Imóvel", holding "stxDescImo" (word-wrapped) in `descricao`. The box's
// layout is a QVBoxLayout: it takes what a window shows below the description.
QGroupBox *fgCaixaImovelHistorico(QWidget *janela, QLabel *&descricao);

// "bbtOk", "&OK": closes the window accepted.
QPushButton *fgBotaoOkHistorico(QDialog *janela);

// "Total de Ocorrências:" ("lblTotal") and "stxTotal" in `total` on the left, `botoes` on
// the right.
QHBoxLayout *fgRodapeHistorico(QWidget *janela, QLabel *&total, std::initializer_list<QPushButton *> botoes);

// A database error while a history is read: shown, and logged with the time.
void fgMostraErroHistorico(const std::exception &e);
