// The one-time merge of the earlier release's folders, over temporary XDG trees.
#include "lib/legacy_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using qen::testing::temp_dir;

constexpr const char* current_id = "olvex.mirevaldtanso.admin";
constexpr const char* legacy_id = "olvex.mirevald.admin";

using qen::testing::read_text;
using qen::testing::write_text;

/// A home with the three XDG base folders; the environment points at it while it lives.
class xdg_home {
 public:
  xdg_home() {
    setenv("HOME", m_dir.path().c_str(), 1);
    setenv("XDG_DATA_HOME", data_base().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config_base().c_str(), 1);
    setenv("XDG_STATE_HOME", state_base().c_str(), 1);
  }
  fs::path data_base() const { return m_dir.path() / "data"; }
  fs::path config_base() const { return m_dir.path() / "config"; }
  fs::path state_base() const { return m_dir.path() / "state"; }
  fs::path legacy_data() const { return data_base() / legacy_id; }
  fs::path legacy_config() const { return config_base() / legacy_id; }
  fs::path legacy_local() const { return state_base() / legacy_id; }
  fs::path data() const { return data_base() / current_id; }
  fs::path local() const { return state_base() / current_id; }
  fs::path marker() const { return data() / qen::legacy_marker_name; }
  const fs::path& root() const { return m_dir.path(); }

 private:
  temp_dir m_dir;
};

/// Runs the migration and answers what it wrote to standard error.
std::string migrate(const char* legacy = legacy_id) {
  ::testing::internal::CaptureStderr();
  qen::migrate_legacy_data(current_id, legacy);
  return ::testing::internal::GetCapturedStderr();
}

