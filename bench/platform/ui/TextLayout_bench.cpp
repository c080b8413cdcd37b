// Laying out one unbreakable word of N characters in a 300-pixel box, against the same number of characters in
// words of 8 letters: breaking a word longer than a line must stay linear in its length, so the long word costs
// about what ordinary text of its length does at every N.

#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace platform;

namespace {

void LayOut(benchmark::State& state, const std::string& text)
{
    FontLibrary fonts;
    RichText rich;
    rich.runs.push_back(TextRun{text, {}});
    TextFormat format;
    format.fontSize = 24;
    for (auto _ : state) {
        TextLayout layout = LayoutText(rich, format, {300, 1e9f}, fonts);
        benchmark::DoNotOptimize(layout);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_LayoutOneLongWord(benchmark::State& state)
{
    LayOut(state, std::string(static_cast<size_t>(state.range(0)), 'w'));
}

void BM_LayoutShortWords(benchmark::State& state)
{
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += "wwwwwwww ";
    text.resize(static_cast<size_t>(state.range(0)));
    LayOut(state, text);
}

} // namespace

BENCHMARK(BM_LayoutOneLongWord)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutShortWords)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);
