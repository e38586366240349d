#pragma once
// Every file the game writes goes through here, so a write never destroys what is not ours: a
// device, a FIFO, a directory or a link standing where the file should be is refused with a
// logged error, and nothing is written through a link planted beside it. Whole files go to a temp
// file made exclusively in the target's directory, then fsync and rename, so a reader (or a power
// cut) sees the old file or the new one, never half of one.
#include <cstdio>
#include <functional>
#include <string>

namespace eng {

// Why `path` cannot be written ("" when it can): something that is not a regular file is there.
std::string unwritableTarget(const std::string& path);

// Writes a whole file: `fill` writes the contents to the temp file's descriptor and says whether
// it succeeded. Missing directories are created. `what` names the file in errors ("settings").
bool writeFileSafely(const std::string& path, const std::function<bool(int fd)>& fill, const char* what);
bool writeFileSafely(const std::string& path, const std::string& bytes, const char* what);

// Removes what interrupted writes left in `dir`: regular files named "<name>.tmp.<pid>.<n>" whose
// process is gone. Nothing else is touched, and a live process's file (another copy of the game
// writing now) stays. Returns how many went.
int removeStaleTempFiles(const std::string& dir);

// A file to stream into from its start (the journal), under the same refusals; null on failure.
std::FILE* openForStreaming(const std::string& path, const char* what);

}  // namespace eng