/// Runs `body` in a child process (for limits and identities the test itself must not take on)
/// and answers what the child wrote to standard error.
std::string in_child(const fs::path& stderr_file, const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(fd, 2);
    body();
    std::fflush(stderr);
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return read_text(stderr_file);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(LegacyData, WithNothingToMergeTheMarkerIsWrittenAndLaterStartsSkip) {
  xdg_home home;
  EXPECT_EQ(migrate(), "");
  EXPECT_TRUE(fs::exists(home.marker()));
  write_text(home.legacy_data() / "mirevald.db", "late");
  EXPECT_EQ(migrate(), "");
  EXPECT_FALSE(fs::exists(home.data() / "mirevald.db"));
}

TEST(LegacyData, MergesEveryFolderWithoutReplacingAnything) {
  xdg_home home;
  write_text(home.legacy_data() / "mirevald-admin-1.db", "legacy db");
  write_text(home.legacy_data() / "mirevald-admin-2.db", "legacy second db");
  write_text(home.legacy_data() / "backups" / "a.mirevaldbackup", "backup");
  write_text(home.legacy_data() / ".device_backup_key", "key");
  fs::permissions(home.legacy_data() / ".device_backup_key", fs::perms(0600));
  write_text(home.legacy_config() / "settings.json", "{}");
  write_text(home.data() / "mirevald-admin-1.db", "current db");

  EXPECT_EQ(migrate(), "");
  EXPECT_EQ(read_text(home.data() / "mirevald-admin-1.db"), "current db");
  EXPECT_EQ(read_text(home.data() / "mirevald-admin-2.db"), "legacy second db");
  EXPECT_EQ(read_text(home.data() / "backups" / "a.mirevaldbackup"), "backup");
  EXPECT_EQ(read_text(home.config_base() / current_id / "settings.json"), "{}");
  EXPECT_EQ(fs::status(home.data() / ".device_backup_key").permissions() & fs::perms::all, fs::perms(0600));
  EXPECT_TRUE(fs::exists(home.marker()));
  EXPECT_TRUE(fs::exists(home.legacy_data() / "mirevald-admin-1.db")) << "the legacy folders stay";
}

TEST(LegacyData, LeavesTheWebViewProfileAndLinksBehind) {
  xdg_home home;
  temp_dir elsewhere;
  write_text(elsewhere.path() / "outside.txt", "outside");
  write_text(home.legacy_local() / "EBWebView" / "Default" / "Cookies", "cookies");
  write_text(home.legacy_local() / "ebwebview" / "notes.txt", "lower case is data");
  write_text(home.legacy_local() / "models" / "ggml-base.en.bin", "model");
  fs::create_directory_symlink(elsewhere.path(), home.legacy_local() / "linked-folder");
  fs::create_symlink(elsewhere.path() / "outside.txt", home.legacy_local() / "linked-file.txt");

  EXPECT_EQ(migrate(), "");
  EXPECT_FALSE(fs::exists(home.local() / "EBWebView"));
  EXPECT_EQ(read_text(home.local() / "ebwebview" / "notes.txt"), "lower case is data");
  EXPECT_EQ(read_text(home.local() / "models" / "ggml-base.en.bin"), "model");
  EXPECT_FALSE(fs::exists(fs::symlink_status(home.local() / "linked-folder")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(home.local() / "linked-file.txt")));
}

TEST(LegacyData, AnUnreadableFileFailsOnlyItsFolderAndTheNextStartCopiesWhatIsMissing) {
  xdg_home home;
  write_text(home.legacy_data() / "a-readable.db", "readable");
  write_text(home.legacy_data() / "b-locked.db", "locked");
  write_text(home.legacy_local() / "models" / "m.bin", "model");
  ::chmod((home.legacy_data() / "b-locked.db").c_str(), 0);

  // Root reads every file, so the first start runs as an ordinary user.
  const bool as_root = ::geteuid() == 0;
  if (as_root) ASSERT_EQ(std::system(("chown -R 65534:65534 " + home.root().string()).c_str()), 0);
  const std::string err = in_child(home.root() / "stderr.txt", [&] {
    if (as_root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
    qen::migrate_legacy_data(current_id, legacy_id);
  });

  const auto lines = lines_of(err);
  ASSERT_EQ(lines.size(), 1u) << err;
  EXPECT_TRUE(lines[0].starts_with("[legacy_data] copying " + home.legacy_data().string() + " -> " + home.data().string() +
                                   " failed: ")) << lines[0];
  EXPECT_NE(lines[0].find("Permission denied"), std::string::npos) << lines[0];
  EXPECT_EQ(read_text(home.local() / "models" / "m.bin"), "model") << "the other folder is still merged";
  EXPECT_FALSE(fs::exists(home.marker()));
  EXPECT_FALSE(fs::exists(home.data() / "b-locked.db"));

  // Next start, readable again: only what is missing arrives.
  ::chmod((home.legacy_data() / "b-locked.db").c_str(), 0644);
  if (fs::exists(home.data() / "a-readable.db")) write_text(home.data() / "a-readable.db", "changed since");
  EXPECT_EQ(migrate(), "");
  EXPECT_EQ(read_text(home.data() / "b-locked.db"), "locked");
  const std::string a = read_text(home.data() / "a-readable.db");
  EXPECT_TRUE(a == "changed since" || a == "readable") << a;
  EXPECT_TRUE(fs::exists(home.marker()));
}

TEST(LegacyData, AnInterruptedCopyLeavesNoTruncatedFileUnderAFinalName) {
  xdg_home home;
  const std::string big(1024 * 1024, 'x');
  write_text(home.legacy_data() / "mirevald-admin-1.db", big);

  // The file-size limit stops the copy half-way, as a full disk would.
  const std::string err = in_child(home.root() / "stderr.txt", [] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{256 * 1024, 256 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    qen::migrate_legacy_data(current_id, legacy_id);
  });
  EXPECT_EQ(lines_of(err).size(), 1u) << err;
  EXPECT_FALSE(fs::exists(home.data() / "mirevald-admin-1.db"));
  for (const auto& entry : fs::directory_iterator(home.data()))
    ADD_FAILURE() << "left behind: " << entry.path();
  EXPECT_FALSE(fs::exists(home.marker()));

  EXPECT_EQ(migrate(), "");
  EXPECT_EQ(read_text(home.data() / "mirevald-admin-1.db"), big);
}

TEST(LegacyData, ADestinationThatCannotBeCheckedIsAFailureNotAnAbsence) {
  xdg_home home;
  write_text(home.legacy_data() / "backups" / "a.mirevaldbackup", "legacy");
  // A name too long to look up where it would land: the check fails with
  // something other than "not there".
  const std::string deep(200, 'd');
  fs::path legacy_dir = home.legacy_data();
  fs::path current_dir = home.data();
  while (current_dir.string().size() < 4096 - 250) {
    legacy_dir /= deep;
    current_dir /= deep;
  }
  // The legacy file's path fits the system's limit; the same name in the
  // current folder (five characters longer) does not.
  const std::size_t name_length = 4097 - current_dir.string().size();
  ASSERT_LE(name_length, 255u);
  write_text(legacy_dir / std::string(name_length, 'f'), "deep");
  ASSERT_TRUE(fs::exists(legacy_dir / std::string(name_length, 'f')));
  const std::string err = migrate();
  EXPECT_EQ(lines_of(err).size(), 1u) << err;
  EXPECT_FALSE(fs::exists(home.marker()));
}

TEST(LegacyData, EqualIdentifiersCopyNothingAndMarkTheMergeDone) {
  xdg_home home;
  write_text(home.data() / "mirevald.db", "current");
  EXPECT_EQ(migrate(current_id), "");
  EXPECT_TRUE(fs::exists(home.marker()));
  EXPECT_EQ(read_text(home.data() / "mirevald.db"), "current");
}

}  // namespace
