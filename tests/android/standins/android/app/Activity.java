// Stand-in for Android's activity class, so the app's Java code compiles on a machine without
// the Android SDK.
package android.app;

public class Activity {}
