/*
 * Supplies the shared behaviour and building blocks of the plain record dialogs. DialogoRegistro
 * turns Enter into a move of focus, and the fg functions create the named editors, buttons, groups
 * and rows that such a dialog lays out. Key filtering works through an event filter installed on
 * the editor, which sees each key press before the editor does. Widgets are created under the
 * parent passed in, which then owns them.
 */
#include "core/forms/record_dialog.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Child of the editor it watches, so it is destroyed with the editor and needs no other owner.
class FiltroTeclas : public QObject
{
public:
    FiltroTeclas(QObject *editor, std::function<bool(QChar)> aceita) : QObject(editor), m_aceita(std::move(aceita)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        const QString texto = k->text();
        // Ctrl combinations pass unasked, which keeps shortcuts such as copy working in a filtered
        // editor.
        if (texto.isEmpty() || (k->modifiers() & Qt::ControlModifier))
            return false;
        const QChar c = texto.front();
        // Tab, Enter and Esc carry control characters and pass here; backspace does too, so it is
        // named to reach the test.
        if (!c.isPrint() && c != u'\b')
            return false;
        // Returning true ends the event, so the editor never receives a refused character.
        return !m_aceita(c);
    }

private:
    std::function<bool(QChar)> m_aceita;
};

} // namespace

DialogoRegistro::DialogoRegistro(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void DialogoRegistro::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled here because QDialog would answer Enter by clicking its default button.
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);   // Esc rejects
}

QPushButton *fgBotaoRegistro(const char *nome, const QString &texto, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Qt makes push buttons in a dialog auto-default; left on, a focused button could take Enter
    // as a click.
    b->setAutoDefault(false);
    return b;
}

QToolButton *fgBotaoFerramenta(const char *nome, const QString &dica, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setAutoRaise(true);
    return b;
}

void fgAceitaTeclas(QWidget *editor, std::function<bool(QChar)> aceita)
{
    editor->installEventFilter(new FiltroTeclas(editor, std::move(aceita)));
}

QLineEdit *fgEditorRegistro(const char *nome, int tamanho, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

QCheckBox *fgMarcaRegistro(const char *nome, const QString &texto, QWidget *pai)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

void fgRegistraErroBanco(const std::exception &e, int operacao)
{
    fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    fgMostraErroBDE(e, operacao);
}

QGroupBox *fgGrupoRegistro(const QString &titulo, QWidget *pai,
                           std::initializer_list<std::pair<QString, QWidget *>> linhas)
{
    auto *grupo = new QGroupBox(titulo, pai);
    auto *layout = new QFormLayout(grupo);
    for (const auto &[rotulo, editor] : linhas)
        layout->addRow(rotulo, editor);
    return grupo;
}

void fgOrdemTabulacao(std::initializer_list<QWidget *> controles)
{
    QWidget *anterior = nullptr;
    for (QWidget *controle : controles) {
        // setTabOrder links two controls at a time, so the first has nothing to link to: A, B, C
        // gives A-B and B-C.
        if (anterior)
            QWidget::setTabOrder(anterior, controle);
        anterior = controle;
    }
}

QHBoxLayout *fgLinhaBotoesRegistro(QPushButton *confirma, QPushButton *cancela)
{
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(confirma);
    linha->addWidget(cancela);
    return linha;
}
