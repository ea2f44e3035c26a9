#include "core/Store.h"
