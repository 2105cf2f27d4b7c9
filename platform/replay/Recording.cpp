// Writing and reading the recording's lines.
#include "platform/replay/Recording.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/FloatText.h"
#include "platform/engine/content/ContentLimits.h"
#include "platform/replay/FrameHashes.h"
#include "platform/replay/StateHash.h"
#include "platform/touch/TouchControls.h"

namespace replay {

namespace {

// Writes a run as lines of text and reads them back into a Recording. RecordingWriter gathers
// lines in out_ and passes them on in blocks, or at once after a state hash and at the end.
// readRecording takes the file line by line through a LineReader, checks ranges and frame order as
// it goes, and leaves the checks that need the whole file for last. The first fault ends the
// reading with a RecordingError. Both sides depend on the same words and value order, so a change
// to one needs its match in the other.
constexpr int kFormat = 1;  // how the lines are written; the state hash has a version of its own
// The shift by 20 makes this 256 MiB; the error message shifts back by the same amount.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr std::size_t kMaxLineBytes = 1u << 20;
constexpr std::int64_t kMaxFrames = 100'000'000;  // about 19 days at 60 frames a second
constexpr double kMaxCoordinate = 1e9;
constexpr std::int64_t kHashEvery = FrameHashes::kKeepEvery;

// Bytes that are not valid UTF-8 are replaced instead of making dump throw, so such a text does
// not come back exactly. Line breaks become escapes, which keeps a text on its one line.
std::string quoted(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A word of the file as a message shows it: in double quotes, control bytes (a CR, a NUL) escaped.
std::string shown(std::string_view word) {
  // Appended rather than joined with +, which GCC 12's optimiser misreads as an overflowing copy.
  std::string out(1, '"');
  out += engine::escapedForError(word);
  out += '"';
  return out;
}

// Indexed by RecordedInput::Kind: the writer looks a word up by the kind's number and the reader
// casts the found index back, so the order must be that of the enum.
constexpr const char* kInputWords[] = {"held", "stick", "look", "pointer", "down",
                                       "drag", "up",    "type", "size",    "command"};

// One line's words; a word in double quotes is a JSON string and may hold spaces.
class LineReader {
 public:
  LineReader(const std::string& line, const std::string& where) : line_(line), where_(where) {}

  bool atEnd() {
    skipSpaces();
    return pos_ >= line_.size();
  }
  std::string word() {
    skipSpaces();
    if (pos_ >= line_.size()) fail("a value is missing");
    if (line_[pos_] == '"') fail("a name was expected, got a text in quotes");
    std::size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
    return line_.substr(start, pos_ - start);
  }
  std::string text() {
    skipSpaces();
    if (pos_ >= line_.size() || line_[pos_] != '"') fail("a text in double quotes was expected");
    // In the loop below a backslash takes the next byte with it, so an escaped quote does not end
    // the text. A backslash as the last byte moves pos_ past the end, which the test after the
    // loop catches.
    std::size_t start = pos_++;
    while (pos_ < line_.size() && line_[pos_] != '"') pos_ += line_[pos_] == '\\' ? 2 : 1;
    if (pos_ >= line_.size()) fail("a text in quotes is not closed");
    ++pos_;
    try {
      // The surrounding quotes are part of what is parsed, since JSON needs them to see a string.
      return nlohmann::json::parse(line_.substr(start, pos_ - start)).get<std::string>();
    } catch (const nlohmann::json::exception&) {
      fail("a text in quotes is not a valid string");
    }
  }
  template <class I>
  I whole(I lo, I hi) {
    std::string w = word();
    I v{};
    // A number too large for the type comes back as an error, and the test of `end` refuses a word
    // with something left over, such as 12x.
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi)
      fail(shown(w) + " is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
  }
  std::uint64_t hash() {
    std::string w = word();
    std::uint64_t v = 0;
    // The length must be exactly 16, so leading zeros count: ff is refused and 00000000000000ff is
    // taken.
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v, 16);
    if (ec != std::errc() || end != w.data() + w.size() || w.size() != 16)
      fail(shown(w) + " is not a hash of 16 hex digits");
    return v;
  }
  template <class F>
  F real(double limit) {
    std::string w = word();
    F v{};
    // Hex digits stand for whole bits, so a value can be written and read back without rounding,
    // which a replay needs to repeat the run exactly.
    auto [end, ec] = engine::readFloat(w.data(), w.data() + w.size(), v, engine::FloatForm::hex);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v) || std::abs(v) > limit)
      fail(shown(w) + " is not a finite number in hex notation");
    return v;
  }
  engine::Vec2 point() {
    float x = real<float>(kMaxCoordinate);
    return {x, real<float>(kMaxCoordinate)};
  }
  [[noreturn]] void fail(const std::string& what) const { throw RecordingError(where_ + ": " + what); }

