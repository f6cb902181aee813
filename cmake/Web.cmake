# The web build's two executables, from the same objects as the native one:
#   checkpoint.html (+ .js, .wasm, .data)  the page: WebGL2 canvas, touch, sound, saved progress
#                                          in the browser's IndexedDB; the assets are downloaded
#                                          as one data file while a loading bar shows progress
#   checkpoint_node.js (+ .wasm)           the same game for Node.js, reading and writing the real
#                                          file system: plays walkthroughs headless, so that its
#                                          output can be compared with the native build's
set(WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  # SDL2 built from source needs these runtime functions, which its JS library does not pull in.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl2_js_deps.txt")
# sinf, cosf and sincosf with the native C library's results (web/libm/float_math.cpp): linked
# as objects into both executables, so that they take the place of emscripten's own for the game
# and for the web-built Bullet alike.
add_library(checkpoint_web_libm OBJECT ${CMAKE_SOURCE_DIR}/web/libm/float_math.cpp)
target_compile_options(checkpoint_web_libm PRIVATE -fno-builtin -ffp-contract=off)
target_sources(checkpoint PRIVATE $<TARGET_OBJECTS:checkpoint_web_libm>)
target_link_libraries(checkpoint PRIVATE idbfs.js)
set_target_properties(checkpoint PROPERTIES SUFFIX ".html")
target_link_options(checkpoint PRIVATE ${WEB_LINK_OPTIONS} -sMINIFY_HTML=0 -sEXIT_RUNTIME=0
  "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']")
set_property(TARGET checkpoint APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)

add_executable(checkpoint_node ${APP_SOURCES})
target_link_libraries(checkpoint_node PRIVATE checkpoint_game checkpoint_tooling checkpoint_present)
target_sources(checkpoint_node PRIVATE $<TARGET_OBJECTS:checkpoint_web_libm>)
target_compile_definitions(checkpoint_node PRIVATE CHECKPOINT_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
set_target_properties(checkpoint_node PROPERTIES SUFFIX ".js")
target_link_options(checkpoint_node PRIVATE ${WEB_LINK_OPTIONS} -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sENVIRONMENT=node
  # Node 20 has fetch(), which this runtime would use for the .wasm file; compile it in place.
  -sWASM_ASYNC_COMPILATION=0)
