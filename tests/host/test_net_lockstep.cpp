// Lockstep: two sides' keys merged in one order on both, handed over only when covered, and a play
// packet that would rewrite what was already complete refused.
#include <gtest/gtest.h>

#include "host/net/delay_choice.h"
#include "host/net/lockstep.h"
#include "host/net/online_layer.h"

using net::Lockstep;

namespace {

ScriptEvent Press(std::uint8_t code) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Press;
  e.code = code;
  return e;
}

ScriptEvent Release(std::uint8_t code) {
  ScriptEvent e = Press(code);
  e.kind = ScriptEvent::Kind::Release;
  return e;
}

// Carries each side's play packet to the other, as a network without loss would.
void Exchange(Lockstep& a, Lockstep& b, std::uint32_t ms) {
  const net::Play fromA = a.MakePlay(ms);
  const net::Play fromB = b.MakePlay(ms);
  ASSERT_TRUE(b.TakePlay(fromA));
  ASSERT_TRUE(a.TakePlay(fromB));
}

std::vector<std::pair<std::uint32_t, std::uint8_t>> Due(Lockstep& side, std::uint32_t ms) {
  std::vector<ScriptEvent> out;
  side.TakeDue(ms, out);
  std::vector<std::pair<std::uint32_t, std::uint8_t>> keys;
  for (const ScriptEvent& e : out) keys.emplace_back(e.ms, e.code);
  return keys;
}

}  // namespace

TEST(NetLockstep, BothSidesMergeTheKeysInOneOrder) {
  Lockstep host(0, 50), joiner(1, 50);
  // At game ms 10 both press at once; the joiner once more at 20.
  host.AddLocal(Press(0x48), 10);
  joiner.AddLocal(Press(0x11), 10);
  host.LocalStep(10);
  joiner.LocalStep(10);
  joiner.AddLocal(Press(0x1E), 20);
  joiner.LocalStep(20);
  host.LocalStep(20);
  Exchange(host, joiner, 20);
  const auto a = Due(host, 70), b = Due(joiner, 70);
  const std::vector<std::pair<std::uint32_t, std::uint8_t>> want = {{60, 0x48}, {60, 0x11}, {70, 0x1E}};
  EXPECT_EQ(a, want);
  EXPECT_EQ(b, want);
}

TEST(NetLockstep, NothingIsHandedOverBeyondTheOtherSidesWatermark) {
  Lockstep host(0, 30), joiner(1, 30);
  EXPECT_TRUE(host.Covered(29));  // no key can be stamped before D
  EXPECT_FALSE(host.Covered(30));
  joiner.AddLocal(Press(0x11), 5);
  joiner.LocalStep(5);
  host.LocalStep(5);
  EXPECT_TRUE(Due(host, 40).empty());  // not covered: nothing
  Exchange(host, joiner, 5);
  EXPECT_TRUE(host.Covered(35));
  EXPECT_FALSE(host.Covered(36));
  EXPECT_EQ(Due(host, 35), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{35, 0x11}}));
}

TEST(NetLockstep, AWaitIsCompleteUpToItsEndAtItsStart) {
  Lockstep host(0, 40);
  host.LocalStep(100);
  host.LocalWait(250);
  EXPECT_EQ(host.MakePlay(100).watermark, 289u);
  // A key of the wait is stamped after what was told.
  host.AddLocal(Press(0x1C), 250);
  EXPECT_EQ(host.MakePlay(250).keys.back().ms, 290u);
}

TEST(NetLockstep, AKeyIsNeverStampedAtOrBeforeAWatermarkToldWhenDShrinks) {
  Lockstep host(0, 100);
  host.LocalStep(1000);  // told: complete to 1100
  host.SetDelay(20);
  host.AddLocal(Press(0x1C), 1001);
  EXPECT_GT(host.MakePlay(1001).keys.back().ms, 1100u);
}

TEST(NetLockstep, RepeatedKeysAreTakenOnceAndUnacknowledgedOnesResent) {
  Lockstep host(0, 20), joiner(1, 20);
  joiner.AddLocal(Press(0x11), 1);
  joiner.LocalStep(1);
  const net::Play first = joiner.MakePlay(1);
  ASSERT_TRUE(host.TakePlay(first));
  ASSERT_TRUE(host.TakePlay(first));  // the same again (a resend): nothing new
  joiner.AddLocal(Press(0x1E), 2);
  joiner.LocalStep(2);
  // The host's acknowledgement had not come: the joiner sends both again, the host takes the second only.
  const net::Play second = joiner.MakePlay(2);
  EXPECT_EQ(second.firstKey, 0u);
  EXPECT_EQ(second.keys.size(), 2u);
  ASSERT_TRUE(host.TakePlay(second));
  host.LocalStep(2);
  EXPECT_EQ(Due(host, 22).size(), 2u);
  ASSERT_TRUE(joiner.TakePlay(host.MakePlay(2)));
  EXPECT_EQ(joiner.Unacknowledged(), 0u);
}

