// The system's own twelve commands: names, argument decoding and its exact
// messages, quick versus task commands.
#include <gtest/gtest.h>

#include "lib/commands.h"
#include "test_support.h"

namespace qen {
namespace {

using testing::app_fixture;

// One refused call and the exact text it must give. Rows with several faults pin the reading
// order: export_backup with passphrase true and no destPath reports the boolean, because
// passphrase is read first. The wording also depends on the value: for keepCount, 2.5 is an
// "invalid type" but -1 is an "invalid value", being an integer outside u64. A null counts as a
// present key of the wrong type, not as a missing one.
struct arg_case {
  const char* command;
  json args;
  const char* message;
};

// Adds nothing to the gtest base; it gives the suite its name and lets each arg_case row run and
// fail as a test of its own.
class CommandArguments : public ::testing::TestWithParam<arg_case> {};

TEST_P(CommandArguments, AreRefusedWithTheBridgeMessage) {
  // A new app for each row, so no refusal can depend on an earlier call.
  app_fixture f;
  const auto& c = GetParam();
  const auto r = f.call(c.command, c.args);
  EXPECT_FALSE(r.ok);
  // A refused call carries its message as a bare JSON string, not wrapped in an object.
  EXPECT_EQ(r.payload, c.message);
}

// Arguments are read in order: the first missing or ill-typed key decides.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, CommandArguments,
    ::testing::Values(
        arg_case{"greet", json::object(), "command greet missing required key name"},
        arg_case{"greet", {{"name", 7}}, "invalid args `name` for command `greet`: invalid type: integer `7`, expected a string"},
        arg_case{"greet", {{"name", nullptr}}, "invalid args `name` for command `greet`: invalid type: null, expected a string"},
        arg_case{"export_backup", json::object(), "command export_backup missing required key passphrase"},
        arg_case{"export_backup", {{"passphrase", "longenough"}}, "command export_backup missing required key destPath"},
        arg_case{"export_backup", {{"passphrase", "longenough"}, {"destPath", "/tmp/x"}}, "command export_backup missing required key dbName"},
        arg_case{"export_backup", {{"passphrase", true}}, "invalid args `passphrase` for command `export_backup`: invalid type: boolean `true`, expected a string"},
        arg_case{"import_backup", {{"passphrase", "p"}, {"srcPath", 1.5}}, "invalid args `srcPath` for command `import_backup`: invalid type: floating point `1.5`, expected a string"},
        arg_case{"import_backup", {{"passphrase", "p"}, {"srcPath", "/x"}}, "command import_backup missing required key dbName"},
        arg_case{"create_rotating_backup", {{"dbName", "mirevald"}, {"backupsDir", "/b"}}, "command create_rotating_backup missing required key keepCount"},
        arg_case{"create_rotating_backup", {{"dbName", "mirevald"}, {"backupsDir", "/b"}, {"keepCount", 2.5}}, "invalid args `keepCount` for command `create_rotating_backup`: invalid type: floating point `2.5`, expected u64"},
        arg_case{"create_rotating_backup", {{"dbName", "mirevald"}, {"backupsDir", "/b"}, {"keepCount", -1}}, "invalid args `keepCount` for command `create_rotating_backup`: invalid value: integer `-1`, expected u64"},
        arg_case{"create_rotating_backup", {{"dbName", "mirevald"}, {"backupsDir", "/b"}, {"keepCount", "5"}}, "invalid args `keepCount` for command `create_rotating_backup`: invalid type: string \"5\", expected u64"},
        arg_case{"list_rotating_backups", {{"dbName", "mirevald"}}, "command list_rotating_backups missing required key backupsDir"},
        arg_case{"list_rotating_backups", {{"dbName", json::array()}}, "invalid args `dbName` for command `list_rotating_backups`: invalid type: sequence, expected a string"},
        arg_case{"import_rotating_backup", {{"srcPath", "/x"}}, "command import_rotating_backup missing required key dbName"},
        arg_case{"import_rotating_backup", {{"srcPath", json::object()}}, "invalid args `srcPath` for command `import_rotating_backup`: invalid type: map, expected a string"},
        arg_case{"start_download", {{"downloadId", "d1"}, {"sourcePath", "/s"}}, "command start_download missing required key destPath"},
        arg_case{"start_download", {{"downloadId", 3}}, "invalid args `downloadId` for command `start_download`: invalid type: integer `3`, expected a string"},
        arg_case{"resume_download", json::object(), "command resume_download missing required key downloadId"},
        arg_case{"pause_download", json::object(), "command pause_download missing required key downloadId"},
        arg_case{"pause_download", {{"downloadId", false}}, "invalid args `downloadId` for command `pause_download`: invalid type: boolean `false`, expected a string"},
        arg_case{"cancel_download", json::object(), "command cancel_download missing required key downloadId"}));

TEST(Commands, GreetAnswersWithTheNameInTheSlot) {
  app_fixture f;
  const auto r = f.call("greet", {{"name", "Ada"}});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.payload, "Hello, Ada! You've been greeted from Ostrel!");
}

