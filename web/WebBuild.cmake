# The browser build (Emscripten, WebGL 2), configured by ./web.sh with Emscripten's CMake
# toolchain. The same sources as the desktop game, with engine/platform/web in place of SDL and
# Bullet built from Debian's source package by scripts/web-bullet.sh. Produces valtoris.js,
# valtoris.wasm and valtoris.data (levels, themes, settings, fonts, privacy page) in the build folder;
# web.sh adds the page, the manifest, the icons and the service worker beside them.

set(VALTORIS_WEB_BULLET "" CACHE PATH "Bullet built for the browser (include/ and lib/)")
set(VALTORIS_WEB_INCLUDE "" CACHE PATH "Header-only libraries copied for the browser (nlohmann, stb)")
if(NOT EXISTS "${VALTORIS_WEB_BULLET}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "VALTORIS_WEB_BULLET=${VALTORIS_WEB_BULLET} holds no Bullet build; run ./web.sh")
endif()

add_library(web_bullet INTERFACE)
target_include_directories(web_bullet SYSTEM INTERFACE ${VALTORIS_WEB_BULLET}/include ${VALTORIS_WEB_INCLUDE})
target_compile_definitions(web_bullet INTERFACE BT_VALTORIS_MATHS=1)
target_link_libraries(web_bullet INTERFACE ${VALTORIS_WEB_BULLET}/lib/libBulletDynamics.a
                      ${VALTORIS_WEB_BULLET}/lib/libBulletCollision.a ${VALTORIS_WEB_BULLET}/lib/libLinearMath.a)

set(web_dirs engine services game content app)
set(web_srcs)
foreach(d ${web_dirs})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
  list(APPEND web_srcs ${found})
endforeach()
# SDL is not in the browser; its sound synthesiser is plain code and serves OpenAL too. The
# level check starts child processes, which a page cannot.
list(FILTER web_srcs EXCLUDE REGEX "/engine/platform/sdl/")
list(APPEND web_srcs ${CMAKE_SOURCE_DIR}/engine/platform/sdl/SoundSynth.cpp)

add_executable(valtoris ${web_srcs})
target_include_directories(valtoris PRIVATE ${CMAKE_SOURCE_DIR})
# Emscripten 3.1.6's C++ library names its coroutines std::experimental; web/compat/coroutine
# brings them into std.
target_include_directories(valtoris SYSTEM PRIVATE ${CMAKE_SOURCE_DIR}/web/compat)
target_compile_options(valtoris PRIVATE -Wno-deprecated-experimental-coroutine)
# The packed data file puts the assets at /assets, which is where every way of finding them looks.
target_compile_definitions(valtoris PRIVATE VALTORIS_SOURCE_DIR="/" VALTORIS_INSTALL_ASSETS="/assets"
                                            VALTORIS_ASSETS_FROM_BIN="assets" VALTORIS_HAVE_WEB=1)
target_link_libraries(valtoris PRIVATE web_bullet)

set(VALTORIS_WEB_PACKAGE "" CACHE STRING "SOURCE@PATH entries of the packed data file")
set(web_package "SHELL:--exclude-file *.md")
foreach(entry ${VALTORIS_WEB_PACKAGE})
  list(APPEND web_package "SHELL:--preload-file ${entry}")
endforeach()
set(web_link
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_valtoris_publish_report,_valtoris_state_json,_malloc,_free
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
    --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
    ${web_package})
target_link_options(valtoris PRIVATE ${web_link})
set_target_properties(valtoris PROPERTIES SUFFIX ".js" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
