# The browser build's libraries: the ones scripts/build-web-deps makes from Debian's sources
# (DOVO_WEB_PREFIX: its include/ and lib/), under the names the desktop build finds them by, so
# that the rest of CMakeLists.txt reads the same for both. There is no libcurl: the browser's
# fetch does the transfers (platform/web).
set(DOVO_WEB_PREFIX "" CACHE PATH "The browser libraries (scripts/build-web-deps prints it)")
if(NOT EXISTS "${DOVO_WEB_PREFIX}/.done")
  message(FATAL_ERROR "DOVO_WEB_PREFIX (${DOVO_WEB_PREFIX}) holds no built libraries; "
                      "run scripts/build-web-deps (make web does)")
endif()

function(dovo_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${DOVO_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES ${DOVO_WEB_PREFIX}/include)
endfunction()

dovo_web_library(SQLite::SQLite3 sqlite3)
dovo_web_library(pugixml::pugixml pugixml)
dovo_web_library(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
dovo_web_library(PNG::PNG png z)
dovo_web_library(PkgConfig::TURBOJPEG turbojpeg)
dovo_web_library(SDL2::SDL2 SDL2)
# Header-only, from Debian's own packages (linked into the prefix).
dovo_web_library(nlohmann_json::nlohmann_json)
dovo_web_library(glm::glm)
# GLES 3 is WebGL 2, emscripten's own; Threads: none, the page runs on its main thread.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(BULLET_INCLUDE_DIRS ${DOVO_WEB_PREFIX}/include)
set(DOVO_STB_INCLUDE_DIR ${DOVO_WEB_PREFIX}/include/stb)
