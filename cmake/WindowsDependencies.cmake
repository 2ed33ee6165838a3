# Libraries of the Windows cross build. Debian packages none of them for mingw-w64, so:
#  - JSON and Boost.URL are header-only: the cross build sees a folder of links to just their
#    headers, never the build machine's /usr/include itself;
#  - the Brotli decoder, libpng and zlib are compiled for the target from Debian's source
#    packages (security patches applied), unpacked into QM_BROTLI_SOURCE_DIR, QM_PNG_SOURCE_DIR
#    and QM_ZLIB_SOURCE_DIR by scripts/windows/debian-source.sh;
#  - GoogleTest is compiled for the target from Debian's googletest package (/usr/src).
set(QM_BROTLI_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/debian-sources/brotli" CACHE PATH
    "Unpacked Debian source package of brotli (scripts/windows/debian-source.sh brotli)")

set(QM_PNG_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/debian-sources/libpng1.6" CACHE PATH
    "Unpacked Debian source package of libpng (scripts/windows/debian-source.sh libpng1.6)")
set(QM_ZLIB_SOURCE_DIR "${PROJECT_SOURCE_DIR}/build/debian-sources/zlib" CACHE PATH
    "Unpacked Debian source package of zlib (scripts/windows/debian-source.sh zlib)")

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

foreach(source IN ITEMS "libpng1.6;${QM_PNG_SOURCE_DIR}/png.c" "zlib;${QM_ZLIB_SOURCE_DIR}/inflate.c")
  list(GET source 0 package)
  list(GET source 1 file)
  if(NOT EXISTS "${file}")
    get_filename_component(folder "${file}" DIRECTORY)
    message(FATAL_ERROR "no ${package} source in ${folder}: run "
                        "scripts/windows/debian-source.sh ${package} ${folder}")
  endif()
endforeach()

# zlib's compression and decompression (the linker keeps what libpng's reading needs).
add_library(qm_zlib STATIC
  "${QM_ZLIB_SOURCE_DIR}/adler32.c" "${QM_ZLIB_SOURCE_DIR}/crc32.c"
  "${QM_ZLIB_SOURCE_DIR}/deflate.c" "${QM_ZLIB_SOURCE_DIR}/inffast.c"
  "${QM_ZLIB_SOURCE_DIR}/inflate.c" "${QM_ZLIB_SOURCE_DIR}/inftrees.c"
  "${QM_ZLIB_SOURCE_DIR}/trees.c" "${QM_ZLIB_SOURCE_DIR}/zutil.c")
target_include_directories(qm_zlib SYSTEM PUBLIC "${QM_ZLIB_SOURCE_DIR}")

# libpng with its default configuration (scripts/pnglibconf.h.prebuilt), no assembly.
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/libpng-config")
file(COPY_FILE "${QM_PNG_SOURCE_DIR}/scripts/pnglibconf.h.prebuilt"
     "${PROJECT_BINARY_DIR}/libpng-config/pnglibconf.h" ONLY_IF_DIFFERENT)
set(png_sources png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
                pngtrans pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM png_sources PREPEND "${QM_PNG_SOURCE_DIR}/")
list(TRANSFORM png_sources APPEND ".c")
add_library(qm_png STATIC ${png_sources})
target_include_directories(qm_png SYSTEM PUBLIC "${QM_PNG_SOURCE_DIR}"
                                                "${PROJECT_BINARY_DIR}/libpng-config")
target_compile_definitions(qm_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0)
target_link_libraries(qm_png PUBLIC qm_zlib)
add_library(PNG::PNG ALIAS qm_png)
# The libraries' own sources compile one by one, as their authors build them.
set_target_properties(qm_brotlidec qm_zlib qm_png PROPERTIES UNITY_BUILD OFF)

if(QM_BUILD_TESTS)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Defines GTest::gtest, GTest::gtest_main and GTest::gmock.
  set(CMAKE_UNITY_BUILD OFF)
  add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  set(CMAKE_UNITY_BUILD ${QM_UNITY_BUILD})
endif()
