#include "engine/render/render_texture.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/render/rasteriser.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

// What a canvas copies ahead in one frame: a screen-sized picture and a few props, a few ms.
constexpr std::size_t kCopyBytesPerFrame = 4u << 20;

// Encodes and writes saved pictures off the frame thread, one at a time in the order asked. The
// results wait here until the frame thread takes them, so a reset can drop them (and what their
// callbacks hold) without a callback left behind in the director's queue.
class SaveWorker {
public:
    static SaveWorker& get() {
        static SaveWorker w;
        static bool hooked = [] {
            addResetHook([] { w.dropResults(); });
            return true;
        }();
        (void)hooked;
        return w;
    }
    ~SaveWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // a save being written is finished first
        for (Job& j : queue_) SDL_FreeSurface(j.pixels);
    }

    // `pixels` is a view of `owner`'s pixels, which the job holds until its result is taken (on
    // the frame thread). Returns the save's number, for waitFor.
    std::size_t add(SDL_Surface* pixels, Ptr<Texture> owner, std::string path, bool jpeg,
                    RenderTexture::SaveCallback done) {
        std::size_t number;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back({pixels, std::move(owner), std::move(path), jpeg, std::move(done)});
            number = ++asked_;
            if (!thread_.joinable())
                thread_ = std::thread([this] {
                    run();
                    SDL_TLSCleanup();
                });
        }
        wake_.notify_one();
        return number;
    }

    void finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
    }

    // Waits until save `number` is written (its pixels no longer read).
    void waitFor(std::size_t number) {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [&] { return written_ >= number; });
    }

private:
    struct Job {
        SDL_Surface* pixels;
        Ptr<Texture> owner;  // released on the frame thread only
        std::string path;
        bool jpeg;
        RenderTexture::SaveCallback done;
        bool ok = false;
    };

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, with nothing left to write
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            job.ok = writeImageFile(job.pixels, job.path, job.jpeg);
            SDL_FreeSurface(job.pixels);
            job.pixels = nullptr;
            lock.lock();
            busy_ = false;
            ++written_;
            results_.push_back(std::move(job));
            if (!stop_) Director::get().performInFrameThread(&SaveWorker::deliver);
            idle_.notify_all();
        }
    }

    // On the frame thread: the results so far, in the order they were asked for.
    static void deliver() {
        std::vector<Job> done;
        {
            std::lock_guard<std::mutex> lock(get().mutex_);
            done.swap(get().results_);
        }
        for (Job& j : done) {
            Journal::get().record("file_saved", {{"path", j.path}, {"ok", j.ok}});
            if (j.done) j.done(j.ok, j.path);
        }
    }

    void dropResults() {
        finish();
        std::vector<Job> dropped;
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(results_);
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<Job> results_;
    bool busy_ = false, stop_ = false;
    std::size_t asked_ = 0, written_ = 0;
    std::thread thread_;
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) { return make<RenderTexture>(width, height); }

RenderTexture* RenderTexture::screenSized() {
    const Size v = Director::get().getVisibleSize();
    return create(static_cast<int>(v.width), static_cast<int>(v.height));
}

RenderTexture* RenderTexture::snapshotOfScene() {
    RenderTexture* rt = screenSized();
    if (Scene* s = Director::get().getRunningScene()) rt->render(s);
    return rt;
}

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    if (width_ < 1 || height_ < 1) {
        logError("render texture of %dx%d pixels: made 1x1 instead", width_, height_);
        width_ = std::max(width_, 1), height_ = std::max(height_, 1);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("cannot make a %dx%d render texture: %s", width_, height_, SDL_GetError());
        return;
    }
    SDL_FillRect(s, nullptr, 0);
    auto* tex = new Texture(s, "");
    setTextureResetRect(tex);
    tex->release();  // the sprite holds it now
    raster_ = new Rasteriser(SDL_CreateSoftwareRenderer(tex->getSurface()));
}

// The body runs before ~Sprite drops its reference to the texture, so the renderer is destroyed
// ahead of the surface it draws on.
RenderTexture::~RenderTexture() { delete raster_; }

void RenderTexture::begin() {
    pending_.clear();
    drawing_ = true;
}

void RenderTexture::beginWithClear(Color4B color) {
    clear(color);
    begin();
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    // end() lowers the flag, so a visit after it starts a fresh pass without a begin().
    if (!drawing_) begin();
    pending_.visit(node, Affine::identity());
}

