/*
 * Reads single columns for one integer key and turns a missing row or a database error into a
 * plain answer, so callers get no std::exception to handle. The one-column lookups go through
 * leCampo, and the money ones through leValor on top of it; a failed query ends as a log entry
 * written by registraErro. What happens to an output parameter differs by function: some empty it,
 * others keep the caller's value, so a caller of the latter must set its default first. No state
 * is kept between calls.
 */
#include "core/lookups/property_lookups.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"

#include <QFileInfo>

#include <optional>

namespace {

// Joins stamp, text and engine message with no separator, so a blank between them has to come from
// the text passed in. The bytes of what() are read as UTF-8.
void registraErro(const QString &texto, const std::exception &e)
{
    fgGravaLog(fgCarimbo() + texto + QString::fromUtf8(e.what()));
}

// One value of the first row of a lookup by one integer key; nullopt when there is no row.
std::optional<Field> leCampo(const QString &sql, const QString &parametro, int chave, const QString &coluna)
{
    // The query lasts for this call only. The statement comes first, then the value for the
    // parameter it names, then open(), which makes the rows readable.
    PoolQuery q;
    q->sql(sql);
    q->param(parametro) = chave;
    q->open();
    if (q->eof())
        return std::nullopt;
    // Only the first row is read, so a statement that can match several rows needs an ORDER BY to
    // settle which one answers.
    return q->field(coluna);
}

// Gives a zero amount both when there is no row and when the query fails; only the log tells the
// two apart. The exception stops here, so the money lookups need no try block.
Currency leValor(const QString &sql, const QString &parametro, int chave, const QString &coluna,
                 const QString &textoErro)
{
    try {
        const auto campo = leCampo(sql, parametro, chave, coluna);
        return campo ? campo->asCurrency() : Currency();
    } catch (const std::exception &e) {
        registraErro(textoErro, e);
        return {};
    }
}

} // namespace

// Column and parameter are each named twice, once in the statement and once as an argument to
// leValor; a rename has to change both places or the read fails and the answer becomes 0.
Currency fgPegaValorPadraoCondominio(int cdmIsn)
{
    return leValor(QStringLiteral("SELECT CDM_VAL FROM TAB_CDM WHERE CDM_ISN = :pCdmIsn"), QStringLiteral("pCdmIsn"),
                   cdmIsn, QStringLiteral("CDM_VAL"),
                   QStringLiteral(" Erro capturando valor padrão de um condominio !!! "));
}

Currency fgPegaValorCondominioImovel(int imoIsn)
{
    return leValor(QStringLiteral("SELECT IMO_VAL_CDM FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"),
                   QStringLiteral("pImoIsn"), imoIsn, QStringLiteral("IMO_VAL_CDM"),
                   QStringLiteral(" Erro capturando valor cadastrado de condominio para o imovel !!! "));
}

Currency fgPegaTaxaLixoCondominio(int cdmIsn)
{
    return leValor(QStringLiteral("SELECT CDM_VAL_TAX_LIXO FROM TAB_CDM WHERE CDM_ISN = :pCdmIsn"),
                   QStringLiteral("pCdmIsn"), cdmIsn, QStringLiteral("CDM_VAL_TAX_LIXO"),
                   QStringLiteral(" Erro capturando valor padrão de taxa de lixo de um condominio !!! "));
}

// The output never keeps an old value: a missing row and an error both leave it empty, the error
// also being logged.
void fgPegaNomeCondominio(int cdmIsn, QString &nome)
{
    try {
        const auto campo = leCampo(QStringLiteral("SELECT CDM_NOM FROM TAB_CDM WHERE CDM_ISN = :pCdmIsn"),
                                   QStringLiteral("pCdmIsn"), cdmIsn, QStringLiteral("CDM_NOM"));
        nome = campo ? campo->asString() : QString();
    } catch (const std::exception &e) {
        nome.clear();
        registraErro(QStringLiteral(" Erro capturando nome do condominio do imovel .. "), e);
    }
}

// Runs its own query instead of leCampo because it needs five columns of the same row.
void fgPegaDadosCondominio(int cdmIsn, QString &nome, QString &nomeAdministradora, QString &foneAdministradora,
                           QString &nomeSindico, QString &foneSindico)
{
    try {
        PoolQuery q;
        // The LEFT JOIN keeps a condominium that has no linked person; an inner join would lose
        // its own name and its syndic along with the manager.
        q->sql(QStringLiteral("SELECT CDM.CDM_NOM, PES.PES_NOM, PES.PES_NUM_FON, CDM.CDM_NOM_SIND, CDM.CDM_DES_FON_1 "
                              "FROM TAB_CDM CDM LEFT JOIN TAB_PES PES ON PES.PES_ISN = CDM.PES_ISN "
                              "WHERE CDM.CDM_ISN = :pCdmIsn"));
        q->param(QStringLiteral("pCdmIsn")) = cdmIsn;
        q->open();
        // Leaves before the first assignment, which is what keeps all five outputs unchanged for
        // an unknown key.
        if (q->eof())
            return;
        nome = q->field(QStringLiteral("CDM_NOM")).asString();
        nomeAdministradora = q->field(QStringLiteral("PES_NOM")).asString();
        foneAdministradora = fgFormataTelefoneSemZero(q->field(QStringLiteral("PES_NUM_FON")).asString());
        nomeSindico = q->field(QStringLiteral("CDM_NOM_SIND")).asString();
        foneSindico = fgFormataTelefone(q->field(QStringLiteral("CDM_DES_FON_1")).asString());
    } catch (const std::exception &e) {
        registraErro(QStringLiteral(" Erro capturando dados do condominio .. "), e);
    }
}

