/*
 * Builds the page layouts and fills in the data of five property listing reports. The first walks
 * the search's result query, gathering rents and owners before its pages are laid out; the other
 * four turn clImovel objects into text rows held in m_linhas. Constructors only place bands and
 * cells, and most values come from callbacks that read members when a cell is evaluated. So
 * Prepara or InicioRelatorio has to fill those members before the text is wanted. Totals are
 * gathered in the same pass as the rows, and both methods start their sums afresh.
 */
#include "properties/reports/simplified_lists.h"

#include "core/contracts/contract_dates.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/lookups_contracts.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/property_lookups.h"
#include "core/nodes/node_classes.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"

#include <QTimer>
#include <cmath>

#include "core/dialogs/report_preview.h"

namespace {

// A date mask with nothing typed in it still holds its slashes, so an isEmpty() test alone would
// take it for a date. The text has to match the mask character for character, spaces included.
const QString kDataVaziaLista = QStringLiteral("  /  /    ");

// Reads an amount from a result row whatever type the column arrived in. Model 1 uses it both for
// its value column and for its rent total, so the two convert alike.
Currency moedaLinhaConsultaLista(const QVariant &v)
{
    // A null column counts as a default Currency, so a row without a value adds nothing to the
    // total.
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    // Other types go through a nameless temporary Field, which reuses the dataset layer's own
    // conversion to Currency instead of repeating it here.
    return Field(QString(), v, QMetaType::Type(v.typeId())).asCurrency();
}

// A date counts as filled only if it is valid, is not the zero date and lies after zeroDateTime().
// The last test also turns away valid dates earlier than that base, which the second would let
// through.
bool dataPreenchidaLista(const QDateTime &d)
{
    return d.isValid() && !isZeroDate(d) && d > zeroDateTime();
}

// Days between two moments, with the time of day kept as a fraction: 36 hours give 1.5. The result
// is negative when the second moment comes first; callers round it where they need whole days.
double diasEntreLista(const QDateTime &de, const QDateTime &ate)
{
    return double(de.msecsTo(ate)) / 86400000.0;
}

// A quotient that gives 0 on a zero divisor.
double quocienteLista(double a, double b)
{
    return b == 0 ? 0.0 : a / b;
}

// Text with two decimals and grouped thousands, used for areas and averages; amounts of money go
// through fgMoedaRelatorio instead.
QString duasCasasLista(double v)
{
    return formatFloat(QStringLiteral("#,##0.00"), v);
}

} // namespace

QString DescrevePeriodo(const QString &inicio, const QString &fim)
{
    // Blank comes in two forms, the untouched mask and an empty or all-space text; both must be
    // ruled out before an end is printed.
    const bool temInicio = inicio != kDataVaziaLista && !inicio.trimmed().isEmpty();
    const bool temFim = fim != kDataVaziaLista && !fim.trimmed().isEmpty();
    if (!temInicio && !temFim)
        return QStringLiteral("Todos Cadastrados");
    if (!temInicio)
        return QStringLiteral("Todos Cadastrados até ") + fim;
    if (!temFim)
        return QStringLiteral("Todos Cadastrados após ") + inicio;
    return QStringLiteral("Todos Cadastrados entre ") + inicio + QStringLiteral(" e ") + fim;
}

// --- Model 1 ---------------------------------------------------------------------------------

TFrmrelImoveisSmplificado::TFrmrelImoveisSmplificado()
{
    qrpRelatorio.title = QStringLiteral("Relatório de Imóveis");
    qrpRelatorio.orientation = QPageLayout::Portrait;
    qrpRelatorio.font = QFont(QStringLiteral("Arial"), 8);
    // With no rows in the result the report is not to print at all, rather than give a page with
    // headings only.
    qrpRelatorio.printIfEmpty = false;
    // The bands are built once, here. Prepara later changes only the logo, the data and the
    // totals, so repeated runs do not add bands twice.
    monta();
}

// Heading of the value column. It tests the same TipoValor == 2 as the detail cell in monta(); the
// two must change together or the heading would name the wrong amount.
QString TFrmrelImoveisSmplificado::TituloValor() const
{
    return TipoValor == 2 ? QStringLiteral("Valor Venda") : QStringLiteral("Valor");
}

