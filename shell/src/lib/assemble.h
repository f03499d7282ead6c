#pragma once
#include <memory>

#include "platform/app.h"

namespace qen {

/// The application as both front doors run it: the seven platform services
/// in their order (sql, process, updater, notification, dialog, fs, opener),
/// the built-in ones, the set-up step, the two managed states and the command
/// handler. The context is built on its own 8 MiB thread first.
std::unique_ptr<app> assemble_app(const asset_table& assets);

/// The builder before `build`, for tests that check the registration order.
app_builder make_app_builder();

}  // namespace qen
