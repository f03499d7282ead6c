// The resumable copy job and its runner: flags at exact chunks, resume,
// progress cadence under a test clock, the admission limit and panics. These
// tests also run under ThreadSanitizer (QEN_TSAN_COPY_TESTS).
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "backup_test_support.h"
#include "downloads/copy_job.h"
#include "downloads/download_runner.h"
#include "platform/task_pool.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::read_bytes;
using testing::write_bytes;

constexpr std::size_t MiB = 1 << 20;

// A clock that moves only when the test says so.
class test_clock {
 public:
  std::chrono::steady_clock::time_point now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
  }
  void advance(std::chrono::milliseconds by) {
    std::lock_guard lock(m_mutex);
    m_now += by;
  }

 private:
  mutable std::mutex m_mutex;
  std::chrono::steady_clock::time_point m_now{};
};

// Collects what a copy reports.
struct recorder {
  std::mutex mutex;
  std::vector<json> events;
  std::vector<std::string> notices;

  std::vector<std::uint64_t> copied_counts() {
    std::lock_guard lock(mutex);
    std::vector<std::uint64_t> out;
    for (const auto& e : events) out.push_back(e["bytesCopied"].get<std::uint64_t>());
    return out;
  }
};

class CopyJob : public ::testing::Test {
 public:
  testing::temp_folder dir;
  DownloadManagerState state;
  task_pool blocking{"blocking", 6};
  test_clock clock;
  recorder seen;

  copy_hooks hooks(std::function<void(std::uint64_t, std::uint64_t)> after_chunk = {}) {
    copy_hooks h;
    h.now = [this] { return clock.now(); };
    h.progress = [this](const json& p) {
      std::lock_guard lock(seen.mutex);
      seen.events.push_back(p);
    };
    h.after_chunk = std::move(after_chunk);
    h.completed = [this](const std::string& name) {
      std::lock_guard lock(seen.mutex);
      seen.notices.push_back(name);
    };
    return h;
  }

  fs::path source_of(std::size_t size, const std::string& name = "source.bin") {
    write_bytes(dir / name, testing::random_content(size));
    return dir / name;
  }

  result<json> start(const std::string& id, const fs::path& src, const fs::path& dest, const copy_hooks& h) {
    auto job = begin_download(state, id, src.string(), dest.string());
    if (!job) return fail(job.error());
    return run_download_job(state, job.value(), blocking, h);
  }

  result<json> resume(const std::string& id, const copy_hooks& h) {
    auto job = admit_resume(state, id);
    if (!job) return fail(job.error());
    return run_download_job(state, job.value(), blocking, h);
  }

  bool same_bytes(const fs::path& a, const fs::path& b) {
    return std::system(("cmp -s '" + a.string() + "' '" + b.string() + "'").c_str()) == 0;
  }

  bool registered(const std::string& id) {
    std::lock_guard lock(state.mutex);
    return state.downloads.contains(id);
  }
};

TEST_F(CopyJob, CopiesAndAnswersCompletedWithANotice) {
  const auto src = source_of(3 * MiB + 123);
  auto out = start("d1", src, dir / "copy.bin", hooks());
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out.value(), (json{{"status", "completed"},
                               {"path", (dir / "copy.bin").string()},
                               {"bytesCopied", 3 * MiB + 123},
                               {"totalBytes", 3 * MiB + 123}}));
  EXPECT_TRUE(same_bytes(src, dir / "copy.bin"));
  EXPECT_FALSE(fs::exists(dir / "copy.bin.part"));
  EXPECT_FALSE(registered("d1"));
  EXPECT_EQ(seen.notices, std::vector<std::string>{"copy.bin"});
}

TEST_F(CopyJob, ProgressEventsFollowTheClockExactly) {
  // The clock moves 50 ms after each chunk, so chunk k is checked at 50·(k−1) ms:
  // events after chunks 4, 7 and 10 (150 ms apart each), then the final one.
  const auto src = source_of(10 * MiB + 5);
  auto out = start("d1", src, dir / "out.bin", hooks([this](std::uint64_t, std::uint64_t) { clock.advance(50ms); }));
  ASSERT_TRUE(out);
  EXPECT_EQ(seen.copied_counts(), (std::vector<std::uint64_t>{4 * MiB, 7 * MiB, 10 * MiB, 10 * MiB + 5}));
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.events.back(), (json{{"downloadId", "d1"}, {"bytesCopied", 10 * MiB + 5}, {"totalBytes", 10 * MiB + 5}}));
}

TEST_F(CopyJob, AQuickCopySendsOnlyTheFinalEvent) {
  const auto src = source_of(2 * MiB);
  ASSERT_TRUE(start("d1", src, dir / "out.bin", hooks([this](std::uint64_t, std::uint64_t) { clock.advance(149ms); })));
  EXPECT_EQ(seen.copied_counts(), (std::vector<std::uint64_t>{2 * MiB}));
}

