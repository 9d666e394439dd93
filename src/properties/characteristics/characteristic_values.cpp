/*
 * Loads, edits, checks and saves the characteristic values of one owner, the prefix choosing the
 * value table. fgCarregaArvoreCaracs builds a tree whose root is the type, level 1 its
 * characteristics, level 2 their children or, for a quantity, numbered groups, and level 3 the
 * members of those groups. The editing routines change the objects hung on the nodes and the state
 * images, not the database. fgGravaArvoreCaracs then walks the tree in one transaction and lets
 * Gravado, Editado and Excluido decide between delete, update, insert and nothing. In numeric
 * values -1 means not answered, because 0 is a real answer.
 */
#include "properties/characteristics/characteristic_values.h"

#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "core/text/text_helpers.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"
#include "platform/ui/radio_group.h"
#include "properties/characteristics/characteristic_nodes.h"
#include "properties/images/shared_images.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>

namespace tc = codes::tipo_caracteristica;

namespace {

const QString kErro = QStringLiteral("Erro !!");
using mensagens_carac::kAtencao;
using mensagens_carac::kIconeErro;
using mensagens_carac::kIconePergunta;
constexpr int kTamanhoObs = 255;

// The owner of a value table. Table and column names come from this list only.
struct Dono
{
    QString prefixo;   // "IMC"
    QString tabela;    // "TAB_IMC"
    QString coluna;    // "IMO_ISN"
};

// The match is exact, case included. The names found here are spliced into SQL text, where
// parameters cannot stand for tables or columns, so a prefix outside the list gives nullopt and
// both load and save stop before building a statement.
std::optional<Dono> donoDe(const QString &prefixo)
{
    static const Dono donos[] = {
        {QStringLiteral("IMC"), QStringLiteral("TAB_IMC"), QStringLiteral("IMO_ISN")},
        {QStringLiteral("CAV"), QStringLiteral("TAB_CAV"), QStringLiteral("VIS_ISN")},
        {QStringLiteral("CCL"), QStringLiteral("TAB_CCL"), QStringLiteral("CLA_ISN")},
    };
    for (const Dono &d : donos)
        if (d.prefixo == prefixo)
            return d;
    return std::nullopt;
}

bool ehCav(const QString &prefixo) { return prefixo == QStringLiteral("CAV"); }
bool ehImc(const QString &prefixo) { return prefixo == QStringLiteral("IMC"); }

clCaracteristica *caracDe(const QTreeWidgetItem *no)
{
    return dynamic_cast<clCaracteristica *>(fgObjetoItem(no));
}

clGrupoCarac *grupoDe(const QTreeWidgetItem *no)
{
    return dynamic_cast<clGrupoCarac *>(fgObjetoItem(no));
}

// The load reads TemFilhos as 1 for top-level rows alone, since the child queries select a
// constant 0. A quantity that passes has numbered groups below it instead of direct children, and
// its observations are kept per group.
bool qtdComFilhos(const clCaracteristica *c)
{
    return c->CAR_TIP == tc::Quantidade && c->TemFilhos == 1;
}

// The state a characteristic's flags give.
int estadoPorFlags(const clCaracteristica *c)
{
    // Exclusion outranks the other flags. limpaUma also sets Excluido but draws the empty image
    // itself, so calling this on a cleared value would turn its image to excluded.
    if (c->Excluido)
        return gIndiceStatusExcluido;
    return c->Gravado || c->Editado ? gIndiceStatusPreenchido : gIndiceStatusVazio;
}

QString textoGrupo(const QString &nome, int numero)
{
    // Two digits keep the text order equal to the number order up to 99: "(02)" sorts before
    // "(10)", where "(2)" would sort after it. ordenaFilhos relies on this.
    return nome + QStringLiteral(" (") + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) + u')';
}

// The level-1 node above (or at) the node; null above level 1.
QTreeWidgetItem *noNivel1(QTreeWidgetItem *no)
{
    // From a group member at level 3 this climbs past the group to the quantity at level 1, so
    // callers get the characteristic whose state governs the node, not the direct parent.
    QTreeWidgetItem *p = no;
    while (p && fgNivelNo(p) > 1)
        p = p->parent();
    return p && fgNivelNo(p) == 1 ? p : nullptr;
}

void recusa(const QString &mensagem)
{
    fgMostraMensagem(mensagem, kAtencao, kIconeErro);
    fgGravaLogCarac(mensagem);
}

QString foldText(const QString &texto)
{
    return fgRemoveAcentos(texto).toUpper();
}

void ordenaFilhos(QTreeWidgetItem *no)
{
    // Sorts on the folded text and breaks ties on the raw text, then does the same one level down.
    // The groups come out in number order, which renumeraGrupos and the save both depend on when
    // they go through the children by index.
    QList<QTreeWidgetItem *> filhos = no->takeChildren();
    std::stable_sort(filhos.begin(), filhos.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        const int c = QString::compare(foldText(a->text(0)), foldText(b->text(0)));
        return c != 0 ? c < 0 : a->text(0) < b->text(0);
    });
    no->addChildren(filhos);
    for (QTreeWidgetItem *f : filhos)
        ordenaFilhos(f);
}

// --- the load statements ---------------------------------------------------------------

enum class Consulta { Topo, Filhos, Membros };

QString sqlCarga(const Dono &d, Consulta tipo)
{
    // The three value tables are read under common aliases, so caracDaLinha needs one set of
    // names. The parameters vary with the kind: Topo takes pTipoImovel and pChave, Filhos
    // pCarIsnPai and pChave, and Membros those two plus pNumSeq.
    const QString &p = d.prefixo;
    QString sql = QStringLiteral(
        "SELECT CAR.CAR_ISN, CAR.TIM_ISN, CAR.DSC_ISN, DSC.DSC_DES, CAR.CAR_ISN_PAI, CAR.CAR_TIP, CAR.CAR_VAL_MIN, "
        "CAR.CAR_VAL_MAX, CAR.CAR_TIP_DEF, CAR.CAR_DES_UNI, CAR.CAR_TIP_ANU_VEN, CAR.CAR_TIP_ANU_ALU, "
        "CAR.CAR_TIP_OBR_CAD, CAR.CAR_TIP_OBR_VIS, CAR.CAR_TIP_CMD, DSCPAI.DSC_DES AS NOMEPAI, "
        "V.%1_ISN AS CHAVEVALOR, V.%1_NUM_SEQ AS NUMSEQ, V.%1_TIP_CON AS CONDICAO, V.%1_QTD AS QUANTIDADE, "
        "V.%1_VAL AS VALOR, V.%1_DES AS DESCRICAO, DCA.DCA_ISN, DCA.DCA_DES, ")
                      .arg(p);
    sql += tipo == Consulta::Topo
               ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM TAB_CAR F WHERE F.CAR_ISN_PAI = CAR.CAR_ISN) "
                                "THEN 1 ELSE 0 END AS TEMFILHOS, ")
               : QStringLiteral("0 AS TEMFILHOS, ");
    if (ehImc(p))
        sql += QStringLiteral("V.IMC_TIP_RES AS RESSALVA, V.IMC_TIP_ANU_ALU AS ANUALU, V.IMC_TIP_ANU_VEN AS ANUVEN, "
                              "' NAO' AS OBSERVACAO, '' AS OBSERVACAOEXT ");
    else if (ehCav(p))
        sql += tipo == Consulta::Membros
                   ? QStringLiteral("V.CAV_TIP_RES AS RESSALVA, OVV.OVV_OBS AS OBSERVACAO, '' AS OBSERVACAOEXT ")
                   : QStringLiteral("V.CAV_TIP_RES AS RESSALVA, OVV.OVV_OBS AS OBSERVACAO, OVV.OVV_OBS_EXT AS OBSERVACAOEXT ");
    else
        sql += QStringLiteral("0 AS RESSALVA, ' NAO' AS OBSERVACAO, '' AS OBSERVACAOEXT ");
    // The owner's key is tested in the join and not in the WHERE clause, so a characteristic
    // without a value still comes back, with nulls, and appears in the tree as empty. The group
    // number below is in the join for the same reason.
    sql += QStringLiteral("FROM TAB_CAR CAR LEFT JOIN TAB_DSC DSC ON DSC.DSC_ISN = CAR.DSC_ISN "
                          "LEFT JOIN %1 V ON V.CAR_ISN = CAR.CAR_ISN AND V.%2 = :pChave ")
               .arg(d.tabela, d.coluna);
    if (tipo == Consulta::Membros)
        sql += QStringLiteral("AND V.%1_NUM_SEQ = :pNumSeq ").arg(p);
    sql += QStringLiteral("LEFT JOIN TAB_DCA DCA ON DCA.DCA_ISN = V.DCA_ISN ");
    if (ehCav(p)) {
        sql += QStringLiteral("LEFT JOIN TAB_OVV OVV ON OVV.CAV_ISN = V.CAV_ISN ");
        // The observations of a quantity's groups hang on the same CAV_ISN with the numbers 1, 2
        // and so on. Without this limit a quantity with three observed groups would come back as
        // three rows and get three nodes.
        if (tipo == Consulta::Topo)
            sql += QStringLiteral("AND COALESCE(OVV.OVV_NUM_SEQ, 0) <= 0 ");
    }
    sql += QStringLiteral("LEFT JOIN TAB_CAR PAI ON PAI.CAR_ISN = CAR.CAR_ISN_PAI "
                          "LEFT JOIN TAB_DSC DSCPAI ON DSCPAI.DSC_ISN = PAI.DSC_ISN ");
    sql += tipo == Consulta::Topo ? QStringLiteral("WHERE CAR.TIM_ISN = :pTipoImovel AND CAR.CAR_ISN_PAI IS NULL ")
                                  : QStringLiteral("WHERE CAR.CAR_ISN_PAI = :pCarIsnPai ");
    sql += QStringLiteral("ORDER BY DSC.DSC_DES, CAR.CAR_ISN");
    return sql;
}

