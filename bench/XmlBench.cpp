// Reading values from a large document the way the file readers do: one
// first-descendant look-up per value of every list item.
#include "XmlUtil.h"

#include <benchmark/benchmark.h>

namespace {

QString bigDocument(int items)
{
    // The ID of a list item stands ahead of its Messages, because the look-up takes the first
    // descendant named ID and each message holds an ID of its own.
    QString text = QStringLiteral("<Specification><Charts>");
    for (int i = 0; i < items; ++i) {
        // One arg call fills both places marked %1, so item 7 gets ID 7 and the name "Chart 7".
        text += QStringLiteral("<LSC><ID>%1</ID><Name>Chart %1</Name><Messages>").arg(i);
        for (int m = 0; m < 20; ++m)
            text += QStringLiteral("<Message><ID>%1</ID><Label>m</Label><IsHot>True</IsHot></Message>").arg(m);
        text += QStringLiteral("</Messages></LSC>");
    }
    text += QStringLiteral("</Charts></Specification>");
    return text;
}

void BM_LoadAndReadEveryItem(benchmark::State& state)
{
    // The text is built once, outside the timed loop, so only parsing and reading are measured.
    const QString text = bigDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        korrin::xml::LoadResult r = korrin::xml::LoadText(text);
        int sum = 0;
        const QDomElement charts = korrin::xml::FirstDescendant(r.document, QStringLiteral("Charts"));
        for (const QDomElement& chart : korrin::xml::ChildElements(charts)) {
            sum += korrin::xml::DescendantInt(chart, QStringLiteral("ID"), 0);
            const QDomElement messages = korrin::xml::FirstDescendant(chart, QStringLiteral("Messages"));
            for (const QDomElement& m : korrin::xml::ChildElements(messages))
                sum += korrin::xml::DescendantBool(m, QStringLiteral("IsHot"), false) ? 1 : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts messages, not charts: the 20 must match the inner loop of bigDocument. With an
    // argument of 100, one iteration reads 2000 messages.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}

} // namespace

BENCHMARK(BM_LoadAndReadEveryItem)->Arg(10)->Arg(100)->Arg(500);
