#include "platform/ui/markup/MarkupExtensionParser.h"

#include "platform/runtime/Ascii.h"

namespace Platform::UI {

namespace {

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// A text being read: a view of the source while nothing was taken out of it, else a copy.
class Piece {
 public:
  explicit Piece(std::string_view source) : source_(source) {}

  void Add(std::size_t at) { AddRange(at, at + 1); }
  void AddRange(std::size_t from, std::size_t to) {
    if (copied_) {
      copy_.append(source_.substr(from, to - from));
      return;
    }
    if (begin_ == end_) begin_ = from;
    end_ = to;
  }
  // A quote is taken out: what follows no longer lies next to what came before.
  void TakeOut() {
    if (copied_) return;
    copy_ = std::string(source_.substr(begin_, end_ - begin_));
    copied_ = true;
  }
  bool Empty() const { return copied_ ? copy_.empty() : begin_ == end_; }
  std::string_view Trimmed() const {
    return Runtime::Ascii::Trim(copied_ ? std::string_view(copy_) : source_.substr(begin_, end_ - begin_));
  }
  void MoveTo(MarkupExtension::Argument& argument) {
    if (copied_) {
      argument.copy = std::string(Trimmed());
      argument.copied = true;
    } else {
      argument.text = Trimmed();
    }
  }

 private:
  std::string_view source_;
  std::size_t begin_ = 0, end_ = 0;
  std::string copy_;
  bool copied_ = false;
};

// Recursive descent over the text, each character read once. Quotes take their content as it
// stands (their own braces, commas and equals signs included) at whatever nesting they appear;
// braces outside quotes nest. A value written as an extension is read in place; one that turns out
// not to be well-formed keeps its text, and fails only if something asks for its value.
class Reader {
 public:
  enum class Step { Done, Malformed, Unterminated, TooDeep };

  Reader(std::string_view text, int maxLevel) : text_(text), maxLevel_(maxLevel) {}

  std::size_t Position() const { return pos_; }

  // At a "{" outside quotes; reads through its closing "}".
  Step Extension(int level, MarkupExtension& out) {
    if (level > maxLevel_) return Step::TooDeep;
    ++pos_;
    SkipSpaces();
    std::size_t nameStart = pos_;
    while (pos_ < text_.size() && !Runtime::Ascii::IsSpace(text_[pos_]) && text_[pos_] != ',' && text_[pos_] != '}' &&
           text_[pos_] != '{' && !IsQuote(text_[pos_]))
      ++pos_;
    out.name = text_.substr(nameStart, pos_ - nameStart);
    bool malformed = out.name.empty() || (pos_ < text_.size() && (text_[pos_] == '{' || IsQuote(text_[pos_])));
    for (bool first = true;; first = false) {
      bool closed = false;
      Step step = Part(level, out, first, malformed, closed);
      if (step != Step::Done) return step;
      if (closed) break;
    }
    ++pos_;
    return malformed ? Step::Malformed : Step::Done;
  }

 private:
  void SkipSpaces() {
    while (pos_ < text_.size() && Runtime::Ascii::IsSpace(text_[pos_])) ++pos_;
  }

  // One argument, up to a "," (taken) or the closing "}" (left, `closed` set). A part is named
  // when an equals sign comes before any brace.
  Step Part(int level, MarkupExtension& out, bool first, bool& malformed, bool& closed) {
    Piece key(text_), value(text_);
    Piece* current = &key;
    MarkupExtension::Argument argument;
    bool named = false, braceSeen = false, valueStarted = false;
    char quote = 0;
    int depth = 0;
    for (;;) {
      if (pos_ >= text_.size()) return Step::Unterminated;
      char c = text_[pos_];
      if (quote) {
        if (c == quote) {
          quote = 0;
          current->TakeOut();
        } else if (c == '=' && !named && !braceSeen) {
          named = true;
          current = &value;
          value.TakeOut();
          valueStarted = true;
        } else {
          braceSeen = braceSeen || (c == '{' && !named);
          current->Add(pos_);
        }
        ++pos_;
        continue;
      }
      if (IsQuote(c)) {
        quote = c;
        current->TakeOut();
        valueStarted = valueStarted || named;
        ++pos_;
        continue;
      }
      if (depth == 0 && (c == ',' || c == '}')) {
        closed = c == '}';
        if (!closed) ++pos_;
        break;
      }
      if (named && !valueStarted) {
        if (Runtime::Ascii::IsSpace(c)) {
          ++pos_;
          continue;
        }
        valueStarted = true;
        if (c == '{' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '}')) {
          std::size_t start = pos_;
          auto nested = std::make_unique<MarkupExtension>();
          Step step = Extension(level + 1, *nested);
          if (step == Step::Unterminated || step == Step::TooDeep) return step;
          std::size_t end = pos_;
          value.AddRange(start, end);
          SkipSpaces();
          if (step == Step::Done && pos_ < text_.size() && (text_[pos_] == ',' || text_[pos_] == '}')) {
            argument.extension = std::move(nested);
          } else {
            pos_ = end;
          }
          continue;
        }
      }
      if (c == '=' && !named && !braceSeen) {
        named = true;
        current = &value;
        ++pos_;
        continue;
      }
      if (c == '{') {
        ++depth;
        braceSeen = braceSeen || !named;
      } else if (c == '}') {
        --depth;
      }
      current->Add(pos_);
      ++pos_;
    }
    if (named) {
      value.MoveTo(argument);
      out.named.emplace_back(std::string(key.Trimmed()), std::move(argument));
    } else if (key.Trimmed().empty()) {
      // "{Name}" alone has no argument; an empty one among others is a fault.
      malformed = malformed || !(first && closed);
    } else if (!first) {
      malformed = true;
    } else {
      key.MoveTo(out.positional);
    }
    return Step::Done;
  }

  std::string_view text_;
  int maxLevel_;
  std::size_t pos_ = 0;
};

}  // namespace

bool MarkupExtensionParser::IsExtension(std::string_view text) {
  return text.size() >= 2 && text.front() == '{' && text.substr(0, 2) != "{}";
}

MarkupExtensionParser::Result MarkupExtensionParser::Parse(std::string_view text, int level, int maxLevel) {
  text = Runtime::Ascii::Trim(text);
  Result result;
  if (text.empty() || text.front() != '{') return result;
  Reader reader(text, maxLevel);
  auto extension = std::make_unique<MarkupExtension>();
  auto step = reader.Extension(level, *extension);
  if (step == Reader::Step::TooDeep) {
    result.outcome = Outcome::TooDeep;
  } else if (step == Reader::Step::Done && reader.Position() == text.size()) {
    result.outcome = Outcome::Parsed;
    result.extension = std::move(extension);
  }
  return result;
}

}  // namespace Platform::UI
