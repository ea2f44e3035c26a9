/*
 * Tracks the running work in three counters and a message flag, and derives the current activity
 * from them and the play mode. Each kind of running work, and each play mode but idle, is also
 * registered with WorkHolders while it lasts. RequestEnd only sets flags and calls the closers;
 * the work itself ends as its scopes unwind. Scopes and the message flag both finish in
 * leftRunning, which clears the end request and runs the postponed actions once nothing runs.
 */
#include "mgrEnvironmentMgr.h"

#include "IChartSeam.h"
#include "core/grpConstants.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin {

namespace {

mgrEnvironmentMgr::CurrentChartSource& currentChartSource()
{
    // Static to the function, not a member, so a source can be installed before any manager
    // exists.
    static mgrEnvironmentMgr::CurrentChartSource source;
    return source;
}

std::shared_ptr<IChartSeam> currentChart()
{
    const auto& source = currentChartSource();
    return source ? source() : nullptr;
}

mgrEnvironmentMgr::PlayModeStopper& playModeStopper()
{
    static mgrEnvironmentMgr::PlayModeStopper stopper;
    return stopper;
}

// What runs holds the whole work: a command waits for it, told what it is
// (the foremost of what runs). One holder of each kind, registered for as
// long as it runs, without a copy: a reaction registers once a user event.
const WorkHolders::Holder* runningHolder(mgrEnvironmentMgr::Activity activity)
{
    // Read when asked, not when registered: if a check runs inside a replay, the replay's holder
    // also answers with the check's text.
    const auto refusal = [] {
        const mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
        return environment.Running() ? mgrEnvironmentMgr::RunningText(environment.CurrentActivity()) : QString();
    };
    using Activity = mgrEnvironmentMgr::Activity;
    static const WorkHolders::Holder replay{QStringLiteral("a replay"), WorkHolders::kEverything, refusal, {}, {}};
    static const WorkHolders::Holder check{QStringLiteral("a model check"), WorkHolders::kEverything, refusal, {}, {}};
    static const WorkHolders::Holder reaction{QStringLiteral("a reaction"), WorkHolders::kEverything, refusal, {}, {}};
    static const WorkHolders::Holder message{QStringLiteral("a play-out message"), WorkHolders::kEverything, refusal,
                                             {}, {}};
    switch (activity) {
    case Activity::ReplayWaiting:
        return &replay;
    case Activity::CheckRunning:
        return &check;
    case Activity::ReactionRunning:
        return &reaction;
    default:
        return &message;
    }
}

} // namespace

void mgrEnvironmentMgr::SetCurrentChartSource(CurrentChartSource source)
{
    currentChartSource() = std::move(source);
}

void mgrEnvironmentMgr::SetPlayModeStopper(PlayModeStopper stopper)
{
    playModeStopper() = std::move(stopper);
}

void mgrEnvironmentMgr::SetPlayMode(qint32 mode)
{
    const bool changed = mode != m_playMode;
    m_playMode = mode;
    // Setting the same mode again keeps the existing registration. In idle there is no holder, so
    // the block runs each time but registers nothing.
    if (changed || !m_modeHolder) {
        m_modeHolder.Reset();
        if (mode == kPlayIn || mode == kPlayOut)
            m_modeHolder = WorkHolders::Register(
                {mode == kPlayIn ? QStringLiteral("play-in") : QStringLiteral("play-out"), WorkHolders::kWork, {},
                 [this] {
                     // The stopper may already have set the mode to idle. The test after it covers
                     // a stopper that did not, or none installed.
                     if (const PlayModeStopper stop = playModeStopper())
                         stop();
                     if (m_playMode != kIdle)
                         SetPlayMode(kIdle);
                 },
                 [mode] {
                     // Asked for at call time, so play-in names the chart that is current then;
                     // play-out gives an empty list.
                     WorkHolders::Charts charts;
                     if (mode == kPlayIn)
                         if (std::shared_ptr<IChartSeam> lsc = currentChart())
                             charts.push_back(std::move(lsc));
                     return charts;
                 }});
    }
    if (const std::shared_ptr<IChartSeam> lsc = currentChart())
        lsc->NotifyLSCUpdated();
}

mgrEnvironmentMgr::Activity mgrEnvironmentMgr::CurrentActivity() const
{
    // The order of the tests decides which activity is foremost, not the enum's values: a check
    // precedes a reaction although its value is lower. Running compares with ReplayWaiting, so
    // every activity that counts as running must stay at or after it in the enum.
    if (m_showingMessage)
        return Activity::NoticeWaiting;
    if (m_checks > 0)
        return Activity::CheckRunning;
    if (m_reactions > 0)
        return Activity::ReactionRunning;
    if (m_replays > 0)
        return Activity::ReplayWaiting;
    switch (m_playMode) {
    case kPlayIn:
        return Activity::PlayIn;
    case kPlayOut:
        return Activity::PlayOut;
    default:
        return Activity::Design;
    }
}

