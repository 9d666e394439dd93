/*
 * Rates one person as a payer and shows the result in a modal window. Abre only stores the person;
 * the first show event then runs FormActivate, which clears the old results and calls the
 * punctuality, cheque and process loaders in turn. The two scoring loaders read their rows, add up
 * shares from the scoring functions and set a gauge, keeping the rows for the detail dialogs. Each
 * loader catches its own exceptions, so an exception in one does not stop the next.
 */
#include "people/tenants/tenant_profile.h"

#include "core/accounts/account.h"
#include "core/legal/legal_process.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/tenants/tenant_scores.h"
#include "platform/db/query.h"

#include <QGroupBox>
#include <cmath>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A gauge with its "Detalhes" button in a titled group.
QGroupBox *grupoPontuacao(const QString &titulo, const char *barra, const char *botao, QProgressBar *&pgb,
                          QPushButton *&btn, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    pgb = new QProgressBar(g);
    pgb->setObjectName(QLatin1String(barra));
    pgb->setRange(0, 100);
    pgb->setValue(0);
    btn = new QPushButton(QStringLiteral("Detalhes"), g);
    btn->setObjectName(QLatin1String(botao));
    // Inside a QDialog a push button is auto-default, so Enter could press it; turning that off
    // leaves it to an explicit click.
    btn->setAutoDefault(false);
    // Stays disabled until the matching loader finds at least one row, so the details cannot be
    // opened for an empty history.
    btn->setEnabled(false);
    auto *l = new QHBoxLayout(g);
    l->addWidget(pgb, 1);
    l->addWidget(btn);
    return g;
}

// Common end of the three loaders: the error goes to the log first, then to the user. Nothing is
// rethrown, so the caller carries on with whatever was loaded before the failure.
void erroBanco(const std::exception &e)
{
    fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    fgMostraErroBDE(e, 3);
}

} // namespace

TfrmPerfilInquilino::TfrmPerfilInquilino(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPerfilInquilino"));
    setWindowTitle(QStringLiteral("Perfil do Inquilino"));

    auto *inquilino = new QGroupBox(QStringLiteral("Inquilino"), this);
    stxNome = new QLabel(inquilino);
    stxNome->setObjectName(QStringLiteral("stxNome"));
    (new QHBoxLayout(inquilino))->addWidget(stxNome);

    auto *pontualidade = grupoPontuacao(QStringLiteral("Pontualidade"), "pgbPontualidade", "btnDetalhesPontualidade",
                                        pgbPontualidade, btnDetalhesPontualidade, this);
    auto *cheques = grupoPontuacao(QStringLiteral("Cheques"), "pgbCheques", "btnDetalhesCheques", pgbCheques,
                                   btnDetalhesCheques, this);
    connect(btnDetalhesPontualidade, &QPushButton::clicked, this, [this] { btnDetalhesPontualidadeClick(); });
    connect(btnDetalhesCheques, &QPushButton::clicked, this, [this] { btnDetalhesChequesClick(); });

    auto *processos = new QGroupBox(QStringLiteral("Processos"), this);
    lsvProcessos = new QTreeWidget(processos);
    lsvProcessos->setObjectName(QStringLiteral("lsvProcessos"));
    lsvProcessos->setRootIsDecorated(false);
    lsvProcessos->setHeaderLabels({QStringLiteral("Descrição")});
    (new QVBoxLayout(processos))->addWidget(lsvProcessos);

    btnFechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(inquilino);
    layout->addWidget(pontualidade);
    layout->addWidget(cheques);
    layout->addWidget(processos, 1);
    layout->addLayout(botoes);
    resize(520, 460);
}

// Defaulted here rather than in the header, where clRegConta and clProcesso are only forward
// declared: destroying the unique_ptr vectors needs the complete types.
TfrmPerfilInquilino::~TfrmPerfilInquilino() = default;

