/*
 * Hands out line blocks in file order through a ring of ready slots, which both the second thread
 * (RunAhead) and the caller of Next fill by calling MakeBlock. MakeBlock claims a block number and
 * reads under readMutex_, parses with no lock held, then publishes the block into its slot under
 * mutex_. inFlight_ caps the blocks held at MostAhead, and each call to Next returns the
 * previously handed-out block to spare_. A block that cannot be allocated sets failedBlock_, which
 * stops further making and makes Next throw once it reaches that number.
 */
#include "formats/lines/line_block_queue.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "core/text/line_reader.h"

namespace tarvelle {

LineBlockQueue::LineBlockQueue(LineReader& lines, double scale, bool ahead) : lines_(lines), scale_(scale)
{
    // Reserved before any block exists, one spare per ready slot.
    spare_.reserve(ready_.size() + 1);
    if (!ahead)
        return;
    try {
        ahead_ = std::thread([this] { RunAhead(); });
    } catch (const std::system_error&) {
        // No second thread: the caller makes every block, as for a small file.
    }
}

LineBlockQueue::~LineBlockQueue()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (ahead_.joinable())
        ahead_.join();
}

void LineBlockQueue::RunAhead()
{
    std::unique_lock lock(mutex_);
    while (true) {
        // Wakes on stop, on a known block count, or when fewer than MostAhead blocks are in
        // flight; a failure is checked just after.
        changed_.wait(lock, [this] { return stop_ || blockCount_ != NotKnown || inFlight_ < MostAhead; });
        if (stop_ || blockCount_ != NotKnown || failedBlock_ != NotKnown)
            return;
        // Counted before MakeBlock drops the lock, so Next sees this block as on its way and does
        // not start one too many.
        ++inFlight_;
        MakeBlock(lock);
    }
}

void LineBlockQueue::MakeBlock(std::unique_lock<std::mutex>& lock)
{
    std::unique_ptr<LineBlock> block;
    if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    // Without the lock, Next can hand out and take back blocks meanwhile; readMutex_ alone keeps
    // the reads in file order.
    lock.unlock();
    std::size_t number = NotKnown;
    bool metEnd = false;
    bool failed = false;
    try {
        if (!block)
            block = std::make_unique<LineBlock>();
        {
            std::lock_guard read(readMutex_);
            // Once a block has met the end, later makers claim no number and their block goes back
            // to spare_.
            if (!readerAtEnd_) {
                number = nextToRead_++;
                ReadLineBlock(lines_, LinesPerBlock, *block);
                metEnd = readerAtEnd_ = block->reachedEnd;
            }
        }
        if (number != NotKnown)
            ParseLineBlock(*block, scale_);
    } catch (const std::bad_alloc&) {
        // A block that got its number but cannot be made ends the reading
        // there; before that, nothing was claimed.
        failed = number != NotKnown;
        if (failed) {
            std::lock_guard read(readMutex_);
            readerAtEnd_ = true;
        }
    }
    lock.lock();
    if (number == NotKnown || failed) {
        --inFlight_;
        if (block)
            spare_.push_back(std::move(block));
        if (failed)
            failedBlock_ = std::min(failedBlock_, number);
    } else {
        // Example: with MostAhead 4 there are five slots, so block 7 lands in slot 2.
        ready_[number % ready_.size()] = std::move(block);
        if (metEnd)
            blockCount_ = number + 1;
    }
    changed_.notify_all();
}

const LineBlock* LineBlockQueue::Next()
{
    std::unique_lock lock(mutex_);
    if (handedOut_) {
        spare_.push_back(std::move(handedOut_));
        --inFlight_;
        changed_.notify_all();
    }
    while (true) {
        std::unique_ptr<LineBlock>& slot = ready_[nextToHand_ % ready_.size()];
        if (slot) {
            handedOut_ = std::move(slot);
            ++nextToHand_;
            return handedOut_.get();
        }
        // Reached only when the failed block is next, so every block before it is handed out
        // first.
        if (failedBlock_ == nextToHand_)
            throw std::bad_alloc();
        if (nextToHand_ == blockCount_)
            return nullptr;
        // Make a block rather than wait, unless enough are on their way.
        if (blockCount_ == NotKnown && failedBlock_ == NotKnown && inFlight_ < MostAhead) {
            ++inFlight_;
            MakeBlock(lock);
            continue;
        }
        // Woken when MakeBlock publishes a block or a handed-out block comes back.
        changed_.wait(lock);
    }
}

}  // namespace tarvelle
