#include "sync/extract_people.h"

#include "core/contracts/person_relations.h"
#include "core/services/codes.h"
#include "platform/db/query.h"
#include "sync/registry_names.h"

#include <QStringList>

#include <memory>

namespace {

const QString kInicio = QStringLiteral("********* Atualizando pessoas ************");

const QString kCabecalho = QStringLiteral("tipo_pessoa:texto;nome:texto;logradouro:texto;bairro:texto;zona:texto;cidade:texto;uf:texto;estado_civil:texto;sexo:texto;nascimento:data;funcao:texto;se_espolio:texto;atv_comercial:texto;fx_salarial:texto;profissao:texto;autoriza_email:texto;autoriza_correios:texto;naturalidade:texto;nacionalidade:texto;cidade_trabalho:texto;uf_trabalho:texto;admissao_trabalho:texto;DtNascCjg:texto;nacionalidadeCjg:texto;naturalidadeCjg:texto;UFNaturalCjg:texto;FxSalarialCjg:texto;ProfissaoCjg:texto;SexoCjg:texto;clienteDesde:data;anoClienteDesde:numerico;MesAnoClienteDesde:texto;QtdImoAlug:numerico;TotalAlugueis:decimal;QtdImoAdm:numerico;TotalImoAdm:numerico");

// Every column of the person, of the natural-person row and of the spouse, with the names
// of the registries they point to. A person takes part when main tenant of an active
// contract, owner in an active administration contract or guarantor of an active contract.
// Persons of the same name come in key order, each one's spouses in theirs.
const QString kConsulta = QStringLiteral(
    "SELECT pes.*, pef.*, cjg.*, atc.ATC_NOM, "
    "fxr.FXR_NOM AS fxr_pes, prf.PRF_NOM AS prf_pes, pai.PAI_DES AS pai_des_nasc, ecv.ECV_NOM AS est_civil_pes, "
    "fxrcjg.FXR_NOM AS fxr_cjg, prfcjg.PRF_NOM AS prf_cjg, paicjg.PAI_DES AS pai_des_cjg "
    "FROM TAB_PES pes "
    "LEFT JOIN TAB_PEF pef ON (pef.PES_ISN = pes.PES_ISN) "
    "LEFT JOIN TAB_ECV ecv ON (ecv.ECV_ISN = pef.ECV_ISN) "
    "LEFT JOIN TAB_ATC atc ON (atc.ATC_ISN = pes.ATC_ISN) "
    "LEFT JOIN TAB_FXR fxr ON (fxr.FXR_ISN = pef.FXR_ISN) "
    "LEFT JOIN TAB_PRF prf ON (prf.PRF_ISN = pef.PRF_ISN) "
    "LEFT JOIN TAB_PAI pai ON (pai.PAI_ISN = pef.PAI_ISN) "
    "LEFT JOIN TAB_CJG cjg ON (cjg.PEF_ISN = pef.PEF_ISN) "
    "LEFT JOIN TAB_FXR fxrcjg ON (fxrcjg.FXR_ISN = cjg.FXR_ISN) "
    "LEFT JOIN TAB_PRF prfcjg ON (prfcjg.PRF_ISN = cjg.PRF_ISN) "
    "LEFT JOIN TAB_PAI paicjg ON (paicjg.PAI_ISN = cjg.PAI_ISN) "
    "WHERE pes.PES_ISN IN (SELECT clc.PES_ISN FROM TAB_CLC clc "
    "INNER JOIN TAB_CON con ON (con.CON_ISN = clc.CON_ISN) "
    "WHERE clc.CLC_TIP_TIT = :pTitular AND con.CON_STA = :pStAtivo) "
    "OR pes.PES_ISN IN (SELECT pct.PES_ISN FROM TAB_PCT pct "
    "INNER JOIN TAB_CTA cta ON (cta.CTA_ISN = pct.CTA_ISN) "
    "WHERE cta.CTA_STA = :pStAtivo) "
    "OR pes.PES_ISN IN (SELECT fia.PES_ISN FROM TAB_FIA fia "
    "INNER JOIN TAB_CON confia ON (confia.CON_ISN = fia.CON_ISN) "
    "WHERE confia.CON_STA = :pStAtivo) "
    "ORDER BY pes.PES_NOM, pes.PES_ISN, cjg.CJG_ISN");

QString texto(const Query &q, const char *coluna)
{
    return q.field(QLatin1String(coluna)).asString();
}

QString semPontoVirgula(const Query &q, const char *coluna)
{
    return extract::textNoSemicolon(texto(q, coluna));
}

int inteiro(const Query &q, const char *coluna)
{
    return q.field(QLatin1String(coluna)).asInteger();
}

// A date that may be missing: empty when it is not after the zero date.
QString dataOpcional(const QDateTime &data)
{
    return data > zeroDateTime() ? extract::date(data) : QString();
}

QString dataOpcional(const Query &q, const char *coluna)
{
    return dataOpcional(q.field(QLatin1String(coluna)).asDateTime());
}

QString simNao(bool sim)
{
    return sim ? QStringLiteral("Sim") : QStringLiteral("Nao");
}

// A missing sex reads as 0, that is male.
QString letraSexo(int codigo)
{
    return codigo == codes::sexo::Masculino ? QStringLiteral("M") : QStringLiteral("F");
}

} // namespace

