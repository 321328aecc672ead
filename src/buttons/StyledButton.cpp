/*
 * A custom-drawn button that keeps its properties (style, mode, caption, shape, picture,
 * alignments, font, value) in fields and leaves layout, region and painting to a face object made
 * by makeButtonFace. Most setters check the range, store the value, call calculateLayout and
 * redrawButton, and then report the property key through recordChange to the container found by
 * ButtonContainer::of. drawingDelayed_ suppresses redraws while several steps run;
 * DelayDrawing(false), Refresh and paintEvent clear it. A button in option mode keeps its group in
 * step through optionToggle. Font and enabled changes arrive both through the setters and through
 * changeEvent, and applyingOwnChange_ keeps a setter's change from being handled a second time
 * there.
 */
#include "buttons/StyledButton.h"

#include "buttons/AccessKey.h"
#include "buttons/ButtonAccessible.h"
#include "core/ButtonCodes.h"
#include "buttons/ButtonContainer.h"
#include "buttons/ButtonFace.h"
#include "buttons/HoverTimer.h"
#include "buttons/KeyboardPolicy.h"

#include <QEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>

using namespace buttons;

namespace {

// Line break used inside the design-time messages.
const QString kCrLf = QStringLiteral("\r\n");

// Both bounds are inclusive.
bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// The factory has to be in place before the widget exists: an assistive tool that
// asks for the new widget must not be handed a plain widget's description.
QWidget* withAccessibility(QWidget* parent)
{
    // Both the accessibility factory and the shared keyboard policy are installed before the
    // QWidget base is built.
    buttons::installButtonAccessibility();
    buttons::installKeyboardPolicy();
    return parent;
}

}  // namespace

// The parent given at construction is kept as the container window; container() prefers it over
// the current parent while it still exists, so reparenting does not move where property changes
// are reported.
StyledButton::StyledButton(QWidget* parent) : QWidget(withAccessibility(parent)), containerWindow_(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    face_ = makeButtonFace(*this);
    // The hover timer fires every kHoverPeriodMs and hands the button to hoverTimerProc.
    hoverTimer_ = new QTimer(this);
    hoverTimer_->setInterval(kHoverPeriodMs);
    connect(hoverTimer_, &QTimer::timeout, this, [this] { buttons::hoverTimerProc(this); });
}

StyledButton::~StyledButton()
{
    hoverTimer_->stop();
    // A destroyed member must not stay in its group, or the next toggle follows it.
    if (mode_ == kModeOption) {
        // Clears the value first and then makes the same group call as setMode does when a button
        // leaves option mode.
        value_ = false;
        bool unused = false;
        optionToggle(-1, unused);
    }
}

ButtonContainer* StyledButton::container() const
{
    // of() creates a plain container when the widget has none, so this returns null only when
    // there is no widget.
    return ButtonContainer::of(containerWindow_ ? containerWindow_.data() : parentWidget());
}

bool StyledButton::designing() const
{
    const ButtonContainer* c = container();
    return c && c->designing();
}

void StyledButton::designBox(const QString& text) const
{
    if (ButtonContainer* c = container(); c && c->designing())
        c->showDesignMessage(text);
}

void StyledButton::recordChange(const QString& key)
{
    if (ButtonContainer* c = container())
        c->propertyChanged(*this, key);
}

void StyledButton::redrawButton()
{
    // While drawing is delayed nothing is redrawn and redrawCount_ does not grow, so it counts
    // only redraws that happened.
    if (drawingDelayed_)
        return;
    ++redrawCount_;
    face_->redrawButton();
}

void StyledButton::calculateLayout() { face_->calculateLayout(); }

void StyledButton::createButtonRegion() { face_->createButtonRegion(); }

void StyledButton::updateProperty(const QString& name)
{
    // The picture's size and kind are cached before the face is told, so the face sees the new
    // values.
    if (name == QLatin1String("Picture")) {
        pictureWidth_ = picture_.width();
        pictureHeight_ = picture_.height();
        pictureIsIcon_ = picture_.isIcon();
    }
    face_->updateProperty(name);
}

