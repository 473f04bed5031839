/*
 * Queues the job's noticed signal from worker threads.
 */
#include "view/jobs/job_signals.h"

namespace tarvelle {

void JobSignals::Notify() { QMetaObject::invokeMethod(this, "noticed", Qt::QueuedConnection); }

}  // namespace tarvelle
