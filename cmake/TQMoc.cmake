# Meta-object code made by plain moc commands instead of AUTOMOC.
#
# AUTOMOC runs moc with every include folder of its target, so moc reads
# every header a file includes, Qt's included (about 8 CPU-seconds for a test
# that includes <QtTest>), and it does so once per target: a helper header
# several tests list is read again for each. Without include folders moc
# reads only the file itself and writes the same code, since what it
# generates depends only on the declarations in that file (Q_OBJECT classes,
# their signals, slots, properties and enums, named as written). Each file is
# then mocced once per target, by a command that depends on that file alone.
#
# The rule for our files: a class that moc reads must be declared in the file
# moc runs on, without macros of our own around its signals, slots or
# properties, and without #if on values only a header defines.
#
# Every target that has AUTOMOC on when the top folder has been read is
# changed: AUTOMOC goes off, and moc runs on each listed source and header and
# on the headers beside the listed sources (Foo.h and Foo_p.h beside Foo.cpp):
#   - a header gets moc_<name>_<hash>.cpp, and the headers of a target are
#     compiled together in one unit, <target>_moc/mocs.cpp (as AUTOMOC's
#     mocs_compilation.cpp was);
#   - a source gets <name>.moc in <target>_moc/include, which the source
#     includes at its end (#include "<name>.moc"), as under AUTOMOC.
# moc writes an empty file for a file that declares no meta-object, so a
# class that becomes a QObject later needs no new configure run.
# AUTOUIC stays where a listed file includes a ui_*.h header, itself or
# through a header of its own folder that it includes (a test's fixture), and
# goes off elsewhere, so that no target runs autogen only to find nothing.

# Whether `file`, or a header beside it that it includes by a quoted name,
# includes a ui_*.h header.
function(tq_includes_ui file result)
  set(found FALSE)
  get_filename_component(folder "${file}" DIRECTORY)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*[\"<]ui_")
      set(found TRUE)
      break()
    endif()
    if(line MATCHES "include[ \t]*\"([^\"]+)\"" AND EXISTS "${folder}/${CMAKE_MATCH_1}"
       AND NOT IS_DIRECTORY "${folder}/${CMAKE_MATCH_1}")
      file(STRINGS "${folder}/${CMAKE_MATCH_1}" ui REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui_" LIMIT_COUNT 1)
      if(ui)
        set(found TRUE)
        break()
      endif()
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(tq_moc_target target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bindir ${target} BINARY_DIR)
  set(files)
  set(uses_ui FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx|h|hpp)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${dir}/${source}")
    endif()
    cmake_path(NORMAL_PATH source)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${source}" made)
    if(made OR NOT EXISTS "${source}")
      continue() # made by the build
    endif()
    list(APPEND files "${source}")
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      string(REGEX REPLACE "\\.(cpp|cc|cxx)$" "" base "${source}")
      foreach(header "${base}.h" "${base}_p.h")
        if(EXISTS "${header}")
          list(APPEND files "${header}")
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    tq_includes_ui("${file}" ui)
    if(ui)
      set(uses_ui TRUE)
      break()
    endif()
  endforeach()

  set(gen "${bindir}/${target}_moc")
  set(headers_moc)
  set(sources_moc)
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WE)
    if(file MATCHES "\\.(h|hpp)$")
      # Two headers of one name in different folders of a target stay apart.
      file(RELATIVE_PATH key "${CMAKE_SOURCE_DIR}" "${file}")
      string(MD5 hash "${key}")
      string(SUBSTRING "${hash}" 0 8 hash)
      set(out "${gen}/moc_${name}_${hash}.cpp")
      list(APPEND headers_moc "${out}")
    else()
      set(out "${gen}/include/${name}.moc")
      list(APPEND sources_moc "${out}")
    endif()
    add_custom_command(OUTPUT "${out}"
      COMMAND Qt6::moc "${file}" -o "${out}"
      DEPENDS "${file}" Qt6::moc
      COMMENT "moc ${name}"
      VERBATIM)
  endforeach()

  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  if(NOT uses_ui)
    set_target_properties(${target} PROPERTIES AUTOUIC OFF)
  endif()
  if(NOT headers_moc AND NOT sources_moc)
    return()
  endif()
  # The commands run in a target of the top folder (where this runs), which
  # the target waits for; the target's units then track the files they
  # include through their dependency files, as any header.
  add_custom_target(${target}_moc DEPENDS ${headers_moc} ${sources_moc})
  add_dependencies(${target} ${target}_moc)
  if(sources_moc)
    target_include_directories(${target} PRIVATE "${gen}/include")
  endif()
  if(headers_moc)
    set(content "// Made by the build: the meta-object code of ${target}'s headers.\n")
    foreach(out IN LISTS headers_moc)
      get_filename_component(base "${out}" NAME)
      string(APPEND content "#include \"${base}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT "${gen}/mocs.cpp" CONTENT "${content}")
    set_source_files_properties("${gen}/mocs.cpp" TARGET_DIRECTORY ${target} PROPERTIES
      SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE "${gen}/mocs.cpp")
  endif()
endfunction()

# Whether a target links Qt, itself or through a target of ours it links
# (moc code compiles only against Qt).
function(tq_links_qt target out)
  get_property(known GLOBAL PROPERTY tq_links_qt_${target} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY tq_links_qt_${target})
    set(${out} ${answer} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY tq_links_qt_${target} FALSE) # a link cycle ends here
  set(answer FALSE)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS direct passed)
    if(lib MATCHES "^Qt6?::")
      set(answer TRUE)
      break()
    endif()
    if(TARGET "${lib}")
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        tq_links_qt(${lib} below)
        if(below)
          set(answer TRUE)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY tq_links_qt_${target} ${answer})
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

function(tq_moc_all)
  tq_targets_below(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    get_target_property(automoc ${target} AUTOMOC)
    if(imported OR NOT automoc)
      continue()
    endif()
    tq_links_qt(${target} qt)
    if(qt)
      tq_moc_target(${target})
    else()
      set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    endif()
  endforeach()
endfunction()
