/*
 * Sets and clears the guarantee of rent accounts together with the effective flag of their owners'
 * entries, and brings those entries in line with a renegotiated administration contract.
 * fgCalculaGarantias takes one property and a contract family, derives a date window from the
 * first open rent and passes the accounts it selects to marca. fgRecalculaPrestacoesContas reads
 * the contract's rules, adds missing entries for the caller's accounts, moves open entries to the
 * right statements and, for a limited guarantee, then runs fgCalculaGarantias per property. Both
 * work in a transaction and answer false on failure.
 */
#include "core/accounts/guarantees.h"

#include "core/accounts/account.h"
#include "core/accounts/account_values.h"
#include "core/accounts/owner_statements.h"
#include "core/services/bound_key_lists.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"

#include <QMap>
#include <cstdlib>
#include <stdexcept>

namespace {

namespace tpl = codes::tipo_lancamento_fixo;

// The rent contract and the contracts of its family.
QVector<int> familiaContrato(int conIsn)
{
    // Climbs one parent link and takes that contract with its direct children. If 11 and 12 have
    // parent 10, asking for 12, 11 or 10 gives 10, 11, 12 in each case. The root comes first and
    // is in the list even without children, so the list is never empty.
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CON_ISN, CON_ISN_PAI FROM TAB_CON WHERE CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->open();
    // A missing contract throws, and the caller turns that into its failure event and false.
    if (q->recordCount() != 1)
        throw std::runtime_error("Contrato " + std::to_string(conIsn) + " não encontrado");
    const int pai = q->field(QStringLiteral("CON_ISN_PAI")).asInteger();
    const int raiz = pai != 0 ? pai : conIsn;
    QVector<int> familia{raiz};
    q->close();
    q->clearParams();
    q->sql(QStringLiteral("SELECT CON_ISN FROM TAB_CON WHERE CON_ISN_PAI = :pRaiz ORDER BY CON_ISN"));
    q->param(QStringLiteral("pRaiz")) = raiz;
    q->open();
    for (; !q->eof(); q->next())
        familia << q->field(QStringLiteral("CON_ISN")).asInteger();
    return familia;
}

// Writes just the placeholders. Each query built with it must be bound by fgAtribuiListaChaves
// with the same pCon prefix and the same number of keys.
QString emFamilia(const QVector<int> &familia)
{
    return QStringLiteral("CCO.CON_ISN IN (") + fgParametrosListaChaves(QStringLiteral("pCon"), int(familia.size()))
           + QStringLiteral(")");
}

// Keeps two flags in step: whether the owners' entries born from the account are effective, and
// whether the account is guaranteed. Changing one without the other would let the statements
// disagree with the account. It relies on the caller's transaction to hold both updates together.
void marca(int ccoIsn, bool garantida)
{
    const int valor = garantida ? codes::chave_liga::Ligado : codes::chave_liga::Desligado;
    PoolQuery q;
    q->sql(QStringLiteral("UPDATE TAB_PTC SET PTC_TIP_EFE = :Efetivado WHERE CCO_ISN_ORI = :Conta"));
    q->param(QStringLiteral("Efetivado")) = valor;
    q->param(QStringLiteral("Conta")) = ccoIsn;
    q->execSql();
    q->close();
    q->clearParams();
    q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_GAR = :Garantida WHERE CCO_ISN = :Conta"));
    q->param(QStringLiteral("Garantida")) = valor;
    q->param(QStringLiteral("Conta")) = ccoIsn;
    q->execSql();
}

// One account that may be marked, with what decides it.
struct Candidata
{
    // Built from one or more joined rows; the fields other than liberada come from the first row
    // of the account.
    int ccoIsn = 0;
    QDate vencimento;
    // Starts as true and can only fall: a single row with a settled or sent statement rules out
    // the whole account.
    bool liberada = true;           // every owner entry on an open statement not yet sent
    bool aluguelGarantido = false;
    bool ilimitada = false;
    int mesesGarantia = 0;
};

} // namespace

