/*
 * Builds and runs a modal prompt that closes with OK only once a row of TAB_MSI is chosen. The
 * constructor creates the widgets but reads nothing; the first show event fills the combo through
 * FormActivate, and the same method fills it again after a new reason was stored. The opener
 * behind the extra button sits in one process-wide slot, which has to be set before the dialog is
 * constructed, because the button's visibility is decided there.
 */
#include "core/neighbours/suspension_reason.h"

#include "core/forms/combo_helpers.h"
#include "core/forms/rights.h"
#include "core/services/query_pool.h"
#include "core/services/system_log.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

AbreCadastroMotivoSuspensaoFn &aberturaCadastro()
{
    // A function-local static is built at the first call, so registering from another module's
    // static initialisation does not depend on the order in which translation units start.
    static AbreCadastroMotivoSuspensaoFn abre;
    return abre;
}

} // namespace

void fgRegistraCadastroMotivoSuspensao(AbreCadastroMotivoSuspensaoFn abre)
{
    aberturaCadastro() = std::move(abre);
}

TfrmRequisitaMotivoSuspensao::TfrmRequisitaMotivoSuspensao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequisitaMotivoSuspensao"));
    setWindowTitle(QStringLiteral("Solicitação de Motivo de Suspensão"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblMotivoSuspensao = new QLabel(QStringLiteral("Informe o motivo da suspensão do imóvel"), this);
    lblMotivoSuspensao->setObjectName(QStringLiteral("lblMotivoSuspensao"));

    cbbMotivoSuspensao = new QComboBox(this);
    cbbMotivoSuspensao->setObjectName(QStringLiteral("cbbMotivoSuspensao"));
    cbbMotivoSuspensao->setMinimumWidth(320);
    lblMotivoSuspensao->setBuddy(cbbMotivoSuspensao);

    sbtNovoMotivo = new QToolButton(this);
    sbtNovoMotivo->setObjectName(QStringLiteral("sbtNovoMotivo"));
    sbtNovoMotivo->setToolTip(QStringLiteral("Novo motivo de suspensão"));
    sbtNovoMotivo->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    // Tested once: an opener registered later does not make the button appear in a dialog that
    // already exists.
    sbtNovoMotivo->setVisible(static_cast<bool>(aberturaCadastro()));
    connect(sbtNovoMotivo, &QToolButton::clicked, this, &TfrmRequisitaMotivoSuspensao::sbtNovoMotivoClick);

    bbtOk = new QPushButton(QStringLiteral("&OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbtOk->setDefault(true);
    connect(bbtOk, &QPushButton::clicked, this, &TfrmRequisitaMotivoSuspensao::bbtOkClick);

    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMotivoSuspensao);
    auto *linhaMotivo = new QHBoxLayout;
    linhaMotivo->addWidget(cbbMotivoSuspensao, 1);
    linhaMotivo->addWidget(sbtNovoMotivo);
    layout->addLayout(linhaMotivo);
    layout->addSpacing(6);
    layout->addLayout(botoes);
    adjustSize();
    // Frozen only after adjustSize has fitted the dialog to its layout. The centring below needs
    // that final size too: with an available area of 1920 by 1040 at the origin and a dialog of
    // 400 by 120, the corner goes to 760, 460.
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    cbbMotivoSuspensao->setFocus();
}

int TfrmRequisitaMotivoSuspensao::MotivoSelecionado() const
{
    return fgPegaChaveCombo(cbbMotivoSuspensao);
}

void TfrmRequisitaMotivoSuspensao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_carregado) {
        // Set before the load, so that a further show event, even one arriving while FormActivate
        // runs, does not read the table again.
        m_carregado = true;
        FormActivate();
    }
}

void TfrmRequisitaMotivoSuspensao::FormActivate()
{
    // Runs from a show event and from a click, and exceptions must not travel through Qt's event
    // dispatch.
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select MSI_ISN, MSI_DES from TAB_MSI Order by MSI_DES "));
        fgCarregaCombo(*q, cbbMotivoSuspensao, 2, 0);
    } catch (const std::exception &e) {
        fgMostraErroBDE(e, 3);   // the prompt stays with "< Nenhum >" only
    }
}

void TfrmRequisitaMotivoSuspensao::sbtNovoMotivoClick()
{
    // A copy, so the function being run stays alive if the shared slot is replaced meanwhile.
    const AbreCadastroMotivoSuspensaoFn abre = aberturaCadastro();
    if (!abre)
        return;
    try {
        if (!fgVerificaPermissao(QString::fromLatin1(direitos::MotivoSuspensaoImovel), true))
            return;
    } catch (const std::exception &e) {
        fgMostraErroBDE(e, 3);
        return;
    }
    if (!abre(this))
        return;
    // The combo again, with the new reason; the choice made so far stays.
    const int escolhido = MotivoSelecionado();
    FormActivate();
    // The opener reports only that a reason was stored, not its key, so the new one is not
    // selected here; with nothing chosen before, the combo stays as the load left it.
    if (escolhido > 0)
        fgSelecionaItemCombo(cbbMotivoSuspensao, escolhido);
    cbbMotivoSuspensao->setFocus();
}

void TfrmRequisitaMotivoSuspensao::bbtOkClick()
{
    // Rejects 0 as well as -1, so after an accepted dialog the caller gets a positive key.
    if (MotivoSelecionado() <= 0) {
        fgMostraMensagem(QStringLiteral("Informe um motivo de suspensão"), QStringLiteral("Campo Obrigatório"), 3);
        cbbMotivoSuspensao->setFocus();
        return;
    }
    accept();
}
