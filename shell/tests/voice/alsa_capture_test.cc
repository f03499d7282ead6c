// Capture through ALSA itself. Each case runs in a child process with its own
// HOME, whose .asoundrc makes "default" a file plugin reading speech made by
// espeak-ng and converted by sox; alsa-lib reads its configuration once per
// process, so a child per case keeps the cases apart.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/task_pool.h"
#include "voice/alsa_input.h"
#include "voice/capture_thread.h"
#include "voice/voice_commands.h"

namespace qen {
namespace {

namespace fs = std::filesystem;

// ---- The child's side: one capture, its outcome on stdout. -----------------

// Records from the default device until the whole input file has come in.
TEST(alsa_probe, DISABLED_capture_the_input) {
  auto device = make_alsa_host()->default_input_device();
  if (!device) {
    std::printf("PROBE_ERROR=No microphone found.\n");
    return;
  }
  auto config = device->default_input_config();
  ASSERT_TRUE(config.ok()) << config.error();
  std::printf("PROBE_FORMAT=%s %u %u\n", config.value().format_name.c_str(), config.value().channels,
              config.value().sample_rate);
  auto stop = make_stop_channel();
  std::promise<readiness_report> ready;
  auto report = ready.get_future();
  auto samples = std::make_shared<sample_buffer>();
  auto thread =
      capture_thread::start(std::move(stop.receiver), std::move(ready), std::move(device), samples, config.value());
  ASSERT_TRUE(thread.ok());
  const auto r = report.get();
  ASSERT_EQ(r, std::nullopt) << *r;
  // A file-fed device is not paced by a clock: once its input is used up it
  // goes on delivering silence as fast as it is read, so stop once the
  // speech is in.
  const std::size_t speech = std::strtoull(std::getenv("QEN_ALSA_PROBE_FRAMES"), nullptr, 10);
  for (int i = 0; i < 10000 && samples->size() < speech; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(stop.sender.send().ok());
  ASSERT_TRUE(thread.value().join());
  const auto recording = samples->take();
  std::printf("PROBE_FRAMES=%zu\n", recording.size());
  std::ofstream(std::getenv("QEN_ALSA_PROBE_OUT"), std::ios::binary)
      .write(reinterpret_cast<const char*>(recording.data()), static_cast<std::streamsize>(recording.size() * 4));
}

// Starts a dictation through the command with the real audio system.
TEST(alsa_probe, DISABLED_start_command) {
  task_pool pool("probe", 1);
  voice_backend backend{
      .speech_recognition = true,
      .audio = [] { return make_alsa_host(); },
      .prefetch_model = [] {},
      .ensure_model = []() -> result<std::string> { return std::string("/unused"); },
      .transcribe = [](const std::string&, const std::vector<float>& s) -> result<std::string> {
        return std::to_string(s.size());
      },
      .blocking = &pool,
  };
  VoiceCaptureState state;
  auto started = start_voice_capture(backend, state);
  if (!started) {
    std::printf("PROBE_ERROR=%s\n", started.error().c_str());
    return;
  }
  std::printf("PROBE_STARTED=yes\n");
  (void)stop_voice_capture(backend, state);
}

// ---- The parent's side. ----------------------------------------------------

struct probe_output {
  std::string out;
  std::string value(const std::string& key) const {
    const auto at = out.find(key + "=");
    if (at == std::string::npos) return "";
    const auto start = at + key.size() + 1;
    return out.substr(start, out.find('\n', start) - start);
  }
};

bool run(const std::vector<std::string>& argv, std::string* out = nullptr,
         const std::vector<std::string>& env = {}) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  gchar** envp = g_get_environ();
  for (const auto& e : env) {
    const auto eq = e.find('=');
    envp = g_environ_setenv(envp, e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), TRUE);
  }
  gchar* child_out = nullptr;
  gint status = 0;
  const gboolean spawned = g_spawn_sync(nullptr, args.data(), envp, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                        &child_out, nullptr, &status, nullptr);
  g_strfreev(envp);
  if (out && child_out) *out = child_out;
  g_free(child_out);
  return spawned && g_spawn_check_wait_status(status, nullptr);
}

bool on_path(const char* program) {
  gchar* found = g_find_program_in_path(program);
  g_free(found);
  return found != nullptr;
}

class alsa_capture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("espeak-ng") || !on_path("sox")) GTEST_SKIP() << "espeak-ng and sox make the speech this test records";
    char tmpl[] = "/tmp/qen-alsa-XXXXXX";
    m_home = mkdtemp(tmpl);
    const auto wav = (m_home / "speech.wav").string();
    ASSERT_TRUE(run({"espeak-ng", "-w", wav, "Please open your books at page twelve."}));
    // The device plays it as 48 kHz stereo float; the mono copy is what a mixdown must give.
    ASSERT_TRUE(run({"sox", wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000", "-c", "2",
                     (m_home / "speech-stereo.raw").string()}));
    ASSERT_TRUE(run({"sox", wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000", "-c", "1",
                     (m_home / "speech-mono.raw").string()}));
  }
  void TearDown() override {
    if (!m_home.empty()) fs::remove_all(m_home);
  }

  void write_asoundrc() {
    std::ofstream(m_home / ".asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                                        << "  file \"/dev/null\"\n  infile \"" << (m_home / "speech-stereo.raw").string()
                                        << "\"\n  format \"raw\"\n}\n";
  }

  probe_output probe(const std::string& test, std::vector<std::string> env = {}) {
    env.push_back("HOME=" + m_home.string());
    env.push_back("QEN_ALSA_PROBE_OUT=" + (m_home / "captured.raw").string());
    probe_output p;
    const bool ok = run({"/proc/self/exe", "--gtest_also_run_disabled_tests", "--gtest_filter=alsa_probe." + test},
                        &p.out, env);
    EXPECT_TRUE(ok) << p.out;
    return p;
  }

  std::vector<float> read_floats(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> v(fs::file_size(path) / 4);
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
    return v;
  }

  fs::path m_home;
};

