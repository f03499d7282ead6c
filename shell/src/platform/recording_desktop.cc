/*
 * Stands in for a real desktop by recording requests and answering questions from two queues, one
 * for file dialogs and one for yes-or-no questions about addresses. Tests fill the queues through
 * script_dialog and script_dialogs, the dialog functions take answers from the front, and record()
 * returns everything seen so far. One mutex guards all of this state, and callbacks run after it
 * is released.
 */
#include "platform/recording_desktop.h"

namespace qen {

json describe(const file_dialog_request& r) {
  json filters = json::array();
  for (const auto& f : r.filters) filters.push_back({{"name", f.name}, {"extensions", f.extensions}});
  return {{"kind", r.mode == file_dialog_request::kind::open ? "open" : "save"},
          {"title", r.title},
          {"defaultPath", r.default_path ? json(*r.default_path) : json(nullptr)},
          {"filters", filters},
          {"multiple", r.multiple},
          {"directory", r.directory}};
}

result<unit> recording_desktop::script_dialog(dialog_choice answer) {
  // A dismissed dialog has no paths to check. The check needs no shared state and so comes before
  // the lock.
  if (answer)
    for (const auto& p : *answer)
      if (!p.is_absolute()) return fail("a scripted dialog answer must be an absolute path: " + p.string());
  std::lock_guard lock(m_mutex);
  m_answers.push_back(std::move(answer));
  return unit{};
}

result<unit> recording_desktop::script_dialogs(const json& answers) {
  if (!answers.is_array()) return fail("the dialog answers must be a list");
  // The whole list is parsed into local lists first, so an item of the wrong kind fails before
  // anything is queued.
  std::vector<dialog_choice> parsed;
  std::vector<bool> open_answers;
  for (const auto& a : answers) {
    // Booleans go to the queue for address questions and the rest to the one for file dialogs.
    // Order is kept within each queue but not between them: [true, null, false] queues true, false
    // and one dismissal.
    if (a.is_boolean()) {
      open_answers.push_back(a.get<bool>());
    } else if (a.is_null()) {
      parsed.emplace_back(std::nullopt);
    } else if (a.is_string()) {
      parsed.emplace_back(std::vector<std::filesystem::path>{a.get<std::string>()});
    } else if (a.is_array() && !a.empty()) {
      std::vector<std::filesystem::path> paths;
      for (const auto& p : a) {
        if (!p.is_string()) return fail("a dialog answer lists paths as text");
        paths.emplace_back(p.get<std::string>());
      }
      parsed.emplace_back(std::move(paths));
    } else {
      return fail("a dialog answer is a path, a non-empty list of paths, null, true or false");
    }
  }
  {
    // The block ends the lock before script_dialog takes the same mutex, which is not recursive;
    // holding it across the calls would deadlock.
    std::lock_guard lock(m_mutex);
    m_open_answers.insert(m_open_answers.end(), open_answers.begin(), open_answers.end());
  }
  for (auto& p : parsed)
    if (auto ok = script_dialog(std::move(p)); !ok) return ok;
  return unit{};
}

json recording_desktop::record() const {
  // Held while the copies are made, so the lists and counts all belong to the same moment.
  std::lock_guard lock(m_mutex);
  return {{"dialogs", m_dialogs},
          {"notifications", m_notifications},
          {"opened", m_opened},
          {"openQuestions", m_open_questions},
          {"revealed", m_revealed},
          {"restarts", m_restarts},
          {"pendingDialogAnswers", m_answers.size()}};
}

result<unit> recording_desktop::notify(const std::string& title, const std::string& body) {
  std::lock_guard lock(m_mutex);
  m_notifications.push_back({{"title", title}, {"body", body}});
  return unit{};
}

void recording_desktop::show_file_dialog(const file_dialog_request& request,
                                         std::function<void(result<dialog_choice>)> done) {
  // Two levels of optional: the outer one is empty when nothing was scripted, the inner one when
  // the script says the user dismissed the dialog.
  std::optional<dialog_choice> answer;
  {
    std::lock_guard lock(m_mutex);
    m_dialogs.push_back(describe(request));
    if (!m_answers.empty()) {
      answer = std::move(m_answers.front());
      m_answers.pop_front();
    }
  }
  // A missing answer is an error rather than a dismissal, so a test that forgot to queue one can
  // tell the two apart. The lock is gone by now, so the callback may use this object again.
  if (!answer) return done(fail("No answer is scripted for this file dialog."));
  done(std::move(*answer));
}

void recording_desktop::confirm_open_url(const std::string& url, std::function<void(bool)> done) {
  // Stands when the queue is empty: unlike a file dialog, an unscripted question gets an answer,
  // and it is no.
  bool agreed = false;
  {
    std::lock_guard lock(m_mutex);
    m_open_questions.push_back(url);
    if (!m_open_answers.empty()) {
      agreed = m_open_answers.front();
      m_open_answers.pop_front();
    }
  }
  done(agreed);
}

result<unit> recording_desktop::open_url(const std::string& url) {
  std::lock_guard lock(m_mutex);
  m_opened.push_back(url);
  return unit{};
}

result<unit> recording_desktop::reveal(const std::filesystem::path& path) {
  std::lock_guard lock(m_mutex);
  m_revealed.push_back(path.string());
  return unit{};
}

void recording_desktop::request_restart() {
  std::lock_guard lock(m_mutex);
  // Only counted; the process keeps running.
  ++m_restarts;
}

}  // namespace qen
