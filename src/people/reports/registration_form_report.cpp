/*
 * Prints a registration form for each person in the search result, as a sequence of rows that each
 * belong to one section. The constructor lays out the bands and ties each section to its own band.
 * Prepara then walks the result, and LinhasPessoa queries each person and adds one row per
 * section, with texts stored in Campos under the field names that the bands refer to. Linhas.liga
 * finally connects the rows to QuickRep1. A field name must be spelled alike in the band tables
 * and in LinhasPessoa, since the compiler cannot check the match.
 */
#include "people/reports/registration_form_report.h"

#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/format/edit_mask.h"
#include "platform/format/number_format.h"

namespace {

constexpr double kLargura = 190;
// Height of one text line. The band tables below write their multiples of 4.5 out as literals, so
// changing this constant alone does not move them.
constexpr double kLinha = 4.5;

QString texto(const Query &q, const char *campo)
{
    return q.field(QLatin1String(campo)).asString();
}

// Formats an amount with grouped thousands and two decimals, so zero still shows its digits.
QString dinheiro(const Query &q, const char *campo)
{
    return formatCurr(QStringLiteral("#,##0.00"), q.field(QLatin1String(campo)).asCurrency());
}

QString data(const Query &q, const char *campo)
{
    const auto &f = q.field(QLatin1String(campo));
    // A null field is caught before conversion; the zero date is then turned into an empty text by
    // fgDataRelatorioPessoas.
    return f.isNull() ? QString() : fgDataRelatorioPessoas(f.asDateTime());
}

// In the constructor below, the parameter of the same name hides this helper; MontaBandas can call
// it.
QFont fonte(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(negrito);
    return f;
}

// "R. STREET, 10 APT" and its parts as the form prints them.
QString logradouro(const QString &tipo, const QString &rua, const QString &numero, const QString &complemento)
{
    // "R", "STREET", "10" and "APT" give "R. STREET, 10 APT". Each empty part takes its separator
    // with it, so without a type the line starts at the street name, and four empty parts give an
    // empty line.
    QString linha = tipo.isEmpty() ? rua : tipo + QStringLiteral(". ") + rua;
    if (!numero.isEmpty())
        linha += QStringLiteral(", ") + numero;
    if (!complemento.isEmpty())
        linha += u' ' + complemento;
    return linha;
}

} // namespace

// The bands are built once, here, while the rows are rebuilt by each Prepara. One band callback
// captures this, so the object must stay at its address while QuickRep1 is in use.
TfrmFichasCadastrais::TfrmFichasCadastrais(FontePessoas fonte) : m_fonte(std::move(fonte))
{
    QuickRep1.title = QStringLiteral("Ficha Cadastral");
    MontaBandas();
}

