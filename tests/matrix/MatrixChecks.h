// What the matrix checks of the program after each command, apart from the
// command itself: what the program shows (to tell whether a command did
// anything), the objects of the work (to tell whether anything still holds
// one the work let go of), the work as written read back by its readers
// (MatrixWrittenWork.h), and the mode and activity against what the windows
// show of them.
#pragma once

#include "core/ItemHolders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korrin {
class repApplication;
}

class QWidget;

namespace korrin::test {

// What a command can break.
enum class Invariant {
    // It did not return within its bound.
    Wait,
    // The work as written does not pass its readers.
    Check,
    // Something holds what is no longer in the work.
    Holder,
    // The mode or the activity and what the windows show of them disagree.
    Mode,
    // It did nothing and said nothing.
    Silent,
    // Given a file it refuses, it ended something that held the work.
    Door,
    // A view open does not show the work as View > Refresh then draws it.
    View,
};
QString InvariantName(Invariant invariant);

// The program as it stands, to tell whether a command did anything.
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
    QStringList holders;    // the windows that may hold the work: by name, and the chart area's by title
    QString arrangement;    // where the chart area's windows stand
    QString marks;          // check marks of the menus and the toolbar
    QString active;         // the active chart-area window
    qint32 time = 0;
    int runEvents = 0;
    int receivedEvents = 0;
    bool recording = false;
    int copies = 0;
    QString status;
    QString playInChart;
    int explorerNodes = 0;
    QString files;          // when the work's files (and the run's) were last written
    QByteArray panel;       // the values the GUI application shows
    QByteArray tools;       // what the tool windows' controls show
    QByteArray charts;      // what the chart windows show, and their editing modes
    const void* clipboard = nullptr; // the chart copied
    QString kept;           // what the program keeps beside the work: the page layout, the statistics
    bool programEnded = false;

    // What differs, in words; empty when nothing does.
    QStringList Differences(const ProgramView& after) const;
    // Whether more than the windows' arrangement and the tool windows'
    // controls differ: the work, the mode, a mark, the run, the copies, the
    // time, a file.
    bool Substantive(const ProgramView& after) const;
    // What of the holders of the work differs: the mode and what runs, the
    // windows open, the live copies, play-in's chart, the run's recording,
    // the work itself.
    QStringList HoldersDiffer(const ProgramView& after) const;
};

// The program as it stands; `runFile` is a run file whose writing counts.
ProgramView TakeView(const QString& runFile);
// What the window's controls show: their texts, ticks, values, choices and
// list rows, and which are on.
QByteArray ControlsDigest(QWidget& window);

// An object of the work that something may hold, and what it is to the
// user.
struct WorkObject {
    std::shared_ptr<void> object;
    QString what;
    // An item of the application: the reference that names it.
    std::optional<AppItemRef> item;
    // A variable: the ID of its chart.
    QString chart;
    // An event of a run.
    bool event = false;
};
// Every object of the work: the specification with its use cases, charts,
// variables, jump starts and default assumptions; the application with
// every item the work's index of item references can name (an object, a
// class or a type; a property or a method; a function library or a
// function); the runs of the Run Manager and the External Manager with
// their events.
std::vector<WorkObject> WorkObjects();
// The references the index reads from the work that the application names
// but that the holder check finds no object for ("LSC Brew: ID2001"):
// none, unless a kind of item was added to the index alone.
QStringList ItemsUnknownToHolderCheck();

// Where the mode and the activity and what the program shows of them
// disagree, each in words.
QStringList ModeFaults();

// The views open that do not show the work as it now stands, each in words
// naming the view: each chart window's picture and caption against what its
// chart's redraw (View > Refresh) then draws, the Internal Objects Map's
// against the map's redraw, and each window that reads the work afresh
// (a tool window) against what it shows once it read the work again, and
// the explorer against the work (ExplorerNotAsTheWork). The views are
// redrawn as they are compared.
QStringList ViewsNotAsRefreshDraws();
// Where the explorer's nodes and the work disagree, each in words: a node of
// an item the work does not hold (but a scenario recording or a high-level
// chart, which may be nodes only), one whose text is not the item's name or
// that stands under another parent than the item's, and an item of the work
// with no node.
QStringList ExplorerNotAsTheWork();

} // namespace korrin::test
