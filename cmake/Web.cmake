# The browser build (configured with emcmake): the engine, platform and game
# libraries over the third-party builds in QUIBBLY_WEB_PREFIX, linked into
# quibbly.html/.js/.wasm with the built-in content preloaded.
set(QUIBBLY_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-deps.sh printed")
set(QUIBBLY_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "The desktop content build's assets")
if(NOT EXISTS "${QUIBBLY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUIBBLY_WEB_PREFIX must name the web libraries' prefix (run scripts/web-deps.sh)")
endif()
set(P ${QUIBBLY_WEB_PREFIX})

# Exceptions are part of the game's error handling (JSON parsing, filesystem,
# a thread that cannot start falls back to working inline).
set(WEB_FLAGS -fexceptions)
add_compile_options(${WEB_FLAGS})
add_link_options(${WEB_FLAGS})
# Emscripten's C++ library (libc++ 13) lacks a few C++20 parts the game uses;
# web/compat fills them in ahead of its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The JSON library is header-only: its headers alone, not the host's include folder.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)
add_library(web_thirdparty INTERFACE)
target_include_directories(web_thirdparty SYSTEM INTERFACE
  ${CMAKE_BINARY_DIR}/web-include ${P}/include ${P}/include/freetype2 ${P}/include/harfbuzz ${P}/include/fribidi)
target_link_libraries(web_thirdparty INTERFACE
  ${P}/lib/libSDL2_ttf.a ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2.a
  ${P}/lib/libharfbuzz.a ${P}/lib/libfreetype.a ${P}/lib/libfribidi.a ${P}/lib/libwebp.a
  ${P}/lib/libzip.a ${P}/lib/libcrypto.a ${P}/lib/libsqlite3.a ${P}/lib/libz.a)
foreach(extra libsharpyuv.a libwebpdemux.a libwebpmux.a)
  if(EXISTS ${P}/lib/${extra})
    target_link_libraries(web_thirdparty INTERFACE ${P}/lib/${extra})
  endif()
endforeach()

quibbly_library(quibbly_engine src/engine src/engine/web)
target_link_libraries(quibbly_engine PUBLIC web_thirdparty)

quibbly_library(quibbly_platform src/platform src/platform/web)
target_link_libraries(quibbly_platform PUBLIC quibbly_engine)

quibbly_library(quibbly_game ${GAME_DIRS})
target_link_libraries(quibbly_game PUBLIC quibbly_platform quibbly_engine)

# The preloaded package: the built-in content at /assets, with the fonts the
# font manifest names (a browser has no font folder to search).
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)
file(READ ${CMAKE_SOURCE_DIR}/config/fonts.json FONTS_JSON)
string(REGEX MATCHALL "[A-Za-z0-9_-]+\\.tt[fc]" FONT_FILES "${FONTS_JSON}")
list(REMOVE_DUPLICATES FONT_FILES)
set(FONT_PATHS)
foreach(font ${FONT_FILES})
  file(GLOB_RECURSE found /usr/share/fonts/*/${font})
  if(found)
    list(GET found 0 first)
    list(APPEND FONT_PATHS ${first})
  else()
    message(WARNING "web: font ${font} not found under /usr/share/fonts")
  endif()
endforeach()
add_custom_command(OUTPUT ${WEB_DATA}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUIBBLY_WEB_ASSETS} ${WEB_DATA}/assets
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_DATA}/assets/Fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${FONT_PATHS} ${WEB_DATA}/assets/Fonts/
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_DATA}.stamp
  DEPENDS ${QUIBBLY_WEB_ASSETS}/settings.json ${QUIBBLY_WEB_ASSETS}/fonts.json
  COMMENT "web: gathering the preloaded content")
add_custom_target(web_data DEPENDS ${WEB_DATA}.stamp)

# library-funcs.json: the runtime functions SDL's browser code calls that
# emscripten only includes on request (a file: their names start with '$').
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
add_executable(quibbly src/main.cpp)
add_dependencies(quibbly web_data)
set_target_properties(quibbly PROPERTIES SUFFIX ".html")
target_link_libraries(quibbly PRIVATE quibbly_game)
target_link_options(quibbly PRIVATE
  -sUSE_SDL=0 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library-funcs.json -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_quibbly_dump,_quibbly_ready,_quibbly_scene,_quibbly_frame_ms,_quibbly_pref_int,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,stringToUTF8,FS,addRunDependency,removeRunDependency"
  --pre-js ${WEB_DIR}/pre.js --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --preload-file ${WEB_DATA}/assets@/assets)
set_property(TARGET quibbly APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/pre.js ${WEB_DIR}/library-funcs.json ${CMAKE_SOURCE_DIR}/web/shell.html ${WEB_DATA}.stamp)
