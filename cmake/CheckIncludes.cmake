# Checks that includes flow one way between the source folders: a folder includes only itself
# and the folders its rule lists (the layers below it). Run as
#   cmake -DROOT=<dir holding src/> -P cmake/CheckIncludes.cmake
# Exits with an error listing every include that breaks a rule (file:line, what it includes,
# what the folder may include). docs/architecture.md draws the layers.

# ---- The rules: folder -> the folders it may include besides itself ----------------------------
set(engine_services
    platform/math platform/storage platform/core platform/device platform/scene platform/audio
    platform/render platform/ui platform/physics platform/navigation platform/animation)
set(game_folders core menus mission minigames security action ads)

set(may_platform/math "")
# Storage reads models, whose nodes and skins are matrices and quaternions; math includes
# nothing, so the graph stays one-way.
set(may_platform/storage platform/math)
set(may_platform/core platform/math platform/storage)
set(may_platform/device platform/math platform/storage platform/core)
set(may_platform/scene platform/math platform/storage platform/core)
set(may_platform/audio platform/math platform/storage platform/core)
set(may_platform/render platform/math platform/storage platform/core platform/device)
set(may_platform/ui ${may_platform/render} platform/render)
set(may_platform/physics platform/math platform/storage platform/core)
set(may_platform/navigation ${may_platform/physics} platform/physics)
set(may_platform/animation platform/math platform/storage platform/core)
set(may_platform/packages ${engine_services})
set(may_platform/present ${engine_services} platform/packages)
set(may_platform/setup ${engine_services} platform/packages)
set(may_tooling ${engine_services} platform/packages)
foreach(folder ${game_folders})
  set(may_${folder} ${engine_services} platform/packages ${game_folders})
endforeach()
set(may_app ${engine_services} platform/packages platform/present platform/setup tooling
    ${game_folders})

# ---- The check ---------------------------------------------------------------------------------
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<project dir> -P CheckIncludes.cmake")
endif()

# The folder a path under src/ belongs to: platform/<service> for the engine, else its first part.
function(folder_of path out)
  string(REGEX MATCH "^platform/[^/]+/" engine "${path}")
  if(engine)
    string(REGEX REPLACE "/$" "" engine "${engine}")
    set(${out} "${engine}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" first "${path}")
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}/src" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
list(SORT sources)
set(breaches "")
set(checked 0)
foreach(source ${sources})
  folder_of("${source}" from)
  if(NOT DEFINED may_${from})
    string(APPEND breaches "\n  src/${source}: the folder \"${from}\" has no include rule")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${ROOT}/src/${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^#include \"([^\"]+)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    folder_of("${included}" to)
    if(to STREQUAL from)
      continue()
    endif()
    list(FIND may_${from} "${to}" allowed)
    if(allowed EQUAL -1)
      string(REPLACE ";" " " rule "${may_${from}}")
      if(rule STREQUAL "")
        set(rule "nothing outside itself")
      endif()
      string(APPEND breaches
             "\n  src/${source}:${number} includes ${included}; ${from} may include: ${rule}")
    endif()
  endforeach()
endforeach()

if(breaches)
  message(FATAL_ERROR "Includes that go against the layers:${breaches}")
endif()
message(STATUS "Includes follow the layers (${checked} files)")
