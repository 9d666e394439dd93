/*
 * Loads one property's web photos into a modal window and sends the ticked ones out by one of two
 * routes. The property key has to be set first, because showing the window triggers FormActivate,
 * which reads the images folder, runs the query and hangs a photo object on each row. Viewing,
 * ticking and sending then work from those objects, and file paths are built from the folder read
 * at that moment. Both send routes ask for ticks and an address, check the files, and then part:
 * one runs a whole SMTP session here, the other fills a message for the mail client.
 */
#include "properties/photomail/photo_mail.h"

#include "core/forms/object_lists.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/property_ad.h"
#include "core/mail/quick_mail.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/merges/email_merge.h"
#include "platform/db/db_error.h"
#include "platform/ui/wait_cursor.h"
#include "properties/photos/photo_dialog.h"
#include "properties/photos/photos.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPortaSmtpFotos = 587;
const QString kCaptionAtencaoFotos = QStringLiteral("Atenção !!");
const QString kCaptionErroFotos = QStringLiteral("Erro !!");

// These are positions in the list's header labels. The check box sits in column 0, so
// FotosMarcadas has to test the tick on ColDescricaoFoto.
enum ColunaConsultaVirtual { ColDescricaoFoto = 0, ColDataFoto = 1 };

// An undated photo has an invalid QDateTime here and gets a single blank as its text; otherwise
// only the day is shown, so 5 March 2020 at 14:30 becomes 05/03/2020.
QString dataFotoConsulta(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" ");
}

} // namespace

// Takes the e-mail merge settings whole and replaces only the port, so a change of server, account
// or STARTTLS rules there applies here too.
SmtpSettings fgConfiguracaoSmtpFotos()
{
    SmtpSettings s = fgConfiguracaoSmtpMalaDireta();
    s.port = kPortaSmtpFotos;
    return s;
}

// Fill order matters to callers: with no row the object is left untouched, but an exception while
// reading fields can leave it partly filled. Use imovel only after true.
bool fgLeImovelDescricao(int imoIsn, clImovel &imovel)
{
    try {
        PoolQuery q;
        // The LEFT JOINs keep a property whose type, street type or purpose has no matching row.
        // With inner joins such a property would look as if it did not exist.
        q->sql(QStringLiteral("SELECT IMO.*, TIM.TIM_DES, TIM.TIM_DES_ABR, LOG.LOG_DES_TIP, FIN.FIN_DES "
                              "FROM TAB_IMO IMO "
                              "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
                              "LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = IMO.LOG_ISN "
                              "LEFT JOIN TAB_FIN FIN ON FIN.FIN_ISN = IMO.FIN_ISN "
                              "WHERE IMO.IMO_TIP = :pTipo AND IMO.IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pTipo")) = 0;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();
        if (q->eof())
            return false;
        const auto campo = [&q](const char *nome) { return q->field(QString::fromLatin1(nome)); };
        imovel.Isn = campo("IMO_ISN").asInteger();
        imovel.Tipo = campo("TIM_ISN").asInteger();
        imovel.TipoImovel = campo("TIM_DES").asString();
        imovel.TipoImovelAbreviado = campo("TIM_DES_ABR").asString();
        imovel.Logradouro = campo("IMO_DES_LOG").asString();
        imovel.TipoLogradouro = campo("LOG_DES_TIP").asString();
        imovel.Numero = campo("IMO_NUM_END").asString();
        imovel.Complemento = campo("IMO_DES_COM").asString();
        imovel.Bairro = campo("IMO_DES_BAI").asString();
        imovel.Status = campo("IMO_STA").asInteger();
        imovel.Suspenso = campo("IMO_TIP_SUS").asInteger();
        imovel.ContratoAdm = campo("CTA_ISN").asInteger();
        imovel.Contrato = campo("CON_ISN").asInteger();
        imovel.Finalidade = campo("FIN_ISN").asInteger();
        imovel.IptuPagoAdm = campo("IMO_TIP_IPTU_PGTO").asInteger();
        imovel.CodigoEspecial = campo("IMO_COD_ESP").asString();
        imovel.ValorAluguel = campo("IMO_VAL_ALU").asCurrency();
        imovel.ValorVenda = campo("IMO_VAL_VEN").asCurrency();
        imovel.Area = campo("IMO_VAL_ARE").asCurrency();
        return true;
    } catch (const std::exception &e) {
        // The error stops here and shows no box. The caller sees the same false as for an unknown
        // key and can only tell the two apart in the log.
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + errorText(e));
        return false;
    }
}

