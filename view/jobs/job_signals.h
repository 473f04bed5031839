#pragma once
// JobSignals: what a BackgroundJob tells the thread that made it, in that
// thread's event loop. A QObject of its own because a class template cannot
// declare signals.

#include <QObject>

namespace tarvelle {

class JobSignals : public QObject {
    Q_OBJECT

public:
    // From a worker: queues noticed for the job's thread. Invoked by name,
    // so that the queued call carries no data of ours across threads: all
    // of it passes through the job's locks, where ThreadSanitizer sees it.
    void Notify();

signals:
    // The latest run's result waits to be taken.
    void ready();
    // The latest run reported progress (BackgroundJob::LatestProgress).
    void progressed();
    // A run ended or reported: for the job itself, which then looks.
    void noticed();
};

}  // namespace tarvelle
