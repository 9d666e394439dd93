#pragma once
// Fixed-width text files for outside parties (the owners file, the credit-bureau file):
// records built field by field, each field exactly its width, written in the Windows code
// page with CR LF.
//
//   RegistroFixo r;
//   r.literal("01").texto(nome, 60).numero(cpf, 14);
//   ArquivoFixo arquivo(caminho);          // nothing reaches the path before conclui()
//   arquivo.grava(r, 76);                  // the record's length is checked
//   arquivo.conclui();                     // or descarta(): the path stays as it was
//
// A character outside the code page becomes one "?", so a field of n characters is n bytes
// in the file. A line break or any other control character inside a value becomes a blank:
// it would otherwise split the record.

#include "platform/files/safe_writer.h"

#include <QString>
#include <stdexcept>

// An error writing a fixed-width file; its text says what failed and where.
class ArquivoFixoErro : public std::runtime_error
{
public:
    explicit ArquivoFixoErro(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

class RegistroFixo
{
public:
    // The text as it is, for the record kinds and constants of a layout.
    RegistroFixo &literal(const QString &texto);
    // The text cut to the width and filled with blanks on the right.
    RegistroFixo &texto(const QString &valor, int largura);
    // The digits of the value filled with "0" on the left. A value with more digits than
    // the width keeps its last ones: the field never pushes the fields after it.
    RegistroFixo &numero(const QString &valor, int largura);
    // Blanks, or the character given, `largura` times.
    RegistroFixo &brancos(int largura);
    RegistroFixo &repete(QChar c, int largura);

    const QString &linha() const { return m_linha; }

private:
    QString m_linha;
};

class ArquivoFixo
{
public:
    // Starts the file; the path is replaced only by conclui(). Throws ArquivoFixoErro.
    explicit ArquivoFixo(const QString &caminho);
    // A file neither concluded nor kept is discarded.
    ~ArquivoFixo();
    ArquivoFixo(const ArquivoFixo &) = delete;
    ArquivoFixo &operator=(const ArquivoFixo &) = delete;

    // Writes the record and CR LF. Throws ArquivoFixoErro when the record is not
    // `tamanho` characters long or the disk refuses.
    void grava(const QString &registro, int tamanho);
    void grava(const RegistroFixo &registro, int tamanho) { grava(registro.linha(), tamanho); }
    // Puts the file in place with every record written. Throws ArquivoFixoErro.
    void conclui();
    // Puts in place what was written so far, for a run that failed but keeps its part;
    // never throws. After a write that failed nothing is put in place: the path keeps
    // what it had.
    void concluiParcial() noexcept;
    // Gives the file up: the path keeps what it had before (nothing when it was new).
    void descarta() noexcept;

    int registros() const { return m_registros; }

private:
    files::SafeWriter m_arquivo;
    int m_registros = 0;
    bool m_fechado = false;
};
