/*
 * Reads property types, their characteristics and the listed values of descriptive ones into
 * objects, and writes an edited tree of them back to TAB_TIM, TAB_CAR and TAB_DCA.
 * fgGravaArvoreTiposCaracs opens one transaction and passes the branches under a type to
 * fgGravaRamoCarac, which goes through fgGravaNoCarac to fgGravaCaracTipo and, for listed values,
 * to fgGravaValorCarac. In the save routines operation 2 deletes and another number inserts or
 * updates. Errors on the way throw, so the transaction is left without a commit. The Uso flags set
 * by fgVerificaUsoCarac decide which dependent rows excluiCarac deletes, so that check has to come
 * before the save.
 */
#include "properties/characteristics/characteristic_definitions.h"

#include "core/lookups/lookups_characteristics.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/event_log.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/transaction.h"
#include "properties/characteristics/characteristic_nodes.h"
#include "properties/images/shared_images.h"

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace tc = codes::tipo_caracteristica;

namespace {

using mensagens_carac::kAtencao;
using mensagens_carac::kIconeErro;
using mensagens_carac::kIconePergunta;
constexpr int kEventoExclusaoCarac = 1013;

QString textoErro(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QString entreAspas(const QString &texto)
{
    return u'"' + texto + u'"';
}

// A switch or bound that is stored null when not set.
void atribuiLimite(Query &q, const QString &parametro, Currency valor)
{
    // Zero and negative bounds both count as not set. A minimum of 0 with a maximum of 10 is
    // stored as null and 10, so a bound of exactly 0 cannot be kept apart from no bound.
    if (valor > Currency())
        q.param(parametro) = valor;
    else
        q.param(parametro) = nullptr;
}

// The value objects belong to the characteristic, so a pointer to one of them kept elsewhere
// dangles after this call.
void liberaValores(clTipoImoCarac *carac)
{
    fgLiberaObjetosLista(carac->Valores);
}

// Runs a count with a single key parameter. The result is read by position because the statements
// passed in name their count column differently or not at all. No eof test is needed, since
// COUNT(*) without grouping yields one row even when nothing matches. Database errors go up to the
// caller.
int contagem(const QString &sql, const QString &parametro, int chave)
{
    PoolQuery q;
    q->sql(sql);
    q->param(parametro) = chave;
    q->open();
    return q->field(0).asInteger();
}

// What keeps a type from being deleted: properties of that type, or values given to its
// characteristics. Empty when nothing does.
QStringList usosDoTipo(int timIsn)
{
    // With 3 properties of the type and values in TAB_IMC and TAB_OVI the list has two entries: "3
    // imóvel(is) cadastrado(s) com este tipo" and "valores de suas características em Imóveis,
    // Vistoria do Inquilino". The caller joins them with "; ".
    QStringList usos;
    const QString pTim = QStringLiteral("pTimIsn");
    const int imoveis = contagem(QStringLiteral("SELECT COUNT(*) FROM TAB_IMO WHERE TIM_ISN = :pTimIsn"), pTim, timIsn);
    if (imoveis > 0)
        usos << QStringLiteral("%1 imóvel(is) cadastrado(s) com este tipo").arg(imoveis);
    struct Tabela
    {
        const char *sql;
        const char *modulo;
    };
    // These statements reach the values through TAB_CAR, so they count those of the type's stored
    // characteristics, including ones marked for deletion in the tree but not yet deleted. A new
    // table holding characteristic values needs an entry here, in fgVerificaUsoCarac and in
    // excluiCarac.
    static const Tabela tabelas[] = {
        {"SELECT COUNT(*) FROM TAB_IMC WHERE CAR_ISN IN (SELECT CAR_ISN FROM TAB_CAR WHERE TIM_ISN = :pTimIsn)", "Imóveis"},
        {"SELECT COUNT(*) FROM TAB_CAV WHERE CAR_ISN IN (SELECT CAR_ISN FROM TAB_CAR WHERE TIM_ISN = :pTimIsn)",
         "Vistoria do Vistoriador"},
        {"SELECT COUNT(*) FROM TAB_OVI WHERE CAR_ISN IN (SELECT CAR_ISN FROM TAB_CAR WHERE TIM_ISN = :pTimIsn)",
         "Vistoria do Inquilino"},
        {"SELECT COUNT(*) FROM TAB_CCL WHERE CAR_ISN IN (SELECT CAR_ISN FROM TAB_CAR WHERE TIM_ISN = :pTimIsn)",
         "Empreendimentos"},
    };
    QStringList modulos;
    for (const Tabela &t : tabelas)
        if (contagem(QString::fromUtf8(t.sql), pTim, timIsn) > 0)
            modulos << QString::fromUtf8(t.modulo);
    if (!modulos.isEmpty())
        usos << QStringLiteral("valores de suas características em ") + modulos.join(QStringLiteral(", "));
    return usos;
}

// Refuses (told, logged, unwinding) the deletion of a type still in use.
void verificaExclusaoTipo(const clTipoImo *tipo)
{
    // Declared outside the try because the list is judged after it. A failed count must not pass
    // for an empty list, which would let the deletion go on, so the catch aborts the save.
    QStringList usos;
    try {
        usos = usosDoTipo(tipo->TIM_ISN);
    } catch (const std::exception &e) {
        fgAbortaGravacaoCarac(QStringLiteral("Erro excluindo tipo de imóvel ") + entreAspas(tipo->TIM_DES)
                              + QStringLiteral(" !!"), e);
    }
    if (usos.isEmpty())
        return;
    const QString mensagem = QStringLiteral("O tipo de imóvel ") + entreAspas(tipo->TIM_DES)
                             + QStringLiteral(" não pode ser excluído, pois está sendo usado: ") + usos.join(QStringLiteral("; "))
                             + QStringLiteral(" !!");
    fgMostraMensagem(mensagem, kAtencao, kIconeErro);
    fgGravaLogCarac(mensagem);
    // Thrown rather than returned, so that the caller's transaction scope is left without a
    // commit.
    throw GravacaoCaracAbortada();
}

} // namespace

// The names are display texts. A kind outside the five listed gives a null QString, which
// isEmpty() reports as empty.
QString fgNomeTipoCarac(int carTip)
{
    switch (carTip) {
    case tc::SimNao: return QStringLiteral("Sim/Não");
    case tc::Quantidade: return QStringLiteral("Quantitativa");
    case tc::Descritivo: return QStringLiteral("Descritiva");
    case tc::Texto: return QStringLiteral("Genérica");
    case tc::Valor: return QStringLiteral("Valor");
    default: return QString();
    }
}

// Frees the values together with their characteristic, so a value object must not sit in the lists
// of two characteristics.
clTipoImoCarac::~clTipoImoCarac()
{
    liberaValores(this);
}

// Fills the object from the row the query stands on, without moving it. Besides the TAB_CAR
// columns the statement has to supply DSC_DES and TEMFILHOS. The object may be reused: its former
// values are released first. Alterado and the Uso flags are not touched, so they keep what they
// held before.
void fgCarregaCaracTipo(clTipoImoCarac *carac, const Query &query)
{
    carac->CAR_ISN = query.field(QStringLiteral("CAR_ISN")).asInteger();
    carac->TIM_ISN = query.field(QStringLiteral("TIM_ISN")).asInteger();
    carac->DSC_ISN = query.field(QStringLiteral("DSC_ISN")).asInteger();
    carac->DSC_DES = query.field(QStringLiteral("DSC_DES")).asString();
    carac->CAR_ISN_PAI = query.field(QStringLiteral("CAR_ISN_PAI")).asInteger();
    carac->CAR_TIP = query.field(QStringLiteral("CAR_TIP")).asInteger();
    carac->CAR_TIP_ANU_ALU = query.field(QStringLiteral("CAR_TIP_ANU_ALU")).asInteger();
    carac->CAR_TIP_ANU_VEN = query.field(QStringLiteral("CAR_TIP_ANU_VEN")).asInteger();
    carac->CAR_TIP_OBR_CAD = query.field(QStringLiteral("CAR_TIP_OBR_CAD")).asInteger();
    carac->CAR_TIP_OBR_VIS = query.field(QStringLiteral("CAR_TIP_OBR_VIS")).asInteger();
    carac->CAR_TIP_CMD = query.field(QStringLiteral("CAR_TIP_CMD")).asInteger();
    carac->CAR_TIP_TRANS_PALM = query.field(QStringLiteral("CAR_TIP_TRANS_PALM")).asInteger();
    carac->CAR_TIP_NET = query.field(QStringLiteral("CAR_TIP_NET")).asInteger();
    carac->CAR_TIP_NET_PESQ = query.field(QStringLiteral("CAR_TIP_NET_PESQ")).asInteger();
    carac->CAR_TIP_NET_BAS = query.field(QStringLiteral("CAR_TIP_NET_BAS")).asInteger();
    carac->CAR_TIP_NET_DET = query.field(QStringLiteral("CAR_TIP_NET_DET")).asInteger();
    carac->CAR_VAL_MIN = query.field(QStringLiteral("CAR_VAL_MIN")).asCurrency();
    carac->CAR_VAL_MAX = query.field(QStringLiteral("CAR_VAL_MAX")).asCurrency();
    carac->CAR_TIP_DEF = query.field(QStringLiteral("CAR_TIP_DEF")).asInteger();
    carac->CAR_DES_UNI = query.field(QStringLiteral("CAR_DES_UNI")).asString();
    carac->TemFilhos = query.field(QStringLiteral("TEMFILHOS")).asInteger();
    carac->Excluido = false;
    // Done before the kind is tested, so that an object reloaded as another kind does not keep the
    // values of its descriptive past. The list must be empty after this, as the loop below appends
    // to it.
    liberaValores(carac);
    if (carac->CAR_TIP != tc::Descritivo)
        return;
    // A second query of its own, so the caller can go on stepping through the characteristics with
    // the one it passed in.
    PoolQuery q;
    q->sql(QStringLiteral("Select DCA.* From TAB_DCA DCA Where CAR_ISN = :pCarIsn Order by DCA.DCA_DES"));
    q->param(QStringLiteral("pCarIsn")) = carac->CAR_ISN;
    q->open();
    for (; !q->eof(); q->next()) {
        auto *v = new clValCarac;
        v->DCA_ISN = q->field(QStringLiteral("DCA_ISN")).asInteger();
        v->CAR_ISN = q->field(QStringLiteral("CAR_ISN")).asInteger();
        v->DCA_DES = q->field(QStringLiteral("DCA_DES")).asString();
        carac->Valores.append(v);
    }
}

// Replaces the listed values with those stored, for instance after they were edited elsewhere.
// Unsaved edits on the old value objects are lost, and pointers to them become invalid. A database
// error is logged and answered with false.
bool fgRecarregaValoresCarac(clTipoImoCarac *carac)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select DCA_ISN, DCA_DES from TAB_DCA Where CAR_ISN = :pCarIsn Order by DCA_DES"));
        q->param(QStringLiteral("pCarIsn")) = carac->CAR_ISN;
        q->open();
        QList<clValCarac *> novos;
        for (; !q->eof(); q->next()) {
            auto *v = new clValCarac;
            v->DCA_ISN = q->field(QStringLiteral("DCA_ISN")).asInteger();
            v->CAR_ISN = carac->CAR_ISN;
            v->DCA_DES = q->field(QStringLiteral("DCA_DES")).asString();
            novos.append(v);
        }
        // The old values are released after the whole read has succeeded, so a query that fails
        // earlier leaves the characteristic with the list it had.
        liberaValores(carac);
        carac->Valores = novos;
        return true;
    } catch (const std::exception &e) {
        fgGravaLogCarac(textoErro(e));
        return false;
    }
}