// kGarantiaAplica marks accounts inside the window that are not guaranteed yet; any other modo
// unmarks guaranteed accounts due after it. A full adjustment therefore takes two calls with the
// same meses, as fgRecalculaPrestacoesContas makes them.
bool fgCalculaGarantias(int modo, int conIsn, int imoIsn, int meses)
{
    LogOnceGuard eventos;
    try {
        OwnedTransaction tx(DM_GER->DB);
        const QVector<int> familia = familiaContrato(conIsn);
        const int n = int(familia.size());
        PoolQuery q;
        // The window starts from the earliest rent that is open and not renegotiated, over the
        // whole contract family and for this property alone.
        q->sql(QStringLiteral("SELECT MIN(CCO.CCO_DAT_VEN) AS INICIO FROM TAB_CCO CCO WHERE ") + emFamilia(familia)
               + QStringLiteral(" AND CCO.IMO_ISN = :Imovel AND CCO.TPL_ISN = :Aluguel "
                                "AND CCO.CCO_TIP_QTD = :NaoQuitado AND CCO.CCO_DAT_REN IS NULL"));
        fgAtribuiListaChaves(*q, QStringLiteral("pCon"), familia, n);
        q->param(QStringLiteral("Imovel")) = imoIsn;
        q->param(QStringLiteral("Aluguel")) = tpl::Aluguel;
        q->param(QStringLiteral("NaoQuitado")) = codes::quitacao::Aberta;
        q->open();
        // MIN without matching rows still returns a row holding null, so the null test is the one
        // that finds a property without open rent. Nothing was changed by then, so it counts as
        // success without a commit.
        if (q->eof() || q->field(QStringLiteral("INICIO")).isNull())
            return true;
        // With the first open rent on 10/05/2024 and 3 months, the window runs from 10/04/2024 to
        // 20/07/2024. It holds the rents of 10/05, 10/06 and 10/07, and the ten extra days leave
        // room for a due date that moves slightly.
        const QDate dataIni = q->field(QStringLiteral("INICIO")).asDate().addMonths(-1);
        QDate dataFim = dataIni.addMonths(meses).addDays(10);

        // Common part of both queries; %1 takes the joins. The Garantida parameter filters on the
        // present state, so an account that already has the wanted flag is not selected again.
        const QString contasDaFamilia =
            QStringLiteral(" FROM TAB_CCO CCO ") + QStringLiteral("%1 WHERE ") + emFamilia(familia)
            + QStringLiteral(" AND CCO.IMO_ISN = :Imovel AND CCO.CCO_DAT_REN IS NULL AND CCO.CCO_TIP_QTD = :NaoQuitado "
                             "AND CCO.TPL_ISN IN (:Aluguel, :IRRF) AND CCO.CCO_TIP_GAR = :Garantida ");
        q->close();
        q->clearParams();
        if (modo == kGarantiaAplica) {
            // The left joins bring a row per owners' entry with the state of its statement and
            // receipt, and keep accounts that have no entry. CCO_ISN must stay in the ordering,
            // because the loop below groups neighbouring rows by it.
            q->sql(QStringLiteral("SELECT CCO.CCO_ISN, CCO.CCO_DAT_VEN, PC.CCO_TIP_QTD AS QUITACAOPC, REP.REP_STA, "
                                  "CTA.CTA_TIP_ALU, CTA.CTA_QTD_MES_GAR, CTA.CTA_TIP_GAR_ILIM")
                   + contasDaFamilia.arg(QStringLiteral(
                       "LEFT JOIN TAB_PTC PTC ON PTC.CCO_ISN_ORI = CCO.CCO_ISN "
                       "LEFT JOIN TAB_CCO PC ON PC.CCO_ISN = PTC.CCO_ISN_DES "
                       "LEFT JOIN TAB_REP REP ON REP.REP_ISN = PC.REP_ISN "
                       "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = CCO.CTA_ISN"))
                   + QStringLiteral("AND CCO.CCO_DAT_VEN >= :DataIni AND CCO.CCO_DAT_VEN <= :DataFim "
                                    "ORDER BY CCO.CTA_ISN, CCO.CCO_DAT_VEN, CCO.CCO_ISN"));
            q->param(QStringLiteral("DataIni")) = dataIni;
            q->param(QStringLiteral("DataFim")) = dataFim;
            q->param(QStringLiteral("Garantida")) = codes::chave_liga::Desligado;
        } else {
            q->sql(QStringLiteral("SELECT CCO.CCO_ISN") + contasDaFamilia.arg(QString())
                   + QStringLiteral("AND CCO.CCO_DAT_VEN > :DataFim ORDER BY CCO.CTA_ISN, CCO.CCO_DAT_VEN, CCO.CCO_ISN"));
            q->param(QStringLiteral("DataFim")) = dataFim;
            q->param(QStringLiteral("Garantida")) = codes::chave_liga::Ligado;
        }
        // Bound after the branches because both queries share these parameters; DataIni belongs to
        // the applying query alone and is set in its branch.
        fgAtribuiListaChaves(*q, QStringLiteral("pCon"), familia, n);
        q->param(QStringLiteral("Imovel")) = imoIsn;
        q->param(QStringLiteral("NaoQuitado")) = codes::quitacao::Aberta;
        q->param(QStringLiteral("Aluguel")) = tpl::Aluguel;
        q->param(QStringLiteral("IRRF")) = tpl::Irrf;
        q->open();

        if (modo == kGarantiaAplica) {
            // One row per owner entry: an account qualifies only when all of them do.
            std::vector<Candidata> candidatas;
            for (; !q->eof(); q->next()) {
                const int ccoIsn = q->field(QStringLiteral("CCO_ISN")).asInteger();
                // A new key opens a new candidate, while further rows of the same account only
                // narrow liberada. Three owners' entries thus give three rows and one candidate.
                if (candidatas.empty() || candidatas.back().ccoIsn != ccoIsn) {
                    Candidata c;
                    c.ccoIsn = ccoIsn;
                    c.vencimento = q->field(QStringLiteral("CCO_DAT_VEN")).asDate();
                    c.aluguelGarantido = q->field(QStringLiteral("CTA_TIP_ALU")).asInteger() == codes::chave_liga::Ligado;
                    c.ilimitada = q->field(QStringLiteral("CTA_TIP_GAR_ILIM")).asInteger() == codes::chave_liga::Ligado;
                    c.mesesGarantia = q->field(QStringLiteral("CTA_QTD_MES_GAR")).asInteger();
                    candidatas.push_back(c);
                }
                const bool aberta = q->field(QStringLiteral("QUITACAOPC")).asInteger() == codes::quitacao::Aberta;
                const bool naoEnviada = q->field(QStringLiteral("REP_STA")).asInteger() < codes::recibo_sta::Enviado;
                candidatas.back().liberada = candidatas.back().liberada && aberta && naoEnviada;
            }
            // Reading ends before marca starts, so the updates cannot change the rows still being
            // read.
            q->close();
            int mesesAtuais = meses;
            for (const Candidata &c : candidatas) {
                // An account is passed over when one of its statements is closed or sent, or when
                // its administration contract does not guarantee the rent.
                if (!c.liberada || !c.aluguelGarantido)
                    continue;
                if (c.mesesGarantia < mesesAtuais && !c.ilimitada) {
                    dataFim = dataFim.addMonths(std::abs(c.mesesGarantia - mesesAtuais));
                    mesesAtuais = c.mesesGarantia;
                }
                if (c.vencimento <= dataFim)
                    marca(c.ccoIsn, true);
            }
        } else {
            // The keys are gathered first for the same reason as above: marca changes CCO_TIP_GAR,
            // on which the query filters.
            QVector<int> contas;
            for (; !q->eof(); q->next())
                contas << q->field(QStringLiteral("CCO_ISN")).asInteger();
            q->close();
            for (const int ccoIsn : contas) {
                // An account whose first owners' entry is settled keeps its guarantee, since that
                // money has already been accounted for to the owner.
                if (!fgLancamentoProprietarioQuitado(ccoIsn))
                    marca(ccoIsn, false);
            }
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // tx belongs to the try block and is already gone here, so the failure is reported after
        // the rollback and not lost with it.
        eventos.falha(QStringLiteral("Erro Calculando Garantias "), QStringLiteral("Erro Calculando Garantias"), e);
        return false;
    }
}

// Judges by the entry with the lowest PTC_ISN, not by all of them. False covers three cases: no
// entry, a first entry that is not settled, and a failed query, which is logged here and not
// passed on.
bool fgLancamentoProprietarioQuitado(int ccoIsnOrigem)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT PTC_TIP_QTD FROM TAB_PTC WHERE CCO_ISN_ORI = :pConta ORDER BY PTC_ISN"));
        q->param(QStringLiteral("pConta")) = ccoIsnOrigem;
        q->open();
        return !q->eof() && q->field(QStringLiteral("PTC_TIP_QTD")).asInteger() == codes::quitacao::Quitada;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// ---------------------------------------------------------------------------------------

namespace {

// The rules of the renegotiated administration contract.
struct RegrasContratoAdm
{
    // Counted from each account's due date to find the statement an entry goes to.
    int diaPrestacao = 0;
    bool aluguelGarantido = false;
    // Chosen by the contract type of the account: 2 takes this one, 3 and 4 take comissaoAluguel,
    // and other types get no commission.
    double comissaoVenda = 0.0;
    double comissaoAluguel = 0.0;
    bool comissaoEncargos = false;
    bool comissaoVisita = false;
    bool garantiaIlimitada = false;
    int mesesGarantia = 0;
    // Parallel to percentuais: both are filled in one loop and read with the same index, so they
    // must keep the same order.
    QVector<int> proprietarios;
    QVector<double> percentuais;
};

// False means that the contract does not exist and leaves r untouched. Owners are appended, so r
// must come in with empty lists.
bool leRegras(int ctaIsn, RegrasContratoAdm &r)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CTA_NUM_DIA, CTA_TIP_ALU, CTA_TIP_RES, CTA_TIP_ENC, CTA_VAL_COM_VEN, "
                          "CTA_VAL_COM_ALU, CTA_TIP_COM_ENC, CTA_TIP_COM_VIS, CTA_TIP_GAR_ILIM, CTA_QTD_MES_GAR "
                          "FROM TAB_CTA WHERE CTA_ISN = :Renegociacao"));
    q->param(QStringLiteral("Renegociacao")) = ctaIsn;
    q->open();
    if (q->eof())
        return false;
    const auto liga = [&](const char *coluna) {
        return q->field(QString::fromLatin1(coluna)).asInteger() == codes::chave_liga::Ligado;
    };
    r.diaPrestacao = q->field(QStringLiteral("CTA_NUM_DIA")).asInteger();
    r.aluguelGarantido = liga("CTA_TIP_ALU");
    r.comissaoVenda = q->field(QStringLiteral("CTA_VAL_COM_VEN")).asFloat();
    r.comissaoAluguel = q->field(QStringLiteral("CTA_VAL_COM_ALU")).asFloat();
    r.comissaoEncargos = liga("CTA_TIP_COM_ENC");
    r.comissaoVisita = liga("CTA_TIP_COM_VIS");
    r.garantiaIlimitada = liga("CTA_TIP_GAR_ILIM");
    r.mesesGarantia = q->field(QStringLiteral("CTA_QTD_MES_GAR")).asInteger();
    for (const clRegProp &p : CarregaProprietarios(ctaIsn)) {
        r.proprietarios << p.IsnPessoa;
        r.percentuais << p.Percentual;
    }
    return true;
}