int inteiroOu(const Query &q, const QString &campo, int seNulo)
{
    const Field f = q.field(campo);
    // Keeps a stored 0, such as the answer no, apart from a null, which takes the caller's marker.
    return f.isNull() ? seNulo : f.asInteger();
}

std::optional<Currency> limite(const Query &q, const QString &campo)
{
    const Field f = q.field(campo);
    // No bound at all differs from a bound of 0: fgValidaCaracteristica skips the comparison for
    // nullopt but would apply a minimum or maximum of zero.
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

clCaracteristica *caracDaLinha(const Query &q, const QString &prefixo, int sequencia)
{
    // The new object belongs to nobody until novoNoCarac hangs it on a node. The sequence comes
    // from the caller, not from NUMSEQ, so that a group member with no stored row already knows
    // the number it will be inserted under.
    auto *c = new clCaracteristica;
    c->CAR_ISN = q.field(QStringLiteral("CAR_ISN")).asInteger();
    c->TIM_ISN = q.field(QStringLiteral("TIM_ISN")).asInteger();
    c->DSC_ISN = q.field(QStringLiteral("DSC_ISN")).asInteger();
    c->DSC_DES = q.field(QStringLiteral("DSC_DES")).asString();
    c->CAR_ISN_PAI = q.field(QStringLiteral("CAR_ISN_PAI")).asInteger();
    // The parent's name also steers the messages of fgValidaCaracteristica, which name the parent
    // when this text is not empty.
    if (c->CAR_ISN_PAI >= 1)
        c->NomePai = q.field(QStringLiteral("NOMEPAI")).asString();
    c->CAR_TIP = q.field(QStringLiteral("CAR_TIP")).asInteger();
    c->CAR_VAL_MIN = limite(q, QStringLiteral("CAR_VAL_MIN"));
    c->CAR_VAL_MAX = limite(q, QStringLiteral("CAR_VAL_MAX"));
    c->CAR_TIP_DEF = q.field(QStringLiteral("CAR_TIP_DEF")).asInteger();
    c->CAR_DES_UNI = q.field(QStringLiteral("CAR_DES_UNI")).asString();
    c->CAR_TIP_ANU_VEN = q.field(QStringLiteral("CAR_TIP_ANU_VEN")).asInteger();
    c->CAR_TIP_ANU_ALU = q.field(QStringLiteral("CAR_TIP_ANU_ALU")).asInteger();
    c->CAR_TIP_OBR_CAD = q.field(QStringLiteral("CAR_TIP_OBR_CAD")).asInteger();
    c->CAR_TIP_OBR_VIS = q.field(QStringLiteral("CAR_TIP_OBR_VIS")).asInteger();
    c->CAR_TIP_CMD = q.field(QStringLiteral("CAR_TIP_CMD")).asInteger();
    c->Prefixo = prefixo;
    c->TemFilhos = q.field(QStringLiteral("TEMFILHOS")).asInteger();
    // Stored means that at least one value column is filled; a row holding nothing but nulls in
    // them counts as not stored. The save reads this flag to choose between changing a row and
    // inserting one.
    c->Gravado = !q.field(QStringLiteral("CONDICAO")).isNull() || !q.field(QStringLiteral("QUANTIDADE")).isNull()
                 || !q.field(QStringLiteral("VALOR")).isNull() || !q.field(QStringLiteral("DESCRICAO")).isNull()
                 || !q.field(QStringLiteral("DCA_ISN")).isNull();
    c->ChaveValor = q.field(QStringLiteral("CHAVEVALOR")).asInteger();
    c->Sequencia = sequencia;
    c->Condicao = inteiroOu(q, QStringLiteral("CONDICAO"), -1);
    c->Quantidade = inteiroOu(q, QStringLiteral("QUANTIDADE"), -1);
    const Field valor = q.field(QStringLiteral("VALOR"));
    // Minus one unit is the amount's marker for no value. The display and the save test for it as
    // anything below zero, and validation compares with it exactly.
    c->Valor = valor.isNull() ? Currency::fromUnits(-1) : valor.asCurrency();
    c->Texto = q.field(QStringLiteral("DESCRICAO")).asString();
    c->Ressalva = inteiroOu(q, QStringLiteral("RESSALVA"), -1);
    c->ValorEscolhido = inteiroOu(q, QStringLiteral("DCA_ISN"), -1);
    if (ehImc(prefixo)) {
        c->AnuncioAluguel = inteiroOu(q, QStringLiteral("ANUALU"), -1);
        c->AnuncioVenda = inteiroOu(q, QStringLiteral("ANUVEN"), -1);
    }
    // A long observation is split over two columns when saved, so the two parts are joined again
    // without a separator.
    c->Observacao = q.field(QStringLiteral("OBSERVACAO")).asString() + q.field(QStringLiteral("OBSERVACAOEXT")).asString();
    return c;
}

QTreeWidgetItem *novoNoCarac(clCaracteristica *c)
{
    // The node is returned outside any tree; the caller must add it. The state image comes from
    // the flags, so they have to be set before this call.
    auto *no = new QTreeWidgetItem(QStringList{c->DSC_DES});
    fgPenduraObjeto(no, c);
    fgDefineImagemNo(no, fgIndiceIconeCarac(c->CAR_TIP));
    fgDefineEstadoNo(no, estadoPorFlags(c));
    return no;
}

QString observacaoGrupo(int cavIsn, int numero)
{
    PoolQuery q;
    // A group's observation is filed under the key of the quantity's value row plus the group
    // number. Taking the lowest OVV_ISN matches the row gravaGrupo picks when it updates, so what
    // is shown is what gets changed.
    q->sql(QStringLiteral("SELECT OVV_OBS, OVV_OBS_EXT FROM TAB_OVV WHERE CAV_ISN = :pCavIsn AND OVV_NUM_SEQ = :pNumSeq "
                          "ORDER BY OVV_ISN"));
    q->param(QStringLiteral("pCavIsn")) = cavIsn;
    q->param(QStringLiteral("pNumSeq")) = numero;
    q->open();
    return q->eof() ? QString()
                    : q->field(QStringLiteral("OVV_OBS")).asString() + q->field(QStringLiteral("OVV_OBS_EXT")).asString();
}

// The groups of a quantity characteristic with children, one per unit of the quantity.
void carregaGrupos(QTreeWidgetItem *noPai, const clCaracteristica *pai, const Dono &d, int chave)
{
    // A quantity that is not answered is -1, so the loop does not run and no group appears. With a
    // quantity of 3 the groups 1, 2 and 3 are made, whether or not their members have values.
    for (int i = 1; i <= pai->Quantidade; ++i) {
        auto *g = new clGrupoCarac;
        g->CAR_ISN = pai->CAR_ISN;
        g->DSC_DES = pai->DSC_DES;
        // Numero stays the number the stored rows carry, while NumeroAtual follows renumbering.
        // The save needs both: the first to find the rows, the second to write them.
        g->Numero = i;
        g->NumeroAtual = i;
        g->CAR_TIP_CMD = pai->CAR_TIP_CMD;
        g->Prefixo = d.prefixo;
        // Despite the different names, both keys hold the value row of the quantity itself, not
        // the owner's key passed in chave.
        if (ehImc(d.prefixo) && pai->ChaveValor >= 1)
            g->ChaveImovel = pai->ChaveValor;
        if (ehCav(d.prefixo) && pai->ChaveValor >= 1)
            g->ChaveVistoria = pai->ChaveValor;
        if (g->CAR_TIP_CMD == 1 && g->ChaveVistoria > 0)
            g->Observacao = observacaoGrupo(g->ChaveVistoria, i);
        auto *noGrupo = new QTreeWidgetItem(QStringList{textoGrupo(g->DSC_DES, i)});
        fgPenduraObjeto(noGrupo, g);
        noPai->addChild(noGrupo);
        fgDefineImagemNo(noGrupo, gIndiceCaracQtd);
        // A group left without a state is skipped by gravaGrupo, which acts on the filled and
        // excluded images alone.
        if (!g->Observacao.isEmpty() || (ehImc(d.prefixo) && g->ChaveImovel > 0))
            fgDefineEstadoNo(noGrupo, gIndiceStatusPreenchido);

        // One query per group, because the group number sits in the join: this returns every
        // member definition of the quantity each time, with the values of group i where they
        // exist.
        PoolQuery q;
        q->sql(sqlCarga(d, Consulta::Membros));
        q->param(QStringLiteral("pCarIsnPai")) = pai->CAR_ISN;
        q->param(QStringLiteral("pNumSeq")) = i;
        q->param(QStringLiteral("pChave")) = chave;
        q->open();
        for (; !q->eof(); q->next()) {
            const Field seq = q->field(QStringLiteral("NUMSEQ"));
            // The join has already limited stored values to number i. A null here is a member not
            // yet answered in this group, and it must still get its node.
            if (!seq.isNull() && seq.asInteger() != i)
                continue;
            noGrupo->addChild(novoNoCarac(caracDaLinha(*q, d.prefixo, i)));
        }
    }
}

void carregaFilhos(QTreeWidgetItem *noPai, const clCaracteristica *pai, const Dono &d, int chave)
{
    PoolQuery q;
    q->sql(sqlCarga(d, Consulta::Filhos));
    q->param(QStringLiteral("pCarIsnPai")) = pai->CAR_ISN;
    q->param(QStringLiteral("pChave")) = chave;
    q->open();
    // Direct children carry sequence 0, which the save writes as a null number; numbers from 1 up
    // mean membership of a group.
    for (; !q->eof(); q->next())
        noPai->addChild(novoNoCarac(caracDaLinha(*q, d.prefixo, 0)));
}

void mostraPagina(QWidget *paginas, int indice)
{
    // The pages may be in a tab widget or a stacked widget, depending on the window. A null
    // pointer or another kind of widget is ignored, since qobject_cast then gives null.
    if (auto *t = qobject_cast<QTabWidget *>(paginas))
        t->setCurrentIndex(indice);
    else if (auto *s = qobject_cast<QStackedWidget *>(paginas))
        s->setCurrentIndex(indice);
}

void mostra(QWidget *w, bool visivel)
{
    if (w)
        w->setVisible(visivel);
}

} // namespace

