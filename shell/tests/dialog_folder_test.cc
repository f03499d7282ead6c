// Where a save, open or print dialog starts: never in the folder the program was started from.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dialog_folder.h"
#include "test_support.h"

namespace qen {
namespace {

namespace fs = std::filesystem;

TEST(DialogStartFolder, TakesTheFirstFolderThatExists) {
  testing::temp_dir root;
  const fs::path home = root.path() / "home";
  const fs::path documents = home / "Documents";
  const fs::path last = home / "Reports";
  const fs::path named = home / "Exports";
  for (const auto& p : {documents, last, named}) fs::create_directories(p);
  const fs::path gone = root.path() / "gone";

  struct row {
    const char* what;
    dialog_folder_inputs inputs;
    std::optional<fs::path> expected;
  };
  const row rows[] = {
      {"a bare file name starts in Documents", {"report.pdf", std::nullopt, documents, home}, documents},
      {"the folder last chosen comes before Documents", {"report.pdf", last, documents, home}, last},
      {"a folder the page names wins", {named.string(), last, documents, home}, named},
      {"the folder of a whole file path the page names", {(named / "a.pdf").string(), last, documents, home}, named},
      {"a named folder that is gone falls through to the last one",
       {(gone / "a.pdf").string(), last, documents, home},
       last},
      // A removed last folder must not leave the dialog where the program was started.
      {"a last folder since removed falls through to Documents", {"", gone, documents, home}, documents},
      {"no Documents folder: home", {"", std::nullopt, gone, home}, home},
      {"no Documents entry at all: home", {"", std::nullopt, std::nullopt, home}, home},
      // A relative path would be read from the working folder, the very place to avoid.
      {"a relative folder is never taken", {"Exports/a.pdf", fs::path("Reports"), fs::path("Documents"), home}, home},
      {"nothing that exists: no folder", {"", gone, gone, gone}, std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(dialog_start_folder(r.inputs), r.expected) << r.what;
}

TEST(DialogStartFolder, RemembersTheFolderOfTheChoice) {
  EXPECT_EQ(folder_of_choice("/home/a/Reports/week.pdf", false), fs::path("/home/a/Reports"));
  EXPECT_EQ(folder_of_choice("/home/a/Backups", true), fs::path("/home/a/Backups"));
}

}  // namespace
}  // namespace qen