void clPessoaBI::CarregaLinha(const Query &q, const RelacoesPessoas &relacoes, NomesCadastro &nomes)
{
    using namespace codes;

    Isn = inteiro(q, "PES_ISN");
    Descricao = texto(q, "PES_NOM");
    Nome = Descricao;
    Tipo = inteiro(q, "PES_TIP_COD");

    const bool inquilino = relacoes.inquilino(Isn);
    const bool proprietario = relacoes.proprietario(Isn);
    const bool fiador = relacoes.fiador(Isn);

    TipoPessoa = Tipo == tipo_pessoa::Fisica ? QStringLiteral("Fisica") : QStringLiteral("Juridica");
    NomeArquivo = semPontoVirgula(q, "PES_NOM");
    Logradouro = semPontoVirgula(q, "PES_DES_LOG");
    BairroPessoa = semPontoVirgula(q, "PES_DES_BAI");
    Zona = nomes.zona(inteiro(q, "PES_COD_BAI"));
    Cidade = nomes.localidade(inteiro(q, "PES_COD_LOC"));
    Uf = nomes.siglaEstado(inteiro(q, "PES_COD_LOC"));
    EstadoCivilDescricao = texto(q, "est_civil_pes");
    Sexo = letraSexo(inteiro(q, "PEF_TIP_SEX"));
    Nascimento = dataOpcional(q, "PEF_DAT_NASC");

    Funcao.clear();
    if (inquilino)
        Funcao += u'I';
    if (proprietario)
        Funcao += u'P';
    if (fiador)
        Funcao += u'F';
    if (Funcao.isEmpty())
        Funcao = QStringLiteral("O");

    SeEspolio = simNao(inteiro(q, "PEF_TIP_ESP") == chave_liga::Ligado);
    AtividadeComercial = semPontoVirgula(q, "ATC_NOM");
    FaixaSalarial = texto(q, "fxr_pes");
    Profissao = semPontoVirgula(q, "prf_pes");
    AutorizaEmail = simNao(inteiro(q, "PES_TIP_ENV_EMAIL") == chave_liga::Ligado);
    AutorizaCorreios = simNao(inteiro(q, "PES_TIP_ENV_POSTAL") == chave_liga::Ligado);
    Naturalidade = nomes.localidade(inteiro(q, "LOC_ISN_NAS"));
    Nacionalidade = texto(q, "pai_des_nasc");
    CidadeTrabalho = nomes.localidade(inteiro(q, "PEF_COD_LOC_EMP"));
    UfTrabalho = nomes.siglaEstado(inteiro(q, "PEF_COD_LOC_EMP"));
    AdmissaoTrabalho = dataOpcional(q, "PEF_DAT_INI_EMP");

    NascimentoConjuge = dataOpcional(q, "CJG_DAT_NAS");
    NacionalidadeConjuge = texto(q, "pai_des_cjg");
    NaturalidadeConjuge = nomes.localidade(inteiro(q, "LOC_ISN"));
    UfNaturalConjuge = nomes.siglaEstado(inteiro(q, "LOC_ISN"));
    FaixaSalarialConjuge = texto(q, "fxr_cjg");
    ProfissaoConjuge = texto(q, "prf_cjg");
    SexoConjuge = letraSexo(inteiro(q, "CJG_TIP_SEX"));

    // Client since: each role held overwrites the date of the one before, so a tenant who
    // is also a guarantor is a client since the first contract guaranteed.
    ClienteDesde.clear();
    AnoClienteDesde.clear();
    MesAnoClienteDesde.clear();
    if (inquilino || proprietario || fiador) {
        QDateTime desde;
        if (inquilino)
            desde = relacoes.desdeInquilino(Isn);
        if (proprietario)
            desde = relacoes.desdeProprietario(Isn);
        if (fiador)
            desde = relacoes.desdeFiador(Isn);
        ClienteDesde = extract::date(desde);
        AnoClienteDesde = extract::year(desde);
        MesAnoClienteDesde = extract::monthYear(desde);
    }

    const QString zero = QStringLiteral("0");
    QtdImoveisAlugados = inquilino ? QString::number(relacoes.imoveisInquilino(Isn)) : zero;
    TotalAlugueis = inquilino ? extract::amount(relacoes.alugueisInquilino(Isn)) : zero;
    QtdImoveisAdministrados = proprietario ? QString::number(relacoes.imoveisProprietario(Isn)) : zero;
    TotalImoveisAdministrados = proprietario ? extract::amount(relacoes.alugueisProprietario(Isn)) : zero;
}

