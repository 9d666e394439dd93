/*
 * Asks for one date in a modal dialog and hands it back only when it is confirmed and real. Two
 * checks guard the edit: an event filter brings the focus back when the user leaves a wrong date,
 * and the OK handler refuses an empty or wrong one before accepting. The caller's variable is
 * written only after acceptance.
 */
#include "core/dialogs/date_prompt.h"

#include "core/dates/dates.h"
#include "core/services/system_log.h"
#include "platform/format/date_format.h"
#include "platform/ui/mask_edit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TfrmRequisitaData::TfrmRequisitaData(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequisitaData"));
    setWindowTitle(QStringLiteral("Informação de data"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lbDataProcessamento = new QLabel(QStringLiteral("Data para processamento:"), this);
    lbDataProcessamento->setObjectName(QStringLiteral("lbDataProcessamento"));

    // The mask takes digits only; the slashes are its own.
    medDataProcessamento = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medDataProcessamento->setObjectName(QStringLiteral("medDataProcessamento"));
    medDataProcessamento->setMaxLength(10);
    // Without this the dialog's eventFilter would never see the edit losing focus.
    medDataProcessamento->installEventFilter(this);
    lbDataProcessamento->setBuddy(medDataProcessamento);

    bbtOk = new QPushButton(QStringLiteral("&OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbtOk->setDefault(true);
    connect(bbtOk, &QPushButton::clicked, this, &TfrmRequisitaData::bbtOkClick);

    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *linha = new QHBoxLayout;
    linha->addWidget(lbDataProcessamento);
    linha->addWidget(medDataProcessamento);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addLayout(botoes);
    adjustSize();
    // Fixing the size must follow adjustSize, which works out the size from the finished layouts.
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    medDataProcessamento->setFocus();
}

QDate TfrmRequisitaData::data() const
{
    // Text that does not parse gives an invalid QDate and no exception, so this may be called at
    // any time.
    return tryStrToDate(medDataProcessamento->text()).value_or(QDate());
}

bool TfrmRequisitaData::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the edit with something that is neither empty nor a date brings the user back.
    if (watched == medDataProcessamento && event->type() == QEvent::FocusOut) {
        // An untouched edit may be left freely; only OK insists on a date.
        const QString texto = medDataProcessamento->text();
        if (texto != kDataVazia && !tryStrToDate(texto))
            QTimer::singleShot(0, medDataProcessamento, [e = medDataProcessamento] { e->setFocus(); });
    }
    // The event is not swallowed, so the edit still does its own work on losing focus.
    return QDialog::eventFilter(watched, event);
}

void TfrmRequisitaData::bbtOkClick()
{
    // Tested apart from the validity check so that an empty edit gets a request for the date and
    // not an "invalid date" message.
    if (medDataProcessamento->text() == kDataVazia) {
        fgMostraMensagem(QStringLiteral("Informe a data para processamento"), QStringLiteral("Atenção !!"), 3);
        medDataProcessamento->setFocus();
        return;
    }
    // A date that does not exist is refused here too, so the caller always gets one.
    if (!fgValidaDataEdit(medDataProcessamento))
        return;
    // Reached only with a date that parses, which is what lets fgRequisitaData use data() without
    // testing it.
    accept();
}

bool fgRequisitaData(QDate &data)
{
    TfrmRequisitaData dlg;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // On cancel this is skipped and the caller's previous value remains.
    data = dlg.data();
    return true;
}
