/*
 * Prints a list of receipts, statements, properties or service invoices on a chosen pre-printed
 * form, through a three-page dialog. Showing the window fills the form choice for its mode, so the
 * caller sets Modo and the list beforehand. Starting the print checks the list, then one loop puts
 * each document into a single loaded form, prints it, asks whether it came out right when the form
 * wants that, and numbers it. The loop runs inside the button's click, so Cancel, closing and the
 * answers reach it through shared flags and a local event loop.
 */
#include "finance/preprinted/preprinted_window.h"

#include "finance/preprinted/text_printer.h"

#include "core/contracts/lookups_contracts.h"
#include "core/forms/combo_helpers.h"
#include "core/services/data_module.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "properties/tools/property_tools.h"
#include "properties/tree/result_tree.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kAtencao = QStringLiteral("Atenção !!");

// The documents of a run: how each becomes the document in hand (nullptr: passed over).
struct DocumentoPre
{
    // Runs just before its document prints and receives the run's one form object, so any loading
    // done inside is put off until that document's turn.
    std::function<void(clPreImpresso &)> define;
};

// Default prompt for the invoice date, starting at the server's date. Cancelling gives nullopt,
// which the caller takes as a reason to stop before anything prints.
std::optional<QDate> pedeDataNotaPadrao(QWidget *dono)
{
    QDialog d(dono);
    d.setObjectName(QStringLiteral("dlgDataNotaFiscal"));
    d.setWindowTitle(QStringLiteral("Data de emissão da nota fiscal"));
    auto *lay = new QVBoxLayout(&d);
    auto *data = new QDateEdit(fgPegaDataServidor(), &d);
    data->setObjectName(QStringLiteral("edtDataNota"));
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lay->addWidget(data);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    lay->addWidget(botoes);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return data->date();
}

} // namespace