bool fgPrefixoCaracValido(const QString &prefixo)
{
    return donoDe(prefixo).has_value();
}

void fgLiberaObjetosCombo(QComboBox *combo)
{
    if (!combo)
        return;
    // The combo's items own their clValorCarac objects through plain pointers in the item data.
    // Clearing the combo destroys the variants but not what they point to, so the objects are
    // deleted first. An item without an object yields null, which delete accepts.
    for (int i = 0; i < combo->count(); ++i)
        delete combo->itemData(i, kObjetoItemRole).value<ItemObject *>();
    combo->clear();
}

// Fills the tree in one pass: the type node, its top-level characteristics, then what hangs below
// each one. There is no handler here, so a database error reaches the caller and can leave a tree
// that is only partly built.
void fgCarregaArvoreCaracs(QTreeWidget *arvore, int timIsn, const QString &prefixo, int chave)
{
    if (arvore->topLevelItemCount() > 0)
        fgLiberaNosArvore(arvore->topLevelItem(0));
    const std::optional<Dono> d = donoDe(prefixo);
    if (!d) {
        fgGravaLogCarac(QStringLiteral("Prefixo de características inválido: ") + prefixo.left(10));
        return;
    }

    // Stays null when the type is not found, and the characteristics then go straight to the top
    // level of the tree.
    QTreeWidgetItem *raiz = nullptr;
    {
        PoolQuery q;
        q->sql(QStringLiteral("Select TIM_DES From TAB_TIM Where TIM_ISN = :pTimIsn"));
        q->param(QStringLiteral("pTimIsn")) = timIsn;
        q->open();
        if (!q->eof()) {
            raiz = new QTreeWidgetItem(arvore, QStringList{q->field(QStringLiteral("TIM_DES")).asString()});
            fgDefineImagemNo(raiz, DMImagens ? DMImagens->PegaIndiceIconeTipo(timIsn) : -1);
        }
    }

    PoolQuery q;
    q->sql(sqlCarga(*d, Consulta::Topo));
    q->param(QStringLiteral("pTipoImovel")) = timIsn;
    q->param(QStringLiteral("pChave")) = chave;
    q->open();
    for (; !q->eof(); q->next()) {
        clCaracteristica *c = caracDaLinha(*q, d->prefixo, 0);
        QTreeWidgetItem *no = novoNoCarac(c);
        // Inserting at position 0 reverses the order of the query, which does not matter because
        // ordenaFilhos settles the order once everything is loaded.
        if (raiz)
            raiz->insertChild(0, no);
        else
            arvore->insertTopLevelItem(0, no);
        if (c->TemFilhos != 1)
            continue;
        // A quantity repeats its children once per unit, so they go below groups. For the other
        // kinds the children exist once and hang directly on the characteristic.
        if (c->CAR_TIP == tc::Quantidade)
            carregaGrupos(no, c, *d, chave);
        else
            carregaFilhos(no, c, *d, chave);
    }

    // The sort takes nodes out and puts them back, so expansion is set after it: everything closed
    // but the type node.
    ordenaFilhos(arvore->invisibleRootItem());
    arvore->collapseAll();
    if (raiz)
        raiz->setExpanded(true);
}

void fgCarregaValoresDescritivos(int carIsn, QComboBox *combo)
{
    // The previous objects must go before new items are added, or they would stay in the list
    // beside the new ones. The combo has to exist: this call tolerates null, but the additions
    // below do not.
    fgLiberaObjetosCombo(combo);
    PoolQuery q;
    q->sql(QStringLiteral("Select DCA.* from TAB_DCA DCA Where DCA.CAR_ISN = :pCarIsn Order by DCA.DCA_ISN"));
    q->param(QStringLiteral("pCarIsn")) = carIsn;
    q->open();
    for (; !q->eof(); q->next()) {
        auto *v = new clValorCarac;
        v->DCA_ISN = q->field(QStringLiteral("DCA_ISN")).asInteger();
        v->CAR_ISN = q->field(QStringLiteral("CAR_ISN")).asInteger();
        v->DCA_DES = q->field(QStringLiteral("DCA_DES")).asString();
        combo->addItem(v->DCA_DES);
        // The pointer is stored under its base type on purpose. A variant gives back a pointer
        // under the type it was stored with, and the readers ask for ItemObject before casting
        // down to clValorCarac.
        combo->setItemData(combo->count() - 1, QVariant::fromValue<ItemObject *>(v), kObjetoItemRole);
    }
}

void fgSelecionaValorDescritivo(int dcaIsn, QComboBox *combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        auto *v = dynamic_cast<clValorCarac *>(combo->itemData(i, kObjetoItemRole).value<ItemObject *>());
        if (v && v->DCA_ISN == dcaIsn) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // The stored value may no longer be among the allowed ones; the combo then shows no selection
    // instead of whatever it had before.
    combo->setCurrentIndex(-1);
}

void fgMostraValorCarac(QTreeWidget *arvore, QWidget *paginas, RadioGroup *rdgSimNao, QAbstractButton *btLimpar,
                        QAbstractButton *btGravar, RadioGroup *rdgAnuncioAluguel, QLabel *lbQuantidade,
                        QLineEdit *edQuantidade, QLabel *lbUnidade, QLineEdit *edValor, QLineEdit *edTexto,
                        QComboBox *cbbValores, QWidget *pnObservacao, QPlainTextEdit *memObservacao)
{
    // Done even when no node is current, so the allowed values of the node shown before do not
    // linger. Apart from the tree, the widgets may be null, since windows differ in which of them
    // they have.
    fgLiberaObjetosCombo(cbbValores);
    QTreeWidgetItem *no = arvore->currentItem();
    if (!no)
        return;
    if (clCaracteristica *c = caracDe(no)) {
        mostra(paginas, true);
        mostra(btLimpar, true);
        mostra(btGravar, true);
        mostra(rdgAnuncioAluguel, true);
        const bool cav = ehCav(c->Prefixo);
        // A quantity with groups at level 1 hides the panel although its switch is on, because the
        // observation is entered on each group. Other prefixes leave the panel as it is.
        if (cav)
            mostra(pnObservacao, c->CAR_TIP_CMD == 1 && !(qtdComFilhos(c) && fgNivelNo(no) == 1));
        switch (c->CAR_TIP) {
        case tc::SimNao:
            if (rdgSimNao) {
                // Item 0 is yes and item 1 is no, the reverse of the stored 1 and 0. An unanswered
                // condition shows the definition's default, so -1 with a default of 1 selects yes.
                // That is display alone: Condicao stays -1 until fgAplicaValorCarac accepts it.
                if (c->Condicao == 1 || (c->Condicao == -1 && c->CAR_TIP_DEF == 1))
                    rdgSimNao->setItemIndex(0);
                else if (c->Condicao == 0 || (c->Condicao == -1 && c->CAR_TIP_DEF == 0))
                    rdgSimNao->setItemIndex(1);
                else
                    rdgSimNao->setItemIndex(-1);
            }
            // The page order is fixed here and must match the window: 0 yes or no, 1 descriptive,
            // 2 text, 3 amount, 4 quantity.
            mostraPagina(paginas, 0);
            break;
        case tc::Quantidade:
            if (lbQuantidade)
                lbQuantidade->setText(QStringLiteral("Nº de ") + c->DSC_DES);
            // An unanswered quantity shows as 0, so the screen does not tell it from a stored
            // zero; the object still does.
            if (edQuantidade)
                edQuantidade->setText(c->Quantidade > 0 ? QString::number(c->Quantidade) : QStringLiteral("0"));
            mostraPagina(paginas, 4);
            break;
        case tc::Descritivo:
            if (cbbValores) {
                fgCarregaValoresDescritivos(c->CAR_ISN, cbbValores);
                if (c->ValorEscolhido > 0)
                    fgSelecionaValorDescritivo(c->ValorEscolhido, cbbValores);
                else
                    cbbValores->setCurrentIndex(-1);
            }
            mostraPagina(paginas, 1);
            break;
        case tc::Texto:
            if (edTexto)
                edTexto->setText(c->Texto);
            mostraPagina(paginas, 2);
            break;
        case tc::Valor:
            // The marker of minus one unit shows as an empty field, while an amount of zero is
            // shown formatted.
            if (edValor)
                edValor->setText(c->Valor >= Currency() ? formatCurr(QStringLiteral("#,##0.00"), c->Valor) : QString());
            if (lbUnidade)
                lbUnidade->setText(c->CAR_DES_UNI);
            mostraPagina(paginas, 3);
            break;
        default:
            break;
        }
        if (cav && c->CAR_TIP_CMD == 1 && memObservacao)
            memObservacao->setPlainText(c->Observacao);
        if (ehImc(c->Prefixo) && rdgAnuncioAluguel)
            rdgAnuncioAluguel->setItemIndex(c->AnuncioAluguel == 1 ? 0 : c->AnuncioAluguel == 0 ? 1 : -1);
        return;
    }
    // What remains is the type node or a group, and neither has a value page. For a group, an
    // inspection's observation is the one thing that can be edited.
    mostra(paginas, false);
    const clGrupoCarac *g = grupoDe(no);
    if (!g || !ehCav(g->Prefixo))
        return;
    const bool comObs = g->CAR_TIP_CMD == 1;
    mostra(pnObservacao, comObs);
    if (memObservacao) {
        if (comObs)
            memObservacao->setPlainText(g->Observacao);
        else
            memObservacao->clear();
    }
    // With no observation to enter there is nothing to clear or save on a group, so both buttons
    // follow the same switch as the panel.
    mostra(btLimpar, comObs);
    mostra(btGravar, comObs);
}

