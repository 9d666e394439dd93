/*
 * Builds a fixed-width property list in memory and writes it to disk in one go, behind a dialog
 * with a progress bar and a counter. GeraArquivoExportacao picks properties from the result tree,
 * has leBlocoExportacao read their rows in blocks of up to 200 keys, and passes each property to
 * escreveImovelExportacao, which appends its records to one LinhasExportacao. The run-wide lookups
 * in DadosRunExportacao must be filled before the first block, because their codes are bound in
 * its statements. The field functions pad or cut values to the widths that fix each position in a
 * record. A std::exception from a step ends the run, is logged and becomes a false result.
 */
#include "portals/export/property_export_file.h"

#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/portal_values.h"
#include "core/lookups/property_ad.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/node_operations.h"
#include "core/services/bound_key_lists.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/files/safe_writer.h"
#include "platform/text/cp1252.h"
#include "portals/progress/update_panel.h"
#include "properties/tree/result_tree.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace {

// Separators and blanks go, so "12.345-6" becomes "123456"; a text without digits gives an empty
// string, which the field functions then pad.
QString soDigitosExportacao(const QString &texto)
{
    QString s;
    for (const QChar c : texto)
        if (c.isDigit())
            s += c;
    return s;
}

// A record is one line of the file, so a break inside a value would split it. Nothing takes the
// break's place: "a", CR LF, "b" becomes "ab".
QString semQuebrasExportacao(QString texto)
{
    texto.remove(u'\r');
    texto.remove(u'\n');
    return texto;
}

// A highlight or detail text: line breaks removed, accents folded, 255 wide.
QString textoLongoExportacao(const QString &texto)
{
    // The width is applied last, so that it is measured on the text as it goes into the record.
    return fgCampoTextoExportacao(fgRemoveAcentos(semQuebrasExportacao(texto)), 255);
}

// Properties read per statement: the keys of a block travel as bound parameters.
constexpr int kImoveisPorBloco = 200;

// What the file needs of the whole run, read once: the descriptives of the three
// quantities, the export name of each property type met, the properties reserved now.
struct DadosRunExportacao
{
    // Zero stands for a quantity without a descriptive; quantidadeExportacao then writes "00"
    // without looking anything up.
    int dscQuartos = 0, dscSuites = 0, dscVagas = 0;
    QHash<int, QString> tiposExportacao;
    // Read once, so that the whole file reflects the reservations of a single moment.
    QSet<int> reservados;

    QString tipoExportacao(int timIsn)
    {
        // The type's name is looked up at its first use and kept for the run, an empty answer too,
        // so many properties of one type cost a single lookup.
        auto it = tiposExportacao.find(timIsn);
        if (it == tiposExportacao.end())
            it = tiposExportacao.insert(timIsn, fgPegaTipoImovelExportacao(timIsn));
        return it.value();
    }
};

// A property's row of TAB_IMO with its city, state and highlight.
struct ImovelExportacao
{
    // Both maps are keyed by column name and filled from the two lists in leBlocoExportacao. A
    // name absent from those lists reads back as an empty text or 0 without any error, so a new
    // column has to be added there before a record uses it.
    QHash<QString, QString> textos;
    QHash<QString, int> inteiros;
    Currency area, aluguel;
    QString cidade, uf, destaque;
};

// Filled by brace initialization in leBlocoExportacao, so the order of the members matters:
// number, description, name, then highlight.
struct FotoExportacao
{
    QString numero, descricao, nome;
    int destaque = 0;
};

// What a block of properties needs, read per block by the properties' keys.
struct DadosBlocoExportacao
{
    QHash<int, ImovelExportacao> imoveis;
    // The key 0 with a blank name marks a property without a main owner.
    QHash<int, QPair<int, QString>> donos;          // the main owner and its name
    QHash<int, QString> cpfDonos;                     // the main owner's CPF/CNPJ
    QHash<QPair<int, int>, QHash<int, int>> quantidades;   // (property, descriptive) -> type -> IMC_QTD
    // Holds entries only when the condominium's descriptive is configured and the property has
    // that characteristic.
    QHash<int, Currency> condominios;
    QHash<int, QList<FotoExportacao>> fotos;
};

