// The command prompt: dispatch by command + 1 in single precision, the refill
// of a docked ship before every number, and a loop whose depth never grows.
#include <gtest/gtest.h>

#include <set>

#include "support/test_game.h"

namespace {

using engine::Entry;
using testing_support::TestGame;

// Queues typed lines on a test terminal and checks what the engine makes of them: the handler
// chosen, the screen, the ship's stores. Each case builds its own game, sets a known state and
// only then makes its own changes, so nothing carries over. Here step returns the entry that the
// number selects, while run goes on until the queued lines are used up and so ends on a fresh
// prompt.
Entry dispatch(const std::string& typed) {
  TestGame t;
  testing_support::constructedState(t.s());
  t.term.line(typed);
  return t.step(Entry::CommandInput);
}

TEST(CommandLoop, EveryCommandNumberSelectsItsHandler) {
  // The number must match exactly once 1 is added: 1.5 becomes 2.5 and selects nothing. An empty
  // line counts as 0, and a blank inside a number is dropped, so "1 5" is command 15.
  const std::pair<const char*, Entry> table[] = {
      {"0", Entry::WarpMove},           {"", Entry::WarpMove},
      {"1", Entry::ShortRangeScan},     {"2", Entry::LongRangeScan},
      {"3", Entry::FirePhasers},        {"4", Entry::FireTorpedoes},
      {"5", Entry::DamageReport},       {"6", Entry::SelfDestruct},
      {"7", Entry::AbandonShip},        {"8", Entry::RaiseShields},
      {"9", Entry::LowerShields},       {"10", Entry::DeathRay},
      {"11", Entry::Teleport},          {"12", Entry::ImpulseEngines},
      {"13", Entry::AttemptRepairs},    {"14", Entry::ShowPosition},
      {"1 5", Entry::ShowKnownGalaxyMap}, {"98", Entry::ShowCommandMenu},
      {"99", Entry::ShowTrueGalaxy},    {"1.5", Entry::InvalidCommand},
      {"0.5", Entry::InvalidCommand},   {"-1", Entry::InvalidCommand},
      {"16", Entry::InvalidCommand},    {"97", Entry::InvalidCommand},
      {"100", Entry::InvalidCommand},   {"1E30", Entry::InvalidCommand},
      // 16777216 + 1 is 16777216 in binary32: no command of the table matches.
      {"16777216", Entry::InvalidCommand},
  };
  for (const auto& [typed, entry] : table) EXPECT_EQ(dispatch(typed), entry) << typed;
}

TEST(CommandLoop, AnInvalidNumberIsAnsweredAndThePromptComesBack) {
  TestGame t;
  testing_support::constructedState(t.s());
  t.term.line("97");
  t.run(Entry::CommandInput);
  EXPECT_EQ(t.row(1), "COMMAND:? 97");
  EXPECT_EQ(t.row(2), " INVALID COMMAND ?");
  EXPECT_EQ(t.row(3), "");
  EXPECT_EQ(t.row(4), "COMMAND:?");
}

// Whichever command it is, a device out of order (by the least amount) gives
// its report and an empty line, takes nothing and draws nothing, and the
// prompt comes back.
TEST(CommandLoop, ACommandWhoseDeviceIsOutOfOrderIsRefusedWithItsReport) {
  const struct {
    const char* command;
    engine::Device device;
    const char* report;
  } cases[] = {
      {"1", engine::Device::ShortRangeSensors, "SHORT RANGE SENSORS ARE OUT"},
      {"2", engine::Device::LongRangeSensors, "LONG RANGE SENSORS ARE INOPERABLE"},
      {"3", engine::Device::PhaserControl, " PHASER CONTROL IS DISABLED"},
      {"4", engine::Device::PhotonTubes, "PHOTON TUBES ARE NOT OPERATIONAL"},
      {"5", engine::Device::DamageControl, " DAMAGE CONTROL REPORT IS NOT AVAILABLE."},
  };
  for (const auto& c : cases) {
    TestGame t;
    engine::GameState& s = t.s();
    testing_support::constructedState(s);
    testing_support::addEnemy(s, 8, 8);
    // Even this small a negative value puts the device out; a check that rounded it to 0 or waited
    // for -1 would let the command through.
    s.damage[c.device] = -0.0001f;
    const std::uint64_t generator = s.rng.state;
    t.term.line(c.command);
    t.run(Entry::CommandInput);
    EXPECT_EQ(testing_support::shownText(t),
              testing_support::joinedLines({std::string("COMMAND:? ") + c.command, c.report, "", "COMMAND:?"}))
        << c.command;
    EXPECT_EQ(s.energy, 5000) << c.command;
    EXPECT_EQ(s.torpedoes, 13) << c.command;
    EXPECT_EQ(s.rng.state, generator) << c.command;
    // A refused scan must leave all 64 squares of the known galaxy at 999.
    for (int r = 1; r <= 8; ++r)
      for (int col = 1; col <= 8; ++col) EXPECT_EQ(s.knownGalaxy.at(r, col).number(), 999) << c.command;
  }
}

TEST(CommandLoop, ADockedShipIsRefilledBeforeEveryNumber) {
  struct Case {
    float replacement, energy, shields, torpedoes;
  };
  for (const Case& c : {Case{0, 5000, 3000, 13}, Case{1, 2000, 2000, 8}}) {
    TestGame t;
    testing_support::constructedState(t.s());
    t.s().condition = engine::Condition::Docked;
    t.s().replacementShip = c.replacement;
    t.s().energy = 7000;  // more than a refill gives: it is still set back
    t.s().torpedoes = 20;
    // Shields start below the refill while energy and torpedoes start above it, so a refill that
    // only added or only cut back would fail.
    t.s().shieldEnergy = 12;
    t.s().surrender = engine::Surrender::Surrendered;
    t.term.line("97");
    // The refill is made although 97 is no command, so it does not depend on which number is
    // typed.
    EXPECT_EQ(t.step(Entry::CommandInput), Entry::InvalidCommand);
    EXPECT_EQ(t.s().energy, c.energy);
    EXPECT_EQ(t.s().shieldEnergy, c.shields);
    EXPECT_EQ(t.s().torpedoes, c.torpedoes);
    EXPECT_EQ(t.s().surrender, engine::Surrender::None);
  }
}

// Remembers how deep the stack is each time the prompt is about to be shown.
class DepthProbe : public engine::CheckpointSink {
 public:
  std::set<const void*> frames;
  long prompts = 0;
  void checkpoint(const engine::Game&) override {
    // This is the address of the call's own frame: if each command called the prompt again instead
    // of returning to a loop, the stack would deepen and the address would change from prompt to
    // prompt.
    frames.insert(__builtin_frame_address(0));
    ++prompts;
  }
};

TEST(CommandLoop, ADepthThatStaysConstantOverAHundredThousandCommands) {
  TestGame t;
  testing_support::constructedState(t.s());
  DepthProbe probe;
  t.game.checkpoints = &probe;
  const char* commands[] = {"97", "1.5", "-1", "16", "100"};
  // Five invalid numbers take turns, 20000 times each, so the game is not ended before the lines
  // run out.
  for (int k = 0; k < 100000; ++k) t.term.line(commands[k % 5]);
  t.run(Entry::CommandInput);
  // One prompt for each line, and a last one that finds no input left.
  EXPECT_EQ(probe.prompts, 100001);
  EXPECT_EQ(probe.frames.size(), 1u);
}

}  // namespace