// Success returns true; failure does not come back as false but leaves through
// fgAbortaGravacaoCarac. The catch blocks have no return of their own and rely on that call not
// returning.
bool fgGravaTipoImovel(clTipoImo *tipo, int operacao)
{
    if (operacao == 2) {
        try {
            PoolQuery q;
            q->sql(QStringLiteral("Delete from TAB_TIM Where TIM_ISN = :pTimIsn"));
            q->param(QStringLiteral("pTimIsn")) = tipo->TIM_ISN;
            q->execSql();
            return true;
        } catch (const std::exception &e) {
            fgAbortaGravacaoCarac(QStringLiteral("Erro excluindo tipo de imóvel ") + entreAspas(tipo->TIM_DES)
                                  + QStringLiteral(" !!"), e);
        }
    }
    try {
        PoolQuery q;
        // The table, not the object, tells whether this is an insert or an update, since a new
        // type already carries its key in TIM_ISN.
        q->sql(QStringLiteral("Select TIM_ISN from TAB_TIM Where TIM_ISN = :pTimIsn"));
        q->param(QStringLiteral("pTimIsn")) = tipo->TIM_ISN;
        q->open();
        const bool existe = !q->eof();
        q->close();
        // The query object is used again for another statement, so the parameters of the lookup
        // are dropped and the key is set anew below.
        q->clearParams();
        if (existe)
            q->sql(QStringLiteral("UPDATE TAB_TIM SET TIM_DES = :pDes, TIM_DES_ABR = :pAbr WHERE TIM_ISN = :pTimIsn"));
        else   // under the object's own key: no new key is drawn
            q->sql(QStringLiteral("INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (:pTimIsn, :pDes, :pAbr)"));
        q->param(QStringLiteral("pTimIsn")) = tipo->TIM_ISN;
        q->param(QStringLiteral("pDes")) = tipo->TIM_DES;
        q->param(QStringLiteral("pAbr")) = tipo->TIM_DES_ABR;
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        fgAbortaGravacaoCarac(QStringLiteral("Erro atualizando tipo de imóvel ") + entreAspas(tipo->TIM_DES)
                              + QStringLiteral(" !!"), e);
    }
}

