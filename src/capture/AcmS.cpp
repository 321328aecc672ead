/*
 * Lets the user pick the capture driver's audio format from the formats it offers, and sets the
 * one picked. SelectAudioFormat asks the capture system for the formats, and shows a notice and
 * stops when there are none. Otherwise it opens AudioFormatChooser as a modal dialog, preselected
 * on the current format. Only an accepted dialog with a row selected leads to capSetAudioFormat,
 * and a failure there is reported in a message box.
 */
#include "capture/AcmS.h"

#include "platform/capdriver/CaptureSystem.h"
#include "settings/Prompts.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::capdriver::WaveFormat;

// Rows are added in the order of formats_, so row i of the list is formats_[i]; chosen relies on
// that.
AudioFormatChooser::AudioFormatChooser(const QList<WaveFormat>& formats, const std::optional<WaveFormat>& current,
                                       QWidget* owner)
    : QDialog(owner), formats_(formats)
{
    setObjectName("audioFormatChooser");
    setWindowTitle("Select Sound Format");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("formatList");
    list_->setAccessibleName("Sound formats");
    for (const WaveFormat& f : formats_)
        list_->addItem("PCM  " + f.description());
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The current format is preselected when the driver gave one and it is in the list; otherwise
    // the first row is. With no formats no row is selected and OK is disabled.
    const qsizetype at = current ? formats_.indexOf(*current) : -1;
    list_->setCurrentRow(at >= 0 ? int(at) : (formats_.isEmpty() ? -1 : 0));
    ok_->setEnabled(!formats_.isEmpty());
}

std::optional<WaveFormat> AudioFormatChooser::chosen() const
{
    // currentRow is -1 when no row is selected; the range check also turns away any row beyond
    // formats_.
    const int row = list_->currentRow();
    if (row < 0 || row >= formats_.size())
        return std::nullopt;
    return formats_[row];
}

void SelectAudioFormat(platform::capdriver::CaptureSystem& capture, platform::capdriver::CaptureHandle capwnd,
                       QWidget* owner, Prompts& prompts)
{
    const QList<WaveFormat> formats = capture.capAudioFormats(capwnd);
    if (formats.isEmpty()) {
        prompts.message(owner, kNoSoundInput, "Select Sound Format", BoxIcon::Information);
        return;
    }
    // current is read only when capGetAudioFormat returns true; otherwise the chooser gets no
    // current format.
    WaveFormat current;
    const bool haveCurrent = capture.capGetAudioFormat(capwnd, current);
    AudioFormatChooser chooser(formats, haveCurrent ? std::optional(current) : std::nullopt, owner);
    // Cancel, or closing the dialog, leaves the driver's format unchanged.
    if (chooser.exec() != QDialog::Accepted)
        return;
    const auto chosen = chooser.chosen();
    if (!chosen)
        return;
    if (!capture.capSetAudioFormat(capwnd, *chosen))
        prompts.message(owner, "Could not set new audio format", QCoreApplication::applicationName(),
                        BoxIcon::Information);
}