// Gives the seven label and text pairs of the title block, in printing order. The number of rows
// is fixed: a filter without content leaves its text short or empty but keeps its place, and
// monta() depends on that because it places exactly seven lines by index.
QVector<QPair<QString, QString>> TFrmrelImoveisSmplificado::LinhasRestricao() const
{
    const FiltrosConsultaImoveis &f = Filtros;
    QString localizacao;
    // Only the filled places are joined, each closed by " ; ". With just a state and a district
    // set, the line reads "Estado : X ; Bairro : Y ; ".
    const QPair<QString, QString> locais[] = {{QStringLiteral("País : "), f.pais},
                                              {QStringLiteral("Estado : "), f.estado},
                                              {QStringLiteral("Localidade : "), f.localidade},
                                              {QStringLiteral("Bairro : "), f.bairro}};
    for (const auto &[rotulo, texto] : locais)
        if (!texto.isEmpty())
            localizacao += rotulo + texto + QStringLiteral(" ; ");
    QString empreendimento;
    if (!f.empresa.isEmpty())
        empreendimento += QStringLiteral("Empresa : ") + f.empresa + QStringLiteral(" ; ");
    if (!f.empreendimento.isEmpty())
        empreendimento += QStringLiteral("Empreendimento : ") + f.empreendimento + QStringLiteral(";");
    // Unlike the location, the names and contracts keep their labels when blank, so this line and
    // the next always show which filters exist.
    const QString pessoa = QStringLiteral("Proprietário : ") + f.proprietario + QStringLiteral(" ; ") +
                           QStringLiteral("Inquilino : ") + f.inquilino + QStringLiteral(" ; ") +
                           QStringLiteral("Fiador :") + f.fiador + QStringLiteral(" ; ");
    const QString contratos = QStringLiteral("Contrato de Administração : ") + f.contratoAdministracao +
                              QStringLiteral(" ; ") + QStringLiteral("Contrato de Locação : ") + f.contratoLocacao +
                              QStringLiteral(" ; ");
    // The flags are independent, so several can be joined on one line; with none set the text
    // stays empty.
    QString situacao;
    if (f.alugado)
        situacao += QStringLiteral("Alugado ;");
    if (f.vistoriaInicial)
        situacao += QStringLiteral("Vistoria ;");
    if (f.avulso)
        situacao += QStringLiteral("Avulso ;");
    if (f.devolvido)
        situacao += QStringLiteral("Devolvido ;");
    if (f.disponivelAluguel)
        situacao += QStringLiteral("Disponível Aluguel ;");
    if (f.suspenso)
        situacao += QStringLiteral("Suspenso ;");
    // The order is the meaning: f.ocorrencia is an index into this list, so 0 prints "Alugado" and
    // 7 "Suspenso". Reordering it would misname the filter.
    static const QStringList eventos{QStringLiteral("Alugado"),    QStringLiteral("Vistoriado"),
                                     QStringLiteral("Devolvido"),  QStringLiteral("Contratado"),
                                     QStringLiteral("Retirado"),   QStringLiteral("Renegociado"),
                                     QStringLiteral("Renovado"),   QStringLiteral("Suspenso")};
    // An index outside the list, such as -1 for no selection, falls to the "none selected" text
    // instead of reaching at(), which requires a valid index.
    const QString ocorrencia = f.ocorrencia >= 0 && f.ocorrencia < eventos.size()
                                   ? eventos.at(f.ocorrencia)
                                   : QStringLiteral("< Nenhuma Ocorrência Selecionada >");
    return {{QStringLiteral("Localização :"), localizacao},
            {QStringLiteral("Empreendimento :"), empreendimento},
            {QStringLiteral("Pessoa :"), pessoa},
            {QStringLiteral("Contratos :"), contratos},
            {QStringLiteral("Situação :"), situacao},
            {QStringLiteral("Ocorrências :"), ocorrencia},
            {QStringLiteral("Periodo de Ocorrências :"), DescrevePeriodo(f.dataInicial, f.dataFinal)}};
}

// Owner of the row the query stands on, looked up in the map that Prepara filled, so no statement
// is run per printed line. A contract without an entry gives an empty text.
QString TFrmrelImoveisSmplificado::proprietarioLinha() const
{
    if (!QR_LOC || QR_LOC->eof())
        return QString();
    return m_proprietarios.value(QR_LOC->value(QStringLiteral("CTA_ISN")).toInt());
}

