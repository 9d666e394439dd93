/*
 * Turns search rows into property objects, filters them and builds the groups below a property
 * node. For a row, fgPreencheImovel copies the columns, then FiltroArvoreImoveis::Mantem adds the
 * reservation flag and next adjustment and decides whether the row stays; fgApresentaNoImovel
 * relies on that flag for the icon. fgAtualizaGruposImovel later runs one query per group from the
 * contract and property numbers held in the node's object. Nodes own their objects through
 * ObjetoDoNo, so pointers read from the tree are borrowed and end with their node.
 */
#include "properties/tree/result_tree.h"

#include "core/contracts/contract_dates.h"
#include "core/contracts/lookups_contracts.h"
#include "core/nodes/node_classes.h"
#include "core/nodes/node_operations.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "people/handover/people_tools.h"
#include "platform/db/dataset.h"
#include "properties/images/shared_images.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>

namespace {

// What a node owns: its object, freed with the node.
class ObjetoDoNo : public ItemObject
{
public:
    explicit ObjetoDoNo(std::unique_ptr<clPai> o) : objeto(std::move(o)) {}
    std::unique_ptr<clPai> objeto;
};

// Converts a column value to Currency without passing through double where it can. A null, or text
// that Currency::parse rejects, gives a default Currency, so a bad value doesn't stop the row from
// loading.
Currency moeda(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (v.isNull())
        return Currency();
    // The engine's exact text when it gives one (a NUMERIC column), else its nearest value.
    if (v.metaType() == QMetaType::fromType<QString>())
        return Currency::parse(v.toString()).value_or(Currency());
    // Reached by values that are neither Currency, null nor text, such as a floating-point column;
    // only these go through double.
    return Currency::fromDouble(v.toDouble());
}

// A null column converts to 0, so a property without a contract gets Contrato 0, which Mantem's
// "<= 0" tests treat as having none.
int inteiro(const DataSet &d, const char *campo)
{
    return d.value(QString::fromLatin1(campo)).toInt();
}

QString texto(const DataSet &d, const char *campo)
{
    return d.text(QString::fromLatin1(campo));
}

QIcon icone(int indice)
{
    // Without the image module the nodes get an empty icon instead of a null pointer access.
    return DMImagens ? DMImagens->mglIcones.icone(indice) : QIcon();
}

// Both ends are included and an invalid date leaves its end open. With a start of 1 March and no
// end, 1 March passes and 28 February doesn't.
bool entre(const QDate &data, const QDate &inicio, const QDate &fim)
{
    if (inicio.isValid() && data < inicio)
        return false;
    if (fim.isValid() && data > fim)
        return false;
    return true;
}

// The groups the property node has now, by caption.
QHash<QString, QTreeWidgetItem *> VerificaGruposExistentes(QTreeWidgetItem *noImovel)
{
    QHash<QString, QTreeWidgetItem *> grupos;
    // The caption is the key by which a group is found again, so it must be the same text that
    // atualizaGrupo writes. If two children shared a caption, the later one would replace the
    // earlier in the hash.
    for (int i = 0; i < noImovel->childCount(); ++i)
        grupos.insert(noImovel->child(i)->text(0), noImovel->child(i));
    return grupos;
}

// A group refreshed from its query: nothing when the query finds no row; otherwise the
// existing group emptied (its objects freed) or a new one appended, then one child per row.
void atualizaGrupo(QTreeWidgetItem *noImovel, QHash<QString, QTreeWidgetItem *> &existentes, const QString &titulo,
                   int iconeGrupo, Query &q, const std::function<std::unique_ptr<clPai>(const Query &)> &objeto,
                   const std::function<QString(const Query &)> &legenda = {})
{
    // The query must arrive open on its first row: this test decides whether the group is touched
    // at all, and the loop below starts from the current row.
    if (q.eof())
        return;
    QTreeWidgetItem *grupo = existentes.value(titulo);
    // The group node itself is kept and only its children go, so it holds its position below the
    // property. The count is tested first because an empty group has no child 0 to pass.
    if (grupo) {
        if (grupo->childCount() > 0)
            fgLiberaNosArvore(grupo->child(0));
    } else {
        // Building the item with its parent appends it, so new groups appear in the order in which
        // the caller runs its queries.
        grupo = new QTreeWidgetItem(noImovel);
        grupo->setText(0, titulo);
        grupo->setIcon(0, icone(iconeGrupo));
        existentes.insert(titulo, grupo);
    }
    for (; !q.eof(); q.next()) {
        // One of the two callbacks must be set: objeto builds nodes that carry an object, legenda
        // gives plain captions. With objeto empty, legenda is called for each row, and calling an
        // empty std::function throws.
        std::unique_ptr<clPai> o = objeto ? objeto(q) : nullptr;
        if (objeto && !o)
            continue;   // a row its loader refused
        auto *filho = new QTreeWidgetItem(grupo);
        filho->setIcon(0, icone(gIndicesImagens.Item));
        if (o) {
            QString descricao;
            // The caption is taken before the object is moved into the node, because o is null
            // afterwards.
            o->PegaDescricao(descricao);
            filho->setText(0, descricao);
            fgPenduraObjetoNo(filho, std::move(o));
        } else {
            filho->setText(0, legenda(q));
        }
    }
}

// Builds a person from the current row, so each query passed with it must select PES_ISN, PES_NOM
// and PES_NUM_CPF_CGC under those names. Tipo comes from the length of the trimmed document: 14
// characters give 1; 11, or an empty one, give 0.
std::unique_ptr<clPai> pessoa(const Query &q)
{
    auto p = std::make_unique<clPessoa>();
    p->Isn = q.field(QStringLiteral("PES_ISN")).asInteger();
    p->Descricao = q.field(QStringLiteral("PES_NOM")).asString();
    p->Nome = p->Descricao;
    p->CpfCnpj = q.field(QStringLiteral("PES_NUM_CPF_CGC")).asString();
    const int tamanho = p->CpfCnpj.trimmed().size();
    p->Tipo = tamanho == 14 ? 1 : 0;
    return p;
}

// Reopens a shared query with a new statement and one integer parameter. The old result and
// parameters are dropped first, since the next statement uses other parameter names. A null value
// is bound as 0.
void abre(Query &q, const QString &sql, const QString &parametro, const QVariant &valor)
{
    q.close();
    q.clearParams();
    q.sql(sql);
    q.param(parametro) = valor.toInt();
    q.open();
}

} // namespace