void fgAbreConsultaVirtualImovel(int imoIsn, QWidget *dono)
{
    Tfrmconsultavirtual janela(dono);
    // Must come before exec: showing the window runs FormActivate, which takes the key for its
    // query from the label set here.
    janela.DefineImovel(imoIsn, fgPegaEnderecoImovel(imoIsn, true));
    janela.exec();
}

// Builds the widgets and connections without touching the database; the photos are read when the
// window is shown. The three replaceable functions get their normal behaviour here, so a test can
// swap them before calling the methods that use them.
Tfrmconsultavirtual::Tfrmconsultavirtual(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmconsultavirtual"));
    setWindowTitle(QStringLiteral("Consulta virtual de imóveis"));
    setModal(true);
    qryImagens.setDatabaseName(QStringLiteral("VELMARO"));

    stxImovel = new QLabel(this);
    stxImovel->setObjectName(QStringLiteral("stxImovel"));
    stxImovel->setFrameShape(QFrame::Panel);
    stxImovel->setFrameShadow(QFrame::Sunken);
    stxImovel->setMargin(4);
    stxImovel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont negrito = stxImovel->font();
    negrito.setBold(true);
    stxImovel->setFont(negrito);

    LsvListaImagens = new QTreeWidget(this);
    LsvListaImagens->setObjectName(QStringLiteral("LsvListaImagens"));
    LsvListaImagens->setColumnCount(2);
    LsvListaImagens->setHeaderLabels({QStringLiteral("Descrição da imagem"), QStringLiteral("Data")});
    LsvListaImagens->setRootIsDecorated(false);
    LsvListaImagens->setSelectionMode(QAbstractItemView::SingleSelection);
    LsvListaImagens->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsvListaImagens->setAllColumnsShowFocus(true);
    LsvListaImagens->setColumnWidth(ColDescricaoFoto, 240);
    LsvListaImagens->setColumnWidth(ColDataFoto, 90);
    LsvListaImagens->setMinimumWidth(360);

    imgImovel = new CaixaImagem(this);
    imgImovel->setObjectName(QStringLiteral("imgImovel"));
    imgImovel->setMinimumSize(320, 240);

    ckbExpandir = new QCheckBox(QStringLiteral("Expandir"), this);
    ckbExpandir->setObjectName(QStringLiteral("ckbExpandir"));
    ckbExpandir->setChecked(true);
    btnTamanhoOriginal = new QPushButton(QStringLiteral("Em tamanho original"), this);
    btnTamanhoOriginal->setObjectName(QStringLiteral("btnTamanhoOriginal"));

    auto *grpComentario = new QGroupBox(QStringLiteral("Comentário"), this);
    grpComentario->setObjectName(QStringLiteral("grpComentario"));
    memComentario = new QPlainTextEdit(grpComentario);
    memComentario->setObjectName(QStringLiteral("memComentario"));
    memComentario->setReadOnly(true);
    memComentario->setMaximumHeight(90);
    auto *comentario = new QVBoxLayout(grpComentario);
    comentario->addWidget(memComentario);

    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // In a dialog, push buttons are auto-default, so Enter pressed elsewhere could press one of
    // them. Both buttons give that up, so Enter neither closes the window nor opens the full-size
    // view by accident.
    btnFechar->setAutoDefault(false);
    btnTamanhoOriginal->setAutoDefault(false);

    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setSizeGripEnabled(false);

    pmnConsulta = new QMenu(this);
    pmnConsulta->setObjectName(QStringLiteral("pmnConsulta"));
    mniExpandir = pmnConsulta->addAction(QStringLiteral("Expandir"));
    mniExpandir->setObjectName(QStringLiteral("mniExpandir"));
    mniExpandir->setCheckable(true);
    // Ticked before the signals are connected, like ckbExpandir above, so AlternaExpandir does not
    // run during construction.
    mniExpandir->setChecked(true);
    mniEnviarEmail = pmnConsulta->addAction(QStringLiteral("&Enviar imagens por e-mail"));
    mniEnviarEmail->setObjectName(QStringLiteral("mniEnviarEmail"));
    mniEnviarEmail->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mniEnviarOutlook = pmnConsulta->addAction(QStringLiteral("Enviar e-mail utilizando &Outlook"));
    mniEnviarOutlook->setObjectName(QStringLiteral("mniEnviarOutlook"));
    mniEnviarOutlook->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The shortcuts work anywhere in the window, not only while the menu is open.
    addAction(mniEnviarEmail);
    addAction(mniEnviarOutlook);

    auto *foto = new QVBoxLayout;
    foto->addWidget(imgImovel, 1);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(ckbExpandir);
    opcoes->addStretch();
    opcoes->addWidget(btnTamanhoOriginal);
    foto->addLayout(opcoes);
    foto->addWidget(grpComentario);

    auto *centro = new QHBoxLayout;
    centro->addWidget(LsvListaImagens, 1);
    centro->addLayout(foto, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stxImovel);
    layout->addLayout(centro, 1);
    layout->addLayout(rodape);
    layout->addWidget(stbStatus);
    resize(860, 560);

    // A cancelled prompt gives nullopt, while OK on an empty field gives an empty string.
    // pedeDestino depends on the difference: the first ends silently, the second gets a message.
    PerguntaTexto = [this](const QString &titulo, const QString &texto) -> std::optional<QString> {
        bool ok = false;
        const QString r = QInputDialog::getText(this, titulo, texto, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return r;
    };
    ConfiguracaoSmtp = [] { return fgConfiguracaoSmtpFotos(); };
    // Only a QDialog is run; another kind of widget is ignored. exec returns after the window
    // closes, which MostraTamanhoOriginal needs because its window is a local variable.
    MostraJanela = [](QWidget &w) {
        if (auto *d = qobject_cast<QDialog *>(&w))
            d->exec();
    };

    setContextMenuPolicy(Qt::CustomContextMenu);
    LsvListaImagens->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnConsulta->popup(mapToGlobal(p)); });
    // The list reports the click in the coordinates of its viewport, which starts below the
    // header. Mapping from the list itself would open the menu too high by the height of the
    // header.
    connect(LsvListaImagens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnConsulta->popup(LsvListaImagens->viewport()->mapToGlobal(p)); });
    // A click on the row that is already current does not change the current item, so this
    // connection is what lets the user load the same photo again, for example after its file could
    // not be read.
    connect(LsvListaImagens, &QTreeWidget::itemClicked, this, [this] { MostraFoto(); });
    // Covers moves made with the keyboard. The current item is null when the list is emptied, and
    // then there is nothing to show.
    connect(LsvListaImagens, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) {
        if (atual)
            MostraFoto();
    });
    // The check box and the menu item end in the same slot, which brings the other one into line.
    connect(ckbExpandir, &QCheckBox::toggled, this, &Tfrmconsultavirtual::AlternaExpandir);
    connect(mniExpandir, &QAction::toggled, this, &Tfrmconsultavirtual::AlternaExpandir);
    connect(btnTamanhoOriginal, &QPushButton::clicked, this, &Tfrmconsultavirtual::MostraTamanhoOriginal);
    connect(mniEnviarEmail, &QAction::triggered, this, &Tfrmconsultavirtual::mniEnviarEmailClick);
    connect(mniEnviarOutlook, &QAction::triggered, this, &Tfrmconsultavirtual::mniEnviarOutlookClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(LsvListaImagens, ckbExpandir);
    setTabOrder(ckbExpandir, btnTamanhoOriginal);
    setTabOrder(btnTamanhoOriginal, memComentario);
    setTabOrder(memComentario, btnFechar);
}

