/*
 * Shows the photos of one property as a list beside the picture and its notes, and lets the user
 * add, change, delete and print them. CarregaImagens reads the rows of TAB_IMI into TImagemImovel
 * objects, one hung on each tree item, and the methods that work on one photo get it through
 * FotoSelecionada. Adding, changing and deleting go through fgIncluiFotoImovel, fgAlteraFotoImovel
 * and fgExcluiFotoImovel, and the list is updated only once these report success. DiretorioImagens
 * must be set before loading, since file paths are built from it and the stored file name.
 */
#include "properties/photos/photo_page.h"

#include "core/forms/object_lists.h"
#include "core/forms/record_dialog.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/messages.h"
#include "properties/photos/photo_dialog.h"
#include "properties/photos/photo_report.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels set in the constructor. ColunaClicada compares these
// values with the logical index of the clicked section, which stays the same when columns are
// moved.
enum Coluna { ColDescricao = 0, ColData = 1, ColExibir = 2, ColDestaque = 3, ColArquivo = 4 };

QString simNao(bool v)
{
    return v ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// A photo without a valid date shows a single space.
QString textoData(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" ");
}

// "  /  /    " is no date.
QDateTime dataDoEdit(const MaskEdit *edit)
{
    if (edit->isBlank())
        return {};
    // Text that is not a real calendar date also counts as no date: "31/02/2024" fits the format
    // but gives an invalid QDateTime, while "05/03/2024" becomes the start of 5 March.
    const QDate d = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.startOfDay() : QDateTime();
}

// What the photo dialog holds: the chosen file, the description in upper case, the notes
// and the date.
DadosFotoImovel dadosDoDialogo(const TFrmparametrosdaImagemImovel &dialogo)
{
    DadosFotoImovel dados;
    // Only the path is trimmed; description and notes keep their outer spaces.
    dados.origem = dialogo.EdNomeArq->text().trimmed();
    dados.descricao = dialogo.EdDescricao->text().toUpper();
    dados.observacao = dialogo.mObs->toPlainText();
    dados.data = dataDoEdit(dialogo.medData);
    return dados;
}

QToolButton *botao(const char *nome, const QString &dica, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setAutoRaise(true);
    return b;
}

} // namespace