void fgPenduraObjetoNo(QTreeWidgetItem *no, std::unique_ptr<clPai> objeto)
{
    // The raw pointer is taken before the move, which leaves objeto null. The node then holds two
    // things: the ObjetoDoNo that frees the object, and the plain pointer that fgObjetoNo reads.
    // Setting one without the other would leak the object or hide it.
    clPai *o = objeto.get();
    fgPenduraObjeto(no, new ObjetoDoNo(std::move(objeto)));
    fgDefineObjetoNo(no, o);
}

clImovel *fgImovelNo(const QTreeWidgetItem *no)
{
    // The cast gives nullptr for an object of another class, which is how a person or contract
    // node is told from a property node.
    return dynamic_cast<clImovel *>(fgObjetoNo(no));
}

// The list borrows its pointers from the nodes: it must not outlive them, and the caller must not
// delete its entries. A null tree gives an empty list.
QList<clImovel *> fgImoveisArvore(const QTreeWidget *arvore)
{
    QList<clImovel *> imoveis;
    if (!arvore)
        return imoveis;
    for (int i = 0; i < arvore->topLevelItemCount(); ++i)
        if (clImovel *imovel = fgImovelNo(arvore->topLevelItem(i)))
            imoveis << imovel;
    return imoveis;
}

// Columns are read by name, so the search statement must return each of them under exactly these
// names. Reservado and ProximoReajuste aren't set here; Mantem fills them afterwards.
void fgPreencheImovel(clImovel &imovel, const DataSet &d)
{
    imovel.Isn = inteiro(d, "IMO_ISN");
    imovel.Tipo = inteiro(d, "TIM_ISN");
    imovel.TipoImovel = texto(d, "TIM_DES");
    imovel.TipoImovelAbreviado = texto(d, "TIM_DES_ABR");
    imovel.Logradouro = texto(d, "IMO_DES_LOG");
    imovel.TipoLogradouro = texto(d, "LOG_DES_TIP");
    imovel.Numero = texto(d, "IMO_NUM_END");
    imovel.Complemento = texto(d, "IMO_DES_COM");
    imovel.Bairro = texto(d, "IMO_DES_BAI");
    imovel.Status = inteiro(d, "IMO_STA");
    imovel.Suspenso = inteiro(d, "IMO_TIP_SUS");
    imovel.ContratoAdm = inteiro(d, "CTA_ISN");
    imovel.Contrato = inteiro(d, "CON_ISN");
    imovel.Finalidade = inteiro(d, "FIN_ISN");
    imovel.IptuPagoAdm = inteiro(d, "IMO_TIP_IPTU_PGTO");
    imovel.IptuRepasse = inteiro(d, "IMO_TIP_IPTU_REP");
    imovel.InscricaoIptu = texto(d, "InscIPTU");
    imovel.CodigoEspecial = texto(d, "IMO_COD_ESP");
    imovel.ValorAluguel = moeda(d.value(QStringLiteral("IMO_VAL_ALU")));
    imovel.ValorCondominio = moeda(d.value(QStringLiteral("IMO_VAL_CDM")));
    imovel.ValorVenda = moeda(d.value(QStringLiteral("IMO_VAL_VEN")));
    // The area goes through moeda as the prices do, which keeps the exact decimals of the column.
    imovel.Area = moeda(d.value(QStringLiteral("IMO_VAL_ARE")));
    imovel.BairroIsn = inteiro(d, "BAI_ISN");
    imovel.Localidade = inteiro(d, "LOC_ISN");
    imovel.Condominio = inteiro(d, "CDM_ISN");
    imovel.Filial = inteiro(d, "FIL_ISN");
    imovel.NomeFilial = texto(d, "FIL_NOM");
    imovel.Destaque = inteiro(d, "IMO_TIP_DEST");
    imovel.DestaquePrimeiraPagina = inteiro(d, "IMO_TIP_DEST_PRIM_PAG");
    imovel.DestaqueZap = inteiro(d, "IMO_TIP_DEST_ZAP");
    imovel.DestaqueVivaReal = inteiro(d, "IMO_TIP_DEST_VREAL");
    imovel.DestaquePovo = inteiro(d, "IMO_TIP_DEST_POVO");
    imovel.DestaquePrimeiraPaginaBfa = inteiro(d, "IMO_TIP_DEST_PRIM_PAG_BFA");
    imovel.EstagioObra = inteiro(d, "DTE_ISN");
    imovel.TextoDestaque = texto(d, "IMO_DES_TXT_DEST");
    imovel.TextoDestaque2 = texto(d, "IMO_DES_TXT_DEST_2");
    imovel.UsaTextoDetalhe = inteiro(d, "IMO_TIP_USAR_TXT_DET");
    imovel.TextoDetalhe = texto(d, "IMO_DES_TXT_DET");
    imovel.TextoDetalhe2 = texto(d, "IMO_DES_TXT_DET_2");
    imovel.LogradouroDireita1 = texto(d, "IMO_DES_LOG_DIR_1");
    imovel.LogradouroDireita2 = texto(d, "IMO_DES_LOG_DIR_2");
    imovel.LogradouroEsquerda1 = texto(d, "IMO_DES_LOG_ESQ_1");
    imovel.LogradouroEsquerda2 = texto(d, "IMO_DES_LOG_ESQ_2");
    imovel.LogradouroTras = texto(d, "IMO_DES_LOG_TRAS");
    imovel.Referencia1 = texto(d, "IMO_DES_REF_1");
    imovel.Referencia2 = texto(d, "IMO_DES_REF_2");
}

