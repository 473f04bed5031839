#pragma once
// LineBlockQueue: reads a model file's lines in blocks and parses each block
// on a second thread ahead of the reader, handing the blocks over in file
// order. While the next block is not ready the calling thread makes one
// itself rather than wait, so both cores stay busy whichever side is slower.
// Reading the lines stays in file order under a lock; only the parsing of
// different blocks runs at once, and it depends on nothing but the block.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "formats/lines/line_block.h"

namespace tarvelle {

class LineReader;

class LineBlockQueue {
public:
    // Lines in a block: a few milliseconds of parsing, so that the second
    // thread stops soon after the reader does.
    static constexpr std::size_t LinesPerBlock = 16384;

    // lines must outlive the queue and not be touched by anyone else until
    // the queue is destroyed. With ahead false no thread is started: every
    // block is made when it is asked for.
    LineBlockQueue(LineReader& lines, double scale, bool ahead);
    LineBlockQueue(const LineBlockQueue&) = delete;
    LineBlockQueue& operator=(const LineBlockQueue&) = delete;
    // Stops the second thread and waits for it.
    ~LineBlockQueue();

    // The next block in file order, valid until the next call; null after
    // the last. Throws std::bad_alloc when that block could not be made.
    const LineBlock* Next();

private:
    // Blocks made but not yet handed back: bounds the memory held ahead.
    static constexpr std::size_t MostAhead = 4;
    static constexpr std::size_t NotKnown = static_cast<std::size_t>(-1);

    void RunAhead();
    // Reads and parses one block, or nothing when the lines have ended;
    // called with one block counted in flight, which it publishes or uncounts.
    void MakeBlock(std::unique_lock<std::mutex>& lock);

    LineReader& lines_;
    const double scale_;

    std::mutex readMutex_;  // lines_, nextToRead_, readerAtEnd_: blocks are read in order
    std::size_t nextToRead_ = 0;
    bool readerAtEnd_ = false;

    std::mutex mutex_;  // everything below
    std::condition_variable changed_;
    std::size_t blockCount_ = NotKnown;  // known once the block that met the end is made
    std::size_t nextToHand_ = 0;
    std::size_t inFlight_ = 0;  // claimed, being made, ready, or handed out
    std::size_t failedBlock_ = NotKnown;
    bool stop_ = false;
    // A block in flight is numbered from nextToHand_ - 1 on, so a slot per
    // block in flight never holds two.
    std::array<std::unique_ptr<LineBlock>, MostAhead + 1> ready_;
    std::vector<std::unique_ptr<LineBlock>> spare_;  // room for every slot, reserved
    std::unique_ptr<LineBlock> handedOut_;
    std::thread ahead_;
};

}  // namespace tarvelle