// Runs no query. Clearing m_ativado makes the next show event load the data again, so this has to
// be called before exec.
void TfrmPerfilInquilino::Abre(int pesIsn, const QString &nome)
{
    m_pesIsn = pesIsn;
    m_nome = nome;
    m_ativado = false;
}

// Qt can send more than one show event to the same window; m_ativado keeps the queries from
// running again on the later ones.
void TfrmPerfilInquilino::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_ativado)
        FormActivate();
}

void TfrmPerfilInquilino::FormActivate()
{
    // Set before the loaders run, so a show event arriving while they work does not start a second
    // load.
    m_ativado = true;
    stxNome->setText(m_nome);
    pgbPontualidade->setValue(0);
    pgbCheques->setValue(0);
    // The loaders only append. Without emptying the vectors and the list first, a second opening
    // would mix two persons' rows.
    m_contas.clear();
    m_cheques.clear();
    m_processos.clear();
    lsvProcessos->clear();
    CalculaPontualidade();
    CalculaCheques();
    CarregaProcessos();
}

// Scores each past-due account by its last payment against its deadline. For example, four
// accounts weigh 25 each; two paid on time, one paid exactly 15 days late and one never paid give
// 25 + 25 + 12.5 + 0 = 62.5, which the gauge shows as 62.
void TfrmPerfilInquilino::CalculaPontualidade()
{
    try {
        const QDate hoje = fgPegaDataServidor();
        Query q;
        // The subselect takes the latest payment of each account, so one settled in several
        // payments is judged by the last. An account due today is not counted yet, and accounts
        // with CCO_DAT_REN set or without a CON_ISN stay out of both the sum and the weight.
        q.sql(QStringLiteral(
            "SELECT CCO.CCO_ISN, CCO.CCO_DAT_VEN, CON.CON_NUM_DIA_CAR, CON.CON_QTD_DIA_CAR, "
            "(SELECT MAX(PAG.PAG_DAT) FROM TAB_PPG PPG JOIN TAB_PAG PAG ON (PAG.PAG_ISN = PPG.PAG_ISN) "
            " WHERE PPG.CCO_ISN = CCO.CCO_ISN) AS ULTIMO_PAGAMENTO "
            "FROM TAB_CCO CCO LEFT JOIN TAB_CON CON ON (CON.CON_ISN = CCO.CON_ISN) "
            "WHERE CCO.PES_ISN = :pPesIsn AND CCO.CCO_DAT_VEN < :pHoje AND CCO.CCO_DAT_REN IS NULL "
            "AND CCO.CON_ISN IS NOT NULL "
            "ORDER BY CCO.CCO_DAT_VEN, CCO.CCO_ISN"));
        q.param(QStringLiteral("pPesIsn")) = m_pesIsn;
        q.param(QStringLiteral("pHoje")) = hoje;
        q.open();
        if (q.eof()) {
            fgMostraMensagem(QStringLiteral("Histórico insuficiente para determinar pontuação !!"),
                             QStringLiteral("Atenção !!"), 1);
            return;
        }
        btnDetalhesPontualidade->setEnabled(true);
        // The eof test above guarantees at least one record, so this never divides by zero.
        const double peso = 100.0 / q.recordCount();
        double soma = 0.0;
        for (; !q.eof(); q.next()) {
            const QDate prazo = fgPrazoPagamentoConta(q.field(QStringLiteral("CCO_DAT_VEN")).asDateTime().date(),
                                                      q.field(QStringLiteral("CON_NUM_DIA_CAR")).asInteger(),
                                                      q.field(QStringLiteral("CON_QTD_DIA_CAR")).asInteger());
            const Field pagamento = q.field(QStringLiteral("ULTIMO_PAGAMENTO"));
            // A null date from the subselect means no payment; it is passed as an invalid
            // QDateTime, which scores 0.
            soma += fgPontuacaoConta(peso, prazo, pagamento.isNull() ? QDateTime() : pagamento.asDateTime());
            auto conta = std::make_unique<clRegConta>();
            // One account that cannot be loaded ends the whole calculation: the gauge keeps the 0
            // set by FormActivate, and m_contas holds just the accounts loaded before it.
            if (!conta->CarregaConta(q.field(QStringLiteral("CCO_ISN")).asInteger(), false, hoje)) {
                fgMostraMensagem(QStringLiteral("Erro inicializando contas .. contate o suporte !!"),
                                 QStringLiteral("Erro !!"), 3);
                return;
            }
            m_contas.push_back(std::move(conta));
        }
        pgbPontualidade->setValue(fgArredondaPontuacao(soma));
    } catch (const std::exception &e) {
        erroBanco(e);
    }
}

