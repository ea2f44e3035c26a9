// Every command in every state, through the assembled program.
//
// The commands are found in the program's own widgets, never listed by
// hand (MatrixCommands.h): the main window's menus and toolbar, the
// explorer's pop-up menus, the chart window's element menu, the buttons
// and menu items of every tool window and of every window in the chart
// area. Unnamed ones are named by caption or place. All but the element
// menu's are found again after each command while the state holds (the
// element menu's when the state is put up), so that a control that shows
// only then (the Run Manager's arrows once its list shows) runs next, in
// the same instance of the state; where it is not there it is given after
// the commands that showed it.
//
// A state is put up through the program's own commands; its commands run
// one after another while it holds (inside the reaction, the check or the
// waiting notice when the state is one). When a command ends the state,
// the program is started again, the state put up again, and the next
// command runs there. Modal questions take their default answer, dialogs
// are cancelled, file dialogs are given a fresh file in the test's folder
// (to save) or a sample's file (to open, so that replacing the work is run
// too), play-out's messages other than the one a state waits at are
// confirmed as they show, and no web browser opens (as where there is
// none). A command that showed a dialog of the program's with a control to
// change is given again next with the first control changed and the change
// confirmed (OK, or the button Enter presses); one that asked for a file to
// open is given again next with a file of the right name that no reader
// takes.
//
// After each command:
//   - it returned within a bound: a command that waits in a loop of its own
//     with nothing to do is answered as a user would (Escape, its windows
//     closed), then what runs is ended, and the pair is a finding; one that
//     never returns to the event loop is named by a watchdog of its own
//     before the test ends;
//   - the work as written passes its readers (MatrixWrittenWork.h);
//   - the mode and the activity agree with what the windows show of them;
//   - no live copy, chart window, play-in recording, open construct, the
//     Condition Form's condition or Chart Trace holds a chart that is not
//     in the work, and nothing still holds an object of the work that the
//     command let go of (WorkObjects: a holder added later is caught too,
//     since it keeps the object alive) but the explorer's clipboard, which
//     holds the chart copied by design;
//   - every view open shows the work as View > Refresh then draws it: each
//     chart window's picture and caption, the Internal Objects Map's
//     picture, and what each window that reads the work afresh lists;
//   - given a file it refuses, a door ended nothing that held the work;
//   - a change confirmed in a dialog changed what the program keeps, or
//     was refused with a word;
//   - a command that was enabled and did nothing said so: it changed
//     something the user sees or put a question, message or dialog, or it
//     chose again what was chosen (a checked item), or the window it opens
//     in design is open already, or it is one of the few commands that have
//     nothing to do in the state by design (a list kept with the test, each
//     with why). A command silent in a state is given again first in a
//     fresh instance of the state before it counts.
// The state as its commands put it up is checked too: the work as written,
// the mode and activity, what holds a chart.
// What fails is a finding, printed (and appended to the file
// KORRIN_MATRIX_FINDINGS names) as it is found: the state, the command,
// the invariant, and what was seen; a problem is blamed on the command that
// brought it, and the next command runs in a fresh instance of the state.
#pragma once

#include "MatrixChecks.h"
#include "MatrixCommands.h"
#include "MatrixWrittenWork.h"
#include "ProgramTestSupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace korrin {
class repLSC;
}

namespace korrin::test {

struct MatrixFinding {
    QString state;
    QString command;
    Invariant invariant = Invariant::Check;
    QString detail;
};

// A finding that work under way elsewhere removes: the state and the
// command are lists of wildcards split by "|" ("*" for any text), each
// matching a whole name.
struct ExpectedFinding {
    const char* state;
    const char* command;
    Invariant invariant;
    const char* why;
};

// A command that has nothing to do in the states the pattern matches, by
// design: silent there, it is no finding. The patterns as above.
struct NoEffect {
    const char* state;
    const char* command;
    const char* why;
};

class CommandMatrix : public ProgramTest {
public:
    // A state the program can be in. `enter` starts from a program with the
    // work open and puts the state up, then calls `inState` while it holds
    // (from within the reaction, check or notice of a nested state) and
    // leaves it afterwards; `holds` says whether the program still is in it.
    struct State {
        QString name;
        std::function<void(const std::function<void()>& inState)> enter;
        std::function<bool()> holds;
        // The commands given there, by the patterns of their names (as in
        // NoEffect); empty: every command found.
        const char* only = nullptr;
    };

