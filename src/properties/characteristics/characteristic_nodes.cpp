/*
 * Keeps two numbers on a tree node, one for its image and one for its state, and redraws the
 * node's icon from both whenever either is set. It also carries the shared log queue of a save:
 * while a LogAposGravacao lives, the lines given to fgGravaLogCarac pile up in it, and the
 * outermost holder writes them when it is destroyed. fgAbortaGravacaoCarac feeds that queue and
 * then throws, so a failure is logged after the save has unwound.
 */
#include "properties/characteristics/characteristic_nodes.h"

#include "core/services/codes.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "properties/images/shared_images.h"

#include <QPainter>
#include <QTreeWidgetItem>

namespace {

constexpr int kEstadoRole = Qt::UserRole + 2;
constexpr int kImagemRole = Qt::UserRole + 3;

// The node's icon: the state image, then the image, side by side.
void redesenha(QTreeWidgetItem *no)
{
    if (!DMImagens) {
        no->setIcon(0, QIcon());
        return;
    }
    const QPixmap estado = DMImagens->mglStatusCarac.imagem(fgEstadoNo(no));
    const QPixmap imagem = DMImagens->mglImoveis.imagem(fgImagemNo(no));
    if (estado.isNull()) {
        no->setIcon(0, imagem.isNull() ? QIcon() : QIcon(imagem));
        return;
    }
    const int lado = 16;
    // 32 by 16 with both images, 16 by 16 with the state alone.
    QPixmap junto(imagem.isNull() ? lado : 2 * lado, lado);
    junto.fill(Qt::transparent);
    QPainter p(&junto);
    p.drawPixmap(0, 0, estado);
    if (!imagem.isNull())
        p.drawPixmap(lado, 0, imagem);
    p.end();
    no->setIcon(0, QIcon(junto));
}

} // namespace

void fgDefineEstadoNo(QTreeWidgetItem *no, int estado)
{
    if (!no)
        return;
    no->setData(0, kEstadoRole, estado);
    redesenha(no);
}

int fgEstadoNo(const QTreeWidgetItem *no)
{
    if (!no)
        return kSemEstado;
    const QVariant v = no->data(0, kEstadoRole);
    // A node never set gives an invalid variant, whose toInt would be 0, a usable index; hence the
    // test.
    return v.isValid() ? v.toInt() : kSemEstado;
}

void fgDefineImagemNo(QTreeWidgetItem *no, int indice)
{
    if (!no)
        return;
    no->setData(0, kImagemRole, indice);
    redesenha(no);
}

int fgImagemNo(const QTreeWidgetItem *no)
{
    if (!no)
        return -1;
    const QVariant v = no->data(0, kImagemRole);
    return v.isValid() ? v.toInt() : -1;
}

int fgIndiceIconeCarac(int carTip)
{
    namespace tc = codes::tipo_caracteristica;
    switch (carTip) {
    case tc::SimNao: return gIndiceCaracSimNao;
    case tc::Quantidade: return gIndiceCaracQtd;
    case tc::Descritivo: return gIndiceCaracDesc;
    case tc::Texto: return gIndiceCaracGen;
    case tc::Valor: return gIndiceCaracValor;
    default: return -1;
    }
}

int fgNivelNo(const QTreeWidgetItem *no)
{
    int nivel = 0;
    for (const QTreeWidgetItem *p = no ? no->parent() : nullptr; p; p = p->parent())
        ++nivel;
    return nivel;
}

namespace {
QStringList *g_linhasAdiadas = nullptr;
} // namespace

void fgGravaLogCarac(const QString &texto)
{
    // Stamped here, so a line that waits keeps the time of the failure.
    const QString linha = fgCarimboCache() + (texto.startsWith(u' ') ? texto : u' ' + texto);
    if (g_linhasAdiadas)
        g_linhasAdiadas->append(linha);
    else
        fgGravaLog(linha);
}

void fgAbortaGravacaoCarac(const QString &mensagem, const std::exception &e)
{
    // An inner step has shown and logged the cause; throwing again without a message keeps it to
    // one.
    if (dynamic_cast<const GravacaoCaracAbortada *>(&e))
        throw GravacaoCaracAbortada();   // told already
    fgMostraMensagem(mensagem, QStringLiteral("Erro !!"), 3);
    fgGravaLogCarac(mensagem + u' ' + QString::fromUtf8(e.what()));
    throw GravacaoCaracAbortada();
}

LogAposGravacao::LogAposGravacao()
{
    if (!g_linhasAdiadas)
        g_linhasAdiadas = new QStringList;
    else
        m_interno = true;   // inside another save's: its end writes them
}

LogAposGravacao::~LogAposGravacao()
{
    if (m_interno)
        return;
    QStringList *linhas = g_linhasAdiadas;
    // Cleared before writing, so a line logged meanwhile goes straight out and not into the list
    // being read.
    g_linhasAdiadas = nullptr;
    for (const QString &l : *linhas)
        fgGravaLog(l);
    delete linhas;
}
