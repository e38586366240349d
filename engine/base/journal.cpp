/*
 * Turns events into single lines of JSON and sends them to an open file, to a list in memory, or
 * to both. Recording joins the director's frame count and time with the caller's fields, then
 * hands the finished line to the private write, which works under the mutex guarding the file
 * pointer, the capture flag and the captured lines. While a file is open, a log sink feeds log
 * lines back through the same path, so opening and closing handle the sink together with the file.
 */
#include "engine/base/journal.h"

#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/base/safe_write.h"
#include "engine/director/director.h"

namespace eng {

void Json::writeString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void Json::write(std::string& out) const {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) out += "null";
            else if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, int64_t>) out += std::to_string(v);
            else if constexpr (std::is_same_v<T, double>) {
                // JSON has no notation for infinity or NaN, so they become null and the line stays
                // parseable.
                if (!std::isfinite(v)) {
                    out += "null";
                } else {
                    char buf[32];
                    // Six significant digits: 0.1f widened to double prints as 0.1, and 1234567.0
                    // as 1.23457e+06.
                    std::snprintf(buf, sizeof buf, "%.6g", v);
                    out += buf;
                }
            } else if constexpr (std::is_same_v<T, std::string>) writeString(out, v);
            else out += v.text;
        },
        v_);
}

Journal& Journal::get() {
    static Journal* j = [] {
        auto* journal = new Journal;
        // Tests start clean; a runner's open file is never reset.
        addResetHook([journal] {
            std::lock_guard<std::mutex> lock(journal->mutex_);
            journal->captured_.clear();
            journal->capture_ = false;
        });
        return journal;
    }();
    return *j;
}

bool Journal::isActive() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return file_ || capture_;
}

void Journal::record(const std::string& kind, std::initializer_list<Field> fields) {
    record(kind, std::vector<Field>(fields));
}

void Journal::record(const std::string& kind, const std::vector<Field>& fields) {
    // The check lets go of the mutex before the line is built; write locks it again, and
    // std::mutex is not recursive, so holding it across both would deadlock.
    if (!isActive()) return;
    const Director& d = Director::get();
    std::string line = "{\"frame\":" + std::to_string(d.getFrameCount()) + ",\"time\":";
    Json(d.getTotalTime()).write(line);
    line += ",\"event\":";
    Json::writeString(line, kind);
    for (const auto& [key, value] : fields) {
        line += ',';
        Json::writeString(line, key);
        line += ':';
        value.write(line);
    }
    line += '}';
    write(line);
}

void Journal::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
    }
    if (capture_) captured_.push_back(line);
}

bool Journal::openFile(const std::string& path) {
    close();
    std::FILE* f = openForStreaming(path, "journal");
    if (!f) return false;
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);  // a busy frame's lines in one write
    {
        std::lock_guard<std::mutex> lock(mutex_);
        file_ = f;
    }
    // Added once file_ is set, so log lines that follow have somewhere to go.
    logSink_ = addLogSink([this](bool error, const std::string& text) {
        record("log", {{"level", error ? "error" : "info"}, {"text", text}});
    });
    return true;
}

void Journal::close() {
    // Sink ids start at 1, so 0 means none. The sink goes before the file, outside the journal's
    // mutex.
    if (logSink_) removeLogSink(logSink_), logSink_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fclose(file_), file_ = nullptr;
}

void Journal::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fflush(file_);
}

void Journal::setCapture(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    capture_ = on;
}

std::vector<std::string> Journal::capturedLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return captured_;
}

}  // namespace eng
