#pragma once
// What a program started by this one (LibreOffice to print, the mail client, any later
// helper) is given of our environment: everything except the secrets a workstation may
// keep there. A child has no use for the database, FTP or mail passwords, and it may keep
// its environment in places that outlive it (a crash report, a running office instance
// that later starts others).

#include <QProcessEnvironment>
#include <QString>

class QProcess;

namespace shell {

// Whether an environment variable carries a secret: ZORVAN_ followed by a name holding
// PASSWORD or SECRET, or any name ending in _SECRET (letter case ignored).
bool isSecretVariable(const QString &name);

// The program's environment without its secrets.
QProcessEnvironment childEnvironment();

// Gives the process that environment; every place that starts a program calls it before
// start().
void prepareChildProcess(QProcess &process);

} // namespace shell
