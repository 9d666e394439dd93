/*
 * Collects the texts of one page and sends them line by line to a printer port. AdicionaTexto
 * stores each text already padded and shifted. ImprimeTextos then walks the page's lines, writes
 * the texts stored for each and closes the port. A failed write is shown and logged where it
 * happens, then thrown, so both overloads report the outcome as a bool.
 */
#include "finance/preprinted/text_printer.h"

#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"

namespace {

const QString kSemTextos = QStringLiteral("Não existem textos a serem impressos !!");

// Thrown inside ImprimeTextos once the write's own message has been shown and logged.
struct FalhaImpressaoTexto
{
    QString erro;
};

} // namespace

TImprime::TImprime(int quantidadeLinhas) : QuantidadeLinhas(quantidadeLinhas) {}

void TImprime::AdicionaTexto(const QString &texto, int linha, int coluna, int larguraLinha, bool alinhaDireita,
                             const QString &preenchimento, int largura, bool formatado)
{
    QString t = texto;
    if (formatado) {
        const int col = coluna < 1 ? 1 : coluna;
        // With column 5, width 6 and a right-aligned "12,50", the text grows from 5 to 7
        // characters and gets 4 blanks in front, 11 in all.
        if (col > 1) {
            if (alinhaDireita)
                while (t.size() <= largura)
                    t.prepend(u' ');
            t.prepend(QString(col - 1, u' '));
            // An empty filler would never lengthen the text and the loop below would not end. A
            // filler of several characters can pass the line width.
            if (!preenchimento.isEmpty())
                while (t.size() < larguraLinha)
                    t += preenchimento;
        }
    }
    auto novo = std::make_unique<TTextoImp>();
    novo->Texto = t;
    novo->Linha = linha;
    Textos.push_back(std::move(novo));
}

bool TImprime::ImprimeTextos()
{
    return ImprimeTextos(print::targetForPort(QStringLiteral("PR2_DES_PORT_IMP_MAT"), gPr2DesPortImpMat),
                         print::configuredCodePage());
}

bool TImprime::ImprimeTextos(const print::Target &destino, print::CodePage pagina)
{
    QString erro;
    try {
        // An empty page is refused before the port is opened.
        if (Textos.empty())
            throw FalhaImpressaoTexto{kSemTextos};
        // The port is opened once for the page and closed after it, also after an error.
        print::LinePrinter porta(destino, pagina);
        const QString fimLinha = QString(11, u' ') + u'\n';
        for (int linha = 1; linha <= QuantidadeLinhas; ++linha) {
            // Texts go out in the order they were added, whatever order their lines have. One
            // whose line lies outside 1 to QuantidadeLinhas matches no pass and is not printed.
            for (const auto &texto : Textos) {
                if (texto->Linha != linha)
                    continue;
                QString motivo;
                if (!porta.write(fgRemoveAcentos(texto->Texto) + u'\r', &motivo)) {
                    const QString msg = QStringLiteral("Verifique se a impressao está em linha !! ") + motivo
                                        + QStringLiteral(" .. Erro imprimindo texto \"..") + texto->Texto
                                        + QStringLiteral("..\"");
                    fgMostraMensagem(msg, QStringLiteral("Erro"), 3);
                    fgGravaLog(fgCarimbo() + msg);
                    throw FalhaImpressaoTexto{msg};
                }
            }
            QString motivo;
            if (!porta.write(fimLinha, &motivo)) {
                const QString msg = QStringLiteral("Verifique se a impressao está em linha !!") + motivo
                                    + QStringLiteral(" Erro imprimindo espaços... ");
                fgMostraMensagem(msg, QStringLiteral("Erro !!"), 3);
                fgGravaLog(fgCarimbo() + msg);
                throw FalhaImpressaoTexto{msg};
            }
        }
        QString motivo;
        // Closing can fail too, and true is returned only after it succeeds.
        if (!porta.close(&motivo)) {
            const QString msg = QStringLiteral("Verifique se a impressao está em linha !!") + motivo
                                + QStringLiteral(" Erro imprimindo espaços... ");
            fgMostraMensagem(msg, QStringLiteral("Erro !!"), 3);
            fgGravaLog(fgCarimbo() + msg);
            throw FalhaImpressaoTexto{msg};
        }
        return true;
    } catch (const FalhaImpressaoTexto &f) {
        erro = f.erro;
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    fgMostraMensagem(erro, QStringLiteral("Erro !!"), 3);
    fgGravaLog(fgCarimbo() + u' ' + erro);
    return false;
}
