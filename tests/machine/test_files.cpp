// The machine's services under the game: random stream, speaker, clock, script reader, run-time stop,
// exit procs, files and the WAV rendering.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "host/headless/host_headless.h"
#include "host/square_wave.h"
#include "host/wav_writer.h"
#include "machine/clock.h"
#include "machine/files.h"
#include "machine/random.h"
#include "machine/runtime.h"
#include "machine/sound.h"
#include "script/script_reader.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
void UseHeadless(const std::string& script, const std::string& wav = "") {
  ResetGameClock();
  HeadlessOptions options;
  options.scriptText = script;
  options.scriptName = "test";
  options.wavPath = wav;
  options.quitWhenScriptEnds = false;
  SetHost(MakeHeadlessHost(options));
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh folder for one test's files.
fs::path Scratch(const std::string& name) {
  fs::path dir = fs::path(ArtifactPath("scratch")) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

int HaltCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramHalt& halt) {
    return halt.code;
  }
  return -1;
}
}  // namespace

TEST(Random, FollowsTheLinearCongruentialStream) {
  SeedRandomWith(0);
  EXPECT_EQ(RandomBelow(10), 0);  // seed 1: 1 * 10 >> 32
  EXPECT_EQ(RandomState(), 1u);
  EXPECT_EQ(RandomBelow(100), 3);  // seed 134775814
  EXPECT_EQ(RandomState(), 134775814u);
  std::uint32_t expected = 134775814u;
  for (int i = 0; i < 1000; ++i) {
    expected = expected * 134775813u + 1u;
    const std::uint16_t n = static_cast<std::uint16_t>(i % 300);
    const auto want = static_cast<std::uint16_t>((static_cast<std::uint64_t>(expected) * n) >> 32);
    ASSERT_EQ(RandomBelow(n), want) << i;
  }
}

TEST(Random, ZeroGivesZeroAndValuesStayBelowN) {
  SeedRandomWith(12345);
  EXPECT_EQ(RandomBelow(0), 0);
  std::array<int, 7> counts{};
  for (int i = 0; i < 70000; ++i) {
    const auto r = RandomBelow(7);
    ASSERT_LT(r, 7);
    ++counts[r];
  }
  for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}

TEST(Random, FixedSeedMakesSeedRandomRepeatable) {
  FixRandomSeed(77);
  SeedRandom();
  EXPECT_EQ(RandomState(), 77u);
}

TEST(Speaker, TonesUseTheTimerDivisorAndIgnoreLowFrequencies) {
  UseHeadless("");
  Silence();
  Tone(18);
  EXPECT_EQ(SpeakerHz(), 0.0) << "18 Hz or less starts nothing";
  Tone(1000);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 1193.0);
  Tone(5);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 1193.0) << "a low frequency leaves the tone sounding";
  Tone(19);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 62799.0);
  Wait(100);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 62799.0) << "a tone keeps sounding across waits";
  Silence();
  EXPECT_EQ(SpeakerHz(), 0.0);
  SetHost(nullptr);
}

TEST(Clock, WaitAndIdlePollMoveTheGameClock) {
  UseHeadless("");
  Wait(0);
  EXPECT_EQ(GameClockMs(), 0u);
  Wait(25);
  EXPECT_EQ(GameClockMs(), 25u);
  IdlePoll();
  EXPECT_EQ(GameClockMs(), 26u);
  ResetGameClock();
  EXPECT_EQ(GameClockMs(), 0u);
  SetHost(nullptr);
}

TEST(Clock, QuitInTheScriptEndsTheProgramFromAWait) {
  UseHeadless("100 quit\n");
  Wait(50);
  EXPECT_EQ(HaltCode([] { Wait(60); }), 0);
  EXPECT_EQ(GameClockMs(), 110u);
  SetHost(nullptr);
}

