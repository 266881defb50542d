# The libraries of the browser build, as the targets the native build finds
# on the system: Bullet, SQLite, SDL2 and stb built for WebAssembly by
# tools/web-deps from Debian's source packages, and the header-only
# nlohmann-json and CLI11 from Debian's own packages. There is no epoxy:
# WebGL 2's entry points are linked in.
# The game reports bad data with exceptions: they are caught in the browser too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What Emscripten's libc++ 13 lacks of the C++20 library the game uses.
add_compile_options(-isystem ${PROJECT_SOURCE_DIR}/src/app/web/compat)
# Clang's word on what GCC's build accepts: its -Wconversion also counts
# signedness, and the coroutines above come from std::experimental.
set(FURROW_WEB_WARNINGS -Wno-sign-conversion -Wno-deprecated-experimental-coroutine
  -Wno-potentially-evaluated-expression)

set(FURROW_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps/prefix CACHE PATH
  "Where tools/web-deps put the libraries built for the browser")
if(NOT EXISTS ${FURROW_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "${FURROW_WEB_DEPS}: no libraries built for the browser; run tools/web-deps first")
endif()

# The header-only libraries' folders alone, not all of /usr/include, whose
# C library headers are not the browser's.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder nlohmann CLI)
  if(NOT IS_DIRECTORY /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder}: missing; tools/install-deps installs it")
  endif()
  file(MAKE_DIRECTORY ${host_headers})
  file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()

function(furrow_web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 lib "" "" "INCLUDES;LIBRARIES;OPTIONS")
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${lib_INCLUDES})
  target_link_libraries(${target} INTERFACE ${lib_LIBRARIES})
  target_link_options(${target} INTERFACE ${lib_OPTIONS})
endfunction()

set(lib ${FURROW_WEB_DEPS}/lib)
furrow_web_library(SQLite::SQLite3 INCLUDES ${FURROW_WEB_DEPS}/include LIBRARIES ${lib}/libsqlite3.a)
furrow_web_library(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
furrow_web_library(CLI11::CLI11 INCLUDES ${host_headers})
# Scenes are read at the start of a frame where no thread can be started.
furrow_web_library(Threads::Threads)
furrow_web_library(PkgConfig::BULLET INCLUDES ${FURROW_WEB_DEPS}/include/bullet
  LIBRARIES ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
furrow_web_library(PkgConfig::SDL2 INCLUDES ${FURROW_WEB_DEPS}/include/SDL2 LIBRARIES ${lib}/libSDL2.a)
furrow_web_library(PkgConfig::EPOXY OPTIONS -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
furrow_web_library(PkgConfig::STB INCLUDES ${FURROW_WEB_DEPS}/include/stb LIBRARIES ${lib}/libstb.a)
