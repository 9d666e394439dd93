// Pages 1 to 5 of the property assistant: complementary data, web advertising, location
// sketch, IPTU and condominium, with their loaders and savers.

#include "properties/assistant/assistant_pages.h"

#include "core/dialogs/rotated_label.h"
#include "core/forms/base_forms.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/record_dialog.h"
#include "core/forms/rights.h"
#include "core/lookups/duplicate_checks.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/property_lookups.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "people/search/people_search.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/db_error.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "properties/assistant/assistant_data_module.h"
#include "properties/assistant/registration_assistant.h"
#include "properties/groups/condominium_window.h"
#include "properties/photos/sketch_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

// ---- shared helpers ------------------------------------------------------------------------

void fgLimitaMemo(QPlainTextEdit *memo, int maximo)
{
    // The limit is applied after each change, so pasted text is cut as well as typed text. A
    // character inserted in the middle of a full memo pushes out the last one. The memo is also
    // the context object, so the connection ends with it.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo] {
        const QString texto = memo->toPlainText();
        if (texto.size() <= maximo)
            return;
        // setPlainText would emit textChanged again and re-enter this handler; the signals stay
        // blocked until the handler returns.
        const QSignalBlocker bloqueio(memo);
        memo->setPlainText(texto.left(maximo));
        // setPlainText leaves the cursor at the start, where further typing would land before the
        // existing text, so it is moved to the end.
        QTextCursor c = memo->textCursor();
        c.movePosition(QTextCursor::End);
        memo->setTextCursor(c);
    });
}

// Key filter for amounts, with the comma as decimal separator. The backspace has to be let through
// by name, or the user could not delete.
bool fgDigitoVirgulaOuApaga(QChar c)
{
    return c.isDigit() || c == u',' || c == u'\b';
}

// Key filter for whole numbers and single digits: as the one above, but without the comma.
bool fgDigitoOuApaga(QChar c)
{
    return c.isDigit() || c == u'\b';
}

// Splits a text over two columns of 255 characters each: 300 characters give 255 and 45. The memos
// that use it are limited to 500, so the second part gets at most 245 and nothing is cut off.
QPair<QString, QString> fgDivideTextoMemo(const QString &texto)
{
    if (texto.isEmpty())
        return {QString(), QString()};
    return {texto.left(255), texto.mid(255, 255)};
}

// The reverse of fgDivideTextoMemo. The split never fills the second part while the first is
// empty, so an empty first part is enough to decide, and the result is then a single blank.
QString fgJuntaTextoMemo(const QString &primeira, const QString &segunda)
{
    return primeira.isEmpty() ? QStringLiteral(" ") : primeira + segunda;
}

// Only 4 selects the form with four decimals; any other number gives two.
QString fgFormataValorEdit(Currency valor, int decimais)
{
    return formatCurr(decimais == 4 ? QStringLiteral("#,##0.0000") : QStringLiteral("#,##0.00"), valor);
}

// Reads back what fgFormataValorEdit wrote, so the text is reduced to digits and comma before it
// is parsed. A text with neither gives no value, which callers can tell apart from a typed zero.
std::optional<Currency> fgLeValorEdit(const QString &texto)
{
    const QString limpo = fgSomenteNumerosVirgula(texto);
    if (limpo.isEmpty())
        return std::nullopt;
    return Currency::parse(limpo);
}

// Blocks until the picker is closed; any way of closing it other than OK counts as no choice.
bool fgMostraSeletorPessoas(TFR_LOCPES &picker)
{
    return picker.ShowModal() == mrOk;
}

