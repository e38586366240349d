#include "engine/render/image_preloader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/base/files.h"
#include "engine/base/reset.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// The size a PNG or JPEG says it has, from its header, without decoding it; false for anything
// else (which is then judged once decoded).
bool headerSize(const std::string& path, long& w, long& h) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return false;
    unsigned char b[24];
    bool known = false;
    auto be16 = [](const unsigned char* p) { return long(p[0]) << 8 | p[1]; };
    if (SDL_RWread(in, b, 1, 24) == 24) {
        if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
            w = be16(b + 16) << 16 | be16(b + 18);
            h = be16(b + 20) << 16 | be16(b + 22);
            known = true;
        } else if (b[0] == 0xff && b[1] == 0xd8) {
            // Walk the segments to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
            Sint64 at = 2;
            unsigned char seg[9];
            while (!known && SDL_RWseek(in, at, RW_SEEK_SET) == at && SDL_RWread(in, seg, 1, 9) == 9 &&
                   seg[0] == 0xff) {
                const unsigned char m = seg[1];
                if (m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc) {
                    h = be16(seg + 5), w = be16(seg + 7), known = true;
                } else {
                    at += 2 + be16(seg + 2);
                }
            }
        }
    }
    SDL_RWclose(in);
    return known;
}

// Past this the software rasteriser has crashed drawing it full screen, and decoding costs more
// memory than a phone gives a game.
bool tooLarge(long w, long h) { return w > Texture::kMaxSide || h > Texture::kMaxSide || w * h > Texture::kMaxPixels; }

std::string tooLargeReason(long w, long h) {
    return "too large: " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
           std::to_string(Texture::kMaxSide) + "x" + std::to_string(Texture::kMaxSide) + " and " +
           std::to_string(Texture::kMaxPixels) + " pixels)";
}

std::size_t bytesOf(const SDL_Surface* s) { return s ? std::size_t(s->pitch) * std::size_t(s->h) : 0; }

}  // namespace

SDL_Surface* decodeImageFile(const std::string& path, std::string* why) {
    long w = 0, h = 0;
    if (headerSize(path, w, h) && tooLarge(w, h)) {
        if (why) *why = tooLargeReason(w, h);
        return nullptr;
    }
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        if (why) *why = IMG_GetError();
        return nullptr;
    }
    if (tooLarge(s->w, s->h)) {
        if (why) *why = tooLargeReason(s->w, s->h);
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        s = conv;
        if (!s && why) *why = SDL_GetError();
    }
    return s;
}

ImagePreloader& ImagePreloader::get() {
    // Never destroyed before exit's static destructors: the destructor stops the worker.
    static ImagePreloader p;
    static bool hooked = [] {
        addResetHook([] { p.clear(); });
        return true;
    }();
    (void)hooked;
    return p;
}

ImagePreloader::~ImagePreloader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [file, s] : ready_) SDL_FreeSurface(s);
}

void ImagePreloader::startLocked() {
    // SDL keeps a failed decode's error text per thread and frees it only for threads it made.
    if (!worker_.joinable())
        worker_ = std::thread([this] {
            run();
            SDL_TLSCleanup();
        });
}

void ImagePreloader::dropLocked(const std::vector<std::string>& keep, const std::vector<std::string>& alsoKeep) {
    auto in = [](const std::vector<std::string>& list, const std::string& f) {
        return std::find(list.begin(), list.end(), f) != list.end();
    };
    for (auto it = ready_.begin(); it != ready_.end();) {
        if (!in(keep, it->first) && !in(alsoKeep, it->first)) {
            SDL_FreeSurface(it->second);
            it = ready_.erase(it);
        } else {
            ++it;
        }
    }
}

void ImagePreloader::preload(const std::vector<std::string>& files) {
    // Paths are found here, on the frame thread: the file search is not made for other threads.
    std::vector<std::pair<std::string, std::string>> jobs;
    TextureCache& cache = TextureCache::get();
    for (const std::string& f : files) {
        if (cache.getTextureForKey(f)) continue;
        std::string path = FileUtils::get().fullPathForFilename(f);
        if (!path.empty()) jobs.emplace_back(f, std::move(path));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previous_ = std::move(wanted_);
        wanted_ = files;
        dropLocked(wanted_, previous_);
        queue_.clear();
        for (auto& job : jobs)
            if (!ready_.count(job.first) && job.first != busy_) queue_.push_back(std::move(job));
        if (!queue_.empty()) startLocked();
    }
    wake_.notify_one();
}

SDL_Surface* ImagePreloader::take(const std::string& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.first == file; });
    if (queued != queue_.end()) {
        queue_.erase(queued);
        return nullptr;
    }
    done_.wait(lock, [&] { return busy_ != file; });
    auto it = ready_.find(file);
    if (it == ready_.end()) return nullptr;
    SDL_Surface* s = it->second;
    ready_.erase(it);
    ++handedOver_;
    return s;
}

void ImagePreloader::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return queue_.empty() && busy_.empty(); });
}

bool ImagePreloader::idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && busy_.empty();
}

std::size_t ImagePreloader::handedOver() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handedOver_;
}

void ImagePreloader::clear() {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
    wanted_.clear();
    previous_.clear();
    done_.wait(lock, [&] { return busy_.empty(); });
    dropLocked({}, {});
}

std::size_t ImagePreloader::readyCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_.size();
}

std::size_t ImagePreloader::readyBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (auto& [file, s] : ready_) n += bytesOf(s);
    return n;
}

void ImagePreloader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        auto [file, path] = std::move(queue_.front());
        queue_.pop_front();
        busy_ = file;
        lock.unlock();
        SDL_Surface* s = decodeImageFile(path, nullptr);
        lock.lock();
        busy_.clear();
        // A failure is left for the frame thread, which decodes the file again and logs why.
        const bool wanted = std::find(wanted_.begin(), wanted_.end(), file) != wanted_.end() ||
                            std::find(previous_.begin(), previous_.end(), file) != previous_.end();
        if (s && wanted && !ready_.count(file)) ready_[file] = s;
        else SDL_FreeSurface(s);
        done_.notify_all();
    }
}

}  // namespace eng
