#include "lib/commands.h"

#include <array>
#include <cmath>
#include <functional>

#include "backup/backup_commands.h"
#include "downloads/download_commands.h"
#include "voice/voice_commands.h"

namespace qen {

namespace {

// How a JSON value is described when it has the wrong type.
std::string describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case json::value_t::number_integer:
      return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    case json::value_t::number_unsigned:
      return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case json::value_t::number_float:
      return "floating point `" + v.dump() + "`";
    case json::value_t::string:
      return "string " + v.dump();
    case json::value_t::array:
      return "sequence";
    default:
      return "map";
  }
}

failure missing(std::string_view command, const char* key) {
  return fail("command " + std::string(command) + " missing required key " + key);
}

failure invalid(std::string_view command, const char* key, const std::string& why) {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + why);
}

void settle(const responder& reply, const result<json>& out) {
  if (out) reply.resolve(out.value());
  else reply.reject(out.error());
}

// Runs a task command: reading the arguments happens inside the task too.
void spawn_task(invocation& inv, app& application, std::function<result<json>(const json&)> body) {
  application.tasks().spawn([reply = inv.reply, args = inv.args, body = std::move(body)] {
    try {
      settle(reply, body(args));
    } catch (const std::exception& e) {
      reply.reject(std::string("The command failed unexpectedly: ") + e.what());
    }
  });
}

// Reads arguments in order; the first failure wins.
#define QEN_READ_TEXT(var, key)                                  \
  auto var##_arg = read_text_arg(args, cmd, key);                \
  if (!var##_arg) return result<json>(fail(var##_arg.error()));  \
  const std::string& var = var##_arg.value()

}  // namespace

std::string greeting(std::string_view name) {
  return "Hello, " + std::string(name) + "! You've been greeted from Ostrel!";
}

result<std::string> read_text_arg(const json& args, std::string_view command, const char* key) {
  if (!args.is_object()) return invalid(command, key, "invalid type: " + describe(args) + ", expected a map");
  const auto it = args.find(key);
  if (it == args.end()) return missing(command, key);
  if (!it->is_string()) return invalid(command, key, "invalid type: " + describe(*it) + ", expected a string");
  return it->get<std::string>();
}

result<std::uint64_t> read_u64_arg(const json& args, std::string_view command, const char* key) {
  if (!args.is_object()) return invalid(command, key, "invalid type: " + describe(args) + ", expected a map");
  const auto it = args.find(key);
  if (it == args.end()) return missing(command, key);
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    if (v < 0) return invalid(command, key, "invalid value: " + describe(*it) + ", expected u64");
    return static_cast<std::uint64_t>(v);
  }
  return invalid(command, key, "invalid type: " + describe(*it) + ", expected u64");
}

bool invoke_handler(invocation& inv, app& application) {
  const std::string& cmd = inv.cmd;
  // The longest command name has 22 characters, the shortest 5.
  if (cmd.size() < 5 || cmd.size() > 22) return false;
  const json& args = inv.args;

  // Quick commands: on this (the main) thread.
  if (cmd == "greet") {
    auto name = read_text_arg(args, cmd, "name");
    if (!name) inv.reply.reject(name.error());
    else inv.reply.resolve(greeting(name.value()));
    return true;
  }
  if (cmd == "pause_download" || cmd == "cancel_download") {
    auto id = read_text_arg(args, cmd, "downloadId");
    if (!id) {
      inv.reply.reject(id.error());
      return true;
    }
    auto& downloads = application.state<DownloadManagerState>();
    if (cmd == "pause_download") pause_download(downloads, id.value());
    else cancel_download(downloads, id.value());
    inv.reply.resolve(nullptr);
    return true;
  }

  // Task commands.
  app* a = &application;
  if (cmd == "start_voice_capture") {
    spawn_task(inv, application, [a](const json&) { return start_voice_capture(*a, a->state<VoiceCaptureState>()); });
  } else if (cmd == "stop_voice_capture") {
    spawn_task(inv, application, [a](const json&) { return stop_voice_capture(*a, a->state<VoiceCaptureState>()); });
  } else if (cmd == "export_backup" || cmd == "import_backup") {
    const bool is_export = cmd == "export_backup";
    spawn_task(inv, application, [a, cmd, is_export](const json& args) {
      QEN_READ_TEXT(passphrase, "passphrase");
      QEN_READ_TEXT(path, is_export ? "destPath" : "srcPath");
      QEN_READ_TEXT(db_name, "dbName");
      return is_export ? export_backup(*a, passphrase, path, db_name) : import_backup(*a, passphrase, path, db_name);
    });
  } else if (cmd == "create_rotating_backup") {
    spawn_task(inv, application, [a, cmd](const json& args) {
      QEN_READ_TEXT(db_name, "dbName");
      QEN_READ_TEXT(backups_dir, "backupsDir");
      auto keep = read_u64_arg(args, cmd, "keepCount");
      if (!keep) return result<json>(fail(keep.error()));
      return create_rotating_backup(*a, db_name, backups_dir, keep.value());
    });
  } else if (cmd == "list_rotating_backups") {
    spawn_task(inv, application, [a, cmd](const json& args) {
      QEN_READ_TEXT(db_name, "dbName");
      QEN_READ_TEXT(backups_dir, "backupsDir");
      return list_rotating_backups(*a, db_name, backups_dir);
    });
  } else if (cmd == "import_rotating_backup") {
    spawn_task(inv, application, [a, cmd](const json& args) {
      QEN_READ_TEXT(src_path, "srcPath");
      QEN_READ_TEXT(db_name, "dbName");
      return import_rotating_backup(*a, src_path, db_name);
    });
  } else if (cmd == "start_download") {
    spawn_task(inv, application, [a, cmd](const json& args) {
      QEN_READ_TEXT(download_id, "downloadId");
      QEN_READ_TEXT(source_path, "sourcePath");
      QEN_READ_TEXT(dest_path, "destPath");
      return start_download(*a, a->state<DownloadManagerState>(), download_id, source_path, dest_path);
    });
  } else if (cmd == "resume_download") {
    spawn_task(inv, application, [a, cmd](const json& args) {
      QEN_READ_TEXT(download_id, "downloadId");
      return resume_download(*a, a->state<DownloadManagerState>(), download_id);
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace qen