// Deletes, updates or inserts one listed value. carIsn matters for an insert, where it becomes the
// owner of the value; an update writes the CAR_ISN the object already holds. As with the type,
// errors leave by exception.
bool fgGravaValorCarac(clValCarac *valor, int operacao, int carIsn)
{
    if (operacao == 2) {
        try {
            PoolQuery q;
            q->sql(QStringLiteral("Delete from TAB_DCA Where DCA_ISN = :pDcaIsn"));
            q->param(QStringLiteral("pDcaIsn")) = valor->DCA_ISN;
            q->execSql();
            return true;
        } catch (const std::exception &e) {
            fgAbortaGravacaoCarac(QStringLiteral("Erro excluindo valor da carac. ") + entreAspas(valor->DCA_DES)
                                  + QStringLiteral(" !!"), e);
        }
    }
    try {
        // Looked up by key because new and old values arrive here alike. A value whose key matches
        // no row is inserted under a newly drawn one, which also covers a key left over from a
        // save that was rolled back.
        PoolQuery q;
        q->sql(QStringLiteral("Select DCA_ISN from TAB_DCA Where DCA_ISN = :pDcaIsn"));
        q->param(QStringLiteral("pDcaIsn")) = valor->DCA_ISN;
        q->open();
        const bool existe = !q->eof();
        q->close();
        if (existe) {
            q->clearParams();
            q->sql(QStringLiteral("UPDATE TAB_DCA SET CAR_ISN = :pCarIsn, DCA_DES = :pDes WHERE DCA_ISN = :pDcaIsn"));
            q->param(QStringLiteral("pDcaIsn")) = valor->DCA_ISN;
            q->param(QStringLiteral("pCarIsn")) = valor->CAR_ISN;
            q->param(QStringLiteral("pDes")) = valor->DCA_DES;
            q->execSql();
            return true;
        }
        // The key is assigned once the insert has returned, so an insert that throws leaves the
        // object with its former key.
        valor->DCA_ISN = fgInsereComNovoIsn(QStringLiteral("DCA"), [&](int isn) {
            PoolQuery ins;
            ins->sql(QStringLiteral("INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (:pDcaIsn, :pCarIsn, :pDes)"));
            ins->param(QStringLiteral("pDcaIsn")) = isn;
            ins->param(QStringLiteral("pCarIsn")) = carIsn;
            ins->param(QStringLiteral("pDes")) = valor->DCA_DES;
            ins->execSql();
        });
        valor->CAR_ISN = carIsn;
        return true;
    } catch (const std::exception &e) {
        fgAbortaGravacaoCarac(QStringLiteral("Erro atualizando valor da carac. ") + entreAspas(valor->DCA_DES)
                              + QStringLiteral(" !!"), e);
    }
}

