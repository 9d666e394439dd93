/*
 * Fills the property search window with its tool buttons and the tree's pop-up menu, and defines
 * most of the handlers they share. A typical handler takes the tree's current property, packs it
 * into a request with the owner window, the tree and the result count, and opens a tool by its
 * window name. The handlers defined here run inside one guard, so an exception ends the action and
 * not the search. criaLancadores has to run before estadosSelecao can switch anything. The map
 * address builder and the small dialog that chooses what to generate for the web also live here.
 */
#include "properties/search/launchers.h"

#include "core/forms/rights.h"
#include "core/lookups/lookups_addresses.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/handover/people_tools.h"
#include "people/reservations/reservation_search.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/exports/export_files.h"
#include "properties/search/property_search_window.h"
#include "properties/web/web_refresh.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace {

// Runs a launcher; an error it raises is logged and shown, and the search stays usable.
void lancadorProtegido(const std::function<void()> &lanca)
{
    // The launchers run as Qt slots, and an exception must not travel back through Qt's event
    // dispatch, so it stops here. Only std::exception and its descendants are caught; anything
    // else thrown would still pass.
    try {
        lanca();
    } catch (const std::exception &e) {
        // The log entry is written before the message goes up, so the record does not depend on
        // the message being answered. what() is read as UTF-8, so error texts must be in that
        // encoding to keep their accents.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}


// A portal feed's button face: the portal's initials on its colour.
QIcon iconePortal(const QString &sigla, const QColor &cor)
{
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before painting;
    // otherwise the corners outside the rounded box would show garbage.
    QPixmap face(24, 24);
    face.fill(Qt::transparent);
    QPainter pintor(&face);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);
    // The box spans 0.5 to 23.5 across and 3.5 to 20.5 down, which centres it in the 24 x 24 face
    // and leaves equal margins above and below.
    pintor.drawRoundedRect(QRectF(0.5, 3.5, 23, 17), 4, 4);
    QFont fonte = pintor.font();
    fonte.setBold(true);
    // Three letters need a smaller font to fit the box: "ZAP" is drawn at 8 pixels, "DN" at 10.
    fonte.setPixelSize(sigla.size() > 2 ? 8 : 10);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(face.rect(), Qt::AlignCenter, sigla);
    // Painting is ended before the pixmap is copied into the icon, so the icon takes a finished
    // image that no painter still holds.
    pintor.end();
    return QIcon(face);
}

// Names passed along with a tool's window name. This one has to be declared ahead of
// abreFerramentaConsulta, which uses it as its default argument.
const QString kModuloImoveis = QStringLiteral("Imóveis");
const QString kModuloPortais = QStringLiteral("Integração com Portais");

// Opens a tool of the search by its window name; `modulo` names it when it is missing.
void abreFerramentaConsulta(const char *janela, const PedidoAbreFerramentaImoveis &pedido,
                            const QString &modulo = kModuloImoveis)
{
    fgAbreFerramentaImoveis(QString::fromLatin1(janela), modulo, pedido);
}

} // namespace

// Appends street, number, city and state to the base, trimmed, percent-encoded and parted by
// commas: " Rua A ", "10", "Belo Horizonte", "MG" add "Rua%20A,10,Belo%20Horizonte,MG". A comma
// inside a part becomes %2C, so the plain commas added here remain the separators. An empty part
// keeps its comma, which holds the later parts in position. A blank base gives an empty string.
QString fgUrlMapaImovel(const QString &base, const QString &logradouro, const QString &numero,
                        const QString &cidade, const QString &uf)
{
    if (base.trimmed().isEmpty())
        return {};
    const auto parte = [](const QString &texto) {
        return QString::fromLatin1(QUrl::toPercentEncoding(texto.trimmed()));
    };
    return base.trimmed() + parte(logradouro) + u',' + parte(numero) + u',' + parte(cidade) + u',' + parte(uf);
}

