/*
 * Registers the reasons for suspending a property and lists the suspensions and reactivations of
 * one property. The reason registry is mostly set up through its TfrmCadastroSimples base, and a
 * helper opens it modally. The history dialog loads its records through
 * fgCarregaHistoricoSuspensao on the first show, keeps them in m_registros and fills the list from
 * them. IsnImovel must therefore be set before the dialog is shown.
 */
#include "properties/histories/suspension_windows.h"

#include "core/forms/form_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---- reason registry ---------------------------------------------------------------------

TfrmCadastroMotivoSuspensaoImoveis::TfrmCadastroMotivoSuspensaoImoveis(QWidget *parent)
    : TfrmCadastroSimples(parent, QStringLiteral("TAB_MSI"), QStringLiteral("MSI"), QStringLiteral("INCLUSAO"),
                          QStringLiteral("ALTERAÇÃO"))
{
    setObjectName(QStringLiteral("frmCadastroMotivoSuspensaoImoveis"));
    setWindowTitle(QStringLiteral("Cadastro de Motivos de Suspensão de Imóveis"));

    defineConsulta(QStringLiteral("Select * from TAB_MSI Where MSI_ISN = :pMsiIsn"), QStringLiteral("pMsiIsn"));
    // The length 60 is given here for the field and again below for its editor; change both
    // together.
    adicionaCampo(QStringLiteral("MSI_DES"), QStringLiteral("Descrição"), 60, true).required = true;
    qryPrincipal.generateStoreSql(m_tabela, QStringLiteral("MSI_ISN"));

    dbeDescricao = editorDescricaoEmGrupo(QStringLiteral("MSI_DES"), 60, 360);

    ordemTabulacao({dbeDescricao});
    adjustSize();
}

// The record number and the operation are set before exec(), which blocks until the window closes.
// The answer is true on Accepted alone, so a caller can tell a cancelled registration from a
// completed one.
bool fgAbreCadastroMotivoSuspensao(QWidget *dono)
{
    TfrmCadastroMotivoSuspensaoImoveis cadastro(dono);
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    return cadastro.exec() == QDialog::Accepted;
}

// ---- history -----------------------------------------------------------------------------

QString fgTextoMovimentoSuspensao(int tipoMovimento)
{
    // These are the SUS_TIP_MOV codes, the same 1 and 2 that fgTextoInicioOcorrencia names in the
    // property's general history. Another code, such as 3, gives an empty text and the movement is
    // still listed.
    switch (tipoMovimento) {
    case 1:
        return QStringLiteral("Suspensão");
    case 2:
        return QStringLiteral("Reativação");
    default:
        return {};
    }
}

// Returns the movements oldest first. The operator's name is reached in two steps, from the
// movement to its user and from the user to the person. The left joins keep a movement whose user,
// person or reason is not found. Database exceptions are not caught here; FormActivate handles
// them.
std::vector<TRegSus> fgCarregaHistoricoSuspensao(int imoIsn)
{
    std::vector<TRegSus> registros;
    PoolQuery q;
    q->sql(QStringLiteral("Select SUS.*, PES.PES_NOM, MSI.MSI_DES FROM TAB_SUS SUS "
                          "left join TAB_USU USU on USU.USU_ISN = SUS.USU_ISN "
                          "left join TAB_PES PES on PES.PES_ISN = USU.PES_ISN "
                          "left join TAB_MSI MSI on MSI.MSI_ISN = SUS.MSI_ISN "
                          "Where SUS.IMO_ISN = :pImoIsn "
                          "Order by SUS.SUS_DAT_MOV"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    while (!q->eof()) {
        TRegSus r;
        r.SUS_ISN = q->field(QStringLiteral("SUS_ISN")).asInteger();
        r.IMO_ISN = q->field(QStringLiteral("IMO_ISN")).asInteger();
        r.USU_ISN = q->field(QStringLiteral("USU_ISN")).asInteger();
        r.Operador = q->field(QStringLiteral("PES_NOM")).asString();
        r.SUS_TIP_MOV = q->field(QStringLiteral("SUS_TIP_MOV")).asInteger();
        // The text is worked out once at load, so the list needs no knowledge of the codes.
        r.Movimento = fgTextoMovimentoSuspensao(r.SUS_TIP_MOV);
        r.SUS_DAT_MOV = q->field(QStringLiteral("SUS_DAT_MOV")).asDateTime();
        r.Motivo = q->field(QStringLiteral("MSI_DES")).asString();
        registros.push_back(std::move(r));
        q->next();
    }
    q->close();
    return registros;
}

TfrmHistoricoSuspensaoImovel::TfrmHistoricoSuspensaoImovel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistoricoSuspensaoImovel"));
    setWindowTitle(QStringLiteral("Histórico de Suspensão do Imóvel"));

    auto *grbImovel = new QGroupBox(QStringLiteral("Imóvel"), this);
    grbImovel->setObjectName(QStringLiteral("grbImovel"));
    stxImovel = new QLabel(grbImovel);
    stxImovel->setObjectName(QStringLiteral("stxImovel"));
    stxImovel->setWordWrap(true);
    auto *gi = new QVBoxLayout(grbImovel);
    gi->addWidget(stxImovel);

    lsvHistorico = new QTreeWidget(this);
    lsvHistorico->setObjectName(QStringLiteral("lsvHistorico"));
    lsvHistorico->setRootIsDecorated(false);
    lsvHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvHistorico->setHeaderLabels({QStringLiteral("       Data"), QStringLiteral("Tipo"), QStringLiteral("Operador"),
                                   QStringLiteral("                          Motivo suspensão")});
    lsvHistorico->setColumnWidth(0, 100);
    lsvHistorico->setColumnWidth(1, 100);
    lsvHistorico->setColumnWidth(2, 180);
    lsvHistorico->header()->setStretchLastSection(true);

    bbtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtFechar->setObjectName(QStringLiteral("bbtFechar"));
    bbtFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Closing with this button answers Accepted although nothing is edited; Rejected comes from
    // Esc or the window's own close button.
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbImovel);
    layout->addWidget(lsvHistorico, 1);
    layout->addLayout(botoes);
    resize(680, 360);
}

void TfrmHistoricoSuspensaoImovel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag limits loading to the first show, and it is set before the load, so a failed load
    // is not tried again when the window is shown once more.
    if (!m_ativado) {
        m_ativado = true;
        FormActivate();
    }
}

void TfrmHistoricoSuspensaoImovel::FormActivate()
{
    // List and records are emptied together before the query, so after an error the window is left
    // empty and not with rows from an earlier load.
    lsvHistorico->clear();
    m_registros.clear();
    try {
        m_registros = fgCarregaHistoricoSuspensao(IsnImovel);
    } catch (const std::exception &e) {
        // The error is shown to the user and then logged with a stamp; the window stays open.
        fgMostraErroBDE(e, 3);
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return;
    }
    for (const TRegSus &r : m_registros) {
        auto *item = new QTreeWidgetItem(lsvHistorico);
        // A movement without a valid date keeps its row and shows a blank first column.
        item->setText(0, r.SUS_DAT_MOV.isValid() ? r.SUS_DAT_MOV.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        item->setText(1, r.Movimento);
        item->setText(2, r.Operador);
        item->setText(3, r.Motivo);
    }
    // Makes the first row current, which by the query's order is the earliest movement. The count
    // is tested first because an empty list has no item 0.
    if (lsvHistorico->topLevelItemCount() > 0)
        lsvHistorico->setCurrentItem(lsvHistorico->topLevelItem(0));
}