void StyledButton::resizeHandling()
{
    // The face's drawing surface is recreated even while drawing is delayed; region, layout and
    // redraw wait until drawing resumes.
    face_->createButtonDC();
    if (drawingDelayed_)
        return;
    createButtonRegion();
    calculateLayout();
    redrawButton();
}

void StyledButton::setButtonStyle(int style)
{
    if (!inRange(style, kStyleClassic, kStyleXpMac))
        return;
    const int old = buttonStyle_;
    buttonStyle_ = style;
    // The region is rebuilt only when the hover style is entered or left on a shape below
    // kShapePictureFramed, or when the shape has rings; the change is recorded under the key
    // "BackStyle".
    if (((old == kStyleHover || style == kStyleHover) && buttonShape_ < kShapePictureFramed) || hasRings(buttonShape_))
        createButtonRegion();
    calculateLayout();
    updateProperty("BackColor");
    redrawButton();
    recordChange("BackStyle");
}

void StyledButton::setMode(int mode)
{
    if (!inRange(mode, kModeCommand, kModeOption))
        return;
    // Leaving for command mode clears the value first, because a command button refuses a true
    // value.
    if (mode == kModeCommand && mode_ > kModeCommand)
        setValue(false);
    bool unused = false;
    // The group calls run while mode_ still holds the old mode; -1 is used when leaving option
    // mode and 1 when entering it.
    if (mode_ == kModeOption && mode < kModeOption)
        optionToggle(-1, unused);
    else if (mode_ < kModeOption && mode == kModeOption)
        optionToggle(1, unused);
    mode_ = mode;
    redrawButton();
    recordChange("Mode");
}

void StyledButton::setCaption(const QString& caption)
{
    // Only a caption that carries an access key replaces the current key; a caption without one
    // keeps the old key.
    if (const QChar key = buttons::accessKeyOf(caption); !key.isNull())
        setAccessKey(key);
    // A name change is announced only when the text really differs, and only after layout and
    // redraw.
    const bool renamed = caption != caption_;
    caption_ = caption;
    calculateLayout();
    redrawButton();
    recordChange("Caption");
    if (renamed)
        buttons::announceNameChange(*this);
}

void StyledButton::setAccessKey(QChar key)
{
    accessKey_ = key;
    // Each call replaces the previous shortcut with one for Alt and the upper-case key, so 'o'
    // binds Alt+O.
    delete accessShortcut_;
    accessShortcut_ = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.toUpper().unicode()))), this);
    // A held access key clicks once.
    accessShortcut_->setAutoRepeat(false);
    connect(accessShortcut_, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            accessKeyPress(accessKey_.toUpper().unicode());
    });
    // An access key that several controls of the window share clicks none of them:
    // each press moves the focus to the next of them, and Space presses it.
    connect(accessShortcut_, &QShortcut::activatedAmbiguously, this, [this] {
        if (isEnabled() && isVisible())
            setFocus(Qt::ShortcutFocusReason);
    });
}

void StyledButton::setCaptionAlign(int align)
{
    if (!inRange(align, kCaptionLeft, kCaptionCentre))
        return;
    // A picture that is present (width plus height of at least 1) and aligned above or below
    // allows only centred captions; any other alignment is refused with a design message.
    if (align != kCaptionCentre && pictureWidth_ + pictureHeight_ >= 1 && pictureAlign_ >= kPictureAbove) {
        designBox("When button images are aligned top/bottom center, " + kCrLf +
                  "button captions can only be center aligned");
        return;
    }
    captionAlign_ = align;
    calculateLayout();
    redrawButton();
    recordChange("CapAlign");
}

void StyledButton::setCaptionStyle(int style)
{
    if (!inRange(style, kCaptionPlain, kCaptionShadowLight))
        return;
    captionStyle_ = style;
    recordChange("CapStyle");
    // The style is stored and recorded even with no caption, but there is nothing to relayout or
    // redraw then.
    if (caption_.isEmpty())
        return;
    calculateLayout();
    redrawButton();
}

void StyledButton::setCustomClick(int direction)
{
    if (!inRange(direction, 0, 8))
        return;
    // A direction is accepted for any shape; the message only warns at design time that it has no
    // effect.
    if (direction >= 1 && buttonShape_ < kShapePictureFramed)
        designBox("This property has no effect unless the Button Shape is a custom shape.");
    customClick_ = direction;
    recordChange("CustomClick");
}