// Lays out model 1. The callbacks capture this and are evaluated later, so Filtros, TipoValor and
// QR_LOC may still be set after construction; the object has to outlive the use of its report and
// stay at the same address.
void TFrmrelImoveisSmplificado::monta()
{
    const double largura = 190;
    auto &t = qrpRelatorio.addBand(report::BandType::Title, 68);
    // Placeholder for the logo. It must remain the first element of the title band, because
    // Prepara writes the picture to elements[0].
    t.addImage({0, 0, 30, 15}, QImage(), false);
    t.addSystem({35, 1, largura - 35, 7}, report::SystemData::ReportTitle).font = TfrmRelModeloSimplificado::Negrito(12);
    t.addSystem({largura - 60, 9, 60, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
                Qt::AlignRight | Qt::AlignVCenter);
    t.addLabel({0, 18, largura, 6}, QStringLiteral("[ Restrições da Consulta ]"), Qt::AlignCenter).font =
        TfrmRelModeloSimplificado::Negrito(10);
    // Seven lines, 6 apart, starting at 25: the last begins at 61 and ends at 66, inside the
    // band's height of 68. An eighth restriction needs this count and the height raised as well.
    // value(i) gives an empty pair, not a failure, if the list is shorter.
    for (int i = 0; i < 7; ++i) {
        const double y = 25 + i * 6;
        t.addExpression({0, y, 48, 5}, [this, i] { return LinhasRestricao().value(i).first; }).font =
            TfrmRelModeloSimplificado::Negrito(8);
        auto &e = t.addExpression({49, y, largura - 49, 5}, [this, i] { return LinhasRestricao().value(i).second; });
        e.wordWrap = true;
    }
    // Kept so that Prepara can put the logo in once it is loaded.
    m_titulo = &t;

    auto &c = qrpRelatorio.addBand(report::BandType::ColumnHeader, 6);
    c.font = TfrmRelModeloSimplificado::Negrito(8);
    c.addLabel({0, 0, 95, 5}, QStringLiteral("Imóvel"));
    c.addLabel({96, 0, 30, 5}, QStringLiteral("Tipo do Imóvel"));
    c.addLabel({127, 0, 38, 5}, QStringLiteral("Proprietário"));
    // An expression and not a label, since TipoValor is not yet chosen when the constructor runs.
    c.addExpression({166, 0, 24, 5}, [this] { return TituloValor(); }, Qt::AlignRight | Qt::AlignVCenter);
    c.addLine({0, 5.5, largura, 0});

    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 5);
    d.addField({0, 0, 95, 5}, QStringLiteral("Endereco"));
    d.addField({96, 0, 30, 5}, QStringLiteral("TIM_DES"));
    d.addExpression({127, 0, 38, 5}, [this] { return proprietarioLinha(); });
    // Picks the sale or the rent column per cell from TipoValor. Without a query the cell is
    // blank.
    d.addExpression({166, 0, 24, 5},
                    [this] {
                        const QString campo = TipoValor == 2 ? QStringLiteral("IMO_VAL_VEN") : QStringLiteral("IMO_VAL_ALU");
                        return QR_LOC ? fgMoedaRelatorio(moedaLinhaConsultaLista(QR_LOC->value(campo))) : QString();
                    },
                    Qt::AlignRight | Qt::AlignVCenter);

    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 12);
    s.addLine({0, 0.5, largura, 0});
    s.addLabel({0, 1, 45, 5}, QStringLiteral("Total de Imóveis :")).font = TfrmRelModeloSimplificado::Negrito(8);
    s.addExpression({46, 1, 30, 5}, [this] { return fgFormataZerosEsquerda(QR_LOC ? QR_LOC->recordCount() : 0, 6); });
    s.addLabel({0, 6, 45, 5}, QStringLiteral("Total de Aluguéis:")).font = TfrmRelModeloSimplificado::Negrito(8);
    s.addExpression({46, 6, 30, 5}, [this] { return fgMoedaRelatorio(m_totalAlugueis); });

    auto &r = qrpRelatorio.addBand(report::BandType::PageFooter, 6);
    r.addLine({0, 0.5, largura, 0});
    r.addSystem({largura - 40, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página :"),
                Qt::AlignRight | Qt::AlignVCenter);
}

