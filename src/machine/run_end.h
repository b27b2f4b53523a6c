// How a run ends from outside the game: the quit signals, and the end without the display (the window
// host's X connection lost or no longer answering), with the claim that lets only one caller close the
// run's outputs.
#pragma once

// Ends the program at once when the host's display is gone for good or will not answer (called by the
// host, with no call into the window system after it): the shell's routine set with SetLostDisplayEnd
// closes what it can, then the process exits with code 1. why is the line's reason ("the connection to
// the display was lost").
[[noreturn]] void EndForLostDisplay(const char* why);
// The same end for a caller that already tried ClaimTheEnd: claimed says whether it got it (unclaimed, the
// outputs are another's to close, and the process only exits).
[[noreturn]] void EndWithoutTheDisplay(bool claimed, const char* why);
// The shell's part of that end: one line on stderr naming why, the exit procedures, the outputs closed.
void SetLostDisplayEnd(void (*end)(const char* why));
// True for the one caller that gets to close the run's outputs (the run's own end, or the end without the
// display from the window host's watch); false once another has it. ReleaseTheEnd hands it back for the
// next run in the same process.
bool ClaimTheEnd();
void ReleaseTheEnd();
// A routine the quit signals' handler calls after noting the signal (async-signal-safe, as a handler
// must be): the window host watches with it for a display that no longer answers.
void SetQuitSignalHook(void (*hook)());

// Makes SIGINT, SIGTERM and SIGHUP ask the host to quit, so the program ends in order from any screen.
void InstallQuitSignals();
// True once SIGINT, SIGTERM or SIGHUP arrived.
bool QuitSignalled();
