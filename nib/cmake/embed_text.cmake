# Writes a C++ source defining a function that returns the text of a file, embedded as a raw
# string literal, with the file's @NAME@ fields replaced by the values passed in. Run at build
# time (nib_embed_script in nib/web_constants.cmake):
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include path> -DNAMESPACE=<ns>
#         -DFUNCTION=<name> [-D<FIELD>=<value>...] -P embed_text.cmake
file(READ "${INPUT}" text)
string(CONFIGURE "${text}" text @ONLY)
string(REGEX MATCH "@NIB_[A-Z_]+@" unfilled "${text}")
if(unfilled)
  message(FATAL_ERROR "${INPUT}: no value for ${unfilled}")
endif()
set(delimiter "nibtext")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter )${delimiter}\"")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} by embed_text.cmake; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "  static constexpr std::string_view kText = R\"${delimiter}(${text})${delimiter}\";\n"
  "  return kText;\n"
  "}\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