// Asks which web data to generate. The caller reads rdgOpcao after exec() returns Accepted, and it
// does so by position: 0 is the available properties, 1 the information for tenants and owners.
// Reordering the items here means changing spbBDImoveisWebClick too.
TfrmOpcoesGeracaoImoveisWeb::TfrmOpcoesGeracaoImoveisWeb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpcoesGeracaoImoveisWeb"));
    setWindowTitle(QStringLiteral("Opção de Processamento"));
    auto *v = new QVBoxLayout(this);
    rdgOpcao = new RadioGroup(QStringLiteral("Escolha o tipo de informação a ser gerada"), this);
    rdgOpcao->setObjectName(QStringLiteral("rdgOpcao"));
    rdgOpcao->setItems({QStringLiteral("Imóveis disponíveis"), QStringLiteral("Informações à Inquilinos e Proprietários")});
    // One option is selected from the start, so pressing OK straight away gives index 0 and not
    // "no choice".
    rdgOpcao->setItemIndex(0);
    v->addWidget(rdgOpcao);
    botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->setObjectName(QStringLiteral("botoes"));
    // The caption is set by hand because Qt's standard button text depends on which translations
    // are loaded.
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    v->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// ---- the launchers of the property search -------------------------------------------

void TFR_LOCIMO::criaLancadores()
{
    // Creates a top button and ties its click to a member function without parameters; the
    // signal's checked flag is dropped by the connection. The button is returned so that it can be
    // kept in its member, which estadosSelecao later uses.
    const auto botao = [this](const char *nome, const QString &dica, QStyle::StandardPixmap icone,
                              void (TFR_LOCIMO::*acao)()) {
        QToolButton *b = AdicionaBotaoTopo(nome, dica, icone);
        connect(b, &QToolButton::clicked, this, acao);
        return b;
    };
    spbMalaDireta = botao("spbMalaDireta", QStringLiteral("Gerar mala direta para os imóveis da consulta"),
                          QStyle::SP_FileDialogListView, &TFR_LOCIMO::spbMalaDiretaClick);
    // Runs the same handler as the menu's pmniSuspenderImovel entry, so a change to that handler
    // reaches both; the same holds for most buttons below and their menu twins.
    spbSuspenderImovel = botao("spbSuspenderImovel", QStringLiteral("Suspender Imóvel"), QStyle::SP_MediaPause,
                               &TFR_LOCIMO::pmniSuspenderImovelClick);
    spbReativarImovel = botao("spbReativarImovel", QStringLiteral("Reativar Imóvel"), QStyle::SP_MediaPlay,
                              &TFR_LOCIMO::pmniReativarImovelClick);
    spbHistoricoImovel = botao("spbHistoricoImovel", QStringLiteral("Histórico do imóvel selecionado"),
                               QStyle::SP_FileDialogInfoView, &TFR_LOCIMO::spbHistoricoImovelClick);
    spbHistoricoChaves = botao("spbHistoricoChaves", QStringLiteral("Histórico de Chaves"),
                               QStyle::SP_DialogOpenButton, &TFR_LOCIMO::spbHistoricoChavesClick);
    spbHistoricoSuspensao = botao("spbHistoricoSuspensao", QStringLiteral("Histórico de Suspensão do Imóvel"),
                                  QStyle::SP_MediaSeekBackward, &TFR_LOCIMO::spbHistoricoSuspensaoClick);
    spbConsultaVirtual = botao("spbConsultaVirtual", QStringLiteral("Fotos do imóvel selecinado"),
                               QStyle::SP_DesktopIcon, &TFR_LOCIMO::spbConsultaVirtualClick);
    spbCroqui = botao("spbCroqui", QStringLiteral("Croqui do imóvel"), QStyle::SP_DirHomeIcon,
                      &TFR_LOCIMO::spbCroquiClick);
    spbOcorrencias = botao("spbOcorrencias", QStringLiteral("Controle de Ocorrências do Imóvel"),
                           QStyle::SP_MessageBoxWarning, &TFR_LOCIMO::spbOcorrenciasClick);
    spbDocumentos = botao("spbDocumentos", QStringLiteral("Controle de Documentos"), QStyle::SP_DirOpenIcon,
                          &TFR_LOCIMO::spbDocumentosClick);
    spbCondominio = botao("spbCondominio", QStringLiteral("Ver dados de condominio"), QStyle::SP_ComputerIcon,
                          &TFR_LOCIMO::spbCondominioClick);
    spbLancamentos = botao("spbLancamentos", QStringLiteral("Executar lançamentos"), QStyle::SP_DialogApplyButton,
                           &TFR_LOCIMO::spbLancamentosClick);
    spbGoogleMaps = botao("spbGoogleMaps", QStringLiteral("Localização Via Satélite do Imóvel Selecionado"),
                          QStyle::SP_DriveNetIcon, &TFR_LOCIMO::spbGoogleMapsClick);
    spbPreImpressos = botao("spbPreImpressos", QStringLiteral("Impressão de pré-impressos"),
                            QStyle::SP_FileDialogDetailedView, &TFR_LOCIMO::spbPreImpressosClick);
    spbExcelSimplificado = botao("spbExcelSimplificado",
                                 QStringLiteral("Gerar arquivo texto com informações simplificadas para importação pelo excel"),
                                 QStyle::SP_FileDialogNewFolder, &TFR_LOCIMO::spbExcelSimplificadoClick);
    spbBDImoveisWeb = botao("spbBDImoveisWeb", QStringLiteral("Atualizar base de dados de imóveis para Internet"),
                            QStyle::SP_BrowserReload, &TFR_LOCIMO::spbBDImoveisWebClick);
    // Portal buttons differ only in the window they open, so one lambda carries that name to
    // AbreAtualizacaoPortal. The pointer itself is captured, not the text, so `janela` must
    // outlive the button; the ferramentasConsulta names serve for that, a temporary buffer would
    // not.
    const auto portal = [this](const char *nome, const QString &dica, const char *janela, const QString &sigla,
                               const QColor &cor) {
        QToolButton *b = AdicionaBotaoTopo(nome, dica, QStyle::SP_ArrowUp);
        // Replaces the arrow given one line earlier, which is there only because AdicionaBotaoTopo
        // takes a standard icon.
        b->setIcon(iconePortal(sigla, cor));
        connect(b, &QToolButton::clicked, this, [this, janela] { AbreAtualizacaoPortal(janela); });
        return b;
    };
    spbZap = portal("spbZap", QStringLiteral("Atualização do XML de Integração com o ZAP"), ferramentasConsulta::Zap,
                    QStringLiteral("ZAP"), QColor(0xd9, 0x6b, 0x00));
    spbClassificados = portal("spbClassificados",
                              QStringLiteral("Atualização do XML de Integração com o Classificados do Diário"),
                              ferramentasConsulta::ClassificadosDiario, QStringLiteral("DN"), QColor(0x1f, 0x5f, 0xa8));
    spbCasaAki = portal("spbCasaAki", QStringLiteral("Atualização do XML de Integração com o CASAAKI"),
                        ferramentasConsulta::CasaAki, QStringLiteral("CA"), QColor(0x2e, 0x8b, 0x3e));
    spbImovelweb = portal("spbImovelweb", QStringLiteral("Atualização do XML de Integração com o Imovelweb"),
                          ferramentasConsulta::Imovelweb, QStringLiteral("IW"), QColor(0x8a, 0x2b, 0xb0));
    spbVivaReal = portal("spbVivaReal", QStringLiteral("Atualização do XML de Integração com o VivaReal"),
                         ferramentasConsulta::VivaReal, QStringLiteral("VR"), QColor(0xc0, 0x28, 0x28));
    spbPovo = portal("spbPovo", QStringLiteral("Atualização do XML de Integração com O POVO"),
                     ferramentasConsulta::Povo, QStringLiteral("OP"), QColor(0x44, 0x44, 0x44));
    // These three are enabled from the start and stay so.
    for (QToolButton *b : {spbImovelweb, spbVivaReal, spbPovo})
        b->setEnabled(true);

    // The tree's pop-up menu, shown for a node that carries an object. Its shortcuts work
    // anywhere in the window; where two documented items shared a key, the item that runs
    // its button's action here for the first time gave it up.
    pmniImoveis = new QMenu(this);
    // The object names match the member names, which lets entries be found by name with findChild.
    pmniImoveis->setObjectName(QStringLiteral("pmniImoveis"));
    // Adds a menu entry with its object name, optional shortcut and action. `acao` is generic, so
    // any callable that connect accepts for triggered will do.
    const auto item = [this](const QString &texto, const char *nome, const QKeySequence &tecla, auto acao) {
        QAction *a = pmniImoveis->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        // An empty key sequence, passed as `nenhuma`, skips this block and leaves the entry
        // reachable through the menu only.
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            a->setShortcutContext(Qt::WindowShortcut);
            // The action is also added to the window itself. A shortcut is matched through the
            // widgets that hold its action, and the pop-up is hidden most of the time, so without
            // this the keys would not work while the menu is closed.
            addAction(a);
        }
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    const QKeySequence nenhuma;
    pmniNovo = item(QStringLiteral("&Novo"), "pmniNovo", QKeySequence(Qt::Key_F3), &TFR_LOCIMO::BT_NOVClick);
    pmniEditar = pmniImoveis->addMenu(QStringLiteral("&Editar"));
    pmniEditar->setObjectName(QStringLiteral("pmniEditar"));
    // A blank entry keeps the submenu from being empty until aboutToShow calls pmniEditarClick,
    // which happens each time the submenu is about to open.
    pmniEditar->addAction(QString());
    connect(pmniEditar, &QMenu::aboutToShow, this, &TFR_LOCIMO::pmniEditarClick);
    pmniExcluir = item(QStringLiteral("E&xcluir"), "pmniExcluir", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                       &TFR_LOCIMO::BT_EXCClick);
    pmniSuspenderImovel = item(QStringLiteral("&Suspender Imóvel"), "pmniSuspenderImovel", nenhuma,
                               &TFR_LOCIMO::pmniSuspenderImovelClick);
    pmniReativarImovel = item(QStringLiteral("&Reativar imóvel"), "pmniReativarImovel", nenhuma,
                              &TFR_LOCIMO::pmniReativarImovelClick);
    pmniImoveis->addSeparator();
    pmniHistorico = item(QStringLiteral("&Histórico"), "pmniHistorico", QKeySequence(Qt::CTRL | Qt::Key_H),
                         &TFR_LOCIMO::spbHistoricoImovelClick);
    pmniHistoricoChaves = item(QStringLiteral("Histórico de Chaves"), "pmniHistoricoChaves", nenhuma,
                               &TFR_LOCIMO::spbHistoricoChavesClick);
    pmniHistoricoSuspensao = item(QStringLiteral("His&tórico de suspensão"), "pmniHistoricoSuspensao",
                                  QKeySequence(Qt::CTRL | Qt::Key_T), &TFR_LOCIMO::spbHistoricoSuspensaoClick);
    pmniConsultaVirtual = item(QStringLiteral("&Consulta virtual"), "pmniConsultaVirtual",
                               QKeySequence(Qt::CTRL | Qt::Key_C), &TFR_LOCIMO::spbConsultaVirtualClick);
    pmniCroqui = item(QStringLiteral("C&roqui do Imóvel"), "pmniCroqui", QKeySequence(Qt::CTRL | Qt::Key_R),
                      &TFR_LOCIMO::spbCroquiClick);
    pmniOcorrencias = item(QStringLiteral("Controle de &Ocorrências do Imóvel"), "pmniOcorrencias",
                           QKeySequence(Qt::CTRL | Qt::Key_O), &TFR_LOCIMO::spbOcorrenciasClick);
    pmniDocumentos = item(QStringLiteral("Documentos Arquivados"), "pmniDocumentos",
                          QKeySequence(Qt::CTRL | Qt::Key_A), &TFR_LOCIMO::spbDocumentosClick);
    pmniCondominio = item(QStringLiteral("Ver dados do con&domínio"), "pmniCondominio", nenhuma,
                          &TFR_LOCIMO::spbCondominioClick);
    pmniLancamentos = item(QStringLiteral("E&xecutar lançamentos"), "pmniLancamentos",
                           QKeySequence(Qt::CTRL | Qt::Key_X), &TFR_LOCIMO::spbLancamentosClick);
    pmniGerarMalaDireta = item(QStringLiteral("&Gerar mala direta"), "pmniGerarMalaDireta",
                               QKeySequence(Qt::CTRL | Qt::Key_G), &TFR_LOCIMO::spbMalaDiretaClick);
    pmniGoogleMaps = item(QStringLiteral("&Localização Via Satélite"), "pmniGoogleMaps",
                          QKeySequence(Qt::CTRL | Qt::Key_L), &TFR_LOCIMO::spbGoogleMapsClick);
    pmniConsultarReservas = item(QStringLiteral("Consultar reservas do imóvel"), "pmniConsultarReservas", nenhuma,
                                 &TFR_LOCIMO::spbconsultarReservasClick);
    pmniImoveis->addSeparator();
    pmniImprimir = item(QStringLiteral("&Imprimir"), "pmniImprimir", QKeySequence(Qt::CTRL | Qt::Key_P),
                        &TFR_LOCIMO::BT_IMPClick);
    pmniRelIncIPTU = item(QStringLiteral("Relatório de IPTU"), "pmniRelIncIPTU", nenhuma,
                          &TFR_LOCIMO::spbRelIncIPTUClick);
    pmniPreImpressos = item(QStringLiteral("I&mpressão de Pre-Impressos"), "pmniPreImpressos", nenhuma,
                            &TFR_LOCIMO::spbPreImpressosClick);
    pmniExcel = item(QStringLiteral("Gerar arquivo texto para importação pelo excel"), "pmniExcel",
                     QKeySequence(Qt::CTRL | Qt::Key_E), &TFR_LOCIMO::pmniExcelClick);
    pmniArquivoIptu = item(QStringLiteral("Gerar arquivo com dados de IPTU para importação pelo Excel"),
                           "pmniArquivoIptu", nenhuma, &TFR_LOCIMO::pmniArquivoIptuClick);
    pmniArquivoCsv = item(QStringLiteral("Gerar Arquivo C&SV"), "pmniArquivoCsv", QKeySequence(Qt::CTRL | Qt::Key_S),
                          &TFR_LOCIMO::pmniArquivoCsvClick);
    pmniGerarArqImplance = item(QStringLiteral("Gerar arquivo IMPLANCE"), "pmniGerarArqImplance", nenhuma,
                                &TFR_LOCIMO::spbGerarArqImplanceClick);
    pmniImoveis->addSeparator();
    // Ctrl+T stays with "His&tórico de suspensão", Ctrl+X with "E&xecutar lançamentos".
    pmniBDImoveisWeb = item(QStringLiteral("Atualizar base de dados de imóveis para internet"), "pmniBDImoveisWeb",
                            nenhuma, &TFR_LOCIMO::spbBDImoveisWebClick);
    // The portal entries connect through lambdas because triggered carries no window name; each
    // lambda supplies the one its entry opens.
    pmniZap = pmniImoveis->addAction(QStringLiteral("Atualizar XML ZAP"));
    pmniZap->setObjectName(QStringLiteral("pmniZap"));
    connect(pmniZap, &QAction::triggered, this, [this] { AbreAtualizacaoPortal(ferramentasConsulta::Zap); });
    // Ctrl+D: the clear button of a filter edit while one has the focus (FormKeyDown).
    pmniLugarCerto = pmniImoveis->addAction(QStringLiteral("Atualizar Dados portal LUGAR CERTO"));
    pmniLugarCerto->setObjectName(QStringLiteral("pmniLugarCerto"));
    pmniLugarCerto->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    pmniLugarCerto->setShortcutContext(Qt::WindowShortcut);
    // Needed for the same reason as in `item`: the shortcut has to belong to the window to work
    // while the menu is closed.
    addAction(pmniLugarCerto);
    connect(pmniLugarCerto, &QAction::triggered, this,
            [this] { AbreAtualizacaoPortal(ferramentasConsulta::ClassificadosDiario); });
    pmni1line = pmniImoveis->addAction(QStringLiteral("Gerar XML 1Line"));
    pmni1line->setObjectName(QStringLiteral("pmni1line"));
    connect(pmni1line, &QAction::triggered, this, [this] { AbreAtualizacaoPortal(ferramentasConsulta::UmLine); });
    // Shown once a search has run.
    pmniArquivoCsv->setVisible(false);
    pmni1line->setVisible(false);
    // Has to stay after the last addAction, since it only reaches entries already in the menu. All
    // top-level entries but Novo and Editar start disabled, and a disabled action ignores its
    // shortcut too, so Ctrl+P does nothing until Imprimir is enabled. Editar is a submenu, so it
    // is compared through its menuAction().
    for (QAction *a : pmniImoveis->actions())
        if (a != pmniNovo && a != pmniEditar->menuAction())
            a->setEnabled(false);

    // This policy makes the tree emit customContextMenuRequested in place of handling the event
    // itself; without it the connection below would never fire.
    trvImoveis->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvImoveis, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // For a scroll area the signal's point is in viewport coordinates. itemAt expects exactly
        // that, and the mapping to the screen must go through the viewport as well, or the menu
        // would be shifted by the header and frame.
        if (fgObjetoNo(trvImoveis->itemAt(p)))
            pmniImoveis->popup(trvImoveis->viewport()->mapToGlobal(p));
    });
}