TPaginaImagensImovel::TPaginaImagensImovel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnImagensImovel"));
    LsvListaImagens = new QTreeWidget(this);
    LsvListaImagens->setObjectName(QStringLiteral("LsvListaImagens"));
    LsvListaImagens->setRootIsDecorated(false);
    LsvListaImagens->setSelectionBehavior(QAbstractItemView::SelectRows);
    LsvListaImagens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsvListaImagens->setHeaderLabels({QStringLiteral("Descrição da imagem"), QStringLiteral("Data"),
                                      QStringLiteral("Exibir"), QStringLiteral("Destaque"), QStringLiteral("Arquivo")});
    // sectionClicked is emitted only for clickable sections, and ColunaClicada depends on it.
    LsvListaImagens->header()->setSectionsClickable(true);
    LsvListaImagens->setColumnWidth(ColDescricao, 200);
    LsvListaImagens->setColumnWidth(ColData, 80);
    LsvListaImagens->setColumnWidth(ColExibir, 50);
    LsvListaImagens->setColumnWidth(ColDestaque, 65);
    LsvListaImagens->setContextMenuPolicy(Qt::CustomContextMenu);

    BT_NOV = botao("BT_NOV", QStringLiteral("Novo (F3)"), QStyle::SP_FileIcon, this);
    BT_EDT = botao("BT_EDT", QStringLiteral("Editar (F2)"), QStyle::SP_FileDialogDetailedView, this);
    BT_EXC = botao("BT_EXC", QStringLiteral("Excluir (Ctrl+Del)"), QStyle::SP_TrashIcon, this);
    BT_IMP = botao("BT_IMP", QStringLiteral("Imprime listagem (Ctrl+P)"), QStyle::SP_FileDialogContentsView, this);
    BT_NOV->setShortcut(QKeySequence(Qt::Key_F3));
    BT_EDT->setShortcut(QKeySequence(Qt::Key_F2));
    BT_EXC->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    BT_IMP->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    pmnImagens = new QMenu(this);
    pmnImagens->setObjectName(QStringLiteral("pmnImagens"));
    pmniNovo = pmnImagens->addAction(QStringLiteral("&Novo"));
    pmniNovo->setObjectName(QStringLiteral("pmniNovo"));
    pmniNovo->setShortcut(QKeySequence(Qt::Key_F3));
    pmniEditar = pmnImagens->addAction(QStringLiteral("&Editar"));
    pmniEditar->setObjectName(QStringLiteral("pmniEditar"));
    pmniEditar->setShortcut(QKeySequence(Qt::Key_F2));
    pmniExcluir = pmnImagens->addAction(QStringLiteral("E&xcluir"));
    pmniExcluir->setObjectName(QStringLiteral("pmniExcluir"));
    pmniExcluir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    pgcImagem = new QTabWidget(this);
    pgcImagem->setObjectName(QStringLiteral("pgcImagem"));
    auto *abaImagem = new QWidget;
    abaImagem->setObjectName(QStringLiteral("tbsImagem"));
    imgImovel = new CaixaImagem(abaImagem);
    imgImovel->setObjectName(QStringLiteral("imgImovel"));
    ckbExpandir = new QCheckBox(QStringLiteral("Expandir"), abaImagem);
    ckbExpandir->setObjectName(QStringLiteral("ckbExpandir"));
    ckbExpandir->setChecked(true);
    btnTamanhoOriginal = new QPushButton(QStringLiteral("Em tamanho original"), abaImagem);
    btnTamanhoOriginal->setObjectName(QStringLiteral("btnTamanhoOriginal"));
    btnTamanhoOriginal->setAutoDefault(false);
    auto *vImg = new QVBoxLayout(abaImagem);
    vImg->addWidget(imgImovel, 1);
    auto *hImg = new QHBoxLayout;
    hImg->addWidget(ckbExpandir);
    hImg->addStretch();
    hImg->addWidget(btnTamanhoOriginal);
    vImg->addLayout(hImg);
    pgcImagem->addTab(abaImagem, QStringLiteral("Imagem"));
    auto *abaObs = new QWidget;
    abaObs->setObjectName(QStringLiteral("tbsObservacao"));
    memObsImagem = new QPlainTextEdit(abaObs);
    memObsImagem->setObjectName(QStringLiteral("memObsImagem"));
    memObsImagem->setReadOnly(true);
    auto *vObs = new QVBoxLayout(abaObs);
    vObs->addWidget(memObsImagem);
    pgcImagem->addTab(abaObs, QStringLiteral("Observação"));

    auto *botoes = new QHBoxLayout;
    for (QToolButton *b : {BT_NOV, BT_EDT, BT_EXC, BT_IMP})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(botoes);
    esquerda->addWidget(LsvListaImagens, 1);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addLayout(esquerda, 3);
    h->addWidget(pgcImagem, 2);

    // The three callables set here hold the steps that wait for the user, so they can be replaced
    // without touching the logic around them. ExecutaDialogo must return true only for a confirmed
    // dialog, because NovaFoto and EditaFoto go on to save on true.
    ExecutaDialogo = [](TFrmparametrosdaImagemImovel &d) { return d.exec() == QDialog::Accepted; };
    EscolheVariosArquivos = [this] {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("Nova imagem"), QString(),
                                             fgFiltroArquivosFoto(QStringLiteral("jpg|*.jpg|jpeg|*.jpeg")));
    };
    // A widget that is not a QDialog is ignored.
    MostraJanela = [](QWidget &w) {
        if (auto *d = qobject_cast<QDialog *>(&w))
            d->exec();
    };

    // The toolbar button allows several files at once when gPr5TipMultiFotos is set. The menu
    // entry passes false and so opens the single-photo dialog whatever that parameter says.
    connect(BT_NOV, &QToolButton::clicked, this, [this] { NovaFoto(true); });
    connect(BT_EDT, &QToolButton::clicked, this, &TPaginaImagensImovel::EditaFoto);
    connect(BT_EXC, &QToolButton::clicked, this, &TPaginaImagensImovel::ExcluiFoto);
    connect(BT_IMP, &QToolButton::clicked, this, &TPaginaImagensImovel::ImprimeFoto);
    connect(pmniNovo, &QAction::triggered, this, [this] { NovaFoto(false); });
    connect(pmniEditar, &QAction::triggered, this, &TPaginaImagensImovel::EditaFoto);
    connect(pmniExcluir, &QAction::triggered, this, &TPaginaImagensImovel::ExcluiFoto);
    // The position arrives in viewport coordinates, so it is mapped from the viewport; mapping
    // from the tree itself would shift the menu by the height of the header.
    connect(LsvListaImagens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmnImagens->popup(LsvListaImagens->viewport()->mapToGlobal(p)); });
    // Covers a click on the row that is already current, for which currentItemChanged stays
    // silent; the picture is then read from disk again.
    connect(LsvListaImagens, &QTreeWidget::itemClicked, this, [this] { MostraFoto(); });
    // The current item becomes null when the list is emptied, and there is nothing to show then.
    connect(LsvListaImagens, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) {
        if (atual)
            MostraFoto();
    });
    connect(LsvListaImagens->header(), &QHeaderView::sectionClicked, this, &TPaginaImagensImovel::ColunaClicada);
    connect(btnTamanhoOriginal, &QPushButton::clicked, this, &TPaginaImagensImovel::MostraTamanhoOriginal);
    connect(ckbExpandir, &QCheckBox::toggled, this, [this](bool on) {
        imgImovel->Expandir = on;
        imgImovel->update();
    });
    setTabOrder(BT_NOV, BT_EDT);
    setTabOrder(BT_EDT, BT_EXC);
    setTabOrder(BT_EXC, BT_IMP);
    setTabOrder(BT_IMP, LsvListaImagens);
    setTabOrder(LsvListaImagens, pgcImagem);
    setTabOrder(pgcImagem, ckbExpandir);
    setTabOrder(ckbExpandir, btnTamanhoOriginal);
    HabilitaBotoes();
}

