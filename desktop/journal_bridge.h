#pragma once
// Copies what the engine's services keep of their own (sound calls, host calls, message boxes,
// addresses opened, settings written) into the run's journal, once a frame, so one file tells the
// whole story of a scripted run.
#include <cstddef>

class JournalBridge {
public:
    // Records everything new since the last call.
    void poll();

private:
    std::size_t audio_ = 0, host_ = 0, boxes_ = 0, urls_ = 0;
    long settingsWrites_ = 0;
};
