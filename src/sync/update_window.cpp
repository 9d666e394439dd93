/*
 * Builds the update window and serves as the reporter of its own UpdateRun, so log lines, status
 * and progress from the run land in the window's controls. The run executes inside the click
 * handler of the start button. The window stays responsive because the log methods turn the
 * message pump, and cancel and close clicks arrive through that pump while the run is still on the
 * stack. Closing during a run is therefore deferred: the run is asked to stop and the start
 * handler closes the window afterwards.
 */
#include "sync/update_window.h"

#include "platform/ui/messages.h"
#include "sync/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QPushButton *novoBotao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setMinimumWidth(100);
    return b;
}

QLabel *novoRotulo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

// The run receives this window as its reporter before any control exists, so nothing may be
// reported until the constructor body has created them.
TfrmAtualizacao::TfrmAtualizacao(QWidget *parent)
    : MdiChildWindow(parent), m_execucao(std::make_unique<UpdateRun>(*this))
{
    setObjectName(QStringLiteral("frmAtualizacao"));
    setWindowTitle(QStringLiteral("Atualização de dados Zorvan"));

    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selector matches the object name set above; renaming the memo without changing it here
    // drops the colours and font.
    memLog->setStyleSheet(QStringLiteral(
        "QPlainTextEdit#memLog { color: navy; background: #f3f7fc; font-family: Verdana; font-size: 9pt; }"));

    lbMsg = novoRotulo(this, "lbMsg", QStringLiteral("Atualizando pessoas ... "));
    prgBarra = new QProgressBar(this);
    prgBarra->setObjectName(QStringLiteral("prgBarra"));
    prgBarra->setRange(0, 100);
    prgBarra->setValue(0);
    prgBarra->setTextVisible(false);

    // The counters start with eight zeros; once an extract runs they show nine digits.
    lbQtd1 = novoRotulo(this, "lbQtd1", QStringLiteral("00000000"));
    Label2 = novoRotulo(this, "Label2", QStringLiteral("de"));
    lbqtd2 = novoRotulo(this, "lbqtd2", QStringLiteral("00000000"));

    xpbtSalvar = novoBotao(this, "xpbtSalvar", QStringLiteral("Atualizar"));
    xpbtCancelar = novoBotao(this, "xpbtCancelar", QStringLiteral("Cancelar"));
    xpbtFechar = novoBotao(this, "xpbtFechar", QStringLiteral("Fechar"));

    auto *contadores = new QHBoxLayout;
    contadores->addWidget(lbQtd1);
    contadores->addWidget(Label2);
    contadores->addWidget(lbqtd2);
    contadores->addStretch(1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(xpbtSalvar);
    botoes->addWidget(xpbtCancelar);
    botoes->addWidget(xpbtFechar);

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(memLog, 1);
    coluna->addWidget(lbMsg);
    coluna->addWidget(prgBarra);
    coluna->addLayout(contadores);
    coluna->addLayout(botoes);

    connect(xpbtSalvar, &QPushButton::clicked, this, &TfrmAtualizacao::xpbtSalvarClick);
    connect(xpbtCancelar, &QPushButton::clicked, this, &TfrmAtualizacao::xpbtCancelarClick);
    connect(xpbtFechar, &QPushButton::clicked, this, &TfrmAtualizacao::xpbtFecharClick);
}

TfrmAtualizacao::~TfrmAtualizacao() = default;

void TfrmAtualizacao::FormActivate()
{
    CarregaCnpjAdministradora();
}

// The pump turn can deliver a click on any button before this returns, so callers must expect the
// run to be cancelled here.
void TfrmAtualizacao::RegistraLog(const QString &linha)
{
    memLog->appendPlainText(linha);
    memLog->verticalScrollBar()->setValue(memLog->verticalScrollBar()->maximum());
    ui::pump();
}

void TfrmAtualizacao::RegistraLinhas(const QStringList &linhas)
{
    // A batch of records' lines goes into the memo at once, with one turn of the pump.
    if (linhas.isEmpty())
        return;
    // The memo starts a new paragraph at each line break, so the joined batch reads like separate
    // RegistraLog calls.
    memLog->appendPlainText(linhas.join(u'\n'));
    memLog->verticalScrollBar()->setValue(memLog->verticalScrollBar()->maximum());
    ui::pump();
}

void TfrmAtualizacao::MostraStatus(const QString &texto)
{
    lbMsg->setText(texto);
}

void TfrmAtualizacao::IniciaProgresso(int total)
{
    // A bar whose maximum is 0 would turn into Qt's busy indicator.
    prgBarra->setRange(0, qMax(total, 1));
    prgBarra->setValue(0);
    lbQtd1->setText(fgFormataContador(0));
    // With a total of 0 the bar runs from 0 to 1 but this counter still shows nine zeros; 250
    // gives 000000250.
    lbqtd2->setText(fgFormataContador(total));
}

// QProgressBar ignores a value outside its range, so past the total only the counter would move.
void TfrmAtualizacao::AvancaProgresso(int feitos)
{
    prgBarra->setValue(feitos);
    lbQtd1->setText(fgFormataContador(feitos));
}

void TfrmAtualizacao::xpbtSalvarClick()
{
    // Returns only when the run ends or is refused. A second click during a run comes back here
    // while the first is still going, and the emAndamento test below keeps it from closing the
    // window.
    m_execucao->executa();
    if (m_fecharAoTerminar && !m_execucao->emAndamento())
        close();
}

void TfrmAtualizacao::xpbtCancelarClick()
{
    m_execucao->cancela();
}

void TfrmAtualizacao::xpbtFecharClick()
{
    close();
}

void TfrmAtualizacao::closeEvent(QCloseEvent *e)
{
    // The run is further down the stack, inside the message pump: the window cannot go
    // away under it. It stops at the next record and the window closes then.
    if (m_execucao->emAndamento()) {
        m_execucao->cancela();
        // Read by xpbtSalvarClick once executa returns; its close() comes through here again and
        // is then accepted.
        m_fecharAoTerminar = true;
        e->ignore();
        return;
    }
    e->accept();
}

void fgRegistraJanelaAtualizacao()
{
    fgRegistraJanela(JanelaSincronizador::Atualizacao, [] { return new TfrmAtualizacao; });
}