void RenderTexture::end() {
    drawing_ = false;
    if (!raster_ || !getTexture()) return;
    waitForSave();
    pending_.finish();
    Size px{float(width_), float(height_)};
    raster_->draw(pending_, Rasteriser::worldToPixels(px, px), getTexture());
    SDL_RenderFlush(raster_->sdl());
    pending_.clear();
    getTexture()->markChanged();
}

void RenderTexture::render(Node* node) {
    begin();
    visit(node);
    end();
}

void RenderTexture::clear(Color4B color) {
    if (!raster_ || !getTexture()) return;
    waitForSave();
    raster_->clear(color);
    SDL_RenderFlush(raster_->sdl());
    getTexture()->markChanged();
}

void RenderTexture::prepareToDraw(const std::vector<Node*>& nodes) {
    if (!raster_) return;
    DrawContext shown;
    for (Node* n : nodes)
        if (n) shown.visit(n, Affine::identity());
    const bool started = !toCopy_.empty();
    askedAt_ = Director::get().getFrameCount();
    for (const Quad& q : shown.quads)
        if (q.texture && q.texture != getTexture() &&
            std::find(toCopy_.begin(), toCopy_.end(), q.texture) == toCopy_.end())
            toCopy_.emplace_back(q.texture);
    if (!started && !toCopy_.empty())
        Director::get().addPostDrawTask([self = Ptr<RenderTexture>(this)] { self->copySome(); });
}

void RenderTexture::copySome() {
    // The frame that asked (often a screen's set-up) has done enough: copying begins a frame later.
    if (Director::get().getFrameCount() > askedAt_) {
        std::size_t spent = 0, i = 0;
        for (; i < toCopy_.size() && (i == 0 || spent < kCopyBytesPerFrame); ++i) {
            Texture* t = toCopy_[i].get();
            const std::size_t before = t->rendererBytes();
            t->bindingFor(raster_ ? raster_->sdl() : nullptr);
            spent += t->rendererBytes() - before;
        }
        toCopy_.erase(toCopy_.begin(), toCopy_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!toCopy_.empty()) Director::get().addPostDrawTask([self = Ptr<RenderTexture>(this)] { self->copySome(); });
}

Color4B RenderTexture::pixelAt(int x, int y) const {
    SDL_Surface* s = getTexture() ? getTexture()->getSurface() : nullptr;
    if (!s || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Surface rows run from the top: with height_ 100, y = 0 reads row 99. Rows are stepped by
    // pitch, as SDL may pad them beyond width_ * 4 bytes.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + (height_ - 1 - y) * s->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

SDL_Surface* RenderTexture::copyPixels() const {
    SDL_Surface* s = getTexture() ? getTexture()->getSurface() : nullptr;
    return s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
}

void RenderTexture::saveToFile(const std::string& file, Format format, SaveCallback done) {
    std::string path = !file.empty() && file[0] == '/' ? file : FileUtils::get().getWritablePath() + file;
    // What the caller drew is what is saved, whatever is drawn after: the worker reads the canvas's
    // own pixels, and drawing waits until it has (no screen draws into a canvas it has just saved).
    SDL_Surface* own = getTexture() ? getTexture()->getSurface() : nullptr;
    SDL_Surface* view =
        own ? SDL_CreateRGBSurfaceWithFormatFrom(own->pixels, own->w, own->h, 32, own->pitch, SDL_PIXELFORMAT_RGBA32)
            : nullptr;
    if (!view) {
        logError("cannot save %s: the render texture has no pixels", path.c_str());
        Director::get().addPostDrawTask([path, done = std::move(done)] {
            Journal::get().record("file_saved", {{"path", path}, {"ok", false}});
            if (done) done(false, path);
        });
        return;
    }
    lastSave_ = SaveWorker::get().add(view, getTexture(), path, format == Format::JPEG, std::move(done));
}

void RenderTexture::waitForSave() {
    if (lastSave_) SaveWorker::get().waitFor(lastSave_);
    lastSave_ = 0;
}

void RenderTexture::finishSaves() { SaveWorker::get().finish(); }

void RenderTexture::saveToFile(const std::string& file, SaveCallback done) {
    std::string lower = file;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the lowered copy is tested: "Shot.JPG" is written as JPEG under its own spelling, and
    // any other ending gives PNG.
    bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    saveToFile(file, jpeg ? Format::JPEG : Format::PNG, std::move(done));
}

}  // namespace eng