QStringList clPessoaBI::Colunas() const
{
    const QStringList colunas = {
        TipoPessoa,          NomeArquivo,          Logradouro,           BairroPessoa,
        Zona,                Cidade,               Uf,                   EstadoCivilDescricao,
        Sexo,                Nascimento,           Funcao,               SeEspolio,
        AtividadeComercial,  FaixaSalarial,        Profissao,            AutorizaEmail,
        AutorizaCorreios,    Naturalidade,         Nacionalidade,        CidadeTrabalho,
        UfTrabalho,          AdmissaoTrabalho,     NascimentoConjuge,    NacionalidadeConjuge,
        NaturalidadeConjuge, UfNaturalConjuge,     FaixaSalarialConjuge, ProfissaoConjuge,
        SexoConjuge,         ClienteDesde,         AnoClienteDesde,      MesAnoClienteDesde,
        QtdImoveisAlugados,  TotalAlugueis,        QtdImoveisAdministrados, TotalImoveisAdministrados,
    };
    return colunas;
}

ExtractDefinition fgDefinicaoExtratoPessoas()
{
    ExtractDefinition d;
    d.startLine = kInicio;
    d.header = kCabecalho;
    // The name is logged once its line is in the file.
    d.logBeforeLine = false;
    d.keyColumn = QStringLiteral("PES_ISN");
    // How every person stands to the contracts and the registries' names, read for the
    // run instead of row by row; they live as long as this run's definition.
    struct Estado
    {
        RelacoesPessoas relacoes;
        NomesCadastro nomes;
    };
    auto estado = std::make_shared<Estado>();
    d.openQuery = [estado](Query &q) {
        q.sql(kConsulta);
        q.param(QStringLiteral("pTitular")) = codes::cliente_titular::Titular;
        q.param(QStringLiteral("pStAtivo")) = codes::contrato_sta::Ativo;
        q.open();
        estado->relacoes.carrega();
    };
    d.buildLine = [estado](const Query &q) {
        clPessoaBI pessoa;
        pessoa.CarregaLinha(q, estado->relacoes, estado->nomes);
        return ExtractLine::write(pessoa.Colunas(), pessoa.NomeArquivo + QStringLiteral(" inserido no arquivo "));
    };
    // A failure is logged as the stamp, a blank and the message, with no box: the default.
    return d;
}

void fgRegistraExtratoPessoas()
{
    fgRegistraExtrato(mdPessoas, &fgDefinicaoExtratoPessoas);
}