TEST(NetLockstep, PlaysThatContradictWhatIsKnownAreRefused) {
  Lockstep host(0, 20), joiner(1, 20);
  joiner.AddLocal(Press(0x11), 1);
  joiner.LocalStep(10);
  ASSERT_TRUE(host.TakePlay(joiner.MakePlay(10)));  // complete to 30
  struct Case {
    const char* what;
    std::function<void(net::Play&)> spoil;
  };
  const std::vector<Case> cases = {
      {"a new key inside what was complete",
       [](net::Play& p) {
         net::WireKey k;
         k.ms = 25;
         k.code = 0x1E;
         p.keys.push_back(k);
         p.watermark = 40;
       }},
      {"a key said again differently", [](net::Play& p) { p.keys[0].code = 0x1F; }},
      {"a gap before its keys", [](net::Play& p) { p.firstKey = 5; }},
      {"an acknowledgement of keys never sent", [](net::Play& p) { p.ack = 3; }},
  };
  for (const Case& c : cases) {
    net::Play p = joiner.MakePlay(10);
    c.spoil(p);
    EXPECT_FALSE(host.TakePlay(p)) << c.what;
  }
  EXPECT_EQ(host.PeerWatermark(), 30u);
  host.LocalStep(10);
  EXPECT_EQ(Due(host, 30).size(), 1u);
}

TEST(NetLockstep, DifferingChecksAreFoundAtTheirMillisecond) {
  Lockstep host(0, 20), joiner(1, 20);
  host.AddCheck(25, 111);
  host.AddCheck(50, 222);
  joiner.AddCheck(25, 111);
  joiner.AddCheck(50, 999);
  Exchange(host, joiner, 50);
  ASSERT_TRUE(host.Apart().has_value());
  EXPECT_EQ(*host.Apart(), 50u);
  ASSERT_TRUE(joiner.Apart().has_value());
  EXPECT_EQ(*joiner.Apart(), 50u);
}

TEST(NetLockstep, ADroppedKeyIsNeverPlayed) {
  Lockstep host(0, 20), joiner(1, 20);
  host.DropPeerKey(0);
  joiner.AddLocal(Press(0x11), 1);
  joiner.AddLocal(Press(0x1E), 1);
  joiner.LocalStep(1);
  host.LocalStep(1);
  Exchange(host, joiner, 1);
  EXPECT_EQ(Due(host, 21), (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{21, 0x1E}}));
}

TEST(NetDelay, TheDelayFollowsTheRoundTripAndTheLoss) {
  const auto d = [](double rtt, double loss) { return net::ChooseDelay(std::vector<double>(20, rtt), loss); };
  EXPECT_LE(*d(0.2, 0.0), 30u);  // loopback: hardly more than the least
  ASSERT_TRUE(d(100, 0.05));
  EXPECT_GT(*d(100, 0.05), *d(100, 0.0));
  EXPECT_GT(*d(200, 0.05), *d(100, 0.05));
  EXPECT_GE(*d(100, 0.05), 80u);
  EXPECT_LE(*d(100, 0.05), 120u);
  EXPECT_FALSE(d(450, 0.0).has_value());  // too slow to play
  EXPECT_FALSE(d(50, 0.6).has_value());
}

TEST(NetWindowKeys, TheJoinersArrowsCtrlAndEnterAreTheSecondPlayersKeys) {
  struct Case {
    std::uint8_t code;
    bool extended;
    std::uint8_t want;
  };
  const std::vector<Case> cases = {
      {0x48, true, 0x11},  {0x50, true, 0x1F},  {0x4B, true, 0x1E},  {0x4D, true, 0x20},
      {0x1D, true, 0x2A},  {0x1D, false, 0x2A}, {0x1C, false, 0x2A}, {0x1C, true, 0x2A},
      {0x11, false, 0x11}, {0x2A, false, 0x2A}, {0x01, false, 0x01}, {0x39, false, 0x39},
  };
  for (const Case& c : cases) {
    ScriptEvent e = Press(c.code);
    e.extended = c.extended;
    const ScriptEvent got = net::AsSecondPlayersKey(e);
    EXPECT_EQ(got.code, c.want) << int{c.code};
    EXPECT_EQ(got.extended, c.want == c.code && c.extended) << int{c.code};
  }
  ScriptEvent typed;
  typed.kind = ScriptEvent::Kind::Char;
  typed.ch = 'w';
  EXPECT_EQ(net::AsSecondPlayersKey(typed).ch, 'w');
}

