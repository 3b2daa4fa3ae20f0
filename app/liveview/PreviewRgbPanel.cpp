/*
 * A pop-up with five colour settings, each shown as a slider and a spin box kept in step. Operator
 * changes reach the outside as a bare refreshRgbRequest, after which the receiver fetches the
 * numbers with getRgbValue. Values from a device come in through setRgbValue, which fits the
 * limits to the device class and stays silent so that showing values does not write them back. The
 * target cell or channel therefore has to be set before values arrive.
 */
#include "PreviewRgbPanel.h"

#include "PreviewVideoFrame.h"
#include "ui_PreviewRgbPanel.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroupChannel.h>

PreviewRgbPanel::PreviewRgbPanel(QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui::PreviewRgbPanel>())
{
    ui->setupUi(this);
    // As a Qt::Popup window, the panel closes when the user clicks outside it.
    setWindowFlags(Qt::Popup);
    ui->mColorIconBtn->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("rgb-color"))));
    ui->mBrightnessIconBtn->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("rgb-brightness"))));
    ui->mContrastIconBtn->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("rgb-contrast"))));
    ui->mSaturationIconBtn->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("rgb-saturation"))));
    ui->mSharpnessIconBtn->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("rgb-brightness"))));
    ui->mColorSpinBox->setToolTip(QStringLiteral("Adjust color"));
    ui->mBrightnessSpinBox->setToolTip(QStringLiteral("Adjust brightness"));
    ui->mContrastSpinBox->setToolTip(QStringLiteral("Adjust contrast"));
    ui->mSaturationSpinbox->setToolTip(QStringLiteral("Adjust saturation"));
    ui->mSharpnessSpinbox->setToolTip(QStringLiteral("Adjust sharpness"));
    for (QSlider* s : sliders())
        s->setRange(0, InitialMaximum);
    for (QSpinBox* b : spinBoxes()) {
        b->setRange(0, InitialMaximum);
        // A typed value goes out once, when it is complete, not per digit.
        b->setKeyboardTracking(false);
    }
    SetStyle();
    // Comes after the ranges are set, so that the setup above cannot send out a change request.
    CreateConnection();
    InitText();
    // Changes go to the device as they are made.
    ui->mRefreshRGB->hide();
}

PreviewRgbPanel::~PreviewRgbPanel() = default;

// The order is shared with spinBoxes() and with the values array in setRgbValue, which are matched
// by index. A setting added or moved in one must be changed in the others as well.
QList<QSlider*> PreviewRgbPanel::sliders() const
{
    return {ui->mColorSlider, ui->mBrightnessSlider, ui->mContrastSlider, ui->mSaturationSlider,
            ui->mSharpnessSlider};
}

QList<QSpinBox*> PreviewRgbPanel::spinBoxes() const
{
    return {ui->mColorSpinBox, ui->mBrightnessSpinBox, ui->mContrastSpinBox, ui->mSaturationSpinbox,
            ui->mSharpnessSpinbox};
}

void PreviewRgbPanel::CreateConnection()
{
    const QList<QSlider*> s = sliders();
    const QList<QSpinBox*> b = spinBoxes();
    for (int i = 0; i < s.size(); ++i) {
        // The two connections do not loop, because valueChanged fires only on a real change.
        // Moving the slider from 10 to 20 sets the spin box to 20, which sets the slider to the 20
        // it already has, and it ends there.
        connect(s[i], &QSlider::valueChanged, b[i], &QSpinBox::setValue);
        connect(b[i], qOverload<int>(&QSpinBox::valueChanged), s[i], &QSlider::setValue);
        // Connected to the slider alone: an edit in the spin box arrives here through the slider,
        // so one change makes one request.
        connect(s[i], &QSlider::valueChanged, this, &PreviewRgbPanel::refreshRgbRequest);
    }
    connect(ui->mRefreshRGB, &QPushButton::clicked, this, &PreviewRgbPanel::refreshRgbRequest);
    connect(ui->mDefaultRGB, &QPushButton::clicked, this, &PreviewRgbPanel::resetRgbRequest);
}

void PreviewRgbPanel::SetStyle()
{
    // Widgets of one kind share an object name, which lets a single style sheet rule cover them
    // all. Looking one up by that name would not tell them apart.
    for (QToolButton* b : {ui->mColorIconBtn, ui->mBrightnessIconBtn, ui->mContrastIconBtn,
                           ui->mSaturationIconBtn, ui->mSharpnessIconBtn})
        b->setObjectName(QStringLiteral("rgbIconButton"));
    for (QSlider* s : sliders())
        s->setObjectName(QStringLiteral("rgbSlider"));
    ui->mInfoLabel->setObjectName(QStringLiteral("rgbInfoLabel"));
    ui->mRefreshRGB->setObjectName(QStringLiteral("pushbutton"));
    ui->mDefaultRGB->setObjectName(QStringLiteral("pushbutton"));
}

