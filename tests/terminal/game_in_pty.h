// The real program on its own pseudo-terminal, watched through a terminal
// emulator (libvterm), for the tests that need a player's real terminal.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "terminal/cp437.h"

namespace pty_support {

using Clock = std::chrono::steady_clock;

// The modes a new terminal starts with, as a pseudo-terminal is opened.
inline termios freshModes() {
  int master = -1, slave = -1;
  termios t{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &t);
    close(master);
    close(slave);
  }
  return t;
}

// Where two sets of terminal modes differ, in words; empty when they are the
// same in every flag, control character and speed.
inline std::string modesDiffer(const termios& a, const termios& b) {
  std::string out;
  auto flags = [&](const char* name, tcflag_t x, tcflag_t y) {
    if (x != y) out += std::string(name) + " " + std::to_string(x) + " != " + std::to_string(y) + "; ";
  };
  flags("c_iflag", a.c_iflag, b.c_iflag);
  flags("c_oflag", a.c_oflag, b.c_oflag);
  flags("c_cflag", a.c_cflag, b.c_cflag);
  flags("c_lflag", a.c_lflag, b.c_lflag);
  for (int k = 0; k < NCCS; ++k)
    if (a.c_cc[k] != b.c_cc[k]) out += "c_cc[" + std::to_string(k) + "]; ";
  if (cfgetispeed(&a) != cfgetispeed(&b) || cfgetospeed(&a) != cfgetospeed(&b)) out += "speed; ";
  return out;
}

// How the game is started.
struct PtyOptions {
  const char* term = "xterm-256color";  // nullptr leaves TERM unset
  const char* seed = "1";
  int rows = 24, cols = 80;
  std::vector<std::string> args;                            // after the program's name
  std::vector<std::pair<std::string, std::string>> env;    // more variables
  std::vector<int> ignoredSignals;                          // ignored when the game starts
  // Started as a shell starts a job: in a process group of its own, in the
  // terminal's foreground, under a session leader that stays, so Ctrl-Z
  // really stops it (an orphaned process group would ignore it).
  bool asJob = false;
};

