#pragma once
// The people of the search copied into the agency web database, from which the agency's
// site lets each of them in with a web password; and the window that shows a person's
// password to the user.
//
// The copy writes every level-0 person of the search's tree into TAB_PES of the web
// database (web_database.h), one row per person key, in one transaction: all the persons
// or none. A row already there keeps its key and gets every column rewritten.
//
// The web password is a secret of the person: it is written into the web database and
// shown in TfrmSenhaWeb, never logged. Without the installation's web-password secret
// neither the copy nor the window runs.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

// The person's web password: the text scramble of the key, the name as the search holds
// it and the digits of the CPF/CNPJ ("" without the installation's web-password secret).
QString fgSenhaWebPessoa(int pesIsn, const QString &nome, const QString &cpfCnpj);

// Whether web passwords can be made on this workstation. When the installation's secret is
// not set, the user is told so (and how to set it) and false comes back: the caller then
// makes no web password, and nothing that would carry one.
bool fgPodeGerarSenhaWeb();

// The CPF/CNPJ as the web site shows it: 11 digits "999.999.999-99", 14 digits
// "99.999.999/9999-99"; nothing for any other count (the column is left as it was).
std::optional<QString> fgDocumentoWeb(const QString &cpfCnpj);

// Copies the tree's persons. Every outcome is shown to the user; returns whether the copy
// was committed.
bool fgAtualizaPessoasWeb(const QTreeWidget *arvore, int quantidade);

// "Senha para acesso à Home Page ": the password of one person, modal.
class TfrmSenhaWeb : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSenhaWeb(QWidget *parent = nullptr);

    QLabel *lbSenha = nullptr;
    QLabel *stxSenhaWeb = nullptr;
    QPushButton *btFechar = nullptr;
};

// The search's button: the password of the selected node's person; nothing when no person
// node is selected.
void fgMostraSenhaWeb(const QTreeWidget *arvore, QWidget *dono);
