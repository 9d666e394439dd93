#include "contracts/amendments/amendments_terms.h"

#include "contracts/amendments/amendment_support.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace alteracao;

namespace {

// Enter moves to the next control, as in the agency's other amendment dialogs.
bool enterAvancaTermos(QWidget *janela, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(event);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    return !qobject_cast<QPushButton *>(janela->focusWidget());
}

} // namespace

// --- TfrmAlteracaoDadosReajuste ------------------------------------------------------------

TfrmAlteracaoDadosReajuste::TfrmAlteracaoDadosReajuste(QWidget *parent) : DialogoAlteracaoContrato(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoDadosReajuste"));
    setWindowTitle(QStringLiteral("Alteração de Dados de Reajuste"));

    auto *caixa = caixaContratoAlteracao(stxContrato, this);

    auto *reajuste = new QGroupBox(QStringLiteral("Reajuste"), this);
    reajuste->setObjectName(QStringLiteral("grbReajuste"));
    rdgTemReajuste = grupoAlteracao("rdgTemReajuste", QStringLiteral("Tem Reajuste ?"),
                                    {QStringLiteral("Sim"), QStringLiteral("Não")}, reajuste, 2);
    medInicioReajuste = dataAlteracao("medInicioReajuste", reajuste);
    cbbIndice = new QComboBox(reajuste);
    cbbIndice->setObjectName(QStringLiteral("cbbIndice"));
    cbbPeriodicidade = new QComboBox(reajuste);
    cbbPeriodicidade->setObjectName(QStringLiteral("cbbPeriodicidade"));
    auto *g = new QGridLayout(reajuste);
    g->addWidget(rdgTemReajuste, 0, 0, 1, 2);
    g->addWidget(rotuloAlteracao(QStringLiteral("Data de início do reajuste:"), reajuste), 1, 0);
    g->addWidget(medInicioReajuste, 1, 1);
    g->addWidget(rotuloAlteracao(QStringLiteral("Índice:"), reajuste), 2, 0);
    g->addWidget(cbbIndice, 2, 1);
    g->addWidget(rotuloAlteracao(QStringLiteral("Periodicidade:"), reajuste), 3, 0);
    g->addWidget(cbbPeriodicidade, 3, 1);

    rdgCarencia = grupoAlteracao("rdgCarencia", QStringLiteral("Carência"),
                                 {QStringLiteral("Sem Carência"), QStringLiteral("Até Dia"), QStringLiteral("Dias")}, this);
    medDiaCarencia = new QLineEdit(this);
    medDiaCarencia->setObjectName(QStringLiteral("medDiaCarencia"));
    medDiaCarencia->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), this));
    medQtdDiasCarencia = new QLineEdit(this);
    medQtdDiasCarencia->setObjectName(QStringLiteral("medQtdDiasCarencia"));
    medQtdDiasCarencia->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this));
    medDiaCarencia->hide();
    medQtdDiasCarencia->hide();
    auto *carencia = new QHBoxLayout;
    carencia->addWidget(rdgCarencia, 1);
    auto *numeros = new QVBoxLayout;
    numeros->addWidget(medDiaCarencia);
    numeros->addWidget(medQtdDiasCarencia);
    numeros->addStretch();
    carencia->addLayout(numeros);

    bbtOK = botaoAlteracao("bbtOK", QStringLiteral("&OK"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("&Cancelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    layout->addWidget(reajuste);
    layout->addLayout(carencia);
    layout->addLayout(fgLinhaBotoesRegistro(bbtOK, bbtCancelar));

    connect(rdgTemReajuste, &RadioGroup::itemIndexChanged, this, [this] { rdgTemReajusteClick(); });
    connect(rdgCarencia, &RadioGroup::itemIndexChanged, this, [this] { rdgCarenciaClick(); });
    connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool TfrmAlteracaoDadosReajuste::eventFilter(QObject *watched, QEvent *event)
{
    if (enterAvancaTermos(this, event))
        return focusNextChild();
    return DialogoAlteracaoContrato::eventFilter(watched, event);
}

void TfrmAlteracaoDadosReajuste::rdgTemReajusteClick()
{
    const bool sim = rdgTemReajuste->itemIndex() == 0;
    medInicioReajuste->setText(QString());
    cbbIndice->setCurrentIndex(-1);
    cbbPeriodicidade->setCurrentIndex(-1);
    medInicioReajuste->setEnabled(sim);
    cbbIndice->setEnabled(sim);
    cbbPeriodicidade->setEnabled(sim);
    if (sim && isVisible())
        medInicioReajuste->setFocus();
}

void TfrmAlteracaoDadosReajuste::rdgCarenciaClick()
{
    const int i = rdgCarencia->itemIndex();
    medDiaCarencia->clear();
    medQtdDiasCarencia->clear();
    medDiaCarencia->setVisible(i == 1);
    medQtdDiasCarencia->setVisible(i == 2);
    if (isVisible()) {
        if (i == 1)
            medDiaCarencia->setFocus();
        else if (i == 2)
            medQtdDiasCarencia->setFocus();
    }
}

void TfrmAlteracaoDadosReajuste::Carrega()
{
    m_carregado = true;
    stxContrato->setText(DescricaoContrato);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_TIP_REJ, CON_DAT_INI_COR, IND_ISN, PER_ISN, CON_NUM_DIA_CAR, CON_QTD_DIA_CAR"
                              " FROM TAB_CON WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        int indice = 0;
        int periodicidade = 0;
        if (!q->eof()) {
            const int reajuste = q->field(QStringLiteral("CON_TIP_REJ")).asInteger();
            rdgTemReajuste->setItemIndex(reajuste == 1 ? 0 : reajuste == 0 ? 1 : -1);
            rdgTemReajusteClick();
            if (!q->field(QStringLiteral("CON_DAT_INI_COR")).isNull())
                medInicioReajuste->setText(
                    q->field(QStringLiteral("CON_DAT_INI_COR")).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
            indice = q->field(QStringLiteral("IND_ISN")).asInteger();
            periodicidade = q->field(QStringLiteral("PER_ISN")).asInteger();
            const int dia = q->field(QStringLiteral("CON_NUM_DIA_CAR")).asInteger();
            const int dias = q->field(QStringLiteral("CON_QTD_DIA_CAR")).asInteger();
            rdgCarencia->setItemIndex(dia > 0 ? 1 : dias > 0 ? 2 : 0);
            rdgCarenciaClick();
            if (dia > 0)
                medDiaCarencia->setText(QString::number(dia));
            else if (dias > 0)
                medQtdDiasCarencia->setText(QString::number(dias));
        }
        q->close();
        q->sql(QStringLiteral("SELECT IND_ISN, IND_SIG FROM TAB_IND ORDER BY IND_SIG"));
        fgCarregaCombo(*q, cbbIndice, 7, 0);
        q->sql(QStringLiteral("SELECT PER_ISN, PER_NOM FROM TAB_PER ORDER BY PER_NOM"));
        fgCarregaCombo(*q, cbbPeriodicidade, 7, 0);
        selecionaChave(cbbIndice, indice);
        selecionaChave(cbbPeriodicidade, periodicidade);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
    }
}

bool TfrmAlteracaoDadosReajuste::recusa(const QString &mensagem)
{
    ui::showMessage(mensagem, kErro, ui::Icon::Error);
    fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem);
    return false;
}

bool TfrmAlteracaoDadosReajuste::bbtOKClick()
{
    const int reajuste = rdgTemReajuste->itemIndex();
    const bool sim = reajuste == 0;
    if (reajuste < 0)
        return recusa(QStringLiteral("Informe se o contrato tem ou não reajuste !!"));
    if (sim && !dataDoEdit(medInicioReajuste))
        return recusa(QStringLiteral("Informe a data de início de reajuste !!"));
    // The blank first entry is no choice: a readjusted contract needs both.
    if (sim && chaveEscolhida(cbbIndice) == 0)
        return recusa(QStringLiteral("Informe o índice para o contrato !!"));
    if (sim && chaveEscolhida(cbbPeriodicidade) == 0)
        return recusa(QStringLiteral("Informe a periodicidade para o contrato !!"));
    const int carencia = rdgCarencia->itemIndex();
    if (carencia == 1 && medDiaCarencia->text().toInt() <= 0)
        return recusa(QStringLiteral("Informe o dia da carência !!"));
    if (carencia == 2 && medQtdDiasCarencia->text().toInt() <= 0)
        return recusa(QStringLiteral("Informe a quantidade de dias de carência !!"));
    if (carencia < 0)
        return recusa(QStringLiteral("Informe o tipo de carência !!"));

    const std::optional<QDate> inicio = dataDoEdit(medInicioReajuste);
    if (inicio && !inicio->isValid())
        return recusa(QStringLiteral("Informe a data de início de reajuste !!"));
    const int indice = chaveEscolhida(cbbIndice);
    const int periodicidade = chaveEscolhida(cbbPeriodicidade);
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        std::optional<int> meses;
        if (periodicidade > 0) {
            q->sql(QStringLiteral("SELECT PER_NUM FROM TAB_PER WHERE PER_ISN = :pPerIsn"));
            q->param(QStringLiteral("pPerIsn")) = periodicidade;
            q->open();
            if (!q->eof() && !q->field(QStringLiteral("PER_NUM")).isNull())
                meses = q->field(QStringLiteral("PER_NUM")).asInteger();
            q->close();
        }
        auto chaveOuNulo = [&q](const QString &nome, int chave) {
            if (chave > 0)
                q->param(nome) = chave;
            else
                q->param(nome) = nullptr;
        };
        auto dataOuNulo = [&q, &inicio](const QString &nome) {
            if (inicio)
                q->param(nome) = *inicio;
            else
                q->param(nome) = nullptr;
        };
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_INI_COR = :pInicio, CON_NUM_DIA_CAR = :pDia,"
                              " CON_QTD_DIA_CAR = :pDias, CON_TIP_REJ = :pReajuste, IND_ISN = :pIndIsn, PER_ISN = :pPerIsn"
                              " WHERE CON_ISN = :pConIsn"));
        dataOuNulo(QStringLiteral("pInicio"));
        q->param(QStringLiteral("pDia")) = carencia == 1 ? medDiaCarencia->text().toInt() : 0;
        q->param(QStringLiteral("pDias")) = carencia == 2 ? medQtdDiasCarencia->text().toInt() : 0;
        q->param(QStringLiteral("pReajuste")) = sim ? 1 : 0;
        chaveOuNulo(QStringLiteral("pIndIsn"), indice);
        chaveOuNulo(QStringLiteral("pPerIsn"), periodicidade);
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();

        // The open rent accounts: nothing paid, neither cancelled nor renegotiated, not
        // rescheduled.
        q->sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = :pConIsn AND TPL_ISN = 2 AND CCO_TIP_QTD = 0"
                              " AND CCO_DAT_REN IS NULL AND (CCO_TIP_REPAR IS NULL OR CCO_TIP_REPAR = 0) ORDER BY CCO_ISN"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        QList<int> contas;
        for (; !q->eof(); q->next())
            contas << q->field(QStringLiteral("CCO_ISN")).asInteger();
        q->close();
        for (int cco : contas) {
            q->sql(QStringLiteral("UPDATE TAB_CCO SET IND_ISN = :pIndIsn, CCO_NUM_PER = :pMeses, CCO_TIP_FIX = :pFixo,"
                                  " CCO_DAT_INI_COR = :pInicio WHERE CCO_ISN = :pCcoIsn"));
            chaveOuNulo(QStringLiteral("pIndIsn"), indice);
            if (meses)
                q->param(QStringLiteral("pMeses")) = *meses;
            else
                q->param(QStringLiteral("pMeses")) = nullptr;
            q->param(QStringLiteral("pFixo")) = sim ? 0 : 1;
            dataOuNulo(QStringLiteral("pInicio"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            q->execSql();
        }
        GravaEventoChamador(IsnContrato);
        tx.commit();
    } catch (const std::exception &e) {
        // The transaction has gone back when it was ours; the dialog keeps the input.
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro atualizando base de dados !! ") + QString::fromUtf8(e.what()));
        ui::showMessage(QStringLiteral("Erro atualizando base de dados !!"), kErro, ui::Icon::Error);
        return false;
    }
    accept();
    return true;
}

// --- TfrmAlteracaoEncargos -----------------------------------------------------------------

TfrmAlteracaoEncargos::TfrmAlteracaoEncargos(QWidget *parent) : DialogoAlteracaoContrato(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoEncargos"));
    setWindowTitle(QStringLiteral("Alteração de Encargos"));
    auto *caixa = caixaContratoAlteracao(stxContrato, this);

    auto *validador = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), this);
    auto *multa = new QGroupBox(QStringLiteral("Multa (%)"), this);
    medMulta = new QLineEdit(multa);
    medMulta->setObjectName(QStringLiteral("medMulta"));
    medMulta->setValidator(validador);
    (new QVBoxLayout(multa))->addWidget(medMulta);
    auto *juros = new QGroupBox(QStringLiteral("Juros mensal (%)"), this);
    medJuros = new QLineEdit(juros);
    medJuros->setObjectName(QStringLiteral("medJuros"));
    medJuros->setValidator(validador);
    (new QVBoxLayout(juros))->addWidget(medJuros);
    auto *taxas = new QHBoxLayout;
    taxas->addWidget(multa);
    taxas->addWidget(juros);

    medPrazoMulta = new QLineEdit(this);
    medPrazoMulta->setObjectName(QStringLiteral("medPrazoMulta"));
    medPrazoMulta->setMaximumWidth(60);
    auto *prazo = new QHBoxLayout;
    prazo->addWidget(rotuloAlteracao(QStringLiteral("Não calcular Multa Rescisória após"), this));
    prazo->addWidget(medPrazoMulta);
    prazo->addWidget(rotuloAlteracao(QStringLiteral("meses"), this));
    prazo->addStretch();

    bbtOK = botaoAlteracao("bbtOK", QStringLiteral("&OK"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("&Cancelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    layout->addLayout(taxas);
    layout->addLayout(prazo);
    layout->addLayout(fgLinhaBotoesRegistro(bbtOK, bbtCancelar));

    connect(medMulta, &QLineEdit::editingFinished, this, [this] { FormataTaxa(medMulta); });
    connect(medJuros, &QLineEdit::editingFinished, this, [this] { FormataTaxa(medJuros); });
    connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool TfrmAlteracaoEncargos::eventFilter(QObject *watched, QEvent *event)
{
    if (enterAvancaTermos(this, event))
        return focusNextChild();
    return DialogoAlteracaoContrato::eventFilter(watched, event);
}

void TfrmAlteracaoEncargos::FormataTaxa(QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty()) {
        edit->setText(QStringLiteral("0,00"));
        return;
    }
    if (const std::optional<Currency> valor = moedaDigitada(edit->text()))
        edit->setText(formatCurr(QStringLiteral("#0.00"), *valor));
}

void TfrmAlteracaoEncargos::Carrega()
{
    m_carregado = true;
    stxContrato->setText(DescricaoContrato);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_VAL_MUL, CON_VAL_JUR, CON_QTD_MES_MUL_RES FROM TAB_CON WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        if (q->eof())
            return;
        m_multaCarregada = q->field(QStringLiteral("CON_VAL_MUL")).asCurrency();
        m_jurosCarregados = q->field(QStringLiteral("CON_VAL_JUR")).asCurrency();
        medMulta->setText(formatCurr(QStringLiteral("#0.00"), m_multaCarregada));
        medJuros->setText(formatCurr(QStringLiteral("#0.00"), m_jurosCarregados));
        medPrazoMulta->setText(q->field(QStringLiteral("CON_QTD_MES_MUL_RES")).isNull()
                                   ? QString()
                                   : QString::number(q->field(QStringLiteral("CON_QTD_MES_MUL_RES")).asInteger()));
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        ui::showMessage(QString::fromUtf8(e.what()), kErro, ui::Icon::Error);
    }
}

bool TfrmAlteracaoEncargos::bbtOKClick()
{
    auto recusaEncargo = [](const QString &mensagem) {
        ui::showMessage(mensagem, kErro, ui::Icon::Error);
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem + QStringLiteral(" Operação cancelada"));
        return false;
    };
    if (medMulta->text().trimmed().isEmpty())
        return recusaEncargo(QStringLiteral("Informe o valor da taxa de multa !!"));
    if (medJuros->text().trimmed().isEmpty())
        return recusaEncargo(QStringLiteral("Informe o valor da taxa de juros !!"));
    const std::optional<Currency> multa = moedaDigitada(medMulta->text());
    const std::optional<Currency> juros = moedaDigitada(medJuros->text());
    if (!multa)
        return recusaEncargo(QStringLiteral("Informe o valor da taxa de multa !!"));
    if (!juros)
        return recusaEncargo(QStringLiteral("Informe o valor da taxa de juros !!"));
    const QString prazo = medPrazoMulta->text().trimmed();
    if (*multa == m_multaCarregada && *juros == m_jurosCarregados && prazo.isEmpty()) {
        // Nothing changed: Cancel, so that the search writes no event for it.
        reject();
        return false;
    }
    bool inteiro = false;
    const int meses = prazo.toInt(&inteiro);
    if (!inteiro) {
        ui::showMessage(QStringLiteral("'%1' não é um valor inteiro válido").arg(prazo), kErro, ui::Icon::Error);
        return false;
    }
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_VAL_MUL = :pMulta, CON_VAL_JUR = :pJuros,"
                              " CON_QTD_MES_MUL_RES = :pMeses WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pMulta")) = *multa;
        q->param(QStringLiteral("pJuros")) = *juros;
        q->param(QStringLiteral("pMeses")) = meses;
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
        fgGravaEvento(4019,
                      QStringLiteral("Alteração de Multa, Juros ou Prazo de Multa Rescisória para o contrato ")
                          + stxContrato->text(),
                      gPesIsnUsuario, 0, 3, IsnContrato);
        GravaEventoChamador(IsnContrato);
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
    accept();
    return true;
}

