# The rooms of the code, floor by floor from the ground up (see
# docs/ARCHITECTURE.md). Each room is a static library of the sources of its
# folder src/<room>/. A room sees its own headers and those of the rooms it
# stands on, and no others: its library exposes an include root of its own in
# the build tree, rooms/<room>/, which holds nothing but a link named after
# the room (rooms/<room>/<room> -> src/<room>), and no target is given src/
# itself. An include that runs back up a floor, or across to a room beside
# it, therefore fails to build; so does one whose path climbs out of its
# folder with ".." (cmake/CheckRoomIncludes.cmake).
#
#   darkzone_room(<room> [ON <room below>...] [EXCLUDE <regex of sources left out>])
function(darkzone_room room)
  cmake_parse_arguments(ROOM "" "EXCLUDE" "ON" ${ARGN})
  # Every source and header of the folder is checked for an include whose path
  # climbs out of it with "..", before any of them is compiled, the sources the
  # room leaves out of its library included.
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${room}/*.cpp ${PROJECT_SOURCE_DIR}/src/${room}/*.h)
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(ROOM_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ROOM_EXCLUDE}")
  endif()
  set(root ${PROJECT_BINARY_DIR}/rooms/${room})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${room} ${root}/${room} SYMBOLIC)
  set(checked ${PROJECT_BINARY_DIR}/floors/${room}.includes-checked)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/floors)
  add_custom_command(OUTPUT ${checked}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} -DDIR=${PROJECT_SOURCE_DIR}/src/${room} -DSTAMP=${checked}
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckRoomIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckRoomIncludes.cmake
    COMMENT "Checking the includes of the room ${room}" VERBATIM)
  add_library(darkzone_${room} STATIC ${sources} ${checked})
  target_include_directories(darkzone_${room} PUBLIC ${root})
  foreach(below ${ROOM_ON})
    target_link_libraries(darkzone_${room} PUBLIC darkzone_${below})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DARKZONE_ROOMS darkzone_${room})
endfunction()

# A test that compiles an include of `header` with the include path of
# `room` (a room's library, or any target): with `reach` UNREACHABLE it
# passes only when the compiler finds no such file, so `header` belongs to a
# room above it or beside it; with REACHABLE only when the include builds.
function(darkzone_include_probe reach room header)
  # A header that is not there would be out of reach of every room.
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${header})
    message(FATAL_ERROR "the floors tests probe ${header}, which src/ does not hold")
  endif()
  if(reach STREQUAL "UNREACHABLE")
    set(name "floors: ${room} cannot include ${header}")
  else()
    set(name "floors: ${room} includes ${header}")
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
      "-I$<JOIN:$<TARGET_PROPERTY:${room},INCLUDE_DIRECTORIES>,;-I>"
      "-DPROBED_HEADER=\"${header}\"" ${PROJECT_SOURCE_DIR}/tests/floors/include_probe.cpp
    COMMAND_EXPAND_LISTS)
  if(reach STREQUAL "UNREACHABLE")
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header}[^\n]*(No such file or directory|file not found)")
  endif()
endfunction()

# The floors as tests: for each room, the headers it must not reach (the
# floors above, and the rooms beside it on its own floor); a probe fails only
# for want of the probed header. A few headers it must reach show the probe
# itself builds.
function(darkzone_floors_tests)
  darkzone_include_probe(UNREACHABLE darkzone_common terminal/terminal.h)
  darkzone_include_probe(REACHABLE darkzone_terminal common/fd_io.h)
  darkzone_include_probe(UNREACHABLE darkzone_terminal frame/console.h)
  darkzone_include_probe(REACHABLE darkzone_frame terminal/terminal.h)
  foreach(above rules/rules.h galaxy/galaxy.h game/run.h saves/save_game.h)
    darkzone_include_probe(UNREACHABLE darkzone_frame ${above})
  endforeach()
  darkzone_include_probe(REACHABLE darkzone_rules frame/game.h)
  foreach(subsystem ${DARKZONE_SUBSYSTEMS})
    darkzone_include_probe(UNREACHABLE darkzone_rules ${subsystem}/${subsystem}.h)
    darkzone_include_probe(UNREACHABLE darkzone_${subsystem} game/run.h)
    foreach(beside ${DARKZONE_SUBSYSTEMS})
      if(NOT beside STREQUAL subsystem)
        darkzone_include_probe(UNREACHABLE darkzone_${subsystem} ${beside}/${beside}.h)
      endif()
    endforeach()
  endforeach()
  darkzone_include_probe(REACHABLE darkzone_bridge rules/rules.h)
  # A path that climbs with ".." reaches past the include roots: the check
  # each room's build runs refuses it.
  add_test(NAME "floors: an include that climbs out of its room by .. fails to build"
    COMMAND ${CMAKE_COMMAND} -DROOM=combat -DDIR=${PROJECT_SOURCE_DIR}/tests/floors/climbing
      -DSTAMP=${PROJECT_BINARY_DIR}/floors/climbing.includes-checked
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckRoomIncludes.cmake)
  set_tests_properties("floors: an include that climbs out of its room by .. fails to build" PROPERTIES
    PASS_REGULAR_EXPRESSION "climbs out of the room combat[^\n]*\n.*climbs.cpp: #include \"../game/run.h\"")
  darkzone_include_probe(REACHABLE darkzone_game combat/combat.h)
  # The program's rooms: the host; the captain's log on it; the saves and the
  # replays side by side on the log; the browser's room above them all.
  foreach(above host/host.h log/captains_log.h saves/save_game.h replays/replay.h)
    darkzone_include_probe(UNREACHABLE darkzone_game ${above})
  endforeach()
  darkzone_include_probe(REACHABLE darkzone_host game/run.h)
  foreach(above log/captains_log.h saves/save_game.h replays/replay.h web/page.h)
    darkzone_include_probe(UNREACHABLE darkzone_host ${above})
  endforeach()
  darkzone_include_probe(REACHABLE darkzone_log host/files.h)
  foreach(above saves/save_game.h replays/replay.h web/page.h)
    darkzone_include_probe(UNREACHABLE darkzone_log ${above})
  endforeach()
  darkzone_include_probe(REACHABLE darkzone_saves log/log_file.h)
  darkzone_include_probe(UNREACHABLE darkzone_saves replays/replay.h)
  darkzone_include_probe(REACHABLE darkzone_replays log/log_file.h)
  darkzone_include_probe(UNREACHABLE darkzone_replays saves/save_game.h)
  foreach(room saves replays)
    darkzone_include_probe(UNREACHABLE darkzone_${room} web/page.h)
  endforeach()
  darkzone_include_probe(REACHABLE darkzone_web saves/save_game.h)
  darkzone_include_probe(REACHABLE darkzone_web replays/share_code.h)
endfunction()
