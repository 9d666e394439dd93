#pragma once
// Files and folders this process cannot read or write, also when the tests run as root: the
// thread's effective capabilities that let root read and write anything are dropped while
// the guard lives (they stay permitted, so the destructor takes them back), and the file or
// folder gets the mode asked for.
//
//   Unreadable fechada(path);          // open(path) now fails with EACCES in this thread
//   ReadOnlyFolder pasta(folder);      // nothing can be created in the folder
//   ... the code under test, on this thread ...

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutRootOverride
{
public:
    WithoutRootOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        __user_cap_header_struct header = m_header;
        m_dropped = ::syscall(SYS_capset, &header, reduced) == 0;
    }
    ~WithoutRootOverride()
    {
        if (m_dropped) {
            __user_cap_header_struct header = m_header;
            ::syscall(SYS_capset, &header, m_saved);
        }
    }
    WithoutRootOverride(const WithoutRootOverride &) = delete;
    WithoutRootOverride &operator=(const WithoutRootOverride &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

// A path with the given mode for the guard's life, without the root override.
class ModeWithoutOverride
{
public:
    ModeWithoutOverride(const QString &path, QFileDevice::Permissions mode, QFileDevice::Permissions after)
        : m_path(path), m_after(after)
    {
        QFile::setPermissions(path, mode);
        m_sem = new WithoutRootOverride;
    }
    ~ModeWithoutOverride()
    {
        delete m_sem;
        QFile::setPermissions(m_path, m_after);
    }
    ModeWithoutOverride(const ModeWithoutOverride &) = delete;
    ModeWithoutOverride &operator=(const ModeWithoutOverride &) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_after;
    WithoutRootOverride *m_sem = nullptr;
};

class Unreadable : public ModeWithoutOverride
{
public:
    explicit Unreadable(const QString &path)
        : ModeWithoutOverride(path, QFileDevice::Permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
    }
};

class ReadOnlyFolder : public ModeWithoutOverride
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : ModeWithoutOverride(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
    {
    }
};
