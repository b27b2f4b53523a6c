// The trace: one line per event of a match (match, tick, shot, steal, end) as name=value fields,
// written to the file given by --trace. Nothing is written when no trace is open. Every write is checked:
// the first failure is one line on stderr, and the program's exit code is then non-zero. The listener
// the program sets hears the match's start, ticks and end from here too (match_listener.h).
#pragma once
#include <string>
#include <string_view>

// Opens the trace file; false when it cannot be created.
bool TraceOpen(const std::string& path);
// Why the last TraceOpen failed: "cannot create trace FILE: reason".
std::string TraceOpenError();
// Closes and flushes the trace; false when a write or the close failed (already reported on stderr).
bool TraceClose();
// True while a trace is open.
bool TraceEnabled();
// Writes one line (the line end is added).
void TraceWrite(std::string_view line);
// A value with every byte outside '!'..'~' written as \xNN and a backslash as \\.
std::string TraceEscape(std::string_view value);
// The lines of the match routines, each formatted from MatchState at the moment of the call.
// An online game's match lines say so (" online=1" at their end); a game at one machine's never do.
void TraceMarkOnline(bool online);
void TraceMatchStart();  // "match playto=.. speed=.. skill=.. outs=.. sound=.. name=.."
void TraceTick();        // "tick n=.. t=.. human=x,y cpu=x,y ball=x,y owner=.. score=h,c step=.. budget=.. pose=h,c"
void TraceShot(int side, int fromX, int fromY, int endX, int endY, int n, int roll, bool made, int points);
void TraceSteal(int side);  // "steal side=.. human=x,y cpu=x,y" after the separation
void TraceMatchEnd();       // "end score=h,c"
