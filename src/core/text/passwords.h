#pragma once
// The password routines of the system.
//
// fgCifraSenha / fgDecifraSenha are the system's reversible scramble: each byte of the text
// (Windows-1252) is combined by exclusive or with a key stream drawn from SHA-256 of the key
// number and a block counter, and written as two upper-case hexadecimal digits. A 16-bit key
// is found by trying them all, so the scramble hides a text from a casual reader and
// nothing more. There is no built-in key: the caller passes the key of the installation
// (fgChaveSenhaUsuario), a private setting every workstation sharing the database is given.
//
// User passwords (TAB_USU.USU_SEN) are no longer kept in that form: fgHashSenha stores a
// salted, deliberately slow hash (Argon2id of libsodium, in its self-describing text form)
// that can only be compared (fgConfereHashSenha), never read back. A row still holding
// the old scramble is compared through the key until the user's password is next saved.
//
// fgEmbaralhaTexto makes a person's web-site password from the person key, the name and
// the CPF/CNPJ digits: HMAC-SHA-256 under the installation's web-password secret (a
// private setting every workstation of the agency shares) of the three inputs, read five
// bits at a time into a table of 32 letters and digits without the look-alikes (0/O, 1/I),
// eight characters long. The name is compared in upper case and trimmed and the document by
// its digits only, so every window that writes or shows the password gets the same text.
// Without the secret nobody can compute a password from the public inputs, and the
// routine makes none.

#include <QString>
#include <QtGlobal>

#include <optional>

// The key number of user passwords kept in the old scrambled form, the same on every
// workstation sharing the database: the private setting security/user_password_key
// (ZORVAN_USER_PASSWORD_KEY). None when it is not set.
std::optional<quint16> fgChaveSenhaUsuario();

// At most 127 characters are taken (254 hexadecimal digits).
QString fgCifraSenha(const QString &senha, quint16 chave);
// The text that was scrambled; "" for a text that is not an even run of hexadecimal digits.
QString fgDecifraSenha(const QString &cifra, quint16 chave);

// The stored form of a password: "$argon2id$v=19$m=...,t=...,p=...$<salt>$<hash>", at most
// 128 characters, a fresh random salt each time. "" when the hash could not be made (no
// memory): nothing must then be stored.
QString fgHashSenha(const QString &senha);
// Whether the text is a stored form made by fgHashSenha.
bool fgEhHashSenha(const QString &guardada);
// Whether the password is the one the stored form was made of.
bool fgConfereHashSenha(const QString &senha, const QString &guardada);

// Whether the installation's web-password secret is set (web/password_secret or
// ZORVAN_WEB_PASSWORD_SECRET, at least kTamanhoMinimoSegredoWeb characters).
constexpr int kTamanhoMinimoSegredoWeb = 16;
bool fgSegredoSenhaWebDefinido();

// The person's web password; "" when the installation's secret is not set.
QString fgEmbaralhaTexto(int chave, const QString &texto, const QString &digitos);
