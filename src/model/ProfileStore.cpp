// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProfileStore.h"

#include "model/SharedProfiles.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"
#include "platform/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Lists, reads, checks, copies and deletes the profile files of the user's folder, and reads
// shared ones from a second folder that may not answer. Access to the shared folder runs through
// WithShared, which limits the wait and gives up on the folder after one timeout. Its results
// travel in shared_ptr objects that are looked at only when the work has finished in time. An own
// profile goes before a shared one of the same name, both in the merged list and in Find.
QString ProfileEntryText(const tyProfileEntry& entry)
{
    if (!entry.IsShared())
        return entry.Name;
    return entry.Name + QStringLiteral(" \u2014 shared");
}

QList<tyProfileEntry> MergeProfileEntries(const QStringList& own, const QStringList& shared)
{
    // Own A and B with shared B and C give A and B as own and C as shared. The comparison minds
    // letter case, so a shared "b" would be listed beside an own "B".
    QList<tyProfileEntry> entries;
    for (const QString& name : own)
        entries.append({name, tyProfileKind::Own});
    for (const QString& name : shared)
        if (!own.contains(name))
            entries.append({name, tyProfileKind::Shared});
    return entries;
}

QString TProfileStore::SharedPath() const
{
    const QString setting = FSharedSetting.trimmed();
    // A relative setting counts from the user's folder; an absolute one is taken as it is, since
    // filePath returns absolute names unchanged.
    QString path = setting.isEmpty() ? QString(FCommonPath + QStringLiteral("Profiles")) : QDir(FUserPath).filePath(setting);
    // Callers append the file name directly, so the separator has to be there.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool TProfileStore::WithShared(std::function<void()> work) const
{
    // After one timeout further calls fail at once instead of each waiting FSharedWaitMs again.
    if (*FSharedHung)
        return false;
    // The work may outlast the wait. Callers therefore capture copies and shared_ptr objects, not
    // references to their own locals, which would be gone by then.
    if (RunWithin(FSharedWaitMs, std::move(work)))
        return true;
    *FSharedHung = true;
    return false;
}

QList<tyProfileEntry> TProfileStore::ListAll() const
{
    auto names = std::make_shared<QStringList>();
    const bool answered = WithShared([names, shared = SharedPath()] {
        if (SharedFolderProblem(shared).isEmpty())
            *names = ListSharedNames(shared);
    });
    // Without an answer *names is not touched, as the work could still be filling it; the own
    // profiles are listed alone.
    return MergeProfileEntries(List(), answered ? *names : QStringList());
}

tyProfileEntry TProfileStore::Find(const QString& name) const
{
    // As ReadProfil spells it: a name that would reach outside the folder is made safe.
    const QString safe = SafeFileComponent(name);
    if (name.isEmpty())
        return {};
    // The file is looked for under the safe name, but the entry keeps the name as given; Read and
    // Problem make it safe again themselves.
    if (QFileInfo(OwnFile(safe)).isFile())
        return {name, tyProfileKind::Own};
    auto isProfile = std::make_shared<std::atomic<bool>>(false);
    const bool answered = WithShared([isProfile, file = SharedPath() + safe + QStringLiteral(".prf")] {
        *isProfile = IsRegularFile(file);
    });
    if (answered && *isProfile)
        return {name, tyProfileKind::Shared};
    // A folder that does not answer gives the same empty entry as a name that exists nowhere.
    return {};
}

tyProfil TProfileStore::Read(const tyProfileEntry& entry, QString* error) const
{
    // For an own entry error is not set; a missing file shows only as an empty profile.
    if (!entry.IsShared())
        return Read(entry.Name);
    if (entry.Name.isEmpty())
        return tyProfil();
    struct tyRead {
        tySharedProfile Profile;
        QString Error;
        bool Ok = false;
    };
    auto read = std::make_shared<tyRead>();
    const QString folder = SharedPath();
    const bool answered = WithShared([read, folder, name = SafeFileComponent(entry.Name)] {
        read->Ok = ReadSharedProfile(folder, name, read->Profile, &read->Error);
    });
    if (!answered) {
        if (error)
            *error = QStringLiteral("The shared profile folder is not answering: %1").arg(QDir::toNativeSeparators(folder));
        return tyProfil();
    }
    if (!read->Ok) {
        if (error)
            *error = read->Error;
        return tyProfil();
    }
    return read->Profile.Profil();
}

QString TProfileStore::Problem(const tyProfileEntry& entry, bool headOnly) const
{
    if (entry.Name.isEmpty())
        return QString();
    QByteArray data;
    if (entry.IsShared()) {
        // Read as Read reads it, bounded in time; a file that cannot be read is Read's to report.
        struct tyRead {
            tySharedProfile Profile;
            bool Ok = false;
        };
        auto read = std::make_shared<tyRead>();
        const bool answered = WithShared([read, folder = SharedPath(), name = SafeFileComponent(entry.Name)] {
            read->Ok = ReadSharedProfile(folder, name, read->Profile);
        });
        // Empty here means that nothing was found out, not that the file is a good profile.
        if (!answered || !read->Ok)
            return QString();
        data = read->Profile.Data;
    } else {
        QFile file(OwnFile(SafeFileComponent(entry.Name)));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("it cannot be read");
        // A profile is a few kilobytes; what does not show its [DODE] section within the first
        // megabyte is none.
        data = ReadAtMost(file, headOnly ? ListingGlanceBytes : MaxSharedProfileBytes);
        QString problem = ProfileDataProblem(data);
        // A [DODE] section that starts beyond the glance would make the head alone look like no
        // profile, so the rest is read before the file is refused. A head that passes is not read
        // further, so a bad byte later in the file shows only in a check with headOnly false.
        if (headOnly && !problem.isEmpty() && !file.atEnd()) {
            // Head and rest together stay within MaxSharedProfileBytes, the same limit as for a
            // whole read.
            data += ReadAtMost(file, MaxSharedProfileBytes - data.size());
            problem = ProfileDataProblem(data);
        }
        return problem;
    }
    return ProfileDataProblem(data);
}

QString TProfileStore::OwnFile(const QString& name) const { return FUserPath + name + QStringLiteral(".prf"); }

bool TProfileStore::CopyToOwn(const QString& name, const QByteArray& data, QString* error) const
{
    const QString file = OwnFile(SafeFileComponent(name));
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (name.isEmpty())
        return fail(QStringLiteral("A profile without a name cannot be copied."));
    // An own file is not overwritten. The test uses the safe name, so "a/b" is refused when
    // "a_b.prf" exists.
    if (QFileInfo::exists(file))
        return fail(QStringLiteral("You have a profile \"%1\" already.").arg(name));
    // The "FullPath" line is set to the new file, so the copy does not go on naming the place it
    // came from.
    if (!WriteFileAtomically(file, RelocatedProfilData(file, data)))
        return fail(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(file)));
    return true;
}

