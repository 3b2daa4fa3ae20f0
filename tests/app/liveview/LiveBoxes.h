// The simulated channels of the tests that look at pictures: channel k
// streams the CIF test pattern with a box of colour kBoxes[k] in its top
// left corner (fixture clip live_box_k.264), on its main and sub streams.
#pragma once

#include <DevSim.h>

#include <QColor>
#include <QString>

#include <cstdlib>

constexpr int BoxChannels = 16;

inline const QColor kBoxes[BoxChannels] = {
    QColor(0xff, 0x00, 0x00), QColor(0x00, 0xff, 0x00), QColor(0x00, 0x00, 0xff), QColor(0xff, 0xff, 0x00),
    QColor(0xff, 0x00, 0xff), QColor(0x00, 0xff, 0xff), QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00),
    QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x80, 0x00),
    QColor(0x80, 0x00, 0x80), QColor(0x00, 0x80, 0x80), QColor(0x80, 0x80, 0x80), QColor(0xff, 0x80, 0x00),
};

// Colours equal after limited-range YUV, 4:2:0 chroma and scaling.
inline bool nearColour(QColor a, QColor b)
{
    const int tolerance = 40;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A recorder of `channels` channels (at most BoxChannels), each showing its
// box on both streams.
inline devsim::DeviceConfig boxDevice(const char* user, const char* password, int channels)
{
    devsim::DeviceConfig config = devsim::MakeTestDevice(user, password, uint32_t(channels));
    for (int k = 0; k < channels; ++k) {
        devsim::StreamClip clip;
        clip.clip = QStringLiteral("live_box_%1.264").arg(k).toStdString();
        config.channelStreams[uint32_t(k)][0] = clip;
        config.channelStreams[uint32_t(k)][1] = clip;
    }
    return config;
}
