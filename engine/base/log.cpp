/*
 * Formats printf-style messages, prints them to stderr and passes them to the registered sinks.
 * One mutex guards the sink map, the id counter and the echo flag; LogCapture is a sink that lives
 * as long as its object.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace eng {
namespace {
std::mutex g_mutex;
std::map<int, LogSink> g_sinks;
int g_nextId = 1;
bool g_echo = true;

void emit(bool error, const char* fmt, va_list ap) {
    // Longer messages are cut to 1023 characters.
    char buf[1024];
    vsnprintf(buf, sizeof buf, fmt, ap);
    std::string line(buf);
    std::map<int, LogSink> sinks;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Errors are printed even with echo off.
        if (g_echo || error) std::fprintf(stderr, "%s%s\n", error ? "error: " : "", buf);
        // Sinks run from a copy with the mutex free, so one may log, or add and remove sinks,
        // without deadlock.
        sinks = g_sinks;
    }
    for (auto& [id, sink] : sinks) sink(error, line);
}
}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(false, fmt, ap);
    va_end(ap);
}

void logError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(true, fmt, ap);
    va_end(ap);
}

int addLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    int id = g_nextId++;
    g_sinks[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sinks.erase(id);
}

void setLogEcho(bool echo) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_echo = echo;
}

LogCapture::LogCapture() {
    id_ = addLogSink([this](bool, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { removeLogSink(id_); }

bool LogCapture::contains(const std::string& needle) const {
    for (auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace eng
