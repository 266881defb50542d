# Installed like a Linux game: the executable in bin/, its scenes and assets
# in share/furrow/ (where it looks beside its bin/), a desktop entry and an icon.
include(GNUInstallDirs)

# A build tree's executable finds the data of the sources it was built from
# through this link beside it, so no path of the build is compiled in.
file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/furrow-data SYMBOLIC)

install(TARGETS furrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY scenes DESTINATION ${CMAKE_INSTALL_DATADIR}/furrow)
install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/furrow PATTERN linux EXCLUDE)
install(FILES assets/linux/furrow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/linux/furrow.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME furrow)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Furrow developers <furrow@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tractor game of cargo runs, field work and pulling contests")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages come from what the executable links. The rest is
# loaded at run time, out of shlibdeps' sight: the font, and the OpenGL and
# EGL libraries SDL and libepoxy open for the window (without them the game
# can only run headless).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
# The release build carries debug info; the package ships the stripped executable.
set(CPACK_STRIP_FILES ON)
include(CPack)
