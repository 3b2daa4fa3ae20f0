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
# The application tests a sanitizer build runs besides the SDKs', the
# simulator's and the record tool's: folders under tests/, each with the
# folders below it. These are the tests that own object lifetimes: the device
# model and the device pages, import and device list files, the configuration
# dialog and its pages, local playback and the e-map; and the client's
# restart on a saved session, whose start-up hangs on the main window.
set(TQ_SANITIZE_APP_TESTS "app/model;app/devices;app/remoteconfig;app/localfiles;app/emap;app/client/restart"
  CACHE STRING "Application test folders (under tests/) a sanitizer build of the application runs")
if(TQ_SANITIZE)
  # AddressSanitizer with UndefinedBehaviorSanitizer at -O0: with both sets
  # of checks in, -O1 compiles a unit about twice as slowly and the tests,
  # which mostly wait on sockets and timers, gain little from it. The
  # ThreadSanitizer build is small (the SDKs) and its races need the
  # threads running near full speed: -O1 there, as its authors advise.
  if(TQ_SANITIZE MATCHES "thread")
    set(TQ_SANITIZE_OPT -O1)
  else()
    set(TQ_SANITIZE_OPT -O0)
  endif()
  add_compile_options(${TQ_SANITIZE_OPT} -fsanitize=${TQ_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TQ_SANITIZE})
  if(TQ_SANITIZE MATCHES "undefined")
    # UBSan's null and alignment checks share one record per pointer use:
    # at -O0 those records are most of every object's data and relocations
    # (over 100 MB per application test). A null dereference still stops
    # the test under AddressSanitizer, and the device records are read
    # byte by byte, never through a cast to a wider type.
    add_compile_options(-fno-sanitize=null,alignment)
  endif()
  # Only the functions a test reaches go into it: a unity batch holds many
  # pages and a test links few of them.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
  # Tests a sanitizer build leaves out: those that need a sound server or a
  # network namespace of their own, and under ThreadSanitizer those that need
  # a display or run on one thread (nothing to race, and they run ten times
  # slower). They are labelled "skipped" and not built. The slow tests stay
  # in: they are the ones written to catch races and lifetime faults.
  set(TQ_SANITIZE_SKIPS audio netns)
  if(TQ_SANITIZE MATCHES "thread")
    list(APPEND TQ_SANITIZE_SKIPS gl onethread)
  endif()
  # The checked code runs several times slower: the time-outs that end a
  # hung test grow with it. Under AddressSanitizer every allocation is
  # checked, also those libcrypto makes in each round of the password hash.
  if(TQ_SANITIZE MATCHES "thread")
    set(TQ_TIMEOUT_FACTOR 4)
  else()
    set(TQ_TIMEOUT_FACTOR 3)
  endif()
  # What the sanitizer build builds: the tests it runs and what they need,
  # not the programs, tools and tests it leaves out.
  add_custom_target(checked_tests)
else()
  set(TQ_SANITIZE_SKIPS "")
  set(TQ_TIMEOUT_FACTOR 1)
endif()

# Warnings for our own targets.
function(tq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# One precompiled <QtTest> for every test. Parsing it is most of the work of
# compiling a test (about 3.5 of 4 CPU-seconds of parsing, whatever else the
# test includes), and every test includes it first. The compiler takes a
# precompiled header only into a unit whose macros agree with the ones it was
# made with: the tests all link the same Qt modules (TQ_TEST_QT_MODULES), and
# the folder macros Qt's test module adds per test folder are dropped
# (tq_setup_pch). Libraries take no precompiled header: they include few Qt
# headers each, loading a precompiled set costs about a second a unit, and
# their batches (TQUnity.cmake) parse the headers once a batch anyway.
option(TQ_TEST_PCH "Precompile <QtTest> once for all tests" ON)
function(tq_setup_pch)
  # QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR only serve QFINDTESTDATA,
  # which no test uses; they name each test's own folders, which would make
  # the shared header unusable across folders and keep ccache from sharing a
  # test's result between checkouts at different paths.
  get_target_property(defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER defs EXCLUDE REGEX "^QT_TESTCASE_")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${defs}")
  if(NOT TQ_TEST_PCH)
    return()
  endif()
  add_executable(tq_pch_test ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch_host.cpp)
  target_link_libraries(tq_pch_test PRIVATE ${TQ_TEST_QT_MODULES})
  tq_test_optimisation(tq_pch_test)
  target_precompile_headers(tq_pch_test PRIVATE <QtTest>)
  set_target_properties(tq_pch_test PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  if(TQ_SANITIZE)
    add_dependencies(checked_tests tq_pch_test)
  endif()
endfunction()

# Tests are built unoptimised where the tree is built at -O2: the code under
# test is in the libraries, at the tree's level, and a test's own code (Qt
# Test's comparisons, fixtures, the templates they instantiate) compiles about
# a third faster than at -O2 and runs no slower that anyone would notice. The
# shared header is made at the tests' level, as the compiler takes it only
# into a unit optimised alike. Sanitizer builds keep their own level (TQ_SANITIZE_OPT).
function(tq_test_optimisation target)
  if(NOT TQ_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# The Qt modules every test links, so that they share one precompiled header.
set(TQ_TEST_QT_MODULES Qt6::Test Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)

# Kept for the libraries that call it: libraries take no precompiled headers
# (see TQ_TEST_PCH above).
function(tq_qt_pch target)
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
  # A test is one unit and its moc; a helper source it lists is better made a
  # library of its folder than batched with it.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
  tq_test_optimisation(${T_NAME})
  if(TQ_TEST_PCH)
    target_precompile_headers(${T_NAME} REUSE_FROM tq_pch_test)
  endif()
  tq_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${TQ_TIMEOUT_FACTOR}")
  set(skip FALSE)
  foreach(label IN LISTS T_LABELS)
    if(label IN_LIST TQ_SANITIZE_SKIPS)
      set(skip TRUE)
    endif()
  endforeach()
  if(TQ_SANITIZE AND NOT skip)
    # The SDKs', the simulator's and the tools' tests, and the application's
    # in the folders of TQ_SANITIZE_APP_TESTS.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    set(checked FALSE)
    foreach(prefix TQPlay TQNet tools ${TQ_SANITIZE_APP_TESTS})
      if(folder STREQUAL prefix OR folder MATCHES "^${prefix}/")
        set(checked TRUE)
      endif()
    endforeach()
    if(NOT checked)
      set(skip TRUE)
    endif()
  endif()
  if(skip)
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    list(APPEND T_LABELS skipped)
  elseif(TQ_SANITIZE)
    add_dependencies(checked_tests ${T_NAME})
  endif()
  set(env "TQ_FIXTURES=${TQ_FIXTURE_DIR}" "TQ_BUILD_DIR=${CMAKE_BINARY_DIR}" ${T_ENV})
  if(TQ_SANITIZE)
    # Qt Test's own watchdog ends a test function after five minutes.
    math(EXPR function_ms "${T_TIMEOUT} * 1000")
    list(APPEND env "QTEST_FUNCTION_TIMEOUT=${function_ms}")
  endif()
  if(NOT "gl" IN_LIST T_LABELS)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # A queued call whose argument type Qt cannot carry is dropped with only
  # this warning: any test that meets one fails, whatever it checked.
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${env}"
    FAIL_REGULAR_EXPRESSION "Cannot queue arguments of type")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
