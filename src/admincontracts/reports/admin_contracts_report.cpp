/*
 * Prints administration contracts in two stages. The contracts are first flattened into rows: one
 * row for the contract block, then one row per line of each chosen list. A report is then laid
 * over those rows, and each detail band checks the current row before printing to decide whether
 * it applies. The bands share the row list, the current index and the values of the contract being
 * printed through shared pointers. The lists are queried while the report is being assembled, but
 * a contract's general data is read only when its block is about to print. The dialog at the end
 * picks the lists and opens the preview.
 */
#include "admincontracts/reports/admin_contracts_report.h"

#include "core/dialogs/logo.h"
#include "core/lookups/lookups_people.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "platform/format/date_format.h"
#include "platform/format/edit_mask.h"
#include "platform/format/number_format.h"
#include "platform/report/report.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace {

// Values of the contract being printed, keyed by column name. The contract band refills them
// before it prints, and the expressions placed on that band read them afterwards.
struct DadosContratoRelCta
{
    // Text already formatted for print; a null amount or contract type is stored as an empty
    // string.
    std::map<QString, QString> campos;
    std::map<QString, int> chaves;   // the switches; -1 when null
};

// An invalid date, or one in 1900 or earlier, becomes empty text: 31/12/1900 prints nothing, while
// 01/01/1901 prints as it is.
QString dataRelCta(const Query &q, const char *campo)
{
    const QDateTime d = q.field(QString::fromLatin1(campo)).asDateTime();
    return d.isValid() && d.date().year() > 1900 ? formatDateTime(QStringLiteral("dd/mm/yyyy"), d) : QString();
}

// Null is tested before formatting so that a missing amount stays blank, while a stored zero still
// prints as an amount.
QString moedaRelCta(const Query &q, const char *campo)
{
    return q.field(QString::fromLatin1(campo)).isNull()
               ? QString()
               : formatCurr(QStringLiteral("#,##0.00"), q.field(QString::fromLatin1(campo)).asCurrency());
}

// The rows of a list: one line each, the title on the first, frames on the first and last.
void listaRelCta(QVector<LinhaRelatorioCta> &out, int cta, const QString &titulo, const QStringList &linhas)
{
    // With three lines, the first gets the title and top frame, the second neither, the third the
    // bottom frame. A single line gets both frames. An empty list appends nothing, so its title
    // does not appear either.
    for (int i = 0; i < linhas.size(); ++i) {
        LinhaRelatorioCta l;
        l.tipo = LinhaRelatorioCta::Tipo::Lista;
        l.ctaIsn = cta;
        l.titulo = i == 0 ? titulo : QString();
        l.texto = linhas[i];
        l.molduraAcima = i == 0;
        l.molduraAbaixo = i + 1 == linhas.size();
        out.append(l);
    }
}

// A code outside 0 to 2 gives empty text. Null has to be ruled out by the caller, because 0 is a
// real type here.
QString tipoContratoRelCta(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("Aluguel");
    case 1: return QStringLiteral("Venda");
    case 2: return QStringLiteral("Aluguel/Venda");
    default: return {};
    }
}

} // namespace

