// The program as a player starts it: exit codes, messages, the farewell, and a scripted run from
// the title through a match to the prompt, all headless on the game clock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/test_game_binary.h"
#include "support/test_support.h"
#include "version.h"

namespace fs = std::filesystem;

namespace {
// The whole standard output of a run that leaves through the prompt with Esc and "n". Tests
// compare it with EXPECT_EQ, so the blank line at the end counts too. Runs that end through "quit"
// or a script running out expect an empty output instead.
const char* const Farewell =
    "Thanks for playing RimBlaze!\n"
    "Please report any comments/bugs/suggestions to the author:\n"
    "https://rimblaze.example.org/\n"
    "\n";

// Takes every option as it comes, types a name, plays a little and leaves with Esc, then "n".
const char* const ToThePromptAndOut =
    "# the five options, each taken with Enter\n"
    "5000 tap Enter\n5200 tap Enter\n5400 tap Enter\n5600 tap Enter\n5800 tap Enter\n"
    "6000 type jordan\n6600 tap Enter\n"
    "14000 press Left\n15000 release Left\n15100 tap Ctrl\n"
    "20000 tap Esc\n"
    "22000 shot prompt.png\n"
    "22500 tap n\n";
}  // namespace

// Each row starts the binary once and compares exit code, standard output and standard error in
// full. In this table 0 is success, 2 a usage error and 4 a missing graphics card, whose message
// goes to standard output while the usage errors go to standard error.
TEST(Program, ExitCodesAndMessagesOfTheCommandLine) {
  struct Case {
    const char* args;
    int code;
    const char* out;  // exactly
    const char* err;
  };
  // Both spellings of a value have to end in the same message: "--scale=0" and "--scale 0" each
  // complain about "0", and "--players=" with nothing after the sign counts as no value, just like
  // a bare "--players". "--headless=1" is refused with the whole word quoted, since the option
  // takes no value.
  const Case cases[] = {
      {"--headless --script empty.txt --adapter none", 4, "EGA or VGA graphics card not found. Program terminated.\n",
       ""},
      {"--headless", 2, "", "rimblaze: --headless needs --script FILE (no one can press a key without a window)\n"},
      {"--headless --seed=7", 2, "",
       "rimblaze: --headless needs --script FILE (no one can press a key without a window)\n"},
      {"--headless --script=empty.txt --adapter=none", 4, "EGA or VGA graphics card not found. Program terminated.\n",
       ""},
      {"--headless=1", 2, "", "rimblaze: unknown option --headless=1\n"},
      {"--scale=0", 2, "", "rimblaze: --scale needs a number 1 to 16 or fill, not \"0\"\n"},
      {"--aspect sideways", 2, "", "rimblaze: --aspect takes on or off, not \"sideways\"\n"},
      {"--volume 101", 2, "", "rimblaze: --volume needs a number 0 to 100, not \"101\"\n"},
      {"--volume=-1", 2, "", "rimblaze: --volume needs a number 0 to 100, not \"-1\"\n"},
      {"--players 3", 2, "", "rimblaze: --players takes 1 or 2, not \"3\"\n"},
      {"--players=", 2, "", "rimblaze: option --players needs a value\n"},
      {"--players", 2, "", "rimblaze: option --players needs a value\n"},
      {"--headless --script empty.txt stray", 2, "", "rimblaze: unknown option stray\n"},
      {"--version", 0, "RimBlaze " RIMBLAZE_VERSION "\n", ""},
      {"--bogus", 2, "", "rimblaze: unknown option --bogus\n"},
      {"--headless --seed x", 2, "", "rimblaze: --seed needs a number 0 to 4294967295, not \"x\"\n"},
      {"--scale 0", 2, "", "rimblaze: --scale needs a number 1 to 16 or fill, not \"0\"\n"},
      {"--adapter cga", 2, "", "rimblaze: --adapter takes vga, ega or none, not \"cga\"\n"},
      {"--headless --script", 2, "", "rimblaze: option --script needs a value\n"},
      {"--headless --script missing.txt", 2, "", "rimblaze: cannot read script missing.txt\n"},
      {"--headless --record r.txt", 2, "", "rimblaze: --record needs the window (drop --headless)\n"},
  };
  const fs::path dir = GameFolder("exit_codes");
  // The rows naming empty.txt need the file in place, while the missing.txt row relies on there
  // being no such file; an absent empty.txt could show up as "cannot read script" instead of the
  // message a row is about.
  Put(dir / "empty.txt", "# no keys\n");
  for (const Case& c : cases) {
    const RunResult r = RunGameBinary(dir, c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
  // Only two fragments are looked for, so the help text may gain options without this test
  // changing.
  const RunResult help = RunGameBinary(dir, "--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Usage: rimblaze [options]"), std::string::npos);
  EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
}

TEST(Program, AMalformedScriptLineIsNamedBeforeGraphicsMode) {
  const fs::path dir = GameFolder("bad_script");
  Put(dir / "bad.txt", "# fine so far\n10 tap Enter\n20 hop Enter\n");
  const RunResult r = RunGameBinary(dir, "--headless --script bad.txt");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "rimblaze: bad.txt:3: unknown verb \"hop\"\n");
  EXPECT_EQ(r.out, "");
}

