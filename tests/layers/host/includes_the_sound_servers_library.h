// A planted fault for the layer check: a host outside host/pulse/ including the sound server's client library.
#pragma once
#include <pulse/pulseaudio.h>
