// Flag-only handlers for the stop signals.
#include "terminal/signals.h"

#include <csignal>
#include <initializer_list>

namespace terminal {
namespace {
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void onStopSignal(int sig) { gStopSignal = sig; }
}  // namespace

void installStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

int pendingStopSignal() { return gStopSignal; }

}  // namespace terminal
