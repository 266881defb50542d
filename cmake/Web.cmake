# The browser build: build/web/furrow.html, the page, with furrow.js,
# furrow.wasm and furrow.data, the scenes and assets packed where the game
# looks beside its executable (/furrow-data). tools/web-test serves and
# plays it.
set(web ${PROJECT_SOURCE_DIR}/src/app/web)
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scenes/* ${PROJECT_SOURCE_DIR}/assets/*)
# What SDL2's own JavaScript calls, as Emscripten's port of it would ask; in
# a file, since each name starts with a $ that no shell may read.
set(sdl_js ${CMAKE_BINARY_DIR}/sdl2-library-functions.json)
file(WRITE ${sdl_js} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The page is ours as it stands: it loads furrow.js.
configure_file(${web}/furrow.html ${CMAKE_BINARY_DIR}/furrow.html COPYONLY)
set_target_properties(furrow PROPERTIES SUFFIX .js LINK_DEPENDS "${web}/pre.js;${web_data}")
target_link_options(furrow PRIVATE
  "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/scenes@/furrow-data/scenes"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/furrow-data/assets"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/linux"
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_furrow_locate,_furrow_check,_furrow_type
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_js})
