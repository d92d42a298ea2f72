// Compiled by the floors tests with one room's include path: it includes the
// header the test names, which must be found exactly when that header's room
// stands below the probed room (or is that room).
#include PROBED_HEADER
