// The shared core is built in rooms (src/core/<room>/), each allowed to use the rooms the
// build names for it. This reads every include of src/core and flags one that reaches a
// room not named, so a cycle between rooms cannot creep in unnoticed; and it checks that
// every source of the core lives in a room.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// "services: text:services dialogs:services,dates ..." as the build gives it.
QHash<QString, QSet<QString>> roomsOfTheBuild()
{
    QHash<QString, QSet<QString>> rooms;
    for (const QString &entry : QStringLiteral(ZORVAN_CORE_ROOMS).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString room = entry.section(QLatin1Char(':'), 0, 0);
        QSet<QString> uses;
        for (const QString &d : entry.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            uses.insert(d);
        rooms.insert(room, uses);
    }
    return rooms;
}

// The rooms a room may reach, directly or through the rooms it uses.
QSet<QString> reachable(const QHash<QString, QSet<QString>> &rooms, const QString &room)
{
    QSet<QString> seen;
    QStringList todo{room};
    while (!todo.isEmpty()) {
        const QString r = todo.takeLast();
        for (const QString &d : rooms.value(r))
            if (!seen.contains(d)) {
                seen.insert(d);
                todo << d;
            }
    }
    return seen;
}

const QString kCore = QStringLiteral(ZORVAN_SOURCE_DIR "/src/core");

} // namespace

TEST(CoreLayersTest, EveryRoomOfTheBuildExistsAndNoRoomReachesItself)
{
    const auto rooms = roomsOfTheBuild();
    ASSERT_GE(rooms.size(), 5);
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        EXPECT_TRUE(QDir(kCore + QLatin1Char('/') + it.key()).exists()) << it.key().toStdString();
        EXPECT_FALSE(reachable(rooms, it.key()).contains(it.key())) << "cycle through " << it.key().toStdString();
        for (const QString &d : it.value())
            EXPECT_TRUE(rooms.contains(d)) << it.key().toStdString() << " uses unknown room " << d.toStdString();
    }
}

TEST(CoreLayersTest, EveryIncludeOfTheCoreStaysInItsRoomOrTheRoomsItUses)
{
    const auto rooms = roomsOfTheBuild();
    static const QRegularExpression include(QStringLiteral("^#include \"core/([a-z_]+)/"),
                                            QRegularExpression::MultilineOption);
    int files = 0;
    QStringList wrong;
    QDirIterator it(kCore, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kCore).relativeFilePath(path);
        const QString room = relative.section(QLatin1Char('/'), 0, 0);
        if (!relative.contains(QLatin1Char('/'))) {
            wrong << relative + QStringLiteral(": outside every room");
            continue;
        }
        if (!rooms.contains(room)) {
            wrong << relative + QStringLiteral(": room unknown to the build");
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        const QSet<QString> allowed = reachable(rooms, room);
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target != room && !allowed.contains(target))
                wrong << relative + QStringLiteral(" includes a header of ") + target;
        }
        ++files;
    }
    EXPECT_GE(files, 100);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}
