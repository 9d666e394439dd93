/*
 * Answers questions about a person by binding the person's key to a short statement and handing
 * one column to the shared lookup helpers. The user questions take the key from the session global
 * gPesIsnUsuario, so it has to be set before they are called. Phone lookups choose a column by
 * number and pass through one formatting helper. The registration data and the qualification text
 * join several tables, the first filling output parameters and the second composing a sentence.
 * Nothing is cached: a repeated call queries again.
 */
#include "core/lookups/lookups_people.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"
#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

#include <array>
#include <optional>

namespace {

// Has to match the :pPesIsn placeholder of the statements, without the colon; renaming one side
// alone would leave the parameter unbound.
const QString kPesIsn = QStringLiteral("pPesIsn");

// The flag columns of TAB_USU in the order of their numbers.
const std::array<QString, 7> kFlagsUsuario = {
    QStringLiteral("USU_TIP_USU_COB"), QStringLiteral("USU_TIP_USU_ADV"), QStringLiteral("USU_TIP_USU_DIR"),
    QStringLiteral("USU_TIP_USU_SUP"), QStringLiteral("USU_TIP_USU_COR"), QStringLiteral("USU_TIP_USU_FUN"),
    QStringLiteral("USU_TIP_USU_GER"),
};

// A phone column read as "FONE", digits formatted without the leading zero; two blanks
// when there is no row, so report columns keep their place.
QString telefonePessoa(const QString &statement, int pesIsn)
{
    // Works for any phone column because the statements alias it to FONE. Punctuation is stripped
    // before formatting, so the formatter receives digits alone. The two blanks stand for a
    // missing row, not for a row whose phone is blank.
    return lookupRow(statement, {{kPesIsn, pesIsn}}, QStringLiteral("  "), [](const Query &q) {
        return fgFormataTelefoneSemZero(fgSomenteNumeros(q.field(QStringLiteral("FONE")).asString()));
    });
}

} // namespace

QString fgPegaNomeUsuarioLogado()
{
    return fgPegaNomePessoa(gPesIsnUsuario);
}

QString fgPegaNomePessoa(int pesIsn)
{
    return lookupText(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = :pPesIsn"), {{kPesIsn, pesIsn}},
                      QStringLiteral("PES_NOM"));
}

QString fgPegaCpfCnpjPessoa(int pesIsn)
{
    return lookupText(QStringLiteral("SELECT PES_NUM_CPF_CGC FROM TAB_PES WHERE PES_ISN = :pPesIsn"),
                      {{kPesIsn, pesIsn}}, QStringLiteral("PES_NUM_CPF_CGC"));
}

QString fgPegaCgfPessoa(int pesIsn)
{
    // TAB_PEJ is joined from TAB_PES, so a person without a legal-person row still yields a row,
    // with the number null.
    return lookupText(QStringLiteral("SELECT PEJ.PEJ_NUM_CGF FROM TAB_PES PES "
                                     "LEFT JOIN TAB_PEJ PEJ ON (PEJ.PES_ISN = PES.PES_ISN) "
                                     "WHERE PES.PES_ISN = :pPesIsn"),
                      {{kPesIsn, pesIsn}}, QStringLiteral("PEJ_NUM_CGF"));
}

QString fgPegaIdentidadePessoa(int pesIsn)
{
    return lookupText(QStringLiteral("SELECT PEF_NUM_IDEN FROM TAB_PEF WHERE PES_ISN = :pPesIsn"),
                      {{kPesIsn, pesIsn}}, QStringLiteral("PEF_NUM_IDEN"));
}

bool fgVerificaTipoUsuario(int k)
{
    // The query runs for any k, so that a database error shows the same way whatever the
    // caller asked.
    return lookupRow(QStringLiteral("SELECT USU.USU_TIP_USU_COB, USU.USU_TIP_USU_ADV, USU.USU_TIP_USU_DIR, "
                                    "USU.USU_TIP_USU_SUP, USU.USU_TIP_USU_COR, USU.USU_TIP_USU_FUN, "
                                    "USU.USU_TIP_USU_GER "
                                    "FROM TAB_PES PES LEFT JOIN TAB_USU USU ON (USU.PES_ISN = PES.PES_ISN) "
                                    "WHERE PES.PES_ISN = :pPesIsn AND USU.USU_ISN IS NOT NULL"),
                     {{kPesIsn, gPesIsnUsuario}}, false, [k](const Query &q) {
                         // This test has to come before the indexing, because operator[] of
                         // std::array does not check its range. The array order is the contract
                         // with flag_usuario: k = 4 reads USU_TIP_USU_COR. A new flag needs its
                         // constant, its array entry at the same position and its column in the
                         // SELECT above.
                         if (k < 0 || k >= int(kFlagsUsuario.size()))
                             return false;
                         return q.field(kFlagsUsuario[k]).asInteger() == codes::chave_liga::Ligado;
                     });
}

