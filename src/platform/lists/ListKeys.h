#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace platform {

// Return (or Enter) without a modifier other than the keypad's.
inline bool isPlainReturn(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A list whose entries open on a double click claims Return for itself: the
// window's default button does not take it while the list has the focus.
inline bool claimsReturn(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !isPlainReturn(*static_cast<QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}

// An assistive tool selects a list's entry without moving its current entry: the
// current entry follows the selection, so the list acts on it as on a click or an
// arrow key (its current-row signal comes).
inline void currentFollowsSelection(QListWidget* list)
{
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        if (chosen.size() == 1 && chosen.first() != list->currentItem())
            list->setCurrentItem(chosen.first());
    });
}

}  // namespace platform