// Switches the launchers that need a property in the current row: three buttons and four menu
// entries. The reservation query has a menu entry here but no button in this set. The remaining
// launchers are not touched and check their own conditions when clicked.
void TFR_LOCIMO::estadosSelecao(bool imovel)
{
    // Selection changes may arrive before criaLancadores has built the buttons. One pointer is
    // enough to test, because the buttons and the menu are created in the same call.
    if (!spbHistoricoImovel)
        return;
    for (QToolButton *b : {spbHistoricoImovel, spbHistoricoChaves, spbCondominio})
        b->setEnabled(imovel);
    for (QAction *a : {pmniHistorico, pmniHistoricoChaves, pmniCondominio, pmniConsultarReservas})
        a->setEnabled(imovel);
}

// Gives the property of the tree's current node, or null when there is none. With `avisa` the user
// is told to select one; without it the caller gives up silently. Callers must test the result in
// both cases.
clImovel *TFR_LOCIMO::imovelSelecionado(bool avisa)
{
    clImovel *imovel = fgImovelNo(trvImoveis->currentItem());
    if (!imovel && avisa)
        fgMostraMensagem(QStringLiteral("Selecione um imóvel !!"), QStringLiteral("Atenção !!"), 3);
    return imovel;
}

// Builds the request common to the tools. Callers overwrite or add fields afterwards, such as
// legenda, modo or a different chave. A null property is allowed and gives chave 0, the form used
// by tools that work on the whole result.
PedidoAbreFerramentaImoveis TFR_LOCIMO::pedidoFerramenta(const clImovel *imovel)
{
    PedidoAbreFerramentaImoveis p;
    p.dono = this;
    p.arvore = trvImoveis;
    // The count is read back from the label on screen, so that label has to hold a bare integer: "
    // 35 " gives 35, while text that does not parse gives 0.
    p.quantidade = stxNumRegistros->text().trimmed().toInt();
    p.chave = imovel ? imovel->Isn : 0;
    return p;
}

