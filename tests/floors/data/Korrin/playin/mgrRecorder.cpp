#include "playout/utlEngine.h"
#include "core/Store.h"
#include <QString>
