// The program's entry: reads the command line, then runs the game.
#include "shell/game.h"

int main() { return RunGame(); }
