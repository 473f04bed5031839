#pragma once
// The files the models of a run of pictures read (the models, their
// libraries and textures, as the file system knows them, so that a link or
// another spelling is the same file), which no picture may replace unless
// the user allows it: the guard of the exports, kept across a whole run.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/export/export_guard.h"

namespace tarvelle {

class RunInputs {
public:
    // Notes files read (or about to be); those that do not exist are left out.
    void Add(const std::vector<std::string>& paths);
    void Add(const std::string& path);
    // Writing picture would replace a file noted: the conflict, which names
    // it; none otherwise.
    ExportConflict Check(const std::string& picture) const;

private:
    std::map<std::pair<dev_t, ino_t>, std::string> read_;  // each file, by the first path it was met under
};

}  // namespace tarvelle