// The tree items do not delete the photos hung on them, so the list is handed to
// fgLiberaObjetosListView before Qt destroys the tree. Signals are blocked first, because a change
// of current item during this step would run MostraFoto on photos that are being released.
TPaginaImagensImovel::~TPaginaImagensImovel()
{
    const QSignalBlocker bloqueio(LsvListaImagens);
    fgLiberaObjetosListView(LsvListaImagens);
}

// Has to be called after each change in the number of rows. BT_NOV is left alone, since adding
// also works on an empty list. The menu entries stay enabled too; their handlers return when no
// photo is selected.
void TPaginaImagensImovel::HabilitaBotoes()
{
    const bool tem = LsvListaImagens->topLevelItemCount() > 0;
    BT_EDT->setEnabled(tem);
    BT_EXC->setEnabled(tem);
    BT_IMP->setEnabled(tem);
}

// The result can be empty, and callers allow for that: EditaFoto and the message in MostraFoto
// fall back to the bare file name.
QString TPaginaImagensImovel::caminhoFoto(const TImagemImovel &foto) const
{
    return fgCaminhoFotoImovel(fgPastaImagensImovel(DiretorioImagens), foto.NomeArquivo);
}

// Gives null when the current item carries no TImagemImovel. The pointer still belongs to the list
// and dies with ExcluiFoto or a reload, so it must not be kept across either.
TImagemImovel *TPaginaImagensImovel::FotoSelecionada() const
{
    return dynamic_cast<TImagemImovel *>(fgObjetoItem(LsvListaImagens->currentItem()));
}

// The row does not follow the object by itself, so this must be called after a change to the
// photo.
void TPaginaImagensImovel::atualizaItem(QTreeWidgetItem *item, const TImagemImovel &foto)
{
    item->setText(ColDescricao, foto.Descricao);
    item->setText(ColData, textoData(foto.Data));
    item->setText(ColExibir, simNao(foto.Exibir));
    item->setText(ColDestaque, simNao(foto.Destaque));
    item->setText(ColArquivo, foto.NomeArquivo);
}

// From here on the list is responsible for the photo. The row goes to the end, so a photo added
// later stands last until a reload sorts by IMI_NOM.
QTreeWidgetItem *TPaginaImagensImovel::adicionaItem(TImagemImovel *foto)
{
    auto *item = new QTreeWidgetItem(LsvListaImagens);
    fgPenduraObjeto(item, foto);
    atualizaItem(item, *foto);
    return item;
}

