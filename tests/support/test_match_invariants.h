// Reads a match's trace and checks the match state's invariants at every tick: possession and poses,
// the human's area, the ball beside its owner, scores that only grow by the points of the tick's one
// shot, and an end at the first tick that reaches the winning score.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct TraceLine {
  std::string kind;
  std::map<std::string, std::string> f;
  int Int(const std::string& key) const { return std::atoi(f.at(key).c_str()); }
  // The two numbers of an "a,b" field.
  std::pair<int, int> Pair(const std::string& key) const {
    const std::string& v = f.at(key);
    const auto comma = v.find(',');
    return {std::atoi(v.substr(0, comma).c_str()), std::atoi(v.substr(comma + 1).c_str())};
  }
};

inline std::vector<TraceLine> ReadTrace(const std::string& path) {
  std::vector<TraceLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    TraceLine line;
    words >> line.kind;
    std::string word;
    while (words >> word) {
      const auto eq = word.find('=');
      if (eq != std::string::npos) line.f[word.substr(0, eq)] = word.substr(eq + 1);
    }
    lines.push_back(line);
  }
  return lines;
}

struct MatchSummary {
  int ticks = 0, shots = 0, steals = 0, humanScore = 0, cpuScore = 0;
  bool ended = false;
};

// Checks every line of one match's trace against the rules; what the match came to is returned.
inline MatchSummary CheckMatchTrace(const std::vector<TraceLine>& lines, int playTo, int speed, int skill) {
  MatchSummary s;
  int shotsThisTick = 0, pointsThisTick = 0;
  int human = 0, cpu = 0;
  int prevTickN = 0;
  for (const TraceLine& line : lines) {
    SCOPED_TRACE(line.kind + " after tick " + std::to_string(prevTickN));
    if (line.kind == "shot") {
      ++s.shots;
      ++shotsThisTick;
      const int points = line.Int("points");
      const bool made = line.Int("made") == 1;
      EXPECT_TRUE(points == 0 || points == 2 || points == 3);
      EXPECT_EQ(made, points > 0);
      EXPECT_GE(line.Int("roll"), 0);
      EXPECT_LT(line.Int("roll"), line.Int("n"));
      EXPECT_TRUE(line.Int("side") == 1 || line.Int("side") == 2);
      if (line.Int("side") == 1) {
        pointsThisTick += points;
      } else {
        pointsThisTick += points * 1000;
      }
    } else if (line.kind == "steal") {
      ++s.steals;
    } else if (line.kind == "tick") {
      ++s.ticks;
      EXPECT_FALSE(s.ended) << "a tick after the end";
      EXPECT_EQ(line.Int("n"), prevTickN + 1);
      prevTickN = line.Int("n");
      EXPECT_LE(shotsThisTick, 1) << "at most one shot per tick";
      const int owner = line.Int("owner");
      EXPECT_TRUE(owner == 0 || owner == 1);
      const auto [hp, cp] = line.Pair("pose");
      EXPECT_TRUE(hp == 1 || hp == 2);
      EXPECT_TRUE(cp == 1 || cp == 2);
      const auto [hx, hy] = line.Pair("human");
      const auto [cx, cy] = line.Pair("cpu");
      const auto [bx, by] = line.Pair("ball");
      // A push-back at Slow may leave the human 2 pixels outside his area until his next turn.
      const int slack = speed == 2 ? 2 : 0;
      EXPECT_GE(hx, speed + 20 - slack);
      EXPECT_LE(hx, 639 - 51 - speed + slack);
      EXPECT_GE(hy, 164);
      EXPECT_LE(hy, 415);
      EXPECT_GE(cy, 164);
      EXPECT_LT(cy, 415 + speed);
      EXPECT_GE(cx, 0);
      EXPECT_LE(cx, 639);
      // Exactly the owner has the ball beside him, on one side or the other, at the end of a half bounce.
      const int ox = owner == 0 ? hx : cx, oy = owner == 0 ? hy : cy;
      EXPECT_TRUE(bx - ox == speed + 32 || bx - ox == -(speed + 18)) << bx - ox;
      EXPECT_TRUE(by - oy == 44 || by - oy == 33) << by - oy;
      const int step = line.Int("step");
      EXPECT_LE(step, speed);
      EXPECT_GE(step, speed - skill + 1);
      const auto [h, c] = line.Pair("score");
      EXPECT_EQ(h, human + pointsThisTick % 1000) << "the human's score grows only by his shot";
      EXPECT_EQ(c, cpu + pointsThisTick / 1000) << "the computer's score grows only by its shot";
      EXPECT_LE(h, playTo + 2);
      EXPECT_LE(c, playTo + 2);
      human = h;
      cpu = c;
      shotsThisTick = 0;
      pointsThisTick = 0;
      if (h >= playTo || c >= playTo) s.ended = true;  // this must be the last tick
    } else if (line.kind == "end") {
      const auto [h, c] = line.Pair("score");
      EXPECT_EQ(h, human);
      EXPECT_EQ(c, cpu);
      EXPECT_TRUE(s.ended) << "an end line before a score reached " << playTo;
    }
  }
  s.humanScore = human;
  s.cpuScore = cpu;
  return s;
}
