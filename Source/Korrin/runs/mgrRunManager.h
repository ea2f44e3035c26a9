// The run manager: owns the current run, records into it every event that
// play-out applies while recording is on, replays the run's events into
// play-out one at a time (with the universal charts, or to the monitor of
// traced charts alone), opens the Run Manager window, and turns a run into
// a chart of a use case.
//
// CreateMsgFromEvent is the one builder of played messages from run
// events: replay, events received from a peer, saving a run as a chart and
// the model checker's runs all use it.
//
// A global manager; the run it owns is never replaced: opening a file,
// cleaning and pruning change the same object.
//
// The run belongs to the application it was recorded on (or opened for):
// when another application is loaded the run is closed (the commands that
// load one ask about an unsaved run first), and when the same application
// is loaded again its events are taken to the new objects by the check
// Run > Open makes of a file's events. A replay holds the work and the run
// (WorkHolders) from its first event to its end: a command that replaces
// either ends it first.
#pragma once

#include "core/Singletons.h"
#include "core/WorkHolders.h"

#include <QString>

#include <functional>
#include <memory>

class QDomDocument;

namespace korrin {

class clsRun;
class clsRunEvent;
class repLSC;
class repMessage;
class repUseCase;

// What the manager needs of the Run Manager window.
class IRunManagerWindow {
public:
    virtual ~IRunManagerWindow() = default;
    // The run gained an event by recording: list it and select it.
    virtual void AddRecordedEvent(const clsRunEvent& evnt) = 0;
    // Recording was switched on or off outside the window's own buttons.
    virtual void RecordingChanged(bool recording) = 0;
    virtual void BringToFront() = 0;
    // Saves the run as the window's Save does (its file, else a name the
    // user gives); true when it was written.
    virtual bool SaveCurrentRun() = 0;
    // Hides and destroys the window (the manager forgets it first).
    virtual void Unload() = 0;
    // The file of the run the window shows (opened or saved); empty when
    // it has none.
    virtual QString RunFilePath() const = 0;
    // The replay was ended from outside (the work it played was replaced):
    // the replay position is the start again.
    virtual void ReplayEnded() = 0;
    // The run was closed (another application was loaded): the window
    // shows the empty run and has no current file any more.
    virtual void RunClosed() = 0;
};

// The outcome of the Save Run As LSC dialog.
struct SaveRunChoice {
    bool canceled = true;
    bool inPrechart = false;
    bool antiScenario = false;
    std::shared_ptr<repUseCase> useCase;
};

class mgrRunManager {
public:
    static constexpr int kReleaseOrder = release_order::kRunManager;
    // The number of the replay chart and of the chart the dialog proposes.
    static constexpr int kReplayChart = 998;

    mgrRunManager();
    ~mgrRunManager();
    mgrRunManager(const mgrRunManager&) = delete;
    mgrRunManager& operator=(const mgrRunManager&) = delete;

    bool IsRecording() const { return m_recording; }
    clsRun& Run() { return *m_run; }
    std::shared_ptr<repLSC> PlayedLSC() const { return m_playedLSC; }

    // Refused with a warning while a replay runs (it would record into
    // the run it replays); false then.
    bool StartRecording();
    void StopRecording();

    // A run of events recorded (or rearranged), or whose name or anything
    // else its file holds is not as it was last saved or opened, is work:
    // the questions about unsaved work name it. A run without events is not. Saving, opening a run and the
    // user's No to that question mark it saved: what the run holds then is
    // what it is compared with.
    bool RunUnsaved() const;
    void MarkRunChanged() { m_unsaved = true; }
    void MarkRunSaved();
    // Saves the run through the window (open or not, the window's Save);
    // true when it was written.
    bool SaveRun();
    // The run in the questions about unsaved work: "the run <name>".
    QString RunTitle() const;

    // Why the run cannot be replayed now (play-in records the events the
    // replay would play; something else runs): the warning's text, empty
    // when it can.
    static QString ReplayRefusal();
    // Held while a replay plays its steps: the work state counts a replay
    // waiting, and the replay ends early when Stop or Exit asks.
    class ReplayScope {
    public:
        ReplayScope();
        ~ReplayScope();
        ReplayScope(const ReplayScope&) = delete;
        ReplayScope& operator=(const ReplayScope&) = delete;
        // Stop or Exit asked the running work to end.
        static bool Ending();

    private:
        struct Held;
        std::unique_ptr<Held> m_held;
    };
    // The events a replay skips are told in one warning at its end, rather
    // than one box each: held by whoever plays several events in a row.
    class SkipReport {
    public:
        SkipReport();
        ~SkipReport();
        SkipReport(const SkipReport&) = delete;
        SkipReport& operator=(const SkipReport&) = delete;
    };
    // Appends an event for a message play-out has just applied (kind 1
    // send, 2 receive). A full run refuses it with a warning and recording
    // stops; the run stays as it was. An event holding a character a run
    // file cannot hold is refused with a warning that names it.
    void RecordEvent(const repMessage& msg, int evntKind);
    // What the step hands on after each applied event: recorded while
    // recording is on.
    void EventApplied(const repMessage& msg, int evntKind);

    // Replaces the run by the one in a parsed run file. When the run holds
    // events it first asks whether to override it. Returns true when the
    // run was replaced; false after No (error empty) or for a document
    // that is not a valid run (error set, run unchanged).
    bool LoadRunFromXML(const QDomDocument& doc, QString* error = nullptr);