void StyledButton::setButtonShape(int shape)
{
    if (!inRange(shape, kShapeRectangle, kShapePicture))
        return;
    // A picture shape needs a bitmap picture first. Its picture size is forced to index 4, (4+2)*8
    // = 48 pixels, before buttonShape_ changes, because setPictureSize refuses picture shapes.
    // Drawing is delayed so that step does not redraw on its own.
    if (isPictureShape(shape)) {
        if (picture_.isNull() || picture_.isIcon()) {
            designBox("The Picture Property must be assigned first and must be a bitmap or JPEG.");
            return;
        }
        if (PictureSize() != 4) {
            drawingDelayed_ = true;
            setPictureSize(4);
            drawingDelayed_ = false;
        }
    }
    buttonShape_ = shape;
    // Any new shape resets the caption to centred, and drawing is resumed to draw the result once.
    captionAlign_ = kCaptionCentre;
    resizeHandling();
    DelayDrawing(false);
    recordChange("Shape");
}

void StyledButton::setPicture(const ButtonPicture& picture)
{
    picture_ = picture;
    // A picture size of zero is treated as 16 pixels.
    if (pictureSize_ == 0)
        pictureSize_ = 16;
    updateProperty("Picture");
    // Shapes below kShapePictureFramed just relayout. Custom shapes fall back to a rectangle when
    // the picture is removed or is an icon, and then rebuild.
    if (buttonShape_ < kShapePictureFramed) {
        calculateLayout();
        redrawButton();
    } else {
        if (picture.isNull()) {
            setButtonShape(kShapeRectangle);
        } else if (picture.isIcon()) {
            setButtonShape(kShapeRectangle);
            designBox("Icons cannot be used for custom buttons. Only use bitmaps or JPEGs." + kCrLf +
                      "Button was changed to Rectangular shaped.");
        }
        resizeHandling();
    }
    recordChange("Image");
}

void StyledButton::setPictureAlign(int align)
{
    if (!inRange(align, kPictureLeftEdge, kPictureBelow))
        return;
    pictureAlign_ = align;
    // Pictures above or below force a centred caption, matching the rule in setCaptionAlign.
    if (align >= kPictureAbove)
        setCaptionAlign(kCaptionCentre);
    calculateLayout();
    redrawButton();
    recordChange("ImgAlign");
}

void StyledButton::setEnabled(bool enabled)
{
    // WA_ForceDisabled marks a widget that was disabled by itself, so if it is set and false is
    // asked for, or it is clear and true is asked for, nothing changes.
    if (enabled == !testAttribute(Qt::WA_ForceDisabled))
        return;
    {
        // While the flag is set, the EnabledChange that QWidget::setEnabled sends is skipped in
        // changeEvent; the rollback restores the flag at the end of the block.
        const QScopedValueRollback<bool> own(applyingOwnChange_, true);
        QWidget::setEnabled(enabled);
    }
    ownEnabled_ = enabled;
    enabledLookChanged();
    recordChange("Enabled");
}

// The look of a button that was enabled or disabled, by its own setter or through
// its parent: the Java look also changes its outline.
void StyledButton::enabledLookChanged()
{
    // The Java look on a ringed command button changes its outline, so region and layout are
    // rebuilt with drawing held and then drawn once.
    if (buttonStyle_ == kStyleJava && mode_ == kModeCommand && hasRings(buttonShape_)) {
        drawingDelayed_ = true;
        createButtonRegion();
        calculateLayout();
        DelayDrawing(false);
    } else {
        redrawButton();
    }
    // Tells listening tools that the disabled state flag changed.
    QAccessible::State changed;
    changed.disabled = true;
    buttons::announceStateChange(*this, changed);
}

void StyledButton::setShowFocusRect(bool show)
{
    showFocusRect_ = show;
    // Outside design mode the default-button highlight flag is cleared and the button redrawn; in
    // design mode the flag stays and a message explains it.
    if (stateFlags_ & kFlagDefault) {
        if (!designing()) {
            stateFlags_ &= ~kFlagDefault;
            redrawButton();
        } else {
            designBox("The focus rectangle may appear on default buttons ONLY while in design mode, " + kCrLf +
                      "but will not appear when the form is running.");
        }
    } else {
        redrawButton();
    }
    recordChange("Focus");
}

