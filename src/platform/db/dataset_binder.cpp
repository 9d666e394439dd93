/*
 * Carries values both ways between a window's editors and the current row of a DataSet. The data
 * set's signals lead to show(), which fills a widget from its field; a widget's signals lead to
 * write(), which compares its text with the field's, starts an edit where allowed and hands the
 * text to DataSet::setText. m_showing is raised while a widget is filled, so that the signals this
 * sets off are not taken for input by the user. Widgets and data set are held by QPointer, so once
 * one is destroyed its bindings do nothing.
 */
#include "platform/db/dataset_binder.h"

#include "platform/ui/mask_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// One item with valid data makes the whole combo keyed, and an empty combo counts as a text one.
// Keys are handled as integers from here on, in show() and in widgetText().
bool isKeyedCombo(const QComboBox *c)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemData(i).isValid())
            return true;
    return false;
}

} // namespace

DataSetBinder::DataSetBinder(DataSet *dataSet, QWidget *form) : QObject(form), m_ds(dataSet), m_form(form)
{
    connect(dataSet, &DataSet::recordChanged, this, &DataSetBinder::refresh);
    // The loop does not stop at the first match, since several widgets may be bound to one field.
    connect(dataSet, &DataSet::fieldChanged, this, [this](const QString &name) {
        for (const Binding &b : std::as_const(m_bindings))
            if (b.field.compare(name, Qt::CaseInsensitive) == 0)
                show(b);
    });
}

bool DataSetBinder::bind(const QString &widgetName, const QString &fieldName)
{
    return bind(m_form->findChild<QWidget *>(widgetName), fieldName);
}

bool DataSetBinder::bind(QWidget *w, const QString &fieldName)
{
    if (!w || !m_ds || !m_ds->findField(fieldName))
        return false;
    // The lambda keeps the position the binding is about to take, not a reference to it:
    // m_bindings may move its elements as it grows.
    const int index = int(m_bindings.size());
    auto written = [this, index] {
        if (!m_showing && index < m_bindings.size())
            write(m_bindings[index]);
    };
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        connect(e, &QLineEdit::editingFinished, this, written);
        // The first key typed starts the row's edit (a new row on an empty data set), so a
        // change made in another editor before this one is left does not wipe the text.
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (m_showing || !autoEdit || !m_ds || m_ds->state() != DataSet::State::Browse)
                return;
            const QString typed = e->text();
            const int cursor = e->cursorPosition();
            // If edit() makes the data set announce its record, refresh() puts the stored value
            // back into this editor. The text and cursor taken beforehand undo that.
            m_ds->edit();
            if (e->text() != typed) {
                m_showing = true;
                e->setText(typed);
                e->setCursorPosition(cursor);
                m_showing = false;
            }
        });
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        connect(t, &QPlainTextEdit::textChanged, this, written);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        connect(c, &QComboBox::activated, this, written);
    } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
        connect(k, &QCheckBox::toggled, this, written);
    } else if (!qobject_cast<QLabel *>(w)) {
        return false;
    }
    m_bindings.push_back({w, fieldName});
    show(m_bindings.back());
    return true;
}

void DataSetBinder::refresh()
{
    for (const Binding &b : std::as_const(m_bindings))
        show(b);
}

// Only line editors can hold unwritten text, as the other kinds write on each change. write()
// stands before `&& ok` so that the editors after a refused one are still written.
bool DataSetBinder::commit()
{
    bool ok = true;
    for (const Binding &b : std::as_const(m_bindings))
        if (qobject_cast<QLineEdit *>(b.widget.data()))
            ok = write(b) && ok;
    return ok;
}

void DataSetBinder::show(const Binding &b)
{
    QWidget *w = b.widget.data();
    const DataSetField *f = m_ds ? m_ds->findField(b.field) : nullptr;
    if (!w || !f)
        return;
    m_showing = true;
    const QString text = f->displayText();
    if (auto *m = qobject_cast<MaskEdit *>(w)) {
        m->setText(text);
        m->setReadOnly(f->readOnly);
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(f->size > 0 ? text.left(f->size) : text);
        e->setMaxLength(f->size > 0 ? f->size : 32767);
        e->setReadOnly(f->readOnly);
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        // Every keystroke is written and may come back here through fieldChanged; setting an equal
        // text again would throw the cursor to the start while the user types.
        if (t->toPlainText() != text)
            t->setPlainText(text);
        t->setReadOnly(f->readOnly);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // A null value or a key that no item holds gives -1, which leaves the combo with nothing
        // selected.
        const int i = isKeyedCombo(c) ? (f->value.isNull() ? -1 : c->findData(f->value.toInt())) : c->findText(text);
        c->setCurrentIndex(i);
        c->setEnabled(!f->readOnly);
    } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
        // For a field that is not Boolean only the text "1" checks the box; null, 0 and 2 all show
        // it unchecked.
        k->setChecked(f->type == FieldType::Boolean ? f->value.toBool() : f->value.toString() == QStringLiteral("1"));
        k->setEnabled(!f->readOnly);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(text);
    }
    m_showing = false;
}

QString DataSetBinder::widgetText(const Binding &b) const
{
    QWidget *w = b.widget.data();
    if (auto *m = qobject_cast<MaskEdit *>(w))
        return m->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->currentIndex() < 0)
            return {};
        // The key travels as text, so an item with key 3 yields "3", which setText() then reads as
        // the field's type.
        return isKeyedCombo(c) ? QString::number(c->currentData().toInt()) : c->currentText();
    }
    if (auto *k = qobject_cast<QCheckBox *>(w)) {
        const DataSetField *f = m_ds ? m_ds->findField(b.field) : nullptr;
        if (f && f->type == FieldType::Boolean)
            return k->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

// True means nothing was refused, which includes having nothing to write.
bool DataSetBinder::write(const Binding &b)
{
    DataSetField *f = m_ds ? m_ds->findField(b.field) : nullptr;
    if (!b.widget || !f || f->readOnly || qobject_cast<QLabel *>(b.widget.data()) || !m_ds->active())
        return true;
    const QString text = widgetText(b);
    QString shown = f->displayText();
    if (f->type == FieldType::Boolean)
        shown = f->value.isNull() ? QString() : (f->value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    // Leaving an editor untouched ends here, before edit() is reached, so merely tabbing through a
    // row does not start an edit.
    if (text == shown || (f->type == FieldType::String && text.isEmpty() && shown.isEmpty()))
        return true;
    if (auto *m = qobject_cast<MaskEdit *>(b.widget.data()); m && m->isBlank() && f->value.isNull())
        return true;
    if (m_ds->state() == DataSet::State::Browse) {
        if (!autoEdit) {
            show(b);
            return false;
        }
        // The widget's text was read above, so a refresh set off by edit() cannot lose it.
        m_ds->edit();
    }
    if (!m_ds->setText(b.field, text)) {
        show(b);
        return false;
    }
    return true;
}
