/*
 * Decides whether the logged-in person may use a function by querying the user tables afresh on
 * each call, with no result kept between calls. The general test tries the director or supervisor
 * flags first, then a grant matching the key. Only the description lookup catches database
 * exceptions; those of the tests pass through.
 */
#include "core/forms/rights.h"

#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"

namespace {

// The WHERE conditions on TAB_PES and TAB_FUN drop rows the left joins left unmatched. %1 takes
// the comparison operator, which cannot be bound as a parameter.
const QString kDireitos = QStringLiteral(
    "SELECT TAB_USF.FUN_ISN FROM TAB_USF "
    "LEFT JOIN TAB_FUN ON TAB_FUN.FUN_ISN = TAB_USF.FUN_ISN "
    "LEFT JOIN TAB_USU ON TAB_USU.USU_ISN = TAB_USF.USU_ISN "
    "LEFT JOIN TAB_PES ON TAB_PES.PES_ISN = TAB_USU.PES_ISN "
    "WHERE TAB_PES.PES_ISN = :pPesIsn AND TAB_FUN.FUN_NOM %1 :pModulo");

// With comoPadrao the key is a LIKE pattern, so % or _ in it would match as wildcards.
bool possuiDireito(const QString &chave, bool comoPadrao)
{
    PoolQuery q;
    q->sql(kDireitos.arg(comoPadrao ? QStringLiteral("LIKE") : QStringLiteral("=")));
    q->param(QStringLiteral("pPesIsn")) = gPesIsnUsuario;
    q->param(QStringLiteral("pModulo")) = chave;
    q->open();
    return !q->eof();
}

bool diretorOuSupervisor()
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT USU_TIP_USU_DIR, USU_TIP_USU_SUP FROM TAB_USU WHERE PES_ISN = :pPesIsn"));
    q->param(QStringLiteral("pPesIsn")) = gPesIsnUsuario;
    q->open();
    // A person may have several TAB_USU rows; one flag equal to 1 in any of them is enough.
    for (; !q->eof(); q->next())
        if (q->field(QStringLiteral("USU_TIP_USU_DIR")).asInteger() == 1
            || q->field(QStringLiteral("USU_TIP_USU_SUP")).asInteger() == 1)
            return true;
    return false;
}

} // namespace

bool fgVerificaPermissao(const QString &chave, bool mostraMensagem)
{
    if (diretorOuSupervisor() || possuiDireito(chave, false))
        return true;
    if (mostraMensagem) {
        // A right the database does not describe is named by its key, so the user can say
        // which one to ask for.
        QString descricao = fgPegaDescricaoFuncao(chave).toUpper();
        if (descricao.trimmed().isEmpty())
            descricao = chave;
        fgMostraMensagem(QStringLiteral("Você não tem autorização para acessar \"") + descricao + QStringLiteral(" \""),
                         QStringLiteral("Erro !!"), 4);
    }
    return false;
}

QString fgPegaDescricaoFuncao(const QString &chave)
{
    // A failed lookup gives an empty text, so a denial still gets its message, naming the key.
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT FUN_OBS FROM TAB_FUN WHERE FUN_NOM = :pModulo"));
        q->param(QStringLiteral("pModulo")) = chave;
        q->open();
        return q->eof() ? QString() : q->field(QStringLiteral("FUN_OBS")).asString();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return {};
    }
}

bool fgPermiteDigitarCodigoContrato()
{
    return possuiDireito(QString::fromLatin1(direitos::DigitarCodigoContratos), true);
}

bool fgVerificaPermissaoCadastro(const QString &, bool)
{
    return true;
}
