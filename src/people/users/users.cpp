/*
 * Reads and stores the system's users with their marks, their password and the windows they may
 * open. The two mark tables drive the SQL: their column names build both the reading loop and the
 * INSERT or UPDATE. fgGravaUsuario checks for duplicates, then writes the row and replaces the
 * window rights in one transaction. A password must go through fgCifraSenhaUsuario before a save,
 * because an unhashed one is refused.
 */
#include "people/users/users.h"

#include "core/lookups/duplicate_checks.h"
#include "core/services/data_module.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/passwords.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <stdexcept>

namespace {

// Thrown to stop a save the checks refused; it is logged as the run time's cancellation.
struct SalvamentoRecusado : std::exception
{
    const char *what() const noexcept override { return "Operation aborted"; }
};

// The caller sets the SQL and its parameters; the query is opened here. The group is stamped on
// every window read, with 0 for rights given to the user directly.
std::vector<clJanela> leJanelas(Query &q, int grupo)
{
    std::vector<clJanela> janelas;
    q.open();
    for (; !q.eof(); q.next()) {
        clJanela j;
        j.Isn = q.field(QStringLiteral("FUN_ISN")).asInteger();
        j.Nome = q.field(QStringLiteral("FUN_NOM")).asString();
        j.Descricao = q.field(QStringLiteral("FUN_OBS")).asString();
        j.Grupo = grupo;
        janelas.push_back(std::move(j));
    }
    return janelas;
}

// Specialisations come first, then authorisations. The names go straight into SQL text, so they
// must be real TAB_USU columns.
QStringList todasColunas()
{
    QStringList colunas;
    for (const auto *lista : {&fgMarcasEspecializacao(), &fgMarcasAutorizacao()})
        for (const MarcaUsuario &m : *lista)
            colunas << QLatin1String(m.coluna);
    return colunas;
}

// Builds the statement from one column list, so each name becomes a column and its parameter:
// USU_NOM is bound as :pUSU_NOM. A column added to the list also needs its value bound below.
void gravaLinhaUsuario(const DadosUsuario &u, bool nova)
{
    const QStringList marcas = todasColunas();
    QStringList colunas{QStringLiteral("PES_ISN"), QStringLiteral("USU_NOM"), QStringLiteral("USU_NOM_SIS"),
                        QStringLiteral("USU_OBS"), QStringLiteral("GRU_ISN"), QStringLiteral("USU_NOM_PALM")};
    colunas << marcas;
    // Without a new password the column is left out of the statement, so an update keeps the
    // stored one.
    if (u.SenhaCifrada)
        colunas << QStringLiteral("USU_SEN");
    auto parametro = [](const QString &coluna) -> QString { return QStringLiteral("p") + coluna; };

    Query q;
    if (nova) {
        QStringList valores;
        for (const QString &c : colunas)
            valores << u':' + parametro(c);
        q.sql(QStringLiteral("INSERT INTO TAB_USU (USU_ISN, %1) VALUES (:pUSU_ISN, %2)")
                  .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
    } else {
        QStringList atribuicoes;
        for (const QString &c : colunas)
            atribuicoes << c + QStringLiteral(" = :") + parametro(c);
        q.sql(QStringLiteral("UPDATE TAB_USU SET %1 WHERE USU_ISN = :pUSU_ISN").arg(atribuicoes.join(QStringLiteral(", "))));
    }
    q.param(QStringLiteral("pUSU_ISN")) = u.UsuIsn;
    q.param(QStringLiteral("pPES_ISN")) = u.PesIsn;
    q.param(QStringLiteral("pUSU_NOM")) = u.NomePessoa;
    q.param(QStringLiteral("pUSU_NOM_SIS")) = u.Logon;
    q.param(QStringLiteral("pUSU_OBS")) = u.Descricao;
    fgAtribuiChaveOuNulo(q, QStringLiteral("pGRU_ISN"), u.GruIsn);
    const bool vistoriador = u.Marcadas.contains(QStringLiteral("USU_TIP_USU_VIS"));
    // The palm name is kept only for a user marked as surveyor; saving without that mark clears
    // it.
    q.param(QStringLiteral("pUSU_NOM_PALM")) = vistoriador ? u.NomePalm : QString();
    // Unticked marks are written as 0, so an update also removes marks the user had before.
    for (const QString &c : marcas)
        q.param(parametro(c)) = u.Marcadas.contains(c) ? 1 : 0;
    if (u.SenhaCifrada)
        q.param(QStringLiteral("pUSU_SEN")) = *u.SenhaCifrada;
    q.execSql();
}

} // namespace

// Built once, on the first call, and returned by reference. A new row here is read and saved
// without further code, provided TAB_USU has the column.
const std::vector<MarcaUsuario> &fgMarcasEspecializacao()
{
    static const std::vector<MarcaUsuario> marcas{
        {"USU_TIP_USU_COR", "chkCorretor", "Corretor"},
        {"USU_TIP_USU_VIS", "chkVistoriador", "Vistoriador"},
        {"USU_TIP_USU_ADV", "chkAdvogado", "Advogado"},
        {"USU_TIP_USU_DIR", "chkDiretor", "Diretor"},
        {"USU_TIP_USU_GUI", "chkOperadorGuiche", "Operador de Guichê"},
        {"USU_TIP_USU_SUP", "chkSuporte", "Suporte "},
        {"USU_TIP_USU_SGU", "chkSupGuiche", "Sup. Guichê"},
        {"USU_TIP_USU_COB", "chkCobrador", "Cobrador"},
        {"USU_TIP_USU_FUN", "chkFuncionario", "Funcionário"},
        {"USU_TIP_USU_GER", "chkGerente", "Gerente"},
    };
    return marcas;
}

const std::vector<MarcaUsuario> &fgMarcasAutorizacao()
{
    static const std::vector<MarcaUsuario> marcas{
        {"USU_TIP_AUT_DES", "chkDesconto", "Desconto"},
        {"USU_TIP_AUT_TAX", "chkAltEncargos", "Alt. Encargos"},
        {"USU_TIP_AUT_QTP", "chkQuitacaoParcial", "Quitação Parcial"},
        {"USU_TIP_AUT_EST", "chkEstorno", "Estorno"},
        {"USU_TIP_AUT_PAG", "chkPagamento", "Pagamento"},
        {"USU_TIP_AUT_CCO", "chkContas", "Contas"},
    };
    return marcas;
}

// Trims and upper-cases before hashing, so " abc1 " and "ABC1" are the same password.
// fgConfereSenhaUsuario normalises the typed text the same way; changing one without the other
// would make stored passwords stop matching.
QString fgCifraSenhaUsuario(const QString &digitada)
{
    return fgHashSenha(digitada.trimmed().toUpper());
}

bool fgConfereSenhaUsuario(const QString &digitada, const QString &guardada)
{
    const QString senha = digitada.trimmed().toUpper();
    // An empty entry or an empty stored value is refused before any comparison, so a user without
    // a password cannot match by typing nothing.
    if (senha.isEmpty() || guardada.trimmed().isEmpty())
        return false;
    if (fgEhHashSenha(guardada))
        return fgConfereHashSenha(senha, guardada);
    // Reached when the stored value is not a hash: it is deciphered and compared with the first
    // 127 typed characters. Without a key the answer is false.
    const std::optional<quint16> chave = fgChaveSenhaUsuario();
    return chave && fgDecifraSenha(guardada, *chave) == senha.left(127);
}

// An unknown key returns the record just as DadosUsuario creates it. The password is not copied
// into the result, so saving the record back leaves the stored one alone.
DadosUsuario fgLeUsuario(int usuIsn)
{
    Query q;
    q.sql(QStringLiteral("SELECT * FROM TAB_USU WHERE USU_ISN = :pUsuIsn"));
    q.param(QStringLiteral("pUsuIsn")) = usuIsn;
    q.open();
    DadosUsuario u;
    if (q.eof())
        return u;
    u.UsuIsn = usuIsn;
    u.PesIsn = q.field(QStringLiteral("PES_ISN")).asInteger();
    u.NomePessoa = q.field(QStringLiteral("USU_NOM")).asString();
    u.Logon = q.field(QStringLiteral("USU_NOM_SIS")).asString();
    u.Descricao = q.field(QStringLiteral("USU_OBS")).asString();
    u.GruIsn = q.field(QStringLiteral("GRU_ISN")).asInteger();
    u.NomePalm = q.field(QStringLiteral("USU_NOM_PALM")).asString();
    // Only the value 1 counts as ticked.
    for (const QString &c : todasColunas())
        if (q.field(c).asInteger() == 1)
            u.Marcadas << c;
    return u;
}

// The IN test lists a window once even if TAB_USF holds it twice for the user.
std::vector<clJanela> fgJanelasUsuario(int usuIsn)
{
    Query q;
    q.sql(QStringLiteral("SELECT FUN.FUN_ISN, FUN.FUN_NOM, FUN.FUN_OBS FROM TAB_FUN FUN "
                         "WHERE FUN.FUN_ISN IN (SELECT USF.FUN_ISN FROM TAB_USF USF WHERE USF.USU_ISN = :pUsuIsn) "
                         "ORDER BY FUN.FUN_OBS"));
    q.param(QStringLiteral("pUsuIsn")) = usuIsn;
    return leJanelas(q, 0);
}

std::vector<clJanela> fgJanelasGrupo(int gruIsn)
{
    Query q;
    q.sql(QStringLiteral("SELECT FUN.FUN_ISN, FUN.FUN_NOM, FUN.FUN_OBS FROM TAB_FNG FNG "
                         "JOIN TAB_FUN FUN ON (FUN.FUN_ISN = FNG.FUN_ISN) "
                         "WHERE FNG.GRU_ISN = :pGruIsn ORDER BY FUN.FUN_OBS"));
    q.param(QStringLiteral("pGruIsn")) = gruIsn;
    return leJanelas(q, gruIsn);
}

// Returns false on every failure, after logging it. The two duplicate checks also tell the user
// why; other errors reach only the log, so the caller has to report them.
bool fgGravaUsuario(DadosUsuario &u, const std::vector<clJanela> &janelas)
{
    // Kept so that a failed insert gives back the old key. Otherwise u would hold the key of a row
    // that was rolled back, and a retry would update nothing instead of inserting.
    const int chaveAntes = u.UsuIsn;
    try {
        if (u.SenhaCifrada && !fgEhHashSenha(*u.SenhaCifrada))
            throw std::runtime_error("a senha não pôde ser protegida");
        const bool nova = u.UsuIsn <= 0;
        // Checked for new users only, since an existing user's own row would already count for the
        // person; the logon check below runs on updates too.
        if (nova && fgExisteUsuarioPessoa(u.PesIsn)) {
            fgMostraMensagem(QStringLiteral("Já existe usuário cadastro para a pessoa informada !!"),
                             QStringLiteral("Atenção !!"), 3);
            throw SalvamentoRecusado();
        }
        if (fgExisteLogonUsuario(u.PesIsn, u.Logon)) {
            fgMostraMensagem(QStringLiteral("Já existe usuário cadastro com o logon informado !!"),
                             QStringLiteral("Atenção !!"), 3);
            throw SalvamentoRecusado();
        }

        // The row and its rights stand or fall together.
        OwnedTransaction tx(DM_GER->DB);
        if (nova)
            u.UsuIsn = fgInsereComNovoIsn(QStringLiteral("USU"), [&u](int isn) {
                // The key must be in u before the row is written, because gravaLinhaUsuario binds
                // USU_ISN from there.
                u.UsuIsn = isn;
                gravaLinhaUsuario(u, true);
            });
        else
            gravaLinhaUsuario(u, false);

        // The rights are replaced as a whole: all old rows go and one is inserted per window in
        // the list. An empty list therefore leaves the user without rights of their own.
        Query apaga;
        apaga.sql(QStringLiteral("DELETE FROM TAB_USF WHERE USU_ISN = :pUsuIsn"));
        apaga.param(QStringLiteral("pUsuIsn")) = u.UsuIsn;
        apaga.execSql();
        for (const clJanela &j : janelas)
            fgInsereComNovoIsn(QStringLiteral("USF"), [&u, &j](int isn) {
                Query insere;
                insere.sql(QStringLiteral("INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (:pUsfIsn, :pUsuIsn, :pFunIsn)"));
                insere.param(QStringLiteral("pUsfIsn")) = isn;
                insere.param(QStringLiteral("pUsuIsn")) = u.UsuIsn;
                insere.param(QStringLiteral("pFunIsn")) = j.Isn;
                insere.execSql();
            });
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // The transaction is rolled back by now; the log comes after it.
        u.UsuIsn = chaveAntes;
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro cadastrando usuarios .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}
