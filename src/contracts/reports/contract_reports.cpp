/*
 * Builds the three printable lists of rent and sale contracts, one complete and two simplified,
 * and the dialog that chooses among them. The dialog takes the contracts from the result tree of
 * the search screen, so a report covers what the last search left there. It fills a report object
 * with that tree, the search restrictions or the record total, and hands it to MostraRelatorio.
 * Each prepara then walks the tree, queries the database contract by contract, adds text blocks to
 * the RelatorioBlocos it receives, and calls liga last, once the bands and blocks are in place.
 */
#include "contracts/reports/contract_reports.h"

#include "contracts/search/contract_search.h"
#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/logo.h"
#include "core/forms/form_helpers.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "people/handover/people_tools.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Collects the contracts in the order the tree shows them. The pointers still refer to the objects
// behind the tree nodes, so the list owns nothing and must not outlive the tree's contents. A null
// tree gives an empty list, which makes a report with headings and no rows.
QList<clContrato *> contratosArvoreRelatorio(const QTreeWidget *arvore)
{
    QList<clContrato *> lista;
    if (!arvore)
        return lista;
    // Only the top level is visited, and the cast drops nodes whose object is not a contract, so
    // child nodes never become rows.
    for (int i = 0; i < arvore->topLevelItemCount(); ++i)
        if (auto *c = dynamic_cast<clContrato *>(fgObjetoNo(arvore->topLevelItem(i))))
            lista << c;
    return lista;
}