// The property is stored first because the query reads IsnImovel; later additions and the report
// use the same value.
void TPaginaImagensImovel::CarregaImagens(int imoIsn)
{
    IsnImovel = imoIsn;
    CarregaListaImagens();
}

void TPaginaImagensImovel::CarregaListaImagens()
{
    // Stays in force to the end of the method, so neither emptying the list nor selecting the
    // first row below starts MostraFoto.
    const QSignalBlocker bloqueio(LsvListaImagens);
    fgLiberaObjetosListView(LsvListaImagens);
    imgImovel->limpa();
    memObsImagem->clear();
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT * FROM TAB_IMI WHERE IMO_ISN = :IMO_ISN ORDER BY IMI_NOM"));
        q->param(QStringLiteral("IMO_ISN")) = IsnImovel;
        q->open();
        while (!q->eof()) {
            auto *foto = new TImagemImovel;
            foto->IMI_ISN = q->field(QStringLiteral("IMI_ISN")).asInteger();
            foto->IMO_ISN = q->field(QStringLiteral("IMO_ISN")).asInteger();
            foto->Descricao = q->field(QStringLiteral("IMI_DES")).asString();
            foto->IMI_NUM = q->field(QStringLiteral("IMI_NUM")).asInteger();
            foto->NomeArquivo = q->field(QStringLiteral("IMI_NOM")).asString();
            foto->Observacao = q->field(QStringLiteral("IMI_OBS")).asString();
            // A NULL date leaves Data invalid, which textoData shows as blank and EditaFoto keeps
            // out of the date editor.
            if (!q->field(QStringLiteral("IMI_DAT")).isNull())
                foto->Data = q->field(QStringLiteral("IMI_DAT")).asDateTime();
            // Only the value 1 counts as yes, here and for Destaque.
            foto->Exibir = q->field(QStringLiteral("IMI_TIP_EXIB")).asInteger() == 1;
            foto->Destaque = q->field(QStringLiteral("IMI_TIP_DEST")).asInteger() == 1;
            adicionaItem(foto);
            q->next();
        }
        q->close();
    } catch (const std::exception &e) {
        // Rows added before the failure stay in the list, so the code after this block still
        // enables the buttons and shows the first photo when there is one.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando imagens do imóvel .. ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro carregando imagens do imóvel .. ") + errorText(e), QStringLiteral("Erro !!"), 3);
    }
    HabilitaBotoes();
    if (LsvListaImagens->topLevelItemCount() > 0) {
        // With signals blocked, selecting the row does not load its picture, so that is done here.
        // Unlike MostraFoto, this leaves the active tab as it is.
        LsvListaImagens->setCurrentItem(LsvListaImagens->topLevelItem(0));
        const TImagemImovel *foto = FotoSelecionada();
        const QString arquivo = caminhoFoto(*foto);
        QString erro;
        const QImage imagem = fgLeImagemFoto(arquivo, &erro);
        if (imagem.isNull()) {
            fgMostraMensagem(QStringLiteral("Arquivo inexistente .. ") + arquivo, QStringLiteral("Erro !!"), 3);
        } else {
            imgImovel->setImagem(imagem);
            memObsImagem->setPlainText(foto->Observacao);
        }
    }
}

// Reads the file afresh on each call. It returns false when nothing is selected, without a
// message, and when the file cannot be read, after clearing the picture and reporting the failure.
bool TPaginaImagensImovel::MostraFoto()
{
    const TImagemImovel *foto = FotoSelecionada();
    if (!foto)
        return false;
    const QString arquivo = caminhoFoto(*foto);
    QString erro;
    const QImage imagem = fgLeImagemFoto(arquivo, &erro);
    if (imagem.isNull()) {
        imgImovel->limpa();
        fgGravaLog(fgCarimbo() + QStringLiteral(" arquivo imagem inexistente .. ") + erro);
        // The log gets the reader's reason, the user gets the path. When no path could be built,
        // the stored file name still tells which photo is meant.
        fgMostraMensagem(QStringLiteral("Arquivo \"") + (arquivo.isEmpty() ? foto->NomeArquivo : arquivo)
                             + QStringLiteral("\" não existe no caminho especificado !!"),
                         QStringLiteral("Erro !!"), 3);
        return false;
    }
    imgImovel->setImagem(imagem);
    memObsImagem->setPlainText(foto->Observacao);
    // Brings the picture tab forward, so moving to another photo while reading notes leads back to
    // the picture.
    pgcImagem->setCurrentIndex(0);
    return true;
}

