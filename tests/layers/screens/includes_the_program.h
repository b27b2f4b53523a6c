// A planted fault for the layer check: a screen reading the command line.
#pragma once
#include "program/command_line.h"
