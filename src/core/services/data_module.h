#pragma once
// The data module: the one connection to the customer database ("VELMARO"), configured
// from "vrvelmaro.ini" and the private settings, and the few shared queries every module
// reaches through it.

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <memory>

class TDM_GER
{
public:
    TDM_GER();
    ~TDM_GER();
    TDM_GER(const TDM_GER &) = delete;
    TDM_GER &operator=(const TDM_GER &) = delete;

    // Reads the INI file, configures and opens the connection. Without the INI file the
    // connection stays closed; a failed open is logged (which, with the server down, ends
    // the program through the server-date check).
    void DM_GERCreate();
    // Commits a transaction still open and closes the connection.
    void DataModuleDestroy();

    // Path of the INI file read at creation.
    const QString &iniPath() const { return m_iniPath; }

    Database DB{Database::MainConnectionName};
    Query QR_PRM;        // "Select * from TAB_PRM Where PRM_ISN = 1"
    Query QR_GER;        // scratch query
    Query QR_FER;        // holidays of the business-day routines
    Query qryDadosEmp;   // the agency's logo for reports

private:
    QString m_iniPath;
    bool m_destroyed = false;
};

inline TDM_GER *DM_GER = nullptr;

// The connection parameters that the INI file and the private settings give. Throws
// DbError with a clear text for a driver name it does not know.
ConnectionParams fgParametrosConexao(const QString &iniPath);
