/*
 * Lets the user choose one of the property reports and its options, then builds and previews it.
 * Each change of choice runs rgrPrincipalClick, which ticks, enables or greys the option boxes;
 * the print button makes CriaRelatorio read those boxes and the data in Origem. The finished form
 * comes back in a RelatorioEscolhido, a wrapper that hides the two families of report behind the
 * same three callbacks. fgImprimeConsultaImoveis is the entry from the search window: it fills
 * Origem and the adjustment period before running the dialog. The position of an item in
 * rgrPrincipal is the key that ties the option rules to the reports.
 */
#include "properties/reports/report_chooser.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/dataset.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/reports/characteristics_form.h"
#include "properties/reports/characteristics_list.h"
#include "properties/reports/contract_summary.h"
#include "properties/reports/inspection_report.h"
#include "properties/reports/iptu_reports.h"
#include "properties/reports/property_sheets.h"
#include "properties/tree/result_tree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What a date mask without digits reads as. BT_OKClick compares the period with this exact text,
// blanks included.
const QString kPeriodoVazioOpcao = QStringLiteral("  /  /    ");

// Changes the text colour only; enabling or disabling is a separate call. All three palette roles
// are set because different kinds of widget draw their text with different ones.
void defineCorOpcao(QWidget *w, bool cinza)
{
    QPalette p = w->palette();
    const QColor cor = cinza ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::ButtonText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
}

// setChecked emits toggled when the state really changes, so a call on ckbobs can run ckbobsClick
// before this returns. Callers that also set ckbObsPreenc therefore do so after ckbobs.
void marcaOpcao(QCheckBox *c, bool marcado, bool habilitado)
{
    c->setChecked(marcado);
    c->setEnabled(habilitado);
}

// A report form that has the list base's Prepara and qrpRelatorio.
template <class T>
std::unique_ptr<RelatorioEscolhido> embrulhaRelatorioOpcao(std::shared_ptr<T> forma)
{
    auto r = std::make_unique<RelatorioEscolhido>();
    r->titulo = forma->qrpRelatorio.title;
    // The callbacks below hold only the raw pointer f. This shared pointer keeps the form alive
    // for them, so they must not be used after the wrapper is gone.
    r->forma = forma;
    T *f = forma.get();
    r->paginas = [f] { return f->Paginas(); };
    r->visualiza = [f](QWidget *dono) {
        // Prepara runs again for each preview and each export, so options set on the form must be
        // in place before either one.
        f->Prepara();
        f->qrpRelatorio.preview(dono);
    };
    r->exportaPdf = [f](const QString &caminho) {
        f->Prepara();
        return f->qrpRelatorio.exportPdf(caminho);
    };
    return r;
}

// A report form laid out in blocks, with its own Monta, Preview and ExportaPdf.
template <class T>
std::unique_ptr<RelatorioEscolhido> embrulhaRelatorioMontado(std::shared_ptr<T> forma, const QString &titulo)
{
    // The title comes from the caller here, as these forms are not asked for one in this wrapper.
    // Monta supplies the page count, and Preview and ExportaPdf are called directly with no
    // preparation step before them.
    auto r = std::make_unique<RelatorioEscolhido>();
    r->titulo = titulo;
    r->forma = forma;
    T *f = forma.get();
    r->paginas = [f] { return f->Monta(); };
    r->visualiza = [f](QWidget *dono) { f->Preview(dono); };
    r->exportaPdf = [f](const QString &caminho) { return f->ExportaPdf(caminho); };
    return r;
}

// Reads a control by its object name, whatever its kind: combo box, mask edit, line edit and label
// are tried in that order. A name that is not found gives an empty string, the same as an empty
// control.
QString textoControleOpcao(const QWidget *janela, const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    if (auto *c = janela->findChild<QComboBox *>(n))
        return c->currentText();
    if (auto *m = janela->findChild<MaskEdit *>(n))
        return m->text();
    if (auto *e = janela->findChild<QLineEdit *>(n))
        return e->text();
    if (auto *l = janela->findChild<QLabel *>(n))
        return l->text();
    return QString();
}

bool marcadoOpcao(const QWidget *janela, const char *nome)
{
    auto *c = janela->findChild<QCheckBox *>(QString::fromLatin1(nome));
    // A box that does not exist counts as not ticked.
    return c && c->isChecked();
}

} // namespace

