#include "frmOverlay.h"
#include "playout/utlEngine.h"
#include "shell/ui/frmMain.h"
