#pragma once
// The two scramblers of the system. Both are deterministic, so that what one window
// stores another can compare or show again.
//
// fgCifraSenha / fgDecifraSenha keep user passwords in TAB_USU (USU_SEN): each byte of the
// password (Windows-1252) is combined by exclusive or with a key stream drawn from
// SHA-256 of the key number and a block counter, and written as two upper-case hexadecimal
// digits. It hides the password from a casual reader of the table; it is reversible by
// design (the users window reads it back), so it is not a password hash.
//
// fgEmbaralhaTexto makes a person's web-site password from the person key, the name and
// the CPF/CNPJ digits: SHA-256 of the three inputs, read five bits at a time into a table
// of 32 letters and digits without the look-alikes (0/O, 1/I), eight characters long. The
// name is compared in upper case and trimmed and the document by its digits only, so
// every window that writes or shows the password gets the same text.

#include <QString>
#include <QtGlobal>

// The key number of the user passwords, the same wherever they are scrambled or compared:
// a private setting of the installation (see PrivateSettings::userPasswordKey).
quint16 fgChaveSenhaUsuario();

// At most 127 characters are taken (254 hexadecimal digits).
QString fgCifraSenha(const QString &senha, quint16 chave);
// The text that was scrambled; "" for a text that is not an even run of hexadecimal digits.
QString fgDecifraSenha(const QString &cifra, quint16 chave);

QString fgEmbaralhaTexto(int chave, const QString &texto, const QString &digitos);
