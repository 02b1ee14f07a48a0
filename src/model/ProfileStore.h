// SPDX-License-Identifier: GPL-3.0-or-later
// The stored profiles of the user, and the pictures of custom tool groups in the shared folder.
// Windows ask the store; it returns every failure as text and never shows anything itself.
#pragma once

#include "model/ProfileFile.h"

#include <QString>
#include <QStringList>

class TProfileStore {
public:
    // userPath holds the profiles (*.prf) and one descriptor folder per profile; commonPath the
    // group pictures. Both end with a separator, as the folders are kept.
    TProfileStore(QString userPath, QString commonPath)
        : FUserPath(std::move(userPath)), FCommonPath(std::move(commonPath))
    {
    }

    const QString& UserPath() const { return FUserPath; }
    const QString& CommonPath() const { return FCommonPath; }

    // Base names of the stored profiles, in folder order.
    QStringList List() const { return ListProfiles(FUserPath); }
    // The profile of that name; an empty record when there is no such file.
    tyProfil Read(const QString& name) const;
    // Writes the profile (atomically); a profile without a name is not written and counts as
    // saved. Fills in its ProfilFile.
    bool Save(tyProfil& profil, QString* error = nullptr) const;
    // Removes the profile's file and its descriptor folder. A name that would reach outside the
    // user folder removes nothing of the folders.
    bool Delete(const QString& name, QString* error = nullptr) const;

    // Copies a picture into the shared folder under its own file name, unless it is that file
    // already. Returns the name to store in the group, or an empty text with the reason.
    QString CopyGroupPicture(const QString& source, QString* error = nullptr) const;

private:
    QString FUserPath;
    QString FCommonPath;
};
