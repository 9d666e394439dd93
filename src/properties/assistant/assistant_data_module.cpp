/*
 * Keeps the property record being edited with its lookup lists, and builds the tree of
 * characteristics grouped by property type. The constructor only sets SQL and declares fields; the
 * record methods go through abreRegistro, which reopens qryImoveis with a new statement before
 * NovoImovel or CarregaImovel puts it in insert or edit state. The tree is built in two steps,
 * type nodes with their icons first and characteristics second, because the second step searches
 * for the type nodes and uses the icon positions set by the first. The global functions create the
 * single instance and the tree on demand and free both.
 */
#include "properties/assistant/assistant_data_module.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "properties/assistant/characteristics_tree.h"

#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <vector>

namespace {

// One row of qryCarac as the general tree needs it.
struct LinhaCarac
{
    int CAR_ISN = 0;
    // CAR_ISN of the parent within the same type; 0 marks a characteristic directly under the type
    // node.
    int CAR_ISN_PAI = 0;
    int TIM_ISN = 0;
    // The kind, which indiceIconeTipoCarac turns into an icon position.
    int CAR_TIP = 0;
    int DSC_ISN = 0;
    int CAR_TIP_OBR_CAD = 0;
    int CAR_TIP_OBR_VIS = 0;
};

// Copies the values out of the current row, so they can still be used after the query moves on or
// is closed, as IncluiCaracsArvoreGeral does.
LinhaCarac leLinha(const Query &q)
{
    LinhaCarac l;
    l.CAR_ISN = q.field(QStringLiteral("CAR_ISN")).asInteger();
    l.CAR_ISN_PAI = q.field(QStringLiteral("CAR_ISN_PAI")).asInteger();   // null reads 0: the top
    l.TIM_ISN = q.field(QStringLiteral("TIM_ISN")).asInteger();
    l.CAR_TIP = q.field(QStringLiteral("CAR_TIP")).asInteger();
    l.DSC_ISN = q.field(QStringLiteral("DSC_ISN")).asInteger();
    l.CAR_TIP_OBR_CAD = q.field(QStringLiteral("CAR_TIP_OBR_CAD")).asInteger();
    l.CAR_TIP_OBR_VIS = q.field(QStringLiteral("CAR_TIP_OBR_VIS")).asInteger();
    return l;
}

// Creates the node and the characteristic object that belongs to it. The icon is left to the
// callers, since the function that picks it is private to the class.
QTreeWidgetItem *incluiNo(TdmCarTipoImo &dm, QTreeWidgetItem *pai, const LinhaCarac &l)
{
    const QString nome = dm.PegaNomeDescritivo(l.DSC_ISN);
    // Giving the parent to the constructor appends the node as its last child, so the order of the
    // calls is the order in the tree.
    auto *no = new QTreeWidgetItem(pai, {nome});
    auto *objeto = new tipos_caracteristicas::clCaracteristica(no, l.CAR_ISN, l.CAR_ISN_PAI, l.TIM_ISN, l.CAR_TIP,
                                                               l.DSC_ISN, quint8(l.CAR_TIP_OBR_CAD),
                                                               quint8(l.CAR_TIP_OBR_VIS));
    fgPenduraObjeto(no, objeto);
    return no;
}

} // namespace

