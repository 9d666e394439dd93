// The rows the process and lawsuit code share: people of the link tables, the lawsuit
// columns, and small texts.

#include "core/legal/legal_rows.h"

#include "core/lookups/lookup_frame.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/text/document_formats.h"
#include "core/text/text_helpers.h"
#include "platform/format/edit_mask.h"

namespace juridico {

void preenchePessoa(clPessoa &pessoa, const Query &linha)
{
    pessoa.Isn = linha.field(QStringLiteral("PES_ISN")).asInteger();
    pessoa.Descricao = linha.field(QStringLiteral("PES_NOM")).asString();
    pessoa.Nome = pessoa.Descricao;
    pessoa.Tipo = linha.field(QStringLiteral("PES_TIP_COD")).asInteger();
    const QString documento = linha.field(QStringLiteral("PES_NUM_CPF_CGC")).asString();
    // Kinds other than 0 and 1 clear the field instead of leaving it, so an object that is filled
    // a second time keeps no document from the earlier person.
    if (pessoa.Tipo == 0 || pessoa.Tipo == 1)
        pessoa.CpfCnpj = fgExibeDocumento(documento, pessoa.Tipo);
    else
        pessoa.CpfCnpj.clear();
}

QString numeroProcesso(int isn)
{
    // Key 42 comes out as "000042".
    return fgFormataZerosEsquerda(isn, 6);
}

void atribuiUsuario(Query &query, const QString &parametro)
{
    // Person keys count from 1, so 0 or a negative value binds null and the row names nobody
    // rather than a person 0.
    if (gPesIsnUsuario >= 1)
        query.param(parametro) = gPesIsnUsuario;
    else
        query.param(parametro) = nullptr;
}

QDateTime comHoraAtual(const QDateTime &data)
{
    // The time already in `data` is dropped: 05/03/2024 00:00 passed in at 14:30 gives 05/03/2024
    // 14:30. An invalid date gives an invalid result.
    return QDateTime(data.date(), fgHoraLocal());
}

// The prefixes and columns below are constants of this folder, never input.
std::unique_ptr<PoolQuery> abreVinculados(const QString &prefixo, const QString &colunaDono, int dono)
{
    // The guard lives on the heap because the open query must outlast this call: carregaVinculados
    // still has to walk its rows.
    auto q = std::make_unique<PoolQuery>();
    // With "RPR" and "PAJ_ISN" this reads V.RPR_ISN from TAB_RPR where V.PAJ_ISN is the owner. The
    // fixed alias ISN_VINCULO lets one template read the key of any link table. The inner join
    // drops links whose person row does not exist.
    openLookup(**q,
               QStringLiteral("SELECT V.%1_ISN AS ISN_VINCULO, PES.PES_ISN, PES.PES_NOM, PES.PES_TIP_COD, PES.PES_NUM_CPF_CGC "
                              "FROM TAB_%1 V INNER JOIN TAB_PES PES ON (PES.PES_ISN = V.PES_ISN) "
                              "WHERE V.%2 = :pDono ORDER BY V.%1_ISN")
                   .arg(prefixo, colunaDono),
               {{QStringLiteral("pDono"), dono}});
    return q;
}

std::vector<int> regravaVinculos(const QString &prefixo, const QString &colunaDono, int dono,
                                 const std::vector<std::pair<int, int>> &pessoas)
{
    {
        // An empty `pessoas` therefore leaves the owner without links. The block ends the delete's
        // query before the inserts take theirs.
        PoolQuery q;
        q->sql(QStringLiteral("Delete from TAB_%1 Where %2 = :pDono ").arg(prefixo, colunaDono));
        q->param(QStringLiteral("pDono")) = dono;
        q->execSql();
    }
    std::vector<int> chaves;
    for (const auto &[pessoa, chaveDono] : pessoas) {
        // One key is appended per pair, so chaves[i] belongs to pessoas[i] and callers can hand
        // the keys back by position.
        chaves.push_back(fgInsereComNovoIsn(prefixo, [&](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral("INSERT INTO TAB_%1 (%1_ISN, PES_ISN, %2) VALUES (:pIsn, :pPesIsn, :pDono)")
                       .arg(prefixo, colunaDono));
            q->param(QStringLiteral("pIsn")) = isn;
            q->param(QStringLiteral("pPesIsn")) = pessoa;
            // The owner comes from the pair while the delete used `dono`; the two must agree, or
            // the new rows land under another owner.
            q->param(QStringLiteral("pDono")) = chaveDono;
            q->execSql();
        }));
    }
    return chaves;
}

QString sqlCausas()
{
    // The left join keeps a lawsuit that has no court. The text ends in a space because callers
    // append their WHERE directly, as CarregaCausas does.
    return QStringLiteral("SELECT CAU.CAU_ISN, CAU.PAJ_ISN, CAU.LPC_ISN, CAU.OFJ_ISN, CAU.TPA_ISN, CAU.TIE_ISN, "
                          "CAU.CAU_NUM_PRO, CAU.CAU_NUM_TOM, CAU.CAU_VAL_CAU, CAU.CAU_NOM_ADV_REUS, CAU.CAU_NOM_PROM, "
                          "CAU.CAU_NOM_PER, CAU.CAU_STA, CAU.CAU_DAT, CAU.CAU_OBS, LPC.LPC_DES "
                          "FROM TAB_CAU CAU LEFT JOIN TAB_LPC LPC ON (LPC.LPC_ISN = CAU.LPC_ISN) ");
}

} // namespace juridico
