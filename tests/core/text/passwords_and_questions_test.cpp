/*
 * Exercises the reversible password scramble and the setting that holds its key, the salted hash
 * of stored passwords, the derived web password and the yes/no question box. Keys and secrets
 * reach the functions through an environment variable, held by a ScopedEnv for one block, or
 * through the private settings file, which has to be reloaded after a test rewrites it. The
 * question box tests script the user's answers in the recorder and read back the messages it
 * collected.
 */
#include "support/db_fixture.h"
#include "support/scoped_env.h"

#include "core/text/passwords.h"
#include "core/text/question_box.h"

#include "platform/settings/private_settings.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// The key the scramble tests pass explicitly. The first test also uses it to show that the
// settings template does not carry it.
constexpr quint16 kChave = 47213;
} // namespace

class PasswordKeyTest : public ZorvanTest {};

// The scramble's key has no built-in value: a new settings file names none, and the key is
// whatever every workstation sharing the database is given.
TEST_F(PasswordKeyTest, TheKeyIsASettingOfTheInstallationWithNoBuiltInValue)
{
    EXPECT_EQ(fgChaveSenhaUsuario(), std::nullopt);
    QFile arquivo(privateSettingsPath());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray modelo = arquivo.readAll();
    // The template shows the setting's name on a line disabled by a semicolon, with nothing after
    // the equals sign.
    EXPECT_TRUE(modelo.contains("\n;user_password_key=\n")) << modelo.toStdString();
    EXPECT_FALSE(modelo.contains("47213"));
    {
        ScopedEnv chave("ZORVAN_USER_PASSWORD_KEY", "1234");
        EXPECT_EQ(fgChaveSenhaUsuario(), 1234);
        // The configured key really takes part in the scramble: 1234 and 47213 give different
        // texts for the same password.
        EXPECT_NE(fgCifraSenha(QStringLiteral("SENHA"), *fgChaveSenhaUsuario()), fgCifraSenha(QStringLiteral("SENHA"), kChave));
        EXPECT_TRUE(privateSettings().problems.isEmpty());
    }
    // A value that is no key is refused without being repeated.
    for (const char *errada : {"0", "65536", "12x4"}) {
        // 0 and 65536 lie just outside the range 1 to 65535, and the third is not a number. Each
        // leaves the key unset and reports exactly one problem.
        ScopedEnv chave("ZORVAN_USER_PASSWORD_KEY", errada);
        EXPECT_EQ(fgChaveSenhaUsuario(), std::nullopt) << errada;
        ASSERT_EQ(privateSettings().problems.size(), 1) << errada;
        // The problem's text must leave the value out, because a mistyped key may be close to the
        // real one.
        EXPECT_FALSE(privateSettings().problems.at(0).contains(QLatin1String(errada))) << errada;
    }
}

// User passwords are stored as a salted slow hash: compared, never read back. Every key of
// the old scramble fails to bring the password back.
TEST(UserPasswordHashTest, AStoredPasswordIsASaltedHashThatOnlyCompares)
{
    const QString guardada = fgHashSenha(QStringLiteral("SEGREDO"));
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("$argon2id$"))) << guardada.toStdString();
    EXPECT_TRUE(fgEhHashSenha(guardada));
    // A hash must fit in 254 characters, the same limit the scramble keeps.
    EXPECT_LE(guardada.size(), 254);
    EXPECT_FALSE(guardada.contains(QStringLiteral("SEGREDO")));
    EXPECT_NE(fgHashSenha(QStringLiteral("SEGREDO")), guardada);   // a fresh salt each time

    EXPECT_TRUE(fgConfereHashSenha(QStringLiteral("SEGREDO"), guardada));
    // Blanks around the stored hash are ignored, but a blank in the password counts: "SEGREDO "
    // fails below.
    EXPECT_TRUE(fgConfereHashSenha(QStringLiteral("SEGREDO"), QStringLiteral(" ") + guardada + QStringLiteral(" ")));
    for (const char *outra : {"segredo", "SEGREDO ", "SEGRED", "", "OUTRA"})
        EXPECT_FALSE(fgConfereHashSenha(QString::fromUtf8(outra), guardada)) << outra;
    // A scrambled password is no hash: the comparison refuses it, and fgEhHashSenha tells the two
    // forms apart.
    EXPECT_FALSE(fgConfereHashSenha(QStringLiteral("SEGREDO"), fgCifraSenha(QStringLiteral("SEGREDO"), kChave)));
    // The right prefix with garbage after it is a plain mismatch, not an exception.
    EXPECT_FALSE(fgConfereHashSenha(QStringLiteral("SEGREDO"), QStringLiteral("$argon2id$lixo")));
    EXPECT_FALSE(fgEhHashSenha(fgCifraSenha(QStringLiteral("SEGREDO"), kChave)));

    // The hash does not grow with the password, and all 200 characters verify, while the scramble
    // keeps only 127.
    const QString longa = fgHashSenha(QString(200, u'Ç'));
    EXPECT_LE(longa.size(), 254);
    EXPECT_TRUE(fgConfereHashSenha(QString(200, u'Ç'), longa));
}

