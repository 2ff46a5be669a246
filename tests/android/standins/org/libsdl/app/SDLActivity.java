// Stand-in with the one member of SDL's activity that the game's activity overrides, so its
// Java code compiles without SDL's sources (the Android build downloads them).
package org.libsdl.app;

public class SDLActivity extends android.app.Activity {
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
