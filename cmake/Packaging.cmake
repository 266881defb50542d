# Installed like a Linux game: the executable in bin/, its scenes and assets
# in share/furrow/ (where it looks beside its bin/), a desktop entry, icons,
# AppStream metadata, the man page, and the copyright file and changelog in
# share/doc/furrow/. The Debian package moves the executable to /usr/games
# and the data to /usr/share/games/furrow, as Debian keeps games.
include(GNUInstallDirs)

# A build tree's executable finds the data of the sources it was built from
# through this link beside it, so no path of the build is compiled in.
file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/furrow-data SYMBOLIC)

# The changelog and the metadata's newest release name the package's version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^furrow \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}, the package's")
endif()
set(metainfo ${PROJECT_SOURCE_DIR}/assets/linux/io.github.furrow.metainfo.xml)
file(STRINGS ${metainfo} newest_release REGEX "<release " LIMIT_COUNT 1)
if(NOT newest_release MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "${metainfo}: the newest release is not version ${PROJECT_VERSION}, the package's")
endif()

# The icon in the sizes desktops look for, drawn from the SVG.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert draws the game's icons: install librsvg2-bin (tools/install-deps does)")
endif()
set(package_files)
foreach(size 16 22 24 32 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/furrow-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${icon} ${PROJECT_SOURCE_DIR}/assets/linux/furrow.svg
    DEPENDS assets/linux/furrow.svg VERBATIM)
  list(APPEND package_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME furrow.png)
endforeach()
# Compressed as Debian wants it: at the highest level, with no time stamp.
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog}
  COMMAND gzip -9nf ${changelog}
  DEPENDS packaging/changelog VERBATIM)
list(APPEND package_files ${changelog}.gz)
# The man page, with the game's version; a test checks it names every option.
set(manpage ${CMAKE_BINARY_DIR}/man/furrow.6)
configure_file(docs/furrow.6.in ${manpage} @ONLY)
add_custom_command(OUTPUT ${manpage}.gz
  COMMAND gzip -9nkf ${manpage}
  DEPENDS ${manpage} VERBATIM)
list(APPEND package_files ${manpage}.gz)
add_custom_target(furrow_package_files ALL DEPENDS ${package_files})

install(TARGETS furrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY scenes DESTINATION ${CMAKE_INSTALL_DATADIR}/furrow)
install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/furrow PATTERN linux EXCLUDE PATTERN README.md EXCLUDE)
install(FILES assets/linux/furrow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/linux/furrow.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/furrow)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME furrow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Furrow developers <furrow-dev@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tractor game of cargo runs, field work and pulling contests")
set(CPACK_PACKAGE_DESCRIPTION [=[
Furrow is a single-player 3D tractor game. Board your tractor and run cargo
with a trolley behind you, work the fields with a plough, planner, seeder,
sprayer, water tank, grass cutter or harvester, or take on the tractor
pulling contest against an opponent.

Missions pay coins and unlock the next ones on the level map, and the garage
sells new tractors. The game plays in a window with the keyboard, the mouse,
a touch screen or a game controller, and its autopilot can play every
mission headless.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages come from what the executable links. The rest is
# loaded at run time, out of shlibdeps' sight: the OpenGL and EGL libraries
# SDL and libepoxy open for the window (without them the game can only run
# headless). The font ships with the game's data.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
# The release build carries debug info; the package ships the stripped executable.
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
include(CPack)

if(FURROW_TESTS)
  # The desktop entry and the metadata as the desktop's own validators read
  # them, where those are installed.
  add_test(NAME packaging.desktop-entry
    COMMAND sh -c "command -v desktop-file-validate >/dev/null || exit 77; desktop-file-validate \"$0\""
      ${PROJECT_SOURCE_DIR}/assets/linux/furrow.desktop)
  add_test(NAME packaging.metainfo
    COMMAND sh -c "command -v appstreamcli >/dev/null || exit 77; appstreamcli validate --no-net \"$0\"" ${metainfo})
  set_tests_properties(packaging.desktop-entry packaging.metainfo PROPERTIES
    SKIP_RETURN_CODE 77 FAIL_REGULAR_EXPRESSION "error|warning")
  add_test(NAME packaging.installed-game-finds-its-data
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DDIR=${CMAKE_BINARY_DIR}/install-check
      -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
  furrow_test_home(${CMAKE_BINARY_DIR}/install-check/home)
  set_tests_properties(packaging.installed-game-finds-its-data PROPERTIES ENVIRONMENT "${furrow_test_environment}")
endif()