// Nothing is opened here. qryImoveis gets no statement either, as abreRegistro supplies one for
// each record.
TdmCarTipoImo::TdmCarTipoImo(QObject *parent)
    : QObject(parent), qryImoveis(QStringLiteral("VELMARO")), qryTipoImoveis(QStringLiteral("VELMARO")),
      qryTiposImoveis(QStringLiteral("VELMARO")), qryFinImovel(QStringLiteral("VELMARO")),
      qryImagens(QStringLiteral("VELMARO")), qryCarac(QStringLiteral("VELMARO")), qryNomeCarac(QStringLiteral("VELMARO"))
{
    setObjectName(QStringLiteral("dmCarTipoImo"));
    qryImoveis.setObjectName(QStringLiteral("qryImoveis"));
    qryTipoImoveis.sql(QStringLiteral("SELECT TIM_ISN, TIM_DES FROM TAB_TIM ORDER BY TIM_DES"));
    qryTiposImoveis.setObjectName(QStringLiteral("qryTiposImoveis"));
    qryTiposImoveis.sql(QStringLiteral("SELECT TIM_ISN, TIM_DES, TIM_DES_ABR, TIM_ICO FROM TAB_TIM ORDER BY TIM_DES"));
    qryFinImovel.sql(QStringLiteral("SELECT FIN_ISN, FIN_DES FROM TAB_FIN ORDER BY FIN_DES"));
    qryImagens.sql(QStringLiteral("SELECT * FROM TAB_IMI WHERE IMO_ISN = :IMO_ISN ORDER BY IMI_NOM"));
    qryCarac.sql(QStringLiteral("SELECT * FROM TAB_CAR ORDER BY TIM_ISN, CAR_ISN"));
    qryNomeCarac.sql(QStringLiteral("SELECT * FROM TAB_DSC WHERE DSC_ISN = :Codigo"));
    declaraCampos();
}

TdmCarTipoImo::~TdmCarTipoImo() = default;

void TdmCarTipoImo::declaraCampos()
{
    // The visible fields, in the order the mandatory check names the first empty one.
    DataSetField &tipo = qryImoveis.addField(QStringLiteral("TIM_DES"), FieldType::String, QStringLiteral("Tipo do Imóvel"));
    // The type text is a lookup: the record's TIM_ISN is searched in qryTiposImoveis and that
    // row's TIM_DES is taken. For this reason abreRegistro makes sure the list is open before it
    // opens the record.
    tipo.lookup = true;
    tipo.keyFields = QStringLiteral("TIM_ISN");
    tipo.lookupKeyFields = QStringLiteral("TIM_ISN");
    tipo.lookupResultField = QStringLiteral("TIM_DES");
    tipo.lookupDataSet = &qryTiposImoveis;
    qryImoveis.addField(QStringLiteral("IMO_ISN"), FieldType::Integer);
    qryImoveis.addField(QStringLiteral("TIM_ISN"), FieldType::Integer, QStringLiteral("Tipo do imóvel"));
    qryImoveis.addField(QStringLiteral("LOC_ISN"), FieldType::Integer, QStringLiteral("Localidade"));
    qryImoveis.addField(QStringLiteral("FIN_ISN"), FieldType::Integer, QStringLiteral("Finalidade"));
    qryImoveis.addField(QStringLiteral("IMO_DES_LOG"), FieldType::String, QStringLiteral("Logradouro")).size = 64;
    qryImoveis.addField(QStringLiteral("IMO_NUM_END"), FieldType::String, QStringLiteral("Número do Endereço"));
    qryImoveis.addField(QStringLiteral("IMO_NUM_CEP"), FieldType::Integer, QStringLiteral("Cep"));
    qryImoveis.addField(QStringLiteral("IMO_VAL_ARE"), FieldType::Currency, QStringLiteral("Área do imóvel"));
    qryImoveis.addField(QStringLiteral("IMO_VAL_ALU"), FieldType::Currency, QStringLiteral("Valor para Aluguel"));
    qryImoveis.addField(QStringLiteral("IMO_VAL_VEN"), FieldType::Currency, QStringLiteral("Valor para venda"));

    // Hidden fields whose kind or label matters; every other column follows as read.
    const auto oculto = [this](const char *nome, FieldType tipoCampo, const QString &rotulo = QString()) -> DataSetField & {
        // The last argument hides the field. The returned reference lets the lines below set size,
        // format and mask on the field just added.
        return qryImoveis.addField(QLatin1String(nome), tipoCampo, rotulo, false);
    };
    oculto("IMO_TIP_SUS", FieldType::Integer, QStringLiteral("Suspenso ?"));
    oculto("IMO_OBS", FieldType::Memo).size = 255;
    oculto("IMO_DES_COM", FieldType::String).size = 64;
    oculto("IMO_DES_BAI", FieldType::String).size = 64;
    oculto("IMO_DES_EMP", FieldType::String).size = 50;
    oculto("IMO_VAL_SEG", FieldType::Currency, QStringLiteral("Valor Segurado"));
    oculto("IMO_COD_ESP", FieldType::String, QStringLiteral("Código Especial")).size = 10;
    // The percentages are declared as Currency too, because the condominium page reads and stores
    // them with that type, just like the amounts.
    for (const char *dinheiro : {"IMO_VAL_ANU_ALU", "IMO_VAL_ANU_VEN", "IMO_VAL_PRIM_IPTU_PROP", "IMO_VAL_PAR_EXT_PROP",
                                 "IMO_VAL_PRIM_IPTU_INQ", "IMO_VAL_PAR_EXT_INQ", "IMO_VAL_CDM", "IMO_PCT_SOB_COND",
                                 "IMO_VAL_TAX_LIXO", "IMO_PCT_TAX_LIXO_COND"})
        oculto(dinheiro, FieldType::Currency);
    for (const char *data : {"IMO_DAT_RES", "IMO_DAT_LAN", "IMO_DAT_ENT", "IMO_DAT_ULT_PAR", "IMO_DAT_ANU_ALU",
                             "IMO_DAT_ANU_VEN", "IMO_DAT_VEN_IPTU"}) {
        DataSetField &f = oculto(data, FieldType::DateTime);
        f.displayFormat = QStringLiteral("dd/mm/yyyy");
        // The same mask text is given to the dbedVencIptu editor on the IPTU page; a change here
        // has to be made there as well.
        f.editMask = QStringLiteral("99\\/99\\/9999;_");
    }
    DataSetField &tributo = oculto("IMO_COD_TRIB", FieldType::String, QStringLiteral("Código do Tributo"));
    tributo.size = 10;
    // Also repeated in the dbedCodTributo editor of the IPTU page, so both have to stay equal.
    tributo.editMask = QStringLiteral(R"(99999\-99;0;_)");
    oculto("FIL_ISN", FieldType::Integer, QStringLiteral("filial responsável pelas chaves"));
    qryImoveis.readOtherColumns = true;
}

