#include "sync/about_window.h"

#include "core/services/parameters.h"
#include "core/text/document_formats.h"
#include "sync/main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget *parent) : MdiChildWindow(parent, Placement::CentredWithoutFrame)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Zorvan"));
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

    // The window may be shown, and activated, before the main window's first parameter load
    // has finished (the click that opens it is what activates the program): every load
    // shows the agency again.
    if (frmPrincipal)
        connect(frmPrincipal, &TfrmPrincipal::parametrosCarregados, this, &TfrmSobre::mostraEmpresa);
}

TfrmSobre::~TfrmSobre() = default;

void TfrmSobre::FormActivate()
{
    mostraEmpresa();
}

void TfrmSobre::mostraEmpresa()
{
    lbCnpjAdm->setText(fgFormataCpfCnpj(gCnpjEmpresa));
    lbNomeAdm->setText(gNomeAdministradora);
}

void TfrmSobre::showEvent(QShowEvent *e)
{
    mostraEmpresa();
    MdiChildWindow::showEvent(e);
}

void TfrmSobre::paintEvent(QPaintEvent *e)
{
    MdiChildWindow::paintEvent(e);
    // A hairline round the white window, so it stands out on the white area behind it.
    QPainter p(this);
    p.setPen(QColor(0xb8, 0xc4, 0xd4));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmSobre::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        close();
        return;
    }
    MdiChildWindow::mousePressEvent(e);
}

void TfrmSobre::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    MdiChildWindow::keyPressEvent(e);
}

void fgRegistraJanelaSobre()
{
    fgRegistraJanela(JanelaSincronizador::Sobre, [] { return new TfrmSobre; });
}
