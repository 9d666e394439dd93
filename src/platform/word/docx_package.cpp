#include "platform/word/docx_package.h"

#include "platform/word/word_error.h"

#include <QFile>
#include <zip.h>

namespace word {

namespace {

QString zipMessage(int code)
{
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
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        throw WordError(QStringLiteral("O arquivo não é um documento .docx: ") + path + QStringLiteral(" (")
                        + zipMessage(code) + u')');
    DocxPackage package;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        QByteArray data;
        data.resize(qsizetype(st.size));
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        const zip_int64_t got = file ? zip_fread(file, data.data(), st.size) : -1;
        if (file)
            zip_fclose(file);
        if (got != zip_int64_t(st.size)) {
            zip_discard(zip);
            throw WordError(QStringLiteral("O documento .docx está danificado: ") + path);
        }
        package.m_parts.append({QString::fromUtf8(st.name), data});
    }
    zip_discard(zip);
    return package;
}

bool DocxPackage::has(const QString &name) const
{
    for (const auto &p : m_parts)
        if (p.first == name)
            return true;
    return false;
}

QByteArray DocxPackage::part(const QString &name) const
{
    for (const auto &p : m_parts)
        if (p.first == name)
            return p.second;
    return {};
}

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
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        throw WordError(QStringLiteral("Não foi possível gravar o documento ") + path + QStringLiteral(": ")
                        + zipMessage(code));
    for (const auto &p : m_parts) {
        // The buffers live in m_parts until zip_close has written them.
        zip_source_t *src = zip_source_buffer(zip, p.second.constData(), zip_uint64_t(p.second.size()), 0);
        if (!src || zip_file_add(zip, p.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            const QString why = QString::fromUtf8(zip_strerror(zip));
            zip_discard(zip);
            throw WordError(QStringLiteral("Não foi possível gravar o documento ") + path + QStringLiteral(": ") + why);
        }
    }
    if (zip_close(zip) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        throw WordError(QStringLiteral("Não foi possível gravar o documento ") + path + QStringLiteral(": ") + why);
    }
}

} // namespace word
