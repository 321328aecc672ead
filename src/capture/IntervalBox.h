#pragma once

#include <QComboBox>

// The interval box beside the save-mode buttons: a drop-down list of seconds whose
// text cannot be typed into; it changes only by a list choice or by its spinner.
class IntervalBox : public QComboBox {
    Q_OBJECT
public:
    explicit IntervalBox(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    // Shows the seconds; a value of the list becomes its chosen entry, so the arrow
    // keys and the list go on from it.
    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    // Down and Up step to the next longer or shorter interval of the list from the
    // seconds shown (which the spinner may have set between two entries).
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool takingStyle_ = false;
};
