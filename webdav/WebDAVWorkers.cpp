/*
 * Runs queued works on detached threads that are kept for reuse, and counts unfinished works by
 * owner so that a caller can wait for them. One mutex covers the queue, the idle count and the
 * owner counts; it is released while a work runs, so works may start others.
 */
#include "webdav/WebDAVWorkers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace tsr {

namespace {

class WebDAVWorkerPool {
public:
    static WebDAVWorkerPool& shared() {
        static auto* pool = new WebDAVWorkerPool;  // never destroyed: its threads may outlive main
        return *pool;
    }

    void run(std::function<void()> work, const void* owner) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_works.push_back({std::move(work), owner});
        // Counted before any thread can take the work, so a wait begun after this returns cannot
        // miss it.
        ++m_inFlight[owner];
        // Every waiting work has an idle thread of its own, or a new one.
        if (m_works.size() > m_idle) std::thread([this] { serve(); }).detach();
        else m_wake.notify_one();
    }

private:
    void serve() {
        std::unique_lock<std::mutex> hold(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(hold, [this] { return !m_works.empty(); });
            --m_idle;
            Work work = std::move(m_works.front());
            m_works.pop_front();
            hold.unlock();
            work.run();
            // Captures are destroyed outside the lock, as their destructors may start work, and
            // before the count falls, so a successful wait means they are gone.
            work.run = nullptr;
            hold.lock();
            if (--m_inFlight[work.owner] == 0) m_inFlight.erase(work.owner);
            // Waiters may be waiting for different owners, so all of them look again.
            m_settled.notify_all();
        }
    }

public:
    bool waitFor(const void* owner, double seconds) {
        std::unique_lock<std::mutex> hold(m_mutex);
        return m_settled.wait_for(hold, std::chrono::duration<double>(seconds),
                                  [&] { return m_inFlight.find(owner) == m_inFlight.end(); });
    }

private:
    struct Work {
        std::function<void()> run;
        const void* owner;
    };

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::deque<Work> m_works;
    std::map<const void*, size_t> m_inFlight;  // works waiting or running, by owner
    size_t m_idle = 0;
};

}  // namespace

void StartWebDAVWork(std::function<void()> work, const void* owner) {
    if (work) WebDAVWorkerPool::shared().run(std::move(work), owner);
}

bool WaitForWebDAVWork(const void* owner, double seconds) { return WebDAVWorkerPool::shared().waitFor(owner, seconds); }

}  // namespace tsr
