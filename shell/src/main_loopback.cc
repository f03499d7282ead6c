// The loopback host: the embedded page and its native services over HTTP and
// WebSocket on 127.0.0.1, for browser tests and development. It prints
//   QEN_LOOPBACK_URL=http://127.0.0.1:<port>/?launch=<token>
// once it listens (the token goes to --token-file instead when given). Opening
// that address trades the token for an HttpOnly cookie and lands on "/".
// With --save-to-downloads it serves a person in a browser (the run command
// without a display): saves go into the Downloads folder and there is no test
// door; without it, dialogs answer from the tests' script.
//
// usage: qen-loopback-host [--port N] [--token-file PATH] [--save-to-downloads] [--server-url URL]
//
// --server-url hands the page another school server address than the one it
// was built with (tests run many stand-ins, each on a port of its own).
#include <glib-unix.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "lib/assemble.h"
#include "platform/app_paths.h"
#include "platform/asset_table.h"
#include "platform/download_folder_desktop.h"
#include "platform/loopback_host.h"
#include "platform/recording_desktop.h"

int main(int argc, char** argv) {
  qen::loopback_options options;
  bool save_to_downloads = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      const long port = std::strtol(argv[++i], nullptr, 10);
      if (port < 0 || port > 65535) {
        std::fprintf(stderr, "qen-loopback-host: --port must be 0-65535\n");
        return 2;
      }
      options.port = static_cast<std::uint16_t>(port);
    } else if (arg == "--token-file" && i + 1 < argc) {
      options.token_file = argv[++i];
    } else if (arg == "--save-to-downloads") {
      save_to_downloads = true;
    } else if (arg == "--server-url" && i + 1 < argc) {
      options.server_url = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: qen-loopback-host [--port N] [--token-file PATH] [--save-to-downloads] [--server-url URL]\n");
      return 2;
    }
  }

  auto application = qen::assemble_app(qen::embedded_assets);
  // For tests, dialogs answer from the test's script and notifications and opened links are
  // recorded behind the test door; for a person, saves land in Downloads and there is no door.
  qen::recording_desktop scripted;
  std::unique_ptr<qen::download_folder_desktop> for_a_person;
  if (save_to_downloads) {
    auto downloads = qen::base_dir(qen::base_directory::download);
    if (!downloads) {
      std::fprintf(stderr, "qen-loopback-host: %s\n", downloads.error().c_str());
      return 1;
    }
    for_a_person = std::make_unique<qen::download_folder_desktop>(downloads.value());
    application->set_desktop(for_a_person.get());
  } else {
    application->set_desktop(&scripted);
    options.desktop = &scripted;
  }
  application->run_setup();
  auto host = qen::loopback_host::create(*application, options);
  if (!host) {
    std::fprintf(stderr, "qen-loopback-host: %s\n", host.error().c_str());
    return 1;
  }
  const auto& h = *host.value();
  // With a token file the caller composes the launch address from it.
  const std::string launch = options.token_file ? "" : "?launch=" + h.token();
  std::printf("QEN_LOOPBACK_URL=%s/%s\n", h.origin().c_str(), launch.c_str());
  std::fflush(stdout);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = [](gpointer l) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(l));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, loop);
  g_unix_signal_add(SIGINT, quit, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  host.value().reset();
  application.reset();  // closes every database cleanly
  return 0;
}
