// Page 6 of the administration-contract wizard: the document model, the model's extra
// parameters typed for this contract (TAB_PCA) and the generation of the document.

#include "admincontracts/data/admin_data_module.h"
#include "admincontracts/document/admin_document_parameters.h"
#include "admincontracts/wizard/admin_wizard.h"
#include "contracts/wizard/parameter_editors.h"
#include "core/documents/contract_documents.h"
#include "core/forms/combo_helpers.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Applies to the generic text as a whole and to each line of a list separately. It counts QString
// characters, and GravaParametro cuts with left() again before storing, whatever the memo let
// through.
constexpr int kMaxTextoParametroAdm = 250;

// Asked before close() or a reload, to know whether a row has to be cancelled first, and before
// writing, to know whether edit() has to be called.
bool editandoValorAdm(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

// The editor tab of a parameter kind.
int abaDoTipoParametroAdm(int tipo)
{
    // The results are the positions in which montaGeracao adds the tabs to pgcEditaParam: clause
    // 0, generic text 1, value 2, list 3. Type 3 therefore opens tab 3, while types 4 and 5 fall
    // into the default and share tab 2. A new tab order there needs the same change here.
    switch (tipo) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 3;
    default: return 2;
    }
}

} // namespace

// Builds the widgets and connections only; the data comes with CarregaPaginaGeracao. The printing
// tab has to be added first, because AjustaEditoresParametro reaches it as widget(0).
QWidget *TFR_AssConAd::montaGeracao()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsGeracao"));
    auto *lp = new QVBoxLayout(pagina);
    pgcGeracao = new QTabWidget(pagina);
    pgcGeracao->setObjectName(QStringLiteral("pgcGeracao"));
    lp->addWidget(pgcGeracao);

    auto *impressao = new QWidget(pgcGeracao);
    impressao->setObjectName(QStringLiteral("tsImpressao"));
    auto *li = new QVBoxLayout(impressao);
    auto *form = new QFormLayout;
    cbbNomeModelo = new QComboBox(impressao);
    cbbNomeModelo->setObjectName(QStringLiteral("cbbNomeModelo"));
    cbbNomeModelo->setMinimumWidth(300);
    form->addRow(QStringLiteral("Modelo de contrato a ser Impresso:"), cbbNomeModelo);
    edNumCopia = new QSpinBox(impressao);
    edNumCopia->setObjectName(QStringLiteral("edNumCopia"));
    edNumCopia->setMinimum(1);
    edNumCopia->setValue(1);
    edNumCopia->setMaximumWidth(80);
    edNumCopia->findChild<QLineEdit *>()->setReadOnly(true);   // changed by the arrows only
    form->addRow(QStringLiteral("Nº de vias para impressão:"), edNumCopia);
    li->addLayout(form);
    sbtCriaContrato = new QPushButton(QStringLiteral("Gerar e Imprimir o Contrato"), impressao);
    sbtCriaContrato->setObjectName(QStringLiteral("sbtCriaContrato"));
    sbtCriaContrato->setAutoDefault(false);
    auto *lb = new QHBoxLayout;
    lb->addWidget(sbtCriaContrato);
    lb->addStretch();
    li->addLayout(lb);
    li->addStretch();
    pgcGeracao->addTab(impressao, QStringLiteral("Dados para Impressão"));

    auto *extras = new QWidget(pgcGeracao);
    extras->setObjectName(QStringLiteral("tsParametrosExtras"));
    auto *le = new QHBoxLayout(extras);
    dbgrParam = new QTreeWidget(extras);
    dbgrParam->setObjectName(QStringLiteral("dbgrParam"));
    dbgrParam->setHeaderLabels({QStringLiteral("Parâmetros")});
    dbgrParam->setRootIsDecorated(false);
    dbgrParam->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrParam->setSelectionBehavior(QAbstractItemView::SelectRows);
    le->addWidget(dbgrParam, 1);

    pgcEditaParam = new QTabWidget(extras);
    pgcEditaParam->setObjectName(QStringLiteral("pgcEditaParam"));
    // The tab follows the type of the current parameter, so the user may not pick it:
    // GravaParametro reads only the control that belongs to the type.
    pgcEditaParam->tabBar()->hide();
    auto *clausula = new QWidget(pgcEditaParam);
    clausula->setObjectName(QStringLiteral("tbsClausula"));
    rdgClausula = new RadioGroup(QStringLiteral("Coloca cláusula ?"), clausula);
    rdgClausula->setObjectName(QStringLiteral("rdgClausula"));
    // Position 0 is yes and position 1 is no. MostraParametro and GravaParametro translate the
    // positions to the stored words SIM and NAO, so the captions can change but their order
    // cannot.
    rdgClausula->setItems({QStringLiteral("Sim "), QStringLiteral("Não")});
    auto *lc = new QVBoxLayout(clausula);
    lc->addWidget(rdgClausula);
    lc->addStretch();
    auto *generico = new QWidget(pgcEditaParam);
    generico->setObjectName(QStringLiteral("tbsGenerico"));
    auto *lg = new QVBoxLayout(generico);
    lg->addWidget(new QLabel(QStringLiteral("Texto genérico:"), generico));
    memGenerico = new QPlainTextEdit(generico);
    memGenerico->setObjectName(QStringLiteral("memGenerico"));
    lg->addWidget(memGenerico, 1);
    spbApagarTextoGenerico = new QPushButton(QStringLiteral("Apagar o texto genérico"), generico);
    spbApagarTextoGenerico->setObjectName(QStringLiteral("spbApagarTextoGenerico"));
    spbApagarTextoGenerico->setAutoDefault(false);
    lg->addWidget(spbApagarTextoGenerico, 0, Qt::AlignLeft);
    auto *valor = new QWidget(pgcEditaParam);
    valor->setObjectName(QStringLiteral("tbsValorQtd"));
    auto *lv = new QVBoxLayout(valor);
    lv->addWidget(new QLabel(QStringLiteral("Valor / quantidade:"), valor));
    edValorQtd = new QLineEdit(valor);
    edValorQtd->setObjectName(QStringLiteral("edValorQtd"));
    lv->addWidget(edValorQtd);
    lv->addStretch();
    auto *lista = new QWidget(pgcEditaParam);
    lista->setObjectName(QStringLiteral("tbsLista"));
    auto *ll = new QVBoxLayout(lista);
    auto *rotuloLista = new QLabel(QStringLiteral("&Lista:"), lista);
    ll->addWidget(rotuloLista);
    memLista = new QPlainTextEdit(lista);
    memLista->setObjectName(QStringLiteral("memLista"));
    rotuloLista->setBuddy(memLista);
    ll->addWidget(memLista, 1);
    spbApagarLista = new QPushButton(QStringLiteral("Apagar a lista"), lista);
    spbApagarLista->setObjectName(QStringLiteral("spbApagarLista"));
    spbApagarLista->setAutoDefault(false);
    ll->addWidget(spbApagarLista, 0, Qt::AlignLeft);
    for (QWidget *w : {clausula, generico, valor, lista})
        pgcEditaParam->addTab(w, w->objectName());
    le->addWidget(pgcEditaParam, 2);
    pgcGeracao->addTab(extras, QStringLiteral("Parâmetros Extras"));

    // The text memo stops at its maximum.
    connect(memGenerico, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = memGenerico->toPlainText();
        // setPlainText raises textChanged again, and the second pass finds 250 characters and
        // stops. A paste that makes 300 keeps the first 250; the cursor is moved because
        // setPlainText leaves it at the start.
        if (t.size() > kMaxTextoParametroAdm) {
            memGenerico->setPlainText(t.left(kMaxTextoParametroAdm));
            memGenerico->moveCursor(QTextCursor::End);
        }
    });
    // Empties the editor only. The stored row is deleted when GravaParametro next runs for this
    // parameter and finds the text empty.
    connect(spbApagarTextoGenerico, &QPushButton::clicked, this, [this] {
        memGenerico->clear();
        spbApagarTextoGenerico->setEnabled(false);
    });
    connect(spbApagarLista, &QPushButton::clicked, this, [this] {
        memLista->clear();
        spbApagarLista->setEnabled(false);
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // CarregaPaginaGeracao can select the stored model without ModeloMudou writing it back.
    connect(cbbNomeModelo, &QComboBox::activated, this, [this] { ModeloMudou(); });
    connect(dbgrParam, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) {
        if (!m_mostrandoParametro && atual)
            ParametroEscolhido(dbgrParam->indexOfTopLevelItem(atual));
    });
    connect(sbtCriaContrato, &QPushButton::clicked, this, &TFR_AssConAd::GeraContrato);
    return pagina;
}