// Gathers what the bands need beyond the current row: logo, owner map and rent total. It walks the
// whole query once, then leaves it on the first row and hands it to the report. It can run again
// on the same object, as it rebuilds the map and the total from nothing.
void TFrmrelImoveisSmplificado::Prepara()
{
    fgCarregaLogomarca(qriLogo, 0);
    // The band holds its own image, so the loaded picture and its stretch setting are copied over;
    // the element test keeps the index valid.
    if (m_titulo && !m_titulo->elements.isEmpty()) {
        m_titulo->elements[0].image = qriLogo.picture;
        m_titulo->elements[0].stretch = qriLogo.stretch;
    }
    // Cleared first, or a second preview would add its rents to those of the first and keep owners
    // of an older result.
    m_proprietarios.clear();
    m_totalAlugueis = Currency();
    if (QR_LOC) {
        QVector<int> contas;
        // Walks by position, which moves the query's own cursor; that is why first() follows once
        // the owners are read.
        for (int i = 0; i < QR_LOC->recordCount(); ++i) {
            QR_LOC->moveTo(i);
            // Sums the rent column whatever TipoValor says, to match the "Total de Aluguéis"
            // label.
            m_totalAlugueis += moedaLinhaConsultaLista(QR_LOC->value(QStringLiteral("IMO_VAL_ALU")));
            const int cta = QR_LOC->value(QStringLiteral("CTA_ISN")).toInt();
            // A null contract key reads as 0 and is left out, and a key shared by several rows is
            // asked for once.
            if (cta > 0 && !contas.contains(cta))
                contas << cta;
        }
        // The owners of every administration contract of the rows, a block of keys per
        // statement; the first by name is the row's owner.
        for (qsizetype de = 0; de < contas.size(); de += 200) {
            // mid() shortens the last block by itself: 450 keys make three statements, with 200,
            // 200 and 50.
            const QVector<int> bloco = contas.mid(de, 200);
            QStringList marcas;
            // The keys are bound as parameters, one name per position. The loop below must build
            // the same names, pCta0 onwards, for the values to find their places.
            for (qsizetype i = 0; i < bloco.size(); ++i)
                marcas << QStringLiteral(":pCta%1").arg(i);
            Query q;
            q.sql(QStringLiteral("SELECT PCT.CTA_ISN, PES.PES_NOM FROM TAB_PCT PCT INNER JOIN TAB_PES PES"
                                 " ON PES.PES_ISN = PCT.PES_ISN WHERE PCT.CTA_ISN IN (") +
                  marcas.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY PCT.CTA_ISN, PES.PES_NOM"));
            for (qsizetype i = 0; i < bloco.size(); ++i)
                q.param(QStringLiteral("pCta%1").arg(i)) = bloco.at(i);
            q.open();
            for (; !q.eof(); q.next()) {
                const int cta = q.field(QStringLiteral("CTA_ISN")).asInteger();
                // Keeps the first name met for each contract. This relies on the ORDER BY above:
                // for owners "Ana" and "Rui" on one contract, "Ana" is printed.
                if (!m_proprietarios.contains(cta))
                    m_proprietarios.insert(cta, q.field(QStringLiteral("PES_NOM")).asString());
            }
        }
        QR_LOC->first();
    }
    qrpRelatorio.setDataSet(QR_LOC);
}

// Prepara has to come first: layout() evaluates the cells, and those read the owner map, the total
// and the query it sets up.
report::PageModel TFrmrelImoveisSmplificado::Paginas()
{
    Prepara();
    return qrpRelatorio.layout();
}

// --- Model 2 ---------------------------------------------------------------------------------

double TfrmRelImoSimplificado2::DiasDesocupacao(int imoIsn, const QDateTime &locadoEm, const QDateTime &devolucao,
                                                const QDateTime &entradaAdm, const QDate &hoje)
{
    // Days a property stood empty, chosen by which of the two main dates is filled. The blank
    // tests come first because an unset date would otherwise enter the subtraction as a real one.
    const bool l = dataPreenchidaLista(locadoEm);
    const bool d = dataPreenchidaLista(devolucao);
    // With neither date there is nothing to subtract, so the count is left to a lookup by property
    // key.
    if (!l && !d)
        return fgCalculaDiasDesocupacaoImovel(imoIsn);
    // Both known: from the return to the letting. Vacated on the 10th and let on the 25th of the
    // same month gives 15; a letting earlier than the return gives a negative count.
    if (l && d)
        return diasEntreLista(devolucao, locadoEm);
    // Returned and not let again, so the count runs up to midnight at the start of hoje. The
    // caller supplies that day, which keeps one reference date for the whole report.
    if (d)
        return diasEntreLista(devolucao, QDateTime(hoje, QTime(0, 0)));
    return dataPreenchidaLista(entradaAdm) ? diasEntreLista(entradaAdm, locadoEm) : diasEntreLista(zeroDateTime(), locadoEm);
}

// Two-line layout: the detail band is 10 high, with names on the upper line and contract, dates
// and amounts on the lower. The cells reach 277 across, hence the landscape page.
TfrmRelImoSimplificado2::TfrmRelImoSimplificado2()
{
    qrpRelatorio.title = QStringLiteral("Relatório de Imóveis");
    qrpRelatorio.orientation = QPageLayout::Landscape;
    const double largura = Largura();
    auto &cab = CabecalhoImoveis(29);
    cab.addLabel({140, 17, 70, 5}, QStringLiteral("INQUILINO")).font = Negrito();
    cab.addLabel({212, 17, 65, 5}, QStringLiteral("PROPRIETÁRIO")).font = Negrito();
    // These x positions must agree with the lower-line cells of the detail band; moving a column
    // means changing both.
    const QPair<double, QString> colunas[] = {{0, QStringLiteral("CONTRATO")},  {96, QStringLiteral("TX. ADM")},
                                              {114, QStringLiteral("ENT ADM")}, {136, QStringLiteral("DEVOLUÇÃO")},
                                              {158, QStringLiteral("LOCADO EM")}, {180, QStringLiteral("DIAS")}};
    for (const auto &[x, texto] : colunas)
        cab.addLabel({x, 22, 22, 5}, texto).font = Negrito();
    cab.addLabel({194, 22, 30, 5}, QStringLiteral("ALUGUEL"), Qt::AlignRight | Qt::AlignVCenter).font = Negrito();
    cab.addLabel({228, 22, 30, 5}, QStringLiteral("GARANTIDO")).font = Negrito();
    cab.addLine({0, 28, largura, 0});

    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 10);
    // The cells are tied to m_linhas and a member of Linha. They hold no text themselves, so what
    // InicioRelatorio puts in the rows is what is printed.
    d.addExpression({0, 0, 138, 5}, CampoLinha(m_linhas, &Linha::imovel));
    d.addExpression({140, 0, 70, 5}, CampoLinha(m_linhas, &Linha::inquilino));
    d.addExpression({212, 0, 65, 5}, CampoLinha(m_linhas, &Linha::proprietario));
    d.addExpression({0, 5, 94, 5}, CampoLinha(m_linhas, &Linha::contrato));
    d.addExpression({96, 5, 16, 5}, CampoLinha(m_linhas, &Linha::taxa));
    d.addExpression({114, 5, 20, 5}, CampoLinha(m_linhas, &Linha::entradaAdm));
    d.addExpression({136, 5, 20, 5}, CampoLinha(m_linhas, &Linha::devolucao));
    d.addExpression({158, 5, 20, 5}, CampoLinha(m_linhas, &Linha::locadoEm));
    d.addExpression({180, 5, 12, 5}, CampoLinha(m_linhas, &Linha::dias));
    d.addExpression({194, 5, 30, 5}, CampoLinha(m_linhas, &Linha::aluguel), Qt::AlignRight | Qt::AlignVCenter);
    d.addExpression({228, 5, 30, 5}, CampoLinha(m_linhas, &Linha::garantido));

    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 18);
    s.addLine({0, 0.5, largura, 0});
    s.addLabel({0, 1, 65, 5}, QStringLiteral("Total de Imóveis :")).font = Negrito();
    s.addExpression({66, 1, 30, 5}, [this] { return TotalImoveis; });
    s.addLabel({0, 6, 65, 5}, QStringLiteral("Média de dias de desocupação:")).font = Negrito();
    // The divisor is read back from the printed count TotalImoveis. A text that is blank or not a
    // number reads as 0 and prints a zero average instead of dividing by it. A sum of 30 days over
    // 3 properties gives 10.
    s.addExpression({66, 6, 30, 5}, [this] {
        const int contador = TotalImoveis.trimmed().toInt();
        return fgFormataZerosEsquerda(contador > 0 ? std::round(m_somaDias / contador) : 0, 6);
    });
    s.addLabel({0, 11, 65, 5}, QStringLiteral("Total de alugueis......:")).font = Negrito();
    s.addExpression({66, 11, 30, 5}, [this] { return fgMoedaRelatorio(m_somaAlugueis); });
}

