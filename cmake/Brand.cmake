# The brand: product name, identifier, version, publisher, texts, hosted application, icon and
# desktop switches, read from a brand file (JSON) when the build is configured. Without one every
# value is quillmere's own. tools/brand/make_brand_files.py checks the file (a broken rule stops
# the configure step with a message naming the field and the rule, before anything is built and
# before any file is written) and writes the files that carry the brand into build/.../brand.
# Sets QM_PRODUCT_NAME, QM_SLUG (the ASCII program and package name), QM_IDENTIFIER, QM_VERSION,
# QM_PUBLISHER, QM_BRAND_DIR, QM_ICON_FILES_DIR (the rendered icon files) and, from a brand,
# HOSTED_APP_URL and the desktop switches below.
set(QM_BRAND_FILE "" CACHE FILEPATH
    "Brand file (JSON) naming the product this build makes; empty: quillmere itself")
option(QM_SINGLE_INSTANCE "A second start hands over to the running program" ON)
option(QM_REMEMBER_WINDOW "The main window opens where and as large as it was closed" OFF)
set(QM_DEEP_LINK_SCHEME "" CACHE STRING
    "URI scheme whose addresses the installed program opens (empty: none)")
option(QM_ZOOM "Page zoom by Ctrl with plus, minus, 0 and the wheel, kept across runs" OFF)
option(QM_BADGE "The hosted app's unread count (the Badging API) on the launcher" OFF)
option(QM_RUN_IN_BACKGROUND "A closed main window hides while a tray icon stays" OFF)

# With a brand file the brand is the one source of the desktop switches (a field left out gives
# the default); a build folder configured with a brand and then without one goes back to them.
function(qm_set_desktop_switches single_instance remember_window deep_link_scheme from_brand)
  set(QM_SINGLE_INSTANCE ${single_instance} CACHE BOOL
      "A second start hands over to the running program" FORCE)
  set(QM_REMEMBER_WINDOW ${remember_window} CACHE BOOL
      "The main window opens where and as large as it was closed" FORCE)
  set(QM_DEEP_LINK_SCHEME "${deep_link_scheme}" CACHE STRING
      "URI scheme whose addresses the installed program opens (empty: none)" FORCE)
  set(QM_SWITCHES_FROM_BRAND ${from_brand} CACHE INTERNAL "The desktop switches are a brand's")
endfunction()
# The opt-in switches a brand file may turn on; without a brand they go back to off.
function(qm_set_brand_switch name value)
  get_property(help CACHE ${name} PROPERTY HELPSTRING)
  set(${name} ${value} CACHE BOOL "${help}" FORCE)
endfunction()
if(NOT QM_BRAND_FILE AND QM_SWITCHES_FROM_BRAND)
  qm_set_desktop_switches(ON OFF "" OFF)
  qm_set_brand_switch(QM_ZOOM OFF)
  qm_set_brand_switch(QM_BADGE OFF)
  qm_set_brand_switch(QM_RUN_IN_BACKGROUND OFF)
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(QM_BRAND_DIR "${CMAKE_BINARY_DIR}/brand")
set(brand_args)
if(QM_BRAND_FILE)
  get_filename_component(brand_file "${QM_BRAND_FILE}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
  list(APPEND brand_args --brand "${brand_file}")
  # Icons of a brand are rendered from its picture at build time (icons/CMakeLists.txt).
  set(QM_ICON_FILES_DIR "${CMAKE_BINARY_DIR}/icons/rendered")
else()
  set(QM_ICON_FILES_DIR "${CMAKE_SOURCE_DIR}/icons")
endif()
if(QM_ALLOW_LOOPBACK_HTTP)
  list(APPEND brand_args --allow-loopback-http)
endif()

execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/brand/make_brand_files.py"
          --out "${QM_BRAND_DIR}" --source-dir "${CMAKE_SOURCE_DIR}"
          --icon-dir "${QM_ICON_FILES_DIR}" --deep-link-scheme "${QM_DEEP_LINK_SCHEME}"
          ${brand_args}
  RESULT_VARIABLE brand_status
  ERROR_VARIABLE brand_error)
if(NOT brand_status EQUAL 0)
  string(STRIP "${brand_error}" brand_error)
  # Indented, so CMake prints the message on one line as it is.
  message(FATAL_ERROR " ${brand_error}")
endif()
include("${QM_BRAND_DIR}/values.cmake")

file(GLOB brand_templates "${CMAKE_SOURCE_DIR}/packaging/deb/*.in"
                          "${CMAKE_SOURCE_DIR}/packaging/rpm/*.in")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/tools/brand/make_brand_files.py"
  "${CMAKE_SOURCE_DIR}/tools/brand/brand_file.py" ${brand_templates})

if(QM_BRAND_FILE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${brand_file}"
                                                                  "${QM_BRAND_ICON}")
  set(HOSTED_APP_URL "${QM_BRAND_HOSTED_APP_URL}")
  qm_set_desktop_switches(${QM_BRAND_SINGLE_INSTANCE} ${QM_BRAND_REMEMBER_WINDOW}
                          "${QM_BRAND_DEEP_LINK_SCHEME}" ON)
  qm_set_brand_switch(QM_ZOOM ${QM_BRAND_ZOOM})
  qm_set_brand_switch(QM_BADGE ${QM_BRAND_BADGE})
  qm_set_brand_switch(QM_RUN_IN_BACKGROUND ${QM_BRAND_RUN_IN_BACKGROUND})
endif()
message(STATUS "Brand: ${QM_PRODUCT_NAME} ${QM_VERSION}, ${QM_IDENTIFIER}, program and package "
               "name ${QM_SLUG}")