// Rows follow the order of the contracts passed in, and within a contract the order is block,
// commissions, properties, owners. A key passed twice is printed twice.
QVector<LinhaRelatorioCta> fgLinhasRelatorioContratosAdm(const QVector<int> &contratos, const OpcoesRelatorioCta &o)
{
    QVector<LinhaRelatorioCta> out;
    // One pooled query serves each list in turn, so every section closes it before the next one
    // sets its own SQL.
    PoolQuery q;
    for (int cta : contratos) {
        // The row type is left at its default; the contract band prints this row only if that
        // default is Contrato.
        LinhaRelatorioCta bloco;
        bloco.ctaIsn = cta;
        out.append(bloco);

        if (o.comissoes) {
            q->sql(QStringLiteral("SELECT * FROM TAB_CEX WHERE CTA_ISN = :PCTA_ISN ORDER BY CEX_NUM_PAR"));
            q->param(QStringLiteral("PCTA_ISN")) = cta;
            q->open();
            QStringList linhas;
            for (; !q->eof(); q->next())
                linhas << QStringLiteral("Parcela Número : ") + q->field(QStringLiteral("CEX_NUM_PAR")).asString()
                              + QStringLiteral(" - ") + formatCurr(QStringLiteral("#,##0.00"), q->field(QStringLiteral("CEX_VAL")).asCurrency());
            q->close();
            listaRelCta(out, cta, QStringLiteral("Parcelas de Comissao"), linhas);
        }
        if (o.imoveis) {
            // Open links pass the filter, and so do ended ones whose occurrence type is not 5; an
            // ended link with a null type is dropped, since the comparison is then not true.
            // DISTINCT folds several links to the same property into one row. The left joins
            // return a contract without links as one row with null property columns.
            q->sql(QStringLiteral("SELECT DISTINCT IMO.*, LOG.LOG_DES_TIP, TIM.TIM_DES FROM TAB_CTA CTA "
                                  "LEFT JOIN TAB_IMN IMN ON IMN.CTA_ISN = CTA.CTA_ISN "
                                  "LEFT JOIN TAB_IMO IMO ON IMO.IMO_ISN = IMN.IMO_ISN "
                                  "LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = IMO.LOG_ISN "
                                  "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN "
                                  "WHERE CTA.CTA_ISN = :PCTA_ISN AND (IMN.IMN_DAT_FIM IS NULL "
                                  "OR (IMN.IMN_TIP_OCOR <> 5 AND IMN.IMN_DAT_FIM IS NOT NULL)) "
                                  "ORDER BY IMO.IMO_DES_LOG, TIM.TIM_DES"));
            q->param(QStringLiteral("PCTA_ISN")) = cta;
            q->open();
            QStringList linhas;
            for (; !q->eof(); q->next()) {
                // Drops the null row that the left joins give for a contract without properties. A
                // property with no street description is left out too.
                if (q->field(QStringLiteral("IMO_DES_LOG")).isNull())
                    continue;
                // The pieces join as in "Casa : Rua - das Flores , 120, Centro - 60000-000"; a
                // complement "Apto 5" would go between "120, " and "Centro", followed by its own
                // comma.
                QString t = q->field(QStringLiteral("TIM_DES")).asString() + QStringLiteral(" : ")
                            + q->field(QStringLiteral("LOG_DES_TIP")).asString() + QStringLiteral(" - ")
                            + q->field(QStringLiteral("IMO_DES_LOG")).asString() + QStringLiteral(" , ")
                            + QString::number(q->field(QStringLiteral("IMO_NUM_END")).asInteger()) + QStringLiteral(", ");
                const QString complemento = q->field(QStringLiteral("IMO_DES_COM")).asString();
                // A complement made only of spaces counts as empty, so no stray comma is printed.
                if (!complemento.trimmed().isEmpty())
                    t += complemento + QStringLiteral(", ");
                t += q->field(QStringLiteral("IMO_DES_BAI")).asString() + QStringLiteral(" - ")
                     + formatMaskText(QStringLiteral("99999-999;0;_"), q->field(QStringLiteral("IMO_NUM_CEP")).asString());
                if (gUsaCodigoEspecialImovel)
                    t += QStringLiteral(" - Código: ") + q->field(QStringLiteral("IMO_COD_ESP")).asString();
                linhas << t;
            }
            q->close();
            listaRelCta(out, cta, QStringLiteral("Imóveis"), linhas);
        }
        if (o.proprietarios) {
            // There is no ORDER BY, so owners come out in whatever order the database returns
            // them.
            q->sql(QStringLiteral("SELECT PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC FROM TAB_CTA CTA "
                                  "LEFT JOIN TAB_PCT PCT ON PCT.CTA_ISN = CTA.CTA_ISN "
                                  "LEFT JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN WHERE CTA.CTA_ISN = :PCTA_ISN"));
            q->param(QStringLiteral("PCTA_ISN")) = cta;
            q->open();
            QStringList linhas;
            for (; !q->eof(); q->next()) {
                // A contract without owners gives one empty row, printed as such.
                const QString doc = fgPegaCpfCnpjPessoa(q->field(QStringLiteral("PES_ISN")).asInteger()).trimmed();
                // The trimmed length picks the mask: 11 characters take the CPF form
                // 999.999.999-99, and any other length takes the CNPJ form.
                const QString mascara = doc.size() == 11 ? QStringLiteral("999.999.999-99;0;_")
                                                         : QStringLiteral("99.999.999/9999-99;0;_");
                linhas << q->field(QStringLiteral("PES_NOM")).asString() + QStringLiteral(" - ") + formatMaskText(mascara, doc);
            }
            q->close();
            listaRelCta(out, cta, QStringLiteral("Proprietários"), linhas);
        }
    }
    return out;
}

