# Installs the build twice into DIR, as an install to a prefix lays it out
# and as the Debian package does, and has each installed game read every
# scene file with no setting pointing at its data.
#   cmake -DBUILD=BUILD_DIR -DDIR=DIR -P CheckInstall.cmake
file(REMOVE_RECURSE ${DIR})
foreach(layout prefix debian)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${DIR}/${layout}/usr --strip
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CPACK_TEMPORARY_INSTALL_DIRECTORY ${DIR}/debian)
include(${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
# The window's font ships with the data, its licence beside it.
foreach(data ${DIR}/prefix/usr/share/furrow ${DIR}/debian/usr/share/games/furrow)
  foreach(file assets/fonts/DejaVuSans.ttf assets/fonts/LICENSE-DejaVu.txt)
    if(NOT EXISTS ${data}/${file})
      message(FATAL_ERROR "${data}: the install has no ${file}")
    endif()
  endforeach()
endforeach()
foreach(executable ${DIR}/prefix/usr/bin/furrow ${DIR}/debian/usr/games/furrow)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FURROW_DATA_DIR ${executable} validate
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${executable} validate: exit status ${status}: the installed game did not find its data")
  endif()
endforeach()
