#pragma once
// The record of a run: one JSON object a line, each with the frame number and game time, for
// scripted runs to be checked afterwards. Any part of the engine or the game adds events:
//   Journal::get().record("effect", {{"file", name}, {"loop", false}});
// Recording costs nothing while no journal is open and nothing captures.
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// A field value: text, number, bool, null, or JSON already written (`Json::raw`).
class Json {
public:
    Json() : v_(nullptr) {}
    Json(std::nullptr_t) : v_(nullptr) {}
    Json(bool b) : v_(b) {}
    Json(int i) : v_(static_cast<int64_t>(i)) {}
    Json(long i) : v_(static_cast<int64_t>(i)) {}
    Json(long long i) : v_(static_cast<int64_t>(i)) {}
    Json(unsigned i) : v_(static_cast<int64_t>(i)) {}
    Json(float f) : v_(static_cast<double>(f)) {}
    Json(double d) : v_(d) {}
    Json(const char* s) : v_(std::string(s ? s : "")) {}
    Json(std::string s) : v_(std::move(s)) {}
    static Json raw(std::string json) {
        Json j;
        j.v_ = Raw{std::move(json)};
        return j;
    }
    void write(std::string& out) const;
    static void writeString(std::string& out, const std::string& s);

private:
    struct Raw {
        std::string text;
    };
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, Raw> v_;
};

class Journal {
public:
    using Field = std::pair<std::string, Json>;
    static Journal& get();

    void record(const std::string& kind, std::initializer_list<Field> fields = {});
    void record(const std::string& kind, const std::vector<Field>& fields);

    // Appends to a file from now on (truncating it); log lines are recorded too. False when the
    // file cannot be opened (logged).
    bool openFile(const std::string& path);
    void close();
    // Lines reach the file at the end of every frame (the director calls this) and when the
    // journal closes or the process exits, not one write each.
    void flush();
    // Keeps every line in memory as well (tests).
    void setCapture(bool on);
    std::vector<std::string> capturedLines() const;
    bool isActive() const;

private:
    Journal() = default;
    void write(const std::string& line);

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool capture_ = false;
    std::vector<std::string> captured_;
    int logSink_ = 0;
};

}  // namespace eng
