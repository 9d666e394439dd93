/*
 * Answers whether an account, or a property's rent, is guaranteed at a date by finding the
 * account, loading it and reading its mark. The property routines build on the account one, so
 * they share its rule that a failed load counts as 0.
 */
#include "core/accounts/account_guarantee.h"

#include "core/accounts/account.h"
#include "core/contracts/contract_parameters.h"
#include "core/services/codes.h"
#include "core/services/query_pool.h"

int fgVerificaGarantiaConta(int ccoIsn, const QDate &data)
{
    clRegConta conta;
    if (!conta.CarregaConta(ccoIsn, false, data))
        return 0;
    return conta.Garantida ? 1 : 0;
}

int fgVerificaAluguelGarantidoData(int imoIsn, const QDate &data)
{
    int ccoIsn = 0;
    {
        PoolQuery q;
        // Only the first row is used; of accounts due at the same moment, the highest CCO_ISN
        // wins.
        q->sql(QStringLiteral("SELECT CCO_ISN, CCO_DAT_VEN FROM TAB_CCO "
                              "WHERE IMO_ISN = :pImoIsn AND TPL_ISN = :pTplIsn AND CCO_DAT_REN IS NULL "
                              "AND CCO_DAT_VEN < :pDiaSeguinte "
                              "ORDER BY CCO_DAT_VEN DESC, CCO_ISN DESC"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pTplIsn")) = codes::tipo_lancamento_fixo::Aluguel;
        // Due dates may carry a time: for 10 March the bound is 11 March 00:00, so 10 March 15:00
        // still counts.
        q->param(QStringLiteral("pDiaSeguinte")) = data.addDays(1).startOfDay();
        q->open();
        if (q->eof())
            return 0;
        ccoIsn = q->field(QStringLiteral("CCO_ISN")).asInteger();
    }
    return fgVerificaGarantiaConta(ccoIsn, data);
}

bool fgVerificaEncargosGarantidosData(int imoIsn, const QDate &data)
{
    return fgVerificaAluguelGarantidoData(imoIsn, data) == 1 && fgVerificaEncargosGarantidos(imoIsn) == 1;
}
