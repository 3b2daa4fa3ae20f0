# Batched ("unity") compiles: the sources of a library or program are
# compiled a batch at a time, each batch one unit that includes its sources,
# so the Qt headers and the inline code they bring are parsed and optimised
# once a batch instead of once a source (about a third of the CPU time for
# the application's libraries).
#
# Every target made after this file is read is batched, libraries added later
# included; tests are not (tq_add_test: a test is one source). A source
# joins the batch its path hashes to, so adding or removing a source never
# moves another one: a name clash can only appear between the new source and
# those of its own batch. Batches per target: the power of two that keeps them
# at TQ_UNITY_BATCH sources or fewer on average.
#
# Sources in one batch share one unit, so two of them cannot both define the
# same name at file scope (in an unnamed namespace or static). Where two do,
# give the names what they are about (kDownloadRecvBuffer, not kRecvBuffer),
# or let the source be compiled alone:
#   set_source_files_properties(Foo.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# beside its target, with a comment naming the clash.
#
# Sources compiled alone because they clash with another of their batch,
# until their names say what they are about.
set(TQ_UNITY_ALONE
  # Time-outs and byte readers each session defines for itself.
  TQNet/DevDownloadRecord.cpp TQNet/DevDualtalk.cpp TQNet/DevRecordPlay.cpp
  TQNet/DevRemoteUpgrade.cpp
  # g_factory, kFrameBufferSize, kStreamBufferSize.
  TQPlay/Audio/AudioCaptureFactory.cpp TQPlay/PlayInstance/RecordFileConverter.cpp
  TQPlay/RecordFile/AviWriter.cpp
  # The SDK table, sdk(), each front of the adapter keeps; the demo's main
  # and the benchmarks' decode meter and decoded pictures include the play SDK's header, whose
  # records the adapter declares again.
  adapter/QTQAdapterPlay.cpp adapter/QTQWin.cpp adapter/QTQWinDevice.cpp
  adapter/QTQWinPlayback.cpp adapter/tools/main.cpp bench/DecodeCost.cpp
  bench/DecodedPictures.cpp
  # icon(), kPathField, adapter(), s_instance, setOnlyEntry(), kDayFormat,
  # layout(), s_settings.
  app/devices/TQVirtualDeviceTree.cpp app/foundation/TQAppSettingItem.cpp
  app/localfiles/Widget_Menu_OpenVideo.cpp
  app/localplayback/widget_local_playback.cpp
  app/localrecord/TQLocalRecordOperator.cpp app/localsettings/widget_config_alarmsound.cpp
  app/localstorage/DayFolderSearch.cpp app/localstorage/TQTreeModel.cpp
  app/model/TQDeviceRightTable.cpp
  # kAckRefused.
  tools/devsim/SimDevice.cpp tools/devsim/SnapshotResponder.cpp tools/devsim/UpgradeSession.cpp
  # fieldText() (as the information page), settings() (as the general page).
  app/remoteconfig/device/UsersPage.cpp)

option(TQ_UNITY "Compile the sources of each library and program in batches" ON)
set(TQ_UNITY_BATCH 16 CACHE STRING "Most sources in a batch, on average")
if(TQ_UNITY)
  set(CMAKE_UNITY_BUILD ON)
endif()

# The targets made in a folder and the folders below it.
function(tq_targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tq_targets_below(below ${sub})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Puts the sources of every batched target into their batches. Runs once,
# when the top folder has been read (and with it every target of the tree).
function(tq_unity_batches)
  tq_targets_below(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(units)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${dir}/${source}")
      endif()
      cmake_path(NORMAL_PATH source)
      get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
      get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      file(RELATIVE_PATH key ${CMAKE_SOURCE_DIR} ${source})
      if(key IN_LIST TQ_UNITY_ALONE)
        set(alone TRUE)
      endif()
      if(NOT generated AND NOT alone)
        list(APPEND units ${source})
      endif()
    endforeach()
    list(LENGTH units count)
    if(count LESS 2)
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
      continue()
    endif()
    math(EXPR wanted "(${count} + ${TQ_UNITY_BATCH} - 1) / ${TQ_UNITY_BATCH}")
    set(batches 1)
    while(batches LESS wanted)
      math(EXPR batches "${batches} * 2")
    endwhile()
    foreach(source IN LISTS units)
      # The path inside the tree, so every checkout batches alike.
      file(RELATIVE_PATH key ${CMAKE_SOURCE_DIR} ${source})
      string(MD5 hash "${key}")
      string(SUBSTRING ${hash} 0 6 hash)
      math(EXPR batch "0x${hash} % ${batches}")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "batch${batch}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endforeach()
  foreach(source IN LISTS TQ_UNITY_ALONE)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${source})
      message(WARNING "TQ_UNITY_ALONE names ${source}, which is gone: drop it from the list")
    endif()
  endforeach()
endfunction()

if(TQ_UNITY)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tq_unity_batches)
endif()