// PegaDescricao delivers its text through the argument, hence the local variable. `imovel` must
// not be null; callers check it first.
QString TFR_LOCIMO::legendaImovel(clImovel *imovel) const
{
    QString descricao;
    imovel->PegaDescricao(descricao);
    return descricao;
}

// Common path of the tools tied to one property: its Isn goes as the key and its description as
// the caption. Nothing opens without a property, and `avisa` decides whether the user hears why.
void TFR_LOCIMO::abreFerramentaDoImovel(const char *janela, bool avisa)
{
    clImovel *imovel = imovelSelecionado(avisa);
    if (!imovel)
        return;
    PedidoAbreFerramentaImoveis p = pedidoFerramenta(imovel);
    p.legenda = legendaImovel(imovel);
    abreFerramentaConsulta(janela, p);
}

// Variant for the photos and the sketch. It differs from abreFerramentaDoImovel in that the
// caption is the address looked up by Isn, a mode is passed on, and a missing selection is never
// announced.
void TFR_LOCIMO::abreFerramentaNoEndereco(const char *janela, int modo)
{
    clImovel *imovel = imovelSelecionado(false);
    if (!imovel)
        return;
    PedidoAbreFerramentaImoveis p = pedidoFerramenta(imovel);
    p.legenda = fgPegaEnderecoImovel(imovel->Isn, true);
    p.modo = modo;
    abreFerramentaConsulta(janela, p);
}

