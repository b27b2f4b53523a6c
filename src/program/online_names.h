// The names of an online game: each side's own name as its name file keeps it, and a private folder for
// the session's two name files (the names both sides agreed), which the game reads while it lives.
#pragma once
#include <string>

// The name a name file keeps, without the line end at its very end, as the title reads it.
std::string KeptName(const std::string& path);

// A private folder for the session's two name files, gone at the end.
struct NameFolder {
  std::string path;  // empty when it could not be made (the game then reads the own name files)
  NameFolder(const std::string& first, const std::string& second);
  ~NameFolder();
  NameFolder(const NameFolder&) = delete;
  NameFolder& operator=(const NameFolder&) = delete;
};
