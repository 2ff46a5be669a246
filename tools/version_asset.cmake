# Writes the version asset (assets/Version.json) with the branch and commit the build comes
# from, or "local" and "unknown" outside a repository. Rewritten only when it changes, so
# nothing rebuilds for nothing. Run by the build: cmake -DSOURCE_DIR=... -P version_asset.cmake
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
set(text "{\"$type\": \"VersionData\", \"VersionMajor\": 1, \"VersionMinor\": 0, \"VersionBuild\": 0, \"CloudBuildNumber\": 0, \"Branch\": \"${branch}\", \"CommitId\": \"${commit}\"}\n")
set(target "${SOURCE_DIR}/assets/Version.json")
set(old "")
if(EXISTS "${target}")
  file(READ "${target}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${target}" "${text}")
endif()
