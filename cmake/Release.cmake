# Release builds are what is handed to players (the package and the portable
# archive). They are optimised as the tested builds are, at -O2, as Debian
# builds its packages, rather than CMake's default -O3.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
# They hold no path of the machine they were built on: wherever the compiler
# would write the source or the build folder (a file's name, debugging
# data), it writes "." instead, so the same sources give the same program
# whatever folder they are built in. (The last map that fits wins: the build
# folder's, when it lies inside the source folder.)
string(APPEND CMAKE_CXX_FLAGS_RELEASE
  " -ffile-prefix-map=${CMAKE_CURRENT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_CURRENT_BINARY_DIR}=.")
