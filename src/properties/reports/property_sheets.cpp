/*
 * Builds the property sheets block by block from the search result and the general tree of
 * characteristics. For each record, prepara moves QR_LOC, sets up a new reader for that property,
 * and then calls cabecalho and caracteristicas, which read the current record and m_leitor instead
 * of taking them as arguments. The observation box follows when asked for. Afterwards the record
 * position is restored and the blocks are bound to the report. The m_modelo3 flag, fixed at
 * construction, selects the shorter variant throughout.
 */
#include "properties/reports/property_sheets.h"

#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_characteristics.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/duplicate_checks.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/money/currency.h"

#include <QTreeWidgetItem>

namespace {

// The order matters: cabecalho picks these names by position, 0 to 2, for its boxes. The same list
// keeps them out of the numbered lines, where the match with the node's text is exact, accents and
// capitals included.
const QStringList &caracsDoCabecalhoFicha()
{
    static const QStringList nomes = {QStringLiteral("PROXIMIDADES"), QStringLiteral("LINHA DE ONIBUS"),
                                      QStringLiteral("OBSERVAÇOES")};
    return nomes;
}

// One labelled box of the sheet's header: the spaced caption over the value.
void caixaFicha(Bloco &b, double x, double y, double largura, const QString &rotulo, const QString &valor)
{
    b.texto({x, y, largura, 4}, rotulo, RelatorioBlocos::fonte(6, true));
    b.texto({x + 1, y + 4, largura - 2, 5}, valor);
    b.linha({x, y + 9.5, largura - 1, 0});
}

Currency moedaFicha(const QVariant &v)
{
    // Both a null field and a text that does not parse as money give zero.
    return v.isNull() ? Currency() : Currency::parse(v.toString()).value_or(Currency());
}

} // namespace

TfrmRelFichaArvore::TfrmRelFichaArvore() = default;
TfrmRelFichaArvore::TfrmRelFichaArvore(bool modelo3) : m_modelo3(modelo3) {}
TfrmRelFichaArvore::~TfrmRelFichaArvore() = default;

