#include "Store.h"
#include "model/repThing.h"
#include "PromptService.h"