namespace {

// The columns every save writes, and those the kind decides.
void atribuiColunas(Query &q, const clTipoImoCarac *c)
{
    // Shared by insereCarac and alteraCarac, so the parameter names must match the placeholders of
    // both statements. CAR_ISN is set by them, because the insert uses the drawn key and the
    // update the object's own. CAR_TIP_ANU_VEN has no parameter: the insert stores a literal 0 and
    // the update leaves the column alone.
    q.param(QStringLiteral("TIM_ISN")) = c->TIM_ISN;
    q.param(QStringLiteral("DSC_ISN")) = c->DSC_ISN;
    fgAtribuiChaveOuNulo(q, QStringLiteral("CAR_ISN_PAI"), c->CAR_ISN_PAI);
    q.param(QStringLiteral("CAR_TIP")) = c->CAR_TIP;
    q.param(QStringLiteral("CAR_TIP_OBR_CAD")) = c->CAR_TIP_OBR_CAD;
    q.param(QStringLiteral("CAR_TIP_OBR_VIS")) = c->CAR_TIP_OBR_VIS;
    q.param(QStringLiteral("CAR_TIP_ANU_ALU")) = c->CAR_TIP_ANU_ALU;
    q.param(QStringLiteral("CAR_TIP_CMD")) = c->CAR_TIP_CMD;
    q.param(QStringLiteral("CAR_TIP_TRANS_PALM")) = c->CAR_TIP_TRANS_PALM;
    q.param(QStringLiteral("CAR_TIP_NET")) = c->CAR_TIP_NET;
    q.param(QStringLiteral("CAR_TIP_NET_PESQ")) = c->CAR_TIP_NET_PESQ;
    q.param(QStringLiteral("CAR_TIP_NET_BAS")) = c->CAR_TIP_NET_BAS;
    q.param(QStringLiteral("CAR_TIP_NET_DET")) = c->CAR_TIP_NET_DET;
    // The cases here must agree with escreveColunasDoTipo. A kind present in one and absent from
    // the other would give a value without a placeholder or a placeholder without a value. Columns
    // foreign to the kind are set to null, so a characteristic changed from yes/no to quantity
    // loses its old CAR_TIP_DEF.
    switch (c->CAR_TIP) {
    case tc::SimNao:
        q.param(QStringLiteral("CAR_TIP_DEF")) = c->CAR_TIP_DEF;
        q.param(QStringLiteral("CAR_VAL_MIN")) = nullptr;
        q.param(QStringLiteral("CAR_VAL_MAX")) = nullptr;
        q.param(QStringLiteral("CAR_DES_UNI")) = nullptr;
        break;
    case tc::Quantidade:
    case tc::Valor:
        q.param(QStringLiteral("CAR_TIP_DEF")) = nullptr;
        atribuiLimite(q, QStringLiteral("CAR_VAL_MIN"), c->CAR_VAL_MIN);
        atribuiLimite(q, QStringLiteral("CAR_VAL_MAX"), c->CAR_VAL_MAX);
        // The unit goes with the value kind alone. A unit "m" is stored for a value
        // characteristic, while for a quantity the column becomes null even if the object still
        // holds the text.
        if (c->CAR_TIP == tc::Valor && !c->CAR_DES_UNI.isEmpty())
            q.param(QStringLiteral("CAR_DES_UNI")) = c->CAR_DES_UNI;
        else
            q.param(QStringLiteral("CAR_DES_UNI")) = nullptr;
        break;
    default:
        break;
    }
}

// The kind's own columns: written for the yes/no, quantity and value kinds, left as they
// are for the others.
bool escreveColunasDoTipo(int carTip)
{
    // Decides whether the four columns CAR_TIP_DEF, CAR_VAL_MIN, CAR_VAL_MAX and CAR_DES_UNI
    // appear in the statement at all.
    return carTip == tc::SimNao || carTip == tc::Quantidade || carTip == tc::Valor;
}

// Stores a new characteristic and leaves the drawn key in CAR_ISN, where the listed values and the
// children of the branch then pick it up.
void insereCarac(clTipoImoCarac *c)
{
    const bool doTipo = escreveColunasDoTipo(c->CAR_TIP);
    c->CAR_ISN = fgInsereComNovoIsn(QStringLiteral("CAR"), [&](int isn) {
        PoolQuery q;
        QString sql = QStringLiteral(
            "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP, CAR_TIP_OBR_CAD, CAR_TIP_OBR_VIS, "
            "CAR_TIP_ANU_ALU, CAR_TIP_ANU_VEN, CAR_TIP_CMD, CAR_TIP_TRANS_PALM, CAR_TIP_NET, CAR_TIP_NET_PESQ, "
            "CAR_TIP_NET_BAS, CAR_TIP_NET_DET");
        // The same flag extends the column list here and the value list below, which keeps them in
        // step: 15 and 15 without the kind's columns, 19 and 19 with them. A column added to one
        // list needs its partner at the same position in the other.
        if (doTipo)
            sql += QStringLiteral(", CAR_TIP_DEF, CAR_VAL_MIN, CAR_VAL_MAX, CAR_DES_UNI");
        sql += QStringLiteral(") VALUES (:CAR_ISN, :TIM_ISN, :DSC_ISN, :CAR_ISN_PAI, :CAR_TIP, :CAR_TIP_OBR_CAD, "
                              ":CAR_TIP_OBR_VIS, :CAR_TIP_ANU_ALU, 0, :CAR_TIP_CMD, :CAR_TIP_TRANS_PALM, :CAR_TIP_NET, "
                              ":CAR_TIP_NET_PESQ, :CAR_TIP_NET_BAS, :CAR_TIP_NET_DET");
        if (doTipo)
            sql += QStringLiteral(", :CAR_TIP_DEF, :CAR_VAL_MIN, :CAR_VAL_MAX, :CAR_DES_UNI");
        sql += u')';
        q->sql(sql);
        q->param(QStringLiteral("CAR_ISN")) = isn;
        atribuiColunas(*q, c);
        q->execSql();
    });
}

// Updates the row in place under its existing key. Values given to the characteristic in other
// tables are not touched, even when CAR_TIP changes.
void alteraCarac(const clTipoImoCarac *c)
{
    QString sql = QStringLiteral(
        "UPDATE TAB_CAR SET TIM_ISN = :TIM_ISN, DSC_ISN = :DSC_ISN, CAR_ISN_PAI = :CAR_ISN_PAI, CAR_TIP = :CAR_TIP, "
        "CAR_TIP_OBR_CAD = :CAR_TIP_OBR_CAD, CAR_TIP_OBR_VIS = :CAR_TIP_OBR_VIS, CAR_TIP_ANU_ALU = :CAR_TIP_ANU_ALU, "
        "CAR_TIP_CMD = :CAR_TIP_CMD, CAR_TIP_TRANS_PALM = :CAR_TIP_TRANS_PALM, CAR_TIP_NET = :CAR_TIP_NET, "
        "CAR_TIP_NET_PESQ = :CAR_TIP_NET_PESQ, CAR_TIP_NET_BAS = :CAR_TIP_NET_BAS, CAR_TIP_NET_DET = :CAR_TIP_NET_DET");
    if (escreveColunasDoTipo(c->CAR_TIP))
        sql += QStringLiteral(", CAR_TIP_DEF = :CAR_TIP_DEF, CAR_VAL_MIN = :CAR_VAL_MIN, CAR_VAL_MAX = :CAR_VAL_MAX, "
                              "CAR_DES_UNI = :CAR_DES_UNI");
    sql += QStringLiteral(" WHERE CAR_ISN = :CAR_ISN");
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("CAR_ISN")) = c->CAR_ISN;
    atribuiColunas(*q, c);
    q->execSql();
}

