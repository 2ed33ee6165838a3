# Libraries of the Windows cross build. Debian packages none of them for mingw-w64, so:
#  - JSON and Boost.URL are header-only: the cross build sees a folder of links to just their
#    headers, never the build machine's /usr/include itself;
#  - the Brotli decoder is compiled for the target from Debian's source package, unpacked into
#    QM_BROTLI_SOURCE_DIR by scripts/windows/debian-source.sh;
#  - GoogleTest is compiled for the target from Debian's googletest package (/usr/src).
set(QM_BROTLI_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/debian-sources/brotli" CACHE PATH
    "Unpacked Debian source package of brotli (scripts/windows/debian-source.sh brotli)")

set(header_only_dir "${PROJECT_BINARY_DIR}/header-only")
file(MAKE_DIRECTORY "${header_only_dir}")
foreach(folder nlohmann boost)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: install the Debian packages of "
                        "scripts/deps/build.list")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${header_only_dir}/${folder}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${header_only_dir}")
add_library(Boost::headers INTERFACE IMPORTED GLOBAL)
set_target_properties(Boost::headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${header_only_dir}")

if(NOT EXISTS "${QM_BROTLI_SOURCE_DIR}/c/dec/decode.c")
  message(FATAL_ERROR "no brotli source in ${QM_BROTLI_SOURCE_DIR}: run "
                      "scripts/windows/debian-source.sh brotli ${QM_BROTLI_SOURCE_DIR}")
endif()
file(GLOB brotli_decoder_sources "${QM_BROTLI_SOURCE_DIR}/c/common/*.c"
     "${QM_BROTLI_SOURCE_DIR}/c/dec/*.c")
add_library(qm_brotlidec STATIC ${brotli_decoder_sources})
target_include_directories(qm_brotlidec SYSTEM PUBLIC "${QM_BROTLI_SOURCE_DIR}/c/include")

if(QM_BUILD_TESTS)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Defines GTest::gtest, GTest::gtest_main and GTest::gmock.
  add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()
