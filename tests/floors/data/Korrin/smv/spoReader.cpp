#include "playout/mgrRunner.h"
#include "playout/utlEngine.h"
#include "model/repThing.h"
// Singletons::Get<mgrExecutionMgr>() in a comment is read as well.
int copies() { return Singletons::Get<mgrExecutionMgr>().Copies(); }
