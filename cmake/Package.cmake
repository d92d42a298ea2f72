# What is installed and how it is packed. The usual build installs in
# Debian's layout for games and packs a .deb (cpack -G DEB), dynamically
# linked as Debian expects; the portable build (DARKZONE_STATIC) installs one
# folder, the program with its document, manual page and licences beside
# it, and packs it as a .tar.gz.

set(DARKZONE_PACKAGING_DIR "${CMAKE_CURRENT_SOURCE_DIR}/packaging")
set(DARKZONE_CONTACT "DARK ZONE developers <darkzone@darkzone-game.org>")

# The manual page names the version it describes, so the page in the source
# tree reads as the installed one does: it must name this one.
set(DARKZONE_MAN_PAGE "${CMAKE_CURRENT_SOURCE_DIR}/man/darkzone.6")
file(STRINGS ${DARKZONE_MAN_PAGE} DARKZONE_MAN_VERSIONS REGEX "\"darkzone [0-9][^\"]*\"")
foreach(line IN LISTS DARKZONE_MAN_VERSIONS)
  if(NOT line MATCHES "\"darkzone ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "man/darkzone.6 names another version than ${PROJECT_VERSION}: ${line}")
  endif()
endforeach()
if(NOT DARKZONE_MAN_VERSIONS)
  message(FATAL_ERROR "man/darkzone.6 does not name its version (\"darkzone ${PROJECT_VERSION}\")")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DARKZONE_MAN_PAGE})

# gzip -9n, as Debian compresses manual pages and changelogs: no name and no
# time stamp inside, so the same text always gives the same file.
function(darkzone_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

if(DARKZONE_STATIC)
  install(TARGETS darkzone RUNTIME DESTINATION .)
  install(FILES data/DARKZONE.DOC ${DARKZONE_MAN_PAGE} LICENSE
          ${DARKZONE_PACKAGING_DIR}/portable/README DESTINATION .)

  # The program carries curses and the C and C++ libraries, so their
  # licences travel with it: the copyright files of the libraries it was
  # linked with, as the build system's packages give them.
  set(DARKZONE_NOTICES "${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES")
  file(WRITE ${DARKZONE_NOTICES}
    "The darkzone program in this folder has these libraries linked into it.\n"
    "Their copyright notices and licences follow, as their Debian packages give them.\n"
    "The game's own source, to rebuild it or relink it with other versions of\n"
    "these libraries, is published under the MIT licence (LICENSE).\n")
  foreach(entry "ncurses:libncursesw6" "GNU C library:libc6" "GCC runtime and C++ library:libstdc++6")
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 library)
    list(GET entry 1 package)
    set(notice "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS ${notice})
      message(FATAL_ERROR "the portable build needs ${notice} (the ${library}'s licence) for its archive")
    endif()
    file(READ ${notice} text)
    file(APPEND ${DARKZONE_NOTICES} "\n==== ${library} (${package}) ====\n\n${text}")
  endforeach()
  install(FILES ${DARKZONE_NOTICES} DESTINATION .)

  set(CPACK_GENERATOR "TGZ")
  set(CPACK_PACKAGE_FILE_NAME "darkzone-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  install(TARGETS darkzone RUNTIME DESTINATION ${DARKZONE_INSTALL_BIN_DIR})
  # A stripped program still carries the compiler's name and version notes;
  # a package has no use for them (Debian's own tools drop them too).
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DARKZONE_INSTALL_BIN_DIR}/darkzone\")
  endif()")
  install(FILES data/DARKZONE.DOC DESTINATION ${DARKZONE_INSTALL_DATA_REL})

  darkzone_gzip(${DARKZONE_MAN_PAGE} ${CMAKE_CURRENT_BINARY_DIR}/darkzone.6.gz)
  darkzone_gzip(${DARKZONE_PACKAGING_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

  # Debian's machine-readable copyright file, its licence text taken from
  # LICENSE: a paragraph per line, " ." for a blank line.
  file(READ LICENSE licence)
  string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) ([^\n]*)\n\n" "" permission "${licence}")
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
  set(DARKZONE_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n+$" "" permission "${permission}")
  string(REPLACE "\n\n" "\n.\n" permission "${permission}")
  string(REPLACE "\n" "\n " DARKZONE_LICENCE_TEXT " ${permission}")
  configure_file(${DARKZONE_PACKAGING_DIR}/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)

  add_custom_target(darkzone_package_files ALL DEPENDS
    ${CMAKE_CURRENT_BINARY_DIR}/darkzone.6.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/darkzone.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The desktop entry opens the game in the desktop's terminal.
  install(FILES ${DARKZONE_PACKAGING_DIR}/darkzone.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${DARKZONE_PACKAGING_DIR}/darkzone.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${DARKZONE_PACKAGING_DIR}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME darkzone)

  set(CPACK_GENERATOR "DEB")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DARKZONE_CONTACT}")
  set(CPACK_DEBIAN_PACKAGE_SECTION "games")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # needs dpkg-shlibdeps (dpkg-dev)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
endif()

set(CPACK_PACKAGE_NAME "darkzone")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${DARKZONE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based space-combat strategy game for the text console")
set(CPACK_PACKAGE_DESCRIPTION "DARK ZONE puts you in command of the starship PATHFINDER in a galaxy\nof 8 x 8 quadrants, with the ZARGOTH invasion force to destroy before the\nmission's deadline. An 80 x 25 colour text game played with numbered commands.")
set(CPACK_STRIP_FILES ON)  # the program goes out without its debugging data
# Packages are made from Release builds only; cpack refuses any other.
set(DARKZONE_PACKAGE_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
configure_file(cmake/CPackChecks.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/CPackChecks.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/CPackChecks.cmake")
include(CPack)
