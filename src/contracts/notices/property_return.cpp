/*
 * Edits the return record of a contract, prints a key receipt from it and maintains the list of
 * return reasons. fgAbreDevolucaoImovel hands the contract to the dialog, and CarregaDados then
 * fills the widgets and sets m_isnDevolucao, which later makes GravaDados choose between UPDATE
 * and INSERT. OK and the receipt button both pass through ValidaDados first. The receipt is built
 * from the widgets, not from TAB_DDI, so it shows what is on screen even when that was not stored.
 * A reason added through the second dialog makes the reason combo load again.
 */
#include "contracts/notices/property_return.h"

#include "contracts/notices/vacancy_notice.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dates/dates.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/word/word_error.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Edits of the return dialog keep what is typed in upper case.
void maiusculasDevolucao(QLineEdit *edit)
{
    // textEdited fires for the user's edits but not for setText, so the handler does not call
    // itself, and text that CarregaDados loads keeps the case it was stored in.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
        const QString u = t.toUpper();
        if (u != t) {
            // setText moves the cursor to the end of the text. Without putting it back, a letter
            // typed in the middle of a word would send the next one to the end.
            const int pos = edit->cursorPosition();
            edit->setText(u);
            edit->setCursorPosition(pos);
        }
    });
}

// The position of each item is its meaning: fgCodigoQuitacaoDevolucao and linhaQuitacaoRecibo go
// by the index and not by the text. Reordering or inserting items here would change what is stored
// and printed.
QComboBox *comboQuitacaoDevolucao(const char *nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems({QStringLiteral("Não Informado"), QStringLiteral("Sim"), QStringLiteral("Não")});
    c->setCurrentIndex(0);
    return c;
}

// The receipt's line of a quittance: by the combo's item, "Não Informado" (a blank after the
// equals sign), "Sim" or "Não".
struct LinhasQuitacaoRecibo
{
    // Complete "name=value" lines as UTF-8 bytes. They have to be read with fromUtf8, because
    // "Não" holds a character outside ASCII.
    const char *naoInformado, *sim, *nao;
};

// Items 1 and 2 pick their own line. Item 0 and also -1, a combo with nothing selected, fall to
// the "Não Informado" line, so the receipt gets a line for the quittance in every case.
QString linhaQuitacaoRecibo(const QComboBox *c, const LinhasQuitacaoRecibo &l)
{
    switch (c->currentIndex()) {
    case 1: return QString::fromUtf8(l.sim);
    case 2: return QString::fromUtf8(l.nao);
    default: return QString::fromUtf8(l.naoInformado);
    }
}

// The order is tied to the `combos` arrays in CarregaDados and GravaDados, which use the same
// index k: entry 3, DDI_TIP_QUIT_AGUA, belongs to cbbQuitacaoCagece. A change of order in one of
// the three places has to be made in the others too, or answers are stored under the wrong column.
const char *const kColunasQuitacao[] = {"DDI_TIP_QUIT_ALU",  "DDI_TIP_QUIT_IPTU", "DDI_TIP_QUIT_COND",
                                        "DDI_TIP_QUIT_AGUA", "DDI_TIP_QUIT_LUZ",  "DDI_TIP_CORTE_LUZ"};

} // namespace

// For the three valid items the code is 2 minus the item, so item 0 is stored as 2 and item 2 as
// 0. A stored 0 therefore means "Não" and not "no answer".
int fgCodigoQuitacaoDevolucao(int item)
{
    switch (item) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    default: return -1;
    }
}

// The inverse of fgCodigoQuitacaoDevolucao: item 2 gives code 0, and code 0 gives item 2 again.
// The two switches have to be changed together.
int fgItemQuitacaoDevolucao(int codigo)
{
    switch (codigo) {
    case 2: return 0;
    case 1: return 1;
    case 0: return 2;
    default: return -1;
    }
}

