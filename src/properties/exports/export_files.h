#pragma once
// The export files of the property search's result, one line per property in the order
// of the tree, in the Windows code page with CR LF:
//
//   GeraArquivoExcelSimplificado  address, type, owner and rent, each padded to its width
//   GeraArquivoExcel              a header line, then fourteen columns per property
//   GeraArquivoIptu               key, owner, address, IPTU inscription, tenant and state
//   GeraArquivoCsv                "velmaro.csv" in the folder chosen: a line per property
//                                 and one per photo shown on the web (GravaFotosCsv)
//
// Each asks for the file name, shows a progress dialog that can be cancelled and records
// event 50007. The file is written aside and put in place only when complete: a cancel or
// an error leaves the path as it was and tells the user; true only for a complete file
// (or an empty tree, which writes nothing).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QTreeWidget;
class clImovel;

// How a generation ended.
enum class ResultadoArquivo { Gerado, Vazio, Cancelado, Erro };
// Tells the user that a cancelled or failed generation left no file; nothing for the others.
void fgAvisaArquivoNaoGerado(ResultadoArquivo resultado, const QString &erro);

// The lines of each file for one property. A database error reaches the caller.
QString fgLinhaExcelSimplificado(const clImovel &imovel);
QString fgCabecalhoExcel();
QString fgLinhaExcel(const clImovel &imovel);
QString fgLinhaIptu(const clImovel &imovel);
QString fgLinhaCsv(const clImovel &imovel);
// The photo lines of the property for the CSV file.
QStringList GravaFotosCsv(int imoIsn);
// A CSV text field: in double quotes, an embedded quote doubled.
QString fgTextoCsv(const QString &texto);

// The common frame over a list of properties, to `caminho`: progress dialog with
// `mensagem`, the header line when given, the lines of each property, then event 50007
// with `historico` and the server date. An error is logged; `erro` receives its text.
ResultadoArquivo fgGeraArquivoImoveis(const QList<clImovel *> &imoveis, const QString &caminho,
                                      const QString &cabecalho, const QString &mensagem, const QString &historico,
                                      const std::function<QStringList(const clImovel &)> &linhas,
                                      QString *erro = nullptr);

// The CSV file's path for the name the user chose: "velmaro.csv" in its folder.
QString fgCaminhoArquivoCsv(const QString &escolhido);

// The four routines over the tree, asking for the file name (fgSolicitaNomeArquivo); the
// ...Em forms take the name already chosen.
bool GeraArquivoExcelSimplificado(const QTreeWidget *arvore);
bool GeraArquivoExcel(const QTreeWidget *arvore);
bool GeraArquivoIptu(const QTreeWidget *arvore);
bool GeraArquivoCsv(const QTreeWidget *arvore);
bool GeraArquivoExcelSimplificadoEm(const QTreeWidget *arvore, const QString &caminho);
bool GeraArquivoExcelEm(const QTreeWidget *arvore, const QString &caminho);
bool GeraArquivoIptuEm(const QTreeWidget *arvore, const QString &caminho);
bool GeraArquivoCsvEm(const QTreeWidget *arvore, const QString &caminho);
