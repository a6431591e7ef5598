# A native C tool over Xlib and one of its extensions (X11_<EXTENSION>, as FindX11 names
# them: Xdamage, Xfixes), built only when their development files are installed. The caller
# enables the C language first (that must happen outside a function).
function(mf_add_x11_tool name source extension)
  find_package(X11 QUIET)
  if(X11_FOUND AND X11_${extension}_FOUND)
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON)
    target_link_libraries(${name} PRIVATE X11::X11 X11::${extension} mf_warnings)
  else()
    message(STATUS "Xlib or its ${extension} extension not found: ${name} is not built")
  endif()
endfunction()
