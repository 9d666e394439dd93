/*
 * Drives the user registration window and its permissions picker against a real database and
 * checks what ends up in TAB_USU, TAB_USF, the log and the recorded messages. A test fills the
 * window's fields, clicks a save button, then reads the tables back with SQL, so a refusal is
 * proved by unchanged rows as well as by its message. Passwords are followed in both stored forms:
 * the hash written by a save and the older keyed scramble of existing rows. The fixture's people,
 * functions and groups have fixed keys that the tests rely on, and its director is the one user
 * present at the start.
 */
#include "support/db_fixture.h"
#include "support/scoped_env.h"

#include "core/forms/combo_helpers.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/text/passwords.h"
#include "people/users/users.h"
#include "people/users/users_window.h"
#include "people/users/window_permissions_search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The key of the old scrambled form the rows saved before the hash were kept in.
constexpr quint16 kChaveAntiga = 47213;

// Starting data and helpers for the window tests. recorder collects the messages the program would
// show and supplies the answers to its questions, so no test waits for a person.
class UsersDbTest : public DbTest
{
protected:
    // The base class prepares the database, so it has to run before any insert. The director takes
    // user key 1, and the tests below expect the first user saved through the window to get key 2.
    void SetUp() override
    {
        DbTest::SetUp();
        rows().person(1).name("DIRETOR");
        rows().person(7).name("ANA PAULA");
        rows().person(8).name("BRUNO");
        // Group 5 grants functions 1 and 3, and group 6 grants function 2. The two groups share no
        // function, so the rights found after a save tell which group was applied. Function 3 is a
        // permission and not a window, yet it is stored and granted in the same way.
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_NOM, USU_NOM_SIS, USU_TIP_USU_DIR, USU_TIP_USU_SUP) "
                 "VALUES (1, 1, 'DIRETOR', 'DIRETOR', 1, 0)",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (1, 'TFR_LOCPES', 'CONSULTA DE PESSOAS')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (2, 'TFR_CADUSU', 'CADASTRO DE USUÁRIOS')",
                 "INSERT INTO TAB_FUN (FUN_ISN, FUN_NOM, FUN_OBS) VALUES (3, 'XPERMISSAOVISUALIZACAOPESSOAS', 'VISUALIZAÇÃO DE PESSOAS')",
                 "INSERT INTO TAB_GRU (GRU_ISN, GRU_DES) VALUES (5, 'ATENDIMENTO')",
                 "INSERT INTO TAB_GRU (GRU_ISN, GRU_DES) VALUES (6, 'CAIXA')",
                 "INSERT INTO TAB_FNG (FNG_ISN, GRU_ISN, FUN_ISN) VALUES (1, 5, 1)",
                 "INSERT INTO TAB_FNG (FNG_ISN, GRU_ISN, FUN_ISN) VALUES (2, 5, 3)",
                 "INSERT INTO TAB_FNG (FNG_ISN, GRU_ISN, FUN_ISN) VALUES (3, 6, 2)"});
        // A global, set again for each test so that the program sees person 1, the director, as
        // its user.
        gPesIsnUsuario = 1;
    }

    // Bruno's user 20 with his own rights 1 and 2, password "VELHA" in the old scrambled form.
    void usuarioBruno()
    {
        // The row has no group, so the window lists Bruno's own rights from TAB_USF. Its password
        // is scrambled with the key that the tests later supply through the environment.
        rows().row("TAB_USU").set("USU_ISN", 20).set("PES_ISN", 8).set("USU_NOM", "BRUNO").set("USU_NOM_SIS", "BRUNO")
            .set("USU_OBS", "CAIXA").set("USU_SEN", fgCifraSenha(QStringLiteral("VELHA"), kChaveAntiga))
            .set("USU_TIP_USU_VIS", 1).set("USU_NOM_PALM", "PALM-1").set("USU_TIP_AUT_PAG", 1);
        // Function 2 goes in before function 1 on purpose: read back in key order, the untouched
        // rows give 2, 1, while a rewrite from group 5 gives 1, 3.
        execAll({"INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (1, 20, 2)",
                 "INSERT INTO TAB_USF (USF_ISN, USU_ISN, FUN_ISN) VALUES (2, 20, 1)"});
    }

    // Opens the window for a new user with modo 0 or for the existing user usuIsn with modo 1.
    // Both members are set before show(), so they are already in place when the window appears.
    std::unique_ptr<TFR_CADUSU> abre(int modo, int usuIsn = 0)
    {
        auto w = std::make_unique<TFR_CADUSU>();
        w->Modo = modo;
        w->UsuIsn = usuIsn;
        w->show();
        return w;
    }

    // A new user for Ana typed in the window (the person as the picker returns it).
    std::unique_ptr<TFR_CADUSU> novaAna(const QString &senha, const QString &confirmacao)
    {
        // The name on screen does not identify the person; the tag property of edtNome does, and
        // it is what a save stores in PES_ISN. A test that wants another person has to change the
        // tag.
        auto w = abre(0);
        w->edtNome->setText(QStringLiteral("ANA PAULA"));
        w->edtNome->setProperty("tag", 7);
        w->edtLogon->setText(QStringLiteral("ANA"));
        w->edtDescricao->setText(QStringLiteral("ATENDENTE"));
        w->edtSenha->setText(senha);
        w->edtConfirmacao->setText(confirmacao);
        return w;
    }

    // Gives the function keys of a user in the order their rows were numbered, so a test can tell
    // old rows from rewritten ones by order as well as by content.
    QStringList direitos(int usuIsn)
    {
        return linhas(QStringLiteral("SELECT FUN_ISN FROM TAB_USF WHERE USU_ISN = %1 ORDER BY USF_ISN").arg(usuIsn));
    }
    // Returns the first column of each row as text; further columns are ignored, and no rows give
    // an empty list.
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        Query q;
        q.sql(sql);
        q.open();
        for (; !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }
    // Reads the log file named after the server's date, not the workstation's. A file that cannot
    // be opened gives an empty string.
    QString log() const
    {
        QFile f(workDir() + fgNomeArquivoLog(fgPegaDataServidor()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Gathers the messages so that a failed check can print what the window complained about.
    QStringList textos() const
    {
        QStringList out;
        for (const RecordedMessage &m : recorder->messages)
            out << m.text;
        return out;
    }
};

TEST_F(UsersDbTest, AConfirmationThatDiffersIsRefusedAtSaveWithNothingWritten)
{
    struct Case { const char *senha; const char *confirmacao; };
    const Case cases[] = {
        {"segredo", "segredx"},
        {"segredo", "SEGREDO"},     // both would store the same, but the confirmation is compared as typed
        {" segredo", "segredo"},
    };
    // Each case gets a new window and an empty recorder, so a message from the case before cannot
    // satisfy the check.
    for (const Case &c : cases) {
        recorder->clear();
        auto w = novaAna(QString::fromUtf8(c.senha), QString::fromUtf8(c.confirmacao));
        w->bbtOK->click();
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QStringLiteral("Confirmação de senha inválida !!")) << c.confirmacao;
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Erro !!"));
        // The window stays open so that the confirmation can be typed again without losing the
        // other fields.
        EXPECT_TRUE(w->isVisible());
        // The one user left is the director, and no rights may have been written either, since the
        // refusal comes before the save.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_USU")), QStringLiteral("1"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_USF")), QStringLiteral("0"));
    }
}

TEST_F(UsersDbTest, ANewUserIsSavedWithItsScrambledPasswordAndTheGroupsRights)
{
    // Both fields carry the same outer spaces, so they pass the comparison as typed; the trimming
    // happens later, when the password is stored.
    auto w = novaAna(QStringLiteral("  segredo "), QStringLiteral("  segredo "));
    w->Marca("USU_TIP_USU_COR")->setChecked(true);
    w->Marca("USU_TIP_AUT_DES")->setChecked(true);
    // Choosing the group fills the list with its functions 1 and 3 at once, before anything is
    // saved.
    fgSelecionaItemCombo(w->cmbGrupo, 5);
    ASSERT_EQ(w->lsvJanelas->topLevelItemCount(), 2);
    EXPECT_EQ(w->lsvJanelas->topLevelItem(0)->text(0), QStringLiteral("CONSULTA DE PESSOAS"));
    w->bbtOK->click();
    EXPECT_TRUE(recorder->empty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PES_ISN FROM TAB_USU WHERE USU_ISN = 2")), QStringLiteral("7"));
    // The four flags are joined in the order COR, VIS, DES, PAG. The two that were checked are the
    // first and the third, which gives 1010.
    EXPECT_EQ(scalar(QStringLiteral("SELECT USU_NOM_SIS || '/' || USU_OBS || '/' || GRU_ISN || '/' || USU_TIP_USU_COR || "
                                    "USU_TIP_USU_VIS || USU_TIP_AUT_DES || USU_TIP_AUT_PAG FROM TAB_USU WHERE USU_ISN = 2")),
              QStringLiteral("ANA/ATENDENTE/5/1010"));
    // Trimmed and upper case before the hash: not case-sensitive.
    const QString guardada = scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 2"));
    EXPECT_TRUE(fgEhHashSenha(guardada)) << guardada.toStdString();
    EXPECT_TRUE(fgConfereSenhaUsuario(QStringLiteral("segredo"), guardada));
    EXPECT_TRUE(fgConfereSenhaUsuario(QStringLiteral(" SEGREDO"), guardada));
    EXPECT_FALSE(fgConfereSenhaUsuario(QStringLiteral("segred0"), guardada));
    // The group's functions are also written as rows of the user's own, in addition to the group
    // key in TAB_USU.
    EXPECT_EQ(direitos(2), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // The search ignores case, because the password was typed in lower case but is upper case by
    // the time it is stored.
    EXPECT_FALSE(log().contains(QStringLiteral("SEGREDO"), Qt::CaseInsensitive));
}

// Whoever reads TAB_USU cannot get a password back: the stored form is no scramble that a
// key, tried among all 65,536, would undo, and it is no plain digest of the password.
TEST_F(UsersDbTest, AStoredPasswordCannotBeReadBackWithAnyKey)
{
    // Typed in mixed case, while the checks below look for SEGREDO123, since that is the text the
    // stored form is made from.
    auto w = novaAna(QStringLiteral("Segredo123"), QStringLiteral("Segredo123"));
    w->bbtOK->click();
    ASSERT_TRUE(recorder->empty()) << textos().join(u'|').toStdString();
    const QString guardada = scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 2"));
    ASSERT_FALSE(guardada.isEmpty());
    // The stored form has a length limit of 254 characters here; a longer salt or hash has to stay
    // within it.
    EXPECT_LE(guardada.size(), 254);
    EXPECT_FALSE(guardada.contains(QStringLiteral("SEGREDO123"), Qt::CaseInsensitive));
    // The counter is an int because a quint16 would wrap from 65,535 back to 0 and the loop would
    // not end. The assertion stops at the first key that gives the password back and prints it.
    for (int chave = 0; chave <= 0xFFFF; ++chave)
        ASSERT_NE(fgDecifraSenha(guardada, quint16(chave)), QStringLiteral("SEGREDO123")) << chave;
    // The digests are compared as hexadecimal text in either case, and as a substring, so a plain
    // digest with a prefix or a salt beside it would be found too.
    for (const auto algoritmo : {QCryptographicHash::Md5, QCryptographicHash::Sha1, QCryptographicHash::Sha256})
        EXPECT_FALSE(guardada.contains(QString::fromLatin1(QCryptographicHash::hash("SEGREDO123", algoritmo).toHex()),
                                       Qt::CaseInsensitive));
    // Saved again with the same password: another salt, another stored form.
    auto w2 = abre(1, 2);
    w2->edtSenha->setText(QStringLiteral("segredo123"));
    w2->edtConfirmacao->setText(QStringLiteral("segredo123"));
    w2->bbtOK->click();
    ASSERT_TRUE(recorder->empty()) << textos().join(u'|').toStdString();
    const QString outra = scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 2"));
    // Equal passwords give different stored texts, so a password is checked with
    // fgConfereSenhaUsuario() and not by comparing stored values.
    EXPECT_NE(outra, guardada);
    EXPECT_TRUE(fgConfereSenhaUsuario(QStringLiteral("SEGREDO123"), outra));
}

// A row saved in the old form keeps it, and is compared through the installation's key,
// until the user's password is next saved; from then on it is a hash.
TEST_F(UsersDbTest, ARowInTheOldFormKeepsItUntilThePasswordIsNextSaved)
{
    usuarioBruno();
    const QString antiga = scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 20"));
    EXPECT_FALSE(fgConfereSenhaUsuario(QStringLiteral("velha"), antiga));   // no key on this workstation
    {
        // The same number as kChaveAntiga, written as text; the two have to change together. The
        // braces end the setting before the next key is tried.
        ScopedEnv chave("ZORVAN_USER_PASSWORD_KEY", "47213");
        // Rows in the old form follow the same rule of trimming and upper case, so "velha "
        // matches VELHA.
        EXPECT_TRUE(fgConfereSenhaUsuario(QStringLiteral("velha "), antiga));
        EXPECT_FALSE(fgConfereSenhaUsuario(QStringLiteral("nova"), antiga));
        EXPECT_FALSE(fgConfereSenhaUsuario(QString(), antiga));
    }
    {
        ScopedEnv chave("ZORVAN_USER_PASSWORD_KEY", "1234");
        // With another key the scramble gives some other text, so even the right password is
        // refused.
        EXPECT_FALSE(fgConfereSenhaUsuario(QStringLiteral("velha"), antiga));
    }

    // The save runs with no key set, which shows that replacing an old password does not depend on
    // the old form being readable.
    auto w = abre(1, 20);
    w->edtSenha->setText(QStringLiteral("nova"));
    w->edtConfirmacao->setText(QStringLiteral("nova"));
    w->bbtOK->click();
    ASSERT_TRUE(recorder->empty()) << textos().join(u'|').toStdString();
    const QString nova = scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 20"));
    EXPECT_TRUE(fgEhHashSenha(nova)) << nova.toStdString();
    EXPECT_TRUE(fgConfereSenhaUsuario(QStringLiteral("NOVA"), nova));
    // The key is set again to show that it no longer matters: a hash is not compared by the old
    // route, and the replaced password stays refused.
    ScopedEnv chave("ZORVAN_USER_PASSWORD_KEY", "47213");
    EXPECT_FALSE(fgConfereSenhaUsuario(QStringLiteral("VELHA"), nova));
    // A user with no stored password cannot be entered by typing none: two empty values do not
    // count as a match.
    EXPECT_FALSE(fgConfereSenhaUsuario(QString(), QString()));
}

TEST_F(UsersDbTest, MissingFieldsAreRefusedInOrderWithNothingWritten)
{
    struct Case { const char *campo; const char *mensagem; };
    const Case cases[] = {
        {"edtNome", "Favor informar o Nome do Usuário"},
        {"edtLogon", "Favor informar o Logon"},
        {"edtDescricao", "Favor informar a Descrição"},
        {"edtSenha", "Favor informar a senha"},
        {"edtConfirmacao", "Favor confirmar a senha"},
    };
    // Starts from a complete form and empties one field, so the message can only come from that
    // field. With just the password or just its confirmation emptied, the two also differ, yet the
    // message asks for the missing one, so blanks must be checked before the comparison.
    for (const Case &c : cases) {
        recorder->clear();
        auto w = novaAna(QStringLiteral("x"), QStringLiteral("x"));
        // Fields are found by object name, so the names in the table must equal the names set on
        // the widgets. An unknown name gives a null pointer here.
        w->findChild<QLineEdit *>(QLatin1String(c.campo))->clear();
        w->bbtOK->click();
        ASSERT_FALSE(recorder->empty()) << c.campo;
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_USU")), QStringLiteral("1"));
    }
}

TEST_F(UsersDbTest, AnExistingUserKeepsHisPasswordWhenNoneIsTypedAndGetsHisRightsRewritten)
{
    usuarioBruno();
    // Kept before the window opens, to compare with the column after the save.
    const QString senhaGuardada = scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 20"));
    auto w = abre(1, 20);
    EXPECT_EQ(w->edtNome->text(), QStringLiteral("BRUNO"));
    // The password is not loaded into the window. Blank fields on an existing user mean that it
    // stays as stored, whereas for a new user they are refused.
    EXPECT_TRUE(w->edtSenha->text().isEmpty());
    EXPECT_TRUE(w->edtConfirmacao->text().isEmpty());
    // The person of an existing user cannot be changed, and the button that saves and starts a new
    // user is off as well.
    EXPECT_FALSE(w->spbLocalizaPessoa->isEnabled());
    EXPECT_FALSE(w->bbtGravar->isEnabled());
    EXPECT_TRUE(w->Marca("USU_TIP_USU_VIS")->isChecked());
    EXPECT_TRUE(w->edtNomePalm->isEnabled());
    // His own rights, by description.
    ASSERT_EQ(w->lsvJanelas->topLevelItemCount(), 2);
    EXPECT_EQ(w->lsvJanelas->topLevelItem(0)->text(0), QStringLiteral("CADASTRO DE USUÁRIOS"));
    EXPECT_EQ(w->lsvJanelas->topLevelItem(1)->text(0), QStringLiteral("CONSULTA DE PESSOAS"));

    // Another group replaces the whole list; unchecking the inspector clears the handheld.
    fgSelecionaItemCombo(w->cmbGrupo, 5);
    w->Marca("USU_TIP_USU_VIS")->setChecked(false);
    EXPECT_FALSE(w->edtNomePalm->isEnabled());
    w->bbtOK->click();
    EXPECT_TRUE(recorder->empty()) << textos().join(u'|').toStdString();
    // The same text to the last character: a save without a typed password does not even convert
    // the old form to a hash.
    EXPECT_EQ(scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 20")), senhaGuardada);
    // Joining a null with || gives null, so COALESCE lets a cleared name pass whether it is stored
    // as null or as empty text. The group key then shows that the same save recorded the group.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(USU_NOM_PALM, '') || '/' || GRU_ISN FROM TAB_USU WHERE USU_ISN = 20")),
              QStringLiteral("/5"));
    // The rows for 2 and 1 are gone and those of group 5 are in their place; rights are replaced
    // and not merged.
    EXPECT_EQ(direitos(20), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

    // Reopened with a group: the group's functions, not his own rows.
    auto w2 = abre(1, 20);
    EXPECT_EQ(fgPegaChaveCombo(w2->cmbGrupo), 5);
    EXPECT_EQ(w2->lsvJanelas->topLevelItemCount(), 2);
}

TEST_F(UsersDbTest, AFailureWhileWritingTheRightsKeepsTheStoredUserAndRights)
{
    // Bruno is stored first, so that there is a description, a password and rights for a failed
    // save to damage.
    usuarioBruno();
    // The engine refuses a right for function 3 (a constraint standing for any failure).
    if (backend() == Backend::Postgres)
        exec(QStringLiteral("ALTER TABLE TAB_USF ADD CONSTRAINT CK_TESTE_USF CHECK (FUN_ISN <> 3)"));
    else
        exec(QStringLiteral("CREATE TRIGGER TR_TESTE_USF BEFORE INSERT ON TAB_USF WHEN NEW.FUN_ISN = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'funcao recusada'); END"));
    auto w = abre(1, 20);
    w->edtDescricao->setText(QStringLiteral("OUTRA DESCRICAO"));
    w->edtSenha->setText(QStringLiteral("nova"));
    w->edtConfirmacao->setText(QStringLiteral("nova"));
    fgSelecionaItemCombo(w->cmbGrupo, 5);   // functions 1 and 3: the second insert fails
    w->bbtOK->click();
    // SQLite and PostgreSQL need different statements to take the refusal away, matching how it
    // was added above.
    const QString dropSql = backend() == Backend::Postgres
                                ? QStringLiteral("ALTER TABLE TAB_USF DROP CONSTRAINT CK_TESTE_USF")
                                : QStringLiteral("DROP TRIGGER TR_TESTE_USF");
    // Removed before the checks, so that the rule lasts no longer than the save it is meant to
    // break.
    exec(dropSql);

    // After a failure the window neither closes nor reports acceptance, so what was typed is still
    // there for another attempt.
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->result(), QDialog::Accepted);
    // User and rights belong to one transaction. The insert for function 1 is accepted before
    // function 3 is refused, so the new description, the new password and the first right all have
    // to be undone together.
    EXPECT_EQ(scalar(QStringLiteral("SELECT USU_OBS FROM TAB_USU WHERE USU_ISN = 20")), QStringLiteral("CAIXA"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT USU_SEN FROM TAB_USU WHERE USU_ISN = 20")),
              fgCifraSenha(QStringLiteral("VELHA"), kChaveAntiga));
    // The order 2, 1 shows the original rows: a rewrite that stopped halfway would have left
    // function 1 alone or nothing.
    EXPECT_EQ(direitos(20), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_TRUE(log().contains(QStringLiteral(" Erro cadastrando usuarios .. "))) << log().toStdString();
    // The failure is logged, but without the new password in the form in which it would be stored.
    EXPECT_FALSE(log().contains(QStringLiteral("NOVA")));
    // A transaction left open would take in whatever the program next does on this shared
    // connection.
    EXPECT_FALSE(DM_GER->DB.inTransaction());
}

TEST_F(UsersDbTest, ASecondUserForAPersonOrAnotherPersonsLogonIsRefusedBeforeAnythingIsWritten)
{
    usuarioBruno();
    struct Case { int pessoa; const char *logon; const char *mensagem; };
    // The first case has a free logon but a person who is already a user; the second has a free
    // person but Bruno's logon. Each breaks one rule, so the message shows which check refused it.
    const Case cases[] = {
        {8, "BRUNO2", "Já existe usuário cadastro para a pessoa informada !!"},
        {7, "BRUNO", "Já existe usuário cadastro com o logon informado !!"},
    };
    for (const Case &c : cases) {
        recorder->clear();
        auto w = novaAna(QStringLiteral("x"), QStringLiteral("x"));
        w->edtNome->setProperty("tag", c.pessoa);
        w->edtLogon->setText(QString::fromUtf8(c.logon));
        // With a group chosen there are rights waiting to be written, so the refusal has to come
        // before those as well.
        fgSelecionaItemCombo(w->cmbGrupo, 6);
        w->bbtOK->click();
        ASSERT_FALSE(recorder->empty());
        EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
        // The two users are the director and Bruno.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_USU")), QStringLiteral("2"));
        EXPECT_EQ(direitos(20), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        EXPECT_TRUE(log().contains(QStringLiteral("Operation aborted")));
    }
    // His own logon is no duplicate for the same person.
    auto w = abre(1, 20);
    // Saved unchanged, Bruno's row matches both searches for duplicates, so the checks must leave
    // out the user being edited.
    w->bbtOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

// Unlike bbtOK, this button keeps the window open and empties it. The tag must return to 0 along
// with the name, or the next user would be saved for Ana without anyone having picked her.
TEST_F(UsersDbTest, GravarSavesAndStartsOverForANewUser)
{
    auto w = novaAna(QStringLiteral("abc"), QStringLiteral("abc"));
    w->bbtGravar->click();
    EXPECT_TRUE(recorder->empty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_USU WHERE PES_ISN = 7")), QStringLiteral("1"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->edtNome->text().isEmpty());
    EXPECT_EQ(w->edtNome->property("tag").toInt(), 0);
    EXPECT_TRUE(w->edtSenha->text().isEmpty());
    EXPECT_EQ(w->lsvJanelas->topLevelItemCount(), 0);
    // The picker button is on again because the window is back to entering a new user.
    EXPECT_TRUE(w->spbLocalizaPessoa->isEnabled());
}

// Covers the picker alone first, then the exchange between it and the window. Bruno is stored
// before both parts, since one search filters by his rights and the window then edits him.
TEST_F(UsersDbTest, ThePickerFindsFunctionsAndTheWindowRefusesOneSentTwice)
{
    usuarioBruno();
    {
        TfrmConsultaJanelasPermissoes picker;
        picker.show();
        // Called directly, so the test does not depend on the window system sending an activation.
        picker.FormActivate();
        struct Case { const char *descricao; int usuario; int grupo; QStringList achadas; };
        // The user filter takes the person's key, 8, and not the user key 20. The group is an
        // exclusion: without functions 1 and 3 of group 5, just function 2 is left. The text with
        // quotes must be searched for literally and find nothing; read as SQL, its condition would
        // be true for all rows.
        const Case cases[] = {
            {"", 0, 0, {"CADASTRO DE USUÁRIOS", "CONSULTA DE PESSOAS", "VISUALIZAÇÃO DE PESSOAS"}},
            {"C", 0, 0, {"CADASTRO DE USUÁRIOS", "CONSULTA DE PESSOAS"}},
            {"CONSULTA' OR '1'='1", 0, 0, {}},
            {"", 8, 0, {"CADASTRO DE USUÁRIOS", "CONSULTA DE PESSOAS"}},
            {"", 0, 5, {"CADASTRO DE USUÁRIOS"}},
        };
        for (const Case &c : cases) {
            picker.edtDescricao->setText(QString::fromUtf8(c.descricao));
            picker.edtUsuario->setProperty("tag", c.usuario);
            picker.GrupoExcluido = c.grupo;
            // Setting the tag or GrupoExcluido raises no edit signal, so the reaction to a changed
            // filter is called by hand before searching.
            picker.Change();
            picker.BT_ATU->click();
            QStringList achadas;
            for (int i = 0; i < picker.lsvJanelas->topLevelItemCount(); ++i)
                achadas << picker.lsvJanelas->topLevelItem(i)->text(0);
            EXPECT_EQ(achadas, c.achadas) << c.descricao << " " << c.usuario << " " << c.grupo;
        }
    }

    auto w = abre(1, 20);
    // Nothing in the program shows the add and remove buttons; their handlers still hold.
    for (QToolButton *b : {w->spbAdiciona, w->spbRemove}) {
        // A click sent to a disabled button does nothing, so the buttons are enabled before their
        // handlers can be exercised.
        b->show();
        b->setEnabled(true);
    }
    // The picker sends "CONSULTA DE PESSOAS" (already listed) and "VISUALIZAÇÃO DE PESSOAS".
    QTimer::singleShot(0, w.get(), [&w] {
        auto *picker = w->findChild<TfrmConsultaJanelasPermissoes *>();
        // A failed assertion leaves just this lambda, and the test function goes on once the
        // picker is closed.
        ASSERT_NE(picker, nullptr);
        picker->edtDescricao->clear();
        picker->BT_ATU->click();
        // Selects everything but the one entry, which leaves one function that is already in
        // Bruno's list and one that is new.
        for (int i = 0; i < picker->lsvJanelas->topLevelItemCount(); ++i)
            picker->lsvJanelas->topLevelItem(i)->setSelected(picker->lsvJanelas->topLevelItem(i)->text(0) != QStringLiteral("CADASTRO DE USUÁRIOS"));
        // Sending hands over the selected entries; OK then closes the picker and lets the click
        // below return.
        picker->BT_ENV->click();
        picker->BT_OK->click();
    });
    w->spbAdiciona->click();
    // The sent entries travel through a global list, which has to be empty after use or the next
    // opening would add them again.
    EXPECT_TRUE(gJanelasEnviadas.empty());
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Janela ou permissão já enviada !!"));
    QStringList lista;
    for (int i = 0; i < w->lsvJanelas->topLevelItemCount(); ++i)
        lista << w->lsvJanelas->topLevelItem(i)->text(0);
    // The repeated entry is refused on its own: the new one sent with it is still added, at the
    // end of the list.
    EXPECT_EQ(lista, (QStringList{QStringLiteral("CADASTRO DE USUÁRIOS"), QStringLiteral("CONSULTA DE PESSOAS"),
                                  QStringLiteral("VISUALIZAÇÃO DE PESSOAS")}));

    // Removing: an entry of his own may go after the question; nothing selected is refused.
    recorder->clear();
    // Removal acts on the current item, so clearing it stands for a user who has selected nothing.
    w->lsvJanelas->setCurrentItem(nullptr);
    w->spbRemove->click();
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Selecione uma janela ou permissão da lista"));
    // Index 2 is the entry just received from the picker, which no group gave him.
    w->lsvJanelas->setCurrentItem(w->lsvJanelas->topLevelItem(2));
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    recorder->answers = {ui::Answer::Yes};
    w->spbRemove->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma exclusão de janela ou permissão selecionada?"));
    EXPECT_EQ(w->lsvJanelas->topLevelItemCount(), 2);
    // One of the chosen group cannot.
    fgSelecionaItemCombo(w->cmbGrupo, 6);
    w->lsvJanelas->setCurrentItem(w->lsvJanelas->topLevelItem(0));
    w->spbRemove->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Não é possível excluir janela ou permissão correspondente \r"
                                                    "ao grupo do usuário !!"));
    // The entry is still there: what the group grants can be changed by choosing another group,
    // but not taken out one by one for a user.
    EXPECT_EQ(w->lsvJanelas->topLevelItemCount(), 1);
}

} // namespace
