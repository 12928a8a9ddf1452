#pragma once
// A file's bytes as a test reads them back.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
inline QByteArray llegir(const QString& fitxer)
{
    QFile f(fitxer);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines where two files' bytes differ, each as "<number>: <a> | <b>", so that a failure shows the values that
// differ rather than both files whole; empty when the bytes are the same.
inline std::vector<std::string> linies_diferents(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    std::vector<std::string> r;
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QByteArray x = i < la.size() ? la[i] : QByteArrayLiteral("(none)");
        const QByteArray y = i < lb.size() ? lb[i] : QByteArrayLiteral("(none)");
        if (x != y)
            r.push_back(std::to_string(i + 1) + ": " + x.trimmed().toStdString() + " | " + y.trimmed().toStdString());
    }
    return r;
}
