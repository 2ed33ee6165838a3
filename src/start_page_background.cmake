# Writes start_page_background.h: the background colours of the start page's stylesheet (its
# :root rule, and the :root rule inside the prefers-color-scheme: dark block), so the window is
# painted in the page's own colour before the page draws.
#   cmake -DSTYLESHEET=<css> -DOUTPUT=<header> -P start_page_background.cmake
file(READ "${STYLESHEET}" css)

function(hex_colour_to_rgba hex out)
  if(NOT hex MATCHES "^#([0-9a-fA-F][0-9a-fA-F])([0-9a-fA-F][0-9a-fA-F])([0-9a-fA-F][0-9a-fA-F])$")
    message(FATAL_ERROR "${STYLESHEET}: background colour '${hex}' is not of the form #rrggbb")
  endif()
  set(${out} "0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, 0x${CMAKE_MATCH_3}, 0xff" PARENT_SCOPE)
endfunction()

string(REGEX MATCH "prefers-color-scheme: *dark\\) *{ *:root *{[^}]*background-color: *(#[0-9a-fA-F]+)" dark_match "${css}")
set(dark "${CMAKE_MATCH_1}")
string(REGEX REPLACE "@media[^{]*{([^{}]*{[^}]*})*[^}]*}" "" css_outside_media "${css}")
string(REGEX MATCH ":root *{[^}]*background-color: *(#[0-9a-fA-F]+)" light_match "${css_outside_media}")
set(light "${CMAKE_MATCH_1}")
if(NOT light OR NOT dark)
  message(FATAL_ERROR "${STYLESHEET}: no :root background-color for the light and the dark scheme")
endif()
hex_colour_to_rgba("${light}" light_rgba)
hex_colour_to_rgba("${dark}" dark_rgba)

set(content "#pragma once

// Generated from ${STYLESHEET} by src/start_page_background.cmake.

#include \"nib/shell/page_background.h\"

namespace quillmere {

inline constexpr nib::PageBackground kStartPageBackground{
    .light = {${light_rgba}},
    .dark = {${dark_rgba}},
};

}  // namespace quillmere
")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
