/*
 * Collects FTP reply lines into one capped reply and reads its code and text; addLine decides from
 * each line whether the reply ends, and a line after an ended reply clears the old one first.
 */
#include "platform/net/FtpReplies.h"

#include <algorithm>

namespace platform {

bool endsFtpReply(const QByteArray& line)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // "211 End" or "211" ends a reply; "211-..." continues it.
    if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, digit))
        return false;
    return line.size() == 3 || line[3] == ' ';
}

void FtpReply::addLine(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    // complete_ starts true, so the very first line also begins a fresh reply.
    if (complete_)
        clear();
    complete_ = endsFtpReply(trimmed);
    // The newest line is always kept; the one it follows goes once the first
    // lines are kept.
    if (lines_.size() > kReplyHeadLines) {
        // Nine kept lines are eight head lines plus the newest: a tenth line drops the ninth,
        // counts it as left out and takes its place.
        lines_.removeLast();
        ++leftOut_;
    }
    lines_.append(trimmed.left(kReplyLineBytes));
}

void FtpReply::clear()
{
    lines_.clear();
    leftOut_ = 0;
    complete_ = true;
}

int FtpReply::code() const
{
    if (lines_.isEmpty())
        return 0;
    const QByteArray& last = lines_.last();
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (last.size() < 3 || !std::all_of(last.begin(), last.begin() + 3, digit))
        return 0;
    return last.left(3).toInt();
}

QString FtpReply::text() const
{
    if (leftOut_ == 0)
        return QString::fromUtf8(lines_.join('\n'));
    QList<QByteArray> shown = lines_.first(lines_.size() - 1);
    shown.append(QByteArrayLiteral("[") + QByteArray::number(leftOut_) + QByteArrayLiteral(" lines left out]"));
    shown.append(lines_.last());
    return QString::fromUtf8(shown.join('\n'));
}

QStringList ftpListingNames(const QByteArray& listing)
{
    QStringList names;
    for (const QByteArray& line : listing.split('\n')) {
        // Trimming drops the CR of a CR LF; "pub/a.txt" gives "a.txt", and "pub/" gives an empty
        // name, which is skipped.
        const QString name = QString::fromUtf8(line.trimmed()).section('/', -1);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

}  // namespace platform
