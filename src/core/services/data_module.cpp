/*
 * Builds the connection settings from the INI file and the private settings, opens the customer
 * database with them and closes it at the end. The constructor only sets query texts; the
 * connection opens in DM_GERCreate, which keeps the reason of a failure on DB instead of passing
 * the exception on.
 */
#include "core/services/data_module.h"

#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "platform/files/safe_files.h"
#include "platform/ini/ini_file.h"
#include "platform/settings/private_settings.h"

#include <QDir>
#include <QFileInfo>

ConnectionParams fgParametrosConexao(const QString &iniPath)
{
    const PrivateSettings &s = privateSettings();
    const auto backend = backendFromName(s.dbDriver);
    if (!backend)
        throw DbError(QStringLiteral("Driver de banco de dados desconhecido: \"%1\" (use sqlite, postgres ou sqlserver)")
                          .arg(s.dbDriver));
    ConnectionParams p;
    p.backend = *backend;
    p.server = fgLeStringIni(iniPath, QStringLiteral("nomes"), QStringLiteral("servidor"));
    p.database = fgLeStringIni(iniPath, QStringLiteral("banco de dados"), QStringLiteral("database name"));
    p.user = s.dbUser;
    p.password = s.dbPassword;
    p.statementTimeoutSeconds = s.dbStatementTimeoutSeconds;
    p.sqliteCacheMb = s.sqliteCacheMb;
    // A relative SQLite path is taken from the INI file's folder, not the working directory:
    // "dados/a.db" with C:/app/x.ini gives C:/app/dados/a.db. An empty name stays empty, since
    // joining it would give the folder itself.
    if (p.backend == Backend::Sqlite && !p.database.isEmpty() && QFileInfo(p.database).isRelative())
        p.database = QFileInfo(iniPath).absoluteDir().filePath(p.database);
    return p;
}

TDM_GER::TDM_GER()
{
    QR_PRM.sql(QStringLiteral("Select * from TAB_PRM Where PRM_ISN = 1"));
    qryDadosEmp.sql(QStringLiteral("select prm_img_log from tab_prm"));
}

TDM_GER::~TDM_GER()
{
    DataModuleDestroy();
    if (DM_GER == this)
        DM_GER = nullptr;
}

void TDM_GER::DM_GERCreate()
{
    m_iniPath = iniFilePath();
    if (!QFileInfo::exists(m_iniPath)) {
        DB.setClosedReason(QStringLiteral("Arquivo de configuração não encontrado: ") + m_iniPath);
        return;
    }
    if (files::existsButNotRegular(m_iniPath)) {
        DB.setClosedReason(QStringLiteral("O arquivo de configuração não é um arquivo comum: ") + m_iniPath);
        return;
    }
    try {
        DB.setParams(fgParametrosConexao(m_iniPath));
        DB.open();
    } catch (const std::exception &e) {
        // A reason that is already set is kept; the exception text serves when there is none.
        if (DB.closedReason().isEmpty())
            DB.setClosedReason(QString::fromUtf8(e.what()));
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
}

void TDM_GER::DataModuleDestroy()
{
    // The destructor calls this too, so after an explicit call the second one does nothing.
    if (m_destroyed)
        return;
    m_destroyed = true;
    try {
        // A failed commit is logged and not passed on, so the close below is still reached.
        if (DB.isOpen() && DB.inTransaction())
            DB.commit();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimboCache() + u' ' + QString::fromUtf8(e.what()));
    }
    DB.close();
}
