/*
 * Runs queued jobs on worker threads that share one queue, where spawn adds at the back and
 * worker_loop takes from the front under m_mutex.
 */
#include "platform/task_pool.h"

#include <cstdio>
#include <exception>

namespace qen {

task_pool::task_pool(std::string name, std::size_t threads) : m_name(std::move(name)) {
  m_threads.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { worker_loop(); });
}

task_pool::~task_pool() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the mutex, so no worker can test the flag, miss this change and then sleep through
    // the notify.
    m_stopping = true;
  }
  m_ready.notify_all();
  for (auto& t : m_threads) t.join();
}

void task_pool::spawn(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_ready.notify_one();
}

void task_pool::worker_loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(m_mutex);
      m_ready.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      // Stopping alone does not end a worker: with three jobs still queued, all three run before
      // the queue is empty.
      if (m_jobs.empty()) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      // A job must settle its own call; this only keeps the worker alive.
      std::fprintf(stderr, "[%s] task failed: %s\n", m_name.c_str(), e.what());
    } catch (...) {
      std::fprintf(stderr, "[%s] task failed\n", m_name.c_str());
    }
  }
}

}  // namespace qen
