#pragma once

class QGroupBox;
class QMenu;
class QWidget;

// Pop-up of a group of status check boxes, opened by a right click on the group:
// "&Marcar todos", "&Desmarcar todos" and "&Inverter marcações". The menu belongs
// to `dono` and is named `nomeMenu`; its items are pmniMarcarTodos,
// pmniDesmarcarTodos and pmniInverterMarcacoes.
QMenu *criaMenuMarcacoes(QWidget *dono, QGroupBox *grupo, const char *nomeMenu);