    // Takes the run's events to the loaded application's objects (the run
    // may have been recorded or opened before another application was
    // loaded); a warning text for the user when an event names an object,
    // property or method it lacks ("The run cannot be <what>: ..."), the run
    // unchanged. Empty when the run can be played.
    QString RebindRun(const QString& what);
    // An application (or an extension of it) was loaded: a run of another
    // application is closed, one of this application is taken to its
    // objects as a run file's events are checked (an event that names what
    // the application lacks keeps the run from being played, as before).
    // The external link's received run is checked the same way
    // (mgrExternalEventMgr::ApplicationChanged).
    //
    // An event whose object or member the application holds under another
    // number now (what it meant, as the run file records it) follows it
    // there: one warning names the run and each item that followed, and
    // the run counts as changed until it is saved.
    void ApplicationChanged();
    // The warning's text of a held run whose events followed their items:
    // `run` names it ("The run Night").
    static QString FollowedText(const QString& run, const QStringList& moved);
    // What the loaded application is known by: the description file it was
    // read from (empty without a GUI application).
    static QString ApplicationKey();

    // A fresh replay chart, then play-out restarted from scratch.
    void InitExecution();
    // Drops the replay chart with its variables; clears the application.
    // In design the engine's execution ends too, with its live copies.
    void EndExecution();
    // Plays the run's event at `index` (1-based). An event whose objects
    // the loaded application lacks, or whose message cannot be built, is
    // skipped with a warning; returns false then, and for an index past
    // the run.
    bool InjectEvent(int index, bool manual, bool applyUnivLSCs);
    // Builds the event's message at the chart's cursor and adds it; null
    // (chart as it was, apart from instances already added) when it cannot
    // be built.
    static std::shared_ptr<repMessage> CreateMsgFromEvent(const clsRunEvent& evnt, repLSC& lsc);
    // Why the event can never become a message (an event of a label
    // message names neither a property nor a method); empty when it can.
    static QString WhyNoMessage(const clsRunEvent& evnt);

    // Opens the Run Manager window, or brings the open one to the front.
    void ShowRunManager();
    // The window ended through Run > Exit (or was destroyed).
    void WindowFinished(IRunManagerWindow* window);
    IRunManagerWindow* Window() const { return m_window; }
    // The open run's file: the one the window shows; empty without one.
    QString RunFile() const { return m_window ? m_window->RunFilePath() : QString(); }

    // Save as LSC...: the run's send events become a new chart of a use
    // case, optionally with an anti-scenario; refused with a warning when
    // an event names an object the loaded application lacks. When the chart
    // cannot hold every send event (its lifelines, its elements), one
    // question says how many would be left out and why before anything is
    // made; No makes nothing. A closing warning names the chart made
    // when events were left out, and each event that could not become a
    // message with the reason.
    void SaveRunAsLSC();
    // Appends the hot condition "FALSE" over every instance except the
    // User and the Env at the end of the chart.
    static void CreateAntiScenario(repLSC& lsc);

    // The window, made when the user opens it (none: nothing opens).
    using WindowFactory = std::function<IRunManagerWindow*(mgrRunManager& manager)>;
    static void SetWindowFactory(WindowFactory factory);
    // The monitor of traced charts, for a replay without the universal
    // charts: message, its kind, step mode, whether the application shows
    // it. None: nothing watches.
    using Monitor = std::function<void(const repMessage& msg, int evntKind, const bool& manual, bool reflect)>;
    static void SetMonitor(Monitor monitor);
    // The Save Run As LSC dialog: given the proposed chart, it sets its
    // name and mode and answers the choices. None: cancelled.
    using SaveDialog = std::function<SaveRunChoice(repLSC& lsc)>;
    static void SetSaveDialog(SaveDialog dialog);
    // Adds the chart to the use case with its node in the explorer and
    // opens it as the current chart; false when the use case refused it.
    using ChartPlacer = std::function<bool(const std::shared_ptr<repUseCase>& useCase,
                                           const std::shared_ptr<repLSC>& lsc)>;
    static void SetChartPlacer(ChartPlacer placer);
    // The number the placer gives the next chart, which the dialog shows
    // with its ID and name; below 1 when it would give none. None: the
    // replay chart's number is shown.
    using ChartNumberer = std::function<int()>;
    static void SetChartNumberer(ChartNumberer numberer);

    // Makes the replay chart findable by the symbol table ("(p)").
    static void InstallChartSource();
    // The run joins the holders of references to application items
    // (core/ItemHolders.h): its events as the run file writes them, and the
    // run file open in the Run Manager (`runFile` answers its path) as it
    // stands on disk, unless the run writes it as it is. Its users ("Run
    // <name>", "Run <name> in its file") refuse deletes.
    static void JoinItemHolders(std::function<QString()> runFile);
    static void LeaveItemHolders();

private:
    void dropPlayedLSC();
    void createPlayedLSC();

    std::unique_ptr<clsRun> m_run;
    bool m_recording = false;
    bool m_unsaved = false;
    // The run file's text as the run was last saved, opened or closed.
    QString m_savedText;
    std::shared_ptr<repLSC> m_playedLSC;
    IRunManagerWindow* m_window = nullptr;
    // The application the run's events were recorded on or read for.
    QString m_runApplication;
    // The replay's hold on the work, while the replay chart exists.
    WorkHolders::Registration m_replayHolder;
};

} // namespace korrin
