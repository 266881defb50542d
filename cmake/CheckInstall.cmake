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
foreach(executable ${DIR}/prefix/usr/bin/furrow ${DIR}/debian/usr/games/furrow)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FURROW_DATA_DIR ${executable} validate
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${executable} validate: exit status ${status}: the installed game did not find its data")
  endif()
endforeach()
