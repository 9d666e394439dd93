#pragma once
// A folder on a full disk, for the tests of the writers that must never report a short
// file as written. As root the folder is a small tmpfs mounted for the test and filled to
// the last page, so every write fails as on a real full disk (ENOSPC). Without the right
// to mount, the process gets a file-size limit of zero while the disk is "full", so every
// write fails (EFBIG) just the same; the folder is then an ordinary one.
//
//   FullDisk disk(tempPath("disco"));
//   ... write the old files ...
//   disk.fill();
//   ... the writer under test fails, the old files stay ...
//   disk.release();

#include <QString>

class FullDisk
{
public:
    explicit FullDisk(const QString &folder);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // The folder, without a trailing '/'.
    const QString &path() const { return m_path; }
    QString file(const QString &name) const { return m_path + u'/' + name; }
    bool isTmpfs() const { return m_mounted; }

    // From now on no byte more fits.
    void fill();
    // Room again (the filler removed, the limit lifted).
    void release();

private:
    QString m_path;
    bool m_mounted = false;
    bool m_limited = false;
};