void TfrmRelFichaArvore::cabecalho(RelatorioBlocos &r)
{
    const int imoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
    const double w = r.largura();
    // Without this option the complete sheet still draws the owner and telephone boxes, but leaves
    // them empty. Model 3 has no such boxes at all.
    const bool dono = ImprimeProprietario && !m_modelo3;
    // A starting height only; the last line of this method replaces it with the height really
    // used.
    Bloco &b = r.novoBloco(m_modelo3 ? 78 : 98, true);
    if (!m_logo.picture.isNull())
        b.imagem({0, 0, 30, 15}, m_logo.picture, m_logo.stretch);
    b.texto({32, 2, w - 32, 10}, QStringLiteral("F  I  C  H  A   D  E   I  M  Ó  V  E  L"), RelatorioBlocos::fonte(14, true),
            Qt::AlignCenter);
    // y runs down the header, 10 mm for each row of boxes, and a row left out takes no space.
    double y = 17;
    caixaFicha(b, 0, y, 50, QStringLiteral("T I P O   D O   I M Ó V E L"), QR_LOC->text(QStringLiteral("TIM_DES")));
    caixaFicha(b, 50, y, w - 50, QStringLiteral("E N D E R E Ç O"), fgPegaEnderecoImovel(imoIsn, true));
    y += 10;
    caixaFicha(b, 0, y, 50, QStringLiteral("C Ó D I G O"),
               gUsaCodigoEspecialImovel ? fgPegaCodigoEspecialImovel(imoIsn) : fgFormataZerosEsquerda(imoIsn, 6));
    caixaFicha(b, 50, y, 70, QStringLiteral("B A I R R O"), QR_LOC->text(QStringLiteral("IMO_DES_BAI")));
    caixaFicha(b, 120, y, w - 120, QStringLiteral("F I N A L I D A D E"), fgPegaFinalidadeImovel(imoIsn));
    y += 10;
    // Model 3 looks the area up by property key, while the complete sheet takes it from the
    // current record of the search.
    const Currency area = m_modelo3 ? fgPegaAreaImovel(imoIsn) : moedaFicha(QR_LOC->value(QStringLiteral("IMO_VAL_ARE")));
    caixaFicha(b, 0, y, 50, QStringLiteral("V A L O R  A L U G U E L "),
               formatCurr(QStringLiteral("#,###,##0.00"), fgPegaValorAluguelImovel(imoIsn)));
    caixaFicha(b, 50, y, 50, QStringLiteral("V A L O R  V E N D A"),
               formatCurr(QStringLiteral("#,###,##0.00"), fgPegaValorVendaImovel(imoIsn)));
    caixaFicha(b, 100, y, 35, QStringLiteral("Á R E A (M2)"), currToStr(area));
    caixaFicha(b, 135, y, w - 135, QStringLiteral("C H A V E S"), fgPegaSituacaoChaveImovel(imoIsn));
    y += 10;
    caixaFicha(b, 0, y, w, QStringLiteral("P R O X I M I D A D E S"), fgPegaCaracImovelDescritivo(imoIsn, caracsDoCabecalhoFicha()[0]));
    y += 10;
    if (!m_modelo3) {
        caixaFicha(b, 0, y, w, QStringLiteral("L I N H A  D E  Ô N I B U S"),
                   fgPegaCaracImovelDescritivo(imoIsn, caracsDoCabecalhoFicha()[1]));
        y += 10;
    }
    caixaFicha(b, 0, y, w, QStringLiteral("OBSERVAÇÕES"), fgPegaCaracImovelDescritivo(imoIsn, caracsDoCabecalhoFicha()[2]));
    y += 10;
    if (!m_modelo3) {
        caixaFicha(b, 0, y, 100, QStringLiteral("P R O P R I E T Á R I O"),
                   dono ? fgPegaNomeProprietarioImovel(imoIsn, true) : QString());
        caixaFicha(b, 100, y, 45, QStringLiteral("T E L E F O N E"), dono ? fgPegaTelefoneProprietarioImovel(imoIsn, true) : QString());
        caixaFicha(b, 145, y, w - 145, QStringLiteral("T E L E F O N E"),
                   dono ? fgPegaCelularProprietarioImovel(imoIsn, true) : QString());
        y += 10;
    }
    b.texto({0, y + 2, w, 6}, QStringLiteral("D A D O S    D O   I M Ó V E L"), RelatorioBlocos::fonte(10, true), Qt::AlignCenter);
    b.linha({0, y + 8.5, w, 0});
    // The complete sheet has seven rows of boxes, so y ends at 17 + 70 = 87 and the block is 97 mm
    // high. Model 3 has five rows and comes to 77 mm.
    b.altura = y + 10;
}

// Adds one 5 mm line as a block of its own. `contador` belongs to the caller and advances with
// each main line, even in model 3 where it is not printed; sub-lines neither show nor use up a
// number.
void TfrmRelFichaArvore::linha(RelatorioBlocos &r, int &contador, const QString &nome, const QString &valor, bool regra, bool sub)
{
    const double w = r.largura();
    Bloco &b = r.novoBloco(5);
    if (!m_modelo3 && !sub)
        b.texto({0, 0, 10, 5}, QStringLiteral("%1").arg(contador, 3, 10, QLatin1Char('0')));
    // Sub-lines are indented to 18 mm. The name always ends at 86 mm, so the values line up at 87
    // mm on both levels.
    const double x = sub ? 18 : 11;
    if (!nome.isEmpty())
        b.texto({x, 0, 86 - x, 5}, nome);
    b.texto({87, 0, w - 87, 5}, valor);
    if (regra)
        b.linha({0, 4.9, w, 0});
    if (!sub)
        ++contador;
}

