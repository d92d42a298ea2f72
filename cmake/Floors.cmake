# The rooms of the code, floor by floor from the ground up (see
# docs/ARCHITECTURE.md). Each room is a static library of the sources of its
# folder src/<room>/. A room sees its own headers and those of the rooms it
# stands on, and no others: its library exposes an include root of its own in
# the build tree, rooms/<room>/, which holds nothing but a link named after
# the room (rooms/<room>/<room> -> src/<room>), and no target is given src/
# itself. An include that runs back up a floor, or across to a room beside
# it, therefore fails to build.
#
#   darkzone_room(<room> [ON <room below>...] [EXCLUDE <regex of sources left out>])
function(darkzone_room room)
  cmake_parse_arguments(ROOM "" "EXCLUDE" "ON" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${room}/*.cpp)
  if(ROOM_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ROOM_EXCLUDE}")
  endif()
  set(root ${PROJECT_BINARY_DIR}/rooms/${room})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${room} ${root}/${room} SYMBOLIC)
  add_library(darkzone_${room} STATIC ${sources})
  target_include_directories(darkzone_${room} PUBLIC ${root})
  foreach(below ${ROOM_ON})
    target_link_libraries(darkzone_${room} PUBLIC darkzone_${below})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DARKZONE_ROOMS darkzone_${room})
endfunction()

# Checks that a room cannot reach `header`, a header of a room above it or
# beside it: compiling an include of it with the room's own include path
# must fail for want of the file. `room` may also be a program's target.
function(darkzone_unreachable_header room header)
  add_test(NAME "floors: ${room} cannot include ${header}"
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
      "-I$<JOIN:$<TARGET_PROPERTY:${room},INCLUDE_DIRECTORIES>,;-I>"
      "-DPROBED_HEADER=\"${header}\"" ${PROJECT_SOURCE_DIR}/tests/floors/include_probe.cpp
    COMMAND_EXPAND_LISTS)
  set_tests_properties("floors: ${room} cannot include ${header}" PROPERTIES
    PASS_REGULAR_EXPRESSION "${header}[^\n]*(No such file or directory|file not found)")
endfunction()

# ... and that it does reach `header`, one of its own or of a room below.
function(darkzone_reachable_header room header)
  add_test(NAME "floors: ${room} includes ${header}"
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
      "-I$<JOIN:$<TARGET_PROPERTY:${room},INCLUDE_DIRECTORIES>,;-I>"
      "-DPROBED_HEADER=\"${header}\"" ${PROJECT_SOURCE_DIR}/tests/floors/include_probe.cpp
    COMMAND_EXPAND_LISTS)
endfunction()

# The floors as tests: for each room, the headers it must not reach (the
# floors above, and the rooms beside it on its own floor); a probe fails only
# for want of the probed header. A few headers it must reach show the probe
# itself builds.
function(darkzone_floors_tests)
  darkzone_unreachable_header(darkzone_common terminal/terminal.h)
  darkzone_reachable_header(darkzone_terminal common/fd_io.h)
  darkzone_unreachable_header(darkzone_terminal frame/console.h)
  darkzone_reachable_header(darkzone_frame terminal/terminal.h)
  foreach(above rules/rules.h galaxy/galaxy.h game/run.h app/save_game.h)
    darkzone_unreachable_header(darkzone_frame ${above})
  endforeach()
  darkzone_reachable_header(darkzone_rules frame/game.h)
  foreach(subsystem ${DARKZONE_SUBSYSTEMS})
    darkzone_unreachable_header(darkzone_rules ${subsystem}/${subsystem}.h)
    darkzone_unreachable_header(darkzone_${subsystem} game/run.h)
    foreach(beside ${DARKZONE_SUBSYSTEMS})
      if(NOT beside STREQUAL subsystem)
        darkzone_unreachable_header(darkzone_${subsystem} ${beside}/${beside}.h)
      endif()
    endforeach()
  endforeach()
  darkzone_reachable_header(darkzone_bridge rules/rules.h)
  darkzone_reachable_header(darkzone_game combat/combat.h)
  darkzone_unreachable_header(darkzone_game app/save_game.h)
  darkzone_reachable_header(darkzone_app game/run.h)
  darkzone_unreachable_header(darkzone_app web/page.h)
  darkzone_reachable_header(darkzone_web app/save_game.h)
endfunction()