Tfrmconsultavirtual::~Tfrmconsultavirtual()
{
    // Signals are held back while the list is released, so that a change of current item cannot
    // call MostraFoto in a window that is being destroyed.
    const QSignalBlocker bloqueio(LsvListaImagens);
    fgLiberaObjetosListView(LsvListaImagens);
}

void Tfrmconsultavirtual::DefineImovel(int imoIsn, const QString &endereco)
{
    stxImovel->setText(endereco);
    // The key travels with the label as a dynamic property; there is no separate field for it.
    // Replacing the property only takes effect on the list at the next FormActivate.
    stxImovel->setProperty("Tag", imoIsn);
}

int Tfrmconsultavirtual::IsnImovel() const
{
    // Gives 0 when DefineImovel has not been called, since an unset property converts to 0.
    return stxImovel->property("Tag").toInt();
}

void Tfrmconsultavirtual::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window.
    // Reloading on those would rebuild the list and lose the user's ticks; a show made by the
    // program does reload.
    if (!event->spontaneous())
        FormActivate();
}

void Tfrmconsultavirtual::AlternaExpandir(bool expandir)
{
    // Both controls are connected to this method. Without the blockers, ticking the check box
    // would set the menu item, whose toggled signal would call the method a second time.
    const QSignalBlocker b1(ckbExpandir);
    const QSignalBlocker b2(mniExpandir);
    ckbExpandir->setChecked(expandir);
    mniExpandir->setChecked(expandir);
    imgImovel->Expandir = expandir;
    imgImovel->update();
}