// Fills the rows of model 2 and, in the same pass, the sums its summary band reads. Both sums are
// reset first so that a repeated run does not build on the previous one.
void TfrmRelImoSimplificado2::InicioRelatorio()
{
    m_somaAlugueis = Currency();
    m_somaDias = 0;
    MontaLinhas(m_linhas, [&](const clImovel &imovel) {
        const int isn = imovel.Isn;
        Linha l;
        l.imovel = fgLinhaImovelRelatorio(imovel);
        l.inquilino = fgCortaTexto(fgPegaNomeInquilinoImovel(isn), 42);
        l.proprietario = fgCortaTexto(fgPegaNomeProprietarioImovel(isn, true), 39);
        l.contrato = fgDescreveContratoImovel(isn, true);
        l.taxa = formatCurr(QStringLiteral("0.0"), fgPegaTaxaAdministracaoImovel(isn, fgPegaContaImovel(isn))) +
                 QStringLiteral("%");
        // Each date is fetched once and used twice, as printed text and as input to
        // DiasDesocupacao. That method takes them in another order: letting, return, entry.
        const QDateTime entrada = fgPegaDataPrimeiroContratoAdmImovel(isn);
        const QDateTime devolucao = fgPegaDataUltimaDesocupacao(isn);
        const QDateTime locado = fgPegaDataProrrogacaoImovel(isn);
        l.entradaAdm = fgDataRelatorio(entrada);
        l.devolucao = fgDataRelatorio(devolucao);
        l.locadoEm = fgDataRelatorio(locado);
        const double dias = DiasDesocupacao(isn, locado, devolucao, entrada, m_dataServidor);
        l.dias = fgFormataZerosEsquerda(dias, 4);
        // Rounded before it is added, so the average rests on whole days per property: two counts
        // of 10.4 add 20, not 20.8.
        m_somaDias += std::round(dias);
        // Aluguel reports through this flag whether its amount belongs in the total. The rent is
        // printed either way, so the column can add up to more than the total below it.
        bool atual = false;
        const Currency aluguel = Aluguel(imovel, &atual);
        l.aluguel = fgMoedaRelatorio(aluguel);
        if (atual)
            m_somaAlugueis += aluguel;
        // Only the answer 1 prints "Sim"; other results of the lookup read "Não".
        l.garantido = fgVerificaAluguelGarantido(isn) == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
        return l;
    });
    // The preview gets the program's adjustments once it shows.
    QTimer::singleShot(0, [] { fgAjustaPreviewRelatorio(); });
}