// Builds the name tables, then turns each cheque row into a TRegCheque and adds its share. A
// person without cheques gets no message: the gauge stays at 0 and the button stays disabled.
void TfrmPerfilInquilino::CalculaCheques()
{
    try {
        // The names of the banks and agencies by their numbers (the cheque keeps codes).
        QHash<int, QString> bancos;
        // Keyed by bank and agency together, so equal agency numbers in different banks do not
        // overwrite each other.
        QHash<QPair<int, int>, QString> agencias;
        Query nomes;
        nomes.sql(QStringLiteral("SELECT BCO.BCO_NUM, BCO.BCO_NOM, AGE.AGE_NUM, AGE.AGE_NOM FROM TAB_BCO BCO "
                                 "LEFT JOIN TAB_AGE AGE ON (AGE.BCO_ISN = BCO.BCO_ISN)"));
        nomes.open();
        for (; !nomes.eof(); nomes.next()) {
            const int banco = nomes.field(0).asInteger();
            bancos.insert(banco, nomes.field(1).asString());
            // The left join returns a bank without agencies once, with null agency columns; its
            // name is kept and no agency entry is made.
            if (!nomes.field(2).isNull())
                agencias.insert({banco, nomes.field(2).asInteger()}, nomes.field(3).asString());
        }

        Query q;
        // The IN test returns a cheque once even when its payment covers several accounts. A plain
        // join would repeat it, raising N and counting its state more than once.
        q.sql(QStringLiteral(
            "SELECT CHQ.CHQ_ISN, CHQ.CHQ_TIP_SIT, CHQ.CHQ_COD_BAN, CHQ.CHQ_COD_AGE, CHQ.CHQ_NUM_CTA, CHQ.CHQ_NUM, "
            "CHQ.CHQ_DAT, CHQ.CHQ_NOM, CHQ.CHQ_VAL FROM TAB_CHQ CHQ "
            "WHERE CHQ.PAG_ISN IN (SELECT PPG.PAG_ISN FROM TAB_PPG PPG JOIN TAB_CCO CCO ON (CCO.CCO_ISN = PPG.CCO_ISN) "
            " WHERE CCO.PES_ISN = :pPesIsn AND CCO.CCO_DAT_VEN < :pHoje) "
            "ORDER BY CHQ.CHQ_ISN"));
        q.param(QStringLiteral("pPesIsn")) = m_pesIsn;
        q.param(QStringLiteral("pHoje")) = fgPegaDataServidor();
        q.open();
        if (q.eof())
            return;
        btnDetalhesCheques->setEnabled(true);
        const Currency peso = fgPesoCheque(q.recordCount());
        Currency soma;
        for (; !q.eof(); q.next()) {
            TRegCheque c;
            c.Isn = q.field(QStringLiteral("CHQ_ISN")).asInteger();
            c.Situacao = q.field(QStringLiteral("CHQ_TIP_SIT")).asInteger();
            const QString codBanco = q.field(QStringLiteral("CHQ_COD_BAN")).asString().trimmed();
            const QString codAgencia = q.field(QStringLiteral("CHQ_COD_AGE")).asString().trimmed();
            bool bancoNumerico = false, agenciaNumerica = false;
            const int banco = codBanco.toInt(&bancoNumerico);
            const int agencia = codAgencia.toInt(&agenciaNumerica);
            // Codes are compared as numbers, so "1" and "001" find the same bank. A code that is
            // not numeric, or has no name, is shown itself, padded with zeros: bank "33" becomes
            // "033" and agency "12" becomes "0012". Longer codes are not cut.
            c.Banco = bancoNumerico ? bancos.value(banco) : QString();
            if (c.Banco.isEmpty())
                c.Banco = codBanco.rightJustified(3, u'0');
            c.Agencia = bancoNumerico && agenciaNumerica ? agencias.value({banco, agencia}) : QString();
            if (c.Agencia.isEmpty())
                c.Agencia = codAgencia.rightJustified(4, u'0');
            c.NumeroConta = q.field(QStringLiteral("CHQ_NUM_CTA")).asString();
            c.Numero = q.field(QStringLiteral("CHQ_NUM")).asString();
            const QDate emissao = q.field(QStringLiteral("CHQ_DAT")).asDateTime().date();
            // A missing or invalid date gives an empty text.
            c.Emissao = emissao.isValid() ? emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            c.Titular = q.field(QStringLiteral("CHQ_NOM")).asString();
            c.Valor = q.field(QStringLiteral("CHQ_VAL")).asCurrency();
            bool desconhecida = false;
            soma = soma + fgPontuacaoCheque(peso, c.Situacao, &desconhecida);
            // The cheque stays in the list and in N, so it lowers the score; the log entry is the
            // only notice of its state.
            if (desconhecida)
                fgGravaLog(fgCarimbo() + QStringLiteral(" Perfil do inquilino: cheque %1 em situação desconhecida (%2), "
                                                        "pontuado com 0")
                                             .arg(c.Isn)
                                             .arg(c.Situacao));
            m_cheques.push_back(std::move(c));
        }
        // Three cleared cheques add 33.3333 three times, 99.9999, and rounding brings that back to
        // 100. Keep this in step with fgPontuacaoCheques, which computes the same score from the
        // states alone.
        pgbCheques->setValue(int(std::nearbyint(soma.toDouble())));
    } catch (const std::exception &e) {
        erroBanco(e);
    }
}