QString Tfrmconsultavirtual::caminhoFoto(const TImagemImovel &foto) const
{
    // The folder is resolved again on each call from DiretorioImagens, so this works only after
    // FormActivate has filled it. An empty result means there is no path to use, and callers must
    // test for it before opening a file.
    return fgCaminhoFotoImovel(fgPastaImagensImovel(DiretorioImagens), foto.NomeArquivo);
}

void Tfrmconsultavirtual::FormActivate()
{
    DiretorioImagens = fgPegaDiretorioImagens();
    // Stays in force until the method returns, so neither emptying the list nor choosing the first
    // row calls MostraFoto through the signals.
    const QSignalBlocker bloqueio(LsvListaImagens);
    fgLiberaObjetosListView(LsvListaImagens);
    // The old picture and comment go before the query runs, so an empty result or a database error
    // does not leave another load's photo on screen.
    imgImovel->limpa();
    memComentario->clear();
    try {
        qryImagens.close();
        // addSql appends, so without clearing, a second showing of the window would add the same
        // statement after the first.
        qryImagens.clearSql();
        // Photos without a date come first on every engine, as on the agency's server.
        qryImagens.addSql(QStringLiteral("select * From TAB_IMI"));
        qryImagens.addSql(QStringLiteral("Where IMO_ISN = :pImoIsn and"));
        qryImagens.addSql(QStringLiteral("IMI_TIP_EXIB = :pSim "));
        // The CASE gives 0 to a missing date and 1 to the others. Photos numbered 4 (no date), 2
        // (10 May) and 1 (10 May) are listed as 4, 1, 2: the number decides between equal dates.
        qryImagens.addSql(QStringLiteral("Order by CASE WHEN IMI_DAT IS NULL THEN 0 ELSE 1 END, IMI_DAT, IMI_NUM"));
        qryImagens.param(QStringLiteral("pImoIsn")) = IsnImovel();
        qryImagens.param(QStringLiteral("pSim")) = 1;
        qryImagens.open();
        while (!qryImagens.eof()) {
            auto *foto = new TImagemImovel;
            foto->IMI_ISN = qryImagens.field(QStringLiteral("IMI_ISN")).asInteger();
            foto->IMO_ISN = qryImagens.field(QStringLiteral("IMO_ISN")).asInteger();
            foto->Descricao = qryImagens.field(QStringLiteral("IMI_DES")).asString();
            foto->IMI_NUM = qryImagens.field(QStringLiteral("IMI_NUM")).asInteger();
            foto->NomeArquivo = qryImagens.field(QStringLiteral("IMI_NOM")).asString();
            foto->Observacao = qryImagens.field(QStringLiteral("IMI_OBS")).asString();
            // A null date is left as the default invalid value, which the list shows as a blank.
            if (!qryImagens.field(QStringLiteral("IMI_DAT")).isNull())
                foto->Data = qryImagens.field(QStringLiteral("IMI_DAT")).asDateTime();
            foto->Exibir = qryImagens.field(QStringLiteral("IMI_TIP_EXIB")).asInteger() == 1;
            foto->Destaque = qryImagens.field(QStringLiteral("IMI_TIP_DEST")).asInteger() == 1;
            auto *item = new QTreeWidgetItem(LsvListaImagens);
            // From here the row carries its photo, and the other methods get it back with
            // fgObjetoItem. The row's texts are for display only.
            fgPenduraObjeto(item, foto);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The check box is drawn only once a check state is set. Each load starts with nothing
            // ticked, so earlier ticks are not kept.
            item->setCheckState(ColDescricaoFoto, Qt::Unchecked);
            item->setText(ColDescricaoFoto, foto->Descricao);
            item->setText(ColDataFoto, dataFotoConsulta(foto->Data));
            qryImagens.next();
        }
        qryImagens.close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando imagens do imóvel .. ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro carregando imagens do imóvel .. ") + errorText(e), kCaptionErroFotos, 3);
        // Rows read before the error stay in the list, but no row is selected and no photo is
        // shown.
        return;
    }
    if (LsvListaImagens->topLevelItemCount() > 0) {
        LsvListaImagens->setCurrentItem(LsvListaImagens->topLevelItem(0));
        // Called directly because the blocked signals did not report the selection above. With no
        // photos the window stays open with an empty picture.
        MostraFoto();
    }
}

