/*
 * Turns a contract's instalments into account rows within one transaction. The contract and its
 * units are read first; then each instalment yields a receivable, the owners' entries for it and,
 * where the contract withholds tax, an IRRF payable with entries of its own. Instalment numbers
 * and last due dates are kept in the unit objects and advance as the list is walked, so list order
 * shapes the numbering. The local steps signal failure by throwing, and the type of the exception
 * selects the texts reported after the transaction object is gone. The guarantee pass runs after
 * the last receivable and before the commit.
 */
#include "core/accounts/contract_accounts.h"

#include "core/accounts/account_values.h"
#include "core/accounts/guarantees.h"
#include "core/accounts/new_account.h"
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

#include <algorithm>

namespace {

namespace tpl = codes::tipo_lancamento_fixo;

// Compared for equality in the single-unit path, where it tells a unit's first instalment from the
// later ones.
const QDate kSemParcela(1900, 1, 1);               // DataUltimaParcela before the first instalment
// IRRF accounts get this fixed correction start instead of the contract's own CON_DAT_INI_COR.
const QDate kInicioCorrecaoIrrf(2001, 1, 1);

// A step of the generator that failed with its own texts; they are reported once the
// transaction is rolled back, so the report survives it.
struct EtapaFalhou : std::runtime_error
{
    // Only the message of the cause is kept, so handlers further out see this type and these
    // texts, not the original exception.
    EtapaFalhou(QString log, QString evento, const std::exception &causa)
        : std::runtime_error(causa.what()), textoLog(std::move(log)), textoEvento(std::move(evento))
    {
    }
    QString textoLog, textoEvento;
};

// An event of the generator that ends it (written after the rollback).
[[noreturn]] void aborta(int tipoEvento, const QString &texto)
{
    throw ContaAbortadaComEvento(tipoEvento, texto);
}

// The contract's terms as read once at the start; the rest of the run works from this copy and
// does not query TAB_CON for them again.
struct Contrato
{
    int isn = 0;
    int tipo = 0;                   // TCN_ISN
    Currency percentualComissao;    // CON_PCT_COM
    QDate inicioCorrecao;           // CON_DAT_INI_COR
    int indice = 0;                 // IND_ISN
    int periodicidade = 0;          // PER_NUM
    bool irrf = false;              // CON_TIP_IRRF
    int pai = 0;                    // CON_ISN_PAI
    // PES_ISN of the main holder, the person charged in the receivables and named in the IRRF
    // accounts.
    int titular = 0;
};

// Reads the contract with one query and its main holder with a second on the same query object.
// The LEFT JOIN keeps a contract that has no periodicity row.
Contrato leContrato(int conIsn)
{
    Contrato c;
    PoolQuery q;
    q->sql(QStringLiteral("SELECT CON.*, PER.PER_NUM FROM TAB_CON CON LEFT JOIN TAB_PER PER ON PER.PER_ISN = CON.PER_ISN "
                          "WHERE CON.CON_ISN = :Contrato"));
    q->param(QStringLiteral("Contrato")) = conIsn;
    q->open();
    // Both no row and more than one row end the run here, before anything has been written.
    if (q->recordCount() != 1)
        aborta(codes::tipo_evento::ContratoNaoEncontrado, QStringLiteral("Não Encontrou o Contrato de Locação / Venda"));
    c.isn = conIsn;
    c.tipo = q->field(QStringLiteral("TCN_ISN")).asInteger();
    c.percentualComissao = q->field(QStringLiteral("CON_PCT_COM")).asCurrency();
    const Field inicio = q->field(QStringLiteral("CON_DAT_INI_COR"));
    // A null column becomes an invalid QDate, so "no start date" stays distinct from a real date.
    c.inicioCorrecao = inicio.isNull() ? QDate() : inicio.asDate();
    c.indice = q->field(QStringLiteral("IND_ISN")).asInteger();
    c.periodicidade = q->field(QStringLiteral("PER_NUM")).asInteger();
    c.irrf = q->field(QStringLiteral("CON_TIP_IRRF")).asInteger() == codes::chave_liga::Ligado;
    c.pai = q->field(QStringLiteral("CON_ISN_PAI")).asInteger();
    // The query is reused: the result is closed and the old parameters are dropped before the new
    // text brings its own.
    q->close();
    q->clearParams();
    q->sql(QStringLiteral("SELECT PES_ISN FROM TAB_CLC WHERE CON_ISN = :Contrato AND CLC_TIP_TIT = :pTitular "
                          "ORDER BY CLC_ISN"));
    q->param(QStringLiteral("Contrato")) = conIsn;
    q->param(QStringLiteral("pTitular")) = codes::cliente_titular::Titular;
    q->open();
    // Several people may be registered as main holder; the ordering by CLC_ISN makes the one with
    // the lowest key win.
    c.titular = q->field(QStringLiteral("PES_ISN")).asInteger();
    return c;
}

// 1 + the highest number of the property's live rent and sale accounts of the contract's
// family due before the date.
int primeiroNumero(const Contrato &c, int imoIsn, const QDate &dataNumeracao)
{
    PoolQuery q;
    // The family is the contract itself, its parent and the contracts that share that parent.
    // Cancelled accounts (CCO_DAT_REN filled) do not count, so their numbers can be used again,
    // and the date test is strict: an account due exactly on the numbering date is ignored.
    q->sql(QStringLiteral("SELECT MAX(CCO_NUM) AS ULTIMO FROM TAB_CCO WHERE IMO_ISN = :pImoIsn "
                          "AND TPL_ISN IN (:Aluguel, :Venda) AND CCO_DAT_VEN < :DataGravPar AND CCO_DAT_REN IS NULL "
                          "AND (CON_ISN = :Contrato OR CON_ISN = :ContratoPai "
                          "OR CON_ISN IN (SELECT CON_ISN FROM TAB_CON WHERE CON_ISN_PAI = :ContratoPai))"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("Aluguel")) = tpl::Aluguel;
    q->param(QStringLiteral("Venda")) = tpl::ParcelaVenda;
    q->param(QStringLiteral("DataGravPar")) = dataNumeracao;
    q->param(QStringLiteral("Contrato")) = c.isn;
    q->param(QStringLiteral("ContratoPai")) = c.pai;
    q->open();
    // MAX without GROUP BY gives one row even when nothing matches, so there is no end-of-data
    // test. A highest live number of 12 makes the new instalments start at 13.
    return q->field(QStringLiteral("ULTIMO")).asInteger() + 1;
}

// Loads the units in two passes: first the rows of the joined query, then, with that query
// released, the owners and starting number of each. Without `todasUnidades` only the properties
// named by the instalments are loaded.
std::vector<clRegImovel> leUnidades(const Contrato &c, bool todasUnidades, const ListaParcelas &parcelas,
                                    const QDate &dataNumeracao)
{
    QVector<int> imoveis;
    // Each property is collected once, however many instalments name it. Instalments already
    // generated are included here, as the Gerada test comes later.
    if (!todasUnidades)
        for (const ItemParcela &item : parcelas)
            if (!imoveis.contains(item.Parcela.IsnImovel))
                imoveis << item.Parcela.IsnImovel;
    // An IN list with no parameter is not valid SQL, so the text carries at least one even when no
    // property was collected.
    const int n = std::max(1, int(imoveis.size()));

    std::vector<clRegImovel> unidades;
    {
        PoolQuery q;
        // The LEFT JOIN keeps a property without an administration contract. The order by UNC_ISN
        // matters beyond display: the rounding remainder of a split goes to the first share that
        // is not zero, and the statement day of a split instalment is taken from the last unit.
        q->sql(QStringLiteral("SELECT UNC.IMO_ISN, UNC.UNC_VAL, UNC.UNC_VAL_DES, IMO.CTA_ISN, IMO.IMO_DES_LOG, "
                              "IMO.IMO_NUM_END, IMO.IMO_DES_COM, CTA.CTA_NUM_DIA, CTA.CTA_TIP_ALU, CTA.CTA_TIP_RES, "
                              "CTA.CTA_TIP_ENC, CTA.CTA_TIP_GAR_ILIM, CTA.CTA_QTD_MES_GAR, CTA.CTA_VAL_COM_VEN, "
                              "CTA.CTA_VAL_COM_ALU, CTA.CTA_TIP_COM_ENC, CTA.CTA_TIP_COM_VIS FROM TAB_UNC UNC "
                              "INNER JOIN TAB_IMO IMO ON IMO.IMO_ISN = UNC.IMO_ISN "
                              "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN WHERE UNC.CON_ISN = :Contrato")
               + (todasUnidades ? QString()
                                : QStringLiteral(" AND UNC.IMO_ISN IN (")
                                      + fgParametrosListaChaves(QStringLiteral("pImo"), n) + QStringLiteral(")"))
               + QStringLiteral(" ORDER BY UNC.UNC_ISN"));
        q->param(QStringLiteral("Contrato")) = c.isn;
        if (!todasUnidades)
            fgAtribuiListaChaves(*q, QStringLiteral("pImo"), imoveis, n);
        q->open();
        const auto liga = [&](const char *coluna) {
            return q->field(QString::fromLatin1(coluna)).asInteger() == codes::chave_liga::Ligado;
        };
        for (; !q->eof(); q->next()) {
            clRegImovel u;
            u.IsnImovel = q->field(QStringLiteral("IMO_ISN")).asInteger();
            u.ValorUnidade = q->field(QStringLiteral("UNC_VAL")).asCurrency();
            u.DescontoUnidade = q->field(QStringLiteral("UNC_VAL_DES")).asCurrency();
            u.IsnContratoAdm = q->field(QStringLiteral("CTA_ISN")).asInteger();
            u.DiaPrestacao = q->field(QStringLiteral("CTA_NUM_DIA")).asInteger();
            u.AluguelGarantido = liga("CTA_TIP_ALU");
            u.ReservaEncargos = liga("CTA_TIP_RES");
            u.Encargos = liga("CTA_TIP_ENC");
            u.GarantiaIlimitada = liga("CTA_TIP_GAR_ILIM");
            u.MesesGarantia = q->field(QStringLiteral("CTA_QTD_MES_GAR")).asInteger();
            // A sale (type 2) and a rent take their commission from different columns of the
            // administration contract.
            u.PercentualComissao = q->field(c.tipo == 2 ? QStringLiteral("CTA_VAL_COM_VEN")
                                                        : QStringLiteral("CTA_VAL_COM_ALU")).asFloat();
            u.ComissaoEncargos = liga("CTA_TIP_COM_ENC");
            u.ComissaoVisita = liga("CTA_TIP_COM_VIS");
            u.Endereco = fgEnderecoLancamento(*q);
            u.DataUltimaParcela = kSemParcela;
            unidades.push_back(std::move(u));
        }
    }
    // Starting numbers are read before any new account exists, so they reflect only what was there
    // before this run; from here on the numbers are advanced in memory.
    for (clRegImovel &u : unidades) {
        u.Proprietarios = CarregaProprietarios(u.IsnContratoAdm);
        u.NumeroParcela = primeiroNumero(c, u.IsnImovel, dataNumeracao);
    }
    return unidades;
}

// The statement date of an instalment, from the statement day of the administration
// contract; a day that gives no date ends the generator with the box.
QDate dataPrestacao(int dia, const QDate &data)
{
    // A day outside 1 to 31 or an invalid due date is never passed to the calculation; it leaves a
    // null date and takes the same error path as a failed calculation.
    const QDate d = dia >= 1 && dia <= 31 && data.isValid() ? fgCalculaProximaDataDia(dia, data) : QDate();
    if (!d.isValid()) {
        fgMostraMensagem(QStringLiteral("Erro calculando dia de prestação de contas \rVerifique o dia da prestação de "
                                        "contas no contrato de Adm. "),
                         QStringLiteral("Erro !!"), 3);
        // The user has already been told the reason, so the plain abort is enough to unwind to the
        // entry point.
        throw ContaAbortada();
    }
    return d;
}

// The owner entries of one new account: its value split over the unit's owners.
void GravaPrestacoesContas(const clRegImovel &u, int tipoLancamento, int tplIsn, int ccoIsn, int numero,
                           const QDate &dataPrest, const QDate &data, Currency valor)
{
    try {
        // The percentages are only relative weights and need not add up to 100. Three owners of
        // equal percentage sharing 100.00 get 33.33 each, and the missing cent goes to the first,
        // who ends with 33.34.
        QVector<double> pesos;
        for (const clRegProp &p : u.Proprietarios)
            pesos << p.Percentual;
        const QVector<Currency> partes = fgRateiaValor(pesos, valor);
        Currency extra;
        // Only whether the extra commission is zero matters below; its amount is not written to
        // the entry.
        if (!fgCalculaComissaoExtra(u.IsnContratoAdm, numero, extra))
            throw ContaAbortada();
        for (std::size_t i = 0; i < u.Proprietarios.size(); ++i) {
            const clRegProp &p = u.Proprietarios[i];
            // Companies get no IRRF entry. The split was made before this test, so their part is
            // left out and not passed on: with 1000.00 split 60 to a person and 40 to a company,
            // only the 600.00 entry is written.
            if (tplIsn == tpl::Irrf && p.TipoPessoa == codes::tipo_pessoa::Juridica)
                continue;
            TRegLancamentoProprietario l;
            l.TipoLancamento = tipoLancamento;
            l.IsnProprietario = p.IsnPessoa;
            l.IsnTipoLancamento = tplIsn;
            l.IsnContratoAdm = u.IsnContratoAdm;
            l.PercentualComissao = u.PercentualComissao;
            l.ComissaoExtra = !extra.isZero();
            l.Quitacao = codes::quitacao::Aberta;
            l.Efetivado = u.AluguelGarantido;
            l.IsnImovel = u.IsnImovel;
            l.IsnContaOrigem = ccoIsn;
            l.DataPrestacao = dataPrest;
            l.Data = data;
            l.Historico = u.Endereco;
            // The shares follow the order of the owners, and the index still advances past a
            // skipped owner, so each one keeps the right share.
            l.Valor = partes[qsizetype(i)];
            if (!fgGravaLancamentoProprietario(l))
                throw ContaAbortada();
        }
    } catch (const std::exception &e) {
        // Every failure in this step, its own aborts included, leaves with the step's texts for
        // the entry point to report.
        throw EtapaFalhou(QStringLiteral("Erro Gravando Prestações de Contas "),
                          QStringLiteral("Erro Gravando Prestações de Contas"), e);
    }
}

// The IRRF account of a new rent account, valued when loaded, and its owners' entries.
void GravaContaIRRF(const Contrato &c, const clRegImovel &u, int ccoIsnAluguel, int numero, const QDate &dataPrest,
                    const QDate &data, Currency valor)
{
    try {
        int ccoIsn = 0;
        TRegNovaConta r;
        // The key of the new account comes back through this pointer and is needed for the owners'
        // entries below.
        r.IsnContaCriada = &ccoIsn;
        r.IsnContaIRRF = ccoIsnAluguel;
        r.PreContratada = true;
        r.Garantida = u.AluguelGarantido;
        r.DataInicioCorrecao = kInicioCorrecaoIrrf;
        // No original value is set on the record, because a derived account gets its value from
        // the account it is tied to, here the rent in IsnContaIRRF.
        r.TipoValor = codes::tipo_valor_conta::Derivado;
        r.Sigla = QStringLiteral("IRRF");
        r.Numero = numero;
        r.IsnContrato = c.isn;
        r.IsnContratoAdm = u.IsnContratoAdm;
        r.Situacao = kSituacaoContaAberta;
        r.DataLancamento = data;
        r.DataVencimento = data;
        r.Historico = u.Endereco;
        r.IsnImovel = u.IsnImovel;
        if (!fgNovaConta(codes::tipo_lancamento::Pagar, tpl::Irrf, c.titular, r))
            throw ContaAbortada();
        GravaPrestacoesContas(u, codes::tipo_lancamento::Pagar, tpl::Irrf, ccoIsn, numero, dataPrest, data, valor);
    } catch (const EtapaFalhou &) {
        // A failure of the owners' entries already carries its texts. Without this handler the
        // next one would catch it too and relabel it as a failure of the IRRF account.
        throw;
    } catch (const std::exception &e) {
        throw EtapaFalhou(QStringLiteral("Erro Gravando Conta de IRRF "), QStringLiteral("Erro Gravando Conta de IRRF"), e);
    }
}

// Creates the receivable for one unit and one instalment and returns its key. The amounts come as
// arguments, not from the instalment, because in a split the unit carries only its share. Failures
// are not wrapped in step texts, so the entry point reports them with its general ones.
int novaConta(const Contrato &c, const clRegImovel &u, const clRegParcela &p, const QString &sigla, int numero,
              bool preContratada, Currency valor, Currency desconto)
{
    int ccoIsn = 0;
    TRegNovaConta r;
    r.IsnContaCriada = &ccoIsn;
    r.PercentualComissao = c.percentualComissao;
    r.PreContratada = preContratada;
    r.Garantida = u.AluguelGarantido;
    r.PeriodicidadeCorrecao = c.periodicidade;
    r.IsnIndice = c.indice;
    r.DataInicioCorrecao = c.inicioCorrecao;
    r.TipoValor = p.ValorFixo ? codes::tipo_valor_conta::Fixo : codes::tipo_valor_conta::Indexado;
    r.Sigla = sigla.isEmpty() ? p.Sigla : sigla;
    r.Numero = numero;
    r.IsnContrato = c.isn;
    r.IsnContratoAdm = u.IsnContratoAdm;
    r.Situacao = kSituacaoContaAberta;
    r.DataLancamento = p.Data;
    r.DataVencimento = p.Data;
    r.ValorOriginal = valor;
    r.ValorDesconto = desconto;
    r.Historico = u.Endereco;
    r.IsnImovel = u.IsnImovel;
    // Anything but 2 counts as rent here, which holds because the entry point has already refused
    // types other than 2, 3 and 4.
    const int tplIsn = c.tipo == 2 ? tpl::ParcelaVenda : tpl::Aluguel;
    if (!fgNovaConta(codes::tipo_lancamento::Receber, tplIsn, c.titular, r))
        throw ContaAbortada();
    // The mark needs a second statement, as the key is known only once the account has been
    // created.
    if (p.Reparcelamento == 1)
        fgMarcaContaReparcelada(ccoIsn);
    return ccoIsn;
}

} // namespace

// A key that matches no account changes nothing, since an UPDATE without matching rows is not an
// error in SQL.
void fgMarcaContaReparcelada(int ccoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_TIP_REPAR = :pSim WHERE CCO_ISN = :pCcoIsn"));
    q->param(QStringLiteral("pSim")) = codes::chave_liga::Ligado;
    q->param(QStringLiteral("pCcoIsn")) = ccoIsn;
    q->execSql();
}

bool fgGeraContasContrato(int conIsn, const ListaParcelas &parcelas, bool todasUnidades, const QString &sigla,
                          const QDate &dataNumeracao)
{
    // Declared outside the try block so that it is still alive in the handlers, which report
    // through it.
    LogOnceGuard eventos;
    const QString textoLog = QStringLiteral(" erro financeiro linha 6947 .. ");
    const QString textoEvento = QStringLiteral("Erro Gravando Parcelas");
    try {
        // Lives inside the try block: on an exception its destructor runs before the handler, so
        // events written there come after the rollback.
        OwnedTransaction tx(DM_GER->DB);
        const Contrato c = leContrato(conIsn);
        if (c.tipo != 2 && c.tipo != 3 && c.tipo != 4)
            aborta(codes::tipo_evento::TipoContratoInvalido,
                   QStringLiteral("Tipo de Contrato (%1) Não é Válido").arg(c.tipo));
        const int tplIsn = c.tipo == 2 ? tpl::ParcelaVenda : tpl::Aluguel;
        std::vector<clRegImovel> unidades = leUnidades(c, todasUnidades, parcelas, dataNumeracao);

        for (std::size_t posicao = 0; posicao < parcelas.size(); ++posicao) {
            const clRegParcela &p = parcelas[posicao].Parcela;
            // A skipped instalment still occupies its position. With a first number of 5, the
            // instalment at position 2 gets number 7 even if the two before it were already
            // generated.
            if (p.Gerada)
                continue;
            if (todasUnidades) {
                // Without units there is nothing to split over, and unidades.back() below needs at
                // least one.
                if (unidades.empty())
                    continue;
                // Value and discount are split by separate weights. Units worth 600 and 400 with
                // discounts of 0 and 50 turn an instalment of 1000.00 less 50.00 into 600.00 less
                // 0.00 and 400.00 less 50.00.
                QVector<double> pesosValor, pesosDesconto;
                for (const clRegImovel &u : unidades) {
                    pesosValor << u.ValorUnidade.toDouble();
                    pesosDesconto << u.DescontoUnidade.toDouble();
                }
                const QVector<Currency> valores = fgRateiaValor(pesosValor, p.Valor);
                const QVector<Currency> descontos = fgRateiaValor(pesosDesconto, p.Desconto);
                // One statement date serves all units of the instalment, computed from the last
                // unit's day.
                const QDate dataPrest = dataPrestacao(unidades.back().DiaPrestacao, p.Data);
                for (std::size_t i = 0; i < unidades.size(); ++i) {
                    const clRegImovel &u = unidades[i];
                    const int numero = int(posicao) + u.NumeroParcela;
                    const Currency valor = valores[qsizetype(i)], desconto = descontos[qsizetype(i)];
                    const int ccoIsn = novaConta(c, u, p, sigla, numero, true, valor, desconto);
                    // Owners are credited with the net amount, whereas the account keeps value and
                    // discount apart.
                    GravaPrestacoesContas(u, codes::tipo_lancamento::Receber, tplIsn, ccoIsn, numero, dataPrest, p.Data,
                                          valor - desconto);
                    if (c.irrf)
                        GravaContaIRRF(c, u, ccoIsn, numero, dataPrest, p.Data, valor - desconto);
                }
                continue;
            }

            const auto u = std::find_if(unidades.begin(), unidades.end(),
                                        [&](const clRegImovel &x) { return x.IsnImovel == p.IsnImovel; });
            // This comes before the value test, so an unknown property ends the run even for an
            // instalment of zero.
            if (u == unidades.end())
                aborta(codes::tipo_evento::ImovelNaoEncontrado,
                       QStringLiteral("Imovel (%1) Não encontrado").arg(p.IsnImovel));
            // Skipped before the numbering moves, so an instalment without value leaves no gap.
            if (p.Valor <= Currency())
                continue;
            // Instalments due on the same day share a number. Starting at 8, due dates of 10/01,
            // 10/01 and 10/02 get 8, 8 and 9; the comparison is only with the previous instalment
            // of the unit, so the list should come in date order.
            if (u->DataUltimaParcela != kSemParcela && u->DataUltimaParcela != p.Data)
                ++u->NumeroParcela;
            u->DataUltimaParcela = p.Data;
            const QDate dataPrest = dataPrestacao(u->DiaPrestacao, p.Data);
            const int ccoIsn = novaConta(c, *u, p, sigla, u->NumeroParcela, p.PrestaContas, p.Valor, p.Desconto);
            if (p.IsnProcesso != 0) {
                PoolQuery q;
                q->sql(QStringLiteral("Update TAB_CCO Set PAJ_ISN = :Processo Where CCO_ISN = :Conta"));
                q->param(QStringLiteral("Processo")) = p.IsnProcesso;
                q->param(QStringLiteral("Conta")) = ccoIsn;
                q->execSql();
            }
            if (p.PrestaContas)
                GravaPrestacoesContas(*u, codes::tipo_lancamento::Receber, tplIsn, ccoIsn, u->NumeroParcela, dataPrest,
                                      p.Data, p.Valor - p.Desconto);
            if (c.irrf)
                GravaContaIRRF(c, *u, ccoIsn, u->NumeroParcela, dataPrest, p.Data, p.Valor - p.Desconto);
        }

        // Only units with guaranteed rent for a limited number of months take part.
        for (const clRegImovel &u : unidades) {
            if (!u.AluguelGarantido || u.GarantiaIlimitada)
                continue;
            // Applying comes before removing, and a failure of the first call skips the second.
            if (!fgCalculaGarantias(kGarantiaAplica, conIsn, u.IsnImovel, u.MesesGarantia)
                || !fgCalculaGarantias(kGarantiaRetira, conIsn, u.IsnImovel, u.MesesGarantia))
                throw ContaAbortada();
        }
        // The last step inside the try block; leaving earlier by an exception means no commit.
        tx.commit();
        return true;
    } catch (const ContaAbortadaComEvento &e) {
        // The named event is written first and the general report follows. This handler must
        // precede the one for std::exception, which would also match.
        e.registraEvento();
        eventos.falha(textoLog, textoEvento, e);
        return false;
    } catch (const EtapaFalhou &e) {
        // The transaction is rolled back: the step's report, then the generator's line.
        eventos.falha(e.textoLog, e.textoEvento, e);
        eventos.falha(textoLog, textoEvento, ContaAbortada());
        return false;
    } catch (const std::exception &e) {
        eventos.falha(textoLog, textoEvento, e);
        return false;
    }
}
