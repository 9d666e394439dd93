#include "platform/errors/error_watch.h"

#include <deque>
#include <mutex>

namespace {

struct Noted
{
    std::uint64_t sequence;
    unsigned kind;
    QString message;
};

// The latest errors, enough for a run to name the first one of a piece of work.
constexpr std::size_t kKept = 64;

std::mutex g_mutex;
std::deque<Noted> g_noted;
std::uint64_t g_sequence = 0;

} // namespace

namespace ErrorWatch {

void note(unsigned kind, const QString &message)
{
    const std::lock_guard lock(g_mutex);
    g_noted.push_back({++g_sequence, kind, message});
    if (g_noted.size() > kKept)
        g_noted.pop_front();
}

Mark mark()
{
    const std::lock_guard lock(g_mutex);
    return {g_sequence};
}

std::optional<QString> firstSince(Mark mark, unsigned kinds)
{
    const std::lock_guard lock(g_mutex);
    for (const Noted &n : g_noted)
        if (n.sequence > mark.sequence && (n.kind & kinds) != 0)
            return n.message;
    return std::nullopt;
}

} // namespace ErrorWatch