bool Tfrmconsultavirtual::MostraFoto()
{
    // A row without a photo object, or no current row, gives false with no message; the messages
    // below are for a photo that exists but cannot be shown.
    const auto *foto = dynamic_cast<TImagemImovel *>(fgObjetoItem(LsvListaImagens->currentItem()));
    if (!foto)
        return false;
    const QString arquivo = caminhoFoto(*foto);
    QString erro;
    const QImage imagem = arquivo.isEmpty() ? QImage() : fgLeImagemFoto(arquivo, &erro);
    if (imagem.isNull()) {
        // Clears the view so the previous photo is not left beside the newly selected row.
        imgImovel->limpa();
        memComentario->clear();
        // With an empty path no file was tried and erro is still empty, so the message about the
        // images folder takes its place.
        if (arquivo.isEmpty())
            erro = fgMensagemPastaImagens();
        fgMostraMensagem(erro, kCaptionErroFotos, 3);
        return false;
    }
    imgImovel->setImagem(imagem);
    memComentario->setPlainText(foto->Observacao);
    return true;
}

void Tfrmconsultavirtual::MostraTamanhoOriginal()
{
    const auto *foto = dynamic_cast<TImagemImovel *>(fgObjetoItem(LsvListaImagens->currentItem()));
    if (!foto)
        return;
    TfrmvisualizacaoFotos janela(this);
    // The file is read again in its own window, and nothing opens when it cannot be loaded.
    if (janela.CarregaImagem(caminhoFoto(*foto)))
        MostraJanela(janela);
}