QColor fgCorTextoOpcao(const QWidget *controle)
{
    return controle->palette().color(QPalette::WindowText);
}

// Collects the search window's filters by object name, so renaming a control there silently
// empties its filter here. Without a window the filters keep their default values.
FiltrosConsultaImoveis fgLeFiltrosConsultaImoveis(const QWidget *janela)
{
    FiltrosConsultaImoveis f;
    if (!janela)
        return f;
    f.pais = textoControleOpcao(janela, "cbbPais");
    f.estado = textoControleOpcao(janela, "cbbEstado");
    f.localidade = textoControleOpcao(janela, "cbbLocal");
    f.bairro = textoControleOpcao(janela, "cbbBairro");
    f.empresa = textoControleOpcao(janela, "cbbEmpresa");
    f.empreendimento = textoControleOpcao(janela, "cbbEmpreendimento");
    f.proprietario = textoControleOpcao(janela, "edProprietario");
    f.inquilino = textoControleOpcao(janela, "edInquilino");
    f.fiador = textoControleOpcao(janela, "edFiador");
    f.contratoAdministracao = textoControleOpcao(janela, "edContratoAdministracao");
    f.contratoLocacao = textoControleOpcao(janela, "edContratoLocacao");
    f.alugado = marcadoOpcao(janela, "ckbAlugado");
    f.vistoriaInicial = marcadoOpcao(janela, "ckbVistoriaInicial");
    f.avulso = marcadoOpcao(janela, "ckbAvulso");
    f.devolvido = marcadoOpcao(janela, "ckbDevolvido");
    f.disponivelAluguel = marcadoOpcao(janela, "ckbDisponivelAluguel");
    f.suspenso = marcadoOpcao(janela, "ckbSuspenso");
    // Without the radio group, `ocorrencia` keeps its default instead of being set to some index.
    if (auto *r = janela->findChild<RadioGroup *>(QStringLiteral("rdgOcorrencias")))
        f.ocorrencia = r->itemIndex();
    const QString ini = textoControleOpcao(janela, "medDataInicial");
    const QString fim = textoControleOpcao(janela, "medDataFinal");
    // An empty or absent date becomes the blank mask, so readers of the filters have one form of
    // "no date" to compare with.
    f.dataInicial = ini.isEmpty() ? kPeriodoVazioOpcao : ini;
    f.dataFinal = fim.isEmpty() ? kPeriodoVazioOpcao : fim;
    return f;
}