TEST_F(alsa_capture, records_the_whole_file_as_mono_at_48_khz) {
  write_asoundrc();
  const auto expected = read_floats(m_home / "speech-mono.raw");
  ASSERT_GT(expected.size(), 48000u / 2) << "espeak-ng should speak for over half a second";
  const auto p = probe("DISABLED_capture_the_input", {"QEN_ALSA_PROBE_FRAMES=" + std::to_string(expected.size())});
  EXPECT_EQ(p.value("PROBE_FORMAT"), "F32 2 48000");
  const auto captured = read_floats(m_home / "captured.raw");
  EXPECT_EQ(p.value("PROBE_FRAMES"), std::to_string(captured.size()));
  ASSERT_GE(captured.size(), expected.size());
  // One value per stereo frame of the file, in order; both channels carry the
  // same speech, so each mean is exactly the mono sample.
  EXPECT_EQ(std::vector<float>(captured.begin(), captured.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  // What came after the file ended is the device's silence.
  for (std::size_t i = expected.size(); i < captured.size(); ++i) ASSERT_EQ(captured[i], 0.0f) << "at " << i;
}

TEST_F(alsa_capture, a_dictation_starts_on_the_file_fed_device) {
  write_asoundrc();
  const auto p = probe("DISABLED_start_command");
  EXPECT_EQ(p.value("PROBE_ERROR"), "");
  EXPECT_EQ(p.value("PROBE_STARTED"), "yes");
}

TEST_F(alsa_capture, without_any_configuration_there_is_no_microphone) {
  // No .asoundrc, and an empty system configuration: no PCM is called "default".
  std::ofstream(m_home / "empty.conf").close();
  const auto p = probe("DISABLED_start_command", {"ALSA_CONFIG_PATH=" + (m_home / "empty.conf").string()});
  EXPECT_EQ(p.value("PROBE_ERROR"), "No microphone found.");
}

}  // namespace
}  // namespace qen
