#pragma once
// The users of the system (TAB_USU) and the functions each may use (TAB_USF), or those of
// the group he belongs to (TAB_FNG). A function (TAB_FUN) names a window class or a
// permission key.
//
//   DadosUsuario u = fgLeUsuario(usuIsn);                 // no password is ever read back
//   u.SenhaCifrada = fgCifraSenhaUsuario(digitada);       // or left empty: unchanged
//   if (fgGravaUsuario(u, janelas)) ...                    // the row and its rights, together
//
// Passwords go to USU_SEN scrambled by fgCifraSenha with the installation's user-password
// key: trimmed and in upper case, so they are not case-sensitive. The scramble is the one
// the agency's other programs compare against; it hides the text, it is not a hash.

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

// The stored form of a typed password: trimmed, upper case, scrambled.
QString fgCifraSenhaUsuario(const QString &digitada);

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
