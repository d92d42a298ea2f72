# Run as a step of each room's build (cmake -P): the include roots keep a room
# from reaching a room above or beside it by name, but a path that climbs
# with ".." (from the file's own folder, or from an include root) or starts
# at "/" would reach any folder of src/ all the same. Such an include stops
# the build here, naming the file and the line.
#
#   cmake -DROOM=<room> -DDIR=<folder of its files> -DSTAMP=<file> -P CheckRoomIncludes.cmake
file(GLOB files ${DIR}/*.cpp ${DIR}/*.h)
set(climbing "")
foreach(f ${files})
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    if(line MATCHES "include[ \t]*[<\"]([^>\"]*)[>\"]")
      set(path "${CMAKE_MATCH_1}")
      if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
        get_filename_component(name ${f} NAME)
        string(APPEND climbing "\n  src/${ROOM}/${name}: #include \"${path}\"")
      endif()
    endif()
  endforeach()
endforeach()
if(climbing)
  message(FATAL_ERROR "an include climbs out of the room ${ROOM} by its path; a room reaches a room "
                      "below it as \"<room>/<header>\":${climbing}")
endif()
file(TOUCH ${STAMP})
