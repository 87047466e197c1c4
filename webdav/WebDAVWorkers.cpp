#include "webdav/WebDAVWorkers.h"

#include <condition_variable>
#include <deque>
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

    void run(std::function<void()> work) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_works.push_back(std::move(work));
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
            std::function<void()> work = std::move(m_works.front());
            m_works.pop_front();
            hold.unlock();
            work();
            work = nullptr;
            hold.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_works;
    size_t m_idle = 0;
};

}  // namespace

void StartWebDAVWork(std::function<void()> work) {
    if (work) WebDAVWorkerPool::shared().run(std::move(work));
}

}  // namespace tsr