namespace {

QLabel *rotulo(const QString &texto, QWidget *editor, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(editor);
    return l;
}

QCheckBox *caixa(const char *nome, const QString &texto, QWidget *pai)
{
    return fgMarcaRegistro(nome, texto, pai);
}

RadioGroup *grupoRadio(const char *nome, const QString &titulo, const QStringList &itens, int colunas, QWidget *pai)
{
    auto *g = new RadioGroup(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    g->setItems(itens);
    g->setColumns(colunas);
    return g;
}

// Zero counts as "no key" too, for example the Tag of 0 left when a person is cleared.
QVariant chaveOuNulo(int chave)
{
    // The agency's tables keep "no key" as null, never as -1.
    return chave >= 1 ? QVariant(chave) : QVariant();
}

// An empty text fails as well as an unreadable one. GravaCondominio therefore tests the optional
// editors for emptiness before calling this, and its catch block shows the message thrown here.
Currency valorObrigatorio(const QLineEdit *edit)
{
    const auto v = fgLeValorEdit(edit->text());
    if (!v)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor válido").arg(edit->text()).toStdString());
    return *v;
}


} // namespace

// ---- page 1: complementary data ------------------------------------------------------------

QWidget *TfrmAssCadImo::criaPaginaComplementares()
{
    // The page is returned without a parent, and its controls are created below it. Several of
    // them have no line of their own in GravaDadosComplementares, which relies on
    // m_binder->commit() for the bound editors.
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsDadosComplementares"));
    dbckbRespEncargos = caixa("dbckbRespEncargos",
                              QStringLiteral("A imobiliária se responsabilizará pelos encargos quando imóvel estiver disponível."),
                              pagina);
    dbckbNaoLancarEncargos =
        caixa("dbckbNaoLancarEncargos", QStringLiteral("Não lançar encargos quando imóvel disponível"), pagina);

    // The order of the items has a meaning: position 1, the branch, is what
    // dbrgResponsavelChavesClick tests, and it corresponds to the value 2 of IMO_TIP_CHV_MAT in
    // the record.
    dbrgResponsavelChaves = grupoRadio("dbrgResponsavelChaves", QStringLiteral("Responsável pelas chaves"),
                                       {QStringLiteral("Matriz"), QStringLiteral("Filial")}, 2, pagina);
    grbFilial = new QGroupBox(QStringLiteral("Filial responsável pelas chaves"), pagina);
    grbFilial->setObjectName(QStringLiteral("grbFilial"));
    cbbFilial = new QComboBox(grbFilial);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    (new QVBoxLayout(grbFilial))->addWidget(cbbFilial);
    auto *grbAdm = new QGroupBox(QStringLiteral("Administrado por"), pagina);
    grbAdm->setObjectName(QStringLiteral("grbAdministradoPor"));
    cbbFilialAdm = new QComboBox(grbAdm);
    cbbFilialAdm->setObjectName(QStringLiteral("cbbFilialAdm"));
    (new QVBoxLayout(grbAdm))->addWidget(cbbFilialAdm);

    // Builds the same group for both persons and hands the new controls back through the reference
    // parameters. The editor is read-only because its text is just the name for display; the key
    // to be stored sits in the "Tag" property, where 0 means no person.
    const auto grupoPessoa = [pagina](const QString &titulo, const char *nomeEdit, const char *nomePesquisa,
                                      const char *nomeLimpa, QLineEdit *&edit, QToolButton *&pesquisa,
                                      QToolButton *&limpa) {
        auto *g = new QGroupBox(titulo, pagina);
        edit = fgEditorRegistro(nomeEdit, 0, g);
        edit->setReadOnly(true);
        edit->setProperty("Tag", 0);
        pesquisa = fgBotaoFerramenta(nomePesquisa, QStringLiteral("Pesquisa Proprietário"),
                                     QStyle::SP_FileDialogContentsView, g);
        limpa = fgBotaoFerramenta(nomeLimpa, QStringLiteral("Limpa o campo proprietário"), QStyle::SP_DialogResetButton, g);
        auto *h = new QHBoxLayout(g);
        h->addWidget(edit, 1);
        h->addWidget(pesquisa);
        h->addWidget(limpa);
        return g;
    };
    QGroupBox *grbCaptador = grupoPessoa(QStringLiteral("Captador"), "edCaptador", "sbtPesquisaCaptador",
                                         "sbtLimpaCaptador", edCaptador, sbtPesquisaCaptador, sbtLimpaCaptador);
    QGroupBox *grbGerente = grupoPessoa(QStringLiteral("Gerente responsável"), "edGerente", "sbtPesquisaGerente",
                                        "sbtLimpaGerente", edGerente, sbtPesquisaGerente, sbtLimpaGerente);

    ckbDestaque = caixa("ckbDestaque", QStringLiteral("É Destaque"), pagina);
    ckbPrimeiraPagina = caixa("ckbPrimeiraPagina", QStringLiteral("Exibir em Primeira Página"), pagina);
    ckbPrimeiraPaginaBfa = caixa("ckbPrimeiraPaginaBfa", QStringLiteral("Exibir como destaque no BuscaFacilAluguel"), pagina);
    cbbDestaquesEspeciais = new QComboBox(pagina);
    cbbDestaquesEspeciais->setObjectName(QStringLiteral("cbbDestaquesEspeciais"));
    lbDestaquesEspeciais = rotulo(QStringLiteral("Exibir como Destaque Especial de"), cbbDestaquesEspeciais, pagina);
    lbDestaquesEspeciais->setObjectName(QStringLiteral("lbDestaquesEspeciais"));
    grbTextoDestaque = new QGroupBox(QStringLiteral("Texto do destaque"), pagina);
    grbTextoDestaque->setObjectName(QStringLiteral("grbTextoDestaque"));
    memoTextoDestaque = new QPlainTextEdit(grbTextoDestaque);
    memoTextoDestaque->setObjectName(QStringLiteral("memoTextoDestaque"));
    // The limit has to stay within the 510 characters that fgDivideTextoMemo can spread over two
    // columns, or the end of the text would be lost on saving. The same holds for the detail text
    // below.
    fgLimitaMemo(memoTextoDestaque, 500);
    (new QVBoxLayout(grbTextoDestaque))->addWidget(memoTextoDestaque);
    ckbUsarTextoDetalhe = caixa("ckbUsarTextoDetalhe",
                                QStringLiteral("Internet - exibir texto de detalhamento em lugar de carac."), pagina);
    auto *grbDetalhe = new QGroupBox(QStringLiteral("Texto de detalhamento do imóvel"), pagina);
    grbDetalhe->setObjectName(QStringLiteral("grbTextoDetalhe"));
    memoTextoDetalhe = new QPlainTextEdit(grbDetalhe);
    memoTextoDetalhe->setObjectName(QStringLiteral("memoTextoDetalhe"));
    fgLimitaMemo(memoTextoDetalhe, 500);
    (new QVBoxLayout(grbDetalhe))->addWidget(memoTextoDetalhe);

    tbcPortais = new QTabWidget(pagina);
    tbcPortais->setObjectName(QStringLiteral("tbcPortais"));
    // Makes one tab per portal. No member is kept for these check boxes, so the name given here is
    // what identifies them.
    const auto abaPortal = [this](const QString &titulo,
                                  std::initializer_list<std::pair<const char *, QString>> caixas) {
        auto *aba = new QWidget;
        auto *v = new QVBoxLayout(aba);
        for (const auto &[nome, texto] : caixas)
            v->addWidget(caixa(nome, texto, aba));
        v->addStretch();
        tbcPortais->addTab(aba, titulo);
    };
    abaPortal(QStringLiteral("Viva Real"), {{"dbckbVivaReal", QStringLiteral("Publicar no Viva Real")},
                                            {"dbckbDestaqueVivaReal", QStringLiteral("Destaque no viva real")}});
    abaPortal(QStringLiteral("Zap"), {{"dbckbZap", QStringLiteral("Publicar no ZAP")},
                                      {"dbckbDestaqueZap", QStringLiteral("Destaque no ZAP")}});
    abaPortal(QStringLiteral("O Povo"), {{"dbckbPovo", QStringLiteral("Publicar no O POVO")},
                                         {"dbckbDestaquePovo", QStringLiteral("Destaque no O Povo")}});
    abaPortal(QStringLiteral("Imovelweb"), {{"dbckbImovelWeb", QStringLiteral("Publicar no ImovelWeb")}});
    auto *grbSequencial = new QGroupBox(QStringLiteral("Sequencial p/ PCs"), pagina);
    dbedSequencialPc = fgEditorRegistro("dbedSequencialPc", 9, grbSequencial);
    fgAceitaTeclas(dbedSequencialPc, fgDigitoOuApaga);
    (new QVBoxLayout(grbSequencial))->addWidget(dbedSequencialPc);

    auto *grade = new QGridLayout;
    grade->addWidget(dbrgResponsavelChaves, 0, 0);
    grade->addWidget(grbFilial, 0, 1);
    grade->addWidget(grbAdm, 0, 2);
    grade->addWidget(grbCaptador, 1, 0);
    grade->addWidget(grbGerente, 1, 1);
    grade->addWidget(grbSequencial, 1, 2);
    auto *destaque = new QVBoxLayout;
    destaque->addWidget(ckbDestaque);
    destaque->addWidget(ckbPrimeiraPagina);
    destaque->addWidget(ckbPrimeiraPaginaBfa);
    destaque->addWidget(lbDestaquesEspeciais);
    destaque->addWidget(cbbDestaquesEspeciais);
    destaque->addWidget(tbcPortais);
    auto *textos = new QVBoxLayout;
    textos->addWidget(grbTextoDestaque);
    textos->addWidget(ckbUsarTextoDetalhe);
    textos->addWidget(grbDetalhe);
    auto *meio = new QHBoxLayout;
    meio->addLayout(destaque, 2);
    meio->addLayout(textos, 3);

    auto *v = new QVBoxLayout(pagina);
    v->addWidget(fgTituloPagina(QStringLiteral("Dados Complementares"), pagina));
    v->addWidget(dbckbRespEncargos);
    v->addWidget(dbckbNaoLancarEncargos);
    v->addLayout(grade);
    v->addLayout(meio, 1);

    // Connected to clicked, which a setChecked from code does not emit. CarregaDadosComplementares
    // therefore calls the handler itself after setting the box.
    connect(ckbDestaque, &QCheckBox::clicked, this, [this] { ckbDestaqueClick(); });
    connect(dbrgResponsavelChaves, &RadioGroup::itemIndexChanged, this, [this] { dbrgResponsavelChavesClick(); });
    connect(sbtPesquisaCaptador, &QToolButton::clicked, this, [this] { escolhePessoa(edCaptador, false); });
    connect(sbtPesquisaGerente, &QToolButton::clicked, this, [this] { escolhePessoa(edGerente, true); });
    // Name and key are cleared together; with the name alone removed, the old key in "Tag" would
    // still be stored.
    for (QLineEdit *edit : {edCaptador, edGerente}) {
        QToolButton *limpa = edit == edCaptador ? sbtLimpaCaptador : sbtLimpaGerente;
        connect(limpa, &QToolButton::clicked, this, [edit] {
            edit->clear();
            edit->setProperty("Tag", 0);
        });
    }
    fgOrdemTabulacao({dbckbRespEncargos, dbckbNaoLancarEncargos, dbrgResponsavelChaves, cbbFilial, cbbFilialAdm,
                      edCaptador, sbtPesquisaCaptador, sbtLimpaCaptador, edGerente, sbtPesquisaGerente, sbtLimpaGerente,
                      dbedSequencialPc, ckbDestaque, ckbPrimeiraPagina, ckbPrimeiraPaginaBfa, cbbDestaquesEspeciais,
                      tbcPortais, memoTextoDestaque, ckbUsarTextoDetalhe, memoTextoDetalhe});
    return pagina;
}

// Switches the controls that make sense for a highlighted property alone. Unticking also clears
// both first-page marks, so they are stored as 0; the highlight text is just disabled and keeps
// its content.
void TfrmAssCadImo::ckbDestaqueClick()
{
    const bool destaque = ckbDestaque->isChecked();
    if (!destaque) {
        ckbPrimeiraPagina->setChecked(false);
        ckbPrimeiraPaginaBfa->setChecked(false);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{ckbPrimeiraPagina, ckbPrimeiraPaginaBfa, grbTextoDestaque,
                                                        lbDestaquesEspeciais, cbbDestaquesEspeciais})
        w->setEnabled(destaque);
    if (destaque) {
        // QR_GER is shared by many lists in these pages. It is closed and given its own statement
        // before each use, and nothing may rely on what it held before.
        Query &q = DM_GER->QR_GER;
        q.close();
        q.sql(QStringLiteral("Select DTE_ISN, DTE_DES FROM TAB_DTE ORDER BY DTE_DES "));
        // The combo is filled again at each tick and starts from the key in the record, so an
        // unsaved choice does not survive unticking and ticking again. A null key reads as 0.
        const int dte = registro().value(QStringLiteral("DTE_ISN")).toInt();
        fgCarregaCombo(q, cbbDestaquesEspeciais, 2, dte > 0 ? dte : 0);
    }
}

void TfrmAssCadImo::dbrgResponsavelChavesClick()
{
    // Position 1 is the branch; for the head office, or with nothing chosen, the branch combo is
    // disabled and not filled.
    const bool filial = dbrgResponsavelChaves->itemIndex() == 1;
    grbFilial->setEnabled(filial);
    if (filial) {
        Query &q = DM_GER->QR_GER;
        q.close();
        q.sql(QStringLiteral("Select FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_NOM "));
        // The radio group can change while no record is open, and then there is no field to read,
        // so the combo is filled with key 0.
        const int fil = registro().active() ? registro().value(QStringLiteral("FIL_ISN")).toInt() : 0;
        fgCarregaCombo(q, cbbFilial, 2, fil >= 1 ? fil : 0);
    }
}

// Lets the user choose a person and puts name and key into the editor. Nothing changes in the
// editor when the permission is missing, the picker is cancelled or no person was sent back.
void TfrmAssCadImo::escolhePessoa(QLineEdit *edit, bool gerente)
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    TFR_LOCPES picker(this);
    // The lists first: loading them gives the role boxes back to the user.
    picker.Ativado = true;
    picker.CarregaCombos();
    picker.MostraPainelSelecao(true);
    // For the manager the search is fixed to that one role: the other role boxes are unticked, the
    // manager's is ticked and the whole group is locked. This has to follow CarregaCombos, which
    // would otherwise undo the lock.
    if (gerente) {
        TCriteriosPessoas *c = picker.Criterios;
        for (QCheckBox *ckb : {c->ckbInquilino, c->ckbFiador, c->ckbProprietario, c->ckbFuncionario, c->ckbCobrador,
                               c->ckbAdvogado, c->ckbVistoriador, c->ckbInventariante, c->ckbProcurador})
            ckb->setChecked(false);
        c->ckbGerente->setChecked(true);
        c->grbFuncaoSistema->setEnabled(false);
    }
    if (!MostraSeletorPessoas(picker))
        return;
    // The picker can send back several persons; the last one is taken. Its values are read while
    // the picker still exists.
    const auto enviados = picker.ListaEnviados();
    if (enviados.empty())
        return;
    edit->setText(enviados.back()->Nome);
    edit->setProperty("Tag", enviados.back()->PesIsn);
}

