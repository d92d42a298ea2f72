// The stop of a development or test build at a subscript outside its table.
#include "frame/tables.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void subscriptOutOfRange(const char* table, float subscript, int last) {
  std::fprintf(stderr, "darkzone: broken invariant: subscript %.9g of the %s, outside 0 to %d\n",
               static_cast<double>(subscript), table, last);
  std::abort();
}

}  // namespace engine
