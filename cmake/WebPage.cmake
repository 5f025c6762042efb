# The page: jetline.html (our own), jetline.js and jetline.wasm from the compiler, and
# jetline.data packing the assets and the font under /assets.
set(JETLINE_PAGE_DIR ${JETLINE_WEB_OUTPUT_DIR})
if(NOT JETLINE_PAGE_DIR)
  set(JETLINE_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
endif()
set(page_sources ${CMAKE_CURRENT_SOURCE_DIR}/web)

add_executable(jetline WebMain.cpp)
target_link_libraries(jetline PRIVATE jetline_app)
set_target_properties(jetline PROPERTIES OUTPUT_NAME jetline SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${JETLINE_PAGE_DIR})
target_link_options(jetline PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall
  -sEXPORTED_FUNCTIONS=_main,_jetline_store_failed
  -lidbfs.js
  --pre-js ${page_sources}/storage.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/assets/fonts@/assets/fonts")
set_property(TARGET jetline APPEND PROPERTY LINK_DEPENDS ${page_sources}/storage.js)
# A change to any asset repacks the data file.
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET jetline APPEND PROPERTY LINK_DEPENDS ${packed_assets})
add_custom_command(TARGET jetline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_sources}/jetline.html ${JETLINE_PAGE_DIR}/jetline.html)
