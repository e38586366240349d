#pragma once
// A FIFO planted where the game reads a file. A reader that opens it the blocking way waits for a
// writer for ever; so that such a fault fails the test instead of hanging it, a watchdog opens the
// FIFO for writing once a reader has waited ten seconds, and says it had to.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

class PlantedFifo {
public:
    explicit PlantedFifo(std::string path) : path_(std::move(path)) {
        std::remove(path_.c_str());
        planted_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (planted_) watchdog_ = std::thread([this] { watch(); });
    }
    ~PlantedFifo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
        std::remove(path_.c_str());
    }
    bool planted() const { return planted_; }
    // A reader waited on the FIFO until the watchdog let it go.
    bool blockedAReader() {
        std::lock_guard<std::mutex> lock(mutex_);
        return released_;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Only a failing test ever waits here: a reader that does not block is done long before.
        while (!done_) {
            if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
            // Succeeds only while a reader has it open (or waits to): then it reads an empty file.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                released_ = true;
            }
        }
    }

    std::string path_;
    bool planted_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false, released_ = false;
    std::thread watchdog_;
};
