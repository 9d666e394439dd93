#pragma once
// Lookups of people, users and visitors, and the qualification text of a contract party.
// Each runs one statement on a pool query with its values bound (see lookup_frame.h);
// a database error reaches the caller. The answer when there is no row is given per
// routine: callers rely on it (a blank keeps a report column from collapsing).

#include <QString>

// PES_NOM of the logged-in user (gPesIsnUsuario); empty when none.
QString fgPegaNomeUsuarioLogado();
// PES_NOM of the person; empty when none.
QString fgPegaNomePessoa(int pesIsn);
// PES_NUM_CPF_CGC as stored; empty when none.
QString fgPegaCpfCnpjPessoa(int pesIsn);
// PEJ_NUM_CGF of the person's legal-person row; empty when none.
QString fgPegaCgfPessoa(int pesIsn);
// PEF_NUM_IDEN of the person's natural-person row; empty when none.
QString fgPegaIdentidadePessoa(int pesIsn);

// Flags of the logged-in user's TAB_USU row, by number.
namespace flag_usuario {
inline constexpr int Cobranca = 0;    // USU_TIP_USU_COB
inline constexpr int Advogado = 1;    // USU_TIP_USU_ADV
inline constexpr int Diretor = 2;     // USU_TIP_USU_DIR
inline constexpr int Supervisor = 3;  // USU_TIP_USU_SUP
inline constexpr int Corretor = 4;    // USU_TIP_USU_COR
inline constexpr int Funcionario = 5; // USU_TIP_USU_FUN
inline constexpr int Gerente = 6;     // USU_TIP_USU_GER
} // namespace flag_usuario

// Whether the logged-in user's flag number k is on (exactly 1). False for a person
// without a user row and for any k outside 0 to 6.
bool fgVerificaTipoUsuario(int k);
// USU_ISN of the person's user row; 0 when none.
int fgPegaUsuarioPessoa(int pesIsn);
// Whether the person has an owner row; proIsn gets its PRO_ISN, 0 when none.
bool fgVerificaProprietario(int pesIsn, int &proIsn);
// Whether the digits of the CPF/CNPJ (dots, slash and dash left out) are in the blocked
// list TAB_CNP.
bool fgVerificaCpfCnpjBloqueado(const QString &cpfCnpj);

// The person's phone by kind: 0 PES_NUM_FON, 1 PES_NUM_CEL, 2 PES_NUM_FAX; its digits
// formatted without a leading zero. Two blanks "  " when there is no row (and for any
// other kind).
QString fgPegaTelefonePessoa(int pesIsn, int tipo);
// The same by number: 1 PES_NUM_FON, 2 PES_NUM_FON_2, 3 PES_NUM_FON_3, 4 PES_NUM_CEL,
// 5 PES_NUM_CEL_2. Two blanks "  " when there is no row (and for any other number).
QString fgPegaTelefonePessoaPorOrdem(int pesIsn, int ordem);

// Registration data of a person as the people reports print them. Every output is
// emptied first; the phone and the fax are formatted without a leading zero, the others
// come as read (the CEP as its stored digits).
void fgPegaDadosCadastraisPessoa(int pesIsn, QString &localidade, QString &cep, QString &fone, QString &fax,
                                 QString &rg, QString &estadoCivil, QString &profissao, QString &conjuge);

// The qualification of a contract party for the contract documents: name, nationality,
// marital state, profession, CPF and residence for a natural person (11 digits); name,
// CNPJ and seat for a legal person (14 digits); accents folded. Empty for any other digit
// count and when there is no row.
QString fgMontaQualificacaoPessoa(int pesIsn);

// CLP_NOM of the visitor; one blank " " when none.
QString fgPegaNomeVisitante(int clpIsn);
// CLP_ISN of the visitor whose CLP_NUM_CPF equals the text exactly (no digit filter); 0
// when none.
int fgPegaVisitantePorCpf(const QString &cpf);