// --- TfrmAlteracaoFinalContrato ------------------------------------------------------------

TfrmAlteracaoFinalContrato::TfrmAlteracaoFinalContrato(QWidget *parent) : DialogoAlteracaoContrato(parent)
{
    setObjectName(QStringLiteral("frmAlteracaoFinalContrato"));
    setWindowTitle(QStringLiteral("Alteração de Final de Contrato"));
    auto *caixa = caixaContratoAlteracao(stxContrato, this);
    auto *data = new QGroupBox(QStringLiteral("Data de final de Contrato"), this);
    medDataFinal = dataAlteracao("medDataFinal", data);
    (new QVBoxLayout(data))->addWidget(medDataFinal);
    bbtOK = botaoAlteracao("bbtOK", QStringLiteral("&OK"), this);
    bbtCancelar = botaoAlteracao("bbtCancelar", QStringLiteral("&Cancelar"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    layout->addWidget(data);
    layout->addLayout(fgLinhaBotoesRegistro(bbtOK, bbtCancelar));
    connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAlteracaoFinalContrato::Carrega()
{
    m_carregado = true;
    stxContrato->setText(DescricaoContrato);
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CON_DAT_FIM_CTR FROM TAB_CON WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->open();
        if (!q->eof() && !q->field(QStringLiteral("CON_DAT_FIM_CTR")).isNull())
            medDataFinal->setText(
                q->field(QStringLiteral("CON_DAT_FIM_CTR")).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
}

bool TfrmAlteracaoFinalContrato::bbtOKClick()
{
    const std::optional<QDate> data = dataDoEdit(medDataFinal);
    if (data && !data->isValid()) {
        ui::showMessage(QStringLiteral("'%1' não é uma data válida").arg(medDataFinal->text()), kErro, ui::Icon::Error);
        medDataFinal->setFocus();
        return false;
    }
    try {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_FIM_CTR = :pData WHERE CON_ISN = :pConIsn"));
        if (data)
            q->param(QStringLiteral("pData")) = *data;
        else
            q->param(QStringLiteral("pData")) = nullptr;
        q->param(QStringLiteral("pConIsn")) = IsnContrato;
        q->execSql();
        GravaEventoChamador(IsnContrato);
        tx.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
    accept();
    return true;
}

// --- the search's ways in ------------------------------------------------------------------

bool fgAbreAlteracaoDadosReajuste(QWidget *dono, int conIsn, const QString &descricao, const EventoAlteracao &evento)
{
    return abreDialogoAlteracao<TfrmAlteracaoDadosReajuste>(dono, conIsn, descricao, evento);
}

bool fgAbreAlteracaoEncargos(QWidget *dono, int conIsn, const QString &descricao, const EventoAlteracao &evento)
{
    return abreDialogoAlteracao<TfrmAlteracaoEncargos>(dono, conIsn, descricao, evento);
}

bool fgAbreAlteracaoFinalContrato(QWidget *dono, int conIsn, const QString &descricao, const EventoAlteracao &evento)
{
    return abreDialogoAlteracao<TfrmAlteracaoFinalContrato>(dono, conIsn, descricao, evento);
}
