#pragma once
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/command_table.h"

namespace qen {

/// The system's own twelve commands, gathered from the folders that
/// register them. Built on first use; read-only after.
const command_table& system_commands();

/// The router's handler: runs the command `inv.cmd` names from the table.
/// Returns false for a name it does not know.
bool invoke_handler(invocation& inv, app& application);

/// The greeting `greet` answers.
std::string greeting(std::string_view name);

}  // namespace qen
