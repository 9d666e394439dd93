/*
 * Builds the printed people report: one block per row of a people search result, followed by
 * whichever optional sections the caller has switched on. The constructor takes the data source
 * and lays out the bands once, so the criteria printed in the header are those the source held at
 * that moment. Prepara then walks the search result and LinhasPessoa turns each person into a flat
 * list of lines, each tagged with its section and holding its texts by key. A band prints the
 * lines of its own section and finds its texts by the same keys, so layout and filling must change
 * together. Options are read during Prepara, so they have to be set before it runs.
 */
#include "people/reports/complete_people_report.h"

#include "core/dialogs/logo.h"
#include "core/lookups/lookups_people.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/format/edit_mask.h"
#include "platform/format/number_format.h"

namespace {

// The right-hand columns below are measured against this width: in a label entry such as 125,
// 14.5, 17, 48 the start, label width and field width add up to 125 + 17 + 48 = 190.
constexpr double kLargura = 190;   // mm between the margins
// Height of one text row and the vertical step between rows. A band must be at least its last
// row's top plus this: the natural-person band ends at 54 + 4.5 = 58.5, inside its 59.
constexpr double kLinha = 4.5;
// The group lines are laid out in screen pixels of 96 per inch.
constexpr double px(double pixels) { return pixels * 25.4 / 96.0; }

// The name must be a column, or its alias, in the query's SELECT list.
QString texto(const Query &q, const char *campo)
{
    return q.field(QLatin1String(campo)).asString();
}

// Street type ".  " street ", " number ",  " complement ", " district ", " CEP; without a
// complement, the complement and the separator after it are left out; empty without a street.
QString enderecoPessoa(const QString &tipo, const QString &logradouro, const QString &numero,
                       const QString &complemento, const QString &bairro, const QString &cep)
{
    // A street made only of blanks counts as missing, and then nothing at all is printed, not even
    // district or CEP.
    if (logradouro.trimmed().isEmpty())
        return QString();
    // With "Rua", "das Flores", "10", no complement and "Centro" the result is "Rua.  das Flores,
    // 10,  Centro, " followed by the formatted CEP.
    QString linha = tipo + QStringLiteral(".  ") + logradouro + QStringLiteral(", ") + numero + QStringLiteral(",  ");
    if (!complemento.isEmpty())
        linha += complemento + QStringLiteral(", ");
    return linha + bairro + QStringLiteral(", ") + fgCepRelatorioPessoas(cep);
}

// Street type ". " street ", " number ", " complement " -  " district " : " CEP; empty
// without a street.
QString enderecoEmpresa(const QString &tipo, const QString &logradouro, const QString &numero,
                        const QString &complemento, const QString &bairro, const QString &cep)
{
    // Same rule as enderecoPessoa: the street decides whether there is an address to print.
    if (logradouro.trimmed().isEmpty())
        return QString();
    // With "Av", "Brasil", "200", "Sala 3" and "Centro" the result is "Av. Brasil, 200, Sala 3 -
    // Centro : " followed by the formatted CEP.
    QString linha = tipo + QStringLiteral(". ") + logradouro + QStringLiteral(", ") + numero + QStringLiteral(", ");
    if (!complemento.isEmpty())
        linha += complemento + QStringLiteral(" -  ");
    return linha + bairro + QStringLiteral(" : ") + fgCepRelatorioPessoas(cep);
}

// The "R$ " prefix is joined whatever the column holds; unlike data(), there is no empty result
// for null.
QString dinheiro(const Query &q, const char *campo)
{
    return QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,##0.00"), q.field(QLatin1String(campo)).asCurrency());
}

// A null date gives an empty text, so the label prints with nothing after it and no date is
// formatted.
QString data(const Query &q, const char *campo)
{
    const auto &f = q.field(QLatin1String(campo));
    return f.isNull() ? QString() : fgDataRelatorioPessoas(f.asDateTime());
}

} // namespace

// Turns a contract's stored status into its printed text; both contract groups use it. The codes
// jump from 2 to 4, so 3 gives an empty text like any other unlisted value, and the contract line
// then ends right after "Situação : ".
QString fgSituacaoContratoRelatorio(int situacao)
{
    switch (situacao) {
    case 0: return QStringLiteral("Em Elaboração");
    case 1: return QStringLiteral("Em Proposta");
    case 2: return QStringLiteral("Ativo");
    case 4: return QStringLiteral("Renegociado");
    case 5: return QStringLiteral("Cancelado");
    case 6: return QStringLiteral("Encerrado");
    case 7: return QStringLiteral("Bloqueado");
    case 8: return QStringLiteral("Aprovado");
    default: return QString();
    }
}

// Turns a property's stored state into the text that closes each property line, 5 giving "Alugado"
// for instance. Values outside 0 to 6 give an empty text.
QString fgEstadoImovelRelatorio(int situacao)
{
    switch (situacao) {
    case 0: return QStringLiteral("Cadastro Incompleto");
    case 1: return QStringLiteral("Sem Contrato de Administração");
    case 2: return QStringLiteral("A vistoriar");
    case 3: return QStringLiteral("Devolvido");
    case 4: return QStringLiteral("Vistoriado");
    case 5: return QStringLiteral("Alugado");
    case 6: return QStringLiteral("Vendido");
    default: return QString();
    }
}

