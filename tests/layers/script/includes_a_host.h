// A planted fault for the layer check: the scripting reaching up into the hosts that use it.
#pragma once
#include "host/key_bindings.h"
#include "script/key_event.h"
