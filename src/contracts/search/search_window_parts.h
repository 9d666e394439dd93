#pragma once
// The pieces both contract searches (rent/sale and administration contracts) build their
// windows from: named widgets, the toolbar buttons, the status boxes, the count under the
// tree, the dates of the filter edits and the way a failure of the search is reported.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStyle>

#include <exception>

class MaskEdit;
class Query;
class QComboBox;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

// `w` named `nome` (its objectName), for building a window in one expression.
template <typename T>
T *nomeadoBusca(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The date typed in a filter edit; null when the edit is blank (or missing).
QDate fgDataDoEditBusca(const MaskEdit *e);

// A flat toolbar button of `dono` with its hint and standard icon, added to `barra`.
QToolButton *fgBotaoBarraBusca(QWidget *dono, QHBoxLayout *barra, const char *nome, const QString &dica,
                               QStyle::StandardPixmap icone);

// A status box of the search, checked, at (`linha`, `coluna`) of the group's grid.
QCheckBox *fgCaixaSituacaoBusca(QGroupBox *grupo, QGridLayout *grade, const char *nome, const QString &texto, int linha,
                                int coluna);

// The line under the tree, "Nº Ocorrências:" and the count (stxNumRegistros, returned),
// added to `principal`.
QLabel *fgRodapeOcorrencias(QWidget *dono, QVBoxLayout *principal);

// The managers (users with the manager flag) into the combo, by name, the first item
// selected; `q` is left without parameters.
void fgCarregaGerentesBusca(Query &q, QComboBox *combo);

// A database failure of the search: logged with its time and shown.
void fgRegistraErroBusca(const std::exception &e);

// A failure opening a node's record: logged and shown as an internal error.
void fgRegistraFalhaEdicao(const std::exception &e);

// Opens the record of the node's object on its first page; nothing for a node without one.
void fgEditaObjetoNo(QTreeWidgetItem *no);
