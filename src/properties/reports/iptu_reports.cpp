/*
 * Lays out the IPTU lists and the list of rents to adjust for the properties of a search tree. The
 * constructors fix page, captions and detail cells; InicioRelatorio then turns the properties into
 * finished texts in m_linhas, which the cells read through member pointers. The database-style
 * lookups thus belong to building the rows, not to printing the cells. Model 3 has no layout of
 * its own: it replaces the item source of model 2 with lsvImoveis, which CarregaListaOrdenada must
 * fill first. The tree and the total come from the caller.
 */
#include "properties/reports/iptu_reports.h"

#include "core/accounts/receivable_queries.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/progress_dialog.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"
#include "properties/tree/result_tree.h"

#include <QTreeWidget>
#include <algorithm>
#include <stdexcept>

// --- IPTU model 1 ----------------------------------------------------------------------------

TfrmRelImoIPTU::TfrmRelImoIPTU()
{
    qrpRelatorio.title = QStringLiteral("Relatório de Imóveis por Nº de Inscrição de IPTU");
    const double largura = Largura();
    auto &cab = CabecalhoImoveis(24);
    cab.addLabel({0, 17, 40, 5}, QStringLiteral("CONTRATO ADM.")).font = Negrito();
    cab.addLabel({42, 17, 84, 5}, QStringLiteral("ENDEREÇO")).font = Negrito();
    cab.addLabel({128, 17, 28, 5}, QStringLiteral("INSCRIÇÃO")).font = Negrito();
    cab.addLabel({158, 17, 14, 5}, QStringLiteral("Pgto Adm.")).font = Negrito();
    cab.addLabel({173, 17, 17, 5}, QStringLiteral("Situação")).font = Negrito();
    cab.addLine({0, 23, largura, 0});
    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 5);
    // The cells are bound to m_linhas while it is still empty; InicioRelatorio fills it later.
    // Each x and width repeats those of the caption above, so a column has to be moved in both
    // places.
    d.addExpression({0, 0, 40, 5}, CampoLinha(m_linhas, &Linha::conta));
    d.addExpression({42, 0, 84, 5}, CampoLinha(m_linhas, &Linha::endereco));
    d.addExpression({128, 0, 28, 5}, CampoLinha(m_linhas, &Linha::inscricao));
    d.addExpression({158, 0, 14, 5}, CampoLinha(m_linhas, &Linha::pagamento));
    d.addExpression({173, 0, 17, 5}, CampoLinha(m_linhas, &Linha::situacao));
    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 7);
    s.addLine({0, 0.5, largura, 0});
    s.addLabel({0, 1, 55, 5}, QStringLiteral("TOTAL DE IMÓVEIS......:")).font = Negrito();
    // Reads the caller's TotalImoveis through this instead of counting m_linhas, so the value may
    // be set after construction.
    s.addExpression({56, 1, 30, 5}, [this] { return TotalImoveis; });
}

void TfrmRelImoIPTU::InicioRelatorio()
{
    MontaLinhas(m_linhas, [&](const clImovel &imovel) {
        Linha l;
        l.conta = fgPegaNomeContaImovel(imovel.Isn);
        l.endereco = fgLinhaImovelRelatorio(imovel, false);
        l.inscricao = imovel.InscricaoIptu;
        // Only the value 1 prints "SIM"; 0 and any other value print "NÃO".
        l.pagamento = imovel.IptuPagoAdm == 1 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
        l.situacao = fgSituacaoImovelIptu(imovel.Status);
        return l;
    });
}

// --- IPTU model 2 ----------------------------------------------------------------------------

