/*
 * Loads a property group with its units and their exemptions from the database into a tree of
 * objects, and writes that tree back. A save runs top down inside one transaction: the group row
 * first, because the units store its key, then each unit, then the exemptions of that unit. At
 * every level a key lookup decides between a new row and an existing one, and a removal flag turns
 * the save into a delete. Failure travels up as false until the group level, where it becomes an
 * exception that leaves the transaction uncommitted and puts the old keys back in memory.
 */
#include "properties/groups/property_groups.h"

#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace {

// Readies a query for another statement, which lets one pooled query serve several in turn.
// Parameters must be bound after this call, since it clears them.
void prepara(Query &q, const QString &sql)
{
    q.close();
    q.clearParams();
    q.sql(sql);
}

// Whether the table holds a row under the key (never for a key below 1).
bool existeLinha(Query &q, const QString &sql, const QString &parametro, int chave)
{
    // Objects not yet stored carry -1, so they are answered without a trip to the database.
    if (chave < 1)
        return false;
    prepara(q, sql);
    q.param(parametro) = chave;
    q.open();
    const bool existe = !q.eof();
    q.close();
    return existe;
}

// Serves the deletes below; finding no row to delete is not treated as an error here.
void executaPorChave(Query &q, const QString &sql, const QString &parametro, int chave)
{
    prepara(q, sql);
    q.param(parametro) = chave;
    q.execSql();
}

// A text of the group's address: null when empty.
void atribuiTextoOuNulo(Query &q, const QString &parametro, const QString &texto)
{
    if (texto.isEmpty())
        q.param(parametro) = nullptr;
    else
        q.param(parametro) = texto;
}

// The same for a number (house number, CEP): null when 0 or less.
void atribuiNumeroOuNulo(Query &q, const QString &parametro, int numero)
{
    if (numero <= 0)
        q.param(parametro) = nullptr;
    else
        q.param(parametro) = numero;
}

// Every key of a record, to put back when a save of its own is undone.
struct ChavesGrupo
{
    int grupo = 0;
    std::vector<int> unidades;
    // Parallel to unidades: isencoes[i] holds the exemption keys of the unit at position i.
    std::vector<std::vector<int>> isencoes;
};

// Keys are recorded by position, units and exemptions flagged as removed included, so the lists
// must keep their order until restauraChaves runs.
ChavesGrupo guardaChaves(const TRegCondominio &g)
{
    ChavesGrupo c;
    c.grupo = g.Isn;
    for (const auto &u : g.Imoveis) {
        c.unidades.push_back(u->IsnUnidade);
        std::vector<int> isencoes;
        for (const auto &e : u->Isencoes)
            isencoes.push_back(e->Isn);
        c.isencoes.push_back(std::move(isencoes));
    }
    return c;
}

// Puts the keys back by position; both bounds are checked, so a list that changed length is
// restored only as far as the two sides match. Example: unit 40 is flagged as removed, its row is
// deleted and its key becomes -1, then a later unit fails. The rollback brings row 40 back, and
// restoring 40 here lets the next save find and delete it.
void restauraChaves(TRegCondominio &g, const ChavesGrupo &c)
{
    g.Isn = c.grupo;
    for (std::size_t i = 0; i < g.Imoveis.size() && i < c.unidades.size(); ++i) {
        g.Imoveis[i]->IsnUnidade = c.unidades[i];
        auto &isencoes = g.Imoveis[i]->Isencoes;
        for (std::size_t j = 0; j < isencoes.size() && j < c.isencoes[i].size(); ++j)
            isencoes[j]->Isn = c.isencoes[i][j];
    }
}

// Shared by the load and by the existence test of the save.
const QString kSqlGrupo = QStringLiteral("Select * from TAB_CND Where CND_ISN = :pCndIsn ");

} // namespace

// --- loading -----------------------------------------------------------------------------

