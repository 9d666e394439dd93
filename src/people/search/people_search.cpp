/*
 * Runs the people search window: the criteria become a statement in QR_LOC, its rows become a tree
 * of persons, and a person's contracts, properties and related people are read when that person is
 * selected. m_objetos owns the object behind each node and is keyed by the node, so the two must
 * be emptied together; group captions have no object. Code that needs more of a person than the
 * object holds first locates the row in QR_LOC by PES_ISN. Closing QR_LOC empties the tree, and
 * m_limpando keeps that emptying from starting new reads.
 */
#include "people/search/people_search.h"

#include "core/dialogs/progress_dialog.h"
#include "core/forms/record_dialog.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/node_operations.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "core/text/question_box.h"
#include "core/text/text_helpers.h"
#include "people/handover/people_tools.h"
#include "platform/format/edit_mask.h"
#include "platform/ui/tree_filling.h"

#include <QAction>
#include <limits>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Bound to :pTipCon when the contract and property groups are read. The value for rent has to
// agree with kContratoLocacao in the criteria.
constexpr int kTipoContratoLocacao = 3;   // pTipCon
constexpr int kTipoContratoVenda = 2;

// The columns every property group reads, and its joins.
const char *const kSelecaoImovel = "SELECT IMO.IMO_ISN, IMO.TIM_ISN, TIM.TIM_DES, IMO.IMO_STA, IMO.IMO_TIP_SUS, "
                                   "IMO.IMO_DES_LOG, LOG.LOG_DES_TIP, IMO.IMO_NUM_END, IMO.IMO_DES_COM, IMO.IMO_DES_BAI\n"
                                   "FROM TAB_IMO IMO\n"
                                   "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN)\n"
                                   "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN)\n";

// The callers append a WHERE on the TAB_PEF columns, so the rows are the people who name the
// selected person as their executor or proxy.
const char *const kSelecaoPessoaRelacionada = "SELECT PES.PES_ISN, PES.PES_NUM_CPF_CGC, PES.PES_TIP_COD, PES.PES_NOM\n"
                                              "FROM TAB_PES PES\n"
                                              "INNER JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN)\n";

// The data set is created closed and belongs to dono, which deletes it. CarregaGrupos binds the
// person and opens it.
DataSet *consultaDetalhe(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new DataSet(QStringLiteral("VELMARO"), dono);
    q->setObjectName(QLatin1String(nome));
    q->sql(sql);
    return q;
}

// A property group's columns, with its calculated address and status.
void declaraCamposImovel(DataSet *q)
{
    for (const char *campo : {"IMO_ISN", "TIM_ISN", "IMO_STA", "IMO_TIP_SUS"})
        q->addField(QLatin1String(campo), FieldType::Integer);
    for (const char *campo : {"TIM_DES", "IMO_DES_LOG", "LOG_DES_TIP", "IMO_NUM_END", "IMO_DES_COM", "IMO_DES_BAI"})
        q->addField(QLatin1String(campo), FieldType::String);
    q->addField(QStringLiteral("Endereco"), FieldType::String).calculated = true;
    q->addField(QStringLiteral("Status"), FieldType::String).calculated = true;
    // Works on the data set it is given, so one function serves the four property queries. Street
    // Flores, number 10, complement Ap 2 and district Centro give "Flores, 10 Ap 2 Centro".
    q->onCalcFields = [](DataSet &d) {
        d.fieldByName(QStringLiteral("Endereco")).value = QString(
            d.text(QStringLiteral("IMO_DES_LOG")) + QStringLiteral(", ") + d.text(QStringLiteral("IMO_NUM_END")) + u' '
            + d.text(QStringLiteral("IMO_DES_COM")) + u' ' + d.text(QStringLiteral("IMO_DES_BAI")));
        d.fieldByName(QStringLiteral("Status")).value = fgDescricaoStatusImovel(d.value(QStringLiteral("IMO_STA")).toInt());
    };
}

enum class Icone { Pessoa, Contrato, Item, Imovel, ImovelReservado };

// Takes the pictures from the widget's current style. The switch has no default, so a compiler can
// warn when a value is added to Icone without a picture.
QIcon icone(const QWidget *w, Icone qual)
{
    switch (qual) {
    case Icone::Pessoa: return w->style()->standardIcon(QStyle::SP_DirHomeIcon);
    case Icone::Contrato: return w->style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    case Icone::Item: return w->style()->standardIcon(QStyle::SP_FileIcon);
    case Icone::Imovel: return w->style()->standardIcon(QStyle::SP_ComputerIcon);
    case Icone::ImovelReservado: return w->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    return {};
}

} // namespace

// ---- display values ---------------------------------------------------------------------

QString fgMascaraCpfCnpj(int tipoPessoa)
{
    // Type 0 takes the mask of 11 digits, and another type the one of 14.
    return tipoPessoa != 0 ? QStringLiteral(R"(99\.999\.999/9999-99;0;_)") : QStringLiteral(R"(999\.999\.999-99;0;_)");
}

QString fgExibeCpfCnpj(int tipoPessoa, const QString &numero)
{
    // Stored with or without punctuation: the digits decide.
    return fgExibeDocumento(numero, tipoPessoa != 0 ? 1 : 0);
}

QString fgExibeTelefone(const QString &numero)
{
    // Ordered by length, from 7 digits to 11; the last four digits always follow the hyphen.
    static const char *const mascaras[] = {"###-####;0;_", "####-####;0;_", "#####-####;0;_", "######-####;0;_",
                                           "#######-####;0;_"};
    const QString digitos = fgSomenteNumeros(numero);
    const qsizetype n = digitos.size();
    // Keeps the index below within the five masks; a number of another length is shown as empty
    // text. Eight digits use mascaras[1], so 33334444 becomes 3333-4444.
    if (n < 7 || n > 11)
        return {};
    return formatMaskText(QLatin1String(mascaras[n - 7]), digitos);
}

QString fgExibeCep(const QString &numero)
{
    const QString digitos = fgSomenteNumeros(numero);
    if (digitos.isEmpty())
        return {};
    // The postal code is read as an integer, which drops leading zeros, so they are put back
    // first: 1234567 becomes 01234567 and is shown as 01.234-567.
    return formatMaskText(QStringLiteral("99.999-999;0;_"), digitos.rightJustified(8, u'0'));
}

QString fgDescricaoStatusImovel(int status)
{
    // A null status converted with toInt() arrives as 0 and takes the first text.
    switch (status) {
    case 0: return QStringLiteral("Cadastro em elaboração");
    case 1: return QStringLiteral("Não contratado");
    case 2: return QStringLiteral("Contratado a vistoriar");
    case 3: return QStringLiteral("Devolvido não vistoriado");
    case 4: return QStringLiteral("Vistoriado");
    case 5: return QStringLiteral("Alugado");
    case 6: return QStringLiteral("Vendido");
    default: return QStringLiteral("Indefinido");
    }
}

