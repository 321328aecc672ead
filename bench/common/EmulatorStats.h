#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// The emulated camera's statistics file: one "name=value" line each (frames
// delivered, frames it fell behind on, ...). Empty when the file cannot be read.
inline QMap<QString, QString> readEmulatorStats(const QString& path)
{
    QMap<QString, QString> stats;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
            if (line.contains('='))
                stats[line.section('=', 0, 0)] = line.section('=', 1);
    return stats;
}
