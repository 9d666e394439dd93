#pragma once
// A report made of blocks laid out one under the other: each block is a small band of its
// own (height, elements, new page or not), built in C++ before the layout. The reports of a
// property page (inspection, sheets, contract summary) read everything first, then hand
// the blocks to the engine, which breaks the pages.
//
//   RelatorioBlocos r;
//   Bloco &b = r.novoBloco(6);
//   b.texto({0, 0, 40, 5}, QStringLiteral("Tipo:"));
//   r.liga();                       // one detail per block
//   report::PageModel m = r.relatorio.layout();

#include "platform/report/report.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QVector>

class QWidget;

struct Bloco
{
    double altura = 5;                             // mm
    bool novaPagina = false;
    QVector<report::Element> elementos;

    report::Element &texto(const QRectF &rect, const QString &texto,
                           Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    report::Element &texto(const QRectF &rect, const QString &texto, const QFont &fonte,
                           Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    // A text that wraps inside its rectangle, aligned at its top.
    report::Element &memo(const QRectF &rect, const QString &texto);
    report::Element &linha(const QRectF &rect);
    report::Element &imagem(const QRectF &rect, const QImage &imagem, bool estica = true);
    report::Element &expressao(const QRectF &rect, std::function<QString()> texto);
    // A frame: four lines around the rectangle.
    void moldura(const QRectF &rect);
};

// The agency's logo kept in the parameters (PRM_IMG_LOG); a null image when there is none
// or it cannot be read. A database error reaches the caller.
QImage fgLogoParametros();

class RelatorioBlocos
{
public:
    RelatorioBlocos();
    RelatorioBlocos(const RelatorioBlocos &) = delete;
    RelatorioBlocos &operator=(const RelatorioBlocos &) = delete;

    report::Report relatorio;
    QVector<Bloco> blocos;

    Bloco &novoBloco(double altura, bool novaPagina = false);
    // The usable width of the page, in millimetres.
    double largura() const;
    // Ties the blocks to the report: one detail per block, in order.
    void liga();
    // The page header of the property lists: the logo (when there is one) at the left, the
    // title and "Impresso em  " centred beside it, a rule below; 20 mm high.
    report::Band &cabecalhoPagina(const QImage &logo, bool esticaLogo);

    // Arial of that size, bold when asked.
    static QFont fonte(int pontos, bool negrito = false);
    // The height in millimetres a text needs at that width and font (at least one line).
    static double alturaTexto(const QString &texto, double larguraMm, const QFont &fonte);

private:
    report::Band *m_detalhe = nullptr;
    int m_atual = 0;
};

// A report of blocks that lays its blocks out anew for each use: the heir fills them in
// prepara; the layout, the preview and the PDF each start from a fresh RelatorioBlocos.
class RelatorioDeBlocos
{
public:
    RelatorioDeBlocos() = default;
    virtual ~RelatorioDeBlocos() = default;
    RelatorioDeBlocos(const RelatorioDeBlocos &) = delete;
    RelatorioDeBlocos &operator=(const RelatorioDeBlocos &) = delete;

    report::PageModel Monta();
    void Preview(QWidget *parent = nullptr);
    bool ExportaPdf(const QString &caminho);

private:
    virtual void prepara(RelatorioBlocos &r) = 0;
};
