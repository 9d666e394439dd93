#include "platform/shell/child_environment.h"

#include <QProcess>

namespace shell {

bool isSecretVariable(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper.endsWith(QLatin1String("_SECRET")))
        return true;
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

void prepareChildProcess(QProcess &process)
{
    process.setProcessEnvironment(childEnvironment());
}

} // namespace shell
