# The libraries of the Android build, built with the NDK from pinned releases: SDL2 from the
# source the Gradle build unpacked (the release its Java classes come from), everything else
# through FetchContent, each at a pinned release whose SHA-256 the download must match, each a
# static library linked into libmain.so. Included by the top CMakeLists.txt only when ANDROID
# is set, so desktop builds never download anything.
include(FetchContent)

if(NOT RUNNER_SDL2_SOURCE_DIR OR NOT EXISTS "${RUNNER_SDL2_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "RUNNER_SDL2_SOURCE_DIR must name the SDL2 source unpacked by the Gradle task "
                      "fetchSdl (android/app/build.gradle); found \"${RUNNER_SDL2_SOURCE_DIR}\"")
endif()
# libSDL2.so beside libmain.so: SDL's activity loads both.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${RUNNER_SDL2_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/sdl2")
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2)
endif()

# Every other library is static; their own tests, tools and install rules are not built.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)

# The pins: the same releases as the Debian 12 packages the desktop builds with, so both play
# with the same code. Each hash is a cache variable: one not known yet is empty, and the
# configure stops and names it (take the hash from the release page, or from `sha256sum` of a
# download checked against the project's signature) rather than fetching unchecked code.
set(RUNNER_JSON_URL "https://github.com/nlohmann/json/releases/download/v3.11.2/json.tar.xz")
set(RUNNER_JSON_SHA256 "8c4b26bf4b422252e13f332bc5e388ec0ab5c3443d24399acb675e68278d341f" CACHE STRING "")
set(RUNNER_BULLET_URL "https://github.com/bulletphysics/bullet3/archive/refs/tags/3.24.tar.gz")
set(RUNNER_BULLET_SHA256 "6b1e987d6f8156fa8a6468652f4eaad17b3e11252c9870359e5bca693e35780b" CACHE STRING "")
set(RUNNER_FREETYPE_URL "https://download.savannah.gnu.org/releases/freetype/freetype-2.12.1.tar.xz")
set(RUNNER_FREETYPE_SHA256 "4766f20157cc4cf0cd292f80bf917f92d1c439b243ac3018debf6b9140c41a7f" CACHE STRING "")
set(RUNNER_HARFBUZZ_URL "https://github.com/harfbuzz/harfbuzz/releases/download/6.0.0/harfbuzz-6.0.0.tar.xz")
set(RUNNER_HARFBUZZ_SHA256 "1d1010a1751d076d5291e433c138502a794d679a7498d1268ee21e2d4a140eb4" CACHE STRING "")
set(RUNNER_FRIBIDI_URL "https://github.com/fribidi/fribidi/releases/download/v1.0.8/fribidi-1.0.8.tar.bz2")
set(RUNNER_FRIBIDI_SHA256 "94c7b68d86ad2a9613b4dcffe7bbeb03523d63b5b37918bdf2e4ef34195c1e6c" CACHE STRING "")
set(RUNNER_UNIBREAK_URL "https://github.com/adah1972/libunibreak/releases/download/libunibreak_5_1/libunibreak-5.1.tar.gz")
set(RUNNER_UNIBREAK_SHA256 "dd1a92d4c5646aa0e457ff41d89812ec5243863be6c20bbcb5ee380f3dd78377" CACHE STRING "")
set(RUNNER_OPENAL_URL "https://openal-soft.org/openal-releases/openal-soft-1.19.1.tar.bz2")
set(RUNNER_OPENAL_SHA256 "5c2f87ff5188b95e0dc4769719a9d89ce435b8322b4478b95dd4b427fe84b2e9" CACHE STRING "")
set(RUNNER_OGG_URL "https://downloads.xiph.org/releases/ogg/libogg-1.3.5.tar.xz")
set(RUNNER_OGG_SHA256 "c4d91be36fc8e54deae7575241e03f4211eb102afb3fc0775fbbc1b740016705" CACHE STRING "")
set(RUNNER_VORBIS_URL "https://downloads.xiph.org/releases/vorbis/libvorbis-1.3.7.tar.xz")
set(RUNNER_VORBIS_SHA256 "b33cc4934322bcbf6efcbacf49e3ca01aadbea4114ec9589d1b1e9d20f72954b" CACHE STRING "")
set(RUNNER_SODIUM_URL "https://github.com/jedisct1/libsodium/releases/download/1.0.18-RELEASE/libsodium-1.0.18.tar.gz")
set(RUNNER_SODIUM_SHA256 "6f504490b342a4f8a4c4a02fc9b866cbef8622d5df4e5452b46be121e46636c1" CACHE STRING "")
set(RUNNER_TINYGLTF_URL "https://github.com/syoyo/tinygltf/archive/refs/tags/v2.7.0.tar.gz")
set(RUNNER_TINYGLTF_SHA256 "a1bbc0b831719e3a809a1bb01ce299a60e80b4e15221f58e822303ba22a69d45" CACHE STRING "")