void TFR_LOCIMO::spbHistoricoImovelClick()
{
    lancadorProtegido([this] {
        abreFerramentaDoImovel(ferramentasConsulta::HistoricoImovel, true);
    });
}

// Passes false, so a click without a property is ignored silently, where the property history
// shows a message.
void TFR_LOCIMO::spbHistoricoChavesClick()
{
    lancadorProtegido([this] {
        abreFerramentaDoImovel(ferramentasConsulta::HistoricoChaves, false);
    });
}

void TFR_LOCIMO::spbHistoricoSuspensaoClick()
{
    lancadorProtegido([this] {
        abreFerramentaDoImovel(ferramentasConsulta::HistoricoSuspensao, true);
    });
}

void TFR_LOCIMO::spbConsultaVirtualClick()
{
    lancadorProtegido([this] { abreFerramentaNoEndereco(ferramentasConsulta::ConsultaVirtual, 0); });
}

void TFR_LOCIMO::spbCroquiClick()
{
    lancadorProtegido([this] { abreFerramentaNoEndereco(ferramentasConsulta::Croqui, 1); });   // "Alteração"
}

void TFR_LOCIMO::spbOcorrenciasClick()
{
    lancadorProtegido([this] {
        abreFerramentaDoImovel(ferramentasConsulta::Ocorrencias, true);
    });
}