// Builds the pages and connects the buttons, but loads no data: Modo is still to be set by the
// caller, and the form list depends on it.
TfrmImpressaoPreImpressos::TfrmImpressaoPreImpressos(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImpressaoPreImpressos"));
    setWindowTitle(QStringLiteral("Impressão de pré-impressos"));
    auto *raiz = new QVBoxLayout(this);
    ntbkAux = new QStackedWidget(this);
    ntbkAux->setObjectName(QStringLiteral("ntbkAux"));
    raiz->addWidget(ntbkAux);

    // Page "PreImp": the choice of the form.
    pgPreImp = new QWidget(ntbkAux);
    pgPreImp->setObjectName(QStringLiteral("PreImp"));
    auto *l1 = new QVBoxLayout(pgPreImp);
    grbPreImp = new QGroupBox(QStringLiteral("Escolha o pré-impresso para impressão"), pgPreImp);
    grbPreImp->setObjectName(QStringLiteral("grbPreImp"));
    auto *lg = new QVBoxLayout(grbPreImp);
    cbbPreImp = new QComboBox(grbPreImp);
    cbbPreImp->setObjectName(QStringLiteral("cbbPreImp"));
    cbbPreImp->setMinimumWidth(360);
    lg->addWidget(cbbPreImp);
    l1->addWidget(grbPreImp);
    bbtImprimir = new QPushButton(QStringLiteral("Iniciar impressão"), pgPreImp);
    bbtImprimir->setObjectName(QStringLiteral("bbtImprimir"));
    // Stays disabled until cbbPreImpChange finds a form with a key above 0 in the combo.
    bbtImprimir->setEnabled(false);
    auto *lb1 = new QHBoxLayout;
    lb1->addStretch();
    lb1->addWidget(bbtImprimir);
    l1->addLayout(lb1);
    l1->addStretch();
    ntbkAux->addWidget(pgPreImp);

    // Page "Msg": was the document printed right?
    pgMsg = new QWidget(ntbkAux);
    pgMsg->setObjectName(QStringLiteral("Msg"));
    auto *l2 = new QVBoxLayout(pgMsg);
    lbMsg = new QLabel(QStringLiteral("Documento foi impresso corretamente ?"), pgMsg);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setAlignment(Qt::AlignCenter);
    QFont forte = lbMsg->font();
    forte.setBold(true);
    lbMsg->setFont(forte);
    l2->addWidget(lbMsg);
    auto *grade = new QHBoxLayout;
    bbtSimProximo = new QPushButton(QStringLiteral("Sim - Próximo"), pgMsg);
    bbtSimProximo->setObjectName(QStringLiteral("bbtSimProximo"));
    BitBtn1 = new QPushButton(QStringLiteral("Sim - Encerrar"), pgMsg);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Não - Reimprimir"), pgMsg);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Não - Encerrar"), pgMsg);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *b : {bbtSimProximo, BitBtn1, BitBtn2, BitBtn3})
        grade->addWidget(b);
    l2->addLayout(grade);
    l2->addStretch();
    ntbkAux->addWidget(pgMsg);

    // Page "Imprimindo": progress and the way out.
    pgImprimindo = new QWidget(ntbkAux);
    pgImprimindo->setObjectName(QStringLiteral("Imprimindo"));
    auto *l3 = new QVBoxLayout(pgImprimindo);
    lbImp = new QLabel(QStringLiteral("Documentos estão sendo impressos . Aguarde !!"), pgImprimindo);
    lbImp->setObjectName(QStringLiteral("lbImp"));
    lbImp->setAlignment(Qt::AlignCenter);
    lbImp->setFont(forte);
    l3->addWidget(lbImp);
    prgbProg = new QProgressBar(pgImprimindo);
    prgbProg->setObjectName(QStringLiteral("prgbProg"));
    prgbProg->setValue(0);
    l3->addWidget(prgbProg);
    bbtCancelar = new QPushButton(QStringLiteral("Cancelar impressão"), pgImprimindo);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    auto *lb3 = new QHBoxLayout;
    lb3->addStretch();
    lb3->addWidget(bbtCancelar);
    l3->addLayout(lb3);
    l3->addStretch();
    ntbkAux->addWidget(pgImprimindo);

    // The blinking labels.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Neither timer starts here; MostraPagina starts the one that belongs to the visible page and
    // stops the other.
    Timer1->setInterval(1000);
    tmImprimindo = new QTimer(this);
    tmImprimindo->setObjectName(QStringLiteral("tmImprimindo"));
    tmImprimindo->setInterval(1000);
    // A label that blinks keeps its place, so nothing below it moves.
    for (QLabel *l : {lbMsg, lbImp}) {
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
    }
    // The question blinks in colour and never leaves the page: a page of four answers with no
    // question is no page to answer.
    connect(Timer1, &QTimer::timeout, this, [this] { destacaPergunta(!lbMsg->property("destaque").toBool()); });
    // Toggling on isVisible works because this timer runs while its own page is shown; on a hidden
    // page the label would report itself invisible at every tick.
    connect(tmImprimindo, &QTimer::timeout, this, [this] { lbImp->setVisible(!lbImp->isVisible()); });

    connect(cbbPreImp, &QComboBox::currentIndexChanged, this, [this] { cbbPreImpChange(); });
    connect(bbtImprimir, &QPushButton::clicked, this, [this] { bbtImprimirClick(); });
    connect(bbtSimProximo, &QPushButton::clicked, this, [this] { Responde(SimProximo); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Responde(SimEncerrar); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Responde(NaoReimprimir); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Responde(NaoEncerrar); });
    connect(bbtCancelar, &QPushButton::clicked, this, [this] { bbtCancelarClick(); });

    // Push buttons in a QDialog are auto-default, so Enter could press one that was not chosen,
    // such as an answer about a printed document.
    for (QPushButton *b : {bbtImprimir, bbtSimProximo, BitBtn1, BitBtn2, BitBtn3, bbtCancelar})
        b->setAutoDefault(false);
    setTabOrder(cbbPreImp, bbtImprimir);
    setTabOrder(bbtSimProximo, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    ntbkAux->setCurrentWidget(pgPreImp);
    resize(520, 150);
}

TfrmImpressaoPreImpressos::~TfrmImpressaoPreImpressos() = default;

// Gives the PRE_TIP_REP by which the form list is filtered. An unknown mode gives 0, which is none
// of the four named kinds.
int TfrmImpressaoPreImpressos::TipoDocumentoModo(int modo)
{
    switch (modo) {
    case ModoRecibos: return tipo_documento_pre::Recibo;
    case ModoPrestacoes: return tipo_documento_pre::PrestacaoContas;
    case ModoImoveis: return tipo_documento_pre::SeguroIncendio;
    case ModoNotas: return tipo_documento_pre::NotaFiscal;
    default: return 0;
    }
}