# Declares one pinned download; refuses to go on without its hash.
function(runner_declare name key)
  set(hash "${RUNNER_${key}_SHA256}")
  if(NOT hash MATCHES "^[0-9a-f]{64}$")
    message(FATAL_ERROR "RUNNER_${key}_SHA256 must hold the SHA-256 of ${RUNNER_${key}_URL} "
                        "(64 lower-case hex digits; found \"${hash}\"): pass -DRUNNER_${key}_SHA256=... "
                        "or set it in android/cmake/AndroidDependencies.cmake")
  endif()
  FetchContent_Declare(${name} URL "${RUNNER_${key}_URL}" URL_HASH SHA256=${hash})
endfunction()

# Populates a declared download without adding its own CMake project.
macro(runner_populate name)
  FetchContent_GetProperties(${name})
  if(NOT ${name}_POPULATED)
    FetchContent_Populate(${name})
  endif()
endmacro()

runner_declare(json JSON)
FetchContent_MakeAvailable(json)

runner_declare(bullet3 BULLET)
foreach(option BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS
               BUILD_PYBULLET BUILD_ENET BUILD_CLSOCKET INSTALL_LIBS USE_DOUBLE_PRECISION USE_GLUT)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
runner_populate(bullet3)
# Only the two libraries the engine links are built.
add_subdirectory("${bullet3_SOURCE_DIR}" "${bullet3_BINARY_DIR}" EXCLUDE_FROM_ALL)
set(BULLET_INCLUDE_DIRS "${bullet3_SOURCE_DIR}/src")
set(BULLET_COLLISION_LIBRARY BulletCollision)
set(BULLET_MATH_LIBRARY LinearMath)

# FreeType without its optional decoders (zlib, bzip2, PNG, Brotli) and without HarfBuzz: the
# engine shapes with HarfBuzz itself, and the interface font is a plain TrueType file.
runner_declare(freetype FREETYPE)
foreach(option FT_DISABLE_ZLIB FT_DISABLE_BZIP2 FT_DISABLE_PNG FT_DISABLE_HARFBUZZ FT_DISABLE_BROTLI)
  set(${option} ON CACHE BOOL "" FORCE)
endforeach()
set(SKIP_INSTALL_ALL ON)
runner_populate(freetype)
add_subdirectory("${freetype_SOURCE_DIR}" "${freetype_BINARY_DIR}" EXCLUDE_FROM_ALL)
# HarfBuzz's build looks FreeType up with CMake's FindFreetype: these answer it with the
# library just declared, so it neither searches the NDK nor makes an imported copy.
add_library(Freetype::Freetype ALIAS freetype)
set(FREETYPE_INCLUDE_DIR_ft2build "${freetype_SOURCE_DIR}/include" CACHE PATH "" FORCE)
set(FREETYPE_INCLUDE_DIR_freetype2 "${freetype_SOURCE_DIR}/include" CACHE PATH "" FORCE)
set(FREETYPE_LIBRARY freetype CACHE STRING "" FORCE)
set(FREETYPE_LIBRARY_RELEASE freetype CACHE STRING "" FORCE)