// Common way to open the record. A key of 0 stands for a statement without a parameter, as in the
// empty selects of NovoImovel and PreparaRegistro.
void TdmCarTipoImo::abreRegistro(const QString &sql, int imoIsn)
{
    // The previous record is closed and its parameters are dropped first, so no key of an earlier
    // property remains with the new statement.
    qryImoveis.close();
    qryImoveis.clearParams();
    qryImoveis.sql(sql);
    if (imoIsn != 0)
        qryImoveis.param(QStringLiteral("IMO_ISN")) = imoIsn;
    // The list stays open from one record to the next; ReabreListas is what brings in types stored
    // meanwhile.
    if (!qryTiposImoveis.active())
        qryTiposImoveis.open();
    qryImoveis.open();
    // Generated at the first open and kept afterwards, since each select used here reads the same
    // table with the same key.
    if (qryImoveis.insertSql.isEmpty())
        qryImoveis.generateStoreSql(QStringLiteral("TAB_IMO"), QStringLiteral("IMO_ISN"));
}

void TdmCarTipoImo::NovoImovel()
{
    // The condition is never true, so the result has the columns of the table but no rows. The
    // appended row exists in memory until it is posted.
    abreRegistro(QStringLiteral("SELECT * FROM TAB_IMO WHERE 1 = 0"), 0);
    qryImoveis.append();
}

