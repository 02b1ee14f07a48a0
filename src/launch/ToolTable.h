// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in tool table (tool tag -> name and URL template) and the resolution of one tool
// click into a tool ID, a display name, a concrete URL and the way it is launched.
#pragma once

#include "model/uTypes.h"

#include <QString>
#include <QVector>

enum class tyLaunchKind { WebTab, JavaWebStart };

struct tyToolEntry {
    int Tag = 0;
    QString Name;       // the name in a web tab's title
    QString NamePI71;   // tags 11 and 21 name their tool differently in the PI 7.1 box
    QString URL;        // template with <host> and <sys#>
};

// Tags 11-14, 21-22, 31, 41-43. Custom tool labels (51..82) are not in the table: they carry
// their own caption and URL.
const QVector<tyToolEntry>& ToolTable();

inline constexpr int FirstCustomToolTag = 51;
inline constexpr int LastCustomToolTag = 82;

// What a tool label hands over when it is clicked.
struct tyToolClick {
    int Tag = 0;
    QString Caption;         // the label's text
    QString ComponentName;   // the label's object name, for the error text
    QString Hint;            // the custom tool's URL template
    bool PI70Shown = false;  // which PI box is shown decides the name of tags 11 and 21
    bool PI71Shown = false;
};

struct tyToolResolution {
    tyWebTool WebTool;
    tyLaunchKind Launch = tyLaunchKind::WebTab;
    QString SID;        // of the selected record, for the Java Web Start descriptor's folder
    QString ToolName;   // the tool's name without the SID
    QString Error;      // "<name>.<tag> manquant !" when the tag is not in the table
};

// The selected record: main system noSystem (1..6) or its child noSubSystem (1..9). A selection
// outside those ranges gives an empty record.
const tyChildSystem& SelectedSystem(const tyProfil& profil, int noSystem, int noSubSystem);

// Instance number as written in URLs: decimal, left-padded with "0" to two characters.
QString FormatSystemNr(int32_t systemNr);

// The template a system served over TLS uses: a template of the standard form, which starts
// with http://<host>:5<sys#>00 and then ends or goes on with "/", "?" or "#", becomes
// https://<host>:5<sys#>01 with the same rest. Any other template (another port, another host,
// a fixed address, https already) is the user's own choice and stays as it is.
QString SecureUrlTemplate(const QString& urlTemplate);

// Replaces every <host>, then every <sys#> (both without regard to case).
QString ResolveUrlTemplate(const QString& urlTemplate, const QString& hostName, int32_t systemNr);

// The system that ResolveTool put in a tool's ID: main system 1..6, adapter engine 0..9.
inline int ToolSystem(int32_t toolId) { return toolId / 1000; }
inline int ToolSubSystem(int32_t toolId) { return toolId / 100 % 10; }

// The role of main system noSystem (1..6), or of its adapter engine noSubSystem (1..9), as
// shown to the user.
QString SystemRoleText(const tyProfil& profil, int noSystem, int noSubSystem);

tyToolResolution ResolveTool(const tyProfil& profil, int noSystem, int noSubSystem, const tyToolClick& click);
