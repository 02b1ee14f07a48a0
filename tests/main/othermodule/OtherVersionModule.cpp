// SPDX-License-Identifier: GPL-3.0-or-later
// A web module built for another interface version, as a module left over from an older or newer
// install would be: it registers a factory that the host must not take.
#include "gui/WebTabs.h"

namespace {

[[maybe_unused]] const bool Registered =
    (RegisterWebTabsFactory(WebTabsInterfaceVersion + 1,
                            [](const tyWebTabsContext&) -> std::unique_ptr<IWebTabs> { return nullptr; }),
     true);

}  // namespace