void TdmCarTipoImo::CarregaImovel(int imoIsn)
{
    abreRegistro(QStringLiteral("SELECT * FROM TAB_IMO WHERE IMO_ISN = :IMO_ISN"), imoIsn);
    // When the key is not found the data set stays open, empty and out of edit state, so a caller
    // can test isEmpty before using it.
    if (!qryImoveis.isEmpty())
        qryImoveis.edit();
}

void TdmCarTipoImo::PreparaRegistro()
{
    // IMO_DES_INSC_IPTU is not among the fields declared by declaraCampos. Finding it therefore
    // shows that a select has already brought in the remaining columns, and the empty select need
    // not run again.
    if (qryImoveis.active() || qryImoveis.findField(QStringLiteral("IMO_DES_INSC_IPTU")))
        return;
    abreRegistro(QStringLiteral("SELECT * FROM TAB_IMO WHERE 1 = 0"), 0);
    qryImoveis.close();
}

void TdmCarTipoImo::CancelaImovel()
{
    // In any other state there is nothing pending, so the call does nothing and may be repeated.
    if (qryImoveis.state() == DataSet::State::Insert || qryImoveis.state() == DataSet::State::Edit)
        qryImoveis.cancel();
}

void TdmCarTipoImo::ReabreListas()
{
    qryTiposImoveis.close();
    qryTiposImoveis.open();
}

// Maps the kinds 1 to 5 to the positions noted by the last MontaArvoreGeral; before that they are
// all -1. With twelve type icons loaded, at 0 to 11, the kind icons have 12 to 16, so kind 3 gives
// 14. Any other kind is returned unchanged.
int TdmCarTipoImo::indiceIconeTipoCarac(int carTip) const
{
    switch (carTip) {
    case 1: return IndiceIconeSimNao;
    case 2: return IndiceIconeQtd;
    case 3: return IndiceIconeDesc;
    case 4: return IndiceIconeGen;
    case 5: return IndiceIconeValor;
    default: return carTip;
    }
}

// Runs one query per call. A missing row and a failed read both give an empty text, so a single
// unreadable name leaves a node without text but does not stop the building of the tree.
QString TdmCarTipoImo::PegaNomeDescritivo(int dscIsn)
{
    try {
        qryNomeCarac.close();
        qryNomeCarac.param(QStringLiteral("Codigo")) = dscIsn;
        qryNomeCarac.open();
        const QString nome = qryNomeCarac.eof() ? QString() : qryNomeCarac.field(QStringLiteral("DSC_DES")).asString();
        qryNomeCarac.close();
        return nome;
    } catch (const std::exception &e) {
        // The query is closed on this path too, so the shared object does not stay open after an
        // error.
        qryNomeCarac.close();
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro pegando nome da caracteristica ..") + QString::fromUtf8(e.what()));
        return QString();
    }
}

// Searches from the given node to the last top-level node; types placed before it are not looked
// at. To search the whole tree, pass the first top-level node.
QTreeWidgetItem *TdmCarTipoImo::LocalizaNoTipo(QTreeWidgetItem *primeiro, int timIsn) const
{
    // A null start, which an empty tree gives for its first node, ends here as "not found".
    if (!primeiro || primeiro->parent())
        return nullptr;
    QTreeWidget *arvore = primeiro->treeWidget();
    const int inicio = arvore ? arvore->indexOfTopLevelItem(primeiro) : -1;
    if (inicio < 0)
        return nullptr;
    for (int i = inicio; i < arvore->topLevelItemCount(); ++i) {
        QTreeWidgetItem *no = arvore->topLevelItem(i);
        // The cast gives null for a node without an object or with one of another class, and such
        // nodes are passed over.
        const auto *tipo = dynamic_cast<const tipos_caracteristicas::clTipo *>(fgObjetoItem(no));
        if (tipo && tipo->TIM_ISN == timIsn)
            return no;
    }
    return nullptr;
}

