#!/usr/bin/env bash
# Runs the benchmark binary once and prints each figure beside the baseline measured in the same run, as ratios
# and per-item times. Each benchmark is repeated and its median taken, so one noisy repetition does not decide it.
# Usage: bench/compare.sh [BINARY [BENCHMARK OPTIONS...]]
set -euo pipefail
binary=${1:-"$(dirname "$0")/../build-bench/bench/modshelf_bench"}
[ $# -gt 0 ] && shift
if [ ! -x "$binary" ]; then
  echo "No benchmark binary at $binary: build it with bench/run.sh" >&2
  exit 2
fi
command -v python3 >/dev/null || { echo "python3 is needed to read the benchmark output" >&2; exit 2; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT
"$binary" --benchmark_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" >"$results"

python3 - "$results" <<'PY'
import json
import sys

with open(sys.argv[1]) as f:
    report = json.load(f)

if report.get("context", {}).get("library_build_type") == "debug":
    print("note: the installed Google Benchmark library is a debug build; it times its own loop only, not the code")
failed = [b for b in report["benchmarks"] if b.get("error_occurred")]
for b in failed:
    print(f"{b['name']}: {b.get('error_message', 'failed')}")

# Every benchmark counts one item per resume, frame or action, so 1e9 / items_per_second is the time per item.
medians = {b["run_name"]: b for b in report["benchmarks"]
           if b.get("aggregate_name") == "median" and not b.get("error_occurred")}

def ns(name):
    b = medians.get(name)
    return 1e9 / b["items_per_second"] if b and b.get("items_per_second") else None

def show(value, unit="ns"):
    if value is None:
        return "not measured"
    return f"{value / 1000:.3f} us" if unit == "us" else f"{value:.2f} ns"

def verdict(ok):
    return "goal met" if ok else "goal missed"

bare = ns("BM_BareCoroutineResume/1000")
scheduled = ns("BM_SchedulerResume/1000")
if bare and scheduled:
    ratio = scheduled / bare
    print(f"scheduler resume / bare resume = {ratio:.2f}x ({verdict(ratio <= 3)}: at most 3x)")
print(f"  bare coroutine resume, 1000 per batch:   {show(bare)} per resume")
print(f"  scheduler resume, 1000 jobs per frame:   {show(scheduled)} per job")

engine_busy = ns("BM_EngineIdleFrame/10000")
engine_empty = ns("BM_EngineIdleFrame/0")
jobs_busy = ns("BM_SchedulerIdleFrame/10000")
jobs_empty = ns("BM_SchedulerIdleFrame/0")
if engine_busy:
    print(f"frame with 10000 jobs waiting for seconds not yet due = {show(engine_busy, 'us')}"
          f" ({verdict(engine_busy < 10000)}: under 10 us)")
print(f"  Engine::RunFrame, empty scene:           {show(engine_busy, 'us')} per frame"
      f" (no waiting jobs: {show(engine_empty, 'us')})")
print(f"  scheduler job phases alone:              {show(jobs_busy, 'us')} per frame"
      f" (no waiting jobs: {show(jobs_empty, 'us')})")

contended = ns("BM_DispatcherPostAndDrainFourThreads/1000/real_time")
alone = ns("BM_DispatcherPostAndDrainOneThread/4000")
if contended and alone:
    print(f"dispatcher action, 4 posting threads / 1 thread = {contended / alone:.2f}x")
drains = medians.get("BM_DispatcherPostAndDrainFourThreads/1000/real_time", {}).get("drains_per_round")
drained = f", {drains:.0f} RunPending calls per 4000 actions" if drains else ""
print(f"  4 threads post, UI thread drains:        {show(contended)} per action (wall time{drained})")
print(f"  one thread posts 4000, then drains:      {show(alone)} per action")

clear = ns("BM_UiClearOnly")
first = ns("BM_UiFirstFrame")
unchanged = ns("BM_UiUnchangedFrame")
if first and clear:
    print(f"UI first frame = {show(first, 'us')}, {first / clear:.1f}x a clear-only frame"
          f" ({verdict(first <= 4e6 and first / clear <= 20)}: at most 4 ms and 20x)")
if first and unchanged:
    print(f"UI unchanged frame = {show(unchanged, 'us')}, {unchanged / first:.2f} of the first frame"
          f" ({verdict(unchanged <= first / 3)}: at most a third)")
redraw = ns("BM_UiRedrawWithoutRasterizing")
if redraw and first:
    print(f"  drawn again without rasterising text:    {show(redraw, 'us')}, {redraw / first:.2f} of the first frame")
print(f"  clear only, 540x960:                     {show(clear, 'us')} per frame")

long_word = ns("BM_LayoutOneLongWord/100000")
long_word_16k = ns("BM_LayoutOneLongWord/16000")
short_words = ns("BM_LayoutShortWords/100000")
def per_text(per_char, chars):
    return "not measured" if per_char is None else f"{per_char * chars / 1e6:.1f} ms"
if long_word and long_word_16k:
    ratio = long_word / long_word_16k
    print(f"one word of 100k characters laid out = {per_text(long_word, 100000)}, per character {ratio:.2f}x that of"
          f" 16k ({verdict(ratio <= 1.5)}: at most 1.5x, linear)")
if long_word and short_words:
    print(f"  per character, one word / words of 8:    {long_word / short_words:.2f}x")
print(f"  one word of 16k characters:              {per_text(long_word_16k, 16000)}")
print(f"  100k characters in words of 8 letters:   {per_text(short_words, 100000)}")
switch = ns("BM_LanguageSwitchFrame")
unchanged_text = ns("BM_UnchangedTextFrame")
if switch and unchanged_text:
    ratio = switch / unchanged_text
    print(f"language switch frame / unchanged-text frame of every page = {ratio:.2f}x ({verdict(ratio <= 3)}: at most 3x)")
switched = medians.get("BM_LanguageSwitchFrame", {})
print(f"  every page relabelled and drawn:          {show(switch, 'us')} per frame"
      f" ({switched.get('rasterised_per_switch', 0):.0f} of {switched.get('labels', 0):.0f} localized labels rasterised)")
print(f"  every page drawn, text unchanged:         {show(unchanged_text, 'us')} per frame")
glide = ns("BM_CarouselGlideFrame")
idle = ns("BM_SettingsIdleFrame")
if glide:
    print(f"language carousel frame while it glides = {show(glide, 'us')} ({verdict(glide <= 4e6)}: at most 4 ms at 540x960)")
print(f"  settings page drawn, nothing moving:      {show(idle, 'us')} per frame")

copy = ns("BM_AddonCopy/real_time")
cp_sync = ns("BM_CpThenSync/real_time")
cp_alone = ns("BM_CpAlone/real_time")
def ms(value):
    return "not measured" if value is None else f"{value / 1e6:.1f} ms"
if copy and cp_sync:
    ratio = copy / cp_sync
    print(f"add-on copy / cp = {ratio:.2f}x (goal: at most 1.1x)")
    print(f"  {verdict(ratio <= 1.1)}; cp is followed by `sync FILE FOLDER`, the fsync of the copy and of its folder"
          " that the atomic write does too")
print(f"  add-on copy, 64 MB, CopyFileAtomically:      {ms(copy)} per copy")
print(f"  cp + sync FILE FOLDER:                       {ms(cp_sync)} per copy")
alone = f" (add-on copy / cp alone = {copy / cp_alone:.2f}x)" if copy and cp_alone else ""
print(f"  cp alone, without fsync (not on disk yet):   {ms(cp_alone)} per copy{alone}")

hashed = ns("BM_Sha256OfFile/real_time")
summed = ns("BM_Sha256sum/real_time")
def rate(name):
    b = medians.get(name)
    return f"{b['bytes_per_second'] / 1e9:.2f} GB/s" if b and b.get("bytes_per_second") else "not measured"
if hashed and summed:
    ratio = hashed / summed
    print(f"SHA-256 of a 150 MB file / sha256sum = {ratio:.2f}x ({verdict(ratio <= 1.2)}: at most 1.2x)")
print(f"  Sha256HexOfFile, from the page cache:        {ms(hashed)} per file ({rate('BM_Sha256OfFile/real_time')})")
print(f"  sha256sum of the same file:                  {ms(summed)} per file ({rate('BM_Sha256sum/real_time')})")

download = ns("BM_HttpDownload/real_time")
curl_sync = ns("BM_CurlThenSync/real_time")
curl_alone = ns("BM_CurlAlone/real_time")
if download and curl_alone:
    # Throughput is the inverse of the time for the same 50 MB.
    ratio = curl_alone / download
    print(f"download throughput / curl's = {ratio:.2f}x ({verdict(ratio >= 0.8)}: at least 0.8x curl alone)")
print(f"  HttpClient::Download, 50 MB from nginx on loopback, flushed: {ms(download)} per file ({rate('BM_HttpDownload/real_time')})")
print(f"  curl + sync FILE, the same durable work:                    {ms(curl_sync)} per file ({rate('BM_CurlThenSync/real_time')})")
print(f"  curl alone, the file not on disk yet:                       {ms(curl_alone)} per file ({rate('BM_CurlAlone/real_time')})")

# Pages of the shipped app, laid out and drawn at 540x960 while they move, against the clear-only frame above.
for label, name in (("gallery frame, carousel gliding between two panels", "BM_GalleryGlideFrame"),
                    ("mods list frame, the list dragged by a finger", "BM_ModsListDragFrame"),
                    ("the same with 10 000 stored entries beside the built-in", "BM_CachedModsListDragFrame/cached:10000")):
    frame = ns(name)
    if frame and clear:
        print(f"{label} = {show(frame, 'us')}, {frame / clear:.1f}x a clear-only frame"
              f" ({verdict(frame <= 4e6 and frame / clear <= 20)}: at most 4 ms and 20x)")

recycled = ns("BM_RecyclingListDragFrame/10000")
if recycled and clear:
    print(f"recycling list of 10000 entries, dragged by a finger = {show(recycled, 'us')}, {recycled / clear:.1f}x a clear-only"
          f" frame ({verdict(recycled <= 4e6 and recycled / clear <= 20)}: at most 4 ms and 20x, as the list of ten)")
held = {n: medians.get(f"BM_RecyclingListHeld/{n}/iterations:3") for n in (10, 10000)}
if all(b and "objects" in b for b in held.values()):
    print(f"  held with 10 entries: {held[10]['objects']:g} objects, {held[10]['heap_kib']:.0f} KiB of heap (the scene's);"
          f" with 10000: {held[10000]['objects']:g} objects, {held[10000]['heap_kib']:.0f} KiB")

reopen = medians.get("BM_DescriptionReopen")
if reopen and "reopen_decodes" in reopen:
    decodes = reopen["reopen_decodes"]
    print(f"pictures decoded when a description page opens again = {decodes:g} per opening"
          f" ({verdict(decodes == 0)}: none, picture cache hits only)")
    print(f"  decoded at its first opening:            {reopen.get('first_opening_decodes', 0):g}"
          f" (the list had decoded the first screenshot already)")
    print(f"  reopening by taps (close, entry, draw):  {show(ns('BM_DescriptionReopen'), 'us')} per opening")

road = ns("BM_InstallRoad/manual_time")
launch = ns("BM_LaunchToMainMenu/real_time")
if road:
    print(f"install road headless, main-menu tap to \"File saved\" = {ms(road)} of wall time"
          f" ({verdict(road < 50e6)}: under 50 ms)")
road_cpu = medians.get("BM_InstallRoad/manual_time", {}).get("road_cpu_ms")
if road_cpu:
    print(f"  of which the UI thread's processor time: {road_cpu:.1f} ms (the rest waits: fsync, other threads)")
whole = medians.get("BM_InstallRoad/manual_time", {}).get("whole_run_ms")
print(f"  launch to the main menu (the baseline):  {ms(launch)} per run"
      + (f"; the same launch with the road, whole: {whole:.1f} ms" if whole else ""))

large = ns("BM_LargeManualInstall/iterations:5/manual_time")
tools = ns("BM_LargeManualInstallBaseline/iterations:5/real_time")
longest = medians.get("BM_LargeManualInstall/iterations:5/manual_time", {}).get("longest_frame_ms")
if large and tools:
    ratio = large / tools
    print(f"manual install of a 150 MB add-on, real time / sha256sum + cp + sync = {ratio:.2f}x"
          f" ({verdict(ratio <= 1.3)}: at most 1.3x)")
if longest is not None:
    print(f"  longest UI frame while it runs:           {longest:.1f} ms ({verdict(longest <= 16)}: at most 16 ms)")
print(f"  tap on \"Save the file\" to \"File saved\":   {ms(large)} per install")
print(f"  sha256sum, cp twice, sync of copies and folders: {ms(tools)}")

memory = medians.get("BM_PeakMemoryEveryDescriptionPage/iterations:1")
if memory and "every_page_mib" in memory:
    pages, menu = memory["every_page_mib"], memory["main_menu_mib"]
    print(f"peak resident memory after every description page = {pages:.1f} MiB ({pages * 1.048576:.1f} MB)"
          f" ({verdict(pages * 1.048576 < 40)}: under 40 MB)")
    print(f"  the app drawn at its main menu (baseline): {menu:.1f} MiB;"
          f" {memory.get('pages', 0):g} pages opened and drawn, headless")

for arg, what in ((0, "largest shipped pack"), (1, "64 MB pack")):
    check = ns(f"BM_AddonCheck/large:{arg}/real_time")
    read = ns(f"BM_ReadOnce/large:{arg}/real_time")
    if check and read:
        print(f"add-on check / one read, {what} = {check / read:.2f}x ({verdict(check <= read)}: at most 1x);"
              f" check {show(check, 'us')}, read {show(read, 'us')}")
    elif check:
        print(f"add-on check, {what} = {show(check, 'us')} (one read not measured)")
# Many tiny entries, as in the game's own packs: the check walks every entry, so its cost is per entry.
many = medians.get("BM_AddonCheck/large:2/real_time", {})
check = ns("BM_AddonCheck/large:2/real_time")
read = ns("BM_ReadOnce/large:2/real_time")
if check and many.get("entries"):
    print(f"add-on check of {many['entries']:.0f} tiny entries = {ms(check)}, {show(check / many['entries'])} per entry"
          + (f"; one read of the file: {show(read, 'us')}" if read else ""))

# The online catalogue: an update of 10 000 entries on the worker, and what the parsed entries hold.
fetch = ns("BM_CatalogueFetch/real_time")
fetched = medians.get("BM_CatalogueFetch/real_time", {})
if fetch:
    print(f"catalogue update, 10 000 entries fetched, verified, parsed and stored = {ms(fetch)}"
          f" ({verdict(fetch < 300e6)}: under 300 ms off the UI thread)")
    print(f"  index {fetched.get('index_mb', 0):.1f} MB, asked for gzipped (its .gz copy sent as it is);"
          f" the next fetch with its validators: {'304' if fetched.get('second_fetch_304') else 'not a 304'}")
in_app_name = "BM_CatalogueUpdateWhileFramesRun/iterations:5/manual_time"
in_app = ns(in_app_name)
in_app_counters = medians.get(in_app_name, {})
if in_app:
    print(f"  the same in the app, request to the 10 000 entries held, frames running: {ms(in_app)}"
          f" ({verdict(in_app < 300e6)}: under 300 ms)")
    frame = in_app_counters.get("longest_frame_ms", 0)
    print(f"  longest UI frame meanwhile, the mods list open: {frame:.1f} ms ({verdict(frame <= 16)}: at most 16 ms)")
    again = in_app_counters.get("again_304", 0)
    print(f"  asked again: {'a 304' if again >= 1 else 'not a 304'},"
          f" request to its end {in_app_counters.get('again_ms', 0):.1f} ms")
    replace = in_app_counters.get("replace_longest_frame_ms", 0)
    print(f"  the next index replacing the held one: {in_app_counters.get('replace_ms', 0):.1f} ms,"
          f" longest UI frame meanwhile {replace:.1f} ms ({verdict(replace <= 16)}: at most 16 ms)")
held = medians.get("BM_CatalogueHeld/iterations:3")
if held and "held_mb" in held:
    print(f"10 000 parsed entries held = {held['held_mb']:.1f} MB of heap, {held['per_entry_bytes']:.0f} bytes per entry"
          f" (parsed in {ms(ns('BM_CatalogueHeld/iterations:3'))})")
# The start on a data folder holding 10 000 accepted entries, against the start with the built-in catalogue alone.
cold = ns("BM_StartFirstFrame/cached:0/manual_time")
cached = ns("BM_StartFirstFrame/cached:10000/manual_time")
if cold and cached:
    ratio = cached / cold
    print(f"start to the first frame with 10 000 cached entries / built-in only = {ratio:.2f}x"
          f" ({verdict(ratio <= 1.2)}: at most 1.2x); {ms(cached)} against {ms(cold)}, a process launched, workers"
          f" running as in a window")
for arg in (0, 10000):
    b = medians.get(f"BM_StartFirstFrame/cached:{arg}/manual_time", {})
    if "whole_run_ms" in b:
        print(f"  {arg:>5} cached: in this process, to the first frame {b['in_process_ms']:.1f} ms, whole run"
              f" {b['whole_run_ms']:.1f} ms; headless, first frame waiting for the worker: {b['headless_run_ms']:.1f} ms")
few = ns("BM_ModsPageOpen/cached:0")
many = ns("BM_ModsPageOpen/cached:10000")
if few and many:
    print(f"mods page opened with 10 000 entries / with the eight built-in = {many / few:.1f}x ({verdict(many <= 2 * few)}: at most 2x);"
          f" tap to the page drawn {ms(many)} against {ms(few)}")
for counter, what in (("mods_list_mib", "the mods list open"), ("scrolled_mib", "the list scrolled end to end")):
    peaks = {arg: medians.get(f"BM_PeakMemoryModsList/cached:{arg}/iterations:1", {}).get(counter)
             for arg in (0, 10000)}
    if peaks[10000] is not None:
        mb = peaks[10000] * 1.048576
        print(f"peak resident memory, 10 000 cached entries and {what} = {peaks[10000]:.1f} MiB ({mb:.1f} MB)"
              f" ({verdict(mb < 60)}: under 60 MB)" + (f"; built-in only: {peaks[0]:.1f} MiB" if peaks[0] else ""))
typed = ns("BM_ModsSearchKeystroke/cached:10000")
idle_mods = ns("BM_ModsIdleFrame/cached:10000")
if typed:
    print(f"keystroke in the mods page's search to the new list laid out, 10 000 entries = {typed / 1e6:.2f} ms"
          f" ({verdict(typed <= 5e6)}: at most 5 ms)" + (f"; the page's frame without one: {idle_mods / 1e6:.2f} ms" if idle_mods else ""))
# The mods page's search on 10 000 generated entries, against SQLite's FTS5 answering the text match alone.
keystroke = ns("BM_SearchKeystroke")
fts_keystroke = ns("BM_Fts5Keystroke")
if keystroke:
    print(f"catalogue search, one keystroke to the result list = {show(keystroke, 'us')}"
          f" ({verdict(keystroke <= 1e6)}: at most 1 ms, a fifth of a 5 ms keystroke with its layout)")
if keystroke and fts_keystroke:
    print(f"  FTS5, text match alone:                  {show(fts_keystroke, 'us')} ({fts_keystroke / keystroke:.0f}x)")
first = ns("BM_SearchFirstLetter")
fts_first = ns("BM_Fts5FirstLetter")
print(f"  the first letter, broadest prefix:       {show(first, 'us')}; FTS5 {show(fts_first, 'us')}")
print(f"  text, category, favourites, version, by name: {show(ns('BM_SearchEveryFilterByName'), 'us')}")
for label, name in (("CatalogueSearch::Build", "BM_SearchBuild"), ("FTS5 table filled", "BM_Fts5Build")):
    held = medians.get(name, {}).get("held_mib")
    print(f"  {label}: {ms(ns(name))}" + (f", {held:.1f} MiB held" if held is not None else ""))

sys.exit(1 if failed else 0)
PY
