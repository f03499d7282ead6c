// Admission: numbered destinations, refusals and the idle-entry commands.
#include <gtest/gtest.h>

#include "backup_test_support.h"
#include "downloads/download_registry.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using testing::write_bytes;

class DownloadRegistry : public ::testing::Test {
 public:
  testing::temp_folder dir;
  DownloadManagerState state;

  fs::path make(const std::string& name, std::size_t size = 3) {
    write_bytes(dir / name, std::vector<std::uint8_t>(size, 1));
    return dir / name;
  }
  result<download_job> admit(const std::string& id, const std::string& dest) {
    return begin_download(state, id, make("source.bin", 10).string(), (dir / dest).string());
  }
};

TEST_F(DownloadRegistry, NumbersTakenDestinations) {
  struct numbering_case {
    std::vector<std::string> existing;
    std::string requested;
    std::string chosen;
  };
  const numbering_case cases[] = {
      {{}, "report.pdf", "report.pdf"},
      {{"report.pdf", "report (1).pdf"}, "report.pdf", "report (2).pdf"},
      {{"archive.tar.gz"}, "archive.tar.gz", "archive.tar (1).gz"},
      {{"notes"}, "notes", "notes (1)"},
      {{".profile"}, ".profile", ".profile (1)"},
      // A leftover work file is not ours to continue or overwrite.
      {{"data.csv.part"}, "data.csv", "data (1).csv"},
      {{"data.csv", "data (1).csv.part"}, "data.csv", "data (2).csv"},
  };
  int n = 0;
  for (const auto& c : cases) {
    testing::temp_folder case_dir;
    for (const auto& e : c.existing) write_bytes(case_dir / e, {1});
    DownloadManagerState fresh;
    auto job = begin_download(fresh, "id" + std::to_string(n++), make("source.bin").string(),
                              (case_dir / c.requested).string());
    ASSERT_TRUE(job) << job.error();
    EXPECT_EQ(job.value().destination, case_dir / c.chosen) << c.requested;
    EXPECT_EQ(job.value().part, fs::path((case_dir / c.chosen).string() + ".part"));
    EXPECT_TRUE(job.value().fresh);
    EXPECT_EQ(job.value().total, 3u);
  }
}

TEST_F(DownloadRegistry, RegisteredDestinationsCountAsTaken) {
  make("report.pdf");
  auto first = admit("a", "report.pdf");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.value().destination, dir / "report (1).pdf");
  // Its work file does not exist yet; the registry alone keeps the two apart.
  auto second = admit("b", "report.pdf");
  ASSERT_TRUE(second);
  EXPECT_EQ(second.value().destination, dir / "report (2).pdf");
}

TEST_F(DownloadRegistry, AllNumberedNamesTakenIsRefusedWithoutReplacing) {
  make("full.txt");
  for (int i = 1; i <= 9999; ++i) write_bytes(dir / ("full (" + std::to_string(i) + ").txt"), {});
  auto job = admit("a", "full.txt");
  ASSERT_FALSE(job);
  EXPECT_EQ(job.error(), "Every numbered name for " + (dir / "full.txt").string() +
                             " is already taken — choose another name or folder.");
  EXPECT_TRUE(state.downloads.empty());
  EXPECT_EQ(free_destination(dir / "x", [](const fs::path&) { return true; }), std::nullopt);
}

TEST_F(DownloadRegistry, RefusesWithTheAdmissionMessages) {
  ASSERT_TRUE(admit("a", "out.bin"));
  EXPECT_EQ(admit("a", "out.bin").error(), "This download is already running.");
  EXPECT_EQ(admit("b", "out.bin").error(), "Another download is already writing to that destination.");
  // Compared as paths, not as text.
  EXPECT_EQ(begin_download(state, "c", make("s").string(), dir.path().string() + "//out.bin").error(),
            "Another download is already writing to that destination.");
}

TEST_F(DownloadRegistry, AMissingSourceRegistersNothing) {
  const std::string missing = (dir / "gone.bin").string();
  auto job = begin_download(state, "a", missing, (dir / "out.bin").string());
  ASSERT_FALSE(job);
  EXPECT_EQ(job.error(), "Could not read source file " + missing + ": No such file or directory");
  EXPECT_TRUE(state.downloads.empty());
}

TEST_F(DownloadRegistry, ThePathCheckRunsForNewIdsOnly) {
  const copy_path_check refuse = [](const fs::path&, const fs::path&) -> result<unit> { return fail("not here"); };
  EXPECT_EQ(begin_download(state, "a", make("s").string(), (dir / "o").string(), refuse).error(), "not here");
  EXPECT_TRUE(state.downloads.empty());
}

TEST_F(DownloadRegistry, CancelOfAnIdleCopyRemovesItAndItsPartFile) {
  auto job = admit("a", "out.bin");
  ASSERT_TRUE(job);
  EXPECT_TRUE(record_outcome(state, job.value(), copy_outcome::paused));
  write_bytes(job.value().part, {1, 2});
  EXPECT_FALSE(state.downloads.at("a").running);

  cancel_download(state, "a");
  EXPECT_FALSE(state.downloads.contains("a"));
  EXPECT_FALSE(fs::exists(job.value().part));
  EXPECT_EQ(admit_resume(state, "a").error(), "This download can no longer be found — start a new one.");
}

TEST_F(DownloadRegistry, CancelOfARunningCopyOnlySetsItsFlag) {
  auto job = admit("a", "out.bin");
  ASSERT_TRUE(job);
  cancel_download(state, "a");
  EXPECT_TRUE(state.downloads.contains("a"));
  EXPECT_TRUE(job.value().cancel->load());
}

TEST_F(DownloadRegistry, UnknownIdsArePausedAndCancelledSilently) {
  pause_download(state, "nobody");
  cancel_download(state, "nobody");
  EXPECT_TRUE(state.downloads.empty());
}

TEST_F(DownloadRegistry, AFailedCopyStaysIdleAndCanBeReadmitted) {
  auto job = admit("a", "out.bin");
  ASSERT_TRUE(job);
  EXPECT_EQ(record_outcome(state, job.value(), fail("Read failed: boom")).error(), "Read failed: boom");
  EXPECT_FALSE(state.downloads.at("a").running);
  auto again = admit_resume(state, "a");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again.value().fresh) << "a registered entry continues its work file";
}

}  // namespace
}  // namespace qen
