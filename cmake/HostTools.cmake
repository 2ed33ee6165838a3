# Build-time generators run on the build machine. A native build compiles them like any
# other target; a cross build (for example Windows with mingw-w64) imports the executables
# that a native build put in QM_HOST_TOOLS_DIR, so generated data is identical on both.
#
#   qm_host_tool(<name> SOURCES <files...> [LIBRARIES <libs...>])
# defines the target <name> usable in add_custom_command(COMMAND <name> ...).
function(qm_host_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;INCLUDES" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    if(NOT QM_HOST_TOOLS_DIR)
      message(FATAL_ERROR "cross-compiling needs QM_HOST_TOOLS_DIR with a native ${name}")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${QM_HOST_TOOLS_DIR}/${name}")
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qm_warnings ${ARG_LIBRARIES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${ARG_INCLUDES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/host-tools")
  endif()
endfunction()
