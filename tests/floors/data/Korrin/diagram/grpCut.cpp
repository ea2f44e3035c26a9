#include "playout/utlEngine.h"
#include "model/repThing.h"
#include <QString>
