// The program's managers gathered into the service sets that windows,
// drawers and handlers are handed when start-up's wiring or the main window
// makes them. This is where the composition reaches the managers; what is
// handed a set reads only what it was given.
#pragma once

#include "diagram/DiagramServices.h"

namespace korrin {

// The services of chart drawers and chart windows.
DiagramServices ProgramDiagramServices();

// Connects the router of panel input to the GUI manager: in play-in the
// recorder hears it, in play-out the engine, each only once it exists (as
// a manager that is not made yet heard nothing before); an open editor
// claims it for itself. Start-up calls it; so do fixtures that drive a panel
// without the assembled program. DisconnectPanelInput removes the router.
void ConnectPanelInput();
void DisconnectPanelInput();

} // namespace korrin