TEST_F(CopyJob, PausedAtChunkKResumesToAnIdenticalFile) {
  // Through the kernel's copy and through the buffer alike.
  for (bool kernel_copy : {true, false})
  for (std::uint64_t k : {1u, 2u, 4u}) {
    const std::string id = "pause-" + std::to_string(k) + (kernel_copy ? "-kernel" : "-buffer");
    const auto src = source_of(4 * MiB + 77, id + ".src");
    const fs::path dest = dir / (id + ".bin");
    auto pausing = hooks([&](std::uint64_t chunk, std::uint64_t) {
      if (chunk == k) pause_download(state, id);
    });
    pausing.kernel_copy = kernel_copy;
    auto paused = start(id, src, dest, pausing);
    ASSERT_TRUE(paused) << paused.error();
    EXPECT_EQ(paused.value()["status"], "paused") << k;
    EXPECT_EQ(paused.value()["bytesCopied"], k * MiB) << k;
    EXPECT_EQ(fs::file_size(dir / (id + ".bin.part")), k * MiB) << k;
    EXPECT_FALSE(fs::exists(dest));

    auto finishing = hooks();
    finishing.kernel_copy = kernel_copy;
    auto done = resume(id, finishing);
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(done.value()["status"], "completed");
    EXPECT_EQ(done.value()["bytesCopied"], 4 * MiB + 77);
    EXPECT_TRUE(same_bytes(src, dest)) << k;
  }
}

TEST_F(CopyJob, PauseDuringTheLastChunkEndsPausedAndResumeOnlyFinishes) {
  const auto src = source_of(2 * MiB);
  auto paused = start("d1", src, dir / "out.bin", hooks([&](std::uint64_t chunk, std::uint64_t) {
                        if (chunk == 2) pause_download(state, "d1");
                      }));
  ASSERT_TRUE(paused);
  EXPECT_EQ(paused.value()["status"], "paused");
  EXPECT_EQ(paused.value()["bytesCopied"], 2 * MiB);
  seen.events.clear();
  auto done = resume("d1", hooks());
  ASSERT_TRUE(done);
  EXPECT_EQ(seen.copied_counts(), (std::vector<std::uint64_t>{2 * MiB}));
  EXPECT_TRUE(same_bytes(src, dir / "out.bin"));
}

TEST_F(CopyJob, CancelledAtChunkKLeavesNothingBehind) {
  const auto src = source_of(5 * MiB);
  auto out = start("d1", src, dir / "out.bin", hooks([&](std::uint64_t chunk, std::uint64_t) {
                     if (chunk == 3) cancel_download(state, "d1");
                   }));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.value()["status"], "cancelled");
  EXPECT_EQ(out.value()["bytesCopied"], 0);
  EXPECT_EQ(out.value()["totalBytes"], 5 * MiB);
  EXPECT_FALSE(fs::exists(dir / "out.bin.part"));
  EXPECT_FALSE(fs::exists(dir / "out.bin"));
  EXPECT_EQ(resume("d1", hooks()).error(), "This download can no longer be found — start a new one.");
}

TEST_F(CopyJob, PauseThenCancelBeforeTheJobStopsIsCancelled) {
  const auto src = source_of(3 * MiB);
  auto out = start("d1", src, dir / "out.bin", hooks([&](std::uint64_t chunk, std::uint64_t) {
                     if (chunk != 1) return;
                     pause_download(state, "d1");
                     cancel_download(state, "d1");
                   }));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.value()["status"], "cancelled");
  EXPECT_FALSE(fs::exists(dir / "out.bin.part"));
  EXPECT_FALSE(registered("d1"));
}

TEST_F(CopyJob, AFifthCopyIsRefusedWhileFourRun) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> blocked{0};
  const auto hold = hooks([&](std::uint64_t, std::uint64_t) {
    ++blocked;
    released.wait();
  });
  const auto src = source_of(2 * MiB);
  std::vector<std::future<result<json>>> running;
  for (int i = 0; i < 4; ++i)
    running.push_back(std::async(std::launch::async, [&, i] {
      return start("d" + std::to_string(i), src, dir / ("out" + std::to_string(i) + ".bin"), hold);
    }));
  while (blocked.load() < 4) std::this_thread::sleep_for(1ms);

  EXPECT_EQ(start("d4", src, dir / "out4.bin", hooks()).error(),
            "Too many downloads are already running — try again once one finishes.");
  EXPECT_FALSE(registered("d4"));
  EXPECT_EQ(start("d0", src, dir / "other.bin", hooks()).error(), "This download is already running.");

  release.set_value();
  for (auto& r : running) EXPECT_EQ(r.get().value()["status"], "completed");
  EXPECT_TRUE(start("d4", src, dir / "out4.bin", hooks()));
}