bool TRegCondominio::CarregaGrupo(int cndIsn)
{
    try {
        PoolQuery q;
        prepara(*q, kSqlGrupo);
        q->param(QStringLiteral("pCndIsn")) = cndIsn;
        q->open();
        // The throw lands in the catch below, so a missing group is logged and shown like a
        // database error.
        if (q->eof())
            throw DbError(QStringLiteral("Grupo de imóveis %1 não encontrado").arg(cndIsn));
        Isn = q->field(QStringLiteral("CND_ISN")).asInteger();
        Descricao = q->field(QStringLiteral("CND_DES")).asString();
        Localidade = q->field(QStringLiteral("CND_COD_LOC")).asInteger();
        Logradouro = q->field(QStringLiteral("CND_COD_LOG")).asInteger();
        NomeLogradouro = q->field(QStringLiteral("CND_DES_LOG")).asString();
        Numero = q->field(QStringLiteral("CND_NUM_END")).asInteger();
        Complemento = q->field(QStringLiteral("CND_DES_COM")).asString();
        Bairro = q->field(QStringLiteral("CND_COD_BAI")).asInteger();
        NomeBairro = q->field(QStringLiteral("CND_DES_BAI")).asString();
        Cep = q->field(QStringLiteral("CND_NUM_CEP")).asInteger();
        Imoveis.clear();

        // The outer joins keep a unit in the list even when its property, street type or property
        // type has no row; the columns of the missing table are then null. IMO_ISN is read from
        // TAB_IDC, so the link itself survives.
        prepara(*q, QStringLiteral(
                        "Select IDC.IDC_ISN, IDC.IMO_ISN, IMO.IMO_DES_LOG, IMO.IMO_NUM_END, IMO.IMO_DES_COM, "
                        "IMO.IMO_DES_BAI, IMO.IMO_STA, LOG.LOG_DES_TIP, TIM.TIM_ISN, TIM.TIM_DES "
                        "From TAB_IDC IDC "
                        "LEFT JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IDC.IMO_ISN) "
                        "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
                        "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN) "
                        "Where IDC.CND_ISN = :pCndIsn"));
        q->param(QStringLiteral("pCndIsn")) = cndIsn;
        // The units are collected first because the exemptions are read through the same query
        // object, which has to leave this result set before it can run another statement.
        std::vector<std::unique_ptr<TRegImoCnd>> unidades;
        for (q->open(); !q->eof(); q->next()) {
            auto u = std::make_unique<TRegImoCnd>();
            u->IsnUnidade = q->field(QStringLiteral("IDC_ISN")).asInteger();
            u->Isn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            u->Status = q->field(QStringLiteral("IMO_STA")).asInteger();
            u->TipoLogradouro = q->field(QStringLiteral("LOG_DES_TIP")).asString();
            u->Logradouro = q->field(QStringLiteral("IMO_DES_LOG")).asString();
            u->Numero = q->field(QStringLiteral("IMO_NUM_END")).asString();
            u->Complemento = q->field(QStringLiteral("IMO_DES_COM")).asString();
            u->TipoImovel = q->field(QStringLiteral("TIM_DES")).asString();
            u->Bairro = q->field(QStringLiteral("IMO_DES_BAI")).asString();
            unidades.push_back(std::move(u));
        }
        q->close();

        prepara(*q, QStringLiteral("Select ISE.ISE_ISN, ISE.IDC_ISN, ISE.TPL_ISN, TPL.TPL_DES From TAB_ISE ISE "
                                   "LEFT JOIN TAB_TPL TPL ON (TPL.TPL_ISN = ISE.TPL_ISN) "
                                   "Where ISE.IDC_ISN = :pIdcIsn"));
        // The statement is prepared once and rerun per unit: close, bind the next key, open. With
        // units 10 and 11 it runs twice, and each unit moves into Imoveis only after its own
        // exemptions are complete.
        for (auto &u : unidades) {
            q->close();
            q->param(QStringLiteral("pIdcIsn")) = u->IsnUnidade;
            for (q->open(); !q->eof(); q->next()) {
                auto e = std::make_unique<TRegEncargo>();
                e->Isn = q->field(QStringLiteral("ISE_ISN")).asInteger();
                e->TipoLancamento = q->field(QStringLiteral("TPL_ISN")).asInteger();
                e->Descricao = q->field(QStringLiteral("TPL_DES")).asString();
                u->Isencoes.push_back(std::move(e));
            }
            Imoveis.push_back(std::move(u));
        }
        q->close();
        return true;
    } catch (const std::exception &e) {
        // No partial list of units is left behind; the group's own fields may already hold what
        // was read before the failure.
        Imoveis.clear();
        fgGravaLog(fgCarimbo() + u' ' + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro carregando o Grupo de Imóveis !! ") + errorText(e), QStringLiteral("Erro !!"), 3);
        return false;
    }
}

// --- saving ------------------------------------------------------------------------------

bool TRegCondominio::GravaGrupo()
{
    // Taken before anything is written, and outside the try so that the catch can still reach it.
    const ChavesGrupo antes = guardaChaves(*this);
    // Kept outside the try because the transaction object is already destroyed when the catch
    // runs. It stays false if the transaction could not even be opened, when no key has changed
    // yet.
    bool propria = false;
    try {
        OwnedTransaction tx(DM_GER->DB);
        propria = tx.owns();
        PoolQuery q;
        // Binds the nine values that UPDATE and INSERT have in common, so both statements must use
        // these parameter names. It has to run after prepara; the key is bound separately.
        const auto atribui = [this](Query &query) {
            query.param(QStringLiteral("pDescricao")) = Descricao;
            atribuiNumeroOuNulo(query, QStringLiteral("pLocalidade"), Localidade);
            atribuiNumeroOuNulo(query, QStringLiteral("pLogradouro"), Logradouro);
            atribuiTextoOuNulo(query, QStringLiteral("pNomeLogradouro"), NomeLogradouro);
            atribuiNumeroOuNulo(query, QStringLiteral("pNumero"), Numero);
            atribuiTextoOuNulo(query, QStringLiteral("pComplemento"), Complemento);
            atribuiNumeroOuNulo(query, QStringLiteral("pBairro"), Bairro);
            atribuiTextoOuNulo(query, QStringLiteral("pNomeBairro"), NomeBairro);
            atribuiNumeroOuNulo(query, QStringLiteral("pCep"), Cep);
        };
        // The row decides, not the sign of the key: -1 goes to the INSERT, and so does 12 if row
        // 12 no longer exists, in which case the group receives a new key.
        if (existeLinha(*q, kSqlGrupo, QStringLiteral("pCndIsn"), Isn)) {
            prepara(*q, QStringLiteral("UPDATE TAB_CND SET CND_DES = :pDescricao, CND_COD_LOC = :pLocalidade, "
                                       "CND_COD_LOG = :pLogradouro, CND_DES_LOG = :pNomeLogradouro, "
                                       "CND_NUM_END = :pNumero, CND_DES_COM = :pComplemento, CND_COD_BAI = :pBairro, "
                                       "CND_DES_BAI = :pNomeBairro, CND_NUM_CEP = :pCep WHERE CND_ISN = :pCndIsn"));
            q->param(QStringLiteral("pCndIsn")) = Isn;
            atribui(*q);
            q->execSql();
        } else {
            // The callback prepares and binds the whole statement for the key it is handed,
            // relying on nothing left in the query. Isn changes only once the insert has returned.
            Isn = fgInsereComNovoIsn(QStringLiteral("CND"), [&](int isn) {
                prepara(*q, QStringLiteral("INSERT INTO TAB_CND (CND_ISN, CND_DES, CND_COD_LOC, CND_COD_LOG, CND_DES_LOG, "
                                           "CND_NUM_END, CND_DES_COM, CND_COD_BAI, CND_DES_BAI, CND_NUM_CEP) VALUES "
                                           "(:pCndIsn, :pDescricao, :pLocalidade, :pLogradouro, :pNomeLogradouro, "
                                           ":pNumero, :pComplemento, :pBairro, :pNomeBairro, :pCep)"));
                q->param(QStringLiteral("pCndIsn")) = isn;
                atribui(*q);
                q->execSql();
            });
        }
        // Runs after the group has its final key. A false from a unit is turned into an exception
        // so that control skips the commit.
        for (auto &u : Imoveis)
            if (!u->GravaImovelGrupo(Isn))
                throw DbError(QStringLiteral("gravação do Grupo de Imóveis interrompida"));
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // What this save wrote is rolled back by now; the objects go back to their keys.
        if (propria)
            restauraChaves(*this, antes);
        fgGravaLog(fgCarimbo() + QStringLiteral(" erro condominio linha 581 .. ") + errorText(e));
        return false;
    }
}

// Stores or removes one link between group and property, then its exemptions. The group row must
// already exist under cndIsn. A removed unit returns early, without going through GravaIsencao.
bool TRegImoCnd::GravaImovelGrupo(int cndIsn)
{
    try {
        PoolQuery q;
        const bool existe = existeLinha(*q, QStringLiteral("Select * from TAB_IDC Where IDC_ISN = :pIdcIsn "),
                                        QStringLiteral("pIdcIsn"), IsnUnidade);
        if (Excluido) {
            // A unit added and removed again before any save has no row, so there is nothing to
            // delete.
            if (existe) {
                // The unit's exemptions go with it.
                executaPorChave(*q, QStringLiteral("DELETE FROM TAB_ISE WHERE IDC_ISN = :pIdcIsn"),
                                QStringLiteral("pIdcIsn"), IsnUnidade);
                executaPorChave(*q, QStringLiteral("DELETE FROM TAB_IDC WHERE IDC_ISN = :pIdcIsn"),
                                QStringLiteral("pIdcIsn"), IsnUnidade);
            }
            // Its key may be taken again by another unit: this object no longer names a row.
            IsnUnidade = -1;
            for (auto &e : Isencoes)
                e->Isn = -1;
            return true;
        }
        // An existing link is not updated: its row keeps its group and property, and only the
        // exemptions below can change.
        if (!existe) {
            IsnUnidade = fgInsereComNovoIsn(QStringLiteral("IDC"), [&](int isn) {
                prepara(*q, QStringLiteral("INSERT INTO TAB_IDC (IDC_ISN, CND_ISN, IMO_ISN) VALUES (:pIdcIsn, :pCndIsn, :pImoIsn)"));
                q->param(QStringLiteral("pIdcIsn")) = isn;
                fgAtribuiChaveOuNulo(*q, QStringLiteral("pCndIsn"), cndIsn);
                fgAtribuiChaveOuNulo(*q, QStringLiteral("pImoIsn"), Isn);
                q->execSql();
            });
            // A new unit starts without exemptions, whatever an earlier unit of its key left.
            executaPorChave(*q, QStringLiteral("DELETE FROM TAB_ISE WHERE IDC_ISN = :pIdcIsn"), QStringLiteral("pIdcIsn"),
                            IsnUnidade);
            // With -1 these exemptions are inserted afresh under the new unit key. Those flagged
            // as removed keep their key, so GravaIsencao can still look for their row and delete
            // it.
            for (auto &e : Isencoes)
                if (!e->Excluido)
                    e->Isn = -1;
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando imóveis do Grupo de Imóveis !! ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro atualizando imóveis do Grupo de Imóveis !!"), QStringLiteral("Erro !!"), 3);
        return false;
    }
    // Placed after the try because GravaIsencao reports its own errors; here a failure is only
    // passed on, without a second message. IsnUnidade is a stored key by now, for new and existing
    // units alike.
    for (auto &e : Isencoes)
        if (!e->GravaIsencao(IsnUnidade))
            return false;
    return true;
}

QString TRegImoCnd::TextoUnidade()
{
    QString texto;
    PegaDescricao(texto);
    return texto;
}

// Inserts, deletes or leaves alone one exemption row. The unit must be stored first, as idcIsn
// goes into the new row. An exemption already stored is left untouched, since neither its unit nor
// its entry type is rewritten.
bool TRegEncargo::GravaIsencao(int idcIsn)
{
    try {
        PoolQuery q;
        const bool existe = existeLinha(*q, QStringLiteral("Select * from TAB_ISE Where ISE_ISN = :pIseIsn "),
                                        QStringLiteral("pIseIsn"), Isn);
        if (Excluido) {
            if (existe)
                executaPorChave(*q, QStringLiteral("DELETE FROM TAB_ISE WHERE ISE_ISN = :pIseIsn"), QStringLiteral("pIseIsn"),
                                Isn);
            // Makes a repeated save harmless: the lookup answers false for -1, so a row that later
            // takes the old key is not deleted by this object.
            Isn = -1;
            return true;
        }
        if (!existe)
            Isn = fgInsereComNovoIsn(QStringLiteral("ISE"), [&](int isn) {
                prepara(*q, QStringLiteral("INSERT INTO TAB_ISE (ISE_ISN, IDC_ISN, TPL_ISN) VALUES (:pIseIsn, :pIdcIsn, :pTplIsn)"));
                q->param(QStringLiteral("pIseIsn")) = isn;
                fgAtribuiChaveOuNulo(*q, QStringLiteral("pIdcIsn"), idcIsn);
                fgAtribuiChaveOuNulo(*q, QStringLiteral("pTplIsn"), TipoLancamento);
                q->execSql();
            });
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando isenção de encargos !! ") + errorText(e));
        fgMostraMensagem(QStringLiteral("Erro atualizando isenção de encargos !!"), QStringLiteral("Erro !!"), 3);
        return false;
    }
}
