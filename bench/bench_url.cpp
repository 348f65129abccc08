// Percent-encoding and decoding of 100 MB of text, on bytes and as the program calls them on text,
// next to two yardsticks: merely writing 100 MB of freshly allocated memory (on a system where the
// first touch of a page is slow, that cost bounds every routine that returns a new big text), and the
// system's `base64 -w0` encoding the same 100 MB in the same run, timed beside our encoder.
#include "tools/URLRoutines.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "BenchIterations.h"
#include "ToolRun.h"

namespace {

constexpr qsizetype kSize = 100 * 1000 * 1000;

// Link-like text: addresses with paths, queries, blanks and some non-ASCII words, one per line.
const QByteArray& plainText()
{
    static const QByteArray text = [] {
        static const char* const pieces[] = {"https://www.example.com/",
                                             "page/",
                                             "index.html",
                                             "?q=",
                                             "search term",
                                             "&lang=en",
                                             "#top",
                                             "Caf\xc3\xa9 ",
                                             "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                                             "a-b_c.d~e",
                                             "100%",
                                             "\r\n"};
        QRandomGenerator random(28);
        QByteArray bytes;
        bytes.reserve(kSize + 64);
        while (bytes.size() < kSize)
            bytes.append(pieces[random.bounded(12)]);
        bytes.truncate(kSize);
        return bytes;
    }();
    return text;
}

// The same text encoded, cut to the same size: what a decoder is given.
const QByteArray& encodedText()
{
    static const QByteArray text = UrlBytes::encode(plainText()).left(kSize);
    return text;
}

void BM_FreshMemory(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray block(kSize, Qt::Uninitialized);
        std::memset(block.data(), 'x', static_cast<size_t>(kSize));
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_EncodeBytes(benchmark::State& state)
{
    const QByteArray& input = plainText();
    for (auto _ : state)
        benchmark::DoNotOptimize(UrlBytes::encode(input));
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_DecodeBytes(benchmark::State& state)
{
    const QByteArray& input = encodedText();
    for (auto _ : state)
        benchmark::DoNotOptimize(UrlBytes::decode(input));
    state.SetBytesProcessed(state.iterations() * input.size());
}

// The text routines add the conversions from and to the program's strings.
void BM_URLEncode(benchmark::State& state)
{
    const QString input = QString::fromUtf8(plainText());
    for (auto _ : state)
        benchmark::DoNotOptimize(URLEncode(input));
    state.SetBytesProcessed(state.iterations() * plainText().size());
}

void BM_URLDecode(benchmark::State& state)
{
    const QString input = QString::fromLatin1(encodedText());
    for (auto _ : state)
        benchmark::DoNotOptimize(URLDecode(input));
    state.SetBytesProcessed(state.iterations() * encodedText().size());
}

// The system's encoder reading the same 100 MB from a file (its output thrown away, which favours it):
// each iteration runs `base64 -w0` and then our byte encoder, so both see the same load on the machine.
void BM_EncodeVersusBase64(benchmark::State& state)
{
    const QByteArray& input = plainText();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(input) != input.size()) {
            state.SkipWithError("cannot write the input file");
            return;
        }
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state) {
        const ToolRun base64 = runTool({QStringLiteral("base64"), QStringLiteral("-w0"), file}, {}, false);
        const double b = base64.ms;
        if (!base64.ok()) {
            state.SkipWithError("base64 failed");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(UrlBytes::encode(input));
        const double e = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        theirs.push_back(b);
        ours.push_back(e);
        state.SetIterationTime(e / 1e3);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["encode_ms"] = median(ours);
    state.counters["base64_ms"] = median(theirs);
    state.counters["encode_per_base64"] = median(ours) / median(theirs);
    state.SetBytesProcessed(state.iterations() * input.size());
}

} // namespace

BENCHMARK(BM_EncodeVersusBase64)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(5));
BENCHMARK(BM_FreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_URLEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_URLDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
