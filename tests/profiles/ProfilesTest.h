// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for driving the profile dialogs without a person.
#pragma once

#include "TestProfiles.h"
#include "model/uTypes.h"

#include "model/WizardRules.h"
#include "ModalDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

inline void WriteLines(const QString& path, const QStringList& lines)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main system that passes the identification check.
inline void Identify(tyChildSystem& s, const QString& sid, const QString& type = QStringLiteral("PO74"))
{
    SetSystem(s, type, sid);
}

inline QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList texts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The control of that object name below parent; a missing one ends the test run, as nothing
// after it could pass.
template <typename T>
T* Child(const QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("No %s named %s", T::staticMetaObject.className(), name);
    return child;
}

// Makes the first item showing exactly text the current one.
inline void pick(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

// Chooses the application type with the hidden ID id.
inline void pickAppType(QComboBox* box, const QString& id)
{
    for (int i = 0; i < box->count(); ++i)
        if (AppTypeEntryToId(box->itemData(i).toString()) == id) {
            box->setCurrentIndex(i);
            return;
        }
    QFAIL(qPrintable(id));
}
