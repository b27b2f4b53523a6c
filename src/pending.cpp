// Weak stand-ins for routines still being written, so that every program links while the
// subsystems land one by one. Each real definition replaces its stand-in; this file goes when all are in.
#include <cstdlib>
#include <cstdio>

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/host_headless.h"
#include "platform/keyboard_line.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "play/contact.h"
#include "play/court.h"
#include "play/cpu.h"
#include "play/dribble.h"
#include "play/human.h"
#include "play/outcome.h"
#include "play/shot.h"
#include "screens/end_screens.h"
#include "screens/title.h"
#include "shell/game.h"

// Gives a wide range of functions, the BinaryFile members and a few shared tables weak
// definitions, so that a link succeeds even where no strong definition takes part. The linker
// chooses between weak and strong, so nothing is decided at run time and these bodies need no
// order of calls. A call that lands in one of them prints the function's name on stderr and
// aborts, except for CurrentHost and the BinaryFile destructor, which return normally. The tables
// are zero-filled, so reading one goes unreported.
#define PENDING __attribute__((weak))
namespace {
// The noreturn mark lets functions with a result, such as GetMaxX or PercentText, consist of this
// call alone: control never reaches their closing brace, so no dummy value has to be made up. It
// holds only as long as every path through here ends the process.
[[noreturn]] void Missing(const char* what) {
  // Written straight to stderr, which is not fully buffered, so the name is out before the abort;
  // abort need not flush open streams.
  std::fprintf(stderr, "not yet built: %s\n", what);
  // Halt and RunError are no use here, because their own weak bodies call Missing and would
  // recurse without end. Abort also skips exit handlers and destructors, which could themselves
  // call a weak function.
  std::abort();
}
}  // namespace
// This has to be a macro: __func__ names the function it is expanded in, so inside a helper it
// would give the helper's name every time. In GetMaxX the line reads "not yet built: GetMaxX".
#define MISSING Missing(__func__)