// Deletes the dependent values, records the event and then deletes the characteristic itself. It
// opens no transaction, so the caller's must hold the steps together; otherwise an error halfway
// would leave the values gone and the characteristic in place.
void excluiCarac(const clTipoImoCarac *c)
{
    struct Uso
    {
        bool clTipoImoCarac::*flag;
        const char *sql;
    };
    // Pairs a usage flag with the delete for its table through a pointer to member, so that one
    // loop serves the four tables.
    static const Uso usos[] = {
        {&clTipoImoCarac::UsoImovel, "Delete from TAB_IMC Where CAR_ISN = :pCarIsn"},
        {&clTipoImoCarac::UsoVistoria, "Delete from TAB_CAV Where CAR_ISN = :pCarIsn"},
        {&clTipoImoCarac::UsoVistoriaInquilino, "Delete from TAB_OVI Where CAR_ISN = :pCarIsn"},
        {&clTipoImoCarac::UsoEmpreendimento, "Delete from TAB_CCL Where CAR_ISN = :pCarIsn"},
    };
    for (const Uso &u : usos) {
        // A clear flag skips the table without looking into it. The flags must therefore come from
        // a run of fgVerificaUsoCarac on this same object; values in a table whose flag is false
        // stay behind.
        if (!(c->*u.flag))
            continue;
        PoolQuery q;
        q->sql(QString::fromUtf8(u.sql));
        q->param(QStringLiteral("pCarIsn")) = c->CAR_ISN;
        q->execSql();
    }
    // The descriptions are fetched by key, so the text is built while the row still exists. A
    // top-level characteristic, with no parent key above zero, gets no "dentro de" part.
    QString historico = QStringLiteral("Exclusao da carac. ") + fgPegaDescritivoCarac(c->CAR_ISN);
    if (c->CAR_ISN_PAI > 0)
        historico += QStringLiteral(" dentro de ") + fgPegaDescritivoCarac(c->CAR_ISN_PAI);
    historico += QStringLiteral(" da árvore geral de caracs. ");
    fgGravaEvento(kEventoExclusaoCarac, historico, gPesIsnUsuario, 0, 0, 0);
    PoolQuery q;
    q->sql(QStringLiteral("Delete from TAB_CAR Where CAR_ISN = :pCarIsn"));
    q->param(QStringLiteral("pCarIsn")) = c->CAR_ISN;
    q->execSql();
}

} // namespace

