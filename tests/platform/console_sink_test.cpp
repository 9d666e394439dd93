// A run without windows (zorvan --atualizar, a cron job, a script) reads its messages on
// standard error: each message on whole lines, tag and caption first, never a bare carriage
// return that a terminal would use to write the next line over the first.

#include "platform/ui/console_lines.h"
#include "platform/ui/messages.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

// What `write` puts on standard error, read back.
template <typename Write>
QByteArray standardError(Write write)
{
    QTemporaryFile file;
    if (!file.open())
        return "(no temporary file)";
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    write();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

} // namespace

TEST(ConsoleSinkTest, EveryLineBreakOfABoxStartsALineAfterTheTagAndTheCaption)
{
    struct Case
    {
        const char *text;
        const char *written;
    };
    const Case cases[] = {
        {"Problemas Na Sincronização de Datas !!!\rSistema não pode Continuar\rArquivo do banco de dados não "
         "encontrado: /srv/velmaro.db",
         "[erro] Atenção: Problemas Na Sincronização de Datas !!!\n"
         "  Sistema não pode Continuar\n"
         "  Arquivo do banco de dados não encontrado: /srv/velmaro.db\n"},
        {"primeira\r\nsegunda\nterceira", "[erro] Atenção: primeira\n  segunda\n  terceira\n"},
        {"uma linha só", "[erro] Atenção: uma linha só\n"},
        {"já existe contrato ..\r", "[erro] Atenção: já existe contrato ..\n"},
        {"antes\r\rdepois", "[erro] Atenção: antes\n\n  depois\n"},
        {"\x1b[2Jlimpa\ta tela", "[erro] Atenção:  [2Jlimpa a tela\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray written = standardError([&] {
            ui::ConsoleSink().message(QString::fromUtf8(c.text), QStringLiteral("Atenção"), ui::Icon::Error);
        });
        EXPECT_EQ(written, QByteArray(c.written));
        EXPECT_FALSE(written.contains('\r'));
    }
}

TEST(ConsoleSinkTest, AQuestionIsWrittenTheSameWayAndTakesItsDefault)
{
    ui::Answer answer = ui::Answer::Ok;
    const QByteArray written = standardError([&] {
        answer = ui::ConsoleSink().ask(QStringLiteral("Confirma a exclusão ?\rO registro será apagado"),
                                       QStringLiteral("Confirmação"), ui::Icon::Question, ui::Buttons::YesNo,
                                       ui::Answer::No);
    });
    EXPECT_EQ(written, QByteArray("[pergunta] Confirmação: Confirma a exclusão ?\n  O registro será apagado\n"));
    EXPECT_EQ(answer, ui::Answer::No);
}

// The program's end with its code is the process's end with that code: what a scheduled
// job sees of an exhausted query pool (201) or an unreadable server date (200).
TEST(ProgramEndTest, TheProcessEndsWithTheCodeGiven)
{
    for (const int code : {200, 201}) {
        SCOPED_TRACE(code);
        EXPECT_EXIT(
            {
                ui::setTerminateHook({});
                ui::terminate(code);
            },
            ::testing::ExitedWithCode(code), "");
    }
}
