// The compile-time platform test: which of Android, iOS and the desktop this build targets.
// Code that differs by platform tests these macros, so every such place can be found by name.
#pragma once

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#if defined(__ANDROID__)
#define RUNNER_PLATFORM_ANDROID 1
#else
#define RUNNER_PLATFORM_ANDROID 0
#endif

#if defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
#define RUNNER_PLATFORM_IOS 1
#else
#define RUNNER_PLATFORM_IOS 0
#endif
