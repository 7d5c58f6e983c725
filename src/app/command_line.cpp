/*
 * Turns the argument list into a TCommandLine that tells the caller what to do and with which
 * text; nothing is printed here. Our options and Qt's are registered with one parser, and the
 * result is then examined in a fixed order: parse errors, help, version, and last the values and
 * the data directory. The first of these that applies ends the work, so the later fields keep
 * their defaults. The display test stands apart and reads only the environment.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdlib>

namespace {

// Qt's own options that take a value, and those that take none; they are
// for QApplication, which removes them from the arguments later.
const char* const kQtValueOptions[] = {"platform",
                                       "platformpluginpath",
                                       "platformtheme",
                                       "plugin",
                                       "display",
                                       "style",
                                       "stylesheet",
                                       "session",
                                       "qwindowgeometry",
                                       "geometry",
                                       "qwindowicon",
                                       "icon",
                                       "qwindowtitle",
                                       "title",
                                       "name",
                                       "dialogs",
                                       "widgetcount"};
const char* const kQtFlagOptions[] = {"reverse", "sync", "nograb", "dograb", "visual"};

// Paths leave Qt in the encoding the system uses for file names, ready for plain C and C++ file
// calls.
std::string Local8(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // Qt's options are single-dash words (-platform offscreen); so ours may be too.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      "Quorvel 1.0 charts end-of-day stock-exchange data: a company's closing price and a "
      "market index built from every company of every day file in the data directory.");
  const QCommandLineOption help(QStringList{"h", "help"}, "Shows this help and exits.");
  const QCommandLineOption version(QStringList{"v", "version"}, "Shows the version and exits.");
  const QCommandLineOption workdir(
      "workdir",
      "Works in DIR (created when missing) instead of the current directory: the settings "
      "file qv.dat and the cache Averages.QV are read and written there.",
      "DIR");
  const QCommandLineOption trace(
      "trace", "Copies every trace line to FILE, or to standard output when FILE is -.", "FILE");
  const QCommandLineOption noRestore(
      "no-restore", "Starts with an empty chart this time instead of reopening the last one.");
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(workdir);
  parser.addOption(trace);
  parser.addOption(noRestore);
  parser.addPositionalArgument("DATA_DIR",
                               "Sets the data directory, as Setup > Data Files does, and keeps it.",
                               "[DATA_DIR]");
  for (const char* name : kQtValueOptions) {
    // The value name makes the parser take the next word as the option's value. Without it,
    // offscreen in -platform offscreen would be read as DATA_DIR.
    QCommandLineOption option(name, "", "value");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlagOptions) {
    QCommandLineOption option(name);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  TCommandLine line;
  // Fills in the shared line and returns a copy of it, so that a check can report and leave in one
  // statement.
  auto fail = [&line](const QString& message) {
    line.Action = TCommandLine::TAction::Error;
    line.Text =
        "quorvel: " + message.toStdString() + "\nTry 'quorvel --help' for more information.\n";
    return line;
  };
  if (!parser.parse(arguments)) return fail(parser.errorText());
  // Tested after parsing, so an unknown option beside --help is still an error; when --version is
  // given too, help wins.
  if (parser.isSet(help)) {
    line.Action = TCommandLine::TAction::ShowHelp;
    // Without an application object the parser does not know the program's name and writes this
    // placeholder instead.
    line.Text = parser.helpText().replace("<executable_name>", "quorvel").toStdString();
    return line;
  }
  if (parser.isSet(version)) {
    line.Action = TCommandLine::TAction::ShowVersion;
    line.Text = "Quorvel 1.0\n";
    return line;
  }
  for (const QCommandLineOption* option : {&workdir, &trace}) {
    // value() returns only the last of several values, so a repeated option would silently drop
    // the earlier ones.
    if (parser.values(*option).size() > 1)
      return fail("--" + option->names().front() + " is given more than once.");
    // In TCommandLine an empty text stands for an option not given, so an empty value could not be
    // told apart from a missing one.
    if (parser.isSet(*option) && parser.value(*option).isEmpty())
      return fail("--" + option->names().front() + " needs a value that is not empty.");
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 1)
    return fail("only one DATA_DIR may be given, not " + QString::number(positional.size()) + ".");
  if (positional.size() == 1) {
    if (positional.front().isEmpty()) return fail("DATA_DIR is empty.");
    line.DataDir = Local8(positional.front());
  }
  line.WorkDir = Local8(parser.value(workdir));
  line.TraceFile = Local8(parser.value(trace));
  line.NoRestore = parser.isSet(noRestore);
  line.PlatformGiven = parser.isSet("platform");
  return line;
}

bool EnvironmentHasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}
