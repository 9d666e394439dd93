/*
 * Lists properties as blocks of three texts, followed by a total. LinhasImovel builds the texts
 * from a property node and takes the third from fgTextoCaracteristicasImovel, which reads the
 * stored characteristics with one query and joins them into a sentence. prepara adds the page
 * bands, then gives each property a block as high as its sentence needs. Imoveis and Total must be
 * set beforehand, as neither is worked out here.
 */
#include "properties/reports/characteristics_list.h"

#include "core/nodes/node_classes.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/lookups/lookups_properties.h"
#include "core/text/address_lines.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "properties/tree/result_tree.h"

namespace tcl = codes::tipo_caracteristica;

QString fgTextoCaracteristicasImovel(int imoIsn, int timIsn)
{
    // The WHERE conditions on car drop stored values without a characteristic, in spite of the
    // left join. Sorting a missing parent as 0 groups the characteristics without one, and those
    // of the same parent stay together; IMC_ISN settles ties, so the sentence keeps its order from
    // run to run.
    PoolQuery q;
    // qryTextoCarac, with the parent's kind and name read in the same statement.
    q->sql(QStringLiteral("SELECT car.CAR_TIP, imc.IMC_TIP_CON, imc.IMC_QTD, imc.IMC_VAL, imc.IMC_DES, imc.IMC_NUM_SEQ, "
                          "dsc.DSC_DES, dca.DCA_DES, car.CAR_DES_UNI, car.CAR_ISN_PAI, pai.CAR_TIP AS CAR_TIP_PAI, "
                          "dscpai.DSC_DES AS DSC_DES_PAI\n"
                          "FROM TAB_IMC imc\n"
                          "LEFT JOIN TAB_CAR car ON car.CAR_ISN = imc.CAR_ISN\n"
                          "LEFT JOIN TAB_DSC dsc ON dsc.DSC_ISN = car.DSC_ISN\n"
                          "LEFT JOIN TAB_DCA dca ON dca.CAR_ISN = car.CAR_ISN AND imc.DCA_ISN = dca.DCA_ISN\n"
                          "LEFT JOIN TAB_CAR pai ON pai.CAR_ISN = car.CAR_ISN_PAI\n"
                          "LEFT JOIN TAB_DSC dscpai ON dscpai.DSC_ISN = pai.DSC_ISN\n"
                          "WHERE imc.IMO_ISN = :pImoIsn AND car.TIM_ISN = :pTimIsn AND car.CAR_TIP_NET = :pListar\n"
                          "ORDER BY COALESCE(car.CAR_ISN_PAI, 0), car.CAR_ISN, imc.IMC_NUM_SEQ, imc.IMC_ISN"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pTimIsn")) = timIsn;
    q->param(QStringLiteral("pListar")) = 1;
    q->open();
    // If no item qualifies, this heading is returned alone.
    QString texto = QStringLiteral("Características: ");
    bool primeiro = true;
    for (; !q->eof(); q->next()) {
        const QString nome = q->field(QStringLiteral("DSC_DES")).asString();
        QString item;
        // Items are listed unless their kind rules them out: a yes/no needs a stored 1, a quantity
        // at least 1, and a kind without a case is skipped.
        bool incluido = true;
        switch (q->field(QStringLiteral("CAR_TIP")).asInteger()) {
        case tcl::SimNao:
            incluido = q->field(QStringLiteral("IMC_TIP_CON")).asInteger() == 1;
            item = nome;
            break;
        case tcl::Quantidade:
            incluido = q->field(QStringLiteral("IMC_QTD")).asInteger() >= 1;
            item = QString::number(q->field(QStringLiteral("IMC_QTD")).asInteger()) + QLatin1Char(' ') + nome;
            break;
        case tcl::Descritivo:
            item = nome + QStringLiteral(": ") + q->field(QStringLiteral("DCA_DES")).asString();
            break;
        case tcl::Texto:
            item = nome + QLatin1Char(' ') + q->field(QStringLiteral("IMC_DES")).asString();
            break;
        case tcl::Valor:
            item = nome + QLatin1Char(' ') + currToStr(q->field(QStringLiteral("IMC_VAL")).asCurrency())
                   + q->field(QStringLiteral("CAR_DES_UNI")).asString();
            break;
        default:
            incluido = false;
            break;
        }
        if (!incluido)
            continue;
        // A parent is named after EM. If it is a quantity, the sequence number tells which one is
        // meant: Armário with sequence 2 under Quarto gives Armário EM 2º Quarto. Other kinds of
        // parent get no number.
        if (q->field(QStringLiteral("CAR_ISN_PAI")).asInteger() >= 1) {
            item += QStringLiteral(" EM ");
            if (q->field(QStringLiteral("CAR_TIP_PAI")).asInteger() == tcl::Quantidade)
                item += QString::number(q->field(QStringLiteral("IMC_NUM_SEQ")).asInteger()) + QStringLiteral("º ");
            item += q->field(QStringLiteral("DSC_DES_PAI")).asString();
        }
        // primeiro follows the items listed, not the rows read, so skipped rows leave no stray
        // comma.
        texto += (primeiro ? QString() : QStringLiteral(", ")) + item;
        primeiro = false;
    }
    return texto;
}

TfrmRelImoSimplificadoCarac::TfrmRelImoSimplificadoCarac() = default;
TfrmRelImoSimplificadoCarac::~TfrmRelImoSimplificadoCarac() = default;

// prepara picks these texts by position, so their order must stay: address, values with code,
// characteristics. The third runs a query for the property, and its errors are not caught here.
QStringList TfrmRelImoSimplificadoCarac::LinhasImovel(const clImovel &i) const
{
    const QString codigo = gUsaCodigoEspecialImovel ? fgPegaCodigoEspecialImovel(i.Isn) : fgFormataZerosEsquerda(i.Isn, 6);
    const QString mascara = QStringLiteral("#,##0.00");
    return {fgFormataEnderecoTipoImovel(i.TipoImovelAbreviado, i.TipoLogradouro, i.Logradouro, i.Bairro, i.Complemento,
                                        i.Numero),
            QStringLiteral("Aluguel: R$ ") + formatCurr(mascara, i.ValorAluguel) + QStringLiteral(" - Venda: R$ ")
                + formatCurr(mascara, i.ValorVenda) + QStringLiteral(" - Área ") + formatCurr(mascara, i.Area)
                + QStringLiteral(" m2 ") + QStringLiteral(" - Código: ") + codigo,
            fgTextoCaracteristicasImovel(i.Isn, i.Tipo)};
}

void TfrmRelImoSimplificadoCarac::prepara(RelatorioBlocos &r)
{
    // An unset time is filled in once and kept, so a second run of the same object prints the same
    // time.
    if (!Momento.isValid())
        Momento = QDateTime::currentDateTime();
    report::Report &rel = r.relatorio;
    rel.title = QStringLiteral("Relatório de Imóveis");
    rel.now = Momento;
    // qryDadosAdm: of the company's data only the logo prints.
    m_logo.picture = fgLogoParametros();
    const double w = r.largura();
    r.cabecalhoPagina(m_logo.picture, m_logo.stretch);
    auto &rodape = rel.addBand(report::BandType::PageFooter, 6);
    rodape.addLine({0, 0.5, w, 0});
    rodape.addSystem({w - 40, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página:"),
                     Qt::AlignRight | Qt::AlignVCenter);
    auto &resumo = rel.addBand(report::BandType::Summary, 9);
    resumo.addLine({0, 1, w, 0});
    // Total is read when the band prints, so this object must still exist then.
    resumo.addLabel({0, 2, 110, 6}, QStringLiteral("TOTAL DE IMÓVEIS ......................................:")).font =
        RelatorioBlocos::fonte(8, true);
    resumo.addExpression({110, 2, 30, 6}, [this] { return Total; }).font = RelatorioBlocos::fonte(8, true);

    for (const clImovel *imovel : Imoveis) {
        if (!imovel)
            continue;
        const QStringList linhas = LinhasImovel(*imovel);
        // The block needs its height on creation, so the sentence is measured first, at the same
        // width the memo below uses.
        const double h3 = RelatorioBlocos::alturaTexto(linhas[2], w, rel.font);
        // Two lines of 4.5, the sentence, and 2 more. With h3 = 12 the block is 23 high: the
        // sentence runs from 9 to 21 and the rule lies at 22.
        Bloco &b = r.novoBloco(4.5 + 4.5 + h3 + 2);
        b.texto({0, 0, w, 4.5}, linhas[0], RelatorioBlocos::fonte(8, true));
        b.texto({0, 4.5, w, 4.5}, linhas[1]);
        b.memo({0, 9, w, h3}, linhas[2]);
        b.linha({0, 9 + h3 + 1, w, 0});
    }
    r.liga();
}
