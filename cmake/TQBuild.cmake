# Build helpers shared by every target of the tree.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Without the PCH sloppiness ccache refuses every unit that uses the shared
  # precompiled headers; the base folder makes cached results reusable between
  # checkouts of the tree at different paths.
  set(tq_ccache "${CMAKE_COMMAND}" -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "CCACHE_NOHASHDIR=1"
      "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${tq_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${tq_ccache})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TQ_HAVE_LLD)
if(TQ_HAVE_LLD)
  add_link_options("-fuse-ld=lld")
endif()

set(TQ_SANITIZE "" CACHE STRING "Sanitizers of a dedicated build, as -fsanitize takes them: address,undefined or thread")
if(TQ_SANITIZE)
  add_compile_options(-fsanitize=${TQ_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TQ_SANITIZE})
  # Tests a sanitizer build leaves out: those that need a display, a sound
  # server or a network namespace of their own, the long ones, and under
  # ThreadSanitizer those that run on one thread (nothing to race, and they
  # run ten times slower). They are labelled "skipped" and not built.
  set(TQ_SANITIZE_SKIPS gl audio netns slow)
  if(TQ_SANITIZE MATCHES "thread")
    list(APPEND TQ_SANITIZE_SKIPS onethread)
  endif()
  # The checked code runs several times slower: the time-outs that end a
  # hung test grow with it.
  if(TQ_SANITIZE MATCHES "thread")
    set(TQ_TIMEOUT_FACTOR 4)
  else()
    set(TQ_TIMEOUT_FACTOR 2)
  endif()
else()
  set(TQ_SANITIZE_SKIPS "")
  set(TQ_TIMEOUT_FACTOR 1)
endif()

# Warnings for our own targets.
function(tq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Precompiled Qt headers, compiled once and shared: one set for the Qt
# libraries (position-independent) and one for the test executables. Every
# target that reuses a set must be built with the same flags, which is why the
# tests all link the same Qt modules (tq_add_test). tq_setup_pch runs once
# Qt has been found.
# Off by default: with GCC the whole-module header set is a 280 MB file that
# every unit reads in, which made a full build more than twice as slow as
# plain compiles here, and its non-reproducible bytes defeat ccache.
option(TQ_USE_PCH "Precompile the Qt headers" OFF)
function(tq_setup_pch)
  if(NOT TQ_USE_PCH)
    return()
  endif()
  add_library(tq_pch_lib STATIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch_host.cpp)
  target_link_libraries(tq_pch_lib PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(tq_pch_lib PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
  add_executable(tq_pch_test ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch_host.cpp)
  # Without QtTest: its link adds QT_TESTCASE_BUILDDIR and
  # QT_TESTCASE_SOURCEDIR, which name each test's own folder, and a macro
  # defined apart in the header set and in a user makes the set unusable.
  target_link_libraries(tq_pch_test PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
  target_precompile_headers(tq_pch_test PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
endfunction()

# The Qt modules every test links, so that they share one set of
# precompiled headers.
set(TQ_TEST_QT_MODULES Qt6::Test Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)

# Precompiled Qt headers for a Qt library target (WIDGETS is accepted for
# the callers' sake; the shared set holds the widgets too).
function(tq_qt_pch target)
  if(TQ_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM tq_pch_lib)
  endif()
endfunction()

# A Qt Test executable registered with CTest.
#   tq_add_test(NAME name SOURCES a.cpp... LIBS libs... LABELS labels... [TIMEOUT s] [WIDGETS])
# Labels: gl (runs under Xvfb), audio (runs with a PulseAudio null sink),
# netns (runs in a network namespace of its own), slow, onethread (the code
# under test starts no thread).
# TIMEOUT only ends a hung test; a sanitizer build multiplies it.
function(tq_add_test)
  cmake_parse_arguments(T "WIDGETS" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${TQ_TEST_QT_MODULES} ${T_LIBS})
  if(TQ_USE_PCH)
    target_precompile_headers(${T_NAME} REUSE_FROM tq_pch_test)
  endif()
  tq_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${TQ_TIMEOUT_FACTOR}")
  foreach(label IN LISTS T_LABELS)
    if(label IN_LIST TQ_SANITIZE_SKIPS)
      set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      list(APPEND T_LABELS skipped)
      break()
    endif()
  endforeach()
  set(env "TQ_FIXTURES=${TQ_FIXTURE_DIR}" "TQ_BUILD_DIR=${CMAKE_BINARY_DIR}" ${T_ENV})
  if(TQ_SANITIZE)
    # Qt Test's own watchdog ends a test function after five minutes.
    math(EXPR function_ms "${T_TIMEOUT} * 1000")
    list(APPEND env "QTEST_FUNCTION_TIMEOUT=${function_ms}")
  endif()
  if(NOT "gl" IN_LIST T_LABELS)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