# HarfBuzz with FreeType (hb-ft: glyph metrics from the face the engine loaded), nothing else.
runner_declare(harfbuzz HARFBUZZ)
set(HB_HAVE_FREETYPE ON CACHE BOOL "" FORCE)
foreach(option HB_HAVE_GRAPHITE2 HB_HAVE_GLIB HB_HAVE_ICU HB_HAVE_GOBJECT HB_HAVE_INTROSPECTION HB_BUILD_UTILS
               HB_BUILD_SUBSET HB_HAVE_CORETEXT HB_HAVE_UNISCRIBE HB_HAVE_DIRECTWRITE HB_HAVE_GDI)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
runner_populate(harfbuzz)
add_subdirectory("${harfbuzz_SOURCE_DIR}" "${harfbuzz_BINARY_DIR}" EXCLUDE_FROM_ALL)
# Its own list links FreeType (the answer above); the engine includes <hb.h> as on the desktop.
target_include_directories(harfbuzz INTERFACE "${harfbuzz_SOURCE_DIR}/src")

# FriBidi (the Unicode bidi algorithm): its release archive carries the generated Unicode
# tables, so the library is its C files and the configuration header its build would write.
runner_declare(fribidi FRIBIDI)
runner_populate(fribidi)
file(GLOB fribidi_sources "${fribidi_SOURCE_DIR}/lib/*.c")
add_library(fribidi STATIC ${fribidi_sources})
file(WRITE "${fribidi_BINARY_DIR}/include/fribidi-config.h"
     "#pragma once\n#define FRIBIDI \"fribidi\"\n#define FRIBIDI_NAME \"GNU FriBidi\"\n"
     "#define FRIBIDI_BUGREPORT \"https://github.com/fribidi/fribidi/issues/new\"\n"
     "#define FRIBIDI_VERSION \"1.0.8\"\n#define FRIBIDI_MAJOR_VERSION 1\n#define FRIBIDI_MINOR_VERSION 0\n"
     "#define FRIBIDI_MICRO_VERSION 8\n#define FRIBIDI_INTERFACE_VERSION 4\n"
     "#define FRIBIDI_INTERFACE_VERSION_STRING \"4\"\n#define FRIBIDI_SIZEOF_INT 4\n")
target_compile_definitions(fribidi PRIVATE HAVE_STRING_H HAVE_STDLIB_H HAVE_MEMSET HAVE_MEMMOVE STDC_HEADERS
                                   PUBLIC FRIBIDI_LIB_STATIC)
target_include_directories(fribidi PUBLIC "${fribidi_BINARY_DIR}/include" "${fribidi_SOURCE_DIR}/lib")

# libunibreak (the Unicode line breaking rules): plain C files, the tests left out. The engine
# includes <linebreak.h> as on the desktop.
runner_declare(unibreak UNIBREAK)
runner_populate(unibreak)
file(GLOB unibreak_sources "${unibreak_SOURCE_DIR}/src/*.c")
list(FILTER unibreak_sources EXCLUDE REGEX "test")
add_library(unibreak STATIC ${unibreak_sources})
target_include_directories(unibreak PUBLIC "${unibreak_SOURCE_DIR}/src")

# OpenAL Soft, static, with OpenSL ES (every Android level from 21 has it) as its output; its
# utilities, examples, configuration tool and data files are left out.
runner_declare(openal OPENAL)
set(LIBTYPE STATIC CACHE STRING "" FORCE)
foreach(option ALSOFT_UTILS ALSOFT_EXAMPLES ALSOFT_TESTS ALSOFT_CONFIG ALSOFT_HRTF_DEFS
               ALSOFT_AMBDEC_PRESETS ALSOFT_INSTALL ALSOFT_BACKEND_WAVE)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
set(ALSOFT_NO_CONFIG_UTIL ON CACHE BOOL "" FORCE)
set(ALSOFT_BACKEND_OPENSL ON CACHE BOOL "" FORCE)
set(ALSOFT_REQUIRE_OPENSL ON CACHE BOOL "" FORCE)
runner_populate(openal)
add_subdirectory("${openal_SOURCE_DIR}" "${openal_BINARY_DIR}" EXCLUDE_FROM_ALL)
# What the desktop's find_package(OpenAL) gives the engine; the sources include <AL/al.h>.
set(OPENAL_LIBRARY OpenAL)
set(OPENAL_INCLUDE_DIR "${openal_SOURCE_DIR}/include")

