#pragma once
// The credit-bureau (SERASA) file of the companies listed in the people search: 256-character
// records in the Windows code page with CR LF, one header, one detail per legal person
// among the level-0 nodes of the result tree (owner or not), one trailer. Every record ends
// with its sequence number, seven digits counted from 1 over the whole file. The header
// carries the server date as yyyymmdd, each detail as ddmmyyyy.
//
// The file reaches its path whole or not at all: a write error or a cancelled progress
// leaves the path as it was and tells the user that no file was written.

#include <QDate>
#include <QString>

class QTreeWidget;
class clPessoa;
struct ContatoPessoa;

inline constexpr int kTamanhoRegistroSerasa = 256;

// What a detail record says of one company.
struct EmpresaSerasa
{
    QString nome;
    QString endereco;   // compact street line, without CEP
    QString bairro;
    QString cep;        // eight digits
    QString cidade;
    QString uf;
    QString telefone;   // the main phone, any punctuation
    QString cnpj;       // as displayed, any punctuation
    int tipoPessoa = 1; // PES_TIP_COD
};

// The three records, without their line end.
QString fgRegistroCabecalhoSerasa(const QString &cnpjEmpresa, const QDate &data);
QString fgRegistroDetalheSerasa(const EmpresaSerasa &empresa, const QDate &data, int sequencia);
QString fgRegistroTrailerSerasa(int sequencia);

// The data of a detail record: the name, document and kind of the search's node, the
// address and main phone of the person's row.
EmpresaSerasa fgEmpresaSerasa(const clPessoa &pessoa, const ContatoPessoa &contato);

// Writes the file at `caminho` from the tree's level-0 person nodes. Returns whether the
// file was written; every outcome is shown to the user.
bool fgGeraArquivoSerasa(const QTreeWidget *arvore, const QString &caminho);

// The search's tool: asks for the file (nothing happens when the user gives up) and writes it.
void fgArquivoSerasa(const QTreeWidget *arvore);