// Identifies the page by its object name: "PreImp", "Msg" or "Imprimindo". Renaming a page in the
// constructor changes this result.
QString TfrmImpressaoPreImpressos::PaginaAtual() const
{
    return ntbkAux->currentWidget() ? ntbkAux->currentWidget()->objectName() : QString();
}

void TfrmImpressaoPreImpressos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown again in the middle of a run, for instance after being minimized;
    // reloading the combo then would disturb the choice being printed.
    if (!m_executando)
        FormActivate();
}

void TfrmImpressaoPreImpressos::FormActivate()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select PRE_ISN, PRE_DES from TAB_PRE Where PRE_TIP_REP = :pPreTipRep      Order by PRE_DES "));
        q->param(QStringLiteral("pPreTipRep")) = TipoDocumentoModo(Modo);
        fgCarregaCombo(*q, cbbPreImp, 7, 0);
    } catch (const std::exception &e) {
        fgMostraErroBDE(e, 3);
    }
    // Called directly so that the print button matches the combo even when the query failed or the
    // refill raised no change signal.
    cbbPreImpChange();
}

void TfrmImpressaoPreImpressos::cbbPreImpChange()
{
    bbtImprimir->setEnabled(fgPegaChaveCombo(cbbPreImp) > 0);
}

// The label's "destaque" property holds the blink state that the timer reads back and inverts. The
// colours start from the window's palette each time, so switching the highlight off restores the
// normal text colour.
void TfrmImpressaoPreImpressos::destacaPergunta(bool destaque)
{
    lbMsg->setProperty("destaque", destaque);
    QPalette cores = palette();
    if (destaque)
        cores.setColor(QPalette::WindowText, cores.color(QPalette::Highlight));
    lbMsg->setPalette(cores);
}

// Every page change of a run goes through here, keeping timers, labels and focus in step with the
// page.
void TfrmImpressaoPreImpressos::MostraPagina(QWidget *pagina)
{
    ntbkAux->setCurrentWidget(pagina);
    // Blinking may have stopped halfway, so both labels go back to visible and unhighlighted
    // before a timer starts again.
    lbMsg->setVisible(true);
    destacaPergunta(false);
    lbImp->setVisible(true);
    if (pagina == pgMsg)
        Timer1->start();
    else
        Timer1->stop();
    if (pagina == pgImprimindo)
        tmImprimindo->start();
    else
        tmImprimindo->stop();
    if (pagina == pgMsg)
        bbtSimProximo->setFocus();
    else if (pagina == pgImprimindo)
        bbtCancelar->setFocus();
    else
        cbbPreImp->setFocus();
}

// Stores the answer before ending the wait, since AguardaResposta reads it as soon as its loop
// returns. Without a wait in progress m_espera is null and only the flags change.
void TfrmImpressaoPreImpressos::Responde(int resposta)
{
    m_resposta = resposta;
    m_respondido = true;
    if (m_espera)
        m_espera->quit();
}

// Just raises a flag and ends a pending wait. A document already being printed is finished first;
// ImprimeLista looks at the flag before the next one.
void TfrmImpressaoPreImpressos::bbtCancelarClick()
{
    m_parar = true;
    if (m_espera)
        m_espera->quit();
}

void TfrmImpressaoPreImpressos::closeEvent(QCloseEvent *event)
{
    // The run has to be told to stop before the dialog closes, otherwise its wait for an answer
    // would go on behind a hidden window.
    bbtCancelarClick();
    QDialog::closeEvent(event);
}

// Esc arrives here without a close event, so the cancel is repeated. Raising the flag twice does
// no harm.
void TfrmImpressaoPreImpressos::reject()
{
    bbtCancelarClick();
    QDialog::reject();
}

