/*
 * Shows the key movements of one property and lets the user print them or delete those of a
 * period. The caller sets IsnImovel and DescricaoImovel before showing the window; each show reads
 * the rows into m_linhas and rebuilds the list from them. Deletion goes through a second dialog,
 * which validates two dates and runs the delete itself. When that dialog is accepted, the first
 * window reads everything again, so the list, the total and the current location follow the
 * database.
 */
#include "properties/histories/keys_history.h"

#include "core/dates/dates.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "platform/ui/mask_edit.h"
#include "properties/histories/history_window_parts.h"
#include "properties/images/shared_images.h"
#include "properties/reports/keys_history_report.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace sc = codes::situacao_chave;
namespace mc = codes::movimento_chave;

namespace {

// The date column's narrowest width.
constexpr int kLarguraData = 150;

} // namespace

// A code outside the list gives an empty text, so the row still appears, with a blank situation.
QString fgTextoSituacaoChaveHistorico(int situacao)
{
    switch (situacao) {
    case sc::NaAdministradora:
        return QStringLiteral("Na Administradora");
    case sc::ComProprietario:
        return QStringLiteral("C/Proprietário");
    case sc::ComFuncionario:
        return QStringLiteral("C/Funcionário");
    case sc::ComVisitante:
        return QStringLiteral("C/Visitante");
    case sc::NoLocal:
        return QStringLiteral("No Local");
    case sc::ComInquilinoComprador:
        return QStringLiteral("Com Inquilino/Comprador");
    case sc::ComOutros:
        return QStringLiteral("Com Outros");
    case sc::NaFilial:
        return QStringLiteral("Na Filial");
    default:
        return {};
    }
}

// Two labels differ from the names of their codes: Retorno is shown as "Entrada" and Transferencia
// as "Ocorrência Externa".
QString fgTextoMovimentoChave(int tipoMovimento)
{
    switch (tipoMovimento) {
    case mc::Saida:
        return QStringLiteral("Saída");
    case mc::Retorno:
        return QStringLiteral("Entrada");
    case mc::Transferencia:
        return QStringLiteral("Ocorrência Externa");
    default:
        return {};
    }
}

// Picks the holder by the first key that is 1 or more: person, then visitor, then user. The loader
// fills the key and name of one kind at most, chosen by the situation, so the order matters only
// for records filled elsewhere. With no key the result is empty.
QString fgDetentorHistChave(const clHistChave &l)
{
    if (l.Pessoa >= 1)
        return l.NomePessoa;
    if (l.Visitante >= 1)
        return l.NomeVisitante;
    if (l.Usuario < 1)
        return {};
    return l.NomeUsuario;
}