 private:
  void skipSpaces() {
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
  }
  // Held by reference: the line must outlive the reader and stay unchanged while it is read.
  const std::string& line_;
  std::string where_;
  std::size_t pos_ = 0;
};

}  // namespace

RecordingWriter::RecordingWriter(const std::filesystem::path& file)
    : file_(file, 0, engine::AppendFile::Start::Anew) {
  if (!file_.open())
    throw RecordingError("recording " + file.string() + ": cannot be created (" + file_.failure() + ")");
}

void RecordingWriter::write(bool now) {
  // Small lines wait until 4096 bytes have gathered, unless the caller asks for them to go now.
  if (!now && out_.tellp() < 4096) return;
  file_.write(out_.str());
  // Emptying the buffer also puts the write position back to 0, which the size test above relies
  // on.
  out_.str({});
}

void RecordingWriter::header(std::uint64_t seed, std::uint64_t content, int width, int height,
                             const engine::SettingsSnapshot& settings) {
  // These first two lines are known to the reader by their place, so they must stay first and in
  // this order; the later ones are known by their word.
  out_ << "recording " << kFormat << "\nversion " << kStateHashVersion << "\nseed " << seed << "\ncontent " << hashText(content) << "\nscreen "
       << width << ' ' << height << '\n';
  for (const auto& [key, v] : settings.ints)
    if (engine::isRecordedKey(key)) out_ << "int " << quoted(key) << ' ' << v << '\n';
  for (const auto& [key, v] : settings.strings)
    if (engine::isRecordedKey(key)) out_ << "string " << quoted(key) << ' ' << quoted(v) << '\n';
  write(false);
}

void RecordingWriter::step(const FrameStep& s) {
  out_ << "frame " << s.frame << ' ' << engine::hexText(s.frameTime);
  // Left out when the step has no clock of its own; the reader tells this from the line ending
  // early.
  if (s.audioClock) out_ << ' ' << engine::hexText(*s.audioClock);
  out_ << '\n';
  write(false);
}

void RecordingWriter::input(const RecordedInput& in) {
  using K = RecordedInput::Kind;
  out_ << kInputWords[static_cast<int>(in.kind)] << ' ' << in.frame;
  auto point = [&] { out_ << ' ' << engine::hexText(in.point.x) << ' ' << engine::hexText(in.point.y); };
  switch (in.kind) {
    case K::Held:
      // Written by name, so the file does not depend on the numbers of the controls.
      out_ << ' ' << touch::controlName(static_cast<touch::Control>(in.code)) << ' ' << (in.flag ? 1 : 0);
      break;
    case K::Stick:
    case K::Look:
      point();
      break;
    case K::Pointer:
      out_ << ' ' << (in.flag ? 1 : 0);
      point();
      break;
    case K::Down:
    case K::Drag:
    case K::Up:
      out_ << ' ' << in.code;
      point();
      break;
    case K::Type:
    case K::Command:
      out_ << ' ' << quoted(in.text);
      break;
    case K::Size:
      // The width travels in `code` and the height in point.y. A float holds whole numbers exactly
      // up to 16777216, far above the 65536 the reader accepts.
      out_ << ' ' << in.code << ' ' << static_cast<int>(in.point.y);
      break;
  }
  out_ << '\n';
  write(false);
}