// Fills the controls of the page that are set by hand; the order matters where a handler resets
// other controls.
void TfrmAssCadImo::CarregaDadosComplementares()
{
    const DataSet &ds = registro();
    // A key of 0, null or less means nobody: the name is not looked up and the editor stays blank.
    for (const auto &[campo, edit] : {std::pair{QStringLiteral("PES_ISN_CAP"), edCaptador},
                                      std::pair{QStringLiteral("PES_ISN_GER"), edGerente}}) {
        const int pes = ds.value(campo).toInt();
        edit->setProperty("Tag", pes > 0 ? pes : 0);
        edit->setText(pes > 0 ? fgPegaNomePessoa(pes) : QString());
    }
    Query &q = DM_GER->QR_GER;
    q.close();
    q.sql(QStringLiteral("Select FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_NOM "));
    const int adm = ds.value(QStringLiteral("FIL_ISN_ADM")).toInt();
    fgCarregaCombo(q, cbbFilialAdm, 2, adm > 0 ? adm : 0);

    ckbDestaque->setChecked(ds.value(QStringLiteral("IMO_TIP_DEST")).toInt() == 1);
    // Has to run before the next two lines. For a property that is not highlighted it clears both
    // first-page boxes, and after them it would wipe the values just loaded. It also fills the
    // combo of special highlights.
    ckbDestaqueClick();
    ckbPrimeiraPagina->setChecked(ds.value(QStringLiteral("IMO_TIP_DEST_PRIM_PAG")).toInt() == 1);
    ckbPrimeiraPaginaBfa->setChecked(ds.value(QStringLiteral("IMO_TIP_DEST_PRIM_PAG_BFA")).toInt() == 1);
    memoTextoDestaque->setPlainText(fgJuntaTextoMemo(ds.value(QStringLiteral("IMO_DES_TXT_DEST")).toString(),
                                                     ds.value(QStringLiteral("IMO_DES_TXT_DEST_2")).toString()));
    ckbUsarTextoDetalhe->setChecked(ds.value(QStringLiteral("IMO_TIP_USAR_TXT_DET")).toInt() == 1);
    memoTextoDetalhe->setPlainText(fgJuntaTextoMemo(ds.value(QStringLiteral("IMO_DES_TXT_DET")).toString(),
                                                    ds.value(QStringLiteral("IMO_DES_TXT_DET_2")).toString()));
    // Enables and fills the branch combo, or locks it, according to the option the radio group
    // shows at this moment.
    dbrgResponsavelChavesClick();
}