// Type and complement are left out together with their separators when empty. Rua, Flores, 10, no
// complement and Centro give "Rua. Flores, 10 - Centro"; with Ap 2 the middle reads "10 Ap 2".
QString fgMontaEnderecoEnvio(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                             const QString &complemento, const QString &bairro)
{
    QString endereco;
    if (!tipoLogradouro.isEmpty())
        endereco = tipoLogradouro + QStringLiteral(". ");
    endereco += logradouro + QStringLiteral(", ") + numero;
    if (!complemento.isEmpty())
        endereco += u' ' + complemento;
    return endereco + QStringLiteral(" - ") + bairro;
}

// Looks for the person as owner, client or guarantor of a contract, whatever the contract's state.
// UNION folds equal rows, so at most one row comes back and its presence is the answer. A database
// error is left to the caller, which must not take it for a no.
bool fgPessoaTemContrato(int pesIsn)
{
    PoolQuery q;
    // The query comes from a pool, so it is closed and its parameters dropped before the new
    // statement is set.
    q->close();
    q->clearParams();
    q->sql(QStringLiteral("SELECT 1 FROM TAB_PCT WHERE PES_ISN = :pPesIsn\n"
                          "UNION SELECT 1 FROM TAB_CLC WHERE PES_ISN = :pPesIsn\n"
                          "UNION SELECT 1 FROM TAB_FIA WHERE PES_ISN = :pPesIsn"));
    q->param(QStringLiteral("pPesIsn")) = pesIsn;
    q->open();
    return !q->eof();
}

// ---- the window -------------------------------------------------------------------------