// Lets the recalculation be repeated: an owner who already has an entry for the account gets no
// second one.
bool temLancamento(int ccoIsn, int pesIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PTC_ISN FROM TAB_PTC WHERE CCO_ISN_ORI = :ContaOri AND PES_ISN = :Propr"));
    q->param(QStringLiteral("ContaOri")) = ccoIsn;
    q->param(QStringLiteral("Propr")) = pesIsn;
    q->open();
    return !q->eof();
}

// Every open owner entry of the contract moves to its owner's statement of the contract's day.
void moveLancamentosAbertos(int ctaIsn, int diaPrestacao)
{
    struct Aberto
    {
        int ptcIsn, pesIsn;
        QDate data;
    };
    // The list is filled in an inner block, so the reading query is released before the updates of
    // the same table begin.
    std::vector<Aberto> abertos;
    {
        PoolQuery q;
        // A null PTC_TIP_QTD must be named apart, because in SQL a null compared with <> is not
        // true and the entry would be left out.
        q->sql(QStringLiteral("SELECT PTC_ISN, PES_ISN, PTC_DAT FROM TAB_PTC WHERE CTA_ISN = :pCtaIsn "
                              "AND (PTC_TIP_QTD IS NULL OR PTC_TIP_QTD <> :Quitado) ORDER BY PTC_ISN"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->param(QStringLiteral("Quitado")) = codes::quitacao::Quitada;
        q->open();
        for (; !q->eof(); q->next())
            abertos.push_back({q->field(QStringLiteral("PTC_ISN")).asInteger(),
                               q->field(QStringLiteral("PES_ISN")).asInteger(),
                               q->field(QStringLiteral("PTC_DAT")).asDate()});
    }
    PoolQuery q;
    for (const Aberto &a : abertos) {
        // Counted from the entry's own date, so entries of different months go to different
        // statements.
        const QDate data = fgCalculaProximaDataDia(diaPrestacao, a.data);
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE TPL_ISN = :PrestacaoDeContas AND PES_ISN = :Proprietario "
                              "AND CCO_DAT_VEN = :DataPrestContas AND CCO_DAT_REN IS NULL ORDER BY CCO_ISN"));
        q->param(QStringLiteral("PrestacaoDeContas")) = tpl::PrestacaoContas;
        q->param(QStringLiteral("Proprietario")) = a.pesIsn;
        q->param(QStringLiteral("DataPrestContas")) = data;
        q->open();
        int prestacao = q->eof() ? 0 : q->field(QStringLiteral("CCO_ISN")).asInteger();
        // Opens a statement when the owner has none due on that date. A later entry of the same
        // owner and date then finds it by the query above, and a key of 0 aborts everything.
        if (prestacao == 0 && (prestacao = fgAbreContaPrestacao(a.pesIsn, data)) == 0)
            throw ContaAbortada();
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("UPDATE TAB_PTC SET CCO_ISN_DES = :pDestino WHERE PTC_ISN = :pPtcIsn"));
        q->param(QStringLiteral("pDestino")) = prestacao;
        q->param(QStringLiteral("pPtcIsn")) = a.ptcIsn;
        q->execSql();
    }
}

