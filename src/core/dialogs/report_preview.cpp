/*
 * Finds the report preview among the application's top-level windows and reworks its toolbar in
 * place. Controls are reached through Qt's object tree, by object name where they have one and by
 * translated text otherwise, and one that is not found is skipped. The exit button added at the
 * end also marks the window as done, so repeated calls, such as one after each logo load, leave it
 * alone.
 */
#include "core/dialogs/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QToolButton>

namespace {

// Both the button's object name and the mark by which a later call recognises an adjusted preview.
const QString kBotaoFechar = QStringLiteral("ExitButton");

// The preview's own action with that (untranslated) text, as the dialog names it in the
// language in use.
QAction *acao(QPrintPreviewDialog *preview, const char *texto)
{
    // The text must match Qt's source string exactly, since it is the translation key. Without a
    // translation, translate returns the text itself and the comparison is made with the English
    // caption.
    const QString traduzido = QCoreApplication::translate("QPrintPreviewDialog", texto);
    for (QAction *a : preview->findChildren<QAction *>())
        if (a->text() == traduzido)
            return a;
    return nullptr;
}

void dica(QAction *a, const QString &texto)
{
    // Lookups by name or text may answer null, so callers pass their result here unchecked.
    if (a)
        a->setToolTip(texto);
}

void escondeComDica(QPrintPreviewDialog *preview, const char *nome, const QString &texto)
{
    if (auto *a = preview->findChild<QAction *>(QString::fromLatin1(nome))) {
        a->setToolTip(texto);
        a->setVisible(false);
    }
}

} // namespace

void fgAjustaPreviewRelatorio()
{
    const QString nome = QString::fromLatin1(kNomePreviewRelatorio);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(w);
        // Both type and name must match, so another print preview open at the same time is left as
        // it is. The first match ends the search.
        if (preview && preview->objectName() == nome) {
            fgAjustaPreviewRelatorio(preview);
            return;
        }
    }
}

void fgAjustaPreviewRelatorio(QPrintPreviewDialog *preview)
{
    // Without this check a second call would add another exit button and put the view back to page
    // width, undoing a zoom the user had chosen.
    if (!preview || preview->findChild<QToolButton *>(kBotaoFechar))
        return;
    preview->setWindowState(preview->windowState() | Qt::WindowMaximized);

    escondeComDica(preview, "saveReportAction", QStringLiteral("Salvar relatório"));
    escondeComDica(preview, "loadReportAction", QStringLiteral("Abrir relatório salvo previamente"));
    escondeComDica(preview, "findAction", QString());
    escondeComDica(preview, "copyAction", QString());

    QAction *larguraPagina = preview->findChild<QAction *>(QStringLiteral("fitWidthAction"));
    dica(preview->findChild<QAction *>(QStringLiteral("fitPageAction")), QStringLiteral("Janela Inteira"));
    dica(larguraPagina, QStringLiteral("Largura da Página"));
    dica(acao(preview, "First page"), QStringLiteral("Primeira Página"));
    dica(acao(preview, "Previous page"), QStringLiteral("Página Anterior"));
    dica(acao(preview, "Next page"), QStringLiteral("Próxima página"));
    dica(acao(preview, "Last page"), QStringLiteral("Ultima Página"));
    dica(acao(preview, "Page setup"), QStringLiteral("Configurar Impressora"));
    dica(acao(preview, "Print"), QStringLiteral("Imprimir"));

    QToolBar *barra = preview->findChild<QToolBar *>();
    if (barra) {
        // The zoom box stands for the 100 % button; the other line edit is the page number.
        if (auto *zoom = barra->findChild<QComboBox *>())
            zoom->setToolTip(QStringLiteral("Zoom"));
        // An editable combo box holds a line edit of its own, which this search also returns; the
        // parent test leaves it out so that it does not get the page hint.
        for (QLineEdit *e : barra->findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                e->setToolTip(QStringLiteral("ir para a página"));

        auto *fechar = new QToolButton(barra);
        fechar->setObjectName(kBotaoFechar);
        fechar->setText(QStringLiteral("&Fechar"));
        fechar->setToolTip(QStringLiteral("Fechar tela de visualização"));
        fechar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        fechar->setFixedWidth(60);
        // Leaves through the dialog's own reject, so the preview ends with the Rejected result.
        QObject::connect(fechar, &QToolButton::clicked, preview, &QPrintPreviewDialog::reject);
        barra->addSeparator();
        barra->addWidget(fechar);
    }
    // Triggering the action takes the same path as a click on its button, so the view and the
    // button's state change together.
    if (larguraPagina)
        larguraPagina->trigger();
}
