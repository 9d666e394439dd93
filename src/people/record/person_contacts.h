#pragma once
// The address and phones of many persons read in a few statements, for the tools that
// write a line per person of the search (the credit-bureau file, the web copy). Each value
// is the one the single-person lookup gives (lookups_addresses.h, lookups_people.h):
//
//   const QHash<int, ContatoPessoa> contatos = fgPegaContatosPessoas(chaves);
//   const ContatoPessoa c = contatos.value(pesIsn, ContatoPessoa::semCadastro());
//   c.enderecoCompacto() == fgPegaEnderecoPessoa(pesIsn, false, false)
//   c.telefones[0] == fgPegaTelefonePessoaPorOrdem(pesIsn, 1) == fgPegaTelefonePessoa(pesIsn, 0)

#include <QHash>
#include <QString>
#include <QVector>

#include <array>

struct ContatoPessoa
{
    bool cadastrado = false;  // the person has a row
    QString tipoLogradouro;   // LOG_DES_TIP of the person's street
    QString logradouro;       // PES_DES_LOG
    QString numero;           // PES_NUM_END
    QString complemento;      // PES_DES_COM
    QString bairro;           // PES_DES_BAI
    QString cep;              // PES_NUM_CEP as eight digits ("" without a row)
    QString cidade;           // LOC_NOM
    QString uf;               // EST_SIG
    // The phones 1 to 5 (PES_NUM_FON, _FON_2, _FON_3, PES_NUM_CEL, _CEL_2), formatted
    // without a leading zero; "  " without a row.
    std::array<QString, 5> telefones;

    // type ". " street ", " number " " complement, without CEP; "" without a row.
    QString enderecoEspacado() const;
    // type "." street "," number " " complement, without CEP; "" without a row.
    QString enderecoCompacto() const;

    // What the lookups answer for a key without a row.
    static ContatoPessoa semCadastro();
};

// The persons of those keys that have a row. A database error reaches the caller.
QHash<int, ContatoPessoa> fgPegaContatosPessoas(const QVector<int> &chaves);