// Moves what the widgets hold into the object and marks the node filled; the database is untouched
// until fgGravaArvoreCaracs. Each refusal returns before the value or the flags change, so after
// false the object is as it was.
bool fgAplicaValorCarac(clCaracteristica *carac, QTreeWidgetItem *no, RadioGroup *rdgSimNao,
                        RadioGroup *rdgAnuncioAluguel, QLineEdit *edQuantidade, QLabel *lbUnidade, QLineEdit *edValor,
                        QLineEdit *edTexto, QComboBox *cbbValores, QPlainTextEdit *memObservacao)
{
    Q_UNUSED(lbUnidade);
    if (!carac || !no)
        return false;
    const int nivel = fgNivelNo(no);
    // Level 2 is a direct child and level 3 a member of a group. Both are refused while the
    // level-1 characteristic is empty or excluded, and also while it is a yes or no answered no,
    // although its image then shows filled.
    if ((nivel == 2 || nivel == 3) && carac->CAR_ISN_PAI > 0) {
        QTreeWidgetItem *n1 = noNivel1(no);
        const clCaracteristica *pai = caracDe(n1);
        const int estado = fgEstadoNo(n1);
        if (estado == gIndiceStatusVazio || estado == gIndiceStatusExcluido
            || (pai && pai->CAR_TIP == tc::SimNao && pai->Condicao == 0)) {
            recusa(QStringLiteral(
                "Não é possível gravar a característica, pois a sua característica pai, não está devidamente preenchida !!"));
            return false;
        }
    }
    switch (carac->CAR_TIP) {
    case tc::SimNao: {
        const int item = rdgSimNao ? rdgSimNao->itemIndex() : -1;
        if (item < 0) {
            recusa(QStringLiteral("Informe \"sim\" ou \"não\" para a característica !!"));
            return false;
        }
        carac->Condicao = item == 0 ? 1 : 0;
        fgDefineEstadoNo(no, gIndiceStatusPreenchido);
        // Answering no makes the children meaningless, so the user is asked whether to clear them.
        // The false argument spares this node's own fresh answer. If the user declines, the answer
        // no stays recorded and the children keep their values.
        if (no->childCount() > 0 && carac->Condicao == 0
            && fgMostraPergunta(
                QStringLiteral("Características filhas terão seus valores, já preenchidos, apagados .. desejar continuar ?"),
                kAtencao, kIconePergunta, 0))
            fgLimpaValorCarac(no, false);
        break;
    }
    case tc::Quantidade: {
        const QString texto = edQuantidade ? edQuantidade->text().trimmed() : QString();
        bool ok = false;
        // Zero is accepted. Text such as "abc" or "2,5" fails the conversion and is refused like a
        // negative number.
        const int qtd = texto.toInt(&ok);
        if (texto.isEmpty() || !ok || qtd < 0) {
            recusa(QStringLiteral("Informe uma quantidade válida para a característica !!"));
            return false;
        }
        // The groups are not touched here; fgAjustaGruposQuantidade is the routine that brings
        // their number in line with a quantity.
        carac->Quantidade = qtd;
        fgDefineEstadoNo(no, gIndiceStatusPreenchido);
        break;
    }
    case tc::Descritivo: {
        const int i = cbbValores ? cbbValores->currentIndex() : -1;
        auto *v = i >= 0 ? dynamic_cast<clValorCarac *>(cbbValores->itemData(i, kObjetoItemRole).value<ItemObject *>())
                         : nullptr;
        if (!v) {
            recusa(QStringLiteral("Informe um valor para a característica descritiva !!"));
            return false;
        }
        // The key is copied and not the pointer, because the combo's objects are deleted the next
        // time a node is shown.
        carac->ValorEscolhido = v->DCA_ISN;
        fgDefineEstadoNo(no, gIndiceStatusPreenchido);
        break;
    }
    case tc::Texto:
        if (!edTexto || edTexto->text().isEmpty()) {
            recusa(QStringLiteral("Informe o texto da característica genérica !!"));
            return false;
        }
        carac->Texto = edTexto->text();
        edTexto->clear();
        fgDefineEstadoNo(no, gIndiceStatusPreenchido);
        break;
    case tc::Valor: {
        const QString texto = edValor ? edValor->text() : QString();
        const std::optional<Currency> valor =
            texto.isEmpty() ? std::nullopt : Currency::parse(fgSomenteNumerosVirgula(texto));
        // Negative amounts are refused because they would read as not answered, the marker being
        // minus one unit. Zero passes.
        if (!valor || *valor < Currency()) {
            recusa(QStringLiteral("Informe um valor válido para a característica !!"));
            return false;
        }
        carac->Valor = *valor;
        // The field exists at this point: without it the text would have been empty and refused
        // above.
        edValor->clear();
        fgDefineEstadoNo(no, gIndiceStatusPreenchido);
        break;
    }
    default:
        break;
    }
    // The text is taken even when empty, so erasing an observation reaches the save, which then
    // deletes its stored row.
    if (ehCav(carac->Prefixo) && carac->CAR_TIP_CMD == 1 && memObservacao) {
        carac->Observacao = memObservacao->toPlainText();
        if (carac->Observacao.isEmpty())
            memObservacao->clear();
    }
    // With nothing selected the earlier answer is kept, not reset.
    if (rdgAnuncioAluguel) {
        if (rdgAnuncioAluguel->itemIndex() == 0)
            carac->AnuncioAluguel = 1;
        else if (rdgAnuncioAluguel->itemIndex() == 1)
            carac->AnuncioAluguel = 0;
    }
    // A newly applied value also cancels an earlier exclusion or clearing. Gravado is left alone,
    // as it still tells the save whether there is a row to update or one must be inserted.
    carac->Editado = true;
    carac->Excluido = false;
    return true;
}

namespace {

void limpaUma(QTreeWidgetItem *no)
{
    clCaracteristica *c = caracDe(no);
    if (!c)
        return;
    // Resets just the field that the kind uses, back to its marker for not answered.
    switch (c->CAR_TIP) {
    case tc::SimNao: c->Condicao = -1; break;
    case tc::Quantidade: c->Quantidade = -1; break;
    case tc::Descritivo: c->ValorEscolhido = -1; break;
    case tc::Texto: c->Texto.clear(); break;
    case tc::Valor: c->Valor = Currency::fromUnits(-1); break;
    default: break;
    }
    c->AnuncioAluguel = -1;
    c->AnuncioVenda = -1;
    c->Observacao.clear();
    c->Ressalva = -1;
    c->Editado = true;
    // Marked excluded so that a stored row is deleted by the save; a value that was never stored
    // is then simply ignored. The image is the empty one, which makes the context menu offer
    // neither exclusion nor reactivation.
    c->Excluido = true;
    fgDefineEstadoNo(no, gIndiceStatusVazio);
}

} // namespace

void fgLimpaValorCarac(QTreeWidgetItem *no, bool incluiProprio)
{
    clCaracteristica *c = caracDe(no);
    if (!c)
        return;
    // Without children the node is cleared whatever incluiProprio says; the argument matters to
    // parents alone.
    if (no->childCount() == 0) {
        limpaUma(no);
        return;
    }
    if (incluiProprio)
        limpaUma(no);
    // The members of a quantity sit one level lower, below the groups. The groups themselves
    // remain in the tree without a state, so the save passes over their observations and deals
    // with the members one by one.
    if (c->CAR_TIP == tc::Quantidade) {
        for (int g = 0; g < no->childCount(); ++g) {
            QTreeWidgetItem *grupo = no->child(g);
            fgDefineEstadoNo(grupo, kSemEstado);
            for (int m = 0; m < grupo->childCount(); ++m)
                limpaUma(grupo->child(m));
        }
        return;
    }
    for (int i = 0; i < no->childCount(); ++i)
        limpaUma(no->child(i));
}

