// SPDX-License-Identifier: GPL-3.0-or-later
// Which tool labels a system shows: the tool boxes of the application types (their sections,
// labels and tags, also used to build the boxes), the custom tool groups a system takes its
// "More tools" from, and the flat list of the tools a selected system offers.
#pragma once

#include "launch/ToolTable.h"
#include "model/uTypes.h"

#include <QString>
#include <QVector>
#include <span>

struct tySectionDef {
    const char* Picture;
    int PictureLeft, PictureTop;
    const char* Resource;
    const char* Title;
    int TitleLeft, TitleTop;
    const char* Caption;
};

struct tyToolLabelDef {
    const char* Name;
    int Left, Top;
    const char* Caption;
    int Tag;   // 0: a plain text, not a tool
};

enum class tyToolBox { None, SLD, PI70, PI71, PO74 };

struct tyToolBoxDef {
    tyToolBox Box;
    const char* Name;    // gbxSLD, gbxPI70, gbxPI71, gbxPO74
    const char* Title;
    std::span<const tySectionDef> Sections;
    std::span<const tyToolLabelDef> Tools;
};

// The four boxes of the application types, in the order they are built.
std::span<const tyToolBoxDef> ToolBoxDefs();
// Labels of the PO 7.4 box shown for main systems only: adapter engines have no repository or
// directory of their own.
std::span<const char* const> PO74MainOnlyNames();
// The box an application type shows (None for an unknown or empty type).
tyToolBox ToolBoxOf(const QString& applicationType);

// The custom tool groups the selected system shows in "More tools", by its AppKind: none (1
// takes the development system's, 2 the parent's for an engine, 3 those of the system named by
// AppRefSID, 4 its own). nullptr when it shows none.
const tyGoupApplications* CustomToolGroups(const tyProfil& profil, int noSystem, int noSubSystem);

// One tool label that the selected system shows.
struct tySystemTool {
    int Tag = 0;
    QString Label;        // the label's text
    QString LabelName;    // the label's object name
    tyToolClick Click;    // what a click on the label hands over
};

// The tool labels shown for main system noSystem (1..6) or its engine noSubSystem (1..9), in
// the order of the boxes (the type's box, then "More tools"); custom tools without a name are
// left out, as nobody could click them.
QVector<tySystemTool> SystemTools(const tyProfil& profil, int noSystem, int noSubSystem);

// The web tool of a click on every main system of the profile that has a SID and shows that
// tool, in role order, each resolved as a click on its label there would be: a standard tool by
// its tag in the box of the system's type, a custom tool by its name in the system's groups (the
// first of that name, under whatever tag). Tools that would start through Java Web Start or have
// no URL on a system are left out.
QVector<tyToolResolution> ResolveOnEverySystem(const tyProfil& profil, const tyToolClick& click);