// Stores or deletes one characteristic. Both ways end in true or in an exception. The deletion
// path logs the error and throws without a message of its own, while the save path hands the error
// to fgAbortaGravacaoCarac.
bool fgGravaCaracTipo(clTipoImoCarac *carac, int operacao)
{
    if (operacao == 2) {
        try {
            excluiCarac(carac);
            return true;
        } catch (const std::exception &e) {
            fgGravaLogCarac(textoErro(e));
            throw GravacaoCaracAbortada();
        }
    }
    try {
        // Asked in a scope of its own, so the lookup query is released before the write takes
        // another from the pool.
        bool existe = false;
        {
            PoolQuery q;
            q->sql(QStringLiteral("Select CAR_ISN from TAB_CAR Where CAR_ISN = :pCarIsn"));
            q->param(QStringLiteral("pCarIsn")) = carac->CAR_ISN;
            q->open();
            existe = !q->eof();
        }
        if (existe)
            alteraCarac(carac);
        else
            insereCarac(carac);
        // The listed values follow the characteristic because they need its key, which for a new
        // one exists after insereCarac. For kinds other than descriptive, values still in the list
        // are not written.
        if (carac->CAR_TIP == tc::Descritivo && !carac->Excluido)
            for (clValCarac *v : carac->Valores)
                fgGravaValorCarac(v, 1, carac->CAR_ISN);
        return true;
    } catch (const std::exception &e) {
        fgAbortaGravacaoCarac(QStringLiteral("Erro atualizando valor da carac. ") + entreAspas(carac->DSC_DES)
                              + QStringLiteral(" !!"), e);
    }
}