TfrmDadosDevolucaoImovel::TfrmDadosDevolucaoImovel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDadosDevolucaoImovel"));
    setWindowTitle(QStringLiteral("Dados de Devolução de Imóvel"));

    auto *lblContrato = new QLabel(QStringLiteral("Contrato:"), this);
    stxContrato = new QLabel(this);
    stxContrato->setObjectName(QStringLiteral("stxContrato"));
    stxContrato->setFrameShape(QFrame::StyledPanel);

    auto *lblMotivo = new QLabel(QStringLiteral("Motivo da Devolução do Imóvel:"), this);
    cbbMotivoDevolucao = new QComboBox(this);
    cbbMotivoDevolucao->setObjectName(QStringLiteral("cbbMotivoDevolucao"));
    cbbMotivoDevolucao->setMinimumWidth(320);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(
        QStringLiteral("Cadastrar novo motivo de devolução, caso o item desejado não apareça na lista ao lado"));
    lblMotivo->setBuddy(cbbMotivoDevolucao);

    auto *lblEndereco = new QLabel(QStringLiteral("Endereço atual:"), this);
    edEnderecoAtual = new QLineEdit(this);
    edEnderecoAtual->setObjectName(QStringLiteral("edEnderecoAtual"));
    edEnderecoAtual->setMaxLength(100);
    maiusculasDevolucao(edEnderecoAtual);
    auto *lblContato = new QLabel(QStringLiteral("Dados para contato:"), this);
    edDadosContato = new QLineEdit(this);
    edDadosContato->setObjectName(QStringLiteral("edDadosContato"));
    edDadosContato->setMaxLength(100);
    maiusculasDevolucao(edDadosContato);

    auto *grbQuitacoes = new QGroupBox(QStringLiteral("Quitações Entregues"), this);
    grbQuitacoes->setObjectName(QStringLiteral("grbQuitacoes"));
    cbbquitacaoalug = comboQuitacaoDevolucao("cbbquitacaoalug", grbQuitacoes);
    cbbquitacaoIptu = comboQuitacaoDevolucao("cbbquitacaoIptu", grbQuitacoes);
    cbbQuitacaoCond = comboQuitacaoDevolucao("cbbQuitacaoCond", grbQuitacoes);
    cbbQuitacaoCagece = comboQuitacaoDevolucao("cbbQuitacaoCagece", grbQuitacoes);
    cbbEnergiaQuitacao = comboQuitacaoDevolucao("cbbEnergiaQuitacao", grbQuitacoes);
    cbbCorteEnergia = comboQuitacaoDevolucao("cbbCorteEnergia", grbQuitacoes);
    auto *gq = new QGridLayout(grbQuitacoes);
    // The order of this table gives the place on screen and nothing else. Loading and storing go
    // by the `combos` arrays.
    const std::pair<const char *, QComboBox *> quitacoes[] = {
        {"Aluguel:", cbbquitacaoalug},     {"IPTU:", cbbquitacaoIptu},
        {"Condomínio:", cbbQuitacaoCond},  {"Água:", cbbQuitacaoCagece},
        {"Energia Quitação:", cbbEnergiaQuitacao}, {"Energia Corte:", cbbCorteEnergia},
    };
    int i = 0;
    for (const auto &[rotulo, combo] : quitacoes) {
        auto *l = new QLabel(QString::fromUtf8(rotulo), grbQuitacoes);
        l->setBuddy(combo);
        // Two pairs of label and combo to a row. For i = 3, "Água:", the row is 3 / 2 = 1, the
        // label goes to column 2 and the combo to column 3.
        gq->addWidget(l, i / 2, (i % 2) * 2);
        gq->addWidget(combo, i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    auto *grbObs = new QGroupBox(QStringLiteral("Observações"), this);
    grbObs->setObjectName(QStringLiteral("grbObservacoes"));
    memObs = new QPlainTextEdit(grbObs);
    memObs->setObjectName(QStringLiteral("memObs"));
    // Tab leaves the memo instead of being typed into it, so the keyboard can go on to the OK
    // button in the tab order set below.
    memObs->setTabChangesFocus(true);
    auto *go = new QVBoxLayout(grbObs);
    go->addWidget(memObs);

    bbtOk = new QPushButton(QStringLiteral("&OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtCancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    bbtEmitirRecibo = new QPushButton(QStringLiteral("&Emitir Recibo"), this);
    bbtEmitirRecibo->setObjectName(QStringLiteral("bbtEmitirRecibo"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit
    // would then press one of them. Turned off on all three, so that Enter neither stores the
    // record nor prints the receipt by accident.
    bbtOk->setAutoDefault(false);
    bbtCancelar->setAutoDefault(false);
    bbtEmitirRecibo->setAutoDefault(false);

    auto *form = new QGridLayout;
    form->addWidget(lblContrato, 0, 0);
    form->addWidget(stxContrato, 0, 1, 1, 2);
    form->addWidget(lblMotivo, 1, 0);
    form->addWidget(cbbMotivoDevolucao, 1, 1);
    form->addWidget(SpeedButton1, 1, 2);
    form->addWidget(lblEndereco, 2, 0);
    form->addWidget(edEnderecoAtual, 2, 1, 1, 2);
    form->addWidget(lblContato, 3, 0);
    form->addWidget(edDadosContato, 3, 1, 1, 2);
    form->setColumnStretch(1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(bbtEmitirRecibo);
    botoes->addStretch();
    botoes->addWidget(bbtOk);
    botoes->addWidget(bbtCancelar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(grbQuitacoes);
    v->addWidget(grbObs);
    v->addLayout(botoes);

    // Each call links one widget to the next, so every pair starts with the widget that ended the
    // pair before. A new field needs both its links, or the chain breaks at that place.
    setTabOrder(cbbMotivoDevolucao, SpeedButton1);
    setTabOrder(SpeedButton1, edEnderecoAtual);
    setTabOrder(edEnderecoAtual, edDadosContato);
    setTabOrder(edDadosContato, cbbquitacaoalug);
    setTabOrder(cbbquitacaoalug, cbbquitacaoIptu);
    setTabOrder(cbbquitacaoIptu, cbbQuitacaoCond);
    setTabOrder(cbbQuitacaoCond, cbbQuitacaoCagece);
    setTabOrder(cbbQuitacaoCagece, cbbEnergiaQuitacao);
    setTabOrder(cbbEnergiaQuitacao, cbbCorteEnergia);
    setTabOrder(cbbCorteEnergia, memObs);
    setTabOrder(memObs, bbtOk);
    setTabOrder(bbtOk, bbtCancelar);
    setTabOrder(bbtCancelar, bbtEmitirRecibo);
    resize(620, 440);

    // The dialog closes only after a successful store. A missing field or a database error leaves
    // it open with everything typed still there, so the user can correct it and press OK again.
    connect(bbtOk, &QPushButton::clicked, this, [this] {
        if (ValidaDados() && GravaDados())
            accept();
    });
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Prints without storing and leaves the dialog open. The result is not looked at because
    // EmiteReciboChaves reports its own failure.
    connect(bbtEmitirRecibo, &QPushButton::clicked, this, [this] {
        if (ValidaDados())
            EmiteReciboChaves();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmDadosDevolucaoImovel::novoMotivo);
}

// Contrato has to be set before this call, since the caption is taken from it. A row that is found
// switches the dialog to editing that record; when there is none, the fields are emptied and
// m_isnDevolucao stays 0, which makes GravaDados insert.
void TfrmDadosDevolucaoImovel::CarregaDados(int isnDevolucao)
{
    QString descricao;
    Contrato.PegaDescricao(descricao);
    stxContrato->setText(descricao);
    QComboBox *const combos[] = {cbbquitacaoalug, cbbquitacaoIptu, cbbQuitacaoCond,
                                 cbbQuitacaoCagece, cbbEnergiaQuitacao, cbbCorteEnergia};
    // Both are reset before the read, so the keys of a record loaded earlier cannot stay behind
    // when the new read finds no row.
    m_isnDevolucao = 0;
    m_motivoGravado = 0;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT * FROM TAB_DDI WHERE DDI_ISN = :pDDIIsn"));
        q->param(QStringLiteral("pDDIIsn")) = isnDevolucao;
        q->open();
        if (q->eof()) {
            edEnderecoAtual->clear();
            edDadosContato->clear();
            memObs->clear();
            for (QComboBox *c : combos)
                c->setCurrentIndex(0);
        } else {
            m_isnDevolucao = isnDevolucao;
            m_motivoGravado = q->field(QStringLiteral("MDI_ISN")).asInteger();
            edEnderecoAtual->setText(q->field(QStringLiteral("DDI_DES_END_ATU")).asString());
            edDadosContato->setText(q->field(QStringLiteral("DDI_DES_CONTATO")).asString());
            memObs->setPlainText(q->field(QStringLiteral("DDI_DES_OBS")).asString());
            for (int k = 0; k < 6; ++k) {
                const auto &f = q->field(QLatin1String(kColunasQuitacao[k]));
                // A null or unknown code leaves the combo on the item it has, which is "Não
                // Informado" in a newly built dialog. A stored 0 selects item 2, "Não". Passing -1
                // on to setCurrentIndex would clear the selection, and GravaDados would then store
                // -1.
                const int item = f.isNull() ? -1 : fgItemQuitacaoDevolucao(f.asInteger());
                if (item >= 0)
                    combos[k]->setCurrentIndex(item);
            }
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(".. Erro gravando registro .. ") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
    }
    // Comes after the read because the combo is positioned on m_motivoGravado, which the read
    // sets. It also runs when no row was found, so a new record has its reasons to choose from.
    CarregaMotivos();
}

// Runs at load and again after a reason was added. The entry selected comes from m_motivoGravado,
// the reason of the stored record, and not from what the combo showed before the call.
void TfrmDadosDevolucaoImovel::CarregaMotivos()
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select MDI_ISN, MDI_DES from TAB_MDI Order by MDI_DES "));
        fgCarregaCombo(*q, cbbMotivoDevolucao, 2, m_motivoGravado);
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

// Checks in the order of the fields on screen and stops at the first failure, with the focus on
// the field concerned, so the user gets one message at a time.
bool TfrmDadosDevolucaoImovel::ValidaDados()
{
    const QString atencao = QStringLiteral("Atenção !!");
    // Real reasons have keys from 1 up, so the "< Nenhum >" entry fails here just like a combo
    // without a selection.
    if (fgPegaChaveCombo(cbbMotivoDevolucao) < 1) {
        fgMostraMensagem(QStringLiteral("Campo \"Motivo de Devolução de Imóvel\" é Obrigatório"), atencao, 3);
        cbbMotivoDevolucao->setFocus();
        return false;
    }
    // Trimmed for the test only: an address of nothing but blanks is refused, while GravaDados
    // stores an accepted one exactly as typed.
    if (edEnderecoAtual->text().trimmed().isEmpty()) {
        fgMostraMensagem(QStringLiteral("Campo \"Endereço atual\" é Obrigatório"), atencao, 3);
        edEnderecoAtual->setFocus();
        return false;
    }
    if (edDadosContato->text().trimmed().isEmpty()) {
        fgMostraMensagem(QStringLiteral("Campo \"Dados para contato\" é Obrigatório"), atencao, 3);
        edDadosContato->setFocus();
        return false;
    }
    return true;
}

// Expects ValidaDados to have passed, as it does not check the fields again. After a successful
// insert m_isnDevolucao holds the new key, so a second call on the same dialog updates that row
// instead of adding another.
bool TfrmDadosDevolucaoImovel::GravaDados()
{
    QComboBox *const combos[] = {cbbquitacaoalug, cbbquitacaoIptu, cbbQuitacaoCond,
                                 cbbQuitacaoCagece, cbbEnergiaQuitacao, cbbCorteEnergia};
    try {
        // Binds the parameters that UPDATE and INSERT have in common, so both write the same
        // values. DDI_ISN is left to each branch because its source differs. It has to run after
        // sql() has set the statement whose parameters it fills.
        auto vincula = [&](Query &q) {
            fgAtribuiChaveOuNulo(q, QStringLiteral("MDI_ISN"), fgPegaChaveCombo(cbbMotivoDevolucao));
            q.param(QStringLiteral("CON_ISN")) = Contrato.Isn;
            q.param(QStringLiteral("DDI_DES_END_ATU")) = edEnderecoAtual->text();
            q.param(QStringLiteral("DDI_DES_CONTATO")) = edDadosContato->text();
            q.param(QStringLiteral("DDI_DES_OBS")) = memObs->toPlainText();
            for (int k = 0; k < 6; ++k)
                q.param(QLatin1String(kColunasQuitacao[k])) = fgCodigoQuitacaoDevolucao(combos[k]->currentIndex());
        };
        PoolQuery q;
        if (m_isnDevolucao > 0) {
            q->sql(QStringLiteral("UPDATE TAB_DDI SET MDI_ISN = :MDI_ISN, CON_ISN = :CON_ISN, DDI_DES_END_ATU = :DDI_DES_END_ATU, "
                                  "DDI_DES_CONTATO = :DDI_DES_CONTATO, DDI_DES_OBS = :DDI_DES_OBS, "
                                  "DDI_TIP_QUIT_ALU = :DDI_TIP_QUIT_ALU, DDI_TIP_QUIT_IPTU = :DDI_TIP_QUIT_IPTU, "
                                  "DDI_TIP_QUIT_COND = :DDI_TIP_QUIT_COND, DDI_TIP_QUIT_AGUA = :DDI_TIP_QUIT_AGUA, "
                                  "DDI_TIP_QUIT_LUZ = :DDI_TIP_QUIT_LUZ, DDI_TIP_CORTE_LUZ = :DDI_TIP_CORTE_LUZ "
                                  "WHERE DDI_ISN = :DDI_ISN"));
            vincula(*q);
            q->param(QStringLiteral("DDI_ISN")) = m_isnDevolucao;
            q->execSql();
        } else {
            // The key is taken over only when the insert returns. If it throws, m_isnDevolucao
            // stays 0 and the next OK tries an insert again.
            m_isnDevolucao = fgInsereComNovoIsn(QStringLiteral("DDI"), [&](int isn) {
                // The statement is set and bound from scratch inside the callback, so each call
                // with a key works on a complete statement of its own.
                q->close();
                q->sql(QStringLiteral("INSERT INTO TAB_DDI (DDI_ISN, MDI_ISN, CON_ISN, DDI_DES_END_ATU, DDI_DES_CONTATO, "
                                      "DDI_DES_OBS, DDI_TIP_QUIT_ALU, DDI_TIP_QUIT_IPTU, DDI_TIP_QUIT_COND, "
                                      "DDI_TIP_QUIT_AGUA, DDI_TIP_QUIT_LUZ, DDI_TIP_CORTE_LUZ) VALUES (:DDI_ISN, "
                                      ":MDI_ISN, :CON_ISN, :DDI_DES_END_ATU, :DDI_DES_CONTATO, :DDI_DES_OBS, "
                                      ":DDI_TIP_QUIT_ALU, :DDI_TIP_QUIT_IPTU, :DDI_TIP_QUIT_COND, :DDI_TIP_QUIT_AGUA, "
                                      ":DDI_TIP_QUIT_LUZ, :DDI_TIP_CORTE_LUZ)"));
                vincula(*q);
                q->param(QStringLiteral("DDI_ISN")) = isn;
                q->execSql();
            });
        }
        // Follows the stored value, so that a later CarregaMotivos selects the reason just saved
        // and not the one read at the start.
        m_motivoGravado = fgPegaChaveCombo(cbbMotivoDevolucao);
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(".. Erro gravando registro .. ") + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
        return false;
    }
}

// Lines before "[Listas]" are single "name=value" pairs; a list is a run of plain lines between
// its INICIODELISTA and FIMDELISTA marks. Address, contact, reason and quittances come from the
// widgets, the other values from the contract and lookups. Database errors are not caught here and
// reach EmiteReciboChaves.
QStringList TfrmDadosDevolucaoImovel::MontaParametrosRecibo()
{
    QStringList p;
    const int conIsn = Contrato.Isn;
    p << QStringLiteral("[ParametrosEspecificos]");
    p << QStringLiteral("SIS_Contrato=") + Contrato.Descricao;
    p << QStringLiteral("SIS_Inquilino=") + fgPegaNomePessoa(fgPegaTitularContrato(conIsn));
    p << QStringLiteral("SIS_DataAtual=") + fgPegaNomeLocalidade(gIsnLocalidadeEmpresa) + QStringLiteral(", ")
             + fgRemoveAcentos(isZeroDate(Contrato.DataFim) ? QString() : fgFormataDataExtenso(Contrato.DataFim.date()));
    p << QStringLiteral("SIS_EnderecoAtual=") + edEnderecoAtual->text();
    p << QStringLiteral("SIS_DadosContato=") + edDadosContato->text();
    p << QStringLiteral("SIS_MotivoDevolucao=") + cbbMotivoDevolucao->currentText();
    p << QStringLiteral("SIS_TipoFianca=") + fgDescreveTipoFianca(conIsn);
    // Each combo stands next to its own lines, so this order is independent of kColunasQuitacao;
    // here water comes before the condominium.
    const std::pair<const QComboBox *, LinhasQuitacaoRecibo> quitacoes[] = {
        {cbbquitacaoalug, {"SIS_QuitacaoAluguel= ", "SIS_QuitacaoAluguel=Sim", "SIS_QuitacaoAluguel=Não"}},
        {cbbquitacaoIptu, {"SIS_QuitacaoIPTU= ", "SIS_QuitacaoIPTU=Sim", "SIS_QuitacaoIPTU=Não"}},
        {cbbQuitacaoCagece, {"SIS_QuitacaoCagece= ", "SIS_QuitacaoCagece=Sim", "SIS_QuitacaoCagece=Não"}},
        {cbbQuitacaoCond, {"SIS_QuitacaoCondominio= ", "SIS_QuitacaoCondominio=Sim", "SIS_QuitacaoCondominio=Não"}},
        {cbbEnergiaQuitacao, {"SIS_EnergiaQuitacao= ", "SIS_EnergiaQuitacao=Sim", "SIS_EnergiaQuitacao=Não"}},
        {cbbCorteEnergia, {"SIS_CorteEnergia= ", "SIS_CorteEnergia=Sim", "SIS_CorteEnergia=Não"}},
    };
    for (const auto &[combo, linhas] : quitacoes)
        p << linhaQuitacaoRecibo(combo, linhas);
    const int primeiro = fgPegaPrimeiroImovelContrato(conIsn);
    if (primeiro > 0) {
        p << QStringLiteral("SIS_proprietario=") + fgPegaNomeProprietarioImovel(primeiro, true);
        p << QStringLiteral("[Listas]");
        p << QStringLiteral("SIS_ListaObservacoes-INICIODELISTA");
        const QString obs = memObs->toPlainText();
        // Splitting an empty text would give one empty string and so a blank line in the list.
        // With the test, no observations means nothing between the two marks. A text "A\nB" gives
        // two lines.
        if (!obs.isEmpty())
            p << obs.split(u'\n');
        p << QStringLiteral("SIS_ListaObservacoes-FIMDELISTA");
    }
    p << QStringLiteral("SIS_ListaImo-INICIODELISTA");
    PoolQuery q;
    // One address line for each property linked to the contract through TAB_UNC, by property key,
    // so the list comes out in the same order each time.
    q->sql(QStringLiteral("SELECT IMO.IMO_ISN FROM TAB_UNC UNC INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                          "WHERE UNC.CON_ISN = :pConIsn ORDER BY UNC.IMO_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    for (; !q->eof(); q->next())
        p << fgPegaEnderecoCompletoImovel(q->field(QStringLiteral("IMO_ISN")).asInteger());
    q->close();
    p << QStringLiteral("SIS_ListaImo-FIMDELISTA");
    return p;
}

// The parameters are built before the folder is looked up and the model run, so a failed read ends
// the attempt before anything is printed. Every standard exception from these steps becomes one
// logged message and a false result.
bool TfrmDadosDevolucaoImovel::EmiteReciboChaves()
{
    try {
        const QStringList parametros = MontaParametrosRecibo();
        const files::LocalPath dir = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
        if (!dir.ok())
            throw word::WordError(dir.error);
        // Has to come before the separator is added: an empty path would turn into "/", and the
        // model would be looked for at the root of the disk.
        if (dir.path.isEmpty())
            throw word::WordError(QStringLiteral("A pasta de saída do parâmetro PRM_DES_DIR_OUT não está informada"));
        QString pasta = dir.path;
        // ExecutaModeloWord joins folder and file name as they are, so the folder must end with
        // its separator.
        if (!pasta.endsWith(u'/'))
            pasta += u'/';
        ExecutaModeloWord(parametros, pasta, QStringLiteral("ReciboChaves.doc"), 1);
        return true;
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Recibo de chaves não foi emitido: ") + QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + u' ' + texto);
        fgMostraMensagem(texto, QStringLiteral("Erro"), 3);
        return false;
    }
}

void TfrmDadosDevolucaoImovel::novoMotivo()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroMotivosDevolucaoImovel"), true))
        return;
    // A cancelled dialog leaves the combo alone, and with it a reason chosen but not yet saved.
    if (fgAbreCadastroMotivoDevolucao(this))
        CarregaMotivos();
}

// ---- return reasons ----------------------------------------------------------------------

TfrmCadastroMotivosDevolucaoImovel::TfrmCadastroMotivosDevolucaoImovel(QWidget *parent)
    : TfrmCadastroSimples(parent, QStringLiteral("TAB_MDI"), QStringLiteral("MDI"), QStringLiteral("INCLUSÃO"),
                          QStringLiteral("ALTERAÇÃO"))
{
    setObjectName(QStringLiteral("frmCadastroMotivosDevolucaoImovel"));
    setWindowTitle(QStringLiteral("Cadastro de Motivos de Devolução de Imóveis"));

    adicionaCampo(QStringLiteral("MDI_DES"), QStringLiteral("DESCRIÇÃO"), 100, true).required = true;
    qryPrincipal.generateStoreSql(m_tabela, QStringLiteral("MDI_ISN"));

    dbeDescricao = editorDescricaoEmGrupo(QStringLiteral("MDI_DES"), 100, 380);
    // The same upper-case rule as the address and contact edits of the return dialog.
    maiusculasDevolucao(dbeDescricao);
    bbtGravar->setToolTip(QStringLiteral("Grava e Continua"));

    ordemTabulacao({dbeDescricao});
    adjustSize();
}

// A description of blanks alone counts as missing. Returning false refuses the record and puts the
// focus back on the field.
bool TfrmCadastroMotivosDevolucaoImovel::antesDeGravar()
{
    if (qryPrincipal.value(QStringLiteral("MDI_DES")).toString().trimmed().isEmpty()) {
        fgMostraMensagem(QStringLiteral("Campos DESCRIÇÃO é obrigatório"), QStringLiteral("Atenção"), 3);
        dbeDescricao->setFocus();
        return false;
    }
    return true;
}

void TfrmCadastroMotivosDevolucaoImovel::falhaGravacao(const QString &erro)
{
    fgGravaLog(fgCarimbo() + QStringLiteral("Erro gravando registro .. ") + erro);
    fgMostraMensagem(QStringLiteral("Erro gravando registro .. ") + erro, QStringLiteral("Erro"), 3);
}

bool fgAbreCadastroMotivoDevolucao(QWidget *dono)
{
    TfrmCadastroMotivosDevolucaoImovel cadastro(dono);
    // Both settings come before exec(), which blocks until the dialog is closed.
    cadastro.IsnRegistro = -1;
    cadastro.IniciaOperacao(0);
    return cadastro.exec() == QDialog::Accepted;
}

// The contract goes in before CarregaDados, which already shows its description. The dialog's
// result is dropped, so the caller does not learn whether anything was stored.
void fgAbreDevolucaoImovel(QWidget *dono, const clContrato &contrato)
{
    TfrmDadosDevolucaoImovel dlg(dono);
    dlg.Contrato = contrato;
    dlg.CarregaDados(fgPegaDevolucaoContrato(contrato.Isn));
    dlg.exec();
}