TEST(PasswordScramblerTest, TwoHexDigitsPerCharacterAndBackAgain)
{
    // The accented letters must also take two digits each, or the size check below fails. The null
    // string gives an empty cipher, which the pattern accepts because of its star.
    const QString senhas[] = {QStringLiteral("SENHA123"), QStringLiteral("AÇÃO É BOA"), QStringLiteral("A"),
                              QString()};
    for (const QString &senha : senhas) {
        const QString cifra = fgCifraSenha(senha, kChave);
        EXPECT_EQ(cifra.size(), senha.size() * 2) << senha.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(cifra).hasMatch());
        EXPECT_EQ(fgDecifraSenha(cifra, kChave), senha);
        // Reading back tolerates blanks around the cipher and, on the next line, lower-case hex
        // digits.
        EXPECT_EQ(fgDecifraSenha(QStringLiteral("  ") + cifra + QStringLiteral(" "), kChave), senha);
        EXPECT_EQ(fgDecifraSenha(cifra.toLower(), kChave), senha);
    }
    // The same password under another key reads differently and does not come back.
    const QString cifra = fgCifraSenha(QStringLiteral("SENHA123"), kChave);
    EXPECT_NE(fgCifraSenha(QStringLiteral("SENHA123"), 1), cifra);
    EXPECT_NE(fgDecifraSenha(cifra, 1), QStringLiteral("SENHA123"));
    // The cipher must not be just the hex of the password's bytes, which anyone could read without
    // a key.
    EXPECT_NE(cifra, QString::fromLatin1(QByteArray("SENHA123").toHex().toUpper()));
}

TEST(PasswordScramblerTest, LimitsAndBadInput)
{
    const QString longa(200, u'X');
    // The cipher stops at 254 digits, two for each of 127 characters, so the other 73 of the 200
    // are lost when it is read back.
    EXPECT_EQ(fgCifraSenha(longa, kChave).size(), 254);
    EXPECT_EQ(fgDecifraSenha(fgCifraSenha(longa, kChave), kChave), QString(127, u'X'));
    // An odd number of digits, or characters that are not hex, gives an empty text.
    EXPECT_EQ(fgDecifraSenha(QStringLiteral("ABC"), kChave), QString());
    EXPECT_EQ(fgDecifraSenha(QStringLiteral("ZZ"), kChave), QString());
}

class WebPasswordTest : public ZorvanTest {};

TEST_F(WebPasswordTest, SameInputsSamePasswordWhicheverWindowAsks)
{
    ScopedEnv segredo("ZORVAN_WEB_PASSWORD_SECRET", kSegredoWebTeste);
    const QString senha = fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("52998224725"));
    EXPECT_EQ(senha.size(), 8);
    // The alphabet leaves out I, O, 0 and 1, which are easily confused when a password is read or
    // dictated.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-HJ-NP-Z2-9]{8}$")).match(senha).hasMatch()) << senha.toStdString();
    EXPECT_EQ(fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("52998224725")), senha);
    // The name as stored or upper-cased, the document with or without its punctuation.
    EXPECT_EQ(fgEmbaralhaTexto(7, QStringLiteral("Ana Maria Souza "), QStringLiteral("529.982.247-25")), senha);
    // Each of these three lines changes one input only, so the key, the name and the document must
    // each affect the result.
    EXPECT_NE(fgEmbaralhaTexto(8, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("52998224725")), senha);
    EXPECT_NE(fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUSA"), QStringLiteral("52998224725")), senha);
    EXPECT_NE(fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("11144477735")), senha);
}

