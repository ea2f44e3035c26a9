#include "repThing.h"
#include "application/repObject.h"
#include "core/Store.h"
