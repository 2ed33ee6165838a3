# Writes a C++ source defining a function that returns the text of a file, embedded as a raw
# string literal. Run at build time:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include path> -DNAMESPACE=<ns>
#         -DFUNCTION=<name> -P embed_text.cmake
#         [-DPRIVATE_ORIGIN=<origin>]   replaces @NIB_PRIVATE_ORIGIN@ in the text
file(READ "${INPUT}" text)
if(DEFINED PRIVATE_ORIGIN)
  string(REPLACE "@NIB_PRIVATE_ORIGIN@" "${PRIVATE_ORIGIN}" text "${text}")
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
