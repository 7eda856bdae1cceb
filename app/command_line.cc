#include "command_line.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

#include "app_info.h"

namespace quillmarch {
namespace {

constexpr std::size_t kMaxQuotedCharacters = 40;

// Qt's own options, which the program leaves to Qt: their name without the
// leading dash (Qt takes one dash or two) and whether a value follows, as
// the next argument or after "=".
struct QtOption {
  std::string_view name;
  bool takes_value;
};

constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"display", true},       {"geometry", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},
};

constexpr char kTryHelp[] = ". Try 'quillmarch --help'.";

// The length of the UTF-8 sequence at text[i] and its code point, or 0 when
// the bytes there are no UTF-8.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead >= 0xC2u && lead <= 0xDFu) {
    length = 2, code = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0u && lead <= 0xEFu) {
    length = 3, code = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0u && lead <= 0xF4u) {
    length = 4, code = lead & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Characters that move or hide text on a terminal or in a line of text.
bool IsFormatControl(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
}

std::string Hex(const char* prefix, unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, value);
  return buffer;
}

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::string piece;
    std::size_t consumed = 1;
    char32_t code = 0;
    if (c == '\\') {
      piece = "\\\\";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c == '\n') {
      piece = "\\n";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (c < 0x20u || c == 0x7Fu) {
      piece = Hex("\\x", c, 2);
    } else if (c < 0x80u) {
      piece = static_cast<char>(c);
    } else if (const std::size_t length = DecodeUtf8(text, i, code);
               length == 0) {
      piece = Hex("\\x", c, 2);
    } else {
      consumed = length;
      piece = IsFormatControl(code) ? Hex("\\u", code, 4)
                                    : std::string(text.substr(i, length));
    }
    if (shown == kMaxQuotedCharacters) {
      out += "...";
      break;
    }
    out += piece;
    ++shown;
    i += consumed;
  }
  return out + "'";
}

CommandLine ParseCommandLine(int argc, const char* const argv[]) {
  CommandLine line;
  auto error = [&line](std::string message) {
    line.action = CommandLine::Action::kUsageError;
    line.error = "quillmarch: " + std::move(message) + kTryHelp;
    return line;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (IsHelp(argument)) {
      line.action = CommandLine::Action::kHelp;
      return line;  // whatever else stands there
    }
    if (argument == "--version") {
      line.action = CommandLine::Action::kVersion;
      continue;
    }
    if (argument == "--no-splash") {
      line.no_splash = true;
      continue;
    }
    if (argument.size() < 2 || argument[0] != '-') {
      return error("unexpected argument " + Quoted(argument) +
                   "; the program opens no file");
    }
    std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool has_value = equals != std::string_view::npos;
    if (has_value) name = name.substr(0, equals);
    const QtOption* qt = nullptr;
    for (const QtOption& option : kQtOptions) {
      if (option.name == name) qt = &option;
    }
    if (qt == nullptr || (has_value && !qt->takes_value)) {
      return error("unknown option " + Quoted(argument));
    }
    if (qt->takes_value && !has_value) {
      if (i + 1 == argc) {
        return error("option " + Quoted(argument) + " needs a value");
      }
      ++i;
    }
  }
  return line;
}

std::string UsageText() {
  return "Usage: quillmarch [--no-splash] [QT_OPTION...]\n"
         "       quillmarch --help | --version\n"
         "\n"
         "Makes up fantasy character names for tabletop role-playing games,\n"
         "each with a translation that glosses every piece of it. Opens with\n"
         "a splash window: a click on its frame opens the main window, any\n"
         "key ends the program.\n"
         "\n"
         "Options:\n"
         "  --no-splash  Open the main window at once, without the splash:\n"
         "               the way in from the keyboard alone\n"
         "  -h, --help   Print this help and exit\n"
         "  --version    Print the version and exit\n"
         "\n"
         "Qt's own options are honoured, such as -platform NAME, -display\n"
         "DISPLAY and -style STYLE.\n"
         "\n"
         "Exit status: 0 when the program ends normally, 1 when no display\n"
         "or platform can be had, 2 for a command line it cannot use.\n";
}

std::string VersionText() {
  return "quillmarch " + VersionNumbers().toStdString() + "\n";
}

}  // namespace quillmarch