tyProfil TProfileStore::Read(const QString& name) const
{
    tyProfil profil;
    ReadProfil(profil, FUserPath, name);
    return profil;
}

bool TProfileStore::Save(tyProfil& profil, QString* error) const { return SaveProfil(profil, FUserPath, error); }

bool TProfileStore::Delete(const QString& name, QString* error) const
{
    // A listed name is a file's base name; one that holds a separator names no listed file.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return true;
    const QDir user(FUserPath);
    const QString file = user.filePath(name + QStringLiteral(".prf"));
    // A file already gone counts as deleted, and its folder is still cleared. When the file cannot
    // be removed, the folder stays too, so the profile keeps its descriptors.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        if (error)
            *error = QStringLiteral("Unable to delete %1").arg(QDir::toNativeSeparators(file));
        return false;
    }
    // The descriptors of the profile live in the folder named like it. A file named "..prf" or
    // "...prf" must not make that folder the user folder or its parent.
    if (SafeFileComponent(name) == name)
        DeleteFolderTree(user.filePath(name));
    return true;
}

QString TProfileStore::CopyGroupPicture(const QString& source, QString* error) const
{
    const QString name = QFileInfo(source).fileName();
    const QString destination = QDir(FCommonPath).filePath(name);
    const QString from = QFileInfo(source).canonicalFilePath();
    // A picture already in place, even when reached through a link or another spelling of the
    // path, needs no copy. canonicalFilePath is empty for a missing file, so without the first
    // test two missing files would count as the same one.
    if (!from.isEmpty() && from == QFileInfo(destination).canonicalFilePath())
        return name;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(source));
        return QString();
    }
    const QByteArray data = in.readAll();
    if (!WriteFileAtomically(destination, data)) {
        if (error)
            *error = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(destination));
        return QString();
    }
    // Only the file name is returned; it is to be looked up in FCommonPath. Failures return an
    // empty text instead.
    return name;
}