// The source is moved into m_fonte before the body runs, and MontaBandas reads the criteria from
// there. The parameter is spent after the move, so code added here must use m_fonte.
TFrmrelatoriodepessoas::TFrmrelatoriodepessoas(FontePessoas fonte) : m_fonte(std::move(fonte))
{
    QckPessoas.title = QStringLiteral("Relatório de Pessoas");
    QckPessoas.printIfEmpty = false;
    MontaBandas();
}

// Tells the kind of person by which table has a row: 1 for TAB_PEF, 2 for TAB_PEJ, -1 for neither.
// TAB_PEF is asked first, so a person with rows in both counts as natural.
int TFrmrelatoriodepessoas::PegaTipoPessoa(int pesIsn)
{
    Query q;
    q.sql(QStringLiteral("SELECT 1 FROM TAB_PEF WHERE PES_ISN = :pPES_ISN"));
    q.param(QStringLiteral("pPES_ISN")) = pesIsn;
    q.open();
    if (!q.eof())
        return 1;
    // The same query object serves both statements: it is closed before the new text is set, and
    // the parameter is bound again for the second one.
    q.close();
    q.sql(QStringLiteral("SELECT 1 FROM TAB_PEJ WHERE PES_ISN = :pPES_ISN"));
    q.param(QStringLiteral("pPES_ISN")) = pesIsn;
    q.open();
    return q.eof() ? -1 : 2;
}