int fgPegaUsuarioPessoa(int pesIsn)
{
    return lookupInteger(QStringLiteral("SELECT USU_ISN FROM TAB_USU WHERE PES_ISN = :pPesIsn"), {{kPesIsn, pesIsn}},
                         QStringLiteral("USU_ISN"));
}

bool fgVerificaProprietario(int pesIsn, int &proIsn)
{
    // The optional separates "no owner row" from a row whose key reads as 0, which a plain integer
    // lookup could not do.
    const std::optional<int> proprietario =
        lookupRow(QStringLiteral("SELECT PRO_ISN FROM TAB_PRO WHERE PES_ISN = :pPesIsn"), {{kPesIsn, pesIsn}},
                  std::optional<int>(), [](const Query &q) {
                      return std::optional<int>(q.field(QStringLiteral("PRO_ISN")).asInteger());
                  });
    // Assigned on both outcomes, so a value the caller left in proIsn from an earlier person does
    // not survive.
    proIsn = proprietario.value_or(0);
    return proprietario.has_value();
}

bool fgVerificaCpfCnpjBloqueado(const QString &cpfCnpj)
{
    // The argument is reduced to digits but the column is not, so "123.456.789-01" is searched as
    // "12345678901" and finds rows stored in that bare form.
    return lookupExists(QStringLiteral("SELECT CNP_ISN FROM TAB_CNP WHERE CNP_NUM_CPF_CNPJ = :pCpfCnpj"),
                        {{QStringLiteral("pCpfCnpj"), fgSomenteNumeros(cpfCnpj)}});
}

QString fgPegaTelefonePessoa(int pesIsn, int tipo)
{
    // An unknown kind is answered without touching the database. These numbers are not those of
    // fgPegaTelefonePessoaPorOrdem: 1 is PES_NUM_CEL here and PES_NUM_FON there.
    switch (tipo) {
    case 0:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_FON AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"), pesIsn);
    case 1:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_CEL AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"), pesIsn);
    case 2:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_FAX AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"), pesIsn);
    default:
        return QStringLiteral("  ");
    }
}

QString fgPegaTelefonePessoaPorOrdem(int pesIsn, int ordem)
{
    // Landlines take 1 to 3 and mobiles 4 and 5; the fax has no number in this series and is
    // reached through fgPegaTelefonePessoa.
    switch (ordem) {
    case 1:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_FON AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"), pesIsn);
    case 2:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_FON_2 AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"),
                              pesIsn);
    case 3:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_FON_3 AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"),
                              pesIsn);
    case 4:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_CEL AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"), pesIsn);
    case 5:
        return telefonePessoa(QStringLiteral("SELECT PES_NUM_CEL_2 AS FONE FROM TAB_PES WHERE PES_ISN = :pPesIsn"),
                              pesIsn);
    default:
        return QStringLiteral("  ");
    }
}

void fgPegaDadosCadastraisPessoa(int pesIsn, QString &localidade, QString &cep, QString &fone, QString &fax,
                                 QString &rg, QString &estadoCivil, QString &profissao, QString &conjuge)
{
    // Clearing comes before the query, so the caller holds no data of a previous person when there
    // is no row or when the query throws.
    localidade.clear();
    cep.clear();
    fone.clear();
    fax.clear();
    rg.clear();
    estadoCivil.clear();
    profissao.clear();
    conjuge.clear();

    // The joins are all LEFT, so a person lacking a locality, a natural-person row or a spouse
    // still comes back with the remaining data. Spouse, profession and marital state hang on the
    // TAB_PEF row, so without it those three and the identity number are null together.
    PoolQuery q;
    openLookup(*q,
               QStringLiteral("SELECT LOC.LOC_NOM AS LOCALIDADE, PES.PES_NUM_CEP AS CEP, PES.PES_NUM_FON AS FONE, "
                              "PES.PES_NUM_FAX AS FAX, PEF.PEF_NUM_IDEN AS RG, ECV.ECV_NOM AS ESTADOCIVIL, "
                              "PRF.PRF_NOM AS PROFISSAO, CJG.CJG_NOM AS CONJUGE "
                              "FROM TAB_PES PES "
                              "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC) "
                              "LEFT JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN) "
                              "LEFT JOIN TAB_CJG CJG ON (CJG.PEF_ISN = PEF.PEF_ISN) "
                              "LEFT JOIN TAB_PRF PRF ON (PRF.PRF_ISN = PEF.PRF_ISN) "
                              "LEFT JOIN TAB_ECV ECV ON (ECV.ECV_ISN = PEF.ECV_ISN) "
                              "WHERE PES.PES_ISN = :pPesIsn"),
               {{kPesIsn, pesIsn}});
    if (q->eof())
        return;
    localidade = q->field(QStringLiteral("LOCALIDADE")).asString();
    cep = q->field(QStringLiteral("CEP")).asString();
    fone = fgFormataTelefoneSemZero(q->field(QStringLiteral("FONE")).asString());
    fax = fgFormataTelefoneSemZero(q->field(QStringLiteral("FAX")).asString());
    rg = q->field(QStringLiteral("RG")).asString();
    estadoCivil = q->field(QStringLiteral("ESTADOCIVIL")).asString();
    profissao = q->field(QStringLiteral("PROFISSAO")).asString();
    conjuge = q->field(QStringLiteral("CONJUGE")).asString();
}