void TFR_LOCIMO::spbDocumentosClick()
{
    lancadorProtegido([this] {
        // The right is checked before the selection, so a user without it is not first asked to
        // select a property.
        if (!fgVerificaPermissao(QString::fromLatin1(direitos::DigitalizarDocsImoveis), true))
            return;
        abreFerramentaDoImovel(ferramentasConsulta::Documentos, true);
    });
}

void TFR_LOCIMO::spbCondominioClick()
{
    lancadorProtegido([this] {
        clImovel *imovel = imovelSelecionado(false);
        // A Condominio of zero or less means the property has no condominium linked, and there is
        // nothing to show.
        if (!imovel || imovel->Condominio <= 0)
            return;
        PedidoAbreFerramentaImoveis p = pedidoFerramenta(imovel);
        // The tool is keyed by the condominium, so this must come after pedidoFerramenta, which
        // has put the property's Isn in chave.
        p.chave = imovel->Condominio;
        p.modo = 4;   // view
        abreFerramentaConsulta(ferramentasConsulta::Condominio, p);
    });
}

void TFR_LOCIMO::spbLancamentosClick()
{
    lancadorProtegido([this] {
        // With an empty result the click ends here, before any permission check.
        if (trvImoveis->topLevelItemCount() == 0)
            return;
        // The tool's window name doubles as the name of the right, so renaming the constant
        // changes the permission that is looked up.
        if (!fgVerificaPermissao(QString::fromLatin1(ferramentasConsulta::Lancamentos), true))
            return;
        // No property is passed: chave stays 0 and the tool receives the tree and the count.
        abreFerramentaConsulta(ferramentasConsulta::Lancamentos, pedidoFerramenta(nullptr));
    });
}

