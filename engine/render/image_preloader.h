#pragma once
// Decodes images ahead of need on a worker thread, so the frame that builds a screen finds its
// pictures ready instead of decoding them itself. Only pixels cross threads: the worker turns a
// file into an RGBA surface and nothing else; textures are made on the frame thread when the
// cache asks for them. A file the worker has not reached yet is taken back and decoded at once by
// the asker, as if there were no worker; one it is decoding is waited for.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace eng {

class ImagePreloader {
public:
    static ImagePreloader& get();
    ~ImagePreloader();

    // Decodes these files (names as the texture cache takes them) from now on, in this order.
    // Decoded pictures of neither this list nor the one before are dropped: the screen on show may
    // still take its own later (a story card), while the next one's decode.
    void preload(const std::vector<std::string>& files);
    // The decoded picture of `file` (the caller owns it), waiting if the worker is on it now; null
    // when it was never asked for, is still queued (then it is taken out of the queue) or failed.
    SDL_Surface* take(const std::string& file);
    // Drops every queued and decoded picture and waits for the worker to be idle (tests, exit).
    void clear();
    // Waits until nothing is queued and the worker is idle (tests and benchmarks).
    void finish();
    // Nothing queued and the worker idle.
    bool idle() const;
    // Pictures handed over decoded since the start.
    std::size_t handedOver() const;
    // Decoded pictures waiting to be taken, and their bytes.
    std::size_t readyCount() const;
    std::size_t readyBytes() const;

private:
    ImagePreloader() = default;
    void run();
    void startLocked();
    // Frees the decoded pictures of neither list.
    void dropLocked(const std::vector<std::string>& keep, const std::vector<std::string>& alsoKeep);

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::pair<std::string, std::string>> queue_;  // file, full path
    std::string busy_;                                       // the file being decoded now
    std::unordered_map<std::string, SDL_Surface*> ready_;
    std::vector<std::string> wanted_, previous_;  // the last list asked for, the one before
    bool stop_ = false;
    std::size_t handedOver_ = 0;
    std::thread worker_;
};

// The decoder both the worker and the cache use. Only regular files of at most
// Texture::kMaxFileBytes are read, only PNG and JPEG are decoded, and one whose header claims more
// than the texture limits is refused before decoding; the result is RGBA32. Null on any failure,
// with the reason in `why` (the caller logs it: the worker never logs).
SDL_Surface* decodeImageFile(const std::string& path, std::string* why);

}  // namespace eng