// Reads the distinct process keys first, then one full row per key through the statement that
// clProcesso supplies.
void TfrmPerfilInquilino::CarregaProcessos()
{
    try {
        Query chaves;
        chaves.sql(QStringLiteral("SELECT DISTINCT PAJ_ISN FROM TAB_RPR WHERE PES_ISN = :pPesIsn ORDER BY PAJ_ISN"));
        chaves.param(QStringLiteral("pPesIsn")) = m_pesIsn;
        chaves.open();
        for (; !chaves.eof(); chaves.next()) {
            Query linha;
            linha.sql(clProcesso::SqlProcesso);
            linha.param(QStringLiteral("pPajIsn")) = chaves.field(0).asInteger();
            linha.open();
            // A key without a process row is skipped, while a row that fails to load below ends
            // the listing with the earlier processes kept.
            if (linha.eof())
                continue;
            auto processo = std::make_unique<clProcesso>();
            if (!processo->CarregaRegistro(linha, false))
                return;
            // The tree owns the item it is given as parent. Item and process are added together,
            // so both stay in the same order.
            new QTreeWidgetItem(lsvProcessos, {processo->Descricao});
            m_processos.push_back(std::move(processo));
        }
    } catch (const std::exception &e) {
        erroBanco(e);
    }
}

// The vector holds unique_ptr and cannot be copied, so the dialog works on this window's own
// accounts; exec blocks here until it closes.
void TfrmPerfilInquilino::btnDetalhesPontualidadeClick()
{
    TfrmMostraContasInquilino detalhes(m_contas, m_nome, this);
    detalhes.exec();
}

void TfrmPerfilInquilino::btnDetalhesChequesClick()
{
    TfrmMostraChequesInquilino detalhes(m_cheques, this);
    detalhes.exec();
}