// Needs an earlier MontaArvoreGeral for the icon positions. The row is read from the query passed
// in, which must stand on the wanted row.
QTreeWidgetItem *TdmCarTipoImo::IncluiNoCaracGeral(QTreeWidgetItem *pai, const Query &carac)
{
    const LinhaCarac linha = leLinha(carac);
    QTreeWidgetItem *no = incluiNo(*this, pai, linha);
    fgDefineImagemNoGeral(no, indiceIconeTipoCarac(linha.CAR_TIP));
    return no;
}

void TdmCarTipoImo::MontaArvoreGeral(QTreeWidget *&arvore)
{
    if (!arvore)
        return;
    // The tree and the icon list are emptied together, because the nodes hold positions in that
    // list.
    fgLimpaArvore(arvore);
    mglIcones.clear();
    int tipos = 0;
    try {
        // A query of its own with the same statement, so the lookup list used by an open record
        // keeps its state.
        Query q(QStringLiteral("VELMARO"));
        q.sql(qryTiposImoveis.sqlText());
        q.open();
        for (; !q.eof(); q.next()) {
            QPixmap icone;
            const QByteArray dados = q.field(QStringLiteral("TIM_ICO")).asBytes();
            // An empty or unreadable icon is only logged; the type still gets its node, as its
            // characteristics need a place.
            if (!dados.isEmpty() && icone.loadFromData(dados))
                mglIcones.adiciona(icone);
            else
                fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando icone ..")
                           + QStringLiteral(" ícone do tipo ") + q.field(QStringLiteral("TIM_DES")).asString()
                           + QStringLiteral(" vazio ou ilegível"));
            auto *no = new QTreeWidgetItem(arvore, {q.field(QStringLiteral("TIM_DES")).asString()});
            // The position is that of the last icon in the list: after the third one loaded it is
            // 2.
            fgPenduraObjeto(no, new tipos_caracteristicas::clTipo(no, q.field(QStringLiteral("TIM_ISN")).asInteger(),
                                                                 qint8(mglIcones.count() - 1)));
            ++tipos;
        }
        q.close();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro criando árvore de características .. ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro criando árvore de características .."), QStringLiteral("Erro !!"), 4);
        return;
    }
    // The kind icons follow the type icons.
    IndiceIconeSimNao = mglIcones.adiciona(TDMImagens::ImagemRecurso(QStringLiteral("ICONCARACSIMNAO")));
    IndiceIconeQtd = mglIcones.adiciona(TDMImagens::ImagemRecurso(QStringLiteral("ICONCARACQTD")));
    IndiceIconeDesc = mglIcones.adiciona(TDMImagens::ImagemRecurso(QStringLiteral("ICONCARACDESC")));
    IndiceIconeGen = mglIcones.adiciona(TDMImagens::ImagemRecurso(QStringLiteral("ICONCARACGEN")));
    IndiceIconeValor = mglIcones.adiciona(TDMImagens::ImagemRecurso(QStringLiteral("ICONCARACVALOR")));
    // Without any type node there is nothing the characteristics could hang on.
    if (tipos > 0)
        IncluiCaracsArvoreGeral(arvore);
}

