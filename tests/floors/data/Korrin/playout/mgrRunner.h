#pragma once
#include "utlEngine.h"
