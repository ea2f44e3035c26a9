// The mark of a changed work: what writes the model (a variable, a chart's
// update, a list of application items, a name the views show) says so
// here, and the views are told once the change is over (WorkTie.h, where
// the windows that read the work afresh and the WorkChange of a command
// are). The model needs no widgets: it reaches only this.
#pragma once

namespace korrin {

// The work changed (the model was written): the notice follows once the
// change is over: at the end of the outermost WorkChange that stands, else
// as soon as control is back in the event loop (many marks meanwhile give
// one notice). Cheap: a mark while a notice waits costs a comparison. What
// the windows do as they read the work is no change, and neither is what a
// thread other than the program's own does.
void MarkWorkChanged();

// What the windows' side (WorkTie.cpp) shares with the mark.
namespace work_mark {
// Gives the notice (WorkChanged); none installed, a mark tells nobody.
void SetNotice(void (*notice)());
// How many WorkChange scopes stand.
int& ChangesRunning();
// The windows are reading the work.
bool& Reading();
// A mark asked for a notice not given yet.
bool& NoticeWaits();
} // namespace work_mark

} // namespace korrin
