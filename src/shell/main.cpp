// The program's entry: reads the command line, then runs the game.
#include "shell/command_line.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
