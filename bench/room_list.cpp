// The room list's costs on the main thread: a header click sorts the full list of 255 rooms, next to its
// floor, taking a copy of every room (what any sort of the published rooms must do first). And a whole fetch's
// lines of 255 rooms (each INFO line sorts the list so far) through the line grammar, as the worker runs them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "online/lobby/server_list.h"

namespace {

std::vector<std::string> full_list_lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < kRoomLimit; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back("ZELKADON 0;");
        lines.push_back("SERVER 0;127.0.0.1:" + std::to_string(20000 + i) + " room" + n);
        lines.push_back("DESC 0;the description of room " + n);
        lines.push_back("INFO " + std::to_string((i * 7) % 13) + ";16 0");
        lines.push_back("CLIENTS 0;a" + n + "\tb" + n + "\tc" + n);
        lines.push_back("NEWGAME 1;120 10 20 0 0 3 100 0 0 mod" + std::to_string(i % 5) + " 0");
    }
    return lines;
}

void fill(ServerList& list, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) list.feed_line(line.data(), line.size());
}

void BM_HeaderClickSortOf255Rooms(benchmark::State& state)
{
    ServerList list;
    fill(list, full_list_lines());
    int column = 0;
    for (auto _ : state) {
        list.sort_by_column(column);
        column = (column + 1) % kRoomSortColumns;
    }
    state.SetLabel("one sort of the full list");
}
BENCHMARK(BM_HeaderClickSortOf255Rooms)->Unit(benchmark::kMicrosecond);

void BM_FloorCopyOf255Rooms(benchmark::State& state)
{
    ServerList list;
    fill(list, full_list_lines());
    ServerEntry entry;
    for (auto _ : state) {
        for (int i = 0; i < kRoomLimit; ++i) list.get_entry(i, entry);
        benchmark::DoNotOptimize(entry);
    }
    state.SetLabel("floor: every room copied once");
}
BENCHMARK(BM_FloorCopyOf255Rooms)->Unit(benchmark::kMicrosecond);

void BM_FetchLinesOf255Rooms(benchmark::State& state)
{
    const std::vector<std::string> lines = full_list_lines();
    for (auto _ : state) {
        ServerList list;
        fill(list, lines);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetLabel("1,530 lines, 255 sorts");
}
BENCHMARK(BM_FetchLinesOf255Rooms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
