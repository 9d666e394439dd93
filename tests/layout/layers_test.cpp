// The sources are built in layers. The folders of src/ stand in a fixed order (the
// platform, the shared core, the synchroniser, then the modules by subsystem number, and
// the program and its tools on top): a folder includes only its own headers and those of
// folders below it; a module reaches a higher one only through the hand-over registries it
// owns, which the higher module fills at start.
//
// The core and the subsystem libraries are further split into rooms (src/<subsystem>/<room>/),
// each allowed to use the rooms the build names for it. This reads every include of src/
// and flags one that reaches a room not named or a folder above its own, so a cycle cannot
// creep in unnoticed; and it checks that every source of a subsystem with rooms lives in a
// room (its registration excepted).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The folders of src/ from the bottom up; folders of one level may not use each other.
const QList<QStringList> kLevels = {
    {QStringLiteral("platform")},
    {QStringLiteral("core")},
    {QStringLiteral("sync")},
    {QStringLiteral("people")},
    {QStringLiteral("properties")},
    {QStringLiteral("contracts")},
    {QStringLiteral("admincontracts")},
    {QStringLiteral("finance")},
    {QStringLiteral("portals")},
    {QStringLiteral("app"), QStringLiteral("tools")},
};

int levelOf(const QString &folder)
{
    for (int i = 0; i < kLevels.size(); ++i)
        if (kLevels[i].contains(folder))
            return i;
    return -1;
}

// "core/services: core/text:services people/search:handover ..." as the build gives it:
// subsystem -> room -> the rooms of that subsystem it names.
using Rooms = QHash<QString, QHash<QString, QSet<QString>>>;

Rooms roomsOfTheBuild()
{
    Rooms rooms;
    for (const QString &entry : QStringLiteral(ZORVAN_ROOMS).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString place = entry.section(QLatin1Char(':'), 0, 0);
        QSet<QString> uses;
        for (const QString &d : entry.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            uses.insert(d);
        rooms[place.section(QLatin1Char('/'), 0, 0)].insert(place.section(QLatin1Char('/'), 1), uses);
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

const QString kSrc = QStringLiteral(ZORVAN_SOURCE_DIR "/src");

// Why the file `relative` (to src/) may not include `target` ("people/search/x.h"), or an
// empty text when it may.
QString fault(const Rooms &rooms, const QString &relative, const QString &target)
{
    const QStringList from = relative.split(QLatin1Char('/'));
    const QStringList to = target.split(QLatin1Char('/'));
    if (from.size() < 2 || to.size() < 2)
        return {};
    const int own = levelOf(from[0]);
    const int other = levelOf(to[0]);
    if (other < 0)
        return QStringLiteral(" includes an unknown folder ") + to[0];
    if (from[0] != to[0])
        return other < own ? QString() : QStringLiteral(" includes a header of ") + to[0] + QStringLiteral(", which is not below it");
    if (!rooms.contains(from[0]))
        return {};
    // Inside a subsystem with rooms: its registration may use every room; a room its own and
    // the rooms it names.
    if (from.size() == 2)
        return {};
    if (to.size() == 2)
        return QStringLiteral(" includes the registration of its subsystem");
    const QString room = from[1];
    const QString targetRoom = to[1];
    if (targetRoom == room || reachable(rooms[from[0]], room).contains(targetRoom))
        return {};
    return QStringLiteral(" includes a header of ") + to[0] + QLatin1Char('/') + targetRoom;
}

} // namespace

TEST(LayersTest, EveryRoomOfTheBuildExistsAndNoRoomReachesItself)
{
    const Rooms rooms = roomsOfTheBuild();
    ASSERT_TRUE(rooms.contains(QStringLiteral("core")));
    ASSERT_TRUE(rooms.contains(QStringLiteral("people")));
    ASSERT_GE(rooms[QStringLiteral("core")].size(), 5);
    for (auto s = rooms.cbegin(); s != rooms.cend(); ++s) {
        EXPECT_GE(levelOf(s.key()), 0) << "subsystem unknown to the layers: " << s.key().toStdString();
        for (auto it = s.value().cbegin(); it != s.value().cend(); ++it) {
            const std::string name = QString(s.key() + QLatin1Char('/') + it.key()).toStdString();
            EXPECT_TRUE(QDir(kSrc + QLatin1Char('/') + s.key() + QLatin1Char('/') + it.key()).exists()) << name;
            EXPECT_FALSE(reachable(s.value(), it.key()).contains(it.key())) << "cycle through " << name;
            for (const QString &d : it.value())
                EXPECT_TRUE(s.value().contains(d)) << name << " uses unknown room " << d.toStdString();
        }
    }
}

TEST(LayersTest, EveryIncludeStaysInItsRoomOrTheRoomsAndFoldersBelowIt)
{
    const Rooms rooms = roomsOfTheBuild();
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([a-z_]+/[^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QHash<QString, int> files;
    QStringList wrong;
    QDirIterator it(kSrc, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kSrc).relativeFilePath(path);
        const QStringList parts = relative.split(QLatin1Char('/'));
        if (levelOf(parts[0]) < 0) {
            wrong << relative + QStringLiteral(": folder unknown to the layers");
            continue;
        }
        if (rooms.contains(parts[0])) {
            if (parts.size() > 2 && !rooms[parts[0]].contains(parts[1])) {
                wrong << relative + QStringLiteral(": room unknown to the build");
                continue;
            }
            // The core has no registration; a module keeps only its registration outside its rooms.
            if (parts.size() == 2 && (parts[0] == QLatin1String("core") || !parts[1].contains(QLatin1String("registration"))))
                wrong << relative + QStringLiteral(": outside every room");
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString why = fault(rooms, relative, m.next().captured(1));
            if (!why.isEmpty())
                wrong << relative + why;
        }
        ++files[parts[0]];
    }
    EXPECT_GE(files.value(QStringLiteral("core")), 100);
    EXPECT_GE(files.value(QStringLiteral("people")), 50);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The rule itself, on includes made up for the purpose: a reach into an undeclared room or
// a higher folder is caught; what the build declares passes.
TEST(LayersTest, TheRuleCatchesAReachIntoAnUndeclaredRoomOrAHigherFolder)
{
    const Rooms rooms = roomsOfTheBuild();
    struct Case { const char *file; const char *include; bool allowed; };
    const Case cases[] = {
        {"people/record/person_record.cpp", "people/search/people_search.h", true},
        {"people/record/person_record.cpp", "people/handover/people_tools.h", true},
        {"people/search/people_search.cpp", "people/record/person_record.h", false},
        {"people/handover/people_tools.cpp", "people/search/people_search.h", false},
        {"people/search/people_search.cpp", "people/people_tools_registration.h", false},
        {"people/people_tools_registration.cpp", "people/visitors/visitor_search.h", true},
        {"people/search/people_search.cpp", "core/nodes/node_classes.h", true},
        {"people/search/people_search.cpp", "sync/update_window.h", true},
        {"people/search/people_search.cpp", "properties/search/property_search.h", false},
        {"core/services/data_module.cpp", "people/search/people_search.h", false},
        {"core/text/text.cpp", "core/forms/form_helpers.h", false},
        {"core/forms/form_helpers.cpp", "core/services/data_module.h", true},
        {"platform/db/query.cpp", "core/services/data_module.h", false},
        {"sync/update_window.cpp", "people/search/people_search.h", false},
        {"app/main.cpp", "people/people_tools_registration.h", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fault(rooms, QString::fromLatin1(c.file), QString::fromLatin1(c.include)).isEmpty(), c.allowed)
            << c.file << " -> " << c.include;
}
