# The libraries of the browser build: compiled from Debian's source packages by scripts/web_deps.sh
# into build/web-deps, and Debian's header-only ones. They take the names the native build finds, so
# the targets link the same way in both.
set(GAME_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "The libraries built for the browser")
if(NOT EXISTS ${GAME_WEB_DEPS}/.complete)
  message(FATAL_ERROR "No browser libraries in ${GAME_WEB_DEPS}: run scripts/web_deps.sh (make web does)")
endif()
set(deps ${GAME_WEB_DEPS})

# The game's sources compile through ccache when it is installed, its cache outside the clone, so a
# fresh clone (CI's) compiles only what changed since any earlier one: paths below the clone are
# hashed relative to it and the build folder is left out. ccache runs before the compiler's own
# script (which costs a fraction of a second a file even when nothing needs compiling), takes the
# dependencies from the compiler's own list instead of running the preprocessor once more, and knows
# the compiler by its version. No precompiled headers here: this compiler gains little from them,
# and theirs name the clone's absolute paths inside, which would make every file that uses them new
# to the cache in another clone.
set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
find_program(GAME_WEB_CCACHE ccache)
if(GAME_WEB_CCACHE)
  # "emcc ... 3.1.6" and "Debian clang version 14.0.6": the script's version and its compiler's.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v OUTPUT_VARIABLE compiler_version
    ERROR_VARIABLE compiler_version)
  string(REGEX MATCHALL "[^\n]*version[^\n]*|[^\n]*[0-9]+\\.[0-9]+\\.[0-9]+ \\(" versions "${compiler_version}")
  string(REGEX REPLACE "[^A-Za-z0-9.]+" "_" compiler_version "${versions}")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_DEPEND=1 CCACHE_COMPILERTYPE=clang CCACHE_COMPILERCHECK=string:${compiler_version}
    CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime ${GAME_WEB_CCACHE})
endif()

# Exceptions are part of the game's error handling; emscripten leaves them out unless asked. They are
# WebAssembly's own (every browser since 2022 has them), not emscripten's older ones made of
# JavaScript calls round every call that may throw, which made a frame of play about half as fast
# again. The libraries built from source throw nothing and are built without them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The host's calls into the page are written with `$0` for their arguments; the coroutine types come
# from std::experimental here (platform/engine/Coroutine.h), which this compiler warns is going away.
target_compile_options(game_warnings INTERFACE -Wno-dollar-in-identifier-extension
  -Wno-deprecated-experimental-coroutine)

# Debian's header-only libraries, without the rest of /usr/include (whose headers are the host's).
set(system_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${system_headers})
foreach(header nlohmann tiny_gltf.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run make deps")
  endif()
  file(CREATE_LINK /usr/include/${header} ${system_headers}/${header} SYMBOLIC)
endforeach()

function(web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBRARIES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_LIBRARIES}")
endfunction()

web_library(Threads::Threads)  # the browser build runs on one thread
web_library(OpenGL::GL)  # WebGL comes with the linker's GL library
web_library(nlohmann_json::nlohmann_json INCLUDES ${system_headers})
web_library(PNG::PNG INCLUDES ${deps}/include LIBRARIES "${deps}/lib/libpng16.a;${deps}/lib/libz.a")
web_library(PkgConfig::SDL2 INCLUDES ${deps}/include/SDL2 LIBRARIES ${deps}/lib/libSDL2.a)
web_library(PkgConfig::SDL2_TTF INCLUDES "${deps}/include/SDL2;${deps}/include/freetype2"
  LIBRARIES "${deps}/lib/libSDL2_ttf.a;${deps}/lib/libfreetype.a")
set(BULLET_INCLUDE_DIRS ${deps}/include/bullet)
set(BULLET_LIBRARIES ${deps}/lib/libBulletDynamics.a ${deps}/lib/libBulletCollision.a ${deps}/lib/libLinearMath.a)
set(RECAST_INCLUDE_DIR ${deps}/include/recastnavigation)
set(RECAST_LIBRARY ${deps}/lib/libRecast.a)
set(DETOUR_LIBRARY ${deps}/lib/libDetour.a)

# Debian ships the glTF reader as a shared library, which a browser cannot load: its code is compiled
# into the game from the same header. Images are decoded by the game's own loader (PNG through
# libpng), so the reader's image decoder and writer are left out, in every file that includes it.
add_library(game_tinygltf STATIC platform/web/libraries/TinyGltf.cpp)
target_include_directories(game_tinygltf SYSTEM PUBLIC ${system_headers})
target_compile_definitions(game_tinygltf PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE)
add_library(TinyGLTF::TinyGLTF ALIAS game_tinygltf)

# The content is packed at /game/content in the browser's file system.
set(GAME_CONTENT_ROOT /game)
