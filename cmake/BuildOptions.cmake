# The build's switches (CMakePresets.json names the usual sets of them).
#   ZEL_BUILD_TESTS     the tests, benchmarks and fuzz drivers (off for the package build)
#   ZEL_WERROR          every compiler warning is an error (scripts/test.sh, CI)
#   ZEL_SANITIZE        address and undefined-behaviour sanitizers on everything
#   ZEL_FORMAT_CHECK    a ctest test that fails when a source differs from .clang-format
option(ZEL_BUILD_TESTS "Build the tests, the benchmarks and the fuzz drivers" ON)
option(ZEL_WERROR "Treat compiler warnings as errors" OFF)
option(ZEL_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(ZEL_FORMAT_CHECK "Add a test that checks the sources' layout against .clang-format (needs clang-format-14)" OFF)

# The tools (clang-tidy, clangd) read the compile commands of the build
# folder. CMake makes the cache entry empty; one set on the command line stays.
if("${CMAKE_EXPORT_COMPILE_COMMANDS}" STREQUAL "")
  set(CMAKE_EXPORT_COMPILE_COMMANDS ON CACHE BOOL "Write compile_commands.json in the build folder" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(ZEL_WERROR)
  add_compile_options(-Werror)
endif()

if(ZEL_SANITIZE)
  if(DELIVERY_FUZZ)
    message(FATAL_ERROR "ZEL_SANITIZE and DELIVERY_FUZZ: the fuzzing build has its own sanitizers; choose one")
  endif()
  # A fault stops the program (and fails its test) rather than printing and
  # carrying on; frame pointers keep the reports' stacks whole.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' defaults (leaks looked for, the ODBC drivers' own leaks
  # set aside) built into every program, so a test needs nothing set to run.
  add_library(zel_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitize/SanitizerDefaults.cpp)
  link_libraries(zel_sanitizer_defaults)
endif()
