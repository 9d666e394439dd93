#include "sync/extract_file.h"

#include "core/text/text_helpers.h"
#include "platform/settings/private_settings.h"
#include "platform/text/accents.h"
#include "platform/text/cp1252.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

static_assert([] {
    for (std::size_t i = 0; i < kCodigosIdentificacao.size(); ++i) {
        const std::string_view c = kCodigosIdentificacao[i];
        if (c.size() != 2 || c[0] < 'A' || c[0] > 'Z' || c[1] < 'A' || c[1] > 'Z')
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kCodigosIdentificacao[j] == c)
                return false;
    }
    return true;
}(), "the customer codes are ten distinct pairs of upper-case letters");

// Lines are gathered up to this size before they go to the disk.
constexpr std::size_t kBloco = 64 * 1024;

// The byte that each UTF-16 unit becomes in a line: the accent fold followed by the code
// page, built once from the same two routines the system log uses, so the extracts and the
// log never disagree on a letter.
struct Codificacao
{
    unsigned char byte[0x10000];

    Codificacao()
    {
        QString todos(0x10000, Qt::Uninitialized);
        for (int u = 0; u < 0x10000; ++u)
            todos[u] = QChar(char16_t(u));
        const QByteArray bytes = toCp1252(foldAccents(todos));
        std::memcpy(byte, bytes.constData(), sizeof byte);
    }
};

const Codificacao &codificacao()
{
    static const Codificacao c;
    return c;
}

inline char *umaUnidade(char16_t u, char *out, const unsigned char *byte)
{
    if (u == u'\r' || u == u'\n')
        return out;
    *out = char(byte[u]);
    return out + 1;
}

// Writes the bytes of `n` units at `out` (at most `n` bytes) and returns the end.
char *codifica(const char16_t *src, qsizetype n, char *out, const unsigned char *byte)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight printable ASCII units at a time: they are their own byte, so they only need
    // narrowing. Units of 0x8000 and above compare as negative and take the slow way, as
    // do control characters and everything from 0x80.
    const __m128i espaco = _mm_set1_epi16(0x20);
    const __m128i del = _mm_set1_epi16(0x7F);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i fora = _mm_or_si128(_mm_cmplt_epi16(v, espaco), _mm_cmpgt_epi16(v, del));
        if (_mm_movemask_epi8(fora) == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
            out += 8;
        } else {
            for (int k = 0; k < 8; ++k)
                out = umaUnidade(src[i + k], out, byte);
        }
    }
#endif
    for (; i < n; ++i)
        out = umaUnidade(src[i], out, byte);
    return out;
}

} // namespace

ExtractFile::ExtractFile()
{
    m_buffer.resize(kBloco);
}

ExtractFile::~ExtractFile()
{
    closeQuietly();
}

QString ExtractFile::nomeArquivo(const QString &nomeModulo)
{
    return nomeModulo.isEmpty() ? QString() : nomeModulo.toLower() + QStringLiteral(".csv");
}

void ExtractFile::CriaArquivo(const QString &nome)
{
    // A file left open belongs to an extract that is over; the new one does not inherit
    // its failure.
    closeQuietly();
    if (nome.isEmpty() || nome == u"." || nome == u".." || nome.contains(u'/') || nome.contains(QChar(0)))
        throw ExtractFileError(QStringLiteral("Nome de arquivo inválido: \"") + nome + u'"');

    // The system deletes "C:\TEMP\" + name and then creates "C:\temp\" + name, one file on a
    // case-blind disk: both are the work folder here. The file of the last run is replaced
    // only when this one is whole; a link in its place is deleted first, never followed.
    const QString caminho = workFolder() + nome;
    const QFileInfo anterior(caminho);
    if (anterior.isSymLink() && !QFile::remove(caminho))
        throw ExtractFileError(QStringLiteral("Não foi possível excluir o arquivo ") + caminho);
    // Readable by the program's user only: the extracts carry people's personal data.
    m_file.setPermissions(0600);
    if (!m_file.open(caminho))
        throw ExtractFileError(QStringLiteral("Não foi possível criar o arquivo ") + m_file.errorString());
    m_aberto = true;
}

QString ExtractFile::CodificaIdentificacao(const QString &digitos)
{
    QString linha;
    linha.reserve(digitos.size() * 2);
    for (const QChar c : digitos) {
        if (c < u'0' || c > u'9')
            throw ExtractFileError(u'\'' + QString(c) + QStringLiteral("' não é um valor inteiro válido"));
        const std::string_view codigo = kCodigosIdentificacao[c.unicode() - u'0'];
        linha += QLatin1StringView(codigo.data(), qsizetype(codigo.size()));
    }
    return linha;
}