// Loads the lookups that Mantem consults, each once for the whole result instead of once per row.
// The conditions here must match those in Mantem: a filter tested there without its lookup loaded
// here would find an empty container and judge each row by the default value.
FiltroArvoreImoveis::FiltroArvoreImoveis(const FiltrosArvoreImoveis &filtros) : m_filtros(filtros)
{
    const bool periodoReajuste = filtros.inicioReajuste.isValid() && filtros.fimReajuste.isValid();
    // Next adjustments are calculated from the start of the period when both dates are given, else
    // from today's server date. A period of 1 to 31 March gives 1 March at 00:00; a start without
    // an end is ignored.
    m_dataReajuste = periodoReajuste ? QDateTime(filtros.inicioReajuste, QTime(0, 0))
                                     : QDateTime(fgPegaDataServidor(), QTime(0, 0));
    m_reajustes = fgCalculaProximosReajustesImoveis(m_dataReajuste);
    if (filtros.fimContrato1.isValid() || filtros.fimContrato2.isValid())
        m_finsContrato = fgPegaDatasFimContratosImoveis();
    if (filtros.somenteARenovar)
        m_aVencer = fgContratosAVencer();
    if (filtros.diasDesocupacao >= 0)
        m_diasDesocupacao = fgCalculaDiasDesocupacaoImoveis();
    // Read whatever the filters are, because Mantem sets the reserved flag on each property it
    // sees.
    m_reservados = fgImoveisComReservaValida(fgMomentoReserva());
}