void PreviewRgbPanel::InitText()
{
    ui->mColorIconBtn->setToolTip(LoadStringFromID(404));
    ui->mColorSlider->setToolTip(LoadStringFromID(405));
    ui->mBrightnessIconBtn->setToolTip(LoadStringFromID(406));
    ui->mBrightnessSlider->setToolTip(LoadStringFromID(407));
    ui->mContrastIconBtn->setToolTip(LoadStringFromID(408));
    ui->mContrastSlider->setToolTip(LoadStringFromID(409));
    ui->mSaturationIconBtn->setToolTip(LoadStringFromID(410));
    ui->mSaturationSlider->setToolTip(LoadStringFromID(411));
    ui->mSharpnessIconBtn->setToolTip(QStringLiteral("Sharpness"));
    ui->mSharpnessSlider->setToolTip(QStringLiteral("Adjust sharpness"));
    ui->mInfoLabel->setText(LoadStringFromID(412));
    ui->mRefreshRGB->setToolTip(LoadStringFromID(413));
    ui->mRefreshRGB->setText(LoadStringFromID(414));
    ui->mDefaultRGB->setToolTip(LoadStringFromID(415));
    ui->mDefaultRGB->setText(LoadStringFromID(416));
}

void PreviewRgbPanel::setTargetCell(PreviewVideoFrame* cell)
{
    m_target = cell;
}

void PreviewRgbPanel::setTargetChannel(TQGroupChannel* channel)
{
    m_channel = channel;
}

void PreviewRgbPanel::getRgbValue(uchar& colour, uchar& brightness, uchar& contrast, uchar& saturation,
                                  uchar& sharpness) const
{
    // The limits named in maximumFor, 63, 100 and 255, all fit into a uchar.
    colour = uchar(ui->mColorSlider->value());
    brightness = uchar(ui->mBrightnessSlider->value());
    contrast = uchar(ui->mContrastSlider->value());
    saturation = uchar(ui->mSaturationSlider->value());
    sharpness = uchar(ui->mSharpnessSlider->value());
}

// Chooses the upper limit of the sliders. The range code counts only for AnalogIpRecorder, where 0
// gives 63, 1 gives 255 and anything else gives 100. Without a device, or with a class not listed,
// the limit stays at current.
int PreviewRgbPanel::maximumFor(bool hasDevice, int deviceKind, int range, int current)
{
    if (!hasDevice)
        return current;
    switch (deviceKind) {
    case DeviceKind::Recorder:
        return 63;
    case DeviceKind::IpChannelRecorder:
        return 255;
    case DeviceKind::AnalogIpRecorder:
        return range == 1 ? 255 : range == 0 ? 63 : 100;
    default:
        return current;
    }
}

void PreviewRgbPanel::setRgbValue(uchar colour, uchar brightness, uchar contrast, uchar saturation,
                                  uchar sharpness, uchar range)
{
    const QList<QSlider*> s = sliders();
    const QList<QSpinBox*> b = spinBoxes();
    // Unblocked, each slider set below would request a refresh while the others still held old
    // values, and that mixture would be written to the device.
    for (QSlider* slider : s)
        slider->blockSignals(true);

    // The cell takes precedence; the channel set directly counts only when there is no cell.
    const TQGroupChannel* channel = m_target ? m_target->getChannel() : m_channel.data();
    const TQDevice* device = channel ? channel->m_device : nullptr;
    // All sliders share one maximum, so the first can stand for the current limit.
    const int maximum = maximumFor(device != nullptr, device ? device->devKind() : 0, range,
                                   s.first()->maximum());
    const uchar values[] = {colour, brightness, contrast, saturation, sharpness};
    for (int i = 0; i < s.size(); ++i) {
        // The limit has to change before the value. Going from a maximum of 63 to 255, a value of
        // 200 set first would be cut to 63.
        s[i]->setMaximum(maximum);
        b[i]->setMaximum(maximum);
        // A value above the limit is clamped by the slider; reading it back below gives the spin
        // box the same clamped number.
        s[i]->setValue(values[i]);
        // The slider's own signal is blocked, so the spin box follows here.
        b[i]->setValue(s[i]->value());
    }

    for (QSlider* slider : s)
        slider->blockSignals(false);
}

void PreviewRgbPanel::setMessage(const QString& text)
{
    ui->mInfoLabel->setText(text);
    // Paints immediately instead of at the next pass of the event loop, so the text shows even if
    // the caller goes on to keep the GUI thread busy.
    ui->mInfoLabel->repaint();
}
