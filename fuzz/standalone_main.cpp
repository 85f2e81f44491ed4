// Runs a fuzz target without libFuzzer: every file named on the command line (or
// found in a folder named there) is fed to it once, followed by a fixed set of
// generated inputs, so CI replays the seed corpus and catches crashes under the
// sanitizers. With clang, -DTAVRIK_FUZZ=ON links the real fuzzer instead.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

// Prefixes of every seed and a few byte patterns: cut-short and garbage inputs.
void RunGenerated(const std::vector<std::vector<uint8_t>>& seeds) {
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 22695477u + 1u;
    return static_cast<uint8_t>(state >> 16);
  };
  for (const auto& seed : seeds) {
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 16) {
      LLVMFuzzerTestOneInput(seed.data(), cut);
    }
    std::vector<uint8_t> flipped = seed;
    for (int round = 0; round < 8 && !flipped.empty(); ++round) {
      flipped[next() % flipped.size()] = next();
      LLVMFuzzerTestOneInput(flipped.data(), flipped.size());
    }
  }
  std::vector<uint8_t> noise(4096);
  for (auto& b : noise) b = next();
  LLVMFuzzerTestOneInput(noise.data(), noise.size());
  LLVMFuzzerTestOneInput(nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& e : std::filesystem::directory_iterator(p, ec)) {
        if (e.is_regular_file()) files.push_back(e.path());
      }
    } else {
      files.push_back(p);
    }
  }
  std::vector<std::vector<uint8_t>> seeds;
  for (const auto& f : files) {
    RunFile(f);
    std::ifstream in(f, std::ios::binary);
    seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  RunGenerated(seeds);
  std::printf("replayed %zu files and generated inputs\n", files.size());
  return 0;
}
