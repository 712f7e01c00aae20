// The notice sound: the wave the build generated, as the program holds it in
// its resources, and playing it on this machine (which has no sound device).
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QByteArray>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTest>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Conversions.h"
#include "FrmRecInfo.h"
#include "MessageRecorder.h"
#include "RecordNotice.h"

using namespace kavlora;

namespace {

std::uint32_t Le(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

struct Chunk {
    std::string id;
    qsizetype offset = 0;  ///< of the chunk's contents
    std::uint32_t size = 0;
};

/// The chunks of a RIFF WAVE file, in order; empty when the file is not one.
std::vector<Chunk> Chunks(const QByteArray& file) {
    std::vector<Chunk> chunks;
    if (file.size() < 12 || file.left(4) != "RIFF" || file.mid(8, 4) != "WAVE") return chunks;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        Chunk chunk{file.mid(at, 4).toStdString(), at + 8, Le(file, at + 4, 4)};
        chunks.push_back(chunk);
        at = chunk.offset + chunk.size + (chunk.size & 1);
    }
    return chunks;
}

QByteArray NoticeWave() {
    QFile file(TFrmRecInfo::SoundUrl().toString().mid(3));  // "qrc:/x" → ":/x"
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

TEST(NoticeSoundTest, ResourceIsStereo16BitPcmAt22050HzWith55684BytesOfSamples) {
    const QByteArray wave = NoticeWave();
    ASSERT_FALSE(wave.isEmpty()) << "the sound is missing from the resources";
    EXPECT_EQ(Le(wave, 4, 4), static_cast<std::uint32_t>(wave.size() - 8)) << "RIFF size";

    const std::vector<Chunk> chunks = Chunks(wave);
    ASSERT_GE(chunks.size(), 2u);
    const Chunk* format = nullptr;
    const Chunk* data = nullptr;
    for (const Chunk& chunk : chunks) {
        if (chunk.id == "fmt ") format = &chunk;
        if (chunk.id == "data") data = &chunk;
    }
    ASSERT_NE(format, nullptr);
    ASSERT_NE(data, nullptr);
    ASSERT_GE(format->size, 16u);
    EXPECT_EQ(Le(wave, format->offset + 0, 2), 1u) << "PCM";
    EXPECT_EQ(Le(wave, format->offset + 2, 2), 2u) << "channels";
    EXPECT_EQ(Le(wave, format->offset + 4, 4), 22050u) << "samples per second";
    EXPECT_EQ(Le(wave, format->offset + 8, 4), 22050u * 4) << "bytes per second";
    EXPECT_EQ(Le(wave, format->offset + 12, 2), 4u) << "block align";
    EXPECT_EQ(Le(wave, format->offset + 14, 2), 16u) << "bits per sample";
    EXPECT_EQ(data->size, 55684u);
    ASSERT_LE(data->offset + data->size, wave.size());

    // A sound, not silence, that starts and ends without a click.
    const int frames = static_cast<int>(data->size / 4);
    EXPECT_EQ(frames, 13921);
    auto sample = [&](int frame, int channel) {
        return static_cast<std::int16_t>(Le(wave, data->offset + frame * 4 + channel * 2, 2));
    };
    int loudest = 0;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < 2; ++channel)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample(frame, channel))));
    EXPECT_GT(loudest, 8000);
    EXPECT_LT(loudest, 32767) << "clipped";
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_LT(std::abs(sample(0, channel)), 200);
        EXPECT_LT(std::abs(sample(frames - 1, channel)), 200);
    }
}

/// Collects the warnings and errors Qt reports while alive.
class QtMessageLog {
public:
    QtMessageLog() { previous_ = qInstallMessageHandler(&QtMessageLog::Handle); }
    ~QtMessageLog() { qInstallMessageHandler(previous_); }
    QtMessageLog(const QtMessageLog&) = delete;
    QtMessageLog& operator=(const QtMessageLog&) = delete;

    static inline std::vector<std::pair<QtMsgType, QString>> messages;

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg) messages.emplace_back(type, text);
    }
    QtMessageHandler previous_ = nullptr;
};

TEST(NoticeSoundTest, ResourceLoadsAsASoundEffect) {
    // Qt 6.4 (Debian 12) loads a sound effect without any audio output; Qt 6.8
    // (Debian 13) loads it only for one, and the test below covers none.
    if (QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) && QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this Qt loads a sound effect only for an audio output, and the machine has none";
    QSoundEffect effect;
    effect.setSource(TFrmRecInfo::SoundUrl());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return effect.status() != QSoundEffect::Loading && effect.status() != QSoundEffect::Null; },
        5000));
    EXPECT_EQ(effect.status(), QSoundEffect::Ready);
    EXPECT_TRUE(effect.isLoaded());
}

TEST(NoticeSoundTest, NoticesGoOnSilentlyWithoutASoundDevice) {
    DestroyRecordNotice();
    SetRecordNoticePeriod(std::chrono::milliseconds(200));
    kavlora::testing::MessageRecorder boxes;
    QtMessageLog log;
    QtMessageLog::messages.clear();

    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo* window = RecordNoticeWindow();
    ASSERT_NE(window, nullptr);
    // Looking for a device the first time, Qt may warn that there is no sound
    // service; nothing worse than that.
    for (const auto& [type, text] : QtMessageLog::messages)
        EXPECT_EQ(type, QtWarningMsg) << text.toStdString();
    QtMessageLog::messages.clear();

    // Each further showing plays again, and reports nothing.
    for (int notice = 0; notice < 3; ++notice) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
        ShowRecordNotice(1, Cp("Reçete Silindi"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Timer1->isActive());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));

    EXPECT_TRUE(boxes.boxes.empty());
    for (const auto& [type, text] : QtMessageLog::messages)
        ADD_FAILURE() << "Qt reported (" << type << "): " << text.toStdString();
    const bool noDevice = QMediaDevices::defaultAudioOutput().isNull();
    EXPECT_EQ(window->WaveCal->source().isEmpty(), noDevice);
    if (noDevice) {
        EXPECT_FALSE(window->WaveCal->isPlaying());
    }

    DestroyRecordNotice();
    SetRecordNoticePeriod(kRecordNoticePeriod);
}

}  // namespace