void TFR_AssConAd::mostraErroParametro(const QString &texto)
{
    ui::showMessage(texto, QStringLiteral("Erro !!"), ui::Icon::Error);
}

void TFR_AssConAd::CarregaModelos(QComboBox *combo, int natureza)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT MOD_ISN, MOD_NOM FROM TAB_MOD Where TCN_ISN = :pTcnIsn  ORDER BY MOD_NOM  "));
    q->param(QStringLiteral("pTcnIsn")) = natureza;
    fgCarregaCombo(*q, combo, 7, 0);
    // The combo is left without a choice, so a model shows as chosen only when the caller finds
    // the contract's own one in the list.
    combo->setCurrentIndex(-1);
}

// Grid row i is record i of qryParam. ParametroEscolhido passes the row number straight to moveTo,
// so sorting or filtering the grid alone would load the wrong parameter.
void TFR_AssConAd::preencheGradeParametros()
{
    // Clearing and selecting raise currentItemChanged. Without the flag ParametroEscolhido would
    // store the editor's content under ParametroAtual, which at this point is still the parameter
    // shown before the reload.
    m_mostrandoParametro = true;
    dbgrParam->clear();
    DataSet &p = m_dm->qryParam;
    for (int i = 0; i < p.recordCount(); ++i) {
        p.moveTo(i);
        dbgrParam->addTopLevelItem(new QTreeWidgetItem({p.text(QStringLiteral("PAR_DES"))}));
    }
    // The loop leaves the cursor on the last record; it has to return to the first, the row
    // selected in the grid, before the key and type are read below.
    p.first();
    if (dbgrParam->topLevelItemCount() > 0)
        dbgrParam->setCurrentItem(dbgrParam->topLevelItem(0));
    m_mostrandoParametro = false;
    // A key of 0 stands for "no parameter": MostraParametro then returns at once and
    // GravaParametro writes nothing.
    ParametroAtual = p.isEmpty() ? 0 : p.value(QStringLiteral("PAR_ISN")).toInt();
    TipoParametroAtual = p.isEmpty() ? 0 : p.value(QStringLiteral("PAR_TIP")).toInt();
}