void TfrmFichasCadastrais::MontaBandas()
{
    using report::BandType;
    // The pointer is kept for Prepara, which fills in the logo later, so the band must stay in
    // place while others are added.
    m_cabecalho = &QuickRep1.addBand(BandType::PageHeader, 20);
    // Must remain the first element of the band: Prepara writes the logo to elements[0]. It starts
    // out as an empty image.
    m_cabecalho->addImage({0, 0, 30, 15}, QImage(), false);
    m_cabecalho->addLabel({35, 3, 120, 8}, QStringLiteral("FICHA CADASTRAL"), Qt::AlignHCenter | Qt::AlignVCenter)
        .font = fonte(14, true);
    m_cabecalho->addSystem({150, 0, 40, 5}, report::SystemData::Date, QString(), Qt::AlignRight | Qt::AlignVCenter);
    m_cabecalho->addSystem({150, 5, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Página "),
                           Qt::AlignRight | Qt::AlignVCenter);
    m_cabecalho->addLine({0, 18, kLargura, 0});

    // Each person's form starts on a page of its own.
    auto &inicio = QuickRep1.addBand(BandType::Detail, 0);
    inicio.forceNewPage = true;
    // Answers true just for the row marked Primeira, which LinhasPessoa sets on the first row of
    // each person. The band has no height and is added ahead of the section bands, so the break
    // comes before that person's first section.
    inicio.beforePrint = [this] { return Linhas.atual() && Linhas.atual()->Primeira; };

    // qrBandDadosPessoaJuridica.
    auto &pj = QuickRep1.addBand(BandType::Detail, 72);
    Linhas.soNaSecao(pj, PessoaJuridica);
    // Each entry gives left, top, label width, value width, label and field name. The widths are
    // chosen to end at the right margin: 0 + 22 + 168 and 125 + 12 + 53 both reach 190. An entry
    // with value width 0 prints a label alone.
    fgRotulosCampos(pj, {
        {0, 0, 22, 168, "Razão Social:", "PES_NOM"},
        {0, 4.5, 30, 90, "Nome de Fantasia", "PEJ_NOM_FAN"},
        {125, 4.5, 12, 53, "CNPJ:", "CPF_CGC"},
        {0, 9, 22, 120, "Endereço:", "LOGRADOURO"},
        {145, 9, 10, 35, "CEP:", "CEP"},
        {0, 13.5, 22, 50, "Bairro:", "PES_DES_BAI"},
        {75, 13.5, 25, 50, "Cidade - Sede", "SEDE"},
        {150, 13.5, 12, 28, "Estado", "ESTADO"},
        {0, 18, 22, 50, "Ins. Est. Nº", "PEJ_NUM_CGF"},
        {75, 18, 12, 50, "Fone:", "FONE"},
        {0, 22.5, 80, 110, "Contratos ou Estatutos sociais de Constituição Nº ", "PEJ_DES_CONT"},
        {0, 27, 45, 50, "Registrado na Junta Coml.", "PEJ_DES_REG_JUN"},
        {100, 27, 30, 60, "Data do Registro", "DATA_REGISTRO"},
        {0, 31.5, 18, 77, "Cartório", "PEJ_DES_CART"},
        {100, 31.5, 22, 68, "De Reg. Esp.", "PEJ_DES_REG_ESP"},
        {0, 36, 55, 40, "Capital Registrado ( Atual ): R$", "CAPITAL"},
        {100, 36, 22, 68, "Em giro: R$", "GIRO"},
        {0, 40.5, 40, 55, "Faturamento mensal: R$", "FATURAMENTO"},
        {0, 45, 60, 0, "Diretores que assinam pela empresa: ", ""},
    });
    for (int i = 1; i <= 4; ++i)
        fgRotuloCampo(pj, 5, 45 + i * 4.5, 6, 179, QString::number(i) + u'.', QStringLiteral("PEJ_NOM_DIR%1").arg(i));

    // qrBandDadosPessoais.
    auto &pf = QuickRep1.addBand(BandType::Detail, 77);
    Linhas.soNaSecao(pf, PessoaFisica);
    fgTituloSecao(pf, 0, 0, 80, QStringLiteral("Dados Pessoais"));
    fgRotulosCampos(pf, {
        {0, 4.5, 22, 100, "Nome:", "PES_NOM"},
        {125, 4.5, 15, 50, "CPF Nº", "CPF_CGC"},
        {0, 9, 25, 50, "Nacionalidade:", "PAI_NOM"},
        {80, 9, 22, 88, "Estado Civil:", "ECV_NOM"},
        {0, 13.5, 25, 50, "Identidade:", "PEF_NUM_IDEN"},
        {80, 13.5, 25, 30, "Órgão Emissor:", "PEF_NOM_OEM"},
        {140, 13.5, 22, 28, "Nascimento:", "NASCIMENTO"},
        {0, 18, 25, 50, "Naturalidade:", "NATURALIDADE"},
        {140, 18, 15, 35, "Estado:", "UF_NASCIMENTO"},
        {0, 22.5, 25, 165, "Pai:", "PEF_NOM_PAI"},
        {0, 27, 25, 165, "Mãe:", "PEF_NOM_MAE"},
        {0, 31.5, 25, 115, "Endereço:", "LOGRADOURO"},
        {145, 31.5, 10, 35, "CEP:", "CEP"},
        {0, 36, 25, 50, "Bairro:", "PES_DES_BAI"},
        {80, 36, 15, 55, "Cidade:", "CIDADE"},
        {150, 36, 15, 25, "Estado:", "ESTADO"},
    });
    fgTituloSecao(pf, 0, 41.5, 80, QStringLiteral("Dados Profissionais"));
    // Second block of the same band and the same row: its tops continue below the heading at 41.5
    // and are not counted from zero again.
    fgRotulosCampos(pf, {
        {0, 46, 25, 65, "Profissão:", "PRF_NOM"},
        {95, 46, 18, 77, "Empresa:", "PEF_NOM_EMP"},
        {0, 50.5, 25, 115, "Endereço:", "ENDERECO_EMP"},
        {145, 50.5, 12, 33, "Fone:", "FONE_EMP"},
        {0, 55, 25, 65, "Função:", "FNE_DES"},
        {95, 55, 28, 67, "Faixa Salarial:", "FXR_NOM"},
        {0, 59.5, 40, 0, "Outros Rendimentos:", ""},
    });
    // Ruled lines under the label for other income, which has no field behind it. The last one, at
    // 74, still fits the band's height of 77.
    for (double y : {64.0, 69.0, 74.0})
        pf.addLine({0, y, kLargura, 0});

    // qrBandDadosConjuge.
    auto &cjg = QuickRep1.addBand(BandType::Detail, 23);
    Linhas.soNaSecao(cjg, Conjuge);
    fgTituloSecao(cjg, 0, 0.5, 80, QStringLiteral("Dados do Cônjuge"));
    // PRF_NOM is also used by the personal data band. The two do not clash, because each row
    // carries its own Campos and the spouse has a separate row.
    fgRotulosCampos(cjg, {
        {0, 5, 22, 100, "Nome:", "CJG_NOM"},
        {125, 5, 15, 50, "CPF Nº", "CJG_CPF"},
        {0, 9.5, 22, 20, "Trabalha?", "TRABALHA"},
        {45, 9.5, 18, 127, "Empresa:", "CJG_NOM_EMP"},
        {0, 14, 22, 168, "Endereço:", "CJG_DES_END_TRB"},
        {0, 18.5, 22, 100, "Função:", "PRF_NOM"},
    });

    // qrBandReferenciasBancarias.
    auto &ref = QuickRep1.addBand(BandType::Detail, 19);
    Linhas.soNaSecao(ref, ReferenciasBancarias);
    fgTituloSecao(ref, 0, 0.5, 120, QStringLiteral("Referências Bancárias e Comerciais"));
    fgRotulosCampos(ref, {
        {0, 5, 45, 145, "Tem conta no(s) Banco(s)", "PEC_DES_BAN_COC"},
        {0, 9.5, 45, 145, "Banco onde possui crédito", "PEC_DES_BAN_CRE"},
        {0, 14, 45, 145, "Lojas onde possui crédito", "PEC_DES_LOJ_CRE"},
    });

    // The heading is a section with a row of its own, so the band after it can repeat for each
    // property without repeating the heading.
    auto &titImo = QuickRep1.addBand(BandType::Detail, 6);
    Linhas.soNaSecao(titImo, TituloImoveis);
    fgTituloSecao(titImo, 0, 1, 120, QStringLiteral("Patrimônio em Imóveis"));
    // Two lines of 4.5 starting at 0.5 fill the 9.5 exactly, which lets consecutive properties
    // follow without a gap.
    auto &imo = QuickRep1.addBand(BandType::Detail, 9.5);
    Linhas.soNaSecao(imo, PatrimonioImovel);
    fgRotulosCampos(imo, {
        {0, 0.5, 25, 70, "Tipo do Imóvel:", "TIM_DES"},
        {95, 0.5, 15, 35, "Valor: R$", "PAT_VAL_IMO"},
        {145, 0.5, 15, 30, "Cartório:", "PAT_NOM_CAR"},
        {0, 5, 35, 40, "Nº do Reg./Matrícula:", "PAT_COD_IMO"},
        {80, 5, 10, 100, "End:", "PAT_DES_END"},
    });

    auto &titVei = QuickRep1.addBand(BandType::Detail, 6);
    Linhas.soNaSecao(titVei, TituloVeiculos);
    fgTituloSecao(titVei, 0, 1, 120, QStringLiteral("Patrimônio em veículos"));
    auto &vei = QuickRep1.addBand(BandType::Detail, 5);
    Linhas.soNaSecao(vei, PatrimonioVeiculo);
    fgRotulosCampos(vei, {
        {0, 0.5, 12, 68, "Marca:", "PAT_DES_VEI"},
        {80, 0.5, 12, 28, "Placa:", "PAT_DES_PLA"},
        {120, 0.5, 15, 30, "Valor: R$", "PAT_VAL_VEI"},
        {165, 0.5, 10, 15, "Ano:", "PAT_DAT_FAB"},
    });

    // qrBandGroupFooter: what to attach, the declaration and the signature.
    auto &fim = QuickRep1.addBand(BandType::Detail, 66);
    Linhas.soNaSecao(fim, Fechamento);
    fim.addLine({0, 1, kLargura, 0});
    fim.addLabel({0, 2, kLargura, 5}, QStringLiteral("ATENÇÃO"), Qt::AlignHCenter | Qt::AlignVCenter).font =
        fonte(9, true);
    fim.addLabel({0, 7, kLargura, 5}, QStringLiteral("DOCUMENTOS A SEREM ANEXADO À FICHA CADASTRAL"),
                 Qt::AlignHCenter | Qt::AlignVCenter)
        .font = fonte(8, true);
    // Long sentences are cut by hand into one label per line. The blank entry still takes a line
    // and so separates the two requirements.
    const QString anexos[] = {
        QStringLiteral("Xerox do comprovante de rendimentos : ( Notificação do Imposto de Renda; Carteira rofissional ou Contra-Cheque(s));"),
        QString(),
        QStringLiteral("Xerox do C.P.F, da identidade, do contrato de locação e da propriedade de imóveis e veículos. Se divorciado, "),
        QStringLiteral("desquitado ou viúvo, anexe xerox da certidão correspondente, valendo esta exigência só para fiadores.")};
    double y = 12.5;
    for (const QString &t : anexos) {
        fim.addLabel({0, y, kLargura, kLinha}, t);
        // The four lines start at 12.5, 17, 21.5 and 26, so the last ends at 30.5, just above the
        // next heading at 32. Another line would run into that heading unless everything below it
        // is moved.
        y += kLinha;
    }
    fim.addLabel({0, 32, kLargura, 5}, QStringLiteral("DECLARAÇÃO"), Qt::AlignHCenter | Qt::AlignVCenter).font =
        fonte(9, true);
    // One sentence split over two labels, 4.5 apart; a change of wording has to be balanced
    // between them by hand.
    fim.addLabel({0, 37.5, kLargura, kLinha},
                 QStringLiteral("  Declaro serem verdadeiras as informações aqui prestados sobre as quais assumo todas as responsabilidades, sob "));
    fim.addLabel({0, 42, kLargura, kLinha},
                 QStringLiteral("pena de incorrer nas sanções previstas no art. 299 do Código Penal."));
    // An expression rather than a label, so the city name is read when the expression is
    // evaluated, not when the bands are built.
    fim.addExpression({0, 49, 100, kLinha},
                      []() -> QString { return gNomeLocalidadeEmpresa + QStringLiteral(",____ de _____________ de ______"); });
    fim.addLine({110, 59, 80, 0});
    fim.addLabel({110, 59.5, 80, kLinha}, QStringLiteral("Assinatura do Proponente"), Qt::AlignHCenter | Qt::AlignVCenter);
}

// Can be called again: the rows and heading flags are reset first, so people from an earlier run
// are not printed twice. A source without an open result gives a report without person rows.
void TfrmFichasCadastrais::Prepara()
{
    // The agency's logo kept in the parameters.
    Query prm;
    prm.sql(QStringLiteral("Select * From TAB_PRM"));
    prm.open();
    QImage logo;
    // An empty table, a missing column or bytes that are not a readable image all leave the logo
    // null.
    if (!prm.eof() && prm.hasField(QStringLiteral("PRM_IMG_LOG")))
        logo.loadFromData(prm.field(QStringLiteral("PRM_IMG_LOG")).asBytes());
    // Assigned even when null, so a logo from an earlier call does not linger.
    m_cabecalho->elements[0].image = logo;

    Linhas.limpa();
    m_tituloImoveis = false;
    m_tituloVeiculos = false;
    DataSet *resultado = m_fonte.Resultado;
    if (resultado && resultado->active())
        for (int i = 0; i < resultado->recordCount(); ++i) {
            // The row has to be made current first: the two values below are read from it, and so
            // is CPF_CGC inside LinhasPessoa.
            resultado->moveTo(i);
            LinhasPessoa(resultado->value(QStringLiteral("PES_ISN")).toInt(),
                         resultado->value(QStringLiteral("PES_TIP_COD")).toInt());
        }
    // Connected last, once the rows of every person have been collected.
    Linhas.liga(QuickRep1);
}

// Adds one person's rows in print order: personal or company data, spouse, bank references,
// properties, vehicles, closing block. It expects Resultado to be non-null and positioned on that
// same person, which Prepara ensures.
void TfrmFichasCadastrais::LinhasPessoa(int pesIsn, int tipoPessoa)
{
    // An index rather than a reference, so it still identifies the person's first row after more
    // rows are appended.
    const size_t inicio = Linhas.Linhas.size();
    const DataSet &r = *m_fonte.Resultado;

    Query pessoa;
    // The left joins keep the person when the street type, city, state or country is not filled
    // in; an inner join would drop the whole form.
    pessoa.sql(QStringLiteral("SELECT PES.PES_NOM, PES.PES_NUM_CPF_CGC, PES.PES_DES_LOG, PES.PES_NUM_END,\n"
                              "  PES.PES_DES_COM, PES.PES_DES_BAI, PES.PES_NUM_CEP, PES.PES_NUM_FON,\n"
                              "  LOG.LOG_DES_TIP, LOC.LOC_NOM, EST.EST_SIG, PAI.PAI_NOM\n"
                              "FROM TAB_PES PES\n"
                              "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = PES.PES_COD_LOG)\n"
                              "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC)\n"
                              "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)\n"
                              "LEFT JOIN TAB_PAI PAI ON (PAI.PAI_ISN = EST.PAI_ISN)\n"
                              "WHERE PES.PES_ISN = :pPES_ISN"));
    pessoa.param(QStringLiteral("pPES_ISN")) = pesIsn;
    pessoa.open();
    // A person no longer found in TAB_PES adds no rows at all, not even the closing block.
    if (pessoa.eof())
        return;
    // Fills the fields shared by the company and personal sections, so both branches call it on
    // their new row. CPF_CGC is taken as text from the search's current row and the rest from the
    // query above.
    auto comuns = [&](LinhaRelatorio &l) {
        l.Campos[QStringLiteral("PES_NOM")] = texto(pessoa, "PES_NOM");
        l.Campos[QStringLiteral("CPF_CGC")] = r.text(QStringLiteral("CPF_CGC"));
        l.Campos[QStringLiteral("LOGRADOURO")] = logradouro(texto(pessoa, "LOG_DES_TIP"), texto(pessoa, "PES_DES_LOG"),
                                                            texto(pessoa, "PES_NUM_END"), texto(pessoa, "PES_DES_COM"));
        l.Campos[QStringLiteral("PES_DES_BAI")] = texto(pessoa, "PES_DES_BAI");
        l.Campos[QStringLiteral("CEP")] = fgCepRelatorioPessoas(texto(pessoa, "PES_NUM_CEP"));
        l.Campos[QStringLiteral("CIDADE")] = texto(pessoa, "LOC_NOM");
        l.Campos[QStringLiteral("ESTADO")] = texto(pessoa, "EST_SIG");
        l.Campos[QStringLiteral("FONE")] = fgFormataTelefoneSemZero(texto(pessoa, "PES_NUM_FON"));
    };

    // A type that is neither of the two codes adds no person section, yet the credit data and the
    // closing block are still considered below.
    if (tipoPessoa == codes::tipo_pessoa::Juridica) {
        Query pej;
        pej.sql(QStringLiteral("SELECT PEJ.*, LOC.LOC_NOM, EST.EST_SIG\n"
                               "FROM TAB_PEJ PEJ\n"
                               "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PEJ.LOC_ISN)\n"
                               "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN)\n"
                               "WHERE PEJ.PES_ISN = :pPES_ISN"));
        pej.param(QStringLiteral("pPES_ISN")) = pesIsn;
        pej.open();
        // The row is added even when TAB_PEJ has no record, so the name and address from TAB_PES
        // are still printed.
        LinhaRelatorio &l = Linhas.adiciona(PessoaJuridica);
        comuns(l);
        for (const char *c : {"PEJ_NOM_FAN", "PEJ_NUM_CGF", "PEJ_DES_CONT", "PEJ_DES_REG_JUN", "PEJ_DES_CART",
                              "PEJ_DES_REG_ESP", "PEJ_NOM_DIR1", "PEJ_NOM_DIR2", "PEJ_NOM_DIR3", "PEJ_NOM_DIR4"})
            l.Campos[QLatin1String(c)] = texto(pej, c);
        l.Campos[QStringLiteral("SEDE")] = pej.eof() ? QString() : texto(pej, "LOC_NOM");
        // Has to run after comuns, which stored the state of the address. A company whose own
        // record says "SP" replaces an address state of "CE"; if its state is empty, "CE" stays.
        if (!pej.eof() && !texto(pej, "EST_SIG").isEmpty())
            l.Campos[QStringLiteral("ESTADO")] = texto(pej, "EST_SIG");
        l.Campos[QStringLiteral("DATA_REGISTRO")] = data(pej, "PEJ_DAT_REG_JUN");
        // Without a company record the three amounts are left unset, so no invented zero amounts
        // reach the form.
        if (!pej.eof()) {
            l.Campos[QStringLiteral("CAPITAL")] = dinheiro(pej, "PEJ_VAL_CAP");
            l.Campos[QStringLiteral("GIRO")] = dinheiro(pej, "PEJ_VAL_CAP_GIR");
            l.Campos[QStringLiteral("FATURAMENTO")] = dinheiro(pej, "PEJ_VAL_FAT_MEN");
        }
    } else if (tipoPessoa == codes::tipo_pessoa::Fisica) {
        Query pef;
        pef.sql(QStringLiteral("SELECT PEF.PEF_ISN, PEF.PEF_NUM_IDEN, PEF.PEF_NOM_OEM, PEF.PEF_DAT_NASC, PEF.PEF_NOM_PAI,\n"
                               "  PEF.PEF_NOM_MAE, PEF.PEF_NOM_EMP, PEF.PEF_NUM_FON_EMP, PEF.PEF_DES_LOG_EMP,\n"
                               "  PEF.PEF_NUM_END_EMP, PEF.PEF_DES_COM_EMP, ECV.ECV_NOM, PRF.PRF_NOM, FNE.FNE_DES,\n"
                               "  FXR.FXR_NOM, PAI.PAI_NOM, NAS.LOC_NOM AS NATURALIDADE, ENA.EST_SIG AS UF_NASCIMENTO,\n"
                               "  LGE.LOG_DES_TIP AS LOG_DES_TIP_EMP\n"
                               "FROM TAB_PEF PEF\n"
                               "LEFT JOIN TAB_ECV ECV ON (ECV.ECV_ISN = PEF.ECV_ISN)\n"
                               "LEFT JOIN TAB_PRF PRF ON (PRF.PRF_ISN = PEF.PRF_ISN)\n"
                               "LEFT JOIN TAB_FNE FNE ON (FNE.FNE_ISN = PEF.FNE_ISN)\n"
                               "LEFT JOIN TAB_FXR FXR ON (FXR.FXR_ISN = PEF.FXR_ISN)\n"
                               "LEFT JOIN TAB_PAI PAI ON (PAI.PAI_ISN = PEF.PAI_ISN)\n"
                               "LEFT JOIN TAB_LOC NAS ON (NAS.LOC_ISN = PEF.LOC_ISN_NAS)\n"
                               "LEFT JOIN TAB_EST ENA ON (ENA.EST_ISN = NAS.EST_ISN)\n"
                               "LEFT JOIN TAB_LOG LGE ON (LGE.LOG_ISN = PEF.PEF_COD_LOG_EMP)\n"
                               "WHERE PEF.PES_ISN = :pPES_ISN"));
        pef.param(QStringLiteral("pPES_ISN")) = pesIsn;
        pef.open();
        LinhaRelatorio &l = Linhas.adiciona(PessoaFisica);
        comuns(l);
        // PAI_NOM here is joined through TAB_PEF and printed as the nationality. The query on
        // TAB_PES also returns a column of this name, the country of the address, which must not
        // be used in its place.
        for (const char *c : {"PEF_NUM_IDEN", "PEF_NOM_OEM", "PEF_NOM_PAI", "PEF_NOM_MAE", "PEF_NOM_EMP", "ECV_NOM",
                              "PRF_NOM", "FNE_DES", "FXR_NOM", "PAI_NOM", "NATURALIDADE", "UF_NASCIMENTO"})
            l.Campos[QLatin1String(c)] = texto(pef, c);
        l.Campos[QStringLiteral("NASCIMENTO")] = data(pef, "PEF_DAT_NASC");
        l.Campos[QStringLiteral("FONE_EMP")] = fgFormataTelefoneSemZero(texto(pef, "PEF_NUM_FON_EMP"));
        l.Campos[QStringLiteral("ENDERECO_EMP")] =
            logradouro(texto(pef, "LOG_DES_TIP_EMP"), texto(pef, "PEF_DES_LOG_EMP"), texto(pef, "PEF_NUM_END_EMP"),
                       texto(pef, "PEF_DES_COM_EMP"));
        // The spouse is linked by PEF_ISN, not by the person's key, so the lookup needs an
        // existing TAB_PEF record.
        if (!pef.eof()) {
            Query cjg;
            cjg.sql(QStringLiteral("SELECT CJG.CJG_NOM, CJG.CJG_NUM_CPF, CJG.CJG_NOM_EMP, CJG.CJG_DES_END_TRB,\n"
                                   "  PRF.PRF_NOM\n"
                                   "FROM TAB_CJG CJG\n"
                                   "LEFT JOIN TAB_PRF PRF ON (PRF.PRF_ISN = CJG.PRF_ISN)\n"
                                   "WHERE CJG.PEF_ISN = :pPEF_ISN\n"
                                   "ORDER BY CJG.CJG_ISN"));
            cjg.param(QStringLiteral("pPEF_ISN")) = pef.field(QStringLiteral("PEF_ISN")).asInteger();
            cjg.open();
            // Just the first record is read, so with several spouses on file the one with the
            // lowest CJG_ISN is printed.
            if (!cjg.eof()) {
                // The person's row is complete by now and l is not used again, so adding a row
                // here cannot disturb a reference still in use.
                LinhaRelatorio &c = Linhas.adiciona(Conjuge);
                for (const char *campo : {"CJG_NOM", "CJG_NOM_EMP", "CJG_DES_END_TRB", "PRF_NOM"})
                    c.Campos[QLatin1String(campo)] = texto(cjg, campo);
                // Reduced to digits before masking, so 12345678901 prints as 123.456.789-01
                // whether or not it was stored with punctuation. Without digits the field stays
                // blank instead of showing an empty mask.
                const QString cpf = fgSomenteNumeros(texto(cjg, "CJG_NUM_CPF"));
                c.Campos[QStringLiteral("CJG_CPF")] =
                    cpf.isEmpty() ? QString() : formatMaskText(QStringLiteral("999.999.999-99;0;_"), cpf);
                // There is no stored flag behind this answer: it is "Sim" when the employer's name
                // has something other than spaces.
                c.Campos[QStringLiteral("TRABALHA")] =
                    texto(cjg, "CJG_NOM_EMP").trimmed().isEmpty() ? QStringLiteral("Não") : QStringLiteral("Sim");
            }
        }
    }

    // The credit dossier: bank references and assets.
    Query pec;
    pec.sql(QStringLiteral("SELECT PEC_ISN, PEC_DES_BAN_COC, PEC_DES_BAN_CRE, PEC_DES_LOJ_CRE\n"
                           "FROM TAB_PEC WHERE PES_ISN = :pPES_ISN ORDER BY PEC_ISN"));
    pec.param(QStringLiteral("pPES_ISN")) = pesIsn;
    pec.open();
    // Assets hang on this record through PEC_ISN, so a person without one gets neither references
    // nor assets. If there are several, the ordering makes the one with the lowest PEC_ISN count.
    if (!pec.eof()) {
        LinhaRelatorio &l = Linhas.adiciona(ReferenciasBancarias);
        for (const char *c : {"PEC_DES_BAN_COC", "PEC_DES_BAN_CRE", "PEC_DES_LOJ_CRE"})
            l.Campos[QLatin1String(c)] = texto(pec, c);

        Query pat;
        pat.sql(QStringLiteral("SELECT PAT.*, TIM.TIM_DES\n"
                               "FROM TAB_PAT PAT\n"
                               "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = PAT.TIM_ISN)\n"
                               "WHERE PAT.PEC_ISN = :pPEC_ISN AND PAT.PAT_TIP = :pPAT_TIP\n"
                               "ORDER BY PAT.PAT_ISN"));
        // Reruns the one asset query for another asset type and tells whether it found rows. It
        // leaves the cursor on the first row, so the loops below start reading without a next.
        // Each call discards the previous result, so the properties must be read completely before
        // the vehicles are opened.
        auto abre = [&](int tipo) {
            pat.close();
            pat.param(QStringLiteral("pPEC_ISN")) = pec.field(QStringLiteral("PEC_ISN")).asInteger();
            pat.param(QStringLiteral("pPAT_TIP")) = tipo;
            pat.open();
            return !pat.eof();
        };
        // The heading is added only after a row is known to exist, so it is not printed above an
        // empty list.
        if (abre(codes::tipo_patrimonio::Imovel)) {
            if (!m_tituloImoveis) {
                Linhas.adiciona(TituloImoveis);
                m_tituloImoveis = true;
            }
            for (; !pat.eof(); pat.next()) {
                LinhaRelatorio &a = Linhas.adiciona(PatrimonioImovel);
                for (const char *c : {"TIM_DES", "PAT_NOM_CAR", "PAT_COD_IMO", "PAT_DES_END"})
                    a.Campos[QLatin1String(c)] = texto(pat, c);
                // Kept out of the loop above because amounts need currency formatting, not the raw
                // field text.
                a.Campos[QStringLiteral("PAT_VAL_IMO")] = dinheiro(pat, "PAT_VAL_IMO");
            }
        }
        // Same pattern as for properties, on the same query object with the vehicle type.
        if (abre(codes::tipo_patrimonio::Veiculo)) {
            if (!m_tituloVeiculos) {
                Linhas.adiciona(TituloVeiculos);
                m_tituloVeiculos = true;
            }
            for (; !pat.eof(); pat.next()) {
                LinhaRelatorio &a = Linhas.adiciona(PatrimonioVeiculo);
                for (const char *c : {"PAT_DES_VEI", "PAT_DES_PLA"})
                    a.Campos[QLatin1String(c)] = texto(pat, c);
                a.Campos[QStringLiteral("PAT_VAL_VEI")] = dinheiro(pat, "PAT_VAL_VEI");
                a.Campos[QStringLiteral("PAT_DAT_FAB")] =
                    pat.field(QStringLiteral("PAT_DAT_FAB")).isNull() ? QString() : texto(pat, "PAT_DAT_FAB");
            }
        }
    }

    // The closing block follows the last section printed for the person.
    if (Linhas.Linhas.size() > inicio) {
        // The mark goes on whichever section came first, usually the person's data but possibly
        // the bank references. If a company starts at row 5 and has references, rows 5, 6 and 7
        // are company, references and closing block, and row 5 carries the page break.
        Linhas.Linhas[inicio].Primeira = true;
        Linhas.adiciona(Fechamento);
    }
}
