# Writes the version asset (Version.json in the built content) with the branch and commit the
# build comes from, or "local" and "unknown" outside a repository. Rewritten only when it
# changes, so nothing rebuilds for nothing. Run by the build (and the Android package's):
#   cmake -DSOURCE_DIR=... -DOUTPUT=.../Version.json -P version_asset.cmake

# The version numbers, set here and nowhere else: the Android package reads these three lines
# for its versionName and versionCode (android/app/build.gradle), so keep them in this form.
set(VersionMajor 1)
set(VersionMinor 0)
set(VersionBuild 0)

set(branch "local")
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --abbrev-ref HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE git_branch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE branch_rc ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=12 HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE git_commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE commit_rc ERROR_QUIET)
  if(branch_rc EQUAL 0 AND commit_rc EQUAL 0 AND git_commit)
    set(branch "${git_branch}")
    set(commit "${git_commit}")
  endif()
endif()
# Branch names may hold characters JSON must escape.
string(REPLACE "\\" "\\\\" branch "${branch}")
string(REPLACE "\"" "\\\"" branch "${branch}")
set(text "{\"$type\": \"VersionData\", \"VersionMajor\": ${VersionMajor}, \"VersionMinor\": ${VersionMinor}, \"VersionBuild\": ${VersionBuild}, \"CloudBuildNumber\": 0, \"Branch\": \"${branch}\", \"CommitId\": \"${commit}\"}\n")
if(NOT OUTPUT)
  message(FATAL_ERROR "version_asset.cmake: OUTPUT names the file to write")
endif()
set(target "${OUTPUT}")
set(old "")
if(EXISTS "${target}")
  file(READ "${target}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${target}" "${text}")
endif()
