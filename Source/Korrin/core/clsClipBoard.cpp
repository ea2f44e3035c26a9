#include "core/clsClipBoard.h"
