// SPDX-License-Identifier: GPL-3.0-or-later
// The profile wizard's rules, free of any window: page routing, slot assignment, the completion
// rule of each page, the list entries that carry hidden data, and the tool-choice rules.
#pragma once

#include "model/uTypes.h"

#include <QString>
#include <QStringList>

// Page indexes of the wizard's page control.
enum tyWizardPage : int {
    wpLandscape = 0,
    wpIdentification = 1,
    wpNonCentralAAE = 2,
    wpApplications = 3,
    wpName = 4,
};

// Where Next and Prev lead from page; -1 when the button leads nowhere.
int NextPage(int page, bool withDecentralized);
int PrevPage(int page, bool withDecentralized);

// Packs the ticked kinds into slots 1.. in role order; only SystemType moves, the other fields
// of a slot stay where they are. Returns the SystemType texts in slot order.
QStringList AssignSlots(tyProfil& profil);

// Completion rules.
// A kind of system to work in (the central SLD alone is none) and a javaws chosen from the
// javawsOffered entries of the list; with no javaws offered at all, a profile for the web tools
// alone goes on without one.
bool LandscapeComplete(const tyLandscape& landscape, const QString& javaWebStart, int javawsOffered);
bool IdentificationComplete(const tyProfil& profil);
bool NonCentralComplete(const tyProfil& profil);
// True when some landscape slot counts at least one child.
bool HasNonCentralChildren(const tyProfil& profil);

// Slot (1..6) whose SystemType equals systemType; 0 when none.
int SlotOfSystemType(const tyProfil& profil, const QString& systemType);

// NbChild := count; children 1..count take the parent's SystemType, the others an empty one.
void SetChildCount(tyMainSytem& system, int count);

// Value of a digits-only field; an emptied field counts as 0.
int FieldInteger(const QString& text);

// Application-type list: an entry is the name, 100 blanks and the ID, so the ID is out of sight.
QStringList ApplicationTypeEntries();               // the empty entry first, then the catalogue
QString AppTypeEntryToId(const QString& entry);     // drops the first 80 characters
int AppTypeIdToEntry(const QStringList& entries, const QString& id);   // -1 when none

// Non-Central AAE list: main entries are the SystemType, child entries carry the child number and,
// out of sight, the parent's SystemType.
QStringList NonCentralEntries(const tyProfil& profil);
bool IsNonCentralChildEntry(const QString& entry);
QString NonCentralEntryParent(const QString& entry);
int NonCentralEntryChild(const QString& entry);
// What the list shows of an entry (the hidden tail dropped).
QString VisibleEntryText(const QString& entry);

// Applications list: each landscape slot's SID, each counted child's SID after five blanks.
QStringList AppSystemEntries(const tyProfil& profil);
// The first main system or child (each main system before its children) whose SID equals sid.
bool FindSystemBySID(const tyProfil& profil, const QString& sid, int* noSystem, int* noSubSystem);

// Tool choices (AppKind 0..4) offered to a system.
bool ToolChoiceEnabled(int kind, bool isChild, const QString& systemType);

// A group counts when one of its tools has both a name and a URL.
bool GroupEnabled(const tyToolGroup& group);
void UpdateGroupsEnabled(tyChildSystem& system);
