#pragma once
// What the portal feed windows share: which properties of the search's tree go into a
// feed, the progress gauge's range, the property code, the money and number texts, the
// photo rows with their main-photo mark and the photo address of a template.

#include "platform/money/currency.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <span>

class QTreeWidget;
class clImovel;
struct FeedElement;

// A property goes into a feed when its status is 2, 3 or 4 and its rent is above zero.
bool fgImovelEntraFeed(const clImovel &imovel);
// The number of all nodes of the tree, children included (the gauge's maximum).
int fgContaNosArvoreFeed(const QTreeWidget *arvore);

// The template's text before the first "[", the file name, then the text after the first
// "]". A template without brackets gives the file name followed by the whole template.
QString MontaUrlFoto(const QString &modelo, const QString &nomeArquivo);

// The property code: the key zero-padded to nine digits; with the branch-initials switch
// on, the initials of the property's branch followed by the key, or "L" and the key for a
// property without a branch.
QString fgCodigoImovelFeed(int imoIsn, bool incluiSiglaFilial);

// "1.500,00": thousands ".", decimals ",", two decimals.
QString fgTextoMoedaFeed(Currency valor);
// "1234,5", "20": the shortest decimal text with ",".
QString fgTextoNumeroFeed(Currency valor);

// The street number zero-padded to `digitos` when it is a whole number; any other text
// ("12A", "S/N", empty) as stored, with one log line naming the property.
QString fgNumeroEnderecoFeed(int imoIsn, const QString &numero, int digitos);

struct FotoFeed
{
    QString nome;       // IMI_NOM
    int principal = 0;  // the main-photo mark
    int isn = 0;        // IMI_ISN
    QString legenda;    // IMI_DES
};
// The property's photos shown on the web (IMI_TIP_EXIB 1), highlighted first, then by
// number. The first gets its highlight mark when above 0, else 1; every later one its own
// mark. A database error reaches the caller.
QList<FotoFeed> fgFotosImovelFeed(int imoIsn);
// The same rows; when they cannot be read, the box "Erro atualizando foto do imóvel .. "
// and the error reaches the caller (the property fails).
QList<FotoFeed> fgFotosImovelFeedAvisando(int imoIsn);

// A stored value as written: a null text becomes an empty one, never the placeholder.
QString fgValorFeed(const QString &valor);
// Sets the text of the element's child of that name; a null value keeps its placeholder.
void fgDefineFilhoFeed(FeedElement *elemento, const char *nome, const QString &valor);
// One "Foto" per photo under the element's "Fotos" group (created at the first one):
// "NomeArquivo", "URLArquivo" from the template, "Alterada" 1 when asked, "Principal".
void fgAdicionaFotosFeed(FeedElement *elemento, const QList<FotoFeed> &fotos, const QString &modeloUrl,
                         bool marcaAlterada);

// The file of that name in the model's folder.
QString fgArquivoAoLadoModeloFeed(const QString &modelo, const QString &nome);

// The model of that name in the output folder (PRM_DES_DIR_OUT): empty when the folder is
// not set; why its path could not be mapped in *erro, emptied when it could.
QString fgModeloPastaSaidaFeed(const QString &nome, QString *erro);

// A type name against a plain ASCII name, without regard to case.
bool fgMesmoNomeFeed(const QString &nome, const char *outro);

// Appends the element `nome` with one child per name, each holding the one-blank
// placeholder; the names in `omitidos` are left out.
FeedElement *fgAdicionaElementoFeed(FeedElement *pai, const char *nome, std::span<const char *const> filhos,
                                    std::initializer_list<const char *> omitidos = {});

// A portal's type, sub-type, category and area of a property. A null text keeps the
// element's one-blank placeholder.
struct TiposImovelFeed
{
    QString tipo, subTipo, categoria, area;
};

// The children the feeds of the "Imovel" layout fill alike, in this order: the types, the
// city, the district `bairro` gives, street, number, complement, CEP, the prices (sale and
// season "0", the rent), both areas, the description and observation (the two highlight
// texts, up to 1000 characters) and the offer type ("2" when `destaque` is 1, else "1").
void fgDefineImovelPadraoFeed(FeedElement *e, const clImovel &imovel, const TiposImovelFeed &tipos,
                              QString (*bairro)(int imoIsn), int destaque);
