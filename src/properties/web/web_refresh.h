#pragma once
// The web site's tenants, owners and rent information, refreshed from the rented
// properties (IMO_STA 5) of the property search's result, into the agency's web database:
// the web file (web_database.h) or the MySQL database of the site.
//
//   tab_pes   the tenant, then the owner of each rented property: a row per person key,
//             inserted the first time, updated after (the key never changes)
//   tab_inf   emptied, then a row per rented property, INF_ISN its 1-based position in
//             the tree
//
// The people routine runs first; the information routine only when it succeeded. In the
// file every run is one transaction; in MySQL the people run commits property by
// property (a cancel or an error undoes only the property under way) and the information
// run is one transaction. The MySQL password never reaches the log or a message.

#include <QString>

class QTreeWidget;
class clImovel;

// The values of one tab_pes row (the key apart), as the site reads them; the CPF/CNPJ is
// empty when its digit count is neither 11 nor 14 (the column is then left as it was).
struct PessoaWeb
{
    QString nome, cpfCnpj, senha, endereco, cidade, uf, cep;
    bool temDocumento = false;
};
// `semAcentos` folds the name (the file variant). A database error reaches the caller.
PessoaWeb fgPessoaWeb(int pesIsn, bool semAcentos);

// ExportaPessoasWebAccess / ExportaInformacoesWebAccess: into the web file; true on
// success. Every failure is logged and shown; a cancel writes nothing.
bool ExportaPessoasWebAccess(const QTreeWidget *arvore, int quantidade);
bool ExportaInformacoesWebAccess(const QTreeWidget *arvore);
// The same into the MySQL database of the named connection (host, login, password and
// database already set on it).
bool ExportaPessoasWebMysql(const QTreeWidget *arvore, int quantidade, const QString &conexao);
bool ExportaInformacoesWebMysql(const QTreeWidget *arvore, const QString &conexao);

// "Informações à Inquilinos e Proprietários": the people routine, then the information
// routine, into MySQL when PR4_TIP_BD_MYSQL is set (on `conexaoMysql`), otherwise into the
// web file, which must exist. Tells the user how it ended; true when both succeeded.
bool fgAtualizaInformacoesWebImoveis(const QTreeWidget *arvore, int quantidade, const QString &conexaoMysql);
