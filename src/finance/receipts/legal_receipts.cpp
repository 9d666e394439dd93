/*
 * Issues new legal receipts for the account lines selected in a list owned by another window. The
 * start button checks the selection, the rates and the due date, opens the transaction, has the
 * old receipts cancelled and their accounts freed, and then calls the receipt engine with the same
 * keys. The two steps share the keys in m_contas and the transaction behind m_transacao. The
 * freeing has to come first, because the engine passes over accounts that lie on a cancelled
 * receipt.
 */
#include "finance/receipts/legal_receipts.h"

#include "core/dates/dates.h"
#include "core/services/bound_key_lists.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/session.h"
#include "finance/receipts/receipt_engine.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/format/date_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// The period the engine is given: with selection kind 99 it reads no period.
const QDate kPeriodoReciboJuridico(1998, 1, 1);
constexpr int kSelecaoReciboJuridico = 99;
constexpr int kEventoReciboJuridico = 7005;

QLineEdit *taxaReciboJuridico(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // Eight characters hold the longest text the validator takes: three digits, a separator and
    // four decimals, as in "100,0000".
    e->setMaxLength(8);
    e->setMaximumWidth(90);
    e->setAlignment(Qt::AlignRight);
    // Either separator passes, and so does an empty text, because both rates are optional. What
    // was typed still has to parse in leTaxa.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}([.,][0-9]{0,4})?")), e));
    return e;
}

} // namespace

