// The gamepads: every SDL game controller, plugged in before or while the game runs, as the keys
// it stands for. The d-pad and the left stick (past a dead zone) are the arrow keys; A is Enter
// (confirm, shoot, go on, "yes"), X is Ctrl (shoot), Y is Space (the statistics screen), B is N
// (the "no" of "Play Again ?"), Back is Esc (leave the match), Start is Enter. The pad's keys enter
// as the set 1 codes of those keys, with the characters they type, so a record holds keys only.
// Guide, or Back and Start together, is the window's pause: Back and Start wait a moment before they
// count alone, so that pressing both never leaves the match first.
// In a two-player session a pad of the second player is his keys instead: the d-pad and the stick are
// W A S D, A and X the left Shift (shoot), Start Enter; Y, B and Back as before. The first player's X
// is then the right Ctrl, his shoot key in a game of two. With two pads or more
// the first plugged in plays the first player and the others the second; a single pad plays the second.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "script/key_event.h"

// The keys a pad can stand for.
// The first four are the directions, in the order of StickArrows' bits, and so are the second player's four.
enum class PadKey : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Enter,
  Ctrl,
  Space,
  No,
  Esc,
  SecondUp,
  SecondDown,
  SecondLeft,
  SecondRight,
  SecondShoot,
  RightCtrl,
  None
};
inline constexpr int PadKeyCount = 15;

// The key a controller button stands for (None for the buttons the game leaves alone); second: on a pad
// of the second player.
PadKey PadKeyOfButton(int button, bool second = false);
// The arrows the left stick at (x, y) stands for: bit 0 Up, 1 Down, 2 Left, 3 Right.
unsigned StickArrows(int x, int y);
// The set 1 key (and the character it types, 0 for none) of a pad key.
void Set1OfPadKey(PadKey key, std::uint8_t& code, bool& extended, std::uint8_t& ch);

class Gamepads {
 public:
  static constexpr int DeadZone = 12000;  // of 32767: a stick at rest, or resting a thumb, moves nothing
  // How long Back or Start is held alone before it counts: a thumb on both lands within it.
  static constexpr Uint64 ComboGraceMs = 120;
  // Opens the controllers already plugged in (the video system is up); twoPlayers: a two-player session.
  void Open(bool twoPlayers = false);
  // Takes one SDL event; a pad's event appends the key events it stands for to out.
  void Handle(const SDL_Event& event, std::vector<ScriptEvent>& out);
  // Sends what Back or Start alone stands for once their moment has passed; called at every pump.
  void Tick(std::vector<ScriptEvent>& out);
  // True once since the last call when the pause was asked for (Guide, or Back and Start together).
  bool TakePauseAsked() {
    const bool asked = pauseAsked_;
    pauseAsked_ = false;
    return asked;
  }
  // Lets go of every key a pad holds (the window lost the keyboard).
  void ReleaseAll(std::vector<ScriptEvent>& out);
  // Closes every controller.
  void Close();
  // True while a controller is open (SDL must then be asked for its state now and then).
  bool AnyOpen() const { return !pads_.empty(); }
  ~Gamepads() { Close(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    int x = 0, y = 0;
    std::array<Uint64, 2> downAt{};    // when Back, Start went down
    std::array<bool, 2> tapPending{};  // Back, Start let go within the moment: counted once
    bool combo = false;                // Back and Start held together: neither counts until both are up
  };
  // Whether Back (0) or Start (1) of the pad counts as held now.
  static bool ComboButtonCounts(Pad& pad, int which, Uint64 now);
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);
  // Compares what the pads hold now with what they held and sends the difference.
  void Update(std::vector<ScriptEvent>& out);

  std::vector<Pad> pads_;
  std::array<bool, PadKeyCount> held_{};
  bool pauseAsked_ = false;
  bool twoPlayers_ = false;
};
