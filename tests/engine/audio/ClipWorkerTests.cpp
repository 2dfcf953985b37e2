#include "engine/audio/ClipWorker.h"
#include "tests/engine/audio/SynthGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using audiotest::SynthGate;
using engine::ClipJob;
using engine::ClipWorker;

namespace {

/// Jobs that write down the order they ran in; the first of them can be held at a gate.
struct Jobs {
    std::mutex mutex;
    std::vector<int> ran;
    SynthGate gate;

    // The job keeps a raw pointer to this object, which must therefore outlive any run. The tests
    // declare Jobs before the worker, so it is destroyed after it.
    std::shared_ptr<ClipJob> Make(int id, bool gated = false) {
        return std::make_shared<ClipJob>(
            [this, id, gated] {
                // Passed before the mutex is taken; a job held here with the lock would block Ran
                // and the other jobs.
                if (gated) gate.Pass();
                std::lock_guard lock(mutex);
                ran.push_back(id);
                return std::vector<std::int16_t>(4, static_cast<std::int16_t>(id));
            },
            22050, 1, std::nullopt);
    }
    std::vector<int> Ran() {
        std::lock_guard lock(mutex);
        return ran;
    }
};

/// Polls until the job is done, for at most the gate's patience.
bool Done(const ClipJob& job) {
    auto until = std::chrono::steady_clock::now() + SynthGate::k_Patience;
    while (!job.done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked once more, so that a job finishing right at the deadline still counts.
    return job.done();
}

TEST(ClipWorker, RunsJobsInTheirOrderAndAWantedOneGoesFirst) {
    Jobs jobs;
    ClipWorker worker;
    auto held = jobs.Make(0, true);
    auto a = jobs.Make(1), b = jobs.Make(2), c = jobs.Make(3);
    for (const auto& job : {held, a, b, c})
        ASSERT_TRUE(worker.Queue(job));
    // Until the worker has taken the held job, it would still count as queued and Hurry could move
    // it.
    ASSERT_TRUE(jobs.gate.WaitStarted(1));
    EXPECT_EQ(worker.queued(), 3u);
    // Moves c ahead of a and b, which keep their own order: the ids run 0, 3, 1, 2.
    worker.Hurry(c);
    worker.Hurry(held); // in hand already: nothing to move
    jobs.gate.Open();
    ASSERT_TRUE(Done(*a) && Done(*b) && Done(*c));
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(c->TakeSamples(), std::vector<std::int16_t>(4, 3));
}

TEST(ClipWorker, AJobWhoseOwnersLetGoIsSkipped) {
    Jobs jobs;
    ClipWorker worker;
    auto held = jobs.Make(0, true);
    auto kept = jobs.Make(2);
    worker.Queue(held);
    // The temporary is its only owner and is gone after this statement, while the worker still has
    // the held job ahead of it.
    worker.Queue(jobs.Make(1)); // nobody keeps it
    worker.Queue(kept);
    jobs.gate.Open();
    // Jobs run in order, so once this one is done, job 1 has been passed over.
    ASSERT_TRUE(Done(*kept));
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{0, 2}));
}

TEST(ClipWorker, StoppingFinishesTheJobInHandAndLeavesTheRestToWhoeverNeedsThem) {
    Jobs jobs;
    auto worker = std::make_unique<ClipWorker>();
    auto held = jobs.Make(0, true);
    auto left = jobs.Make(1);
    worker->Queue(held);
    worker->Queue(left);
    ASSERT_TRUE(jobs.gate.WaitStarted(1));
    // Stop waits for the job in hand; it empties the queue first, which is the moment to let that job go.
    std::thread stopper([&] { worker->Stop(); });
    for (int i = 0; i < 10000 && worker->queued() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(worker->queued(), 0u);
    jobs.gate.Open();
    stopper.join();
    EXPECT_TRUE(held->done());
    EXPECT_FALSE(left->done()) << "a stopped worker starts nothing new";
    EXPECT_FALSE(worker->Queue(jobs.Make(2))) << "nor takes new jobs";
    // With the worker gone, only the calling thread can make the samples below.
    worker.reset();
    // The clip that still needs its samples makes them itself.
    EXPECT_EQ(left->TakeSamples(), std::vector<std::int16_t>(4, 1));
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{0, 1}));
}

