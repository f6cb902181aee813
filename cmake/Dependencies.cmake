# Third-party libraries, all from Debian's packages (scripts/install-deps.sh installs them).
if(EMSCRIPTEN)
  include(cmake/WebToolchain.cmake)
endif()
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
# RapidJSON's streaming (SAX) reader builds scenes and prefabs as it reads them. It is header-only
# and its Debian config names only the include directory, so the target is made here.
find_package(RapidJSON 1.1 REQUIRED CONFIG)
add_library(RapidJSON::RapidJSON INTERFACE IMPORTED)
set_target_properties(RapidJSON::RapidJSON PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RAPIDJSON_INCLUDE_DIRS}")
# The web build (cmake/Web.cmake) links the game only; tests and benchmarks stay native.
if(NOT EMSCRIPTEN)
  find_package(GTest REQUIRED CONFIG)
  find_package(benchmark CONFIG QUIET)
endif()
find_package(PkgConfig REQUIRED)

# Bullet's own CMake config is broken on Debian (relative paths); pkg-config is reliable.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ships neither a .pc file nor a CMake config on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
target_link_libraries(RecastNavigation::DetourCrowd INTERFACE RecastNavigation::Detour RecastNavigation::Recast)

# The window layer (checkpoint_present only): SDL2 for the window, input and sound device,
# SDL2_ttf for text, SDL2_mixer for sound, OpenGL ES 3 (through Mesa on machines without a GPU),
# stb's headers for decoding and writing PNG files (its implementation is compiled into our own
# source, as the web build will need).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
# Built from source for the web, SDL2_ttf and SDL2_mixer name their static targets "-static".
if(EMSCRIPTEN)
  foreach(lib SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} INTERFACE IMPORTED)
      target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
    endif()
  endforeach()
endif()
