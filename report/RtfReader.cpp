/*
 * Turns RTF text into the contents of a QTextDocument in one forward pass, holding one formatting
 * state per open brace group. Braces push and pop that state, control words change the top entry,
 * and characters travel as UTF-16 units to where the top entry's destination sends them: the font
 * table, the colour table, nowhere, or a pending text run. A run is inserted when a brace or
 * formatting word follows, and fonts and colours are looked up at that moment, so the tables must
 * precede the text using them. A paragraph break only marks a new block as due; later content
 * creates it.
 */
#include "report/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QTextCursor>
#include <QTextDocument>

#include <QColor>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/TextUtils.h"

namespace korvant {
namespace {

enum class TDestination { Text, FontTable, ColorTable, Skip };
enum class TVertical { None, Sub, Super };

// Character formatting of a group; compared to decide when a text run ends.
struct TCharState {
  // Number of an entry in the font table; -1 stands for the \deff font and is what the start of
  // the document and \plain set.
  int Font = 0;
  // 24 half-points are 12 pt. \fs clamps to at least 2, which CharFormat relies on when it divides
  // by this value.
  int HalfPoints = 24;
  bool Bold = false, Italic = false, Strike = false, Caps = false, SmallCaps = false;
  QTextCharFormat::UnderlineStyle Underline = QTextCharFormat::NoUnderline;
  TVertical Vertical = TVertical::None;
  int Up = 0, Down = 0;
  int Foreground = 0, Background = 0;
  bool operator==(const TCharState&) const = default;
};

// Paragraph formatting, with distances in twips as read; BlockFormat converts them to pixels.
// \pard puts these defaults back.
struct TParagraphState {
  Qt::Alignment Align = Qt::AlignLeft;
  int Left = 0, Right = 0, First = 0, Before = 0, After = 0, LineSpacing = 0;
  bool LineMultiple = false;
  QList<QTextOption::Tab> Tabs;
  QTextOption::TabType PendingTabType = QTextOption::LeftTab;
};

// What a brace group inherits from its parent and loses again at its closing brace. Destination is
// part of it, so groups nested in a skipped group are skipped too.
struct TGroupState {
  TCharState Char;
  TParagraphState Paragraph;
  TDestination Destination = TDestination::Text;
  int SkipCount = 1;  // \ucN: characters that follow a \u escape as its substitute
};

class TRtfReader {
 public:
  TRtfReader(std::string_view rtf, QTextDocument& document)
      : FRtf(rtf), FDocument(document), FCursor(&document) {
    const QPaintDevice* device = document.documentLayout() ? document.documentLayout()->paintDevice() : nullptr;
    // An inch has 1440 twips. At 96 dpi a twip is 1/15 pixel, so \li720 becomes a margin of 48
    // pixels.
    FPixelsPerTwip = (device ? device->logicalDpiY() : 96) / 1440.0;
  }

  void Read() {
    if (FRtf.substr(0, 5) != "{\\rtf") throw ERtfReadError("The text is not an RTF document");
    FDocument.clear();
    FCursor = QTextCursor(&FDocument);
    // A base entry below the document's own group. The document's closing brace therefore still
    // leaves one entry for State() to return, and only a surplus brace empties the stack and ends
    // the loop.
    FStack.push_back(TGroupState{});
    FStack.back().Char.Font = -1;
    while (FPos < FRtf.size()) {
      const char c = FRtf[FPos++];
      if (c == '{') {
        Flush();
        // The base entry is counted in the size, so exactly kMaxRtfGroupDepth open groups are
        // accepted and the next brace throws.
        if (static_cast<int>(FStack.size()) > kMaxRtfGroupDepth)
          throw ERtfReadError("RTF groups nested more than " + std::to_string(kMaxRtfGroupDepth) + " deep");
        FStack.push_back(FStack.back());
      } else if (c == '}') {
        CloseGroup();
        if (FStack.empty()) break;
      } else if (c == '\\') {
        ControlSymbolOrWord();
      } else if (c == '\r' || c == '\n') {
        // Line breaks of the file are not text.
      } else {
        Character(static_cast<unsigned char>(c));
      }
    }
    Flush();
    if (FStarted) FCursor.setBlockFormat(BlockFormat());
  }

