#pragma once
#include <deque>
#include <mutex>

#include "platform/desktop.h"
#include "platform/json.h"

namespace qen {

/// The loopback host's desktop (and the tests'): file dialogs answer from a
/// script that the test queues, and notifications, opened addresses, revealed
/// files and restart requests are recorded instead of reaching the desktop.
/// Every function is safe from any thread.
class recording_desktop final : public desktop_backend {
 public:
  /// Queues the answer of the next file dialog: paths (absolute), or nothing
  /// for a dismissed dialog.
  result<unit> script_dialog(dialog_choice answer);
  /// Queues answers from JSON: a list whose items are a path, a list of paths or
  /// null for file dialogs, or true or false for the next question whether to
  /// open an address outside the app.
  result<unit> script_dialogs(const json& answers);

  /// {"dialogs": [...requests], "notifications": [{title, body}], "opened": [url],
  ///  "openQuestions": [url], "revealed": [path], "restarts": n, "pendingDialogAnswers": n}
  /// A question whether to open an address is answered "no" unless a yes was scripted.
  json record() const;

  result<unit> notify(const std::string& title, const std::string& body) override;
  void show_file_dialog(const file_dialog_request& request, std::function<void(result<dialog_choice>)> done) override;
  void confirm_open_url(const std::string& url, std::function<void(bool)> done) override;
  result<unit> open_url(const std::string& url) override;
  result<unit> reveal(const std::filesystem::path& path) override;
  void request_restart() override;

 private:
  mutable std::mutex m_mutex;  // guards everything below
  std::deque<dialog_choice> m_answers;
  std::deque<bool> m_open_answers;
  json m_dialogs = json::array();
  json m_notifications = json::array();
  json m_opened = json::array();
  json m_open_questions = json::array();
  json m_revealed = json::array();
  int m_restarts = 0;
};

/// A dialog request as JSON (for records and diagnostics).
json describe(const file_dialog_request& request);

}  // namespace qen
