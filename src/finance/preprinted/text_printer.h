#pragma once
// The text printer of the pre-printed forms: the texts of one page, each at its line and
// shifted to its column, sent to the matrix printer. Each text ends with a carriage return
// and no line feed, so the texts of one line overprint one another; each line ends with
// eleven blanks and a line feed; there is no form feed.
//
//   TImprime imp(pre.PRE_QTD_LIN);
//   imp.AdicionaTexto(texto, linha, coluna, larguraLinha, aDireita, QStringLiteral(" "), largura, true);
//   const bool ok = imp.ImprimeTextos();   // failures were shown and logged

#include "platform/print/line_printer.h"

#include <QString>

#include <memory>
#include <vector>

class TTextoImp
{
public:
    QString Texto;
    int Linha = 0;
};

class TImprime
{
public:
    explicit TImprime(int quantidadeLinhas);

    int QuantidadeLinhas = 0;
    std::vector<std::unique_ptr<TTextoImp>> Textos;

    // Adds the text at the line. Formatted: a text in column 1 (0 counts as 1) is kept as it
    // is; further right a right-aligned text is first padded in front to width + 1, then
    // the text is shifted by column - 1 blanks and filled on the right with `preenchimento`
    // until it is at least the line width long.
    void AdicionaTexto(const QString &texto, int linha, int coluna, int larguraLinha, bool alinhaDireita,
                       const QString &preenchimento, int largura, bool formatado);
    // Writes the page to the port of the parameter PR2_DES_PORT_IMP_MAT (opened once for the
    // page). True when every text and line end was written.
    bool ImprimeTextos();
    // The same to the target given.
    bool ImprimeTextos(const print::Target &destino, print::CodePage pagina);
};