QList<TImagemImovel *> Tfrmconsultavirtual::FotosMarcadas() const
{
    // The list holds the rows' own photo objects, not copies. It must not be kept across a
    // FormActivate, which releases them.
    QList<TImagemImovel *> fotos;
    for (int i = 0; i < LsvListaImagens->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LsvListaImagens->topLevelItem(i);
        if (item->checkState(ColDescricaoFoto) == Qt::Checked)
            if (auto *foto = dynamic_cast<TImagemImovel *>(fgObjetoItem(item)))
                fotos << foto;
    }
    return fotos;
}

std::optional<QString> Tfrmconsultavirtual::pedeDestino()
{
    // Checked before the prompt, so the user does not type an address only to learn that nothing
    // is ticked.
    if (FotosMarcadas().isEmpty()) {
        fgMostraMensagem(QStringLiteral("Nenhuma imagem foi selecionada para envio !!"), kCaptionAtencaoFotos, 5);
        return std::nullopt;
    }
    const std::optional<QString> destino =
        PerguntaTexto(QStringLiteral("Solicitação de e-mail"),
                      QStringLiteral("Digite o e-mail para onde serão enviadas as imagens: "));
    if (!destino)
        return std::nullopt;
    // Blanks alone count as no address. The form of the address is not checked here; only
    // surrounding blanks are removed.
    if (destino->trimmed().isEmpty()) {
        fgMostraMensagem(QStringLiteral("É necessário informar o e-mail de destino !!"), kCaptionAtencaoFotos, 5);
        return std::nullopt;
    }
    return destino->trimmed();
}

// Every ticked photo's file must be there before anything is sent or handed over.
bool Tfrmconsultavirtual::verificaArquivos(const QList<TImagemImovel *> &fotos)
{
    // Tested once ahead of the loop, so a missing folder gives one message about the folder and
    // not one about the first photo's file.
    if (fgPastaImagensImovel(DiretorioImagens).isEmpty()) {
        fgMostraMensagem(fgMensagemPastaImagens(), kCaptionAtencaoFotos, 5);
        return false;
    }
    for (const TImagemImovel *foto : fotos) {
        const QString arquivo = caminhoFoto(*foto);
        // The first missing file ends the check and names it; a directory of that name counts as
        // missing. With three photos ticked and the second absent, none is sent.
        if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
            fgMostraMensagem(QStringLiteral("Arquivo \"") + (arquivo.isEmpty() ? foto->NomeArquivo : arquivo)
                                 + QStringLiteral("\" não existe no caminho especificado !!"),
                             kCaptionErroFotos, 3);
            return false;
        }
    }
    return true;
}

void Tfrmconsultavirtual::mniEnviarEmailClick()
{
    const std::optional<QString> destino = pedeDestino();
    if (destino)
        enviaSmtp(*destino);
}

void Tfrmconsultavirtual::mniEnviarOutlookClick()
{
    const std::optional<QString> destino = pedeDestino();
    if (destino)
        enviaClienteEmail(*destino);
}