void TFR_LOCIMO::spbGoogleMapsClick()
{
    lancadorProtegido([this] {
        clImovel *imovel = imovelSelecionado(false);
        if (!imovel)
            return;
        const QString base = privateSettings().mapUrl;
        // The map service's base comes from the private settings. The check is repeated here,
        // although fgUrlMapaImovel also handles a blank base, so that the user learns which
        // setting is missing.
        if (base.trimmed().isEmpty()) {
            fgMostraMensagem(QStringLiteral("O serviço de mapas não está configurado (web/map_url)."),
                             QStringLiteral("Atenção !!"), 1);
            return;
        }
        const QString endereco = fgUrlMapaImovel(base, imovel->Logradouro, imovel->Numero,
                                                 fgPegaCidadeImovel(imovel->Isn), fgPegaUfImovel(imovel->Isn));
        // openUrl returns false when the system could not hand the address to a browser, and only
        // then is the message shown. TolerantMode lets QUrl repair small slips in the configured
        // base.
        if (!QDesktopServices::openUrl(QUrl(endereco, QUrl::TolerantMode)))
            fgMostraMensagem(QStringLiteral("Não foi possível abrir o mapa do imóvel."), QStringLiteral("Atenção !!"),
                             1);
    });
}

void TFR_LOCIMO::BT_IMPClick()
{
    lancadorProtegido([this] {
        PedidoAbreFerramentaImoveis p = pedidoFerramenta(nullptr);
        // The two readjustment dates travel as the edits' raw text, unparsed, so an unfilled mask
        // reaches the tool as it stands.
        p.inicioReajuste = medDataIniReaj->text();
        p.fimReajuste = medDataFimReaj->text();
        abreFerramentaConsulta(ferramentasConsulta::OpcaoImpressao, p);
    });
}

void TFR_LOCIMO::spbRelIncIPTUClick()
{
    lancadorProtegido([this] { abreFerramentaConsulta(ferramentasConsulta::OpcaoRelIPTU, pedidoFerramenta(nullptr)); });
}

