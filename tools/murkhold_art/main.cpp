// murkhold-art: contact sheets of the generated sprites and synthesized sound clips as WAV.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "engine/art/png.h"
#include "engine/art/sprite_generator.h"
#include "engine/synth/sound_synth.h"
#include "engine/version.h"
#include "game_icon.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  murkhold-art families                     list the sprite families\n"
    "  murkhold-art names FAMILY                 list the sprite names of a family\n"
    "  murkhold-art sheet FAMILY OUT.png [SCALE] contact sheet of a family\n"
    "  murkhold-art sprite NAME OUT.png [SCALE]  one sprite\n"
    "  murkhold-art sounds                       list the sound clip names\n"
    "  murkhold-art wav CLIP OUT.wav             one synthesized clip (e.g. sfx_hit1, "
    "bgm_battle1)\n"
    "  murkhold-art icon SIZE OUT.png            the game's icon, SIZE pixels square\n"
    "  murkhold-art --version                    show the version\n";

// Opening, writing and closing are judged by one test at the end: a stream that failed to open
// keeps its fail bit and ignores the write. Says why on standard error itself, so callers just
// turn false into exit status 1.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk shows in the stream state before the test below;
  // left to the destructor, it would go unnoticed.
  out.close();
  if (!out) {
    std::cerr << "murkhold-art: cannot write " << path << "\n";
    return false;
  }
  return true;
}

// Gives 0 when no argument stands at index i, 1 to 16 for a usable scale and -1 for anything else.
// A typed 0 is refused rather than taken as the default: "0" gives -1, as does "17", and std::stoi
// throws on a word or an overflow, which also ends as -1.
int ParseScale(const std::vector<std::string>& args, size_t i) {
  if (args.size() <= i) return 0;
  try {
    const int s = std::stoi(args[i]);
    return s >= 1 && s <= 16 ? s : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

// Exit status 0 means done, 1 that the output file could not be written, 2 a usage error. Each
// command is matched together with its argument count, so a known command with too few or too many
// arguments falls through to the usage text at the end.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "-h" || args[0] == "--help") {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--version") {
    std::cout << mk::VersionText("murkhold-art");
    return 0;
  }
  const std::string& cmd = args[0];
  mk::SpriteGenerator gen;
  if (cmd == "families" && args.size() == 1) {
    for (const mk::SpriteFamily& f : mk::SpriteGenerator::Families())
      std::cout << f.id << "\t" << f.names.size() << "\t" << f.description << "\n";
    return 0;
  }
  if (cmd == "names" && args.size() == 2) {
    const mk::SpriteFamily* f = mk::SpriteGenerator::FindFamily(args[1]);
    if (!f) {
      std::cerr << "murkhold-art: unknown family " << args[1] << "\n";
      return 2;
    }
    for (const std::string& n : f->names) std::cout << n << "\n";
    return 0;
  }
  // One sprite is drawn as a contact sheet with a single image and a single column, so both
  // commands share the scale check and the PNG output.
  if ((cmd == "sheet" || cmd == "sprite") && (args.size() == 3 || args.size() == 4)) {
    const int scale = ParseScale(args, 3);
    if (scale < 0) {
      std::cerr << "murkhold-art: SCALE must be 1..16\n";
      return 2;
    }
    std::vector<mk::Image> sprites;
    int columns = 1;
    if (cmd == "sheet") {
      const mk::SpriteFamily* f = mk::SpriteGenerator::FindFamily(args[1]);
      if (!f) {
        std::cerr << "murkhold-art: unknown family " << args[1]
                  << " (see: murkhold-art families)\n";
        return 2;
      }
      for (const std::string& n : f->names) sprites.push_back(gen.Generate(n));
      columns = f->columns;
    } else {
      if (!gen.Knows(args[1])) {
        std::cerr << "murkhold-art: " << args[1]
                  << " is not a known sprite name (see: murkhold-art names FAMILY)\n";
        return 2;
      }
      sprites.push_back(gen.Generate(args[1]));
    }
    const mk::Image sheet = mk::ContactSheet(sprites, {columns, scale});
    return WriteFile(args[2], mk::EncodePng(sheet)) ? 0 : 1;
  }
  if (cmd == "icon" && args.size() == 3) {
    // A word or an overflow makes std::stoi throw and leaves size at 0, which is below
    // kMinIconSize, so the range check reports that case too.
    int size = 0;
    try {
      size = std::stoi(args[1]);
    } catch (...) {
    }
    if (size < mk::kMinIconSize || size > mk::kMaxIconSize) {
      std::cerr << "murkhold-art: SIZE must be " << mk::kMinIconSize << ".." << mk::kMaxIconSize
                << "\n";
      return 2;
    }
    return WriteFile(args[2], mk::EncodePng(mk::GameIcon(gen, size))) ? 0 : 1;
  }
  if (cmd == "sounds" && args.size() == 1) {
    for (const std::string& n : mk::SoundSynth::ClipNames()) std::cout << n << "\n";
    return 0;
  }
  if (cmd == "wav" && args.size() == 3) {
    mk::SoundSynth synth;
    const std::optional<mk::PcmClip> clip = synth.RenderClip(args[1]);
    if (!clip) {
      std::cerr << "murkhold-art: unknown clip " << args[1] << " (see: murkhold-art sounds)\n";
      return 2;
    }
    return WriteFile(args[2], mk::EncodeWav(*clip)) ? 0 : 1;
  }
  std::cerr << kUsage;
  return 2;
}