TEST(Clock, ScriptThatRunsOutQuitsAtItsLastEvent) {
  ResetGameClock();
  HeadlessOptions options;
  options.scriptText = "10 tap A\n";  // its last event is the release at 50
  options.scriptName = "test";
  SetHost(MakeHeadlessHost(options));
  Wait(49);
  EXPECT_EQ(HaltCode([] { IdlePoll(); }), 0);
  SetHost(nullptr);
}

TEST(Script, MalformedLinesAreNamedWithTheirLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"x press A", "test:2: expected a time in milliseconds, found \"x\""},
      {"-5 quit", "test:2: expected a time"},
      {"99999999999 quit", "test:2: expected a time"},
      {"4294967290 tap A", "test:2: expected a time"},
      {"10", "test:2: expected press, release"},
      {"10 jump", "test:2: unknown verb \"jump\""},
      {"10 press", "test:2: press needs a key"},
      {"10 press Foo", "test:2: unknown key \"Foo\""},
      {"10 tap A B", "test:2: unexpected \"B\" after the key"},
      {"10 release ScanEsc", "test:2: unknown key \"ScanEsc\""},
      {"10 type", "test:2: type needs text"},
      {"10 type a\x01", "test:2: no key types"},
      {"10 shot", "test:2: shot needs a file name"},
      {"10 quit now", "test:2: unexpected \"now\" after quit"},
  };
  for (const Case& c : cases) {
    try {
      ParseScript(std::string("# a comment\n") + c.line + "\n", "test");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(Script, EventsComeInTimeOrderAndFileOrderAtEqualTimes) {
  const auto events = ParseScript("0 tap A   # comment\n\n20 press Up\n40 press Esc\n 5 shot a b.png\n", "t");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].ms, 0u);
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Shot);
  EXPECT_EQ(events[1].file, "a b.png");
  EXPECT_EQ(events[2].code, 0x48);
  EXPECT_TRUE(events[2].extended);
  EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Release);  // the tap's release at 40, written first
  EXPECT_EQ(events[3].code, 0x1E);
  EXPECT_EQ(events[4].code, 0x01);
}

TEST(Script, KeyNamesRoundTrip) {
  for (int code = 1; code < 0x60; ++code) {
    for (bool extended : {false, true}) {
      const std::string name = ScriptKeyName(static_cast<std::uint8_t>(code), extended);
      if (name.empty()) continue;
      std::uint8_t back = 0;
      bool backExtended = false;
      ASSERT_TRUE(ScriptKeyByName(name, back, backExtended)) << name;
      EXPECT_EQ(back, code) << name;
      EXPECT_EQ(backExtended, extended) << name;
    }
  }
  EXPECT_EQ(ScriptKeyName(0x48, true), "Up");
  EXPECT_EQ(ScriptKeyName(0x1E, false), "A");
  EXPECT_EQ(ScriptKeyName(0x39, false), "Space");
}

TEST(Runtime, RunErrorPrintsOneLineAndHaltsWithTheCode) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([] { RunError(2, "cannot open court.scn", "file not found"); }), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 2: cannot open court.scn: file not found\n");
}

TEST(Runtime, ARunErrorQuotesAFileNameFromTheEnvironmentSafely) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([] { RunError(5, "cannot write /home/\x1b[2J/player", "file access denied"); }), 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Runtime error 5: cannot write /home/\\x1B[2J/player: file access denied\n");
}

namespace {
std::string exitOrder;
void ProcA() { exitOrder += "A"; }
void ProcB() { exitOrder += "B"; }
}  // namespace

TEST(Runtime, ExitProcsRunOnceLastFirst) {
  RunExitProcs();  // whatever earlier tests left
  exitOrder.clear();
  AddExitProc(ProcA);
  AddExitProc(ProcB);
  RunExitProcs();
  RunExitProcs();
  EXPECT_EQ(exitOrder, "BA");
}

