// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProfileStore.h"

#include "platform/AtomicFile.h"
#include "platform/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return name;
}