TEST_F(CopyJob, StartingAPausedIdAgainContinuesTheStoredCopy) {
  const auto src = source_of(3 * MiB);
  ASSERT_TRUE(start("d1", src, dir / "out.bin", hooks([&](std::uint64_t chunk, std::uint64_t) {
                      if (chunk == 1) pause_download(state, "d1");
                    })));
  // Other arguments are ignored: the stored source and destination win.
  auto out = start("d1", dir / "missing", dir / "elsewhere.bin", hooks());
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out.value()["path"], (dir / "out.bin").string());
  EXPECT_TRUE(same_bytes(src, dir / "out.bin"));
}

TEST_F(CopyJob, AThrowingJobFreesItsSlot) {
  const auto src = source_of(2 * MiB);
  auto out = start("d1", src, dir / "out.bin", hooks([](std::uint64_t, std::uint64_t) {
                     throw std::runtime_error("disk gremlin");
                   }));
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error(), "Download task panicked: disk gremlin");
  auto again = start("d1", src, dir / "out.bin", hooks());
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(same_bytes(src, dir / "out.bin"));
}

TEST_F(CopyJob, SourceChangesAndDisappearancesFailWithTheirMessages) {
  const auto src = source_of(2 * MiB);
  ASSERT_TRUE(start("d1", src, dir / "out.bin", hooks([&](std::uint64_t chunk, std::uint64_t) {
                      if (chunk == 1) pause_download(state, "d1");
                    })));
  fs::rename(src, dir / "moved");
  EXPECT_EQ(resume("d1", hooks()).error(),
            "The file this download was copying no longer exists (it may have been pruned).");
  EXPECT_TRUE(fs::exists(dir / "out.bin.part"));

  write_bytes(src, testing::random_content(2 * MiB + 1));
  EXPECT_EQ(resume("d1", hooks()).error(), "The file this download was copying has changed since it started.");
  EXPECT_FALSE(fs::exists(dir / "out.bin.part"));
  EXPECT_TRUE(registered("d1")) << "a failed copy stays registered";
}

TEST_F(CopyJob, ThePartFileDecidesWhereAResumeStarts) {
  const auto src = source_of(2 * MiB);
  const auto content = read_bytes(src);
  struct part_case {
    const char* note;
    std::vector<std::uint8_t> part;
    std::vector<std::uint64_t> events;
  };
  const part_case cases[] = {
      {"exactly full: nothing is read", content, {2 * MiB}},
      {"longer than the source: started again", std::vector<std::uint8_t>(2 * MiB + 9, 1), {2 * MiB}},
      {"half copied", std::vector<std::uint8_t>(content.begin(), content.begin() + MiB), {2 * MiB}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "p" + std::to_string(n++);
    const fs::path dest = dir / (id + ".bin");
    ASSERT_TRUE(start(id, src, dest, hooks([&](std::uint64_t, std::uint64_t) { pause_download(state, id); })));
    write_bytes(dir / (id + ".bin.part"), c.part);
    seen.events.clear();
    ASSERT_TRUE(resume(id, hooks())) << c.note;
    EXPECT_EQ(seen.copied_counts(), c.events) << c.note;
    EXPECT_EQ(read_bytes(dest), content) << c.note;
  }
}

TEST_F(CopyJob, AnEmptySourceMakesAnEmptyFileWithOneEvent) {
  const auto src = source_of(0);
  auto out = start("d1", src, dir / "empty.txt", hooks());
  ASSERT_TRUE(out);
  EXPECT_EQ(seen.copied_counts(), (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(fs::file_size(dir / "empty.txt"), 0u);
}

TEST_F(CopyJob, TheFinalMoveNeverReplacesAFileThatAppeared) {
  const auto src = source_of(2 * MiB);
  const fs::path dest = dir / "report.pdf";
  auto out = start("d1", src, dest, hooks([&](std::uint64_t chunk, std::uint64_t) {
                     if (chunk == 1) write_bytes(dest, {'m', 'i', 'n', 'e'});
                   }));
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error(), "Could not finalize downloaded file: File exists");
  EXPECT_EQ(read_bytes(dest), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(fs::file_size(dir / "report.pdf.part"), 2 * MiB) << "the finished copy is kept";
  EXPECT_TRUE(seen.notices.empty());
}

TEST_F(CopyJob, AFirstAdmissionStartsItsPartFileClean) {
  const auto src = source_of(MiB + 1);
  download_job job{"d1", src, dir / "x.bin", dir / "x.bin.part", MiB + 1, true,
                   std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
  write_bytes(job.part, std::vector<std::uint8_t>(MiB, 0xAB));
  auto out = copy_resumable(job, hooks());
  ASSERT_TRUE(out) << out.error();
  EXPECT_TRUE(same_bytes(src, job.destination));
}

}  // namespace
}  // namespace qen
