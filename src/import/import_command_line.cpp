/*
 * Turns the arguments of the command-line importer into a TImportCommand and supplies its help
 * text. Parsing makes one pass over the arguments, sorting them into inputs and option values, and
 * checks what is required only after the pass. The first error, or the first request for help or
 * the version, ends it at once, so a caller must look at Action before using Options.
 */
#include "import/import_command_line.h"

TImportCommand ParseImportCommand(const std::vector<std::string>& args) {
  TImportCommand command;
  // Returns a copy of the command with the error set; options parsed before the error stay filled
  // in.
  const auto fail = [&command](std::string error) {
    command.Action = TImportCommand::kError;
    command.Error = std::move(error);
    return command;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone \"-\" count as inputs too. After \"--\" everything does, which
    // lets a file name begin with a dash.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      command.Options.Inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Arguments after this one are not looked at, so a later mistake does not hide the help; an
    // earlier one is reported instead.
    if (arg == "--help" || arg == "-h") {
      command.Action = TImportCommand::kHelp;
      return command;
    }
    if (arg == "--version") {
      command.Action = TImportCommand::kVersion;
      return command;
    }
    std::string name = arg, value;
    bool hasValue = false;
    // Only the first equals sign splits: --out=/data/a=b gives the name --out and the value
    // /data/a=b.
    if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      hasValue = true;
    }
    // The cache path is kept beside the import options, which have no field for it. An option
    // given twice keeps its last value.
    std::string* target = name == "--out"     ? &command.Options.OutDir
                          : name == "--names" ? &command.Options.NamesFile
                          : name == "--cache" ? &command.CacheFile
                          : name == "--ext"   ? &command.Options.Extension
                                              : nullptr;
    if (!target) return fail("unknown option " + name);
    if (!hasValue) {
      if (i + 1 >= args.size()) return fail(name + " needs a value");
      // The next argument is taken as it stands, even with a leading dash: \"--out --names\" makes
      // --names the directory. The index moves on so that the value is not read again as an input.
      value = args[++i];
    }
    // Catches \"--out=\" as well as an empty next argument, so from here on an empty string in the
    // options means that the option was not given.
    if (value.empty()) return fail(name + " needs a value");
    *target = value;
  }
  // These checks wait for the end of the loop because options and inputs may come in any order.
  if (command.Options.OutDir.empty()) return fail("--out DATA_DIR is missing");
  if (command.Options.Inputs.empty()) return fail("no CSV file or directory to import");
  // Left empty, the extension passes and is chosen later from the directory. It becomes the end of
  // a file name, so a slash would change the path and a point would shift where the extension
  // begins.
  const std::string& ext = command.Options.Extension;
  if (ext.size() > 3 || ext.find_first_of("./") != std::string::npos)
    return fail("--ext takes an extension of up to 3 characters, without the point");
  return command;
}

// The exit codes listed here repeat the values of TImportExit, and the option names those compared
// in ParseImportCommand; a change to either has to be made in this text too.
std::string ImportHelpText() {
  return "Usage: quorvel-import --out DATA_DIR [--names FILE] [--cache FILE] [--ext EXT] "
         "INPUT...\n"
         "Imports CSV price files into day files that Quorvel charts.\n"
         "\n"
         "INPUT is a CSV file, or a directory whose *.csv and *.txt files are read. Columns\n"
         "are found by header name in any case: date, open, high, low, close, volume, and\n"
         "the company code from a Name, Symbol, Ticker or Code column, else from the file\n"
         "name (AAPL.csv, AAPL_data.csv and aapl.us.txt give AAPL). Dates are yyyy-mm-dd,\n"
         "yyyymmdd or yyyy/mm/dd; fields are separated by commas or semicolons.\n"
         "A row without a date or a close, with a negative price, a fractional or\n"
         "negative volume or a value that is no number is skipped; a missing open, high,\n"
         "low or volume is written as 0; of two rows for one code and date the first is\n"
         "kept. Every skip is counted, and the first few are shown with file and line.\n"
         "\n"
         "  --out DATA_DIR  the data directory (made when missing); a day file already\n"
         "                  there keeps its lines of the companies not imported that day\n"
         "  --names FILE    also write the names list NAMES.TXT from a CSV file with\n"
         "                  Symbol and Name (and Sector) columns\n"
         "  --cache FILE    the program's Averages.QV: take the existing days that this\n"
         "                  import changed out of it, so that they are computed afresh\n"
         "                  (without it, those days are named in a warning); while\n"
         "                  Quorvel runs in that file's folder, nothing is imported\n"
         "  --ext EXT       the day files' extension (default: that of the day files in\n"
         "                  DATA_DIR, else TXT)\n"
         "  --help          show this text;  --version  show the version\n"
         "\n"
         "Exit codes:\n"
         "  0  imported (rows skipped by the rules above are no failure)\n"
         "  1  an input file could not be read, or has no date or close column or no\n"
         "     company code; the other inputs were imported\n"
         "  2  the command line is wrong; nothing was done\n"
         "  3  a day file, the names list, the cache or the data directory could not be\n"
         "     written, or Quorvel runs where the cache is; every day file is either as\n"
         "     it was or wholly written\n"
         "  130  interrupted (SIGINT, SIGTERM); the day files written so far are whole\n";
}
