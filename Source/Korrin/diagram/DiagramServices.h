// The program's services a chart drawer, its renderers and its window read
// while they draw and edit: the user's options (message slope, mouse
// sensitivity, loop labels), the work state (area colour, whether locations
// show), the selection, the highlights, the element under the mouse and the
// repository. Whoever makes a drawer or a chart window hands them in (the
// main window and the printout at start-up's wiring, play-out for the
// geometry it asks of a drawer, tests their own), so nothing that draws
// looks a manager up while it works out where a line goes.
//
// The services are the program's managers and outlive every drawer and
// window they are handed to.
#pragma once

namespace korrin {

class mgrDiagramListener;
class mgrEnvironmentMgr;
class mgrHighlightMgr;
class mgrMultiSelectMgr;
class mgrOptionsMgr;
class repRepository;

struct DiagramServices {
    mgrOptionsMgr& options;
    mgrEnvironmentMgr& environment;
    mgrMultiSelectMgr& selection;
    mgrHighlightMgr& highlights;
    mgrDiagramListener& listener;
    repRepository& repository;
};

} // namespace korrin
