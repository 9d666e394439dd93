/*
 * Runs the SQL behind suspending, reactivating and deleting a property, keyed throughout by
 * IMO_ISN. The checks and the changes are separate calls: neither the suspension update nor the
 * deletion repeats its check, so a caller asks first and acts on the answer. Deletion works in
 * three stages: collect photo names, delete rows in a transaction, then remove files. A file can't
 * be rolled back, which is why the disk is touched last.
 */
#include "properties/tree/property_actions.h"

#include "core/lookups/lookups_accounts.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/files/path_map.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

void alteraSuspensao(int imoIsn, int valor)
{
    PoolQuery q;
    q->sql(QStringLiteral("UPDATE TAB_IMO SET IMO_TIP_SUS = :pSuspenso WHERE IMO_ISN = :pImoIsn"));
    q->param(QStringLiteral("pSuspenso")) = valor;
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->execSql();
}

// The statement must name its count QTD and take pImoIsn as its parameter; a result without rows
// counts as 0.
int conta(const QString &sql, int imoIsn)
{
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    return q->eof() ? 0 : q->field(QStringLiteral("QTD")).asInteger();
}

} // namespace

bool fgVerificaImovelSuspensivel(int imoIsn)
{
    PoolQuery q;
    // A null IMO_TIP_SUS counts as not suspended. The parentheses keep the OR from bypassing the
    // key and state tests.
    q->sql(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO WHERE IMO_ISN = :pImoIsn AND "
                          "(IMO_TIP_SUS = :pNaoSuspenso OR IMO_TIP_SUS IS NULL) AND IMO_STA IN (2, 3, 4, 1)"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pNaoSuspenso")) = 0;
    q->open();
    return !q->eof();
}

void fgSuspendeImovel(int imoIsn)
{
    alteraSuspensao(imoIsn, 1);
}

void fgReativaImovel(int imoIsn)
{
    alteraSuspensao(imoIsn, 0);
}

RecusaExclusaoImovel fgVerificaExclusaoImovel(int imoIsn)
{
    // The first link found decides: with one TAB_UNC row and two TAB_IMN rows the answer is
    // ContratoLocacao, and the second count isn't run.
    if (conta(QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_UNC WHERE IMO_ISN = :pImoIsn"), imoIsn) != 0)
        return RecusaExclusaoImovel::ContratoLocacao;
    if (conta(QStringLiteral("SELECT COUNT(*) AS QTD FROM TAB_IMN WHERE IMO_ISN = :pImoIsn"), imoIsn) != 0)
        return RecusaExclusaoImovel::ContratoAdministracao;
    return RecusaExclusaoImovel::Nenhuma;
}

QString fgMensagemRecusaExclusao(RecusaExclusaoImovel recusa)
{
    switch (recusa) {
    case RecusaExclusaoImovel::ContratoLocacao:
        return QStringLiteral("O imóvel está em um contrato de locação/venda e não pode ser excluído.");
    case RecusaExclusaoImovel::ContratoAdministracao:
        return QStringLiteral("O imóvel está em um contrato de administração e não pode ser excluído.");
    case RecusaExclusaoImovel::Nenhuma:
        break;
    }
    return {};
}

void fgExcluiImovel(int imoIsn)
{
    // The photo files, read before their rows go.
    QStringList arquivos;
    {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT IMI_NOM FROM TAB_IMI WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->open();
        for (; !q->eof(); q->next()) {
            // Only a plain name inside the images folder, whatever the row holds.
            const QString nome = QFileInfo(q->field(QStringLiteral("IMI_NOM")).asString().trimmed()).fileName();
            // An empty name, "." or ".." would point at the images folder or its parent instead of
            // a photo. A stored "fotos/12.jpg" has already become "12.jpg" here.
            if (!nome.isEmpty() && nome != QStringLiteral(".") && nome != QStringLiteral(".."))
                arquivos << nome;
        }
    }
    {
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;
        q->sql(QStringLiteral("DELETE FROM TAB_IMI WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->execSql();
        // The same query object runs both deletes, so the first statement and its parameter are
        // cleared before the second is set.
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("DELETE FROM TAB_IMO WHERE IMO_ISN = :pImoIsn"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->execSql();
        tx.commit();
    }
    if (arquivos.isEmpty())
        return;
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), fgPegaDiretorioImagens());
    // The rows are already committed here, so an unresolved folder is logged and the deletion
    // still counts as done.
    if (!pasta.ok() || pasta.path.isEmpty()) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Fotos do imóvel excluído não removidas .. ") + pasta.error);
        return;
    }
    const QDir dir(pasta.path);
    for (const QString &nome : arquivos) {
        const QString caminho = dir.filePath(nome);
        // A photo already gone from disk is no error.
        if (!QFileInfo::exists(caminho))
            continue;
        QFile arquivo(caminho);
        // A failed removal doesn't stop the loop; the remaining photos are still tried.
        if (!arquivo.remove())
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro removendo foto do imóvel excluído .. ") + caminho
                       + QStringLiteral(" ") + arquivo.errorString());
    }
}