// Lays out the header and one detail band per section, with two for groups. It holds no person
// data: fields name keys that LinhasPessoa and LinhasGrupo fill later. Every call adds bands, so
// it belongs in the constructor alone.
void TFrmrelatoriodepessoas::MontaBandas()
{
    using report::BandType;
    QFont titulo(QStringLiteral("Arial"), 12);
    titulo.setBold(true);

    // bndTittle: logo, title, print moment and the criteria of the search.
    m_cabecalho = &QckPessoas.addBand(BandType::PageHeader, 36);
    // Placeholder for the logo. It must stay the first element added to this band, because Prepara
    // puts the picture into elements[0].
    m_cabecalho->addImage({0, 0, 30, 15}, QImage(), false);
    m_cabecalho->addSystem({35, 2, 110, 8}, report::SystemData::ReportTitle).font = titulo;
    m_cabecalho->addSystem({130, 10, 60, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em "),
                           Qt::AlignRight | Qt::AlignVCenter);
    const CriteriosImpressosPessoas criterios = m_fonte.Criterios;
    const std::pair<QString, QString> restricoes[] = {
        {QStringLiteral("Restrições Gerais :"), fgRestricoesGerais(criterios)},
        {QStringLiteral("Restrições de Localização :"), fgRestricoesLocalizacao(criterios)},
        {QStringLiteral("Restrições de Função :"), fgRestricoesFuncao(criterios)}};
    // Three rows of 5 mm start here, at 17, 22 and 27, and end at 32, inside the band's 36. A
    // fourth row would still need the band raised to 37.
    double y = 17;
    // All three labels are placed even when the search had no criteria of that kind.
    for (const auto &[rotulo, linha] : restricoes) {
        QFont negrito(QStringLiteral("Arial"), 8);
        negrito.setBold(true);
        m_cabecalho->addLabel({0, y, 42, 5}, rotulo).font = negrito;
        m_cabecalho->addLabel({42, y, kLargura - 42, 5}, linha);
        y += 5;
    }

    // bndMaster: the person's general data.
    m_pessoa = &QckPessoas.addBand(BandType::Detail, 25);
    Linhas.soNaSecao(*m_pessoa, Pessoa);
    m_pessoa->addLine({0, 0.5, kLargura, 0});
    // The last string of each entry is a key of the line's Campos, not necessarily a database
    // column: ENDERECO, FONE, FAX and CELULAR are composed in LinhasPessoa. Renaming one here
    // means renaming it there.
    fgRotulosCampos(*m_pessoa, {
        {0, 1, 25, 90, "Nome :", "PES_NOM"},
        {0, 5.5, 35, 155, "Atividade Comercial :", "ATIVIDADE"},
        {0, 10, 25, 165, "Endereço :", "ENDERECO"},
        {0, 14.5, 25, 40, "Fone :", "FONE"},
        {65, 14.5, 12, 45, "Fax :", "FAX"},
        {125, 14.5, 17, 48, "Celular :", "CELULAR"},
        {0, 19, 25, 165, "E-Mail :", "PES_DES_MAIL"},
    });
    // The document label is a field: "CPF:" or "CNPJ:" by the person's kind.
    m_pessoa->addField({120, 1, 14, kLinha}, QStringLiteral("DOC_ROTULO")).font = QFont(QStringLiteral("Arial"), 8, QFont::Bold);
    m_pessoa->addField({134, 1, 56, kLinha}, QStringLiteral("DOC"));

    // bndPessoaFisica.
    auto &fisica = QckPessoas.addBand(BandType::Detail, 59);
    Linhas.soNaSecao(fisica, PessoaFisica);
    fgTituloSecao(fisica, 0, 0, 80, QStringLiteral("[ Dados Pessoa Física ]"));
    // Keys named after columns are copied straight from the query; IDENTIDADE, SexoLiteral and
    // NASCIMENTO are worked out while the line is filled.
    fgRotulosCampos(fisica, {
        {0, 4.5, 25, 70, "Nacionalidade :", "PAI_NOM"},
        {95, 4.5, 25, 70, "Naturalidade :", "LOC_NOM_NAS"},
        {0, 9, 25, 50, "Identidade :", "IDENTIDADE"},
        {75, 9, 12, 30, "Sexo :", "SexoLiteral"},
        {125, 9, 22, 43, "Nascimento :", "NASCIMENTO"},
        {0, 13.5, 25, 70, "Pai :", "PEF_NOM_PAI"},
        {95, 13.5, 12, 83, "Mãe :", "PEF_NOM_MAE"},
        {0, 18, 25, 70, "Estado Civil :", "ECV_NOM"},
        {95, 18, 20, 75, "Profissão :", "PRF_NOM"},
    });
    fgTituloSecao(fisica, 0, 22.5, 80, QStringLiteral("[ Empresa ]"));
    fgRotulosCampos(fisica, {
        {0, 27, 25, 165, "Empresa :", "PEF_NOM_EMP"},
        {0, 31.5, 25, 165, "Endereço :", "ENDERECO_EMP"},
        {0, 36, 25, 40, "Fone :", "FONE_EMP"},
        {65, 36, 12, 45, "Fax :", "FAX_EMP"},
        {125, 36, 15, 50, "Ramal :", "PEF_NUM_RAM_EMP"},
    });
    fgTituloSecao(fisica, 0, 40.5, 80, QStringLiteral("[ Dados Funcionais ]"));
    fgRotulosCampos(fisica, {
        {0, 45, 25, 35, "Admissão :", "ADMISSAO"},
        {60, 45, 15, 50, "Função :", "FNE_DES"},
        {125, 45, 27, 38, "Faixa Salarial :", "FXR_NOM"},
        {0, 49.5, 25, 70, "Sócio AC :", "PEF_DES_SOC_ALV"},
        {95, 49.5, 22, 73, "Observação :", "PEF_OBS"},
        {0, 54, 38, 12, "Trata-se de espólio ?", "Espolio"},
        {52, 54, 22, 50, "Inventariante:", "INVENTARIANTE"},
        {125, 54, 20, 45, "Procurador:", "PROCURADOR"},
    });

    // bndConjuge.
    auto &conjuge = QckPessoas.addBand(BandType::Detail, 23);
    Linhas.soNaSecao(conjuge, Conjuge);
    fgTituloSecao(conjuge, 0, 0, 80, QStringLiteral("Dados do Cônjuge"));
    // PAI_NOM also appears in the natural-person band. The two don't clash, because each line has
    // its own Campos and the spouse's line is filled from the spouse query.
    fgRotulosCampos(conjuge, {
        {0, 4.5, 25, 95, "Nome :", "CJG_NOM"},
        {125, 4.5, 12, 53, "CPF :", "CJG_CPF"},
        {0, 9, 25, 35, "Sexo :", "CJG_TIP_SEX_STR"},
        {60, 9, 22, 40, "Nascimento :", "CJG_NASC"},
        {125, 9, 20, 45, "Identidade :", "CJG_NUM_IDEN"},
        {0, 13.5, 25, 70, "Nacionalidade :", "PAI_NOM"},
        {95, 13.5, 25, 70, "Naturalidade :", "LOC_NOM"},
        {0, 18, 25, 95, "Empresa :", "CJG_NOM_EMP"},
        {125, 18, 12, 53, "Fone :", "CJG_FONE"},
    });

    // BndPessoaJuridica.
    auto &juridica = QckPessoas.addBand(BandType::Detail, 77);
    Linhas.soNaSecao(juridica, PessoaJuridica);
    fgTituloSecao(juridica, 0, 0, 80, QStringLiteral("[ Dados Pessoa Jurídica ]"));
    // SEDE is the city and state of the legal person's own record, while PEJ_ENDERECO is the
    // general address found by the search, so the two can name different places.
    fgRotulosCampos(juridica, {
        {0, 4.5, 28, 97, "Nome Fantasia :", "PEJ_NOM_FAN"},
        {125, 4.5, 20, 45, "Fundação :", "FUNDACAO"},
        {0, 9, 28, 97, "Sede :", "SEDE"},
        {125, 9, 12, 53, "CNPJ :", "CNPJ"},
        {0, 13.5, 28, 162, "Endereço :", "PEJ_ENDERECO"},
    });
    fgTituloSecao(juridica, 0, 18, 80, QStringLiteral("[ Contato ]"));
    fgRotulosCampos(juridica, {
        {0, 22.5, 28, 72, "Contato :", "PEJ_NOM_CONT"},
        {100, 22.5, 12, 38, "Fone :", "FONE_CONT"},
        {150, 22.5, 14, 26, "Ramal :", "PEJ_NUM_RAM_CONT"},
    });
    fgTituloSecao(juridica, 0, 27, 80, QStringLiteral("[ Capital ]"));
    fgRotulosCampos(juridica, {
        {0, 31.5, 28, 32, "Principal :", "CAPITAL"},
        {60, 31.5, 14, 36, "Giro :", "GIRO"},
        {110, 31.5, 36, 44, "Faturamento Mensal :", "FATURAMENTO"},
    });
    fgTituloSecao(juridica, 0, 36, 80, QStringLiteral("[ Dados Cartório ]"));
    fgRotulosCampos(juridica, {
        {0, 40.5, 28, 72, "Cartório :", "PEJ_DES_CART"},
        {100, 40.5, 18, 72, "Contrato :", "PEJ_DES_CONT"},
        {0, 45, 28, 42, "Junta Coml. :", "PEJ_DES_REG_JUN"},
        {70, 45, 24, 26, "Registrado em :", "REGISTRO_JUNTA"},
        {120, 45, 24, 46, "Reg. Especial :", "PEJ_DES_REG_ESP"},
    });
    fgTituloSecao(juridica, 0, 49.5, 80, QStringLiteral("[ Representante ]"));
    fgRotulosCampos(juridica, {
        {0, 54, 28, 97, "Representante :", "PEJ_NOM_REP"},
        {125, 54, 12, 53, "Fone :", "FONE_REP"},
        {0, 58.5, 28, 162, "Endereço :", "PEJ_ENDERECO_REP"},
    });
    fgTituloSecao(juridica, 0, 63, 80, QStringLiteral("[ Diretores ]"));
    fgRotulosCampos(juridica, {
        {0, 67.5, 32, 63, "Primeiro Diretor :", "PEJ_NOM_DIR1"},
        {95, 67.5, 32, 63, "Segundo Diretor :", "PEJ_NOM_DIR2"},
        {0, 72, 32, 63, "Terceiro Diretor :", "PEJ_NOM_DIR3"},
        {95, 72, 32, 63, "Quarto Diretor :", "PEJ_NOM_DIR4"},
    });

    // bndcontratos and bndfuncao: the first line of a group carries its title and a frame
    // line above; the last line of a group a frame line below.
    QFont negrito(QStringLiteral("Arial"), 8);
    negrito.setBold(true);
    // Tall enough for title and first text: px(40) is 40 * 25.4 / 96 = 10.58 mm, with the text
    // starting at px(23) = 6.09 mm.
    auto &primeira = QckPessoas.addBand(BandType::Detail, px(40));
    // This test and the negated one on the band for following lines split the group section, so
    // each group line prints in exactly one of the two.
    Linhas.soNaSecao(primeira, Grupo, [](const LinhaRelatorio &l) { return l.Primeira; });
    primeira.addLine({0, 0.3, kLargura, 0});
    primeira.addField({0, 0.8, kLargura, kLinha}, QStringLiteral("TITULO")).font = negrito;
    primeira.addField({5, px(23), kLargura - 5, kLinha}, QStringLiteral("TEXTO"));
    auto &seguinte = QckPessoas.addBand(BandType::Detail, px(19));
    Linhas.soNaSecao(seguinte, Grupo, [](const LinhaRelatorio &l) { return !l.Primeira; });
    seguinte.addField({5, 0.3, kLargura - 5, kLinha}, QStringLiteral("TEXTO"));
    // The closing frame line is a child band, printed after the group line it hangs from. Being
    // separate, it also works for a group of one line, which is first and last at once and gets
    // title, text and closing line.
    auto &fecho = QckPessoas.addChild(primeira, 1);
    // Looks at the line being printed and suppresses the child unless that line ends its group.
    // The lambda keeps this object's address, so the report object must not be copied or moved
    // while its bands are in use.
    fecho.beforePrint = [this] { return Linhas.atual() && Linhas.atual()->Ultima; };
    fecho.addLine({0, 0.5, kLargura, 0});
    // addChild attached the closing band to the first-line band only; groups of two or more lines
    // end in this one, so it shares the same child.
    seguinte.child = &fecho;
}

// Loads what may change after construction, then rebuilds the whole list of lines from the search
// result. It has to run before printing.
void TFrmrelatoriodepessoas::Prepara()
{
    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    // Relies on the logo being the header's first element, as MontaBandas adds it.
    m_cabecalho->elements[0].image = logo.picture;
    // Applied here and not in MontaBandas, because the caller can set the option only once the
    // object exists.
    m_pessoa->forceNewPage = QuebraPagina;

    // Without this a second call would append every person again after the first set.
    Linhas.limpa();
    DataSet *resultado = m_fonte.Resultado;
    // A missing or closed search result is accepted and simply gives no lines.
    if (resultado && resultado->active())
        for (int i = 0; i < resultado->recordCount(); ++i) {
            // LinhasPessoa reads this data set's current row, so the move must come first. The
            // search result is left on its last row afterwards.
            resultado->moveTo(i);
            LinhasPessoa(resultado->value(QStringLiteral("PES_ISN")).toInt());
        }
    Linhas.liga(QckPessoas);
}

// Appends one person's lines in print order: general data, natural person with spouse or legal
// person, contracts, then properties. The search result must already stand on the row of this same
// person, since name, document, address and phones come from that row and only the rest from the
// queries. Resultado is used without a null test; Prepara has made it.
void TFrmrelatoriodepessoas::LinhasPessoa(int pesIsn)
{
    const DataSet &r = *m_fonte.Resultado;
    const int tipo = PegaTipoPessoa(pesIsn);

    Query pessoas;
    // TAB_PES leads and everything else is a left join, so a person without a TAB_PEF row still
    // gives a row with null PEF columns. The person's kind therefore has to be tested before these
    // columns are printed.
    pessoas.sql(QStringLiteral(
        "SELECT ATC.ATC_NOM, LOC.LOC_NOM, EST.EST_SIG, PEF.PEF_ISN, PEF.PEF_NUM_IDEN, PEF.PEF_NOM_OEM,\n"
        "  PEF.PEF_DAT_NASC, PEF.PEF_TIP_SEX, PEF.PEF_NOM_PAI, PEF.PEF_NOM_MAE, PEF.PEF_NOM_EMP, PEF.PEF_DAT_INI_EMP,\n"
        "  PEF.PEF_NUM_FON_EMP, PEF.PEF_NUM_RAM_EMP, PEF.PEF_NUM_FAX_EMP, PEF.PEF_DES_LOG_EMP, PEF.PEF_NUM_END_EMP,\n"
        "  PEF.PEF_DES_COM_EMP, PEF.PEF_DES_BAI_EMP, PEF.PEF_NUM_CEP_EMP, PEF.PEF_TIP_ESP, PEF.PES_ISN_INV,\n"
        "  PEF.PES_ISN_PROC, PEF.PEF_DES_SOC_ALV, PEF.PEF_OBS, ECV.ECV_NOM, PRF.PRF_NOM, PAI.PAI_NOM,\n"
        "  NAS.LOC_NOM AS LOC_NOM_NAS, LGE.LOG_DES_TIP AS LOG_DES_TIP_EMP, FNE.FNE_DES, FXR.FXR_NOM\n"
        "FROM TAB_PES PES\n"
        "LEFT JOIN TAB_ATC ATC ON (ATC.ATC_ISN = PES.ATC_ISN)\n"
        "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC)\n"
        "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)\n"
        "LEFT JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN)\n"
        "LEFT JOIN TAB_ECV ECV ON (ECV.ECV_ISN = PEF.ECV_ISN)\n"
        "LEFT JOIN TAB_PRF PRF ON (PRF.PRF_ISN = PEF.PRF_ISN)\n"
        "LEFT JOIN TAB_PAI PAI ON (PAI.PAI_ISN = PEF.PAI_ISN)\n"
        "LEFT JOIN TAB_LOC NAS ON (NAS.LOC_ISN = PEF.LOC_ISN_NAS)\n"
        "LEFT JOIN TAB_LOG LGE ON (LGE.LOG_ISN = PEF.PEF_COD_LOG_EMP)\n"
        "LEFT JOIN TAB_FNE FNE ON (FNE.FNE_ISN = PEF.FNE_ISN)\n"
        "LEFT JOIN TAB_FXR FXR ON (FXR.FXR_ISN = PEF.FXR_ISN)\n"
        "WHERE PES.PES_ISN = :pPES_ISN"));
    pessoas.param(QStringLiteral("pPES_ISN")) = pesIsn;
    pessoas.open();

    Query juridica;
    // The inner join on TAB_PEJ leaves this empty for anyone who isn't a legal person. TAB_LOG is
    // joined twice, LRP for the representative's street type and LPS for the person's own, hence
    // the two aliases.
    juridica.sql(QStringLiteral(
        "SELECT ATC.ATC_NOM, LOC.LOC_NOM, EST.EST_SIG, PES.PES_NUM_CPF_CGC, PEJ.PEJ_NOM_FAN, PEJ.PEJ_DAT_FUN,\n"
        "  PEJ.PEJ_DES_REG_JUN, PEJ.PEJ_DAT_REG_JUN, PEJ.PEJ_DES_CART, PEJ.PEJ_DES_CONT, PEJ.PEJ_DES_REG_ESP,\n"
        "  PEJ.PEJ_VAL_CAP, PEJ.PEJ_VAL_CAP_GIR, PEJ.PEJ_VAL_FAT_MEN, PEJ.PEJ_NOM_DIR1, PEJ.PEJ_NOM_DIR2,\n"
        "  PEJ.PEJ_NOM_DIR3, PEJ.PEJ_NOM_DIR4, PEJ.PEJ_NOM_CONT, PEJ.PEJ_NUM_FON_CONT, PEJ.PEJ_NUM_RAM_CONT,\n"
        "  PEJ.PEJ_NOM_REP, PEJ.PEJ_NUM_FON_REP, PEJ.PEJ_NOM_LOG_REP, PEJ.PEJ_NUM_END_REP, PEJ.PEJ_DES_COM_REP,\n"
        "  PEJ.PEJ_DES_BAI_REP, PEJ.PEJ_NUM_CEP_REP, LRP.LOG_DES_TIP AS LOG_DES_TIP_REP,\n"
        "  LPS.LOG_DES_TIP AS LOG_DES_TIP_1\n"
        "FROM TAB_PES PES\n"
        "INNER JOIN TAB_PEJ PEJ ON (PEJ.PES_ISN = PES.PES_ISN)\n"
        "LEFT JOIN TAB_ATC ATC ON (ATC.ATC_ISN = PES.ATC_ISN)\n"
        "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PEJ.LOC_ISN)\n"
        "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)\n"
        "LEFT JOIN TAB_LOG LRP ON (LRP.LOG_ISN = PEJ.PEJ_COD_LOG_REP)\n"
        "LEFT JOIN TAB_LOG LPS ON (LPS.LOG_ISN = PES.PES_COD_LOG)\n"
        "WHERE PES.PES_ISN = :pPES_ISN"));
    juridica.param(QStringLiteral("pPES_ISN")) = pesIsn;
    juridica.open();

    // The person band. The document label is the person's own: none without either row.
    LinhaRelatorio &p = Linhas.adiciona(Pessoa);
    p.Campos[QStringLiteral("PES_NOM")] = r.text(QStringLiteral("PES_NOM"));
    // The document is taken whatever the kind; a person in neither table prints it without label
    // and without activity.
    p.Campos[QStringLiteral("DOC")] = r.text(QStringLiteral("CPF_CGC"));
    if (tipo == 1) {
        p.Campos[QStringLiteral("DOC_ROTULO")] = QStringLiteral("CPF:");
        p.Campos[QStringLiteral("ATIVIDADE")] = texto(pessoas, "ATC_NOM");
    } else if (tipo == 2) {
        p.Campos[QStringLiteral("DOC_ROTULO")] = QStringLiteral("CNPJ:");
        p.Campos[QStringLiteral("ATIVIDADE")] = texto(juridica, "ATC_NOM");
    }
    p.Campos[QStringLiteral("ENDERECO")] =
        enderecoPessoa(r.text(QStringLiteral("LOG_DES_TIP")), r.text(QStringLiteral("PES_DES_LOG")),
                       r.text(QStringLiteral("PES_NUM_END")), r.text(QStringLiteral("PES_DES_COM")),
                       r.text(QStringLiteral("PES_DES_BAI")), r.text(QStringLiteral("PES_NUM_CEP")));
    p.Campos[QStringLiteral("FONE")] = fgFormataTelefoneSemZero(r.text(QStringLiteral("PES_NUM_FON")));
    p.Campos[QStringLiteral("FAX")] = fgFormataTelefoneSemZero(r.text(QStringLiteral("PES_NUM_FAX")));
    p.Campos[QStringLiteral("CELULAR")] = fgFormataTelefone(r.text(QStringLiteral("PES_NUM_CEL")));
    p.Campos[QStringLiteral("PES_DES_MAIL")] = r.text(QStringLiteral("PES_DES_MAIL"));

    // 1 and 2: the natural person and the spouse.
    if (ImprimePessoa && tipo == 1) {
        // Each TAB_PEF row gives its own section, with its spouse directly behind it, because
        // lines print in the order they are added.
        for (; !pessoas.eof(); pessoas.next()) {
            LinhaRelatorio &f = Linhas.adiciona(PessoaFisica);
            for (const char *c : {"PAI_NOM", "LOC_NOM_NAS", "PEF_NOM_PAI", "PEF_NOM_MAE", "ECV_NOM", "PRF_NOM",
                                  "PEF_NOM_EMP", "PEF_NUM_RAM_EMP", "FNE_DES", "FXR_NOM", "PEF_DES_SOC_ALV", "PEF_OBS"})
                f.Campos[QLatin1String(c)] = texto(pessoas, c);
            // Number and issuer are joined by a space, and trimmed() drops that space when either
            // is empty; with both empty the field is blank.
            f.Campos[QStringLiteral("IDENTIDADE")] =
                QString(texto(pessoas, "PEF_NUM_IDEN") + u' ' + texto(pessoas, "PEF_NOM_OEM")).trimmed();
            f.Campos[QStringLiteral("SexoLiteral")] =
                pessoas.field(QStringLiteral("PEF_TIP_SEX")).asInteger() == 0 ? QStringLiteral("Masculino")
                                                                              : QStringLiteral("Feminino");
            f.Campos[QStringLiteral("NASCIMENTO")] = data(pessoas, "PEF_DAT_NASC");
            f.Campos[QStringLiteral("ENDERECO_EMP")] =
                    enderecoPessoa(texto(pessoas, "LOG_DES_TIP_EMP"), texto(pessoas, "PEF_DES_LOG_EMP"),
                                     texto(pessoas, "PEF_NUM_END_EMP"), texto(pessoas, "PEF_DES_COM_EMP"),
                                     texto(pessoas, "PEF_DES_BAI_EMP"), texto(pessoas, "PEF_NUM_CEP_EMP"));
            f.Campos[QStringLiteral("FONE_EMP")] = fgFormataTelefoneSemZero(texto(pessoas, "PEF_NUM_FON_EMP"));
            f.Campos[QStringLiteral("FAX_EMP")] = fgFormataTelefoneSemZero(texto(pessoas, "PEF_NUM_FAX_EMP"));
            f.Campos[QStringLiteral("ADMISSAO")] = data(pessoas, "PEF_DAT_INI_EMP");
            // Only 1 means an estate. Executor and attorney are looked up only in that case, so
            // keys left in the row of any other person are not printed.
            const bool espolio = pessoas.field(QStringLiteral("PEF_TIP_ESP")).asInteger() == 1;
            f.Campos[QStringLiteral("Espolio")] = espolio ? QStringLiteral("Sim") : QStringLiteral("Não");
            if (espolio) {
                f.Campos[QStringLiteral("INVENTARIANTE")] =
                    fgPegaNomePessoa(pessoas.field(QStringLiteral("PES_ISN_INV")).asInteger());
                f.Campos[QStringLiteral("PROCURADOR")] =
                    fgPegaNomePessoa(pessoas.field(QStringLiteral("PES_ISN_PROC")).asInteger());
            }

            // The spouse is nested in the natural-person section, so ImprimeConjuge has no effect
            // unless ImprimePessoa is set too.
            if (!ImprimeConjuge)
                continue;
            Query conjuge;
            conjuge.sql(QStringLiteral("SELECT CJG.CJG_NOM, CJG.CJG_NUM_CPF, CJG.CJG_NUM_IDEN, CJG.CJG_NOM_OEM,\n"
                                       "  CJG.CJG_DAT_NAS, CJG.CJG_TIP_SEX, CJG.CJG_NUM_FON, CJG.CJG_NOM_EMP,\n"
                                       "  PAI.PAI_NOM, LOC.LOC_NOM\n"
                                       "FROM TAB_CJG CJG\n"
                                       "LEFT JOIN TAB_PAI PAI ON (PAI.PAI_ISN = CJG.PAI_ISN)\n"
                                       "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = CJG.LOC_ISN)\n"
                                       "WHERE CJG.PEF_ISN = :pPEF_ISN\n"
                                       "ORDER BY CJG.CJG_ISN"));
            conjuge.param(QStringLiteral("pPEF_ISN")) = pessoas.field(QStringLiteral("PEF_ISN")).asInteger();
            conjuge.open();
            // The spouse row alone decides; the marital status is not consulted. When there are
            // several rows, the ordering makes the one with the lowest CJG_ISN the one printed.
            if (conjuge.eof())
                continue;
            LinhaRelatorio &c = Linhas.adiciona(Conjuge);
            for (const char *campo : {"CJG_NOM", "CJG_NOM_EMP", "PAI_NOM", "LOC_NOM"})
                c.Campos[QLatin1String(campo)] = texto(conjuge, campo);
            c.Campos[QStringLiteral("CJG_NUM_IDEN")] =
                QString(texto(conjuge, "CJG_NUM_IDEN") + u' ' + texto(conjuge, "CJG_NOM_OEM")).trimmed();
            // Stored punctuation is stripped so the mask always starts from bare digits:
            // 11122233344 becomes 111.222.333-44. An empty number skips the mask, which would
            // otherwise leave its dots and dash.
            const QString cpf = fgSomenteNumeros(texto(conjuge, "CJG_NUM_CPF"));
            c.Campos[QStringLiteral("CJG_CPF")] =
                cpf.isEmpty() ? QString() : formatMaskText(QStringLiteral("999.999.999-99;0;_"), cpf);
            c.Campos[QStringLiteral("CJG_TIP_SEX_STR")] = conjuge.field(QStringLiteral("CJG_TIP_SEX")).asInteger() == 0
                                                              ? QStringLiteral("Masculino")
                                                              : QStringLiteral("Feminino");
            c.Campos[QStringLiteral("CJG_NASC")] = data(conjuge, "CJG_DAT_NAS");
            c.Campos[QStringLiteral("CJG_FONE")] = fgFormataTelefoneSemZero(texto(conjuge, "CJG_NUM_FON"));
        }
    }

    // 3: the legal person.
    if (ImprimePessoa && tipo == 2 && !juridica.eof()) {
        // Only the first TAB_PEJ row is used, unlike the loop over natural-person rows above.
        LinhaRelatorio &j = Linhas.adiciona(PessoaJuridica);
        for (const char *c : {"PEJ_NOM_FAN", "PEJ_DES_CART", "PEJ_DES_CONT", "PEJ_DES_REG_JUN", "PEJ_DES_REG_ESP",
                              "PEJ_NOM_CONT", "PEJ_NUM_RAM_CONT", "PEJ_NOM_REP", "PEJ_NOM_DIR1", "PEJ_NOM_DIR2",
                              "PEJ_NOM_DIR3", "PEJ_NOM_DIR4"})
            j.Campos[QLatin1String(c)] = texto(juridica, c);
        j.Campos[QStringLiteral("FUNDACAO")] = data(juridica, "PEJ_DAT_FUN");
        j.Campos[QStringLiteral("REGISTRO_JUNTA")] = data(juridica, "PEJ_DAT_REG_JUN");
        const QString estado = texto(juridica, "EST_SIG");
        // "Campinas" and "SP" give "Campinas - SP"; without a state the separator goes too.
        j.Campos[QStringLiteral("SEDE")] =
            texto(juridica, "LOC_NOM") + (estado.isEmpty() ? QString() : QStringLiteral(" - ") + estado);
        j.Campos[QStringLiteral("CNPJ")] = r.text(QStringLiteral("CPF_CGC"));
        j.Campos[QStringLiteral("CAPITAL")] = dinheiro(juridica, "PEJ_VAL_CAP");
        j.Campos[QStringLiteral("GIRO")] = dinheiro(juridica, "PEJ_VAL_CAP_GIR");
        j.Campos[QStringLiteral("FATURAMENTO")] = dinheiro(juridica, "PEJ_VAL_FAT_MEN");
        j.Campos[QStringLiteral("FONE_CONT")] = fgFormataTelefoneSemZero(texto(juridica, "PEJ_NUM_FON_CONT"));
        j.Campos[QStringLiteral("FONE_REP")] = fgFormataTelefoneSemZero(texto(juridica, "PEJ_NUM_FON_REP"));
        j.Campos[QStringLiteral("PEJ_ENDERECO_REP")] =
            enderecoEmpresa(texto(juridica, "LOG_DES_TIP_REP"), texto(juridica, "PEJ_NOM_LOG_REP"),
                            texto(juridica, "PEJ_NUM_END_REP"), texto(juridica, "PEJ_DES_COM_REP"),
                            texto(juridica, "PEJ_DES_BAI_REP"), texto(juridica, "PEJ_NUM_CEP_REP"));
        // Mixes two sources: the street type comes from the query's LPS join, the remaining parts
        // from the search row.
        j.Campos[QStringLiteral("PEJ_ENDERECO")] =
            enderecoEmpresa(texto(juridica, "LOG_DES_TIP_1"), r.text(QStringLiteral("PES_DES_LOG")),
                            r.text(QStringLiteral("PES_NUM_END")), r.text(QStringLiteral("PES_DES_COM")),
                            r.text(QStringLiteral("PES_DES_BAI")), r.text(QStringLiteral("PES_NUM_CEP")));
    }

    // Leaves before the relations are opened, sparing those queries for every person when neither
    // section is wanted.
    if (!ImprimeContratos && !ImprimeFuncoes)
        return;
    const RelacoesBuscaPessoas &rel = m_fonte.Relacoes;
    // The relation data sets are shared by all persons of the report, so they must be opened for
    // this person before any LinhasGrupo call reads them.
    rel.Abre(pesIsn);

    // 4: the contracts.
    if (ImprimeContratos) {
        // A contract named "Contrato 12" with status 2 prints as "Contrato 12 Situação : Ativo".
        LinhasGrupo(rel.ContratoAD, QStringLiteral("Contratos de Administração"), [](DataSet &q) -> QString {
            return q.text(QStringLiteral("CTA_DES")) + QStringLiteral(" Situação : ")
                   + fgSituacaoContratoRelatorio(q.value(QStringLiteral("CTA_STA")).toInt());
        });
        LinhasGrupo(rel.ContratoLoc, QStringLiteral("Contratos de Locação"), [](DataSet &q) -> QString {
            return q.text(QStringLiteral("CON_NOM")) + QStringLiteral(" Situação : ")
                   + fgSituacaoContratoRelatorio(q.value(QStringLiteral("CON_STA")).toInt());
        });
    }

    // 5: the properties by role, each line from the property's own row.
    if (ImprimeFuncoes) {
        // One text builder serves all four roles, because it needs only IMO_ISN from the
        // relation's current row and reads the rest from the property itself. That costs one query
        // per printed property line.
        const auto cadeia = [](DataSet &q) -> QString {
            Query imovel;
            imovel.sql(QStringLiteral("SELECT IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, IMO.IMO_STA,\n"
                                      "  TIM.TIM_DES, TIM.TIM_DES_ABR, LOG.LOG_DES_TIP, BAI.BAI_NOM_EXT\n"
                                      "FROM TAB_IMO IMO\n"
                                      "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN)\n"
                                      "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN)\n"
                                      "LEFT JOIN TAB_BAI BAI ON (BAI.BAI_ISN = IMO.BAI_ISN)\n"
                                      "WHERE IMO.IMO_ISN = :pIMO_ISN"));
            imovel.param(QStringLiteral("pIMO_ISN")) = q.value(QStringLiteral("IMO_ISN")).toInt();
            imovel.open();
            // A line comes out as "Casa - Rua. das Flores, 10, Fundos - Centro / Alugado"; without
            // a complement, "Fundos - " is left out.
            QString linha = texto(imovel, "TIM_DES") + QStringLiteral(" - ") + texto(imovel, "LOG_DES_TIP")
                            + QStringLiteral(". ") + texto(imovel, "IMO_DES_LOG") + QStringLiteral(", ")
                            + texto(imovel, "IMO_NUM_END") + QStringLiteral(", ");
            if (!texto(imovel, "IMO_DES_COM").isEmpty())
                linha += texto(imovel, "IMO_DES_COM") + QStringLiteral(" - ");
            return linha + texto(imovel, "BAI_NOM_EXT") + QStringLiteral(" / ")
                   + fgEstadoImovelRelatorio(imovel.field(QStringLiteral("IMO_STA")).asInteger());
        };
        LinhasGrupo(rel.ProprietarioImo, QStringLiteral("Proprietário dos Imóveis"), cadeia);
        LinhasGrupo(rel.InquilinoImo, QStringLiteral("Inquilino dos Imóveis"), cadeia);
        LinhasGrupo(rel.FiadorImo, QStringLiteral("Fiador dos Imóveis"), cadeia);
        LinhasGrupo(rel.CompradorImo, QStringLiteral("Comprador dos Imóveis"), cadeia);
    }
}

// Appends one titled group, one line per row of q, with the text built by the callback from the
// row q stands on. A null, closed or empty data set adds nothing, so no title appears without
// lines under it. It moves q from its first row to its end.
void TFrmrelatoriodepessoas::LinhasGrupo(DataSet *q, const QString &titulo,
                                         const std::function<QString(DataSet &)> &texto)
{
    if (!q || !q->active() || q->isEmpty())
        return;
    // Position the group's first line will take. An index stays valid while the list grows, which
    // a reference to the line might not.
    const size_t inicio = Linhas.Linhas.size();
    for (q->first(); !q->eof(); q->next()) {
        LinhaRelatorio &l = Linhas.adiciona(Grupo);
        // Every line carries the title, though only the band for first lines has a field for it.
        l.Campos[QStringLiteral("TITULO")] = titulo;
        // Here texto is the callback parameter, which hides the file's column helper of the same
        // name.
        l.Campos[QStringLiteral("TEXTO")] = texto(*q);
    }
    // The empty case has already returned, so at least one line was added and both accesses are
    // valid. With a single row the two marks fall on the same line.
    Linhas.Linhas[inicio].Primeira = true;
    Linhas.Linhas.back().Ultima = true;
}
