# The browser build: the same engine, game and resources compiled to WebAssembly, drawn with
# WebGL 2 through Emscripten's html5 API (no SDL), with SQLite compiled in from the amalgamation
# that scripts/web-deps.sh unpacks. Builds floorfall.html, .js, .wasm and .data into
# build/web/site, which any static file server can serve.

set(FLOORFALL_SQLITE_DIR "${CMAKE_SOURCE_DIR}/build/web-deps/sqlite" CACHE PATH
    "Folder holding sqlite3.c and sqlite3.h")
if(NOT EXISTS "${FLOORFALL_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "No SQLite amalgamation in ${FLOORFALL_SQLITE_DIR}; run scripts/web-deps.sh")
endif()

# Warnings stay errors in the g++ builds, which every change goes through; clang warns about other
# things, and a warning only it gives must not break the browser build of a change that passed.
add_compile_options(-Wno-error)

# The game throws and catches; Emscripten turns exception catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Header-only libraries come from Debian's packages; only their own folders are put on the path,
# never /usr/include itself, whose C library headers are not Emscripten's.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${WEB_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${WEB_INCLUDE}/nlohmann" SYMBOLIC)
foreach(dir /usr/include/nlohmann /usr/include/stb)
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "${dir} is missing; run scripts/setup.sh")
  endif()
endforeach()

# A browser tab has one thread; the store commits through the journal, which leaves the main
# file whole after every commit, and that file is what reaches IndexedDB.
add_library(sqlite3 STATIC "${FLOORFALL_SQLITE_DIR}/sqlite3.c")
target_include_directories(sqlite3 SYSTEM PUBLIC "${FLOORFALL_SQLITE_DIR}")
target_compile_options(sqlite3 PRIVATE -w)
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_OMIT_WAL SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/render/")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC "${WEB_INCLUDE}")
target_link_libraries(engine PUBLIC sqlite3)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

# The renderer without the SDL window and its input; the page's canvas takes their place.
file(GLOB_RECURSE RENDER_SOURCES CONFIGURE_DEPENDS engine/render/*.cpp)
list(FILTER RENDER_SOURCES EXCLUDE REGEX "/engine/render/(Window|WindowInput)\\.cpp$")
add_library(engine_render STATIC ${RENDER_SOURCES} web/stb.c)
target_include_directories(engine_render SYSTEM PRIVATE /usr/include/stb)
set_source_files_properties(web/stb.c PROPERTIES COMPILE_OPTIONS -w)
target_link_libraries(engine_render PUBLIC engine)

set(SITE "${CMAKE_BINARY_DIR}/site")
set(FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
# Every file of app/ but the desktop's SDL window loop; HostedRun.cpp stands in for it.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp app/autoplay/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/WindowRun.cpp$")
add_executable(floorfall ${APP_SOURCES})
target_link_libraries(floorfall PRIVATE game engine_render)
target_compile_definitions(floorfall PRIVATE FLOORFALL_HAS_WINDOW=1)
set_target_properties(floorfall PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${SITE}")
target_link_options(floorfall PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_floorfall_page_hide,_floorfall_pref_string,_floorfall_set_pref_string,_floorfall_press_receiver
  -sEXPORTED_RUNTIME_METHODS=ccall
  "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/resources@/resources"
  "--preload-file=${FONT}@${FONT}")
# The packed resources are made at link time, so a changed resource relinks.
file(GLOB_RECURSE RESOURCE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*")
set_property(TARGET floorfall APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/pre.js" ${RESOURCE_FILES})