TfrmRelImoIPTUMod2::TfrmRelImoIPTUMod2()
{
    qrpRelatorio.title = QStringLiteral("Relatório de IPTU - Modelo 2");
    // The columns reach 228 + 49 = 277 mm, more than the 210 mm of an upright A4 sheet.
    qrpRelatorio.orientation = QPageLayout::Landscape;
    const double largura = Largura();
    auto &cab = CabecalhoImoveis(29);
    cab.addLabel({0, 17, 130, 5}, QStringLiteral("PROPRIETÁRIO")).font = Negrito();
    cab.addLabel({132, 17, 130, 5}, QStringLiteral("INQUILINO")).font = Negrito();
    cab.addLabel({0, 22, 120, 5}, QStringLiteral("IMÓVEL")).font = Negrito();
    cab.addLabel({122, 22, 35, 5}, QStringLiteral("Fone Proprietario")).font = Negrito();
    cab.addLabel({159, 22, 35, 5}, QStringLiteral("Fone Inquilino")).font = Negrito();
    cab.addLabel({196, 22, 30, 5}, QStringLiteral("Situação")).font = Negrito();
    cab.addLabel({228, 22, 49, 5}, QStringLiteral("Inscrição")).font = Negrito();
    cab.addLine({0, 28, largura, 0});
    // The 10 mm hold two text rows of 5 mm per property: the names at y 0, the remaining data at y
    // 5, in the order of the captions at y 17 and y 22.
    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 10);
    d.addExpression({0, 0, 130, 5}, CampoLinha(m_linhas, &Linha::proprietario));
    d.addExpression({132, 0, 130, 5}, CampoLinha(m_linhas, &Linha::inquilino));
    d.addExpression({0, 5, 120, 5}, CampoLinha(m_linhas, &Linha::imovel));
    d.addExpression({122, 5, 35, 5}, CampoLinha(m_linhas, &Linha::foneProprietario));
    d.addExpression({159, 5, 35, 5}, CampoLinha(m_linhas, &Linha::foneInquilino));
    d.addExpression({196, 5, 30, 5}, CampoLinha(m_linhas, &Linha::situacao));
    d.addExpression({228, 5, 49, 5}, CampoLinha(m_linhas, &Linha::inscricao));
    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 7);
    s.addLine({0, 0.5, largura, 0});
    s.addLabel({0, 1, 55, 5}, QStringLiteral("TOTAL DE IMÓVEIS......:")).font = Negrito();
    s.addExpression({56, 1, 30, 5}, [this] { return TotalImoveis; });
}

// Pairs each property with its owner's name, in tree order. Being virtual, it lets InicioRelatorio
// serve the sorted model too, whose override returns lsvImoveis.
QVector<TfrmRelImoIPTUMod2::Item> TfrmRelImoIPTUMod2::Itens() const
{
    QVector<Item> itens;
    for (clImovel *imovel : fgImoveisArvore(ArvoreImoveis))
        itens << Item{fgPegaNomeProprietarioImovel(imovel->Isn, false), imovel};
    return itens;
}

// Rebuilds the rows from Itens(), so the order of that list is the print order. The rows are
// cleared first; otherwise a second run would append to those of the first.
void TfrmRelImoIPTUMod2::InicioRelatorio()
{
    m_linhas.clear();
    for (const Item &item : Itens()) {
        Linha l;
        l.proprietario = item.proprietario;
        // An item without a property still gets its line, with the owner's name alone and the
        // other cells empty.
        if (const clImovel *imovel = item.imovel) {
            const int isn = imovel->Isn;
            l.inquilino = fgPegaNomeInquilinoImovel(isn);
            l.imovel = fgLinhaImovelRelatorio(*imovel, false);
            // The phone takes two steps: from the property to the person, then from the person to
            // the number.
            l.foneProprietario = fgPegaTelefonePessoa(fgPegaProprietarioImovel(isn), 0);
            l.foneInquilino = fgPegaTelefonePessoa(fgPegaInquilinoImovel(isn), 0);
            l.situacao = fgSituacaoImovelIptu(imovel->Status);
            l.inscricao = imovel->InscricaoIptu;
        }
        m_linhas << l;
    }
    // The rows were just replaced, so the counter goes back to the first of them.
    Contador = 0;
}

// Drops the names and the pointers only; the property objects are not deleted here.
TfrmRelImoIPTUMod3::~TfrmRelImoIPTUMod3()
{
    lsvImoveis.clear();
}

