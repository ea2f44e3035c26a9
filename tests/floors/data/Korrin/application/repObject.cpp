#include "repObject.h"
#include "model/repThing.h"
  #  include "diagram/grpBox.h"