 private:
  TGroupState& State() { return FStack.back(); }

  void CloseGroup() {
    // Must run before the pop, because Flush takes the paragraph formatting from the top of the
    // stack.
    Flush();
    // Accepts a last font entry that lacks its closing semicolon. After a semicolon the name is
    // already empty and nothing is stored twice.
    if (State().Destination == TDestination::FontTable && !FFontName.isEmpty()) EndFontEntry();
    FStack.pop_back();
  }

  void ControlSymbolOrWord() {
    if (FPos >= FRtf.size()) return;
    const char c = FRtf[FPos];
    if (!IsLetter(c)) {
      ++FPos;
      switch (c) {
        case '\\': case '{': case '}': Character(static_cast<unsigned char>(c)); break;
        case '~': Unit(0x00A0); break;
        case '_': Unit(u'-'); break;
        case '\'': HexCharacter(); break;
        // Marks the whole group as ignorable; the text in it is dropped until its closing brace.
        case '*': State().Destination = TDestination::Skip; break;
        case '\r': case '\n': NewParagraph(); break;  // "\" + line break is \par
        default: break;  // \- and other symbols print nothing
      }
      return;
    }
    const std::size_t start = FPos;
    while (FPos < FRtf.size() && IsLetter(FRtf[FPos])) ++FPos;
    const std::string_view word = FRtf.substr(start, FPos - start);
    std::optional<int> parameter;
    bool negative = false;
    if (FPos < FRtf.size() && FRtf[FPos] == '-') {
      negative = true;
      ++FPos;
    }
    long value = 0;
    bool digits = false;
    while (FPos < FRtf.size() && FRtf[FPos] >= '0' && FRtf[FPos] <= '9') {
      // Digits are dropped once the value has nine significant ones, so it stays at or below
      // 999999999 and fits an int: 12345678901 is read as 123456789.
      if (value < 100000000) value = value * 10 + (FRtf[FPos] - '0');
      digits = true;
      ++FPos;
    }
    if (digits) parameter = static_cast<int>(negative ? -value : value);
    // One space after a control word is its delimiter and not text; a second space would be
    // printed.
    if (FPos < FRtf.size() && FRtf[FPos] == ' ') ++FPos;
    Word(word, parameter);
  }

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  void Word(std::string_view w, std::optional<int> p) {
    TGroupState& s = State();
    // Toggle words are on without a parameter or with a nonzero one: \b and \b1 switch bold on,
    // \b0 switches it off.
    const bool on = !p || *p != 0;
    const int n = p.value_or(0);
    TCharState& ch = s.Char;
    TParagraphState& pa = s.Paragraph;
    // Destinations
    if (w == "fonttbl") { s.Destination = TDestination::FontTable; return; }
    if (w == "colortbl") { s.Destination = TDestination::ColorTable; FColor.reset(); return; }
    // Content that has no place in the text flow. Of a field only the instruction is dropped;
    // \field and \fldrslt are not recognised and change nothing, so the visible text of a link is
    // kept.
    if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
        w == "headerl" || w == "headerr" || w == "footerl" || w == "footerr" || w == "footnote" ||
        w == "object" || w == "fldinst" || w == "listtable" || w == "listoverridetable") {
      s.Destination = TDestination::Skip;
      return;
    }
    if (s.Destination == TDestination::ColorTable) {
      // The first word of an entry starts it from black, so a component that is not given counts
      // as 0.
      if (!FColor) FColor = QColor(0, 0, 0);
      if (w == "red") FColor->setRed(std::clamp(n, 0, 255));
      else if (w == "green") FColor->setGreen(std::clamp(n, 0, 255));
      else if (w == "blue") FColor->setBlue(std::clamp(n, 0, 255));
      return;
    }
    if (s.Destination == TDestination::FontTable) {
      // Here \f names the entry being defined and must not change the current font.
      if (w == "f") FFontEntry = n;
      return;
    }
    if (s.Destination == TDestination::Skip) return;
    // Inserts the text gathered so far before the word takes effect. FTextState already preserves
    // its character formatting, but paragraph formatting is read from the live group.
    Flush();
    if (w == "deff") FDefaultFont = n;
    else if (w == "f") ch.Font = n;
    else if (w == "fs") ch.HalfPoints = std::clamp(n, 2, 3276);
    else if (w == "b") ch.Bold = on;
    else if (w == "i") ch.Italic = on;
    else if (w == "ul") ch.Underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    else if (w == "uld") ch.Underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
    else if (w == "uldash") ch.Underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
    else if (w == "uldashd") ch.Underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
    else if (w == "uldashdd") ch.Underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
    else if (w == "uldb" || w == "ulth" || w == "ulw")  // Qt draws these as a single line
      ch.Underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    else if (w == "ulwave") ch.Underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
    else if (w == "ulnone") ch.Underline = QTextCharFormat::NoUnderline;
    else if (w == "strike" || w == "strikedl") ch.Strike = on;
    else if (w == "caps") ch.Caps = on;
    else if (w == "scaps") ch.SmallCaps = on;
    else if (w == "sub") ch.Vertical = TVertical::Sub;
    else if (w == "super") ch.Vertical = TVertical::Super;
    else if (w == "nosupersub") { ch.Vertical = TVertical::None; ch.Up = ch.Down = 0; }
    else if (w == "up") ch.Up = p.value_or(6);
    else if (w == "dn") ch.Down = p.value_or(6);
    else if (w == "cf") ch.Foreground = n;
    else if (w == "cb" || w == "highlight") ch.Background = n;
    else if (w == "plain") { ch = TCharState{}; ch.Font = -1; }
    else if (w == "pard") pa = TParagraphState{};
    else if (w == "ql") pa.Align = Qt::AlignLeft;
    else if (w == "qr") pa.Align = Qt::AlignRight;
    else if (w == "qc") pa.Align = Qt::AlignHCenter;
    else if (w == "qj") pa.Align = Qt::AlignJustify;
    else if (w == "li") pa.Left = n;
    else if (w == "ri") pa.Right = n;
    else if (w == "fi") pa.First = n;
    else if (w == "sb") pa.Before = n;
    else if (w == "sa") pa.After = n;
    else if (w == "sl") pa.LineSpacing = n;
    else if (w == "slmult") pa.LineMultiple = on;
    else if (w == "tqr") pa.PendingTabType = QTextOption::RightTab;
    else if (w == "tqc") pa.PendingTabType = QTextOption::CenterTab;
    else if (w == "tx") {
      pa.Tabs.append(QTextOption::Tab(n * FPixelsPerTwip, pa.PendingTabType));
      // An alignment word such as \tqr holds for the next \tx only.
      pa.PendingTabType = QTextOption::LeftTab;
    }
    // Leaders (\tldot ...) have no counterpart in Qt's tab stops; they are read and dropped.
    else if (w == "par") NewParagraph();
    else if (w == "line") Unit(0x2028);
    else if (w == "tab") Unit(u'\t');
    else if (w == "uc") s.SkipCount = std::clamp(n, 0, 10);
    else if (w == "u") {
      Unit(static_cast<char16_t>(n < 0 ? n + 65536 : n));
      SkipSubstitute(s.SkipCount);
    }
  }