// Decides at the first differing byte, without locale rules: capitals come before small letters,
// and accented letters after both. "ÁLVARO" (first byte 0xC1) therefore sorts after "ZECA" (0x5A).
int TfrmRelImoIPTUMod3::lsvImoveisCompare(const QString &a, const QString &b)
{
    const QByteArray x = a.toLatin1();
    const QByteArray y = b.toLatin1();
    const int n = std::min(x.size(), y.size());
    for (int i = 0; i < n; ++i) {
        // Compared as unsigned because, where char is signed, 0xC1 would be negative and sort
        // before the plain letters.
        const auto cx = static_cast<unsigned char>(x.at(i));
        const auto cy = static_cast<unsigned char>(y.at(i));
        if (cx != cy)
            return cx > cy ? 1 : -1;
    }
    // When the common part is equal the shorter name goes first: "ANA" and "ANABELA" agree on 3
    // bytes and give -1.
    return x.size() == y.size() ? 0 : (x.size() > y.size() ? 1 : -1);
}

// Call it, and check for true, before Prepara: Itens() hands out whatever lsvImoveis holds, which
// is nothing after a failure. The owner names are fetched once while loading, so the sort itself
// makes no lookups.
bool TfrmRelImoIPTUMod3::CarregaListaOrdenada()
{
    const QString mensagem = QStringLiteral("Ordenando imóveis em memória .. aguarde !!");
    lsvImoveis.clear();
    bool ok = true;
    try {
        const QList<clImovel *> imoveis = fgImoveisArvore(ArvoreImoveis);
        // The first test keeps a null tree from being dereferenced; a tree without top-level nodes
        // starts no progress bar.
        if (ArvoreImoveis && ArvoreImoveis->topLevelItemCount() > 0)
            fgIniciaBarraProgresso(int(imoveis.size()), 0, 0, mensagem);
        int passo = 0;
        for (clImovel *imovel : imoveis) {
            lsvImoveis << Item{fgPegaNomeProprietarioImovel(imovel->Isn, false), imovel};
            // A cancel becomes an exception so that it leaves by the same path as an error: list
            // emptied, entry logged, message shown, false returned. The step is raised before the
            // call, so three properties report 1, 2 and 3.
            if (!fgAtualizaBarraProgresso(++passo, mensagem))
                throw std::runtime_error("Operação cancelada pelo usuário");
        }
        // The sort is stable, so properties whose owners have the same name keep their tree order.
        std::stable_sort(lsvImoveis.begin(), lsvImoveis.end(), [](const Item &a, const Item &b) {
            return lsvImoveisCompare(a.proprietario, b.proprietario) < 0;
        });
    } catch (const std::exception &e) {
        ok = false;
        lsvImoveis.clear();
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando lista de imóveis para ordenação ") +
                   QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro carregando lista de imóveis para ordenação !!"), QStringLiteral("Erro !!"), 4);
    }
    // Placed after the catch so that success, cancel and error all close the bar.
    fgFechaBarraProgresso();
    return ok;
}

// --- Properties to expire or adjust ----------------------------------------------------------

