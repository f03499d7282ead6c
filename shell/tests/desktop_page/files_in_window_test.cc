// Runs inside run_in_session.sh: the real WebKit window over the test build of
// the page ("/files-test"), the application assembled as the product does it,
// with file dialogs answered from the test's script and notices recorded.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

#include "test_support.h"
#include "window_session.h"

namespace {

namespace fs = std::filesystem;
using qen::json;

// Matches web/testBuild/FilesTestPage.tsx.
constexpr const char* pdf_name = "qen-test-report.pdf";
constexpr const char* link_name = "qen-link-save.txt";
constexpr const char* link_text = "Saved through a link the page made itself.\n";

/// The text of `command`'s standard output.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

using qen::testing::turn_until;

class files_in_window : public qen::testing::window_session {
 protected:
  void SetUp() override {
    window_session::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(open_page("files-test", "String(!!document.querySelector('[data-testid=print-state]'))"));
  }

  void prepare_home(const fs::path& home) override {
    // Where WebKit would put a download nobody decided on.
    fs::create_directories(downloads_folder());
    qen::testing::write_text(home / "config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    fs::create_directories(chosen_folder());
  }

  fs::path downloads_folder() const { return home() / "Downloads"; }
  fs::path chosen_folder() const { return home() / "chosen"; }

  void click(const std::string& label) {
    script("[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === " + json(label).dump() +
           ").click(); 'ok'");
  }

  /// Whether the download centre shows a row for `name` in `status`. Rows of
  /// one name can stand side by side (a finished row lingers for a few seconds),
  /// so any of them counts, whatever their order.
  bool has_row(const std::string& name, const std::string& status) {
    return script("[...document.querySelectorAll('li[data-status]')].some((li) => li.textContent.includes(" +
                  json(name).dump() + ") && li.dataset.status === " + json(status).dump() + ")") == "true";
  }

  /// Opens the download centre's list when it is folded.
  void open_download_centre() {
    script(
        "(() => { const h = document.querySelector('section[aria-label=Downloads] button[aria-expanded=false]'); if "
        "(h) h.click(); return 'ok'; })()");
  }
};

// A PDF the page saves and a file a link of the page's own starts both go
// where the save dialog says, show a row in the download centre and a desktop
// notice; a dismissed dialog saves nothing anywhere.
TEST_F(files_in_window, SavesGoWhereTheUserChoseAndShowInTheDownloadCentre) {
  const fs::path pdf = chosen_folder() / "report.pdf";
  const fs::path text = chosen_folder() / "from-link.txt";
  ASSERT_TRUE(m_desktop.script_dialogs(json::array({pdf.string(), text.string(), nullptr})));

  click("Save test PDF");
  ASSERT_TRUE(turn_until([&] { return has_row(pdf_name, "completed"); })) << record().dump();
  EXPECT_EQ(qen::testing::read_text(pdf).rfind("%PDF-", 0), 0u);
  EXPECT_NE(output_of("pdftotext '" + pdf.string() + "' -").find("QEN test report"), std::string::npos);

  click("Save through a link");
  open_download_centre();
  ASSERT_TRUE(turn_until([&] { return has_row(link_name, "completed"); })) << record().dump();
  EXPECT_EQ(qen::testing::read_text(text), link_text);

  click("Save through a link");
  ASSERT_TRUE(turn_until([&] { return has_row(link_name, "cancelled"); })) << record().dump();

  const json seen = record();
  ASSERT_EQ(seen["dialogs"].size(), 3u) << seen.dump();
  EXPECT_EQ(seen["dialogs"][0]["defaultPath"], pdf_name);
  EXPECT_EQ(seen["dialogs"][1]["defaultPath"], link_name);
  EXPECT_EQ(seen["dialogs"][1]["kind"], "save");
  // The notices of both saves (the page's comes from the page, the link's from the shell).
  ASSERT_TRUE(turn_until([&] { return record()["notifications"].size() >= 2; }));
  EXPECT_EQ(record()["notifications"], json::parse(R"([{"title":"Download complete","body":"qen-test-report.pdf"},
                            {"title":"Download complete","body":"qen-link-save.txt"}])"));
  // Nothing was saved anywhere the user did not choose.
  EXPECT_TRUE(fs::is_empty(downloads_folder()));
  EXPECT_EQ(std::distance(fs::directory_iterator(chosen_folder()), fs::directory_iterator()), 2);
}

// The test switch: the window's own print dialog is given "Print to File"
// with a PDF address and accepted once it is up, so what the user would print
// can be read back.
struct print_capture {
  std::string uri;
  bool dialog_shown = false;
  bool finished = false;
  guint poll = 0;

  static gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    auto* self = static_cast<print_capture*>(data);
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, self->uri.c_str());
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    g_signal_connect(
        operation, "finished",
        G_CALLBACK(+[](WebKitPrintOperation*, gpointer d) { static_cast<print_capture*>(d)->finished = true; }), self);
    self->poll = g_timeout_add(50, accept_dialog, self);
    // Not handled here: WebKit opens its print dialog for the frame that asked.
    return FALSE;
  }

  static gboolean accept_dialog(gpointer data) {
    auto* self = static_cast<print_capture*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    for (GList* w = windows; w; w = w->next)
      if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
        dialog = GTK_WIDGET(w->data);
    g_list_free(windows);
    // Its printers are listed a moment after it shows.
    if (!dialog || !gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog))) return G_SOURCE_CONTINUE;
    self->dialog_shown = true;
    self->poll = 0;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return G_SOURCE_REMOVE;
  }
};

// Printing shows the native print dialog for the printed document alone: what
// it prints holds the document's text, escaped values as written, and nothing
// of the page around it.
TEST_F(files_in_window, PrintsThePreparedDocumentAloneThroughTheNativeDialog) {
  const fs::path out = home() / "printed.pdf";
  gchar* uri = g_filename_to_uri(out.c_str(), nullptr, nullptr);
  print_capture capture{uri};
  g_free(uri);
  g_signal_connect(m_view, "print", G_CALLBACK(print_capture::on_print), &capture);

  click("Print test document");
  ASSERT_TRUE(turn_until([&] {
    return capture.finished && script("document.querySelector('[data-testid=print-state]').textContent") == "printed";
  })) << script("document.querySelector('[data-testid=print-state]').textContent");
  g_signal_handlers_disconnect_by_data(m_view, &capture);
  EXPECT_TRUE(capture.dialog_shown);

  const std::string printed = output_of("pdftotext '" + out.string() + "' -");
  EXPECT_NE(printed.find("Printed test document"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Only this document is printed, not the page around it."), std::string::npos) << printed;
  EXPECT_NE(printed.find("Escaped: <b>not bold</b> & \"quoted\""), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Saving and printing on this page"), std::string::npos) << printed;
  // The frame is gone again.
  EXPECT_EQ(script("String(document.querySelectorAll('iframe').length)"), "0");
}

}  // namespace
