// The browser's C library draws randomness with getentropy (the page's
// crypto.getRandomValues) but has no getrandom, which the game asks for its
// password salt; this supplies getrandom on top of getentropy.
#include <unistd.h>  // ssize_t and size_t, which the browser's sys/random.h assumes
#include <sys/random.h>

#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned flags) {
  (void)flags;  // the browser's source never blocks
  constexpr std::size_t kMostPerCall = 256;  // getentropy's limit; callers loop for more
  if (length > kMostPerCall) length = kMostPerCall;
  if (getentropy(buffer, length) != 0) {
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(length);
}
