// Dialogs hand out paths; the file service reaches only those.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base64.h"
#include "platform_services_fixture.h"

namespace {

namespace fs = std::filesystem;
using qen::json;
using qen::testing::services_fixture;
using qen::testing::temp_dir;

using qen::testing::read_text;
using qen::testing::write_text;

json write_args(const fs::path& p, const std::string& bytes) {
  return {{"path", p.string()}, {"data", qen::base64_encode(bytes)}};
}

std::size_t entries_in(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(FileDialogs, ASavedPathCanBeWrittenAndNothingElse) {
  temp_dir dir;
  services_fixture f;
  const fs::path chosen = dir.path() / "report.pdf";
  ASSERT_TRUE(f.desktop().script_dialog(std::vector<fs::path>{chosen}).ok());
  const auto saved = f.call("plugin:dialog|save",
                            {{"options", {{"title", "Save report"}, {"defaultPath", "report.pdf"},
                                          {"filters", {{{"name", "PDF"}, {"extensions", {"pdf"}}}}}}}});
  ASSERT_TRUE(saved.ok) << saved.payload;
  EXPECT_EQ(saved.payload, chosen.string());

  const std::string pdf("%PDF-1.7\n\0\xff binary", 18);  // a NUL and a high byte inside
  const auto written = f.call("plugin:fs|write_file", write_args(chosen, pdf));
  ASSERT_TRUE(written.ok) << written.payload;
  EXPECT_EQ(read_text(chosen), pdf);
  EXPECT_EQ(entries_in(dir.path()), 1u) << "the temporary file is gone after the rename";

  for (const fs::path& other : {dir.path() / "other.pdf", dir.path() / "report.pdf.bak", fs::path("/tmp/qen-never.txt"),
                                dir.path() / "sub" / ".." / ".." / "escape.pdf"}) {
    const auto refused = f.call("plugin:fs|write_file", write_args(other, "x"));
    EXPECT_FALSE(refused.ok) << other;
    EXPECT_TRUE(refused.payload.get<std::string>().starts_with("forbidden path: ")) << refused.payload;
    EXPECT_FALSE(fs::exists(other));
  }

  const auto record = f.desktop().record();
  ASSERT_EQ(record["dialogs"].size(), 1u);
  EXPECT_EQ(record["dialogs"][0]["kind"], "save");
  EXPECT_EQ(record["dialogs"][0]["filters"][0]["extensions"][0], "pdf");
}

TEST(FileDialogs, ADismissedDialogAnswersNullAndGrantsNothing) {
  temp_dir dir;
  services_fixture f;
  ASSERT_TRUE(f.desktop().script_dialog(std::nullopt).ok());
  const auto saved = f.call("plugin:dialog|save", {{"options", {{"defaultPath", "x.csv"}}}});
  ASSERT_TRUE(saved.ok);
  EXPECT_TRUE(saved.payload.is_null());
  EXPECT_FALSE(f.call("plugin:fs|write_file", write_args(dir.path() / "x.csv", "a")).ok);
}

TEST(FileDialogs, OpenAnswersOnePathOrAListWhenMultiple) {
  temp_dir dir;
  services_fixture f;
  const fs::path a = dir.path() / "a.docx", b = dir.path() / "b.docx";
  write_text(a, "A");
  write_text(b, "B");
  ASSERT_TRUE(f.desktop().script_dialog(std::vector<fs::path>{a}).ok());
  ASSERT_TRUE(f.desktop().script_dialog(std::vector<fs::path>{a, b}).ok());
  EXPECT_EQ(f.call("plugin:dialog|open", {{"options", {{"multiple", false}}}}).payload, a.string());
  EXPECT_EQ(f.call("plugin:dialog|open", {{"options", {{"multiple", true}}}}).payload, json({a.string(), b.string()}));
  const auto read = f.call("plugin:fs|read_file", {{"path", b.string()}});
  ASSERT_TRUE(read.ok) << read.payload;
  EXPECT_EQ(qen::base64_decode(read.payload.get<std::string>()), "B");
}

struct bad_dialog_case {
  const char* op;
  json args;
  const char* message;
};
void PrintTo(const bad_dialog_case& c, std::ostream* os) { *os << c.op << " " << c.args.dump(); }

class BadDialogOptions : public ::testing::TestWithParam<bad_dialog_case> {};

TEST_P(BadDialogOptions, AreRefusedBeforeAnyDialogShows) {
  services_fixture f;
  const auto& c = GetParam();
  const auto r = f.call(std::string("plugin:dialog|") + c.op, c.args);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.payload, c.message);
  EXPECT_TRUE(f.desktop().record()["dialogs"].empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDialogOptions,
    ::testing::Values(
        bad_dialog_case{"save", {{"options", {{"colour", "red"}}}}, "Unknown dialog option `colour`."},
        // Picking several files or folders is an open dialog's matter.
        bad_dialog_case{"save", {{"options", {{"multiple", true}}}}, "Unknown dialog option `multiple`."},
        bad_dialog_case{"open", {{"options", {{"multiple", "yes"}}}}, "The dialog option `multiple` must be true or false."},
        bad_dialog_case{"open", {{"options", {{"title", 5}}}}, "The dialog option `title` must be text."},
        bad_dialog_case{"open", {{"options", {{"filters", {{{"name", "Any"}}}}}}},
                        "The dialog option `filters` must be a list of {name, extensions}."},
        bad_dialog_case{"open", {{"options", {{"filters", {{{"name", "x"}, {"extensions", {"../*"}}}}}}}},
                        "A dialog filter's extensions are plain names such as \"pdf\"."},
        bad_dialog_case{"open", {{"options", "all"}}, "The dialog options must be an object."},
        bad_dialog_case{"open", {{"path", "/etc"}}, "Unknown dialog option `path`."}));

TEST(FileDialogs, WithoutAScriptedAnswerTheCallFailsPlainly) {
  services_fixture f;
  const auto r = f.call("plugin:dialog|open", json::object());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.payload, "No answer is scripted for this file dialog.");
}

TEST(FileAccess, APickedFolderReachesItsFilesButNoLinkOutOfIt) {
  temp_dir dir, outside;
  services_fixture f;
  const fs::path folder = dir.path() / "exports";
  fs::create_directories(folder);
  write_text(outside.path() / "secret.txt", "secret");
  fs::create_directory_symlink(outside.path(), folder / "link");
  ASSERT_TRUE(f.desktop().script_dialog(std::vector<fs::path>{folder}).ok());
  ASSERT_TRUE(f.call("plugin:dialog|open", {{"options", {{"directory", true}}}}).ok);

  EXPECT_TRUE(f.call("plugin:fs|write_file", write_args(folder / "a.csv", "1,2")).ok);
  EXPECT_EQ(read_text(folder / "a.csv"), "1,2");
  const auto through_link = f.call("plugin:fs|read_file", {{"path", (folder / "link" / "secret.txt").string()}});
  EXPECT_FALSE(through_link.ok);
  EXPECT_TRUE(through_link.payload.get<std::string>().starts_with("forbidden path: "));
  EXPECT_FALSE(f.call("plugin:fs|write_file", write_args(folder / "link" / "new.txt", "x")).ok);
  EXPECT_FALSE(fs::exists(outside.path() / "new.txt"));
}

TEST(FileAccess, BadWritesLoseNothing) {
  temp_dir dir;
  services_fixture f;
  const fs::path target = dir.path() / "notes.txt";
  write_text(target, "kept");
  ASSERT_TRUE(f.desktop().script_dialog(std::vector<fs::path>{target}).ok());
  ASSERT_TRUE(f.call("plugin:dialog|save", json::object()).ok);

  struct bad_write {
    json args;
    std::string message;
  };
  const std::vector<bad_write> cases = {
      {{{"path", target.string()}, {"data", "not base64!"}}, "The file contents (`data`) are not valid base64."},
      {{{"path", target.string()}}, "The file contents (`data`, base64) are required."},
      {{{"path", target.string()}, {"data", ""}, {"options", {{"mode", 511}}}}, "Unknown file option `mode`."},
      {{{"path", "notes.txt"}, {"data", ""}}, "forbidden path: notes.txt (the path must be absolute)"},
  };
  for (const auto& c : cases) {
    const auto r = f.call("plugin:fs|write_file", c.args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.payload, c.message);
    EXPECT_EQ(read_text(target), "kept");
  }
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(FileAccess, AppendAddsToTheEndAndOpenWritesThroughAHandle) {
  temp_dir dir;
  services_fixture f;
  const fs::path log = dir.path() / "log.txt";
  ASSERT_TRUE(f.desktop().script_dialog(std::vector<fs::path>{log}).ok());
  ASSERT_TRUE(f.call("plugin:dialog|save", json::object()).ok);

  ASSERT_TRUE(f.call("plugin:fs|write_file", write_args(log, "one\n")).ok);
  auto args = write_args(log, "two\n");
  args["options"] = {{"append", true}};
  ASSERT_TRUE(f.call("plugin:fs|write_file", args).ok);

  const auto opened = f.call("plugin:fs|open", {{"path", log.string()}, {"options", {{"append", true}}}});
  ASSERT_TRUE(opened.ok) << opened.payload;
  const auto rid = opened.payload.get<std::int64_t>();
  EXPECT_EQ(f.call("plugin:fs|write", {{"rid", rid}, {"data", qen::base64_encode("three\n")}}).payload, 6);
  EXPECT_TRUE(f.call("plugin:resources|close", {{"rid", rid}}).ok);
  EXPECT_EQ(f.call("plugin:fs|write", {{"rid", rid}, {"data", ""}}).payload, "The file handle is not open.");
  EXPECT_EQ(read_text(log), "one\ntwo\nthree\n");
}

}  // namespace
