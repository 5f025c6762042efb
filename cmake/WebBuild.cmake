# The browser build (emscripten). The header-only libraries come from the system's packages;
# only their own folders are put on the include path (all of /usr/include would hand the
# browser's compiler the host's C library headers). Nothing is downloaded: no ports.
set(JETLINE_WEB_INCLUDE ${PROJECT_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${JETLINE_WEB_INCLUDE})
foreach(dir glm nlohmann fmt stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; run scripts/setup.")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${JETLINE_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(jetline_web_headers INTERFACE)
target_include_directories(jetline_web_headers SYSTEM INTERFACE ${JETLINE_WEB_INCLUDE})
add_library(glm::glm ALIAS jetline_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS jetline_web_headers)
add_library(fmt_header_only INTERFACE)
target_link_libraries(fmt_header_only INTERFACE jetline_web_headers)
target_compile_definitions(fmt_header_only INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS fmt_header_only)
# One thread in the page: the remote-services check answers on the main thread there.
add_library(Threads::Threads INTERFACE IMPORTED)

# The kit fails calls by throwing; the engine catches at its callback boundaries.
add_compile_options(-fexceptions)
# Its libc++ keeps the coroutine library under <experimental/> (engine/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
