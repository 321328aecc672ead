/*
 * A small tool window that shows upload progress as a navy bar growing inside a white,
 * gray-bordered box. setBarWidth clamps the value to 0..kFullWidth, resizes the inner pbUpload
 * widget to that share of the box, and tells assistive tools when the value really changed. The
 * constructor installs, once per process, a factory that describes the Picture1 box to those tools
 * as a progress bar that reads barWidth() from its window. The factory finds the box by its object
 * name "Picture1" and its frmProgress parent, so the names set in the constructor must stay as
 * they are.
 */
#include "automation/frmProgress.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <algorithm>

namespace {

// Geometry of the white box; the window size is derived from it with the same margin on every
// side: 284 + 2*8 = 300 wide and 18 + 2*8 = 34 high.
constexpr QRect kBackground{8, 8, 284, 18};

// The bar as assistive tools see it: a progress bar named by the window, whose
// value is the part of the upload done, 0 to 100.
class UploadBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    UploadBarAccessible(QWidget* bar, frmProgress* window)
        : QAccessibleWidget(bar, QAccessible::ProgressBar), window_(window) {}

    // Hands out the value interface so a tool can read the current, minimum and maximum values;
    // every other interface type falls back to the widget's.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("Upload progress");
        if (t == QAccessible::Value)
            return QStringLiteral("%1%").arg(window_->barWidth());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return window_->barWidth(); }
    // Tools cannot move the bar: the value changes only through setBarWidth.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return frmProgress::kFullWidth; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    frmProgress* window_;
};

QAccessibleInterface* uploadBarFactory(const QString& className, QObject* object)
{
    // Returning null for any other object lets Qt try its other factories, so only the box of a
    // progress window gets this description.
    if (className != QLatin1String("QWidget") || object->objectName() != QLatin1String("Picture1"))
        return nullptr;
    auto* bar = static_cast<QWidget*>(object);
    auto* window = qobject_cast<frmProgress*>(bar->parentWidget());
    return window ? new UploadBarAccessible(bar, window) : nullptr;
}

}  // namespace

frmProgress::frmProgress(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    // The static initializer runs once per process, so each new window does not install the
    // factory again; it is in place before Picture1 is created.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(uploadBarFactory);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName("frmProgress");
    setWindowTitle("FTP Uploading");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kBackground.width() + 2 * kBackground.x(), kBackground.height() + 2 * kBackground.y());

    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(kBackground);
    Picture1->setAutoFillBackground(true);
    Picture1->setStyleSheet("background: white; border: 1px solid gray;");

    pbUpload = new QWidget(Picture1);
    pbUpload->setObjectName("pbUpload");
    pbUpload->setAutoFillBackground(true);
    pbUpload->setStyleSheet("background: navy; border: none;");
    setBarWidth(0);
    // Centres the window over its owner by lining up its own centre with the centre of the owner's
    // frame.
    if (owner)
        move(owner->frameGeometry().center() - rect().center());
}

void frmProgress::setBarWidth(int units)
{
    const int before = units_;
    units_ = std::clamp(units, 0, kFullWidth);
    // Only a real change is announced, and only while an assistive tool is listening, so repeated
    // equal values send nothing.
    if (units_ != before && QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(Picture1, units_);
        QAccessible::updateAccessibility(&changed);
    }
    // Multiplying before dividing keeps small shares from rounding to zero: with a full width of
    // 100 units, 50 units gives 284*50/100 = 142 pixels.
    pbUpload->setGeometry(0, 0, Picture1->width() * units_ / kFullWidth, Picture1->height());
}
