#include "frmMain.h"
#include "playout/ui/frmOverlay.h"
#include "core/Store.h"