// Empty parts are skipped along with their labels. With only estado "CE" and bairro "Centro"
// filled in, the result is "Estado : CE ; Bairro : Centro ; "; with nothing filled in, it is
// empty.
QString fgRestricaoLocalizacaoCta(const RestricoesRelatorioCta &r)
{
    QString t;
    const std::pair<const char *, QString> partes[] = {
        {"País : ", r.pais}, {"Estado : ", r.estado}, {"Localidade : ", r.localidade}, {"Bairro : ", r.bairro}};
    for (const auto &[rotulo, valor] : partes)
        if (!valor.isEmpty())
            t += QString::fromUtf8(rotulo) + valor + QStringLiteral(" ; ");
    return t;
}

// The caller owns the returned report. The callbacks stored in it run after this function has
// returned, so they capture the shared pointers by value; capturing a local by reference in one of
// them would leave it dangling.
std::unique_ptr<report::Report> fgMontaRelatorioContratosAdm(const QVector<int> &contratos, const OpcoesRelatorioCta &opcoes,
                                                             const RestricoesRelatorioCta &restricoes)
{
    auto r = std::make_unique<report::Report>();
    r->title = QStringLiteral("Relatório de Contratos de Administração");
    auto linhas = std::make_shared<QVector<LinhaRelatorioCta>>(fgLinhasRelatorioContratosAdm(contratos, opcoes));
    auto atual = std::make_shared<int>(0);
    auto dados = std::make_shared<DadosContratoRelCta>();

    QFont titulo(QStringLiteral("Arial"), 12, QFont::Bold);
    QFont negrito(QStringLiteral("Arial"), 8, QFont::Bold);
    auto &cab = r->addBand(report::BandType::PageHeader, 30);
    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    // Without a logo the image is skipped, and the title keeps its place to the right of the gap.
    if (!logo.picture.isNull())
        cab.addImage({0, 0, 30, 14}, logo.picture);
    cab.addSystem({35, 0, 120, 7}, report::SystemData::ReportTitle).font = titulo;
    cab.addSystem({130, 8, 60, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "), Qt::AlignRight);
    cab.addLabel({0, 15, 45, 4.5}, QStringLiteral("Restrições Gerais :")).font = negrito;
    cab.addLabel({45, 15, 145, 4.5}, QStringLiteral("Locação ; "));
    cab.addLabel({0, 19.5, 45, 4.5}, QStringLiteral("Restrições de Localização :")).font = negrito;
    cab.addLabel({45, 19.5, 145, 4.5}, fgRestricaoLocalizacaoCta(restricoes));
    cab.addLabel({0, 24, 45, 4.5}, QStringLiteral("Restrições de Proprietário :")).font = negrito;
    cab.addLabel({45, 24, 145, 4.5},
                 restricoes.proprietario.isEmpty() ? QStringLiteral(" < Todos > ") : restricoes.proprietario);
    cab.addLine({0, 29.5, 190, 0});

    // The contract block.
    auto &bloco = r->addBand(report::BandType::Detail, 62);
    // Returns false for list rows, so the block prints only on contract rows. It also loads the
    // contract as a side effect, which has to happen before the band's expressions read dados.
    bloco.beforePrint = [linhas, atual, dados] {
        const LinhaRelatorioCta &l = (*linhas)[*atual];
        if (l.tipo != LinhaRelatorioCta::Tipo::Contrato)
            return false;
        PoolQuery q;
        q->sql(QStringLiteral("SELECT * FROM TAB_CTA WHERE CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = l.ctaIsn;
        q->open();
        // Starts from empty maps, so a column no longer loaded below cannot show the previous
        // contract's value.
        dados->campos.clear();
        dados->chaves.clear();
        dados->campos["CTA_DES"] = q->field(QStringLiteral("CTA_DES")).asString();
        dados->campos["CTA_DAT"] = dataRelCta(*q, "CTA_DAT");
        dados->campos["CTA_DAT_APR"] = dataRelCta(*q, "CTA_DAT_APR");
        dados->campos["CTA_DAT_ANU_ALU"] = dataRelCta(*q, "CTA_DAT_ANU_ALU");
        dados->campos["CTA_VAL_COM_ALU"] = moedaRelCta(*q, "CTA_VAL_COM_ALU");
        dados->campos["CTA_VAL_COM_VEN"] = moedaRelCta(*q, "CTA_VAL_COM_VEN");
        dados->campos["CTA_VAL_ANU_ALU"] = moedaRelCta(*q, "CTA_VAL_ANU_ALU");
        dados->campos["CTA_NUM_DIA"] = q->field(QStringLiteral("CTA_NUM_DIA")).asString();
        dados->campos["CTA_OBS"] = q->field(QStringLiteral("CTA_OBS")).asString();
        // Null is checked first because reading it as the integer 0 would print "Aluguel".
        dados->campos["CTA_TIP_CON"] = q->field(QStringLiteral("CTA_TIP_CON")).isNull()
                                           ? QString()
                                           : tipoContratoRelCta(q->field(QStringLiteral("CTA_TIP_CON")).asInteger());
        // Null is stored as -1 to keep it apart from 0, which marks "Não" or "Não anunciar".
        for (const char *c : {"CTA_TIP_RES", "CTA_TIP_ALU", "CTA_TIP_ENC", "CTA_TIP_COM_ENC", "CTA_TIP_COM_VIS",
                              "CTA_TIP_DEB_PLA", "CTA_TIP_DEB_ANL", "CTA_TIP_ANU_ALU"}) {
            const QString n = QString::fromLatin1(c);
            dados->chaves[n] = q->field(n).isNull() ? -1 : q->field(n).asInteger();
        }
        return true;
    };
    bloco.addLabel({0, 1, 60, 5}, QStringLiteral("[ Dados Gerais ]")).font = negrito;
    // Places a right-aligned label of width largura and, one unit after it, the value. With the
    // default 40, a field at x 0 and width 50 has its value from 41 to 91, clear of the second
    // column at 95. The column name is copied into the expression because the value is looked up
    // at print time.
    const auto valor = [&bloco, dados](double x, double y, double w, const QString &rotulo, const char *campo,
                                       double largura = 40) {
        bloco.addLabel({x, y, largura, 4.5}, rotulo, Qt::AlignRight | Qt::AlignVCenter).font =
            QFont(QStringLiteral("Arial"), 8, QFont::Bold);
        const QString n = QString::fromLatin1(campo);
        bloco.addExpression({x + largura + 1, y, w, 4.5}, [dados, n] { return dados->campos[n]; });
    };
    valor(0, 7, 50, QStringLiteral("Código do Contrato :"), "CTA_DES");
    valor(95, 7, 50, QStringLiteral("Data da Assinatura :"), "CTA_DAT");
    valor(0, 11.5, 50, QStringLiteral("Val. Comissão Aluguel :"), "CTA_VAL_COM_ALU");
    valor(95, 11.5, 50, QStringLiteral("Dt. Contrato :"), "CTA_DAT");
    valor(0, 16, 50, QStringLiteral("Dia Prestação Contas :"), "CTA_NUM_DIA");
    valor(95, 16, 50, QStringLiteral("Val. Comissão de Venda :"), "CTA_VAL_COM_VEN");
    valor(0, 20.5, 50, QStringLiteral("Tipo de Contrato :"), "CTA_TIP_CON");
    valor(95, 20.5, 50, QStringLiteral("Dt. Aprovação:"), "CTA_DAT_APR");
    // Yes/no items: "[ X ]" beside the value the column holds, "[    ]" beside the other;
    // a column holding neither leaves both blank.
    const auto marca = [dados](const QString &coluna, int valorMarcado) {
        return [dados, coluna, valorMarcado] {
            // For a column holding 1, the mark for 1 gives "[ X ]" and the mark for 0 stays blank;
            // -1 matches neither. A column absent from the loading loop above would be created
            // here as 0 and wrongly mark "Não", so any new item must be added there as well.
            const int v = dados->chaves[coluna];
            return v == valorMarcado ? QStringLiteral("[ X ]") : QStringLiteral("[    ]");
        };
    };
    const std::pair<const char *, const char *> simNao[] = {
        {"[ Tem Garantia de Restauração ] ", "CTA_TIP_RES"},   {"[ Tem Garantia de Aluguel ] ", "CTA_TIP_ALU"},
        {"[ Tem Garantia de Encargos ] ", "CTA_TIP_ENC"},      {"[ Comissão incide nos Encargos ] ", "CTA_TIP_COM_ENC"},
        {"[ Comissão incide na Vistoria ] ", "CTA_TIP_COM_VIS"}, {"[ Placas por conta da Adm ] ", "CTA_TIP_DEB_PLA"},
        {"[ Anúnio é por Conta da Administradora ] ", "CTA_TIP_DEB_ANL"},
    };
    // Seven items, 4 units apart, run from 26 to 54, exactly where the advertising limits begin.
    // An eighth item would print over them.
    double y = 26;
    for (const auto &[rotulo, coluna] : simNao) {
        const QString c = QString::fromLatin1(coluna);
        bloco.addLabel({0, y, 70, 4}, QString::fromUtf8(rotulo));
        bloco.addExpression({72, y, 8, 4}, marca(c, 1));
        bloco.addLabel({80, y, 10, 4}, QStringLiteral("Sim"));
        bloco.addExpression({92, y, 8, 4}, marca(c, 0));
        bloco.addLabel({100, y, 10, 4}, QStringLiteral("Não"));
        y += 4;
    }
    bloco.addLabel({115, 26, 75, 4}, QStringLiteral("[ Tipo  do Aúncio ] "));
    const std::pair<const char *, int> anuncio[] = {{"Anunciar Indefinidamente", 1},
                                                    {"Anunciar até data específica", 2},
                                                    {"Anunciar até valor específico", 3},
                                                    {"Não anunciar", 0}};
    // These four rows test the same column against different values, so at most one is marked, and
    // none when the column is null.
    double ya = 30;
    for (const auto &[rotulo, v] : anuncio) {
        bloco.addExpression({115, ya, 8, 4}, marca(QStringLiteral("CTA_TIP_ANU_ALU"), v));
        bloco.addLabel({124, ya, 66, 4}, QString::fromUtf8(rotulo));
        ya += 4;
    }
    // The longer labels need a width of 60, so the values are narrowed to 30 and still end at 91
    // and 186, as in the rows above.
    valor(0, 54, 30, QStringLiteral("Data Limite para Anúncio de Aluguel:"), "CTA_DAT_ANU_ALU", 60);
    valor(95, 54, 30, QStringLiteral("Valor Limite para Anúncio de Aluguel:"), "CTA_VAL_ANU_ALU", 60);
    valor(0, 58, 140, QStringLiteral("Observações :"), "CTA_OBS");

    // The first line of a list: its top frame and title; then the plain lines.
    auto &primeira = r->addBand(report::BandType::Detail, 10);
    // The top-frame flag doubles as the selector for this band: it is set only on a list's first
    // row, so each list gets one title.
    primeira.beforePrint = [linhas, atual] {
        const LinhaRelatorioCta &l = (*linhas)[*atual];
        return l.tipo == LinhaRelatorioCta::Tipo::Lista && l.molduraAcima;
    };
    primeira.addLine({0, 0.5, 190, 0});
    primeira.addExpression({2, 1, 100, 4.5}, [linhas, atual] { return (*linhas)[*atual].titulo; }).font = negrito;
    primeira.addExpression({6, 5.5, 184, 4.5}, [linhas, atual] { return (*linhas)[*atual].texto; });
    auto &seguinte = r->addBand(report::BandType::Detail, 4.8);
    // The exact complement of the previous condition, so a list row prints its text in one of the
    // two bands and not in both.
    seguinte.beforePrint = [linhas, atual] {
        const LinhaRelatorioCta &l = (*linhas)[*atual];
        return l.tipo == LinhaRelatorioCta::Tipo::Lista && !l.molduraAcima;
    };
    seguinte.addExpression({6, 0, 184, 4.5}, [linhas, atual] { return (*linhas)[*atual].texto; });
    auto &fundo = r->addBand(report::BandType::Detail, 1);
    // Tests only the flag, so it closes a list whichever band printed the text. In a list of
    // three, the last row uses the plain band and this one; in a list of one, the titled band and
    // this one.
    fundo.beforePrint = [linhas, atual] { return (*linhas)[*atual].molduraAbaixo; };
    fundo.addLine({0, 0.5, 190, 0});

    // The row callback only stores the index, and every detail band finds its row through it. The
    // bands index the list without a bounds check, so they rely on that index staying between 0
    // and size - 1.
    r->setRows(int(linhas->size()), [atual](int i) { *atual = i; }, [](const QString &) { return QString(); });
    return r;
}

// ---- chooser -------------------------------------------------------------------------------

TFrmparametrosimpressaocontratos::TFrmparametrosimpressaocontratos(const QVector<int> &contratos,
                                                                   const RestricoesRelatorioCta &restricoes, QWidget *parent)
    : QDialog(parent), m_contratos(contratos), m_restricoes(restricoes)
{
    setObjectName(QStringLiteral("Frmparametrosimpressaocontratos"));
    setWindowTitle(QStringLiteral("Consulta de Contratos"));
    auto *l = new QVBoxLayout(this);
    // Each check box is a child of the dialog, which deletes it, and appears in the order of these
    // calls.
    const auto caixa = [&](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        l->addWidget(c);
        return c;
    };
    // The boxes start unticked, so printing straight away gives only the general block of each
    // contract.
    ckbcomissao = caixa("ckbcomissao", QStringLiteral("Comissões Extras"));
    ckbimovel = caixa("ckbimovel", QStringLiteral("Imóveis"));
    ckbproprietario = caixa("ckbproprietario", QStringLiteral("Proprietários"));
    auto *fundo = new QHBoxLayout;
    fundo->addStretch();
    bbtImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    bbtImprimir->setObjectName(QStringLiteral("bbtImprimir"));
    // Makes Enter print.
    bbtImprimir->setDefault(true);
    bbtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtCancelar->setObjectName(QStringLiteral("bbtCancelar"));
    fundo->addWidget(bbtImprimir);
    fundo->addWidget(bbtCancelar);
    l->addLayout(fundo);
    connect(bbtImprimir, &QPushButton::clicked, this, &TFrmparametrosimpressaocontratos::bbtImprimirClick);
    connect(bbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The values are matched by position, so their order must follow the fields of OpcoesRelatorioCta.
// All three are booleans, and swapping two would still compile but print the wrong lists.
OpcoesRelatorioCta TFrmparametrosimpressaocontratos::Opcoes() const
{
    return {ckbcomissao->isChecked(), ckbimovel->isChecked(), ckbproprietario->isChecked()};
}

// Each click builds a new report from the current ticks, querying the lists again. The dialog is
// not closed here, so another choice can be printed afterwards. The report is local and is
// destroyed on return, so the preview must not use it beyond that point.
void TFrmparametrosimpressaocontratos::bbtImprimirClick()
{
    auto relatorio = fgMontaRelatorioContratosAdm(m_contratos, Opcoes(), m_restricoes);
    relatorio->preview(this);
}
