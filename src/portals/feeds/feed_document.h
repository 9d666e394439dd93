#pragma once
// A portal feed file in memory: the model's XML declaration kept as written, the element
// tree, and the text of each leaf element kept exactly, one-blank placeholders included
// (a DOM load would drop them). Saved in the encoding the declaration names: ISO-8859-1
// (characters the code page lacks go as character references) or UTF-8.

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

struct FeedElement
{
    QString nome;
    QList<QPair<QString, QString>> atributos;
    QString texto;   // a leaf's text as read or set; whitespace between elements is not kept
    std::vector<std::unique_ptr<FeedElement>> filhos;

    // The first child of that name, or nullptr.
    FeedElement *Filho(const QString &nomeFilho) const;
    // Appends a child with the text given.
    FeedElement *Adiciona(const QString &nomeFilho, const QString &textoFilho = QString());
};

class FeedDocument
{
public:
    // Reads the file; false with *erro set when it cannot be read or is not well formed.
    bool Carrega(const QString &caminho, QString *erro);
    // The bytes of the document in its declared encoding.
    QByteArray Conteudo() const;
    // Writes the document through the safe writer (a temporary file beside the path, renamed
    // over it only when everything was written; a link, a pipe or a folder under the name is
    // refused): a failure leaves the file as it was, with the reason in *erro.
    bool Grava(const QString &caminho, QString *erro) const;

    FeedElement *Raiz() const { return m_raiz.get(); }
    QString Codificacao() const { return m_codificacao; }

private:
    QString m_declaracao;
    QString m_codificacao = QStringLiteral("UTF-8");
    std::unique_ptr<FeedElement> m_raiz;
};
