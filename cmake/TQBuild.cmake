# Build helpers shared by every target of the tree.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TQ_HAVE_LLD)
if(TQ_HAVE_LLD)
  add_link_options("-fuse-ld=lld")
endif()

set(TQ_SANITIZE "" CACHE STRING "Sanitizer for a dedicated build: address, thread or undefined")
if(TQ_SANITIZE)
  add_compile_options(-fsanitize=${TQ_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TQ_SANITIZE})
endif()

# Warnings for our own targets.
function(tq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Precompiled Qt headers for a Qt target. Widgets targets take the widget set,
# the others the core set.
function(tq_qt_pch target)
  cmake_parse_arguments(P "WIDGETS" "" "" ${ARGN})
  if(P_WIDGETS)
    target_precompile_headers(${target} PRIVATE
      <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
  else()
    target_precompile_headers(${target} PRIVATE <QtCore/QtCore>)
  endif()
endfunction()

# A Qt Test executable registered with CTest.
#   tq_add_test(NAME name SOURCES a.cpp... LIBS libs... LABELS labels... [TIMEOUT s] [WIDGETS])
# Labels: gl (runs under Xvfb), audio (runs with a PulseAudio null sink),
# netns (runs in a network namespace of its own), slow.
function(tq_add_test)
  cmake_parse_arguments(T "WIDGETS" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  tq_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(env "TQ_FIXTURES=${TQ_FIXTURE_DIR}" "TQ_BUILD_DIR=${CMAKE_BINARY_DIR}" ${T_ENV})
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