    void SetUp() override;
    void TearDown() override;

    // Runs every command in the state; the findings are kept.
    void RunState(const State& state);
    // Fails the test for every finding that the table does not expect, and
    // for every row of the table that no finding of the states run matched
    // (that row must go).
    void CheckFindings(const std::vector<ExpectedFinding>& expected, const QStringList& statesRun);

    // --- Setting states up ---------------------------------------------------

    // The program started anew, with no settings, and a fresh copy of the
    // work opened through File > Open Workspace.
    void RestartWithWork();
    // What every start adds to the work once it is open (nodes the work's
    // files do not keep).
    virtual void WorkOpened() {}
    // Explorer > the first chart > Open Diagram.
    void OpenFirstChart();
    // The commands found in the program as it stands.
    std::vector<MatrixCommand> FindCommands(bool elementMenus = true) const;
    // The tool windows: the commands that, run in design, leave a window
    // open that was not there before, with the window's object name.
    std::vector<std::pair<MatrixCommand, QString>> FindToolWindows();

    // Runs a command as a user gives it (no checks); false when it is not
    // there or disabled.
    bool Give(const MatrixCommand& command);
    bool GiveMenu(const char* name);
    bool GiveButton(const char* key);
    bool GivePopup(const QString& key, const char* item);

    // Arms the next play-out message to call `atMessage` once it shows,
    // from within its wait; every other message is confirmed as it shows.
    void AtNextMessage(std::function<void(QWidget& message)> atMessage);
    // Calls `whenHeld` once `holds` is true, from whatever loop runs then
    // (a reaction, a check), within the bound.
    void WhenItHolds(std::function<bool()> holds, std::function<void()> whenHeld);
    // A change made in putting the state up, not by a command (play-in's
    // recording, a played event, a replay step): once the event loop ran,
    // every view open shows the work as View > Refresh then draws it, the
    // explorer included; each view that does not is a finding of the state
    // and `what`.
    void CheckViewsAfter(const QString& state, const QString& what);

    // The top-level window of that object name, shown; or null.
    static QWidget* ShownWindow(const QString& objectName);
    static QStringList toolWindowsOpen() { return ToolWindowsOpen(); }
    // The work's objects and files, to tell when a command replaced it.
    static QString workIdentity();
    // The prompt service the matrix answers with (queued answers first).
    ScriptedPrompts& Answers();
    // The work's folder of this start.
    QString WorkFolder() const { return m_workFolder; }

    std::vector<MatrixFinding> findings;
    // The commands with nothing to do by design, where they are silent.
    std::vector<NoEffect> noEffect;
    // The work every start opens (a copy of its folder): OvenShop, or what
    // the test made of it.
    QString fixture;
    // The GUI application Open GUI Application is given (a plug-in of the
    // tests' folder).
    QString panelToOpen = QStringLiteral("StateToy.so");
    // The file name of a run recorded on the work, in the work's folder,
    // which Run > Open is given (from the copy of this start).
    QString runFileName;
    QString RunFile() const { return runFileName.isEmpty() ? QString() : QDir(m_workFolder).filePath(runFileName); }

private:
    class Prompts;
    class HangWatch;
    // What a command given did.
    struct Outcome {
        bool said = false;  // a question, message or dialog was put
        bool told = false;  // a question or message was put
        bool acted = false; // something the user sees changed or came forward
        bool substantive = false; // more than the windows' arrangement changed
        bool ended = false; // the program ended
        bool askedFile = false; // it asked for a file to open
        bool showedChangeableDialog = false; // it showed a dialog with a control to change and a button to confirm
        bool chosenAlready = false; // it is a choice that was made already, and stays
        QString changed; // what the dialog's change was, when one was made
        QString refusedFile; // the file it was given to refuse
        QStringList holdersEnded; // given a file to refuse, what of the holders it ended
    };
    struct Silent {
        QString state;
        MatrixCommand command;
        QString selected; // the explorer's chosen node then
        QStringList windows; // the tool windows open then
    };
    // What a command does in design: the tool windows it opens.
    struct DesignEffect {
        QStringList opened;
    };
    DesignEffect designEffect(const MatrixCommand& command, const QString& selected);
    // The command found now, after the commands that showed it where it is
    // not there (those given unchecked).
    std::optional<CommandTarget> prepare(const MatrixCommand& command);
    // Gives the command under the watchdogs and tells what it did.
    Outcome give(const CommandTarget& target, const MatrixCommand& command, const QString& state);
    class MessageWatch;

