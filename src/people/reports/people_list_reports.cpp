/*
 * Builds two printed lists from the person nodes of a tree widget. The constructors lay out the
 * bands once, binding each field to a name; Prepara then loads the logo, refills Linhas with one
 * line per listed person under those same names, and attaches the lines to the report. A name
 * spelled differently in the two places would leave its column without data. The tree and ObjetoNo
 * have to be set before Prepara, since without either the list comes out empty. The total
 * expressions and the tenant test capture this, so they keep reading the object they were built
 * in.
 */
#include "people/reports/people_list_reports.h"

#include "core/contracts/person_relations.h"
#include "core/dialogs/logo.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/node_classes.h"
#include "core/services/codes.h"
#include "core/text/text_helpers.h"
#include "people/reports/people_report_source.h"

#include <QTreeWidget>

namespace {

// Width for the insurance list; the check-list uses its own 277 because it prints in landscape.
constexpr double kLargura = 190;
// Height of one text row. The check-list stacks its rows by it: titles at 18 and 18 + 4.5 = 22.5,
// fields at 0.5 and 0.5 + 4.5 = 5.
constexpr double kLinha = 4.5;

QFont negrito(int pontos = 8)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(true);
    return f;
}

// Logo, title and print moment over the page's width; the caller adds its column titles.
report::Band &cabecalho(report::Report &r, double altura, double largura)
{
    auto &b = r.addBand(report::BandType::PageHeader, altura);
    // Has to stay the first element added, because carregaLogo reaches it as elements[0]. The
    // image is empty until then.
    b.addImage({0, 0, 30, 15}, QImage(), false);
    b.addSystem({35, 2, 120, 8}, report::SystemData::ReportTitle).font = negrito(12);
    // Ends at the right edge: with largura 190 it spans 130 to 190. That overlaps the title's 35
    // to 155, so it starts at y 10, where the title box ends (2 + 8).
    b.addSystem({largura - 60, 10, 60, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
                Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

void carregaLogo(report::Band &cabecalho)
{
    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    cabecalho.elements[0].image = logo.picture;
}

} // namespace

// Looks at top-level items only and keeps the tree's order. The dynamic_cast drops both null
// objects and nodes of another class. A person present in two nodes is returned twice. The
// pointers are not owned by the vector, so the node objects must outlive its use.
std::vector<const clPessoa *> fgPessoasDaArvore(const QTreeWidget *arvore,
                                               const std::function<clPai *(const QTreeWidgetItem *)> &objetoNo)
{
    std::vector<const clPessoa *> pessoas;
    if (!arvore || !objetoNo)
        return pessoas;
    for (int i = 0; i < arvore->topLevelItemCount(); ++i)
        if (const auto *p = dynamic_cast<const clPessoa *>(objetoNo(arvore->topLevelItem(i))))
            pessoas.push_back(p);
    return pessoas;
}

// ---- check-list -------------------------------------------------------------------------

TfrmRelPessoasConferencia::TfrmRelPessoasConferencia()
{
    // Landscape: twelve columns in two lines per person.
    constexpr double largura = 277;
    qckrpConf.title = QStringLiteral("Relatório de Pessoas para Conferência");
    qckrpConf.orientation = QPageLayout::Landscape;
    // The pointer is kept for Prepara, which puts the logo into this band on each run.
    m_cabecalho = &cabecalho(qckrpConf, 29, largura);
    // Position, width, printed title and field name of a column, so that a title and its field
    // share the same x. Both rows end at the page width: 253 + 24 and 180 + 97 are 277.
    struct Coluna { double x, largura; const char *titulo, *campo; };
    const Coluna linha1[] = {{0, 70, "NOME", "NOME"},           {72, 90, "ENDEREÇO", "ENDERECO"},
                             {164, 40, "LOCALIDADE", "LOCALIDADE"}, {206, 20, "CEP", "CEP"},
                             {228, 24, "FONE", "FONE"},           {253, 24, "FAX", "FAX"}};
    const Coluna linha2[] = {{0, 35, "CPF/CNPJ", "CPF_CNPJ"},        {37, 30, "IDENTIDADE", "IDENTIDADE"},
                             {69, 30, "EST. CIVIL", "ESTADO_CIVIL"}, {101, 50, "PROFISSÃO", "PROFISSAO"},
                             {153, 25, "NASCIMENTO", "NASCIMENTO"},  {180, 97, "CÔNJUGE", "CONJUGE"}};

    auto &det = qckrpConf.addBand(report::BandType::Detail, 10);
    Linhas.soNaSecao(det, Pessoa);
    for (const Coluna &c : linha1) {
        m_cabecalho->addLabel({c.x, 18, c.largura, kLinha}, QString::fromUtf8(c.titulo)).font = negrito();
        det.addField({c.x, 0.5, c.largura, kLinha}, QLatin1String(c.campo));
    }
    for (const Coluna &c : linha2) {
        m_cabecalho->addLabel({c.x, 22.5, c.largura, kLinha}, QString::fromUtf8(c.titulo)).font = negrito();
        det.addField({c.x, 5, c.largura, kLinha}, QLatin1String(c.campo));
    }
    m_cabecalho->addLine({0, 27.5, largura, 0});

    // The property a tenant of an active contract rents.
    auto &inquilino = qckrpConf.addChild(det, 5);
    // IMOVEL is filled in Prepara only for active tenants, so this is true just for their lines.
    // The check on atual() covers the case of no current line.
    inquilino.beforePrint = [this] { return Linhas.atual() && !Linhas.atual()->campo(QStringLiteral("IMOVEL")).isEmpty(); };
    inquilino.addLabel({10, 0.3, 35, kLinha}, QStringLiteral("INQUILINO DO IMÓVEL:")).font = negrito();
    inquilino.addField({45, 0.3, 180, kLinha}, QStringLiteral("IMOVEL"));

    auto &resumo = qckrpConf.addBand(report::BandType::Summary, 8);
    resumo.addLine({0, 1, largura, 0});
    resumo.addLabel({0, 2, 40, 5}, QStringLiteral("TOTAL ...............:")).font = negrito();
    // A function rather than a fixed text, because Total is still 0 when the constructor runs.
    resumo.addExpression({40, 2, 30, 5}, [this] { return fgFormataZerosEsquerda(Total, 4); }).font = negrito();
}

void TfrmRelPessoasConferencia::Prepara()
{
    carregaLogo(*m_cabecalho);
    // Emptied first so that a repeated Prepara does not add to the earlier lines.
    Linhas.limpa();
    const auto pessoas = fgPessoasDaArvore(trvPessoasConsulta, ObjetoNo);
    // Counts the persons found in the tree, natural and legal alike.
    Total = int(pessoas.size());
    for (const clPessoa *p : pessoas) {
        LinhaRelatorio &l = Linhas.adiciona(Pessoa);
        // Declared inside the loop, so a value the call leaves unset stays empty instead of
        // carrying over from the previous person.
        QString localidade, cep, fone, fax, rg, estadoCivil, profissao, conjuge;
        // The eight results are all QString, so swapping two arguments would still compile and
        // print data under the wrong title.
        fgPegaDadosCadastraisPessoa(p->Isn, localidade, cep, fone, fax, rg, estadoCivil, profissao, conjuge);
        l.Campos[QStringLiteral("NOME")] = p->Nome;
        l.Campos[QStringLiteral("ENDERECO")] = fgPegaEnderecoPessoa(p->Isn, false, true);
        l.Campos[QStringLiteral("LOCALIDADE")] = localidade;
        l.Campos[QStringLiteral("CEP")] = fgCepRelatorioPessoas(cep);
        l.Campos[QStringLiteral("FONE")] = fone;
        l.Campos[QStringLiteral("FAX")] = fax;
        l.Campos[QStringLiteral("IDENTIDADE")] = rg;
        l.Campos[QStringLiteral("ESTADO_CIVIL")] = estadoCivil;
        l.Campos[QStringLiteral("PROFISSAO")] = profissao;
        l.Campos[QStringLiteral("CONJUGE")] = conjuge;
        l.Campos[QStringLiteral("CPF_CNPJ")] = p->CpfCnpj;
        l.Campos[QStringLiteral("NASCIMENTO")] = fgDataRelatorioPessoas(p->DataNascimento);
        if (fgVerificaInquilinoAtivo(p->Isn))
            l.Campos[QStringLiteral("IMOVEL")] = fgPegaEnderecoImovelInquilino(p->Isn);
    }
    Linhas.liga(qckrpConf);
}

// ---- insurance --------------------------------------------------------------------------

TfrmRelPessoasSeguro::TfrmRelPessoasSeguro()
{
    qckrpSeguro.title = QStringLiteral("Relatório de Pessoas para Seguro");
    // Lower than the check-list's 29, as there is a single row of titles: it ends at 18 + 4.5 =
    // 22.5, just above the rule at 23.
    m_cabecalho = &cabecalho(qckrpSeguro, 25, kLargura);
    m_cabecalho->addLabel({0, 18, 100, kLinha}, QStringLiteral("NOME")).font = negrito();
    m_cabecalho->addLabel({105, 18, 30, kLinha}, QStringLiteral("NASCIMENTO")).font = negrito();
    m_cabecalho->addLabel({140, 18, 50, kLinha}, QStringLiteral("CPF")).font = negrito();
    m_cabecalho->addLine({0, 23, kLargura, 0});

    auto &det = qckrpSeguro.addBand(report::BandType::Detail, 5);
    Linhas.soNaSecao(det, Pessoa);
    det.addField({0, 0.3, 100, kLinha}, QStringLiteral("NOME"));
    det.addField({105, 0.3, 30, kLinha}, QStringLiteral("NASCIMENTO"));
    det.addField({140, 0.3, 50, kLinha}, QStringLiteral("CPF"));

    auto &resumo = qckrpSeguro.addBand(report::BandType::Summary, 8);
    resumo.addLine({0, 1, kLargura, 0});
    resumo.addLabel({0, 2, 40, 5}, QStringLiteral("TOTAL ...............:")).font = negrito();
    resumo.addExpression({40, 2, 30, 5}, [this] { return fgFormataZerosEsquerda(Impressos, 6); }).font = negrito();
}

void TfrmRelPessoasSeguro::Prepara()
{
    carregaLogo(*m_cabecalho);
    Linhas.limpa();
    // Reset here because the loop counts upwards; otherwise a second Prepara would add to the old
    // total.
    Impressos = 0;
    for (const clPessoa *p : fgPessoasDaArvore(trvPessoasConsulta, ObjetoNo)) {
        // Skipped before a line is added or counted, so lines and total agree. Of five persons
        // with two not natural, this list shows three and the check-list five.
        if (p->Tipo != codes::tipo_pessoa::Fisica)
            continue;
        LinhaRelatorio &l = Linhas.adiciona(Pessoa);
        l.Campos[QStringLiteral("NOME")] = p->Nome;
        l.Campos[QStringLiteral("CPF")] = p->CpfCnpj;
        // Passes a blank as second argument, where the check-list relies on the default.
        l.Campos[QStringLiteral("NASCIMENTO")] = fgDataRelatorioPessoas(p->DataNascimento, QStringLiteral(" "));
        ++Impressos;
    }
    Linhas.liga(qckrpSeguro);
}