void TFR_LOCIMO::spbPreImpressosClick()
{
    lancadorProtegido([this] {
        // Any current node will do here, not just one with a property; the request itself carries
        // no key.
        if (!trvImoveis->currentItem())
            return;
        PedidoAbreFerramentaImoveis p = pedidoFerramenta(nullptr);
        p.modo = 3;   // origin: the property tree, no receipt list
        abreFerramentaConsulta(ferramentasConsulta::PreImpressos, p, QStringLiteral("Impressão de Pré-Impressos"));
    });
}

void TFR_LOCIMO::spbExcelSimplificadoClick()
{
    lancadorProtegido([this] {
        if (!fgVerificaPermissao(QString::fromLatin1(direitos::ExportarDadosDiversos), true))
            return;
        // Success is announced only on a true result. A false one brings no message from here, and
        // an exception goes to the guard.
        if (GeraArquivoExcelSimplificado(trvImoveis))
            fgMostraMensagem(QStringLiteral("Arquivo gerado com sucesso !!"), QStringLiteral("Geração OK !!"), 1);
    });
}

void TFR_LOCIMO::pmniExcelClick()
{
    lancadorProtegido([this] {
        // Uses a different generator from spbExcelSimplificadoClick, and this handler makes no
        // permission check of its own.
        if (GeraArquivoExcel(trvImoveis))
            fgMostraMensagem(QStringLiteral("Arquivo gerado com sucesso !!"), QStringLiteral("Processamento OK"), 1);
    });
}

void TFR_LOCIMO::pmniArquivoIptuClick()
{
    lancadorProtegido([this] {
        if (GeraArquivoIptu(trvImoveis))
            fgMostraMensagem(QStringLiteral("Arquivo com dados de IPTU gerado com sucesso !!"),
                             QStringLiteral("Processamento OK"), 1);
    });
}

void TFR_LOCIMO::pmniArquivoCsvClick()
{
    lancadorProtegido([this] {
        if (GeraArquivoCsv(trvImoveis))
            fgMostraMensagem(QStringLiteral("Arquivo gerado com sucesso !!"), QStringLiteral("Processamento OK"), 1);
    });
}

void TFR_LOCIMO::spbBDImoveisWebClick()
{
    lancadorProtegido([this] {
        // The dialog lives on the stack and is read after exec() returns, while it still exists;
        // Cancel leaves without doing anything.
        TfrmOpcoesGeracaoImoveisWeb opcoes(this);
        if (opcoes.exec() != QDialog::Accepted)
            return;
        if (opcoes.rdgOpcao->itemIndex() == 0) {
            // The first flag wins: with both set the export window opens, with only gPr4TipBdMysql
            // the MySQL one, and with neither AtuBDWebImoveis.
            const char *janela = gPr3TipIntVespran ? ferramentasConsulta::DadosImoveisExportacao
                                 : gPr4TipBdMysql  ? ferramentasConsulta::FTPProvedorMysql
                                                   : ferramentasConsulta::AtuBDWebImoveis;
            abreFerramentaConsulta(janela, pedidoFerramenta(nullptr), QStringLiteral("Atualização da Internet"));
        } else if (opcoes.rdgOpcao->itemIndex() == 1) {
            // This option runs directly, with no tool window. pedidoFerramenta is called only for
            // its count, so both branches read the number of properties in the same way.
            fgAtualizaInformacoesWebImoveis(trvImoveis, pedidoFerramenta(nullptr).quantidade, ConexaoMysql);
        }
    });
}

void TFR_LOCIMO::spbGerarArqImplanceClick()
{
    lancadorProtegido([this] { abreFerramentaConsulta(ferramentasConsulta::Implance, pedidoFerramenta(nullptr)); });
}

void TFR_LOCIMO::spbconsultarReservasClick()
{
    lancadorProtegido([this] {
        clImovel *imovel = imovelSelecionado(true);
        if (!imovel)
            return;
        TfrmConsultaReservas reservas(this);
        // The property and its caption have to be set before ShowModal, which returns only once
        // the window is closed.
        reservas.DefineImovel(imovel->Isn, legendaImovel(imovel), true);
        reservas.ShowModal();
    });
}

// Common end of the portal buttons and menu entries. The request has no property, so the selection
// plays no part, and the portal module's name replaces the default one.
void TFR_LOCIMO::AbreAtualizacaoPortal(const char *janela)
{
    lancadorProtegido([this, janela] { abreFerramentaConsulta(janela, pedidoFerramenta(nullptr), kModuloPortais); });
}