QString fgMontaQualificacaoPessoa(int pesIsn)
{
    return lookupRow(
        QStringLiteral("SELECT PES.PES_NOM, PES.PES_NUM_CPF_CGC, PES.PES_COD_LOC, LOC.LOC_NOM, EST.EST_SIG, "
                       "PAI.PAI_DES, ECV.ECV_NOM, PRF.PRF_NOM "
                       "FROM TAB_PES PES "
                       "LEFT JOIN TAB_LOC LOC ON (LOC.LOC_ISN = PES.PES_COD_LOC) "
                       "LEFT JOIN TAB_EST EST ON (EST.EST_ISN = LOC.EST_ISN) "
                       "LEFT JOIN TAB_PAI PAI ON (PAI.PAI_ISN = EST.PAI_ISN) "
                       "LEFT JOIN TAB_PEF PEF ON (PEF.PES_ISN = PES.PES_ISN) "
                       "LEFT JOIN TAB_ECV ECV ON (ECV.ECV_ISN = PEF.ECV_ISN) "
                       "LEFT JOIN TAB_PRF PRF ON (PRF.PRF_ISN = PEF.PRF_ISN) "
                       "WHERE PES.PES_ISN = :pPesIsn"),
        {{kPesIsn, pesIsn}}, QString(), [](const Query &q) {
            const QString nome = q.field(QStringLiteral("PES_NOM")).asString();
            const QString cidade = fgCapitalizaTexto(q.field(QStringLiteral("LOC_NOM")).asString());
            const QString uf = q.field(QStringLiteral("EST_SIG")).asString();
            const QString digitos = fgSomenteNumeros(q.field(QStringLiteral("PES_NUM_CPF_CGC")).asString());
            // Compares locality keys rather than city names, so two cities of the same name in
            // different states are not confused.
            const bool nestaCidade = q.field(QStringLiteral("PES_COD_LOC")).asInteger() == gIsnLocalidadeEmpresa;

            QString texto;
            // The digit count alone decides between natural and legal person; the presence of a
            // TAB_PEF row plays no part. Stored punctuation does not matter, as it was removed
            // above.
            if (digitos.size() == 11) {
                // The mask puts the punctuation back: 12345678901 becomes 123.456.789-01. Each
                // part carries its own ", ", so a blank profession leaves its separators in the
                // sentence.
                texto = nome + QStringLiteral(", ") + q.field(QStringLiteral("PAI_DES")).asString().toLower() +
                        QStringLiteral(", ") + q.field(QStringLiteral("ECV_NOM")).asString().toLower() +
                        QStringLiteral(", ") +
                        fgRemoveAcentos(q.field(QStringLiteral("PRF_NOM")).asString()).toLower() +
                        QStringLiteral(", ") + QStringLiteral("CPF Nº ") +
                        formatMaskText(QStringLiteral("999.999.999-99;0;_"), digitos) + QStringLiteral(", ");
                if (nestaCidade)
                    texto += QStringLiteral("residente nesta Cidade");
                else
                    texto += QStringLiteral("residente em ") + cidade + QStringLiteral("-") + uf;
            } else if (digitos.size() == 14) {
                // Nationality, marital state and profession are left out for a legal person. The
                // digits 12345678000195 become 12.345.678/0001-95.
                texto = nome + QStringLiteral(", ") + QStringLiteral("CNPJ Nº ") +
                        formatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), digitos) + QStringLiteral(", ");
                if (nestaCidade)
                    texto += QStringLiteral("com Sede nesta Cidade");
                else
                    texto += QStringLiteral("com Sede em ") + cidade + QStringLiteral("-") + uf;
            } else {
                // With any other count the whole text is dropped, name included, so no document
                // shows a half-built qualification.
                return QString();
            }
            // Applied to the finished sentence, so the name, the city and the fixed wording are
            // folded along with the rest.
            return fgRemoveAcentos(texto);
        });
}

QString fgPegaNomeVisitante(int clpIsn)
{
    // The last argument overrides the empty default with one blank for a missing visitor.
    return lookupText(QStringLiteral("SELECT CLP_NOM FROM TAB_CLP WHERE CLP_ISN = :pClp"),
                      {{QStringLiteral("pClp"), clpIsn}}, QStringLiteral("CLP_NOM"), QStringLiteral(" "));
}

int fgPegaVisitantePorCpf(const QString &cpf)
{
    // The text is bound as given, unlike in fgVerificaCpfCnpjBloqueado, so the caller has to pass
    // it punctuated the way the column stores it.
    return lookupInteger(QStringLiteral("SELECT CLP_ISN FROM TAB_CLP WHERE CLP_NUM_CPF = :pCpf"),
                         {{QStringLiteral("pCpf"), cpf}}, QStringLiteral("CLP_ISN"));
}
