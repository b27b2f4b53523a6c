// Numbers as the machine keeps them: the signed 16-bit wrap of every position and score sum, and a
// signed integer as its shortest decimal text. Game code and the kernel's callers share these.
#pragma once
#include <cstdint>
#include <string>

// A signed integer as its shortest decimal text: "0", "-5", "202". Used for scores, statistics,
// options and messages.
std::string IntToStr(std::int32_t n);

// Reads text as a plain decimal number (digits only, at most 10 of them) no larger than limit; false
// for anything else. Used for the numbers of the command line and the times of a script.
bool ParseDecimal(const std::string& text, std::uint64_t limit, std::uint64_t& value);

// Signed 16-bit wrap of a computed value, as every position and score sum is kept.
constexpr std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }
