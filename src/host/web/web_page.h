// The page's side of the browser host: calls into the page's script (library_rimblaze.js), which owns
// the canvas, the key events, Web Audio and what the page shows when the program ends.
#pragma once
#include <cstdint>

extern "C" {
// Takes the oldest key event the page queued, its PageKey (page_keys.h): None, Down or Up (the
// KeyboardEvent.code into code, at most size bytes with its end; *extra is 1 when Num Lock is on), Char
// (the typed character into *extra), Port (which of the page's own keys into *extra, a PagePortKey).
int rimblaze_page_next_key(char* code, int size, int* extra);
// Makes the canvas 640 wide and height high (which clears it).
void rimblaze_page_resize(int height);
// Copies the rectangle (x, y, w, h) of the 640-wide RGBA picture rgba onto the canvas.
void rimblaze_page_draw(const std::uint8_t* rgba, int height, int x, int y, int w, int h);
// Keeps what the canvas shows now as the capture named file (a script's shot line).
void rimblaze_page_shot(const char* file);
// Sounds a square wave of hz (0: silence; once the player's first key allowed sound) from game time
// gameMs on, which is due at wall time dueMs (performance.now); the page schedules it on the audio
// clock, so each millisecond of a sweep sounds a millisecond. gameMs < 0: from now on, game time aside.
void rimblaze_page_speaker(double hz, double gameMs, double dueMs);
// 1 while the tab is hidden.
int rimblaze_page_hidden();
// 1 while the page is away from its player: the tab hidden, or the page without the keyboard (online, that
// holds both games).
int rimblaze_page_away();
// Notes that the wait to game time gameMs ended at wall time wallMs (performance.now), for the checks.
void rimblaze_page_timing(double gameMs, double wallMs);
// Hands over the session's record (a script of the live keys) once the program ends.
void rimblaze_page_record(const char* text);
// Lets go of every key the page holds: their releases are queued at once (the game is paused).
void rimblaze_page_release_all();
// Shows the summary of the matches played (the history panel).
void rimblaze_page_history(const char* summary);
// Keeps one match's line (its line end included) in the browser's storage, a record of its own beside
// every other tab's.
void rimblaze_page_keep_match(const char* line);
// The program ended with code: the page publishes the results and offers them as downloads.
void rimblaze_page_finish(int code);
// Copies the settings the page keeps ("volume=60" lines, see page_settings.h) into text, at most size
// bytes with its end.
void rimblaze_page_settings(char* text, int size);
// Keeps one setting changed in the menu (the settings file's name and value) and applies it to the page.
void rimblaze_page_setting(const char* name, const char* value);
// Tells the page what stands over the game: 0 nothing, 1 the pause, 2 the help, 3 the menu.
void rimblaze_page_held(int what);
// Online: the line over the game while it waits for the friend ("" once it goes on), for the page's panel.
void rimblaze_page_online_line(const char* line);
}
