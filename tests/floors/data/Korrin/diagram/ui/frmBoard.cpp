#include "frmBoard.h"
#include "diagram/grpBox.h"
#include "../../shell/ui/frmMain.h"
