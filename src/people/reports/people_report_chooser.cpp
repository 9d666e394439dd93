/*
 * Lets the user choose one of four people reports and previews it over the result of a person
 * search. fgAbreImpressaoPessoas builds a FontePessoas from the request and runs the dialog
 * modally, and the dialog keeps that source in m_fonte. Pressing the print button creates the
 * chosen report as a local object, fills it from m_fonte, runs its Prepara and hands it to
 * Visualiza, so the report exists just for that one call. The chooser stays open after a preview,
 * since the print handler does not close it.
 */
#include "people/reports/people_report_chooser.h"

#include "core/forms/record_dialog.h"
#include "people/search/people_search.h"
#include "people/handover/people_tools.h"
#include "people/reports/complete_people_report.h"
#include "people/reports/people_list_reports.h"
#include "people/reports/registration_form_report.h"
#include "platform/ui/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TFrmParametrosimpressaopessoa::TFrmParametrosimpressaopessoa(FontePessoas fonte, QWidget *owner)
    : QDialog(owner), m_fonte(std::move(fonte))
{
    setObjectName(QStringLiteral("FrmParametrosimpressaopessoa"));
    setWindowTitle(QStringLiteral("Consulta de Pessoas [Opções de Impressão]"));
    setModal(true);

    RgpEscolha = new RadioGroup(QStringLiteral("Tipo do relatório"), this);
    RgpEscolha->setObjectName(QStringLiteral("RgpEscolha"));
    // The order of these captions must follow the enum Escolha (0 Completo to 3 Seguro), because
    // the group's item index is compared directly with its values.
    RgpEscolha->setItems({QStringLiteral("Completo"), QStringLiteral("Ficha Cadastral"), QStringLiteral("Conferência"),
                          QStringLiteral("Informações p/Seguro")});
    RgpEscolha->setColumns(3);
    RgpEscolha->setItemIndex(Completo);
    // Connected after the initial index is set: RgpEscolhaClick dereferences the five check boxes,
    // which are still null here. Nothing may change the index before they are created below.
    connect(RgpEscolha, &RadioGroup::itemIndexChanged, this, [this] { RgpEscolhaClick(); });

    auto caixa = [this](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    CkbPessoa = caixa("CkbPessoa", QStringLiteral("Dados de Pessoa Física/Jurídica"));
    CkbConjuge = caixa("CkbConjuge", QStringLiteral("Dados do Cônjuge"));
    CkbContra = caixa("CkbContra", QStringLiteral("Contratos"));
    CkbFuncao = caixa("CkbFuncao", QStringLiteral("Funções"));
    CkbQuebraPagina = caixa("CkbQuebraPagina", QStringLiteral("Quebra Página Entre Registros"));
    CkbQuebraPagina->setChecked(true);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Imprimir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // With auto-default off, focusing this button does not make it the default one, so Enter keeps
    // meaning print.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *opcoes = new QGridLayout;
    opcoes->addWidget(CkbPessoa, 0, 0);
    opcoes->addWidget(CkbConjuge, 0, 1);
    opcoes->addWidget(CkbContra, 1, 0);
    opcoes->addWidget(CkbFuncao, 1, 1);
    opcoes->addWidget(CkbQuebraPagina, 2, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(RgpEscolha);
    tudo->addLayout(opcoes);
    tudo->addStretch();
    tudo->addLayout(botoes);

    setTabOrder(RgpEscolha->button(Completo), CkbPessoa);
    setTabOrder(CkbPessoa, CkbConjuge);
    setTabOrder(CkbConjuge, CkbContra);
    setTabOrder(CkbContra, CkbFuncao);
    setTabOrder(CkbFuncao, CkbQuebraPagina);
    setTabOrder(CkbQuebraPagina, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    // Visualiza is public and can be replaced after construction. The report it receives is a
    // local of the print handler, so a replacement must not keep the reference after it returns.
    Visualiza = [this](report::Report &r) { r.preview(this); };
    // Brings the check boxes in line with the initial choice, which was set before the signal was
    // connected.
    RgpEscolhaClick();
    // Wide enough for the whole caption beside the title bar's icon and buttons.
    QFont titulo = QApplication::font("QWorkspaceTitleBar");
    titulo.setBold(true);
    // The larger of two widths wins: a caption of 300 pixels asks for 440, so a layout hint of 400
    // would be widened to 440, while a hint of 500 would stand.
    setMinimumWidth(std::max(sizeHint().width(), QFontMetrics(titulo).horizontalAdvance(windowTitle()) + 140));
}

int TFrmParametrosimpressaopessoa::ItemEscolhido() const
{
    return RgpEscolha->itemIndex();
}

void TFrmParametrosimpressaopessoa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Recomputes the enabled state from the current choice at each show. Repeating it is harmless,
    // as it depends on nothing but the item index.
    RgpEscolhaClick();
}

// Enables the content options for the complete report alone. The boxes keep their ticks while
// disabled, so going to another report and back loses nothing.
void TFrmParametrosimpressaopessoa::RgpEscolhaClick()
{
    const bool completo = ItemEscolhido() == Completo;
    for (QCheckBox *c : {CkbPessoa, CkbConjuge, CkbContra, CkbFuncao, CkbQuebraPagina})
        c->setEnabled(completo);
}

// Lista must be default constructible and offer trvPessoasConsulta, ObjetoNo, Prepara and
// Relatorio. The tree and the node resolver are assigned before Prepara runs, and the report is
// destroyed when Visualiza returns. Being defined in this source file, the template can be
// instantiated only here.
template <class Lista>
void TFrmParametrosimpressaopessoa::VisualizaLista()
{
    Lista r;
    r.trvPessoasConsulta = m_fonte.Arvore;
    r.ObjetoNo = m_fonte.ObjetoNo;
    r.Prepara();
    Visualiza(r.Relatorio());
}

// Builds, prepares and shows the report inside one try block, so a std::exception from any of the
// three steps goes to fgRegistraErroBanco instead of leaving the button's slot.
void TFrmParametrosimpressaopessoa::BitBtn1Click()
{
    try {
        switch (ItemEscolhido()) {
        case Completo: {
            TFrmrelatoriodepessoas r(m_fonte);
            // The options are read at each press, so a change made between two previews takes
            // effect in the second.
            r.ImprimePessoa = CkbPessoa->isChecked();
            r.ImprimeConjuge = CkbConjuge->isChecked();
            r.ImprimeContratos = CkbContra->isChecked();
            r.ImprimeFuncoes = CkbFuncao->isChecked();
            r.QuebraPagina = CkbQuebraPagina->isChecked();
            r.Prepara();
            Visualiza(r.QckPessoas);
            break;
        }
        case FichaCadastral: {
            // The constructor takes its source by value and m_fonte is not moved, so the dialog
            // can print again from the same source.
            TfrmFichasCadastrais r(m_fonte);
            r.Prepara();
            Visualiza(r.QuickRep1);
            break;
        }
        case Conferencia: VisualizaLista<TfrmRelPessoasConferencia>(); break;
        case Seguro: VisualizaLista<TfrmRelPessoasSeguro>(); break;
        default: break;
        }
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 3);
    }
}

void fgAbreImpressaoPessoas(const PedidoFerramentaPessoas &pedido)
{
    FontePessoas fonte;
    // The cast gives null when the owner is absent or is not the person search. The fallback then
    // has just a tree and a resolver: Resultado and the relation queries stay null and the
    // criteria keep their defaults. The two list reports can still use the tree, while the
    // registration form gets no rows.
    if (auto *busca = qobject_cast<TFR_LOCPES *>(pedido.dono)) {
        fonte = fgFontePessoas(*busca);
    } else {
        fonte.Arvore = pedido.arvore;
        fonte.ObjetoNo = fgObjetoNo;
    }
    // The dialog lives on the stack and exec blocks until it is closed, so the pointers held in
    // the source must stay valid for that whole time.
    TFrmParametrosimpressaopessoa escolha(std::move(fonte), pedido.dono);
    escolha.exec();
}
