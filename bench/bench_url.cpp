// Percent-encoding and decoding of 100 MB of text, on bytes and as the program calls them on text,
// next to the yardstick of merely writing 100 MB of freshly allocated memory: on a system where the
// first touch of a page is slow, that cost bounds every routine that returns a new big text.
#include "tools/URLRoutines.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstring>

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

} // namespace

BENCHMARK(BM_FreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_URLEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_URLDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