TFR_LOCPES::TFR_LOCPES(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("FR_LOCPES"));
    setWindowTitle(QStringLiteral("Consulta de Pessoas"));
    // The global points to the window created last; the destructor resets it just when it still
    // points to this one.
    FR_LOCPES = this;

    QR_LOC.sql(fgSqlBaseConsultaPessoas());
    // Must follow the line that sets the statement. BT_ATUClick starts each search from SqlBase,
    // so conditions of the previous search do not pile up.
    GuardaSqlBase();
    // The declared names have to match columns of the base statement; the calculated ones further
    // down are the exception.
    for (const char *campo : {"PES_ISN", "PES_TIP_COD", "PES_COD_LOC", "PES_COD_LOG", "PES_COD_BAI", "PES_NUM_CEP",
                              "ATC_ISN", "ECV_ISN", "PES_STA", "PEF_TIP_ESP", "PES_ISN_INV", "PES_ISN_PROC"})
        QR_LOC.addField(QLatin1String(campo), FieldType::Integer);
    for (const char *campo : {"PES_NOM", "PES_NUM_CPF_CGC", "PES_DES_LOG", "PES_NUM_END", "PES_DES_COM", "PES_DES_BAI",
                              "PES_NUM_FON", "PES_NUM_CEL", "PES_NUM_FAX", "PES_DES_MAIL", "LOG_DES_TIP"})
        QR_LOC.addField(QLatin1String(campo), FieldType::String);
    QR_LOC.addField(QStringLiteral("PEF_DAT_NASC"), FieldType::DateTime);
    for (const char *campo : {"Endereco", "CPF_CGC", "Tipo_Pessoa", "Cep", "fone", "Fax"})
        QR_LOC.addField(QLatin1String(campo), FieldType::String).calculated = true;
    // Fills the display fields from the stored columns. LinhaPessoa and PessoaDaLinha read CPF_CGC
    // from here, so the number in a person object is already formatted for display.
    QR_LOC.onCalcFields = [](DataSet &q) {
        const int tipo = q.value(QStringLiteral("PES_TIP_COD")).toInt();
        q.fieldByName(QStringLiteral("Endereco")).value = QString(
            q.text(QStringLiteral("PES_DES_LOG")) + QStringLiteral(", ") + q.text(QStringLiteral("PES_NUM_END")) + u' '
            + q.text(QStringLiteral("PES_DES_BAI")) + u' ' + q.text(QStringLiteral("PES_DES_COM")));
        q.fieldByName(QStringLiteral("CPF_CGC")).value = fgExibeCpfCnpj(tipo, q.text(QStringLiteral("PES_NUM_CPF_CGC")));
        q.fieldByName(QStringLiteral("Tipo_Pessoa")).value =
            tipo != 0 ? QStringLiteral("Jurídica") : QStringLiteral("Física");
        q.fieldByName(QStringLiteral("Cep")).value = fgExibeCep(q.text(QStringLiteral("PES_NUM_CEP")));
        q.fieldByName(QStringLiteral("fone")).value = fgExibeTelefone(q.text(QStringLiteral("PES_NUM_FON")));
        q.fieldByName(QStringLiteral("Fax")).value = fgExibeTelefone(q.text(QStringLiteral("PES_NUM_FAX")));
    };

    // The tree is the result; the grid of the base stays hidden.
    GD_LOC->hide();
    trvPessoas = new QTreeWidget(PN_RES);
    trvPessoas->setObjectName(QStringLiteral("trvPessoas"));
    trvPessoas->setHeaderHidden(true);
    trvPessoas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes the tree emit customContextMenuRequested, on which the popup below depends.
    trvPessoas->setContextMenuPolicy(Qt::CustomContextMenu);
    Panel1 = new QFrame(PN_RES);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *contagem = new QHBoxLayout(Panel1);
    contagem->setContentsMargins(4, 2, 4, 2);
    // More than a display: AbreFerramenta reads the number of people back from this text, so it
    // has to stay a plain number.
    stxNumRegistros = new QLabel(QStringLiteral("000000"), Panel1);
    stxNumRegistros->setObjectName(QStringLiteral("stxNumRegistros"));
    stxNumRegistros->setFrameShape(QFrame::Panel);
    stxNumRegistros->setFrameShadow(QFrame::Sunken);
    contagem->addStretch();
    contagem->addWidget(stxNumRegistros);
    PN_RES->layout()->addWidget(trvPessoas);
    PN_RES->layout()->addWidget(Panel1);

    // Criteria: the seven pages, the first on the base's first page.
    Criterios = new TCriteriosPessoas(PG_PAR, TS_NOM);
    // The base's name edit is pointed at the one of the criteria pages.
    ED_NOM = Criterios->ED_NOM;
    connect(Criterios, &TCriteriosPessoas::Alterado, this, &TFR_LOC::Change);

    // The tools, after the base buttons.
    BT_ATU->setToolTip(QStringLiteral("Pesquisar (Ctrl+Enter)"));
    // The tool buttons run the same methods as the popup's entries, and HabilitaFerramentas
    // switches both. A new tool needs its place in that method as well, or it stays enabled
    // without results.
    spbPerfilInquilino = AdicionaBotaoTopo("spbPerfilInquilino", QStringLiteral("Perfil do Inquilino"),
                                           QStyle::SP_FileDialogInfoView);
    spbGerarMalaDireta = AdicionaBotaoTopo("spbGerarMalaDireta",
                                           QStringLiteral("Gerar mala direta para as pessoas da consulta"),
                                           QStyle::SP_FileDialogListView);
    spbInternet = AdicionaBotaoTopo("spbInternet", QStringLiteral("Atualizar base de dados de pessoas para Internet"),
                                    QStyle::SP_DriveNetIcon);
    spbSenhaWeb = AdicionaBotaoTopo("spbSenhaWeb", QStringLiteral("Exibir senha para Home Page"),
                                    QStyle::SP_DialogApplyButton);
    spbMalaDiretaEmails = AdicionaBotaoTopo("spbMalaDiretaEmails", QStringLiteral("Emissão de mala direta via e-mail"),
                                            QStyle::SP_ArrowForward);
    spbArqSerasa = AdicionaBotaoTopo("spbArqSerasa",
                                     QStringLiteral("Gerar arquivo de proprietários (pessoa-jurídica) para o SERASA"),
                                     QStyle::SP_DialogSaveButton);
    spbControleDocs = AdicionaBotaoTopo("spbControleDocs", QStringLiteral("Controle de Documentos"), QStyle::SP_DirOpenIcon);
    connect(spbPerfilInquilino, &QToolButton::clicked, this, [this] { spbPerfilInquilinoClick(); });
    connect(spbGerarMalaDireta, &QToolButton::clicked, this, [this] { spbGerarMalaDiretaClick(); });
    connect(spbInternet, &QToolButton::clicked, this, [this] { spbInternetClick(); });
    connect(spbSenhaWeb, &QToolButton::clicked, this, [this] { spbSenhaWebClick(); });
    connect(spbMalaDiretaEmails, &QToolButton::clicked, this, [this] { spbMalaDiretaEmailsClick(); });
    connect(spbArqSerasa, &QToolButton::clicked, this, [this] { spbArqSerasaClick(); });
    connect(spbControleDocs, &QToolButton::clicked, this, [this] { spbControleDocsClick(); });

    // Picker buttons: OK, Enviar, Cancelar.
    BT_ENV = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("&Enviar"), PN_BOT);
    BT_ENV->setObjectName(QStringLiteral("BT_ENV"));
    BT_ENV->setAutoDefault(false);
    // Stays off until HabilitaBotoes finds rows in the result.
    BT_ENV->setEnabled(false);
    BT_CAN->setText(QStringLiteral("Cancelar"));
    // The button goes in just before Cancelar, which puts it between the two base buttons.
    if (auto *rodape = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        rodape->insertWidget(rodape->indexOf(BT_CAN), BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, [this] { BT_ENVClick(); });
    connect(BT_OK, &QPushButton::clicked, this, [] { fgFechaItensEnviados(); });

    // The tree's popup.
    pmnuPessoas = new QMenu(this);
    pmnuPessoas->setObjectName(QStringLiteral("pmnuPessoas"));
    // Creates a popup entry whose object name equals its member's name. The action is connected
    // with this window as context, so it does not run after the window is gone.
    auto entrada = [this](const char *nome, const QString &texto, const QKeySequence &atalho, auto acao) {
        QAction *a = pmnuPessoas->addAction(texto, this, acao);
        a->setObjectName(QLatin1String(nome));
        if (!atalho.isEmpty())
            a->setShortcut(atalho);
        // Keeps the shortcut from acting across the whole window. The entry still shows its keys,
        // while FormKeyDown answers the Ctrl combinations of the tools; a window-wide shortcut
        // would compete with it for the same key.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    pmniImprimir = entrada("pmniImprimir", QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+P")),
                           [this] { BT_IMPClick(); });
    pmnuPessoas->addSeparator();
    pmniNovo = entrada("pmniNovo", QStringLiteral("&Novo"), QKeySequence(Qt::Key_F3), [this] { BT_NOVClick(); });
    pmniEditar = pmnuPessoas->addMenu(QStringLiteral("&Editar"));
    pmniEditar->setObjectName(QStringLiteral("pmniEditar"));
    // The submenu is rebuilt each time it opens, because its entries depend on the node selected
    // at that moment.
    connect(pmniEditar, &QMenu::aboutToShow, this, [this] { MontaMenuEditar(); });
    pmniExcluir = entrada("pmniExcluir", QStringLiteral("E&xcluir"), QKeySequence(QStringLiteral("Ctrl+Del")),
                          [this] { BT_EXCClick(); });
    pmnuPessoas->addSeparator();
    pmniPerfilInquilino = entrada("pmniPerfilInquilino", QStringLiteral("&Perfil do inquilino"),
                                  QKeySequence(QStringLiteral("Ctrl+F")), [this] { spbPerfilInquilinoClick(); });
    pmniGerarMalaDireta = entrada("pmniGerarMalaDireta", QStringLiteral("&Gerar Mala Direta"),
                                  QKeySequence(QStringLiteral("Ctrl+G")), [this] { spbGerarMalaDiretaClick(); });
    pmniArqSerasa = entrada("pmniArqSerasa", QStringLiteral("Gerar Arquivo SERASA - Proprietários PJ"),
                            QKeySequence(QStringLiteral("Ctrl+J")), [this] { spbArqSerasaClick(); });
    pmniInternet = entrada("pmniInternet", QStringLiteral("&Base de Dados para Internet"),
                           QKeySequence(QStringLiteral("Ctrl+B")), [this] { spbInternetClick(); });
    pmniSenhaWeb = entrada("pmniSenhaWeb", QStringLiteral("&Senha para Home Page"),
                           QKeySequence(QStringLiteral("Ctrl+S")), [this] { spbSenhaWebClick(); });
    pmniMalaDiretaEmails = entrada("pmniMalaDiretaEmails", QStringLiteral("E&missão de  mala direta via e-mail"),
                                   QKeySequence(QStringLiteral("Ctrl+M")), [this] { spbMalaDiretaEmailsClick(); });
    pmnuPessoas->addSeparator();
    pmniDocumentos = entrada("pmniDocumentos", QStringLiteral("Documentos Arquivados"), QKeySequence(),
                             [this] { spbControleDocsClick(); });
    pmnuPessoas->addSeparator();
    pmniDealerNet = entrada("pmniDealerNet", QStringLiteral("Gerar e transmitir XML DealerNet"), QKeySequence(),
                            [this] { DealerNetClick(); });
    connect(trvPessoas, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QTreeWidgetItem *no = trvPessoas->itemAt(p);
        if (!no)
            return;
        trvPessoas->setCurrentItem(no);   // right-click selects
        // Group captions have no object, so a right-click selects them but opens no popup.
        if (ObjetoNo(no))
            pmnuPessoas->popup(trvPessoas->viewport()->mapToGlobal(p));
    });
    connect(trvPessoas, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual, QTreeWidgetItem *) { trvPessoasChange(atual); });
    // Expanding a person that was never selected reads its groups as selecting it does.
    connect(trvPessoas, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *no) {
        // Selecting the person raises currentItemChanged, and that reads the groups. Group
        // captions and persons already filled are left alone, so expanding does not change the
        // selection there.
        if (!no->parent() && no->childCount() == 0)
            trvPessoas->setCurrentItem(no);
    });

    // The relation groups, read for one person at a time.
    qryContratoAD = consultaDetalhe(this, "qryContratoAD",
                                    QStringLiteral("SELECT DISTINCT CTA.CTA_ISN, CTA.CTA_DES, CTA.CTA_STA, CTA.CTA_TIP_CON, "
                                                   "SCN.SCN_NOM\n"
                                                   "FROM TAB_CTA CTA\n"
                                                   "INNER JOIN TAB_PCT PCT ON (PCT.CTA_ISN = CTA.CTA_ISN)\n"
                                                   "LEFT JOIN TAB_SCN SCN ON (SCN.SCN_ISN = CTA.CTA_STA)\n"
                                                   "WHERE PCT.PES_ISN = :PES_ISN\n"
                                                   "ORDER BY CTA.CTA_DES"));
    // Finds the contracts in which the person is client or guarantor. The two subqueries joined by
    // OR give a contract once even when the person is both. The type comes as :pTipCon, and
    // contracts with a value in CON_DAT_REN are left out.
    qryContratoLoc = consultaDetalhe(this, "qryContratoLoc",
                                     QStringLiteral("SELECT DISTINCT CON.CON_ISN, CON.CON_NOM, CON.TCN_ISN, CON.CON_STA, "
                                                    "CON.CON_DAT_PRO, CON.CON_DAT_APR\n"
                                                    "FROM TAB_CON CON\n"
                                                    "WHERE CON.TCN_ISN = :pTipCon AND CON.CON_DAT_REN IS NULL\n"
                                                    "  AND (CON.CON_ISN IN (SELECT CLC.CON_ISN FROM TAB_CLC CLC "
                                                    "WHERE CLC.PES_ISN = :PES_ISN)\n"
                                                    "    OR CON.CON_ISN IN (SELECT FIA.CON_ISN FROM TAB_FIA FIA "
                                                    "WHERE FIA.PES_ISN = :PES_ISN))\n"
                                                    "ORDER BY CON.CON_NOM"));
    // Reaches the properties through the administration contracts that have the person as a party,
    // limited to those with CTA_TIP_CON 0.
    qryProprietarioImo = consultaDetalhe(
        this, "qryProprietarioImo",
        QLatin1String(kSelecaoImovel)
            + QStringLiteral("WHERE IMO.IMO_ISN IN (SELECT IMN.IMO_ISN FROM TAB_IMN IMN\n"
                             "  INNER JOIN TAB_CTA CTA ON (CTA.CTA_ISN = IMN.CTA_ISN)\n"
                             "  INNER JOIN TAB_PCT PCT ON (PCT.CTA_ISN = CTA.CTA_ISN)\n"
                             "  WHERE CTA.CTA_TIP_CON = 0 AND PCT.PES_ISN = :PES_ISN)\n"
                             "ORDER BY IMO.IMO_DES_LOG, IMO.IMO_NUM_END"));
    // One text serves tenants and buyers; the difference is the value bound to :pTipCon, 3 for
    // rent and 2 for sale.
    const QString clienteDoContrato = QStringLiteral(
        "WHERE IMO.CON_ISN IN (SELECT CON.CON_ISN FROM TAB_CON CON\n"
        "  INNER JOIN TAB_CLC CLC ON (CLC.CON_ISN = CON.CON_ISN)\n"
        "  WHERE CON.TCN_ISN = :pTipCon AND CLC.PES_ISN = :PES_ISN)\n"
        "ORDER BY IMO.IMO_DES_LOG, IMO.IMO_NUM_END");
    qryInquilinoImo = consultaDetalhe(this, "qryInquilinoImo", QLatin1String(kSelecaoImovel) + clienteDoContrato);
    qryCompradorImo = consultaDetalhe(this, "qryCompradorImo", QLatin1String(kSelecaoImovel) + clienteDoContrato);
    qryFiadorImo = consultaDetalhe(
        this, "qryFiadorImo",
        QLatin1String(kSelecaoImovel)
            + QStringLiteral("WHERE IMO.CON_ISN IN (SELECT FIA.CON_ISN FROM TAB_FIA FIA WHERE FIA.PES_ISN = :PES_ISN)\n"
                             "ORDER BY IMO.IMO_DES_LOG, IMO.IMO_NUM_END"));
    // Here :PES_ISN is the executor and the rows are the people represented, as the caption of the
    // group says. The proxy query below works the same way.
    qryInvent = consultaDetalhe(this, "qryInvent",
                                QLatin1String(kSelecaoPessoaRelacionada)
                                    + QStringLiteral("WHERE PEF.PES_ISN_INV = :PES_ISN\nORDER BY PES.PES_NOM"));
    qryProc = consultaDetalhe(this, "qryProc",
                              QLatin1String(kSelecaoPessoaRelacionada)
                                  + QStringLiteral("WHERE PEF.PES_ISN_PROC = :PES_ISN\nORDER BY PES.PES_NOM"));

    for (DataSet *q : {qryProprietarioImo, qryInquilinoImo, qryCompradorImo, qryFiadorImo})
        declaraCamposImovel(q);

    // Once the result is closed the nodes no longer stand for rows of it, so they go too. The flag
    // avoids a second emptying while one is running.
    connect(&QR_LOC, &DataSet::closed, this, [this] {
        if (!m_limpando)
            LimpaArvore();
    });

    // The administration-contract assistant always picks.
    if (owner && QByteArray(owner->metaObject()->className()) == "TFR_AssConAd")
        MostraPainelSelecao(true);
    resize(720, 460);
    // Comes last because it touches the buttons and menu entries created above.
    HabilitaBotoes();
}

