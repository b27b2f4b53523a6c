// Helpers of the machine's own suites (clock, speaker, runtime, files, WAV): a headless host with a
// script, a fresh folder (a file's bytes are Slurp, test_support.h), and the code a halted routine ended with.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host/headless/host_headless.h"
#include "machine/clock.h"
#include "machine/runtime.h"
#include "support/test_support.h"

// Puts the game clock to 0 and installs a headless host playing script, rendering into wav when named;
// the host stays when the script ends (the test drops it with SetHost(nullptr)).
inline void UseHeadless(const std::string& script, const std::string& wav = "") {
  ResetGameClock();
  HeadlessOptions options = ScriptedHeadless(script, "test");
  options.wavPath = wav;
  SetHost(MakeHeadlessHost(options));
}

// A fresh folder for one test's files.
inline std::filesystem::path Scratch(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(ArtifactPath("scratch")) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The code f halted the program with (RunError, Halt, a script's quit), or -1 when it returned.
inline int HaltCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramHalt& halt) {
    return halt.code;
  }
  return -1;
}
