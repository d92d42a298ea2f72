// The replay: a keyboard that types a logged game's keys back, paced, and a
// game that runs from the title to its ending on it.
#include "replays/replay.h"

#include <algorithm>
#include <cstddef>

#include "endings/endings.h"
#include "game/run.h"
#include "host/host.h"

namespace app {
namespace {

using terminal::Key;

// The placeholders typed for secret characters: not letters, so Caps Lock
// leaves them as they are, and not a blank, a comma or a quote, so a line of
// them reads as itself.
constexpr std::uint8_t kRightPlaceholder = '#';
constexpr std::uint8_t kWrongPlaceholder = '%';
constexpr std::uint8_t kEscape = 0x1B;
// Space halves the waits down to this fraction of their start.
constexpr int kFastest = 64;

Key typed(const LoggedKey& k) {
  switch (k.kind) {
    case LoggedKey::Kind::Char: return Key::ch(k.code);
    case LoggedKey::Kind::Enter: return Key::enter();
    case LoggedKey::Kind::Backspace: return Key::backspace();
    case LoggedKey::Kind::Function: return Key::function(k.code);
    case LoggedKey::Kind::Secret: return Key::ch(kRightPlaceholder);
    case LoggedKey::Kind::WrongSecret: return Key::ch(kWrongPlaceholder);
  }
  return Key::ignored();
}

// A key after which the next one starts a new typed line.
bool endsLine(const LoggedKey& k) {
  return k.kind == LoggedKey::Kind::Enter || k.kind == LoggedKey::Kind::Function;
}

// The terminal the replayed game runs on: it shows every screen on the
// viewer's terminal and types the recorded keys, waiting between lines and
// listening to the viewer while it waits.
class ReplayKeyboard : public terminal::Terminal {
 public:
  ReplayKeyboard(terminal::Terminal& shown, std::vector<LoggedKey> keys, bool paced, const ReplayCutShort& cutShort)
      : shown_(shown), keys_(std::move(keys)), paced_(paced), cutShort_(cutShort) {}

  void present(const terminal::Screen& screen) override { shown_.present(screen); }
  void changed(const terminal::Screen& screen, terminal::ScreenChange change) override {
    shown_.changed(screen, change);
  }
  void restored(const terminal::Screen& screen) override { shown_.restored(screen); }
  void close(const terminal::Screen& screen) override { shown_.close(screen); }
  int exitStatus() const override { return shown_.exitStatus(); }
  std::string outputFailure() const override { return shown_.outputFailure(); }

  Key readKey() override {
    if (stopped_ || next_ == keys_.size()) return cutShort();
    const LoggedKey& k = keys_[next_];
    const bool startsLine = next_ == 0 || endsLine(keys_[next_ - 1]);
    const int wait = startsLine ? kLineStartWait : k.kind == LoggedKey::Kind::Enter ? kLineEndWait : 0;
    if (!pause(wait)) return cutShort();
    ++next_;
    return typed(k);
  }

  // Keeps the last screen in view a moment, unless the viewer goes on.
  void hold() { (void)pause(kLineStartWait + kLineEndWait); }

  bool stopped() const { return stopped_; }

 private:
  // The game is over before its end: the keyboard is gone.
  Key cutShort() {
    if (cutShort_) cutShort_(stopped_);
    return Key::closed();
  }

  // Waits `wait` milliseconds (at the pace the viewer chose; not at all
  // unpaced) for the viewer's keys; false when the replay is to stop. A stop
  // signal, or a reader of the transcript that went away, stops it too.
  bool pause(int wait) {
    if (paced_ && wait == 0) return true;
    for (;;) {
      const std::optional<Key> key = shown_.readKeyWithin(paced_ ? wait / speed_ : 0);
      if (!key) return true;
      if (key->kind == Key::Kind::Closed || (key->kind == Key::Kind::Char &&
                                             (key->code == 'q' || key->code == 'Q' || key->code == kEscape))) {
        stopped_ = true;
        return false;
      }
      if (key->kind == Key::Kind::Char && key->code == ' ') {
        speed_ = std::min(speed_ * 2, kFastest);
        return true;
      }
      // Any other key changes nothing.
    }
  }

  terminal::Terminal& shown_;
  std::vector<LoggedKey> keys_;
  bool paced_;
  const ReplayCutShort& cutShort_;
  std::size_t next_ = 0;
  int speed_ = 1;  // the waits are divided by this
  bool stopped_ = false;
};

// A replay of the game of `seed` typed with `escapedKeys`: how it went, and
// the record the replayed game would have been logged with, if it ended.
struct Replayed {
  ReplayOutcome outcome;
  std::optional<LogRecord> record;
};

Replayed replay(std::uint16_t seed, const std::string& escapedKeys, const std::string& release,
                terminal::Terminal& term, engine::DocumentSource& docs, bool paced, const ReplayCutShort& cutShort) {
  const Result<std::vector<LoggedKey>> keys = unescapeKeys(escapedKeys);
  ReplayKeyboard keyboard(term, keys ? *keys : std::vector<LoggedKey>{}, paced, cutShort);
  console::Console con(keyboard);
  // The seed is the game's: the clock is never read.
  SystemClock clock;
  SystemRandomBytes saltSource;
  engine::Game game(con, clock, docs, saltSource);
  game.seedOverride = seed;
  // The game's own play-again question is not part of it: the replay ends
  // on the screen the game ended on.
  engine::runGame(game, engine::Entry::StartUp, engine::Entry::PlayAgain);

  Replayed out;
  if (!keyboard.stopped() && paced) keyboard.hold();
  keyboard.close(con.screen());
  out.outcome.exitStatus = keyboard.exitStatus();
  out.outcome.outputFailure = keyboard.outputFailure();
  out.outcome.stopped = keyboard.stopped();
  const Result<FinishedGame> replayed = finishedGameOf(engine::outcomeOf(game.s), con.keyHistory());
  if (replayed) {
    FinishedGame g = *replayed;
    g.endedAt = 0;
    g.release = release;
    if (Result<LogRecord> r = makeRecord(g)) out.record = std::move(*r);
  }
  return out;
}

}  // namespace

ReplayOutcome playBack(const LogRecord& record, terminal::Terminal& term, engine::DocumentSource& docs,
                       bool paced) {
  Replayed played = replay(record.seed.value_or(0), record.keys, record.release, term, docs, paced, {});
  // Ended as the game did: the same values in its record, and the same keys
  // typed, placeholders and all.
  const std::optional<LogRecord>& r = played.record;
  played.outcome.asRecorded = r && r->ending == record.ending && r->rating == record.rating &&
                              r->stardatesUsed == record.stardatesUsed &&
                              r->zargothsDestroyed == record.zargothsDestroyed &&
                              r->zargothsStart == record.zargothsStart && r->shortVersion == record.shortVersion &&
                              r->keys == record.keys;
  return played.outcome;
}

ReplayOutcome playBack(const SharedGame& shared, terminal::Terminal& term, engine::DocumentSource& docs,
                       bool paced, const ReplayCutShort& cutShort) {
  Replayed played = replay(shared.seed, shared.keys, shared.release, term, docs, paced, cutShort);
  // Ended as the game did: the same version and the same outcome, on its
  // last key.
  const std::optional<LogRecord>& r = played.record;
  played.outcome.asRecorded = r && r->shortVersion == shared.shortVersion && r->keys == shared.keys &&
                              outcomeFingerprint(*r) == shared.outcome;
  return played.outcome;
}

}  // namespace app