// Text of a date column. Both a database null and the zero date that stands for "no date" print as
// blank, so callers need no test of their own.
QString dataRelatorioContratos(const Field &f)
{
    if (f.isNull())
        return {};
    const QDateTime d = f.asDateTime();
    return isZeroDate(d) ? QString() : d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The same rule for dates held in the contract objects, where a missing date may also be an
// invalid QDateTime; validity is tested before the zero-date check.
QString dataNoRelatorioContratos(const QDateTime &d)
{
    return !d.isValid() || isZeroDate(d) ? QString() : d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

QImage logoRelatorioContratos()
{
    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    return logo.picture;
}

// Page footer "Página :" and the summary lines of the simplified reports.
void rodapeRelatorioContratos(RelatorioBlocos &r)
{
    // The band is 6 high and the page number sits in its last 40 units on the right. All three
    // reports call this after their rows.
    auto &rod = r.relatorio.addBand(report::BandType::PageFooter, 6);
    rod.addSystem({r.largura() - 40, 0, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página : "), Qt::AlignRight | Qt::AlignVCenter);
}

// The holders', guarantors' or owners' names and documents of a statement.
QStringList pessoasRelatorioContratos(const QString &sql, int chave, bool fiador)
{
    QStringList linhas;
    // The statement must name its parameter :pChave and return PES_NOM and PES_NUM_CPF_CGC; the
    // key may be a contract or an account, as the statement decides. The rows keep the order the
    // statement gives them.
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("pChave")) = chave;
    q->open();
    for (; !q->eof(); q->next()) {
        const QString nome = q->field(QStringLiteral("PES_NOM")).asString();
        const QString doc = q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString();
        if (fiador) {
            // A guarantor without a name is left out, while a holder or owner without one is still
            // listed by document.
            if (nome.isEmpty())
                continue;
            linhas << nome + QStringLiteral(" - ") + fgFormataCpfCnpj(doc);
        } else {
            linhas << fgDocumentoRelatorioContratos(nome, doc);
        }
    }
    q->close();
    return linhas;
}

} // namespace

// Adds the document to a name under the right label. For example, "123.456.789-09" is reduced to
// 11 digits and gets " CPF Nº ", while a 14-digit number gets " CNPJ Nº ". Only the count uses the
// bare digits; the formatter receives the document as stored.
QString fgDocumentoRelatorioContratos(const QString &nome, const QString &documento)
{
    // Eleven digits are a CPF, whether stored bare or with its punctuation; anything else
    // prints as a CNPJ, in the CNPJ layout.
    return nome + (fgSomenteNumeros(documento).size() == 11 ? QStringLiteral(" CPF Nº ") : QStringLiteral(" CNPJ Nº "))
           + fgFormataCpfCnpj(documento);
}

// Turns the current state of the search screen into the texts of the complete report's page
// header. It reads the widgets at the moment of printing, so a filter edited after the search
// shows its new value, not the one that produced the tree.
RestricoesBuscaContratos fgRestricoesBuscaContratos(const TFR_CONCONLV &b)
{
    RestricoesBuscaContratos r;
    if (!b.edCliente->text().isEmpty())
        r.gerais += QStringLiteral("Cliente : ") + b.edCliente->text() + QStringLiteral("; ");
    if (!b.edContrato->text().isEmpty())
        r.gerais += QStringLiteral("Contrato : ") + b.edContrato->text() + QStringLiteral("; ");
    // The order of this table is the order of the printed captions. The captions hold accented
    // letters as plain char strings, which is why they pass through fromUtf8 below.
    const std::pair<const QCheckBox *, const char *> status[] = {
        {b.ckbElaboracao, "Elaboração ;"}, {b.ckbProposta, "Proposta ;"},   {b.ckbRenegociado, "Renegociado ;"},
        {b.ckbRenovado, "Renovado ;"},     {b.ckbCancelado, "Cancelado ;"}, {b.ckbEncerrado, "Encerrado ;"},
        {b.ckbAtivo, "Ativo ;"}};
    for (const auto &[caixa, texto] : status)
        if (caixa && caixa->isChecked())
            r.status += QString::fromUtf8(texto);
    // Every entry of the guarantee filter but "< Todos >" prints its own caption.
    const int tipo = b.rdgTipoFianca->itemIndex();
    // The upper bound keeps button(tipo) within the group, and an index of -1, nothing selected,
    // is refused by the lower one. The ampersand is removed because in a button caption it marks
    // the shortcut key and is not part of the text.
    if (tipo > 0 && tipo < b.rdgTipoFianca->count())
        r.parametros += QStringLiteral("Tipo de Fiança : ") + b.rdgTipoFianca->button(tipo)->text().remove(u'&')
                        + QStringLiteral(" ; ");
    if (!b.edFiador->text().isEmpty())
        r.parametros += QStringLiteral("Fiador : ") + b.edFiador->text();
    // The four periods are joined without testing for blank fields, so each holds at least " a "
    // and its value is always drawn in the header, unlike the general, status and parameter texts,
    // which can be empty.
    r.aprovacao = b.edDtAprovIni->text() + QStringLiteral(" a ") + b.edDtAprovFim->text();
    r.proposta = b.edDtPropIni->text() + QStringLiteral(" a ") + b.edDtPropFim->text();
    r.validade = b.medValidadeInicial->text() + QStringLiteral(" a ") + b.medValidadeFinal->text();
    r.emissao = b.medEmissaoInicial->text() + QStringLiteral(" a ") + b.medEmissaoFinal->text();
    return r;
}

// ---- complete report ---------------------------------------------------------------------

void TFrmrelcontratoslocacaovenda::prepara(RelatorioBlocos &r)
{
    // Prints every contract of the tree as a run of sections: general data always, the others as
    // Opcoes asks. The layout works on the width w, with paired fields in two halves of w / 2.
    r.relatorio.title = QStringLiteral("Relatório de Contratos de Locação/Venda");
    const double w = r.largura();
    const QFont negrito = RelatorioBlocos::fonte(8, true);
    const QFont titulo = RelatorioBlocos::fonte(9, true);

    // Page header: logo, title, moment, and the restrictions of the search.
    const QImage logo = logoRelatorioContratos();
    // One header line for each entry. An entry with an empty value prints its label alone, so the
    // header keeps the same height whatever was searched.
    const std::pair<QString, QString> restricoes[] = {
        {QStringLiteral("Restrições Gerais :"), Restricoes.gerais},
        {QStringLiteral("Restrições de Empreendimento :"), QString()},
        {QStringLiteral("Restrições de Status :"), Restricoes.status},
        {QStringLiteral("Restrições de Parâmetros :"), Restricoes.parametros},
        {QStringLiteral("Período de Aprovação :"), Restricoes.aprovacao},
        {QStringLiteral("Período de Proposta :"), Restricoes.proposta},
        {QStringLiteral("Período de Validade "), Restricoes.validade},
        {QStringLiteral("Período de Emissão :"), Restricoes.emissao},
    };
    const double linha = 4.2;
    // The height must follow the number of entries above: 8 lines of 4.2 take 33.6, so the band is
    // 55.6 high. The lines start at 19 and end at 52.6, and the closing rule is drawn at 53.6. A
    // ninth restriction needs the factor 8 changed too.
    auto &cab = r.relatorio.addBand(report::BandType::PageHeader, 20 + linha * 8 + 2);
    if (!logo.isNull())
        cab.addImage({0, 0, 30, 15}, logo, false);
    cab.addSystem({32, 0, w - 32, 8}, report::SystemData::ReportTitle, QString(), Qt::AlignCenter).font =
        RelatorioBlocos::fonte(12, true);
    cab.addSystem({32, 9, w - 32, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "), Qt::AlignCenter);
    double y = 19;
    for (const auto &[rotulo, valor] : restricoes) {
        cab.addLabel({0, y, 48, linha}, rotulo).font = negrito;
        if (!valor.isEmpty())
            cab.addLabel({48, y, w - 48, linha}, valor);
        y += linha;
    }
    cab.addLine({0, y + 1, w, 0});

    // These helpers write into blocks whose coordinates start at zero, so y is relative to the
    // block and not to the page. secao and linhaTexto open a new block each; par writes into a
    // block the caller already opened, which lets two pairs share one line.
    auto secao = [&](const QString &nome) { r.novoBloco(6).texto({0, 1, w, 5}, nome, titulo); };
    auto linhaTexto = [&](const QString &texto) { r.novoBloco(4.5).texto({4, 0, w - 4, 4.5}, texto); };
    auto par = [&](Bloco &b, double x, double larguraRotulo, const QString &rotulo, const QString &valor) {
        b.texto({x, 0, larguraRotulo, 4.5}, rotulo, negrito);
        b.texto({x + larguraRotulo, 0, w / 2 - larguraRotulo, 4.5}, valor);
    };

    for (clContrato *contrato : contratosArvoreRelatorio(Arvore)) {
        // This query stays open until the end of the contract, because later sections still read
        // its fields. The inner lists therefore take query objects of their own instead of reusing
        // q.
        PoolQuery q;
        // The lookups are left joins so that a contract without purpose, type, period, index or
        // bank still returns its row, with those names blank.
        q->sql(QStringLiteral(
            "SELECT CON.CON_ISN, CON.CON_NOM, CON.CON_DAT_PRO, CON.CON_DAT_APR, CON.CON_TIP_FIA, CON.CON_NOM_FAN, "
            "CON.CON_VAL_MUL, CON.CON_VAL_JUR, CON.CON_OBS, CON.CON_DAT_VEN_FIA, CON.CON_DAT_EMI_FIA, "
            "CON.CON_DAT_INI_COR, CON.CON_TIP_REJ, CON.CON_NUM_DIA_CAR, CON.CON_QTD_DIA_CAR, CON.CON_TIP_END_COB, "
            "CON.CON_TIP_PGT, CON.CON_TIP_IRRF, FIN.FIN_DES, TCN.TCN_NOM, PER.PER_NOM, IND.IND_NOM, BCO.BCO_NOM "
            "FROM TAB_CON CON LEFT JOIN TAB_FIN FIN ON FIN.FIN_ISN = CON.FIN_ISN "
            "LEFT JOIN TAB_TCN TCN ON TCN.TCN_ISN = CON.TCN_ISN LEFT JOIN TAB_PER PER ON PER.PER_ISN = CON.PER_ISN "
            "LEFT JOIN TAB_IND IND ON IND.IND_ISN = CON.IND_ISN LEFT JOIN TAB_BCO BCO ON BCO.BCO_ISN = CON.BCO_ISN "
            "WHERE CON.CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = contrato->Isn;
        q->open();
        // A contract still in the tree but no longer in the table is skipped entirely, without
        // even a heading.
        if (q->eof())
            continue;
        auto campo = [&](const char *nome) { return q->field(QLatin1String(nome)).asString(); };

        Bloco &topo = r.novoBloco(7, true);
        topo.texto({0, 1, w, 5}, QStringLiteral("[ Dados Gerais ]"), titulo);
        QString fianca;
        switch (q->field(QStringLiteral("CON_TIP_FIA")).asInteger()) {
        case 1: fianca = QStringLiteral("Fiança Normal"); break;
        case 2: fianca = QStringLiteral("Seguro Fiança"); break;
        case 3: fianca = QStringLiteral("Carta Fiança"); break;
        default: fianca = QStringLiteral("Sem fiança"); break;
        }
        const std::pair<QString, QString> gerais[] = {
            {QStringLiteral("Data da Proposta :"), dataRelatorioContratos(q->field(QStringLiteral("CON_DAT_PRO")))},
            {QStringLiteral("Contrato :"), campo("CON_NOM")},
            {QStringLiteral("Nome do Contrato :"), campo("CON_NOM_FAN")},
            {QStringLiteral("Multa (%) :"), campo("CON_VAL_MUL")},
            {QStringLiteral("Juros (%) :"), campo("CON_VAL_JUR")},
            {QStringLiteral("Data da Aprovação :"), dataRelatorioContratos(q->field(QStringLiteral("CON_DAT_APR")))},
            {QStringLiteral("Finalidade :"), campo("FIN_DES")},
            {QStringLiteral("Tipo do Contrato :"), campo("TCN_NOM")},
            {QStringLiteral("Tipo de Fiança :"), fianca},
            {QStringLiteral("Validade da Fiança :"), dataRelatorioContratos(q->field(QStringLiteral("CON_DAT_VEN_FIA")))},
            {QStringLiteral("Data de Emissão da Fiança : "), dataRelatorioContratos(q->field(QStringLiteral("CON_DAT_EMI_FIA")))},
        };
        // Takes the fields two by two, left and right half. There are 11, so the sixth block, at i
        // = 10, has no partner; the test on i + 1 keeps the loop from reading past the array.
        for (size_t i = 0; i < std::size(gerais); i += 2) {
            Bloco &b = r.novoBloco(4.5);
            par(b, 0, 42, gerais[i].first, gerais[i].second);
            if (i + 1 < std::size(gerais))
                par(b, w / 2, 45, gerais[i + 1].first, gerais[i + 1].second);
        }
        r.novoBloco(4.5).texto({0, 0, w, 4.5}, QStringLiteral("Observações :"), negrito);
        const QString obs = campo("CON_OBS");
        // The block is made as high as the wrapped text needs at width w - 4. The height must be
        // measured with the same width and an equal font, or long notes would be cut or leave a
        // gap.
        r.novoBloco(RelatorioBlocos::alturaTexto(obs, w - 4, RelatorioBlocos::fonte(8))).memo({4, 0, w - 4, 0}, obs);
        // The memo was created with height 0 and now receives the height of its block. This relies
        // on the memo being the last element of the last block, so nothing may be added between
        // the two lines.
        r.blocos.last().elementos.last().rect.setHeight(r.blocos.last().altura);

        // Prints a heading and its lines, or nothing at all when the option is off or the list is
        // empty, so no heading stands alone.
        auto imprimeSecao = [&](bool opcao, const QString &nome, const QStringList &linhas) {
            if (!opcao || linhas.isEmpty())
                return;
            secao(nome);
            for (const QString &l : linhas)
                linhaTexto(l);
        };

        // The option is tested here as well, because the argument list would otherwise run the
        // query before imprimeSecao could refuse the section. Only CLC rows with CLC_TIP_TIT = 1
        // are listed.
        if (Opcoes.inquilinos)
            imprimeSecao(true, QStringLiteral("Inquilinos"),
                         pessoasRelatorioContratos(QStringLiteral("SELECT PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_CLC CLC "
                                                                  "INNER JOIN TAB_PES PES ON PES.PES_ISN = CLC.PES_ISN "
                                                                  "WHERE CLC.CON_ISN = :pChave AND CLC.CLC_TIP_TIT = 1 "
                                                                  "ORDER BY PES.PES_NOM"),
                                                   contrato->Isn, false));
        // Filled by the property query below and used by the owners section at the end of the
        // contract. That is why the property query runs even when the properties are not to be
        // printed: Opcoes.imoveis governs only the printing.
        int ctaIsn = 0;
        {
            QStringList imoveis;
            PoolQuery qi;
            // A contract can hold several units of one property; DISTINCT reduces them to one
            // line. The order by street also decides which property comes first, and so which
            // account is kept.
            qi->sql(QStringLiteral("SELECT DISTINCT IMO.IMO_ISN, IMO.CTA_ISN, LOG.LOG_DES_TIP, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, "
                                   "IMO.IMO_DES_COM, IMO.IMO_DES_BAI, IMO.IMO_NUM_CEP, IMO.IMO_COD_ESP, TIM.TIM_DES "
                                   "FROM TAB_UNC UNC INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                                   "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
                                   "LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = IMO.LOG_ISN "
                                   "WHERE UNC.CON_ISN = :pConIsn ORDER BY IMO.IMO_DES_LOG, TIM.TIM_DES"));
            qi->param(QStringLiteral("pConIsn")) = contrato->Isn;
            qi->open();
            bool primeiro = true;
            for (; !qi->eof(); qi->next()) {
                // The account is taken from the first row only, and before the test for a blank
                // street, so a property that prints no line can still supply the account for the
                // owners.
                if (primeiro)
                    ctaIsn = qi->field(QStringLiteral("CTA_ISN")).asInteger();
                primeiro = false;
                const QString rua = qi->field(QStringLiteral("IMO_DES_LOG")).asString();
                if (rua.isEmpty())
                    continue;
                const QString complemento = qi->field(QStringLiteral("IMO_DES_COM")).asString();
                QString l = qi->field(QStringLiteral("LOG_DES_TIP")).asString() + QStringLiteral(". ") + rua + QStringLiteral(", ")
                            + qi->field(QStringLiteral("IMO_NUM_END")).asString() + QStringLiteral(",  ");
                if (!complemento.isEmpty())
                    l += complemento + QStringLiteral(", ");
                QString cep = qi->field(QStringLiteral("IMO_NUM_CEP")).asString();
                // Only a bare code of eight characters is punctuated: "12345678" becomes
                // "12345-678". Any other length, including one already punctuated, prints as
                // stored.
                if (cep.size() == 8)
                    cep = cep.left(5) + u'-' + cep.mid(5);
                l += qi->field(QStringLiteral("IMO_DES_BAI")).asString() + QStringLiteral(", ") + cep;
                if (gUsaCodigoEspecialImovel)
                    l += QStringLiteral(" - Código: ") + qi->field(QStringLiteral("IMO_COD_ESP")).asString();
                imoveis << l;
            }
            qi->close();
            imprimeSecao(Opcoes.imoveis, QStringLiteral("Imóveis"), imoveis);
        }
        // Guarantors are persons only when the guarantee type is 1; for the other types the
        // section is left out without running the query.
        if (Opcoes.fiadores && q->field(QStringLiteral("CON_TIP_FIA")).asInteger() == 1)
            imprimeSecao(true, QStringLiteral("Fiadores"),
                         pessoasRelatorioContratos(QStringLiteral("SELECT PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_FIA FIA "
                                                                  "INNER JOIN TAB_PES PES ON PES.PES_ISN = FIA.PES_ISN "
                                                                  "WHERE FIA.CON_ISN = :pChave ORDER BY PES.PES_NOM"),
                                                   contrato->Isn, true));
        if (Opcoes.encargos) {
            QStringList encargos;
            PoolQuery qr;
            qr->sql(QStringLiteral("SELECT TPL.TPL_DES, RPE.RPE_TIP_RES FROM TAB_RPE RPE LEFT JOIN TAB_TPL TPL "
                                   "ON TPL.TPL_ISN = RPE.TPL_ISN WHERE RPE.CON_ISN = :pConIsn ORDER BY RPE.RPE_ISN"));
            qr->param(QStringLiteral("pConIsn")) = contrato->Isn;
            qr->open();
            for (; !qr->eof(); qr->next()) {
                // 1 charges the owner and 2 the client. Any other value leaves the text after the
                // dash blank, but the charge itself is still listed.
                const int quem = qr->field(QStringLiteral("RPE_TIP_RES")).asInteger();
                encargos << qr->field(QStringLiteral("TPL_DES")).asString() + QStringLiteral(" - ")
                                + (quem == 1 ? QStringLiteral("Proprietário") : quem == 2 ? QStringLiteral("Cliente") : QString());
            }
            qr->close();
            imprimeSecao(true, QStringLiteral("Responsabilidade por Encargos"), encargos);
        }
        if (Opcoes.planoParcelas) {
            PoolQuery qp;
            qp->sql(QStringLiteral("SELECT PLC_QTD, PLC_VCT, PLC_DIA, PLC_PCT, PLC_VAL, PLC_SIG FROM TAB_PLC "
                                   "WHERE CON_ISN = :pConIsn ORDER BY PLC_ISN"));
            qp->param(QStringLiteral("pConIsn")) = contrato->Isn;
            qp->open();
            // Positions and widths of the seven columns, shared by the titles and the rows. Each
            // position plus its width must stay below the next position: 4 + 22 = 26 leaves 2
            // units before 28.
            const double x[] = {4, 28, 56, 70, 96, 126, 160};
            const double larg[] = {22, 26, 12, 24, 28, 32, 30};
            bool primeiro = true;
            for (; !qp->eof(); qp->next()) {
                // The heading and column titles wait for the first row, so a contract without an
                // instalment plan prints nothing here.
                if (primeiro) {
                    secao(QStringLiteral("Plano de Parcelas"));
                    Bloco &t = r.novoBloco(4.5);
                    const char *titulos[] = {"Quantidade", "Venc. 1 Parcela", "Dia", "Percentual", "Valor", "Total", "Sigla"};
                    // The alignment assigned after the call is the one that stands: the due date
                    // (1) and the last column (6) go left, the others right, as in the rows below.
                    for (int i = 0; i < 7; ++i)
                        t.texto({x[i], 0, larg[i], 4.5}, QString::fromUtf8(titulos[i]), negrito,
                                i == 2 || i == 6 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter)
                            .alignment = (i == 1 || i == 6) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
                }
                primeiro = false;
                const int qtd = qp->field(QStringLiteral("PLC_QTD")).asInteger();
                const Currency valor = qp->field(QStringLiteral("PLC_VAL")).asCurrency();
                // The total is worked out here from quantity and value: 12 instalments of 1.500,00
                // give 18.000,00. The texts must follow the order of x and larg, since they are
                // matched by index.
                const QString textos[] = {
                    qp->field(QStringLiteral("PLC_QTD")).asString(), dataRelatorioContratos(qp->field(QStringLiteral("PLC_VCT"))),
                    qp->field(QStringLiteral("PLC_DIA")).asString(),
                    formatFloat(QStringLiteral("#,##0.00%%"), qp->field(QStringLiteral("PLC_PCT")).asCurrency().toDouble()),
                    formatCurr(QStringLiteral("#,##0.00"), valor), formatCurr(QStringLiteral("#,##0.00"), valor * std::int64_t(qtd)),
                    qp->field(QStringLiteral("PLC_SIG")).asString()};
                Bloco &b = r.novoBloco(4.5);
                for (int i = 0; i < 7; ++i)
                    b.texto({x[i], 0, larg[i], 4.5}, textos[i],
                            (i == 1 || i == 6) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            }
            qp->close();
        }
        if (Opcoes.parametrosFinanceiros) {
            secao(QStringLiteral("Parâmetros Financeiros"));
            // Grace period. A fixed day wins over a number of days: day 10 with 5 days prints "até
            // o dia 10", and day 0 with 5 days prints "de 5 dia(s) ". "Sem Carência" needs both
            // columns null; zeros without that print blank.
            QString carencia;
            const Field &dia = q->field(QStringLiteral("CON_NUM_DIA_CAR"));
            const Field &dias = q->field(QStringLiteral("CON_QTD_DIA_CAR"));
            if (dia.isNull() && dias.isNull())
                carencia = QStringLiteral("Sem Carência");
            else if (dia.asInteger() != 0)
                carencia = QStringLiteral("até o dia ") + QString::number(dia.asInteger());
            else if (dias.asInteger() != 0)
                carencia = QStringLiteral("de ") + QString::number(dias.asInteger()) + QStringLiteral(" dia(s) ");
            QString cobranca;
            switch (q->field(QStringLiteral("CON_TIP_END_COB")).asInteger()) {
            case 1: cobranca = QStringLiteral("Inquilino/Comprador"); break;
            case 2: cobranca = QStringLiteral("Imóvel"); break;
            case 3: cobranca = QStringLiteral("Trabalho"); break;
            default: break;
            }
            const int pgt = q->field(QStringLiteral("CON_TIP_PGT")).asInteger();
            // Null is tested apart because 0 is itself a choice, the collecting institution. An
            // unfilled column must print blank instead of passing for that choice.
            const QString local = q->field(QStringLiteral("CON_TIP_PGT")).isNull() ? QString()
                                  : pgt == 0 ? QStringLiteral("Instituição de Cobrança")
                                  : pgt == 1 ? QStringLiteral("Na Administradora") : QString();
            const std::pair<QString, QString> financeiros[] = {
                {QStringLiteral("Data de Início de Reajuste :"), dataRelatorioContratos(q->field(QStringLiteral("CON_DAT_INI_COR")))},
                {QStringLiteral("Índice :"), campo("IND_NOM")},
                {QStringLiteral("Periodicidade :"), campo("PER_NOM")},
                {QStringLiteral("Com Reajuste :"), q->field(QStringLiteral("CON_TIP_REJ")).asInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não")},
                {QStringLiteral("Carência"), carencia},
                {QStringLiteral("Endereço para Cobrança :"), cobranca},
                {QStringLiteral("Local de Pagamento :"), local},
                {QStringLiteral("Instituição de Cobrança :"), pgt == 0 ? campo("BCO_NOM") : QString()},
                {QStringLiteral("Desconto Imposto de Renda Retido na  Fonte :"),
                 q->field(QStringLiteral("CON_TIP_IRRF")).asInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não")},
            };
            for (const auto &[rotulo, valor] : financeiros) {
                Bloco &b = r.novoBloco(4.5);
                b.texto({4, 0, 70, 4.5}, rotulo, negrito);
                b.texto({74, 0, w - 74, 4.5}, valor);
            }
        }
        // Without a property, or when the first one has no account, ctaIsn stays 0 and the section
        // is skipped. The owners are the participants of that account, so the key passed is the
        // account and not the contract.
        if (Opcoes.proprietarios && ctaIsn > 0)
            imprimeSecao(true, QStringLiteral("Proprietários"),
                         pessoasRelatorioContratos(QStringLiteral("SELECT PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_CTA CTA "
                                                                  "INNER JOIN TAB_PCT PCT ON PCT.CTA_ISN = CTA.CTA_ISN "
                                                                  "INNER JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN "
                                                                  "WHERE CTA.CTA_ISN = :pChave ORDER BY PES.PES_NOM"),
                                                   ctaIsn, false));
        q->close();
    }
    rodapeRelatorioContratos(r);
    r.liga();
}

// ---- simplified reports ------------------------------------------------------------------

namespace {

// Column header of the simplified reports: titles at the given positions.
void colunasRelatorioContratos(RelatorioBlocos &r, const QStringList &titulos, const QVector<double> &x,
                               const QVector<double> &larg, const QVector<bool> &direita)
{
    // The page header goes in before the column header in both simplified reports; callers set the
    // report title before calling this.
    r.cabecalhoPagina(logoRelatorioContratos(), false);
    auto &col = r.relatorio.addBand(report::BandType::ColumnHeader, 6);
    // The four lists are read by the same index, so x, larg and direita need at least as many
    // entries as titulos.
    for (int i = 0; i < titulos.size(); ++i)
        col.addLabel({x[i], 0, larg[i], 5}, titulos[i], direita[i] ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter)
            .font = RelatorioBlocos::fonte(8, true);
    col.addLine({0, 5.5, r.largura(), 0});
}

// Goes from the contract to its main holder and then to that person's name, so a contract with
// several tenants shows a single one in the simplified reports.
QString nomeTitularRelatorio(int conIsn)
{
    return fgPegaNomePessoa(fgPegaPessoaTitularContrato(conIsn));
}

} // namespace

// One line per contract with its holder, owners and dates. It fills the rows mostly from the
// contract objects in the tree and the lookup functions, without a statement of its own.
void TfrmRelContratoSimplificado::prepara(RelatorioBlocos &r)
{
    r.relatorio.title = QStringLiteral("Relatório de Contratos Simplificado");
    // Each column ends one unit before the next starts (0 + 55 against 56), which keeps
    // neighbouring texts apart. A changed width must move the columns after it.
    const QVector<double> x{0, 56, 98, 140, 157, 174};
    const QVector<double> larg{55, 41, 41, 16, 16, 16};
    colunasRelatorioContratos(r,
                              {QStringLiteral("Contrato"), QStringLiteral("Inquilino"), QStringLiteral("Proprietário"),
                               QStringLiteral("Dt. Início"), QStringLiteral("Dt. Término"), QStringLiteral("Dt. Reajuste")},
                              x, larg, {false, false, false, false, false, false});
    // The reference day comes from the server, so the next adjustment does not depend on the
    // workstation's clock. The empty QTime makes it midnight.
    const QDateTime hoje(fgPegaDataServidor(), QTime());
    for (clContrato *c : contratosArvoreRelatorio(Arvore)) {
        QString descricao;
        c->PegaDescricao(descricao);
        // A contract that has a parent starts on the extension date looked up for that parent; one
        // without a parent starts on its own proposal date.
        const QDateTime inicio = c->ContratoPai > 0 ? fgPegaDataProrrogacaoContrato(c->ContratoPai) : c->DataProposta;
        // Must run before the texts below are built, since they read c->ProximoReajuste.
        c->CalculaProximoReajuste(hoje);
        const QString textos[] = {descricao, nomeTitularRelatorio(c->Isn), fgPegaProprietariosContrato(c->Isn, false),
                                  dataNoRelatorioContratos(inicio), dataNoRelatorioContratos(c->DataTermino),
                                  dataNoRelatorioContratos(c->ProximoReajuste)};
        Bloco &b = r.novoBloco(4.5);
        for (int i = 0; i < 6; ++i)
            b.texto({x[i], 0, larg[i], 4.5}, textos[i]);
    }
    rodapeRelatorioContratos(r);
    auto &resumo = r.relatorio.addBand(report::BandType::Summary, 7);
    resumo.addLine({0, 0.5, r.largura(), 0});
    resumo.addLabel({0, 1, 35, 5}, QStringLiteral("Total de Imóveis :")).font = RelatorioBlocos::fonte(8, true);
    // This is the text copied from the search screen's counter, not a count of the rows printed
    // above.
    resumo.addLabel({36, 1, 40, 5}, TotalRegistros);
    r.liga();
}

// One line per contract with its current rent and its guarantee, adding both values up for the
// summary band.
void TfrmRelConSimplificadoFianca::prepara(RelatorioBlocos &r)
{
    r.relatorio.title = QStringLiteral("Relatório de Contratos Simplificado");
    const QVector<double> x{0, 28, 72, 94, 124, 168};
    const QVector<double> larg{27, 43, 21, 29, 43, 22};
    colunasRelatorioContratos(r,
                              {QStringLiteral("Contrato"), QStringLiteral("Inquilino"), QStringLiteral("Aluguel"),
                               QStringLiteral("Tipo Fiança"), QStringLiteral("Dados da Fiança"), QStringLiteral("Valor")},
                              x, larg, {false, false, true, false, false, true});
    // The totals are members, so they are cleared here; otherwise preparing the same report object
    // twice would add the second pass to the first.
    TotalAluguel = Currency();
    TotalCaucao = Currency();
    for (clContrato *c : contratosArvoreRelatorio(Arvore)) {
        const Currency aluguel = fgSomaAluguelAtualContrato(c->Isn);
        TotalAluguel = TotalAluguel + aluguel;
        QString tipo, dados;
        // Each type decides both the caption and where the details come from: guarantor names for
        // 1, the guarantee's own data for 2 and 3, the deposit for 4. Any other value leaves both
        // columns empty.
        switch (c->TipoFianca) {
        case 0: tipo = QStringLiteral("Sem Fiança"); dados = QStringLiteral(" "); break;
        case 1: tipo = QStringLiteral("Fiança normal"); dados = fgPegaFiadoresContrato(c->Isn); break;
        case 2: tipo = QStringLiteral("Seguro Fiança"); dados = fgDescreveDadosFianca(c->Isn); break;
        case 3: tipo = QStringLiteral("Carta Fiança"); dados = fgDescreveDadosFianca(c->Isn); break;
        // The braces are needed because kind is declared inside the case; without them the jump to
        // default would cross its initialisation and not compile.
        case 4: {
            tipo = QStringLiteral("Caução - ") + fgDescreveTipoCaucao(c->Isn);
            const int kind = fgPegaTipoCaucao(c->Isn);
            // Kinds 1, 4 and 5 are described from the contract alone. Kinds 2 and 3 are looked up
            // by the contract's holder, so they also need that person's key. An unlisted kind
            // leaves the details empty.
            if (kind == 1 || kind == 4 || kind == 5)
                dados = fgDescreveCaucao(c->Isn);
            else if (kind == 2 || kind == 3)
                dados = fgDescrevePatrimonioCaucao(fgPegaPessoaTitularContrato(c->Isn), kind, c->Isn);
            break;
        }
        default: break;
        }
        // Read for every contract, whatever its guarantee type. A value that is not above zero
        // prints as a blank, yet it still enters the total.
        const Currency caucao = fgPegaValorCaucao(c->Isn);
        TotalCaucao = TotalCaucao + caucao;
        const QString textos[] = {c->Descricao, nomeTitularRelatorio(c->Isn), formatCurr(QStringLiteral("#,##0.00"), aluguel),
                                  tipo, dados, caucao > Currency() ? formatCurr(QStringLiteral("#,##0.00"), caucao) : QStringLiteral(" ")};
        Bloco &b = r.novoBloco(4.5);
        for (int i = 0; i < 6; ++i)
            b.texto({x[i], 0, larg[i], 4.5}, textos[i],
                    (i == 2 || i == 5) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    rodapeRelatorioContratos(r);
    // Added after the loop because the labels receive the totals as finished text. Three lines of
    // 5 at 1, 6 and 11 end at 16, within the height of 18.
    auto &resumo = r.relatorio.addBand(report::BandType::Summary, 18);
    const QFont negrito = RelatorioBlocos::fonte(8, true);
    resumo.addLine({0, 0.5, r.largura(), 0});
    resumo.addLabel({0, 1, 40, 5}, QStringLiteral("Total de Registros :")).font = negrito;
    resumo.addLabel({41, 1, 40, 5}, TotalRegistros);
    resumo.addLabel({0, 6, 40, 5}, QStringLiteral("Total de Aluguéis:")).font = negrito;
    resumo.addLabel({41, 6, 40, 5}, formatCurr(QStringLiteral("#,##0.00"), TotalAluguel));
    resumo.addLabel({0, 11, 40, 5}, QStringLiteral("Total de fiança:")).font = negrito;
    resumo.addLabel({41, 11, 40, 5}, formatCurr(QStringLiteral("#,##0.00"), TotalCaucao));
    r.liga();
}

// ---- chooser -----------------------------------------------------------------------------

TFrmParametrosImpressaoContratosLV::TFrmParametrosImpressaoContratosLV(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmParametrosImpressaoContratosLV"));
    setWindowTitle(QStringLiteral("Parametros de Impressão de Contratos de Locação/Venda"));

    // The order of these items is a contract with the rest of the dialog: Imprime chooses the
    // report by index, and tipoAlterado takes index 0 for the complete one. A new type goes at the
    // end or both must change.
    rdgTipoRel = new RadioGroup(QStringLiteral("Tipo de Relatório"), this);
    rdgTipoRel->setObjectName(QStringLiteral("rdgTipoRel"));
    rdgTipoRel->setItems({QStringLiteral("Completo"), QStringLiteral("Simplificado"), QStringLiteral("Simplificado - Fiança")});
    rdgTipoRel->setColumns(2);
    // Set before the signals are connected, so tipoAlterado does not run for it. The initial state
    // already agrees with it: the group is enabled and its boxes are created checked.
    rdgTipoRel->setItemIndex(0);

    grbdadosRelCompleto = new QGroupBox(QStringLiteral("Opções de impressão para relatório completo"), this);
    grbdadosRelCompleto->setObjectName(QStringLiteral("grbdadosRelCompleto"));
    auto caixa = [this](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, grbdadosRelCompleto);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(true);
        return c;
    };
    ckbInquilinos = caixa("ckbInquilinos", QStringLiteral("Inquilinos"));
    ckbImoveis = caixa("ckbImoveis", QStringLiteral("Imóveis"));
    ckbFiadores = caixa("ckbFiadores", QStringLiteral("Fiadores"));
    ckbEncargos = caixa("ckbEncargos", QStringLiteral("Responsabilidade por Encargos"));
    ckbParametros = caixa("ckbParametros", QStringLiteral("Parametros Financeiros"));
    ckbParcelas = caixa("ckbParcelas", QStringLiteral("Plano de Parcelas"));
    ckbProprietarios = caixa("ckbProprietarios", QStringLiteral("Proprietarios"));
    auto *g = new QGridLayout(grbdadosRelCompleto);
    QCheckBox *const caixas[] = {ckbInquilinos, ckbImoveis, ckbFiadores, ckbEncargos, ckbParametros, ckbParcelas, ckbProprietarios};
    // Fills the grid downwards, four to a column: i = 3 goes to row 3 of column 0, and i = 5, the
    // instalment plan, to row 1 of column 1.
    for (int i = 0; i < 7; ++i)
        g->addWidget(caixas[i], i % 4, i / 4);

    bbtImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    bbtImprimir->setObjectName(QStringLiteral("bbtImprimir"));
    bbtImprimir->setDefault(true);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    // Without this, giving the button the focus would make it the dialog's default, and Enter
    // would cancel instead of print.
    bbtCancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtImprimir);
    botoes->addWidget(bbtCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(rdgTipoRel);
    v->addWidget(grbdadosRelCompleto);
    v->addLayout(botoes);
    setMinimumWidth(520);

    // The default way to show a report is a preview over this dialog; another function may be
    // assigned to send it elsewhere. The report it receives is a local object of Imprime, so the
    // function must be done with it when it returns and must not keep the reference.
    MostraRelatorio = [this](RelatorioDeBlocos &rel) { rel.Preview(this); };
    connect(rdgTipoRel, &RadioGroup::itemIndexChanged, this, &TFrmParametrosImpressaoContratosLV::tipoAlterado);
    connect(bbtImprimir, &QPushButton::clicked, this, &TFrmParametrosImpressaoContratosLV::Imprime);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the section options in step with the chosen type. Only the complete report reads them, so
// the group is enabled for index 0 alone.
void TFrmParametrosImpressaoContratosLV::tipoAlterado(int indice)
{
    const bool completo = indice == 0;
    fgMarcaCheckBoxes(completo ? 1 : 2, grbdadosRelCompleto);
    grbdadosRelCompleto->setEnabled(completo);
}

void TFrmParametrosImpressaoContratosLV::Imprime()
{
    // A search screen set in Busca takes precedence over the global one. If neither exists, the
    // tree is null and the total empty, and the report still comes out, without rows.
    TFR_CONCONLV *busca = Busca ? Busca : FR_CONCONLV;
    const QTreeWidget *arvore = busca ? busca->trvContratos : nullptr;
    const QString total = busca && busca->stxNumRegistros ? busca->stxNumRegistros->text() : QString();
    switch (rdgTipoRel->itemIndex()) {
    case 0: {
        TFrmrelcontratoslocacaovenda rel;
        rel.Arvore = arvore;
        // Without a search screen the restrictions keep their initial values. Only the complete
        // report shows them; the simplified ones take the record total instead.
        if (busca)
            rel.Restricoes = fgRestricoesBuscaContratos(*busca);
        rel.Opcoes.inquilinos = ckbInquilinos->isChecked();
        rel.Opcoes.imoveis = ckbImoveis->isChecked();
        rel.Opcoes.fiadores = ckbFiadores->isChecked();
        rel.Opcoes.encargos = ckbEncargos->isChecked();
        rel.Opcoes.parametrosFinanceiros = ckbParametros->isChecked();
        rel.Opcoes.planoParcelas = ckbParcelas->isChecked();
        rel.Opcoes.proprietarios = ckbProprietarios->isChecked();
        MostraRelatorio(rel);
        break;
    }
    case 1: {
        TfrmRelContratoSimplificado rel;
        rel.Arvore = arvore;
        rel.TotalRegistros = total;
        MostraRelatorio(rel);
        break;
    }
    case 2: {
        TfrmRelConSimplificadoFianca rel;
        rel.Arvore = arvore;
        rel.TotalRegistros = total;
        MostraRelatorio(rel);
        break;
    }
    // With no type selected nothing is printed. In no case does the method close the dialog, so
    // the user can print another type from the same search.
    default: break;
    }
}
