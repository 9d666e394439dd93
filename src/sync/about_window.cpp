#include "sync/about_window.h"

#include "core/services/parameters.h"
#include "core/text/document_formats.h"
#include "sync/main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget *parent) : MdiChildWindow(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Zorvan"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setFocusPolicy(Qt::StrongFocus);   // the Escape key reaches the window
    setCursor(Qt::PointingHandCursor);
    setFixedSize(440, 220);

    lbTitulo = new QLabel(QStringLiteral("Sincronizador Zorvan"), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont grande = lbTitulo->font();
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    lbTitulo->setFont(grande);
    lbTitulo->setStyleSheet(QStringLiteral("color: #1b3f73;"));

    // The version the program was given at start; none given, the line stays empty.
    const QString versao = QCoreApplication::applicationVersion();
    lbVersao = new QLabel(versao.isEmpty() ? QString() : QStringLiteral("Versão ") + versao, this);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));

    Label1 = new QLabel(QStringLiteral("CNPJ:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbCnpjAdm = new QLabel(this);
    lbCnpjAdm->setObjectName(QStringLiteral("lbCnpjAdm"));
    lbNomeAdm = new QLabel(this);
    lbNomeAdm->setObjectName(QStringLiteral("lbNomeAdm"));
    QFont negrito = lbNomeAdm->font();
    negrito.setBold(true);
    lbNomeAdm->setFont(negrito);

    auto *empresa = new QGridLayout;
    empresa->addWidget(lbNomeAdm, 0, 0, 1, 2);
    empresa->addWidget(Label1, 1, 0);
    empresa->addWidget(lbCnpjAdm, 1, 1);
    empresa->setColumnStretch(1, 1);

    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(24, 20, 24, 20);
    coluna->addWidget(lbTitulo);
    coluna->addWidget(lbVersao);
    coluna->addStretch(1);
    coluna->addLayout(empresa);
}

TfrmSobre::~TfrmSobre() = default;

void TfrmSobre::FormActivate()
{
    lbCnpjAdm->setText(fgFormataCpfCnpj(gCnpjEmpresa));
    lbNomeAdm->setText(gNomeAdministradora);
}

bool TfrmSobre::event(QEvent *e)
{
    // In the MDI area the window keeps its own size, without frame or title bar, and is
    // centred when its frame shows, once the area has placed it. The base would maximise it.
    if (e->type() == QEvent::ParentChange) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
            sub->installEventFilter(this);
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &TfrmSobre::FormActivate, Qt::UniqueConnection);
            return QWidget::event(e);
        }
    }
    return MdiChildWindow::event(e);
}

bool TfrmSobre::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == parentWidget()) {
        auto *sub = static_cast<QMdiSubWindow *>(watched);
        if (e->type() == QEvent::WindowStateChange && sub->isMaximized())
            recusaMaximizar(sub);
        else if (e->type() == QEvent::Show)
            centraliza();
    }
    return MdiChildWindow::eventFilter(watched, e);
}

void TfrmSobre::recusaMaximizar(QMdiSubWindow *sub)
{
    sub->setWindowState(sub->windowState() & ~Qt::WindowMaximized);
    centraliza();
}

void TfrmSobre::centraliza()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || !sub->parentWidget())
        return;
    sub->adjustSize();
    const QRect area = sub->parentWidget()->rect();
    sub->move(area.center() - QPoint(sub->width() / 2, sub->height() / 2));
}

void TfrmSobre::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        fecha();
        return;
    }
    MdiChildWindow::mousePressEvent(e);
}

void TfrmSobre::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        fecha();
        return;
    }
    MdiChildWindow::keyPressEvent(e);
}

void TfrmSobre::fecha()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void fgRegistraJanelaSobre()
{
    fgRegistraJanela(JanelaSincronizador::Sobre, [] { return new TfrmSobre; });
}