// Reads all definitions into memory, cuts them into runs of equal TIM_ISN and adds each run below
// its type node. An exception ends the work for the remaining types as well; it is logged and
// shown, not passed on.
void TdmCarTipoImo::IncluiCaracsArvoreGeral(QTreeWidget *arvore)
{
    try {
        std::vector<LinhaCarac> linhas;
        qryCarac.close();
        qryCarac.open();
        // Rows whose TIM_ISN is 0 or null belong to no type node and are left out.
        for (; !qryCarac.eof(); qryCarac.next())
            if (qryCarac.field(QStringLiteral("TIM_ISN")).asInteger() != 0)
                linhas.push_back(leLinha(qryCarac));
        qryCarac.close();

        // Per type: its top-level characteristics first, then the children, each under its
        // parent whatever the order of the keys (a child may be stored before its parent).
        size_t inicio = 0;
        // Relies on the query's order by TIM_ISN, which keeps the rows of a type together. Types
        // 2, 2, 5 give the ranges 0 to 2 and 2 to 3, the end not included.
        while (inicio < linhas.size()) {
            const int timIsn = linhas[inicio].TIM_ISN;
            size_t fim = inicio;
            while (fim < linhas.size() && linhas[fim].TIM_ISN == timIsn)
                ++fim;
            QTreeWidgetItem *tipo = LocalizaNoTipo(arvore->topLevelItem(0), timIsn);
            if (!tipo)
                throw DbError(QStringLiteral("Tipo de imóvel %1 não encontrado na árvore").arg(timIsn));
            // Pointers into linhas stay valid because the vector is not changed any more after the
            // reading loop.
            std::vector<const LinhaCarac *> filhos;
            for (size_t i = inicio; i < fim; ++i) {
                if (linhas[i].CAR_ISN_PAI == 0)
                    fgDefineImagemNoGeral(incluiNo(*this, tipo, linhas[i]), indiceIconeTipoCarac(linhas[i].CAR_TIP));
                else
                    filhos.push_back(&linhas[i]);
            }
            // Each round adds the children whose parent is already in the tree and keeps the rest
            // for the next. With 10 under 20, 20 under 30 and 30 at the top, the first round
            // places 20 and the second places 10.
            while (!filhos.empty()) {
                std::vector<const LinhaCarac *> restantes;
                for (const LinhaCarac *filho : filhos) {
                    // The search starts at the type's first child, so a type without children has
                    // no starting node and the parent counts as not found.
                    QTreeWidgetItem *pai = tipo->childCount() > 0 ? fgLocalizaNoCarac(tipo->child(0), filho->CAR_ISN_PAI)
                                                                  : nullptr;
                    if (pai)
                        fgDefineImagemNoGeral(incluiNo(*this, pai, *filho), indiceIconeTipoCarac(filho->CAR_TIP));
                    else
                        restantes.push_back(filho);
                }
                // A round that placed nothing would repeat forever. It means that a parent is
                // absent from this type or that some rows are parents of each other.
                if (restantes.size() == filhos.size())
                    throw DbError(QStringLiteral("Característica %1 sem a característica pai %2")
                                      .arg(restantes.front()->CAR_ISN)
                                      .arg(restantes.front()->CAR_ISN_PAI));
                filhos.swap(restantes);
            }
            inicio = fim;
        }
    } catch (const std::exception &e) {
        qryCarac.close();
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro criando árvore de características .. ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro criando árvore de características .."), QStringLiteral("Erro !!"), 4);
    }
}

void fgIniciaCadastroImoveis()
{
    if (!dmCarTipoImo)
        dmCarTipoImo = new TdmCarTipoImo;
}

void fgFinalizaCadastroImoveis()
{
    // Emptied with fgLimpaArvore before the delete, as before a rebuild. The pointers are reset so
    // that a later call can create everything again.
    if (gArvoreCaracteristicas) {
        fgLimpaArvore(gArvoreCaracteristicas);
        delete gArvoreCaracteristicas;
        gArvoreCaracteristicas = nullptr;
    }
    delete dmCarTipoImo;
    dmCarTipoImo = nullptr;
}

QTreeWidget *fgArvoreCaracteristicas()
{
    // Building the tree needs the data module, so it is created here if no one has done so yet.
    fgIniciaCadastroImoveis();
    if (!gArvoreCaracteristicas) {
        // The widget has no parent, so it lives until fgFinalizaCadastroImoveis deletes it. It is
        // kept even when the build reported an error, and later calls return it as it is.
        gArvoreCaracteristicas = new QTreeWidget;
        gArvoreCaracteristicas->setObjectName(QStringLiteral("gArvoreCaracteristicas"));
        gArvoreCaracteristicas->setHeaderHidden(true);
        dmCarTipoImo->MontaArvoreGeral(gArvoreCaracteristicas);
    }
    return gArvoreCaracteristicas;
}
