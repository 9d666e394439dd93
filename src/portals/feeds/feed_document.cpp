#include "portals/feeds/feed_document.h"

#include "platform/files/safe_writer.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

FeedElement *FeedElement::Filho(const QString &nomeFilho) const
{
    for (const auto &f : filhos)
        if (f->nome == nomeFilho)
            return f.get();
    return nullptr;
}

FeedElement *FeedElement::Adiciona(const QString &nomeFilho, const QString &textoFilho)
{
    auto novo = std::make_unique<FeedElement>();
    novo->nome = nomeFilho;
    novo->texto = textoFilho;
    filhos.push_back(std::move(novo));
    return filhos.back().get();
}

bool FeedDocument::Carrega(const QString &caminho, QString *erro)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        *erro = arquivo.errorString();
        return false;
    }
    const QByteArray dados = arquivo.readAll();
    m_declaracao.clear();
    m_codificacao = QStringLiteral("UTF-8");
    m_raiz.reset();
    // The declaration is ASCII whatever the encoding it names.
    static const QRegularExpression declaracao(QStringLiteral("^\\s*(<\\?xml[^?]*\\?>)"));
    const auto achou = declaracao.match(QString::fromLatin1(dados.left(400)));
    if (achou.hasMatch()) {
        m_declaracao = achou.captured(1);
        static const QRegularExpression codificacao(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
        const auto cod = codificacao.match(m_declaracao);
        if (cod.hasMatch())
            m_codificacao = cod.captured(1);
    }
    const QString nomeCod = m_codificacao.toUpper();
    if (nomeCod != QLatin1String("UTF-8") && nomeCod != QLatin1String("ISO-8859-1") && nomeCod != QLatin1String("LATIN1")) {
        *erro = QStringLiteral("Codificação não suportada: ") + m_codificacao;
        return false;
    }

    QXmlStreamReader leitor(dados);
    // Namespace declarations stay attributes, written back as they came.
    leitor.setNamespaceProcessing(false);
    std::vector<FeedElement *> pilha;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement()) {
            auto novo = std::make_unique<FeedElement>();
            novo->nome = leitor.qualifiedName().toString();
            for (const auto &a : leitor.attributes())
                novo->atributos.append({a.qualifiedName().toString(), a.value().toString()});
            FeedElement *p = novo.get();
            if (pilha.empty()) {
                if (m_raiz) {
                    *erro = QStringLiteral("Mais de um elemento raiz");
                    return false;
                }
                m_raiz = std::move(novo);
            } else {
                pilha.back()->filhos.push_back(std::move(novo));
            }
            pilha.push_back(p);
        } else if (leitor.isEndElement()) {
            pilha.pop_back();
        } else if (leitor.isCharacters() && !pilha.empty()) {
            pilha.back()->texto += leitor.text();
        }
    }
    // Whitespace with a line break is the layout between elements; a leaf's one-blank
    // placeholder has none and stays.
    std::vector<FeedElement *> todos{m_raiz.get()};
    while (!todos.empty()) {
        FeedElement *e = todos.back();
        todos.pop_back();
        if (e->texto.trimmed().isEmpty() && (e->texto.contains(QLatin1Char('\n')) || e->texto.contains(QLatin1Char('\r'))))
            e->texto.clear();
        for (const auto &f : e->filhos)
            todos.push_back(f.get());
    }
    if (leitor.hasError() || !m_raiz) {
        *erro = leitor.hasError() ? leitor.errorString() : QStringLiteral("Documento sem elemento raiz");
        m_raiz.reset();
        return false;
    }
    return true;
}

namespace {

// A character XML 1.0 cannot carry (C0 controls other than tab and line breaks, U+FFFE,
// U+FFFF, a lone surrogate), or one a portal would show as a box (DEL, C1).
bool feedDescartado(char16_t c, char16_t proximo, char16_t anterior)
{
    if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE
        || c == 0xFFFF)
        return true;
    if (QChar::isHighSurrogate(c))
        return !QChar::isLowSurrogate(proximo);
    if (QChar::isLowSurrogate(c))
        return !QChar::isHighSurrogate(anterior);
    return false;
}

// The one rule every value of a feed (a leaf's text or an attribute) follows on its way into
// the file, as in the documents: a vertical tab (Word's Shift+Enter) becomes a line break,
// any other character the XML cannot carry is dropped, and the markup characters are
// escaped. The file is well formed whatever the value held.
QString feedEscapa(const QString &texto, bool atributo)
{
    QString r;
    r.reserve(texto.size());
    const char16_t *u = reinterpret_cast<const char16_t *>(texto.utf16());
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        switch (c) {
        case u'&': r += QLatin1String("&amp;"); break;
        case u'<': r += QLatin1String("&lt;"); break;
        case u'>': r += QLatin1String("&gt;"); break;
        case u'"': r += atributo ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case u'\r': r += QLatin1String("&#13;"); break;
        case u'\v': r += QLatin1Char('\n'); break;
        default:
            if (!feedDescartado(c, i + 1 < n ? u[i + 1] : 0, i > 0 ? u[i - 1] : 0))
                r += QChar(c);
        }
    }
    return r;
}

void feedEscreveElemento(const FeedElement &e, int nivel, QString &saida)
{
    const QString recuo(nivel * 2, QLatin1Char(' '));
    saida += recuo + QLatin1Char('<') + e.nome;
    for (const auto &a : e.atributos)
        saida += QLatin1Char(' ') + a.first + QLatin1String("=\"") + feedEscapa(a.second, true) + QLatin1Char('"');
    if (!e.filhos.empty()) {
        saida += QLatin1String(">\n");
        for (const auto &f : e.filhos)
            feedEscreveElemento(*f, nivel + 1, saida);
        saida += recuo + QLatin1String("</") + e.nome + QLatin1String(">\n");
    } else if (e.texto.isEmpty()) {
        saida += QLatin1String("/>\n");
    } else {
        saida += QLatin1Char('>') + feedEscapa(e.texto, false) + QLatin1String("</") + e.nome + QLatin1String(">\n");
    }
}

} // namespace

QByteArray FeedDocument::Conteudo() const
{
    QString texto;
    if (!m_declaracao.isEmpty())
        texto += m_declaracao + QLatin1Char('\n');
    if (m_raiz)
        feedEscreveElemento(*m_raiz, 0, texto);
    if (m_codificacao.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return texto.toUtf8();
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (char32_t c : texto.toUcs4()) {
        if (c <= 0xFF)
            bytes.append(char(c));
        else
            bytes.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    return bytes;
}

bool FeedDocument::Grava(const QString &caminho, QString *erro) const
{
    QString motivo;
    if (!files::writeFileSafely(caminho, Conteudo(), &motivo)) {
        *erro = motivo;
        return false;
    }
    return true;
}
