#include "support/db_fixture.h"

#include "core/text/passwords.h"
#include "core/text/question_box.h"

#include "platform/settings/private_settings.h"

#include <QRegularExpression>

namespace {
constexpr quint16 kChave = 47213;
} // namespace

class PasswordKeyTest : public ZorvanTest {};

TEST_F(PasswordKeyTest, TheKeyIsASettingOfTheInstallation)
{
    EXPECT_EQ(fgChaveSenhaUsuario(), 47213);
    qputenv("ZORVAN_USER_PASSWORD_KEY", "1234");
    reloadPrivateSettings();
    EXPECT_EQ(fgChaveSenhaUsuario(), 1234);
    EXPECT_NE(fgCifraSenha(QStringLiteral("SENHA"), fgChaveSenhaUsuario()), fgCifraSenha(QStringLiteral("SENHA"), kChave));
    qunsetenv("ZORVAN_USER_PASSWORD_KEY");
    reloadPrivateSettings();
}

TEST(PasswordScramblerTest, TwoHexDigitsPerCharacterAndBackAgain)
{
    const QString senhas[] = {QStringLiteral("SENHA123"), QStringLiteral("AÇÃO É BOA"), QStringLiteral("A"),
                              QString()};
    for (const QString &senha : senhas) {
        const QString cifra = fgCifraSenha(senha, kChave);
        EXPECT_EQ(cifra.size(), senha.size() * 2) << senha.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(cifra).hasMatch());
        EXPECT_EQ(fgDecifraSenha(cifra, kChave), senha);
        EXPECT_EQ(fgDecifraSenha(QStringLiteral("  ") + cifra + QStringLiteral(" "), kChave), senha);
        EXPECT_EQ(fgDecifraSenha(cifra.toLower(), kChave), senha);
    }
    // The same password under another key reads differently and does not come back.
    const QString cifra = fgCifraSenha(QStringLiteral("SENHA123"), kChave);
    EXPECT_NE(fgCifraSenha(QStringLiteral("SENHA123"), 1), cifra);
    EXPECT_NE(fgDecifraSenha(cifra, 1), QStringLiteral("SENHA123"));
    EXPECT_NE(cifra, QString::fromLatin1(QByteArray("SENHA123").toHex().toUpper()));
}

TEST(PasswordScramblerTest, LimitsAndBadInput)
{
    const QString longa(200, u'X');
    EXPECT_EQ(fgCifraSenha(longa, kChave).size(), 254);
    EXPECT_EQ(fgDecifraSenha(fgCifraSenha(longa, kChave), kChave), QString(127, u'X'));
    EXPECT_EQ(fgDecifraSenha(QStringLiteral("ABC"), kChave), QString());
    EXPECT_EQ(fgDecifraSenha(QStringLiteral("ZZ"), kChave), QString());
}

TEST(WebPasswordTest, SameInputsSamePasswordWhicheverWindowAsks)
{
    const QString senha = fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("52998224725"));
    EXPECT_EQ(senha.size(), 8);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-HJ-NP-Z2-9]{8}$")).match(senha).hasMatch()) << senha.toStdString();
    EXPECT_EQ(fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("52998224725")), senha);
    // The name as stored or upper-cased, the document with or without its punctuation.
    EXPECT_EQ(fgEmbaralhaTexto(7, QStringLiteral("Ana Maria Souza "), QStringLiteral("529.982.247-25")), senha);
    EXPECT_NE(fgEmbaralhaTexto(8, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("52998224725")), senha);
    EXPECT_NE(fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUSA"), QStringLiteral("52998224725")), senha);
    EXPECT_NE(fgEmbaralhaTexto(7, QStringLiteral("ANA MARIA SOUZA"), QStringLiteral("11144477735")), senha);
}

class QuestionBoxTest : public ZorvanTest {};

TEST_F(QuestionBoxTest, AnswersFromTheUserThroughTheDialogs)
{
    recorder->answers = {ui::Answer::Yes, ui::Answer::No};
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
    recorder->answers = {ui::Answer::Yes};
    EXPECT_FALSE(fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Atenção !!"), 5, 1));
    EXPECT_FALSE(fgMostraPergunta(QStringLiteral("Continua ?"), QStringLiteral("Atenção !!"), 0, 1));
    EXPECT_TRUE(recorder->empty());
}
