# The layout check as a test: scripts/format.sh --check over the source tree.
# Off by default; the tree is laid out by scripts/format.sh once, then the
# check is turned on for every build.
if(ZEL_FORMAT_CHECK)
  find_program(ZEL_CLANG_FORMAT clang-format-14)
  if(NOT ZEL_CLANG_FORMAT)
    message(FATAL_ERROR "ZEL_FORMAT_CHECK needs clang-format-14 (Debian: apt-get install clang-format-14)")
  endif()
  add_test(NAME format_check COMMAND ${PROJECT_SOURCE_DIR}/scripts/format.sh --check
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(format_check PROPERTIES TIMEOUT 300)
endif()