bool FiltroArvoreImoveis::Mantem(clImovel &imovel) const
{
    // Both values are set before the first test, so the object carries them even when the property
    // is then rejected. The filters below add up: failing one is enough to drop the row.
    imovel.Reservado = m_reservados.contains(imovel.Isn);
    imovel.ProximoReajuste = m_reajustes.value(imovel.Isn, zeroDateTime());
    if (m_filtros.inicioReajuste.isValid() && m_filtros.fimReajuste.isValid()) {
        // An adjustment belongs to a contract, so a property without one can't match the period.
        // The period includes both ends: with 1 to 31 March, 31 March stays and 1 April goes.
        if (imovel.Contrato <= 0)
            return false;
        const QDate proximo = imovel.ProximoReajuste.date();
        if (proximo < m_filtros.inicioReajuste || proximo > m_filtros.fimReajuste)
            return false;
    }
    if (m_filtros.fimContrato1.isValid() || m_filtros.fimContrato2.isValid()) {
        if (imovel.Contrato <= 0)
            return false;
        const QDate fim = m_finsContrato.value(imovel.Isn, zeroDateTime()).date();
        // Unlike the adjustment period, one date alone is enough here, since entre leaves an
        // invalid end open.
        if (!entre(fim, m_filtros.fimContrato1, m_filtros.fimContrato2))
            return false;
    }
    // This set is looked up by contract number, while the other lookups use the property's number.
    if (m_filtros.somenteARenovar && !m_aVencer.contains(imovel.Contrato))
        return false;
    // A property absent from the lookup counts as 0 days. With a limit of 30, exactly 30.0 days
    // stays and 29.5 goes; a limit of 0 keeps the absent ones too.
    if (m_filtros.diasDesocupacao >= 0 && m_diasDesocupacao.value(imovel.Isn, 0.0) < m_filtros.diasDesocupacao)
        return false;
    return true;
}

// Call it after Mantem, which sets the Reservado flag that picks the icon here.
void fgApresentaNoImovel(QTreeWidgetItem *no, clImovel &imovel)
{
    QString descricao;
    imovel.PegaDescricao(descricao);
    no->setText(0, descricao);
    no->setIcon(0, icone(imovel.Reservado ? gIndicesImagens.ImovelReservado : gIndicesImagens.Imovel));
}