// The contract is reopened before Vivo() is asked, and the model is selected before the parameters
// are loaded, since these are read for the key chosen in the combo. An exception in any step is
// logged and shown.
void TFR_AssConAd::CarregaPaginaGeracao()
{
    if (!m_dm)
        return;
    try {
        DataSet &c = m_dm->QR_CONAD;
        if (editandoValorAdm(c))
            c.cancel();
        c.close();
        c.param(QStringLiteral("CTA_ISN")) = IsnContrato;
        c.open();   // decides again whether the contract may be changed
        const bool vivo = m_dm->Vivo();
        if (ModoDocumento) {
            BT_ANT->setEnabled(c.value(QStringLiteral("CTA_STA")).toInt() < 2);
        } else if (!vivo) {
            memGenerico->setReadOnly(true);
            memLista->setReadOnly(true);
            spbApagarTextoGenerico->setEnabled(false);
            spbApagarLista->setEnabled(false);
            rdgClausula->setEnabled(false);
            edValorQtd->setEnabled(false);
        }
        CarregaModelos(cbbNomeModelo, 1);
        const int modelo = c.value(QStringLiteral("MOD_ISN")).toInt();
        // A contract without a model, or with one that is not in the list, leaves the combo
        // without a choice.
        if (modelo > 0)
            for (int i = 0; i < cbbNomeModelo->count(); ++i)
                if (fgChaveItemCombo(cbbNomeModelo, i) == modelo) {
                    cbbNomeModelo->setCurrentIndex(i);
                    break;
                }
        cbbNomeModelo->setEnabled(vivo);
        recarregaParametros(fgPegaChaveCombo(cbbNomeModelo));
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro carregando parametros .. ") + texto);
        mostraErroParametro(texto);
    }
}

// Reopens the model's parameters and the contract's value of the current one, then
// sets the editors to the current parameter's type.
void TFR_AssConAd::recarregaParametros(int modelo)
{
    DataSet &p = m_dm->qryParam;
    p.close();
    p.param(QStringLiteral("MOD_ISN")) = modelo;
    p.open();
    preencheGradeParametros();
    DataSet &v = m_dm->qryParamCta;
    if (editandoValorAdm(v))
        v.cancel();
    v.close();
    // Needed for the case without parameters: ParametroAtual is then 0 and MostraParametro returns
    // before its own open, so this one replaces the values of the parameter shown earlier.
    v.param(QStringLiteral("CTA_ISN")) = IsnContrato;
    v.param(QStringLiteral("PAR_ISN")) = ParametroAtual;
    v.open();
    AjustaEditoresParametro();
    MostraParametro(ParametroAtual, TipoParametroAtual);
}

