package com.tumblevik.orchidmallowpinwheelsy;

// The app's own class whose native method ends the game.
public class Feedback {
    public static native void endGame();
}