# libogg and libvorbis (the engine reads Ogg Vorbis clips with vorbisfile).
runner_declare(ogg OGG)
set(INSTALL_DOCS OFF CACHE BOOL "" FORCE)
set(INSTALL_PKG_CONFIG_MODULE OFF CACHE BOOL "" FORCE)
set(INSTALL_CMAKE_PACKAGE_MODULE OFF CACHE BOOL "" FORCE)
runner_populate(ogg)
add_subdirectory("${ogg_SOURCE_DIR}" "${ogg_BINARY_DIR}" EXCLUDE_FROM_ALL)
if(NOT TARGET Ogg::ogg)
  add_library(Ogg::ogg ALIAS ogg)
endif()
# libvorbis's FindOgg is answered with the library above, like HarfBuzz's FreeType.
set(OGG_INCLUDE_DIR "${ogg_SOURCE_DIR}/include" CACHE PATH "" FORCE)
set(OGG_LIBRARY ogg CACHE STRING "" FORCE)
runner_declare(vorbis VORBIS)
runner_populate(vorbis)
add_subdirectory("${vorbis_SOURCE_DIR}" "${vorbis_BINARY_DIR}" EXCLUDE_FROM_ALL)
set(VORBISFILE_LIBRARY vorbisfile)

# libsodium has no CMake build of its own (autotools, and shell scripts for the NDK that
# drive them). Its portable C sources build as they are with the definitions its configure
# script would find on Android: little-endian, 128-bit integers on both 64-bit ABIs, POSIX
# memory locking. The processor-specific variants stay out (their HAVE_ flags are not set),
# so the hashing runs the reference code, which is all the debug panel's lock needs.
runner_declare(sodium SODIUM)
runner_populate(sodium)
set(sodium_dir "${sodium_SOURCE_DIR}/src/libsodium")
file(GLOB_RECURSE sodium_sources "${sodium_dir}/*.c")
set(SODIUM_LIBRARY_VERSION_MAJOR 10)
set(SODIUM_LIBRARY_VERSION_MINOR 3)
set(VERSION 1.0.18)
set(SODIUM_LIBRARY_MINIMAL_DEF "")
configure_file("${sodium_dir}/include/sodium/version.h.in" "${sodium_SOURCE_DIR}/generated/sodium/version.h" @ONLY)
add_library(sodium STATIC ${sodium_sources})
target_include_directories(sodium PUBLIC "${sodium_SOURCE_DIR}/generated" "${sodium_dir}/include"
                           PRIVATE "${sodium_SOURCE_DIR}/generated/sodium" "${sodium_dir}/include/sodium")
target_compile_definitions(
  sodium
  PUBLIC SODIUM_STATIC
  PRIVATE CONFIGURED=1 NATIVE_LITTLE_ENDIAN=1 HAVE_TI_MODE=1 HAVE_ATOMIC_OPS=1 HAVE_C11_MEMORY_FENCES=1
          HAVE_SYS_MMAN_H=1 HAVE_MMAP=1 HAVE_MPROTECT=1 HAVE_MLOCK=1 HAVE_MADVISE=1 HAVE_POSIX_MEMALIGN=1
          HAVE_NANOSLEEP=1 HAVE_PTHREAD=1 HAVE_WEAK_SYMBOLS=1)
target_compile_options(sodium PRIVATE -w)

# tinygltf: a header (with its own copy of nlohmann-json's), compiled into the engine.
runner_declare(tinygltf TINYGLTF)
runner_populate(tinygltf)
set(TINYGLTF_INCLUDE_DIR "${tinygltf_SOURCE_DIR}" CACHE PATH "" FORCE)

# What the desktop's pkg-config modules freetype2, harfbuzz, fribidi, libunibreak and libsodium
# give the engine and the toolkit.
set(RUNNER_TEXT_LIBRARIES freetype harfbuzz fribidi unibreak)
set(RUNNER_SODIUM_LIBRARIES sodium)