TfrmOpcaoImpressao::TfrmOpcaoImpressao(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TfrmOpcaoImpressao"));
    setWindowTitle(QStringLiteral("Opções do Relatório de Imóveis"));

    rgrPrincipal = new RadioGroup(QStringLiteral("Tipo de Relatório"), this);
    rgrPrincipal->setObjectName(QStringLiteral("rgrPrincipal"));
    // The order is part of the logic: rgrPrincipalClick, CriaRelatorio and BT_OKClick test these
    // positions as numbers. An item put in the middle shifts all the cases after it.
    rgrPrincipal->setItems({QStringLiteral("Relatório de Imóveis"),
                            QStringLiteral("Relatório de Condições do Imóvel"),
                            QStringLiteral("Para Vistoria"),
                            QStringLiteral("Simplificado - Modelo 1"),
                            QStringLiteral("Ficha do(s) Imóvel(is)"),
                            QStringLiteral("Ficha do(s) Imóvel(is) Completa(s)"),
                            QStringLiteral("Ficha do(s) Imóvel(is) - Modelo 3"),
                            QStringLiteral("Simplificado - Modelo 2"),
                            QStringLiteral("Relatório de imóveis a Vencer / Reajustar"),
                            QStringLiteral("Simplificado c/características"),
                            QStringLiteral("Relatório de IPTU - Modelo 1"),
                            QStringLiteral("Relatório de IPTU - Modelo 2"),
                            QStringLiteral("Relatório Simplificado por M2"),
                            QStringLiteral("Relatorio Simplficado com motivo atual de suspensão"),
                            QStringLiteral("Relatório Simplificado com dados de Condomínio"),
                            QStringLiteral("Resumo de contrato")});
    rgrPrincipal->setItemIndex(0);

    GroupBox1 = new QGroupBox(QStringLiteral("Partes do relatório"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Makes a check box with its object name and starting tick; the parent widget owns it.
    const auto caixa = [](QWidget *pai, const char *nome, const QString &texto, bool marcado) {
        auto *c = new QCheckBox(texto, pai);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcado);
        return c;
    };
    ckbCaracteristica = caixa(GroupBox1, "ckbCaracteristica", QStringLiteral("Características"), true);
    ckbobs = caixa(GroupBox1, "ckbobs", QStringLiteral("Observações"), false);
    ckbImagem = caixa(GroupBox1, "ckbImagem", QStringLiteral("Imagen(s)"), false);
    ckbproprietario = caixa(GroupBox1, "ckbproprietario", QStringLiteral("Proprietário(s)"), false);
    auto *partes = new QVBoxLayout(GroupBox1);
    for (QCheckBox *c : {ckbCaracteristica, ckbobs, ckbImagem, ckbproprietario})
        partes->addWidget(c);

    grbValores = new QGroupBox(QStringLiteral("Valores"), this);
    grbValores->setObjectName(QStringLiteral("grbValores"));
    ckbObsPreenc = caixa(grbValores, "ckbObsPreenc", QStringLiteral("Mostrar campo \"Observações\" já preenchido."), false);
    ckbObsPreenc->setEnabled(false);
    ckbValoresCaracPreenc =
        caixa(grbValores, "ckbValoresCaracPreenc", QStringLiteral("Mostrar características c/valores preenchidos."), false);
    ckbValoresCaracPreenc->setEnabled(false);
    auto *valores = new QVBoxLayout(grbValores);
    valores->addWidget(ckbObsPreenc);
    valores->addWidget(ckbValoresCaracPreenc);

    ckbOmitirCaracObs = caixa(this, "ckbOmitirCaracObs", QStringLiteral("Omitir Caracteristicas e Obs. não preenchidas"), false);
    ckbDadosProprietario = caixa(this, "ckbDadosProprietario", QStringLiteral("Imprimir dados do proprietário"), false);

    rdgTipoDec = new RadioGroup(QStringLiteral("Imprimir declaração do"), this);
    rdgTipoDec->setObjectName(QStringLiteral("rdgTipoDec"));
    rdgTipoDec->setItems({QStringLiteral("inquilino"), QStringLiteral("proprietário")});
    rdgTipoDec->setColumns(2);
    rdgTipoDec->setItemIndex(0);

    rdgTipoValor = new RadioGroup(QStringLiteral("Imprimir valor de"), this);
    rdgTipoValor->setObjectName(QStringLiteral("rdgTipoValor"));
    rdgTipoValor->setItems({QStringLiteral("Aluguel"), QStringLiteral("Venda")});
    rdgTipoValor->setColumns(2);
    rdgTipoValor->setItemIndex(0);
    // Disabled and greyed from the start, and no choice in this dialog enables it, so the value
    // read later is the index set here unless code changes it.
    rdgTipoValor->setEnabled(false);
    defineCorOpcao(rdgTipoValor, true);

    rdgOrdenarPor = new RadioGroup(QStringLiteral("Ordenar por "), this);
    rdgOrdenarPor->setObjectName(QStringLiteral("rdgOrdenarPor"));
    rdgOrdenarPor->setItems({QStringLiteral("Proprietário"), QStringLiteral("Endereço")});
    rdgOrdenarPor->setColumns(2);
    rdgOrdenarPor->setItemIndex(1);
    rdgOrdenarPor->setToolTip(QStringLiteral("Somente para modelo de IPTU - MOD 2"));
    rdgOrdenarPor->setEnabled(false);
    defineCorOpcao(rdgOrdenarPor, true);

    BT_OK = new QPushButton(QStringLiteral("&Imprimir"), this);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *direita = new QVBoxLayout;
    direita->addWidget(GroupBox1);
    direita->addWidget(grbValores);
    direita->addWidget(ckbOmitirCaracObs);
    direita->addWidget(ckbDadosProprietario);
    direita->addWidget(rdgTipoDec);
    direita->addWidget(rdgTipoValor);
    direita->addWidget(rdgOrdenarPor);
    direita->addStretch();
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(rgrPrincipal);
    corpo->addLayout(direita);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_OK);
    botoes->addWidget(BitBtn2);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(corpo);
    tudo->addLayout(botoes);

    // Connected only now because the handler touches nearly all the controls: setItemIndex and
    // setChecked above would otherwise run it on controls not yet created. The FormActivate call
    // below then applies the rules once for the initial choice.
    connect(rgrPrincipal, &RadioGroup::itemIndexChanged, this, &TfrmOpcaoImpressao::rgrPrincipalClick);
    connect(ckbobs, &QCheckBox::toggled, this, &TfrmOpcaoImpressao::ckbobsClick);
    connect(BT_OK, &QPushButton::clicked, this, &TfrmOpcaoImpressao::BT_OKClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormActivate();
}

TfrmOpcaoImpressao::~TfrmOpcaoImpressao() = default;


void TfrmOpcaoImpressao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each showing applies the rules of the current choice again, which puts the boxes that choice
    // governs back to their defaults.
    FormActivate();
}

