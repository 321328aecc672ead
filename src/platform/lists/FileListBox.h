#pragma once

#include "platform/base/Result.h"

#include <QListWidget>
#include <QTimer>

#include <optional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace platform {

// A file list box (Path, Pattern, ListIndex, Click): the normal files of Path matching
// Pattern (globs separated by ";", matched ignoring case), hidden files left out.
// ListIndex -1 means no file is selected. Click comes when the selection changes
// (by the user or by setting ListIndex) and when the user clicks the selected
// file again; setting Path or Refresh re-reads the folder and selects nothing.
// Return on the selected file raises DblClick, as a double click does; the Menu
// key raises MouseDown with the right button at the selected file.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // A folder that cannot be listed is refused; the list keeps its old folder.
    Result setPath(const QString& path);
    QString Pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    int ListIndex() const { return currentRow(); }
    // An index outside 0..ListCount-1 (other than -1) is refused and changes nothing.
    bool setListIndex(int index);
    int ListCount() const { return count(); }
    QString List(int index) const;
    // The selected file's name, "" when none is selected.
    QString FileName() const;
    void Refresh();

signals:
    void Click();
    void DblClick();
    void KeyUp(QKeyEvent* event);
    void MouseDown(QMouseEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The focus coming back (a message box closed) selects nothing: the list
    // keeps the selection it had, none included.
    void focusInEvent(QFocusEvent* event) override;

private:
    void fill();
    void releaseHeldKey();

    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    bool filling_ = false;
    // A release from the display held back until it is known not to be half of a
    // key repeat (see keyReleaseEvent).
    struct HeldRelease {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
        quint64 timestamp = 0;
    };
    std::optional<HeldRelease> heldRelease_;
    QTimer heldReleaseTimer_;
};

}  // namespace platform
