// The worker of full speed: it grows the assembly in batches under growthMutex, and the
// window's thread holds the same lock (HoldGrowth) whenever it reads the simulator meanwhile.

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;

std::unique_lock<std::mutex> VantrelAssemblyFrame::HoldGrowth() {
    if (!worker.joinable()) return std::unique_lock<std::mutex>();
    ++waiting;
    std::unique_lock<std::mutex> hold(growthMutex);
    --waiting;
    return hold;
}

SiteBox VantrelAssemblyFrame::GrowingBox() {
    const std::unique_lock<std::mutex> hold = HoldGrowth();
    return ShownBox();
}

void VantrelAssemblyFrame::StartWorker() {
    StopWorker();
    stopWorker = false;
    workerDone = false;
    workerBroken = false;
    worker = std::thread([this]() { GrowOnWorker(); });
}

void VantrelAssemblyFrame::StopWorker() {
    if (!worker.joinable()) return;
    stopWorker = true;
    worker.join();
}

void VantrelAssemblyFrame::GrowOnWorker() {
    for (;;) {
        {
            const std::lock_guard<std::mutex> hold(growthMutex);
            if (stopWorker) break;
            // Growing again to a number of attachments (Step Back), the last batch is cut to it.
            const long long batch =
                growUntil >= 0 ? std::min(kWorkerBatch, growUntil - ShownProgress()) : kWorkerBatch;
            if (batch <= 0) break;
            const auto begin = std::chrono::steady_clock::now();
            try {
                RunShown(batch);
            } catch (const std::bad_alloc&) {
                workerBroken = true;
            }
            growthSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            if (workerBroken || ShownFinished()) break;
        }
        // The window's thread gets its turn as soon as it asks for one.
        while (waiting > 0 && !stopWorker) std::this_thread::yield();
    }
    workerDone = true;
}

void VantrelAssemblyFrame::DrawGrowth() {
    const bool done = workerDone;
    {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        if (followGrowth) FitView(canvas->View(), ShownBox());
    }
    canvas->ViewChanged();
    canvas->Update();
    UpdateStatus();
    if (!done) return;
    StopWorker();
    if (workerBroken) {
        growUntil = -1;
        Broken();
        UpdateControls();
    } else if (growUntil >= 0 && ShownProgress() >= growUntil) {
        // Grown again to the attachment Step Back asked for: paused there.
        growUntil = -1;
        Pause();
    } else if (ShownFinished()) {
        StopRun();
    }
}