TEST(Program, ADisplayThatCannotBeOpenedEndsWithItsMessageAndCodeZero) {
  const fs::path dir = GameFolder("no_display");
  // Used by the offscreen row alone, which does get a window and so needs an event to end it.
  // "quit" leaves without the farewell, which is why that row expects an empty output.
  Put(dir / "quit.txt", "300 quit\n");
  struct Case {
    const char* env;
    const char* args;
    const char* out;
  };
  // Without a display SDL falls back to its offscreen driver: a window nobody sees counts as none, unless
  // the player asked for that driver by name. (timeout: the fault this guards against waits for good.)
  const Case cases[] = {
      {"DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11", "", "Graphics initialization failed.\n"},
      {"DISPLAY= WAYLAND_DISPLAY= env -u SDL_VIDEODRIVER timeout 20", "", "Graphics initialization failed.\n"},
      // (The offscreen driver's GL libraries keep blocks to the end: the leak check is off for it, as for
      // the window checks.)
      {"DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" timeout 20",
       "--script quit.txt", ""},
  };
  // A failed display is not a failed exit here: the two rows without a usable driver expect code 0
  // and tell the failure by the text on standard output. Where a row runs under timeout, a hang
  // also fails the code check, since timeout ends with 124 when it has to stop the program.
  for (const Case& c : cases) {
    // The audio driver goes in front of the row's text because shell assignments have to come
    // before the first command word. Put after a row that ends in "timeout 20", it would be taken
    // as the program to run.
    const RunResult r = RunGameBinary(dir, c.args, std::string("SDL_AUDIODRIVER=dummy ") + c.env);
    EXPECT_EQ(r.code, 0) << c.env << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.env;
  }
}

TEST(Program, OutputsThatCannotBeCreatedAreUsageErrorsBeforeGraphicsMode) {
  const fs::path dir = GameFolder("outputs_missing_folder");
  // This script types a new name, so a run that wrongly got as far as playing would leave JORDAN
  // in the player file; the check for "AL" below depends on that.
  Put(dir / "s.txt", ToThePromptAndOut);
  struct Case {
    const char* args;
    const char* err;
  };
  // The folder "none" is never made, so opening the output fails with the system's own "No such
  // file or directory". Rows with and without --headless expect the same line, as the check must
  // not depend on a window.
  const Case cases[] = {
      {"--headless --script s.txt --trace none/t.txt",
       "rimblaze: cannot create trace none/t.txt: No such file or directory\n"},
      {"--headless --script s.txt --wav none/s.wav",
       "rimblaze: cannot create WAV file none/s.wav: No such file or directory\n"},
      {"--script s.txt --wav none/s.wav", "rimblaze: cannot create WAV file none/s.wav: No such file or directory\n"},
      {"--script s.txt --record none/r.txt", "rimblaze: cannot create record none/r.txt: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    // No display at all: the outputs are opened before the window would be.
    const RunResult r = RunGameBinary(dir, c.args, "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(Slurp(dir / "player"), "AL") << c.args;
  }
}

// /dev/full can be opened but fails each write with "No space left on device", so the fault
// appears only once data is written out. That is why the code is 1 here, after a complete game,
// and not the 2 of an output that cannot be created.
TEST(Program, AnOutputOnAFullDiskIsNamedAndFailsTheRunAfterTheFarewell) {
  const fs::path dir = GameFolder("outputs_full_disk");
  Put(dir / "s.txt", ToThePromptAndOut);
  struct Case {
    const char* args;
    const char* err;
  };
  const Case cases[] = {
      {"--trace /dev/full", "rimblaze: cannot write trace /dev/full: No space left on device\n"},
      {"--wav /dev/full", "rimblaze: cannot write WAV file /dev/full: No space left on device\n"},
  };
  for (const Case& c : cases) {
    // Each run saves JORDAN, so the name is set back first. Without this the second row would find
    // the first row's JORDAN and pass even if its own run had saved nothing.
    Put(dir / "player", "AL");
    const RunResult r = RunGameBinary(dir, std::string("--headless --script s.txt --seed 5 ") + c.args);
    EXPECT_EQ(r.code, 1) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_EQ(r.out, Farewell) << c.args << ": the game itself went on to the end";
    EXPECT_EQ(Slurp(dir / "player"), "JORDAN") << c.args;
  }
}

TEST(Program, AMissingPictureIsARunTimeStopWithItsCode) {
  // The second argument false gives a folder without the two pictures, so the test also writes its
  // own name file.
  const fs::path dir = GameFolder("no_pictures", false);
  Put(dir / "player", "AL");
  const RunResult r = RunGameBinary(dir, "--headless --script s.txt", "");
  // Both runs of this test end with code 2, one for a usage error and one for a run-time stop. The
  // code cannot tell them apart; the message compared after the second run does.
  EXPECT_EQ(r.code, 2);  // the script file is missing too, which is named first
  Put(dir / "s.txt", "100000 quit\n");
  // No data folder has the pictures either, wherever the game happens to be installed.
  const std::string nowhere = (dir / "nowhere").string();
  // The ways to a data folder are closed together: RIMBLAZE_DATA is empty and both XDG variables
  // name a folder that does not exist. If one were left to the environment, an installed copy of
  // the pictures could be found and the run would not stop.
  const RunResult stop =
      RunGameBinary(dir, "--headless --script s.txt",
                    "RIMBLAZE_DATA= XDG_DATA_HOME='" + nowhere + "' XDG_DATA_DIRS='" + nowhere + "'");
  EXPECT_EQ(stop.code, 2);
  EXPECT_EQ(stop.err, "Runtime error 2: cannot open dunk.scn: file not found\n");
  EXPECT_EQ(stop.out, "") << "no farewell after a run-time stop";
}

TEST(Program, AScriptedRunReachesThePromptAndSaysGoodbye) {
  const fs::path dir = GameFolder("to_the_prompt");
  Put(dir / "s.txt", ToThePromptAndOut);
  // The seed is fixed so that the trace can be compared with that of a second run further down.
  const RunResult r = RunGameBinary(dir, "--headless --script s.txt --seed 5 --trace trace.txt --wav sound.wav");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, Farewell);
  EXPECT_EQ(r.err, "");
  const std::string trace = Slurp(dir / "trace.txt");
  // rfind with position 0 can match at the very start only, which makes it a "begins with" test.
  // The expected line shows the result of the five Enters and the typed name, where "jordan" has
  // become JORDAN, followed directly by the first tick.
  EXPECT_EQ(trace.rfind("match playto=21 speed=4 skill=2 outs=0 sound=1 name=JORDAN\ntick n=1 t=", 0), 0u) << trace;
  EXPECT_EQ(trace.find("\nend "), std::string::npos) << "a match left with Esc has no end line";
  EXPECT_EQ(Slurp(dir / "player"), "JORDAN");
  EXPECT_TRUE(fs::exists(dir / "prompt.png"));
  // The bound is 44 + 2 * 44,100 * 10 = 882,044 bytes, far more than a bare WAV header, so a file
  // that was opened and given a header but hardly any sound fails.
  EXPECT_GT(fs::file_size(dir / "sound.wav"), 44u + 2u * 44100u * 10u) << "the tunes of the title and the court";

  // The same script and seed give the same match, to the line.
  Put(dir / "player", "AL");
  // The name file was set back to AL, so both runs begin from the same state. This one leaves out
  // --wav, so the equal traces also show that recording sound does not alter the match.
  const RunResult again = RunGameBinary(dir, "--headless --script s.txt --seed 5 --trace trace2.txt");
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(Slurp(dir / "trace2.txt"), trace);
}

TEST(Program, TheEgaAdapterGivesThe350LineMode) {
  const fs::path dir = GameFolder("ega");
  Put(dir / "s.txt", "3500 shot ega.png\n3600 quit\n");
  const RunResult r = RunGameBinary(dir, "--headless --adapter ega --script s.txt");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "") << "a closed window ends the game without the farewell";
  const std::string png = Slurp(dir / "ega.png");
  // An assertion, not an expectation: the checks below index bytes 16 to 23, which would be out of
  // range in a shorter or missing file.
  ASSERT_GT(png.size(), 24u);
  // The inner cast to unsigned char prevents sign extension where char is signed. The low byte of
  // 640 is 0x80, which would otherwise widen to 0xFFFFFF80 and spoil the OR with the other bytes.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(png[i])); };
  // A PNG begins with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // so the width is at offset 16 and the height at 20, both with the high byte first. 640 is
  // 0x0280, stored as 00 00 02 80, and 350 is 0x015E, stored as 00 00 01 5E.
  EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 640u);
  EXPECT_EQ((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23), 350u);
}

