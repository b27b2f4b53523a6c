// What a test sees of the one shot a turn takes, from what the game did: where its flight ended, as the
// trace's shot line says, and in how many steps, as the 13 ms waits of the flight the host went through
// (no other wait of a turn or an outcome lasts 13 ms).
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "play/flight_result.h"
#include "state/trace.h"
#include "support/test_match_hosts.h"
#include "support/test_support.h"

class ShotSeen {
 public:
  // Starts watching: a trace of this test's own opened, the host's waits from now on looked at.
  explicit ShotSeen(const QuietHost& host)
      : host_(host),
        firstWait_(host.waits.size()),
        path_(FreshArtifactFolder("shot_seen", ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "/shot.trace") {
    EXPECT_TRUE(TraceOpen(path_)) << TraceOpenError();
  }
  // The flight of the shot taken since (the trace closed and read); steps -1 and end -1,-1 for no shot.
  FlightResult Flight() {
    EXPECT_TRUE(TraceClose());
    FlightResult seen{-1, -1, -1};
    std::ifstream trace(path_);
    int shots = 0;
    for (std::string line; std::getline(trace, line);) {
      const auto end = line.find(" end=");
      if (line.rfind("shot ", 0) != 0 || end == std::string::npos) continue;
      ++shots;
      std::istringstream at(line.substr(end + 5));
      char comma = 0;
      int x = 0, y = 0;
      at >> x >> comma >> y;
      seen.EndX = static_cast<std::int16_t>(x);
      seen.EndY = static_cast<std::int16_t>(y);
    }
    EXPECT_LE(shots, 1) << "more than one shot since the watch began";
    if (shots == 0) return seen;
    seen.Steps = 0;
    for (std::size_t i = firstWait_; i < host_.waits.size(); ++i)
      if (host_.waits[i].until - host_.waits[i].from == 13) ++seen.Steps;
    return seen;
  }

 private:
  const QuietHost& host_;
  std::size_t firstWait_;
  std::string path_;
};
