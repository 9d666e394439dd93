/*
 * Builds fixed-width records as text and writes them through a file that stays provisional until
 * it is concluded. RegistroFixo appends each field to one line and returns itself, so the order of
 * the calls is the order of the columns. ArquivoFixo checks, converts and writes each record, and
 * m_fechado lets only the first of its closing methods take effect.
 */
#include "people/files/fixed_width_file.h"

#include "core/text/text_helpers.h"
#include "platform/text/control_chars.h"
#include "platform/text/cp1252.h"

RegistroFixo &RegistroFixo::literal(const QString &texto)
{
    m_linha += semControles(texto);
    return *this;
}

RegistroFixo &RegistroFixo::texto(const QString &valor, int largura)
{
    m_linha += semControles(valor.left(largura)).leftJustified(largura, u' ');
    return *this;
}

RegistroFixo &RegistroFixo::numero(const QString &valor, int largura)
{
    // With width 5, "12-3" gives "00123" and "1.234.567" gives "34567"; a value without digits
    // gives all zeros.
    m_linha += fgSomenteDigitos(valor).right(largura).rightJustified(largura, u'0');
    return *this;
}

RegistroFixo &RegistroFixo::brancos(int largura)
{
    return repete(u' ', largura);
}

RegistroFixo &RegistroFixo::repete(QChar c, int largura)
{
    m_linha += QString(qMax(largura, 0), c);
    return *this;
}

ArquivoFixo::ArquivoFixo(const QString &caminho) : m_arquivo(caminho)
{
    if (caminho.trimmed().isEmpty())
        throw ArquivoFixoErro(QStringLiteral("Nome de arquivo vazio"));
    if (!m_arquivo.open())
        throw ArquivoFixoErro(QStringLiteral("Não foi possível criar o arquivo ") + m_arquivo.errorString());
}

ArquivoFixo::~ArquivoFixo()
{
    descarta();
}

void ArquivoFixo::grava(const QString &registro, int tamanho)
{
    if (registro.size() != tamanho)
        throw ArquivoFixoErro(QStringLiteral("Registro %1 com %2 caracteres em vez de %3")
                                  .arg(m_registros + 1)
                                  .arg(registro.size())
                                  .arg(tamanho));
    // Controls are replaced again because a plain QString can arrive here without having passed
    // through RegistroFixo.
    const QByteArray bytes = toCp1252(semControles(registro)) + "\r\n";
    if (!m_arquivo.write(bytes))
        throw ArquivoFixoErro(QStringLiteral("Erro gravando o arquivo ") + m_arquivo.errorString());
    ++m_registros;
}

void ArquivoFixo::conclui()
{
    if (m_fechado)
        return;
    // Set before the commit, so that when conclui() throws, a later concluiParcial() or the
    // destructor leaves the file alone.
    m_fechado = true;
    if (!m_arquivo.commit())
        throw ArquivoFixoErro(QStringLiteral("Erro gravando o arquivo ") + m_arquivo.errorString());
}

void ArquivoFixo::concluiParcial() noexcept
{
    if (m_fechado)
        return;
    m_fechado = true;
    m_arquivo.commit();
}

void ArquivoFixo::descarta() noexcept
{
    if (m_fechado)
        return;
    m_fechado = true;
    m_arquivo.discard();
}
