// The state of the current work that many subsystems consult: play mode,
// the sub-modes during which clicks go to a dialog, the temperature and
// symbolic flag of new chart elements, whether locations are drawn, the
// chart clipboard, and the board colour of the current mode. It decides
// nothing by itself; other parts set and read its fields.
//
// It also holds what the program is doing (Activity): besides the play
// mode, whether a replay, a model check or a reaction is under way or a
// play-out message waits for the user. Those run further up the stack, in
// a local event loop; a command that would start, stop or replace
// something asks RefuseWhileRunning first, which names what runs. Stop
// and Exit are never refused: they ask for the running work to end
// (RequestEnd), and what runs ends at its next look (Ending) and closes
// its waiting message through the closers installed for it.
//
// What runs, and the play mode, hold the work (WorkHolders): a command
// that replaces the work is refused while something runs, naming it, and
// ends the play mode (through the stopper start-up installs) before the
// work changes.
#pragma once

#include "core/Singletons.h"
#include "core/WorkHolders.h"
#include "core/clsClipBoard.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IChartSeam;

// A colour as a 32-bit value with red in the lowest byte, then green, then
// blue.
constexpr quint32 RGBColor(int red, int green, int blue)
{
    return static_cast<quint32>(red & 0xFF) | (static_cast<quint32>(green & 0xFF) << 8)
        | (static_cast<quint32>(blue & 0xFF) << 16);
}

class mgrEnvironmentMgr {
public:
    static constexpr int kReleaseOrder = release_order::kEnvironmentMgr;

    enum PlayModes { kIdle = 0, kPlayIn = 1, kPlayOut = 2 };

    // What the program is doing, the foremost first when several hold: a
    // message waits, a check runs, a reaction runs, a replay waits, else
    // the play mode.
    enum class Activity { Design, PlayIn, PlayOut, ReplayWaiting, CheckRunning, ReactionRunning, NoticeWaiting };
    Activity CurrentActivity() const;
    // A replay, a check, a reaction or a waiting message is under way.
    bool Running() const { return CurrentActivity() >= Activity::ReplayWaiting; }
    // What a refused command says for the activity (none for design and
    // play-out, which refuse nothing by themselves).
    static QString RunningText(Activity activity);
    // While something runs: warns with its text and returns true.
    bool RefuseWhileRunning() const;

    // Held while the work of its kind runs (ReplayWaiting, CheckRunning,
    // ReactionRunning); nested scopes count.
    class RunningScope {
    public:
        RunningScope(mgrEnvironmentMgr& environment, Activity activity);
        ~RunningScope();
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        mgrEnvironmentMgr& m_environment;
        int* m_count; // the count of the activity held; null for another
        WorkHolders::Registration m_holder;
    };

    // A replay plays its steps.
    bool Replaying() const { return m_replays > 0; }

    // Stop and Exit: the running work is asked to end. The waiting message
    // closes and a running check is cancelled (their closers), and Ending
    // holds until nothing runs any more; then the idle actions run once.
    // Closing holds as long when the end is asked for because the program
    // closes (Exit), so that what ends can say so.
    void RequestEnd(bool closing = false);
    bool Ending() const { return m_ending; }
    bool Closing() const { return m_ending && m_closing; }
    // What closes the waiting messages (installed by play-out when it shows
    // one; it does nothing when none waits) and what cancels the running
    // check (installed for as long as it runs).
    using Closer = std::function<void()>;
    void SetMessageCloser(Closer closer) { m_messageCloser = std::move(closer); }
    void SetCheckCloser(Closer closer) { m_checkCloser = std::move(closer); }
    // Runs `action` once nothing runs any more (at once when nothing does).
    void WhenIdle(std::function<void()> action);

    void SetTemp(qint32 temperature) { m_temp = temperature; }
    qint32 GetTemp() const { return m_temp; }

    bool SymbolicMode() const { return m_symbolicMode; }
    void SetSymbolicMode(bool v) { m_symbolicMode = v; }
    bool ShowLocations() const { return m_showLocations; }
    void SetShowLocations(bool v) { m_showLocations = v; }

    // Created with the manager and never replaced.
    clsClipBoard& ClipBoard() { return m_clipBoard; }

    qint32 PlayMode() const { return m_playMode; }
    // Stores the mode and asks play-in's current chart, if any, to redraw in
    // the new mode.
    void SetPlayMode(qint32 mode);
    // Ends play-in or play-out as the user's Stop does, when a command
    // replaces the work the mode plays; start-up installs it. Without it
    // the mode is set back to design.
    using PlayModeStopper = std::function<void()>;
    static void SetPlayModeStopper(PlayModeStopper stopper);

    // Where play-in's current chart is found: the recorder installs it when
    // it is made and removes it when it goes, so the work state needs
    // nothing of play-in itself. Without it there is no current chart.
    using CurrentChartSource = std::function<std::shared_ptr<IChartSeam>()>;
    static void SetCurrentChartSource(CurrentChartSource source);

    bool ShowingMessage() const { return m_showingMessage; }
    void SetShowingMessage(bool v);
    bool AssignmentMode() const { return m_assignmentMode; }
    void SetAssignmentMode(bool v) { m_assignmentMode = v; }
    bool MethodCallMode() const { return m_methodCallMode; }
    void SetMethodCallMode(bool v) { m_methodCallMode = v; }
    bool InitConfMode() const { return m_initConfMode; }
    void SetInitConfMode(bool v) { m_initConfMode = v; }

    // The board colour of the current mode, computed at every call from the
    // option AreaColorIntensity: white when idle, a green tint in play-in
    // (red while the current chart's cursor stands in the forbidden area), a
    // blue tint in play-out. Channels are kept within 0..255 whatever the
    // intensity. In play-in with no current chart the colour is the green
    // tint.
    quint32 CurrentAreaColor() const;

private:
    qint32 m_temp = 1;
    bool m_symbolicMode = false;
    bool m_showLocations = false;
    clsClipBoard m_clipBoard;
    qint32 m_playMode = kIdle;
    bool m_showingMessage = false;
    bool m_assignmentMode = false;
    bool m_methodCallMode = false;
    bool m_initConfMode = false;
    int m_replays = 0;
    int m_checks = 0;
    int m_reactions = 0;
    bool m_ending = false;
    bool m_closing = false;
    Closer m_messageCloser;
    Closer m_checkCloser;
    std::vector<std::function<void()>> m_whenIdle;
    WorkHolders::Registration m_modeHolder;
    WorkHolders::Registration m_messageHolder;

    void leftRunning();
};

} // namespace korrin