namespace {

// The excluded flag and the state rule, for a characteristic node and what hangs below it.
void marcaNo(QTreeWidgetItem *no, bool excluir)
{
    if (clCaracteristica *c = caracDe(no)) {
        c->Excluido = excluir;
        fgDefineEstadoNo(no, estadoPorFlags(c));
    } else if (grupoDe(no)) {
        // For a group the state image is the record of exclusion: renumeraGrupos skips by it and
        // gravaGrupo deletes by it. Reactivating gives it no state, not the filled one.
        fgDefineEstadoNo(no, excluir ? gIndiceStatusExcluido : kSemEstado);
    }
    for (int i = 0; i < no->childCount(); ++i)
        marcaNo(no->child(i), excluir);
}

// Numbers the groups not excluded 1, 2, ... in child order: their texts and their members'
// sequences. A stored member whose sequence changes is marked edited, so that the save
// moves its row to the new number.
void renumeraGrupos(QTreeWidgetItem *noPai)
{
    // With groups 1, 2 and 3 and the second excluded, the first keeps 1 and the third becomes 2,
    // in its caption, its NumeroAtual and its members' Sequencia. The excluded group keeps its old
    // number and caption, and its Numero still finds its stored rows.
    int numero = 1;
    for (int i = 0; i < noPai->childCount(); ++i) {
        QTreeWidgetItem *noGrupo = noPai->child(i);
        clGrupoCarac *g = grupoDe(noGrupo);
        if (!g || fgEstadoNo(noGrupo) == gIndiceStatusExcluido)
            continue;
        g->NumeroAtual = numero;
        noGrupo->setText(0, textoGrupo(g->DSC_DES, numero));
        for (int m = 0; m < noGrupo->childCount(); ++m) {
            clCaracteristica *c = caracDe(noGrupo->child(m));
            if (!c || c->Sequencia == numero)
                continue;
            // A member with no stored row needs just the new number, because nothing in the
            // database has to move; it will be inserted under it if it is answered.
            c->Sequencia = numero;
            if (c->Gravado)
                c->Editado = true;
        }
        ++numero;
    }
}

} // namespace

void fgMarcaExclusaoValor(QTreeWidgetItem *no, bool excluir)
{
    if (!no)
        return;
    if (clCaracteristica *c = caracDe(no)) {
        // For a characteristic the flag spreads to everything below it. A group also changes the
        // quantity of its parent and the numbers of its siblings, which is the second half of this
        // routine.
        c->Excluido = excluir;
        fgDefineEstadoNo(no, estadoPorFlags(c));
        if (no->childCount() > 0) {
            // The parent counts as edited too, so that after a reactivation the save writes its
            // row again.
            c->Editado = true;
            for (int i = 0; i < no->childCount(); ++i)
                marcaNo(no->child(i), excluir);
        }
        return;
    }
    if (!grupoDe(no) || fgNivelNo(no) != 2)
        return;
    QTreeWidgetItem *noPai = no->parent();
    if (clCaracteristica *pai = caracDe(noPai)) {
        // The marker -1 is counted as zero. Excluding one of 3 groups leaves 2; excluding the last
        // leaves 0, which becomes -1 with the empty image; reactivating one then starts from 0 and
        // gives 1 with the filled image.
        const int base = std::max(pai->Quantidade, 0);
        pai->Quantidade = excluir ? std::max(base - 1, 0) : base + 1;
        if (pai->Quantidade != 0) {
            fgDefineEstadoNo(noPai, gIndiceStatusPreenchido);
        } else {
            // No groups left means not answered, which the save writes as null, and not a stored
            // quantity of zero.
            pai->Quantidade = -1;
            fgDefineEstadoNo(noPai, gIndiceStatusVazio);
        }
        pai->Editado = true;
    }
    marcaNo(no, excluir);
    // Renumbering comes after the marking because it tells excluded groups by their state image.
    // In the other order the group just excluded would still take a number.
    renumeraGrupos(noPai);
}

void fgHabilitaMenuCarac(QTreeWidgetItem *no, QAction *itemExcluir, QAction *itemReativar)
{
    if (!no || !itemExcluir || !itemReativar)
        return;
    // Filled offers exclusion, excluded offers reactivation and empty offers neither. With another
    // state the two items stay as they were, as they also do for the type node.
    const auto porEstado = [&](int estado) {
        if (estado == gIndiceStatusPreenchido) {
            itemExcluir->setEnabled(true);
            itemReativar->setEnabled(false);
        } else if (estado == gIndiceStatusExcluido) {
            itemExcluir->setEnabled(false);
            itemReativar->setEnabled(true);
        } else if (estado == gIndiceStatusVazio) {
            itemExcluir->setEnabled(false);
            itemReativar->setEnabled(false);
        }
    };
    const int nivel = fgNivelNo(no);
    if (nivel == 0)
        return;
    if (nivel == 1) {
        const clCaracteristica *c = caracDe(no);
        // A quantity with groups is not excluded as a whole; its groups are, one at a time, and
        // each exclusion lowers the quantity.
        if (c && qtdComFilhos(c)) {
            itemExcluir->setEnabled(false);
            itemReativar->setEnabled(false);
        } else {
            porEstado(fgEstadoNo(no));
        }
        return;
    }
    if (grupoDe(no)) {
        // Groups are often without a state, which the rule above would ignore, so whatever is not
        // excluded can be excluded.
        const bool excluido = fgEstadoNo(no) == gIndiceStatusExcluido;
        itemReativar->setEnabled(excluido);
        itemExcluir->setEnabled(!excluido);
        return;
    }
    const clCaracteristica *c = caracDe(no);
    if (!c || c->CAR_ISN_PAI < 1)
        return;
    // A child cannot be switched on its own while the level-1 characteristic above it is empty or
    // excluded. For a group member that is the quantity, not the group.
    const int estadoPai = fgEstadoNo(noNivel1(no));
    if (estadoPai == gIndiceStatusVazio || estadoPai == gIndiceStatusExcluido) {
        itemExcluir->setEnabled(false);
        itemReativar->setEnabled(false);
        return;
    }
    porEstado(fgEstadoNo(no));
}

// Works on the current node and returns true just when it added groups. False covers a node that
// is no quantity with groups, a quantity already covered by the existing groups, and an error,
// which is logged but not shown.
bool fgAjustaGruposQuantidade(QTreeWidget *arvore, int quantidade)
{
    try {
        QTreeWidgetItem *no = arvore->currentItem();
        clCaracteristica *c = caracDe(no);
        if (!c || !qtdComFilhos(c))
            return false;
        const int grupos = no->childCount();
        // Excluded groups count here as well. When there are enough nodes, the first excluded
        // group, if there is one, is brought back and nothing is removed: taking groups away is
        // done by excluding them.
        if (grupos >= quantidade) {
            for (int i = 0; i < grupos; ++i) {
                if (fgEstadoNo(no->child(i)) == gIndiceStatusExcluido) {
                    fgMarcaExclusaoValor(no->child(i), false);
                    break;
                }
            }
            return false;
        }
        c->Quantidade = quantidade;
        int ativos = 0;
        for (int i = 0; i < grupos; ++i)
            if (fgEstadoNo(no->child(i)) != gIndiceStatusExcluido)
                ++ativos;
        // Numbering goes on after the groups in use. With two groups, none excluded, and a
        // quantity of 4, it starts at 3 and the loop below adds groups 3 and 4.
        int proximo = 1 + ativos;

        // The member definitions are read once and the result is rewound for each new group, since
        // the groups are copies of the same set. There is no join to the value table: new groups
        // have no values to load.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT CAR.CAR_ISN, CAR.TIM_ISN, CAR.DSC_ISN, DSC.DSC_DES, CAR.CAR_ISN_PAI, CAR.CAR_TIP, "
                              "CAR.CAR_VAL_MIN, CAR.CAR_VAL_MAX, CAR.CAR_TIP_DEF, CAR.CAR_DES_UNI, CAR.CAR_TIP_ANU_VEN, "
                              "CAR.CAR_TIP_ANU_ALU, CAR.CAR_TIP_OBR_CAD, CAR.CAR_TIP_OBR_VIS, CAR.CAR_TIP_CMD "
                              "FROM TAB_CAR CAR LEFT JOIN TAB_DSC DSC ON DSC.DSC_ISN = CAR.DSC_ISN "
                              "WHERE CAR.CAR_ISN_PAI = :pCarIsnPai ORDER BY DSC.DSC_DES, CAR.CAR_ISN"));
        q->param(QStringLiteral("pCarIsnPai")) = c->CAR_ISN;
        q->open();
        for (int k = grupos; k < quantidade; ++k) {
            auto *g = new clGrupoCarac;
            g->CAR_ISN = c->CAR_ISN;
            g->DSC_DES = c->DSC_DES;
            g->CAR_TIP_CMD = c->CAR_TIP_CMD;
            g->Numero = proximo;
            g->NumeroAtual = proximo;
            g->Prefixo = c->Prefixo;
            // The key of the quantity's value row, which is known just when that row is stored
            // already; 0 otherwise.
            g->ChaveVistoria = c->Gravado ? c->ChaveValor : 0;
            auto *noGrupo = new QTreeWidgetItem(QStringList{textoGrupo(g->DSC_DES, proximo)});
            fgPenduraObjeto(noGrupo, g);
            no->addChild(noGrupo);
            fgDefineImagemNo(noGrupo, gIndiceCaracQtd);
            // The filled image makes gravaGrupo handle the new group when its observation switch
            // is on. Its members start out empty below.
            fgDefineEstadoNo(noGrupo, gIndiceStatusPreenchido);
            for (q->first(); !q->eof(); q->next()) {
                auto *m = new clCaracteristica;
                m->CAR_ISN = q->field(QStringLiteral("CAR_ISN")).asInteger();
                m->TIM_ISN = q->field(QStringLiteral("TIM_ISN")).asInteger();
                m->DSC_ISN = q->field(QStringLiteral("DSC_ISN")).asInteger();
                m->DSC_DES = q->field(QStringLiteral("DSC_DES")).asString();
                m->CAR_ISN_PAI = q->field(QStringLiteral("CAR_ISN_PAI")).asInteger();
                m->NomePai = c->DSC_DES;
                m->CAR_TIP = q->field(QStringLiteral("CAR_TIP")).asInteger();
                m->CAR_VAL_MIN = limite(*q, QStringLiteral("CAR_VAL_MIN"));
                m->CAR_VAL_MAX = limite(*q, QStringLiteral("CAR_VAL_MAX"));
                m->CAR_TIP_DEF = q->field(QStringLiteral("CAR_TIP_DEF")).asInteger();
                m->CAR_DES_UNI = q->field(QStringLiteral("CAR_DES_UNI")).asString();
                m->CAR_TIP_ANU_VEN = q->field(QStringLiteral("CAR_TIP_ANU_VEN")).asInteger();
                m->CAR_TIP_ANU_ALU = q->field(QStringLiteral("CAR_TIP_ANU_ALU")).asInteger();
                m->CAR_TIP_OBR_CAD = q->field(QStringLiteral("CAR_TIP_OBR_CAD")).asInteger();
                m->CAR_TIP_OBR_VIS = q->field(QStringLiteral("CAR_TIP_OBR_VIS")).asInteger();
                m->CAR_TIP_CMD = q->field(QStringLiteral("CAR_TIP_CMD")).asInteger();
                m->Prefixo = c->Prefixo;
                // Fixes the group the member is inserted under, should it be answered. It becomes
                // stored data only then: an untouched member is not edited, so the save skips it.
                m->Sequencia = proximo;
                auto *noMembro = new QTreeWidgetItem(QStringList{m->DSC_DES});
                fgPenduraObjeto(noMembro, m);
                noGrupo->addChild(noMembro);
                fgDefineImagemNo(noMembro, fgIndiceIconeCarac(m->CAR_TIP));
                fgDefineEstadoNo(noMembro, gIndiceStatusVazio);
            }
            ++proximo;
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLogCarac(QString::fromUtf8(e.what()));
        return false;
    }
}

