# libFuzzer targets. They are compiled from their sources with clang (where
# clang links -fsanitize=fuzzer), one object per source, instrumented for
# coverage and checked by the address and undefined-behaviour sanitizers, and
# each runs for a few seconds under CTest (label fuzz) over its corpus
# folders. Every build replays the same entry points over the same corpora
# with the normal compiler in a test of its own; scripts/fuzz runs longer
# campaigns.

find_program(TQ_CLANGXX NAMES clang++ clang++-14)
if(TQ_CLANGXX AND NOT DEFINED TQ_CLANG_FUZZER_WORKS)
  # clang without its fuzzer runtime cannot link the targets.
  set(probe ${CMAKE_BINARY_DIR}/fuzzer_probe.cpp)
  file(WRITE ${probe} "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${TQ_CLANGXX} -fsanitize=fuzzer,address ${probe} -o ${probe}.bin
    RESULT_VARIABLE probe_rc OUTPUT_QUIET ERROR_QUIET)
  if(probe_rc EQUAL 0)
    set(TQ_CLANG_FUZZER_WORKS ON CACHE INTERNAL "")
  else()
    set(TQ_CLANG_FUZZER_WORKS OFF CACHE INTERNAL "")
  endif()
endif()

# tq_add_fuzz_target(NAME name SOURCES files... [DEPENDS files...]
#   [INCLUDES dirs...] [DEFINES defs...] [LINK args...] [CORPUS dirs...]
#   [ENV var=value...] [MAX_LEN bytes])
# Builds fuzz_<name> in the current binary folder. Its CTest run writes what
# it finds into corpus_<name> there and reads the CORPUS folders besides.
# INCLUDES, DEFINES and LINK may hold generator expressions.
# A sanitizer build (TQ_SANITIZE) makes none: the targets bring their own
# sanitizers, and its tests already run the readers instrumented.
function(tq_add_fuzz_target)
  if(NOT (TQ_CLANGXX AND TQ_CLANG_FUZZER_WORKS) OR TQ_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME;MAX_LEN" "SOURCES;DEPENDS;INCLUDES;DEFINES;LINK;CORPUS;ENV" ${ARGN})
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 8192)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${F_NAME})
  list(TRANSFORM F_DEFINES PREPEND -D)
  set(incs)
  foreach(d IN LISTS F_INCLUDES)
    # An item may stand for several folders (a target's include property).
    list(APPEND incs "-I$<JOIN:${d},$<SEMICOLON>-I>")
  endforeach()
  # Each source is compiled on its own, through ccache where there is one, so
  # a fresh checkout takes the objects from the cache and only links; the
  # compiler's dependency file tracks the headers.
  set(flags -std=c++17 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  # The targets of a folder mostly share their readers: a source compiled
  # with the same definitions, folders and dependencies is one object for
  # all of them (over half of the fuzz objects were copies).
  set(objdir ${CMAKE_CURRENT_BINARY_DIR}/fuzz.objs)
  file(MAKE_DIRECTORY ${objdir})
  set(objs)
  foreach(src IN LISTS F_SOURCES)
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(base ${src} NAME_WE)
    string(MD5 key "${src};${F_DEFINES};${F_INCLUDES};${F_DEPENDS}")
    string(SUBSTRING ${key} 0 12 key)
    set(obj ${objdir}/${base}_${key}.o)
    get_property(made DIRECTORY PROPERTY TQ_FUZZ_OBJECT_${key})
    if(NOT made)
      set_property(DIRECTORY PROPERTY TQ_FUZZ_OBJECT_${key} ON)
      add_custom_command(OUTPUT ${obj}
        COMMAND ${tq_ccache} ${TQ_CLANGXX} ${flags} ${F_DEFINES} ${incs} -MD -MF ${obj}.d -c ${src} -o ${obj}
        DEPENDS ${src} ${F_DEPENDS}
        DEPFILE ${obj}.d
        COMMENT "Fuzz object ${base}" VERBATIM COMMAND_EXPAND_LISTS)
    endif()
    list(APPEND objs ${obj})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${TQ_CLANGXX} ${flags} ${objs} ${F_LINK} -o ${out}
    DEPENDS ${objs}
    COMMENT "Fuzz target fuzz_${F_NAME}" VERBATIM COMMAND_EXPAND_LISTS)
  add_custom_target(build_fuzz_${F_NAME} ALL DEPENDS ${out})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus_${F_NAME})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME fuzz_${F_NAME}_run
    COMMAND ${CMAKE_COMMAND} -E env ${F_ENV} ASAN_OPTIONS=detect_leaks=1
            ${out} -max_total_time=3 -seed=1 -max_len=${F_MAX_LEN} -rss_limit_mb=2048
            ${work} ${F_CORPUS})
  set_tests_properties(fuzz_${F_NAME}_run PROPERTIES TIMEOUT 60 LABELS fuzz)
  # What scripts/fuzz needs to run the target for longer: one option a line.
  list(TRANSFORM F_CORPUS PREPEND "corpus=")
  list(JOIN F_CORPUS "\n" corpus_lines)
  file(WRITE ${out}.args "max_len=${F_MAX_LEN}\nwork=${work}\n${corpus_lines}\n")
endfunction()
