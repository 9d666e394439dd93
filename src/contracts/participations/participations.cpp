/*
 * Loads a person's share in a property and rebuilds the accounts that pay it. The object is first
 * filled from a TAB_PTA row; the generation then relies on the property, person, limit and
 * description held in it, while the contract comes as an argument. Old open accounts are deleted,
 * the numbering is taken up after those left, and the unpaid rents are walked in due date order,
 * each account created being marked at once as not approved. Failures end in a log line and false;
 * no transaction is opened or rolled back here.
 */
#include "contracts/participations/participations.h"

#include "core/accounts/new_account.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"

#include <stdexcept>

namespace {

// The delete, the numbering and the creation must share this entry type, or a rebuild would miss
// the accounts made by the one before.
constexpr int kTipoParticipacao = 23;
constexpr int kTipoAluguel = 2;

// Thrown when a helper reports failure by returning false, so that this case leaves through the
// same catch block as a database exception.
class ContaNaoGerada : public std::runtime_error
{
public:
    // The catch block decodes this text with QString::fromUtf8, so its accents need the literal to
    // be UTF-8.
    ContaNaoGerada() : std::runtime_error("Conta de participação não gerada") {}
};

} // namespace

// The members are assigned one by one as they are read, so after false the object may be partly
// filled and must not be handed on to the generation.
bool clParticipacao::CarregaParticipacao(const Query &linha)
{
    try {
        IsnParticipacao = linha.field(QStringLiteral("PTA_ISN")).asInteger();
        IsnPessoa = linha.field(QStringLiteral("PES_ISN")).asInteger();
        IsnImovel = linha.field(QStringLiteral("IMO_ISN")).asInteger();
        Tipo = linha.field(QStringLiteral("PTA_TIP")).asInteger();
        DataLimite = linha.field(QStringLiteral("PTA_DAT_LIM")).asDate();
        Quantidade = linha.field(QStringLiteral("PTA_QTD")).asInteger();
        Percentual = linha.field(QStringLiteral("PTA_PCT")).asCurrency();
        Status = linha.field(QStringLiteral("PTA_STA")).asInteger();

        PoolQuery q;
        q->sql(QStringLiteral("SELECT IMO.CON_ISN, IMO.IMO_DES_LOG, IMO.IMO_DES_BAI, IMO.IMO_DES_COM, IMO.IMO_NUM_END, "
                              "LGR.LOG_DES_TIP, TIM.TIM_DES FROM TAB_IMO IMO "
                              "LEFT JOIN TAB_LOG LGR ON LGR.LOG_ISN = IMO.LOG_ISN "
                              "LEFT JOIN TAB_TIM TIM ON TIM.TIM_ISN = IMO.TIM_ISN WHERE IMO.IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->open();
        IsnContrato = q->field(QStringLiteral("CON_ISN")).asInteger();
        // The description is replaced only when the property row exists; it later goes into the
        // history of the accounts generated.
        if (!q->eof())
            DescricaoImovel = fgFormataEnderecoTipoImovel(
                q->field(QStringLiteral("TIM_DES")).asString(), q->field(QStringLiteral("LOG_DES_TIP")).asString(),
                q->field(QStringLiteral("IMO_DES_LOG")).asString(), q->field(QStringLiteral("IMO_DES_BAI")).asString(),
                q->field(QStringLiteral("IMO_DES_COM")).asString(), q->field(QStringLiteral("IMO_NUM_END")).asString());
        q->close();
        q->sql(QStringLiteral("SELECT PES_NOM FROM TAB_PES WHERE PES_ISN = :pPesIsn"));
        q->param(QStringLiteral("pPesIsn")) = IsnPessoa;
        q->open();
        NomePessoa = q->field(QStringLiteral("PES_NOM")).asString();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    }
}

bool clParticipacao::GeraContasParticipacao(int conIsn, const QDate &inicio)
{
    try {
        PoolQuery q;
        // 1. The open accounts from the start date on go.
        q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN = :pTpl AND IMO_ISN = :pImoIsn AND PES_ISN = :pPesIsn "
                              "AND COALESCE(CCO_TIP_QTD, 0) = 0 AND CCO_DAT_VEN >= :pInicio"));
        q->param(QStringLiteral("pTpl")) = kTipoParticipacao;
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->param(QStringLiteral("pPesIsn")) = IsnPessoa;
        q->param(QStringLiteral("pInicio")) = inicio;
        q->execSql();

        // 2. Numbering goes on after the highest number left.
        q->sql(QStringLiteral("SELECT MAX(CCO_NUM) FROM TAB_CCO WHERE TPL_ISN = :pTpl AND IMO_ISN = :pImoIsn AND PES_ISN = :pPesIsn"));
        q->param(QStringLiteral("pTpl")) = kTipoParticipacao;
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->param(QStringLiteral("pPesIsn")) = IsnPessoa;
        q->open();
        // MAX over no rows gives one row holding NULL, hence the start at 1. The delete has to
        // come first, so that the numbers it frees are used again: with accounts 1 to 10 and 6 to
        // 10 deleted, MAX gives 5 and the new ones start at 6.
        int numero = q->field(0).isNull() ? 1 : q->field(0).asInteger() + 1;
        q->close();

        // 3. One number per unpaid rent account.
        q->sql(QStringLiteral("SELECT CCO_ISN, CCO_DAT_VEN FROM TAB_CCO WHERE CON_ISN = :pConIsn AND IMO_ISN = :pImoIsn "
                              "AND TPL_ISN = :pTpl AND COALESCE(CCO_TIP_QTD, 0) = 0 ORDER BY CCO_DAT_VEN, CCO_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->param(QStringLiteral("pImoIsn")) = IsnImovel;
        q->param(QStringLiteral("pTpl")) = kTipoAluguel;
        q->open();
        // The rents are copied out and the query closed before the loop, which adds rows to the
        // same table the query reads.
        std::vector<std::pair<int, QDate>> alugueis;
        for (; !q->eof(); q->next())
            alugueis.emplace_back(q->field(0).asInteger(), q->field(1).asDate());
        q->close();

        for (const auto &[aluguel, vencimento] : alugueis) {
            // With PorQuantidade, Quantidade 12 and a numbering that starts at 11, the first two
            // rents get accounts 11 and 12 and the third, number 13, gets none. PorData still
            // includes a rent due on DataLimite itself. SemLimite and any other kind fall to the
            // last branch and have no limit.
            const bool gera = Tipo == tipo_participacao::PorData       ? vencimento <= DataLimite
                              : Tipo == tipo_participacao::PorQuantidade ? Quantidade >= numero
                                                                         : true;
            if (gera) {
                int criada = 0;
                TRegNovaConta r;
                r.QtdParcelas = 1;
                // The new key comes back through this pointer. The 0 set beforehand lets the test
                // after the call also catch a success that delivered no key.
                r.IsnContaCriada = &criada;
                // This link to the rent is also what fgExcluiParcelasFuturas follows to delete the
                // participation account together with its rent.
                r.IsnContaIRRF = aluguel;
                r.DataInicioCorrecao = QDate(1899, 12, 31);
                r.TipoValor = 2;
                // Two digits are a minimum, not a limit: 7 gives "PARTIC.07" and 100 gives
                // "PARTIC.100".
                r.Sigla = QStringLiteral("PARTIC.") + QStringLiteral("%1").arg(numero, 2, 10, QChar(u'0'));
                r.Numero = numero;
                r.Situacao = kSituacaoContaAberta;
                r.DataLancamento = vencimento;
                r.DataVencimento = vencimento;
                r.Historico = QStringLiteral("Participação no imóvel ") + DescricaoImovel;
                r.IsnImovel = IsnImovel;
                if (!fgNovaConta(1, kTipoParticipacao, IsnPessoa, r) || criada == 0)
                    throw ContaNaoGerada();
                if (!fgMarcaContaNaoAprovada(criada))
                    throw ContaNaoGerada();
            }
            ++numero;
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro na geração de contas de participação !! ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro na geração de contas de participação !!"), QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// Database errors stop here and become false, so the result has to be tested;
// GeraContasParticipacao turns it into ContaNaoGerada and abandons the rebuild.
bool fgMarcaContaNaoAprovada(int ccoIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Update TAB_CCO Set CCO_TIP_APR = :pNaoAprovada Where CCO_ISN = :pCcoIsn"));
        q->param(QStringLiteral("pNaoAprovada")) = 0;
        q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    }
}