// The key, the name and the CPF are known to many: the password also needs the secret of
// the installation, and without it none is made.
TEST_F(WebPasswordTest, ThePasswordNeedsTheInstallationsSecret)
{
    // Keeps the three inputs fixed, so that a difference between the calls below can come only
    // from the secret.
    const auto senha = [] { return fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("52998224725")); };
    QString comSegredo;
    {
        ScopedEnv segredo("ZORVAN_WEB_PASSWORD_SECRET", kSegredoWebTeste);
        EXPECT_TRUE(fgSegredoSenhaWebDefinido());
        comSegredo = senha();
    }
    {
        ScopedEnv outro("ZORVAN_WEB_PASSWORD_SECRET", "outro-segredo-de-outra-imobiliaria");
        EXPECT_NE(senha(), comSegredo);
    }
    // The same secret from the settings file gives the same password as from the variable.
    {
        // No variable is held in this block, so the secret can come only from the file. Without
        // the reload the settings read earlier would still be in force.
        QFile arquivo(privateSettingsPath());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(QByteArray("[web]\npassword_secret=") + kSegredoWebTeste + "\n");
        arquivo.close();
        reloadPrivateSettings();
        EXPECT_EQ(senha(), comSegredo);
        // Empties the file and reloads it, so that the loop below does not find the secret of this
        // block.
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.close();
        reloadPrivateSettings();
    }
    // A secret that is absent, empty or only 15 characters long counts as not defined, and the
    // password comes back empty.
    for (const char *fraco : {static_cast<const char *>(nullptr), "", "curto-demais-15"}) {
        ScopedEnv segredo("ZORVAN_WEB_PASSWORD_SECRET", fraco);
        EXPECT_FALSE(fgSegredoSenhaWebDefinido()) << (fraco ? fraco : "none");
        EXPECT_EQ(senha(), QString()) << (fraco ? fraco : "none");
    }
}

class QuestionBoxTest : public ZorvanTest {};

TEST_F(QuestionBoxTest, AnswersFromTheUserThroughTheDialogs)
{
    // Answers are used up in order, one for each question.
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};
    // The third argument selects the icon: 1 information, 2 question, 3 and 4 error. The last one
    // selects the default button: 1 is yes, 0 is no.
    EXPECT_TRUE(fgMostraPergunta(QStringLiteral("Confirma a exclusão ?"), QStringLiteral("Atenção !!"), 2, 1));
    EXPECT_FALSE(fgMostraPergunta(QStringLiteral("Confirma a exclusão ?"), QStringLiteral("Atenção !!"), 2, 1));
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->last().text, QStringLiteral("Confirma a exclusão ?"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Question);
    EXPECT_TRUE(recorder->last().question);
}

TEST_F(QuestionBoxTest, DefaultButtonAndIconByType)
{
    // Without a scripted answer the user presses Enter: the default button.
    EXPECT_FALSE(fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Atenção !!"), 2, 0));
    EXPECT_TRUE(fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Atenção !!"), 1, 1));
    EXPECT_EQ(recorder->last().icon, ui::Icon::Information);
    fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Erro !!"), 3, 0);
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Erro !!"), 4, 0);
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);

    // Any other type shows nothing and answers no.
    recorder->clear();
    // A Yes stands ready, so the two answers of no prove that the dialog was not asked at all.
    recorder->answers = {ui::Answer::Yes};
    EXPECT_FALSE(fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Atenção !!"), 5, 1));
    EXPECT_FALSE(fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Atenção !!"), 0, 1));
    EXPECT_TRUE(recorder->empty());
}
