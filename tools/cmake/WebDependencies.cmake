# The libraries of the WebAssembly build: static libraries that tools/web/build_libs.sh built
# from Debian's source packages into a prefix (RUNNER_WEB_LIBS), and Emscripten's own OpenAL
# (Web Audio) and WebGL 2. Included by the top CMakeLists.txt only when EMSCRIPTEN is set;
# sets the same targets and variables that the desktop's find_package calls give.
set(RUNNER_WEB_LIBS "" CACHE PATH "The prefix tools/web/build_libs.sh built the web libraries into")
if(NOT EXISTS "${RUNNER_WEB_LIBS}/.complete")
  message(FATAL_ERROR "RUNNER_WEB_LIBS must name a finished web library prefix (tools/web/build_libs.sh prints "
                      "it); found \"${RUNNER_WEB_LIBS}\"")
endif()
set(web_include "${RUNNER_WEB_LIBS}/include")
set(web_lib "${RUNNER_WEB_LIBS}/lib")

# One imported static library of the prefix, with its include folders.
function(runner_web_library target file)
  if(NOT EXISTS "${web_lib}/${file}")
    message(FATAL_ERROR "${web_lib}/${file} is missing: build the web libraries again (tools/web/build_libs.sh)")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${web_lib}/${file}")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
  endif()
endfunction()

# nlohmann-json: headers only.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")

# SDL2: <SDL.h> and <SDL2/SDL.h> both resolve, as with Debian's package.
runner_web_library(SDL2::SDL2 libSDL2.a "${web_include};${web_include}/SDL2")

runner_web_library(runner_web_bullet_collision libBulletCollision.a)
runner_web_library(runner_web_linear_math libLinearMath.a)
set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(BULLET_COLLISION_LIBRARY runner_web_bullet_collision)
set(BULLET_MATH_LIBRARY runner_web_linear_math)

# WebGL 2 stands in for OpenGL ES 3.0; Emscripten links its GL and EGL emulation itself.
set(GLESV2_LIBRARY "-lGL" CACHE STRING "" FORCE)
set(EGL_LIBRARY "-lEGL" CACHE STRING "" FORCE)
set(TINYGLTF_INCLUDE_DIR "${web_include}" CACHE PATH "" FORCE)

# Sound: Emscripten's OpenAL over Web Audio; Ogg Vorbis decoded with libvorbisfile.
runner_web_library(runner_web_ogg libogg.a "${web_include}")
runner_web_library(runner_web_vorbis libvorbis.a "${web_include}")
runner_web_library(runner_web_vorbisfile libvorbisfile.a "${web_include}")
set_target_properties(runner_web_vorbis PROPERTIES INTERFACE_LINK_LIBRARIES runner_web_ogg)
set_target_properties(runner_web_vorbisfile PROPERTIES INTERFACE_LINK_LIBRARIES runner_web_vorbis)
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_INCLUDE_DIR "")
set(VORBISFILE_LIBRARY runner_web_vorbisfile)

# Text: FreeType, HarfBuzz (with hb-ft), FriBidi, libunibreak.
runner_web_library(runner_web_freetype libfreetype.a "${web_include}/freetype2")
runner_web_library(runner_web_harfbuzz libharfbuzz.a "${web_include}/harfbuzz")
set_target_properties(runner_web_harfbuzz PROPERTIES INTERFACE_LINK_LIBRARIES runner_web_freetype)
runner_web_library(runner_web_fribidi libfribidi.a "${web_include}/fribidi")
set_target_properties(runner_web_fribidi PROPERTIES INTERFACE_COMPILE_DEFINITIONS FRIBIDI_LIB_STATIC)
runner_web_library(runner_web_unibreak libunibreak.a "${web_include}")
set(RUNNER_TEXT_LIBRARIES runner_web_harfbuzz runner_web_freetype runner_web_fribidi runner_web_unibreak)

runner_web_library(runner_web_sodium libsodium.a "${web_include}")
set_target_properties(runner_web_sodium PROPERTIES INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
set(RUNNER_SODIUM_LIBRARIES runner_web_sodium)

# C++20 coroutines (the engine's routines) on a libc++ that has only the Coroutines TS header:
# a <coroutine> that names its types under std. An awaiter that hands over to the next
# coroutine compiles to a tail call, which WebAssembly has as an opt-in feature (every current
# browser runs it).
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
check_include_file_cxx(coroutine RUNNER_HAVE_COROUTINE_HEADER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT RUNNER_HAVE_COROUTINE_HEADER)
  include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/tools/web/compat")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
endif()
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
