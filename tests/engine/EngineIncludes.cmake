# Keeps the engine's folders layered: fails (naming each offending line) when
#   - a file in engine/core includes another engine folder: the core is the bottom of the
#     engine, and the layers above plug into it (phase hooks, the scene list, watchers,
#     registries), installed from engine/runtime;
#   - a file in engine/storage includes engine/scene or engine/audio: scenes are read, and
#     sounds played, from storage's files and asset cache, so those arrows point down to storage
#     only (templates plug in as a kind; a decoded clip is plain data kept in storage).
# Run as `cmake -DENGINE_DIR=<checkout>/engine -P EngineIncludes.cmake` (CTest: engine_includes).
cmake_minimum_required(VERSION 3.20)
if(NOT ENGINE_DIR)
  message(FATAL_ERROR "Set ENGINE_DIR to the engine folder.")
endif()

# folder | the folders it must not include, by spaces ("*": every engine folder but its own)
set(rules
  "core|*"
  "storage|scene audio")

file(GLOB engine_folders LIST_DIRECTORIES true RELATIVE ${ENGINE_DIR} ${ENGINE_DIR}/*)
list(FILTER engine_folders EXCLUDE REGEX "\\.")
set(faults 0)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 banned)
  string(REPLACE " " ";" banned "${banned}")
  if(banned STREQUAL "*")
    set(banned ${engine_folders})
    list(REMOVE_ITEM banned ${folder})
  endif()
  file(GLOB_RECURSE sources ${ENGINE_DIR}/${folder}/*.h ${ENGINE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      # A path climbing out of the folder is as much an arrow as a full one.
      if(line MATCHES "[\"</]\\.\\./")
        set(target "..")
      elseif(line MATCHES "[\"<]engine/([A-Za-z0-9_]+)/")
        set(target ${CMAKE_MATCH_1})
      else()
        continue()
      endif()
      if(target STREQUAL ".." OR target IN_LIST banned)
        file(RELATIVE_PATH shown ${ENGINE_DIR} ${source})
        string(STRIP "${line}" line)
        message("engine/${shown}: ${line}  (engine/${folder} must not include engine/${target})")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the engine's layering (docs/architecture.md, Engine layers).")
endif()
message("engine includes: layering holds")
