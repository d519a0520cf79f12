# The Debian package (scripts/package): CPack's DEB generator over the same
# install rules as scripts/install, with what a Debian package adds: the
# copyright file, a changelog, compressed manual pages, and the library
# dependencies dpkg-shlibdeps reads off the programs.
option(VARNAK_DEBIAN_PACKAGE "Install the Debian package's documentation files (scripts/package)" OFF)
set(VARNAK_PACKAGE_MAINTAINER "Varnak maintainers <maintainers@varnak.invalid>"
    CACHE STRING "The Debian package's maintainer")

if(VARNAK_DEBIAN_PACKAGE)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/varnak)
  install(FILES data/debian/copyright DESTINATION ${doc})
  # A native package's changelog, in Debian's format, dated by the last
  # commit (SOURCE_DATE_EPOCH), so the package is the same every build.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
  else()
    set(epoch 0)
  endif()
  execute_process(COMMAND date -u -R -d @${epoch} OUTPUT_VARIABLE VARNAK_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
  configure_file(data/debian/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
                     COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/package/changelog)
  add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${doc})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNAK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player horizontally scrolling shooting game")
# The long description, under the summary line (CPack indents its lines).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Varnak is a horizontally scrolling shooting game for one or two players\n"
    "at one keyboard or with game pads: a title menu, a ship selection, a\n"
    "stage of enemy formations, held fights against a cruiser and a carrier,\n"
    "and a boss made of six parts, with power-ups, bombs, homing missiles,\n"
    "continues and scoring. Games can be recorded as replays and verified.\n"
    ".\n"
    "The package also holds Rigset, the game's settings dialog (rendering,\n"
    "effects, sound and each player's controller), the generated pictures,\n"
    "sounds and music, desktop entries, icons and manual pages.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The music plays through this General MIDI set; Rigset's symbolic icons
# are SVG.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "librsvg2-common")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