void TfrmOpcaoImpressao::FormActivate()
{
    rgrPrincipalClick();
}

void TfrmOpcaoImpressao::ckbobsClick()
{
    // Ticking only makes the dependent box available; unticking also clears it, so a disabled box
    // is not left ticked.
    if (ckbobs->isChecked())
        ckbObsPreenc->setEnabled(true);
    else
        marcaOpcao(ckbObsPreenc, false, false);
}

// Sets the options that several choices share. `c` ticks and enables ckbValoresCaracPreenc and
// also ticks ckbOmitirCaracObs, while `d` alone decides whether the user may change the latter.
// With c false and d true, as for choice 0, ckbOmitirCaracObs starts clear but can be ticked. The
// declaration group always ends up locked on its first item.
void TfrmOpcaoImpressao::grupoValores(bool habilitado, bool cinza, bool c, bool d)
{
    grbValores->setEnabled(habilitado);
    defineCorOpcao(grbValores, cinza);
    marcaOpcao(ckbObsPreenc, false, false);
    marcaOpcao(ckbValoresCaracPreenc, c, c);
    marcaOpcao(ckbOmitirCaracObs, c, d);
    marcaOpcao(ckbDadosProprietario, false, false);
    rdgTipoDec->setEnabled(false);
    rdgTipoDec->setItemIndex(0);
    defineCorOpcao(rdgTipoDec, true);
}

// Locks both radio groups but greys only rdgTipoValor; callers set the colour of rdgOrdenarPor
// themselves.
void TfrmOpcaoImpressao::travaOrdenacao()
{
    rdgTipoValor->setEnabled(false);
    defineCorOpcao(rdgTipoValor, true);
    rdgOrdenarPor->setEnabled(false);
}

