# Release builds are what is handed to players (the package and the portable
# archive). They are optimised as the tested builds are, at -O2, as Debian
# builds its packages, rather than CMake's default -O3.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