// Runs the group queries one after another on a single pooled query, so each group must be filled
// before the next statement is opened. A group that first gets rows on a later call is appended
// after those already there. If a statement fails, the groups handled before it stay refreshed.
void fgAtualizaGruposImovel(QTreeWidgetItem *noImovel)
{
    clImovel *imovel = fgImovelNo(noImovel);
    if (!imovel)
        return;
    namespace g = grupos_imovel;
    QHash<QString, QTreeWidgetItem *> existentes = VerificaGruposExistentes(noImovel);
    PoolQuery q;

    abre(*q,
         QStringLiteral("SELECT PCT.PES_ISN, PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_PCT PCT "
                        "INNER JOIN TAB_PES PES ON (PES.PES_ISN = PCT.PES_ISN) "
                        "WHERE PCT.CTA_ISN = :pCtaIsn ORDER BY PES.PES_NOM"),
         QStringLiteral("pCtaIsn"), imovel->ContratoAdm);
    atualizaGrupo(noImovel, existentes, g::Proprietarios, gIndicesImagens.Pessoa, *q, pessoa);

    // Opens the people of the property's contract, provided the contract is of the given kind. It
    // has two parameters, so abre can't serve. somenteAtuais adds the CLC_DAT_REN IS NULL
    // condition: tenants with that date filled in are left out, while buyers are listed regardless
    // of it.
    const auto partes = [&](int natureza, bool somenteAtuais) {
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("SELECT CLC.PES_ISN, PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_CLC CLC "
                              "INNER JOIN TAB_CON CON ON (CON.CON_ISN = CLC.CON_ISN) "
                              "INNER JOIN TAB_PES PES ON (PES.PES_ISN = CLC.PES_ISN) "
                              "WHERE CLC.CON_ISN = :pConIsn AND CON.TCN_ISN = :pNatureza")
               + (somenteAtuais ? QStringLiteral(" AND CLC.CLC_DAT_REN IS NULL") : QString())
               + QStringLiteral(" ORDER BY PES.PES_NOM"));
        q->param(QStringLiteral("pConIsn")) = imovel->Contrato;
        q->param(QStringLiteral("pNatureza")) = natureza;
        q->open();
    };
    partes(codes::natureza_contrato::Locacao, true);
    atualizaGrupo(noImovel, existentes, g::Inquilinos, gIndicesImagens.Pessoa, *q, pessoa);
    partes(codes::natureza_contrato::Venda, false);
    atualizaGrupo(noImovel, existentes, g::Compradores, gIndicesImagens.Pessoa, *q, pessoa);

    abre(*q,
         QStringLiteral("SELECT FIA.PES_ISN, PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_FIA FIA "
                        "INNER JOIN TAB_PES PES ON (PES.PES_ISN = FIA.PES_ISN) "
                        "WHERE FIA.CON_ISN = :pConIsn ORDER BY PES.PES_NOM"),
         QStringLiteral("pConIsn"), imovel->Contrato);
    atualizaGrupo(noImovel, existentes, g::Fiadores, gIndicesImagens.Pessoa, *q, pessoa);

    abre(*q,
         QStringLiteral("SELECT CON_ISN, CON_NOM, CON_STA, CON_DAT_PRO, CON_DAT_APR, TCN_ISN FROM TAB_CON "
                        "WHERE CON_ISN = :pConIsn"),
         QStringLiteral("pConIsn"), imovel->Contrato);
    // TCN_ISN isn't filtered here but kept in Tipo, so code that reads the node can tell the
    // contract's kind.
    atualizaGrupo(noImovel, existentes, g::ContratoLocacao, gIndicesImagens.Contrato, *q, [](const Query &r) {
        auto c = std::make_unique<clContrato>();
        c->Isn = r.field(QStringLiteral("CON_ISN")).asInteger();
        c->Descricao = r.field(QStringLiteral("CON_NOM")).asString();
        c->Tipo = r.field(QStringLiteral("TCN_ISN")).asInteger();
        c->Status = r.field(QStringLiteral("CON_STA")).asInteger();
        c->DataProposta = r.field(QStringLiteral("CON_DAT_PRO")).asDateTime();
        c->DataAprovacao = r.field(QStringLiteral("CON_DAT_APR")).asDateTime();
        return std::unique_ptr<clPai>(std::move(c));
    });

    // Shared by two groups: the administration contract reads its number, text, state and type,
    // and the advertising group further down reads CTA_TIP_ANU_ALU. The left join keeps a contract
    // whose state has no row in TAB_SCN.
    const QString sqlContratoAdm =
        QStringLiteral("SELECT CTA.CTA_ISN, CTA.CTA_DES, CTA.CTA_STA, CTA.CTA_TIP_CON, CTA.CTA_TIP_ANU_ALU, SCN.SCN_NOM "
                       "FROM TAB_CTA CTA LEFT JOIN TAB_SCN SCN ON (SCN.SCN_ISN = CTA.CTA_STA) "
                       "WHERE CTA.CTA_ISN = :pCtaIsn");
    abre(*q, sqlContratoAdm, QStringLiteral("pCtaIsn"), imovel->ContratoAdm);
    atualizaGrupo(noImovel, existentes, g::ContratoAdministracao, gIndicesImagens.Contrato, *q, [](const Query &r) {
        auto c = std::make_unique<clContratoAd>();
        c->Isn = r.field(QStringLiteral("CTA_ISN")).asInteger();
        c->Descricao = r.field(QStringLiteral("CTA_DES")).asString();
        c->Status = r.field(QStringLiteral("CTA_STA")).asInteger();
        c->Tipo = r.field(QStringLiteral("CTA_TIP_CON")).asInteger();
        return std::unique_ptr<clPai>(std::move(c));
    });

    // The branch comes from the property's row, not from the key's. The left joins keep a key
    // whose situation or branch is missing.
    abre(*q,
         QStringLiteral("SELECT CHV.CHV_ISN, CHV.STC_ISN, STC.STC_DES, IMO.FIL_ISN, FIL.FIL_NOM FROM TAB_CHV CHV "
                        "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = CHV.IMO_ISN) "
                        "LEFT JOIN TAB_STC STC ON (STC.STC_ISN = CHV.STC_ISN) "
                        "LEFT JOIN TAB_FIL FIL ON (FIL.FIL_ISN = IMO.FIL_ISN) "
                        "WHERE CHV.IMO_ISN = :pImoIsn ORDER BY CHV.CHV_ISN"),
         QStringLiteral("pImoIsn"), imovel->Isn);
    atualizaGrupo(noImovel, existentes, g::Chaves, gIndicesImagens.Chaves, *q, [imovel](const Query &r) {
        auto c = std::make_unique<clChave>();
        c->Isn = r.field(QStringLiteral("CHV_ISN")).asInteger();
        c->Imovel = imovel->Isn;
        c->Situacao = r.field(QStringLiteral("STC_ISN")).asInteger();
        c->Filial = r.field(QStringLiteral("FIL_ISN")).asInteger();
        c->NomeFilial = r.field(QStringLiteral("FIL_NOM")).asString();
        return std::unique_ptr<clPai>(std::move(c));
    });

    if (gPr2TipIndRspAnuEmImo) {
        abre(*q, sqlContratoAdm, QStringLiteral("pCtaIsn"), imovel->ContratoAdm);
        // With an empty objeto these nodes carry a caption and no object, so fgImovelNo returns
        // nullptr for them. CTA_TIP_ANU_ALU 1 gives "da Imobiliária "; other values give "do
        // Proprietário".
        atualizaGrupo(noImovel, existentes, g::CustoAnuncio, gIndicesImagens.Contrato, *q, {}, [](const Query &r) {
            return r.field(QStringLiteral("CTA_TIP_ANU_ALU")).asInteger() == 1 ? QStringLiteral("da Imobiliária ")
                                                                               : QStringLiteral("do Proprietário");
        });
    }

    // The flag stored in the object decides, not a fresh look at the reservations. While it is
    // false the statement isn't run and an existing group stays as it was.
    if (imovel->Reservado) {
        q->close();
        q->clearParams();
        // DISTINCT keeps a reservation to one line even if TAB_IMR links it to the property more
        // than once. NOME comes from TAB_CLP when CLP_ISN is filled in, else from TAB_PES.
        q->sql(QStringLiteral(
            "SELECT DISTINCT RES.RES_ISN, RES.PES_ISN, RES.CLP_ISN, RES.PES_ISN_COR, RES.RES_DAT_REG, RES.RES_DAT_VAL, "
            "RES.RES_STA, RES.RES_TIP, "
            "CASE WHEN RES.CLP_ISN IS NOT NULL THEN CLP.CLP_NOM ELSE PES.PES_NOM END AS NOME, "
            "COR.PES_NOM AS CORRETOR "
            "FROM TAB_RES RES "
            "INNER JOIN TAB_IMR IMR ON (IMR.RES_ISN = RES.RES_ISN) "
            "LEFT JOIN TAB_CLP CLP ON (CLP.CLP_ISN = RES.CLP_ISN) "
            "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = RES.PES_ISN) "
            "LEFT JOIN TAB_PES COR ON (COR.PES_ISN = RES.PES_ISN_COR) "
            "WHERE RES.RES_STA = 1 AND RES.RES_DAT_VAL >= :pDataAtual AND IMR.IMO_ISN = :pImoIsn "
            "ORDER BY RES.RES_ISN"));
        q->param(QStringLiteral("pDataAtual")) = QDateTime::currentDateTime();
        q->param(QStringLiteral("pImoIsn")) = imovel->Isn;
        q->open();
        atualizaGrupo(noImovel, existentes, g::Reservas, gIndicesImagens.Reservas, *q, [](const Query &r) {
            auto reserva = std::make_unique<clReserva>();
            // A null result makes atualizaGrupo skip the row. Both returns spell out the same
            // pointer type because a lambda's return type is deduced and must agree.
            if (!reserva->CarregaRegistro(r))
                return std::unique_ptr<clPai>();
            return std::unique_ptr<clPai>(std::move(reserva));
        });
    }
}
