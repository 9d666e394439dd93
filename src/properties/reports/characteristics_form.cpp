/*
 * Prints property characteristics forms in two stages. preparaLinhas reads the data into m_fichas,
 * the headers, and m_linhas, the printed lines, which point to their header by index.
 * montaRelatorio then defines bands whose callbacks read both lists while pages are laid out,
 * guided by m_linhaAtual, m_fichaAtual and m_fichaPagina. Monta runs both stages; preview and PDF
 * export call it first and then build a second report from the same lists, so the lists must not
 * change while a report is being produced.
 */
#include "properties/reports/characteristics_form.h"

#include "core/lookups/lookups_properties.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/money/currency.h"

namespace tc = codes::tipo_caracteristica;

namespace {

// The generic kind never prints on the form.
constexpr int kTipoGenerica = tc::Texto;

const QString kCaixaSimNao = QStringLiteral("[    ] Sim [    ] Não");

// A null, or text that Currency cannot parse, falls back to a default Currency, so the label still
// shows an amount.
QString emReais(const QVariant &v)
{
    const Currency valor = v.isNull() ? Currency() : Currency::parse(v.toString()).value_or(Currency());
    return QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,##0.00"), valor);
}

// One query object serves all forms of a run, so it is closed and its parameters cleared before
// the next type is bound. The distinct covers description and kind: two TAB_CAR rows of the type
// that share both give one line. The <> condition also drops rows whose CAR_TIP is null.
void abreCaracteristicas(Query &q, int timIsn)
{
    q.close();
    q.clearParams();
    q.sql(QStringLiteral("Select distinct dsc.DSC_ISN, dsc.DSC_DES, car.CAR_TIP\n"
                         "from TAB_CAR car\n"
                         "left join TAB_DSC dsc on dsc.DSC_ISN = car.DSC_ISN\n"
                         "where car.TIM_ISN = :pTipoImovel and car.CAR_TIP <> :pTipoGenerica\n"
                         "order by dsc.DSC_DES"));
    q.param(QStringLiteral("pTipoImovel")) = timIsn;
    q.param(QStringLiteral("pTipoGenerica")) = kTipoGenerica;
    q.open();
}

} // namespace

TFrmrelCaracteristicas::TFrmrelCaracteristicas() = default;
TFrmrelCaracteristicas::~TFrmrelCaracteristicas() = default;

void TFrmrelCaracteristicas::LimpaCabecalho()
{
    cabecalho = Cabecalho();
}

// A blank form, a missing or closed QR_LOC, or one past its last row leaves the header empty.
// Otherwise this reads the row QR_LOC stands on without moving it; preparaLinhas does the
// stepping.
void TFrmrelCaracteristicas::MostraDadosImovel()
{
    LimpaCabecalho();
    if (FichaEmBranco || !QR_LOC || !QR_LOC->active() || QR_LOC->eof())
        return;
    const auto t = [this](const char *campo) { return QR_LOC->text(QString::fromLatin1(campo)); };
    const int imoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
    cabecalho.observacao = QR_LOC->value(QStringLiteral("IMO_OBS")).isNull() ? QString() : t("IMO_OBS");
    cabecalho.bairro = t("IMO_DES_BAI");
    cabecalho.tipo = t("TIM_DES");
    cabecalho.aluguel = emReais(QR_LOC->value(QStringLiteral("IMO_VAL_ALU")));
    cabecalho.venda = emReais(QR_LOC->value(QStringLiteral("IMO_VAL_VEN")));
    cabecalho.chaves = fgPegaSituacaoChaveImovel(imoIsn);
    cabecalho.finalidade = fgPegaFinalidadeImovel(imoIsn);
    cabecalho.endereco = fgFormataEnderecoTipoImovel(t("TIM_DES"), t("LOG_DES_TIP"), t("IMO_DES_LOG"), t("IMO_DES_BAI"),
                                                     t("IMO_DES_COM"), t("IMO_NUM_END"));
    cabecalho.codigo = gUsaCodigoEspecialImovel ? fgPegaCodigoEspecialImovel(imoIsn) : fgFormataZerosEsquerda(imoIsn, 6);
}

