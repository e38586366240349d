#include "engine/base/ref.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<long> g_live{0};
std::vector<Ref*>& pool() {
    static std::vector<Ref*> p;
    return p;
}
}  // namespace

Ref::Ref() { ++g_live; }
Ref::~Ref() { --g_live; }

void Ref::release() {
    if (--refs_ == 0) delete this;
}

void Ref::autorelease() { AutoreleasePool::add(this); }

long Ref::liveObjects() { return g_live.load(); }

void AutoreleasePool::add(Ref* r) { pool().push_back(r); }

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors make new pooled objects; loop until empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
}

std::size_t AutoreleasePool::size() { return pool().size(); }

}  // namespace eng
