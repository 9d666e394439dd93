/*
 * Shared pieces for building and running the contract search windows. The builders create named
 * widgets with a parent and place them in the caller's layout, so the parent's destruction frees
 * them. The remaining functions read a filter date, fill the manager combo and open a node's
 * record, and turn exceptions into a log line followed by a message.
 */
#include "contracts/search/search_window_parts.h"

#include "core/forms/combo_helpers.h"
#include "core/nodes/node_classes.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "properties/tree/result_tree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

QDate fgDataDoEditBusca(const MaskEdit *e)
{
    if (!e || e->isBlank())
        return {};
    // A text that is no real date, such as 31/02/2024, gives a null QDate, which the caller can't
    // tell from a blank edit.
    return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QToolButton *fgBotaoBarraBusca(QWidget *dono, QHBoxLayout *barra, const char *nome, const QString &dica,
                               QStyle::StandardPixmap icone)
{
    auto *b = nomeadoBusca(new QToolButton(dono), nome);
    b->setToolTip(dica);
    b->setIcon(dono->style()->standardIcon(icone));
    b->setAutoRaise(true);
    // The layout only positions the button; `dono` is its parent and owns it.
    barra->addWidget(b);
    return b;
}

QCheckBox *fgCaixaSituacaoBusca(QGroupBox *grupo, QGridLayout *grade, const char *nome, const QString &texto, int linha,
                                int coluna)
{
    auto *c = nomeadoBusca(new QCheckBox(texto, grupo), nome);
    // Every box starts ticked; a window that wants one clear must untick it after this call.
    c->setChecked(true);
    grade->addWidget(c, linha, coluna);
    return c;
}

QLabel *fgRodapeOcorrencias(QWidget *dono, QVBoxLayout *principal)
{
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Nº Ocorrências:"), dono));
    auto *contagem = nomeadoBusca(new QLabel(QStringLiteral("000000"), dono), "stxNumRegistros");
    contagem->setFrameShape(QFrame::Panel);
    contagem->setFrameShadow(QFrame::Sunken);
    rodape->addWidget(contagem);
    rodape->addStretch();
    // From here the row's layout belongs to `principal`, while the labels belong to `dono`.
    principal->addLayout(rodape);
    return contagem;
}

void fgCarregaGerentesBusca(Query &q, QComboBox *combo)
{
    // DISTINCT keeps a person with several manager users down to one item.
    q.sql(QStringLiteral("Select DISTINCT PES.PES_ISN, PES.PES_NOM from TAB_PES PES "
                         "Inner Join TAB_USU USU on (USU.PES_ISN = PES.PES_ISN) "
                         "Where USU.USU_TIP_USU_GER = :pGerente Order by PES.PES_NOM"));
    q.param(QStringLiteral("pGerente")) = 1;
    fgCarregaCombo(q, combo, 7, 0);
    combo->setCurrentIndex(0);
    // The query is the caller's, and a leftover pGerente would stay with it for the next
    // statement.
    q.clearParams();
}

void fgRegistraErroBusca(const std::exception &e)
{
    // The log line is written before the message, so it exists while the user still has the
    // message open.
    fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    fgMostraErroBDE(e, 3);
}

void fgRegistraFalhaEdicao(const std::exception &e)
{
    fgGravaLog(fgCarimbo() + QStringLiteral("Ocorreu um erro interno... Contate o suporte !! ") + QString::fromUtf8(e.what()));
    ui::showMessage(QStringLiteral("Ocorreu um erro interno... Contate o suporte !!"), QStringLiteral("Erro"), ui::Icon::Error);
}

void fgEditaObjetoNo(QTreeWidgetItem *no)
{
    clPai *objeto = no ? fgObjetoNo(no) : nullptr;
    if (!objeto)
        return;
    // Opening the record is a user action run from the window; a failure is reported here and goes
    // no further up.
    try {
        objeto->AbreCadastro(0);
    } catch (const std::exception &e) {
        fgRegistraFalhaEdicao(e);
    }
}