TfrmRelImoReajuste::TfrmRelImoReajuste()
{
    qrpRelatorio.title = QStringLiteral("Relatório de Imóveis a Vencer / Reajustar");
    qrpRelatorio.orientation = QPageLayout::Landscape;
    const double largura = Largura();
    auto &cab = CabecalhoImoveis(29);
    cab.addLabel({0, 17, 130, 5}, QStringLiteral("Imóvel")).font = Negrito();
    cab.addLabel({132, 17, 70, 5}, QStringLiteral("Inquilino")).font = Negrito();
    cab.addLabel({204, 17, 73, 5}, QStringLiteral("Proprietário")).font = Negrito();
    // Left edges and captions of each property's second line. The detail cells at y 5 use the same
    // left edges, so a change here needs the same change there.
    const QPair<double, QString> colunas[] = {
        {0, QStringLiteral("Contrato")},        {104, QStringLiteral("Data Início")},
        {126, QStringLiteral("Data Término")},  {148, QStringLiteral("Data Reajuste")},
        {170, QStringLiteral("Valor aluguel")}, {196, QStringLiteral("Desconto")},
        {222, QStringLiteral("Índice")},        {248, QStringLiteral("Cotação")}};
    for (const auto &[x, texto] : colunas)
        cab.addLabel({x, 22, 24, 5}, texto).font = Negrito();
    cab.addLine({0, 28, largura, 0});
    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 10);
    d.addExpression({0, 0, 130, 5}, CampoLinha(m_linhas, &Linha::imovel));
    d.addExpression({132, 0, 70, 5}, CampoLinha(m_linhas, &Linha::inquilino));
    d.addExpression({204, 0, 73, 5}, CampoLinha(m_linhas, &Linha::proprietario));
    d.addExpression({0, 5, 102, 5}, CampoLinha(m_linhas, &Linha::contrato));
    d.addExpression({104, 5, 20, 5}, CampoLinha(m_linhas, &Linha::inicio));
    d.addExpression({126, 5, 20, 5}, CampoLinha(m_linhas, &Linha::termino));
    d.addExpression({148, 5, 20, 5}, CampoLinha(m_linhas, &Linha::reajuste));
    d.addExpression({170, 5, 22, 5}, CampoLinha(m_linhas, &Linha::aluguel), Qt::AlignRight | Qt::AlignVCenter);
    d.addExpression({196, 5, 22, 5}, CampoLinha(m_linhas, &Linha::desconto), Qt::AlignRight | Qt::AlignVCenter);
    d.addExpression({222, 5, 22, 5}, CampoLinha(m_linhas, &Linha::indice));
    d.addExpression({248, 5, 22, 5}, CampoLinha(m_linhas, &Linha::cotacao), Qt::AlignRight | Qt::AlignVCenter);
    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 7);
    s.addLine({0, 0.5, largura, 0});
    s.addLabel({0, 1, 45, 5}, QStringLiteral("Qtd. de Registros:")).font = Negrito();
    // The count printed is the caller's TotalImoveis, not the size of m_linhas.
    s.addExpression({46, 1, 30, 5}, [this] { return TotalImoveis; });
}

// Builds both printed lines of each property as text. The dates and amounts are formatted here, so
// the cells only place them.
void TfrmRelImoReajuste::InicioRelatorio()
{
    MontaLinhas(m_linhas, [&](const clImovel &imovel) {
        Linha l;
        const int isn = imovel.Isn;
        l.imovel = fgLinhaImovelRelatorio(imovel);
        l.inquilino = fgCortaTexto(fgPegaNomeInquilinoImovel(isn), 42);
        l.proprietario = fgCortaTexto(fgPegaNomeProprietarioImovel(isn, false), 38);
        l.contrato = fgDescreveContratoImovel(isn, true) + QStringLiteral(" (imovel: ") +
                     fgFormataZerosEsquerda(isn, 7) + QStringLiteral(")");
        l.inicio = fgDataRelatorio(fgPegaDataProrrogacaoImovel(isn));
        l.termino = fgDataRelatorio(fgPegaDataFimContratoImovel(isn));
        l.reajuste = fgDataRelatorio(imovel.ProximoReajuste);
        l.aluguel = fgMoedaRelatorio(AluguelAtual(imovel));
        // The period is used in this method only for the discount, so both dates must be set
        // before the rows are built; no property is left out here for falling outside it.
        l.desconto = fgMoedaRelatorio(fgPegaDescontoContrato(imovel.Contrato, false, DataIniReajuste, DataFimReajuste));
        // Looked up once, because both the index's abbreviation and its latest value depend on it.
        const int indice = fgPegaIndiceContrato(imovel.Contrato);
        l.indice = fgPegaSiglaIndice(indice);
        l.cotacao = fgMoedaRelatorio(fgPegaUltimoValorIndice(indice));
        return l;
    });
}
