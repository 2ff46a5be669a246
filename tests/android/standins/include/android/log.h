// Stand-in for the NDK's system log header: the declarations the engine uses, so the Android
// code paths compile on a desktop for checking (nothing here is linked).
#pragma once

enum { ANDROID_LOG_INFO = 4, ANDROID_LOG_WARN = 5, ANDROID_LOG_ERROR = 6 };
extern "C" int __android_log_write(int priority, const char* tag, const char* text);
