#pragma once
// An environment variable set (or removed) for the life of the object; what was there before
// comes back at its end. The private settings are reloaded both times, so a setting given
// by its variable takes effect at once.
//
//     ScopedEnv segredo("ZORVAN_WEB_PASSWORD_SECRET", "um segredo de teste bem longo");

#include "platform/settings/private_settings.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class ScopedEnv
{
public:
    // A null value removes the variable.
    ScopedEnv(const char *name, const char *value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_before = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
        reloadPrivateSettings();
    }
    ~ScopedEnv()
    {
        if (m_before)
            qputenv(m_name, *m_before);
        else
            qunsetenv(m_name);
        reloadPrivateSettings();
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_before;
};

// A web-password secret for tests that make web passwords.
inline constexpr const char *kSegredoWebTeste = "segredo-de-teste-da-imobiliaria-0123";
