#pragma once
// SIGINT and SIGTERM during a command that writes records, pictures or
// exports. Outside a write the process ends at once with 128 + the signal
// (130, 143): no new model starts, and a load under way leaves nothing
// behind. A signal that comes while a record or a file is being written lets
// that write end whole (the record flushed, the file renamed into place)
// and the process ends right after it, so no output is ever cut in two. A
// second signal ends the process at once whatever it is doing. A write past
// a file size limit fails as one to a full disk does.

namespace tarvelle {

// Installs the handlers (and ignores SIGXFSZ); once, before the first write.
void CatchInterruptions();

// Held while one record or one file is written. Made after a signal came,
// it ends the process instead of letting the write begin.
class WholeWrite {
public:
    WholeWrite();
    ~WholeWrite();
    WholeWrite(const WholeWrite&) = delete;
    WholeWrite& operator=(const WholeWrite&) = delete;
};

}  // namespace tarvelle