TEST(Runtime, ErrnoMapsToTheGamesCodes) {
  EXPECT_EQ(RunErrorFromErrno(ENOENT, 100), 2);
  EXPECT_EQ(RunErrorFromErrno(ENOTDIR, 100), 3);
  EXPECT_EQ(RunErrorFromErrno(EACCES, 100), 5);
  EXPECT_EQ(RunErrorFromErrno(EIO, 100), 100);
  EXPECT_EQ(RunErrorFromErrno(ENOSPC, 101), 101);
  EXPECT_EQ(RunErrorText(106), "invalid file contents");
}

// The names in folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, RewriteReplacesTheFileAndLeavesNothingBeside) {
  const fs::path dir = Scratch("rewrite");
  const std::string name = (dir / "player").string();
  RewriteTextFile(name, "JORDAN");
  EXPECT_EQ(Slurp(name), "JORDAN");
  RewriteTextFile(name, "AL");
  EXPECT_EQ(ReadTextFileIfPresent(name), std::optional<std::string>("AL"));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"player"});
}

TEST(Files, RewriteKeepsLinksAndPermissions) {
  const fs::path dir = Scratch("rewrite_keeps");
  fs::create_directories(dir / "elsewhere");
  RewriteTextFile((dir / "elsewhere" / "name").string(), "OLD");
  fs::create_symlink("elsewhere/name", dir / "player");
  ::chmod((dir / "elsewhere" / "name").c_str(), 0600);
  RewriteTextFile((dir / "player").string(), "NEW");
  EXPECT_TRUE(fs::is_symlink(dir / "player")) << "the link stays";
  EXPECT_EQ(Slurp(dir / "elsewhere" / "name"), "NEW") << "the file it leads to gets the text";
  struct stat st {};
  ASSERT_EQ(::stat((dir / "elsewhere" / "name").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Names(dir / "elsewhere"), std::vector<std::string>{"name"});
  // A link that leads nowhere yet: the file is made where it points.
  fs::create_symlink("elsewhere/later", dir / "dangling");
  RewriteTextFile((dir / "dangling").string(), "LATER");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(Slurp(dir / "elsewhere" / "later"), "LATER");
}

TEST(Files, ANewFileIsNeverMadeThroughAPlantedLink) {
  const fs::path dir = Scratch("rewrite_planted");
  // A link planted where the temporary file used to be made is never followed.
  RewriteTextFile((dir / "victim").string(), "VICTIM");
  fs::create_symlink("victim", dir / "player.new");
  RewriteTextFile((dir / "player").string(), "NAME");
  EXPECT_EQ(Slurp(dir / "victim"), "VICTIM");
  EXPECT_EQ(Slurp(dir / "player"), "NAME");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"player", "player.new", "victim"}));
}

TEST(Files, FailedRewriteStopsWithTheOldFileIntact) {
  const fs::path dir = Scratch("rewrite_fail");
  const std::string name = (dir / "player").string();
  RewriteTextFile(name, "OLD");
  int code = 0;
  {
    NoRoomToWrite full;  // the new file's write fails, as on a full disk
    ASSERT_TRUE(full.ok());
    code = HaltCode([&] { RewriteTextFile(name, "NEW"); });  // its report goes to stderr as it is
  }
  EXPECT_EQ(code, ErrWriteFault);
  EXPECT_EQ(Slurp(name), "OLD");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"player"}) << "the half-written file is gone";
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([&] { RewriteTextFile((dir / "no" / "player").string(), "X"); }), ErrPathNotFound);
  testing::internal::GetCapturedStderr();
}

TEST(Files, ReadTextFileIfPresentTellsAbsenceFromFailure) {
  const fs::path dir = Scratch("read_text");
  EXPECT_EQ(ReadTextFileIfPresent((dir / "missing").string()), std::nullopt);
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([&] { ReadTextFileIfPresent(dir.string()); }), ErrAccessDenied) << "a folder is no text file";
  testing::internal::GetCapturedStderr();
}

