// Every command in every state, through the assembled program.
//
// The commands are found in the program's own widgets, never listed by
// hand: every item of the main window's menus (the Window menu's list of
// windows included) and every button of its toolbar (the clock's tick
// button too), every item of the explorer's pop-up menu of each kind of node
// the tree shows, and every button and menu item of the tool windows the
// state opened (the Run Manager's, Chart Trace's, a Jump Start window's
// ...). A command added to any of them is run without a change here.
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
// none).
//
// After each command:
//   - it returned within a bound: a command that waits in a loop of its own
//     with nothing to do is answered as a user would (Escape, its windows
//     closed), then what runs is ended, and the pair is a finding;
//   - the loader's check passes on the specification as Save writes it
//     (and, with no live copy's variables in the symbol table, on the one in
//     memory);
//   - no live copy, chart window, play-in recording, open construct, the
//     Condition Form's condition or Chart Trace holds a chart that is not
//     in the work, and nothing still holds an object of the work that the
//     command let go of (a chart, a jump start, a default assumption, the
//     specification, the application: a holder added later is caught too,
//     since it keeps the object alive) but the explorer's clipboard, which
//     holds the chart copied by design;
//   - a command that was enabled and did nothing said so: it changed
//     something the user sees or put a question, message or dialog, or it
//     does nothing more than arrange windows in design either, or the
//     window it opens there is open already (a command silent in a state
//     is given again first in a fresh instance of the state, and in design
//     with the same explorer node chosen, before it counts).
// What fails is a finding: the state, the command, the invariant, and what
// was seen; a problem is blamed on the command that brought it, and the
// next command runs in a fresh instance of the state.
#pragma once

#include "ProgramTestSupport.h"

#include <QAction>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QAbstractButton;

namespace korrin {
class repLSC;
}

namespace korrin::test {

// A command a user can give, as found in the widgets.
struct MatrixCommand {
    enum class Kind { Menu, Toolbar, Popup, WindowButton };
    Kind kind = Kind::Menu;
    // The menu's object name (a menu item), "toolbar", the pop-up menu's
    // object name, or the tool window's object name.
    QString holder;
    // The action's or button's object name; an unnamed menu item (the
    // Window menu's list) is named by its caption.
    QString name;
    // The pop-up menu's code (the kind of node it is for).
    int code = 0;

    QString Id() const { return holder + QLatin1Char(' ') + name; }
};

// What a command can break.
enum class Invariant { Wait, Check, Holder, Silent };
QString InvariantName(Invariant invariant);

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

// The program in a state and what it shows, to tell whether a command did
// anything.
struct ProgramView {
    int mode = 0;
    int activity = 0;
    // What runs was asked to end: it ends once the stack has unwound.
    bool ending = false;
    bool manual = false;
    const void* specification = nullptr;
    const void* application = nullptr;
    QByteArray work;        // the specification, the extension and the workspace as written
    QStringList windows;    // visible windows (top-level and in the chart area)
    QString marks;          // check marks of the menus and the toolbar
    QString active;         // the active chart-area window
    qint32 time = 0;
    int runEvents = 0;
    bool recording = false;
    int copies = 0;
    QString status;
    QString playInChart;
    int explorerNodes = 0;
    QString files;          // when the work's files (and the run's) were last written
    QByteArray panel;       // the values the GUI application shows
    bool programEnded = false;

    // What differs, in words; empty when nothing does.
    QStringList Differences(const ProgramView& after) const;
    // Whether more than the windows' arrangement differs: the work, the
    // mode, a mark, the run, the copies, the time, a file.
    bool Substantive(const ProgramView& after) const;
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
    };

    void SetUp() override;
    void TearDown() override;

    // Runs every command in the state; the findings are kept.
    void RunState(const State& state);
    // Fails the test for every finding that the table does not expect, and
    // for every row of the table that no finding of the states run matched
    // (that row must go).
    void CheckFindings(const std::vector<ExpectedFinding>& expected, const QStringList& statesRun);
    // The findings in the file KORRIN_MATRIX_FINDINGS names, appended.
    void WriteFindings() const;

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
    std::vector<MatrixCommand> FindCommands() const;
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

    // The top-level window of that object name, shown; or null.
    static QWidget* ShownWindow(const QString& objectName);
    // The tool windows open (top level, and in the chart area but chart
    // windows), by name.
    static QStringList toolWindowsOpen();
    // The work's objects and files, to tell when a command replaced it.
    static QString workIdentity();
    // The prompt service the matrix answers with (queued answers first).
    ScriptedPrompts& Answers();
    // The work's folder of this start.
    QString WorkFolder() const { return m_workFolder; }

