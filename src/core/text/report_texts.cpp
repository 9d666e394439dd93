/*
 * Fills the caller's string with a month name or with a text freed of line breaks, each through an
 * output parameter.
 */
#include "core/text/report_texts.h"

namespace {

const char *const kMeses[] = {"JANEIRO", "FEVEREIRO", "MARCO",    "ABRIL",   "MAIO",     "JUNHO",
                              "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

} // namespace

void fgPegaNomeMes(const QString &mes, QString &nome)
{
    for (int m = 1; m <= 12; ++m) {
        // Both spellings are compared as text, so "3" and "03" match but " 3" and "003" do not.
        const QString doisDigitos = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        if (mes == doisDigitos || (m <= 9 && mes == QString::number(m))) {
            nome = QString::fromLatin1(kMeses[m - 1]);
            return;
        }
    }
}

void fgRemoveQuebrasLinha(const QString &texto, QString &resultado)
{
    resultado = texto;
    resultado.remove(u'\r');
    resultado.remove(u'\n');
}