  // Skips the substitute characters of a \u escape: plain characters or \'hh each count once.
  void SkipSubstitute(int count) {
    for (; count > 0 && FPos < FRtf.size(); --count) {
      const char c = FRtf[FPos];
      // A brace ends the substitute early; consuming it would put the group stack out of step with
      // the text.
      if (c == '{' || c == '}') return;
      if (c == '\\') {
        // Steps over the backslash, the apostrophe and two hex digits. In truncated input this can
        // pass the end, which the later comparisons with the size tolerate. Any other control
        // sequence is left for the main loop.
        if (FPos + 1 < FRtf.size() && FRtf[FPos + 1] == '\'') FPos += 4;
        else return;
      } else {
        ++FPos;
      }
    }
  }

  void HexCharacter() {
    if (FPos + 2 > FRtf.size()) return;
    const auto hex = [](char h) {
      if (h >= '0' && h <= '9') return h - '0';
      if (h >= 'a' && h <= 'f') return h - 'a' + 10;
      if (h >= 'A' && h <= 'F') return h - 'A' + 10;
      return -1;
    };
    const int hi = hex(FRtf[FPos]), lo = hex(FRtf[FPos + 1]);
    FPos += 2;
    // Example: \'e9 gives 14 * 16 + 9 = 233, the letter é in Windows-1252. An invalid pair of
    // digits is consumed and prints nothing.
    if (hi >= 0 && lo >= 0) Character(static_cast<unsigned char>(hi * 16 + lo));
  }