bool TfrmAssCadImo::GravaDadosComplementares()
{
    DataSet &ds = registro();
    try {
        // The edit state comes first, as values can be set only in insert or edit state and an
        // earlier post has ended it. The commit then moves the bound editors into the record,
        // before the remaining columns are set by hand.
        poeEmEdicao();
        m_binder->commit();
        // The keys are taken from "Tag", not from the visible name; 0 is stored as null.
        const int cap = edCaptador->property("Tag").toInt();
        const int ger = edGerente->property("Tag").toInt();
        ds.setValue(QStringLiteral("PES_ISN_CAP"), chaveOuNulo(cap));
        ds.setValue(QStringLiteral("PES_ISN_GER"), chaveOuNulo(ger));
        ds.setValue(QStringLiteral("IMO_TIP_DEST"), ckbDestaque->isChecked() ? 1 : 0);
        ds.setValue(QStringLiteral("IMO_TIP_DEST_PRIM_PAG"), ckbPrimeiraPagina->isChecked() ? 1 : 0);
        ds.setValue(QStringLiteral("IMO_TIP_DEST_PRIM_PAG_BFA"), ckbPrimeiraPaginaBfa->isChecked() ? 1 : 0);
        // A text of 300 characters fills the first column with 255 and puts 45 into the second. A
        // shorter text also overwrites the second column, so no old ending remains there.
        const auto destaque = fgDivideTextoMemo(memoTextoDestaque->toPlainText());
        ds.setValue(QStringLiteral("IMO_DES_TXT_DEST"), destaque.first);
        ds.setValue(QStringLiteral("IMO_DES_TXT_DEST_2"), destaque.second);
        ds.setValue(QStringLiteral("IMO_TIP_USAR_TXT_DET"), ckbUsarTextoDetalhe->isChecked() ? 1 : 0);
        const auto detalhe = fgDivideTextoMemo(memoTextoDetalhe->toPlainText());
        ds.setValue(QStringLiteral("IMO_DES_TXT_DET"), detalhe.first);
        ds.setValue(QStringLiteral("IMO_DES_TXT_DET_2"), detalhe.second);
        ds.setValue(QStringLiteral("DTE_ISN"), chaveOuNulo(fgPegaChaveCombo(cbbDestaquesEspeciais)));
        // IMO_TIP_CHV_MAT is read from the record, so this depends on the commit above having
        // stored the radio choice. Unless the branch keeps the keys, the branch key becomes null,
        // whatever the disabled combo still shows.
        ds.setValue(QStringLiteral("FIL_ISN"), ds.value(QStringLiteral("IMO_TIP_CHV_MAT")).toInt() == 2
                                                   ? chaveOuNulo(fgPegaChaveCombo(cbbFilial))
                                                   : QVariant());
        ds.setValue(QStringLiteral("FIL_ISN_ADM"), chaveOuNulo(fgPegaChaveCombo(cbbFilialAdm)));
        // The mandatory check runs first, and a record that fails it is never posted.
        if (!fgVerificaCamposObrigatorios(ds.fields()) || !ds.post())
            return false;
        // The key is padded with zeros to six digits: 42 is logged as 000042.
        fgGravaLog(fgCarimbo() + QStringLiteral(" dados complementares do imovel ")
                   + QStringLiteral("%1").arg(IsnImovel, 6, 10, QLatin1Char('0')) + QStringLiteral(" gravado ou visualizado "));
        return true;
    } catch (const std::exception &e) {
        mostraErroPagina(e, QStringLiteral(" Erro gravando dados complementares do imóvel .. "));
        return false;
    }
}

// ---- page 2: web advertising -----------------------------------------------------------------

QWidget *TfrmAssCadImo::criaPaginaAnuncio()
{
    // This page has no loader of its own: its two controls are filled and stored through the
    // binder.
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsDadosAnuncio"));
    dbckbAnuncioDn = caixa("dbckbAnuncioDn", QStringLiteral("Exibir no portal LUGAR CERTO"), pagina);
    grbTextoAnuncio = new QGroupBox(QStringLiteral("Texto do anúncio web"), pagina);
    grbTextoAnuncio->setObjectName(QStringLiteral("grbTextoAnuncio"));
    grbTextoAnuncio->setEnabled(false);
    dbmemoTextoAnuncio = new QPlainTextEdit(grbTextoAnuncio);
    dbmemoTextoAnuncio->setObjectName(QStringLiteral("dbmemoTextoAnuncio"));
    // This text goes into a single column, so the limit is 255 and the text is not split.
    fgLimitaMemo(dbmemoTextoAnuncio, 255);
    (new QVBoxLayout(grbTextoAnuncio))->addWidget(dbmemoTextoAnuncio);
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(fgTituloPagina(QStringLiteral("Dados para anúncio web"), pagina));
    v->addWidget(dbckbAnuncioDn);
    v->addWidget(grbTextoAnuncio, 1);
    // Connected to toggled, which is also emitted when code changes the box. The text group thus
    // follows the box when a record is shown, not just when the user clicks.
    connect(dbckbAnuncioDn, &QCheckBox::toggled, this, [this] { dbckbAnuncioDnClick(); });
    fgOrdemTabulacao({dbckbAnuncioDn, dbmemoTextoAnuncio});
    return pagina;
}

void TfrmAssCadImo::dbckbAnuncioDnClick()
{
    // Unticking only disables the group; the text stays in the memo.
    grbTextoAnuncio->setEnabled(dbckbAnuncioDn->isChecked());
}

// No column is set by hand here, so everything this page stores comes from the commit. It returns
// true only when the mandatory check passes and the post succeeds.
bool TfrmAssCadImo::GravaAnuncio()
{
    DataSet &ds = registro();
    try {
        poeEmEdicao();
        m_binder->commit();
        return fgVerificaCamposObrigatorios(ds.fields()) && ds.post();
    } catch (const std::exception &e) {
        mostraErroPagina(e, QStringLiteral(" Erro gravando dados de anuncio web"));
        return false;
    }
}

// ---- page 3: location sketch -----------------------------------------------------------------

QWidget *TfrmAssCadImo::criaPaginaCroqui()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsCroqui"));
    // Has to come first, because it creates the panels and editors that the layout and the tab
    // order below refer to.
    criaCroqui(pagina, 340, 12, this);

    auto *h = new QHBoxLayout;
    h->addWidget(pgcCroqui, 1);
    h->addWidget(pnCroqui, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(fgTituloPagina(QStringLiteral("Croqui de Localização"), pagina));
    v->addLayout(h, 1);

    fgOrdemTabulacao({pgcCroqui, edLogDir1, edLogDir2, edLogEsq1, edLogEsq2, edLogTras, edRef1, edRef2, edOnibus,
                      edOndePegar, edOndeDescer, edNomeCondominio});
    return pagina;
}

void TfrmAssCadImo::CarregaCroqui()
{
    // Edits() and kColunasCroqui run in parallel: the editor at position i shows the column at
    // position i. GravaCroqui uses the same pairing, so a new editor needs its column at the same
    // place in the list.
    const QList<QLineEdit *> edits = Edits();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(registro().value(QLatin1String(kColunasCroqui[i])).toString());
    // The main street is not edited here; it is the property's own street, with a neutral caption
    // while that is still empty.
    const QString principal = registro().value(QStringLiteral("IMO_DES_LOG")).toString();
    lbRuaPrincipal->setText(principal.isEmpty() ? QStringLiteral("Rua principal") : principal);
    // Called last, when all the editors already hold the values of this record.
    mostraRuasCroqui();
}

bool TfrmAssCadImo::GravaCroqui()
{
    DataSet &ds = registro();
    try {
        poeEmEdicao();
        m_binder->commit();
        // Writes back by the same positions CarregaCroqui read from. A null column was shown as an
        // empty text and is stored as one.
        const QList<QLineEdit *> edits = Edits();
        for (int i = 0; i < edits.size(); ++i)
            ds.setValue(QLatin1String(kColunasCroqui[i]), edits[i]->text());
        return fgVerificaCamposObrigatorios(ds.fields()) && ds.post();
    } catch (const std::exception &e) {
        mostraErroPagina(e, QStringLiteral(" Erro gravando croqui do imóvel .. "));
        return false;
    }
}

// ---- page 4: IPTU ----------------------------------------------------------------------------

