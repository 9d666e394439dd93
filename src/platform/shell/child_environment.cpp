/*
 * Builds the environment handed to started programs by copying our own and dropping each variable
 * whose name marks it as a secret. Both start functions set it just before launching, so an
 * environment the caller put on the QProcess is replaced.
 */
#include "platform/shell/child_environment.h"

#include <QProcess>

namespace shell {

bool isSecretVariable(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper.endsWith(QLatin1String("_SECRET")) || upper == u"PGPASSWORD" || upper == u"MYSQL_PWD")
        return true;
    // ZORVAN_USER_PASSWORD_KEY is caught here although PASSWORD stands mid-name; ZORVAN_DB_USER
    // passes through.
    return upper.startsWith(QLatin1String("ZORVAN_"))
           && (upper.contains(QLatin1String("PASSWORD")) || upper.contains(QLatin1String("SECRET")));
}

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys())
        if (isSecretVariable(name))
            env.remove(name);
    return env;
}

void startChildProcess(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProcessEnvironment(childEnvironment());
    process.start(program, arguments);
}

bool startDetachedChild(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(childEnvironment());
    return process.startDetached();
}

} // namespace shell