// Shows the question and blocks until an answer, a cancel or a close. Returns the answer's code,
// or 0 when the wait ended without one, which ImprimeLista treats like "Não - Encerrar".
int TfrmImpressaoPreImpressos::AguardaResposta()
{
    // The previous document's answer must be cleared first, or the test below would skip the wait
    // and reuse it.
    m_respondido = false;
    m_resposta = 0;
    MostraPagina(pgMsg);
    // A local event loop: the buttons, the cancel key and the timers keep working.
    QEventLoop espera;
    m_espera = &espera;
    // quit() has no effect on a loop that is not running yet, so a stop requested earlier is
    // tested here instead of being waited for.
    if (!m_respondido && !m_parar)
        espera.exec();
    // The loop lives on this stack frame; clearing the pointer keeps later clicks from calling
    // quit() on a destroyed object.
    m_espera = nullptr;
    return m_respondido ? m_resposta : 0;
}

// Checks the whole list before the first sheet prints, so one refused receipt stops the run. The
// first failing receipt shows its message and ends the check; null entries are skipped.
bool TfrmImpressaoPreImpressos::ConfereRecibos()
{
    for (const TRegRecibo *r : Recibos) {
        if (!r)
            continue;
        // Blocked or cancelled (status 4) receipts are refused whatever the permissions; paid ones
        // (status 5) and tenants in arrears can be let through by PermitePagos and
        // PermiteAtrasados.
        if (r->Bloqueado || r->Status == 4) {
            fgMostraMensagem(QStringLiteral("Impressão não pode ser executada devido haver recibos") + u'\r'
                                 + QStringLiteral("bloqueados ou cancelados na consulta atual !!"),
                             kAtencao, 3);
            return false;
        }
        if (!PermitePagos && r->Status == 5) {
            fgMostraMensagem(QStringLiteral("Impressão não pode ser executada devido haver recibos ") + u'\r'
                                 + QStringLiteral("quitados na consulta atual !!"),
                             kAtencao, 3);
            return false;
        }
        // The permission is tested first, which spares the arrears lookup for each receipt when
        // late tenants are accepted.
        if (!PermiteAtrasados && fgHaContasAtrasadasContrato(r->Contrato, r->Vencimento.startOfDay())) {
            fgMostraMensagem(QStringLiteral("Impressão não pode ser executada devido haver inquilinos") + u'\r'
                                 + QStringLiteral("com contas em atraso na consulta atual !!"),
                             kAtencao, 3);
            return false;
        }
    }
    return true;
}

// Looks at ticked invoices alone, so an unticked one with a zero total or an existing number does
// not hold up the rest.
bool TfrmImpressaoPreImpressos::ConfereNotas()
{
    for (const ItemNotaFiscal &item : Notas) {
        if (!item.marcado || !item.nota)
            continue;
        if (item.nota->Total.isZero() || item.nota->NumeroNF > 0) {
            fgMostraMensagem(QStringLiteral("Impressão não pode ser executada devido haver registros zerados ") + u'\r'
                                 + QStringLiteral("ou já vinculados a Notas Fiscais impressas !!"),
                             kAtencao, 3);
            return false;
        }
    }
    return true;
}

void TfrmImpressaoPreImpressos::bbtImprimirClick()
{
    // The run processes events while it prints, so a second click can arrive here before the first
    // has returned.
    if (m_executando)
        return;
    if (fgPegaChaveCombo(cbbPreImp) <= 0) {
        fgMostraMensagem(QStringLiteral("É necessário informar o pré-impresso para impressão !!"), kAtencao, 3);
        return;
    }
    if (Modo == ModoRecibos) {
        bool ok = false;
        try {
            ok = ConfereRecibos();
        } catch (const std::exception &e) {
            fgMostraErroBDE(e, 3);
        }
        // A refused receipt list closes the window, and so does an error during the check, because
        // ok is still false then. A refused invoice list leaves the window open instead.
        if (!ok) {
            Timer1->stop();
            tmImprimindo->stop();
            done(QDialog::Rejected);
            return;
        }
    }
    if (Modo == ModoNotas) {
        if (!ConfereNotas())
            return;
        // An invalid date means none was typed, and Numera then uses the server's date. Clearing
        // it keeps the date of an earlier run from being reused.
        m_dataNota = QDate();
        if (gPr2TipDigDatNf) {
            // A caller can supply PedeDataNotaFiscal to replace the default dialog; both signal a
            // missing date with an empty optional.
            const std::optional<QDate> data = PedeDataNotaFiscal ? PedeDataNotaFiscal() : pedeDataNotaPadrao(this);
            if (!data || !data->isValid()) {
                fgMostraMensagem(QStringLiteral("Data não informada !!"), QStringLiteral("Processo interrompido !!"), 3);
                return;
            }
            m_dataNota = *data;
        }
    }
    ImprimeLista();
}

