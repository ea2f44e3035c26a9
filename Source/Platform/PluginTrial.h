// A plug-in library's start-up code, run first in a child process (the
// trial) and then in the program: each load binds every symbol, and a
// start-up that throws, crashes, ends the process or hangs is a refusal
// naming the user's file, never the end or a freeze of the program.
#pragma once

#include "ComponentLoader.h"
#include "PluginViews.h"

#include <QString>

#include <chrono>

namespace korrin::plugin_trial {

// How the trial went: the start-up returned; the dynamic loader refused the
// file (`refusal` gives its reason, before any start-up code ran); or the
// start-up failed.
struct Trial {
    enum Outcome { Started, NotLoaded, Failed } outcome = Started;
    QString refusal;
};

// Loads the library file in a child process first and reports how its
// start-up code (static initializers, constructors of the libraries it
// links) went. An exception leaving a library's start-up code cannot be
// caught cleanly where the library is loaded (see loadInProgram), start-up
// code that ends the process would end the program, and code that hangs
// would freeze it: the program runs no start-up code that has not returned
// in the child first, within `limit`. The child loads the library by the
// name `view` gives, with the file open as `descriptor` kept open.
Trial tryStart(const QString& path, const plugin_views::View& view, int descriptor, std::chrono::milliseconds limit);

// The program loads the library its trial started, every symbol bound. A
// start-up that behaves otherwise in the program than in the trial (it
// throws now) is refused all the same: the exception is caught where the
// library is loaded, the dynamic loader's lock that it left held is
// released, and the library stays as far as it was loaded, as every refused
// library stays (what its start-up registered may point into it); nothing
// of it is called. Null with `refusal` set when it cannot be loaded.
void* loadInProgram(const QString& path, const plugin_views::View& view, QString& refusal,
                    ComponentLoader::Failure& failure);

// The refusal of the file at `path` for the dynamic loader's `reason`.
QString notLoadedText(const QString& path, const QString& reason);

} // namespace korrin::plugin_trial
