/*
 * Builds the application context from compiled-in data, if wanted on a thread with a larger stack.
 * That thread works on a context_job on the caller's stack and leaves either a result or an
 * exception's message in it. The caller reads the job only after the join, so it needs no lock.
 */
#include "lib/app_context.h"

#include <pthread.h>

#include <cstdio>
#include <exception>
#include <optional>

#include "lib/config.h"
#include "platform/asset_table.h"

namespace qen {

extern const char* const capabilities_json;

result<app_context> build_app_context(const asset_table& assets) {
  app_context ctx;
  ctx.config = make_app_config();
  json capability;
  try {
    capability = json::parse(capabilities_json);
  } catch (const std::exception& e) {
    return fail(std::string("the permission set is not valid JSON: ") + e.what());
  }
  auto permissions = permission_set::parse(capability);
  if (!permissions) return fail("the permission set is unusable: " + permissions.error());
  ctx.permissions = std::move(permissions.value());
  // Only the pointer is kept, so the table must outlive the context.
  ctx.assets = &assets;
  for (std::uint32_t i = 0; i < assets.script_hash_count; ++i) ctx.script_hashes.emplace_back(assets.script_hashes[i]);
  return ctx;
}

namespace {

struct context_job {
  const asset_table* assets;
  // Stays empty when building threw, which is how the caller tells an exception from a returned
  // error.
  std::optional<result<app_context>> out;
  std::string panic_message;
};

// An exception leaving a thread's start function would end the process before the caller could
// report its message.
void* context_thread_main(void* arg) {
  auto* job = static_cast<context_job*>(arg);
  try {
    job->out.emplace(build_app_context(*job->assets));
  } catch (const std::exception& e) {
    job->panic_message = e.what();
  } catch (...) {
    job->panic_message = "unknown error";
  }
  return nullptr;
}

}  // namespace

app_context build_app_context_on_thread(const asset_table& assets) {
  context_job job{&assets, std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, context_thread_main, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) panic("unable to create thread with 8MiB stack");
  pthread_setname_np(thread, "app-context");
  pthread_join(thread, nullptr);
  if (!job.out) panic("the generated application context panicked during creation: " + job.panic_message);
  if (!job.out->ok()) panic("the generated application context panicked during creation: " + job.out->error());
  return std::move(job.out->value());
}

}  // namespace qen