TfrmGeracaoRecibosJuridico::TfrmGeracaoRecibosJuridico(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGeracaoRecibosJuridico"));
    setWindowTitle(QStringLiteral("Geração Rec. de Cobrança Jurídico"));
    auto *raiz = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    medNovaMulta = taxaReciboJuridico("medNovaMulta", this);
    medNovoJuros = taxaReciboJuridico("medNovoJuros", this);
    medVenc = new MaskEdit(QStringLiteral("99/99/9999"), this);
    medVenc->setObjectName(QStringLiteral("medVenc"));
    medVenc->setMaximumWidth(90);
    const auto linha = [&](int l, const QString &rotulo, QWidget *campo, bool porcento) {
        auto *r = new QLabel(rotulo, this);
        r->setBuddy(campo);
        g->addWidget(r, l, 0);
        g->addWidget(campo, l, 1);
        if (porcento)
            g->addWidget(new QLabel(QStringLiteral("%"), this), l, 2);
    };
    linha(0, QStringLiteral("multa diferenciada"), medNovaMulta, true);
    linha(1, QStringLiteral("Juros diferenciado"), medNovoJuros, true);
    linha(2, QStringLiteral("Vencimento"), medVenc, false);
    g->setColumnStretch(3, 1);
    raiz->addLayout(g);
    raiz->addStretch(1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btIniciar = new QPushButton(QStringLiteral("&Iniciar geração"), this);
    btIniciar->setObjectName(QStringLiteral("btIniciar"));
    btIniciar->setToolTip(QStringLiteral("Dá início ao processo de geração dos recibos de cobrança"));
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    // Enter means nothing here: no button answers it.
    for (QPushButton *b : {btIniciar, btFechar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    // The result is dropped and the window stays open either way. A second click on the same lines
    // cancels the receipts just generated and issues others.
    connect(btIniciar, &QPushButton::clicked, this, [this] { btIniciarClick(); });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
}

// Without a list the answer is empty, which btIniciarClick treats like no selection.
QVector<int> TfrmGeracaoRecibosJuridico::ContasSelecionadas() const
{
    QVector<int> chaves;
    if (!lsvContas)
        return chaves;
    for (int i = 0; i < lsvContas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvContas->topLevelItem(i);
        if (item->isSelected())
            chaves.append(item->data(0, kPapelChaveConta).toInt());
    }
    return chaves;
}

// The first update needs the links between accounts and receipts that the second one clears, so
// their order is fixed. With accounts 10 and 11 on receipt 7 and just 10 selected, receipt 7 is
// cancelled and both accounts are freed, but m_contas holds 10 alone and the engine leaves 11
// without a receipt.
bool TfrmGeracaoRecibosJuridico::DesvinculaContas()
{
    m_contas = ContasSelecionadas();
    // At least one placeholder, since an empty "in ()" is not valid SQL on common databases.
    const int n = std::max(1, int(m_contas.size()));
    const QString lista = fgParametrosListaChaves(QStringLiteral("pConta"), n);
    try {
        PoolQuery q;
        // Every receipt that holds a selected account is cancelled ...
        q->sql(QStringLiteral(" Update tab_rep set rep_sta = 4 where rep_isn in (select distinct rep_isn from tab_cco where cco_isn in (")
               + lista + QStringLiteral(") ) "));
        fgAtribuiListaChaves(*q, QStringLiteral("pConta"), m_contas, n);
        q->execSql();
        // ... and every account on those receipts is freed, so none stays on a cancelled
        // receipt, which the engine would never select again.
        q->sql(QStringLiteral(" Update tab_cco set rep_isn = null where cco_isn in (") + lista
               + QStringLiteral(") or rep_isn in (select rep_isn from tab_rep where rep_sta = 4 and rep_isn in "
                                "(select rep_isn from tab_cco where cco_isn in (")
               + lista + QStringLiteral("))) "));
        fgAtribuiListaChaves(*q, QStringLiteral("pConta"), m_contas, n);
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        // The event is written after the run's own transaction has gone.
        if (m_transacao)
            m_transacao->rollback();
        fgRegistraFalha(QStringLiteral(" Erro tratando contas do procedimento .. "),
                        QStringLiteral("Erro tratando contas do procedimento .."), QString::fromUtf8(e.what()));
        return false;
    }
}

// An empty field gives zero and counts as valid; the engine reads zero as "no special rate" and
// keeps the contract's. After a text that does not parse, taxa is zero as well and the field gets
// the focus.
bool TfrmGeracaoRecibosJuridico::leTaxa(QLineEdit *campo, Currency &taxa)
{
    const QString texto = campo->text().trimmed();
    taxa = Currency();
    if (texto.isEmpty())
        return true;
    const auto lida = Currency::parse(texto);
    if (!lida) {
        ui::showMessage(QStringLiteral("'%1' não é um valor válido").arg(texto), QStringLiteral("Atenção !!"),
                        ui::Icon::Error);
        campo->setFocus();
        return false;
    }
    taxa = *lida;
    return true;
}

bool TfrmGeracaoRecibosJuridico::btIniciarClick()
{
    // What the user typed is checked before anything is written.
    if (ContasSelecionadas().isEmpty()) {
        ui::showMessage(QStringLiteral("É necessário selecionar pelo menos uma conta da listagem !!"),
                        QStringLiteral("Atenção !!"), ui::Icon::Information);
        return false;
    }
    Currency multa, juros;
    if (!leTaxa(medNovaMulta, multa) || !leTaxa(medNovoJuros, juros))
        return false;
    if (!fgValidaDataEdit(medVenc))
        return false;
    const QDate vencimento = strToDate(medVenc->text());

    LogOnceGuard eventos;
    OwnedTransaction tx(DM_GER->DB);
    m_transacao = &tx;
    // Clears m_transacao on each way out. It is declared after tx, so it is destroyed first and
    // the member never points at a dead transaction.
    struct Solta
    {
        OwnedTransaction *&t;
        ~Solta() { t = nullptr; }
    } solta{m_transacao};

    if (!DesvinculaContas())
        return false;
    QString erro;
    try {
        // The leading zero spares the loop a test for the first comma: keys 15 and 22 give
        // "0,15,22". The engine takes a bare "0" for no list, which the check for an empty
        // selection rules out here.
        QString contas = QStringLiteral("0");
        for (int chave : m_contas)
            contas += u',' + QString::number(chave);
        // The first 0 means that no existing receipt number is being generated again; true and
        // false ask for the collection fee to be charged and not left out.
        if (fgGeraRecibosContas(0, kPeriodoReciboJuridico, kPeriodoReciboJuridico, true, false,
                                kSelecaoReciboJuridico, IsnBanco, contas, multa, juros, vencimento)) {
            // Recorded before the commit, so an exception here still leads to the rollback below.
            fgGravaEvento(kEventoReciboJuridico, QStringLiteral("Geração de recibo jurídico .. "), gPesIsnUsuario, 0, 0,
                          0);
            tx.commit();
            return true;
        }
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    // The cancelling and the freeing are in this transaction too, so undoing it puts the accounts
    // back on their former receipts.
    if (fgHaTransacoesAtivas())
        tx.rollback();
    // The text is filled by an exception caught here. When the engine answers false it has dealt
    // with its own error, and the user just gets the notice.
    if (!erro.isEmpty())
        eventos.falha(QStringLiteral(" erro gerando recibo juridico .. "), QStringLiteral("Erro Gerando recibo jurídico "),
                      erro);
    fgNotificaEvento(QStringLiteral("Problemas na Geração dos Recibos"));
    return false;
}