void RecordingWriter::hash(std::int64_t frame, std::uint64_t hash) {
  out_ << "hash " << frame << ' ' << hashText(hash) << '\n';
  // Passed on at once together with the lines waiting before it, so a run that breaks off has
  // handed over everything up to its last hash.
  write(true);
}

void RecordingWriter::end(std::int64_t frames, std::uint64_t hash) {
  out_ << "end " << frames << ' ' << hashText(hash) << '\n';
  write(true);
}

Recording readRecording(const std::filesystem::path& file) {
  const std::string name = "recording " + engine::escapedForError(file.string());
  // The forms that take an error code do not throw, so a path that cannot be examined ends in a
  // RecordingError like other faults.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw RecordingError(name + ": not a readable file");
  // When file_size fails it returns the largest value of its type, so that case is refused here
  // too.
  if (std::filesystem::file_size(file, ec) > kMaxFileBytes)
    throw RecordingError(name + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecordingError(name + ": cannot be read");

  Recording r;
  std::string line;
  int number = 0;
  bool ended = false, versioned = false;
  // Steps and inputs are ordered separately: each step needs a higher frame than the one before,
  // while several inputs may share a frame.
  std::int64_t lastStep = 0, lastInput = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string where = name + " line " + std::to_string(number);
    if (line.size() > kMaxLineBytes) throw RecordingError(where + ": line too long");
    // Tested before blank lines are skipped, so even an empty line after the end is refused.
    if (ended) throw RecordingError(where + ": lines after the end");
    LineReader l(line, where);
    if (l.atEnd()) continue;
    std::string kind = l.word();
    if (number == 1) {
      if (kind != "recording" || l.whole<int>(0, 1000) != kFormat)
        l.fail("not a recording of this game (it starts \"recording " + std::to_string(kFormat) + "\")");
    } else if (!versioned) {
      // The line after the first; recordings from before the version line are of version 1.
      versioned = true;
      int version = kind == "version" ? l.whole<int>(1, 1'000'000) : 1;
      if (version != kStateHashVersion)
        throw RecordingError(name + ": made by " + (version < kStateHashVersion ? "an older" : "a newer") +
                             " version of the game (recording version " + std::to_string(version) +
                             ", this game's is " + std::to_string(kStateHashVersion) +
                             "); its state hashes cannot be checked here: record the run again");
    } else if (kind == "seed") {
      r.seed = l.whole<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max());
    } else if (kind == "content") {
      r.content = l.hash();
    } else if (kind == "screen") {
      r.width = l.whole<int>(1, 1 << 16);
      r.height = l.whole<int>(1, 1 << 16);
    } else if (kind == "int") {
      std::string key = l.text();
      // A key that appears twice keeps its last value.
      r.settings.ints[key] = l.whole<std::int32_t>(std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max());
    } else if (kind == "string") {
      std::string key = l.text();
      r.settings.strings[key] = l.text();
    } else if (kind == "frame") {
      FrameStep s;
      // After frame 7 the next step may be 8 or later, but not 7 again.
      s.frame = l.whole<std::int64_t>(lastStep + 1, kMaxFrames);
      s.frameTime = l.real<float>(3600);
      // The limit in `real` is on the size without the sign, so negative times need this test.
      if (s.frameTime < 0) l.fail("a frame time below 0");
      if (!l.atEnd()) s.audioClock = l.real<double>(1e12);
      lastStep = s.frame;
      r.steps.push_back(s);
    } else if (kind == "hash") {
      std::int64_t frame = l.whole<std::int64_t>(1, kMaxFrames);
      // Hashes must run from frame 60 without a gap. After 120, a hash for 130 is refused as off
      // the grid, and one for 240 because 180 is due.
      std::int64_t due = (r.hashes.empty() ? 0 : r.hashes.back().first) + kHashEvery;
      if (frame % kHashEvery != 0)
        l.fail("a hash for frame " + std::to_string(frame) + ", off the grid of every " +
               std::to_string(kHashEvery) + " frames");
      if (frame != due)
        l.fail("a hash for frame " + std::to_string(frame) + " where the one for frame " + std::to_string(due) +
               " is due");
      r.hashes.emplace_back(frame, l.hash());
    } else if (kind == "end") {
      r.frames = l.whole<std::int64_t>(1, kMaxFrames);
      r.finalHash = l.hash();
      ended = true;
    } else {
      using K = RecordedInput::Kind;
      RecordedInput e;
      std::size_t k = 0;
      while (k < std::size(kInputWords) && kind != kInputWords[k]) ++k;
      if (k == std::size(kInputWords)) l.fail("unknown line " + shown(kind));
      e.kind = static_cast<K>(k);
      e.frame = l.whole<std::int64_t>(1, kMaxFrames);
      if (e.frame < lastInput)
        l.fail("an input for frame " + std::to_string(e.frame) + " after one for frame " + std::to_string(lastInput) +
               " (inputs come in frame order)");
      lastInput = e.frame;
      switch (e.kind) {
        case K::Held: {
          std::string control = l.word();
          auto c = touch::controlFromName(control);
          // The name is looked up before the value is read, so an unknown control is reported as
          // such and never becomes a code.
          if (!c) l.fail("no touch control \"" + control + "\"");
          e.code = static_cast<int>(*c);
          e.flag = l.whole<int>(0, 1) == 1;
          break;
        }
        case K::Stick:
        case K::Look:
          e.point = l.point();
          break;
        case K::Pointer:
          e.flag = l.whole<int>(0, 1) == 1;
          e.point = l.point();
          break;
        case K::Down:
        case K::Drag:
        case K::Up:
          // The whole range of int is accepted, as the id is only carried through here.
          e.code = l.whole<int>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
          e.point = l.point();
          break;
        case K::Type:
        case K::Command:
          e.text = l.text();
          break;
        case K::Size:
          e.code = l.whole<int>(1, 1 << 16);
          e.point.y = static_cast<float>(l.whole<int>(1, 1 << 16));
          break;
      }
      r.inputs.push_back(std::move(e));
    }
    // Each branch reads just the values it knows, so this one test catches extra ones for all
    // kinds of line.
    if (!l.atEnd()) l.fail("more values than the line takes");
  }
  // getline ends the loop both at the end of the file and on a read error; only the second sets
  // bad.
  if (in.bad()) throw RecordingError(name + ": cannot be read");
  if (number == 0) throw RecordingError(name + ": empty");
  if (!ended) throw RecordingError(name + ": it has no end line (the run that made it did not finish)");
  // A screen line cannot give a width of 0, so 0 means there was none.
  if (r.width == 0) throw RecordingError(name + ": no screen line");
  std::int64_t lastHash = r.hashes.empty() ? 0 : r.hashes.back().first;
  if (lastHash > r.frames)
    throw RecordingError(name + ": a hash for frame " + std::to_string(lastHash) + " after the end at frame " +
                         std::to_string(r.frames));
  // A run of 150 frames may end 30 after its hash for 120, but one of 181 must also have the hash
  // for 180. A gap of exactly 60 is accepted.
  if (r.frames - lastHash > kHashEvery)
    throw RecordingError(name + ": the end at frame " + std::to_string(r.frames) + " is more than " +
                         std::to_string(kHashEvery) + " frames after the last hash (frame " +
                         std::to_string(lastHash) + ")");
  // One frame of grace: with 100 frames run, an input for frame 101 is accepted and one for 102 is
  // not.
  if (lastInput > r.frames + 1)
    throw RecordingError(name + ": an input for frame " + std::to_string(lastInput) + ", after the end at frame " +
                         std::to_string(r.frames));
  return r;
}

}  // namespace replay
