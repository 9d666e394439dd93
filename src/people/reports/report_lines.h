#pragma once
// The people reports read their data before printing into a list of lines, each of one
// section (a band of the report) with the texts of its fields; the report's rows are these
// lines, and each detail band prints only on the lines of its section. Tests read the
// lines and the pages the engine lays out from them.

#include "platform/report/report.h"

#include <QHash>
#include <QString>
#include <initializer_list>
#include <vector>

struct LinhaRelatorio
{
    int Secao = 0;
    QHash<QString, QString> Campos;
    bool Primeira = false;   // the first line of its group
    bool Ultima = false;     // the last line of its group

    QString campo(const QString &nome) const { return Campos.value(nome); }
};

class LinhasRelatorio
{
public:
    std::vector<LinhaRelatorio> Linhas;

    LinhaRelatorio &adiciona(int secao)
    {
        Linhas.push_back(LinhaRelatorio{secao, {}, false, false});
        return Linhas.back();
    }
    void limpa()
    {
        Linhas.clear();
        m_atual = -1;
    }
    // The report's rows become the lines, as they are now.
    void liga(report::Report &r);
    // The band prints only on lines of that section (and when `tambem` agrees).
    void soNaSecao(report::Band &b, int secao, std::function<bool(const LinhaRelatorio &)> tambem = {});
    const LinhaRelatorio *atual() const
    {
        return m_atual >= 0 && m_atual < int(Linhas.size()) ? &Linhas[size_t(m_atual)] : nullptr;
    }

private:
    int m_atual = -1;
};

// A caption and, after it, the field of the line (mm inside the band).
void fgRotuloCampo(report::Band &b, double x, double y, double larguraRotulo, double larguraCampo,
                   const QString &rotulo, const QString &campo);
// The same for a table of them; a caption without a field name stands alone.
struct RotuloCampo
{
    double x, y, larguraRotulo, larguraCampo;
    const char *rotulo;   // UTF-8
    const char *campo;
};
void fgRotulosCampos(report::Band &b, std::initializer_list<RotuloCampo> itens);
// A section title in bold.
report::Element &fgTituloSecao(report::Band &b, double x, double y, double largura, const QString &texto);
