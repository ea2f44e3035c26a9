#include "model/clsClipBoard.h"
