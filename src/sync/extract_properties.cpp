#include "sync/extract_properties.h"

#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_operations.h"
#include "core/services/codes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/query.h"
#include "sync/registry_names.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace {

const QString kInicio = QStringLiteral("********* Atualizando imóveis ************");

const QString kCabecalho = QStringLiteral("Situacao:texto;Valor_aluguel:decimal;Area:decimal;UF:texto;cidade:texto;Logradouro:texto;Bairro:texto;Zona:texto;Tipo:texto;reserva:texto;Finalidade:texto;tipo_pgto_iptu:texto;data_reajuste:data;AnoReajuste:numerico;MesAnoReajuste:texto");

// An available property is listed while its purpose is this one, even under a current
// contract; with any other purpose only while it has no current contract.
constexpr int kFinalidadeListadaDisponivel = 4;
// The kinds of administration contract (CTA_TIP_CON) whose available properties are listed.
constexpr int kContratoAdmDisponibilidade1 = 0;
constexpr int kContratoAdmDisponibilidade2 = 2;

// Whole properties, not suspended, that are rented, to be inspected, not contracted or
// returned; available ones under an administration contract of the listed kinds (by
// purpose, or without a current contract); and any in an active participation. The order
// puts empty values first on every engine, as the agency's server does.
const QString kConsulta = QStringLiteral(
    "SELECT IMO.*, TIM.TIM_DES, TIM.TIM_DES_ABR, LGR.LOG_DES_TIP, FIN.FIN_DES, FIL.FIL_NOM "
    "FROM TAB_IMO IMO "
    "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN) "
    "LEFT JOIN TAB_LOG LGR ON (LGR.LOG_ISN = IMO.LOG_ISN) "
    "LEFT JOIN TAB_FIN FIN ON (FIN.FIN_ISN = IMO.FIN_ISN) "
    "LEFT JOIN TAB_FIL FIL ON (FIL.FIL_ISN = IMO.FIL_ISN) "
    "WHERE IMO.IMO_TIP = :pInteiro AND IMO.IMO_TIP_SUS = :pNaoSuspenso AND ("
    "IMO.IMO_STA IN (:pAlugado, :pAVistoriar, :pNaoContratado, :pDevolvido) "
    "OR (IMO.IMO_STA = :pDisponivel AND IMO.FIN_ISN = :pFinalidade "
    "AND IMO.CTA_ISN IN (SELECT CTA.CTA_ISN FROM TAB_CTA CTA WHERE CTA.CTA_TIP_CON IN (:pTipoCta1, :pTipoCta2))) "
    "OR (IMO.IMO_STA = :pDisponivel AND IMO.CON_ISN IS NULL "
    "AND IMO.CTA_ISN IN (SELECT CTA.CTA_ISN FROM TAB_CTA CTA WHERE CTA.CTA_TIP_CON IN (:pTipoCta1, :pTipoCta2))) "
    "OR IMO.IMO_ISN IN (SELECT PTA.IMO_ISN FROM TAB_PTA PTA WHERE PTA.PTA_STA = :pParticipacaoAtiva)) "
    "ORDER BY CASE WHEN IMO.IMO_DES_LOG IS NULL THEN 0 ELSE 1 END, IMO.IMO_DES_LOG, "
    "CASE WHEN TIM.TIM_DES IS NULL THEN 0 ELSE 1 END, TIM.TIM_DES, "
    "CASE WHEN IMO.IMO_NUM_END IS NULL THEN 0 ELSE 1 END, IMO.IMO_NUM_END, "
    "CASE WHEN IMO.IMO_DES_COM IS NULL THEN 0 ELSE 1 END, IMO.IMO_DES_COM, IMO.IMO_ISN");

