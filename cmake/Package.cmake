# What is installed and how it is packed: Debian's layout for games, packed
# as a .deb (cpack -G DEB) that passes Debian's lintian.

set(DARKZONE_PACKAGING_DIR "${CMAKE_CURRENT_SOURCE_DIR}/packaging")
set(DARKZONE_CONTACT "DARK ZONE developers <darkzone@darkzone-game.org>")

# The manual page with the project's version filled in.
configure_file(man/darkzone.6 ${CMAKE_CURRENT_BINARY_DIR}/man/darkzone.6 @ONLY)

# gzip -9n, as Debian compresses manual pages and changelogs: no name and no
# time stamp inside, so the same text always gives the same file.
function(darkzone_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

install(TARGETS darkzone RUNTIME DESTINATION ${DARKZONE_INSTALL_BIN_DIR})
# A stripped program still carries the compiler's name and version notes;
# a package has no use for them (Debian's own tools drop them too).
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DARKZONE_INSTALL_BIN_DIR}/darkzone\")
endif()")
install(FILES data/DARKZONE.DOC DESTINATION ${DARKZONE_INSTALL_DATA_REL})

darkzone_gzip(${CMAKE_CURRENT_BINARY_DIR}/man/darkzone.6 ${CMAKE_CURRENT_BINARY_DIR}/darkzone.6.gz)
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