    std::vector<MatrixFinding> findings;
    // The work every start opens (a copy of its folder): OvenShop, or what
    // the test made of it.
    QString fixture;
    // The file name of a run recorded on the work, in the work's folder,
    // which Run > Open is given (from the copy of this start).
    QString runFileName;
    QString RunFile() const { return runFileName.isEmpty() ? QString() : QDir(m_workFolder).filePath(runFileName); }

    // A command as found in the program now: its action or button.
    struct Target {
        QPointer<QAction> action;
        QPointer<QAbstractButton> button;
        bool enabled = false;
    };

private:
    class Prompts;
    // What a command given did.
    struct Outcome {
        bool said = false;  // a question, message or dialog was put
        bool acted = false; // something the user sees changed or came forward
        bool substantive = false; // more than the windows' arrangement changed
        bool ended = false; // the program ended
    };
    struct Silent {
        QString state;
        MatrixCommand command;
        QString selected; // the explorer's chosen node then
        QStringList windows; // the tool windows open then
    };
    // What a command does in design: whether anything, and the tool
    // windows it opens.
    struct DesignEffect {
        bool acts = false;
        QStringList opened;
    };
    DesignEffect designEffect(const MatrixCommand& command, const QString& selected);
    // Gives the command under the watchdog and tells what it did.
    Outcome give(const Target& target);
    class MessageWatch;

    ProgramView view() const;
    void recordWork();
    // The problems the program shows now: the loader's check and what holds
    // a chart that is not in the work.
    std::vector<std::pair<Invariant, QString>> problems();
    void checkAfter(const QString& state, const MatrixCommand& command,
                    const std::vector<std::pair<Invariant, QString>>& before);
    void addFinding(const QString& state, const MatrixCommand& command, Invariant invariant, const QString& detail);
    // One command in the state, with the checks after it; true when it
    // brought a finding.
    bool runOne(const State& state, const MatrixCommand& command);
    void armWatchdog();
    void disarmWatchdog();
    void watchdogFired();
    // Whether the command does something in design that it left undone
    // here (its effect there is taken once and remembered).
    bool actsInDesign(const MatrixCommand& command, const QString& selected, const QStringList& open);
    // Whether the command, given first in a fresh instance of the state,
    // again does nothing and says nothing.
    bool silentInFreshState(const State& state, const MatrixCommand& command, const QString& selected);
    std::optional<MatrixCommand> windowOpener(const QString& window);
    QString newFolder(const QString& stem);

    struct Stats {
        int commands = 0;
        qint64 checkMs = 0;
        int restarts = 0;
        qint64 restartMs = 0;
    } m_stats;
    Prompts* m_prompts = nullptr;
    std::unique_ptr<IPromptService> m_previousPrompts;
    std::unique_ptr<MessageWatch> m_messages;
    QString m_workFolder;
    int m_folders = 0;
    // The windows shown once the work is open, before any state.
    QSet<QString> m_baseWindows;

    // The run of one command.
    QTimer m_watchdog;
    int m_watchdogStage = 0;
    bool m_inCommand = false;
    bool m_blocked = false;
    QElapsedTimer m_commandClock;
    QString m_waited;
    QSet<QWidget*> m_windowsBefore;

    // The objects of the work before the command (charts, the
    // specification, the application, jump starts, assumptions), and what
    // each live copy plays.
    std::vector<std::pair<std::weak_ptr<void>, QString>> m_workObjects;
    struct CopyChart {
        std::weak_ptr<void> copy;
        std::weak_ptr<void> original;
        QString name;
    };
    std::map<const void*, CopyChart> m_copyCharts;
    // The charts the live copies play, and what was noted of one.
    static std::vector<std::shared_ptr<repLSC>> liveCopyCharts();
    const CopyChart* knownCopy(const repLSC& chart) const;

    // Silent pairs waiting for design's answer.
    std::vector<Silent> m_silent;
    std::map<QString, DesignEffect> m_actsInDesign;
    // The design instance the design effects are taken in, while it stands.
    bool m_baseline = false;
    QString m_baselineWork;
    QStringList m_baselineWindows;
    std::vector<std::pair<MatrixCommand, QString>> m_toolWindows;
    bool m_toolWindowsFound = false;
};

} // namespace korrin::test
