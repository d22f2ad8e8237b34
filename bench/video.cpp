// The promotional clip: what decoding one frame costs (on the worker), and what a window frame
// costs on the main thread while the clip plays (taking the newest picture).
#include "platform/video/ClipDecoder.h"
#include "platform/video/FfmpegVideoPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace marrowby;

static void BM_DecodeFrame(benchmark::State& state) {
    ClipDecoder d;
    if (!d.open(MARROWBY_CLIP)) {
        state.SkipWithError(d.error().c_str());
        return;
    }
    ClipDecoder::Frame f;
    for (auto _ : state) {
        if (!d.next(f)) {
            d.rewind();
            d.next(f);
        }
        benchmark::DoNotOptimize(f.rgba.data());
    }
}
BENCHMARK(BM_DecodeFrame);

// The main thread's share of a frame while a video plays: the worker decodes in the background.
static void BM_MainThreadFrameWhilePlaying(benchmark::State& state) {
    FfmpegVideoPlayer player(MARROWBY_CLIP);
    player.play();
    int64_t pictures = 0;
    TexturePtr last;
    for (auto _ : state) {
        TexturePtr t = player.texture();
        if (t != last) ++pictures;
        last = std::move(t);
    }
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["decoded"] = static_cast<double>(player.framesDecoded());
}
BENCHMARK(BM_MainThreadFrameWhilePlaying)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
