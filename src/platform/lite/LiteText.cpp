// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lite/LiteText.h"

// The option lines are those the Qt command line parser writes for the options it is given
// (launch/OpenRequest.cpp); a test holds the two together.
std::string_view CommandHelpText()
{
    return "Usage: torvalk [options] [command [arguments\u2026]]\n"
           "Opens the tools of SAP NetWeaver PI/PO landscapes.\n"
           "\n"
           "  torvalk                          starts the window\n"
           "  torvalk open PROFILE SID TOOL    opens that tool of that system, as a click on its label would\n"
           "  torvalk list [PROFILE [SID]]     lists the profiles, the systems of a profile, or the tools of a\n"
           "                                   system (tab-separated columns)\n"
           "  torvalk 'torvalk://open?profile=\u2026&sid=\u2026&tool=\u2026'\n"
           "                                   does what the link says, as open does\n"
           "\n"
           "While Torvalk runs, a second start hands its request to the running window.\n"
           "\n"
           "Options:\n"
           "  -p, --profile <name>  The profile.\n"
           "  -s, --system <sid>    The system: its SID, SID/N for adapter engine N, or its\n"
           "                        role.\n"
           "  -t, --tool <tool>     The tool: its name as its label shows it (a unique\n"
           "                        start, word or the initials are enough), or its number.\n"
           "  -h, --help            Shows this help.\n"
           "  -v, --version         Shows the version.\n"
           "\n"
           "Arguments:\n"
           "  command               open, list, or a torvalk:// link.\n";
}

// TORVALK_VERSION has to be a macro that expands to a string literal, since only literals are
// joined this way: "1.2" would give "torvalk 1.2" and the line break. A number or a variable in
// its place would not compile.
std::string_view VersionText() { return "torvalk " TORVALK_VERSION "\n"; }
