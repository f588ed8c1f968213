#pragma once
// The data files of a launch on the Qt platform: the folder that the
// program reads them from, made for a test and removed after it, with a file
// written or read whole.

#include "qt_platform.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace viewtest {

struct DataFolder
{
    DataFolder() : path(kit::qt::QtPlatform::defaultPreferencesFolder())
    {
        EXPECT_FALSE(path.isEmpty());
        EXPECT_TRUE(QDir().mkpath(path));
    }
    ~DataFolder()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(QDir(path).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(QDir(path).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString path;
};

} // namespace viewtest