// graph.h
PENDING void SetDetectedAdapter(std::int16_t) { MISSING; }
// Parameter types must match the header exactly. With a different list this would define a
// separate overload, and callers of the declared function would still fail to link. The parameters
// stay unnamed because no body uses them.
PENDING void DetectGraph(std::int16_t&, std::int16_t&) { MISSING; }
PENDING void InitGraph(std::int16_t&, std::int16_t&, const std::string&) { MISSING; }
PENDING std::int16_t GraphResult() { MISSING; }
PENDING void SetGraphMode(std::int16_t) { MISSING; }
PENDING void CloseGraph() { MISSING; }
PENDING bool InGraphicsMode() { MISSING; }
PENDING std::int16_t GetMaxX() { MISSING; }
PENDING std::int16_t GetMaxY() { MISSING; }
PENDING void GetViewSettings(ViewPortType&) { MISSING; }
PENDING void SetVisualPage(std::int16_t) { MISSING; }
PENDING void SetActivePage(std::int16_t) { MISSING; }
PENDING void ClearDevice() { MISSING; }
PENDING void SetBkColor(std::int16_t) { MISSING; }
PENDING void SetColor(std::int16_t) { MISSING; }
PENDING void SetFillStyle(std::int16_t, std::int16_t) { MISSING; }
PENDING void SetLineStyle(std::int16_t, std::uint16_t, std::int16_t) { MISSING; }
PENDING void Bar(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { MISSING; }
PENDING void Bar3D(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, bool) { MISSING; }
PENDING void Rectangle(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { MISSING; }
PENDING void Line(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { MISSING; }
PENDING void Circle(std::int16_t, std::int16_t, std::uint16_t) { MISSING; }
PENDING void PutPixel(std::int16_t, std::int16_t, std::int16_t) { MISSING; }
PENDING std::uint16_t GetPixel(std::int16_t, std::int16_t) { MISSING; }
PENDING std::uint32_t ImageSize(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { MISSING; }
PENDING void GetImage(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::span<std::uint8_t>) { MISSING; }
PENDING bool PutImage(std::int16_t, std::int16_t, std::span<const std::uint8_t>, std::int16_t) { MISSING; }
PENDING bool ImageIsValid(std::span<const std::uint8_t>) { MISSING; }
PENDING void SetTextStyle(std::int16_t, std::int16_t, std::uint16_t) { MISSING; }
PENDING void SetUserCharSize(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) { MISSING; }
PENDING void SetTextJustify(std::int16_t, std::int16_t) { MISSING; }
PENDING void OutTextXY(std::int16_t, std::int16_t, const std::string&) { MISSING; }
PENDING std::int16_t TextHeight(const std::string&) { MISSING; }
PENDING std::int16_t TextWidth(const std::string&) { MISSING; }
PENDING const std::uint8_t* PagePixels(int) { MISSING; }
PENDING int VisualPage() { MISSING; }
PENDING int ActivePage() { MISSING; }
// WriteVisiblePng asks for the height first, so while this body is the one linked, a scripted shot
// ends the whole run with "not yet built: ScreenHeight" instead of returning false to the host.
PENDING int ScreenHeight() { MISSING; }
PENDING std::uint8_t BkColor() { MISSING; }
PENDING std::uint32_t PaletteRgb(int) { MISSING; }
PENDING void VisiblePageToArgb(std::uint32_t*) { MISSING; }
PENDING bool WriteVisiblePng(const std::string&) { MISSING; }

// host.h, host_headless.h
PENDING void SetHost(std::unique_ptr<Host>) { MISSING; }
// Null is a proper answer here, meaning that no host is set; the strong version in host.cpp gives
// the same until SetHost is called. Without the weak mark, the two definitions would clash at link
// time.
PENDING Host* CurrentHost() { return nullptr; }
PENDING std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions&) { MISSING; }

// clock.h, sound.h, console.h, keyboard_line.h, random.h
PENDING void Wait(std::uint32_t) { MISSING; }
PENDING void IdlePoll() { MISSING; }
PENDING std::uint32_t GameClockMs() { MISSING; }
PENDING void ResetGameClock() { MISSING; }
// PushBack calls Tone and Silence only when SoundOn is not 0, so whether this body is reached can
// depend on the sound option: the same slide may abort with sound on and go past this point with
// it off.
PENDING void Tone(std::uint16_t) { MISSING; }
PENDING void Silence() { MISSING; }
PENDING double SpeakerHz() { MISSING; }
PENDING char ReadKeyChar() { MISSING; }
PENDING bool ConsoleKeyPressed() { MISSING; }
PENDING void ClearTypeAhead() { MISSING; }
PENDING void ConsoleWriteLine(const std::string&) { MISSING; }
PENDING void SetKeyByteHandler(KeyByteHandler) { MISSING; }
PENDING KeyByteHandler CurrentKeyByteHandler() { MISSING; }
PENDING void DeliverHostEvents() { MISSING; }
PENDING void SeedRandom() { MISSING; }
PENDING void SeedRandomWith(std::uint32_t) { MISSING; }
PENDING std::uint16_t RandomBelow(std::uint16_t) { MISSING; }
PENDING std::uint32_t RandomState() { MISSING; }

// runtime.h, files.h
PENDING void Halt(int) { MISSING; }
PENDING void RunError(int, const std::string&, const std::string&) { MISSING; }
PENDING int RunErrorFromErrno(int, int) { MISSING; }
PENDING std::string RunErrorText(int) { MISSING; }
PENDING void AddExitProc(ExitProc) { MISSING; }
PENDING void RunExitProcs() { MISSING; }
PENDING std::uint8_t* NewBlock(std::size_t) { MISSING; }
PENDING BinaryFile::BinaryFile(const std::string&) { MISSING; }
// Empty because there is nothing to report: the weak constructor aborts, so it never completes an
// object that would need destroying. The definition is still needed, since code that holds a
// BinaryFile refers to the destructor.
PENDING BinaryFile::~BinaryFile() {}
// For a member, __func__ leaves out the class, so this one reports plain "Read".
PENDING std::size_t BinaryFile::Read(void*, std::size_t) { MISSING; }
PENDING void BinaryFile::ReadExactly(void*, std::size_t) { MISSING; }
PENDING bool BinaryFile::Eof() { MISSING; }
PENDING std::optional<std::string> ReadTextFileIfPresent(const std::string&) { MISSING; }
PENDING void RewriteTextFile(const std::string&, const std::string&) { MISSING; }

// input/keyboard.h
PENDING std::array<std::uint8_t, 128> KeyDown{};
// Data can't announce its use as a function can. With this definition linked, indexes 0 to 127
// read as 0, which looks just like no key having been hit. The type and size must agree with the
// strong definition, because the linker does not compare them.
PENDING std::array<std::uint8_t, 128> KeyHit{};
PENDING void InstallKeyboard() { MISSING; }
PENDING void RemoveKeyboard() { MISSING; }
PENDING void ClearKeyHits() { MISSING; }
PENDING void InstallBreak() { MISSING; }
PENDING void RemoveBreak() { MISSING; }
PENDING bool KeyboardInstalled() { MISSING; }
PENDING bool BreakInstalled() { MISSING; }
PENDING std::uint8_t ScanCodeOf(char) { MISSING; }
PENDING void KeyboardHandler(std::uint8_t) { MISSING; }

// gfx
PENDING extern const SpriteTemplate TemplateFront{};
// A const object at namespace scope is private to its source file unless declared extern, and the
// weak mark works only on a symbol that other files can see.
PENDING extern const SpriteTemplate TemplateBack{};
PENDING extern const SpriteTemplate TemplateMask{};
PENDING ImageHandle BuildSprite(const SpriteTemplate&, std::int16_t, std::int16_t) { MISSING; }
PENDING void BuildBall() { MISSING; }
PENDING void BuildAllSprites() { MISSING; }
PENDING void DrawSprite(std::int16_t, std::int16_t, ImageHandle&, const ImageHandle&, const ImageHandle&) { MISSING; }
PENDING void DrawBall(std::int16_t, std::int16_t) { MISSING; }
PENDING void EraseBall(std::int16_t, std::int16_t) { MISSING; }
PENDING void LoadScreenPicture(const std::string&) { MISSING; }

// play
PENDING extern const std::array<TuneNote, 18> TipOffTune{};
PENDING void SetUpCourt() { MISSING; }
PENDING void PlayTipOffTune() { MISSING; }
PENDING void DrawScoreboard() { MISSING; }
PENDING bool HumanTurn() { MISSING; }
PENDING void CpuTurn() { MISSING; }
// CheckContact calls this in the middle of a steal by the computer, after SeparatePlayers(1) but
// before BallOwner becomes 1. Landing here therefore stops the program with the players already
// moved and the ball not yet handed over.
PENDING void SetCpuShotBudget() { MISSING; }
PENDING void CheckContact() { MISSING; }
PENDING void SeparatePlayers(std::uint8_t) { MISSING; }
PENDING void PushBack(std::int16_t&, std::int16_t&, ImageHandle&, const ImageHandle&, const ImageHandle&, PushDirection) { MISSING; }
PENDING void DribbleBall(std::int16_t&, std::int16_t&) { MISSING; }
PENDING void ShootBall(std::int16_t, std::int16_t) { MISSING; }
PENDING FlightResult LastFlight() { MISSING; }
PENDING void ResolveShot(std::int16_t, std::int16_t, std::int16_t&) { MISSING; }
PENDING void DropThroughNet() { MISSING; }
PENDING void PlayEffect(int) { MISSING; }
PENDING bool InThreePointZone(std::int16_t, std::int16_t) { MISSING; }
PENDING int ShotOutcomes(std::int16_t, std::int16_t) { MISSING; }

// screens, shell
PENDING void TitleAndOptions(std::int16_t&, std::int16_t&, std::int16_t&, std::string&, std::uint8_t&, std::uint8_t&) { MISSING; }
PENDING void ShowGameOver() { MISSING; }
PENDING void ShowStatistics() { MISSING; }
PENDING std::string PercentText(std::int16_t, std::int16_t) { MISSING; }
PENDING void InitGraphics() { MISSING; }
PENDING void RunMatchLoop() { MISSING; }
PENDING bool RunOneTick() { MISSING; }
PENDING std::uint8_t AskPlayAgain() { MISSING; }
PENDING void SayGoodbye() { MISSING; }
// A strong definition wins when its object file is linked directly. One inside a static library
// may not be pulled in, because the weak symbol already satisfies the reference.
PENDING int RunGame() { MISSING; }
