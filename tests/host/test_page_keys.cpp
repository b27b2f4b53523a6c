// The page's key events are one list for the C++ and the page: the constants the build makes for the
// page (cmake/page_keys.cmake) carry the values the C++ enums read from the same page_keys.def.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "host/web/page_keys.h"
#include "support/test_support.h"

namespace {
std::string Upper(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Runs the build's maker on def into a folder of the test's own (the tests run side by side); its exit
// status, and the file it wrote into text.
int Make(const std::string& def, const std::string& folder, std::string& text) {
  const std::string out = FreshArtifactFolder("host", folder) + "/page_keys.js";
  const std::string command = "cmake -DDEF='" + def + "' -DOUT='" + out +
                              "' -P '" RIMBLAZE_SOURCE_DIR "/cmake/page_keys.cmake' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  text = Slurp(out);
  return status;
}
}  // namespace

TEST(PageKeys, ThePagesConstantsHoldTheValuesOfTheCppEnums) {
  std::string kinds, ports;
#define PAGE_KEY(name, value) kinds += Upper(#name) + ": " + std::to_string(static_cast<int>(PageKey::name)) + ", ";
#define PAGE_PORT_KEY(name, value) \
  ports += Upper(#name) + ": " + std::to_string(static_cast<int>(PagePortKey::name)) + ", ";
#include "host/web/page_keys.def"
#undef PAGE_KEY
#undef PAGE_PORT_KEY
  kinds.resize(kinds.size() - 2);
  ports.resize(ports.size() - 2);
  std::string text;
  ASSERT_EQ(Make(RIMBLAZE_SOURCE_DIR "/src/host/web/page_keys.def", "page_keys", text), 0);
  EXPECT_NE(text.find("var PAGE_KEY = Object.freeze({" + kinds + "});\n"), std::string::npos) << text;
  EXPECT_NE(text.find("var PAGE_PORT_KEY = Object.freeze({" + ports + "});\n"), std::string::npos) << text;
  for (const char* used : {"NONE: ", "DOWN: ", "UP: ", "CHAR: ", "PORT: ", "HELP: ", "PAUSE: "})
    EXPECT_NE(text.find(used), std::string::npos) << used << " is used by the page";
}

TEST(PageKeys, ARowTheMakerCannotReadStopsTheBuild) {
  const std::string def = FreshArtifactFolder("host", "page_keys_bad_def") + "/bad.def";
  Put(def, "PAGE_KEY(Down, 1)\nPAGE_KEY(Up)\n");
  std::string text;
  EXPECT_NE(Make(def, "page_keys_bad", text), 0);
  EXPECT_EQ(text, "");
}