TFR_LOCPES::~TFR_LOCPES()
{
    // Disconnected first, so that a data set closed later in the destruction cannot call into a
    // window already being taken down.
    QR_LOC.disconnect(this);
    m_limpando = true;
    // The flag set above makes trvPessoasChange ignore the selection changes this causes. The
    // nodes go before m_objetos because they carry pointers to its objects.
    if (trvPessoas)
        trvPessoas->clear();
    m_objetos.clear();
    if (FR_LOCPES == this)
        FR_LOCPES = nullptr;
}

// Lends the records sent so far; they remain owned by the result list, and the pointers are good
// for as long as it keeps them. Records of another type are skipped.
std::vector<const TRegPes *> TFR_LOCPES::ListaEnviados() const
{
    std::vector<const TRegPes *> lista;
    for (const auto &r : Resultado())
        if (const auto *p = dynamic_cast<const TRegPes *>(r.get()))
            lista.push_back(p);
    return lista;
}

// Hands the sent people over to the caller. A record leaves its old pointer just after its type is
// confirmed, so each has one owner; records of another type stay in the list that was taken.
std::vector<std::unique_ptr<TRegPes>> TFR_LOCPES::TomaPessoas()
{
    std::vector<std::unique_ptr<TRegPes>> pessoas;
    for (auto &r : TomaResultado())
        if (auto *p = dynamic_cast<TRegPes *>(r.get())) {
            r.release();
            pessoas.emplace_back(p);
        }
    return pessoas;
}

void TFR_LOCPES::MostraPainelSelecao(bool mostra)
{
    PN_BOT->setVisible(mostra);
}

void TFR_LOCPES::DefineTitulo(const QString &texto)
{
    setWindowTitle(texto.isEmpty() ? QStringLiteral("Pessoas") : QStringLiteral("Pessoas ") + texto);
}

void TFR_LOCPES::CarregaCombos()
{
    Criterios->CarregaCombos();
}

void TFR_LOCPES::HabilitaBotoes()
{
    // The base sets its own buttons first; the lines below add those of this window.
    TFR_LOC::HabilitaBotoes();
    // The number of rows is asked for just when the result is open.
    const bool linhas = QR_LOC.active() && QR_LOC.recordCount() > 0;
    BT_ENV->setEnabled(linhas);
    HabilitaFerramentas(linhas);
}

