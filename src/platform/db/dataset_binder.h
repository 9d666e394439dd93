#pragma once
// Ties the editors of a window to the fields of a DataSet, found by their objectName, as
// the data-aware controls of the record windows were tied to their fields. The editor
// shows the current row's value and follows every move, post and cancel; what the user
// types goes to the field through its validator (a refused text puts the field's value
// back), and the first change of a row in browse state starts its edit.
//
//   DataSetBinder binder(&ds, this);              // `this`: the window holding the editors
//   binder.bind("edtNome", "PAI_NOM");             // QLineEdit, MaskEdit, QPlainTextEdit
//   binder.bind("cbxTipo", "PAI_TIP");             // QComboBox: the key of a keyed combo, else the text
//   binder.bind("chkAtivo", "PAI_ATV");            // QCheckBox: 1/0 (true/false for a Boolean field)
//   binder.bind("lblCodigo", "PAI_ISN");           // QLabel: shows only
//
// Check boxes write on every change, also one made by code (fgMarcaCheckBoxes); line
// editors start the row's edit at the first key typed and write when the user leaves them
// or presses Enter; combos on the user's choice.
// A field flagged readOnly makes its editor read-only.

#include "platform/db/dataset.h"

#include <QObject>
#include <QPointer>
#include <QVector>

class QWidget;

class DataSetBinder : public QObject
{
    Q_OBJECT

public:
    DataSetBinder(DataSet *dataSet, QWidget *form);

    // Binds the child of the window with that objectName to the field; false (and nothing
    // bound) when either is missing or the widget is of a kind not listed above.
    bool bind(const QString &widgetName, const QString &fieldName);
    // Binds a widget directly.
    bool bind(QWidget *widget, const QString &fieldName);

    // Shows the current row in every bound editor.
    void refresh();
    // Writes into the data set what editors still hold unwritten (the line editor that has
    // the focus when the user clicks a save button); false when a text was refused.
    bool commit();

    // Whether a change in browse state starts the edit (default); otherwise it is refused.
    bool autoEdit = true;

private:
    struct Binding
    {
        QPointer<QWidget> widget;
        QString field;
    };
    void show(const Binding &b);
    bool write(const Binding &b);
    QString widgetText(const Binding &b) const;

    QPointer<DataSet> m_ds;
    QWidget *m_form;
    QVector<Binding> m_bindings;
    bool m_showing = false;
};
