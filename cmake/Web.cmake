# The browser build: build/web/furrow.html, the page, with furrow.js,
# furrow.wasm and furrow.data, the scenes and assets packed where the game
# looks beside its executable (/furrow-data). tools/web-test serves and
# plays it. Beside it, frame-cost.html runs bench/FrameCostBench in the
# browser, so a frame's cost there can be set beside the native build's.
set(web ${PROJECT_SOURCE_DIR}/src/app/web)
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scenes/* ${PROJECT_SOURCE_DIR}/assets/*)
set(web_packed_data
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/scenes@/furrow-data/scenes"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/furrow-data/assets"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/linux"
  -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)
# What SDL2's own JavaScript calls, as Emscripten's port of it would ask; in
# a file, since each name starts with a $ that no shell may read.
set(sdl_js ${CMAKE_BINARY_DIR}/sdl2-library-functions.json)
file(WRITE ${sdl_js} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The pages are ours as they stand: each loads its script.
configure_file(${web}/furrow.html ${CMAKE_BINARY_DIR}/furrow.html COPYONLY)
configure_file(${web}/frame-cost.html ${CMAKE_BINARY_DIR}/frame-cost.html COPYONLY)

set_target_properties(furrow PROPERTIES SUFFIX .js LINK_DEPENDS "${web}/pre.js;${web_data}")
target_link_options(furrow PRIVATE
  "SHELL:--pre-js ${web}/pre.js"
  ${web_packed_data}
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_furrow_locate,_furrow_run,_furrow_frame_times,_furrow_type
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_js})

add_executable(FrameCostBench ${PROJECT_SOURCE_DIR}/bench/FrameCostBench.cpp)
target_link_libraries(FrameCostBench PRIVATE ${FURROW_OBJECTS})
target_compile_definitions(FrameCostBench PRIVATE FURROW_SOURCE_DIR="/furrow-data")
set_target_properties(FrameCostBench PROPERTIES LINK_DEPENDS "${web_data}")
target_link_options(FrameCostBench PRIVATE ${web_packed_data} -sEXIT_RUNTIME=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_js})
