// Every command-line option is documented where a player looks: the manual page's OPTIONS names each by
// its own name (so a new option cannot be left out), and the README, a player's page, sends him there
// and names no option the program does not have.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "program/command_line.h"

namespace {
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(RIMBLAZE_SOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(OptionDocs, EveryOptionIsInTheManualPageAndTheReadmePointsThere) {
  const std::string page = SourceFile("dist/rimblaze.6");
  const std::string readme = SourceFile("README.md");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(readme.empty());
  ASSERT_GE(CommandLineOptions().size(), 13u);
  std::set<std::string> names;
  for (const CommandLineOption& o : CommandLineOptions()) {
    const std::string name = o.name;
    names.insert(name);
    // The page names it at the head of an item (".B \-\-name", ".BI \-\-name " FILE"", ".BR ...").
    const std::regex item("(^|\n)\\.B[IR]? \\\\-\\\\-" + name + "([ \"\n]|$)");
    EXPECT_TRUE(std::regex_search(page, item)) << "--" << name << " is not an item of the manual page";
  }
  // The README sends the player to --help and the manual page for the options.
  EXPECT_NE(readme.find("`rimblaze --help` lists the options, and `man rimblaze` tells each of them"),
            std::string::npos)
      << "the README does not point to --help and man rimblaze for the options";
  // What it names of them in the program's commands ("`rimblaze --players 2`") is the program's own.
  const std::regex code("`rimblaze [^`\n]*`");
  int named = 0;
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), code); it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[0];
    const std::regex option("--([a-z][a-z-]*)");
    for (auto o = std::sregex_iterator(text.begin(), text.end(), option); o != std::sregex_iterator(); ++o) {
      ++named;
      EXPECT_TRUE(names.count((*o)[1]) == 1) << "the README names --" << (*o)[1] << ", which is no option";
    }
  }
  EXPECT_GE(named, 3) << "the README names none of the options a player starts with";
}

TEST(OptionDocs, TheUsageTextListsEveryOptionOfTheTable) {
  const std::string usage = UsageText();
  for (const CommandLineOption& o : CommandLineOptions()) {
    std::string head = std::string("\n  --") + o.name;
    if (o.argument != nullptr) head += std::string(" ") + o.argument;
    EXPECT_NE(usage.find(head + " "), std::string::npos) << o.name;
    EXPECT_NE(usage.find(std::string(o.help).substr(0, std::string(o.help).find('\n'))), std::string::npos) << o.name;
  }
}