bool fgValidaCaracteristica(const clCaracteristica *carac, const QString &tabela)
{
    // Registration and inspection have separate switches for required values. A table name outside
    // these three skips the check for required values but still gets the one for bounds.
    const bool cadastro = tabela == QStringLiteral("TAB_IMC") || tabela == QStringLiteral("TAB_CCL");
    const bool vistoria = tabela == QStringLiteral("TAB_CAV");
    const QString &nome = carac->DSC_DES;
    const QString &pai = carac->NomePai;
    const auto falha = [](const QString &mensagem) {
        fgMostraMensagem(mensagem, kErro, kIconeErro);
        fgGravaLogCarac(mensagem);
        return false;
    };

    if ((cadastro && carac->CAR_TIP_OBR_CAD == 1) || (vistoria && carac->CAR_TIP_OBR_VIS == 1)) {
        bool presente = false;
        // Present means different from the marker for not answered, so a quantity of 0 or the
        // answer no satisfies a required characteristic. A kind not listed here cannot be missing.
        switch (carac->CAR_TIP) {
        case tc::SimNao: presente = carac->Condicao != -1; break;
        case tc::Quantidade: presente = carac->Quantidade != -1; break;
        case tc::Descritivo: presente = carac->ValorEscolhido != -1; break;
        case tc::Texto: presente = !carac->Texto.isEmpty(); break;
        case tc::Valor: presente = carac->Valor != Currency::fromUnits(-1); break;
        default: presente = true; break;
        }
        // An excluded value counts as missing even though its fields are still filled, as the save
        // would delete it.
        if (!presente || carac->Excluido) {
            QString mensagem = QStringLiteral("Característica ") + nome;
            if (cadastro)
                mensagem += pai.isEmpty() ? QStringLiteral(" é obrigatória para cadastro !!")
                                          : QString(QStringLiteral(", dentro da Característica ") + pai
                                                    + QStringLiteral(", é obrigatória para cadastro !!"));
            else
                mensagem += pai.isEmpty() ? QStringLiteral(" é obrigatória para vistoria !!")
                                          : QString(QStringLiteral(", dentro da Característica ") + pai
                                                    + QStringLiteral(", é obrigatória para vistoria !!"));
            return falha(mensagem);
        }
    }

    // With a parent name the check names it: ", dentro da Característica PAI, é ...".
    const auto foraDaFaixa = [&](const QString &semPai, const QString &comPai, Currency limite) {
        QString mensagem = QStringLiteral("Valor informado p/carac. ") + nome;
        if (pai.isEmpty())
            mensagem += semPai;
        else
            mensagem += QStringLiteral(", dentro da Característica ") + pai + comPai;
        return falha(mensagem + currToStr(limite));
    };
    const QString menor = QStringLiteral(" é menor que o mínimo permitido, ");
    const QString menorPai = QStringLiteral(", é menor que o mínimo permitido, ");
    const QString maior = QStringLiteral(" é maior que o máximo permitido, ");
    const QString maiorPai = QStringLiteral(", é maior que o máximo permitido, ");
    // An optional value left blank is not measured against the bounds. The bounds themselves are
    // allowed: with a minimum of 1 and a maximum of 5, both 1 and 5 pass and 6 is refused.
    if (carac->CAR_TIP == tc::Quantidade && carac->Quantidade != -1) {
        // The bounds are held as currency for both kinds, so the count is converted to whole units
        // before comparing.
        const Currency qtd = Currency::fromUnits(carac->Quantidade);
        if (carac->CAR_VAL_MIN && qtd < *carac->CAR_VAL_MIN)
            return foraDaFaixa(menor, menorPai, *carac->CAR_VAL_MIN);
        if (carac->CAR_VAL_MAX && qtd > *carac->CAR_VAL_MAX)
            return foraDaFaixa(maior, maiorPai, *carac->CAR_VAL_MAX);
    }
    if (carac->CAR_TIP == tc::Valor && carac->Valor != Currency::fromUnits(-1)) {
        if (carac->CAR_VAL_MIN && carac->Valor < *carac->CAR_VAL_MIN)
            return foraDaFaixa(menor, menorPai, *carac->CAR_VAL_MIN);
        if (carac->CAR_VAL_MAX && carac->Valor > *carac->CAR_VAL_MAX)
            return foraDaFaixa(maior, maiorPai, *carac->CAR_VAL_MAX);
    }
    return true;
}

// --- saving ----------------------------------------------------------------------------

namespace {

// One save of one owner's values. It opens no transaction: the caller must hold one around the
// calls of gravaTopo, because a failing step throws GravacaoCaracAbortada after earlier rows have
// been written, and just a rollback takes those back.
class GravacaoArvore
{
public:
    GravacaoArvore(const Dono &dono, int chave) : d(dono), m_chave(chave) {}

    void gravaTopo(QTreeWidgetItem *no);

private:
    void gravaNo(QTreeWidgetItem *no, bool validar);
    void exclui(const clCaracteristica *c);
    int altera(const clCaracteristica *c);
    int inclui(const clCaracteristica *c);
    void atribuiValores(Query &q, const clCaracteristica *c, bool inclusao) const;
    void observacaoAposAlteracao(const clCaracteristica *c, int cavIsn);
    void observacaoAposInclusao(const clCaracteristica *c, int cavIsn);
    void gravaGrupo(QTreeWidgetItem *noGrupo);

    // Column names of the value tables are the prefix plus a suffix: "IMC" and "_QTD" give
    // IMC_QTD.
    QString col(const char *sufixo) const { return d.prefixo + QString::fromLatin1(sufixo); }

