// What the object map lays out, draws and hit-tests by, handed to it by its
// owner: the user's options that shape the map (the width of the GUI strip
// left of the map, the mouse sensitivity of the grips and frames, whether a
// method shows its parameters) as values, and the application whose
// internal objects it shows with the selection that marks them. The owner
// (the map window, the map's manager, start-up's text-area measure) takes
// them from the program's options and repository once per draw, layout or
// mouse event, so the geometry never looks a manager up while it measures
// a box.
#pragma once

#include "core/clsOptions.h"

#include <memory>

namespace korrin {

class mgrMultiSelectMgr;
class repApplication;

struct ObjectMapOptions {
    int guiStripWidth = 0;
    int mouseSensitivity = 0;
    bool showMethodParams = false;

    static ObjectMapOptions From(const clsOptions& options)
    {
        return ObjectMapOptions{options.GUIWidthInObjMap(), options.MouseSensitivity(), options.ShowMethodParams()};
    }
};

struct ObjectMapInputs {
    // Null: the map shows no object.
    std::shared_ptr<repApplication> application;
    ObjectMapOptions options;
    // Null: no object is drawn as selected.
    const mgrMultiSelectMgr* selection = nullptr;
};

} // namespace korrin
