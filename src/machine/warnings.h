// The warnings of a file read line by line: the first few told, the rest only counted, so that a file
// of thousands of bad lines is told in a few lines and never fills the memory or the terminal.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// How many warnings of one file are told before the rest are counted.
inline constexpr std::size_t WarningsShown = 5;

class CappedWarnings {
 public:
  // One warning more: kept while few have come, else only counted.
  void Add(std::string line);
  // True while the next warning would be kept (its text is worth making); else Add("") counts it.
  bool WouldKeep() const { return kept_.size() <= WarningsShown; }
  // How many came, told or not.
  std::size_t Count() const { return count_; }
  // What to print: every warning when no more than WarningsShown + 1 came, else the first WarningsShown
  // and "NAME: and N more" (name is the file's name as messages quote it).
  std::vector<std::string> Lines(const std::string& name) const;

 private:
  std::vector<std::string> kept_;
  std::size_t count_ = 0;
};

// The same cap on warnings already made: those from index from on, beyond WarningsShown + 1, become
// "NAME: and N more".
void CapWarnings(std::vector<std::string>& warnings, std::size_t from, const std::string& name);