    Dono d;
    int m_chave;
    int m_ultimaChaveVistoria = 0;   // the inspection value row written last
};

void atribuiOuNulo(Query &q, const QString &parametro, bool nulo, int valor)
{
    if (nulo)
        q.param(parametro) = nullptr;
    else
        q.param(parametro) = valor;
}

void atribuiObservacao(Query &q, const QString &obs)
{
    // An observation of 300 characters goes in as 255 and 45; one of up to 255 leaves the second
    // column null. The two columns hold 510 characters together, and the load joins them again.
    q.param(QStringLiteral("pObs")) = obs.left(kTamanhoObs);
    if (obs.size() > kTamanhoObs)
        q.param(QStringLiteral("pObsExt")) = obs.mid(kTamanhoObs, kTamanhoObs);
    else
        q.param(QStringLiteral("pObsExt")) = nullptr;
}

void insereObservacao(int cavIsn, int numSeq, const QString &obs)
{
    fgInsereComNovoIsn(QStringLiteral("OVV"), [&](int isn) {
        PoolQuery q;
        q->sql(QStringLiteral("INSERT INTO TAB_OVV (OVV_ISN, CAV_ISN, OVV_NUM_SEQ, OVV_OBS, OVV_OBS_EXT) "
                              "VALUES (:pOvvIsn, :pCavIsn, :pNumSeq, :pObs, :pObsExt)"));
        q->param(QStringLiteral("pOvvIsn")) = isn;
        q->param(QStringLiteral("pCavIsn")) = cavIsn;
        q->param(QStringLiteral("pNumSeq")) = numSeq;
        atribuiObservacao(*q, obs);
        q->execSql();
    });
}

void alteraObservacao(int ovvIsn, int numSeq, const QString &obs)
{
    PoolQuery q;
    // The number is written along with the text, which is how the observation of a renumbered
    // group moves to its new place.
    q->sql(QStringLiteral("UPDATE TAB_OVV SET OVV_NUM_SEQ = :pNumSeq, OVV_OBS = :pObs, OVV_OBS_EXT = :pObsExt "
                          "WHERE OVV_ISN = :pOvvIsn"));
    q->param(QStringLiteral("pOvvIsn")) = ovvIsn;
    q->param(QStringLiteral("pNumSeq")) = numSeq;
    atribuiObservacao(*q, obs);
    q->execSql();
}

void GravacaoArvore::atribuiValores(Query &q, const clCaracteristica *c, bool inclusao) const
{
    // Serves both the insert and the update, so the parameter names in the two statements must
    // stay the same. Markers become nulls: a key or a number below 1, a condition or a quantity
    // below 0. A quantity of 0 is stored as 0.
    atribuiOuNulo(q, QStringLiteral("pDcaIsn"), c->ValorEscolhido < 1, c->ValorEscolhido);
    atribuiOuNulo(q, QStringLiteral("pNumSeq"), c->Sequencia < 1, c->Sequencia);
    atribuiOuNulo(q, QStringLiteral("pCondicao"), c->Condicao < 0, c->Condicao);
    atribuiOuNulo(q, QStringLiteral("pQtd"), c->Quantidade < 0, c->Quantidade);
    if (c->Valor < Currency())
        q.param(QStringLiteral("pVal")) = nullptr;
    else
        q.param(QStringLiteral("pVal")) = c->Valor;
    if (c->Texto.isEmpty())
        q.param(QStringLiteral("pDes")) = nullptr;
    else
        q.param(QStringLiteral("pDes")) = c->Texto;
    if (ehImc(d.prefixo)) {
        atribuiOuNulo(q, QStringLiteral("pRes"), c->Ressalva < 0, c->Ressalva);
        // Only 0 and 1 are stored as advertising answers; another number is written as null.
        atribuiOuNulo(q, QStringLiteral("pAnuAlu"), c->AnuncioAluguel != 0 && c->AnuncioAluguel != 1, c->AnuncioAluguel);
        atribuiOuNulo(q, QStringLiteral("pAnuVen"), c->AnuncioVenda != 0 && c->AnuncioVenda != 1, c->AnuncioVenda);
    } else if (ehCav(d.prefixo)) {
        // When a quantity with groups is updated this column is set to null, because its
        // observations are held per group in TAB_OVV.
        const bool semObs = c->Observacao.isEmpty() || (!inclusao && qtdComFilhos(c));
        if (semObs)
            q.param(QStringLiteral("pObs")) = nullptr;
        else
            q.param(QStringLiteral("pObs")) = c->Observacao;
        // An unanswered Ressalva is stored as 0 for an inspection, while for a property it becomes
        // null.
        q.param(QStringLiteral("pRes")) = c->Ressalva < 0 ? 0 : c->Ressalva;
    }
}

void GravacaoArvore::exclui(const clCaracteristica *c)
{
    PoolQuery q;
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :pChave AND CAR_ISN = :pCarIsn").arg(d.tabela, d.coluna);
    // The owner and the characteristic alone do not single out a row: a member of three groups has
    // three rows with the same pair. The row key decides, or else the group number; a value with
    // neither is taken by the pair.
    if (c->ChaveValor > 0) {
        // The row read at load, wherever a renumbering of its group has moved it since.
        sql += QStringLiteral(" AND %1 = :pIsn").arg(col("_ISN"));
        q->param(QStringLiteral("pIsn")) = c->ChaveValor;
    } else if (c->Sequencia > 0) {
        sql += QStringLiteral(" AND %1 = :pNumSeq").arg(col("_NUM_SEQ"));
        q->param(QStringLiteral("pNumSeq")) = c->Sequencia;
    }
    q->sql(sql);
    q->param(QStringLiteral("pChave")) = m_chave;
    q->param(QStringLiteral("pCarIsn")) = c->CAR_ISN;
    q->execSql();
}

int GravacaoArvore::altera(const clCaracteristica *c)
{
    // Returns the key of the row it changed, which the caller needs to file the observation, or 0
    // when the row is no longer there; nothing is written in that case.
    int isn = 0;
    {
        PoolQuery q;
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :pChave AND CAR_ISN = :pCarIsn")
                          .arg(col("_ISN"), d.tabela, d.coluna);
        // The key read at load has to come first. After a renumbering from 3 to 2, Sequencia is
        // already 2 while the row still says 3, so a search by number could find the row of
        // another group.
        if (c->ChaveValor > 0) {
            sql += QStringLiteral(" AND %1 = :pIsn").arg(col("_ISN"));
            q->param(QStringLiteral("pIsn")) = c->ChaveValor;
        } else if (c->Sequencia > 0) {
            sql += QStringLiteral(" AND %1 = :pNumSeq").arg(col("_NUM_SEQ"));
            q->param(QStringLiteral("pNumSeq")) = c->Sequencia;
        }
        q->sql(sql + QStringLiteral(" ORDER BY ") + col("_ISN"));
        q->param(QStringLiteral("pChave")) = m_chave;
        q->param(QStringLiteral("pCarIsn")) = c->CAR_ISN;
        q->open();
        if (q->eof())
            return 0;
        isn = q->field(0).asInteger();
    }
    // The number is among the columns set, so this update also moves a member's row to its
    // renumbered group.
    QString sql = QStringLiteral("UPDATE %1 SET DCA_ISN = :pDcaIsn, %2 = :pNumSeq, %3 = :pCondicao, %4 = :pQtd, "
                                 "%5 = :pVal, %6 = :pDes")
                      .arg(d.tabela, col("_NUM_SEQ"), col("_TIP_CON"), col("_QTD"), col("_VAL"), col("_DES"));
    if (ehImc(d.prefixo))
        sql += QStringLiteral(", IMC_TIP_RES = :pRes, IMC_TIP_ANU_ALU = :pAnuAlu, IMC_TIP_ANU_VEN = :pAnuVen");
    else if (ehCav(d.prefixo))
        sql += QStringLiteral(", CAV_OBS = :pObs, CAV_TIP_RES = :pRes");
    sql += QStringLiteral(" WHERE %1 = :pIsn").arg(col("_ISN"));
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("pIsn")) = isn;
    atribuiValores(*q, c, false);
    q->execSql();
    return isn;
}

int GravacaoArvore::inclui(const clCaracteristica *c)
{
    // Columns and placeholders are built side by side and must keep the same order and the same
    // branches as atribuiValores, which fills one parameter for each placeholder. The return value
    // is the key of the new row.
    return fgInsereComNovoIsn(d.prefixo, [&](int isn) {
        QString colunas = QStringLiteral("%1, %2, CAR_ISN, DCA_ISN, %3, %4, %5, %6, %7")
                              .arg(col("_ISN"), d.coluna, col("_NUM_SEQ"), col("_TIP_CON"), col("_QTD"), col("_VAL"), col("_DES"));
        QString valores = QStringLiteral(":pIsn, :pChave, :pCarIsn, :pDcaIsn, :pNumSeq, :pCondicao, :pQtd, :pVal, :pDes");
        if (ehImc(d.prefixo)) {
            colunas += QStringLiteral(", IMC_TIP_RES, IMC_TIP_ANU_ALU, IMC_TIP_ANU_VEN");
            valores += QStringLiteral(", :pRes, :pAnuAlu, :pAnuVen");
        } else if (ehCav(d.prefixo)) {
            colunas += QStringLiteral(", CAV_OBS, CAV_TIP_RES");
            valores += QStringLiteral(", :pObs, :pRes");
        }
        PoolQuery q;
        q->sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.tabela, colunas, valores));
        q->param(QStringLiteral("pIsn")) = isn;
        q->param(QStringLiteral("pChave")) = m_chave;
        q->param(QStringLiteral("pCarIsn")) = c->CAR_ISN;
        atribuiValores(*q, c, true);
        q->execSql();
    });
}

void GravacaoArvore::observacaoAposAlteracao(const clCaracteristica *c, int cavIsn)
{
    PoolQuery q;
    // This applies to values that hold one observation. The delete goes by CAV_ISN without a
    // number, so on a quantity with groups it would remove the observations of all its groups;
    // gravaNo keeps those out through obsDoValor.
    if (c->Observacao.isEmpty()) {
        q->sql(QStringLiteral("DELETE FROM TAB_OVV WHERE CAV_ISN = :pCavIsn"));
        q->param(QStringLiteral("pCavIsn")) = cavIsn;
        q->execSql();
        return;
    }
    q->sql(QStringLiteral("SELECT OVV_ISN FROM TAB_OVV WHERE CAV_ISN = :pCavIsn ORDER BY OVV_ISN"));
    q->param(QStringLiteral("pCavIsn")) = cavIsn;
    q->open();
    if (q->eof())
        insereObservacao(cavIsn, c->Sequencia, c->Observacao);
    else
        alteraObservacao(q->field(0).asInteger(), c->Sequencia, c->Observacao);
}

