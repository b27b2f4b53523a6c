// The whole native program: the command line read, the window or the headless host made, the game run
// on it, the end in order.
#pragma once

// Runs the program with the command line's arguments after the program name's; the exit code.
int RunProgram(int argc, const char* const* argv);
