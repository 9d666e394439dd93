#pragma once
// What a program started by this one (LibreOffice to print, the mail client, the print
// queue's lp, the calculator, any later helper) is given of our environment: everything except the secrets a workstation may
// keep there. A child has no use for the database, FTP or mail passwords, and it may keep
// its environment in places that outlive it (a crash report, a running office instance
// that later starts others).

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace shell {

// Whether an environment variable carries a secret: ZORVAN_ followed by a name holding
// PASSWORD or SECRET, any name ending in _SECRET, and the passwords the database client
// libraries read by themselves, PGPASSWORD and MYSQL_PWD (letter case ignored).
bool isSecretVariable(const QString &name);

// The program's environment without its secrets.
QProcessEnvironment childEnvironment();

// Starts the program with that environment. Every program the system starts goes through
// these two (a test reads the sources for any other start); the process's other settings
// (channels, input file) are made before.
void startChildProcess(QProcess &process, const QString &program, const QStringList &arguments);
// The same for a program that lives on by itself (the calculator); false when it cannot start.
bool startDetachedChild(const QString &program, const QStringList &arguments);

} // namespace shell