TEST(NetWindowKeys, TheHostsOwnWasdAndLeftShiftNeverReachTheSecondPlayer) {
  struct Case {
    int side;
    std::uint8_t code;
    bool extended;
    bool kept;
    std::uint8_t want;
  };
  const std::vector<Case> cases = {
      {0, 0x11, false, false, 0},   {0, 0x1E, false, false, 0},   {0, 0x1F, false, false, 0},
      {0, 0x20, false, false, 0},   {0, 0x2A, false, false, 0},   {0, 0x48, true, true, 0x48},
      {0, 0x1D, false, true, 0x1D}, {0, 0x1C, false, true, 0x1C}, {0, 0x31, false, true, 0x31},
      {1, 0x11, false, true, 0x11}, {1, 0x2A, false, true, 0x2A}, {1, 0x48, true, true, 0x11},
      {1, 0x1D, true, true, 0x2A},  {1, 0x1C, false, true, 0x2A}, {1, 0x1C, true, true, 0x2A},
  };
  for (const Case& c : cases) {
    for (ScriptEvent e : {Press(c.code), Release(c.code)}) {
      e.extended = c.extended;
      EXPECT_EQ(net::AsOwnPlayersKey(c.side, e), c.kept) << c.side << " " << int{c.code};
      if (c.kept) {
        EXPECT_EQ(e.code, c.want) << c.side << " " << int{c.code};
      }
    }
  }
  for (int side : {0, 1}) {
    ScriptEvent typed;
    typed.kind = ScriptEvent::Kind::Char;
    typed.ch = 'w';
    EXPECT_TRUE(net::AsOwnPlayersKey(side, typed));
    EXPECT_EQ(typed.ch, 'w');
  }
}

TEST(NetWindowKeys, TheJoinersEnterConfirmsOutsideAMatchAndShootsForHisPlayerInOne) {
  net::PlayersKeys keys;
  const auto play = [&keys](int side, bool inMatch, ScriptEvent e, bool extended = false) {
    e.extended = extended;
    e.typesUsChar = false;
    const bool kept = keys.Play(side, inMatch, false, e);
    return kept ? int{e.code} + (e.extended ? 256 : 0) : -1;
  };
  // Outside a match (the title, the names, the end screens) the joiner's Enter confirms, as the host's.
  EXPECT_EQ(play(1, false, Press(0x1C)), 0x1C);
  EXPECT_EQ(play(1, false, Release(0x1C)), 0x1C);
  EXPECT_EQ(play(1, false, Press(0x1C), true), 0x11C);
  EXPECT_EQ(play(1, false, Release(0x1C), true), 0x11C);
  // His arrows and Ctrl are his player's everywhere; the host's W A S D and left Shift never play.
  EXPECT_EQ(play(1, false, Press(0x48), true), 0x11);
  EXPECT_EQ(play(1, false, Release(0x48), true), 0x11);
  EXPECT_EQ(play(0, false, Press(0x20)), -1);
  EXPECT_EQ(play(0, false, Release(0x20)), -1);
  // In a match his Enter is his player's shot; the host's is the first player's.
  EXPECT_EQ(play(1, true, Press(0x1C)), 0x2A);
  EXPECT_EQ(play(1, true, Release(0x1C)), 0x2A);
  EXPECT_EQ(play(0, true, Press(0x1C)), 0x1C);
  EXPECT_EQ(play(0, true, Release(0x1C)), 0x1C);
  // An Enter made on one side of a match's start or end is let go as it was made.
  EXPECT_EQ(play(1, false, Press(0x1C)), 0x1C);
  EXPECT_EQ(play(1, true, Release(0x1C)), 0x1C);
  EXPECT_EQ(play(1, true, Press(0x1C), true), 0x2A);
  EXPECT_EQ(play(1, false, Release(0x1C), true), 0x2A);
  // The two sides' keys are apart: the joiner's held Enter is not the host's.
  EXPECT_EQ(play(1, true, Press(0x1C)), 0x2A);
  EXPECT_EQ(play(0, true, Release(0x1C)), 0x1C);
  EXPECT_EQ(play(1, true, Release(0x1C)), 0x2A);
}

TEST(NetWindowKeys, AScriptsLetterOfTheHostsStillTypesItselfIntoANameWhereItsKeyIsDropped) {
  net::PlayersKeys keys;
  const std::vector<std::pair<std::uint8_t, char>> letters = {{0x11, 'w'}, {0x1E, 'a'}, {0x1F, 's'}, {0x20, 'd'}};
  for (const auto& [code, letter] : letters) {
    ScriptEvent press = Press(code);
    press.ms = 40;
    press.typesUsChar = true;
    ScriptEvent inTheMatch = press;
    EXPECT_FALSE(keys.Play(0, true, false, inTheMatch));  // where no character is typed, nothing
    EXPECT_FALSE(keys.Play(0, true, false, inTheMatch = Release(code)));
    ASSERT_TRUE(keys.Play(0, false, true, press));
    EXPECT_EQ(press.kind, ScriptEvent::Kind::Char);
    EXPECT_EQ(press.ch, letter);
    EXPECT_EQ(press.ms, 40u);
    ScriptEvent release = Release(code);
    EXPECT_FALSE(keys.Play(0, false, true, release));
  }
  ScriptEvent shift = Press(0x2A);
  shift.typesUsChar = true;
  EXPECT_FALSE(keys.Play(0, false, true, shift));  // the left Shift types nothing
}