// The properties of the contract with their latest rent contract.
QMap<int, int> imoveisComLocacao(int ctaIsn)
{
    PoolQuery q;
    // The highest CON_ISN stands for the latest contract. Types 3 and 4 are the ones that earn the
    // rent commission in the recalculation, so a property with sale contracts alone does not
    // appear.
    q->sql(QStringLiteral("SELECT IMO.IMO_ISN, MAX(CON.CON_ISN) AS CON_ISN FROM TAB_IMO IMO "
                          "INNER JOIN TAB_UNC UNC ON UNC.IMO_ISN = IMO.IMO_ISN "
                          "INNER JOIN TAB_CON CON ON CON.CON_ISN = UNC.CON_ISN "
                          "WHERE IMO.CTA_ISN = :pCtaIsn AND CON.TCN_ISN IN (3, 4) GROUP BY IMO.IMO_ISN"));
    q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
    q->open();
    QMap<int, int> m;
    for (; !q->eof(); q->next())
        m.insert(q->field(QStringLiteral("IMO_ISN")).asInteger(), q->field(QStringLiteral("CON_ISN")).asInteger());
    return m;
}

} // namespace

// contas is the caller's open query. It is read from its current row to the end and not rewound,
// and its rows must carry the columns read below.
bool fgRecalculaPrestacoesContas(int ctaIsn, Query &contas)
{
    namespace categoria = codes::categoria_lancamento;
    LogOnceGuard eventos;
    try {
        OwnedTransaction tx(DM_GER->DB);
        RegrasContratoAdm regras;
        // A missing contract has an event of its own, so it is thrown as a different exception
        // type and handled apart.
        if (!leRegras(ctaIsn, regras)) {
            throw ContaAbortadaComEvento(codes::tipo_evento::ContratoAdmNaoEncontrado,
                                         QStringLiteral("Contrato Administracao (ISN %1) Não encontrado").arg(ctaIsn));
        }

        double comissao = 0.0;
        bool efetivado = false;
        for (; !contas.eof(); contas.next()) {
            const int ccoIsn = contas.field(QStringLiteral("CCO_ISN")).asInteger();
            const int tplIsn = contas.field(QStringLiteral("TPL_ISN")).asInteger();
            const int tcnIsn = contas.field(QStringLiteral("TCN_ISN")).asInteger();
            const bool garantida = contas.field(QStringLiteral("CCO_TIP_GAR")).asInteger() == codes::chave_liga::Ligado;
            // Contract type 2 uses the sale commission, 3 and 4 the rent commission, and anything
            // else 0. Below, the category of the entry type decides whether it is charged at all.
            const double percentual =
                tcnIsn == 2 ? regras.comissaoVenda : (tcnIsn == 3 || tcnIsn == 4) ? regras.comissaoAluguel : 0.0;
            switch (contas.field(QStringLiteral("TPL_TIP")).asInteger()) {
            case categoria::Normal:
                comissao = 0.0;
                efetivado = garantida;
                break;
            // With a rent commission of 10, a charge on a contract of type 3 gets 10 when the
            // administration contract takes commission on charges, otherwise 0. Whether it is
            // effective follows the account's own guarantee.
            case categoria::Encargo:
                comissao = regras.comissaoEncargos ? percentual : 0.0;
                efetivado = garantida;
                break;
            case 3:
                comissao = regras.comissaoVisita ? percentual : 0.0;
                efetivado = false;
                break;
            // Instalments carry the full commission, and their entries are effective when the
            // administration contract guarantees the rent, whatever the account's flag said
            // before.
            case categoria::Parcela:
            case 4:
                comissao = percentual;
                efetivado = regras.aluguelGarantido;
                break;
            default:
                break;
            }

            Currency valor;
            // For a partly settled account just the open original balance is shared out, which
            // CarregaConta works out as of the server's date. Other accounts use original value
            // less CCO_VAL_DES: 1000.00 less 50.00 gives 950.00.
            if (contas.field(QStringLiteral("CCO_TIP_QTD")).asInteger() == codes::quitacao::ParcialmenteQuitada) {
                clRegConta conta;
                if (!conta.CarregaConta(ccoIsn, false, fgPegaDataServidor()))
                    throw ContaAbortada();
                valor = conta.SaldoOriginal;
            } else {
                valor = contas.field(QStringLiteral("CCO_VAL_ORI")).asCurrency()
                        - contas.field(QStringLiteral("CCO_VAL_DES")).asCurrency();
            }
            // Split over all owners, including those who already have an entry, so skipping one
            // below does not enlarge the share of the others. 950.00 with weights 60 and 40 gives
            // 570.00 and 380.00.
            const QVector<Currency> partes = fgRateiaValor(regras.percentuais, valor);
            const QDate vencimento = contas.field(QStringLiteral("CCO_DAT_VEN")).asDate();
            const QDate dataPrestacao = fgCalculaProximaDataDia(regras.diaPrestacao, vencimento);
            Currency extra;
            // Only whether the amount is zero is used afterwards, as the ComissaoExtra flag of the
            // entries.
            if (!fgCalculaComissaoExtra(ctaIsn, contas.field(QStringLiteral("CCO_NUM")).asInteger(), extra))
                throw ContaAbortada();
            const QString endereco = fgEnderecoLancamento(contas);

            for (qsizetype i = 0; i < regras.proprietarios.size(); ++i) {
                const int dono = regras.proprietarios[i];
                if (temLancamento(ccoIsn, dono))
                    continue;
                TRegLancamentoProprietario l;
                // Receivable stays receivable; any other kind in the row is stored as payable.
                l.TipoLancamento = contas.field(QStringLiteral("CCO_TIP_LAN")).asInteger() == codes::tipo_lancamento::Receber
                                       ? codes::tipo_lancamento::Receber
                                       : codes::tipo_lancamento::Pagar;
                l.IsnProprietario = dono;
                l.IsnTipoLancamento = tplIsn;
                l.IsnContratoAdm = ctaIsn;
                l.IsnCentroResultado = contas.field(QStringLiteral("CRS_ISN")).asInteger();
                l.PercentualComissao = comissao;
                l.ComissaoExtra = !extra.isZero();
                l.Efetivado = efetivado;
                l.IsnImovel = contas.field(QStringLiteral("IMO_ISN")).asInteger();
                l.IsnContaOrigem = ccoIsn;
                l.DataPrestacao = dataPrestacao;
                l.Data = vencimento;
                l.Historico = endereco;
                l.Valor = partes[i];
                if (!fgGravaLancamentoProprietario(l))
                    throw ContaAbortada();
            }
            // Gives these three types the guarantee of the contract, even when no entry was
            // missing. For a limited guarantee this is a first setting, which the pass after the
            // loop cuts down to the guaranteed months.
            if (tplIsn == tpl::ParcelaVenda || tplIsn == tpl::Aluguel || tplIsn == tpl::Irrf) {
                PoolQuery q;
                q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_GAR = :pGarantida WHERE CCO_ISN = :pCcoIsn"));
                q->param(QStringLiteral("pGarantida")) =
                    regras.aluguelGarantido ? codes::chave_liga::Ligado : codes::chave_liga::Desligado;
                q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
                q->execSql();
            }
        }

        // Runs after the loop so that entries just added are covered, and it reaches all open
        // entries of the contract, not only those of the accounts in contas.
        moveLancamentosAbertos(ctaIsn, regras.diaPrestacao);

        // Without a guarantee, or with an unlimited one, the flag set in the loop already holds
        // for every month and no window is needed.
        if (regras.aluguelGarantido && !regras.garantiaIlimitada) {
            const QMap<int, int> imoveis = imoveisComLocacao(ctaIsn);
            for (auto it = imoveis.cbegin(); it != imoveis.cend(); ++it) {
                // The map's value is the contract and its key the property, in the order the
                // function expects. Applying catches accounts in the window that are still off;
                // removing then clears those due after it. Both calls must use the same number of
                // months, and a false from either undoes the whole recalculation.
                if (!fgCalculaGarantias(kGarantiaAplica, it.value(), it.key(), regras.mesesGarantia)
                    || !fgCalculaGarantias(kGarantiaRetira, it.value(), it.key(), regras.mesesGarantia))
                    throw ContaAbortada();
            }
        }
        tx.commit();
        return true;
    } catch (const ContaAbortadaComEvento &e) {
        // By now the transaction has ended with the try block, so the contract's own event is
        // written after the rollback and stays. It comes before falha, which reports the general
        // failure.
        e.registraEvento();
        eventos.falha(QStringLiteral("Erro Recalculando Prestações de Contas "),
                      QStringLiteral("Erro Recalculando Prestações de Contas"), e);
        return false;
    } catch (const std::exception &e) {
        // Takes the remaining failures, among them the aborts thrown when an entry, a statement or
        // a guarantee could not be written.
        eventos.falha(QStringLiteral("Erro Recalculando Prestações de Contas "),
                      QStringLiteral("Erro Recalculando Prestações de Contas"), e);
        return false;
    }
}
