# Shared helpers for the program's targets.

set(KVX_WARNINGS -Wall -Wextra)
# Tests compile several sources as one unit, so the test framework's and Qt's headers are read
# once per unit, and carry line tables only as debug information (a failing test names its
# file and line; the program's libraries keep full debug information).
set(KVX_TEST_UNITY_BATCH 8 CACHE STRING "Test sources compiled together in one unit")
# The program's libraries may be compiled the same way (each source keeps its file-local names
# apart from the others of its library).
option(KVX_UNITY_BUILD "Compile the sources of each library together in units" ON)
set(KVX_UNITY_BATCH 8 CACHE STRING "Library sources compiled together in one unit")

# Whether a list of libraries holds a widget library (or QtWidgets itself).
function(kvx_uses_widgets out)
  set(widgets OFF)
  foreach(lib IN LISTS ARGN)
    if(lib STREQUAL "Qt6::Widgets")
      set(widgets ON)
    elseif(TARGET ${lib})
      get_target_property(tier ${lib} KVX_TIER)
      if(tier STREQUAL "widgets")
        set(widgets ON)
      endif()
    endif()
  endforeach()
  set(${out} ${widgets} PARENT_SCOPE)
endfunction()

# kvx_add_library(<name> [WIDGETS] SOURCES ... LIBS ...)
# Creates the static library kvx_<name> of the folder it is called in; sources are relative to
# it. Without WIDGETS the library is headless: QtCore (and QtGui when it lists Qt6::Gui), never
# QtWidgets, and only headless libraries in LIBS. LIBS names exactly the program's libraries
# whose headers the folder includes, all of them earlier in KVX_LIBRARY_FOLDERS
# (cmake/KvxLayering.cmake checks both).
function(kvx_add_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_library(kvx_${name} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY KVX_LIBRARIES kvx_${name})
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_include_directories(kvx_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src" "${CMAKE_BINARY_DIR}/src")
  target_compile_options(kvx_${name} PRIVATE ${KVX_WARNINGS})
  if(KVX_UNITY_BUILD)
    set_target_properties(kvx_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KVX_UNITY_BATCH})
  endif()
  target_link_libraries(kvx_${name} PUBLIC ${A_LIBS})
  if(A_WIDGETS)
    target_link_libraries(kvx_${name} PUBLIC Qt6::Widgets)
    set(tier widgets)
  else()
    target_link_libraries(kvx_${name} PUBLIC Qt6::Core)
    set(tier headless)
  endif()
  set_target_properties(kvx_${name} PROPERTIES KVX_TIER ${tier} KVX_FOLDER "${folder}" KVX_LIBS "${A_LIBS}")
endfunction()

# kvx_add_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable, run by CTest on the offscreen platform. A test of headless
# libraries runs under a QGuiApplication and links no QtWidgets; one that links a widget
# library runs under a QApplication.
function(kvx_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${KVX_WARNINGS})
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-g1>)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KVX_TEST_UNITY_BATCH})
  kvx_uses_widgets(widgets ${A_LIBS})
  if(widgets)
    set(main kvx_test_main_widgets)
    set(tier widgets)
  else()
    set(main kvx_test_main)
    set(tier headless)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} ${main} kvx_test_support GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES KVX_TIER ${tier} KVX_LIBS "${A_LIBS}")
  set_property(GLOBAL APPEND PROPERTY KVX_TESTS ${name})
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
