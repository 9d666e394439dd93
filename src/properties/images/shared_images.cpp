/*
 * Builds the icon lists that windows address by position and keeps the global index variables in
 * step with them. montaListas clears and refills the lists for both public rebuild methods, which
 * differ only in whether the type icons are read from TAB_TIM. Each saved index is the answer of
 * the append that placed the image, so the order of appends fixes the numbers. The free functions
 * at the end manage the shared DMImagens instance and turn a std::exception from loading into a
 * log line.
 */
#include "properties/images/shared_images.h"

#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

#include <QBitmap>
#include <QByteArray>

namespace {

constexpr int kLado = 16;

const QColor kMascara(Qt::white);

// A blank image of the list's size: the place of an icon that could not be read, so the
// indexes after it stay right.
QPixmap imagemVazia()
{
    QPixmap p(kLado, kLado);
    p.fill(Qt::transparent);
    return p;
}

} // namespace

int ListaImagens::adiciona(const QPixmap &imagem)
{
    m_imagens.append(imagem.isNull() ? imagemVazia() : imagem);
    return int(m_imagens.size()) - 1;
}

int ListaImagens::adicionaComMascara(const QPixmap &imagem, const QColor &mascara)
{
    if (imagem.isNull())
        return adiciona(imagem);
    QPixmap p = imagem;
    // MaskInColor marks the pixels equal to mascara as the transparent ones; the opposite mode
    // would keep only the background. The mask goes on a copy, so the caller's pixmap is
    // untouched.
    p.setMask(p.createMaskFromColor(mascara, Qt::MaskInColor));
    return adiciona(p);
}

QPixmap ListaImagens::imagem(int indice) const
{
    return indice >= 0 && indice < m_imagens.size() ? m_imagens.at(indice) : QPixmap();
}

QIcon ListaImagens::icone(int indice) const
{
    const QPixmap p = imagem(indice);
    return p.isNull() ? QIcon() : QIcon(p);
}

TDMImagens::TDMImagens(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMImagens"));
}

TDMImagens::~TDMImagens()
{
    // The items come from a plain new in CarregaIconesTipos and have no parent to delete them, so
    // the list is handed over here as well as before each reload.
    fgLiberaObjetosLista(ListaIconesTipos);
    if (DMImagens == this)
        DMImagens = nullptr;
}

QPixmap TDMImagens::ImagemRecurso(const QString &nome)
{
    QPixmap p(QStringLiteral(":/icons/") + nome + QStringLiteral(".bmp"), "BMP");
    return p;
}

void TDMImagens::CarregaImagensSistema()
{
    montaListas(true);
}

void TDMImagens::CarregaImagensSemTipos()
{
    montaListas(false);
}

void TDMImagens::montaListas(bool comTipos)
{
    mglIcones.clear();
    const auto icone = [this](const char *nome) {
        // The list was cleared just above, so the eleven icons take 0 to 10 and fit the quint8
        // fields.
        return quint8(mglIcones.adicionaComMascara(ImagemRecurso(QString::fromLatin1(nome)), kMascara));
    };
    gIndicesImagens.Pessoa = icone("ICONPESSOA");
    gIndicesImagens.Imovel = icone("ICONIMOVEL");
    gIndicesImagens.ImovelReservado = icone("ICONIMOVELRES");
    gIndicesImagens.Contrato = icone("ICONCONTRATO");
    gIndicesImagens.Item = icone("ICONITEM");
    gIndicesImagens.Processo = icone("ICONPROCESSO");
    gIndicesImagens.Reservas = icone("ICONRESERVAS");
    gIndicesImagens.Chaves = icone("ICONCHAVES");
    gIndicesImagens.RecChaves = icone("ICONRECCHAVES");
    gIndicesImagens.Secao = icone("ICONSECAO");
    gIndicesImagens.Remessa = icone("ICONREMESSA");

    mglStatusCarac.clear();
    const auto status = [this](const char *nome) {
        return mglStatusCarac.adicionaComMascara(ImagemRecurso(QString::fromLatin1(nome)), kMascara);
    };
    status("ICONSTAPREENCHIDO");   // index 0 holds the place
    gIndiceStatusPreenchido = status("ICONSTAPREENCHIDO");
    gIndiceStatusVazio = status("ICONSTAVAZIO");
    gIndiceStatusExcluido = status("ICONSTAEXCLUIDO");

    mglRegioes.clear();

    mglImoveis.clear();
    // Kept as a lambda because the normal and the error path both append these five after the type
    // icons. With four types they land on 4 to 8; without types, on 0 to 4.
    const auto tipos = [this] {
        const auto carac = [this](const char *nome) {
            return mglImoveis.adicionaComMascara(ImagemRecurso(QString::fromLatin1(nome)), kMascara);
        };
        gIndiceCaracSimNao = carac("ICONCARACSIMNAO");
        gIndiceCaracQtd = carac("ICONCARACQTD");
        gIndiceCaracDesc = carac("ICONCARACDESC");
        gIndiceCaracGen = carac("ICONCARACGEN");
        gIndiceCaracValor = carac("ICONCARACVALOR");
    };
    try {
        if (comTipos)
            CarregaIconesTipos();
    } catch (...) {
        // If the read fails after three rows, the kinds take 3 to 7 before the error goes on to
        // the caller.
        tipos();   // the kind icons stay usable
        throw;
    }
    tipos();
}


void TDMImagens::CarregaIconesTipos()
{
    fgLiberaObjetosLista(ListaIconesTipos);
    // Lowered before the query and raised only after the last row, so a failed read leaves it
    // false and fgGaranteIconesTipos tries again.
    TiposCarregados = false;
    PoolQuery q;
    q->sql(QStringLiteral("Select TIM_ISN, TIM_ICO from TAB_TIM Order by TIM_ISN"));
    q->open();
    for (; !q->eof(); q->next()) {
        QPixmap p;
        const QByteArray bytes = q->field(QStringLiteral("TIM_ICO")).asBytes();
        // Empty bytes and bytes Qt cannot decode both leave p null; adiciona then stores a blank,
        // and the type still gets its own index.
        if (!bytes.isEmpty())
            p.loadFromData(bytes);
        auto *item = new clItemIconTipImo;
        item->TimIsn = q->field(QStringLiteral("TIM_ISN")).asInteger();
        item->Indice = mglImoveis.adiciona(p);
        ListaIconesTipos.append(item);
    }
    TiposCarregados = true;
}

int TDMImagens::PegaIndiceIconeTipo(int timIsn) const
{
    for (const clItemIconTipImo *item : ListaIconesTipos)
        if (item->TimIsn == timIsn)
            return item->Indice;
    return 0;
}

void fgIniciaImagensImoveis()
{
    if (DMImagens)
        return;
    DMImagens = new TDMImagens;
    if (DM_GER && DM_GER->DB.isOpen()) {
        fgGaranteIconesTipos();
        return;
    }
    // No database yet: the program's own icons now, the types' when a window asks.
    try {
        DMImagens->CarregaImagensSemTipos();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
}

void fgGaranteIconesTipos()
{
    if (!DMImagens || DMImagens->TiposCarregados)
        return;
    try {
        // Rebuilds all the lists, not just the types, because the type icons must come before the
        // kind icons in mglImoveis.
        DMImagens->CarregaImagensSistema();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando ícones dos tipos de imóveis .. ") + QString::fromUtf8(e.what()));
    }
}

void fgFinalizaImagensImoveis()
{
    delete DMImagens;
    DMImagens = nullptr;
}