void StyledButton::setValue(bool value)
{
    // A command button refuses a true value but accepts false.
    if (value && mode_ == kModeCommand) {
        designBox("This property is not applicable for command button modes.");
        return;
    }
    const bool toggled = value != value_;
    value_ = value;
    // Selecting an option button tells its group, with 0, so the others can follow.
    if (value && mode_ == kModeOption) {
        bool unused = false;
        optionToggle(0, unused);
    }
    redrawButton();
    recordChange("Value");
    if (toggled) {
        QAccessible::State changed;
        changed.checked = true;
        buttons::announceStateChange(*this, changed);
    }
}

// Converts pixels to a size index, the inverse of setPictureSize: 16 gives 0 and 48 gives 4; a
// stored zero counts as 16.
int StyledButton::PictureSize() const { return (pictureSize_ == 0 ? 16 : pictureSize_) / 8 - 2; }

void StyledButton::setPictureSize(int index)
{
    if (!inRange(index, 0, 4))
        return;
    if (isPictureShape(buttonShape_)) {
        designBox("The picture size cannot be changed for Shaped buttons");
        return;
    }
    // Index 2 gives (2+2)*8 = 32 pixels.
    pictureSize_ = (index + 2) * 8;
    calculateLayout();
    redrawButton();
    recordChange("ImgSize");
}

void StyledButton::setFont(const QFont& font)
{
    {
        const QScopedValueRollback<bool> own(applyingOwnChange_, true);
        QWidget::setFont(font);
    }
    fontLookChanged();
}

void StyledButton::fontLookChanged()
{
    updateProperty("Font");
    calculateLayout();
    redrawButton();
    recordChange("Font");
}

int StyledButton::FontStyle() const
{
    const QFont f = font();
    // Bit 2 is bold, 4 italic and 8 underline, so a bold underlined font gives 10.
    return (f.bold() ? 2 : 0) | (f.italic() ? 4 : 0) | (f.underline() ? 8 : 0);
}

void StyledButton::setFontStyle(int style)
{
    QFont f = font();
    // Bits other than 2, 4 and 8 are ignored.
    f.setBold(style & 2);
    f.setItalic(style & 4);
    f.setUnderline(style & 8);
    {
        const QScopedValueRollback<bool> own(applyingOwnChange_, true);
        QWidget::setFont(f);
    }
    fontLookChanged();
}

void StyledButton::Refresh()
{
    drawingDelayed_ = false;
    redrawButton();
}

void StyledButton::DelayDrawing(bool bDelay)
{
    drawingDelayed_ = bDelay;
    if (!bDelay)
        Refresh();
}

void StyledButton::paintEvent(QPaintEvent* event)
{
    (void)event;
    // A paint requested by the system always draws, and it also ends any pending delay.
    drawingDelayed_ = false;
    QPainter painter(this);
    face_->paint(painter);
}

void StyledButton::resizeEvent(QResizeEvent* event)
{
    (void)event;
    resizeHandling();
}

// Font and enabled state can also change past the setters: through a QWidget
// pointer, or from the parent (a disabled panel disables its buttons, a font set
// on a window reaches the buttons that take it from there).
void StyledButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
        // A palette change, its own or inherited, is handled as a change of the ambient back
        // colour.
        ambientChanged("BackColor");
        break;
    case QEvent::EnabledChange:
        if (!applyingOwnChange_) {
            enabledLookChanged();
            // The own enabled state is read again from the attribute, so a change that comes only
            // from the parent leaves it alone and records nothing, while a change made through a
            // QWidget pointer is recorded.
            if (const bool own = !testAttribute(Qt::WA_ForceDisabled); own != ownEnabled_) {
                ownEnabled_ = own;
                recordChange("Enabled");
            }
        }
        break;
    case QEvent::FontChange:
        if (!applyingOwnChange_)
            fontLookChanged();
        break;
    default:
        break;
    }
    // The base class still handles every event after this.
    QWidget::changeEvent(event);
}