TEST(ClipWorker, AWorkerThatNeverGotAJobStopsAtOnce) {
    ClipWorker worker;
    worker.Stop();
    worker.Stop();
    EXPECT_EQ(worker.queued(), 0u);
}

TEST(ClipJob, RunsOnceWhoeverAsksAndAWaiterWaitsForTheRunner) {
    Jobs jobs;
    auto job = jobs.Make(7, true);
    std::thread runner([&] { EXPECT_TRUE(job->TryRun()); });
    ASSERT_TRUE(jobs.gate.WaitStarted(1));
    EXPECT_FALSE(job->done());
    EXPECT_FALSE(job->TryRun()) << "already running";
    // The main thread is about to block in TakeSamples, so another one has to open the gate. The
    // delay makes it likely that the wait has begun by then.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        jobs.gate.Open();
    });
    EXPECT_EQ(job->TakeSamples(), std::vector<std::int16_t>(4, 7)) << "waits for the runner";
    runner.join();
    opener.join();
    EXPECT_TRUE(job->done());
    EXPECT_FALSE(job->TryRun());
    EXPECT_TRUE(job->TakeSamples().empty()) << "taken once";
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{7}));
}

} // namespace

// Where the platform has no threads, the jobs wait for the owner's frame slices.
TEST(ClipWorkerWithoutThread, RunsQueuedJobsOnlyWhenAskedFrontFirstWithinItsBudget) {
    Jobs jobs;
    ClipWorker worker(false);
    EXPECT_FALSE(worker.background());
    auto a = jobs.Make(1), b = jobs.Make(2), c = jobs.Make(3);
    for (const auto& job : {a, b, c})
        ASSERT_TRUE(worker.Queue(job));
    EXPECT_TRUE(jobs.Ran().empty());
    EXPECT_EQ(worker.queued(), 3u);
    worker.Hurry(c);
    // No time at all still makes one clip, so a frame slice always moves the queue on.
    EXPECT_EQ(worker.RunQueued(0.0), 1);
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{3}));
    EXPECT_TRUE(c->done());
    EXPECT_FALSE(a->done());
    EXPECT_EQ(worker.RunQueued(60.0), 2);
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(worker.queued(), 0u);
    EXPECT_EQ(worker.RunQueued(60.0), 0);
}

TEST(ClipWorkerWithoutThread, SkipsAJobWhoseClipIsGoneOrThatWasMadeElsewhereAndRunsNothingOnceStopped) {
    Jobs jobs;
    ClipWorker worker(false);
    auto gone = jobs.Make(1), madeByCaller = jobs.Make(2), kept = jobs.Make(3), late = jobs.Make(4);
    for (const auto& job : {gone, madeByCaller, kept})
        ASSERT_TRUE(worker.Queue(job));
    gone.reset();
    madeByCaller->Wait(); // a clip wanted before its slice came makes its samples at once
    EXPECT_EQ(worker.RunQueued(60.0), 1);
    EXPECT_EQ(jobs.Ran(), (std::vector<int>{2, 3}));
    ASSERT_TRUE(worker.Queue(late));
    worker.Stop();
    EXPECT_FALSE(worker.Queue(jobs.Make(5)));
    EXPECT_EQ(worker.RunQueued(60.0), 0);
    EXPECT_FALSE(late->done());
}

TEST(ClipWorkerWithThread, LeavesItsJobsToTheThread) {
    Jobs jobs;
    ClipWorker worker(true);
    EXPECT_TRUE(worker.background());
    auto held = jobs.Make(0, true);
    ASSERT_TRUE(worker.Queue(held));
    ASSERT_TRUE(jobs.gate.WaitStarted(1));
    EXPECT_EQ(worker.RunQueued(60.0), 0);
    jobs.gate.Open();
    EXPECT_TRUE(Done(*held));
}