// Rows are sorted newest first because leCampo takes the first one. On equal dates the higher
// SUS_ISN wins: of suspensions 10 and 11 on one day, 11 answers. The inner join drops suspensions
// without a reason, so an older one that has a reason may be the answer.
void fgPegaMotivoSuspensaoImovel(int imoIsn, QString &motivo)
{
    try {
        const auto campo = leCampo(QStringLiteral("SELECT MSI.MSI_DES FROM TAB_SUS SUS "
                                                  "INNER JOIN TAB_MSI MSI ON MSI.MSI_ISN = SUS.MSI_ISN "
                                                  "WHERE SUS.IMO_ISN = :pImoIsn "
                                                  "ORDER BY SUS.SUS_DAT_MOV DESC, SUS.SUS_ISN DESC"),
                                   QStringLiteral("pImoIsn"), imoIsn, QStringLiteral("MSI_DES"));
        motivo = campo ? campo->asString() : QString();
    } catch (const std::exception &e) {
        motivo.clear();
        registraErro(QStringLiteral("Erro buscando ultimo motivo de suspensao de imovel .. "), e);
    }
}

// 0 stands for no property as well as for a failed query.
int fgBuscaFilialImovel(int imoIsn)
{
    try {
        const auto campo = leCampo(QStringLiteral("SELECT FIL_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"),
                                   QStringLiteral("pImoIsn"), imoIsn, QStringLiteral("FIL_ISN"));
        return campo ? campo->asInteger() : 0;
    } catch (const std::exception &e) {
        registraErro(QStringLiteral(" Erro capturando filial do imovel .."), e);
        return 0;
    }
}

// The output is written only when a row came back, so the caller's value survives both a missing
// row and an error.
void fgPegaSiglaFilial(int filIsn, QString &sigla)
{
    try {
        if (const auto campo = leCampo(QStringLiteral("SELECT FIL_DES_SIG FROM TAB_FIL WHERE FIL_ISN = :pFilIsn"),
                                       QStringLiteral("pFilIsn"), filIsn, QStringLiteral("FIL_DES_SIG")))
            sigla = campo->asString();
    } catch (const std::exception &e) {
        registraErro(QStringLiteral(" Erro capturando sigla da filial passada como parametro .."), e);
    }
}

// Lower case is applied only to a value read from the table; a default kept from the caller stays
// in its own case.
void fgPegaEmailFilial(int filIsn, QString &email)
{
    try {
        if (const auto campo = leCampo(QStringLiteral("SELECT FIL_DES_MAIL FROM TAB_FIL WHERE FIL_ISN = :pFilIsn"),
                                       QStringLiteral("pFilIsn"), filIsn, QStringLiteral("FIL_DES_MAIL")))
            email = campo->asString().toLower();
    } catch (const std::exception &e) {
        registraErro(QStringLiteral(" Erro capturando e-mail da filial do imovel .."), e);
    }
}

void fgPegaNomeFilial(int filIsn, QString &nome)
{
    try {
        if (const auto campo = leCampo(QStringLiteral("SELECT FIL_NOM FROM TAB_FIL WHERE FIL_ISN = :pFilIsn"),
                                       QStringLiteral("pFilIsn"), filIsn, QStringLiteral("FIL_NOM")))
            nome = fgRemoveAcentos(campo->asString());
    } catch (const std::exception &e) {
        registraErro(QStringLiteral(" Erro capturando nome da filial do imovel .."), e);
    }
}

// A missing sector and an error end differently: the first overwrites the output with "NENHUM",
// the second leaves it alone. With several sectors for a district, the first row the server
// returns is used, as no order is given.
void fgPegaZonaBairro(int baiIsn, QString &zona)
{
    try {
        const auto campo = leCampo(QStringLiteral("SELECT SEC.SEC_DES FROM TAB_BSC BSC "
                                                  "INNER JOIN TAB_SEC SEC ON SEC.SEC_ISN = BSC.SEC_ISN "
                                                  "WHERE BSC.BAI_ISN = :pBaiIsn"),
                                   QStringLiteral("pBaiIsn"), baiIsn, QStringLiteral("SEC_DES"));
        zona = campo ? campo->asString() : QStringLiteral("NENHUM");
    } catch (const std::exception &e) {
        registraErro(QStringLiteral(" "), e);
    }
}

// True means that the statement ran without an exception; it does not tell whether a row had this
// key. The value is stored as given, with no range check.
bool fgGravaEncargosImovelDisponivel(int imoIsn, int valor)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Update tab_imo set IMO_TIP_LANC_ENC_DISP = :pValor where IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pValor")) = valor;
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        registraErro(QStringLiteral(" Erro setando valor para o campo .. \" Não lançar encargos quando imóvel "
                                    "disponível \" .."),
                     e);
        return false;
    }
}

// The limit is 300 * 1024 + 1: a file of 307,200 bytes gives false and one of 307,201 gives true.
// A missing file or a folder also gives false, so false alone does not prove that there is a
// picture to upload.
bool fgVerificaTamanhoImagem(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    return info.exists() && info.isFile() && info.size() >= 307201;
}