void TfrmImpressaoPreImpressos::EncerraExecucao()
{
    prgbProg->setValue(0);
    MostraPagina(pgPreImp);
}

// Lays out all fields of the document in hand on a fresh page and prints it. False makes
// ImprimeLista stop before the document is numbered.
bool TfrmImpressaoPreImpressos::ImprimeDocumento()
{
    TImprime imp(m_pre->PRE_QTD_LIN);
    for (const auto &campo : m_pre->Campos) {
        // The texts belong to the document just defined, so they are computed anew for each one;
        // the field objects are shared by the whole run.
        campo->CalculaTextos();
        // Constants come straight from the form definition and have their accents folded here;
        // special fields already arrive folded.
        const QString texto = campo->CPI_TIP_CAMPO == 1 ? fgRemoveAcentos(campo->TextoImpressao()) : campo->TextoImpressao();
        imp.AdicionaTexto(texto, campo->CPI_NUM_LIN, campo->CPI_NUM_COL, m_pre->PRE_QTD_COL, campo->CPI_TIP_ALIN == 1,
                          QStringLiteral(" "), campo->LarguraImpressao(), true);
    }
    return imp.ImprimeTextos();
}

void TfrmImpressaoPreImpressos::ImprimeLista()
{
    // A cancel or close made while nothing was printing leaves m_parar set, which would end this
    // run before its first document.
    m_parar = false;
    m_respondido = false;
    int contador = 0;
    MostraPagina(pgImprimindo);

    // The documents of the mode, in their order.
    std::vector<DocumentoPre> documentos;
    switch (Modo) {
    case ModoImoveis:
        if (ArvoreImoveis)
            for (int i = 0; i < ArvoreImoveis->topLevelItemCount(); ++i) {
                clImovel *imovel = fgImovelNo(ArvoreImoveis->topLevelItem(i));
                documentos.push_back(
                    {imovel ? std::function<void(clPreImpresso &)>([imovel](clPreImpresso &p) { p.DefineImovel(imovel); })
                            : nullptr});
            }
        break;
    case ModoRecibos:
        for (TRegRecibo *r : Recibos)
            documentos.push_back({r ? std::function<void(clPreImpresso &)>([r](clPreImpresso &p) {
                // The billing address and the administration contract are loaded when the
                // receipt's turn comes, so a cancelled run does not load them for the remaining
                // receipts.
                fgCarregaTipoEnderecoCobranca(*r);
                fgCarregaEnderecoCobranca(*r);
                fgCarregaContratoAdministracao(*r);
                p.DefineRecibo(r);
            })
                                    : nullptr});
        break;
    case ModoPrestacoes:
        for (TRegPrestacaoContas *pc : Prestacoes)
            documentos.push_back(
                {pc ? std::function<void(clPreImpresso &)>([pc](clPreImpresso &p) { p.DefinePrestacaoContas(pc); }) : nullptr});
        break;
    case ModoNotas:
        for (const ItemNotaFiscal &item : Notas) {
            TRegNotaFiscal *nf = item.marcado ? item.nota : nullptr;
            documentos.push_back(
                {nf ? std::function<void(clPreImpresso &)>([nf](clPreImpresso &p) { p.DefineNotaFiscal(nf); }) : nullptr});
        }
        break;
    default:
        break;
    }
    const int total = int(documentos.size());
    if (total == 0) {
        EncerraExecucao();
        return;
    }

    // One form object serves all documents; only the document in hand changes between prints.
    m_pre = std::make_unique<clPreImpresso>();
    if (!m_pre->Carrega(fgPegaChaveCombo(cbbPreImp))) {
        fgMostraMensagem(QStringLiteral("Erro inicializando valores p/o pré-impresso escolhido !!"), kAtencao, 3);
        m_pre.reset();
        EncerraExecucao();
        return;
    }

    // From here until the cleanup below, new print clicks are ignored and showing the window does
    // not reload the form list.
    m_executando = true;
    prgbProg->setMaximum(total);
    prgbProg->setValue(0);
    int indice = 0;
    try {
        // indice is the position in the list and contador the number of documents done; skipped
        // entries advance indice alone.
        while (contador <= total - 1 && indice < total) {
            // Lets a pending click on Cancel, a close or a timer tick be handled between
            // documents, since this loop otherwise holds the interface thread.
            QCoreApplication::processEvents();
            if (m_parar) {
                m_parar = false;
                break;
            }
            if (!documentos[indice].define) {
                ++indice;
                continue;
            }
            documentos[indice].define(*m_pre);
            if (!ImprimeDocumento())
                break;
            // Without confirmation, a successful print is enough for the document to be numbered.
            if (m_pre->PRE_TIP_CONF_IMP != 1) {
                Numera(indice);
                ++contador;
                ++indice;
                prgbProg->setValue(contador);
                continue;
            }
            const int resposta = AguardaResposta();
            ++contador;
            if (resposta == SimProximo) {
                Numera(indice);
                ++indice;
                prgbProg->setValue(contador);
                MostraPagina(pgImprimindo);
            } else if (resposta == SimEncerrar) {
                Numera(indice);
                break;
            } else if (resposta == NaoReimprimir) {
                // Undoes the increment above and leaves indice alone, so the same document prints
                // again: at the first one contador goes 0, 1, 0. No number has been claimed for
                // the rejected sheet.
                --contador;
                MostraPagina(pgImprimindo);
            } else {
                // "Não - Encerrar", the cancel button or the window closing.
                m_parar = false;
                break;
            }
        }
    } catch (const std::exception &e) {
        // A failure in loading, printing or numbering ends the run, and the cleanup below still
        // brings the window back to the choice of form.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 4);
    }
    m_executando = false;
    m_pre.reset();
    EncerraExecucao();
}