void TfrmOpcaoImpressao::rgrPrincipalClick()
{
    const int i = rgrPrincipal->itemIndex();
    // Choice 15 disables the whole group, so any other choice has to open it again first. Boxes
    // disabled one by one stay so until their own case enables them.
    if (i != 15)
        GroupBox1->setEnabled(true);
    switch (i) {
    case 0:
        marcaOpcao(ckbobs, false, false);
        marcaOpcao(ckbObsPreenc, false, false);
        marcaOpcao(ckbImagem, false, false);
        marcaOpcao(ckbCaracteristica, true, true);
        grupoValores(false, true, false, true);
        travaOrdenacao();
        defineCorOpcao(rdgOrdenarPor, true);
        break;
    case 1:
        marcaOpcao(ckbobs, true, true);
        marcaOpcao(ckbImagem, false, true);
        // Comes after ckbobs is ticked on purpose: ticking it may enable ckbObsPreenc through
        // ckbobsClick, and this call clears and disables it again.
        grupoValores(true, false, false, true);
        travaOrdenacao();
        defineCorOpcao(rdgOrdenarPor, true);
        break;
    case 2:
    case 3:
        marcaOpcao(ckbobs, true, true);
        marcaOpcao(ckbImagem, false, true);
        marcaOpcao(ckbCaracteristica, true, true);
        grbValores->setEnabled(true);
        defineCorOpcao(grbValores, false);
        // Enabled explicitly, because ckbobsClick does not run when ckbobs was already ticked. The
        // tick itself is left as it was.
        ckbObsPreenc->setEnabled(true);
        marcaOpcao(ckbValoresCaracPreenc, false, false);
        marcaOpcao(ckbOmitirCaracObs, false, true);
        marcaOpcao(ckbDadosProprietario, false, false);
        rdgTipoDec->setEnabled(true);
        rdgTipoDec->setItemIndex(0);
        defineCorOpcao(rdgTipoDec, false);
        travaOrdenacao();
        defineCorOpcao(rdgOrdenarPor, true);
        break;
    case 4:
        // All four parts are fixed off for this choice; CriaRelatorio takes only the two boxes
        // that the next call ticks and leaves open.
        for (QCheckBox *c : {ckbobs, ckbImagem, ckbCaracteristica, ckbproprietario})
            marcaOpcao(c, false, false);
        grupoValores(true, false, true, true);
        travaOrdenacao();
        defineCorOpcao(rdgOrdenarPor, true);
        break;
    case 5:
    case 6:
        marcaOpcao(ckbobs, true, true);
        marcaOpcao(ckbImagem, false, false);
        // Choices 5 and 6 share this case, and i == 5 is what separates them. Choice 5 leaves the
        // options open, while choice 6 fixes them: characteristics off, filled values and omission
        // on, owner data off.
        marcaOpcao(ckbCaracteristica, false, i == 5);
        marcaOpcao(ckbproprietario, false, false);
        grbValores->setEnabled(true);
        defineCorOpcao(grbValores, false);
        // Has to follow the ckbobs call above, which may have just enabled this box.
        marcaOpcao(ckbObsPreenc, false, false);
        marcaOpcao(ckbValoresCaracPreenc, true, i == 5);
        marcaOpcao(ckbOmitirCaracObs, true, i == 5);
        marcaOpcao(ckbDadosProprietario, i == 5, i == 5);
        rdgTipoDec->setEnabled(false);
        rdgTipoDec->setItemIndex(0);
        defineCorOpcao(rdgTipoDec, true);
        travaOrdenacao();
        defineCorOpcao(rdgOrdenarPor, true);
        break;
    case 7:
    case 8:
        rdgTipoValor->setEnabled(false);
        defineCorOpcao(rdgTipoValor, true);
        for (QCheckBox *c : {ckbobs, ckbImagem, ckbCaracteristica, ckbproprietario})
            marcaOpcao(c, false, false);
        grupoValores(false, true, false, false);
        rdgOrdenarPor->setEnabled(false);
        defineCorOpcao(rdgOrdenarPor, true);
        break;
    case 11:
        // The only choice that opens the ordering group. The other boxes stay as the previous
        // choice left them, and CriaRelatorio reads only the ordering for this report.
        rdgOrdenarPor->setEnabled(true);
        defineCorOpcao(rdgOrdenarPor, false);
        break;
    case 15:
        rdgOrdenarPor->setEnabled(false);
        defineCorOpcao(rdgOrdenarPor, true);
        // The contract summary takes no options, so the groups are closed; the check above opens
        // GroupBox1 again when another choice is made.
        GroupBox1->setEnabled(false);
        grbValores->setEnabled(false);
        marcaOpcao(ckbOmitirCaracObs, false, false);
        rdgTipoDec->setEnabled(false);
        rdgTipoValor->setEnabled(false);
        break;
    // Choices 9, 10 and 12 to 14 come here: the boxes keep the state left by the previous choice,
    // which has no effect, since CriaRelatorio reads none of them for these reports.
    default:
        break;
    }
}