QString mgrEnvironmentMgr::RunningText(Activity activity)
{
    switch (activity) {
    case Activity::NoticeWaiting:
        return QStringLiteral("A message is being shown.\r\nConfirm the message and then proceed !");
    case Activity::CheckRunning:
        return QStringLiteral("A model check is running ...\r\nWait for its answer, or press Stop to cancel it, and "
                              "then proceed !");
    case Activity::ReactionRunning:
        return QStringLiteral("The system is reacting ...\r\nWait for the reaction to end, or press Stop, and then "
                              "proceed !");
    case Activity::ReplayWaiting:
        return QStringLiteral("A run is being replayed ...\r\nLet the replay end, or press Stop, and then proceed !");
    case Activity::PlayIn:
        return QStringLiteral("Play-in is recording ...\r\nStop play-in and then proceed !");
    case Activity::PlayOut:
    case Activity::Design:
        break;
    }
    return QString();
}

bool mgrEnvironmentMgr::RefuseWhileRunning() const
{
    if (!Running())
        return false;
    Prompts::Warning(RunningText(CurrentActivity()), QCoreApplication::applicationName());
    return true;
}

mgrEnvironmentMgr::RunningScope::RunningScope(mgrEnvironmentMgr& environment, Activity activity)
    : m_environment(environment),
      m_count(activity == Activity::ReplayWaiting     ? &environment.m_replays
              : activity == Activity::CheckRunning    ? &environment.m_checks
              : activity == Activity::ReactionRunning ? &environment.m_reactions
                                                      : nullptr)
{
    // For an activity without a counter the scope neither counts nor registers.
    if (!m_count)
        return;
    ++*m_count;
    m_holder = WorkHolders::Register(runningHolder(activity));
}

mgrEnvironmentMgr::RunningScope::~RunningScope()
{
    // The registration and the count both go before leftRunning. Left to the member's own
    // destruction, the holder would outlast this body and still hold the work while the idle
    // actions run.
    m_holder.Reset();
    if (m_count)
        --*m_count;
    m_environment.leftRunning();
}

void mgrEnvironmentMgr::SetShowingMessage(bool v)
{
    m_showingMessage = v;
    // The message state is a flag, not a count: a second true adds no registration, and one false
    // ends it.
    if (v && !m_messageHolder)
        m_messageHolder = WorkHolders::Register(runningHolder(Activity::NoticeWaiting));
    else if (!v)
        m_messageHolder.Reset();
    if (!v)
        leftRunning();
}

void mgrEnvironmentMgr::RequestEnd(bool closing)
{
    if (!Running())
        return;
    // Set before the closers run, so that work resuming in their event loop already sees Ending. A
    // plain Stop after an Exit leaves m_closing set.
    m_ending = true;
    m_closing = m_closing || closing;
    // The closers may run the event loop: each is taken before it runs.
    // The message closer closes whatever waits (an outer message too,
    // after an inner one ended).
    if (const Closer close = m_messageCloser)
        close();
    // Tested only after the message closer returned, since the check may have ended meanwhile.
    if (m_checks > 0)
        if (const Closer cancel = m_checkCloser)
            cancel();
}

void mgrEnvironmentMgr::WhenIdle(std::function<void()> action)
{
    if (!action)
        return;
    if (!Running()) {
        action();
        return;
    }
    m_whenIdle.push_back(std::move(action));
}

void mgrEnvironmentMgr::leftRunning()
{
    // With two nested replays the inner scope leaves the count at 1, so nothing happens until the
    // outer one ends.
    if (Running())
        return;
    m_ending = false;
    m_closing = false;
    // The queue is emptied before the first action runs. An action may call WhenIdle, or start and
    // finish work and so come back here; looping over the member would then run actions twice or
    // break the iteration.
    std::vector<std::function<void()>> actions = std::move(m_whenIdle);
    m_whenIdle.clear();
    for (const auto& action : actions)
        action();
}

quint32 mgrEnvironmentMgr::CurrentAreaColor() const
{
    switch (m_playMode) {
    case kPlayIn: {
        const std::shared_ptr<IChartSeam> lsc = currentChart();
        if (lsc && lsc->CursorIsForbidden())
            return grpConstants::ForbiddenAreaColor();
        return grpConstants::PlayInAreaColor();
    }
    case kPlayOut:
        return grpConstants::PlayOutAreaColor();
    default:
        return grpConstants::IdleAreaColor();
    }
}

} // namespace korrin