QWidget *TfrmAssCadImo::criaPaginaIptu()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsDadosIPTU"));
    // The position in this list is the value of the radio group. "Não Debitar" has to stay first,
    // as ckbPgtoAdmClick selects position 0 to switch the debit off.
    const QStringList debitos = {QStringLiteral("Não Debitar"), QStringLiteral("Parcela Única"),
                                 QStringLiteral("Parcelado com Desconto"), QStringLiteral("Parcelado sem Desconto")};
    // Builds the instalment group once for the owner and once for the tenant, and fills the
    // members passed by reference. Both groups use the same list of debit types.
    const auto grupoIptu = [&](const QString &titulo, const char *nomeGrupo, const char *nomePrim, const char *nomeQtd,
                               const char *nomeVal, const char *nomeRadio, QLineEdit *&prim, QLineEdit *&qtd,
                               QLineEdit *&val, RadioGroup *&radio) {
        auto *g = new QGroupBox(titulo, pagina);
        g->setObjectName(QLatin1String(nomeGrupo));
        prim = fgEditorRegistro(nomePrim, 0, g);
        qtd = fgEditorRegistro(nomeQtd, 3, g);
        val = fgEditorRegistro(nomeVal, 0, g);
        // Amounts accept a comma, the number of instalments below accepts digits only.
        fgAceitaTeclas(prim, fgDigitoVirgulaOuApaga);
        fgAceitaTeclas(val, fgDigitoVirgulaOuApaga);
        fgAceitaTeclas(qtd, fgDigitoOuApaga);
        qtd->setMaximumWidth(50);
        radio = grupoRadio(nomeRadio, QStringLiteral("Tipo de débito"), debitos, 2, g);
        auto *grade = new QGridLayout(g);
        grade->addWidget(rotulo(QStringLiteral("Valor da 1ª parcela :"), prim, g), 0, 0);
        grade->addWidget(prim, 0, 1, 1, 3);
        grade->addWidget(rotulo(QStringLiteral("Demais parcelas:"), qtd, g), 1, 0);
        grade->addWidget(qtd, 1, 1);
        grade->addWidget(new QLabel(QStringLiteral("de"), g), 1, 2);
        grade->addWidget(val, 1, 3);
        grade->addWidget(radio, 2, 0, 1, 4);
        return g;
    };
    QGroupBox *grbProp = grupoIptu(QStringLiteral("Dados de IPTU para proprietário"), "grbIptuProprietario",
                                   "dbedValPrimIptuProp", "dbedQtdParExtProp", "dbedValParExtProp", "dbrgTipoDebitoProp",
                                   dbedValPrimIptuProp, dbedQtdParExtProp, dbedValParExtProp, dbrgTipoDebitoProp);
    QGroupBox *grbInq = grupoIptu(QStringLiteral("Dados de IPTU para inquilino"), "grbIptuInquilino",
                                  "dbedValPrimIptuInq", "dbedQtdParExtInq", "dbedValParExtInq", "dbrgTipoDebitoInq",
                                  dbedValPrimIptuInq, dbedQtdParExtInq, dbedValParExtInq, dbrgTipoDebitoInq);

    auto *grbGerais = new QGroupBox(QStringLiteral("Dados gerais de IPTU"), pagina);
    grbGerais->setObjectName(QStringLiteral("grbIptuGerais"));
    dbedInscricao = fgEditorRegistro("dbedInscricao", 30, grbGerais);
    dbedDigitoInscricao = fgEditorRegistro("dbedDigitoInscricao", 1, grbGerais);
    dbedDigitoInscricao->setMaximumWidth(30);
    fgAceitaTeclas(dbedDigitoInscricao, fgDigitoOuApaga);
    QLineEdit *inscricao = dbedInscricao;
    // With the administrator company's postal code in the "60" range the inscription is a
    // number of at most six digits.
    fgAceitaTeclas(dbedInscricao, [inscricao](QChar c) {
        // Tested at each key press and not once at creation, so the company's postal code in force
        // at that moment decides.
        if (!gCepEmpresa.startsWith(QStringLiteral("60")))
            return true;
        if (c == u'\b')
            return true;
        // A digit is accepted with up to five characters present. With six it is accepted only if
        // text is selected, because the digit then replaces the selection: in "123456" with the
        // last two selected, typing 9 gives "12349".
        return c.isDigit() && (inscricao->text().size() < 6 || inscricao->hasSelectedText());
    });
    dbedVencIptu = new MaskEdit(QStringLiteral("99\\/99\\/9999;_"), grbGerais);
    dbedVencIptu->setObjectName(QStringLiteral("dbedVencIptu"));
    dbedObsIptu = fgEditorRegistro("dbedObsIptu", 255, grbGerais);
    dbedCodTributo = new MaskEdit(QStringLiteral(R"(99999\-99;0;_)"), grbGerais);
    dbedCodTributo->setObjectName(QStringLiteral("dbedCodTributo"));
    ckbPgtoAdm = caixa("ckbPgtoAdm", QStringLiteral("Pagamento na Administradora"), grbGerais);
    ckbLancGar = caixa("ckbLancGar", QStringLiteral("Lançamento com garantia"), grbGerais);
    ckbRepassa = caixa("ckbRepassa", QStringLiteral("Repassa ao proprietário"), grbGerais);
    auto *grade = new QGridLayout(grbGerais);
    grade->addWidget(rotulo(QStringLiteral("Nº inscrição:"), dbedInscricao, grbGerais), 0, 0);
    auto *linhaInscricao = new QHBoxLayout;
    linhaInscricao->addWidget(dbedInscricao, 1);
    linhaInscricao->addWidget(new QLabel(QStringLiteral("-"), grbGerais));
    linhaInscricao->addWidget(dbedDigitoInscricao);
    grade->addLayout(linhaInscricao, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Venc. 1ª parc."), dbedVencIptu, grbGerais), 0, 2);
    grade->addWidget(dbedVencIptu, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Observação:"), dbedObsIptu, grbGerais), 1, 0);
    grade->addWidget(dbedObsIptu, 1, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Cod. Tributo"), dbedCodTributo, grbGerais), 2, 0);
    grade->addWidget(dbedCodTributo, 2, 1);
    auto *caixas = new QHBoxLayout;
    caixas->addWidget(ckbPgtoAdm);
    caixas->addWidget(ckbLancGar);
    caixas->addWidget(ckbRepassa);
    grade->addLayout(caixas, 3, 0, 1, 4);

    auto *h = new QHBoxLayout;
    h->addWidget(grbProp);
    h->addWidget(grbInq);
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(fgTituloPagina(QStringLiteral("Dados para IPTU"), pagina));
    v->addLayout(h);
    v->addWidget(grbGerais);
    v->addStretch();

    // These three use toggled, so the handlers also run when CarregaIPTU sets the boxes; the order
    // of its lines takes this into account.
    connect(ckbPgtoAdm, &QCheckBox::toggled, this, [this] { ckbPgtoAdmClick(); });
    connect(ckbRepassa, &QCheckBox::toggled, this, [this] { ckbRepassaClick(); });
    connect(ckbLancGar, &QCheckBox::toggled, this, [this] { ckbLancGarClick(); });
    // The check waits for the digit, the second half of the inscription, because both parts are
    // needed for the comparison.
    connect(dbedDigitoInscricao, &QLineEdit::editingFinished, this, [this] { verificaInscricao(); });
    fgOrdemTabulacao({dbedValPrimIptuProp, dbedQtdParExtProp, dbedValParExtProp, dbrgTipoDebitoProp,
                      dbedValPrimIptuInq, dbedQtdParExtInq, dbedValParExtInq, dbrgTipoDebitoInq, dbedInscricao,
                      dbedDigitoInscricao, dbedVencIptu, dbedObsIptu, dbedCodTributo, ckbPgtoAdm, ckbLancGar,
                      ckbRepassa});
    return pagina;
}

// When the administrator does not pay, the owner's debit type is set to "Não Debitar" and locked.
// Ticking the box unlocks the choice but leaves it at the current position. The tenant's group is
// not affected.
void TfrmAssCadImo::ckbPgtoAdmClick()
{
    if (!ckbPgtoAdm->isChecked()) {
        dbrgTipoDebitoProp->setItemIndex(0);
        dbrgTipoDebitoProp->setEnabled(false);
    } else {
        dbrgTipoDebitoProp->setEnabled(true);
    }
}

// Together with ckbLancGarClick this keeps one rule: a guaranteed entry requires the pass-on to
// the owner. Removing the pass-on removes the guarantee.
void TfrmAssCadImo::ckbRepassaClick()
{
    if (!ckbRepassa->isChecked())
        ckbLancGar->setChecked(false);
}

void TfrmAssCadImo::ckbLancGarClick()
{
    // The other half of the rule: the guarantee cannot be ticked while the pass-on is not.
    // Unticking it here emits toggled once more, and that second call finds the box unticked and
    // ends.
    if (ckbLancGar->isChecked() && !ckbRepassa->isChecked())
        ckbLancGar->setChecked(false);
}

// Warns about an inscription already in use and sends the user back to it. It is a warning only:
// GravaIPTU does not repeat the check, and a database error is merely logged.
void TfrmAssCadImo::verificaInscricao()
{
    try {
        if (fgExisteInscricaoIPTU(IsnImovel, dbedInscricao->text(), dbedDigitoInscricao->text())) {
            fgMostraMensagem(QStringLiteral("Já existe imóvel cadastrado com o número de inscrição informado !!"),
                             QStringLiteral("Atenção !!"), 5);
            dbedInscricao->setFocus();
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro verificando inscrição de IPTU .. ") + errorText(e));
    }
}

void TfrmAssCadImo::CarregaIPTU()
{
    const DataSet &ds = registro();
    // The pass-on has to be set before the guarantee. In the opposite order ckbLancGarClick would
    // find the pass-on unticked and remove the guarantee just loaded.
    ckbRepassa->setChecked(ds.value(QStringLiteral("IMO_TIP_IPTU_REP")).toInt() == 1);
    ckbLancGar->setChecked(ds.value(QStringLiteral("IMO_TIP_IPTU_GAR")).toInt() == 1);
    ckbPgtoAdm->setChecked(ds.value(QStringLiteral("IMO_TIP_IPTU_PGTO")).toInt() == 1);
    // Called explicitly because toggled is emitted only on a change. If the box was unticked and
    // stays so, the handler would not run and the owner's debit type would remain unlocked.
    ckbPgtoAdmClick();
}

bool TfrmAssCadImo::GravaIPTU()
{
    DataSet &ds = registro();
    try {
        poeEmEdicao();
        m_binder->commit();
        // These three boxes are stored by hand as 1 or 0, the values CarregaIPTU tests for. The
        // amounts, dates and debit types have no line here and depend on the commit.
        ds.setValue(QStringLiteral("IMO_TIP_IPTU_PGTO"), ckbPgtoAdm->isChecked() ? 1 : 0);
        ds.setValue(QStringLiteral("IMO_TIP_IPTU_GAR"), ckbLancGar->isChecked() ? 1 : 0);
        ds.setValue(QStringLiteral("IMO_TIP_IPTU_REP"), ckbRepassa->isChecked() ? 1 : 0);
        return fgVerificaCamposObrigatorios(ds.fields()) && ds.post();
    } catch (const std::exception &e) {
        mostraErroPagina(e, QStringLiteral(" Erro gravando dados de IPTU para o imóvel .. "));
        return false;
    }
}

// ---- page 5: condominium ---------------------------------------------------------------------

QWidget *TfrmAssCadImo::criaPaginaCondominio()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsDadosCondominio"));
    ckbFazParteCondominio = caixa("ckbFazParteCondominio", QStringLiteral("Imóvel faz parte de um condomínio"), pagina);
    grbDadosCondominio = new QGroupBox(QStringLiteral("Dados do condomínio"), pagina);
    grbDadosCondominio->setObjectName(QStringLiteral("grbDadosCondominio"));
    cbbCondominio = new QComboBox(grbDadosCondominio);
    cbbCondominio->setObjectName(QStringLiteral("cbbCondominio"));
    sbtNovoCondominio = fgBotaoFerramenta("sbtNovoCondominio", QStringLiteral("Cadastrar condomínio"),
                                          QStyle::SP_FileIcon, pagina);
    // Yes is position 0 and No is position 1, while the record stores 1 for yes and 0 for no. The
    // small functions in CarregaCondominio and GravaCondominio convert between the two, so this
    // order must not change.
    const QStringList simNao = {QStringLiteral("Sim"), QStringLiteral("Não")};
    rgCondControlado = grupoRadio("rgCondControlado", QStringLiteral("Condominio controlado pela Administradora"), simNao,
                                  2, grbDadosCondominio);
    rgCondPago = grupoRadio("rgCondPago", QStringLiteral("Condominio pago pela administradora"), simNao, 2,
                            grbDadosCondominio);
    rgPrestaContas = grupoRadio("rgPrestaContas", QStringLiteral("Prestar contas com proprietário"), simNao, 2,
                                grbDadosCondominio);
    rgGarantido = grupoRadio("rgGarantido", QStringLiteral("Garantido?"), simNao, 2, grbDadosCondominio);
    edDiaVencimento = fgEditorRegistro("edDiaVencimento", 2, grbDadosCondominio);
    fgAceitaTeclas(edDiaVencimento, fgDigitoOuApaga);
    edValorCondominio = fgEditorRegistro("edValorCondominio", 0, grbDadosCondominio);
    cbbTipoLancCondImo = new QComboBox(grbDadosCondominio);
    cbbTipoLancCondImo->setObjectName(QStringLiteral("cbbTipoLancCondImo"));
    edProporcaoCondominio = fgEditorRegistro("edProporcaoCondominio", 0, grbDadosCondominio);
    edValorTaxaLixo = fgEditorRegistro("edValorTaxaLixo", 0, grbDadosCondominio);
    edProporcaoTaxaLixo = fgEditorRegistro("edProporcaoTaxaLixo", 0, grbDadosCondominio);
    // The four numeric editors share the key filter and are put into a uniform format when the
    // user leaves them.
    for (QLineEdit *e : {edValorCondominio, edProporcaoCondominio, edValorTaxaLixo, edProporcaoTaxaLixo}) {
        fgAceitaTeclas(e, fgDigitoVirgulaOuApaga);
        // The proportion to the condominium keeps four decimals, the other three editors two,
        // matching the formats used in CarregaCondominio.
        const int decimais = e == edProporcaoCondominio ? 4 : 2;
        connect(e, &QLineEdit::editingFinished, this, [e, decimais] {
            // An empty editor stays empty and is not turned into zero, because GravaCondominio
            // stores an empty waste fee as null.
            if (e->text().isEmpty())
                return;
            // Text that gives no value is left as typed, so the user still sees it and saving can
            // report it.
            if (const auto v = fgLeValorEdit(e->text()))
                e->setText(fgFormataValorEdit(*v, decimais));
        });
    }
    lbValorTaxaLixo = rotulo(QStringLiteral("Valor taxa de lixo"), edValorTaxaLixo, grbDadosCondominio);
    lbProporcaoTaxaLixo = rotulo(QStringLiteral("Proporção em relação tx. de lixo"), edProporcaoTaxaLixo,
                                 grbDadosCondominio);

    auto *grade = new QGridLayout(grbDadosCondominio);
    grade->addWidget(rotulo(QStringLiteral("Nome do condomínio:"), cbbCondominio, grbDadosCondominio), 0, 0);
    auto *linhaCondominio = new QHBoxLayout;
    linhaCondominio->addWidget(cbbCondominio, 1);
    linhaCondominio->addWidget(sbtNovoCondominio);
    grade->addLayout(linhaCondominio, 0, 1, 1, 3);
    grade->addWidget(rgCondControlado, 1, 0, 1, 2);
    grade->addWidget(rgCondPago, 1, 2, 1, 2);
    grade->addWidget(rgPrestaContas, 2, 0, 1, 2);
    grade->addWidget(rgGarantido, 2, 2, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Dia para vencimento"), edDiaVencimento, grbDadosCondominio), 3, 0);
    grade->addWidget(edDiaVencimento, 3, 1);
    grade->addWidget(rotulo(QStringLiteral("Valor do condomínio"), edValorCondominio, grbDadosCondominio), 3, 2);
    grade->addWidget(edValorCondominio, 3, 3);
    grade->addWidget(rotulo(QStringLiteral("Utilizar tipo de lançamento"), cbbTipoLancCondImo, grbDadosCondominio), 4, 0);
    grade->addWidget(cbbTipoLancCondImo, 4, 1);
    grade->addWidget(rotulo(QStringLiteral("Proporção em relação condominio"), edProporcaoCondominio, grbDadosCondominio),
                     4, 2);
    grade->addWidget(edProporcaoCondominio, 4, 3);
    grade->addWidget(lbValorTaxaLixo, 5, 0);
    grade->addWidget(edValorTaxaLixo, 5, 1);
    grade->addWidget(lbProporcaoTaxaLixo, 5, 2);
    grade->addWidget(edProporcaoTaxaLixo, 5, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    auto *v = new QVBoxLayout(pagina);
    v->addWidget(fgTituloPagina(QStringLiteral("Dados do Condomínio"), pagina));
    v->addWidget(ckbFazParteCondominio);
    v->addWidget(grbDadosCondominio);
    v->addStretch();
    // The check box starts unticked and emits nothing for that first state, so the matching
    // disabled state is set here.
    grbDadosCondominio->setEnabled(false);
    sbtNovoCondominio->setEnabled(false);
    // The waste fee controls are shown only if the parameter keeps that fee apart from the
    // condominium. CarregaCondominio repeats this, so a parameter changed after the page was built
    // takes effect.
    for (QWidget *w : std::initializer_list<QWidget *>{lbValorTaxaLixo, edValorTaxaLixo, lbProporcaoTaxaLixo,
                                                        edProporcaoTaxaLixo})
        w->setVisible(gPr3TipTaxLixoSeparadoCond);

    connect(ckbFazParteCondominio, &QCheckBox::toggled, this, [this] { ckbFazParteCondominioClick(); });
    // Leaving the combo with a condominium chosen offers its default values.
    cbbCondominio->installEventFilter(this);
    connect(sbtNovoCondominio, &QToolButton::clicked, this, [this] { sbtNovoCondominioClick(); });
    fgOrdemTabulacao({ckbFazParteCondominio, cbbCondominio, sbtNovoCondominio, rgCondControlado, rgCondPago,
                      rgPrestaContas, rgGarantido, edDiaVencimento, edValorCondominio, cbbTipoLancCondImo,
                      edProporcaoCondominio, edValorTaxaLixo, edProporcaoTaxaLixo});
    return pagina;
}

bool TfrmAssCadImo::eventFilter(QObject *objeto, QEvent *evento)
{
    // Qt sends FocusOut for each loss of focus, whatever takes it, so the questions can come up
    // more than once for the same condominium. The event is still passed to the base class, and
    // the combo handles it as usual.
    if (objeto == cbbCondominio && evento->type() == QEvent::FocusOut)
        cbbCondominioExit();
    return DialogoRegistro::eventFilter(objeto, evento);
}

// Runs on each change of the box and is also called by CarregaCondominio. It only enables or
// disables; the values are emptied by GravaCondominio when the box is unticked.
void TfrmAssCadImo::ckbFazParteCondominioClick()
{
    const bool membro = ckbFazParteCondominio->isChecked();
    grbDadosCondominio->setEnabled(membro);
    sbtNovoCondominio->setEnabled(membro);
}

// Compares the values in the editors with the defaults of the chosen condominium and offers to
// take over those that differ. Without a chosen condominium there is nothing to compare.
void TfrmAssCadImo::cbbCondominioExit()
{
    const int cdm = fgPegaChaveCombo(cbbCondominio);
    if (cdm < 1)
        return;
    try {
        // "No" is the default answer, and only an explicit "Yes" replaces a value.
        const auto pergunta = [](const QString &texto) {
            return ui::ask(texto, QStringLiteral("Atenção !!"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
                   == ui::Answer::Yes;
        };
        // An empty editor raises no question and is not filled with the default either.
        if (!edValorCondominio->text().isEmpty()) {
            const Currency padrao = fgPegaValorPadraoCondominio(cdm);
            // Numbers are compared, not texts, so a different way of writing the same amount asks
            // nothing. With 350 in the editor and a default of 400 the question appears, and "Yes"
            // writes 400 with two decimals. A text that yields no value also counts as different.
            if (fgLeValorEdit(edValorCondominio->text()) != padrao
                && pergunta(QStringLiteral("O valor padrão de condominio para o condominio escolhido é diferente ")
                            + QLatin1Char('\n')
                            + QStringLiteral("do valor cadastrado para o imóvel. Deseja alterar o valor de condomínio do imóvel ?")))
                edValorCondominio->setText(fgFormataValorEdit(padrao, 2));
        }
        // When the waste fee is not kept apart, CarregaCondominio does not fill this editor; while
        // it is empty, no question about a hidden field comes up.
        if (!edValorTaxaLixo->text().isEmpty()) {
            const Currency padrao = fgPegaTaxaLixoCondominio(cdm);
            if (fgLeValorEdit(edValorTaxaLixo->text()) != padrao
                && pergunta(QStringLiteral("O valor padrão da taxa de lixo para o condominio escolhido é diferente ")
                            + QLatin1Char('\n')
                            + QStringLiteral("do valor cadastrado para o imóvel. Deseja alterar o valor da taxa de lixo do imóvel ?")))
                edValorTaxaLixo->setText(fgFormataValorEdit(padrao, 2));
        }
    } catch (const std::exception &e) {
        // Failing to read a default does not hold up the user, who is only leaving the combo: it
        // is logged and the values in the editors stand.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro lendo valores do condomínio .. ") + errorText(e));
    }
}

void TfrmAssCadImo::sbtNovoCondominioClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaCondominio"), true))
        return;
    TfrmCadastroCondominios janela(this);
    janela.IniciaOperacao(opInclusao);
    // After a new condominium is accepted the loader runs again to bring it into the combo. It
    // also sets the other editors of the page from the record.
    if (janela.exec() == QDialog::Accepted)
        CarregaCondominio();
}

// Preselects the entry type by preference: the one stored in the record, otherwise the general
// parameter gPr2CodCond, otherwise 0. With nothing stored and a parameter of 12 the key is 12;
// with 5 stored it is 5.
void TfrmAssCadImo::CarregaTiposLancamentoCondominio()
{
    Query &q = DM_GER->QR_GER;
    q.close();
    q.sql(QStringLiteral("Select TPL.TPL_ISN, TPL.TPL_DES From TAB_TPL TPL"));
    q.addSql(QStringLiteral(" Order By tpl_des"));
    const int tpl = registro().value(QStringLiteral("IMO_COD_TPL_COND")).toInt();
    cbbTipoLancCondImo->clear();
    fgCarregaCombo(q, cbbTipoLancCondImo, 7, tpl >= 1 ? tpl : (gPr2CodCond >= 1 ? gPr2CodCond : 0));
}

// Refreshes the visibility of the waste fee controls in each mode, but loads the values only when
// m_modo is 1.
void TfrmAssCadImo::CarregaCondominio()
{
    for (QWidget *w : std::initializer_list<QWidget *>{lbValorTaxaLixo, edValorTaxaLixo, lbProporcaoTaxaLixo,
                                                        edProporcaoTaxaLixo})
        w->setVisible(gPr3TipTaxLixoSeparadoCond);
    if (m_modo != 1)
        return;
    const DataSet &ds = registro();
    CarregaTiposLancamentoCondominio();
    ckbFazParteCondominio->setChecked(ds.value(QStringLiteral("IMO_TIP_CDM")).toInt() == 1);
    // Called directly because toggled is not emitted when the box already had the loaded value.
    ckbFazParteCondominioClick();
    Query &q = DM_GER->QR_GER;
    q.close();
    q.sql(QStringLiteral("Select cdm_isn,cdm_nom from tab_cdm order by cdm_nom "));
    fgCarregaCombo(q, cbbCondominio, 2, ds.value(QStringLiteral("CDM_ISN")).toInt());
    // Turns the stored value into a position: 1 selects yes, and null or anything else selects no.
    // It is the counterpart of the function "sim" in GravaCondominio.
    const auto radio = [&ds](RadioGroup *g, const char *campo) {
        g->setItemIndex(ds.value(QLatin1String(campo)).toInt() == 1 ? 0 : 1);
    };
    radio(rgCondControlado, "IMO_TIP_CDM_CONT_ADM");
    radio(rgCondPago, "IMO_TIP_CDM_PAGO_ADM");
    radio(rgPrestaContas, "IMO_TIP_CDM_PC_PROP");
    radio(rgGarantido, "IMO_TIP_GAR_COND");
    // A null day is shown as an empty editor, so it can be told apart from a stored 0.
    const QVariant dia = ds.value(QStringLiteral("IMO_NUM_DIA_VENC_CDM"));
    edDiaVencimento->setText(dia.isNull() ? QString() : QString::number(dia.toInt()));
    // A null amount converts to zero and is shown formatted, so the two values required by
    // GravaCondominio are filled with something readable from the start.
    edValorCondominio->setText(fgFormataValorEdit(ds.value(QStringLiteral("IMO_VAL_CDM")).value<Currency>(), 2));
    edProporcaoCondominio->setText(fgFormataValorEdit(ds.value(QStringLiteral("IMO_PCT_SOB_COND")).value<Currency>(), 4));
    // With the parameter off, the hidden editors are not touched here.
    if (gPr3TipTaxLixoSeparadoCond) {
        edValorTaxaLixo->setText(fgFormataValorEdit(ds.value(QStringLiteral("IMO_VAL_TAX_LIXO")).value<Currency>(), 2));
        edProporcaoTaxaLixo->setText(
            fgFormataValorEdit(ds.value(QStringLiteral("IMO_PCT_TAX_LIXO_COND")).value<Currency>(), 2));
    }
}

// Stores either the full condominium data or, with the box unticked, a neutral value in each of
// the same columns, so no remains of a former membership stay in the record. Any conversion error
// is thrown and ends in the catch block before the post.
bool TfrmAssCadImo::GravaCondominio()
{
    DataSet &ds = registro();
    try {
        poeEmEdicao();
        m_binder->commit();
        if (ckbFazParteCondominio->isChecked()) {
            bool diaValido = false;
            // An empty text fails this conversion too, so a member property needs a day typed in.
            const int dia = edDiaVencimento->text().toInt(&diaValido);
            if (!diaValido)
                throw std::runtime_error(
                    QStringLiteral("'%1' não é um número válido").arg(edDiaVencimento->text()).toStdString());
            // Both required amounts are converted before the first of the columns below is set, so
            // a wrong text here stops the saving before they are touched.
            const Currency valor = valorObrigatorio(edValorCondominio);
            const Currency proporcao = valorObrigatorio(edProporcaoCondominio);
            ds.setValue(QStringLiteral("IMO_TIP_CDM"), 1);
            ds.setValue(QStringLiteral("CDM_ISN"), chaveOuNulo(fgPegaChaveCombo(cbbCondominio)));
            // Position 0 is yes and is stored as 1. A group with nothing selected also gives 0,
            // the same as no.
            const auto sim = [](RadioGroup *g) { return g->itemIndex() == 0 ? 1 : 0; };
            ds.setValue(QStringLiteral("IMO_TIP_CDM_CONT_ADM"), sim(rgCondControlado));
            ds.setValue(QStringLiteral("IMO_TIP_CDM_PAGO_ADM"), sim(rgCondPago));
            ds.setValue(QStringLiteral("IMO_TIP_CDM_PC_PROP"), sim(rgPrestaContas));
            ds.setValue(QStringLiteral("IMO_TIP_GAR_COND"), sim(rgGarantido));
            ds.setValue(QStringLiteral("IMO_NUM_DIA_VENC_CDM"), dia);
            ds.setValue(QStringLiteral("IMO_VAL_CDM"), QVariant::fromValue(valor));
            ds.setValue(QStringLiteral("IMO_PCT_SOB_COND"), QVariant::fromValue(proporcao));
            ds.setValue(QStringLiteral("IMO_COD_TPL_COND"), chaveOuNulo(fgPegaChaveCombo(cbbTipoLancCondImo)));
            // An empty editor is stored as null, which means no value was given, while a typed
            // zero is stored as zero. Any other text has to be a readable number. The proportion
            // below follows the same rule.
            ds.setValue(QStringLiteral("IMO_VAL_TAX_LIXO"), edValorTaxaLixo->text().isEmpty()
                                                               ? QVariant()
                                                               : QVariant::fromValue(valorObrigatorio(edValorTaxaLixo)));
            ds.setValue(QStringLiteral("IMO_PCT_TAX_LIXO_COND"),
                        edProporcaoTaxaLixo->text().isEmpty() ? QVariant()
                                                              : QVariant::fromValue(valorObrigatorio(edProporcaoTaxaLixo)));
        } else {
            ds.setValue(QStringLiteral("IMO_TIP_CDM"), 0);
            // Keys and yes/no answers become null, as they have no meaning without a condominium.
            // The day and the amounts get zero instead, and CarregaCondominio then shows them as
            // zeros.
            for (const char *nulo : {"CDM_ISN", "IMO_TIP_CDM_CONT_ADM", "IMO_TIP_CDM_PAGO_ADM", "IMO_TIP_CDM_PC_PROP",
                                     "IMO_COD_TPL_COND", "IMO_TIP_GAR_COND"})
                ds.setValue(QLatin1String(nulo), QVariant());
            ds.setValue(QStringLiteral("IMO_NUM_DIA_VENC_CDM"), 0);
            for (const char *zero : {"IMO_VAL_CDM", "IMO_PCT_SOB_COND", "IMO_VAL_TAX_LIXO", "IMO_PCT_TAX_LIXO_COND"})
                ds.setValue(QLatin1String(zero), QVariant::fromValue(Currency()));
        }
        // The check looks at all fields of the record, not just those of this page, so an empty
        // mandatory field from another page also prevents the post and gives false.
        return fgVerificaCamposObrigatorios(ds.fields()) && ds.post();
    } catch (const std::exception &e) {
        mostraErroPagina(e, QStringLiteral(" Erro gravando dados de condomínio do imóvel .. "));
        return false;
    }
}