// Builds the report for a position in rgrPrincipal, copying the options as they are at this
// moment; later changes in the dialog do not reach it. The caller owns the result. It is null for
// an unknown position, or when the ordered IPTU list does not load.
std::unique_ptr<RelatorioEscolhido> TfrmOpcaoImpressao::CriaRelatorio(int indice)
{
    // The total as the search window shows it: "35" becomes "000035". Choices 7, 12, 13 and 14
    // print this one.
    const QString porContador = fgTotalPorContador(Origem.NumRegistros);
    // Totals that count properties count the tree's properties, not the groups the user
    // opened below them.
    const QString porImoveis = fgTotalPorImoveis(Origem.trvImoveis);
    // Ties a report to the tree and its total and hands it back, so that creation, setup and
    // wrapping fit in one expression. It accepts any form that has these two members.
    const auto arvore = [this](auto forma, const QString &total) {
        forma->ArvoreImoveis = Origem.trvImoveis;
        forma->TotalImoveis = total;
        return forma;
    };

    // The report of each choice.
    switch (indice) {
    case 3: {
        auto f = std::make_shared<TFrmrelImoveisSmplificado>();
        f->QR_LOC = Origem.QR_LOC;
        f->Filtros = Origem.Filtros;
        // The second item of the group gives 2; the first item, or no selection, gives 3.
        f->TipoValor = rdgTipoValor->itemIndex() == 1 ? 2 : 3;
        return embrulhaRelatorioOpcao(f);
    }
    case 0: case 1: case 2: {
        auto f = std::make_shared<Tfrmvistoriasrelat>();
        // The positions 0, 1 and 2 double as the form's own report type, so these three items
        // cannot be moved without changing this line.
        f->TipoRelatorio = indice;
        f->ImprimeObservacoes = ckbobs->isChecked();
        f->ImprimeImagens = ckbImagem->isChecked();
        f->ImprimeCaracteristicas = ckbCaracteristica->isChecked();
        f->ImprimeProprietario = ckbproprietario->isChecked();
        f->OmiteNaoPreenchidas = ckbOmitirCaracObs->isChecked();
        f->DeclaracaoProprietario = rdgTipoDec->itemIndex() == 1;
        f->QR_LOC = Origem.QR_LOC;
        // Asked for only after the type and options are set on the form.
        const QString titulo = f->Titulo();
        return embrulhaRelatorioMontado(f, titulo);
    }
    case 4: {
        auto f = std::make_shared<TFrmrelCaracteristicas>();
        f->FichaEmBranco = false;
        f->QR_LOC = Origem.QR_LOC;
        f->MostraValores = ckbValoresCaracPreenc->isChecked();
        f->OmiteVazias = ckbOmitirCaracObs->isChecked();
        return embrulhaRelatorioMontado(f, QStringLiteral("Ficha de Características"));
    }
    case 5: case 6: {
        // Held by the base type so that both sheets share the setup below. Model 3 differs only in
        // the flag its constructor passes to the base.
        std::shared_ptr<TfrmRelFichaArvore> f;
        if (indice == 6)
            f = std::make_shared<TfrmRelFichaModeloPredial>();
        else
            f = std::make_shared<TfrmRelFichaArvore>();
        f->OmiteNaoPreenchidas = ckbOmitirCaracObs->isChecked();
        f->ImprimeProprietario = ckbDadosProprietario->isChecked();
        f->ImprimeObservacoes = ckbobs->isChecked();
        f->QR_LOC = Origem.QR_LOC;
        return embrulhaRelatorioMontado(f, QStringLiteral("Ficha do Imóvel"));
    }
    case 9: {
        auto f = std::make_shared<TfrmRelImoSimplificadoCarac>();
        // The list takes the tree's own pointers, in the order fgImoveisArvore returns them, so
        // the tree must not be rebuilt while the report is in use.
        for (const clImovel *i : fgImoveisArvore(Origem.trvImoveis))
            f->Imoveis << i;
        f->Total = porImoveis;
        return embrulhaRelatorioMontado(f, QStringLiteral("Relatório de Imóveis"));
    }
    case 15: {
        auto f = std::make_shared<TFrmrelresumocontratos>();
        for (const clImovel *i : fgImoveisArvore(Origem.trvImoveis))
            f->Imoveis << i;
        return embrulhaRelatorioMontado(f, QStringLiteral("RESUMO DE CONTRATO DE LOCAÇÃO"));
    }
    case 7:
        return embrulhaRelatorioOpcao(arvore(std::make_shared<TfrmRelImoSimplificado2>(), porContador));
    case 8: {
        auto f = arvore(std::make_shared<TfrmRelImoReajuste>(), porImoveis);
        // The text is read as day, month, year; one that is not a real date, such as 31/02/2024,
        // gives an invalid QDate. A blank period is already turned away in BT_OKClick.
        f->DataIniReajuste = QDate::fromString(DataIniReajuste, QStringLiteral("dd/MM/yyyy"));
        f->DataFimReajuste = QDate::fromString(DataFimReajuste, QStringLiteral("dd/MM/yyyy"));
        return embrulhaRelatorioOpcao(f);
    }
    case 10:
        return embrulhaRelatorioOpcao(arvore(std::make_shared<TfrmRelImoIPTU>(), porImoveis));
    case 11:
        // Index 0 orders by owner and needs a different form, which has to load its ordered list
        // first. Index 1, by address, uses the form that walks the tree as it stands.
        if (rdgOrdenarPor->itemIndex() == 0) {
            auto f = arvore(std::make_shared<TfrmRelImoIPTUMod3>(), porImoveis);
            // Loaded after `arvore` has set the tree and the total. A failure gives up the report,
            // and BT_OKClick then previews nothing and leaves the dialog open.
            if (!f->CarregaListaOrdenada())
                return nullptr;
            return embrulhaRelatorioOpcao(f);
        }
        return embrulhaRelatorioOpcao(arvore(std::make_shared<TfrmRelImoIPTUMod2>(), porImoveis));
    case 12:
        return embrulhaRelatorioOpcao(arvore(std::make_shared<TfrmRelImoSimplificadoPorM2>(), porContador));
    case 13:
        return embrulhaRelatorioOpcao(arvore(std::make_shared<TfrmRelImoSimplificadoComMotivoSuspensao>(), porContador));
    case 14:
        return embrulhaRelatorioOpcao(arvore(std::make_shared<TfrmRelImoSimplificadoComDadosCondominio>(), porContador));
    default:
        return nullptr;
    }
}

