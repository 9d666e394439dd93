/*
 * Turns one stored contract into the text lines that fill its document: clause switches, single
 * values and named lists. MontaParametrosContrato drives the work: parametrosDoContrato reads the
 * contract and its plan, then each list function runs its own query by contract key. All of them
 * append to one shared SecoesDocumento, whose parts are joined under their headings only at the
 * end, so a value may be added wherever it is computed. The text result is a file name made from
 * the contract's code, and fgConstrutorParametrosContrato packs the same call for later use.
 */
#include "contracts/document/document_parameters.h"

#include "contracts/document/qualification_texts.h"
#include "core/contracts/contract_parameters.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dates/dates.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/property_ad.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "core/text/amounts_in_words.h"
#include "core/text/document_formats.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "people/files/web_people.h"
#include "platform/db/query.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

namespace {

const QString kSimboloMoedaDocumento = QStringLiteral("R$");

// The lines of the four sections, joined in their order at the end.
struct SecoesDocumento
{
    // Each section keeps the order in which its lines were added; the order of the sections
    // themselves is fixed in MontaParametrosContrato.
    QStringList clausulas;
    QStringList especificos;
    QStringList listas;

    // Writes one "key=value" line, for example "sis_PrazoLocacao=30". An empty value still gives a
    // line, with nothing after the equals sign.
    void especifico(const QString &chave, const QString &valor) { especificos << chave + u'=' + valor; }
    // A switch is written as SIM or NAO, without the tilde, for example
    // "sis_ClausulaReajuste=SIM".
    void clausula(const QString &chave, bool sim)
    {
        clausulas << chave + u'=' + (sim ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    }
    // The items stand between two marker lines, as in "sis_Imoveis-INICIODELISTA" and
    // "sis_Imoveis-FIMDELISTA". The markers are written for an empty list too, so the list's name
    // is present in the output whatever the query found.
    void lista(const QString &nome, const QStringList &itens)
    {
        listas << QStringLiteral("sis_") + nome + QStringLiteral("-INICIODELISTA");
        listas << itens;
        listas << QStringLiteral("sis_") + nome + QStringLiteral("-FIMDELISTA");
    }
};

QString textoCampo(const Query &q, const char *coluna)
{
    return q.field(QLatin1String(coluna)).asString();
}

// A date of the row, or an invalid date when the column is null.
QDate dataCampo(const Query &q, const char *coluna)
{
    const Field f = q.field(QLatin1String(coluna));
    if (f.isNull())
        return {};
    const QDateTime d = f.asDateTime();
    // A zero date counts as no date, just like null, so callers need to test only isValid.
    return isZeroDate(d) ? QDate() : d.date();
}

// A missing date gives an empty text. The callers still write the key, so the document shows a
// blank in its place.
QString formataDataDocumento(const QString &formato, const QDate &data)
{
    return data.isValid() ? formatDateTime(formato, data) : QString();
}

QString extensoDataDocumento(const QDate &data)
{
    return data.isValid() ? fgFormataDataExtenso(data) : QString();
}

// Reduced to digits first, so that a number stored with dots and dashes and one stored without
// them come out alike.
QString cpfCnpjFormatado(const QString &armazenado)
{
    return fgFormataCpfCnpj(fgSomenteDigitos(armazenado));
}

QString fonesDaPessoa(const Query &q)
{
    QString t = fgFormataTelefoneDDD(textoCampo(q, "PES_NUM_FON").trimmed());
    // The second and third numbers bring their own comma and are skipped when blank, so a person
    // with only the first and third gets "first,third" with no gap between them.
    for (const char *coluna : {"PES_NUM_FON_2", "PES_NUM_FON_3"}) {
        const QString fone = textoCampo(q, coluna).trimmed();
        if (!fone.isEmpty())
            t += u',' + fgFormataTelefoneDDD(fone);
    }
    return t;
}

// Five spaces stand in for a missing activity, so each person still has an entry and the activity
// list keeps step with the list of names.
QString atividadeOuBrancos(const Query &q)
{
    const QString atividade = textoCampo(q, "ATC_NOM");
    return atividade.isEmpty() ? QStringLiteral("     ") : atividade;
}

// First letter in full upper case, the rest in lower case.
QString primeiraMaiuscula(const QString &texto)
{
    const QString t = texto.trimmed().toLower();
    return t.isEmpty() ? t : t.left(1).toUpper() + t.mid(1);
}

// Reaches the owners from the contract through its properties, each property's account and the
// people of that account. One pass over the rows fills eight lists in parallel, so the same
// position in two of them means the same person, except in the CPF/CNPJ list, which skips people
// without a number.
void listasProprietarios(SecoesDocumento &s, int conIsn)
{
    PoolQuery q;
    // DISTINCT keeps an owner of several of the contract's properties from being listed once for
    // each. It compares whole rows, so adding a column that differs from one property to the next
    // would bring the repetitions back.
    q->sql(QStringLiteral("SELECT DISTINCT ") + fgSqlColunasParte()
           + QStringLiteral(", F.PEF_TIP_ESP, F.PES_ISN_INV FROM TAB_UNC U"
                            " INNER JOIN TAB_IMO I ON I.IMO_ISN = U.IMO_ISN"
                            " INNER JOIN TAB_PCT PC ON PC.CTA_ISN = I.CTA_ISN"
                            " INNER JOIN TAB_PES P ON P.PES_ISN = PC.PES_ISN")
           + fgSqlJuncoesParte() + QStringLiteral(" WHERE U.CON_ISN = :pConIsn ORDER BY P.PES_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    const bool rep = gPr2TipIncRepLegalPj;
    QStringList dados, espolio, cpfRg, dadosRg, comp, espoliosComp, nomes, cpfCnpj;
    for (; !q->eof(); q->next()) {
        const DadosParte p = fgDadosParteDaLinha(*q);
        const bool eEspolio = q->field(QStringLiteral("PEF_TIP_ESP")).asInteger() != 0;
        const int inventariante = q->field(QStringLiteral("PES_ISN_INV")).asInteger();
        const QString curta = MontaQualificacaoParte(p, false, false, rep, p.IsnPessoa);
        const QString completa = MontaQualificacaoParteEndereco(p, rep, p.IsnPessoa);
        // The estate text is built only for rows marked as an estate. The two lists that use it
        // fall back to the person's ordinary text for other rows, so they have an entry for each
        // owner and not just for the estates.
        const QString doEspolio = eEspolio ? MontaQualificacaoEspolio(p.Nome, p.CpfCnpj, inventariante) : QString();
        dados << curta;
        espolio << (eEspolio ? doEspolio : curta);
        cpfRg << fgMaiusculasSemAcentuadas(MontaQualificacaoParte(p, true, true, rep, p.IsnPessoa));
        dadosRg << MontaQualificacaoParte(p, true, false, rep, p.IsnPessoa);
        comp << completa;
        espoliosComp << (eEspolio ? doEspolio : completa);
        nomes << p.Nome;
        const QString documento = cpfCnpjFormatado(p.CpfCnpj);
        // An owner without a number adds nothing here, so with three owners of whom one has none,
        // this list has two lines and the list of names has three.
        if (!documento.isEmpty())
            cpfCnpj << documento;
    }
    q->close();
    s.lista(QStringLiteral("ProprietariosDados"), dados);
    s.lista(QStringLiteral("PropEspolio"), espolio);
    s.lista(QStringLiteral("PropCPFRG"), cpfRg);
    s.lista(QStringLiteral("PropDadosRG"), dadosRg);
    s.lista(QStringLiteral("PropDadosComp"), comp);
    s.lista(QStringLiteral("EspoliosDadosComp"), espoliosComp);
    s.lista(QStringLiteral("ProprietariosNomes"), nomes);
    s.lista(QStringLiteral("ProprietariosCPFCGC"), cpfCnpj);
}

// Works like listasProprietarios, but starts from the contract's own client rows and keeps their
// order by CLC_ISN. Most lists get one entry per row; the CPF/CNPJ, Inventariantes and
// Procuradores lists get one only where there is something to show, so their positions do not
// match the names.
void listasClientes(SecoesDocumento &s, int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT ") + fgSqlColunasParte()
           + QStringLiteral(", F.PES_ISN_INV, F.PES_ISN_PROC, P.PES_NUM_FON, P.PES_NUM_FON_2, P.PES_NUM_FON_3, ATC.ATC_NOM"
                            " FROM TAB_CLC C INNER JOIN TAB_PES P ON P.PES_ISN = C.PES_ISN")
           + fgSqlJuncoesParte()
           + QStringLiteral(" LEFT JOIN TAB_ATC ATC ON ATC.ATC_ISN = P.ATC_ISN WHERE C.CON_ISN = :pConIsn ORDER BY C.CLC_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    const bool rep = gPr2TipIncRepLegalPj;
    QStringList dados, comp, compRg, comCjg, cpfRg, dadosRg, nomes, cpfCnpj, fones, senhas, inventariantes,
        procuradores, atividades;
    for (; !q->eof(); q->next()) {
        const DadosParte p = fgDadosParteDaLinha(*q);
        dados << MontaQualificacaoParte(p, false, false, rep, p.IsnPessoa);
        comp << MontaQualificacaoParteEndereco(p, rep, p.IsnPessoa);
        compRg << MontaQualificacaoParteEnderecoRG(p, true, false, rep, p.IsnPessoa);
        comCjg << MontaQualificacaoParteConjuge(p, p.IsnPessoa);
        cpfRg << fgMaiusculasSemAcentuadas(MontaQualificacaoParteEnderecoRG(p, true, true, rep, p.IsnPessoa));
        dadosRg << MontaQualificacaoParte(p, true, false, rep, p.IsnPessoa);
        nomes << p.Nome;
        const QString documento = cpfCnpjFormatado(p.CpfCnpj);
        if (!documento.isEmpty())
            cpfCnpj << documento;
        fones << fonesDaPessoa(*q);
        // The name as stored, never a folded copy: the password is the one the people
        // search shows for the person.
        senhas << fgSenhaWebPessoa(p.IsnPessoa, textoCampo(*q, "PES_NOM"), textoCampo(*q, "PES_NUM_CPF_CGC"));
        const int inventariante = q->field(QStringLiteral("PES_ISN_INV")).asInteger();
        // Only a positive key refers to a person, so a client without an inventariante adds no
        // line; the procurador below follows the same rule.
        if (inventariante > 0)
            inventariantes << fgMontaQualificacaoPessoa(inventariante);
        const int procurador = q->field(QStringLiteral("PES_ISN_PROC")).asInteger();
        if (procurador > 0)
            procuradores << fgMontaQualificacaoPessoa(procurador);
        atividades << atividadeOuBrancos(*q);
    }
    q->close();
    s.lista(QStringLiteral("ClientesDados"), dados);
    s.lista(QStringLiteral("DadosCliComp"), comp);
    s.lista(QStringLiteral("CliCompRG"), compRg);
    s.lista(QStringLiteral("CliComCjg"), comCjg);
    s.lista(QStringLiteral("CliCPFRG"), cpfRg);
    s.lista(QStringLiteral("CliDadosRG"), dadosRg);
    s.lista(QStringLiteral("ClientesNome"), nomes);
    s.lista(QStringLiteral("ClientesCPFCGC"), cpfCnpj);
    s.lista(QStringLiteral("ClientesFones"), fones);
    s.lista(QStringLiteral("SenhaWeb"), senhas);
    s.lista(QStringLiteral("Inventariantes"), inventariantes);
    s.lista(QStringLiteral("Procuradores"), procuradores);
    s.lista(QStringLiteral("AtividadesClientes"), atividades);
}

// Lists the guarantors together with their spouses. The spouse table is joined to the guarantor's
// row, so a guarantor with two spouse rows appears twice in the lists, and one with none appears
// once with the spouse columns null. Sorting by FIA_ISN and then CJG_ISN keeps those repeated rows
// next to each other.
void listasFiadores(SecoesDocumento &s, int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT ") + fgSqlColunasParte()
           + QStringLiteral(", P.PES_NUM_FON, P.PES_NUM_FON_2, P.PES_NUM_FON_3, ATC.ATC_NOM, CJ.CJG_NOM, CJ.CJG_NUM_CPF,"
                            " CJ.CJG_NUM_IDEN, CPAI.PAI_DES AS CJG_PAI_DES, CPRF.PRF_NOM AS CJG_PRF_NOM"
                            " FROM TAB_FIA FI INNER JOIN TAB_PES P ON P.PES_ISN = FI.PES_ISN")
           + fgSqlJuncoesParte()
           + QStringLiteral(" LEFT JOIN TAB_ATC ATC ON ATC.ATC_ISN = P.ATC_ISN"
                            " LEFT JOIN TAB_CJG CJ ON CJ.PEF_ISN = F.PEF_ISN"
                            " LEFT JOIN TAB_PAI CPAI ON CPAI.PAI_ISN = CJ.PAI_ISN"
                            " LEFT JOIN TAB_PRF CPRF ON CPRF.PRF_ISN = CJ.PRF_ISN"
                            " WHERE FI.CON_ISN = :pConIsn ORDER BY FI.FIA_ISN, CJ.CJG_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    QStringList dados, dadosRg, cpfRg, cjgDados, cjgRg, cjgCpfRg, nomes, cpfCnpj, fones, nomesCjg, cpfsCjg, enderecos,
        atividades;
    for (; !q->eof(); q->next()) {
        const DadosParte p = fgDadosParteDaLinha(*q);
        DadosConjugeParte c;
        c.Nome = textoCampo(*q, "CJG_NOM").trimmed();
        c.Nacionalidade = textoCampo(*q, "CJG_PAI_DES");
        c.Profissao = textoCampo(*q, "CJG_PRF_NOM");
        c.Cpf = textoCampo(*q, "CJG_NUM_CPF");
        // This copy has to be taken before Rg is filled on the next line: FiaCjgDados uses it to
        // give the spouse without the identity number, while the two RG lists use the complete c.
        DadosConjugeParte semRg = c;
        c.Rg = textoCampo(*q, "CJG_NUM_IDEN");
        dados << MontaQualificacaoCapital(p, false, false);
        dadosRg << MontaQualificacaoCapital(p, true, false);
        cpfRg << fgMaiusculasSemAcentuadas(MontaQualificacaoCapital(p, true, true));
        cjgDados << MontaQualificacaoCapitalConjuge(p, false, false, semRg);
        cjgRg << MontaQualificacaoCapitalConjuge(p, true, false, c);
        cjgCpfRg << fgMaiusculasSemAcentuadas(MontaQualificacaoCapitalConjuge(p, true, true, c));
        nomes << p.Nome;
        const QString documento = cpfCnpjFormatado(p.CpfCnpj);
        if (!documento.isEmpty())
            cpfCnpj << documento;
        fones << fonesDaPessoa(*q);
        // Null here means that the row has no spouse name to list. The lists of spouse names and
        // spouse CPFs can therefore be shorter than the list of guarantors, whereas FiaCjgDados
        // gets a line for each row, spouse or not.
        if (!q->field(QStringLiteral("CJG_NOM")).isNull())
            nomesCjg << textoCampo(*q, "CJG_NOM");
        if (!q->field(QStringLiteral("CJG_NUM_CPF")).isNull())
            cpfsCjg << fgMascaraCpfQualificacao(c.Cpf);
        // The address comes from the guarantor's own data, so it is repeated when the guarantor
        // has more than one spouse row.
        enderecos << fgFormataEnderecoBairro(p.TipoLogradouro, p.Logradouro, p.Numero, p.Bairro, p.Complemento);
        atividades << atividadeOuBrancos(*q);
    }
    q->close();
    s.lista(QStringLiteral("FiadoresDados"), dados);
    s.lista(QStringLiteral("FiaDadosRG"), dadosRg);
    s.lista(QStringLiteral("FiaCPFRG"), cpfRg);
    s.lista(QStringLiteral("FiaCjgDados"), cjgDados);
    s.lista(QStringLiteral("DadosFiaCjgRG"), cjgRg);
    s.lista(QStringLiteral("FiaCjgCPFRG"), cjgCpfRg);
    s.lista(QStringLiteral("FiadoresNome"), nomes);
    s.lista(QStringLiteral("FiadoresCPFCGC"), cpfCnpj);
    s.lista(QStringLiteral("FiadoresFones"), fones);
    s.lista(QStringLiteral("CjgFiaNomes"), nomesCjg);
    s.lista(QStringLiteral("CpfCjgFia"), cpfsCjg);
    s.lista(QStringLiteral("EndFiadores"), enderecos);
    s.lista(QStringLiteral("AtividadesFiadores"), atividades);
}

// Lists the contract's properties with their addresses, activities, amounts and features. The
// query gives one row for each pair of property and activity, and one row for a property without
// activities, so a property with two activities takes two positions in these lists. FinAtvImo is
// the exception, as it leaves secondary activities out.
void listasImoveis(SecoesDocumento &s, int conIsn, const QString &finalidade)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT I.IMO_ISN, I.IMO_DES_LOG, I.IMO_NUM_END, I.IMO_DES_COM, I.IMO_DES_BAI, I.IMO_NUM_CEP,"
                          " LG.LOG_DES_TIP, U.UNC_VAL, U.UNC_VAL_DES, A.ATU_ISN, A.ATU_TIP_PRIN, ATC.ATC_NOM"
                          " FROM TAB_UNC U INNER JOIN TAB_IMO I ON I.IMO_ISN = U.IMO_ISN"
                          " LEFT JOIN TAB_LOG LG ON LG.LOG_ISN = I.LOG_ISN"
                          " LEFT JOIN TAB_ATU A ON A.UNC_ISN = U.UNC_ISN"
                          " LEFT JOIN TAB_ATC ATC ON ATC.ATC_ISN = A.ATC_ISN"
                          " WHERE U.CON_ISN = :pConIsn ORDER BY U.UNC_ISN, A.ATU_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    QStringList imoveis, caixaAlta, completo, completo2, atividades, finalidades, descontos, resultados, caracs;
    for (; !q->eof(); q->next()) {
        const int imoIsn = q->field(QStringLiteral("IMO_ISN")).asInteger();
        const QString tipo = textoCampo(*q, "LOG_DES_TIP").trimmed();
        const QString rua = textoCampo(*q, "IMO_DES_LOG").trimmed();
        const QString numero = textoCampo(*q, "IMO_NUM_END").trimmed();
        const QString complemento = textoCampo(*q, "IMO_DES_COM").trimmed();
        const QString bairro = textoCampo(*q, "IMO_DES_BAI").trimmed();
        const QString cep = q->field(QStringLiteral("IMO_NUM_CEP")).isNull() ? QString() : textoCampo(*q, "IMO_NUM_CEP");
        const QString cidade = fgPegaCidadeImovel(imoIsn);
        const QString uf = fgPegaUfImovel(imoIsn).toUpper();

        // The upper-case list is made from this same text, so the two differ only in the case of
        // the letters a to z.
        const QString endereco = fgCapitalizaTexto(fgFormataEnderecoTipoImovel(QString(), tipo, rua, bairro, complemento, numero));
        imoveis << endereco;
        caixaAlta << fgMaiusculasSemAcentuadas(endereco);
        completo << fgCapitalizaTexto(
            fgFormataEnderecoCompleto(QString(), tipo, rua, numero, complemento, bairro, cep, cidade, uf));

        // Builds the second address form piece by piece. Type "RUA", street "DAS FLORES", number
        // "10", complement "APTO 2", district "CENTRO" and city "FORTALEZA" in CE give "RUA. Das
        // flores, Nº 10 apto 2, Centro CEP: ", then the masked code, then ", Fortaleza - CE". The
        // type keeps its stored case, and an empty type or complement leaves no separator behind.
        QString e2;
        if (!tipo.isEmpty())
            e2 = tipo + QStringLiteral(". ");
        e2 += primeiraMaiuscula(rua) + QStringLiteral(", Nº ") + numero;
        if (!complemento.isEmpty())
            e2 += u' ' + complemento.toLower();
        e2 += QStringLiteral(", ") + primeiraMaiuscula(bairro);
        // A missing postal code is passed to the mask as "0", so the CEP label is not followed by
        // an empty argument.
        e2 += QStringLiteral(" CEP: ") + fgMascaraCepQualificacao(cep.isEmpty() ? QStringLiteral("0") : cep);
        e2 += QStringLiteral(", ") + primeiraMaiuscula(cidade) + QStringLiteral(" - ") + uf;
        completo2 << e2;

        // The activity tables are joined with LEFT JOIN, so a null ATU_ISN is the sign of a
        // property without activities, whereas an empty name alone would not prove it.
        const bool temAtividade = !q->field(QStringLiteral("ATU_ISN")).isNull();
        const QString atividade = textoCampo(*q, "ATC_NOM");
        atividades << (temAtividade ? atividade : QString());
        // Three cases: without an activity the purpose stands alone, the main activity is added in
        // brackets, and a secondary activity adds no line. Purpose "Comercial" with main activity
        // "Padaria" gives "COMERCIAL(PADARIA)".
        if (!temAtividade)
            finalidades << fgMaiusculasSemAcentuadas(finalidade);
        else if (q->field(QStringLiteral("ATU_TIP_PRIN")).asInteger() == 1)
            finalidades << fgMaiusculasSemAcentuadas(finalidade + u'(' + atividade + u')');

        // With a value of 1000 and a discount of 150, ImovelDesconto shows 150 and ImovelResultado
        // 850. The currency sign stands right against the figure here, unlike sis_EntradaValor,
        // which puts a space between them.
        const Currency valor = q->field(QStringLiteral("UNC_VAL")).asCurrency();
        const Currency desconto = q->field(QStringLiteral("UNC_VAL_DES")).asCurrency();
        descontos << kSimboloMoedaDocumento + formatCurr(QStringLiteral("#,##0.00"), desconto);
        resultados << kSimboloMoedaDocumento + formatCurr(QStringLiteral("#,##0.00"), valor - desconto);
        QString caracteristicas;
        // The text comes back through the second argument. When it stays empty a fixed notice
        // takes its place, so the list keeps one entry per row.
        fgMontaCaracsImovel(imoIsn, caracteristicas);
        caracs << (caracteristicas.isEmpty() ? QStringLiteral("CARACS. NÃO CADASTRADAS") : caracteristicas);
    }
    q->close();
    s.lista(QStringLiteral("Imoveis"), imoveis);
    s.lista(QStringLiteral("ImoCXALTA"), caixaAlta);
    s.lista(QStringLiteral("ImoEndCompleto"), completo);
    s.lista(QStringLiteral("ImoEndCompleto2"), completo2);
    s.lista(QStringLiteral("AtvImo"), atividades);
    s.lista(QStringLiteral("FinAtvImo"), finalidades);
    s.lista(QStringLiteral("ImovelDesconto"), descontos);
    s.lista(QStringLiteral("ImovelResultado"), resultados);
    s.lista(QStringLiteral("CaracImo"), caracs);
}

// Names the charges that fall to one party of the contract. The caller passes 2 for the client's
// list and 1 for the owner's; the order is that of the RPE_ISN keys, and a charge recorded twice
// is listed twice.
QStringList encargosDoContrato(int conIsn, int responsavel)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT T.TPL_DES FROM TAB_RPE R INNER JOIN TAB_TPL T ON T.TPL_ISN = R.TPL_ISN"
                          " WHERE R.CON_ISN = :pConIsn AND R.RPE_TIP_RES = :pResponsavel ORDER BY R.RPE_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->param(QStringLiteral("pResponsavel")) = responsavel;
    q->open();
    QStringList out;
    for (; !q->eof(); q->next())
        out << textoCampo(*q, "TPL_DES");
    q->close();
    return out;
}

// Describes the vehicles among the assets of the client rows with CLC_TIP_TIT 1; the other
// clients' assets are left out.
QStringList patrimonioDoTitular(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PA.PAT_DES_VEI, PA.PAT_DES_PLA, PA.PAT_DES_MOD_VEI, PA.PAT_DAT_FAB, PA.PAT_DES_NUM_CHASSI"
                          " FROM TAB_CLC C INNER JOIN TAB_PEC PE ON PE.PES_ISN = C.PES_ISN"
                          " INNER JOIN TAB_PAT PA ON PA.PEC_ISN = PE.PEC_ISN"
                          " WHERE C.CON_ISN = :pConIsn AND C.CLC_TIP_TIT = 1 AND PA.PAT_DES_VEI IS NOT NULL"
                          " ORDER BY PE.PEC_ISN, PA.PAT_ISN"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    QStringList out;
    for (; !q->eof(); q->next()) {
        // The query drops null names, and this test drops those that hold only spaces.
        if (textoCampo(*q, "PAT_DES_VEI").trimmed().isEmpty())
            continue;
        // The labels are fixed, so a missing plate, model, year or chassis number leaves its label
        // with nothing after it.
        const QString linha = textoCampo(*q, "PAT_DES_VEI") + QStringLiteral(", ") + QStringLiteral("Placa Nº")
                              + textoCampo(*q, "PAT_DES_PLA") + QStringLiteral(", ") + QStringLiteral("Modelo ")
                              + textoCampo(*q, "PAT_DES_MOD_VEI") + QStringLiteral(", ") + QStringLiteral("Ano ")
                              + textoCampo(*q, "PAT_DAT_FAB") + QStringLiteral(", ") + QStringLiteral("Chassi Nº ")
                              + textoCampo(*q, "PAT_DES_NUM_CHASSI");
        // The accents have to go first, because fgMaiusculasSemAcentuadas changes only a to z and
        // would leave an accented letter in lower case amid capitals.
        out << fgMaiusculasSemAcentuadas(fgRemoveAcentos(linha));
    }
    q->close();
    return out;
}

// The period name of a key, or nothing when the period does not exist.
std::optional<QString> nomePeriodo(int perIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PER_NOM FROM TAB_PER WHERE PER_ISN = :pPerIsn"));
    q->param(QStringLiteral("pPerIsn")) = perIsn;
    q->open();
    // The optional separates a period that does not exist from one whose name is empty: the caller
    // leaves the parameter out in the first case and writes it empty in the second.
    std::optional<QString> nome;
    if (!q->eof())
        nome = textoCampo(*q, "PER_NOM");
    q->close();
    return nome;
}

// An unknown key gives 0 months, which makes the end date computed from it the day before the
// proposal.
int mesesPeriodo(int perIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PER_NUM FROM TAB_PER WHERE PER_ISN = :pPerIsn"));
    q->param(QStringLiteral("pPerIsn")) = perIsn;
    q->open();
    const int meses = q->eof() ? 0 : q->field(QStringLiteral("PER_NUM")).asInteger();
    q->close();
    return meses;
}

// The specific parameters and the clause switches of the contract and its plan; returns the
// contract's code.
QString parametrosDoContrato(SecoesDocumento &s, const OpcoesDocumentoContrato &opcoes)
{
    const int conIsn = opcoes.IsnContrato;
    PoolQuery c;
    c->sql(QStringLiteral("SELECT * FROM TAB_CON WHERE CON_ISN = :pConIsn"));
    c->param(QStringLiteral("pConIsn")) = conIsn;
    c->open();
    PoolQuery plano;
    // Only the first row is read, so with several plans the one with the lowest PLC_ISN supplies
    // the term, the instalment and the payment day. Both queries stay open to the end of the
    // function because their fields are read along the way.
    plano->sql(QStringLiteral("SELECT * FROM TAB_PLC WHERE CON_ISN = :pConIsn ORDER BY PLC_ISN"));
    plano->param(QStringLiteral("pConIsn")) = conIsn;
    plano->open();

    const QString codigo = textoCampo(*c, "CON_NOM");
    const QDate proposta = dataCampo(*c, "CON_DAT_PRO");
    // The quoted pieces are literal text. They include a closing full stop, which the format of
    // the end date further down does not have.
    const QString dataEx = formataDataDocumento(QStringLiteral("d \"de\" mmmm \"de\" yyyy\".\""), proposta);
    s.especifico(QStringLiteral("sis_CodigoContrato"), codigo);
    s.especifico(QStringLiteral("sis_DataContratoEx"), dataEx);
    s.especifico(QStringLiteral("sis_DataCtrExCXALTA"), fgMaiusculasSemAcentuadas(dataEx));
    s.especifico(QStringLiteral("sis_DataContrato"), formataDataDocumento(QStringLiteral("dd/mm/yyyy"), proposta));
    const QDate vencimentoFianca = dataCampo(*c, "CON_DAT_VEN_FIA");
    // The three guarantee insurance keys depend on the expiry date: without it they are left out
    // altogether, not written empty, even if the issue date or the issuer is filled in.
    if (vencimentoFianca.isValid()) {
        s.especifico(QStringLiteral("sis_ValSegFia"), extensoDataDocumento(vencimentoFianca));
        s.especifico(QStringLiteral("sis_DatEmiSegFia"), extensoDataDocumento(dataCampo(*c, "CON_DAT_EMI_FIA")));
        s.especifico(QStringLiteral("sis_OrgaoEmiSegFia"), textoCampo(*c, "CON_NOM_EMI"));
    }
    s.especifico(QStringLiteral("sis_DataAtual"), fgFormataDataExtenso(fgPegaDataServidor()));
    s.especifico(QStringLiteral("sis_Finalidade"), opcoes.Finalidade);
    // The fine is a percentage, so the figure gets a "%" and the words get " Por Cento" after
    // them.
    const Currency multa = c->field(QStringLiteral("CON_VAL_MUL")).asCurrency();
    const QString multaExtenso = fgEscreveNumeroExtenso(multa.toDouble()) + QStringLiteral(" Por Cento");
    s.especifico(QStringLiteral("sis_Multa"), formatCurr(QStringLiteral("##0.00\"%\""), multa));
    s.especifico(QStringLiteral("sis_VLMultaExtenso"), multaExtenso);
    s.especifico(QStringLiteral("sis_MultaExtCXALTA"), fgMaiusculasSemAcentuadas(multaExtenso));
    s.especifico(QStringLiteral("sis_Juros"),
                 formatCurr(QStringLiteral("##0.00\"%\""), c->field(QStringLiteral("CON_VAL_JUR")).asCurrency()));
    s.especifico(QStringLiteral("sis_Observacoes"), textoCampo(*c, "CON_OBS"));
    s.especifico(QStringLiteral("sis_IndiceReajusteTaxa"), fgPegaSiglaIndice(fgPegaIndiceContrato(conIsn)));
    s.especifico(QStringLiteral("sis_IndiceReajustePeriodo"), fgPegaPeriodoReajusteContrato(conIsn));
    s.especifico(QStringLiteral("sis_DataInicioReajuste"), extensoDataDocumento(dataCampo(*c, "CON_DAT_INI_COR")));
    // The choice comes from the options, not from the contract row, and decides which column
    // supplies the number: CON_NUM_DIA_CAR for a day, CON_QTD_DIA_CAR for a count of days. Each
    // case writes both switches, so at most one is SIM. They are added as specific parameters and
    // so appear in that section, not under [Clausulas].
    switch (opcoes.Carencia) {
    case CarenciaDocumento::AteDia:
        s.especifico(QStringLiteral("sis_Carencia"), QString::number(c->field(QStringLiteral("CON_NUM_DIA_CAR")).asInteger()));
        s.especifico(QStringLiteral("sis_ClausulaCarenciaAteDia"), QStringLiteral("SIM"));
        s.especifico(QStringLiteral("sis_ClausulaCarenciaDias"), QStringLiteral("NAO"));
        break;
    case CarenciaDocumento::Dias:
        s.especifico(QStringLiteral("sis_Carencia"), QString::number(c->field(QStringLiteral("CON_QTD_DIA_CAR")).asInteger()));
        s.especifico(QStringLiteral("sis_ClausulaCarenciaAteDia"), QStringLiteral("NAO"));
        s.especifico(QStringLiteral("sis_ClausulaCarenciaDias"), QStringLiteral("SIM"));
        break;
    case CarenciaDocumento::Nenhuma:
        s.especifico(QStringLiteral("sis_Carencia"), QStringLiteral("0"));
        s.especifico(QStringLiteral("sis_ClausulaCarenciaAteDia"), QStringLiteral("NAO"));
        s.especifico(QStringLiteral("sis_ClausulaCarenciaDias"), QStringLiteral("NAO"));
        break;
    }
    s.especifico(QStringLiteral("sis_EntradaVenc"), formataDataDocumento(QStringLiteral("dd/mm/yyyy"), dataCampo(*c, "CON_DAT_ENT")));
    s.especifico(QStringLiteral("sis_EntradaValor"),
                 kSimboloMoedaDocumento + u' '
                     + formatCurr(QStringLiteral("#,##0.00"), c->field(QStringLiteral("CON_VAL_ENT")).asCurrency()));
    const int tipoCaucao = c->field(QStringLiteral("CON_TIP_CAU")).asInteger();
    // A kind from 1 to 3 writes three keys with exactly one SIM: kind 2 gives NAO for Pecuniaria,
    // SIM for Automovel and NAO for Imovel. With another kind none of the three keys is written.
    if (tipoCaucao >= 1 && tipoCaucao <= 3) {
        s.especifico(QStringLiteral("sis_ClausulaCaucaoPecuniaria"), tipoCaucao == 1 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
        s.especifico(QStringLiteral("sis_ClausulaCaucaoAutomovel"), tipoCaucao == 2 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
        s.especifico(QStringLiteral("sis_ClausulaCaucaoImovel"), tipoCaucao == 3 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    }
    const Currency caucao = c->field(QStringLiteral("CON_VAL_CAU")).asCurrency();
    s.especifico(QStringLiteral("sis_ValorCaucao"), formatCurr(QStringLiteral("#,##0.00"), caucao));
    // The words are put in upper case directly; this amount has no mixed-case variant, unlike the
    // instalment's, which is written both ways.
    s.especifico(QStringLiteral("sis_VlCaucaoExtenso"), fgMaiusculasSemAcentuadas(fgEscreveValorExtenso(caucao.toDouble())));
    s.especifico(QStringLiteral("sis_DescricaoCaucao"), textoCampo(*c, "CON_DES_CAU"));

    const int parcelas = plano->field(QStringLiteral("PLC_QTD")).asInteger();
    const Currency valorParcela = plano->field(QStringLiteral("PLC_VAL")).asCurrency();
    const int dia = plano->field(QStringLiteral("PLC_DIA")).asInteger();
    const QString prazoExtenso = fgEscreveNumeroExtenso(parcelas);
    const QString parcelaExtenso = fgEscreveValorExtenso(valorParcela.toDouble());
    const QString diaExtenso = fgEscreveNumeroExtenso(dia);
    s.especifico(QStringLiteral("sis_PrazoLocacao"), QString::number(parcelas));
    s.especifico(QStringLiteral("sis_PrazoExtenso"), prazoExtenso);
    s.especifico(QStringLiteral("sis_PrazoExtCXALTA"), fgMaiusculasSemAcentuadas(prazoExtenso));
    s.especifico(QStringLiteral("sis_ValorParcela"), formatCurr(QStringLiteral("#,##0.00"), valorParcela));
    s.especifico(QStringLiteral("sis_ParcelaExtenso"), parcelaExtenso);
    s.especifico(QStringLiteral("sis_ParcExtCXALTA"), fgMaiusculasSemAcentuadas(parcelaExtenso));
    s.especifico(QStringLiteral("sis_DiaPagamento"), QString::number(dia));
    s.especifico(QStringLiteral("sis_DiaExtenso"), diaExtenso);
    s.especifico(QStringLiteral("sis_DiaExtCXALTA"), fgMaiusculasSemAcentuadas(diaExtenso));
    // This is the contract's own PER_ISN, which gives the adjustment period; the plan's PER_ISN
    // below gives the length of an instalment. The key is left out when the contract has no period
    // or the period is not in TAB_PER.
    if (!c->field(QStringLiteral("PER_ISN")).isNull())
        if (const auto periodo = nomePeriodo(c->field(QStringLiteral("PER_ISN")).asInteger()))
            s.especifico(QStringLiteral("sis_PeriodicidadeReajuste"), *periodo);

    // A plan without a period counts as 0 months, so the number of instalments then adds nothing
    // to the end date.
    const int meses = plano->field(QStringLiteral("PER_ISN")).isNull()
                          ? 0
                          : mesesPeriodo(plano->field(QStringLiteral("PER_ISN")).asInteger());
    const QDate fim = fgDataFimDocumentoContrato(proposta, parcelas, meses);
    const QString fimExtenso = formataDataDocumento(QStringLiteral("dd \"de\" mmmm \"de\" yyyy"), fim);
    // This key and the two other end date keys begin with a capital "Sis_"; keep that spelling if
    // they are looked up by exact text.
    s.especifico(QStringLiteral("Sis_DataFim"), formataDataDocumento(QStringLiteral("dd/mm/yyyy"), fim));
    // Gives the years of start and end, for example "2024 / 2026". A date that is missing leaves
    // its side empty, but the slash stays.
    s.especifico(QStringLiteral("sis_Vigencia"), (proposta.isValid() ? QString::number(proposta.year()) : QString())
                                                     + QStringLiteral(" / ")
                                                     + (fim.isValid() ? QString::number(fim.year()) : QString()));
    s.especifico(QStringLiteral("Sis_DatExtensoFim"), fimExtenso);
    s.especifico(QStringLiteral("Sis_DatExtFimCXALTA"), fgMaiusculasSemAcentuadas(fimExtenso));
    const int titularAnterior = fgPegaTitularAnteriorImovel(conIsn);
    // Without an earlier holder the value is a single space, so the key is never followed by
    // nothing in that case.
    s.especifico(QStringLiteral("sis_NomeUltimoInquilino"),
                 titularAnterior > 0 ? fgMontaQualificacaoPessoa(titularAnterior) : QStringLiteral(" "));
    const int mesesMulta = c->field(QStringLiteral("CON_QTD_MES_MUL_RES")).asInteger();
    s.especifico(QStringLiteral("sis_QtdMesesMultaRescisoria"), QString::number(mesesMulta));
    s.especifico(QStringLiteral("sis_MesesMulResExtenso"), fgEscreveNumeroExtenso(mesesMulta));

    // Only 1 means an ordinary guarantee; any other value turns on the insurance clause. The two
    // switches are always opposite, so the document gets exactly one of these clauses.
    const bool fiancaNormal = c->field(QStringLiteral("CON_TIP_FIA")).asInteger() == 1;
    s.clausula(QStringLiteral("sis_ClausulaFiancaNormal"), fiancaNormal);
    s.clausula(QStringLiteral("sis_ClausulaFiancaSeguro"), !fiancaNormal);
    // The same pattern as for the guarantee: purpose key 1 is residential and any other purpose
    // counts as commercial.
    const bool residencial = c->field(QStringLiteral("FIN_ISN")).asInteger() == 1;
    s.clausula(QStringLiteral("sis_ClausulaComercial"), !residencial);
    s.clausula(QStringLiteral("sis_ClausulaResidencial"), residencial);
    s.clausula(QStringLiteral("sis_ClausulaReajuste"), c->field(QStringLiteral("CON_TIP_REJ")).asInteger() == 1);
    c->close();
    plano->close();
    return codigo;
}

} // namespace

// Changes only the letters a to z, by their fixed distance from A to Z, and leaves all other
// characters alone: "Locação" becomes "LOCAçãO". It works on a copy, so the caller's text keeps
// its case.
QString fgMaiusculasSemAcentuadas(const QString &texto)
{
    QString t = texto;
    for (QChar &c : t)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return t;
}

// The last day of the contract is the day before the date on which the next period would begin.
// From 10/01/2024, 30 instalments of 1 month reach 10/07/2026, so the result is 09/07/2026. With 0
// months it is 09/01/2024, and an invalid proposal date gives an invalid result, which the callers
// print as empty.
QDate fgDataFimDocumentoContrato(const QDate &proposta, int parcelas, int mesesDoPeriodo)
{
    if (!proposta.isValid())
        return {};
    return fgIncrementaData(udMeses, parcelas * mesesDoPeriodo, proposta).addDays(-1);
}

// Keys 3 and 4 share the result 3, key 2 gives 2, and any other key, 1 included, gives 0.
int fgTipoDocumentoContrato(int tcnIsn)
{
    switch (tcnIsn) {
    case 2:
        return 2;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}

// Replaces whatever the caller's list held with the complete set of lines, and returns the file
// name separately.
QString MontaParametrosContrato(QStringList &parametros, const OpcoesDocumentoContrato &opcoes)
{
    parametros.clear();
    const int conIsn = opcoes.IsnContrato;
    SecoesDocumento s;
    // This call fills the clauses and the specific parameters, while the calls below fill only the
    // lists. Their order among themselves is the order of the blocks under [Listas].
    const QString codigo = parametrosDoContrato(s, opcoes);

    listasProprietarios(s, conIsn);
    listasClientes(s, conIsn);
    listasFiadores(s, conIsn);
    listasImoveis(s, conIsn, opcoes.Finalidade);
    s.lista(QStringLiteral("EncargosCliente"), encargosDoContrato(conIsn, 2));
    s.lista(QStringLiteral("EncargosProprietario"), encargosDoContrato(conIsn, 1));
    s.lista(QStringLiteral("PatrimonioInq"), patrimonioDoTitular(conIsn));

    // [ParametrosGerais] is written with no lines beneath it. The other three headings are each
    // followed by their section, and they appear even when that section is empty.
    parametros << QStringLiteral("[ParametrosGerais]") << QStringLiteral("[Clausulas]") << s.clausulas
               << QStringLiteral("[ParametrosEspecificos]") << s.especificos << QStringLiteral("[Listas]") << s.listas;

    QString nome;
    // Keeps only unaccented letters, digits and the underscore, so that slashes, dots and spaces
    // in the code do not reach the file name: "LOC-0012/24" gives "LOC001224.DOC". A code with
    // none of these characters gives just ".DOC".
    for (const QChar ch : codigo)
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_')
            nome += ch;
    return nome + QStringLiteral(".DOC");
}

// Wraps MontaParametrosContrato for a caller that supplies the list later; the widget it is handed
// is not used.
ConstrutorDocumento fgConstrutorParametrosContrato(const OpcoesDocumentoContrato &opcoes)
{
    // The options are captured by copy, so the function stays valid after the caller's own object
    // is gone. The contract is read when the function is called, not when it is created, so
    // changes stored in between are included.
    return [opcoes](QWidget *, QStringList &parametros) { return MontaParametrosContrato(parametros, opcoes); };
}
