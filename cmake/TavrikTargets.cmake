# One library target per source folder, one test executable per test folder.
# Sources are picked up from the folder, so adding a unit means adding its .h/.cpp pair.

# Cold builds (CI's among them) spend most of their time parsing the same headers once
# per file; a unity build compiles a folder's files in batches, each batch one
# translation unit. Names private to a file must therefore differ across its folder.
option(TAVRIK_UNITY "Compile each library's and test executable's files in batches" ON)
function(tavrik_unity target)
  if(TAVRIK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# The Qt headers most windows include, parsed once for all the window libraries.
set(TAVRIK_QT_PCH <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog>
  <QGridLayout> <QImage> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPointer>
  <QPushButton> <QSlider> <QString> <QTimer> <QWidget>)

# Precompiled headers are shared: a set of them costs three times the parse it saves
# (some 13 s against 4 s of CPU, and over 100 MB written), and every target that
# made its own paid that once more. Each set is made once, by a target of its own
# compiled with the same flags as the targets that take it (GCC refuses a header made
# with other code-generation flags, with -Winvalid-pch saying so).
# tavrik_shared_pch(DONOR TARGET...): TARGET reuses DONOR's headers, made on first use
# from an empty file with TAVRIK_PCH_<DONOR>_HEADERS, linked like TAVRIK_PCH_<DONOR>_LINKS.
set(TAVRIK_PCH_tavrik_qt_pch_HEADERS ${TAVRIK_QT_PCH})
set(TAVRIK_PCH_tavrik_qt_pch_LINKS Qt6::Widgets)
set(TAVRIK_PCH_tavrik_test_pch_HEADERS <gtest/gtest.h> <gmock/gmock.h>)
set(TAVRIK_PCH_tavrik_test_pch_LINKS GTest::gtest GTest::gmock)
set(TAVRIK_PCH_tavrik_test_qt_pch_HEADERS <gtest/gtest.h> <gmock/gmock.h> <QApplication> <QImage>)
set(TAVRIK_PCH_tavrik_test_qt_pch_LINKS GTest::gtest GTest::gmock Qt6::Widgets)
function(tavrik_shared_pch donor target)
  if(NOT TARGET ${donor})
    file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/pch/${donor}.cpp" CONTENT "// The owner of a shared precompiled header.\n")
    if(donor MATCHES "qt")
      find_package(Qt6 REQUIRED COMPONENTS Widgets)
    endif()
    add_library(${donor} OBJECT "${CMAKE_BINARY_DIR}/pch/${donor}.cpp")
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${donor} PRIVATE ${TAVRIK_PCH_${donor}_LINKS})
    target_precompile_headers(${donor} PRIVATE ${TAVRIK_PCH_${donor}_HEADERS})
    if(donor MATCHES "^tavrik_test")
      tavrik_test_code(${donor})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# tavrik_links_qt(OUT target...): whether any of the targets links Qt, directly or
# through the libraries it links (Qt makes the code position-independent, which a
# precompiled header must agree with).
function(tavrik_links_qt out)
  set(_found OFF)
  set(_todo ${ARGN})
  set(_seen)
  while(_todo AND NOT _found)
    list(POP_FRONT _todo _t)
    if(_t MATCHES "^Qt6::")
      set(_found ON)
    elseif(TARGET ${_t} AND NOT _t IN_LIST _seen)
      list(APPEND _seen ${_t})
      get_target_property(_type ${_t} TYPE)
      get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
      if(_links)
        list(APPEND _todo ${_links})
      endif()
      if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_links ${_t} LINK_LIBRARIES)
        if(_links)
          list(APPEND _todo ${_links})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# tavrik_library(NAME [NO_UNITY] [QT] [DEPS target...] [SOLO file...]): NO_UNITY for a
# folder whose files each keep tables or helpers under the same private names; QT for a
# folder of windows, whose batches share the common Qt headers precompiled (the
# converters and control helpers every window uses live in platform/qt); SOLO names
# files compiled on their own, outside the batches, because their private names are
# also another file's.
function(tavrik_library name)
  cmake_parse_arguments(ARG "NO_UNITY;QT" "" "DEPS;SOLO" ${ARGN})
  if(ARG_SOLO)
    set_source_files_properties(${ARG_SOLO} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB _headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(_sources)
    add_library(${name} STATIC ${_sources} ${_headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_QT)
      tavrik_shared_pch(tavrik_qt_pch ${name})
    endif()
    if(NOT ARG_NO_UNITY)
      tavrik_unity(${name})
    endif()
  else()
    add_library(${name} INTERFACE ${_headers})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tavrik_test_code(TARGET): the level for code that only tests or measures (test
# executables, their shared fixtures, and the benchmarks when the test build compiles
# them to prove they still build). The code under test is in the libraries, built at
# the build's own level; test files are mostly assertion macros, which the sanitizers
# swell a great deal, so a lighter level cuts their compile time several-fold and
# changes nothing the tests find in the libraries. For the same reason they are not
# checked for undefined behaviour (half their compile time): AddressSanitizer still
# watches their memory, and the libraries keep every check.
function(tavrik_test_code target)
  if(TAVRIK_TEST_SOURCES_OPT)
    target_compile_options(${target} PRIVATE ${TAVRIK_TEST_SOURCES_OPT})
  endif()
  if(TAVRIK_TESTS AND TAVRIK_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# tavrik_bench_code(TARGET): a benchmark. In a build with the tests it is compiled
# only to show that it still builds, never run, so its own sources are not
# instrumented; scripts/bench builds and runs it in release mode.
function(tavrik_bench_code target)
  tavrik_test_code(${target})
  if(TAVRIK_TESTS AND TAVRIK_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# A unit test keeps a core busy (and its worker pool more), while an end-to-end run
# mostly waits for its program on its own X display: a unit test counts as this many
# CTest slots, an end-to-end run as one, and scripts/test gives CTest this many slots a
# core, so unit tests still run one a core and the waiting runs fill the gaps.
set(TAVRIK_CPU_TEST_SLOTS 4)

# tavrik_test_cost(TEST): the test's COST from TAVRIK_TEST_COSTS (pairs of name and
# seconds, set in tests/CMakeLists.txt), where it is listed.
function(tavrik_test_cost test)
  list(FIND TAVRIK_TEST_COSTS ${test} _at)
  if(_at GREATER_EQUAL 0)
    math(EXPR _at "${_at} + 1")
    list(GET TAVRIK_TEST_COSTS ${_at} _seconds)
    set_tests_properties(${test} PROPERTIES COST ${_seconds})
  endif()
endfunction()

# tavrik_test(NAME LABEL label DEPS target...)
function(tavrik_test name)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  tavrik_unity(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TAVRIK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  # GoogleTest's headers are parsed once for all the test executables, not once per file.
  tavrik_links_qt(_qt ${ARG_DEPS})
  if(_qt)
    tavrik_shared_pch(tavrik_test_qt_pch ${name})
  else()
    tavrik_shared_pch(tavrik_test_pch ${name})
  endif()
  tavrik_test_code(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" PROCESSORS ${TAVRIK_CPU_TEST_SLOTS}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  tavrik_test_cost(${name})
endfunction()
