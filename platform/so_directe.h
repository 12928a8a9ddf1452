#pragma once
// A sampled sound file (WAV, MP3 and what else libsndfile reads) played straight from the file: libsndfile
// decodes it as the audio output asks for samples. Starting one takes no more than opening the file and an
// output stream, the same on its first play as on any later one, whatever file was there before. (A media player
// of the FFmpeg back-end opens a file it has not played yet through threads of its own, and a reaction's sound was
// heard late and cut short on its first play.) Made, played and ended on one thread, which keeps handling its
// events meanwhile; starting or stopping one may handle that thread's events.
#include <QString>

#include <memory>

class QAudioSink;

namespace so_directe {

class FontSndfile;

class SoDirecte {
public:
    // Starts the file from its beginning on the default output; nullptr when libsndfile cannot read it or the
    // output takes no stream of its kind (the caller then plays it another way).
    static std::unique_ptr<SoDirecte> engegar(const QString& cami);
    ~SoDirecte(); // stops at once

private:
    SoDirecte() = default;
    std::unique_ptr<FontSndfile> font_;
    std::unique_ptr<QAudioSink> sortida_;
};

} // namespace so_directe
