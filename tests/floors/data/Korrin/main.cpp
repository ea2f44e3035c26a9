#include "shell/ui/frmMain.h"