  // One byte of text in the document's code page (Windows-1252).
  void Character(unsigned char c) {
    if (c < 128) {
      Unit(c);
      return;
    }
    const std::string text = Cp1252ToUtf8(std::string(1, static_cast<char>(c)));
    for (char16_t u : Utf8ToUtf16(text)) Unit(u);
  }

  void Unit(char16_t unit) {
    TGroupState& s = State();
    if (s.Destination == TDestination::Skip) return;
    if (s.Destination == TDestination::FontTable) {
      if (unit == u';') EndFontEntry();
      else FFontName += QChar(unit);
      return;
    }
    if (s.Destination == TDestination::ColorTable) {
      if (unit == u';') {
        // An entry without components, usually the first, is stored as an invalid QColor so that
        // later indexes still match.
        FColors.push_back(FColor.value_or(QColor()));
        FColor.reset();
      }
      return;
    }
    if (!FText.isEmpty() && !(FTextState == s.Char)) Flush();
    // The first unit of a run fixes the formatting the whole run is inserted with.
    if (FText.isEmpty()) FTextState = s.Char;
    FText += QChar(unit);
  }

  void EndFontEntry() {
    FFonts[FFontEntry] = FFontName.trimmed();
    FFontName.clear();
  }

  void NewParagraph() {
    Flush();
    // The symbol form, a backslash before a line break, gets here from any destination, so breaks
    // inside tables and skipped groups have to be stopped.
    if (State().Destination != TDestination::Text) return;
    // The paragraph's formatting is what holds at its \par; the next block opens lazily, so a
    // closing \par does not leave an empty line at the end.
    EnsureStarted();
    FCursor.setBlockFormat(BlockFormat());
    FBlockPending = true;
  }

  void EnsureStarted() {
    // Opens the block a previous \par left due. With "a\par\par b" the second \par opens an empty
    // block and b opens another, giving three paragraphs. The first content needs no new block,
    // since a cleared document already has an empty one.
    if (FBlockPending) {
      FCursor.insertBlock(BlockFormat());
      FBlockPending = false;
    } else if (!FStarted) {
      FCursor.setBlockFormat(BlockFormat());
    }
    FStarted = true;
  }

  void Flush() {
    if (FText.isEmpty()) return;
    EnsureStarted();
    // Repeated for each run, so paragraph words placed between two runs of a paragraph reach the
    // whole block; the last setting wins.
    FCursor.setBlockFormat(BlockFormat());
    FCursor.insertText(FText, CharFormat(FTextState));
    FText.clear();
  }

