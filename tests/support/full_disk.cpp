/*
 * Makes writes fail as on a full disk, in one of two ways. With root rights a tiny tmpfs is
 * mounted on the folder and filled with a file; otherwise the process's file size limit drops to
 * zero. release() undoes either one.
 */
#include "support/full_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char *const kFiller = "/.enchimento";

rlimit g_limiteAntigo{};
void (*g_sinalAntigo)(int) = SIG_DFL;

} // namespace

FullDisk::FullDisk(const QString &folder) : m_path(folder)
{
    QDir().mkpath(m_path);
    // A failed mount is no error: m_mounted stays false and fill() takes the limit instead.
    m_mounted = ::geteuid() == 0
                && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k,mode=0700")
                       == 0;
}

FullDisk::~FullDisk()
{
    release();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void FullDisk::fill()
{
    if (m_mounted) {
        const int fd = ::open(QFile::encodeName(m_path + QLatin1String(kFiller)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        static const char bloco[4096] = {};
        while (::write(fd, bloco, sizeof bloco) > 0 || errno == EINTR) {
        }
        // The last page may have taken part of a block: fill it byte by byte.
        while (::write(fd, bloco, 1) > 0 || errno == EINTR) {
        }
        ::close(fd);
        return;
    }
    // A second call would save the zero limit as the old one, and release() would then restore
    // zero.
    if (m_limited)
        return;
    ::getrlimit(RLIMIT_FSIZE, &g_limiteAntigo);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG.
    g_sinalAntigo = std::signal(SIGXFSZ, SIG_IGN);
    rlimit zero = g_limiteAntigo;
    // Only the soft limit drops, since an unprivileged process could not raise the hard one again.
    // It applies to files the process writes in any folder.
    zero.rlim_cur = 0;
    m_limited = ::setrlimit(RLIMIT_FSIZE, &zero) == 0;
}

void FullDisk::release()
{
    if (m_mounted)
        ::unlink(QFile::encodeName(m_path + QLatin1String(kFiller)).constData());
    if (m_limited) {
        ::setrlimit(RLIMIT_FSIZE, &g_limiteAntigo);
        // The handler returns after the limit, so no write meets the zero limit with the signal
        // active.
        std::signal(SIGXFSZ, g_sinalAntigo);
        m_limited = false;
    }
}
