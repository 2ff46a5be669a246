// The game's activity: SDL's, which loads libSDL2.so and the game's libmain.so and runs the
// game's SDL_main on its own thread. The back key reaches the game as a key (SDL hint).
package com.tamrik.runner;

import org.libsdl.app.SDLActivity;

public class RunnerActivity extends SDLActivity {
    /** The native libraries in load order: SDL first, then the game that links it. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