// Without values to show, this returns before the lookup, so the property key 0 of a blank form
// reaches no query. The lookup itself needs a second pooled query, because car is still open on
// the row that preparaLinhas is walking through.
bool TFrmrelCaracteristicas::MostraValorCaracteristica(const Query &car, int imoIsn, QString &nome, QString &valor)
{
    nome = car.eof() ? QString() : car.field(QStringLiteral("DSC_DES")).asString();
    valor.clear();
    if (car.eof())
        return true;
    const int tipo = car.field(QStringLiteral("CAR_TIP")).asInteger();
    if (!MostraValores || FichaEmBranco) {
        valor = tipo == tc::SimNao ? kCaixaSimNao : QStringLiteral(" ");
        return true;
    }
    PoolQuery q;
    q->sql(QStringLiteral("Select imc.IMC_TIP_CON, imc.IMC_QTD, imc.IMC_VAL, dca.DCA_DES, car.CAR_DES_UNI\n"
                          "from TAB_IMC imc\n"
                          "inner join TAB_CAR car on car.CAR_ISN = imc.CAR_ISN\n"
                          "left join TAB_DCA dca on dca.DCA_ISN = imc.DCA_ISN\n"
                          "where imc.IMO_ISN = :pImoIsn and car.DSC_ISN = :pDscIsn\n"
                          "order by imc.IMC_ISN"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    // The lookup goes by description because the distinct list in abreCaracteristicas carries no
    // CAR_ISN. If several stored rows match, the one with the lowest IMC_ISN is shown.
    q->param(QStringLiteral("pDscIsn")) = car.field(QStringLiteral("DSC_ISN")).asInteger();
    q->open();
    if (q->eof()) {
        valor = QStringLiteral(" ");
        return !OmiteVazias;
    }
    // Marks a stored row whose value is null. A kind without a case below leaves valor empty and
    // this false, so its line prints even with OmiteVazias.
    bool vazio = false;
    switch (tipo) {
    case tc::SimNao: {
        const Field &f = q->field(QStringLiteral("IMC_TIP_CON"));
        if (f.isNull()) {
            valor = QStringLiteral("[ ] Sim [ ] Não");
            vazio = true;
        } else {
            valor = f.asInteger() == 1 ? QStringLiteral("[X] Sim [ ] Não") : QStringLiteral("[ ] Sim [X] Não");
        }
        break;
    }
    case tc::Quantidade:
        vazio = q->field(QStringLiteral("IMC_QTD")).isNull();
        // A null quantity prints as 0 but counts as empty, so OmiteVazias drops it while a stored
        // 0 stays.
        valor = QString::number(vazio ? 0 : q->field(QStringLiteral("IMC_QTD")).asInteger());
        break;
    case tc::Descritivo:
        vazio = q->field(QStringLiteral("DCA_DES")).isNull();
        valor = q->field(QStringLiteral("DCA_DES")).asString();
        break;
    case tc::Valor:
        vazio = q->field(QStringLiteral("IMC_VAL")).isNull();
        valor = formatCurr(QStringLiteral("#,##0.00"), vazio ? Currency() : q->field(QStringLiteral("IMC_VAL")).asCurrency())
                + q->field(QStringLiteral("CAR_DES_UNI")).asString();
        break;
    default:
        break;
    }
    return !(vazio && OmiteVazias);
}

void TFrmrelCaracteristicas::preparaLinhas()
{
    m_fichas.clear();
    m_linhas.clear();
    PoolQuery car;
    // One form: its header, then its printed characteristics two to a line.
    const auto montaFicha = [&](int timIsn, int imoIsn) {
        MostraDadosImovel();
        m_fichas << cabecalho;
        const int ficha = int(m_fichas.size()) - 1;
        abreCaracteristicas(*car, timIsn);
        QStringList nomes;
        QStringList valores;
        for (; !car->eof(); car->next()) {
            QString nome;
            QString valor;
            if (MostraValorCaracteristica(*car, imoIsn, nome, valor)) {
                nomes << nome;
                valores << valor;
            }
        }
        car->close();
        // A form without lines still has its page.
        const int linhas = std::max<int>(1, int((nomes.size() + 1) / 2));
        // Entries run across, then down: line i holds entries 2i and 2i + 1. Five names give (5 +
        // 1) / 2 = 3 lines, the last with its right half empty; no names give 0, raised to 1.
        for (int i = 0; i < linhas; ++i) {
            Linha l;
            l.ficha = ficha;
            l.primeira = i == 0;
            for (int c = 0; c < 2; ++c) {
                const int k = i * 2 + c;
                if (k < nomes.size()) {
                    l.nome[c] = nomes.at(k);
                    l.valor[c] = valores.at(k);
                    l.usada[c] = true;
                }
            }
            m_linhas << l;
        }
    };
    if (FichaEmBranco) {
        montaFicha(IsnTipoFicha, 0);
        return;
    }
    if (!QR_LOC || !QR_LOC->active())
        return;
    // montaFicha has to run before the step to the next row, since the header is read from the
    // current one.
    for (QR_LOC->first(); !QR_LOC->eof(); QR_LOC->next())
        montaFicha(QR_LOC->value(QStringLiteral("TIM_ISN")).toInt(), QR_LOC->value(QStringLiteral("IMO_ISN")).toInt());
    QR_LOC->first();
}

// The bands keep lambdas that capture this object, r and the detail band by reference, so these
// must stay alive and in place until the report has been laid out, previewed or exported.
void TFrmrelCaracteristicas::montaRelatorio(report::Report &r)
{
    r.title = QStringLiteral("Ficha de Características");
    r.pageSize = QPageSize(QPageSize::A4);
    r.orientation = QPageLayout::Portrait;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.printIfEmpty = false;

    QFont rotulo(QStringLiteral("Arial"), 8);
    rotulo.setBold(true);
    QFont titulo(QStringLiteral("Arial"), 12);
    titulo.setBold(true);

    auto &cab = r.addBand(report::BandType::PageHeader, 62);
    cab.beforePrint = [this, &r] {
        // Each layout starts again at the first form.
        if (r.pageNumber() == 1)
            m_fichaAtual = 0;
        // Fixes the form for the whole page. When the detail band moves m_fichaAtual on to the
        // next form, the page being closed keeps its own index, so its footer still shows the
        // observation of the form above it.
        m_fichaPagina = m_fichaAtual;
        return true;
    };
    if (!m_logo.picture.isNull())
        cab.addImage({0, 0, 40, 18}, m_logo.picture, m_logo.stretch);
    cab.addLabel({45, 2, 145, 8}, QStringLiteral("I M Ó V E L    D I S P O N Í V E L"), Qt::AlignCenter).font = titulo;
    // Returns a function instead of a text, so the member is read at print time from the form of
    // that page. Without forms it yields an empty string.
    const auto campo = [this](QString Cabecalho::*membro) {
        return [this, membro] { return m_fichas.isEmpty() ? QString() : m_fichas.at(m_fichaPagina).*membro; };
    };
    struct Rotulo
    {
        QString texto;
        QString Cabecalho::*membro;
        double x, y;
    };
    const Rotulo linhas[] = {
        {QStringLiteral("T I P O   D O   I M Ó V E L"), &Cabecalho::tipo, 0, 20},
        {QStringLiteral("E N D E R E Ç O"), &Cabecalho::endereco, 0, 28},
        {QStringLiteral("B A I R R O"), &Cabecalho::bairro, 0, 36},
        {QStringLiteral("F I N A L I D A D E"), &Cabecalho::finalidade, 95, 36},
    };
    for (const Rotulo &l : linhas) {
        cab.addLabel({l.x, l.y, 90, 4}, l.texto).font = rotulo;
        // The address, at x 0 and y 28, gets the full width of 190. The others get 90, so two fit
        // side by side at y 36.
        cab.addExpression({l.x, l.y + 4, l.x == 0 && l.y == 28 ? 190.0 : 90.0, 4}, campo(l.membro));
    }
    cab.addLabel({0, 44, 190, 5}, QStringLiteral("D A D O S    D O   I M Ó V E L"), Qt::AlignCenter).font = rotulo;
    const Rotulo dados[] = {
        {QStringLiteral("C Ó D I G O"), &Cabecalho::codigo, 0, 50},
        {QStringLiteral("V A L O R  A L U G U E L "), &Cabecalho::aluguel, 48, 50},
        {QStringLiteral("C H A V E S"), &Cabecalho::chaves, 96, 50},
        {QStringLiteral("V A L O R  V E N D A"), &Cabecalho::venda, 144, 50},
    };
    for (const Rotulo &l : dados) {
        cab.addLabel({l.x, l.y, 46, 4}, l.texto).font = rotulo;
        cab.addExpression({l.x, l.y + 4, 46, 4}, campo(l.membro));
    }
    cab.addLine({0, 61, 190, 0});

    auto &det = r.addBand(report::BandType::Detail, 7);
    det.beforePrint = [this, &det] {
        const Linha &l = m_linhas.at(m_linhaAtual);
        m_fichaAtual = l.ficha;
        // A form's first line starts a new page. m_fichaAtual is already set by then, ready for
        // that page's header to take over.
        det.forceNewPage = l.primeira;
        return true;
    };
    for (int c = 0; c < 2; ++c) {
        const double x = c * 95.0;
        det.addExpression({x, 0.5, 55, 6}, [this, c] { return m_linhas.at(m_linhaAtual).nome[c]; });
        det.addExpression({x + 55, 0.5, 38, 6}, [this, c] { return m_linhas.at(m_linhaAtual).valor[c]; });
    }
    det.addLine({0, 6.8, 190, 0});

    auto &rod = r.addBand(report::BandType::PageFooter, 20);
    rod.addLabel({0, 0, 30, 5}, QStringLiteral("Observação")).font = rotulo;
    rod.addExpression({0, 5, 190, 14}, campo(&Cabecalho::observacao)).wordWrap = true;

    // The first callback moves m_linhaAtual to the row being printed; the detail band's callbacks
    // depend on it.
    r.setRows(int(m_linhas.size()), [this](int i) { m_linhaAtual = i; }, [](const QString &) { return QString(); });
}

report::PageModel TFrmrelCaracteristicas::Monta()
{
    fgCarregaLogomarca(m_logo, 0);
    try {
        preparaLinhas();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
        // Drops the lines read before the error, so the report has no rows instead of a partial
        // result.
        m_linhas.clear();
    }
    // Indexes left by an earlier run could lie beyond the end of the new lists.
    m_fichaAtual = m_fichaPagina = m_linhaAtual = 0;
    report::Report r;
    montaRelatorio(r);
    return r.layout();
}

void TFrmrelCaracteristicas::Preview(QWidget *parent)
{
    // Called for the lists and logo it loads; its page model is dropped. The report below prints
    // from the same lists, and the page header's reset on page 1 takes it back to the first form.
    Monta();
    report::Report r;
    montaRelatorio(r);
    r.preview(parent);
}

bool TFrmrelCaracteristicas::ExportaPdf(const QString &caminho)
{
    Monta();
    report::Report r;
    montaRelatorio(r);
    return r.exportPdf(caminho);
}