// A null result from fgIncluiFotoImovel means nothing was added, and list and panes stay
// unchanged.
void TPaginaImagensImovel::incluiFoto(const DadosFotoImovel &dados)
{
    std::unique_ptr<TImagemImovel> foto = fgIncluiFotoImovel(IsnImovel, DiretorioImagens, dados);
    if (!foto)
        return;
    // Ends the ownership of the unique_ptr, which would otherwise destroy the photo at the end of
    // this method while the item still points to it. The photo is later freed by ExcluiFoto or
    // along with the list.
    TImagemImovel *nova = foto.release();
    QTreeWidgetItem *item = adicionaItem(nova);
    HabilitaBotoes();
    // Selecting the new item shows its picture and observation.
    LsvListaImagens->setCurrentItem(item);
}

// The right is checked before either way of adding, so IncluiVariasFotos relies on this method for
// it.
void TPaginaImagensImovel::NovaFoto(bool variasPermitidas)
{
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::InclusaoFotosImovel), true))
        return;
    if (variasPermitidas && gPr5TipMultiFotos) {
        IncluiVariasFotos();
        return;
    }
    TFrmparametrosdaImagemImovel dialogo(this);
    dialogo.Modo = 0;
    dialogo.Caminho = m_ultimoArquivo;
    dialogo.lbOperacao->setText(QStringLiteral("INCLUSÃO DE FOTO"));
    // The date offered comes from the server, not from the clock of the workstation, and the user
    // can still change it in the dialog.
    dialogo.medData->setText(fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    if (!m_ultimoArquivo.isEmpty())
        dialogo.CarregaPreview(m_ultimoArquivo);
    if (!ExecutaDialogo(dialogo))
        return;
    const DadosFotoImovel dados = dadosDoDialogo(dialogo);
    // Remembered before the insert, so the next new photo starts from this file even when the
    // insert fails.
    m_ultimoArquivo = dados.origem;
    incluiFoto(dados);
}

void TPaginaImagensImovel::IncluiVariasFotos()
{
    const QStringList arquivos = EscolheVariosArquivos();
    for (const QString &arquivo : arquivos) {
        // Tested in each round: an empty choice gives no warning, and a folder that becomes
        // unavailable midway stops the rest while the photos already added remain.
        if (fgPastaImagensImovel(DiretorioImagens).isEmpty()) {
            fgMostraMensagem(fgMensagemPastaImagens(DiretorioImagens), QStringLiteral("Atenção !!"), 5);
            return;
        }
        // Only source and date are filled. The dialog is not involved, so its demand for a
        // description does not apply on this path.
        DadosFotoImovel dados;
        dados.origem = arquivo;
        dados.data = fgPegaDataServidor().startOfDay();
        m_ultimoArquivo = arquivo;
        incluiFoto(dados);
    }
}

void TPaginaImagensImovel::EditaFoto()
{
    QTreeWidgetItem *item = LsvListaImagens->currentItem();
    TImagemImovel *foto = FotoSelecionada();
    if (!item || !foto)
        return;
    TFrmparametrosdaImagemImovel dialogo(this);
    dialogo.Modo = 1;
    const QString atual = caminhoFoto(*foto);
    // Without a path the stored name is used, so the file editor is not left empty, which
    // btnConfirmarClick would refuse.
    dialogo.Caminho = atual.isEmpty() ? foto->NomeArquivo : atual;
    dialogo.Descricao = foto->Descricao;
    dialogo.lbOperacao->setText(QStringLiteral("ALTERAÇÃO DE FOTO"));
    dialogo.mObs->setPlainText(foto->Observacao);
    if (foto->Data.isValid())
        dialogo.medData->setText(foto->Data.date().toString(QStringLiteral("dd/MM/yyyy")));
    // showEvent fills only the editors, so the preview has to be loaded here; an empty path leaves
    // the box blank.
    dialogo.CarregaPreview(atual);
    if (!ExecutaDialogo(dialogo))
        return;
    const DadosFotoImovel dados = dadosDoDialogo(dialogo);
    // ArquivoAlterado is true only if a file was picked through EscolheArquivo; loading the
    // preview does not set it. When the change fails, row and panes keep their contents.
    if (!fgAlteraFotoImovel(*foto, DiretorioImagens, dialogo.ArquivoAlterado, dados))
        return;
    atualizaItem(item, *foto);
    // Set here as well, since MostraFoto returns before it reaches the notes when the picture
    // cannot be read.
    memObsImagem->setPlainText(foto->Observacao);
    MostraFoto();
}