void TFR_AssConAd::AjustaEditoresParametro()
{
    // On a locked contract the controls stay as CarregaPaginaGeracao left them, so the grid can
    // still be used to look through the parameters.
    if (!m_dm || !m_dm->Vivo())
        return;
    const bool semParametros = !m_dm->qryParam.active() || m_dm->qryParam.isEmpty();
    if (semParametros) {
        dbgrParam->setEnabled(false);
        pgcEditaParam->setEnabled(false);
        ajustaEditoresDoTipoParametro(memGenerico, memLista, 0);
        return;
    }
    pgcGeracao->widget(0)->setEnabled(true);
    cbbNomeModelo->setEnabled(true);
    dbgrParam->setEnabled(true);
    pgcEditaParam->setEnabled(true);
    ajustaEditoresDoTipoParametro(memGenerico, memLista, TipoParametroAtual);
}

// Loads the contract's value of one parameter into the editor of its type. On a contract that may
// be changed it ends with qryParamCta in Insert when nothing is stored and in Edit when something
// is; GravaParametro decides by that state what to post, cancel or delete.
void TFR_AssConAd::MostraParametro(int parametro, int tipo)
{
    if (parametro <= 0 || !m_dm)
        return;
    const bool vivo = m_dm->Vivo();
    DataSet &v = m_dm->qryParamCta;
    if (editandoValorAdm(v))
        v.cancel();
    v.close();
    v.param(QStringLiteral("CTA_ISN")) = IsnContrato;
    v.param(QStringLiteral("PAR_ISN")) = parametro;
    v.open();
    for (DataSetField &f : v.fields())
        f.readOnly = !vivo;
    pgcEditaParam->setCurrentIndex(abaDoTipoParametroAdm(tipo));
    AjustaEditoresParametro();
    if (v.isEmpty()) {
        if (tipo == 2) {
            memGenerico->clear();
            spbApagarTextoGenerico->setEnabled(false);
        } else if (tipo == 3) {
            memLista->clear();
            spbApagarLista->setEnabled(vivo);
        }
        rdgClausula->setItemIndex(-1);
        edValorQtd->clear();
        // The two keys are filled in now, so for the types kept in one row GravaParametro only has
        // to add the text or the value.
        if (vivo && m_dm->qryParam.active() && !m_dm->qryParam.isEmpty()) {
            v.append();   // written only by GravaParametro
            v.setValue(QStringLiteral("PAR_ISN"), parametro);
            v.setValue(QStringLiteral("CTA_ISN"), IsnContrato);
        }
        return;
    }
    if (tipo == 1) {
        // The comparison ignores case and outer blanks. A text other than SIM or NAO selects
        // neither option.
        const QString texto = v.text(QStringLiteral("PCA_DES_TEX")).trimmed().toUpper();
        rdgClausula->setItemIndex(texto == QLatin1String("SIM") ? 0 : (texto == QLatin1String("NAO") ? 1 : -1));
    } else if (tipo == 2) {
        memGenerico->setPlainText(v.text(QStringLiteral("PCA_DES_TEX")));
        spbApagarTextoGenerico->setEnabled(vivo);
    } else if (tipo == 3) {
        // One row holds one line: rows "a" and "b" show as two lines of the memo, and
        // GravaParametro splits them again into rows with sequence 0 and 1.
        QStringList linhas;
        for (v.first(); !v.eof(); v.next())
            linhas << v.text(QStringLiteral("PCA_DES_TEX"));
        v.first();
        memLista->setPlainText(linhas.join(u'\n'));
        spbApagarLista->setEnabled(vivo);
    } else {
        // A null value shows as an empty box, so it is not mistaken for a stored zero.
        const QVariant valor = v.value(QStringLiteral("PCA_VAL"));
        edValorQtd->setText(valor.isNull() ? QString() : currToStr(valor.value<Currency>()));
    }
    if (vivo)
        v.edit();
}

