#pragma once
// Settings writes in the run's journal: the store counts its writes but records nothing itself, so
// once a frame a new write puts the whole stored file into the journal. (Sound, host, message-box
// and address calls record themselves.)
class JournalBridge {
public:
    void poll();

private:
    long settingsWrites_ = 0;
};