// Two results stand for no kind: -1 when the characteristic does not exist and 0 when the query
// failed, the error being logged. Callers that treat them alike cannot tell a missing row from a
// database error.
int fgConsultaTipoCarac(int carIsn)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Select CAR.CAR_TIP From TAB_CAR CAR where CAR.CAR_ISN = :pCarIsn"));
        q->param(QStringLiteral("pCarIsn")) = carIsn;
        q->open();
        return q->eof() ? -1 : q->field(QStringLiteral("CAR_TIP")).asInteger();
    } catch (const std::exception &e) {
        fgGravaLogCarac(textoErro(e));
        return 0;
    }
}

// Answers whether the characteristic may be deleted: true at once when nothing uses it, otherwise
// whatever the user replies. A failed count gives false, so an error blocks the deletion. It
// deletes nothing itself; what it leaves behind are the Uso flags for excluiCarac.
bool fgVerificaUsoCarac(clTipoImoCarac *carac)
{
    struct Contagem
    {
        const char *sql;
        bool clTipoImoCarac::*flag;
        const char *modulo;
    };
    static const Contagem contagens[] = {
        {"Select COUNT(*) AS CARACIMO from TAB_IMC Where CAR_ISN = :pCarIsn", &clTipoImoCarac::UsoImovel, " Imóveis"},
        {"Select COUNT(*) AS CARACVIS from TAB_CAV Where CAR_ISN = :pCarIsn", &clTipoImoCarac::UsoVistoria,
         " Vistoria do Vistoriador"},
        {"Select COUNT(*) AS CARACVISINQ from TAB_OVI Where CAR_ISN = :pCarIsn", &clTipoImoCarac::UsoVistoriaInquilino,
         " Vistoria do Inquilino"},
        {"Select COUNT(*) AS CARAC_CCL from TAB_CCL Where CAR_ISN = :pCarIsn", &clTipoImoCarac::UsoEmpreendimento,
         " Empreendimentos"},
    };
    QStringList modulos;
    QString pai;
    try {
        for (const Contagem &c : contagens) {
            // The loop does not stop at the first use, since both the question and the later
            // deletion need the result for the four tables. The flag is written when false too,
            // which clears what an earlier check had set.
            const bool usado = contagem(QString::fromUtf8(c.sql), QStringLiteral("pCarIsn"), carac->CAR_ISN) > 0;
            carac->*c.flag = usado;
            if (usado)
                modulos << QString::fromUtf8(c.modulo);
        }
        if (modulos.isEmpty())
            return true;
        pai = fgPegaDescritivoCarac(carac->CAR_ISN_PAI);
    } catch (const std::exception &e) {
        fgGravaLogCarac(textoErro(e));
        return false;
    }
    const QString pergunta = QStringLiteral("Carac. ") + carac->DSC_DES + QStringLiteral(" dentro de ") + pai
                             + QStringLiteral(" está sendo usada no(s) módulo(s): ") + modulos.join(QStringLiteral(", "))
                             + QStringLiteral(" .. Deseja excluí-la mesmo assim ?");
    return fgMostraPergunta(pergunta, kAtencao, kIconePergunta, 0);
}

