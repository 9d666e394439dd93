/*
 * Writes the properties of a search result tree to text files, as semicolon columns for a
 * spreadsheet, an IPTU list, or comma-separated property and photo records. An entry that takes
 * only the tree gets a path through comNomeArquivo and hands both to its "Em" counterpart. That
 * one pairs a row builder with fgGeraArquivoImoveis, the one place that opens, writes, commits or
 * discards the file, moves the progress bar and records the event. The outcome returns through
 * conclui, which shows any failure and reduces it to a bool.
 */
#include "properties/exports/export_files.h"

#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/file_prompt.h"
#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/nodes/node_classes.h"
#include "core/services/event_log.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/text/report_texts.h"
#include "platform/db/query.h"
#include "platform/files/safe_writer.h"
#include "platform/format/number_format.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messages.h"
#include "properties/tree/result_tree.h"

#include <QFileInfo>

#include <exception>
#include <stdexcept>

namespace {

const QString kDinheiro = QStringLiteral("#,##0.00");
const QString kHistoricoImoveis = QStringLiteral("Exportacao para excel de consulta de imóveis .. ");
const QString kProgresso = QStringLiteral("Gerando Arquivo ... Aguarde !!");

// Wraps the output-parameter call so that the cleaned text can be used inside an expression.
QString semQuebras(const QString &texto)
{
    QString r;
    fgRemoveQuebrasLinha(texto, r);
    return r;
}

// "None" gives an empty string, so the column stays in the row with nothing in it and the later
// columns keep their places.
QString data(const QDateTime &d)
{
    // The zero date (30/12/1899) and an invalid date are "none".
    if (!d.isValid() || d.date() <= QDate(1899, 12, 30))
        return {};
    return d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString dinheiroPonto(Currency valor)
{
    return formatCurr(kDinheiro, valor).replace(u',', u'.');
}

} // namespace

// Silent for Gerado and Vazio; erro is shown only with Erro, so a cancelled run needs no text.
void fgAvisaArquivoNaoGerado(ResultadoArquivo resultado, const QString &erro)
{
    if (resultado == ResultadoArquivo::Cancelado)
        ui::showMessage(QStringLiteral("Geração do arquivo cancelada. Nenhum arquivo foi gravado."),
                        QStringLiteral("Atenção !!"), ui::Icon::Warning);
    else if (resultado == ResultadoArquivo::Erro)
        ui::showMessage(QStringLiteral("Não foi possível gerar o arquivo. Nenhum arquivo foi gravado.\n") + erro,
                        QStringLiteral("Atenção !!"), ui::Icon::Error);
}

// The widths are minimums: leftJustified pads but does not cut, so a longer address stays whole
// and pushes the rest to the right. With nothing over its width a row has 200 + 40 + 60 + 30
// characters plus 3 separators, 333 in all.
QString fgLinhaExcelSimplificado(const clImovel &imovel)
{
    return QStringList{
        fgPegaEnderecoCompletoImovel(imovel.Isn).leftJustified(200, u' '),
        imovel.TipoImovel.leftJustified(40, u' '),
        fgPegaNomeProprietarioImovel(imovel.Isn, false).leftJustified(60, u' '),
        formatCurr(kDinheiro, fgPegaValorAluguelImovel(imovel.Isn)).leftJustified(30, u' '),
    }.join(u';');
}

// The 14 titles match the columns of fgLinhaExcel by position; a column added or moved in one must
// change in the other.
QString fgCabecalhoExcel()
{
    return QStringList{QStringLiteral("CÓDIGO"), QStringLiteral("TIPO DO IMOVEL"), QStringLiteral("ENDEREÇO"),
                       QStringLiteral("BAIRRO"), QStringLiteral("CIDADE"), QStringLiteral("ESTADO"),
                       QStringLiteral("ALUGUEL"), QStringLiteral("PROPRIETÁRIO"), QStringLiteral("INQUILINO"),
                       QStringLiteral("REAJUSTE"), QStringLiteral("ULTIMO PGTO"), QStringLiteral("SITUAÇÃO"),
                       QStringLiteral("INSC_IPTU"), QStringLiteral("TEXTO_DETALHE")}
        .join(u';');
}

QString fgLinhaExcel(const clImovel &imovel)
{
    // One server date serves both the current rent and the next adjustment, so a row is consistent
    // even if the day changes while it is built.
    const QDate hoje = fgPegaDataServidor();
    // The rent calculated for today comes first; only when it is zero does the rent held for the
    // property take its place.
    Currency aluguel = fgCalculaAluguelAtual(imovel.Isn, true, hoje);
    if (aluguel.isZero())
        aluguel = fgPegaValorAluguelImovel(imovel.Isn);
    // The detail text only for a highlighted property; its ";" would split the columns and
    // its line breaks the record.
    QString detalhe = QStringLiteral(" ");
    // TextoDestaque only decides whether the detail is written; its own text does not go into the
    // row. Without it the column holds a single space.
    if (!imovel.TextoDestaque.isEmpty()) {
        // The two parts are joined with nothing between them: "a;b" and "c" give "a,bc". The
        // copies are needed because replace changes the string in place and the property is const.
        detalhe = QString(imovel.TextoDetalhe).replace(u';', u',') + QString(imovel.TextoDetalhe2).replace(u';', u',');
        detalhe = semQuebras(detalhe);
    }
    return QStringList{
        QString::number(imovel.Isn),
        imovel.TipoImovelAbreviado,
        fgPegaEnderecoImovel(imovel.Isn, true),
        imovel.Bairro,
        fgPegaCidadeImovel(imovel.Isn),
        fgPegaUfImovel(imovel.Isn),
        formatCurr(kDinheiro, aluguel),
        fgPegaNomeProprietarioImovel(imovel.Isn, true),
        fgPegaNomeInquilinoImovel(imovel.Isn),
        data(fgCalculaProximoReajusteImovel(imovel.Isn, QDateTime(hoje, QTime(0, 0)))),
        data(fgPegaDataUltimoPagamento(imovel.Isn, fgPegaInquilinoImovel(imovel.Isn))),
        fgDescreveStatusImovel(imovel.Isn),
        imovel.InscricaoIptu.isEmpty() ? QStringLiteral(" ") : imovel.InscricaoIptu,
        detalhe,
    }.join(u';');
}

// The code is filled with zeros to nine digits, 123 becoming 000000123. Only the owner's name is
// padded after that, so the later columns are found by their separators and not by position.
QString fgLinhaIptu(const clImovel &imovel)
{
    return QStringList{
        QString::number(imovel.Isn).rightJustified(9, u'0'),
        fgRemoveAcentos(fgPegaNomeProprietarioImovel(imovel.Isn, false)).leftJustified(60, u' '),
        fgRemoveAcentos(fgPegaEnderecoImovel(imovel.Isn, true)),
        fgRemoveAcentos(fgPegaInscricaoIptuImovel(imovel.Isn)),
        fgRemoveAcentos(fgPegaNomeInquilinoImovel(imovel.Isn)),
        fgDescreveStatusImovel(imovel.Isn),
    }.join(u';');
}

// Doubles the quotes inside the text and then encloses it, so commas and quotes stay within one
// field: casa "A" becomes "casa ""A""". An empty text becomes a pair of quotes.
QString fgTextoCsv(const QString &texto)
{
    return u'"' + QString(texto).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString fgLinhaCsv(const clImovel &imovel)
{
    const int isn = imovel.Isn;
    const int tipo = imovel.Tipo;
    // Fields are joined with "," and numbers go unquoted, so a decimal comma would split the
    // column: 75,5 is written 75.5. The same area fills two consecutive columns.
    const QString area = currToStr(fgPegaAreaImovel(isn)).replace(u',', u'.');
    // The order of the 22 columns is the only thing that identifies them, since this file is
    // written without a header. Line breaks are taken out of the detail text to keep each property
    // on one line.
    return QStringList{
        QString::number(isn),
        fgTextoCsv(fgPegaFinalidadeImovel(isn)),
        fgTextoCsv(fgPegaDescricaoTipoImovel(tipo)),
        area,
        area,
        QString::number(fgPegaQtdCaracDsc(tipo, gPr3CodDescSteAgeIma, isn)),
        QString::number(fgPegaQtdCaracDsc(tipo, gPr3CodDescQtoAgeIma, isn)),
        fgPossuiCaracDsc(tipo, gPr3CodDescWcAgeIma, isn) == 1 ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(fgPegaQtdCaracDscTodas(tipo, gPr3CodDescVagasGarAgeIma, isn)),
        dinheiroPonto(Currency::fromUnits(fgPossuiCaracDsc(tipo, gPr3CodDescValCondAgeIma, isn))),
        dinheiroPonto(imovel.ValorAluguel),
        fgTextoCsv(semQuebras(imovel.TextoDetalhe + imovel.TextoDetalhe2)),
        QStringLiteral("V"),
        fgTextoCsv(fgPegaUfImovel(isn)),
        fgTextoCsv(fgPegaCidadeImovel(isn)),
        fgTextoCsv(fgPegaBairroImovel(isn)),
        fgTextoCsv(fgPegaNomeLogradouroImovel(isn)),
        fgTextoCsv(fgPegaNumeroEnderecoImovel(isn)),
        fgTextoCsv(fgPegaComplementoImovel(isn)),
        fgTextoCsv(fgPegaCepImovel(isn)),
        fgTextoCsv(QString()),
        imovel.Destaque == 1 ? QStringLiteral("V") : QStringLiteral("F"),
    }.join(u',');
}

// One row per photo with imi_tip_exib = 1, in imi_num order, the number padded to three digits (7
// becomes 007). A property with no such photo gives an empty list and adds nothing after its own
// row.
QStringList GravaFotosCsv(int imoIsn)
{
    QStringList linhas;
    Query q;
    q.sql(QStringLiteral(" Select * from tab_imi where imi_tip_exib = 1 and imo_isn = :pImoIsn order by imi_num"));
    q.param(QStringLiteral("pImoIsn")) = imoIsn;
    q.open();
    for (; !q.eof(); q.next())
        linhas << QStringList{QStringLiteral("4"),
                              QString::number(q.field(QStringLiteral("IMI_NUM")).asInteger()).rightJustified(3, u'0'),
                              fgTextoCsv(q.field(QStringLiteral("IMI_NOM")).asString().toLower()),
                              q.field(QStringLiteral("IMI_TIP_DEST")).asInteger() == 1 ? QStringLiteral("1")
                                                                                              : QStringLiteral("0"),
                              fgTextoCsv(q.field(QStringLiteral("IMI_DES")).asString())}
                      .join(u',');
    return linhas;
}

// The linhas callback returns the lines of one property, so the same loop serves layouts with one
// or several lines each. The list must hold no null pointer, as each one is dereferenced.
ResultadoArquivo fgGeraArquivoImoveis(const QList<clImovel *> &imoveis, const QString &caminho,
                                      const QString &cabecalho, const QString &mensagem, const QString &historico,
                                      const std::function<QStringList(const clImovel &)> &linhas, QString *erro)
{
    // Leaves before the writer and the progress bar exist, so an empty list produces no file,
    // event or message.
    if (imoveis.isEmpty())
        return ResultadoArquivo::Vazio;
    // Declared outside the try so that the catch block can still discard it.
    files::SafeWriter arquivo(caminho);
    try {
        fgIniciaBarraProgresso(static_cast<int>(imoveis.size()), 0, 0, QStringLiteral("Gerando Arquivo..Aguarde !!"));
        // A failed write becomes an exception, which takes it out of both loops to the single
        // catch below.
        const auto escreve = [&](const QString &linha) {
            if (!arquivo.write(toCp1252(linha + QStringLiteral("\r\n"))))
                throw std::runtime_error(arquivo.errorString().toStdString());
        };
        if (!arquivo.open())
            throw std::runtime_error(arquivo.errorString().toStdString());
        if (!cabecalho.isEmpty())
            escreve(cabecalho);
        int gravados = 0;
        for (const clImovel *imovel : imoveis) {
            for (const QString &linha : linhas(*imovel))
                escreve(linha);
            // Counts properties, not lines, to match the total given to the progress bar.
            ++gravados;
            // False means the user cancelled. This is also checked after the last property, so a
            // cancel there still discards the file.
            if (!fgAtualizaBarraProgresso(gravados, mensagem)) {
                arquivo.discard();
                fgFechaBarraProgresso();
                return ResultadoArquivo::Cancelado;
            }
        }
        if (!arquivo.commit())
            throw std::runtime_error(arquivo.errorString().toStdString());
        // Recorded only after the commit, so a cancelled run or a failed write leaves no event.
        fgGravaEvento(50007, historico + fgPegaDataServidor().toString(QStringLiteral("dd/MM/yyyy")), gPesIsnUsuario, 0,
                      0, 0);
        fgFechaBarraProgresso();
        return ResultadoArquivo::Gerado;
    } catch (const std::exception &e) {
        arquivo.discard();
        fgFechaBarraProgresso();
        // toStdString produced UTF-8 above, so the text is read back the same way to keep its
        // accents.
        const QString texto = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + u' ' + texto);
        // The caller may pass null when it does not want the text; the log receives it either way.
        if (erro)
            *erro = texto;
        return ResultadoArquivo::Erro;
    }
}

// Only the folder of the chosen path counts, as the file name is fixed. Picking a.txt or b.txt in
// one folder leads to the same file.
QString fgCaminhoArquivoCsv(const QString &escolhido)
{
    return QFileInfo(escolhido).absolutePath() + QStringLiteral("/velmaro.csv");
}

namespace {

using Gerador = bool (*)(const QTreeWidget *, const QString &);

// An empty tree returns true before the user is asked for a name. An empty path, as when no name
// is given, returns false without a message.
bool comNomeArquivo(const QTreeWidget *arvore, Gerador gera)
{
    if (fgImoveisArvore(arvore).isEmpty())
        return true;
    const QString caminho = fgSolicitaNomeArquivo();
    if (caminho.isEmpty())
        return false;
    return gera(arvore, caminho);
}

// Vazio counts as success, in line with comNomeArquivo.
bool conclui(ResultadoArquivo resultado, const QString &erro)
{
    fgAvisaArquivoNaoGerado(resultado, erro);
    return resultado == ResultadoArquivo::Gerado || resultado == ResultadoArquivo::Vazio;
}

} // namespace

bool GeraArquivoExcelSimplificadoEm(const QTreeWidget *arvore, const QString &caminho)
{
    QString erro;
    // The call fills erro, so its result is kept first and conclui runs in a separate statement.
    const auto r = fgGeraArquivoImoveis(fgImoveisArvore(arvore), caminho, QString(), kProgresso, kHistoricoImoveis,
                                        [](const clImovel &i) { return QStringList{fgLinhaExcelSimplificado(i)}; }, &erro);
    return conclui(r, erro);
}

bool GeraArquivoExcelEm(const QTreeWidget *arvore, const QString &caminho)
{
    QString erro;
    const auto r = fgGeraArquivoImoveis(fgImoveisArvore(arvore), caminho, fgCabecalhoExcel(), kProgresso,
                                        kHistoricoImoveis, [](const clImovel &i) { return QStringList{fgLinhaExcel(i)}; },
                                        &erro);
    return conclui(r, erro);
}

bool GeraArquivoIptuEm(const QTreeWidget *arvore, const QString &caminho)
{
    QString erro;
    // The empty header argument means the first line is already a property.
    const auto r = fgGeraArquivoImoveis(
        fgImoveisArvore(arvore), caminho, QString(),
        QStringLiteral("Gerando Arquivo texto com dados de iptu ... Aguarde !!"),
        QStringLiteral("Exportacao para excel de dados de iptu de imoveis .. "),
        [](const clImovel &i) { return QStringList{fgLinhaIptu(i)}; }, &erro);
    return conclui(r, erro);
}

bool GeraArquivoCsvEm(const QTreeWidget *arvore, const QString &caminho)
{
    QString erro;
    // Each property row is followed directly by its own photo rows: a property with three photos
    // gives four lines but one progress step.
    const auto r = fgGeraArquivoImoveis(fgImoveisArvore(arvore), fgCaminhoArquivoCsv(caminho), QString(), kProgresso,
                                        kHistoricoImoveis,
                                        [](const clImovel &i) { return QStringList{fgLinhaCsv(i)} + GravaFotosCsv(i.Isn); },
                                        &erro);
    return conclui(r, erro);
}

bool GeraArquivoExcelSimplificado(const QTreeWidget *arvore)
{
    return comNomeArquivo(arvore, GeraArquivoExcelSimplificadoEm);
}

bool GeraArquivoExcel(const QTreeWidget *arvore)
{
    return comNomeArquivo(arvore, GeraArquivoExcelEm);
}

bool GeraArquivoIptu(const QTreeWidget *arvore)
{
    return comNomeArquivo(arvore, GeraArquivoIptuEm);
}

// The name chosen here supplies only the folder, through fgCaminhoArquivoCsv.
bool GeraArquivoCsv(const QTreeWidget *arvore)
{
    return comNomeArquivo(arvore, GeraArquivoCsvEm);
}