void TfrmRelFichaArvore::caracteristicas(RelatorioBlocos &r)
{
    QTreeWidgetItem *tipo = fgNoTipoArvoreGeral(QR_LOC->value(QStringLiteral("TIM_ISN")).toInt());
    // A type with no node in the general tree gives a sheet without characteristic lines; the
    // header is already laid out by then.
    if (!tipo)
        return;
    int contador = 1;
    for (QTreeWidgetItem *no : fgFilhosOrdenadosCarac(tipo)) {
        const int carIsn = fgChaveNoCarac(no);
        const int carTip = fgTipoNoCarac(no);
        // The node's text is the characteristic's descriptive: those three are in the header.
        if (caracsDoCabecalhoFicha().contains(no->text(0)))
            continue;
        // Skipping before `linha` is called keeps the printed numbers without gaps.
        if (OmiteNaoPreenchidas && !m_leitor.VerificaPreenchimento(carIsn, carTip))
            continue;
        const LeitorCaracteristicas::Valor v = m_leitor.PreencheCaracteristica(carIsn, 0, 1);
        // The name goes on the first line only and the rule under the last. Each line takes its
        // own number: a value of three lines starting at 4 prints 004, 005 and 006.
        for (int i = 0; i < v.linhas.size(); ++i)
            linha(r, contador, i == 0 ? v.nome : QString(), v.linhas[i], i + 1 == v.linhas.size(), false);
        const QVector<QTreeWidgetItem *> subs = fgFilhosOrdenadosCarac(no);
        if (subs.isEmpty())
            continue;
        // Prints one sub-characteristic for a given unit; unit 0 is used when the parent is not
        // repeated by quantity. The test for filled values looks at that same unit, so a
        // sub-characteristic may print for unit 1 and be left out for unit 2.
        const auto imprimeSub = [&](QTreeWidgetItem *sub, int unidade) {
            if (OmiteNaoPreenchidas && !m_leitor.VerificaPreenchimento(fgChaveNoCarac(sub), fgTipoNoCarac(sub), unidade))
                return;
            const LeitorCaracteristicas::Valor s = m_leitor.PreencheCaracteristica(fgChaveNoCarac(sub), unidade, 2);
            for (int i = 0; i < s.linhas.size(); ++i)
                linha(r, contador, i == 0 ? s.nome : QString(), s.linhas[i], i + 1 == s.linhas.size(), true);
        };
        // A quantity of 2 prints "name - 01" and its sub-characteristics, then "name - 02" and the
        // same ones read for unit 2. A quantity of zero takes the other branch and prints them
        // once.
        if (carTip == codes::tipo_caracteristica::Quantidade && v.quantidade > 0 && fgPossuiSubCaracs(carIsn)) {
            for (int u = 1; u <= v.quantidade; ++u) {
                linha(r, contador, v.nome + QStringLiteral(" - ") + QStringLiteral("%1").arg(u, 2, 10, QLatin1Char('0')),
                      QString(), false, true);
                for (QTreeWidgetItem *sub : subs)
                    imprimeSub(sub, u);
            }
        } else {
            for (QTreeWidgetItem *sub : subs)
                imprimeSub(sub, 0);
        }
    }
}

void TfrmRelFichaArvore::prepara(RelatorioBlocos &r)
{
    r.relatorio.title = QStringLiteral("Ficha do Imóvel");
    m_logo.picture = fgLogoParametros();
    auto &rodape = r.relatorio.addBand(report::BandType::PageFooter, 6);
    rodape.addSystem({r.largura() - 40, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página: "),
                     Qt::AlignRight | Qt::AlignVCenter);
    if (QR_LOC && QR_LOC->active()) {
        // recNo counts from 1 and moveTo from 0, hence the subtraction. The dataset belongs to the
        // search window, so its position is put back after the loop.
        const int atual = QR_LOC->recNo() - 1;
        for (int i = 0; i < QR_LOC->recordCount(); ++i) {
            QR_LOC->moveTo(i);
            // A new reader for each property, so nothing read for the previous one carries over.
            // Its key and options must be set before caracteristicas uses it.
            m_leitor = LeitorCaracteristicas(LeitorCaracteristicas::Modelo::Ficha);
            m_leitor.ImoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
            m_leitor.OmiteNaoPreenchidas = OmiteNaoPreenchidas;
            cabecalho(r);
            caracteristicas(r);
            if (ImprimeObservacoes) {
                const QString obs = QR_LOC->text(QStringLiteral("IMO_OBS"));
                const double h = RelatorioBlocos::alturaTexto(obs, r.largura(), r.relatorio.font) + 2;
                // The memo starts at 6 mm, below the caption. The frame runs from 0.5 mm for 7.5 +
                // h, which ends exactly at the block's bottom: a text 20 mm high gives h = 22 and
                // a block of 30 mm. The box is printed even when the property has no observation.
                Bloco &b = r.novoBloco(8 + h);
                b.texto({0, 1, 40, 5}, QStringLiteral("Observação"), RelatorioBlocos::fonte(8, true));
                b.memo({1, 6, r.largura() - 2, h}, obs);
                b.moldura({0, 0.5, r.largura(), 7.5 + h});
            }
        }
        if (atual >= 0)
            QR_LOC->moveTo(atual);
    }
    r.liga();
}
