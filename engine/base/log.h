#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// printf-style log line; goes to stderr and to every sink (tests and the journal listen here).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(bool error, const std::string& line)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
void setLogEcho(bool echoToStderr);

// Collects lines while alive; tests use it to check what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& needle) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace eng
