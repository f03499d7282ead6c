// The loopback host's desktop for a person in a browser: saves land in the
// folder under a free name, and nothing asks for a scripted answer.
#include <gtest/gtest.h>

#include "platform/download_folder_desktop.h"
#include "test_support.h"

namespace qen {
namespace {

using qen::testing::temp_dir;
using qen::testing::write_text;

TEST(unused_path_in, picks_the_suggested_name_or_the_next_free_one) {
  temp_dir folder;
  write_text(folder.path() / "report.csv", "taken");
  write_text(folder.path() / "report (1).csv", "taken");
  struct row {
    std::string suggested;
    std::string expected;
  };
  const row rows[] = {
      {"backup.mirevaldbackup", "backup.mirevaldbackup"},
      {"report.csv", "report (2).csv"},
      // Only the last part counts: a page cannot steer a save out of the folder.
      {"../../etc/report.csv", "report (2).csv"},
      {"/tmp/notes.txt", "notes.txt"},
      {"", "download"},
      {"..", "download"},
  };
  for (const auto& r : rows) EXPECT_EQ(unused_path_in(folder.path(), r.suggested), folder.path() / r.expected) << r.suggested;
}

TEST(download_folder_desktop, a_save_answers_a_free_path_in_the_folder_and_an_open_says_why_it_cannot) {
  temp_dir home;
  const auto folder = home.path() / "Downloads";
  download_folder_desktop desktop(folder);

  result<dialog_choice> saved = fail("not answered");
  desktop.show_file_dialog({.mode = file_dialog_request::kind::save, .default_path = "school.csv"},
                           [&](result<dialog_choice> r) { saved = std::move(r); });
  ASSERT_TRUE(saved) << saved.error();
  ASSERT_TRUE(saved.value().has_value());
  EXPECT_EQ(saved.value()->at(0), folder / "school.csv");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  result<dialog_choice> opened = dialog_choice{};
  desktop.show_file_dialog({.mode = file_dialog_request::kind::open}, [&](result<dialog_choice> r) { opened = std::move(r); });
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("needs the desktop window"), std::string::npos);
}

}  // namespace
}  // namespace qen
