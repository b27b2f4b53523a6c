// Every command-line option is documented where a player looks: the manual page's OPTIONS and the
// README's command line, each by its own name (so a new option cannot be left out of either).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "program/command_line.h"

namespace {
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(RIMBLAZE_SOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(OptionDocs, EveryOptionIsInTheManualPageAndTheReadme) {
  const std::string page = SourceFile("dist/rimblaze.6");
  const std::string readme = SourceFile("README.md");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(readme.empty());
  ASSERT_GE(CommandLineOptions().size(), 13u);
  for (const CommandLineOption& o : CommandLineOptions()) {
    const std::string name = o.name;
    // The page names it at the head of an item (".B \-\-name", ".BI \-\-name " FILE"", ".BR ...").
    const std::regex item("(^|\n)\\.B[IR]? \\\\-\\\\-" + name + "([ \"\n]|$)");
    EXPECT_TRUE(std::regex_search(page, item)) << "--" << name << " is not an item of the manual page";
    // The README writes it as code, "--name" ending there or before its value.
    const std::regex code("--" + name + "([ `=]|$)");
    EXPECT_TRUE(std::regex_search(readme, code)) << "--" << name << " is not in the README";
  }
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