void GravacaoArvore::observacaoAposInclusao(const clCaracteristica *c, int cavIsn)
{
    // A new row has no observation to replace, so an empty one needs no statement. The number 0 is
    // what the load accepts for a value outside groups.
    if (!c->Observacao.isEmpty())
        insereObservacao(cavIsn, c->Sequencia < 1 ? 0 : c->Sequencia, c->Observacao);
}

void GravacaoArvore::gravaNo(QTreeWidgetItem *no, bool validar)
{
    const clCaracteristica *c = caracDe(no);
    if (!c)
        return;
    // fgValidaCaracteristica has already told the user and logged the reason, so the save is
    // unwound directly, without a second message.
    if (validar && !fgValidaCaracteristica(c, d.tabela))
        throw GravacaoCaracAbortada();
    // The observation belongs to the value itself: an inspection, with the switch on, and no
    // groups to carry it instead.
    const bool obsDoValor = ehCav(d.prefixo) && c->CAR_TIP_CMD == 1 && !qtdComFilhos(c);
    // Exclusion wins over editing when both flags are set. What was stored is deleted, changed or
    // left; what was not stored is inserted if edited and not excluded. A new value that was
    // cleared again falls through all three branches and writes nothing.
    if (c->Gravado && c->Excluido) {
        try {
            exclui(c);
        } catch (const std::exception &e) {
            fgAbortaGravacaoCarac(QStringLiteral("Erro excluíndo característica !!"), e);
        }
    } else if (c->Gravado && c->Editado && !c->Excluido) {
        try {
            const int isn = altera(c);
            // A result of 0 means that the row had gone, so there is no key to hang an observation
            // on.
            if (isn > 0 && ehCav(d.prefixo)) {
                m_ultimaChaveVistoria = isn;
                if (obsDoValor)
                    observacaoAposAlteracao(c, isn);
            }
        } catch (const std::exception &e) {
            fgAbortaGravacaoCarac(QStringLiteral("Erro atualizando característica !!"), e);
        }
    } else if (!c->Gravado && c->Editado && !c->Excluido) {
        try {
            const int isn = inclui(c);
            if (ehCav(d.prefixo)) {
                m_ultimaChaveVistoria = isn;
                if (obsDoValor)
                    observacaoAposInclusao(c, isn);
            }
        } catch (const std::exception &e) {
            fgAbortaGravacaoCarac(QStringLiteral("Erro incluindo característica !!"), e);
        }
    }
}

void GravacaoArvore::gravaGrupo(QTreeWidgetItem *noGrupo)
{
    clGrupoCarac *g = grupoDe(noGrupo);
    // Groups have no row of their own in the value table. What is saved for them is the
    // observation and, on exclusion, the removal of their members' rows; both apply when the
    // observation switch is on.
    if (!g || g->CAR_TIP_CMD != 1)
        return;
    const int estado = fgEstadoNo(noGrupo);
    if (estado == gIndiceStatusPreenchido) {
        try {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT OVV_ISN FROM TAB_OVV WHERE CAV_ISN = :pCavIsn AND OVV_NUM_SEQ = :pNumSeq "
                                  "ORDER BY OVV_ISN"));
            q->param(QStringLiteral("pCavIsn")) = g->ChaveVistoria;
            // The search uses the number from the load. A group that went from 3 to 2 is found
            // under 3 and written under 2; a group without a stored observation gets a new row.
            q->param(QStringLiteral("pNumSeq")) = g->Numero;
            q->open();
            // Written under the number the group shows now (the same unless the groups
            // were renumbered).
            if (q->eof())
                insereObservacao(g->ChaveVistoria, g->NumeroAtual, g->Observacao);
            else
                alteraObservacao(q->field(0).asInteger(), g->NumeroAtual, g->Observacao);
        } catch (const std::exception &e) {
            fgAbortaGravacaoCarac(QStringLiteral("Erro atualizando observações da vistoria .. contate o suporte !!"),
                                  e);
        }
    } else if (estado == gIndiceStatusExcluido) {
        try {
            PoolQuery q;
            // The group knows just the key of the quantity's value row, so the inspection and the
            // characteristic are read from that row. If it is gone, there is nothing left to work
            // from and the step ends.
            q->sql(QStringLiteral("SELECT VIS_ISN, CAR_ISN FROM TAB_CAV WHERE CAV_ISN = :pCavIsn"));
            q->param(QStringLiteral("pCavIsn")) = g->ChaveVistoria;
            q->open();
            if (q->eof())
                return;
            const int visIsn = q->field(QStringLiteral("VIS_ISN")).asInteger();
            const int carIsn = q->field(QStringLiteral("CAR_ISN")).asInteger();
            // The same query object is used again with other parameters, so the result is closed
            // and the old parameters are dropped first.
            q->close();
            q->clearParams();
            // Removes the rows of all members of this group at once, by the number they have in
            // the database. The members' own deletes that follow then match nothing.
            q->sql(QStringLiteral("DELETE FROM TAB_CAV WHERE VIS_ISN = :pVisIsn AND CAV_NUM_SEQ = :pNumSeq AND CAR_ISN IN "
                                  "(SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI = :pCarIsn)"));
            q->param(QStringLiteral("pVisIsn")) = visIsn;
            q->param(QStringLiteral("pNumSeq")) = g->Numero;
            q->param(QStringLiteral("pCarIsn")) = carIsn;
            q->execSql();
            // Its observation goes with it, so that a group numbered so later starts empty.
            q->clearParams();
            q->sql(QStringLiteral("DELETE FROM TAB_OVV WHERE CAV_ISN = :pCavIsn AND OVV_NUM_SEQ = :pNumSeq"));
            q->param(QStringLiteral("pCavIsn")) = g->ChaveVistoria;
            q->param(QStringLiteral("pNumSeq")) = g->Numero;
            q->execSql();
        } catch (const std::exception &e) {
            fgAbortaGravacaoCarac(QStringLiteral("Erro excluíndo caracs. da vistoria !! "), e);
        }
    }
}

void GravacaoArvore::gravaTopo(QTreeWidgetItem *no)
{
    const clCaracteristica *c = caracDe(no);
    if (!c)
        return;
    // The parent is written before its children, and it is checked whatever its state, so a
    // required characteristic left empty stops the save here.
    gravaNo(no, true);
    if (no->childCount() > 0) {
        // The children of an empty characteristic are not checked, but those marked for
        // deletion are deleted all the same: their rows must not outlive their parent's.
        const bool paiVazio = fgEstadoNo(no) == gIndiceStatusVazio;
        if (c->CAR_TIP == tc::Quantidade) {
            // Going through the groups in ascending order matters after a renumbering. With group
            // 2 excluded and group 3 now numbered 2, the old rows of number 2 are deleted first
            // and those of 3 move there afterwards; the other way round, the delete by number
            // would take the moved rows.
            for (int i = 0; i < no->childCount(); ++i) {
                QTreeWidgetItem *noGrupo = no->child(i);
                // Property groups have no observation rows, so just the inspection's groups are
                // saved as such. Below an empty quantity they are passed over too.
                if (ehCav(d.prefixo) && !paiVazio) {
                    if (clGrupoCarac *g = grupoDe(noGrupo); g && g->ChaveVistoria < 1)
                        g->ChaveVistoria = m_ultimaChaveVistoria;
                    gravaGrupo(noGrupo);
                }
                for (int m = 0; m < noGrupo->childCount(); ++m)
                    gravaNo(noGrupo->child(m), !paiVazio);
            }
        } else {
            // Children of a yes or no are checked when the answer is yes. After a no, a required
            // child left blank does not stop the save, but changes and exclusions among the
            // children are still written.
            const bool validar = !paiVazio && !(c->CAR_TIP == tc::SimNao && c->Condicao != 1);
            for (int i = 0; i < no->childCount(); ++i)
                gravaNo(no->child(i), validar);
        }
    }
    // Cleared so that a key written for this characteristic cannot reach the groups of the next
    // one.
    m_ultimaChaveVistoria = 0;
}

} // namespace

bool fgGravaArvoreCaracs(QTreeWidget *arvore, const QString &prefixo, int chave)
{
    const std::optional<Dono> d = donoDe(prefixo);
    if (!d) {
        fgGravaLogCarac(QStringLiteral("erro caracsteristicas linha 3916 .. prefixo inválido: ") + prefixo.left(10));
        return false;
    }
    // Stands outside the try block, so it outlives the transaction and also takes in the line
    // logged by the handler; everything is written when the function returns.
    LogAposGravacao logs;
    try {
        OwnedTransaction tx(DM_GER->DB);
        GravacaoArvore gravacao(*d, chave);
        if (QTreeWidgetItem *raiz = arvore->topLevelItem(0))
            for (int i = 0; i < raiz->childCount(); ++i)
                gravacao.gravaTopo(raiz->child(i));
        // Reached when no step has thrown. The save leaves Gravado, Editado and ChaveValor as they
        // were, so a new value would be inserted again if the same tree were saved twice: load the
        // tree again after a successful save. An empty tree commits nothing and still returns
        // true.
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction this routine opened has been rolled back by now.
        fgGravaLogCarac(QStringLiteral(" erro caracsteristicas linha 3916 .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}