// Gives the printed document its running number and records it. Called after a print that
// succeeded and, where the form asks, was confirmed, so spoiled sheets use up no number.
void TfrmImpressaoPreImpressos::Numera(int indice)
{
    // Numbering applies to forms whose PRE_TIP_SEQ is 1; insurance certificates of properties are
    // left out even then.
    if (!m_pre || m_pre->PRE_TIP_SEQ != 1 || Modo == ModoImoveis)
        return;
    // Just one of the two gets filled: repIsn for a receipt or statement, nota for an invoice.
    // They lead to different rows further down.
    int repIsn = 0;
    TRegNotaFiscal *nota = nullptr;
    if (Modo == ModoRecibos && indice < int(Recibos.size()) && Recibos[indice])
        repIsn = Recibos[indice]->Isn;
    else if (Modo == ModoPrestacoes && indice < int(Prestacoes.size()) && Prestacoes[indice])
        repIsn = Prestacoes[indice]->Isn;
    else if (Modo == ModoNotas && indice < int(Notas.size()))
        nota = Notas[indice].nota;
    if (repIsn <= 0 && !nota)
        return;
    // An invoice keeps the number it has; the same record listed twice in a run is numbered once.
    if (nota && nota->NumeroNF > 0)
        return;

    const int preIsn = m_pre->PRE_ISN;
    // The counter, the TAB_NPI row and the invoice's own row change in one transaction, so the
    // counter does not advance on its own when a later statement fails.
    OwnedTransaction tx(DM_GER->DB);
    PoolQuery q;
    // The running number is claimed by moving the counter first, so two workstations
    // printing with the same form never get the same number.
    q->sql(QStringLiteral("UPDATE TAB_PRE SET PRE_NUM_SEQ = COALESCE(PRE_NUM_SEQ, 0) + 1 WHERE PRE_ISN = :pPreIsn"));
    q->param(QStringLiteral("pPreIsn")) = preIsn;
    q->execSql();
    q->clearParams();
    q->sql(QStringLiteral("SELECT PRE_NUM_SEQ FROM TAB_PRE WHERE PRE_ISN = :pPreIsn"));
    q->param(QStringLiteral("pPreIsn")) = preIsn;
    q->open();
    const int proximo = q->field(QStringLiteral("PRE_NUM_SEQ")).asInteger();
    // The counter holds the next number to give out. If it was 41, the update makes it 42, proximo
    // reads 42 and this document gets 41.
    const int numero = proximo - 1;
    q->close();
    q->clearParams();
    if (nota) {
        const QDate emissao = m_dataNota.isValid() ? m_dataNota : fgPegaDataServidor();
        fgInsereComNovoIsn(QStringLiteral("NPI"), [&](int isn) {
            PoolQuery ins;
            ins->sql(QStringLiteral("INSERT INTO TAB_NPI (NPI_ISN, PRE_ISN, INF_ISN, NPI_NUM) "
                                    "VALUES (:pNpiIsn, :pPreIsn, :pInfIsn, :pNpiNum)"));
            ins->param(QStringLiteral("pNpiIsn")) = isn;
            ins->param(QStringLiteral("pPreIsn")) = preIsn;
            ins->param(QStringLiteral("pInfIsn")) = nota->Isn;
            ins->param(QStringLiteral("pNpiNum")) = numero;
            ins->execSql();
        });
        q->sql(QStringLiteral("UPDATE TAB_INF SET INF_NUM_NF = :pNum, INF_DAT_EMI_NF = :pData WHERE INF_ISN = :pInfIsn"));
        q->param(QStringLiteral("pNum")) = numero;
        q->param(QStringLiteral("pData")) = emissao;
        q->param(QStringLiteral("pInfIsn")) = nota->Isn;
        q->execSql();
        // The list's record is updated along with the table, so a further print attempt in this
        // window finds the number and ConfereNotas refuses it.
        nota->NumeroNF = numero;
        nota->DataEmissao = emissao;
    } else {
        // A receipt or statement keeps a single number: printing it again with number 57 removes
        // its row for 41.
        q->sql(QStringLiteral("DELETE FROM TAB_NPI WHERE REP_ISN = :pRepIsn AND NPI_NUM <> :pNpiNum"));
        q->param(QStringLiteral("pRepIsn")) = repIsn;
        q->param(QStringLiteral("pNpiNum")) = numero;
        q->execSql();
        q->clearParams();
        q->sql(QStringLiteral("UPDATE TAB_NPI SET PRE_ISN = :pPreIsn WHERE REP_ISN = :pRepIsn AND NPI_NUM = :pNpiNum"));
        q->param(QStringLiteral("pPreIsn")) = preIsn;
        q->param(QStringLiteral("pRepIsn")) = repIsn;
        q->param(QStringLiteral("pNpiNum")) = numero;
        // No updated row means this number is not yet recorded for the document, so it is
        // inserted; otherwise the existing row has just been pointed at this form.
        if (q->execSql() == 0)
            fgInsereComNovoIsn(QStringLiteral("NPI"), [&](int isn) {
                PoolQuery ins;
                ins->sql(QStringLiteral("INSERT INTO TAB_NPI (NPI_ISN, PRE_ISN, REP_ISN, NPI_NUM) "
                                        "VALUES (:pNpiIsn, :pPreIsn, :pRepIsn, :pNpiNum)"));
                ins->param(QStringLiteral("pNpiIsn")) = isn;
                ins->param(QStringLiteral("pPreIsn")) = preIsn;
                ins->param(QStringLiteral("pRepIsn")) = repIsn;
                ins->param(QStringLiteral("pNpiNum")) = numero;
                ins->execSql();
            });
    }
    tx.commit();
    // The form is not reloaded between documents, so its copy of the counter is moved along with
    // the table's.
    m_pre->PRE_NUM_SEQ = proximo;
}

// Registers the window as a property tool that prints for the tree in the request. This has to run
// before the tool is asked for.
void fgRegistraImpressaoPreImpressos()
{
    fgRegistraFerramentaImoveis(QStringLiteral("TfrmImpressaoPreImpressos"), [](const PedidoAbreFerramentaImoveis &p) {
        TfrmImpressaoPreImpressos janela(p.dono);
        // Mode and tree are set before exec(), because showing the window already loads the forms
        // of that mode.
        janela.Modo = TfrmImpressaoPreImpressos::ModoImoveis;
        janela.ArvoreImoveis = p.arvore;
        janela.exec();
        return false;
    });
}