// The property node of the query's current row.
void carregaImovel(clImovel &imovel, const Query &q)
{
    auto texto = [&q](const char *coluna) { return q.field(QLatin1String(coluna)).asString(); };
    auto inteiro = [&q](const char *coluna) { return q.field(QLatin1String(coluna)).asInteger(); };
    auto dinheiro = [&q](const char *coluna) { return q.field(QLatin1String(coluna)).asCurrency(); };

    imovel.Isn = inteiro("IMO_ISN");
    imovel.Tipo = inteiro("TIM_ISN");
    imovel.Status = inteiro("IMO_STA");
    imovel.Suspenso = inteiro("IMO_TIP_SUS");
    imovel.Finalidade = inteiro("FIN_ISN");
    imovel.ValorVenda = dinheiro("IMO_VAL_VEN");
    imovel.ValorAluguel = dinheiro("IMO_VAL_ALU");
    imovel.ValorCondominio = dinheiro("IMO_VAL_CDM");
    imovel.Area = dinheiro("IMO_VAL_ARE");
    imovel.Logradouro = texto("IMO_DES_LOG");
    imovel.TipoLogradouro = texto("LOG_DES_TIP");
    imovel.Numero = texto("IMO_NUM_END");
    imovel.Complemento = texto("IMO_DES_COM");
    imovel.TipoImovel = texto("TIM_DES");
    imovel.TipoImovelAbreviado = texto("TIM_DES_ABR");
    imovel.Bairro = texto("IMO_DES_BAI");
    imovel.ContratoAdm = inteiro("CTA_ISN");
    imovel.Contrato = inteiro("CON_ISN");
    imovel.CodigoEspecial = texto("IMO_COD_ESP");
    imovel.Filial = inteiro("FIL_ISN");
    imovel.NomeFilial = texto("FIL_NOM");
}

// What the lines ask of every property, read for the whole run when the query opens: the
// current rents, the next adjustments, the reserved properties and the registries' names.
struct DadosImoveis
{
    QHash<int, Currency> alugueis;
    QHash<int, QDateTime> reajustes;
    QHash<int, QString> reajustesSemData;   // properties whose next adjustment has no date
    QSet<int> reservados;
    NomesCadastro nomes;
    int linhas = 0;   // rows of the extract's statement, counted while the keys are read

    // `q`: the extract's statement, set and open on a query of its own, read here for the
    // keys only.
    void carrega(Query &q)
    {
        QVector<int> chaves;
        const int chave = q.fieldIndex(QStringLiteral("IMO_ISN"));
        for (q.first(); !q.eof(); q.next())
            chaves << q.field(chave).asInteger();
        linhas = int(chaves.size());
        const QDate hoje = fgPegaDataServidor();
        alugueis = fgCalculaAlugueisAtuais(chaves, true, hoje);
        reajustes = fgCalculaProximosReajustesImoveis(hoje.startOfDay(), &reajustesSemData);
        reservados = fgImoveisComReservaValida(fgMomentoReserva());
    }
};

ExtractLine linhaImovel(const Query &q, DadosImoveis &dados)
{
    clImovel imovel;
    carregaImovel(imovel, q);
    imovel.Reservado = dados.reservados.contains(imovel.Isn);

    if (const auto semData = dados.reajustesSemData.constFind(imovel.Isn); semData != dados.reajustesSemData.cend())
        throw std::runtime_error(semData->toStdString());
    const QDateTime reajuste = dados.reajustes.value(imovel.Isn, zeroDateTime());
    const bool temReajuste = reajuste > zeroDateTime();

    const int locIsn = q.field(QStringLiteral("LOC_ISN")).asInteger();

    const QStringList colunas = {
        fgTextoStatusImovel(imovel.Status),
        extract::amount(dados.alugueis.value(imovel.Isn)),
        fgFormataAreaExtrato(imovel.Area),
        // The property's own locality, as the people extract gives a person's.
        dados.nomes.siglaEstado(locIsn),
        dados.nomes.localidade(locIsn),
        imovel.Logradouro,
        imovel.Bairro,
        dados.nomes.zona(q.field(QStringLiteral("BAI_ISN")).asInteger()),
        imovel.TipoImovel,
        imovel.Reservado ? QStringLiteral("RESERVADO") : QStringLiteral("NRESERVADO"),
        // The purpose's text, as the query joins it (empty without one).
        q.field(QStringLiteral("FIN_DES")).asString(),
        q.field(QStringLiteral("IMO_TIP_IPTU_PGTO")).asInteger() == codes::chave_liga::Ligado
            ? QStringLiteral("IPTUPAGOADM")
            : QStringLiteral("IPTUNPAGOADM"),
        temReajuste ? extract::date(reajuste) : QString(),
        temReajuste ? extract::year(reajuste) : QString(),
        temReajuste ? extract::monthYear(reajuste) : QString(),
    };
    return ExtractLine::write(colunas, QStringLiteral(" imovel ") + extract::zeroPadded(imovel.Isn, 6)
                                                       + QStringLiteral(" inserido"));
}

} // namespace