void TFR_LOCPES::HabilitaFerramentas(bool linhas)
{
    // The entry for a new person is not in the list, as registering one needs no result.
    // pmniDocumentos is not in it either; its method checks the selected node itself.
    for (QAction *a : {pmniImprimir, pmniExcluir, pmniPerfilInquilino, pmniGerarMalaDireta, pmniArqSerasa, pmniInternet,
                       pmniSenhaWeb, pmniMalaDiretaEmails, pmniDealerNet})
        a->setEnabled(linhas);
    pmniEditar->setEnabled(linhas);
    for (QToolButton *b : {spbPerfilInquilino, spbGerarMalaDireta, spbInternet, spbSenhaWeb, spbMalaDiretaEmails,
                           spbArqSerasa, spbControleDocs})
        b->setEnabled(linhas);
    // Resets the number that AbreFerramenta passes on, so a tool opened without results is told of
    // 0 people.
    if (!linhas)
        stxNumRegistros->setText(QStringLiteral("000000"));
}

// Gives null for no node and for a group caption, so callers need a single test. The object still
// belongs to m_objetos and must not be kept beyond the next LimpaArvore or the refilling of its
// group.
clPai *TFR_LOCPES::ObjetoNo(const QTreeWidgetItem *no) const
{
    const auto it = m_objetos.find(no);
    return it == m_objetos.end() ? nullptr : it->second.get();
}

int TFR_LOCPES::QuantidadePessoas() const
{
    return trvPessoas->topLevelItemCount();
}

QTreeWidgetItem *TFR_LOCPES::NoSelecionado() const
{
    return trvPessoas->currentItem();
}

// ---- search and tree --------------------------------------------------------------------

void TFR_LOCPES::BT_ATUClick()
{
    // The sequence is fixed: the base's part, closing the old queries, building the statement,
    // opening it, filling the tree and then setting the buttons from the new number of rows.
    TFR_LOC::BT_ATUClick();
    FechaConsultas();
    // Builds from the saved base and the caller's join and condition. A false result means there
    // must be no search, as with an amount given without its full period.
    if (!Criterios->MontaConsulta(QR_LOC, SqlBase, JuncaoAdicional, CondicaoAdicional)) {
        // The user has been told why; the results stay closed.
        unsetCursor();
        // The path that ends early has to bring back the cursor and the button itself.
        BT_ATU->setEnabled(true);
        HabilitaBotoes();
        return;
    }
    // Added after the criteria, since each of them appends to the end of the statement.
    QR_LOC.addSql(QStringLiteral(" Order By PES.PES_NOM"));
    AbreResultado();
    PreencheArvore();
    HabilitaBotoes();
}

void TFR_LOCPES::LimpaArvore()
{
    // Emptying the tree changes its current item. Without the flag that would reach CarregaGrupos
    // for a person about to be deleted.
    m_limpando = true;
    trvPessoas->setUpdatesEnabled(false);
    trvPessoas->clear();
    // Follows the clearing of the tree, so no node is left on show with its object already gone.
    m_objetos.clear();
    trvPessoas->setUpdatesEnabled(true);
    m_limpando = false;
}

// Looks up each column's position once, so that reading thousands of rows does not search by name
// for every value. It keeps a reference to the data set, which must outlive it and keep its fields
// unchanged.
TFR_LOCPES::LinhaPessoa::LinhaPessoa(const DataSet &q) : m_q(q)
{
    const DataSetFields &campos = q.fields();
    m_isn = campos.indexOf(QStringLiteral("PES_ISN"));
    m_nome = campos.indexOf(QStringLiteral("PES_NOM"));
    m_tipo = campos.indexOf(QStringLiteral("PES_TIP_COD"));
    m_cpfCnpj = campos.indexOf(QStringLiteral("CPF_CGC"));
    m_estadoCivil = campos.indexOf(QStringLiteral("ECV_ISN"));
    m_nascimento = campos.indexOf(QStringLiteral("PEF_DAT_NASC"));
    m_email = campos.indexOf(QStringLiteral("PES_DES_MAIL"));
    m_espolio = campos.indexOf(QStringLiteral("PEF_TIP_ESP"));
    m_inventariante = campos.indexOf(QStringLiteral("PES_ISN_INV"));
    m_procurador = campos.indexOf(QStringLiteral("PES_ISN_PROC"));
}

// Reads a row by number and leaves the cursor where it is. Null keys become 0, and Espolio becomes
// 1 for a stored 1 and 0 for anything else.
std::unique_ptr<clPessoa> TFR_LOCPES::LinhaPessoa::pessoa(int linha) const
{
    auto pessoa = std::make_unique<clPessoa>();
    pessoa->Isn = m_q.rowValue(linha, m_isn).toInt();
    pessoa->Descricao = m_q.rowText(linha, m_nome);
    pessoa->Nome = pessoa->Descricao;
    pessoa->Tipo = m_q.rowValue(linha, m_tipo).toInt();
    pessoa->CpfCnpj = m_q.rowText(linha, m_cpfCnpj);
    pessoa->EstadoCivil = m_q.rowValue(linha, m_estadoCivil).toInt();
    pessoa->DataNascimento = m_q.rowValue(linha, m_nascimento).toDateTime();
    pessoa->Email = m_q.rowText(linha, m_email);
    pessoa->Espolio = m_q.rowValue(linha, m_espolio).toInt() == 1 ? 1 : 0;
    pessoa->Inventariante = m_q.rowValue(linha, m_inventariante).toInt();
    pessoa->Procurador = m_q.rowValue(linha, m_procurador).toInt();
    return pessoa;
}

// The same mapping as LinhaPessoa::pessoa, taken from the row under the cursor; a field added to
// one belongs in the other.
std::unique_ptr<clPessoa> TFR_LOCPES::PessoaDaLinha() const
{
    auto pessoa = std::make_unique<clPessoa>();
    pessoa->Isn = QR_LOC.value(QStringLiteral("PES_ISN")).toInt();
    pessoa->Descricao = QR_LOC.text(QStringLiteral("PES_NOM"));
    pessoa->Nome = pessoa->Descricao;
    pessoa->Tipo = QR_LOC.value(QStringLiteral("PES_TIP_COD")).toInt();
    pessoa->CpfCnpj = QR_LOC.text(QStringLiteral("CPF_CGC"));
    pessoa->EstadoCivil = QR_LOC.value(QStringLiteral("ECV_ISN")).toInt();
    pessoa->DataNascimento = QR_LOC.value(QStringLiteral("PEF_DAT_NASC")).toDateTime();
    pessoa->Email = QR_LOC.text(QStringLiteral("PES_DES_MAIL"));
    pessoa->Espolio = QR_LOC.value(QStringLiteral("PEF_TIP_ESP")).toInt() == 1 ? 1 : 0;
    pessoa->Inventariante = QR_LOC.value(QStringLiteral("PES_ISN_INV")).toInt();
    pessoa->Procurador = QR_LOC.value(QStringLiteral("PES_ISN_PROC")).toInt();
    return pessoa;
}