// Opens a statement over the block's keys, which fill ":pImo0, :pImo1, ..." in place of
// "%1" in the text.
void abreBlocoExportacao(Query &q, const QString &texto, const QVector<int> &chaves)
{
    // Only parameter names go into the text; the key values are bound on the next line under the
    // same prefix and count, so the two calls must agree on both.
    q.sql(texto.arg(fgParametrosListaChaves(QStringLiteral("pImo"), int(chaves.size()))));
    fgAtribuiListaChaves(q, QStringLiteral("pImo"), chaves, int(chaves.size()));
}

// Reads everything the records of one block need, with one statement per kind of data instead of
// several per property. Each statement has its own scope, so its Query is gone before the next one
// starts. The caller gives at least one key, because a block starts at a property that enters the
// file. The result is a new structure, so nothing of an earlier block carries over.
DadosBlocoExportacao leBlocoExportacao(const QVector<int> &chaves, const DadosRunExportacao &run)
{
    DadosBlocoExportacao d;
    {
        Query q;
        // The left joins keep a property that has no city, state or highlight; with inner joins it
        // would be missing from the map and escreveImovelExportacao would throw. The _EXP aliases
        // keep the joined names apart from the columns of IMO.*.
        abreBlocoExportacao(q, QStringLiteral("Select IMO.*, LOC.LOC_NOM As LOC_NOM_EXP, EST.EST_SIG As EST_SIG_EXP, "
                                              "DTE.DTE_DES As DTE_DES_EXP From TAB_IMO IMO "
                                              "Left Join TAB_LOC LOC On (LOC.LOC_ISN = IMO.LOC_ISN) "
                                              "Left Join TAB_EST EST On (EST.EST_ISN = LOC.EST_ISN) "
                                              "Left Join TAB_DTE DTE On (DTE.DTE_ISN = IMO.DTE_ISN And IMO.DTE_ISN > 0) "
                                              "Where IMO.IMO_ISN In (%1)"),
                            chaves);
        q.open();
        const QStringList textos = {QStringLiteral("IMO_DES_LOG"), QStringLiteral("IMO_NUM_END"),
                                    QStringLiteral("IMO_DES_COM"), QStringLiteral("IMO_DES_BAI"),
                                    QStringLiteral("IMO_NUM_CEP"), QStringLiteral("IMO_COD_ESP"),
                                    QStringLiteral("IMO_DES_TXT_DEST"), QStringLiteral("IMO_DES_TXT_DEST_2"),
                                    QStringLiteral("IMO_DES_TXT_DET"), QStringLiteral("IMO_DES_TXT_DET_2")};
        const QStringList inteiros = {QStringLiteral("TIM_ISN"), QStringLiteral("IMO_TIP_DEST"),
                                      QStringLiteral("IMO_TIP_DEST_PRIM_PAG"), QStringLiteral("FIN_ISN"),
                                      QStringLiteral("IMO_TIP_USAR_TXT_DET")};
        for (; !q.eof(); q.next()) {
            ImovelExportacao i;
            for (const QString &n : textos)
                i.textos.insert(n, q.field(n).asString());
            for (const QString &n : inteiros)
                i.inteiros.insert(n, q.field(n).asInteger());
            i.area = q.field(QStringLiteral("IMO_VAL_ARE")).asCurrency();
            i.aluguel = q.field(QStringLiteral("IMO_VAL_ALU")).asCurrency();
            i.cidade = q.field(QStringLiteral("LOC_NOM_EXP")).asString();
            i.uf = q.field(QStringLiteral("EST_SIG_EXP")).asString();
            i.destaque = q.field(QStringLiteral("DTE_DES_EXP")).asString();
            d.imoveis.insert(q.field(QStringLiteral("IMO_ISN")).asInteger(), i);
        }
    }
    {
        // The owner with the greatest share (the first of equal ones), as the single
        // property's lookup chooses it.
        Query q;
        // The order by property lets the loop notice where the next one begins, and PCT_ISN
        // decides which of several equal shares comes first.
        abreBlocoExportacao(q, QStringLiteral("Select IMO.IMO_ISN, PCT.PES_ISN, PCT.PCT_PCT, PES.PES_NOM, "
                                              "PES.PES_NUM_CPF_CGC From TAB_IMO IMO "
                                              "Left Join TAB_CTA CTA On (CTA.CTA_ISN = IMO.CTA_ISN) "
                                              "Left Join TAB_PCT PCT On (PCT.CTA_ISN = CTA.CTA_ISN) "
                                              "Left Join TAB_PES PES On (PES.PES_ISN = PCT.PES_ISN) "
                                              "Where IMO.IMO_ISN In (%1) Order By IMO.IMO_ISN, PCT.PCT_ISN"),
                            chaves);
        q.open();
        int atual = 0;
        double maior = 0;
        for (; !q.eof(); q.next()) {
            const int imo = q.field(QStringLiteral("IMO_ISN")).asInteger();
            // The first row of a property resets the greatest share and stores the ownerless
            // default, which stays if no share is above zero.
            if (imo != atual) {
                atual = imo;
                maior = 0;
                d.donos.insert(imo, {0, QStringLiteral(" ")});
            }
            const double participacao = q.field(QStringLiteral("PCT_PCT")).asFloat();
            // Strictly greater, so an equal later share does not replace the earlier one: with
            // shares 30, 50 and 50 the second row wins. A share of 0 is not chosen.
            if (participacao > maior) {
                maior = participacao;
                const int pes = q.field(QStringLiteral("PES_ISN")).asInteger();
                // Name and CPF/CNPJ are replaced together, so both belong to the same person.
                d.donos[imo] = {pes, q.field(QStringLiteral("PES_NOM")).asString()};
                d.cpfDonos[imo] = q.field(QStringLiteral("PES_NUM_CPF_CGC")).asString();
            }
        }
    }
    // The size of this list must match the 3 used both for the pDsc parameters in the text and for
    // their binding.
    const QVector<int> descritivos{run.dscQuartos, run.dscSuites, run.dscVagas};
    {
        // The top-level characteristics of the three descriptives, the first value of each.
        Query q;
        abreBlocoExportacao(q, QStringLiteral("Select IMC.IMO_ISN, CAR.DSC_ISN, CAR.TIM_ISN, IMC.IMC_QTD From TAB_IMC IMC "
                                              "Inner Join TAB_CAR CAR On (CAR.CAR_ISN = IMC.CAR_ISN) "
                                              "Where IMC.IMO_ISN In (%1) And CAR.CAR_ISN_PAI Is Null And CAR.DSC_ISN In (")
                                   + fgParametrosListaChaves(QStringLiteral("pDsc"), 3)
                                   + QStringLiteral(") Order By IMC.IMO_ISN, IMC.IMC_ISN"),
                            chaves);
        fgAtribuiListaChaves(q, QStringLiteral("pDsc"), descritivos, 3);
        q.open();
        for (; !q.eof(); q.next()) {
            // The rows are kept per characteristic type, because the type of the property itself
            // is applied only when the record is written.
            auto &porTipo = d.quantidades[{q.field(QStringLiteral("IMO_ISN")).asInteger(),
                                           q.field(QStringLiteral("DSC_ISN")).asInteger()}];
            const int tim = q.field(QStringLiteral("TIM_ISN")).asInteger();
            // Rows come in IMC_ISN order and the first one stays: quantities 3 and then 2 for the
            // same property, descriptive and type leave 3.
            if (!porTipo.contains(tim))
                porTipo.insert(tim, q.field(QStringLiteral("IMC_QTD")).asInteger());
        }
    }
    // Without a configured descriptive the map stays empty, and escreveImovelExportacao makes the
    // same test before using it.
    if (gPr3CodDescValCondAgeIma > 0) {
        // IMC_VAL of the property's first characteristic of the condominium's descriptive.
        Query q;
        abreBlocoExportacao(q, QStringLiteral("Select IMC.IMO_ISN, IMC.IMC_VAL From TAB_IMC IMC "
                                              "Inner Join TAB_CAR CAR On CAR.CAR_ISN = IMC.CAR_ISN "
                                              "Where IMC.IMO_ISN In (%1) And CAR.DSC_ISN = :pDscIsn "
                                              "Order By IMC.IMO_ISN, IMC.IMC_ISN"),
                            chaves);
        q.param(QStringLiteral("pDscIsn")) = gPr3CodDescValCondAgeIma;
        q.open();
        for (; !q.eof(); q.next()) {
            const int imo = q.field(QStringLiteral("IMO_ISN")).asInteger();
            // The first characteristic counts even when its value is zero; later ones do not
            // replace it.
            if (!d.condominios.contains(imo))
                d.condominios.insert(imo, q.field(QStringLiteral("IMC_VAL")).asCurrency());
        }
    }
    {
        Query q;
        // This order becomes the order of the photo records; IMI_ISN settles photos that share a
        // number.
        abreBlocoExportacao(q, QStringLiteral("Select IMO_ISN, IMI_NUM, IMI_DES, IMI_NOM, IMI_TIP_DEST From TAB_IMI "
                                              "Where IMO_ISN In (%1) And IMI_TIP_EXIB = :pSim "
                                              "Order By IMO_ISN, IMI_NUM, IMI_ISN"),
                            chaves);
        q.param(QStringLiteral("pSim")) = 1;
        q.open();
        for (; !q.eof(); q.next())
            d.fotos[q.field(QStringLiteral("IMO_ISN")).asInteger()]
                << FotoExportacao{q.field(QStringLiteral("IMI_NUM")).asString(), q.field(QStringLiteral("IMI_DES")).asString(),
                                  q.field(QStringLiteral("IMI_NOM")).asString(),
                                  q.field(QStringLiteral("IMI_TIP_DEST")).asInteger()};
    }
    return d;
}

