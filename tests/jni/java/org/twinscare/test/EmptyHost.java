package org.twinscare.test;

// A host activity that lacks every method the game calls.
public class EmptyHost {
}