// Creates a node under pai, or at the top when it is null, and takes over the object. The returned
// node belongs to the tree.
QTreeWidgetItem *TFR_LOCPES::AdicionaNo(QTreeWidgetItem *pai, std::unique_ptr<clPai> objeto, const QIcon &icone)
{
    auto *no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(trvPessoas);
    QString descricao;
    objeto->PegaDescricao(descricao);
    no->setText(0, descricao);
    no->setIcon(0, icone);
    // Done before the move below, which empties objeto. The address stays valid because the map
    // takes over the same object, not a copy.
    fgDefineObjetoNo(no, objeto.get());
    m_objetos.emplace(no, std::move(objeto));
    return no;
}

void TFR_LOCPES::PreencheArvore()
{
    // Runs even when the result is closed, so no people of an earlier search remain.
    LimpaArvore();
    if (!QR_LOC.active())
        return;
    const int total = QR_LOC.recordCount();
    fgIniciaBarraProgresso(total, 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
    // The rows are read in place (the data set's cursor stays on the first) and the nodes
    // made apart and handed to the tree at once: moving the cursor and inserting node by
    // node cost seconds on an agency's whole people. The progress dialog paints itself a
    // few times a second, not at every row.
    const LinhaPessoa colunas(QR_LOC);
    // Made once and shared by the nodes, instead of once per row.
    const QIcon iconePessoa = icone(this, Icone::Pessoa);
    QList<QTreeWidgetItem *> nos;
    nos.reserve(total);
    int adicionados = 0;
    for (int linha = 0; linha < total; ++linha) {
        std::unique_ptr<clPessoa> pessoa = colunas.pessoa(linha);
        // Has no parent yet, so the tree does not react to it until addTopLevelItems takes the
        // whole list.
        auto *no = new QTreeWidgetItem;
        QString descricao;
        pessoa->PegaDescricao(descricao);
        no->setText(0, descricao);
        no->setIcon(0, iconePessoa);
        // Shows the expansion arrow before it is known whether the person has groups. Expanding
        // then reads them, and CarregaGrupos removes the arrow if there are none.
        no->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        fgDefineObjetoNo(no, pessoa.get());
        m_objetos.emplace(no, std::move(pessoa));
        nos << no;
        ++adicionados;
        // A false result stops the reading, and the people read so far are kept. Stopping at 300
        // of 1200 leaves 300 nodes and the count 000300.
        if (!fgAtualizaBarraProgresso(adicionados, QString()))
            break;
    }
    {
        // The inner block limits this object to the insertion, so it is gone before the progress
        // dialog closes and the tree takes the focus.
        const PreenchimentoArvore preenchimento(trvPessoas);
        trvPessoas->addTopLevelItems(nos);
    }
    fgFechaBarraProgresso();
    // Shows the nodes made, not the rows of the result; the two differ when the reading was
    // stopped.
    stxNumRegistros->setText(fgFormataZerosEsquerda(adicionados, 6));
    trvPessoas->setFocus();
}

// Reads groups for persons alone. Moving to a group, a contract or a property, or losing the
// current item while the tree is emptied, reads nothing.
void TFR_LOCPES::trvPessoasChange(QTreeWidgetItem *no)
{
    if (m_limpando || !no || no->parent())
        return;
    CarregaGrupos(no);
}

// Runs the relation queries for one person and puts a group under the node for each that has rows.
// Selecting the person again reads afresh and refills the groups already there.
void TFR_LOCPES::CarregaGrupos(QTreeWidgetItem *pessoa)
{
    const clPai *objeto = ObjetoNo(pessoa);
    // Besides checking that the person is still in the result, this moves QR_LOC to that row, so
    // the current row follows the selected person.
    if (!objeto || !QR_LOC.active() || !QR_LOC.locate(QStringLiteral("PES_ISN"), objeto->Isn))
        return;
    const int pesIsn = objeto->Isn;

    // The group under the person with that caption, emptied, or a new one.
    auto grupo = [&](const QString &titulo, Icone qual) {
        for (int i = 0; i < pessoa->childCount(); ++i)
            if (QTreeWidgetItem *g = pessoa->child(i); g->text(0) == titulo) {
                // Reusing the group avoids a second one with the same caption. Each child is taken
                // out, its object erased from m_objetos and then the node deleted; an entry left
                // behind would keep a key to a deleted node.
                while (g->childCount() > 0) {
                    QTreeWidgetItem *filho = g->takeChild(0);
                    m_objetos.erase(filho);
                    delete filho;
                }
                return g;
            }
        // Gets no entry in m_objetos, and that is how ObjetoNo tells a caption from a real item.
        auto *g = new QTreeWidgetItem(pessoa);
        g->setText(0, titulo);
        g->setIcon(0, icone(this, qual));
        return g;
    };
    // Opens a query for this person and says whether it has rows. The old parameters are dropped
    // first, and pTipCon is bound just for the statements that name it.
    auto abre = [&](DataSet *q, std::optional<int> tipoContrato = std::nullopt) {
        q->close();
        q->clearParams();
        q->param(QStringLiteral("PES_ISN")) = pesIsn;
        if (tipoContrato)
            q->param(QStringLiteral("pTipCon")) = *tipoContrato;
        q->open();
        return !q->isEmpty();
    };
    auto imoveis = [&](DataSet *q, const QString &titulo, std::optional<int> tipoContrato = std::nullopt) {
        // Returning before the group is made keeps empty captions out of the tree.
        if (!abre(q, tipoContrato))
            return;
        QTreeWidgetItem *g = grupo(titulo, Icone::Pessoa);
        for (q->first(); !q->eof(); q->next()) {
            auto imovel = std::make_unique<clImovel>();
            imovel->Isn = q->value(QStringLiteral("IMO_ISN")).toInt();
            imovel->Tipo = q->value(QStringLiteral("TIM_ISN")).toInt();
            imovel->TipoImovel = q->text(QStringLiteral("TIM_DES"));
            imovel->Status = q->value(QStringLiteral("IMO_STA")).toInt();
            imovel->Suspenso = q->value(QStringLiteral("IMO_TIP_SUS")).toInt();
            imovel->Logradouro = q->text(QStringLiteral("IMO_DES_LOG"));
            imovel->TipoLogradouro = q->text(QStringLiteral("LOG_DES_TIP"));
            imovel->Numero = q->text(QStringLiteral("IMO_NUM_END"));
            imovel->Complemento = q->text(QStringLiteral("IMO_DES_COM"));
            imovel->Bairro = q->text(QStringLiteral("IMO_DES_BAI"));
            // Has to run before Reservado is read on the next line.
            imovel->VerificaReserva();
            // Copied out because the object is moved into AdicionaNo in the same call that picks
            // the icon.
            const bool reservado = imovel->Reservado;
            AdicionaNo(g, std::move(imovel), icone(this, reservado ? Icone::ImovelReservado : Icone::Imovel));
        }
    };
    auto pessoas = [&](DataSet *q, const QString &titulo) {
        if (!abre(q))
            return;
        QTreeWidgetItem *g = grupo(titulo, Icone::Pessoa);
        for (q->first(); !q->eof(); q->next()) {
            auto p = std::make_unique<clPessoa>();
            p->Isn = q->value(QStringLiteral("PES_ISN")).toInt();
            // Taken as stored, unlike the people of the result, whose number comes from the
            // formatted CPF_CGC.
            p->CpfCnpj = q->text(QStringLiteral("PES_NUM_CPF_CGC"));
            p->Tipo = q->value(QStringLiteral("PES_TIP_COD")).toInt();
            p->Descricao = q->text(QStringLiteral("PES_NOM"));
            p->Nome = p->Descricao;
            AdicionaNo(g, std::move(p), icone(this, Icone::Pessoa));
        }
    };

    try {
        // Painting is held back while groups are emptied and filled, so both ways out of this
        // block have to switch it on again.
        trvPessoas->setUpdatesEnabled(false);
        // On the first reading, the order of these blocks is the order of the groups under the
        // person.
        if (abre(qryContratoAD)) {
            QTreeWidgetItem *g = grupo(QStringLiteral("Contrato(s) de Administração"), Icone::Contrato);
            for (qryContratoAD->first(); !qryContratoAD->eof(); qryContratoAD->next()) {
                auto c = std::make_unique<clContratoAd>();
                c->Isn = qryContratoAD->value(QStringLiteral("CTA_ISN")).toInt();
                c->Descricao = qryContratoAD->text(QStringLiteral("CTA_DES"));
                c->Status = qryContratoAD->value(QStringLiteral("CTA_STA")).toInt();
                c->Tipo = qryContratoAD->value(QStringLiteral("CTA_TIP_CON")).toInt();
                AdicionaNo(g, std::move(c), icone(this, Icone::Item));
            }
        }
        // The query takes its contract type as a parameter; here just rent contracts are asked
        // for.
        if (abre(qryContratoLoc, kTipoContratoLocacao)) {
            QTreeWidgetItem *g = grupo(QStringLiteral("Contrato(s) de Locação"), Icone::Contrato);
            for (qryContratoLoc->first(); !qryContratoLoc->eof(); qryContratoLoc->next()) {
                auto c = std::make_unique<clContrato>();
                c->Isn = qryContratoLoc->value(QStringLiteral("CON_ISN")).toInt();
                c->Descricao = qryContratoLoc->text(QStringLiteral("CON_NOM"));
                c->Tipo = qryContratoLoc->value(QStringLiteral("TCN_ISN")).toInt();
                c->Status = qryContratoLoc->value(QStringLiteral("CON_STA")).toInt();
                c->DataProposta = qryContratoLoc->value(QStringLiteral("CON_DAT_PRO")).toDateTime();
                c->DataAprovacao = qryContratoLoc->value(QStringLiteral("CON_DAT_APR")).toDateTime();
                AdicionaNo(g, std::move(c), icone(this, Icone::Item));
            }
        }
        // No type is passed for owners and guarantors, because their statements do not name
        // :pTipCon.
        imoveis(qryProprietarioImo, QStringLiteral("Proprietário do(s) Imóvel(eis)"));
        imoveis(qryInquilinoImo, QStringLiteral("Inquilino do(s) Imóvel(eis)"), kTipoContratoLocacao);
        imoveis(qryCompradorImo, QStringLiteral("Comprador do(s) Imóvel(eis)"), kTipoContratoVenda);
        imoveis(qryFiadorImo, QStringLiteral("Fiador do(s) Imóvel(eis)"));
        pessoas(qryInvent, QStringLiteral("Inventariante da(s) Pessoa(s)"));
        pessoas(qryProc, QStringLiteral("Procurador da(s) Pessoa(s)"));
    } catch (const std::exception &e) {
        // Switched on before the message, so the tree can be painted behind it. Groups filled
        // before the error stay.
        trvPessoas->setUpdatesEnabled(true);
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraErroBDE(e, 3);
        return;
    }
    // The arrow was forced on when the node was made; with nothing below, it would open onto
    // nothing.
    if (pessoa->childCount() == 0)
        pessoa->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    trvPessoas->setUpdatesEnabled(true);
}

// ---- sending, editing, deleting ---------------------------------------------------------

void TFR_LOCPES::BT_ENVClick()
{
    QTreeWidgetItem *no = NoSelecionado();
    if (!no)
        return;
    // A contract, property or caption may be selected; what is sent is the person at the top of
    // that branch.
    while (no->parent())
        no = no->parent();
    trvPessoas->setCurrentItem(no);
    const auto *pessoa = dynamic_cast<const clPessoa *>(ObjetoNo(no));
    // The address comes from the current row of QR_LOC, so the row must be this person's before
    // the record is built.
    if (!pessoa || !QR_LOC.active() || !QR_LOC.locate(QStringLiteral("PES_ISN"), pessoa->Isn))
        return;
    auto registro = std::make_unique<TRegPes>(
        pessoa->Isn, pessoa->Nome,
        fgMontaEnderecoEnvio(QR_LOC.text(QStringLiteral("LOG_DES_TIP")), QR_LOC.text(QStringLiteral("PES_DES_LOG")),
                             QR_LOC.text(QStringLiteral("PES_NUM_END")), QR_LOC.text(QStringLiteral("PES_DES_COM")),
                             QR_LOC.text(QStringLiteral("PES_DES_BAI"))),
        pessoa->CpfCnpj);
    try {
        // The object's number is formatted, so it is reduced to digits for the comparison. With
        // VerificaBloqueio off, nothing is looked up.
        if (VerificaBloqueio && fgVerificaCpfCnpjBloqueado(fgSomenteNumeros(registro->CpfCnpj))) {
            fgMostraMensagem(QStringLiteral("CPF/CNPJ Bloqueado !!"), QStringLiteral("Envio cancelado !!"), 3);
            return;
        }
    } catch (const std::exception &e) {
        // When the check itself fails nothing is sent; an error does not count as permission.
        fgRegistraErroBanco(e, 3);
        return;
    }
    // The record is handed over for good; a false result is reported as a person already sent.
    if (!EnviaRegistro(std::move(registro)))
        fgMostraMensagem(QStringLiteral("Pessoa já enviada !!"), QStringLiteral("Atenção !!"), 3);
}

void TFR_LOCPES::BT_EDTClick()
{
    // Null for a caption or when nothing is selected, and then there is nothing to edit.
    clPai *objeto = ObjetoNo(NoSelecionado());
    if (!objeto)
        return;
    try {
        // The object opens its own registration window, so one button serves persons, contracts
        // and properties.
        objeto->AbreCadastro(0);
    } catch (const std::exception &e) {
        fgMostraMensagem(QStringLiteral("Erro editando item selecionado"), QStringLiteral("Atenção"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro editando item selecionado ") + QString::fromUtf8(e.what()));
    }
}

void TFR_LOCPES::MontaMenuEditar()
{
    clPai *objeto = ObjetoNo(NoSelecionado());
    try {
        if (objeto) {
            // Each kind of object fills the submenu with its own entries.
            objeto->MontaMenu(pmniEditar);
            return;
        }
    } catch (const std::exception &e) {
        fgMostraMensagem(QStringLiteral("Ocorreu um erro interno... Contate o suporte !!"), QStringLiteral("Erro"), 3);
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
    // Reached without an object or after an error. Entries of the node shown before are removed,
    // and a single blank one with data 0 takes their place.
    pmniEditar->clear();
    pmniEditar->addAction(QString())->setData(0);
}

void TFR_LOCPES::BT_EXCClick()
{
    if (!QR_LOC.active() || QR_LOC.isEmpty())
        return;
    // Moves the result to the person of the selected branch, since the row under the cursor is the
    // one deleted. Without a selection it stays on the current row.
    if (QTreeWidgetItem *no = NoSelecionado()) {
        while (no->parent())
            no = no->parent();
        if (const clPai *p = ObjetoNo(no))
            QR_LOC.locate(QStringLiteral("PES_ISN"), p->Isn);
    }
    // Key and name are copied before the question, so what is deleted is what the user was asked
    // about.
    const int pesIsn = QR_LOC.value(QStringLiteral("PES_ISN")).toInt();
    const QString nome = QR_LOC.text(QStringLiteral("PES_NOM"));
    if (!fgMostraPergunta(QStringLiteral("Confirma a exclusão de ") + nome + QStringLiteral(" ?"),
                          QStringLiteral("Atenção"), 2, 0))
        return;
    // The check for contracts shares this block with the deletion, so a check that fails with an
    // error ends without deleting.
    try {
        // The agency's database refuses a person that a contract still names; a database
        // without those constraints is guarded here, so no contract is left without its party.
        if (fgPessoaTemContrato(pesIsn)) {
            fgMostraMensagem(nome + QStringLiteral(" não pode ser excluído(a): é parte de contrato(s)."),
                             QStringLiteral("Atenção"), 3);
            return;
        }
        // A separate query does the deletion, leaving QR_LOC open; if it fails, the result on
        // screen stays as it was.
        PoolQuery q;
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("DELETE FROM TAB_PES WHERE PES_ISN = :PES_ISN"));
        q->param(QStringLiteral("PES_ISN")) = pesIsn;
        q->execSql();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 2);
        return;
    }
    // Repeats the search with the current criteria, so the deleted person leaves the tree and the
    // count is right.
    BT_ATUClick();
}

// ---- the people tools -------------------------------------------------------------------

bool TFR_LOCPES::AbreFerramenta(const char *janela, const QString &modulo, bool precisaNo, int modo)
{
    // Gathers what the people tools share: this window as owner, the tree, the number of people,
    // the mode and the selected item.
    PedidoFerramentaPessoas pedido;
    pedido.dono = this;
    pedido.arvore = trvPessoas;
    // Read from the label, which counts the people in the tree and is 0 after a search without
    // rows.
    pedido.quantidade = stxNumRegistros->text().toInt();
    pedido.modo = modo;
    if (const clPai *objeto = ObjetoNo(NoSelecionado())) {
        pedido.chave = objeto->Isn;
        pedido.nome = objeto->Descricao;
    } else if (precisaNo) {
        return false;
    }
    return fgAbreFerramentaPessoas(QLatin1String(janela), modulo, pedido);
}

void TFR_LOCPES::BT_IMPClick()
{
    AbreFerramenta("TFrmParametrosimpressaopessoa", QStringLiteral("Relatórios de Pessoas"), false);
}

void TFR_LOCPES::BT_NOVClick()
{
    PedidoCadastro pedido;
    // Key 0 stands for no existing person, so the registration opens for a new one.
    pedido.chave = 0;
    pedido.pagina = 0;
    pedido.modo = 0;
    fgAbreCadastro(QStringLiteral("TFR_CADPES"), QStringLiteral("Pessoas"), pedido);
}

void TFR_LOCPES::spbPerfilInquilinoClick()
{
    // The true makes a selected item necessary; the mailing and file tools pass false because they
    // work on the whole result.
    AbreFerramenta("TfrmPerfilInquilino", QStringLiteral("Perfil do Inquilino"), true);
}

void TFR_LOCPES::spbGerarMalaDiretaClick()
{
    AbreFerramenta("TfrmParametrosMalaDiretaPessoas", QStringLiteral("Mala Direta"), false);
}

void TFR_LOCPES::spbInternetClick()
{
    AbreFerramenta("TfrmAtualizaPessoasInternet", QStringLiteral("Base de Dados para Internet"), false);
}

void TFR_LOCPES::spbSenhaWebClick()
{
    AbreFerramenta("TfrmSenhaWeb", QStringLiteral("Senha para Home Page"), true);
}

void TFR_LOCPES::spbMalaDiretaEmailsClick()
{
    // The right is checked before the window opens, and a refusal ends the method. The button and
    // the menu entry both come through here, so neither can skip it.
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::ExportarDadosDiversos), true))
        return;
    AbreFerramenta("TfrmMalaDiretaEmail", QStringLiteral("Mala Direta via E-mail"), false);
}

