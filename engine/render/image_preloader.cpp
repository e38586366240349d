#include "engine/render/image_preloader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/reset.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// The formats the game's own pictures come in; every other one is refused unread, so no decoder
// meets a file whose size it alone would find out (an SVG, BMP or PPM of any size).
enum class ImageFormat { Unknown, Png, Jpeg };

ImageFormat formatOf(const std::string& bytes) {
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return ImageFormat::Png;
    if (bytes.compare(0, 3, "\xff\xd8\xff") == 0) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

long be16(const std::string& b, std::size_t at) {
    return long(static_cast<unsigned char>(b[at])) << 8 | static_cast<unsigned char>(b[at + 1]);
}

// The size the header gives, read as the decoder will read it; false when there is none before
// the pixels (the decoder would then refuse the file too).
bool headerSize(const std::string& b, ImageFormat format, long& w, long& h) {
    if (format == ImageFormat::Png) {
        // IHDR is always the first chunk.
        if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return false;
        w = be16(b, 16) << 16 | be16(b, 18);
        h = be16(b, 20) << 16 | be16(b, 22);
        return true;
    }
    // JPEG: walk the markers to the first frame header as the decoder does. Bytes between segments
    // are skipped, a marker may be preceded by any number of 0xFF fill bytes, and the markers
    // without a length (RSTn, TEM) have no segment to skip.
    std::size_t at = 2;
    for (;;) {
        while (at < b.size() && static_cast<unsigned char>(b[at]) != 0xff) ++at;
        while (at < b.size() && static_cast<unsigned char>(b[at]) == 0xff) ++at;
        if (at >= b.size()) return false;
        const unsigned char m = static_cast<unsigned char>(b[at++]);
        if (m == 0x00 || m == 0x01 || (m >= 0xd0 && m <= 0xd8)) continue;  // stuffed byte, TEM, RSTn, SOI
        if (m == 0xd9 || m == 0xda) return false;                          // the end, or pixels, before a frame
        if (at + 2 > b.size()) return false;
        if (m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc) {
            if (at + 7 > b.size()) return false;
            h = be16(b, at + 3), w = be16(b, at + 5);
            return true;
        }
        at += static_cast<std::size_t>(be16(b, at));
    }
}

// Past this the software rasteriser has crashed drawing it full screen, and decoding costs more
// memory than a phone gives a game.
bool tooLarge(long w, long h) { return w > Texture::kMaxSide || h > Texture::kMaxSide || w * h > Texture::kMaxPixels; }

std::string tooLargeReason(long w, long h) {
    return "too large: " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
           std::to_string(Texture::kMaxSide) + "x" + std::to_string(Texture::kMaxSide) + " and " +
           std::to_string(Texture::kMaxPixels) + " pixels)";
}

// The pitch is the length of a row in memory, including padding.
std::size_t bytesOf(const SDL_Surface* s) { return s ? std::size_t(s->pitch) * std::size_t(s->h) : 0; }

}  // namespace

SDL_Surface* decodeImageFile(const std::string& path, std::string* why) {
    auto fail = [why](std::string reason) -> SDL_Surface* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    std::string bytes;
    std::string unread;
    if (!readRegularFile(path, Texture::kMaxFileBytes, bytes, &unread)) return fail(unread);
    const ImageFormat format = formatOf(bytes);
    if (format == ImageFormat::Unknown) return fail("not a PNG or JPEG picture");
    long w = 0, h = 0;
    if (!headerSize(bytes, format, w, h)) return fail("no picture size in its header");
    if (tooLarge(w, h)) return fail(tooLargeReason(w, h));
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = in ? IMG_LoadTyped_RW(in, 1, format == ImageFormat::Png ? "PNG" : "JPG") : nullptr;
    if (!s) return fail(IMG_GetError());
    if (tooLarge(s->w, s->h)) {
        SDL_FreeSurface(s);
        return fail(tooLargeReason(s->w, s->h));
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

// A decode under way is finished before the join returns. After that no worker can touch ready_,
// so the surfaces are freed without the lock.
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

// The caller holds mutex_. The thread starts with the first queued job and then serves all later
// ones.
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
        // A cached picture that nothing holds goes at the switch's purge, before the screen wants it.
        if (const Texture* held = cache.getTextureForKey(f); held && held->referenceCount() > 1) continue;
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
        // Not begun yet, so the caller decodes it; removing the job spares the worker the same
        // work.
        queue_.erase(queued);
        return nullptr;
    }
    // Waits only for this file, not for another one being decoded. The worker clears busy_ and
    // stores the result under one hold of the lock, so the lookup below sees the outcome.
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
    // The lists are emptied before this wait, so a decode still running finds its file unwanted
    // and frees the surface. Waiting releases the mutex, which the worker needs to finish.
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
        // Checked before the queue is touched, so stopping does not start another decode.
        if (stop_) return;
        auto [file, path] = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same hold of the lock as the pop, so finish cannot see an empty queue and
        // an idle worker while this job is pending.
        busy_ = file;
        // Decoding without the lock keeps preload and take from being held up. The lists may
        // change meanwhile, so whether the file is wanted is judged after locking again.
        lock.unlock();
        SDL_Surface* s = decodeImageFile(path, nullptr);
        lock.lock();
        busy_.clear();
        // A failure is left for the frame thread, which decodes the file again and logs why.
        const bool wanted = std::find(wanted_.begin(), wanted_.end(), file) != wanted_.end() ||
                            std::find(previous_.begin(), previous_.end(), file) != previous_.end();
        // A file listed twice may be decoded twice; if the first surface is still waiting, the
        // second is freed. SDL_FreeSurface accepts the null of a failed decode.
        if (s && wanted && !ready_.count(file)) ready_[file] = s;
        else SDL_FreeSurface(s);
        // Sent after failures too, or a caller waiting in take would not wake.
        done_.notify_all();
    }
}

}  // namespace eng
