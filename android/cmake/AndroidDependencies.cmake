# The libraries of the Android build, built with the NDK from pinned releases: SDL2 from the
# source the Gradle build unpacked (the release its Java classes come from), and Bullet's
# collision world and nlohmann-json through FetchContent. Included by the top CMakeLists.txt
# only when ANDROID is set, so desktop builds never download anything.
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

# The same releases as Debian 12's packages the desktop builds with.
FetchContent_Declare(json URL https://github.com/nlohmann/json/releases/download/v3.11.2/json.tar.xz)
FetchContent_MakeAvailable(json)

FetchContent_Declare(bullet3 URL https://github.com/bulletphysics/bullet3/archive/refs/tags/3.24.tar.gz)
foreach(option BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS
               BUILD_PYBULLET BUILD_ENET BUILD_CLSOCKET INSTALL_LIBS USE_DOUBLE_PRECISION USE_GLUT
               BUILD_SHARED_LIBS)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
FetchContent_GetProperties(bullet3)
if(NOT bullet3_POPULATED)
  FetchContent_Populate(bullet3)
  # Only the two libraries the engine links are built.
  add_subdirectory("${bullet3_SOURCE_DIR}" "${bullet3_BINARY_DIR}" EXCLUDE_FROM_ALL)
endif()
set(BULLET_INCLUDE_DIRS "${bullet3_SOURCE_DIR}/src")
set(BULLET_COLLISION_LIBRARY BulletCollision)
set(BULLET_MATH_LIBRARY LinearMath)