void TFR_LOCPES::spbArqSerasaClick()
{
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::ExportarDadosDiversos), true))
        return;
    AbreFerramenta("TfrmArquivoSerasa", QStringLiteral("Arquivo SERASA"), false);
}

void TFR_LOCPES::spbControleDocsClick()
{
    // Tested before the right, so a user with nothing selected is not asked about permissions.
    if (!ObjetoNo(NoSelecionado()))
        return;
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::DigitalizarDocsPessoas), true))
        return;
    AbreFerramenta("TfrmControleDocumentos", QStringLiteral("Controle de Documentos"), true);
}

void TFR_LOCPES::DealerNetClick()
{
    // The 1 is the mode handed to the tool; the other calls in this window leave it at its
    // default.
    AbreFerramenta("TfrmAtualizacaoDealerNet", QStringLiteral("DealerNet"), false, 1);
}

void TFR_LOCPES::ArquivoProprietariosClick()
{
    AbreFerramenta("TfrmArquivoProprietarios", QStringLiteral("Arquivo de Proprietários"), false);
}

bool TFR_LOCPES::FormKeyDown(QKeyEvent *e)
{
    // Requires the key without modifiers; with Shift or Ctrl it goes on to the base.
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier) {
        ArquivoProprietariosClick();
        return true;
    }
    // Compares for equality, so Ctrl alone counts: Ctrl+F opens the profile, while Ctrl+Shift+F
    // goes on to the base.
    if (e->modifiers() == Qt::ControlModifier) {
        const std::pair<int, QAction *> atalhos[] = {{Qt::Key_F, pmniPerfilInquilino}, {Qt::Key_G, pmniGerarMalaDireta},
                                                     {Qt::Key_J, pmniArqSerasa},       {Qt::Key_B, pmniInternet},
                                                     {Qt::Key_S, pmniSenhaWeb},        {Qt::Key_M, pmniMalaDiretaEmails}};
        for (const auto &[tecla, acao] : atalhos)
            if (e->key() == tecla) {
                // A disabled entry does nothing, but the key still counts as handled and does not
                // reach the base.
                if (acao->isEnabled())
                    acao->trigger();
                return true;
            }
    }
    return TFR_LOC::FormKeyDown(e);
}

void TFR_LOCPES::FormShow()
{
    TFR_LOC::FormShow();
    // Searches by itself on the first showing when the opener asked for it; later showings keep
    // the result. The flag is set before the search, so another showing during it cannot start a
    // second one.
    if (PesquisaAoMostrar && !m_pesquisou) {
        m_pesquisou = true;
        BT_ATUClick();
    }
}
