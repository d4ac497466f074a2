# The browser's side of the sources (included from CMakeLists.txt when EMSCRIPTEN): the page's
# fetch in place of libcurl's transport, the page's animation frames in place of the desktop's
# run of the window (platform/sdl/run_windowed.cpp), and no threads.
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/src/engine/net/curl_transfer\\.cpp$")
list(FILTER FRONTEND_SOURCES EXCLUDE REGEX "/src/engine/platform/sdl/run_windowed\\.cpp$")
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/platform/web/*.cpp)
list(APPEND FRONTEND_SOURCES ${WEB_PLATFORM_SOURCES})
set(DOVO_CURL_LIB)
add_compile_definitions(DOVO_NO_THREADS=1)
# The compat header names the coroutine types of <experimental/coroutine>, which this compiler
# takes with a notice that later ones will not: they will have <coroutine>, which it then uses.
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions)
add_link_options(-fexceptions)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/src/engine/app/url_launch\\.cpp$")
