#include "../playout/mgrRunner.h"
#include "smv/spoReader.h"
#include "model/repThing.h"
