// A page document of about 1 MB whose 256 x 256 thumbnail record inflates to 1 GiB,
// read as the project panel reads it (the record fetched from the file), beside
// zlib's own uncompress of the same stream into a thumbnail's bytes, which stops
// when that buffer is full. The record claims the whole 1 GiB ("claims1GiB") or a
// thumbnail's size ("claimsThumb"); either way the read must be refused within a
// fraction of a second and take only a thumbnail's memory (the process's peak is
// printed after the table). Both on all cores and on two.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "bench/two_core_run.h"
#include "engine/files/vyp_container.h"
#include "engine/files/yrv_thumb.h"
#include "engine/util/code_page.h"
#include "tests/engine/files/zero_stream.h"

namespace {

using namespace sarn;

constexpr const char* kPinnedEnv = "TAVRIK_THUMB_BOMB_PINNED";
constexpr uint64_t kInflated = uint64_t(1) << 30;
constexpr int kThumbSide = 256;
constexpr uint32_t kThumbBytes = kThumbSide * kThumbSide * 4;

std::string Folder() {
  static const std::string folder = [] {
    std::string f =
        std::filesystem::temp_directory_path().string() + "/thumb_bomb_" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// The zlib stream of 1 GiB of zeros, made once.
const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = testing_util::ZerosZlibStream(kInflated);
  return stream;
}

// The single-file document whose thumbnail record holds the stream, claiming
// `claimed` bytes; made once.
std::u16string Document(uint32_t claimed) {
  const std::string path = Folder() + "/bomb" + std::to_string(claimed) + ".vyp";
  if (!std::filesystem::exists(path)) {
    const std::vector<uint8_t> record = testing_util::ZlibRecord("thumb", Stream(), claimed);
    const std::string xml =
        "<?xml version=\"1.0\"?><Tavrik width=\"2000\" height=\"2000\">"
        "<Thumb width=\"256\" height=\"256\" bin=\"thumb\"/></Tavrik>";
    SaveVYPFile(utf8_to_unicode(path), xml, record.data(), static_cast<int64_t>(record.size()));
  }
  return utf8_to_unicode(path);
}

void Rate(benchmark::State& state) {
  state.counters["reads/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Ours(benchmark::State& state, uint32_t claimed) {
  const std::u16string path = Document(claimed);
  for (auto _ : state) {
    CImage32 image;
    int w = 0;
    int h = 0;
    if (OpenVYPThumb(&image, path, &w, &h)) state.SkipWithError("the bomb was read");
  }
  Rate(state);
}

// zlib inflates the same stream into a thumbnail's bytes and stops there.
void Zlib(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  std::vector<uint8_t> out(kThumbBytes);
  for (auto _ : state) {
    uLongf length = out.size();
    if (uncompress(out.data(), &length, stream.data(), stream.size()) != Z_BUF_ERROR)
      state.SkipWithError("zlib did not stop");
    benchmark::DoNotOptimize(out.data());
  }
  Rate(state);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> given(argv, argv + argc);
  const bool pinned = std::getenv(kPinnedEnv) != nullptr;
  benchmark::Initialize(&argc, argv);
  Stream();
  for (const auto& [name, claimed] : {std::pair<const char*, uint32_t>{"claims1GiB", uint32_t(kInflated)},
                                      std::pair<const char*, uint32_t>{"claimsThumb", kThumbBytes}}) {
    const uint32_t c = claimed;
    benchmark::RegisterBenchmark((std::string("Ours/") + name).c_str(), [c](benchmark::State& s) {
      Ours(s, c);
    })->Repetitions(3);
    benchmark::RegisterBenchmark((std::string("Zlib/") + name).c_str(), Zlib)->Repetitions(3);
  }
  std::printf("== thumbnail bomb of 1 GiB in a %zu-byte record, %s\n", Stream().size(),
              sarn::bench::CoresLabel().c_str());
  {
    CBestRateReporter reporter("reads/s", "Ours", "Zlib", "record", "ours reads/s", "zlib reads/s");
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  std::printf("peak resident size of the whole run: %.1f MB\n", used.ru_maxrss / 1024.0);
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  if (!pinned && !sarn::bench::RunSelfOnTwoCores(static_cast<int>(given.size()), given.data(), kPinnedEnv)) {
    std::printf("(the run on two cores could not be made)\n");
  }
  return 0;
}
