#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qen {

/// A fixed set of worker threads taking jobs from one queue.
/// `spawn` is safe from any thread. The destructor finishes queued jobs.
class task_pool {
 public:
  task_pool(std::string name, std::size_t threads);
  ~task_pool();
  task_pool(const task_pool&) = delete;
  task_pool& operator=(const task_pool&) = delete;

  /// Queues `job`; it runs on one of the pool's threads.
  void spawn(std::function<void()> job);

  /// Queues `job` and returns a future of its value. A job that throws sets
  /// the exception on the future, so the awaiting task can report it.
  template <class F>
  auto run(F job) -> std::future<decltype(job())> {
    using value_type = decltype(job());
    auto task = std::make_shared<std::packaged_task<value_type()>>(std::move(job));
    auto fut = task->get_future();
    spawn([task] { (*task)(); });
    return fut;
  }

 private:
  void worker_loop();

  std::string m_name;
  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<std::function<void()>> m_jobs;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace qen