void Tfrmconsultavirtual::enviaSmtp(const QString &destino)
{
    const QList<TImagemImovel *> fotos = FotosMarcadas();
    if (!verificaArquivos(fotos))
        return;
    stbStatus->clearMessage();

    // The boxes come after the wait cursor is gone.
    QString erroConexao;
    // At most one of the two texts is filled, since erroEnvio is only set after a logon that
    // worked. They are declared outside the block so they outlive the session and the cursor.
    QString erroEnvio;
    {
        CursorEspera espera;
        // Asked for at each send, so changed settings apply without reopening the window.
        const SmtpSettings configuracao = ConfiguracaoSmtp();
        SmtpSession sessao(configuracao);
        const SmtpResult conexao = sessao.logon();
        // A refused authentication ends the send too: nothing goes out unauthenticated.
        if (!conexao.ok) {
            erroConexao = conexao.message();
            // The log line is written only when the settings ask for STARTTLS; the box below
            // appears in either case.
            if (configuracao.startTls)
                fgGravaLog(fgCarimbo() + QStringLiteral("Erro na conexão .. ") + erroConexao);
        } else {
            SmtpMessage mensagem;
            mensagem.date = fgDataHoraServidor();
            // The sender's address is the account used to log on; only the display name comes from
            // the agency's name, with its accents removed.
            mensagem.fromAddress = configuracao.user;
            mensagem.fromName = fgRemoveAcentos(gNomeAdministradora);
            // The typed text may hold several addresses, which are split into separate recipients.
            mensagem.to = fgSeparaEnderecosEmail(destino);
            mensagem.subject = QStringLiteral("Informações sobre Imovel - ") + gNomeAdministradora;
            QStringList anuncio;
            fgMontaAnuncioImovel(IsnImovel(), anuncio);   // a failure is in the log; the photos still go
            // Mail text uses CR LF as its line end, so the lines of the ad are joined with it.
            mensagem.plainBody = anuncio.join(QStringLiteral("\r\n"));
            mensagem.charset = "ISO-8859-1";
            for (const TImagemImovel *foto : fotos) {
                QFile arquivo(caminhoFoto(*foto));
                QByteArray dados;
                if (arquivo.open(QIODevice::ReadOnly))
                    dados = arquivo.readAll();
                // A file can vanish or fail after verificaArquivos has passed it. A failed open
                // leaves the file closed; a read that breaks off leaves it open with an error set,
                // so both are tested. Otherwise a photo could go out empty or cut short.
                if (!arquivo.isOpen() || arquivo.error() != QFileDevice::NoError) {
                    erroEnvio = arquivo.fileName() + QStringLiteral(": ") + arquivo.errorString();
                    break;
                }
                // The recipient sees the stored file name, not the path on this machine.
                mensagem.attachments.append({foto->NomeArquivo, QByteArrayLiteral("image/jpg"), dados});
            }
            // One unreadable photo stops the whole message, so the recipient does not get an
            // incomplete set.
            if (erroEnvio.isEmpty()) {
                const SmtpResult envio = sessao.send(mensagem);
                if (!envio.ok)
                    erroEnvio = envio.message();
            }
            // Reached after a send, a failed send or an unreadable photo alike, so a session that
            // logged on is also logged off.
            sessao.logoff();
        }
    }
    if (!erroConexao.isEmpty()) {
        fgMostraMensagem(QStringLiteral("Erro na conexão !! ") + erroConexao, kCaptionErroFotos, 3);
        return;
    }
    if (!erroEnvio.isEmpty()) {
        fgMostraMensagem(QStringLiteral("Erro enviando mensagem !! ") + erroEnvio, kCaptionErroFotos, 3);
        return;
    }
    fgMostraMensagem(QStringLiteral("E-mail enviado com sucesso !!"), QStringLiteral("Operação finalizada !!"), 1);
}

void Tfrmconsultavirtual::enviaClienteEmail(const QString &destino)
{
    const QList<TImagemImovel *> fotos = FotosMarcadas();
    if (!verificaArquivos(fotos))
        return;
    QStringList texto;
    clImovel imovel;
    // When the property cannot be read the text stays empty and the message is still handed over
    // with its files.
    if (fgLeImovelDescricao(IsnImovel(), imovel))
        imovel.MontaDescricao(texto);

    TAFQuickMail mail(this);
    mail.ToEmail = fgSeparaEnderecosEmail(destino);
    mail.ToCCEmail.clear();
    mail.ToBCCEmail.clear();
    mail.Subject = QStringLiteral("Informações de Imóveis");
    mail.TextToSend = texto;
    // Full paths are given because the mail client is another program and would resolve a relative
    // path from its own working folder.
    for (const TImagemImovel *foto : fotos)
        mail.FileNames << QFileInfo(caminhoFoto(*foto)).absoluteFilePath();
    mail.EnviaEmail();
}
