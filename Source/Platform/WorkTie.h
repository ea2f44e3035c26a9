// What a window says of the open work. By default a window of the program
// ends with the work: the routine that replaces or closes the work closes
// it as its close box does (its Close or Cancel), so that nothing the user
// sees refers to a work that is gone. A window that does not depend on the
// work (the user guide, About, a message box) or that follows the work
// (it reads the work afresh whenever the work changes) says so once, when
// it is made. Nothing else is registered: a window added later ends with
// the work as it is.
#pragma once

class QWidget;

namespace korrin {

enum class WorkTie {
    EndsWithWork, // the default
    Independent,  // shows nothing of the work
    FollowsWork,  // reads the work afresh when it changes
};

void SetWorkTie(QWidget& window, WorkTie tie);
WorkTie WorkTieOf(const QWidget& window);

} // namespace korrin
