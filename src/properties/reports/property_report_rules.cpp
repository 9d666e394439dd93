/*
 * Formats the values that the property reports print and prepares the reports that walk the
 * search's result tree. CabecalhoImoveis builds the page bands while a report is being laid out.
 * Prepara then ties the tree, loads all current rents in one call, fills in the logo and ends with
 * InicioRelatorio. While details print, ImovelAtual and the rent methods answer for the row at
 * Contador from what Prepara loaded, so Prepara has to run before them.
 */
#include "properties/reports/property_report_rules.h"

#include "core/contracts/current_rent.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/text/address_lines.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "properties/tree/result_tree.h"

#include <QTreeWidget>
#include <QVector>

QString fgLinhaImovelRelatorio(const clImovel &imovel, bool comCodigo)
{
    QString linha = fgFormataEnderecoTipoImovel(imovel.TipoImovelAbreviado, imovel.TipoLogradouro, imovel.Logradouro,
                                                imovel.Bairro, imovel.Complemento, imovel.Numero);
    if (comCodigo && gUsaCodigoEspecialImovel)
        linha += QStringLiteral(" Cod:") + fgPegaCodigoEspecialImovel(imovel.Isn);
    return linha;
}

QString fgCodigoImovelRelatorio(int imoIsn, const QString &codigoEspecial)
{
    return gUsaCodigoEspecialImovel ? codigoEspecial : fgFormataZerosEsquerda(imoIsn, 6);
}

QString fgMoedaRelatorio(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

QString fgDataRelatorio(const QDateTime &data)
{
    // The blank is one space, not an empty string, and also covers dates before the zero date.
    if (!data.isValid() || isZeroDate(data) || data <= zeroDateTime())
        return QStringLiteral(" ");
    return data.date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString fgSituacaoImovelIptu(int status)
{
    static const QStringList textos{QStringLiteral("Elaboração"),  QStringLiteral("Não contratado"),
                                    QStringLiteral("A Vistoriar"), QStringLiteral("Devolvido"),
                                    QStringLiteral("Vistoriador"), QStringLiteral("Alugado"),
                                    QStringLiteral("Vendido"),     QStringLiteral("Quitado")};
    // The code is the position in the list: 5 gives "Alugado", while -1 or 8 falls outside and
    // gives an empty text.
    return status >= 0 && status < textos.size() ? textos.at(status) : QString();
}

QString fgTotalPorContador(const QString &contador)
{
    bool ok = false;
    // " 12 " becomes "000012"; a text that is not a whole number, or an empty one, becomes
    // "000000".
    const int n = contador.trimmed().toInt(&ok);
    return fgFormataZerosEsquerda(ok ? n : 0, 6);
}

QString fgTotalPorImoveis(const QTreeWidget *arvore)
{
    return fgFormataZerosEsquerda(fgImoveisArvore(arvore).size(), 6);
}

QString fgCortaTexto(const QString &texto, int n)
{
    return texto.left(n);
}

TfrmRelImoveisArvore::TfrmRelImoveisArvore() = default;

report::Band &TfrmRelImoveisArvore::CabecalhoImoveis(double altura)
{
    auto &b = qrpRelatorio.addBand(report::BandType::PageHeader, altura);
    const double largura = Largura();
    b.addImage({0, 0, 30, 15}, QImage(), false);
    b.addSystem({35, 1, largura - 35, 7}, report::SystemData::ReportTitle).font = Negrito(12);
    b.addSystem({largura - 60, 9, 60, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
                Qt::AlignRight | Qt::AlignVCenter);
    // Prepara reaches the logo through this pointer as element 0, so the image must stay the first
    // element added to the band.
    m_topo = &b;
    auto &rodape = qrpRelatorio.addBand(report::BandType::PageFooter, 6);
    rodape.addLine({0, 0.5, largura, 0});
    rodape.addSystem({largura - 40, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página :"),
                     Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

clImovel *TfrmRelImoveisArvore::ImovelAtual() const
{
    if (!ArvoreImoveis || Contador < 0 || Contador >= ArvoreImoveis->topLevelItemCount())
        return nullptr;
    return fgImovelNo(ArvoreImoveis->topLevelItem(Contador));
}

int TfrmRelImoveisArvore::QuantidadeImoveis() const
{
    return ArvoreImoveis ? ArvoreImoveis->topLevelItemCount() : 0;
}

Currency TfrmRelImoveisArvore::AluguelAtual(const clImovel &imovel) const
{
    return m_alugueisAtuais.value(imovel.Isn);
}

Currency TfrmRelImoveisArvore::Aluguel(const clImovel &imovel, bool *atual) const
{
    // A property missing from the hash yields a zero rent, which sends it to the registered rent
    // below.
    const Currency corrente = AluguelAtual(imovel);
    if (atual)
        *atual = corrente > Currency();
    return corrente > Currency() ? corrente : fgPegaValorAluguelImovel(imovel.Isn);
}

void TfrmRelImoveisArvore::Prepara()
{
    Lista = ArvoreImoveis;
    // The date is kept in a member, so heirs can use the same day the rents were calculated for.
    m_dataServidor = fgPegaDataServidor();
    QVector<int> chaves;
    for (clImovel *imovel : fgImoveisArvore(ArvoreImoveis))
        chaves << imovel->Isn;
    // Reassigned on each run, so rents of an earlier tree do not linger; an empty tree skips the
    // calculation.
    m_alugueisAtuais = chaves.isEmpty() ? QHash<int, Currency>() : fgCalculaAlugueisAtuais(chaves, false, m_dataServidor);
    TfrmRelModeloSimplificado::Prepara();
    // The header was built with an empty image, because the logo is copied only here, after the
    // base's Prepara. A report without this header leaves m_topo null.
    if (m_topo && !m_topo->elements.isEmpty()) {
        m_topo->elements[0].image = qriLogo.picture;
        m_topo->elements[0].stretch = qriLogo.stretch;
    }
    InicioRelatorio();
}
