#include "grpBox.h"
#include "ui/frmBoard.h"
// #include "shell/ui/frmMain.h"