// --- By m2 -----------------------------------------------------------------------------------

TfrmRelImoSimplificadoPorM2::TfrmRelImoSimplificadoPorM2()
{
    // The summary of this report is a table of texts worked out beforehand, so its callbacks only
    // return finished strings.
    qrpRelatorio.title = QStringLiteral("Relatório de Imóveis por M2");
    const double largura = Largura();
    auto &cab = CabecalhoImoveis(24);
    cab.addLabel({112, 17, 24, 5}, QStringLiteral("Aluguel"), Qt::AlignRight | Qt::AlignVCenter).font = Negrito();
    cab.addLabel({138, 17, 24, 5}, QStringLiteral("Área"), Qt::AlignRight | Qt::AlignVCenter).font = Negrito();
    cab.addLabel({164, 17, 26, 5}, QStringLiteral("Aluguel p/m2"), Qt::AlignRight | Qt::AlignVCenter).font = Negrito();
    cab.addLine({0, 23, largura, 0});
    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 5);
    d.addExpression({0, 0, 110, 5}, CampoLinha(m_linhas, &Linha::imovel));
    d.addExpression({112, 0, 24, 5}, CampoLinha(m_linhas, &Linha::aluguel), Qt::AlignRight | Qt::AlignVCenter);
    d.addExpression({138, 0, 24, 5}, CampoLinha(m_linhas, &Linha::area), Qt::AlignRight | Qt::AlignVCenter);
    d.addExpression({164, 0, 26, 5}, CampoLinha(m_linhas, &Linha::aluguelM2), Qt::AlignRight | Qt::AlignVCenter);

    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 38);
    s.addLine({0, 0.5, largura, 0});
    // Pairs each caption with a pointer to the text member it shows. TotalImoveis belongs to the
    // base class; its pointer converts to one of the derived class, which lets it sit in the same
    // table.
    const QPair<QString, QString TfrmRelImoSimplificadoPorM2::*> linhas[] = {
        {QStringLiteral("Soma dos aluguéis ..........:"), &TfrmRelImoSimplificadoPorM2::m_somaAlugueis},
        {QStringLiteral("Soma das áreas .............:"), &TfrmRelImoSimplificadoPorM2::m_somaAreas},
        {QStringLiteral("Somas dos alugueis pela soma das áreas.......:"), &TfrmRelImoSimplificadoPorM2::m_aluguelPorArea},
        {QStringLiteral("Qtde de Imóveis:"), &TfrmRelImoveisArvore::TotalImoveis},
        {QStringLiteral("Valor médio de aluguéis:"), &TfrmRelImoSimplificadoPorM2::m_mediaAluguel},
        {QStringLiteral("Média de Área:"), &TfrmRelImoSimplificadoPorM2::m_mediaArea},
        {QStringLiteral("Média de Aluguel p/Área:"), &TfrmRelImoSimplificadoPorM2::m_mediaAluguelArea}};
    // Seven lines, 5 apart, from 1: the last starts at 31 and ends at 36, within the band's 38.
    // Another line needs a taller band.
    double y = 1;
    for (const auto &[rotulo, membro] : linhas) {
        s.addLabel({0, y, 95, 5}, rotulo).font = Negrito();
        // The member pointer is copied into the callback, because the table is local to the
        // constructor and is gone when the cell is evaluated.
        s.addExpression({96, y, 30, 5}, [this, m = membro] { return this->*m; }, Qt::AlignRight | Qt::AlignVCenter);
        y += 5;
    }
}

