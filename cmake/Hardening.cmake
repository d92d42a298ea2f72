# The protections a distribution expects of a program it ships: position
# independent code, checked string and memory calls, stack protection and a
# relocation table made read-only before the game starts (full RELRO with
# bind-now). On in optimised builds; off in debug, sanitizer, fuzzing and
# browser builds, whose own checks (or WebAssembly) have no use for them.

if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT DARKZONE_SANITIZE AND NOT DARKZONE_FUZZ AND NOT EMSCRIPTEN)
  set(DARKZONE_HARDENING_DEFAULT ON)
else()
  set(DARKZONE_HARDENING_DEFAULT OFF)
endif()
option(DARKZONE_HARDENING "Build the program with the distribution hardening flags" ${DARKZONE_HARDENING_DEFAULT})

# Hardens `program` and the libraries it is made of. Only what is shipped
# gets the flags: the tests and tools keep their own.
function(darkzone_harden program)
  if(NOT DARKZONE_HARDENING)
    return()
  endif()
  foreach(target ${program} ${ARGN})
    # A compiler that defines its own fortify level would warn about ours.
    target_compile_options(${target} PRIVATE -fPIE -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2
      -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  endforeach()
  # The portable program is linked static-pie instead (see Portable.cmake).
  if(NOT DARKZONE_STATIC)
    target_link_options(${program} PRIVATE -pie)
  endif()
  target_link_options(${program} PRIVATE -Wl,-z,relro -Wl,-z,now)
endfunction()
