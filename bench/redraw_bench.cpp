// Bytes the curses backend writes to a real terminal per redraw, for an
// unchanged screen, one changed row and a screen changed in every cell. The
// backend draws into a pseudo-terminal (xterm-256color, 80 x 25); a reader
// thread counts what arrives at the other end. Reported as counters: bytes
// per redraw, changed cells per redraw, and bytes per changed cell.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "terminal/curses.h"

namespace {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(slave_, TIOCSWINSZ, &ws);
    reader_ = std::thread([this] {
      char buf[65536];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        bytes_ += n;
      }
    });
  }
  ~PseudoTerminal() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  int slave() const { return slave_; }
  // The bytes that arrived so far, once the terminal has been quiet a while.
  long settledBytes() {
    long before = -1;
    while (before != bytes_) {
      before = bytes_;
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return before;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<long> bytes_{0};
};

// A screen of letters from a simple generator, so that no two pictures are
// shifted copies of each other (curses would draw those with fewer bytes).
void fillRow(terminal::Screen& s, int row, std::uint32_t& seed) {
  for (int c = 1; c <= terminal::kCols; ++c) {
    seed = seed * 1664525u + 1013904223u;
    s.at(row, c).code = static_cast<std::uint8_t>('A' + (seed >> 24) % 26);
  }
}

int changedCells(const terminal::Screen& a, const terminal::Screen& b) {
  int n = 0;
  for (int r = 1; r <= terminal::kRows; ++r)
    for (int c = 1; c <= terminal::kCols; ++c) n += !(a.at(r, c) == b.at(r, c));
  return n;
}

// rowsChanged: 0, 1 (row 12) or 25 (every row) rewritten between redraws.
void BM_RedrawBytes(benchmark::State& state) {
  const int rowsChanged = static_cast<int>(state.range(0));
  setenv("TERM", "xterm-256color", 1);
  PseudoTerminal pty;
  auto term = terminal::CursesTerminal::open(pty.slave(), pty.slave());
  if (!term) {
    state.SkipWithError("curses could not drive the pseudo-terminal");
    return;
  }
  std::uint32_t seed = 1;
  terminal::Screen frames[2];
  for (auto& f : frames) {
    for (int r = 1; r <= terminal::kRows; ++r) fillRow(f, r, seed);
    f.cursorRow = 24;
    f.cursorCol = 10;
    f.cursorVisible = false;
  }
  for (int r = 1; r <= terminal::kRows; ++r)
    if (!(rowsChanged == 1 ? r == 12 : rowsChanged >= terminal::kRows)) frames[1].row(r) = frames[0].row(r);
  term->present(frames[0]);
  term->present(frames[1]);
  const long start = pty.settledBytes();
  long redraws = 0;
  for (auto _ : state) term->present(frames[++redraws % 2]);
  const long bytes = pty.settledBytes() - start;
  const int cells = changedCells(frames[0], frames[1]);
  state.counters["bytes_per_redraw"] = static_cast<double>(bytes) / static_cast<double>(redraws);
  state.counters["changed_cells"] = cells;
  state.counters["bytes_per_cell"] =
      cells ? static_cast<double>(bytes) / static_cast<double>(redraws) / cells : 0.0;
  term->close(frames[redraws % 2]);
}
BENCHMARK(BM_RedrawBytes)->Arg(0)->Arg(1)->Arg(25)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
