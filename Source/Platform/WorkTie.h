// What a window says of the open work. By default a window of the program
// ends with the work: the routine that replaces or closes the work closes
// it as its close box does (its Close or Cancel), so that nothing the user
// sees refers to a work that is gone. A window that does not depend on the
// work (the user guide, About, a message box) or that follows the work
// (it reads the work afresh whenever the work changes) says so once, when
// it is made. Nothing else is registered: a window added later ends with
// the work as it is.
//
// A window that stays over a change of the work says how it reads the work
// afresh (FollowWork, or ReadsWorkAfresh for one that ends with a
// replaced work but stays over a change within it). The notice comes from
// the change: what changes the work marks it changed (MarkWorkChanged: the
// model's own changes, every modal dialog), and the mark gives one notice
// (WorkChanged) once control is back in the event loop, however the change
// came (a command, play-in's recording, play-out, a replay step, a received
// event, the clock). A command stands a WorkChange, which gathers its many
// changes into the one notice at its end. Each window that lives then reads
// the work again, as View > Refresh has the current chart and the map draw
// it, and pays only for what changed: what it shows is compared with what it
// would show, and only a difference is drawn again. Nothing lists the
// windows: a window added later that says how it reads the work takes the
// notice as it is.
#pragma once

#include "WorkMark.h"

#include <functional>

class QWidget;

namespace korrin {

enum class WorkTie {
    EndsWithWork, // the default
    Independent,  // shows nothing of the work
    FollowsWork,  // reads the work afresh when it changes
};

void SetWorkTie(QWidget& window, WorkTie tie);
WorkTie WorkTieOf(const QWidget& window);

// The window follows the work, and reads it afresh by `readAfresh` (it
// draws, or lists, the work as it now is).
void FollowWork(QWidget& window, std::function<void()> readAfresh);
// The window reads the work afresh by `readAfresh` on every notice, its tie
// unchanged. Kept with the window: it goes when the window goes.
void ReadsWorkAfresh(QWidget& window, std::function<void()> readAfresh);
// Has the window read the work afresh as a notice would; false when it
// says nothing of how it does.
bool ReadWorkAfresh(QWidget& window);

// The application model or the work changed: every window that lives and
// says how it reads the work reads it afresh now, in the order they said
// so. A notice given while a command that changes the work runs (a
// WorkChange stands) is given once, when the outermost one ends.
void WorkChanged();

// Stands while a command that changes the application model or the work
// runs: its end gives the notice (once for the outermost of nested ones,
// whatever way the command ends).
class WorkChange {
public:
    WorkChange();
    ~WorkChange();
    WorkChange(const WorkChange&) = delete;
    WorkChange& operator=(const WorkChange&) = delete;
};

} // namespace korrin
