/*
 * Gathers the commands of several folders and a greeting into one table, and routes the page's
 * calls to it. invoke_handler passes on the answer of dispatch unchanged, so its caller learns
 * whether the name was known.
 */
#include "lib/commands.h"

#include "backup/backup_commands.h"
#include "downloads/download_commands.h"
#include "voice/voice_commands.h"

namespace qen {

namespace {

struct greet_args {
  std::string name;
};

void register_greet(command_table& table) {
  table.add(command_def<greet_args>{
      .name = "greet",
      .where = runs_on::main_thread,
      .decode = [](const json& args, std::string_view name) -> result<greet_args> {
        arg_reader in(args, name);
        greet_args out{in.text("name")};
        return in.finish(std::move(out));
      },
      .handle = [](app&, const greet_args& x) -> result<json> { return json(greeting(x.name)); },
  });
}

}  // namespace

std::string greeting(std::string_view name) {
  return "Hello, " + std::string(name) + "! You've been greeted from Ostrel!";
}

const command_table& system_commands() {
  // C++ runs this initialiser once even when several threads make the first call; the others wait
  // until the table is complete.
  static const command_table table = [] {
    command_table t;
    register_greet(t);
    register_backup_commands(t);
    register_download_commands(t);
    register_voice_commands(t);
    return t;
  }();
  return table;
}

bool invoke_handler(invocation& inv, app& application) { return system_commands().dispatch(inv, application); }

}  // namespace qen
