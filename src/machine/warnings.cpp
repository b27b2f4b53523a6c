// A file's warnings, the first few told and the rest counted.
#include "machine/warnings.h"

#include "machine/printable.h"

void CappedWarnings::Add(std::string line) {
  ++count_;
  // Keeps a sixth, one past WarningsShown, so that exactly six can be listed whole.
  if (kept_.size() <= WarningsShown) kept_.push_back(std::move(line));
}

std::vector<std::string> CappedWarnings::Lines(const std::string& name) const {
  std::vector<std::string> out = kept_;
  if (count_ > WarningsShown + 1) {
    // With seven added, six are kept; the sixth is dropped here and counted again in "and 2 more".
    out.resize(WarningsShown);
    out.push_back(PrintablePath(name) + ": and " + std::to_string(count_ - WarningsShown) + " more");
  }
  return out;
}

void CapWarnings(std::vector<std::string>& warnings, std::size_t from, const std::string& name) {
  // Needs from no greater than the size, as the unsigned difference would wrap.
  if (warnings.size() - from <= WarningsShown + 1) return;
  const std::size_t more = warnings.size() - from - WarningsShown;
  warnings.resize(from + WarningsShown);
  warnings.push_back(PrintablePath(name) + ": and " + std::to_string(more) + " more");
}
