# Compiler settings of the web build (emcmake, Debian's emscripten), before any target exists.
# The libraries come from the prefix scripts/build-web-deps.sh fills (CMAKE_FIND_ROOT_PATH);
# pkg-config must look there only, never at the host's .pc files.
if(NOT CHECKPOINT_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DCHECKPOINT_WEB_PREFIX=<prefix of scripts/build-web-deps.sh>")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${CHECKPOINT_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# First, before the toolchain's own sysroot, whose SDL2 package stands for a port that needs a
# download.
list(PREPEND CMAKE_FIND_ROOT_PATH "${CHECKPOINT_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${CHECKPOINT_WEB_PREFIX}")
# The engine reports bad input with C++ exceptions, which em++ leaves uncaught unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Coroutines come from <experimental/coroutine> in this toolchain's library, which warns so.
add_compile_options(-Wno-deprecated-experimental-coroutine)