// The quantity of the descriptive, two digits; "00" without the descriptive or a value.
QString quantidadeExportacao(const DadosBlocoExportacao &d, int imoIsn, int dscIsn, int timIsn)
{
    // Starts at zero so that a missing descriptive, property or type ends in the same "00". A
    // quantity of 3 gives "03".
    int qtd = 0;
    if (dscIsn > 0) {
        const auto it = d.quantidades.constFind({imoIsn, dscIsn});
        if (it != d.quantidades.cend())
            qtd = it->value(timIsn, 0);
    }
    return fgCampoNumeroExportacao(QString::number(qtd), 2);
}

// The properties are counted apart from the lines, since one property produces several records and
// the closing record states both totals.
struct LinhasExportacao
{
    QStringList linhas;
    int imoveis = 0;
};

// Appends one property's records in a fixed order: 02, then 03 if highlighted, one 04, and one 05
// per photo. The property must belong to the block passed in. The run data is not const because
// tipoExportacao adds to its cache.
void escreveImovelExportacao(LinhasExportacao &saida, const clImovel &no, const DadosBlocoExportacao &d,
                             DadosRunExportacao &run)
{
    const int imoIsn = no.Isn;
    const auto achado = d.imoveis.constFind(imoIsn);
    // A property still in the tree but without a row in TAB_IMO ends the whole run, since the
    // exception is caught only in GeraArquivoExportacao, before the file is written.
    if (achado == d.imoveis.cend())
        throw std::runtime_error(QStringLiteral("Imóvel %1 não encontrado").arg(imoIsn).toStdString());
    const ImovelExportacao &imo = achado.value();
    const auto texto = [&imo](const char *c) { return imo.textos.value(QString::fromLatin1(c)); };
    const auto inteiro = [&imo](const char *c) { return imo.inteiros.value(QString::fromLatin1(c)); };
    const int timIsn = inteiro("TIM_ISN");

    const QPair<int, QString> dono = d.donos.value(imoIsn, {0, QStringLiteral(" ")});
    // The record has no separators: a field is found by the sum of the widths before it, so
    // changing a width or the order moves everything after it.
    QString r = QStringLiteral("02");
    r += fgCampoNumeroExportacao(QString::number(imoIsn), 7);
    // Without a main owner both this field and the name are blank. The digits are aligned left, so
    // an 11-digit number is followed by three blanks.
    r += fgCampoTextoExportacao(dono.first > 0 ? soDigitosExportacao(d.cpfDonos.value(imoIsn)) : QString(), 14);
    r += fgCampoTextoExportacao(dono.first > 0 ? dono.second : QString(), 40);
    r += fgCampoTextoExportacao(run.tipoExportacao(timIsn), 20);
    r += fgCampoTextoExportacao(texto("IMO_DES_LOG"), 40);
    // Trimmed first, because blanks would count towards the width and leave fewer zeros: "12 "
    // gives "0012". Letters are kept, so "12A" gives "012A".
    r += fgCampoNumeroExportacao(texto("IMO_NUM_END").trimmed(), 4);
    r += fgCampoTextoExportacao(texto("IMO_DES_COM"), 40);
    r += fgCampoTextoExportacao(texto("IMO_DES_BAI"), 40);
    r += fgCampoTextoExportacao(imo.cidade, 30);
    r += fgCampoTextoExportacao(imo.uf, 2);
    // The hyphen has to go before the field is cut to 8, or it would take a position and push out
    // the last digit.
    r += fgCampoNumeroExportacao(soDigitosExportacao(texto("IMO_NUM_CEP")), 8);
    r += fgCampoValorExportacao(imo.area, 9);
    r += fgCampoValorExportacao(imo.aluguel, 13);
    // This text comes from the tree's node, not from the block's rows.
    r += fgCampoTextoExportacao(semQuebrasExportacao(no.Observacao), 100);
    r += fgCampoSimNaoExportacao(run.reservados.contains(imoIsn) ? 1 : 0);
    r += fgCampoTextoExportacao(texto("IMO_COD_ESP"), 10);
    r += fgCampoSimNaoExportacao(inteiro("IMO_TIP_DEST"));
    r += fgCampoSimNaoExportacao(inteiro("IMO_TIP_DEST_PRIM_PAG"));
    r += fgCampoTextoExportacao(imo.destaque, 30);
    r += quantidadeExportacao(d, imoIsn, run.dscQuartos, timIsn);
    r += quantidadeExportacao(d, imoIsn, run.dscSuites, timIsn);
    r += quantidadeExportacao(d, imoIsn, run.dscVagas, timIsn);
    // A property without the characteristic gets the same default amount as a run without the
    // descriptive.
    r += fgCampoValorExportacao(gPr3CodDescValCondAgeIma > 0 ? d.condominios.value(imoIsn) : Currency(), 13);
    r += QString::number(inteiro("FIN_ISN")).left(1);
    r += QStringLiteral("1");
    // The fields up to here take 433 positions, and these blanks bring the record to 497.
    r += QString(64, u' ');
    saida.linhas << r;
    ++saida.imoveis;

    // Two texts of 255 after the type make 512 positions. Only the value 1 produces the record; a
    // property without highlight has none.
    if (inteiro("IMO_TIP_DEST") == 1)
        saida.linhas << QStringLiteral("03") + textoLongoExportacao(texto("IMO_DES_TXT_DEST"))
                            + textoLongoExportacao(texto("IMO_DES_TXT_DEST_2"));

    // The 04 record is written either way: from the property's own detail texts when it is set to
    // use them, otherwise from a text assembled out of its characteristics.
    if (inteiro("IMO_TIP_USAR_TXT_DET") == 1) {
        saida.linhas << QStringLiteral("04") + textoLongoExportacao(texto("IMO_DES_TXT_DET"))
                            + textoLongoExportacao(texto("IMO_DES_TXT_DET_2"));
    } else {
        QString caracs;
        fgMontaCaracsImovelInternet(imoIsn, caracs);
        // Cleaned before its length is tested, so the limit applies to the final text: 100
        // characters are padded to a record of 512, 300 give one of 302, and 600 are cut to 510
        // and give 512 again.
        caracs = fgRemoveAcentos(semQuebrasExportacao(caracs));
        // Up to 255 characters: padded and followed by 255 blanks; a longer text runs on
        // into the second part, which is not padded.
        if (caracs.size() <= 255)
            saida.linhas << QStringLiteral("04") + fgCampoTextoExportacao(caracs, 255) + QString(255, u' ');
        else
            saida.linhas << QStringLiteral("04") + caracs.left(510);
    }

    // A property without photos yields an empty list and no 05 record. The widths are 2 + 4 + 40 +
    // 30 + 1 = 77.
    for (const FotoExportacao &f : d.fotos.value(imoIsn))
        saida.linhas << QStringLiteral("05") + fgCampoNumeroExportacao(f.numero.trimmed(), 4)
                            + fgCampoTextoExportacao(f.descricao, 40) + fgCampoTextoExportacao(f.nome, 30)
                            + fgCampoSimNaoExportacao(f.destaque);
}

} // namespace

