# The addresses and scheme lists that the framework's C++ and its page scripts share, kept here
# only. The build writes them into nib/shell/web_constants.h (configure_file) and into the
# @NIB_...@ fields of the page scripts (nib/cmake/embed_text.cmake).
#
# The values are chosen for the platform being built: WebKitGTK registers the custom schemes
# "nib" and "nib-ipc"; WebView2 cannot register schemes that way, so on Windows the private
# origin and the channel are served over http under reserved hosts of "localhost".
#
# Letter case: schemes are compared in lower case everywhere. The lists below hold lower-case
# schemes; the C++ lowercases a scheme before comparing it (nib/text/url_scheme.h), and the page
# scripts read schemes through URL, which lowercases them.
if(WIN32)
  set(NIB_PRIVATE_ORIGIN "http://nib.localhost")
  set(NIB_CHANNEL_ADDRESS "http://nib-ipc.localhost/")
else()
  set(NIB_PRIVATE_ORIGIN "nib://localhost")
  set(NIB_CHANNEL_ADDRESS "nib-ipc://localhost/")
endif()

# Schemes whose addresses leave the application for the system's default handler: a page's
# request for a new window, and a link click the opener's page script hands over.
set(NIB_SYSTEM_SCHEMES http https mailto tel)

# Derived values.
string(REGEX REPLACE ":.*" "" NIB_PRIVATE_SCHEME "${NIB_PRIVATE_ORIGIN}")
string(REGEX REPLACE ":.*" "" NIB_CHANNEL_SCHEME "${NIB_CHANNEL_ADDRESS}")
foreach(value IN ITEMS ${NIB_SYSTEM_SCHEMES} ${NIB_PRIVATE_ORIGIN} ${NIB_CHANNEL_ADDRESS})
  string(TOLOWER "${value}" lower)
  if(NOT value STREQUAL lower)
    message(FATAL_ERROR "nib/web_constants.cmake: '${value}' must be lower case")
  endif()
endforeach()
list(LENGTH NIB_SYSTEM_SCHEMES NIB_SYSTEM_SCHEME_COUNT)
set(NIB_SYSTEM_SCHEMES_CPP "")
set(NIB_SYSTEM_PROTOCOLS_JS "")
foreach(scheme IN LISTS NIB_SYSTEM_SCHEMES)
  string(APPEND NIB_SYSTEM_SCHEMES_CPP "\"${scheme}\", ")
  string(APPEND NIB_SYSTEM_PROTOCOLS_JS "\"${scheme}:\", ")
endforeach()
string(REGEX REPLACE ", $" "" NIB_SYSTEM_SCHEMES_CPP "${NIB_SYSTEM_SCHEMES_CPP}")
string(REGEX REPLACE ", $" "" NIB_SYSTEM_PROTOCOLS_JS "${NIB_SYSTEM_PROTOCOLS_JS}")
set(NIB_SYSTEM_PROTOCOLS_JS "[${NIB_SYSTEM_PROTOCOLS_JS}]")

# nib_embed_script(<output .cpp> INPUT <script> HEADER <include path> NAMESPACE <ns>
#                  FUNCTION <name>)
# Generates, when the build runs, a source defining <ns>::<name>() that returns the script with
# its @NIB_...@ fields filled from the values above.
function(nib_embed_script output)
  cmake_parse_arguments(ARG "" "INPUT;HEADER;NAMESPACE;FUNCTION" "" ${ARGN})
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${ARG_INPUT} -DOUTPUT=${output} -DHEADER=${ARG_HEADER}
            -DNAMESPACE=${ARG_NAMESPACE} -DFUNCTION=${ARG_FUNCTION}
            "-DNIB_PRIVATE_ORIGIN=${NIB_PRIVATE_ORIGIN}"
            "-DNIB_CHANNEL_ADDRESS=${NIB_CHANNEL_ADDRESS}"
            "-DNIB_SYSTEM_PROTOCOLS_JS=${NIB_SYSTEM_PROTOCOLS_JS}"
            -P "${PROJECT_SOURCE_DIR}/nib/cmake/embed_text.cmake"
    DEPENDS "${ARG_INPUT}" "${PROJECT_SOURCE_DIR}/nib/cmake/embed_text.cmake"
            "${PROJECT_SOURCE_DIR}/nib/web_constants.cmake"
    COMMENT "Embedding ${ARG_INPUT}"
    VERBATIM)
endfunction()