TEST(Commands, UnknownNamesAreNotFound) {
  // One app serves all the names in turn, so an unknown name must not spoil the next lookup.
  // "export_backups" is one letter too long, "gree" one too short, and "Greet" shows that case
  // matters.
  app_fixture f;
  // Near a command's name; empty; of every length, however short or long.
  for (const char* name :
       {"export_backups", "greeting", "", "g", "gree", "a_name_longer_than_any_command", "plugin", "Greet"}) {
    const auto r = f.call(name);
    EXPECT_FALSE(r.ok);
    // The name is echoed unchanged; the empty one therefore leaves two spaces in "Command  not
    // found".
    EXPECT_EQ(r.payload, std::string("Command ") + name + " not found");
  }
}

// gtest runs suites whose names end in DeathTest before the others, which keeps the forking away
// from threads that other tests start. Keep the suffix when renaming.
TEST(CommandTableDeathTest, ANameRegisteredTwiceStopsTheStart) {
  // Two folders claiming one name would make the router's answer depend on
  // the order they registered in.
  command_table table = system_commands();
  // The statement runs in a child process, so this process's table stays as it was. Both the exit
  // code 101 and the text on stderr must match. The commas in the initialiser are shielded from
  // the macro by the parentheses of add().
  EXPECT_EXIT(
      table.add(command_def<no_args>{.name = "greet",
                                     .decode = decode_no_args,
                                     .handle = [](app&, const no_args&) -> result<json> { return json(nullptr); }}),
      ::testing::ExitedWithCode(101), "command 'greet' is registered twice");
}

// Zero fits u64, so decoding lets it through. The lower limit belongs to the command itself, which
// refuses 0 with "Keep count must be at least 1."
TEST(Commands, KeepCountZeroIsAcceptedByTheDecoder) {
  app_fixture f;
  const auto r = f.call("create_rotating_backup", {
                                                      {"dbName", "mirevald"},
                                                      {"backupsDir", "/nowhere"},
                                                      {"keepCount", 0},
                                                  });
  // Whatever the body answers, it is not an argument error.
  EXPECT_EQ(r.payload.get<std::string>().find("invalid args"), std::string::npos);
}

// An id that no download has is not an error, so a caller may pause or cancel one that is already
// gone. For cancel the answer is pinned down to null.
TEST(Commands, PauseAndCancelOfAnUnknownIdAnswerNothing) {
  app_fixture f;
  EXPECT_TRUE(f.call("pause_download", {{"downloadId", "nope"}}).ok);
  const auto r = f.call("cancel_download", {
                                               {"downloadId", "nope"},
                                           });
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.payload.is_null());
}

TEST(Commands, ATaskThatFailsRejectsWithItsMessageAndTheNextCallIsServed) {
  app_fixture f;
  // No capture was started in this app, so there is nothing to stop and the task fails.
  const auto first = f.call("stop_voice_capture");
  // Fatal, because the comparison at the end means something only if this call was refused.
  ASSERT_FALSE(first.ok);
  EXPECT_TRUE(first.payload.is_string());
  const auto second = f.call("stop_voice_capture");
  EXPECT_FALSE(second.ok);
  // The same message twice shows that the first failure left nothing behind, such as a task still
  // marked as running, that would change the second answer.
  EXPECT_EQ(second.payload, first.payload);
}

}  // namespace
}  // namespace qen