// Builds the rows and then the seven summary figures. The sums are locals, so each run starts from
// zero, and only their formatted texts are kept.
void TfrmRelImoSimplificadoPorM2::InicioRelatorio()
{
    Currency somaAlugueis, somaAreas;
    MontaLinhas(m_linhas, [&](const clImovel &imovel) {
        // Called without the flag that model 2 uses, so here the rent of each row built enters the
        // sum.
        const Currency aluguel = Aluguel(imovel);
        const Currency area = imovel.Area;
        somaAlugueis += aluguel;
        somaAreas += area;
        // The members are given in the order Linha declares them. Rent per area is divided only
        // for a positive area: 1200 over 80 gives 15.00, while a missing area prints "0.00".
        return Linha{fgLinhaImovelRelatorio(imovel), fgMoedaRelatorio(aluguel), duasCasasLista(area.toDouble()),
                     area > Currency() ? duasCasasLista(aluguel.toDouble() / area.toDouble())
                                       : QStringLiteral("0.00")};
    });
    // Means over the properties of the tree, not over the groups opened below them.
    const int n = QuantidadeImoveis();
    // With an empty tree n is 0, and quocienteLista turns the means into 0 instead of dividing by
    // it.
    const double mediaAluguel = quocienteLista(somaAlugueis.toDouble(), n);
    const double mediaArea = quocienteLista(somaAreas.toDouble(), n);
    m_somaAlugueis = fgMoedaRelatorio(somaAlugueis);
    m_somaAreas = duasCasasLista(somaAreas.toDouble());
    // Total rent over total area, not the mean of the column. Rents of 1000 and 2000 on areas of
    // 50 and 200 give 3000 / 250 = 12.00, although the rows show 20.00 and 10.00.
    m_aluguelPorArea = duasCasasLista(quocienteLista(somaAlugueis.toDouble(), somaAreas.toDouble()));
    m_mediaAluguel = duasCasasLista(mediaAluguel);
    m_mediaArea = duasCasasLista(mediaArea);
    // Mean over mean: n cancels out, so with the figures above 1500 / 125 is again 12.00.
    m_mediaAluguelArea = duasCasasLista(quocienteLista(mediaAluguel, mediaArea));
}

// --- With the suspension reason --------------------------------------------------------------

TfrmRelImoSimplificadoComMotivoSuspensao::TfrmRelImoSimplificadoComMotivoSuspensao()
{
    // One line per property, with the reason in the last column. The summary callbacks read
    // TotalImoveis and m_total when evaluated, so both may be set after construction.
    qrpRelatorio.title = QStringLiteral("Relatório de Imóveis - Com motivo atual de suspensão");
    const double largura = Largura();
    auto &cab = CabecalhoImoveis(24);
    cab.addLabel({100, 17, 24, 5}, QStringLiteral("Vl. Aluguel"), Qt::AlignRight | Qt::AlignVCenter).font = Negrito();
    cab.addLabel({127, 17, 63, 5}, QStringLiteral("Motivo suspensão")).font = Negrito();
    cab.addLine({0, 23, largura, 0});
    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 5);
    d.addExpression({0, 0, 98, 5}, CampoLinha(m_linhas, &Linha::imovel));
    d.addExpression({100, 0, 24, 5}, CampoLinha(m_linhas, &Linha::aluguel), Qt::AlignRight | Qt::AlignVCenter);
    d.addExpression({127, 0, 63, 5}, CampoLinha(m_linhas, &Linha::motivo));
    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 12);
    s.addLine({0, 0.5, largura, 0});
    s.addLabel({0, 1, 45, 5}, QStringLiteral("Qtde de Imóveis:")).font = Negrito();
    s.addExpression({46, 1, 30, 5}, [this] { return TotalImoveis; });
    s.addLabel({0, 6, 45, 5}, QStringLiteral("Total de aluguel.:")).font = Negrito();
    s.addExpression({46, 6, 30, 5}, [this] { return m_total; });
}

