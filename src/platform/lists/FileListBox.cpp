#include "platform/lists/FileListBox.h"

#include "platform/lists/FileListing.h"
#include "platform/lists/ListKeys.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace platform {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0)
            emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    currentFollowsSelection(this);
}

Result FileListBox::setPath(const QString& path)
{
    Result checked = checkFolder(path);
    if (!checked)
        return checked;
    path_ = path;
    fill();
    return checked;
}

void FileListBox::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    fill();
}

bool FileListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return false;
    setCurrentRow(index);
    if (index == -1)
        clearSelection();
    return true;
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

QString FileListBox::FileName() const
{
    return List(currentRow());
}

void FileListBox::Refresh()
{
    fill();
}

void FileListBox::fill()
{
    filling_ = true;
    clear();
    if (!path_.isEmpty())
        addItems(listFiles(path_, pattern_).names);
    setCurrentRow(-1);
    filling_ = false;
}

void FileListBox::mousePressEvent(QMouseEvent* event)
{
    const int before = currentRow();
    // The right button opens a menu on the selection as it is; it selects nothing.
    if (event->button() != Qt::RightButton)
        QListWidget::mousePressEvent(event);
    emit MouseDown(event);
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (hit && event->button() == Qt::LeftButton && row(hit) == before && before >= 0)
        emit Click();
}

void FileListBox::focusInEvent(QFocusEvent* event)
{
    const int before = currentRow();
    filling_ = true;
    QListWidget::focusInEvent(event);
    if (currentRow() != before) {
        setCurrentRow(before);
        if (before == -1)
            clearSelection();
    }
    filling_ = false;
}

bool FileListBox::event(QEvent* event) { return claimsReturn(event) || QListWidget::event(event); }

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    if (heldRelease_ && heldRelease_->key == event->key() &&
        (event->isAutoRepeat() || event->timestamp() == heldRelease_->timestamp)) {
        heldRelease_.reset();  // the release was half of a repeat
        heldReleaseTimer_.stop();
    } else {
        releaseHeldKey();
    }
    if (isPlainReturn(*event)) {
        event->accept();
        if (currentRow() >= 0 && !event->isAutoRepeat())
            emit DblClick();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FileListBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's right button was already reported by mousePressEvent.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->ignore();
        return;
    }
    event->accept();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(viewport()->mapFrom(this, event->pos())),
                      QPointF(event->globalPos()), Qt::RightButton, Qt::RightButton, event->modifiers());
    emit MouseDown(&press);
}

// A held key comes from the X server as pairs of a release and a press with one
// time stamp. The toolkit marks both as repeats only when the press has already
// arrived as the release is read, which a busy program does not always see: a
// release from the display is therefore held back until the next event of the key
// shows what it was. A press of the same key with the same time stamp (or marked
// as a repeat) makes it half of a repeat, and nothing happens; otherwise KeyUp
// comes once kRepeatPairMs have passed, or at once when another key is pressed.
// A release without a time stamp (made by a program, not the display) is no
// repeat's and gives KeyUp at once.
namespace {
constexpr int kRepeatPairMs = 150;
}

void FileListBox::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    releaseHeldKey();
    if (event->timestamp() == 0) {
        emit KeyUp(event);
        return;
    }
    heldRelease_ = HeldRelease{event->key(), event->modifiers(), event->text(), event->timestamp()};
    if (!heldReleaseTimer_.isSingleShot()) {
        heldReleaseTimer_.setSingleShot(true);
        connect(&heldReleaseTimer_, &QTimer::timeout, this, &FileListBox::releaseHeldKey);
    }
    heldReleaseTimer_.start(kRepeatPairMs);
}

void FileListBox::releaseHeldKey()
{
    heldReleaseTimer_.stop();
    if (!heldRelease_)
        return;
    const HeldRelease held = *std::exchange(heldRelease_, std::nullopt);
    QKeyEvent release(QEvent::KeyRelease, held.key, held.modifiers, held.text);
    emit KeyUp(&release);
}

}  // namespace platform
