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

constexpr double kLargura = 190;
constexpr double kLinha = 4.5;

QFont negrito(int pontos = 8)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(true);
    return f;
}

// Logo, title and print moment; the caller adds its column titles below `y`.
report::Band &cabecalho(report::Report &r, double altura)
{
    auto &b = r.addBand(report::BandType::PageHeader, altura);
    b.addImage({0, 0, 30, 15}, QImage(), false);
    b.addSystem({35, 2, 120, 8}, report::SystemData::ReportTitle).font = negrito(12);
    b.addSystem({130, 10, 60, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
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
    qckrpConf.title = QStringLiteral("Relatório de Pessoas para Conferência");
    m_cabecalho = &cabecalho(qckrpConf, 29);
    // Two lines of column titles over the two lines of each person.
    const std::pair<double, const char *> linha1[] = {{0, "NOME"}, {60, "ENDEREÇO"}, {120, "LOCALIDADE"},
                                                       {150, "CEP"}, {165, "FONE"}, {178, "FAX"}};
    const std::pair<double, const char *> linha2[] = {{0, "CPF/CNPJ"},    {30, "IDENTIDADE"}, {55, "EST. CIVIL"},
                                                       {80, "PROFISSÃO"}, {115, "NASCIMENTO"}, {135, "CÔNJUGE"}};
    for (const auto &[x, t] : linha1)
        m_cabecalho->addLabel({x, 18, 40, kLinha}, QString::fromUtf8(t)).font = negrito();
    for (const auto &[x, t] : linha2)
        m_cabecalho->addLabel({x, 22.5, 40, kLinha}, QString::fromUtf8(t)).font = negrito();
    m_cabecalho->addLine({0, 27.5, kLargura, 0});

    QFont pequeno(QStringLiteral("Arial"), 7);
    auto &det = qckrpConf.addBand(report::BandType::Detail, 10);
    det.font = pequeno;
    Linhas.soNaSecao(det, Pessoa);
    det.addField({0, 0.5, 59, kLinha}, QStringLiteral("NOME"));
    det.addField({60, 0.5, 59, kLinha}, QStringLiteral("ENDERECO"));
    det.addField({120, 0.5, 29, kLinha}, QStringLiteral("LOCALIDADE"));
    det.addField({150, 0.5, 15, kLinha}, QStringLiteral("CEP"));
    det.addField({165, 0.5, 13, kLinha}, QStringLiteral("FONE"));
    det.addField({178, 0.5, 13, kLinha}, QStringLiteral("FAX"));
    det.addField({0, 5, 29, kLinha}, QStringLiteral("CPF_CNPJ"));
    det.addField({30, 5, 24, kLinha}, QStringLiteral("IDENTIDADE"));
    det.addField({55, 5, 24, kLinha}, QStringLiteral("ESTADO_CIVIL"));
    det.addField({80, 5, 34, kLinha}, QStringLiteral("PROFISSAO"));
    det.addField({115, 5, 19, kLinha}, QStringLiteral("NASCIMENTO"));
    det.addField({135, 5, 55, kLinha}, QStringLiteral("CONJUGE"));

    // The property a tenant of an active contract rents.
    auto &inquilino = qckrpConf.addChild(det, 5);
    inquilino.font = pequeno;
    inquilino.beforePrint = [this] { return Linhas.atual() && !Linhas.atual()->campo(QStringLiteral("IMOVEL")).isEmpty(); };
    inquilino.addLabel({10, 0.3, 35, kLinha}, QStringLiteral("INQUILINO DO IMÓVEL:")).font = negrito(7);
    inquilino.addField({45, 0.3, 145, kLinha}, QStringLiteral("IMOVEL"));

    auto &resumo = qckrpConf.addBand(report::BandType::Summary, 8);
    resumo.addLine({0, 1, kLargura, 0});
    resumo.addLabel({0, 2, 40, 5}, QStringLiteral("TOTAL ...............:")).font = negrito();
    resumo.addExpression({40, 2, 30, 5}, [this] { return fgFormataZerosEsquerda(Total, 4); }).font = negrito();
}

void TfrmRelPessoasConferencia::Prepara()
{
    carregaLogo(*m_cabecalho);
    Linhas.limpa();
    const auto pessoas = fgPessoasDaArvore(trvPessoasConsulta, ObjetoNo);
    Total = int(pessoas.size());
    for (const clPessoa *p : pessoas) {
        LinhaRelatorio &l = Linhas.adiciona(Pessoa);
        QString localidade, cep, fone, fax, rg, estadoCivil, profissao, conjuge;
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
    m_cabecalho = &cabecalho(qckrpSeguro, 25);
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
    Impressos = 0;
    for (const clPessoa *p : fgPessoasDaArvore(trvPessoasConsulta, ObjetoNo)) {
        if (p->Tipo != codes::tipo_pessoa::Fisica)
            continue;
        LinhaRelatorio &l = Linhas.adiciona(Pessoa);
        l.Campos[QStringLiteral("NOME")] = p->Nome;
        l.Campos[QStringLiteral("CPF")] = p->CpfCnpj;
        l.Campos[QStringLiteral("NASCIMENTO")] = fgDataRelatorioPessoas(p->DataNascimento, QStringLiteral(" "));
        ++Impressos;
    }
    Linhas.liga(qckrpSeguro);
}
