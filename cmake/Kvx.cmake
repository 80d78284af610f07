# Shared helpers for the program's targets.

set(KVX_WARNINGS -Wall -Wextra)

# kvx_add_library(<name> [WIDGETS] SOURCES ... LIBS ...)
# Creates the static library kvx_<name>; sources are relative to the caller.
function(kvx_add_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_library(kvx_${name} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY KVX_LIBRARIES kvx_${name})
  target_include_directories(kvx_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${CMAKE_BINARY_DIR}/src")
  target_compile_options(kvx_${name} PRIVATE ${KVX_WARNINGS})
  target_link_libraries(kvx_${name} PUBLIC ${A_LIBS})
  if(A_WIDGETS)
    target_link_libraries(kvx_${name} PUBLIC Qt6::Widgets)
  else()
    target_link_libraries(kvx_${name} PUBLIC Qt6::Core)
  endif()
endfunction()

# kvx_add_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable, run by CTest on the offscreen platform.
function(kvx_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${KVX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} kvx_test_support GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KVX_REFERENCE_DIR=${KVX_REFERENCE_DIR};KVX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 900)
endfunction()

# Where the authority's published schemas lie: beside the checkout, or the folder of
# $KVX_REFERENCE_DIR when the build folder is configured. A folder given with
# -DKVX_REFERENCE_DIR is kept. Tests that read them skip when it is absent (fail under CI).
if(DEFINED ENV{KVX_REFERENCE_DIR} AND NOT "$ENV{KVX_REFERENCE_DIR}" STREQUAL "")
  get_filename_component(kvx_reference_default "$ENV{KVX_REFERENCE_DIR}" ABSOLUTE)
else()
  get_filename_component(kvx_reference_default "${CMAKE_SOURCE_DIR}/../shared/reference" ABSOLUTE)
endif()
set(KVX_REFERENCE_DIR "${kvx_reference_default}" CACHE PATH "Folder of the published schemas")
