// The game's own files kept safe from its outputs: a trace, record, WAV or shot whose path leads to the
// name file or a picture in use would empty it when opened.
#pragma once
#include <string>

#include "machine/game_files.h"

// Throws CommandLineError ("--trace player is the game's name file player") when path resolves to one of
// the files in use: the same file by another name or link, or, for a name file not made yet, its path.
// what names the output as the player gave it ("--trace", "shot").
void RefuseOwnFile(const std::string& path, const std::string& what, const GameFilesInUse& inUse);
