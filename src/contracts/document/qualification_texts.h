#pragma once
// The qualification of a party in the wording of a contract: name, nationality, marital
// status, profession, CPF or CNPJ, identity card, residence or seat, and for some clauses
// the full address, the spouse, the legal representatives of a company or the
// administrator of an estate. The builders work on the party's strings; three of them read
// further rows (representatives, spouse, estate administrator).
//
// An 11-digit tax number makes a natural person, 14 digits a legal person. Nationality,
// marital status and profession are written in lower case; street type, street,
// complement, district and city through fgCapitalizaTexto. A party whose city is the
// agency's (gIsnLocalidadeEmpresa) lives "nesta Cidade" / "nesta Capital".

#include <QString>
#include <vector>

// A party as read from TAB_PES, TAB_PEF and their lookups.
struct DadosParte
{
    int IsnPessoa = 0;            // PES_ISN
    QString Nome;                 // PES_NOM
    QString Nacionalidade;        // PAI_DES
    QString EstadoCivil;          // ECV_NOM
    QString Profissao;            // PRF_NOM
    QString CpfCnpj;              // PES_NUM_CPF_CGC, the stored digits
    int CodigoLocalidade = 0;     // PES_COD_LOC
    QString Cidade;               // LOC_NOM
    QString Estado;               // EST_SIG
    QString TipoLogradouro;       // LOG_DES_TIP
    QString Logradouro;           // PES_DES_LOG
    QString Numero;               // PES_NUM_END
    QString Complemento;          // PES_DES_COM
    QString Bairro;               // PES_DES_BAI
    QString Cep;                  // PES_NUM_CEP
    QString Rg;                   // PEF_NUM_IDEN
};

// The spouse of a guarantor, for MontaQualificacaoCapitalConjuge.
struct DadosConjugeParte
{
    QString Nome;                 // CJG_NOM
    QString Nacionalidade;        // PAI_DES of CJG.PAI_ISN
    QString Profissao;            // PRF_NOM of CJG.PRF_ISN
    QString Cpf;                  // CJG_NUM_CPF
    QString Rg;                   // CJG_NUM_IDEN
};

// Short form without address; a company with `incluiRepresentantes` is followed by its
// representatives. Empty for a tax number of neither 11 nor 14 digits.
QString MontaQualificacaoParte(const DadosParte &parte, bool mostraRg, bool cpfDepois, bool incluiRepresentantes,
                               int isnPessoa);
// An estate represented by its administrator (read by its key, in the full-address form).
QString MontaQualificacaoEspolio(const QString &nome, const QString &cpf, int isnInventariante);
// Full address; the address is written whatever the tax number.
QString MontaQualificacaoParteEndereco(const DadosParte &parte, bool incluiRepresentantes, int isnPessoa);
// Full address with the identity card.
QString MontaQualificacaoParteEnderecoRG(const DadosParte &parte, bool mostraRg, bool cpfDepois,
                                         bool incluiRepresentantes, int isnPessoa);
// A natural person with the spouse of TAB_CJG, when the person has one.
QString MontaQualificacaoParteConjuge(const DadosParte &parte, int isnPessoa);
// The "nesta Capital" wording. Empty for a tax number of neither 11 nor 14 digits.
QString MontaQualificacaoCapital(const DadosParte &parte, bool mostraRg, bool cpfDepois);
// The "nesta Capital" wording with the spouse given. Empty as above.
QString MontaQualificacaoCapitalConjuge(const DadosParte &parte, bool mostraRg, bool cpfDepois,
                                        const DadosConjugeParte &conjuge);

// The reads. A database error reaches the caller.
// The person with its lookups; a person that does not exist gives an empty party.
DadosParte fgLeDadosParte(int pesIsn);
// The legal representatives of the company (TAB_RPJ of its TAB_PEJ row), in key order.
std::vector<DadosParte> fgLeRepresentantesParte(int pesIsnEmpresa);

// The masks of the qualification texts.
QString fgMascaraCpfQualificacao(const QString &cpf);
QString fgMascaraCnpjQualificacao(const QString &cnpj);
// Padded with "0" to eight digits, then "99.999-999"; "" for an empty or zero code.
QString fgMascaraCepQualificacao(const QString &cep);

class Query;
// The party of the current row of a query that selects the columns of fgLeDadosParte
// (PES_ISN, PES_NOM, PAI_DES, ECV_NOM, PRF_NOM, PES_NUM_CPF_CGC, PES_COD_LOC, LOC_NOM,
// EST_SIG, LOG_DES_TIP, PES_DES_LOG, PES_NUM_END, PES_DES_COM, PES_DES_BAI, PES_NUM_CEP,
// PEF_NUM_IDEN).
DadosParte fgDadosParteDaLinha(const Query &q);
// The select list and joins of that read, for callers that add their own tables: the
// person is "P", its natural-person row "F".
QString fgSqlColunasParte();
QString fgSqlJuncoesParte();
