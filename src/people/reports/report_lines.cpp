/*
 * Feeds a report from lines held in memory: the row callback moves an index, and the field and
 * band callbacks read the line at that index. The lines are filled before liga is called, since it
 * hands over their count at that moment.
 */
#include "people/reports/report_lines.h"

void LinhasRelatorio::liga(report::Report &r)
{
    m_atual = -1;
    r.setRows(
        int(Linhas.size()), [this](int i) { m_atual = i; },
        [this](const QString &campo) {
            // Without a current line the field prints as an empty text.
            const LinhaRelatorio *l = atual();
            return l ? l->campo(campo) : QString();
        });
}

void LinhasRelatorio::soNaSecao(report::Band &b, int secao, std::function<bool(const LinhaRelatorio &)> tambem)
{
    // The lambda keeps this object's address, so the object must outlive the band's printing and
    // stay in place.
    b.beforePrint = [this, secao, tambem = std::move(tambem)] {
        const LinhaRelatorio *l = atual();
        return l && l->Secao == secao && (!tambem || tambem(*l));
    };
}

void fgRotuloCampo(report::Band &b, double x, double y, double larguraRotulo, double larguraCampo,
                   const QString &rotulo, const QString &campo)
{
    QFont negrito(QStringLiteral("Arial"), 8);
    negrito.setBold(true);
    b.addLabel({x, y, larguraRotulo, 4.5}, rotulo).font = negrito;
    // The field starts where the caption ends: x 10 with a caption width of 25 puts it at 35.
    if (!campo.isEmpty())
        b.addField({x + larguraRotulo, y, larguraCampo, 4.5}, campo);
}

void fgRotulosCampos(report::Band &b, std::initializer_list<RotuloCampo> itens)
{
    for (const RotuloCampo &i : itens)
        fgRotuloCampo(b, i.x, i.y, i.larguraRotulo, i.larguraCampo, QString::fromUtf8(i.rotulo),
                      QString::fromUtf8(i.campo));
}

report::Element &fgTituloSecao(report::Band &b, double x, double y, double largura, const QString &texto)
{
    QFont negrito(QStringLiteral("Arial"), 9);
    negrito.setBold(true);
    report::Element &e = b.addLabel({x, y, largura, 4.5}, texto);
    e.font = negrito;
    return e;
}