TEST(Program, AScriptWithoutEventsEndsAtOnce) {
  const fs::path dir = GameFolder("empty_scripts");
  // Two ways of having no events: a file of no bytes at all, and one with only comments and blank
  // lines, including a comment with spaces before it and a line holding just a tab.
  for (const char* script : {"", "# nothing but comments\n\n   # and blanks\n\t\n"}) {
    Put(dir / "s.txt", script);
    // timeout: a script that never ends would otherwise hold the test for good.
    const RunResult r = RunGameBinary(dir, "--headless --script s.txt --trace t.txt", "timeout 20");
    EXPECT_EQ(r.code, 0) << '"' << script << '"';
    EXPECT_EQ(r.out, "") << "a script that ends closes the window: no farewell";
    EXPECT_EQ(r.err, "");
  }
}

TEST(Program, ScriptsBeyondAnyRealSessionAreRefusedWithOneLine) {
  const fs::path dir = GameFolder("huge_scripts");
  Put(dir / "long_line.txt", "10 tap Enter\n20 type " + std::string(10'000'000, 'A') + "\n");
  struct Case {
    const char* args;
    const char* err;
  };
  // /dev/zero has no end and no size to ask for beforehand, so the bound has to be applied while
  // reading. If reading went on for good, timeout's 124 would take the place of the expected 2.
  const Case cases[] = {
      {"--headless --script /dev/zero", "rimblaze: script /dev/zero is longer than 64 MB\n"},
      {"--headless --script long_line.txt", "rimblaze: long_line.txt:2: a line longer than 4096 characters\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunGameBinary(dir, c.args, "timeout 60");
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST(Program, RunningOutOfMemoryIsARunTimeStopNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  // GTEST_SKIP returns from the test function, so nothing below it runs in such a build.
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any memory limit allows";
#endif
  const fs::path dir = GameFolder("out_of_memory");
  // Within both bounds, but each line types 4,000 capitals: 16,000 key events a line, far more than the
  // 400 MB the run may take.
  std::string script;
  // Each line is 7 + 4,000 characters and a newline, so the line stays under 4,096 and the file at
  // 15,000 * 4,008 = 60,120,000 bytes stays under 64 MB. The events come to 15,000 * 16,000 = 240
  // million; even at two bytes each they would need 480 MB. Shortening the lines or lowering the
  // count may let the script fit into memory and the test lose its point.
  for (int i = 0; i < 15000; ++i) script += "0 type " + std::string(4000, 'A') + "\n";
  Put(dir / "heavy.txt", script);
  struct Case {
    const char* args;
    int code;
    const char* err;
  };
  // Under the same memory limit the endless script must still meet the size bound first and be a
  // usage error; only the script that passes both bounds may end in the run-time stop 203.
  const Case cases[] = {
      {"--headless --script /dev/zero", 2, "rimblaze: script /dev/zero is longer than 64 MB\n"},
      {"--headless --script heavy.txt", 203, "Runtime error 203: cannot take memory: out of memory\n"},
  };
  for (const Case& c : cases) {
    // ulimit acts on the shell that runs it and on what that shell starts afterwards, so it has to
    // precede the binary in the same command. Its -v value counts in units of 1,024 bytes, which
    // makes 400,000 about 410 million bytes.
    const RunResult r = RunGameBinary(dir, c.args, "ulimit -v 400000 && timeout 60");
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
}

TEST(Program, MessagesQuoteInputSafely) {
  const fs::path dir = GameFolder("escape_bytes");
  // Control bytes have to come out as visible text, since a terminal would act on the raw ones:
  // byte 0x1B is expected as the four characters \x1B and 0x07 as \x07, while the printable
  // characters between them stay as they are.
  Put(dir / "esc.txt", "10 tap \x1b[2J\x1b]0;pwned\x07\n");
  // The line is 3 + 3 + 4,000 = 4,006 characters, under the line bound, so the unknown verb is
  // what gets reported. The message keeps 64 characters of the word, "hop" and 61 of the x's, and
  // then shows "...".
  Put(dir / "word.txt", "10 hop" + std::string(4000, 'x') + "\n");
  // The last letter is two bytes in UTF-8, C3 and A9. The message is expected to name just the
  // first, as the letters c, a and f before it can be typed.
  Put(dir / "high.txt", "10 type caf\xc3\xa9\n");
  // These fields are strings, unlike in the other tables, because one expected message is put
  // together with +. A const char* into that temporary would dangle as soon as the table had been
  // initialised.
  struct Case {
    std::string args;
    std::string err;
  };
  const Case cases[] = {
      {"--headless --script esc.txt", "rimblaze: esc.txt:1: unknown key \"\\x1B[2J\\x1B]0;pwned\\x07\"\n"},
      {"--headless --script word.txt", "rimblaze: word.txt:1: unknown verb \"hop" + std::string(61, 'x') + "...\"\n"},
      {"--headless --script high.txt", "rimblaze: high.txt:1: no key types \"\\xC3\"\n"},
      {"'--seed' '\x1b[31m7'", "rimblaze: --seed needs a number 0 to 4294967295, not \"\\x1B[31m7\"\n"},
      {"'--\x1b[8m'", "rimblaze: unknown option --\\x1B[8m\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunGameBinary(dir, c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
}

TEST(Program, AnOutputOverTheGamesOwnFilesIsAUsageErrorTouchingNothing) {
  const fs::path dir = GameFolder("own_files");
  // The link's text is read relative to the folder the link is in, so plain "player" is right here
  // whatever folder the test itself runs in.
  fs::create_symlink("player", dir / "name_link");
  // The folder has to exist for "./shots/../player" to lead to the name file at all, as the system
  // looks up each part of a path.
  fs::create_directories(dir / "shots");
  Put(dir / "shot_player.txt", "100 shot ./shots/../player\n200 quit\n");
  Put(dir / "s.txt", "200 quit\n");
  // The pictures' bytes are taken before the first run, so that every row is checked against the
  // untouched files.
  const std::string court = Slurp(dir / "court.scn"), dunk = Slurp(dir / "dunk.scn");
  struct Case {
    const char* args;
    const char* err;
  };
  // The rows reach one file by different spellings: its plain name, a leading "./", a detour
  // through a folder and a symbolic link. The message repeats the path as it was given and then
  // names the game's file. player2 is refused both with and without --players 2.
  const Case cases[] = {
      {"--headless --script s.txt --trace court.scn",
       "rimblaze: --trace court.scn is the game's picture court.scn: choose another file\n"},
      {"--headless --script s.txt --wav ./dunk.scn",
       "rimblaze: --wav ./dunk.scn is the game's picture dunk.scn: choose another file\n"},
      {"--headless --script s.txt --trace player",
       "rimblaze: --trace player is the game's name file player: choose another file\n"},
      {"--headless --script s.txt --trace name_link",
       "rimblaze: --trace name_link is the game's name file player: choose another file\n"},
      {"--script s.txt --record player",
       "rimblaze: --record player is the game's name file player: choose another file\n"},
      {"--headless --script shot_player.txt",
       "rimblaze: shot ./shots/../player is the game's name file player: choose another file\n"},
      {"--headless --script s.txt --players 2 --trace player2",
       "rimblaze: --trace player2 is the game's name file player2: choose another file\n"},
      {"--headless --script s.txt --wav ./player2",
       "rimblaze: --wav ./player2 is the game's name file player2: choose another file\n"},
  };
  for (const Case& c : cases) {
    // With no display, a --record row that slipped past the check would fail at the window with
    // code 0, as the display test shows, and so could not be mistaken for the expected 2.
    const RunResult r = RunGameBinary(dir, c.args, "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_EQ(Slurp(dir / "player"), "AL") << c.args;
    EXPECT_EQ(Slurp(dir / "court.scn"), court) << c.args;
    EXPECT_EQ(Slurp(dir / "dunk.scn"), dunk) << c.args;
  }
  // With no name file in the working folder, the one in the user's data folder is guarded, made or not.
  fs::remove(dir / "player");
  // The link would point at nothing once its target is gone, and the last run has no use for it.
  fs::remove(dir / "name_link");
  const RunResult data =
      RunGameBinary(dir, "--headless --script s.txt --trace home/rimblaze/player", "XDG_DATA_HOME=\"$PWD/home\"");
  EXPECT_EQ(data.code, 2);
  // Only the middle of the message is searched for; the test leaves open how the path to the data
  // folder is written.
  EXPECT_NE(data.err.find("is the game's name file "), std::string::npos) << data.err;
  EXPECT_FALSE(fs::exists(dir / "home" / "rimblaze" / "player"));
}

TEST(Program, AFifoOrADeviceForAFileTheGameReadsIsRefusedAtOnce) {
  // Opening a FIFO that nobody writes waits for good; /dev/zero never ends. Each is refused unread with the
  // stop of a file that may not be read (timeout: the fault waited for ever).
  struct Case {
    const char* what;
    const char* file;    // in the game's folder
    const char* target;  // nullptr: a FIFO there, else a link to this
    const char* env;
    const char* named;  // as the stop names it ("DATA/" for the data folder's path)
  };
  const Case cases[] = {
      {"a FIFO as the name file", "player", nullptr, "", "player"},
      {"/dev/zero as the name file", "player", "/dev/zero", "", "player"},
      {"a FIFO as the title's picture", "dunk.scn", nullptr, "", "dunk.scn"},
      {"a FIFO as the court under RIMBLAZE_DATA", "data/court.scn", nullptr, "RIMBLAZE_DATA=\"$PWD/data\"",
       "DATA/court.scn"},
  };
  for (const Case& c : cases) {
    const fs::path dir = GameFolder("not_regular");
    fs::create_directories(dir / "data");
    // Only the data-folder row needs this. Moving dunk.scn into the data folder as well leaves no
    // picture in the working folder, so the title's picture can be found there and the court is
    // the only file at fault.
    if (std::string(c.file) == "data/court.scn") {
      fs::rename(dir / "court.scn", dir / "elsewhere.scn");  // not in the working folder: found in the data folder
      fs::rename(dir / "dunk.scn", dir / "data" / "dunk.scn");
    }
    // The name must be free first, since mkfifo and create_symlink both fail on one that exists.
    // In the data-folder row nothing is there yet, and fs::remove then simply returns false.
    fs::remove(dir / c.file);
    if (c.target == nullptr) {
      ASSERT_EQ(::mkfifo((dir / c.file).c_str(), 0644), 0) << c.what;
    } else {
      fs::create_symlink(c.target, dir / c.file);
    }
    Put(dir / "s.txt", std::string(ToThePromptAndOut));
    const RunResult r = RunGameBinary(dir, "--headless --script s.txt", std::string(c.env) + " timeout 30");
    EXPECT_EQ(r.code, 5) << c.what << "\n" << r.err;
    std::string named = c.named;
    // substr(4) drops "DATA" but keeps the slash, so "DATA/court.scn" becomes the absolute data
    // folder followed by "/court.scn". The other rows expect the bare name.
    if (named.rfind("DATA/", 0) == 0) named = fs::absolute(dir / "data").string() + named.substr(4);
    EXPECT_EQ(r.err, "Runtime error 5: cannot open " + named + ": file access denied\n") << c.what;
    // fs::status follows links, so the link to /dev/zero reports a character device. Either type
    // would be gone if the run had replaced the name with a regular file.
    EXPECT_EQ(fs::status(dir / c.file).type(), c.target == nullptr ? fs::file_type::fifo : fs::file_type::character)
        << c.what << ": left as it was";
  }
}

TEST(Program, TheSettingsFileAsAFifoIsCannotBeReadNotAHang) {
  const fs::path dir = GameFolder("settings_fifo");
  fs::create_directories(dir / "cfg" / "rimblaze");
  // Nobody writes to this FIFO, so a plain open for reading would block until timeout ended the
  // run with 124.
  ASSERT_EQ(::mkfifo((dir / "cfg" / "rimblaze" / "rimblaze.conf").c_str(), 0644), 0);
  // No display: the settings are read before the window would open.
  const RunResult r = RunGameBinary(
      dir, "",
      "XDG_CONFIG_HOME=\"$PWD/cfg\" DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 30");
  // Unreadable settings are only a warning. The run goes on with the defaults and then ends for
  // want of a display, which also gives code 0.
  EXPECT_EQ(r.code, 0) << r.err;
  // Only the beginning of standard error is compared, because the run continues after the warning
  // and may write more lines about the display.
  EXPECT_EQ(r.err.rfind("rimblaze: " + fs::absolute(dir / "cfg" / "rimblaze" / "rimblaze.conf").string() +
                            ": cannot be read; the defaults are used\n",
                        0),
            0u)
      << r.err;
}

TEST(Program, AnOutputOverTheScriptTheSettingsOrAnotherOutputIsAUsageErrorTouchingNothing) {
  const fs::path dir = GameFolder("outputs_over_inputs");
  // Kept in a variable because the file is compared with it after every row. The shot at 100 names
  // t.txt, which clashes only in the row that also traces to t.txt.
  const std::string script = "100 shot t.txt\n200 quit\n";
  Put(dir / "s.txt", "200 quit\n");
  Put(dir / "shots.txt", script);
  fs::create_directories(dir / "sub");
  fs::create_symlink("s.txt", dir / "script_link");
  fs::create_directories(dir / "cfg" / "rimblaze");
  Put(dir / "cfg" / "rimblaze" / "rimblaze.conf", "scale = 2\n");
  struct Case {
    const char* args;
    const char* err;
  };
  // An output can clash with an input or with another output. In the latter rows the file does not
  // exist yet, so "x.out" and "sub/../x.out" must be recognised as one by path alone.
  const Case cases[] = {
      {"--headless --script s.txt --trace s.txt", "rimblaze: --trace s.txt is the script s.txt: choose another file\n"},
      {"--headless --script s.txt --wav sub/../s.txt",
       "rimblaze: --wav sub/../s.txt is the script s.txt: choose another file\n"},
      {"--headless --script s.txt --trace script_link",
       "rimblaze: --trace script_link is the script s.txt: choose another file\n"},
      {"--script s.txt --record ./s.txt", "rimblaze: --record ./s.txt is the script s.txt: choose another file\n"},
      {"--headless --script s.txt --trace cfg/rimblaze/rimblaze.conf",
       "rimblaze: --trace cfg/rimblaze/rimblaze.conf is the game's settings file "
       "/SETTINGS: choose another file\n"},
      {"--headless --script s.txt --trace x.out --wav x.out",
       "rimblaze: --wav x.out is the same file as --trace x.out: choose another file\n"},
      {"--script s.txt --record x.out --wav sub/../x.out",
       "rimblaze: --wav sub/../x.out is the same file as --record x.out: choose another file\n"},
      {"--headless --script shots.txt --trace t.txt",
       "rimblaze: shot t.txt is the same file as --trace t.txt: choose another file\n"},
  };
  const std::string settings = fs::absolute(dir / "cfg" / "rimblaze" / "rimblaze.conf").string();
  for (const Case& c : cases) {
    const RunResult r =
        RunGameBinary(dir, c.args, "XDG_CONFIG_HOME=\"$PWD/cfg\" DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11");
    std::string err = c.err;
    // The settings path is known only at run time, so the table holds "/SETTINGS" in its place.
    // The 9 is the length of that marker, slash included, because the absolute path brings its own
    // slash.
    if (const std::size_t at = err.find("/SETTINGS"); at != std::string::npos) err.replace(at, 9, settings);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, err) << c.args;
    EXPECT_EQ(Slurp(dir / "s.txt"), "200 quit\n") << c.args;
    EXPECT_EQ(Slurp(dir / "shots.txt"), script) << c.args;
    EXPECT_EQ(Slurp(dir / "cfg" / "rimblaze" / "rimblaze.conf"), "scale = 2\n") << c.args;
    // The files' absence shows that the clash is found before either output is opened; checking
    // after opening would leave an empty file behind even though the message was right.
    EXPECT_FALSE(fs::exists(dir / "x.out")) << c.args << ": nothing opened";
    EXPECT_FALSE(fs::exists(dir / "t.txt")) << c.args << ": nothing opened";
  }
  // One file shot again and again is no clash, nor are outputs into a device that keeps nothing.
  Put(dir / "twice.txt", "100 shot a.png\n150 shot a.png\n200 quit\n");
  EXPECT_EQ(RunGameBinary(dir, "--headless --script twice.txt").code, 0);
  // Both outputs name the same path, which would be refused for a regular file, as in the x.out
  // row above.
  const RunResult devices = RunGameBinary(dir, "--headless --script s.txt --trace /dev/null --wav /dev/null");
  EXPECT_EQ(devices.code, 0) << devices.err;
}

// A hard link is the file itself under another name: writing through it empties the game's file just as
// well, so it is refused as that file, for every output and every one of the game's own files.
TEST(Program, AnOutputHardLinkedToOneOfTheGamesOwnFilesIsRefusedAsThatFile) {
  struct Case {
    const char* args;
    const char* err;  // DIR: the game's folder, absolute
  };
  const Case cases[] = {
      {"--headless --script s.txt --trace links/name",
       "rimblaze: --trace links/name is the game's name file player: choose another file\n"},
      {"--script s.txt --record links/name2",
       "rimblaze: --record links/name2 is the game's name file player2: choose another file\n"},
      {"--headless --script s.txt --wav links/court",
       "rimblaze: --wav links/court is the game's picture court.scn: choose another file\n"},
      {"--headless --script s.txt --trace links/dunk",
       "rimblaze: --trace links/dunk is the game's picture dunk.scn: choose another file\n"},
      {"--headless --script shot_court.txt",
       "rimblaze: shot links/court is the game's picture court.scn: choose another file\n"},
      {"--headless --script s.txt --wav links/script",
       "rimblaze: --wav links/script is the script s.txt: choose another file\n"},
      {"--script s.txt --record links/settings",
       "rimblaze: --record links/settings is the game's settings file DIR/cfg/rimblaze/rimblaze.conf: "
       "choose another file\n"},
      {"--headless --script s.txt --trace links/history",
       "rimblaze: --trace links/history is the game's match history DIR/data/rimblaze/history.tsv: "
       "choose another file\n"},
  };
  for (const Case& c : cases) {
    // Each case in a folder of its own, so that one written over cannot spoil the next.
    const fs::path dir = GameFolder("own_files_hard_links");
    // A hard link can be made only to a file that exists, so the second name, the settings and the
    // history all have to be written before the links.
    Put(dir / "player2", "BO");
    Put(dir / "s.txt", "200 quit\n");
    Put(dir / "shot_court.txt", "100 shot links/court\n200 quit\n");
    fs::create_directories(dir / "cfg" / "rimblaze");
    Put(dir / "cfg" / "rimblaze" / "rimblaze.conf", "scale = 2\n");
    fs::create_directories(dir / "data" / "rimblaze");
    Put(dir / "data" / "rimblaze" / "history.tsv", "# date\n");
    fs::create_directories(dir / "links");
    // Pairs of link name and target. Every case gets all seven links and uses one, so the folders
    // are alike and only the arguments differ.
    const std::pair<const char*, const char*> links[] = {{"name", "player"},
                                                         {"name2", "player2"},
                                                         {"court", "court.scn"},
                                                         {"dunk", "dunk.scn"},
                                                         {"script", "s.txt"},
                                                         {"settings", "cfg/rimblaze/rimblaze.conf"},
                                                         {"history", "data/rimblaze/history.tsv"}};
    // The target is joined to the folder because create_hard_link resolves a relative path against
    // the test's own working folder, unlike the stored text of a symbolic link. Resolving the
    // link's path does not lead back to the game's file, so comparing paths cannot find this
    // clash; the identity of the file has to be compared.
    for (const auto& [name, target] : links) fs::create_hard_link(dir / target, dir / "links" / name);
    const std::string court = Slurp(dir / "court.scn"), dunk = Slurp(dir / "dunk.scn");
    const RunResult r = RunGameBinary(
        dir, c.args,
        "XDG_CONFIG_HOME=\"$PWD/cfg\" XDG_DATA_HOME=\"$PWD/data\" DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11");
    std::string err = c.err;
    // Only the settings and history rows contain "DIR"; for the others find returns npos and the
    // message stays as written.
    if (const std::size_t at = err.find("DIR"); at != std::string::npos) err.replace(at, 3, fs::absolute(dir).string());
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, err) << c.args;
    EXPECT_EQ(Slurp(dir / "player"), "AL") << c.args;
    EXPECT_EQ(Slurp(dir / "player2"), "BO") << c.args;
    // Comparing inside EXPECT_TRUE keeps the pictures' binary contents out of the failure message,
    // where EXPECT_EQ would print both.
    EXPECT_TRUE(Slurp(dir / "court.scn") == court) << c.args << ": the court picture was written over";
    EXPECT_TRUE(Slurp(dir / "dunk.scn") == dunk) << c.args << ": the title picture was written over";
    EXPECT_EQ(Slurp(dir / "s.txt"), "200 quit\n") << c.args;
    EXPECT_EQ(Slurp(dir / "cfg" / "rimblaze" / "rimblaze.conf"), "scale = 2\n") << c.args;
    EXPECT_EQ(Slurp(dir / "data" / "rimblaze" / "history.tsv"), "# date\n") << c.args;
  }
}

TEST(Program, APlayerInAFolderThatIsNotTheGamesIsTheUsersOwnFile) {
  // The name the data folder keeps is SAM; Enter keeps whatever is shown, and the trace says which it was.
  const char* const keep =
      "5000 tap Enter\n5200 tap Enter\n5400 tap Enter\n5600 tap Enter\n5800 tap Enter\n6000 tap Enter\n"
      "16000 tap Esc\n18000 tap n\n";
  struct Case {
    const char* what;
    bool pictures;      // the game's own folder: both pictures in the working folder
    bool playerFolder;  // "player" is a folder, else a shell script
    const char* name;   // the name the run shows and keeps
  };
  // Only the row with both pictures and a regular file uses the working folder's player; the
  // others fall back to SAM. In that row the trace writes the name escaped: the newline inside it
  // becomes \x0A and the space \x20, and the file's final newline is not part of the name.
  const Case cases[] = {
      {"a shell script called player, elsewhere", false, false, "SAM"},
      {"a folder called player, elsewhere", false, true, "SAM"},
      {"a folder called player in the game's folder", true, true, "SAM"},
      {"the game's own folder keeps its player", true, false, "#!/bin/sh\\x0Aecho\\x20hello"},
  };
  for (const Case& c : cases) {
    const fs::path dir = GameFolder("player_elsewhere", false);
    fs::create_directories(dir / "game");
    // The pictures go either into the working folder or into game, which RIMBLAZE_DATA names in
    // every row. The run finds them both ways, so the rows differ only in whether the working
    // folder counts as the game's own.
    for (const char* picture : {"court.scn", "dunk.scn"})
      fs::copy_file(fs::path(RIMBLAZE_BUILD_DIR) / picture, (c.pictures ? dir : dir / "game") / picture);
    fs::create_directories(dir / "data" / "rimblaze");
    Put(dir / "data" / "rimblaze" / "player", "SAM");
    if (c.playerFolder) {
      fs::create_directories(dir / "player");
    } else {
      Put(dir / "player", "#!/bin/sh\necho hello\n");
      fs::permissions(dir / "player", fs::perms(0755));
    }
    Put(dir / "k.txt", keep);
    const RunResult r = RunGameBinary(dir, "--headless --script k.txt --seed 3 --trace t.txt",
                                      "RIMBLAZE_DATA=\"$PWD/game\" XDG_DATA_HOME=\"$PWD/data\"");
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.out, Farewell) << c.what;
    // The search runs from " name=" to the end of the line, so a longer name that merely begins
    // with the expected one does not match.
    EXPECT_NE(Slurp(dir / "t.txt").find(std::string(" name=") + c.name + "\n"), std::string::npos)
        << c.what << "\n"
        << Slurp(dir / "t.txt").substr(0, 120);
    if (!c.playerFolder) {
      // This covers the game's own folder too: keeping the shown name with Enter must leave the
      // file the same to the byte, with its final newline.
      EXPECT_EQ(Slurp(dir / "player"), "#!/bin/sh\necho hello\n") << c.what;
    }
  }
  // A name typed where the player is a stranger's script goes to the data folder; the script stays.
  const fs::path dir = GameFolder("player_elsewhere_typed", false);
  Put(dir / "player", "#!/bin/sh\n");
  fs::permissions(dir / "player", fs::perms(0755));
  Put(dir / "s.txt", ToThePromptAndOut);
  // The pictures come from the build folder this time. The test does not make data/rimblaze, so
  // the run has to create the folder itself before it can save the name there.
  const RunResult typed =
      RunGameBinary(dir, "--headless --script s.txt",
                    std::string("RIMBLAZE_DATA='") + RIMBLAZE_BUILD_DIR + "' XDG_DATA_HOME=\"$PWD/data\"");
  EXPECT_EQ(typed.code, 0) << typed.err;
  EXPECT_EQ(Slurp(dir / "player"), "#!/bin/sh\n");
  EXPECT_EQ(Slurp(dir / "data" / "rimblaze" / "player"), "JORDAN");
}

TEST(Program, EmptyValuesAmbiguousPrefixesAndAStandardOutputThatTakesNothing) {
  const fs::path dir = GameFolder("small_and_seen");
  Put(dir / "s.txt", ToThePromptAndOut);
  struct Case {
    const char* args;
    int code;
    const char* err;
  };
  // A beginning of an option's name is accepted when it fits one option only. "--scr" and "--head"
  // do, so their row gets as far as the failing output; "--sc" fits two names and "--s" three, and
  // the message lists them. An empty value counts as none, whether written "--wav=" or passed as
  // ''.
  const Case cases[] = {
      {"--headless --script=", 2, "rimblaze: option --script needs a value\n"},
      {"--headless --script s.txt --trace ''", 2, "rimblaze: option --trace needs a value\n"},
      {"--headless --script s.txt --wav=", 2, "rimblaze: option --wav needs a value\n"},
      {"--record= ", 2, "rimblaze: option --record needs a value\n"},
      {"--adapter ''", 2, "rimblaze: option --adapter needs a value\n"},
      {"--sc 2", 2, "rimblaze: option --sc is ambiguous: --scale or --script\n"},
      {"--s=1", 2, "rimblaze: option --s is ambiguous: --scale, --script or --seed\n"},
      {"--scr s.txt --head --seed 5 --trace /dev/null >/dev/full", 1,
       "rimblaze: cannot write standard output: No space left on device\n"},
      {"--version >/dev/full", 1, "rimblaze: cannot write standard output: No space left on device\n"},
      {"--help >/dev/full", 1, "rimblaze: cannot write standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    // The row that plays a whole game saves its typed name, so every row starts again from AL.
    Put(dir / "player", "AL");
    // The redirection given last wins over the one RunGameBinary adds.
    const std::string cmd = "cd '" + dir.string() + "' && '" RIMBLAZE_BINARY "' " + c.args +
                            (std::string(c.args).find(">/dev/full") == std::string::npos ? " >stdout.txt" : "") +
                            " 2>stderr.txt </dev/null";
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A command
    // ended by a signal gives -1 below, which no row expects.
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code) << c.args;
    EXPECT_EQ(Slurp(dir / "stderr.txt"), c.err) << c.args;
  }
}

TEST(Program, WithNoDisplayTheGamesOwnLineComesFirst) {
  const fs::path dir = GameFolder("no_display_line");
  // Taking the variables out of the environment differs from setting them empty, as the earlier
  // display test does. Standard error is compared in full, so the game's own line has to be the
  // only one.
  const RunResult r =
      RunGameBinary(dir, "",
                    "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                    "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" timeout 20");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "rimblaze: cannot open a window: no display (only SDL's offscreen driver)\n");
}

TEST(Program, TheVirtualPadIsBoundedLikeAScript) {
  const fs::path dir = GameFolder("virtual_pad_endless");
  // The text ends in "&& " so that the assignments for the binary can follow directly, and it can
  // be emptied without leaving half a command.
  std::string limit = "ulimit -v 400000 && ";
#if defined(__SANITIZE_ADDRESS__)
  limit.clear();  // the sanitizer's address space is beyond any limit; the timeout still guards the hang
#endif
  const RunResult r = RunGameBinary(
      dir, "", limit + "RIMBLAZE_VIRTUAL_PAD=/dev/zero DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 timeout 30");
  // Code 2 also shows that the pad's file is read before the window is tried, since a missing
  // display would have ended the run with code 0.
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_EQ(r.err, "rimblaze: virtual pad /dev/zero is longer than 64 MB\n");
}

// A record replays only in the mode it was played in: a record of two replayed without --players 2 (or
// one of one with it) is refused with one line, before any trace is made, never played as the other.
TEST(Program, ARecordReplayedInAnotherModeIsRefusedWithOneLine) {
  const fs::path dir = GameFolder("record_mode");
  Put(dir / "player2", "BOB");
  struct Case {
    const char* header;
    const char* args;
    int code;
    const char* err;
  };
  // The second row has no "(players 2)", so the mode must be read from the "--players 2" in its
  // replay text. The last row speaks of two players too, but does not begin as a record does, and
  // so is accepted without the option.
  const Case cases[] = {
      {"# a recorded session (players 2): replay with --headless --seed 5 --players 2 --script FILE", "", 2,
       "rimblaze: rec.txt is a record of two players: replay it with --players 2\n"},
      {"# a recorded session: replay with --headless --seed 5 --players 2 --script FILE", "", 2,
       "rimblaze: rec.txt is a record of two players: replay it with --players 2\n"},
      {"# a recorded session (players 1): replay with --headless --seed 5 --script FILE", "--players 2", 2,
       "rimblaze: rec.txt is a record of one player: replay it without --players 2\n"},
      {"# a recorded session (players 2): replay with --headless --seed 5 --players 2 --script FILE", "--players 2", 0,
       ""},
      {"# a recorded session (players 1): replay with --headless --seed 5 --script FILE", "", 0, ""},
      {"# a script of two players' keys", "", 0, ""},  // a script that is no record is any mode's
  };
  for (const Case& c : cases) {
    // A trace left by an accepted row would make a later refusal look as if it had created one.
    fs::remove(dir / "t.txt");
    Put(dir / "rec.txt", std::string(c.header) + "\n5000 tap Enter\n5200 tap Enter\n6000 quit\n");
    const RunResult r =
        RunGameBinary(dir, std::string("--headless --seed 5 --script rec.txt --trace t.txt ") + c.args, "timeout 20");
    EXPECT_EQ(r.code, c.code) << c.header << " " << c.args << "\n" << r.err;
    EXPECT_EQ(r.err, c.err) << c.header << " " << c.args;
    // The trace has to exist exactly when the run is accepted, so one comparison covers both kinds
    // of row.
    EXPECT_EQ(fs::exists(dir / "t.txt"), c.code == 0) << c.header << " " << c.args;
  }
}
