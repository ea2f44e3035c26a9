#include "WorkHolders.h"

#include "IChartSeam.h"

#include "PromptService.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <utility>

namespace korrin {

namespace {

struct Registered {
    std::uint64_t id;
    const WorkHolders::Holder* holder;
    std::unique_ptr<WorkHolders::Holder> owned; // the registration's copy, when it made one
};

// Never destroyed: a holder may end after static destruction began.
std::vector<Registered>& registered()
{
    static auto* holders = new std::vector<Registered>;
    return *holders;
}

std::uint64_t& lastId()
{
    static std::uint64_t id = 0;
    return id;
}

// The holders as they stand, for code that may register or end some.
std::vector<const WorkHolders::Holder*> snapshot()
{
    std::vector<const WorkHolders::Holder*> holders;
    for (const Registered& r : registered())
        holders.push_back(r.holder);
    return holders;
}

WorkHolders::HolderSource& unregisteredSource()
{
    static auto* source = new WorkHolders::HolderSource;
    return *source;
}

// The unregistered holders of now: none without a source.
std::vector<WorkHolders::Holder> unregistered()
{
    const WorkHolders::HolderSource source = unregisteredSource();
    return source ? source() : std::vector<WorkHolders::Holder>();
}

QString refusalOf(const WorkHolders::Holder& holder)
{
    return holder.refusal ? holder.refusal() : QString();
}

void warnHolders(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

// The first holder of `parts` that must be waited for: its text, else empty.
QString firstRefusal(int parts)
{
    // Copies: a refusal's text may be computed by code that registers.
    for (const WorkHolders::Holder* holder : snapshot())
        if (holder->parts & parts)
            if (QString text = refusalOf(*holder); !text.isEmpty())
                return text;
    for (const WorkHolders::Holder& holder : unregistered())
        if (holder.parts & parts)
            if (QString text = refusalOf(holder); !text.isEmpty())
                return text;
    return QString();
}

} // namespace

WorkHolders::Registration::~Registration()
{
    Reset();
}

WorkHolders::Registration::Registration(Registration&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}

WorkHolders::Registration& WorkHolders::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void WorkHolders::Registration::Reset()
{
    const std::uint64_t id = std::exchange(m_id, 0);
    if (id == 0)
        return;
    auto& holders = registered();
    holders.erase(std::remove_if(holders.begin(), holders.end(), [id](const Registered& r) { return r.id == id; }),
                  holders.end());
}

WorkHolders::Registration WorkHolders::Register(Holder holder)
{
    auto owned = std::make_unique<Holder>(std::move(holder));
    const Holder* kept = owned.get();
    const std::uint64_t id = ++lastId();
    registered().push_back({id, kept, std::move(owned)});
    return Registration(id);
}

WorkHolders::Registration WorkHolders::Register(const Holder* holder)
{
    const std::uint64_t id = ++lastId();
    registered().push_back({id, holder, nullptr});
    return Registration(id);
}

std::vector<WorkHolders::Entry> WorkHolders::Current()
{
    std::vector<Entry> entries;
    for (const Holder* holder : snapshot())
        entries.push_back({holder->name, holder->parts, refusalOf(*holder),
                           holder->charts ? holder->charts() : Charts()});
    return entries;
}

void WorkHolders::SetUnregistered(HolderSource source)
{
    unregisteredSource() = std::move(source);
}

std::vector<WorkHolders::Entry> WorkHolders::Unregistered()
{
    std::vector<Entry> entries;
    for (const Holder& holder : unregistered())
        entries.push_back({holder.name, holder.parts, refusalOf(holder), holder.charts ? holder.charts() : Charts()});
    return entries;
}

bool WorkHolders::TakeTypedInput(int parts, QString* stoppedBy)
{
    const auto stopped = [stoppedBy](const QString& name) {
        if (stoppedBy)
            *stoppedBy = name;
        return false;
    };
    // Copies: handing input over may register or end holders.
    for (const Holder* holder : snapshot()) {
        if (!(holder->parts & parts))
            continue;
        const QString name = holder->name;
        if (const std::function<bool()> take = holder->takeInput; take && !take())
            return stopped(name);
    }
    for (const Holder& holder : unregistered())
        if ((holder.parts & parts) && holder.takeInput && !holder.takeInput())
            return stopped(holder.name);
    return true;
}

bool WorkHolders::Refused(int parts)
{
    const QString text = firstRefusal(parts);
    if (text.isEmpty())
        return false;
    warnHolders(text);
    return true;
}

bool WorkHolders::Release(int parts)
{
    if (Refused(parts))
        return false;
    // One holder at a time, the oldest first: ending one may end others
    // (a play mode its dialogs) or register another (a trace's last
    // restart of play-out's state), so the list is read again each time.
    std::vector<std::uint64_t> ended;
    constexpr std::size_t kMostEnds = 1000;
    while (ended.size() < kMostEnds) {
        const auto& holders = registered();
        const auto next = std::find_if(holders.begin(), holders.end(), [&](const Registered& r) {
            return (r.holder->parts & parts) && std::find(ended.begin(), ended.end(), r.id) == ended.end();
        });
        if (next == holders.end())
            break;
        // Something began to run while the others ended: it is waited for.
        if (const QString text = refusalOf(*next->holder); !text.isEmpty()) {
            warnHolders(text);
            return false;
        }
        ended.push_back(next->id);
        // A copy: the end takes the holder's registration out.
        if (const std::function<void()> end = next->holder->end)
            end();
    }
    // Then what nobody registered, as it stands once the registered holders
    // let go (their windows are closed by then).
    for (const Holder& holder : unregistered()) {
        if (!(holder.parts & parts))
            continue;
        if (const QString text = refusalOf(holder); !text.isEmpty()) {
            warnHolders(text);
            return false;
        }
        if (holder.end)
            holder.end();
    }
    QStringList left;
    for (const Registered& r : registered())
        if (r.holder->parts & parts)
            left << r.holder->name;
    for (const Holder& holder : unregistered())
        if (holder.parts & parts)
            left << holder.name;
    if (left.isEmpty())
        return true;
    QString names = left.join(QStringLiteral(", "));
    names[0] = names[0].toUpper();
    warnHolders(QStringLiteral("%1 could not be closed.\r\nClose it and then proceed !").arg(names));
    return false;
}

} // namespace korrin
