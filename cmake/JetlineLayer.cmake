# A layer is one static library made of every source under its folders.
# New files are picked up without editing CMake (CONFIGURE_DEPENDS re-globs on build).
# EXCLUDE names file stems left out (a desktop-only backend in the browser build).
function(jetline_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(stem IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${stem}\\.cpp$")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    # A layer with nothing compiled yet still carries its dependencies upward.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