// Reads the movements of one property, oldest first, into records the caller owns. Nothing is
// caught here: an exception leaves the caller without a partial list.
std::vector<std::unique_ptr<clHistChave>> fgCarregaHistoricoChaves(int imoIsn)
{
    std::vector<std::unique_ptr<clHistChave>> linhas;
    PoolQuery q;
    // Left joins keep a movement whose holder, operator or branch is absent. TAB_PES is joined
    // twice, as holder (PES) and as operator (OPE), so the operator's name needs its alias
    // OPERADOR; the property's branch likewise comes as IMO_FIL_ISN. HCH_ISN settles the order of
    // movements with the same date and time.
    q->sql(QStringLiteral(
        "Select distinct HCH.*, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_BAI, IMO.IMO_DES_COM, IMO.IMO_NUM_CEP, "
        "IMO.IMO_STA, IMO.FIL_ISN as IMO_FIL_ISN, FIL.FIL_NOM, LGR.LOG_DES_TIP, TIM.TIM_DES, STC.STC_DES, "
        "PES.PES_NOM, PES.PES_NUM_CPF_CGC, CLP.CLP_NOM, USU.USU_NOM, OPE.PES_NOM as OPERADOR "
        "from TAB_HCH HCH "
        "left join TAB_IMO IMO on IMO.IMO_ISN = HCH.IMO_ISN "
        "left join TAB_LOG LGR on LGR.LOG_ISN = IMO.LOG_ISN "
        "left join TAB_TIM TIM on TIM.TIM_ISN = IMO.TIM_ISN "
        "left join TAB_STC STC on STC.STC_ISN = HCH.STC_ISN "
        "left join TAB_PES PES on PES.PES_ISN = HCH.PES_ISN "
        "left join TAB_USU USU on USU.USU_ISN = HCH.USU_ISN "
        "left join TAB_CLP CLP on CLP.CLP_ISN = HCH.CLP_ISN "
        "left join TAB_PES OPE on OPE.PES_ISN = HCH.PES_ISN_OPE "
        "left join TAB_FIL FIL on FIL.FIL_ISN = IMO.FIL_ISN "
        "where HCH.IMO_ISN = :pImoIsn "
        "order by HCH.HCH_DAT, HCH.HCH_ISN"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    // Both helpers read the row the query stands on, so they are of use only between open and
    // close, before next moves on.
    const auto inteiro = [&q](const char *campo) { return q->field(QLatin1String(campo)).asInteger(); };
    const auto texto = [&q](const char *campo) { return q->field(QLatin1String(campo)).asString(); };
    while (!q->eof()) {
        auto l = std::make_unique<clHistChave>();
        l->IsnHistorico = inteiro("HCH_ISN");
        l->Isn = l->IsnHistorico;
        l->Imovel = inteiro("IMO_ISN");
        l->DescricaoImovel = fgFormataEnderecoTipoImovel(texto("TIM_DES"), texto("LOG_DES_TIP"), texto("IMO_DES_LOG"),
                                                         texto("IMO_DES_BAI"), texto("IMO_DES_COM"),
                                                         texto("IMO_NUM_END"));
        l->Situacao = inteiro("STC_ISN");
        l->Quantidade = inteiro("HCH_QTD");
        l->Data = q->field(QStringLiteral("HCH_DAT")).asDateTime();
        l->Observacao = texto("HCH_OBS");
        l->TipoMovimento = inteiro("HCH_TIP_MOV");
        l->NomeOperador = texto("OPERADOR");
        l->Filial = inteiro("IMO_FIL_ISN");
        l->NomeFilial = texto("FIL_NOM");
        // The situation decides which holder columns are taken; keys of the other kinds present in
        // the row are ignored. A new situation with a holder needs a case here, or its holder
        // column stays blank.
        switch (l->Situacao) {
        case sc::NaAdministradora:
        case sc::ComFuncionario:
            l->Usuario = inteiro("USU_ISN");
            // A key going out for a property with a branch shows the branch's name instead of the
            // user's. With branch 3 and user 12, Saída gives FIL_NOM and Retorno gives USU_NOM.
            // The user's key is kept in both cases, and fgDetentorHistChave needs it to be 1 or
            // more to show either name.
            l->NomeUsuario = l->Filial > 0 && l->TipoMovimento == mc::Saida ? l->NomeFilial : texto("USU_NOM");
            break;
        case sc::ComVisitante:
            l->Visitante = inteiro("CLP_ISN");
            l->NomeVisitante = texto("CLP_NOM");
            break;
        case sc::ComProprietario:
        case sc::ComInquilinoComprador:
        case sc::ComOutros:
            l->Pessoa = inteiro("PES_ISN");
            l->NomePessoa = texto("PES_NOM");
            break;
        default:   // on the spot, at a branch or unknown: no holder
            break;
        }
        linhas.push_back(std::move(l));
        q->next();
    }
    q->close();
    return linhas;
}

// Deletes the movements of one property within the period, both ends included. From 01/03 to 05/03
// covers 01/03 00:00:00.000 up to 05/03 23:59:59.999. A start later than the end matches no row.
int fgExcluiHistoricoChaves(int imoIsn, const QDate &inicio, const QDate &fim)
{
    PoolQuery q;
    q->sql(QStringLiteral("Delete from TAB_HCH where IMO_ISN = :pImoIsn and HCH_DAT between :pDatIni and :pDatFim"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pDatIni")) = QDateTime(inicio, QTime(0, 0));
    // The whole last day, its last minute included.
    q->param(QStringLiteral("pDatFim")) = QDateTime(fim, QTime(23, 59, 59, 999));
    return int(q->execSql());
}

// ---- the window --------------------------------------------------------------------------

TFrmHistoricodeChavesImovel::TFrmHistoricodeChavesImovel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistoricodeChavesImovel"));
    setWindowTitle(QStringLiteral("Histórico de Chaves"));

    QGroupBox *grbImovel = fgCaixaImovelHistorico(this, stxDescImo);
    auto *lblLocalizacao = new QLabel(QStringLiteral("Localização atual das chaves:"), grbImovel);
    lblLocalizacao->setObjectName(QStringLiteral("lblLocalizacao"));
    stxLocalizacao = new QLabel(grbImovel);
    stxLocalizacao->setObjectName(QStringLiteral("stxLocalizacao"));
    // The cast relies on fgCaixaImovelHistorico giving the box a QVBoxLayout; another layout type
    // there would break this line.
    auto *gi = static_cast<QVBoxLayout *>(grbImovel->layout());
    auto *local = new QHBoxLayout;
    local->addWidget(lblLocalizacao);
    local->addWidget(stxLocalizacao, 1);
    gi->addLayout(local);

    lsvHistChaves = new QTreeWidget(this);
    lsvHistChaves->setObjectName(QStringLiteral("lsvHistChaves"));
    lsvHistChaves->setRootIsDecorated(false);
    lsvHistChaves->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvHistChaves->setHeaderLabels({QStringLiteral("            Data"), QStringLiteral("Detentor da(s) Chave(s)"),
                                    QStringLiteral("Situação"), QStringLiteral("Tipo de Movimento"),
                                    QStringLiteral("Operador"), QStringLiteral("Observação")});
    // Five widths for six columns: the last, "Observação", takes the remaining space through the
    // stretch set below.
    const int larguras[] = {kLarguraData, 200, 150, 130, 150};
    for (int i = 0; i < 5; ++i)
        lsvHistChaves->setColumnWidth(i, larguras[i]);
    lsvHistChaves->header()->setStretchLastSection(true);

    bbtExcluir = new QPushButton(QStringLiteral("&Excluir Histórico"), this);
    bbtExcluir->setObjectName(QStringLiteral("bbtExcluir"));
    bbtExcluir->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    // In a dialog, push buttons are auto-default unless told otherwise. Turning it off here and on
    // "Imprimir" leaves Enter to OK, so it cannot start a deletion.
    bbtExcluir->setAutoDefault(false);
    connect(bbtExcluir, &QPushButton::clicked, this, &TFrmHistoricodeChavesImovel::ExcluirHistorico);
    bbtImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    bbtImprimir->setObjectName(QStringLiteral("bbtImprimir"));
    bbtImprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    bbtImprimir->setAutoDefault(false);
    connect(bbtImprimir, &QPushButton::clicked, this, &TFrmHistoricodeChavesImovel::Imprimir);
    bbtOk = fgBotaoOkHistorico(this);

    QHBoxLayout *rodape = fgRodapeHistorico(this, stxTotal, {bbtExcluir, bbtImprimir, bbtOk});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbImovel);
    layout->addWidget(lsvHistChaves, 1);
    layout->addLayout(rodape);
    resize(960, 440);
}

TFrmHistoricodeChavesImovel::~TFrmHistoricodeChavesImovel() = default;

void TFrmHistoricodeChavesImovel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // only a show made by the program reads the history again.
    if (!event->spontaneous())
        FormActivate();
}

// Reloads the whole window, on showing and after a deletion. The list and the records are emptied
// first, so a failed reading leaves no old rows and a total of 000000. The location is read before
// the movements: if it fails, the movements are not read either.
void TFrmHistoricodeChavesImovel::FormActivate()
{
    lsvHistChaves->clear();
    m_linhas.clear();
    stxDescImo->setText(DescricaoImovel);
    try {
        stxLocalizacao->setText(fgPegaSituacaoChaveImovel(IsnImovel));
        m_linhas = fgCarregaHistoricoChaves(IsnImovel);
    } catch (const std::exception &e) {
        fgMostraErroHistorico(e);
    }
    // Without the shared image module the rows are shown without icons.
    const bool comIcones = DMImagens != nullptr;
    for (const auto &l : m_linhas) {
        auto *item = new QTreeWidgetItem(lsvHistChaves);
        item->setText(0, l->Data.isValid() ? l->Data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
        // The date itself is kept beside its text, since the text in day-first form does not sort
        // by time.
        item->setData(0, Qt::UserRole, l->Data);
        if (comIcones)
            item->setIcon(0, DMImagens->mglIcones.icone(l->Situacao == sc::NaAdministradora ? gIndicesImagens.RecChaves
                                                                                          : gIndicesImagens.Chaves));
        item->setText(1, fgDetentorHistChave(*l));
        item->setText(2, fgTextoSituacaoChaveHistorico(l->Situacao));
        item->setText(3, fgTextoMovimentoChave(l->TipoMovimento));
        item->setText(4, l->NomeOperador);
        item->setText(5, l->Observacao);
    }
    // The date with its time and the icon shown whole.
    lsvHistChaves->resizeColumnToContents(0);
    // The fitted width counts only above the minimum: contents of 120 give 150, contents of 180
    // stay 180.
    lsvHistChaves->setColumnWidth(0, std::max(kLarguraData, lsvHistChaves->columnWidth(0)));
    // Padded with zeros to six digits: 12 movements show as 000012.
    stxTotal->setText(QStringLiteral("%1").arg(m_linhas.size(), 6, 10, QLatin1Char('0')));
}

// Checks the permission before opening the period dialog; an error during the check is shown and
// ends the attempt, as a refusal does.
void TFrmHistoricodeChavesImovel::ExcluirHistorico()
{
    try {
        if (!fgVerificaPermissao(QStringLiteral("TfrmExclusaohistchaves"), true))
            return;
    } catch (const std::exception &e) {
        fgMostraErroBDE(e, 3);
        return;
    }
    TfrmExclusaoHistChaves exclusao(this);
    // Must be set before exec, because Confirma uses it to limit the deletion to this property.
    exclusao.IsnImovel = IsnImovel;
    if (exclusao.exec() == QDialog::Accepted)
        FormActivate();
}

// Hands the report the list widget itself, not a copy of the rows, with the total as displayed.
// These fields are filled before Prepara is called.
void TFrmHistoricodeChavesImovel::Imprimir()
{
    TfrmRelHistoricoChaves relatorio;
    relatorio.Lista = lsvHistChaves;
    relatorio.Total = stxTotal->text();
    relatorio.Imovel = DescricaoImovel;
    relatorio.Prepara();
    relatorio.qrpRelatorio.preview(this);
}

// ---- deletion of a period ----------------------------------------------------------------

TfrmExclusaoHistChaves::TfrmExclusaoHistChaves(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExclusaoHistChaves"));
    setWindowTitle(QStringLiteral("Exclusão de Histórico"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grbPeriodo = new QGroupBox(QStringLiteral("Período"), this);
    grbPeriodo->setObjectName(QStringLiteral("grbPeriodo"));
    medDataInicial = new MaskEdit(QStringLiteral("99/99/9999"), grbPeriodo);
    medDataInicial->setObjectName(QStringLiteral("medDataInicial"));
    medDataFinal = new MaskEdit(QStringLiteral("99/99/9999"), grbPeriodo);
    medDataFinal->setObjectName(QStringLiteral("medDataFinal"));
    for (MaskEdit *m : {medDataInicial, medDataFinal}) {
        m->setFixedWidth(100);
        // Sends the focus events of both dates through eventFilter, which checks each date as the
        // user leaves it.
        m->installEventFilter(this);
    }
    auto *lblA = new QLabel(QStringLiteral("a"), grbPeriodo);
    lblA->setObjectName(QStringLiteral("lblA"));
    auto *gp = new QHBoxLayout(grbPeriodo);
    gp->addWidget(medDataInicial);
    gp->addWidget(lblA);
    gp->addWidget(medDataFinal);
    gp->addStretch();

    bbtConfirma = new QPushButton(QStringLiteral("C&onfirma"), this);
    bbtConfirma->setObjectName(QStringLiteral("bbtConfirma"));
    bbtConfirma->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbtConfirma->setAutoDefault(false);
    connect(bbtConfirma, &QPushButton::clicked, this, &TfrmExclusaoHistChaves::Confirma);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bbtCancelar->setAutoDefault(false);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtConfirma);
    botoes->addWidget(bbtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbPeriodo);
    layout->addLayout(botoes);
    setTabOrder(medDataInicial, medDataFinal);
    setTabOrder(medDataFinal, bbtConfirma);
    setTabOrder(bbtConfirma, bbtCancelar);
    adjustSize();
    // Fixed only after adjustSize, so the size kept is the one the finished layout asks for.
    setFixedSize(size());
    medDataInicial->setFocus();
}

bool TfrmExclusaoHistChaves::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a date that is typed but not valid: the message, and the focus stays. The box
    // that says so takes the focus too; that departure is not checked again.
    static bool validando = false;
    // The flag is static, so it is shared by all instances of the dialog; it must be cleared after
    // the check or no later departure would be validated.
    if (event->type() == QEvent::FocusOut && !validando) {
        auto *edit = qobject_cast<MaskEdit *>(watched);
        const auto *fe = static_cast<QFocusEvent *>(event);
        // A context menu or a switch to another window is not leaving the field. A blank date may
        // be left, so the user can move freely; Confirma refuses it later. A hidden dialog checks
        // nothing, which spares the user a message while it closes.
        if (edit && fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason
            && !edit->isBlank() && isVisible()) {
            validando = true;
            fgValidaDataEdit(edit);
            validando = false;
        }
    }
    // The event still goes on to the field, which needs it to finish losing the focus.
    return QDialog::eventFilter(watched, event);
}

// Enter presses the focused button, or else moves on like Tab: from the first date to the second,
// then to "Confirma". The event is accepted here and never reaches QDialog's own handling of
// Enter.
void TfrmExclusaoHistChaves::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *botao = qobject_cast<QAbstractButton *>(focusWidget()))
            botao->click();
        else
            focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);   // Esc closes
}