void ExtractFile::GravaLinha(QStringView linha)
{
    if (!m_aberto)
        throw ExtractFileError(QStringLiteral("O arquivo do extrato não está aberto"));
    // A unit never gives more than one byte.
    const std::size_t maximo = std::size_t(linha.size()) + 2;
    if (m_used + maximo > m_buffer.size()) {
        descarrega();
        if (maximo > m_buffer.size())
            m_buffer.resize(maximo);
    }
    char *inicio = m_buffer.data() + m_used;
    char *fim = codifica(linha.utf16(), linha.size(), inicio, codificacao().byte);
    *fim++ = '\r';
    *fim++ = '\n';
    m_used += std::size_t(fim - inicio);
}

void ExtractFile::GravaCabecalho(const QString &cpfCnpjAdministradora, QStringView cabecalho)
{
    GravaLinha(CodificaIdentificacao(fgSomenteNumeros(cpfCnpjAdministradora)));
    GravaLinha(cabecalho);
}

void ExtractFile::descarrega()
{
    if (m_used == 0)
        return;
    const qint64 pedido = qint64(m_used);
    // Whatever happens, these lines are not offered to the disk a second time.
    m_used = 0;
    if (!m_file.write(m_buffer.data(), pedido))
        throw ExtractFileError(QStringLiteral("Erro gravando o arquivo ") + m_file.errorString());
}

void ExtractFile::FechaArquivo()
{
    if (!m_aberto)
        return;
    m_aberto = false;
    try {
        descarrega();
    } catch (const std::exception &) {
        m_file.discard();
        throw;
    }
    if (!m_file.commit())
        throw ExtractFileError(QStringLiteral("Erro gravando o arquivo ") + m_file.errorString());
}

void ExtractFile::closeQuietly() noexcept
{
    try {
        FechaArquivo();
    } catch (const std::exception &) {
    }
    m_file.discard();
    m_used = 0;
}

namespace extract {

QString textNoSemicolon(const QString &value)
{
    QString out = value;
    out.replace(u';', u',');
    return out;
}

namespace {

const QDate &checkedDate(const QDate &value)
{
    if (value.isValid() && (value.year() < 1 || value.year() > 9999))
        throw ExtractFileError(QStringLiteral("Data inválida para o arquivo (ano %1)").arg(value.year()));
    return value;
}

} // namespace

QString line(const QStringList &values)
{
    QString joined;
    qsizetype size = values.size();
    for (const QString &v : values)
        size += v.size();
    joined.reserve(size);
    bool first = true;
    for (const QString &v : values) {
        if (!first)
            joined += u';';
        first = false;
        for (const QChar c : v) {
            if (c == u';')
                joined += u',';
            else if ((c.unicode() < 0x20 && c != u'\r' && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                joined += u' ';
            else
                joined += c;
        }
    }
    return joined;
}

namespace {

// The digits of n written from `out` backwards, `width` of them.
inline void digits(char16_t *out, int n, int width)
{
    for (int i = width - 1; i >= 0; --i, n /= 10)
        out[i] = char16_t(u'0' + n % 10);
}

} // namespace

// The three date forms are written digit by digit: a date format goes through the text
// machinery of QDate for every value of every line.
QString date(const QDate &value)
{
    if (!checkedDate(value).isValid())
        return {};
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    QString s(10, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(s.data());
    digits(p, d, 2);
    p[2] = u'/';
    digits(p + 3, m, 2);
    p[5] = u'/';
    digits(p + 6, y, 4);
    return s;
}

QString year(const QDate &value)
{
    if (!checkedDate(value).isValid())
        return {};
    QString s(4, Qt::Uninitialized);
    digits(reinterpret_cast<char16_t *>(s.data()), value.year(), 4);
    return s;
}

// "yyyy/mm" in the date notation of the system, whose "mm" after a year is the month.
QString monthYear(const QDate &value)
{
    if (!checkedDate(value).isValid())
        return {};
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    QString s(7, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(s.data());
    digits(p, y, 4);
    p[4] = u'/';
    digits(p + 5, m, 2);
    return s;
}

QString amount(Currency value)
{
    // The system formats the amount with thousands separators and two decimals and keeps
    // only its digits, its comma and a leading minus, the comma becoming a point: the
    // same text as the plain form rounded to cents. An amount that rounds to zero is
    // "0.00", never "-0.00".
    return value.roundedHalfAway().toPlain(2);
}

QString zeroPadded(qint64 value, int width)
{
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude).rightJustified(value < 0 ? width - 1 : width, u'0');
    return value < 0 ? u'-' + digits : digits;
}

} // namespace extract
