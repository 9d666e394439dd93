#pragma once
// The users of the system (TAB_USU) and the functions each may use (TAB_USF), or those of
// the group he belongs to (TAB_FNG). A function (TAB_FUN) names a window class or a
// permission key.
//
//   DadosUsuario u = fgLeUsuario(usuIsn);                 // no password is ever read back
//   u.SenhaCifrada = fgCifraSenhaUsuario(digitada);       // or left empty: unchanged
//   if (fgGravaUsuario(u, janelas)) ...                    // the row and its rights, together
//   if (fgConfereSenhaUsuario(digitada, usuSen)) ...       // a logon compares, never reads back
//
// Passwords are trimmed and upper-cased, so they are not case-sensitive, and go to USU_SEN
// as a salted slow hash (fgHashSenha): nobody who reads the table can recover them. A row
// saved before keeps the old scramble of fgCifraSenha until the user's password is next
// saved; it is compared through the installation's user-password key.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A function in a list.
class clJanela
{
public:
    int Isn = 0;            // FUN_ISN
    QString Nome;           // FUN_NOM
    QString Descricao;      // FUN_OBS
    int Grupo = 0;          // the group the entry came from; 0 or less: the user's own
};

// The flag columns of a user, in the order the window shows them, with their captions.
struct MarcaUsuario
{
    const char *coluna;
    const char *nomeObjeto;
    const char *texto;
};
const std::vector<MarcaUsuario> &fgMarcasEspecializacao();
const std::vector<MarcaUsuario> &fgMarcasAutorizacao();

struct DadosUsuario
{
    int UsuIsn = 0;                         // 0: a new user
    int PesIsn = 0;
    QString NomePessoa;                     // USU_NOM
    QString Logon;                          // USU_NOM_SIS
    QString Descricao;                      // USU_OBS
    int GruIsn = 0;                         // 0 or less: no group
    QString NomePalm;                       // USU_NOM_PALM
    QStringList Marcadas;                   // the flag columns ticked
    std::optional<QString> SenhaCifrada;    // the new USU_SEN; none keeps the stored one
};

// The stored form of a typed password: trimmed, upper case, hashed ("" when the hash could
// not be made; such a form is never stored).
QString fgCifraSenhaUsuario(const QString &digitada);
// Whether the typed password is the user's: USU_SEN as stored, in the hashed form or in
// the old scrambled one (then only while the installation's key is set). An empty password
// or an empty stored form never matches.
bool fgConfereSenhaUsuario(const QString &digitada, const QString &guardada);

// The user row (never its password). A database error reaches the caller.
DadosUsuario fgLeUsuario(int usuIsn);

// The user's own functions, and a group's (tagged with the group), by description.
// Database errors reach the caller.
std::vector<clJanela> fgJanelasUsuario(int usuIsn);
std::vector<clJanela> fgJanelasGrupo(int gruIsn);

// Saves the user row and rewrites its TAB_USF rows, one per function in list order, in
// one transaction: a failure leaves the stored row and rights as they were. A new user
// gets its key (u.UsuIsn). Refused before anything is written: a new user for a person
// who has one, a logon of another person's user ("Atenção !!" error boxes). A failure is
// logged with " Erro cadastrando usuarios .. " and the engine's message; false then.
bool fgGravaUsuario(DadosUsuario &u, const std::vector<clJanela> &janelas);