// Checks in order that both dates are present, that both are valid, and only then deletes. Any
// failure returns with the dialog still open and the typed dates in place.
void TfrmExclusaoHistChaves::Confirma()
{
    if (medDataInicial->isBlank() || medDataFinal->isBlank()) {
        fgMostraMensagem(QStringLiteral("É necessário informar o período completo para exclusão do histórico !!"),
                         QStringLiteral("Atenção !!"), 3);
        (medDataInicial->isBlank() ? medDataInicial : medDataFinal)->setFocus();
        return;
    }
    // Checked again because Enter or a click can arrive here without a focus check having passed.
    // An invalid first date stops the test, so only one message appears.
    if (!fgValidaDataEdit(medDataInicial) || !fgValidaDataEdit(medDataFinal))
        return;
    // The format must match the 99/99/9999 mask of the fields: 05/03/2024 is read as 5 March.
    const QDate inicio = QDate::fromString(medDataInicial->text(), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(medDataFinal->text(), QStringLiteral("dd/MM/yyyy"));
    try {
        fgExcluiHistoricoChaves(IsnImovel, inicio, fim);
    } catch (const std::exception &e) {
        // Logged before the message, so the record exists while the box is still waiting for the
        // user.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 2);
        return;
    }
    // Accepted is what makes the history window reload; it is also given when the period held no
    // movements.
    accept();
}
