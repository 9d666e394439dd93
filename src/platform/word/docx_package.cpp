/*
 * Loads a zip archive into an ordered list of name and bytes pairs, lets callers look up or
 * replace entries, and writes the list out as a new archive. Reading inflates the entries in 64 KB
 * chunks and checks the size limits before each chunk is kept. Lookups scan the list from the
 * front, so the first entry of a name is the one found and replaced. Writing builds the archive in
 * a memory source, copies it into a byte array and hands that to the safe writer. Failures from
 * libzip are turned into WordError with its message text.
 */
#include "platform/word/docx_package.h"

#include "platform/files/safe_files.h"
#include "platform/files/safe_writer.h"
#include "platform/word/word_error.h"

#include <QFile>
#include <zip.h>

#include <memory>

namespace word {

namespace {

QString zipMessage(int code)
{
    // The text returned by zip_error_strerror belongs to the error object, so it is copied into a
    // QString before zip_error_fini releases it.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

DocxPackage DocxPackage::read(const QString &path)
{
    if (!QFile::exists(path))
        throw WordError(QStringLiteral("Arquivo não encontrado: ") + path);
    // A pipe or a device in a model's place would hold the reader forever.
    if (files::existsButNotRegular(path))
        throw WordError(QStringLiteral("O arquivo não é um documento .docx: ") + path);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        throw WordError(QStringLiteral("O arquivo não é um documento .docx: ") + path + QStringLiteral(" (")
                        + zipMessage(code) + u')');
    // The archive is only read, so zip_discard closes it without writing anything, also when an
    // exception leaves the function. Each entry's handle lives inside the loop body and is
    // therefore closed before the archive.
    const std::unique_ptr<zip_t, void (*)(zip_t *)> archive(zip, zip_discard);
    // An empty part name selects the message about the whole package; otherwise the message names
    // the part. The limit is shown in whole megabytes: 209715200 / 1048576 gives 200.
    const auto grandeDemais = [&path](const QString &parte, qint64 limite) {
        const QString mb = QString::number(limite / (1024 * 1024));
        const QString oque = parte.isEmpty()
                                 ? QString(QStringLiteral("passa de ") + mb + QStringLiteral(" MB descompactado."))
                                 : QString(QStringLiteral("a parte ") + parte + QStringLiteral(" passa de ") + mb
                                           + QStringLiteral(" MB descompactada."));
        return WordError(QStringLiteral("O documento ") + path + QStringLiteral(" é grande demais: ") + oque);
    };
    DocxPackage package;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        const QString name = QString::fromUtf8(st.name);
        // The declared size is only a hint for the first allocation; what counts is what
        // comes out of the inflater.
        QByteArray data;
        // Reserves only for declared sizes up to 4 MB, so a huge declared size cannot cause a huge
        // allocation; larger parts grow as their data arrives.
        if ((st.valid & ZIP_STAT_SIZE) && st.size <= zip_uint64_t(4 * 1024 * 1024))
            data.reserve(qsizetype(st.size));
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(zip_fopen_index(zip, zip_uint64_t(i), 0),
                                                                      zip_fclose);
        if (!file)
            throw WordError(QStringLiteral("O documento .docx está danificado: ") + path);
        char buffer[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
            if (got < 0)
                throw WordError(QStringLiteral("O documento .docx está danificado: ") + path);
            if (got == 0)
                break;
            // Tested before the append, so a part of exactly the limit passes and one byte more
            // throws. The part limit comes first, so with both limits at 200 MB a single oversized
            // part is reported by name, while parts of 150 MB and 60 MB fail the package limit
            // below.
            if (data.size() + got > gLimiteParteDocx)
                throw grandeDemais(name, gLimiteParteDocx);
            if (total + got > gLimitePacoteDocx)
                throw grandeDemais(QString(), gLimitePacoteDocx);
            data.append(buffer, qsizetype(got));
            total += got;
        }
        package.m_parts.append({name, data});
    }
    return package;
}

bool DocxPackage::has(const QString &name) const
{
    for (const auto &p : m_parts)
        if (p.first == name)
            return true;
    return false;
}

// An absent part and an empty one both give an empty array; has() tells them apart.
QByteArray DocxPackage::part(const QString &name) const
{
    for (const auto &p : m_parts)
        if (p.first == name)
            return p.second;
    return {};
}

// Replacing in place keeps the part's position in the archive; a new name goes to the end. Callers
// can thus set a part repeatedly without adding its name twice, which zip_file_add would refuse,
// as write() does not ask it to overwrite.
void DocxPackage::setPart(const QString &name, const QByteArray &data)
{
    for (auto &p : m_parts)
        if (p.first == name) {
            p.second = data;
            return;
        }
    m_parts.append({name, data});
}

QStringList DocxPackage::names() const
{
    QStringList n;
    for (const auto &p : m_parts)
        n << p.first;
    return n;
}

void DocxPackage::write(const QString &path) const
{
    const auto falha = [&path](const QString &why) {
        return WordError(QStringLiteral("Não foi possível gravar o documento ") + path + QStringLiteral(": ") + why);
    };
    // The archive is built in a memory source kept past zip_close, then read back whole.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw falha(why);
    }
    // Holds this function's own reference to the source, released on every way out.
    const std::unique_ptr<zip_source_t, void (*)(zip_source_t *)> source(memory, zip_source_free);
    zip_t *zip = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!zip) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw falha(why);
    }
    zip_error_fini(&error);
    // The opened archive takes over one reference and drops it in zip_close or zip_discard. The
    // extra one taken here keeps the finished bytes readable afterwards and balances the
    // zip_source_free of the holder above.
    zip_source_keep(memory);
    for (const auto &p : m_parts) {
        // The buffers live in m_parts until zip_close has written them.
        zip_source_t *src = zip_source_buffer(zip, p.second.constData(), zip_uint64_t(p.second.size()), 0);
        // On success the archive owns src; on failure it still belongs to this function and must
        // be freed here.
        if (!src || zip_file_add(zip, p.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            // The message belongs to the archive, so it is copied before zip_discard destroys it.
            const QString why = QString::fromUtf8(zip_strerror(zip));
            zip_discard(zip);
            throw falha(why);
        }
    }
    // A failed zip_close leaves the archive open, hence the zip_discard in this branch.
    if (zip_close(zip) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        throw falha(why);
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(memory, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(memory) != 0)
        throw falha(QString::fromUtf8(zip_error_strerror(zip_source_error(memory))));
    // The array starts uninitialized; the comparison of done with st.size after the loop ensures
    // that a short read never reaches the file.
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    zip_uint64_t done = 0;
    while (done < st.size) {
        const zip_int64_t got = zip_source_read(memory, bytes.data() + done, st.size - done);
        if (got <= 0)
            break;
        done += zip_uint64_t(got);
    }
    zip_source_close(memory);
    if (done != st.size)
        throw falha(QString::fromUtf8(zip_error_strerror(zip_source_error(memory))));

    QString why;
    if (!files::writeFileSafely(path, bytes, &why))
        throw WordError(QStringLiteral("Não foi possível gravar o documento ") + why);
}

} // namespace word
