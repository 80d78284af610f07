# The layering check on small trees of its own: a sound tree passes, and each way of breaking
# the layering fails with its own message.
#   cmake -DKVX_CHECK=<cmake/KvxLayeringCheck.cmake> -DWORK=<folder> -P layering_check_test.cmake
cmake_minimum_required(VERSION 3.25)
include("${KVX_CHECK}")

set(failures "")

# A tree of two libraries: low (headless) and high (widgets, linking low), each with one file
# including what `low_text` and `high_text` say; `extra` is CMake code that changes the manifest.
function(check_case name low_text high_text extra expected)
  set(root "${WORK}/layering-${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/src/low/CMakeLists.txt" "")
  file(WRITE "${root}/src/low/a.h" "#pragma once\n")
  file(WRITE "${root}/src/low/a.cpp" "#include \"low/a.h\"\n${low_text}\n")
  file(WRITE "${root}/src/high/CMakeLists.txt" "")
  file(WRITE "${root}/src/high/b.h" "#pragma once\n#include \"low/a.h\"\n")
  file(WRITE "${root}/src/high/b.cpp" "#include \"high/b.h\"\n${high_text}\n")
  file(WRITE "${root}/manifest.cmake" "
set(KVX_SOURCE_ROOT \"${root}/src\")
set(KVX_LISTED_FOLDERS \"low;high\")
set(KVX_LAYERS \"low;high\")
set(KVX_LAYER_low_TIER headless)
set(KVX_LAYER_low_LINKS \"\")
set(KVX_LAYER_low_WIDGETS OFF)
set(KVX_LAYER_high_TIER widgets)
set(KVX_LAYER_high_LINKS \"low\")
set(KVX_LAYER_high_WIDGETS ON)
set(KVX_EXECUTABLES \"test_low;fuzz_low\")
set(KVX_EXE_test_low_TIER headless)
set(KVX_EXE_test_low_LINKS \"low\")
set(KVX_EXE_test_low_WIDGETS OFF)
set(KVX_EXE_fuzz_low_TIER headless)
set(KVX_EXE_fuzz_low_LINKS \"low\")
set(KVX_EXE_fuzz_low_WIDGETS OFF)
set(KVX_FUZZ_EXECUTABLES \"fuzz_low\")
set(KVX_WIDGET_HEADERS \"QWidget;QDialog\")
${extra}
")
  kvx_check_layering("${root}/manifest.cmake" problems)
  list(JOIN problems " | " text)
  if(expected STREQUAL "")
    if(problems)
      set(failures "${failures}\n  ${name}: expected no problem, got: ${text}" PARENT_SCOPE)
    endif()
  elseif(NOT text MATCHES "${expected}")
    set(failures "${failures}\n  ${name}: expected \"${expected}\", got: ${text}" PARENT_SCOPE)
  endif()
endfunction()

check_case(sound "#include <QString>" "#include <QWidget>" "" "")
check_case(upward_include "#include \"high/b.h\"" "" ""
  "src/low/a.cpp includes high/b.h: low may include only libraries listed before it, and high comes after")
check_case(widget_header_in_headless "#include <QDialog>" "" ""
  "src/low/a.cpp includes <QDialog> of QtWidgets, but low is headless")
check_case(widget_header_by_path "#include <QtWidgets/QLabel>" "" ""
  "includes <QtWidgets/QLabel> of QtWidgets, but low is headless")
check_case(headless_links_widgets "" "" "set(KVX_LAYER_low_WIDGETS ON)" "low is headless but links QtWidgets")
check_case(include_without_link "" "" "set(KVX_LAYER_high_LINKS \"\")"
  "src/high/b.h includes low/a.h, but high does not link low")
check_case(link_without_include "" "" "set(KVX_LAYER_high_LINKS \"low\")\nset(KVX_LAYERS \"low;high;top\")\nset(KVX_LISTED_FOLDERS \"low;high;top\")\nset(KVX_LAYER_top_TIER widgets)\nset(KVX_LAYER_top_LINKS \"high\")"
  "top links high but includes none of its headers")
check_case(link_upwards "" "" "set(KVX_LAYER_low_LINKS \"high\")" "low links high, which is listed after it")
check_case(headless_after_widgets "" "" "set(KVX_LAYER_high_TIER headless)\nset(KVX_LAYER_high_WIDGETS OFF)\nset(KVX_LAYER_low_TIER widgets)"
  "high is headless but listed after the widget library low")
check_case(private_library_included "" "" "set(KVX_PRIVATE_LAYERS \"low\")\nset(KVX_PRIVATE_low_USERS \"top\")"
  "src/high/b.h includes low/a.h: outside low only top may include it")
check_case(private_library_included_by_its_user "" "" "set(KVX_PRIVATE_LAYERS \"low\")\nset(KVX_PRIVATE_low_USERS \"high\")" "")
check_case(unlisted_folder "" "" "set(KVX_LISTED_FOLDERS \"low\")" "src/high builds a library but is not in KVX_LIBRARY_FOLDERS")
check_case(headless_test_links_widgets "" "" "set(KVX_EXE_test_low_WIDGETS ON)" "test_low tests headless libraries but links QtWidgets")
check_case(fuzz_links_widget_library "" "" "set(KVX_EXE_fuzz_low_LINKS \"high\")" "the fuzz target fuzz_low links the widget library high")

if(failures)
  message(FATAL_ERROR "The layering check missed or misread:${failures}")
endif()
message(STATUS "The layering check passes a sound tree and fails each broken one")
