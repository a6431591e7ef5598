# The header-only library Debian installs under /usr/include: nlohmann-json (mf_json). A cross
# build must not search /usr/include, which holds the host's C library, so the library's own
# folder is linked into a folder of the build tree that holds nothing else, and that folder is
# the include path.
set(mf_header_libraries ${PROJECT_BINARY_DIR}/header_libraries)
file(MAKE_DIRECTORY ${mf_header_libraries})

function(mf_header_library target folder probe)
  find_path(mf_root_${target} NAMES ${folder}/${probe} PATHS /usr/include /usr/local/include
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT mf_root_${target})
    message(FATAL_ERROR "${folder}/${probe} not found: run tools/deps.sh")
  endif()
  if(NOT EXISTS ${mf_header_libraries}/${folder})
    file(CREATE_LINK ${mf_root_${target}}/${folder} ${mf_header_libraries}/${folder} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE)
  # SYSTEM: their warnings are not ours to fix.
  target_include_directories(${target} SYSTEM INTERFACE ${mf_header_libraries})
endfunction()

mf_header_library(mf_json nlohmann json.hpp)