// The cut comes first because leftJustified only pads here. The result has exactly the given
// width: "Sol" at 5 becomes "Sol" and two blanks.
QString fgCampoTextoExportacao(const QString &texto, int largura)
{
    return texto.left(largura).leftJustified(largura, u' ');
}

// An empty text becomes all zeros. The content is not checked, so callers that need digits only
// must filter it first, as the postal code does.
QString fgCampoNumeroExportacao(const QString &texto, int largura)
{
    return texto.left(largura).rightJustified(largura, u'0');
}

// The value is rounded to two decimals and loses its separator: 1234.5 at width 13 goes through
// "1234.50" and "123450" to "0000000123450". A width of 9 leaves seven digits before the decimals,
// so it holds up to 9999999.99.
QString fgCampoValorExportacao(const Currency &valor, int largura)
{
    return fgCampoNumeroExportacao(soDigitosExportacao(valor.roundedHalfAway().toPlain(2)), largura);
}

// Other values than 1, such as 2 or -1, count as no.
QString fgCampoSimNaoExportacao(int valor)
{
    return valor == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

TfrmGeracaoDadosImoveisExportacao::TfrmGeracaoDadosImoveisExportacao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmGeracaoDadosImoveisExportacao"));
    setWindowTitle(QStringLiteral("Geração de dados de imóveis para exportação"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    imgFigura = fgFiguraAtualizacao(this, topo, QStyle::SP_FileDialogDetailedView);
    lbRegistros = new QLabel(QStringLiteral("Registros inseridos.....:"), this);
    lbRegistros->setObjectName(QStringLiteral("lbRegistros"));
    stxQtdReg = fgContadorAtualizacao(this, QStringLiteral("stxQtdReg"), QStringLiteral("000000000"));
    topo->addWidget(lbRegistros, 0, Qt::AlignVCenter);
    topo->addWidget(stxQtdReg, 0, Qt::AlignVCenter);
    topo->addStretch(1);
    v->addLayout(topo);
    // Has to come before the lines below: the progress bar and the buttons are null until this
    // call sets them.
    fgMontaPainelAtualizacao(this, v, QStringLiteral("&Fechar"), QStringLiteral("bbtFechar"),
                             {gagProgresso, lbMsg, bbtAtualizar, bbtCancelar, bbtFechar});
    gagProgresso->setValue(0);
    connect(bbtAtualizar, &QPushButton::clicked, this, &TfrmGeracaoDadosImoveisExportacao::bbtAtualizarClick);
    connect(bbtFechar, &QPushButton::clicked, this, &QDialog::close);
    setMinimumWidth(420);
}

// Runs the export once and tells the user how it ended; the reason of a failure is only in the
// log. GeraArquivoExportacao turns a std::exception into false, so the button and the flag are
// restored after such a failure too.
void TfrmGeracaoDadosImoveisExportacao::bbtAtualizarClick()
{
    // The export processes events while it runs, so this method could be entered again. The
    // disabled button stops clicks, and the flag also stops direct calls.
    if (m_rodando)
        return;
    m_rodando = true;
    bbtAtualizar->setEnabled(false);
    if (GeraArquivoExportacao())
        fgMostraMensagem(QStringLiteral("Processamento executado com sucesso !!"),
                         QStringLiteral("Final de processamento !"), 1);
    else
        fgMostraMensagem(QStringLiteral("Processamento não executado !!"), QStringLiteral("Atenção !!"), 4);
    bbtAtualizar->setEnabled(true);
    m_rodando = false;
}

// Collects every record in memory and opens the file only at the end. Failed checks are raised as
// exceptions, so they share one way out with errors from the database.
bool TfrmGeracaoDadosImoveisExportacao::GeraArquivoExportacao()
{
    gagProgresso->setValue(0);
    gagProgresso->show();
    lbMsg->show();
    try {
        // The folder is checked before any property is read, so a wrong setting fails at once.
        const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_OUT"), fgPegaDiretorioSaida());
        if (!pasta.ok())
            throw std::runtime_error(pasta.error.toStdString());
        const QString caminho = files::fileInFolder(pasta.path, NomeArquivo());
        if (caminho.isEmpty())
            throw std::runtime_error("A pasta de saída (PRM_DES_DIR_OUT) não está configurada.");

        // The header takes 2 + 14 + 40 + 8 + 4 + 1 = 69 positions. The company's number is filled
        // with blanks on the left, unlike the number fields, and the date is the server's, not the
        // workstation's.
        LinhasExportacao saida;
        saida.linhas << QStringLiteral("01") + soDigitosExportacao(gCnpjEmpresa).left(14).rightJustified(14, u' ')
                            + fgCampoTextoExportacao(gNomeAdministradora, 40)
                            + fgPegaDataServidor().toString(QStringLiteral("ddMMyyyy"))
                            + fgCampoTextoExportacao(gCodigoEmpresaExportacao, 4) + QStringLiteral("1");
        // At least 1, because a QProgressBar with a range of 0 to 0 shows a busy indicator instead
        // of progress.
        gagProgresso->setMaximum(std::max(QuantidadeImoveis, 1));
        lbMsg->setText(QStringLiteral("Gerando arquivo .. aguarde !!"));
        // Lets the message be painted before the first lookups hold up the event loop.
        QCoreApplication::processEvents();
        // The run's own lookups once; then the properties in blocks, each block's rows read
        // by their keys before its records are written.
        DadosRunExportacao run;
        // These three codes must be known before the first block, whose quantity statement binds
        // them.
        run.dscQuartos = fgPegaDescritivoCodigoExportacao(QStringLiteral("quarto"));
        run.dscSuites = fgPegaDescritivoCodigoExportacao(QStringLiteral("suite"));
        run.dscVagas = fgPegaDescritivoCodigoExportacao(QStringLiteral("vagas_garagem"));
        run.reservados = fgImoveisComReservaValida(fgMomentoReserva());
        // The file follows the order of this list. It holds pointers to the tree's nodes and
        // events are processed during the loop, so the tree must stay unchanged until the run
        // ends.
        const QList<clImovel *> imoveis = fgImoveisArvore(ArvoreImoveis);
        // The same test chooses the keys of a block and the properties written. If the two
        // differed, a property could be written without its rows and the run would fail.
        const auto entra = [](const clImovel *imovel) { return imovel->Status == 4 || imovel->Finalidade == 4; };
        DadosBlocoExportacao bloco;
        qsizetype lidoAte = 0;   // the properties whose block has been read
        for (qsizetype i = 0; i < imoveis.size(); ++i) {
            clImovel *imovel = imoveis.at(i);
            if (entra(imovel)) {
                // True when this property lies beyond the last block read, so reading happens only
                // when a property needs it.
                if (i >= lidoAte) {
                    QVector<int> chaves;
                    // Looks ahead from the current property until 200 keys are found or the list
                    // ends. If every second entry enters, starting at 0, the 200th key is at index
                    // 398 and lidoAte stops at 399; the next entering property, 400, starts a new
                    // block.
                    for (lidoAte = i; lidoAte < imoveis.size() && chaves.size() < kImoveisPorBloco; ++lidoAte)
                        if (entra(imoveis.at(lidoAte)))
                            chaves << imoveis.at(lidoAte)->Isn;
                    // Replaces the previous block, so only one block's rows are held at a time.
                    bloco = leBlocoExportacao(chaves, run);
                }
                escreveImovelExportacao(saida, *imovel, bloco, run);
                // Counts records, not properties, and includes the header: after a first property
                // with only 02 and 04 it shows 000000003.
                stxQtdReg->setText(QStringLiteral("%1").arg(saida.linhas.size(), 9, 10, QLatin1Char('0')));
            }
            // Skipped properties move the bar too, since the maximum is based on the whole tree.
            // The test stops it at the maximum if the tree holds more than the caller announced.
            if (gagProgresso->value() < gagProgresso->maximum())
                gagProgresso->setValue(gagProgresso->value() + 1);
            QCoreApplication::processEvents();
        }
        // The closing record is not yet in the list, hence the + 1 to count it. A header and one
        // property with 02 and 04 give 06, 000001 and 000004.
        saida.linhas << QStringLiteral("06") + QStringLiteral("%1").arg(saida.imoveis, 6, 10, QLatin1Char('0'))
                            + QStringLiteral("%1").arg(saida.linhas.size() + 1, 6, 10, QLatin1Char('0'));
        QByteArray bytes;
        for (const QString &linha : std::as_const(saida.linhas))
            bytes += toCp1252(linha) + "\r\n";
        // The three steps run in this order and stop at the first that fails, so the error text
        // belongs to that step. Without the commit the new content does not take the old file's
        // place.
        files::SafeWriter arquivo(caminho);
        if (!arquivo.open() || !arquivo.write(bytes) || !arquivo.commit())
            throw std::runtime_error(arquivo.errorString().toStdString());
        // Brings the counter up to date with the closing record, which the loop could not count.
        stxQtdReg->setText(QStringLiteral("%1").arg(saida.linhas.size(), 9, 10, QLatin1Char('0')));
        lbMsg->hide();
        return true;
    } catch (const std::exception &e) {
        // The messages built here went through toStdString, which gives UTF-8, so they are read
        // back as UTF-8 to keep their accents.
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando arquivo de imoveis para exportação .. ")
                   + QString::fromUtf8(e.what()));
    }
    // The failure path hides the message as well, so the dialog does not seem to be still working.
    lbMsg->hide();
    return false;
}
