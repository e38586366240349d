#pragma once
// Adds to the run's journal what no service records itself: the settings store's writes, with the
// values the file holds after them, once a frame.

class JournalBridge {
public:
    // Records the store's contents when it was written since the last call.
    void poll();

private:
    long settingsWrites_ = 0;
};
