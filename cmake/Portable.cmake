# The portable build (-DDARKZONE_STATIC=ON, in a build folder of its own): one
# self-contained static-pie program for any Linux on this processor, with
# curses and the C and C++ libraries linked in. It is unpacked anywhere with
# its document beside it, and reads the terminal database of the system it
# runs on.

option(DARKZONE_STATIC "Link the portable, self-contained program (static-pie)" OFF)

if(DARKZONE_STATIC)
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release)
  endif()
  # What is handed to players is built as Release: other builds stop at the
  # first internal check that fails instead of carrying on.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    message(FATAL_ERROR "the portable build is a Release build (CMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE})")
  endif()
  # The static curses libraries, found before the main lookup so that it
  # takes them from the cache.
  set(CURSES_NEED_WIDE TRUE)
  set(DARKZONE_SAVED_SUFFIXES ${CMAKE_FIND_LIBRARY_SUFFIXES})
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  # Curses' terminal database half, which its shared library would pull in.
  find_library(CURSES_EXTRA_LIBRARY tinfo)
  find_package(Curses REQUIRED)
  set(CMAKE_FIND_LIBRARY_SUFFIXES ${DARKZONE_SAVED_SUFFIXES})
  if(NOT CURSES_NCURSES_LIBRARY MATCHES "\\.a$")
    message(FATAL_ERROR "the portable build needs a build folder of its own "
      "(this one has already found the shared curses library ${CURSES_NCURSES_LIBRARY})")
  endif()
  # Static-pie, without the parts of the libraries the game never calls and
  # with its relocations packed (where the linker can): fewer pages to map
  # at start and to keep.
  set(DARKZONE_PORTABLE_LINK_OPTIONS -static-pie -Wl,--gc-sections)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" DARKZONE_LINKER_PACKS_RELOCS)
  if(DARKZONE_LINKER_PACKS_RELOCS)
    list(APPEND DARKZONE_PORTABLE_LINK_OPTIONS -Wl,-z,pack-relative-relocs)
  endif()
endif()
