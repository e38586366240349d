package org.twinscare.engine;

// A host activity that has none of the methods the game calls, and no callbacks: put before the
// test's own classes on the class path, it stands in for theirs.
public class AppActivity {
}
