// Files written whole or not at all: every failure point leaves the folder
// as it was, with no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "test_support.h"

namespace qen {
namespace {

namespace fs = std::filesystem;
using atomic_file_faults::step;
using testing::read_text;
using testing::temp_dir;
using testing::write_text;

// Tests the atomic writer both through write_file_atomically, which creates, fills and publishes
// in one call, and through atomic_file step by step. Faults armed in state shared by the whole
// program make a chosen step fail with a chosen errno. After each run the folder is listed in
// sorted order, names with a leading dot included, so a leftover temporary shows up beside the
// target.
std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The callback hands back the result of its own write, so a write fault leaves by the same route
// as a failure in a later step.
result<unit> write_through(const fs::path& target, const std::string& text, publish_mode how) {
  return write_file_atomically(
      target, 0644, [&](atomic_file& file) { return file.write(text.data(), text.size()); }, how);
}

class AtomicFile : public ::testing::Test {
 protected:
  // Runs even when an assertion has ended the test early, so an armed fault cannot reach the next
  // test.
  void TearDown() override { atomic_file_faults::clear(); }
  fs::path target() const { return dir.path() / "school.db"; }
  temp_dir dir;
};

TEST_F(AtomicFile, AFailureAtAnyStepLeavesNoFileAndNoTemporary) {
  struct fault_case {
    const char* note;
    step at;
    int err;
    publish_mode how;
  };
  // Both publish modes meet the rename fault, so keeping the first file must clean up after a
  // refusal just as replacing does.
  const fault_case cases[] = {
      {"disk full while writing", step::write, ENOSPC, publish_mode::replace},
      {"I/O error on flush", step::flush, EIO, publish_mode::replace},
      {"rename refused", step::rename, EACCES, publish_mode::replace},
      {"rename refused, keeping the first", step::rename, EIO, publish_mode::keep_first},
  };
  for (const auto& c : cases) {
    // Each of the 4 faults runs twice, without and with an earlier file, which makes 8 runs. The
    // folder is emptied before each, as a leftover from one run would spoil the next listing.
    for (const bool had_file : {false, true}) {
      fs::remove_all(dir.path());
      fs::create_directories(dir.path());
      if (had_file) write_text(target(), "earlier");
      atomic_file_faults::arm(c.at, c.err);

      auto written = write_through(target(), "new content", c.how);

      ASSERT_FALSE(written) << c.note;
      // The errno comes back unchanged as the code, and the message is the system's text with
      // nothing put in front, so callers can add their own context.
      EXPECT_EQ(written.code(), std::error_code(c.err, std::generic_category())) << c.note;
      EXPECT_EQ(written.error(), std::generic_category().message(c.err)) << c.note;
      if (had_file) {
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"school.db"}) << c.note;
        EXPECT_EQ(read_text(target()), "earlier") << c.note << ": the earlier file stays whole";
      } else {
        EXPECT_TRUE(listing(dir.path()).empty()) << c.note;
      }
    }
  }
}

TEST_F(AtomicFile, APublishedFileReplacesOrYieldsAsAsked) {
  struct publish_case {
    const char* note;
    bool had_file;
    publish_mode how;
    bool succeeds;
    std::string content_after;
  };
  // Only the last row fails: with keep_first an existing target is an error, file_exists, and not
  // a silent success, so a caller can tell that another file was there first.
  const publish_case cases[] = {
      {"new file", false, publish_mode::replace, true, "new"},
      {"replacing", true, publish_mode::replace, true, "new"},
      {"new file, keeping the first", false, publish_mode::keep_first, true, "new"},
      {"an existing file wins", true, publish_mode::keep_first, false, "earlier"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    if (c.had_file) write_text(target(), "earlier");
    auto written = write_through(target(), "new", c.how);
    EXPECT_EQ(written.ok(), c.succeeds) << c.note;
    if (!c.succeeds) {
      EXPECT_EQ(written.code(), std::errc::file_exists) << c.note;
    }
    EXPECT_EQ(read_text(target()), c.content_after) << c.note;
    // Expected after the refused publish too, so a writer that loses to an existing file must also
    // remove its temporary.
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"school.db"}) << c.note;
  }
}

TEST_F(AtomicFile, AFillFailureIsReturnedWithItsOwnCode) {
  // The callback writes 4 bytes and then fails for a reason of its own. Its code and message must
  // come out unaltered, and the half-written temporary must go.
  auto written = write_file_atomically(target(), 0644, [](atomic_file& file) -> result<unit> {
    (void)file.write("half", 4);
    return fail(errc::encryption_failed, "Encryption failed: no");
  });
  ASSERT_FALSE(written);
  EXPECT_EQ(written.code(), errc::encryption_failed);
  EXPECT_EQ(written.error(), "Encryption failed: no");
  EXPECT_TRUE(listing(dir.path()).empty());
}

TEST_F(AtomicFile, AnUncommittedFileIsRemovedAndASealedOneWaitsForItsPlace) {
  {
    // Goes out of scope without a commit, and its destructor removes the temporary, as the empty
    // listing below shows.
    auto file = atomic_file::create(target());
    ASSERT_TRUE(file);
    ASSERT_TRUE(file.value().write("abc", 3));
    EXPECT_TRUE(fs::exists(file.value().temp_path()));
    EXPECT_FALSE(fs::exists(target())) << "nothing under the final name before commit";
  }
  EXPECT_TRUE(listing(dir.path()).empty());

  auto file = atomic_file::create(target(), 0600);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file.value().write("sealed", 6));
  // Sealing returns the path of the finished temporary but does not publish it. The caller can
  // still inspect the file there before place_file gives it its final name.
  auto sealed = file.value().seal();
  ASSERT_TRUE(sealed) << sealed.error();
  EXPECT_EQ(sealed.value().parent_path(), dir.path()) << "beside the target, so the rename stays on one file system";
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(sealed.value().filename().string().rfind(".school.db.tmp-", 0), 0u) << sealed.value();
  EXPECT_EQ(read_text(sealed.value()), "sealed");
  ASSERT_TRUE(place_file(sealed.value(), target()));
  EXPECT_EQ(read_text(target()), "sealed");
  // The mode given at creation survives the rename.
  EXPECT_EQ(fs::status(target()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"school.db"});
}

TEST_F(AtomicFile, ExactModesAndFolderFailuresCarryTheSystemsCode) {
  auto file = atomic_file::create(target(), 0600);
  ASSERT_TRUE(file);
  // Replaces the mode chosen at creation: 0600 becomes 0640, and commit publishes the file with
  // it.
  ASSERT_TRUE(file.value().set_mode(0640));
  ASSERT_TRUE(file.value().commit());
  EXPECT_EQ(fs::status(target()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // The parent folder is not created on demand, so the failure comes from create itself, before
  // there is a temporary.
  auto missing = atomic_file::create(dir.path() / "no-such-folder" / "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.code(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(missing.error(), "No such file or directory");
}

}  // namespace
}  // namespace qen
