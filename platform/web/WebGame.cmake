# The game for the browser: game.js with game.wasm, and game.data holding the content and the fonts
# (with their licences) at the paths the game reads them from.
set_target_properties(game PROPERTIES SUFFIX .js)
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)

set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
  /usr/share/doc/fonts-dejavu-core/copyright /usr/share/doc/fonts-material-design-icons-iconfont/copyright)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/*)
set(pack_args --preload ${CMAKE_CURRENT_SOURCE_DIR}/content@/game/content)
foreach(file IN LISTS fonts)
  list(APPEND pack_args ${file}@${file})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/game.data ${CMAKE_BINARY_DIR}/game-data.js
  COMMAND /usr/share/emscripten/tools/file_packager ${CMAKE_BINARY_DIR}/game.data ${pack_args}
          --js-output=${CMAKE_BINARY_DIR}/game-data.js
  DEPENDS ${content_files} ${fonts}
  COMMENT "Packing the content and fonts into game.data")
add_custom_target(game_data DEPENDS ${CMAKE_BINARY_DIR}/game.data)
add_dependencies(game game_data)

# One thread, WebGL 2 only, memory that grows up to a cap a phone can give, no Asyncify: the page's
# animation frames drive the game. The content loader and the host's own script run before main.
set(max_memory 1GB)
target_link_options(game PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=${max_memory}
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_game_web_type,_game_web_store_failed
  -sEXPORTED_RUNTIME_METHODS=ccall
  # SDL's sound calls these from its own JavaScript, which the linker cannot see into.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/sdl-library-functions.json
  "SHELL:--pre-js ${CMAKE_BINARY_DIR}/game-data.js" "SHELL:--pre-js ${web_dir}/host.js")
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/game-data.js ${web_dir}/host.js)
