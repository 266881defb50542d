# Lays a staged install out as Debian keeps a game: the executable in
# /usr/games and its data in /usr/share/games/furrow, where the game looks
# beside /usr/games. CPack runs it on the package's staging directory,
# CPACK_TEMPORARY_INSTALL_DIRECTORY, which holds the install under usr/.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(NOT EXISTS ${usr}/bin/furrow OR NOT IS_DIRECTORY ${usr}/share/furrow)
  message(FATAL_ERROR "${usr}: no staged install of the game (bin/furrow, share/furrow/) to lay out")
endif()
file(MAKE_DIRECTORY ${usr}/games ${usr}/share/games)
file(RENAME ${usr}/bin/furrow ${usr}/games/furrow)
file(GLOB left ${usr}/bin/*)
if(left)
  message(FATAL_ERROR "${usr}/bin: holds more than the game, which Debian would not keep there: ${left}")
endif()
file(REMOVE_RECURSE ${usr}/bin)
file(RENAME ${usr}/share/furrow ${usr}/share/games/furrow)