// Fills the rows and the rent total together, and formats the total only when the last row has
// been added.
void TfrmRelImoSimplificadoComMotivoSuspensao::InicioRelatorio()
{
    Currency total;
    MontaLinhas(m_linhas, [&](const clImovel &imovel) {
        // As in model 2, the flag decides whether a rent counts in the total; the row shows its
        // rent in both cases.
        bool atual = false;
        const Currency aluguel = Aluguel(imovel, &atual);
        if (atual)
            total += aluguel;
        QString motivo;
        // The reason comes back through the second argument. The string is declared inside the
        // callback, so one property's reason cannot carry over to the next.
        fgPegaMotivoSuspensaoImovel(imovel.Isn, motivo);
        return Linha{fgLinhaImovelRelatorio(imovel), fgMoedaRelatorio(aluguel), motivo};
    });
    m_total = fgMoedaRelatorio(total);
}

// --- With the condominium's data -------------------------------------------------------------

TfrmRelImoSimplificadoComDadosCondominio::TfrmRelImoSimplificadoComDadosCondominio()
{
    // Two-line rows again: property and condominium above, manager and caretaker contacts below.
    // The headings stand at the same x positions as the cells under them.
    qrpRelatorio.title = QStringLiteral("Relatório de Imóveis - Com Dados de Condomínio");
    const double largura = Largura();
    auto &cab = CabecalhoImoveis(29);
    cab.addLabel({120, 17, 70, 5}, QStringLiteral("Condomínio")).font = Negrito();
    cab.addLabel({0, 22, 60, 5}, QStringLiteral("Nome da administradora")).font = Negrito();
    cab.addLabel({62, 22, 35, 5}, QStringLiteral("Fone da adm.")).font = Negrito();
    cab.addLabel({99, 22, 55, 5}, QStringLiteral("Síndico")).font = Negrito();
    cab.addLabel({156, 22, 34, 5}, QStringLiteral("Fone síndico")).font = Negrito();
    cab.addLine({0, 28, largura, 0});
    auto &d = qrpRelatorio.addBand(report::BandType::Detail, 10);
    d.addExpression({0, 0, 118, 5}, CampoLinha(m_linhas, &Linha::imovel));
    d.addExpression({120, 0, 70, 5}, CampoLinha(m_linhas, &Linha::condominio));
    d.addExpression({0, 5, 60, 5}, CampoLinha(m_linhas, &Linha::administradora));
    d.addExpression({62, 5, 35, 5}, CampoLinha(m_linhas, &Linha::foneAdministradora));
    d.addExpression({99, 5, 55, 5}, CampoLinha(m_linhas, &Linha::sindico));
    d.addExpression({156, 5, 34, 5}, CampoLinha(m_linhas, &Linha::foneSindico));
    auto &s = qrpRelatorio.addBand(report::BandType::Summary, 7);
    s.addLine({0, 0.5, largura, 0});
    s.addLabel({0, 1, 45, 5}, QStringLiteral("Qtde de Imóveis:")).font = Negrito();
    s.addExpression({46, 1, 30, 5}, [this] { return TotalImoveis; });
}

// Fills the rows only; this report keeps no sums, and its summary shows just the property count.
void TfrmRelImoSimplificadoComDadosCondominio::InicioRelatorio()
{
    MontaLinhas(m_linhas, [&](const clImovel &imovel) {
        Linha l;
        l.imovel = fgLinhaImovelRelatorio(imovel);
        // A property without a condominium key skips the lookup and prints its own line with the
        // five condominium cells blank. The lookup fills the strings by position, and all five
        // have the same type, so swapped arguments would compile and print under the wrong
        // headings.
        if (imovel.Condominio > 0)
            fgPegaDadosCondominio(imovel.Condominio, l.condominio, l.administradora, l.foneAdministradora,
                                  l.sindico, l.foneSindico);
        return l;
    });
}