namespace {

// A node of the editor tree marked for deletion.
bool marcadoExcluido(const QTreeWidgetItem *no)
{
    // The mark is the state of the tree node, not the Excluido field of the object, which
    // fgGravaCaracTipo looks at separately before writing listed values.
    return fgEstadoNo(no) == gIndiceStatusExcluido;
}

} // namespace

// Nodes that carry no characteristic count as done. The deletion mark is looked at before
// Alterado, so a characteristic both changed and marked is deleted without its changes being
// written.
bool fgGravaNoCarac(QTreeWidgetItem *no)
{
    auto *carac = dynamic_cast<clTipoImoCarac *>(fgObjetoItem(no));
    if (!carac)
        return true;
    if (marcadoExcluido(no)) {
        // A characteristic never stored has no row, no values and nothing to record.
        if (carac->CAR_ISN < 1)
            return true;
        return fgGravaCaracTipo(carac, 2);
    }
    // New characteristics pass through here as well: without Alterado set they are not inserted,
    // and the function still returns true.
    if (carac->Alterado)
        return fgGravaCaracTipo(carac, 1);
    return true;
}

// Saves a node and its direct children; deeper levels are not visited. The order depends on
// whether the parent is already stored.
bool fgGravaRamoCarac(QTreeWidgetItem *no)
{
    auto *carac = dynamic_cast<clTipoImoCarac *>(fgObjetoItem(no));
    if (!carac)
        return true;
    if (no->childCount() == 0)
        return fgGravaNoCarac(no);
    // With a stored parent the children go first. Their rows name it in CAR_ISN_PAI, so when
    // parent and children are marked together the children's rows are deleted before the row they
    // point to.
    if (carac->CAR_ISN > 0) {
        for (int i = 0; i < no->childCount(); ++i)
            if (!fgGravaNoCarac(no->child(i)))
                return false;
        return fgGravaNoCarac(no);
    }
    // A new parent first, so that its children can name it.
    if (!fgGravaNoCarac(no))
        return false;
    for (int i = 0; i < no->childCount(); ++i) {
        // Takes the key the parent has just received from insereCarac. This does not set Alterado,
        // so the child is written with it if it was already flagged as changed.
        if (auto *filho = dynamic_cast<clTipoImoCarac *>(fgObjetoItem(no->child(i))))
            filho->CAR_ISN_PAI = carac->CAR_ISN;
        if (!fgGravaNoCarac(no->child(i)))
            return false;
    }
    return true;
}

// Saves the whole tree or none of it: an exception in one type also undoes the types written
// before it. The objects are not restored, so keys assigned during a failed save remain in them.
bool fgGravaArvoreTiposCaracs(QTreeWidget *arvore)
{
    // Declared outside the try, so it outlives the transaction and is still there when the catch
    // below writes its log line.
    LogAposGravacao logs;
    try {
        OwnedTransaction tx(DM_GER->DB);
        for (int t = 0; t < arvore->topLevelItemCount(); ++t) {
            QTreeWidgetItem *noTipo = arvore->topLevelItem(t);
            auto *tipo = dynamic_cast<clTipoImo *>(fgObjetoItem(noTipo));
            if (!tipo)
                continue;
            const bool excluir = marcadoExcluido(noTipo);
            // Has to come before the branches are saved. Deleting characteristics can remove the
            // very rows in TAB_IMC, TAB_CAV, TAB_OVI and TAB_CCL that this check counts, and a
            // type in use would then look free.
            if (excluir)
                verificaExclusaoTipo(tipo);
            // A false from a branch is turned into an exception, because simply returning true or
            // moving on would reach the commit with the branch half written.
            for (int i = 0; i < noTipo->childCount(); ++i)
                if (!fgGravaRamoCarac(noTipo->child(i)))
                    throw GravacaoCaracAbortada();
            // The type comes after its characteristics, so in a deletion the TAB_CAR rows of
            // marked nodes, which carry its TIM_ISN, are gone before the TAB_TIM row. Unlike
            // characteristics, types have no test for changes here: an unmarked one is written on
            // each save.
            fgGravaTipoImovel(tipo, excluir ? 2 : 1);
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction this routine opened has been rolled back by now.
        fgGravaLogCarac(QStringLiteral(" erro tela TiposImoveisCarac linha 2522 .. ") + textoErro(e));
        return false;
    }
}