    void recordWork();
    // The problems the program shows now: the work as written, the mode,
    // what holds a chart that is not in the work.
    std::vector<std::pair<Invariant, QString>> problems();
    void checkAfter(const QString& state, const MatrixCommand& command,
                    const std::vector<std::pair<Invariant, QString>>& before);
    void addFinding(const QString& state, const QString& command, Invariant invariant, const QString& detail);
    // One command in the state, with the checks after it; true when it
    // brought a finding. What it showed to run next is put in `next`.
    bool runOne(const State& state, const MatrixCommand& command, std::vector<MatrixCommand>& next);
    void armWatchdog(const QString& state, const MatrixCommand& command);
    void disarmWatchdog();
    void watchdogFired();
    // Whether the command, silent in the state, has nothing to do there.
    bool hasNoEffect(const QString& state, const MatrixCommand& command) const;
    // Whether the command opens a window in design that was open already.
    bool opensOpenWindow(const MatrixCommand& command, const QString& selected, const QStringList& open);
    // Whether the command, given first in a fresh instance of the state,
    // again does nothing and says nothing.
    bool silentInFreshState(const State& state, const MatrixCommand& command, const QString& selected);
    std::optional<MatrixCommand> windowOpener(const QString& window);
    QString newFolder(const QString& stem);
    bool deep() const;

    struct Stats {
        int commands = 0;
        qint64 beforeMs = 0; // what is noted before a command
        qint64 giveMs = 0;   // the command, with what the program shows before and after
        qint64 checkMs = 0;  // the checks after it
        qint64 findMs = 0;   // the commands found again after it
        qint64 silentMs = 0; // the second look at the silent ones
        int restarts = 0;
        qint64 restartMs = 0;
    } m_stats;
    Prompts* m_prompts = nullptr;
    std::unique_ptr<IPromptService> m_previousPrompts;
    std::unique_ptr<MessageWatch> m_messages;
    std::unique_ptr<HangWatch> m_hangWatch;
    QString m_workFolder;
    int m_folders = 0;
    // The windows shown once the work is open, before any state.
    QSet<QString> m_baseWindows;
    WrittenWork m_written;

    // The run of one command.
    QTimer m_watchdog;
    int m_watchdogStage = 0;
    bool m_inCommand = false;
    bool m_blocked = false;
    QElapsedTimer m_commandClock;
    QString m_waited;
    QString m_givenState;
    QString m_givenCommand;
    QSet<QWidget*> m_windowsBefore;

    // The objects of the work before the command, and what each live copy
    // plays.
    struct HeldObject {
        std::weak_ptr<void> object;
        QString what;
        std::optional<AppItemRef> item;
        QString chart;
        bool event = false;
    };
    std::vector<HeldObject> m_workObjects;
    unsigned long long m_applicationBefore = 0;
    struct CopyChart {
        std::weak_ptr<void> copy;
        std::weak_ptr<void> original;
        QString name;
    };
    std::map<const void*, CopyChart> m_copyCharts;
    // The charts the live copies play, and what was noted of one.
    static std::vector<std::shared_ptr<repLSC>> liveCopyCharts();
    const CopyChart* knownCopy(const repLSC& chart) const;

    // Silent pairs waiting for their second look.
    std::vector<Silent> m_silent;
    std::map<QString, DesignEffect> m_designEffects;
    // The dialogs changed and confirmed at the default depth: once each.
    QSet<QString> m_changedDialogs;
    // The design instance the design effects are taken in, while it stands.
    bool m_baseline = false;
    QString m_baselineWork;
    QStringList m_baselineWindows;
    std::vector<std::pair<MatrixCommand, QString>> m_toolWindows;
    bool m_toolWindowsFound = false;
};

} // namespace korrin::test