TEST(Files, BinaryFileReadsBlocksAndStopsOnFaults) {
  const fs::path dir = Scratch("binary");
  const std::string name = (dir / "court.scn").string();
  {
    std::ofstream out(name, std::ios::binary);
    out << "abcdef";
  }
  BinaryFile file(name);
  char block[4] = {};
  EXPECT_EQ(file.Read(block, 4), 4u);
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.Read(block, 4), 2u);
  EXPECT_TRUE(file.Eof());
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([&] { file.ReadExactly(block, 1); }), ErrReadFault);
  EXPECT_EQ(HaltCode([&] { BinaryFile missing((dir / "dunk.scn").string()); }), ErrFileNotFound);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Runtime error 2: cannot open " + (dir / "dunk.scn").string() + ": file not found"),
            std::string::npos)
      << err;
}

TEST(Wav, SpeakerRendersAsASquareWaveInGameTime) {
  const std::string path = ArtifactPath("speaker_test.wav");
  UseHeadless("", path);
  Tone(1000);
  Wait(100);
  Silence();
  Wait(100);
  Tone(500);
  Wait(100);
  CurrentHost()->Finish(GameClockMs());
  SetHost(nullptr);
  Silence();
  const std::string wav = Slurp(path);
  ASSERT_EQ(wav.size(), 44u + 300u * 48000u / 1000u * 2u);  // the rate the window's sound card plays at
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  auto sample = [&](std::size_t i) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(wav[44 + 2 * i]) |
                                     (static_cast<unsigned char>(wav[45 + 2 * i]) << 8));
  };
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (sample(i) > 0) != (sample(i - 1) > 0) ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(crossings(0, 4800), 199, 2);  // 1000 Hz: two edges a cycle
  // Silence, once the 2 ms fade of the tone (96 samples) is over.
  EXPECT_EQ(crossings(4800 + 96, 9600), 0);
  for (std::size_t i = 4800 + 96; i < 9600; ++i) ASSERT_EQ(sample(i), 0) << i;
  EXPECT_NEAR(crossings(9600, 14400), 99, 2);  // 500 Hz
}

TEST(Wav, TheFileIsTheWindowsSquareWaveAtTheGivenVolume) {
  // The same square wave the sound card plays: rendered here by hand at the same rate, sample for
  // sample, and at half the volume half as loud; a soft start, no sample at full scale.
  auto render = [](const std::string& path, int volume) {
    WavWriter wav;
    wav.SetVolume(volume);
    if (!wav.Open(path)) return false;
    wav.Change(0, 440.0);
    wav.Change(50, 0.0);
    return wav.Close(100);
  };
  const std::string full = ArtifactPath("wave_full.wav"), half = ArtifactPath("wave_half.wav");
  ASSERT_TRUE(render(full, 100));
  ASSERT_TRUE(render(half, 50));
  const std::string a = Slurp(full), b = Slurp(half);
  ASSERT_EQ(a.size(), 44u + 4800u * 2u);
  auto sample = [](const std::string& w, std::size_t i) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(w[44 + 2 * i]) |
                                     (static_cast<unsigned char>(w[45 + 2 * i]) << 8));
  };
  SquareWave wave;
  wave.Set(440.0);
  std::vector<float> expect(2400);
  wave.Render(expect.data(), 2400, SpeakerRate);
  int loudest = 0, loudestHalf = 0;
  for (std::size_t i = 0; i < 2400; ++i) {
    EXPECT_NEAR(sample(a, i), expect[i] * 32767.0f, 1.0f) << i;
    loudest = std::max(loudest, std::abs(static_cast<int>(sample(a, i))));
    loudestHalf = std::max(loudestHalf, std::abs(static_cast<int>(sample(b, i))));
  }
  EXPECT_LT(std::abs(static_cast<int>(sample(a, 0))), 200);  // the tone starts softly
  EXPECT_NEAR(loudest, SquareWave::Volume * 32767.0f, 400.0f);
  EXPECT_NEAR(loudestHalf * 2, loudest, 4);
  const std::string none = ArtifactPath("wave_none.wav");
  ASSERT_TRUE(render(none, 0));
  const std::string c = Slurp(none);
  for (std::size_t i = 0; i < 4800; ++i) ASSERT_EQ(sample(c, i), 0) << i;
}