void TPaginaImagensImovel::ExcluiFoto()
{
    QTreeWidgetItem *item = LsvListaImagens->currentItem();
    TImagemImovel *foto = FotoSelecionada();
    if (!item || !foto)
        return;
    if (!fgVerificaPermissao(QString::fromLatin1(direitos::ExclusaoFotosImovel), true))
        return;
    // Asked only once the right is confirmed, with No as the default answer.
    if (ui::ask(QStringLiteral("Deseja excluir foto selecionada ?"), QStringLiteral("Confirmação de exclusão"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    // Object and row are removed only after this succeeds, so a failure leaves the list as it was.
    if (!fgExcluiFotoImovel(*foto, DiretorioImagens))
        return;
    // Deleting the item does not free the photo hung on it, so both are deleted by hand.
    delete foto;
    delete item;
    // Comes after the deletion, because removing the current row can make another row current and
    // run MostraFoto; the panes end up empty either way.
    imgImovel->limpa();
    memObsImagem->clear();
    HabilitaBotoes();
}

// A click on the Exibir or Destaque header switches that flag for the current photo only; the list
// is not sorted. A click on another header just rewrites the row with the same values.
void TPaginaImagensImovel::ColunaClicada(int coluna)
{
    QTreeWidgetItem *item = LsvListaImagens->currentItem();
    TImagemImovel *foto = FotoSelecionada();
    if (!item || !foto)
        return;
    if (coluna == ColExibir)
        foto->AlternaExibicao();
    else if (coluna == ColDestaque)
        foto->AlternaDestaque();
    atualizaItem(item, *foto);
}

// Reads the file again at full size. CarregaImagem shows its own message on failure, and the
// window is then not opened.
void TPaginaImagensImovel::MostraTamanhoOriginal()
{
    const TImagemImovel *foto = FotoSelecionada();
    if (!foto)
        return;
    TfrmvisualizacaoFotos janela(this);
    if (janela.CarregaImagem(caminhoFoto(*foto)))
        MostraJanela(janela);
}

void TPaginaImagensImovel::ImprimeFoto()
{
    const TImagemImovel *foto = FotoSelecionada();
    if (!foto)
        return;
    TrelImgImovel rel;
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT TIM_ISN, IMO_DES_LOG, IMO_NUM_END, IMO_DES_COM, IMO_DES_BAI FROM TAB_IMO "
                              "WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->open();
        if (!q->eof()) {
            rel.lbTipo += fgPegaDescricaoTipoImovel(q->field(QStringLiteral("TIM_ISN")).asInteger());
            // Appends to the text the field already holds. Street "Rua A", number 10, complement
            // "Apto 2" and district "Centro" add "Rua A, 10 Apto 2 Centro"; an empty complement
            // leaves two spaces before the district.
            rel.lbEndereco += q->field(QStringLiteral("IMO_DES_LOG")).asString() + QStringLiteral(", ")
                + q->field(QStringLiteral("IMO_NUM_END")).asString() + QLatin1Char(' ')
                + q->field(QStringLiteral("IMO_DES_COM")).asString() + QLatin1Char(' ')
                + q->field(QStringLiteral("IMO_DES_BAI")).asString();
        }
        q->close();
    } catch (const std::exception &e) {
        // A database error ends the printing. A property without a row does not: the report still
        // appears, with nothing added to type and address.
        fgRegistraErroBanco(e, 3);
        return;
    }
    rel.lbDescricao += foto->Descricao;
    // Takes the picture now in the box instead of reading the file again, so an empty box gives
    // the report a null image.
    rel.Imagem = imgImovel->imagem();
    // When set, MostraRelatorio takes the place of the preview. rel is a local object, so the
    // receiver must not keep a reference to it after returning.
    if (MostraRelatorio) {
        MostraRelatorio(rel);
        return;
    }
    rel.Relatorio().preview(this);
}