  QTextBlockFormat BlockFormat() const {
    // The stack is empty after a surplus closing brace, and the defaults apply then.
    const TParagraphState& p = FStack.empty() ? TParagraphState{} : FStack.back().Paragraph;
    QTextBlockFormat f;
    f.setAlignment(p.Align);
    f.setLeftMargin(p.Left * FPixelsPerTwip);
    f.setRightMargin(p.Right * FPixelsPerTwip);
    f.setTextIndent(p.First * FPixelsPerTwip);
    f.setTopMargin(p.Before * FPixelsPerTwip);
    f.setBottomMargin(p.After * FPixelsPerTwip);
    // With \slmult1 the value counts in 240ths of a line: \sl360 gives 150 percent. Without it a
    // positive value is a minimum height in twips. A negative value is an exact height in either
    // case, and 0 keeps Qt's own spacing.
    if (p.LineSpacing > 0 && p.LineMultiple)
      f.setLineHeight(p.LineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.LineSpacing > 0)
      f.setLineHeight(p.LineSpacing * FPixelsPerTwip, QTextBlockFormat::MinimumHeight);
    else if (p.LineSpacing < 0)
      f.setLineHeight(-p.LineSpacing * FPixelsPerTwip, QTextBlockFormat::FixedHeight);
    if (!p.Tabs.isEmpty()) f.setTabPositions(p.Tabs);
    return f;
  }

  QTextCharFormat CharFormat(const TCharState& c) const {
    QTextCharFormat f;
    const int font = c.Font < 0 ? FDefaultFont : c.Font;
    const auto found = FFonts.find(font);
    // A font number missing from the table falls back to Arial.
    f.setFontFamilies({found != FFonts.end() ? found->second : QStringLiteral("Arial")});
    f.setFontPointSize(c.HalfPoints / 2.0);
    f.setFontWeight(c.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.Italic);
    f.setUnderlineStyle(c.Underline);
    f.setFontStrikeOut(c.Strike);
    if (c.Caps) f.setFontCapitalization(QFont::AllUppercase);
    else if (c.SmallCaps) f.setFontCapitalization(QFont::SmallCaps);
    // Offsets are half-points; Qt takes them as a percentage of the font height.
    const double percentPerHalfPoint = 100.0 / c.HalfPoints;
    if (c.Vertical == TVertical::Sub) {
      f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
      if (c.Down > 0) f.setSubScriptBaseline(c.Down * percentPerHalfPoint);
    } else if (c.Vertical == TVertical::Super) {
      f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      if (c.Up > 0) f.setSuperScriptBaseline(c.Up * percentPerHalfPoint);
    } else if (c.Up > 0 || c.Down > 0) {
      f.setBaselineOffset((c.Up - c.Down) * percentPerHalfPoint);
    }
    // Entry 0 is the automatic colour: the default text colour and no background.
    if (c.Foreground > 0 && c.Foreground < static_cast<int>(FColors.size()))
      f.setForeground(FColors[c.Foreground]);
    // An index beyond the table leaves the default in place and is not used for the lookup.
    if (c.Background > 0 && c.Background < static_cast<int>(FColors.size()))
      f.setBackground(FColors[c.Background]);
    return f;
  }

  // A view, not a copy: the caller's text must outlive the reader, as it does within ReadRtf.
  std::string_view FRtf;
  std::size_t FPos = 0;
  QTextDocument& FDocument;
  QTextCursor FCursor;
  double FPixelsPerTwip = 96 / 1440.0;
  std::vector<TGroupState> FStack;
  std::map<int, QString> FFonts;
  int FFontEntry = 0;
  QString FFontName;
  int FDefaultFont = 0;
  std::vector<QColor> FColors;  // the colour table, entry 0 the automatic colour
  std::optional<QColor> FColor;
  QString FText;
  TCharState FTextState;
  bool FStarted = false;
  // Set by \par and cleared when the next content opens the block; still set at the end if the
  // text closes with \par.
  bool FBlockPending = false;
};

}  // namespace

// Replaces the previous contents of the document. A missing RTF signature throws ERtfReadError
// before anything is cleared; excessive nesting throws midway, when the document may already hold
// the text read so far.
void ReadRtf(std::string_view aRtf, QTextDocument& aDocument) {
  TRtfReader reader(aRtf, aDocument);
  reader.Read();
}

}  // namespace korvant
