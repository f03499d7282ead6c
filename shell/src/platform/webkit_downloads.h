#pragma once
#include <memory>

// WebKit's own name for its type, declared ahead so this header needs no WebKit include.
typedef struct _WebKitWebContext WebKitWebContext;  // NOLINT(bugprone-reserved-identifier)

namespace qen {

class app;

/// Downloads that WebKit starts for the page in the desktop window (a link
/// with `download`, as some libraries make for their own "save", or a
/// response the view cannot show). Left alone, WebKit saves them silently
/// into the Downloads folder; here each takes the way of the files the page
/// saves itself: the save dialog picks the destination (dismissing it cancels
/// the download), the page's download centre shows a row from the
/// "window-download" reports, and a desktop notice says when it is saved.
///
/// Reports: {downloadId, fileName, status, bytesCopied, totalBytes, path?,
/// error?} with status "downloading", then one of "completed", "cancelled"
/// or "error". Main thread only.
class webkit_downloads {
 public:
  /// Starts handling the downloads of `context`; `application` outlives this.
  webkit_downloads(WebKitWebContext* context, app& application);
  /// Stops handling: downloads still running are cancelled and report nothing more.
  ~webkit_downloads();
  webkit_downloads(const webkit_downloads&) = delete;
  webkit_downloads& operator=(const webkit_downloads&) = delete;

  struct impl;

 private:
  std::unique_ptr<impl> m_impl;
};

}  // namespace qen