// True means the caller may go on, also when there was nothing to write because the contract is
// locked or no model is chosen. False comes only after an error that the user has already seen.
bool TFR_AssConAd::GravaParametro(int parametro, int tipo)
{
    if (!m_dm || !m_dm->Vivo() || fgPegaChaveCombo(cbbNomeModelo) < 1)
        return true;
    DataSet &v = m_dm->qryParamCta;
    // Cancels the pending row and deletes the stored row of its key.
    const auto excluiValor = [&v] {
        // Key and state are read before cancel(), which ends the Edit state. A row still in Insert
        // was never stored, so cancelling is enough for it.
        const QVariant chave = v.value(QStringLiteral("PCA_ISN"));
        const bool gravada = v.state() == DataSet::State::Edit && !chave.isNull();
        v.cancel();
        if (gravada)
            fgExcluiValorParametro(chave.toInt());
    };
    try {
        if (parametro < 1) {
            if (editandoValorAdm(v))
                v.cancel();
            return true;
        }
        switch (tipo) {
        case 1:
            if (editandoValorAdm(v)) {
                const int item = rdgClausula->itemIndex();
                // Without a choice a new row is dropped, while a stored row is posted with the
                // text it already had.
                if (item < 0 && v.state() == DataSet::State::Insert) {
                    v.cancel();   // nothing chosen: no row
                    break;
                }
                if (item >= 0)
                    v.setValue(QStringLiteral("PCA_DES_TEX"), item == 0 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
                v.post();
            }
            break;
        case 2:
            if (!memGenerico->toPlainText().isEmpty()) {
                if (!editandoValorAdm(v))
                    v.edit();
                v.setValue(QStringLiteral("PCA_DES_TEX"), memGenerico->toPlainText().left(kMaxTextoParametroAdm));
                v.post();
            } else {
                excluiValor();
            }
            break;
        case 3: {
            // The list is replaced as a whole: the stored rows go first, then each line is
            // inserted with its position, so removed or reordered lines need no matching.
            m_dm->ExcluiValoresParametro(IsnContrato, parametro);
            if (editandoValorAdm(v))
                v.cancel();
            const QString texto = memLista->toPlainText();
            // Splitting an empty text would give one empty line and store a blank row, hence the
            // test. Blank lines inside the text are kept: "a", blank, "b" becomes rows 0, 1 and 2.
            const QStringList linhas = texto.isEmpty() ? QStringList() : texto.split(u'\n');
            for (int i = 0; i < linhas.size(); ++i) {
                v.append();
                v.setValue(QStringLiteral("CTA_ISN"), IsnContrato);
                v.setValue(QStringLiteral("PAR_ISN"), parametro);
                v.setValue(QStringLiteral("PCA_NUM_SEQ"), i);
                v.setValue(QStringLiteral("PCA_DES_TEX"), linhas[i].left(kMaxTextoParametroAdm));
                v.setValue(QStringLiteral("PCA_VAL"), QVariant());
                v.post();
            }
            break;
        }
        case 4:
        case 5: {
            const std::optional<Currency> valor = Currency::parse(edValorQtd->text().trimmed());
            // Only a value above zero is stored. An empty box, a zero, a negative number or a text
            // that does not parse counts as "no value" and removes the stored row.
            if (valor && *valor > Currency()) {
                if (!editandoValorAdm(v))
                    v.edit();
                v.setValue(QStringLiteral("PCA_VAL"), QVariant::fromValue(*valor));
                v.post();
            } else {
                excluiValor();
            }
            break;
        }
        // Other types store nothing, although abaDoTipoParametroAdm shows them on the value tab.
        default:
            break;
        }
        return true;
    } catch (const std::exception &e) {
        // Shown as well as logged, so the user does not move on believing the value stored.
        const QString texto = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro gravando parametro .. ") + texto);
        mostraErroParametro(texto);
        return false;
    }
}

// Stores the parameter being left before loading the chosen one. ParametroAtual has to keep the
// old key until that succeeds, because the editors still hold the old value.
void TFR_AssConAd::ParametroEscolhido(int linha)
{
    if (!m_dm || linha < 0)
        return;
    if (!GravaParametro(ParametroAtual, TipoParametroAtual)) {
        // The editor keeps the parameter it holds: the grid goes back to its row.
        m_mostrandoParametro = true;
        DataSet &p = m_dm->qryParam;
        for (int i = 0; i < p.recordCount(); ++i)
            if (p.rowValue(i, p.fields().indexOf(QStringLiteral("PAR_ISN"))).toInt() == ParametroAtual)
                dbgrParam->setCurrentItem(dbgrParam->topLevelItem(i));
        m_mostrandoParametro = false;
        return;
    }
    DataSet &p = m_dm->qryParam;
    if (!p.moveTo(linha))
        return;
    ParametroAtual = p.value(QStringLiteral("PAR_ISN")).toInt();
    TipoParametroAtual = p.value(QStringLiteral("PAR_TIP")).toInt();
    MostraParametro(ParametroAtual, TipoParametroAtual);
}

void TFR_AssConAd::ModeloMudou()
{
    if (!m_dm)
        return;
    // The value in the editor belongs to the previous model's parameter and is stored before the
    // reload replaces the editor's content.
    if (ParametroAtual > 0 && !GravaParametro(ParametroAtual, TipoParametroAtual))
        return;
    try {
        DataSet &c = m_dm->QR_CONAD;
        if (!c.active()) {
            c.param(QStringLiteral("CTA_ISN")) = IsnContrato;
            c.open();
        }
        const int modelo = fgPegaChaveCombo(cbbNomeModelo);
        if (modelo > 0 && m_dm->Vivo() && !c.isEmpty()) {
            // edit() is called only from Browse, so a row that is already being edited is used as
            // it is.
            if (c.state() == DataSet::State::Browse)
                c.edit();
            c.setValue(QStringLiteral("MOD_ISN"), modelo);
            c.post();   // the model stays chosen whatever the way out of the wizard
        }
        // Runs on a locked contract too, where nothing was written, so that the grid matches the
        // combo.
        recarregaParametros(modelo);
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro gravando contrato .. ") + texto);
        mostraErroParametro(texto);
    }
}

// The value in the editor is stored first, and the document is generated only if that worked. One
// copy is the minimum, set on the spin box.
void TFR_AssConAd::GeraContrato()
{
    if (!m_dm)
        return;
    DataSet &p = m_dm->qryParam;
    if (!p.isEmpty()) {
        ParametroAtual = p.value(QStringLiteral("PAR_ISN")).toInt();
        TipoParametroAtual = p.value(QStringLiteral("PAR_TIP")).toInt();
    }
    if (GravaParametro(ParametroAtual, TipoParametroAtual)) {
        try {
            const int modelo = fgPegaChaveCombo(cbbNomeModelo);
            Query parametrosModelo;
            parametrosModelo.sql(QStringLiteral("SELECT PAR_ISN, PAR_TIP, PAR_DES FROM TAB_PAR WHERE MOD_ISN = :pModIsn "
                                                "ORDER BY PAR_ISN"));
            parametrosModelo.param(QStringLiteral("pModIsn")) = modelo;
            // Handed over without SQL, unlike parametrosModelo, which already carries its
            // statement and its key.
            Query valores;
            fgGeraDocumentoContratoAd(parametrosModelo, valores, m_dm->PegaArquivoModelo(modelo), edNumCopia->value(),
                                      IsnContrato, fgConstrutorParametrosContratoAdm(IsnContrato), this);
        } catch (const std::exception &e) {
            const QString texto = QString::fromUtf8(e.what());
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando o documento do contrato .. ") + texto);
            mostraErroParametro(texto);
        }
    }
    // Storing leaves qryParamCta outside Edit and Insert, and a clause answer is written only in
    // those states. Showing the parameter again reopens the row for further changes.
    MostraParametro(ParametroAtual, TipoParametroAtual);
}

// Stores the value still in the editor, then removes values left over from models chosen earlier.
// The order keeps a failed store from being followed by the delete.
bool TFR_AssConAd::GravaParametrosModelo()
{
    if (!m_dm || !m_dm->Vivo())
        return true;
    DataSet &p = m_dm->qryParam;
    if (p.active() && !p.isEmpty()) {
        ParametroAtual = p.value(QStringLiteral("PAR_ISN")).toInt();
        TipoParametroAtual = p.value(QStringLiteral("PAR_TIP")).toInt();
    }
    if (ParametroAtual > 0 && !GravaParametro(ParametroAtual, TipoParametroAtual))
        return false;
    try {
        PoolQuery q;
        // If the contract has values for parameters 10, 11 and 12 and the chosen model owns 11 and
        // 12, only the row of 10 is deleted.
        q->sql(QStringLiteral(" Delete From TAB_PCA                                    Where CTA_ISN = :pCtaIsn                          And        PAR_ISN not in (Select PAR_ISN From TAB_PAR                            Where MOD_ISN = :pModIsn )      "));
        q->param(QStringLiteral("pCtaIsn")) = IsnContrato;
        q->param(QStringLiteral("pModIsn")) = fgPegaChaveCombo(cbbNomeModelo);
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro gravando contrato .. ") + texto);
        mostraErroParametro(texto);
        return false;
    }
}
