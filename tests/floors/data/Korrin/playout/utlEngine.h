#pragma once
#include "playin/mgrRecorder.h"