void TfrmOpcaoImpressao::Visualiza(RelatorioEscolhido &relatorio)
{
    relatorio.visualiza(this);
}

void TfrmOpcaoImpressao::BT_OKClick()
{
    const int indice = rgrPrincipal->itemIndex();
    // Only the adjustment report needs a period, and one blank end is enough to refuse it. The
    // dates are typed in the search window, so the dialog closes and the user goes back there to
    // fill them in.
    if (indice == 8 && (DataIniReajuste == kPeriodoVazioOpcao || DataFimReajuste == kPeriodoVazioOpcao)) {
        fgMostraMensagem(QStringLiteral("É necessário informar o período completo para consulta por data de reajuste"),
                         QStringLiteral("Atenção !!"), 3);
        reject();
        return;
    }
    try {
        // Kept in a member while the preview runs, since the wrapper owns the form that the
        // callbacks point to.
        m_relatorio = CriaRelatorio(indice);
        if (m_relatorio)
            Visualiza(*m_relatorio);
    } catch (const std::exception &e) {
        // The failed report is dropped before anything else, then the error is logged and shown.
        // The dialog stays open, so the user can try another choice.
        m_relatorio.reset();
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando relatório de imóveis ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 4);
    }
    // Frees the form once the preview call returns. After an error the pointer is already empty
    // and this does nothing. The dialog is not accepted here, so several reports can be printed
    // one after another.
    m_relatorio.reset();
}

// Runs the chooser as a modal dialog over the search window. The dataset and the tree are only
// borrowed, and must stay alive until this returns.
void fgImprimeConsultaImoveis(QWidget *janelaBusca, DataSet *QR_LOC, const QTreeWidget *trvImoveis)
{
    TfrmOpcaoImpressao dialogo(janelaBusca);
    dialogo.Origem.QR_LOC = QR_LOC;
    dialogo.Origem.trvImoveis = trvImoveis;
    // Without a window there is no counter text, filter or period to read, and the dialog keeps
    // its initial values for them.
    if (janelaBusca) {
        if (auto *contador = janelaBusca->findChild<QLabel *>(QStringLiteral("stxNumRegistros")))
            dialogo.Origem.NumRegistros = contador->text();
        dialogo.Origem.Filtros = fgLeFiltrosConsultaImoveis(janelaBusca);
        // The period is copied as raw mask text. The check for a blank period is left to the print
        // button, since only one of the choices needs it.
        if (auto *ini = janelaBusca->findChild<MaskEdit *>(QStringLiteral("medDataIniReaj")))
            dialogo.DataIniReajuste = ini->text();
        if (auto *fim = janelaBusca->findChild<MaskEdit *>(QStringLiteral("medDataFimReaj")))
            dialogo.DataFimReajuste = fim->text();
    }
    // Returns when the user closes the dialog. The result code is not used, because printing
    // happens inside the dialog.
    dialogo.exec();
}