// One run of the game on its own pseudo-terminal, watched through libvterm.
class GameInPty {
 public:
  // `term` nullptr leaves TERM unset.
  explicit GameInPty(const char* term = "xterm-256color", const char* seed = "1", int rows = 24,
                     int cols = 80)
      : GameInPty(PtyOptions{term, seed, rows, cols, {}, {}, {}, false}) {}
  explicit GameInPty(const PtyOptions& o) {
    const int rows = o.rows, cols = o.cols;
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks cb{};
      cb.settermprop = &GameInPty::onProp;
      return cb;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    char stateDir[] = "/tmp/darkzone-pty-XXXXXX";
    stateDir_ = mkdtemp(stateDir) ? stateDir : "";
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    int pidPipe[2] = {-1, -1};
    if (o.asJob && pipe(pidPipe) != 0) return;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (o.term) setenv("TERM", o.term, 1);
      else unsetenv("TERM");
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("NO_COLOR");
      // Stale sizes, as a shell may leave behind: the window's own size wins.
      setenv("LINES", "10", 1);
      setenv("COLUMNS", "30", 1);
      setenv("DARKZONE_SEED", o.seed, 1);
      setenv("XDG_STATE_HOME", stateDir_.c_str(), 1);
      for (const auto& [name, value] : o.env) setenv(name.c_str(), value.c_str(), 1);
      for (int sig : o.ignoredSignals) signal(sig, SIG_IGN);
      std::vector<char*> argv{const_cast<char*>(DARKZONE_BINARY)};
      for (const std::string& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      if (o.asJob) runAsJob(argv, pidPipe);
      execv(DARKZONE_BINARY, argv.data());
      _exit(127);
    }
    game_ = pid_;
    if (o.asJob) {
      close(pidPipe[1]);
      if (pid_ < 0 || read(pidPipe[0], &game_, sizeof game_) != static_cast<ssize_t>(sizeof game_)) game_ = -1;
      close(pidPipe[0]);
    }
    // Our own hold on the terminal, to read its modes once the game is gone.
    if (pid_ > 0) slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~GameInPty() {
    if (pid_ > 0 && !exited_) {
      if (game_ > 0 && game_ != pid_) kill(game_, SIGKILL);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    vterm_free(vt_);
    std::error_code ignored;
    if (!stateDir_.empty()) std::filesystem::remove_all(stateDir_, ignored);
  }

  bool started() const { return pid_ > 0 && game_ > 0 && master_ >= 0 && slave_ >= 0; }
  // The game's own process (signals go here).
  pid_t pid() const { return game_; }
  // True once the game has been stopped (Ctrl-Z) and not yet continued.
  bool stopped() const {
    std::ifstream f("/proc/" + std::to_string(game_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
  }

  // The player's terminal window goes away.
  void hangUp() {
    close(master_);
    master_ = -1;
  }

  // The first keys go once the game waits for them (its title shown), as a
  // player's do.
  void send(const std::string& bytes) {
    if (readBase_ < 0) readBase_ = bytesRead();
    // A key the terminal turns into a signal (Ctrl-C, Ctrl-Z) never reaches
    // the game.
    const termios t = modes();
    for (char c : bytes) {
      const cc_t key = static_cast<cc_t>(c);
      const bool signal = (t.c_lflag & ISIG) && (key == t.c_cc[VINTR] || key == t.c_cc[VSUSP] || key == t.c_cc[VQUIT]);
      if (!signal) ++sent_;
    }
    (void)!write(master_, bytes.data(), bytes.size());
  }

  // Feed the emulator whatever the game has written, for up to `ms`.
  void pump(int ms) {
    if (master_ < 0) {
      poll(nullptr, 0, ms);
      return;
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      raw_.append(buf, static_cast<std::size_t>(n));
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
    }
  }

  // Keep reading for `ms`, whatever comes.
  void settle(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) pump(20);
  }

  // Keep reading until `done` holds or the time is up.
  bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (Clock::now() > end) return false;
      pump(20);
    }
    return true;
  }
  bool waitForText(const std::string& text, int ms = 5000) {
    return waitUntil([&] { return screenText().find(text) != std::string::npos; }, ms);
  }

  // Wait for the game to end; its exit status, or -1 when it would not end.
  // `reading` false leaves its output unread meanwhile, as a terminal that
  // has stopped taking output does.
  int waitForExit(int ms = 5000, bool reading = true) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (Clock::now() < end) {
      if (reading) pump(20);
      else poll(nullptr, 0, 10);
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        for (int k = 0; k < 5 && reading; ++k) pump(20);  // its last words
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 1000 + WTERMSIG(status);
      }
    }
    return -1;
  }

  void resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
    vterm_set_size(vt_, rows, cols);
  }

  // Row r (1-based) as UTF-8, trailing blanks trimmed.
  std::string row(int r) const {
    int rows = 0, cols = 0;
    vterm_get_size(vt_, &rows, &cols);
    std::string out;
    for (int c = 0; c < cols; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
      terminal::appendUtf8(out, cell.chars[0] ? cell.chars[0] : U' ');
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  std::string screenText() const {
    int rows = 0, cols = 0;
    vterm_get_size(vt_, &rows, &cols);
    std::string out;
    for (int r = 1; r <= rows; ++r) out += row(r) + "\n";
    return out;
  }
  VTermScreenCell cell(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    return cell;
  }
  // The palette index of the foreground at (r, c), or -1 for another colour.
  int fgIndex(int r, int c) const {
    VTermScreenCell x = cell(r, c);
    return VTERM_COLOR_IS_INDEXED(&x.fg) ? x.fg.indexed.idx : -1;
  }

  bool cursorVisible() const { return cursorVisible_; }
  bool altScreen() const { return altScreen_; }
  const std::string& raw() const { return raw_; }
  termios modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  // True while the game waits inside the system call `number` (SYS_write on
  // a terminal that has stopped taking output, SYS_ppoll for a key).
  bool waitingIn(long number) const {
    std::ifstream f("/proc/" + std::to_string(game_) + "/syscall");
    long now = -1;
    return (f >> now) && now == number;
  }
  // True once the game has read every byte sent so far and waits for the
  // next key, and all it wrote before has been read here (waitUntil reads
  // on until then). The game's own count of bytes read tells: from its
  // first wait for a key on, it reads nothing but the keyboard.
  bool quiet() const {
    if ((sent_ > 0 && bytesRead() - readBase_ != sent_) || !waitingIn(SYS_ppoll)) return false;
    pollfd p{master_, POLLIN, 0};
    return poll(&p, 1, 0) == 0;
  }
  bool waitUntilQuiet(int ms = 5000) {
    return waitUntil([this] { return quiet(); }, ms);
  }
  // Bytes the game has read so far, from any file.
  long bytesRead() const {
    std::ifstream f("/proc/" + std::to_string(game_) + "/io");
    std::string name;
    long value = -1;
    while (f >> name >> value)
      if (name == "rchar:") return value;
    return -1;
  }
  // CPU time the game has used so far, in clock ticks.
  long cpuTicks() const {
    std::ifstream f("/proc/" + std::to_string(game_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && rest >> field; ++k) {
      if (k == 14) utime = std::atol(field.c_str());
      if (k == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
  }

 private:
  // In the child that forkpty made the session leader: start the game as a
  // job in the foreground and stay until it ends, leaving as it did.
  [[noreturn]] static void runAsJob(std::vector<char*>& argv, const int pidPipe[2]) {
    close(pidPipe[0]);
    signal(SIGTTOU, SIG_IGN);
    const pid_t game = fork();
    if (game == 0) {
      close(pidPipe[1]);
      setpgid(0, 0);
      tcsetpgrp(0, getpid());
      signal(SIGTTOU, SIG_DFL);
      execv(DARKZONE_BINARY, argv.data());
      _exit(127);
    }
    setpgid(game, game);
    tcsetpgrp(0, game);
    (void)!write(pidPipe[1], &game, sizeof game);
    close(pidPipe[1]);
    int status = 0;
    while (waitpid(game, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
  }

  static int onProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<GameInPty*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = val->boolean;
    return 1;
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;   // our child: the game, or the session leader above it
  pid_t game_ = -1;
  bool exited_ = false;
  bool cursorVisible_ = true, altScreen_ = false;
  std::string raw_;
  std::string stateDir_;
  long sent_ = 0, readBase_ = -1;  // bytes sent to the game; its bytes read before the first
};

}  // namespace pty_support