QString fgFormataAreaExtrato(Currency area)
{
    QString texto = area.toPlain(4);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto == QStringLiteral("-0") ? QStringLiteral("0") : texto;
}

ExtractDefinition fgDefinicaoExtratoImoveis()
{
    using namespace codes;
    ExtractDefinition d;
    d.startLine = kInicio;
    d.header = kCabecalho;
    d.logBeforeLine = true;
    d.keyColumn = QStringLiteral("IMO_ISN");
    auto dados = std::make_shared<DadosImoveis>();   // lives as long as this run's definition
    const auto prepara = [](Query &q) {
        q.sql(kConsulta);
        q.param(QStringLiteral("pInteiro")) = tipo_imovel::Inteiro;
        q.param(QStringLiteral("pNaoSuspenso")) = imovel_suspenso::NaoSuspenso;
        q.param(QStringLiteral("pAlugado")) = imovel_sta::Alugado;
        q.param(QStringLiteral("pAVistoriar")) = imovel_sta::AVistoriar;
        q.param(QStringLiteral("pNaoContratado")) = imovel_sta::NaoContratado;
        q.param(QStringLiteral("pDevolvido")) = imovel_sta::DevolvidoAVistoriar;
        q.param(QStringLiteral("pDisponivel")) = imovel_sta::Disponivel;
        q.param(QStringLiteral("pFinalidade")) = kFinalidadeListadaDisponivel;
        q.param(QStringLiteral("pTipoCta1")) = kContratoAdmDisponibilidade1;
        q.param(QStringLiteral("pTipoCta2")) = kContratoAdmDisponibilidade2;
        q.param(QStringLiteral("pParticipacaoAtiva")) = participacao_sta::Ativa;
    };
    d.openQuery = [dados, prepara](Query &q) {
        // The keys first, read forward on a statement of their own: the lines then come
        // from the extract's query as it reads its rows.
        {
            PoolQuery chaves;
            chaves->setForwardOnly(true);
            const auto devolve = qScopeGuard([&chaves] {
                chaves->close();
                chaves->setForwardOnly(false);
            });
            prepara(*chaves);
            chaves->open();
            dados->carrega(*chaves);
        }
        prepara(q);
        q.open();
    };
    // The keys' read has counted the rows: no statement of its own for the count.
    d.rowCount = [dados] { return dados->linhas; };
    d.buildLine = [dados](const Query &q) { return linhaImovel(q, *dados); };
    d.reportFailure = [](const QString &erro, const Query &) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando dados de imóveis .. ") + erro);
        fgMostraMensagem(QStringLiteral("Erro gravando dados de imóveis ") + erro, QStringLiteral("Erro !!"), 4);
    };
    return d;
}

void fgRegistraExtratoImoveis()
{
    fgRegistraExtrato(mdImoveis, &fgDefinicaoExtratoImoveis);
}
